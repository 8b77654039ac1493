// The drawable factories of the facade, one per drawable kind.

#include "newrenderer/Source/Interfaces/2D/CGfxChart2D.h"
#include "newrenderer/Source/Interfaces/2D/CGfxCustom2D.h"
#include "newrenderer/Source/Interfaces/2D/CGfxShaderCustom2D.h"
#include "newrenderer/Source/Interfaces/2D/CGfxText2D.h"
#include "newrenderer/Source/Interfaces/2D/GfxWideImage2D.h"
#include "newrenderer/Source/Interfaces/CGfxParticleEmitter2D.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"

namespace Tovra
{
// The object comes back in no scene and with no handle kept here. A scene's AddObject lists it by
// plain pointer only, so it is drawn for only as long as the caller holds the returned handle.
std::shared_ptr<IGfxObject2D> CGfxRenderer::CreateText2D()
{
    return std::make_shared<CGfxText2D>();
}

std::shared_ptr<IGfxObject2D> CGfxRenderer::CreateWideImage2D()
{
    return std::make_shared<CGfxWideImage2D>();
}

std::shared_ptr<IGfxObject2D> CGfxRenderer::CreateCustom2D()
{
    return std::make_shared<CGfxCustom2D>();
}

// This type has no include under its own name; its definition arrives through one of the headers
// above, and make_shared needs the complete type here.
std::shared_ptr<IGfxObject2D> CGfxRenderer::CreateAnimatedCustom2D()
{
    return std::make_shared<CGfxAnimatedCustom2D>();
}

std::shared_ptr<IGfxObject2D> CGfxRenderer::CreateShaderCustom2D()
{
    return std::make_shared<CGfxShaderCustom2D>();
}

std::shared_ptr<IGfxObject2D> CGfxRenderer::CreateParticleEmitter2D()
{
    return std::make_shared<CGfxParticleEmitter2D>();
}

std::shared_ptr<IGfxObject2D> CGfxRenderer::CreateChart2D()
{
    return std::make_shared<CGfxChart2D>();
}
} // namespace Tovra
