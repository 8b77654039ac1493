#include "core/Source/Widgets/ControlsCommon.h"

#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/Objects/SceneGfx.h"

namespace Tovra
{
bool UpdateStateImage(CHierarchyObject2D& owner, std::shared_ptr<IGfxObject2D>& image, const std::string& texture,
                      uint32_t blendMode, const color& colour)
{
    std::shared_ptr<ISceneGfx> gfx = GetSceneGfx();
    if (texture.empty())
    {
        if (image)
        {
            owner.RemoveGfx(image);
            image.reset();
        }
        return false;
    }
    if (image)
    {
        if (gfx)
            gfx->SetTexture(*image, texture);
        return true;
    }
    image = owner.AddImage2D();
    if (!image)
        return false;
    if (gfx)
    {
        gfx->SetTexture(*image, texture);
        gfx->SetBlendMode(*image, blendMode);
        gfx->SetSize(*image, vec2{owner.GetWidth(), owner.GetHeight()});
    }
    image->SetColor(colour);
    image->SetRenderOrder(static_cast<uint32_t>(owner.GetRenderOrder()));
    return true;
}
} // namespace Tovra
