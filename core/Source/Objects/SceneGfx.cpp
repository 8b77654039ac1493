/*
 * Finds the scene service anew on each call and stores nothing but the override, so a change of
 * renderer or override shows at the next call.
 */
#include "core/Source/Objects/SceneGfx.h"

#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"

namespace Tovra
{
namespace
{
std::shared_ptr<ISceneGfx>& Override()
{
    static std::shared_ptr<ISceneGfx> s_Override;
    return s_Override;
}
} // namespace

std::shared_ptr<ISceneGfx> GetSceneGfx()
{
    if (Override())
        return Override();
    std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer();
    if (std::shared_ptr<ISceneGfx> own = std::dynamic_pointer_cast<ISceneGfx>(renderer))
        return own;
    return renderer ? GetRendererSceneGfx(renderer) : nullptr;
}

void SetSceneGfxOverride(const std::shared_ptr<ISceneGfx>& gfx)
{
    // An empty pointer removes the override, and the renderer answers again.
    Override() = gfx;
}
} // namespace Tovra
