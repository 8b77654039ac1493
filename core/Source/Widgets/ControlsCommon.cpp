/*
 * Keeps a caller's image slot in step with a texture name, creating, retexturing or removing the
 * image as the name demands. The slot is the only state, so the caller must pass the same one each
 * time.
 */
#include "core/Source/Widgets/ControlsCommon.h"

#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "newrenderer/Source/Interfaces/2D/GfxDrawableSettings.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"

namespace Tovra
{
bool UpdateStateImage(CHierarchyObject2D& owner, std::shared_ptr<IGfxObject2D>& image, const std::string& texture,
                      uint32_t blendMode, const color& colour)
{
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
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
        // An existing image gets only the new texture; blend mode, size, colour and render order
        // stay as they were set at creation.
        if (gfx)
            SetDrawableTexture(*image, texture);
        return true;
    }
    image = owner.AddImage2D();
    if (!image)
        return false;
    if (gfx)
    {
        SetDrawableTexture(*image, texture);
        image->SetBlendMode(static_cast<int32_t>(blendMode));
        SetDrawableSize(*image, vec2{owner.GetWidth(), owner.GetHeight()});
    }
    image->SetColor(colour);
    image->SetRenderOrder(static_cast<uint32_t>(owner.GetRenderOrder()));
    return true;
}
} // namespace Tovra
