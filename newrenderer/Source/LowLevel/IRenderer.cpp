/*
 * Picks the low-level back end for a type code: the hardware one if its OpenGL library is found,
 * otherwise the null renderer, so Create doesn't return an empty pointer.
 */
#include "newrenderer/Source/LowLevel/IRenderer.h"

#include "newrenderer/Source/LowLevel/OpenGL/cD3D9Renderer.h"
#include "newrenderer/Source/LowLevel/Null/cNullRenderer.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
std::shared_ptr<IRenderer> CreateD3D9Renderer()
{
    // The hardware back end needs an OpenGL library for the video driver, as it once needed d3d9.dll.
    if (!cD3D9BaseRenderer::IsOpenGLAvailable())
        return nullptr;
    return std::make_shared<cD3D9Renderer>();
}

std::shared_ptr<IRenderer> IRenderer::Create(int32_t rendererType)
{
    // Other codes, such as LOWLEVEL_RENDERER_DEFAULT (3), go straight to the null renderer without
    // a warning.
    if (rendererType == LOWLEVEL_RENDERER_DIRECT3D9 || rendererType == LOWLEVEL_RENDERER_DIRECT3D10 ||
        rendererType == LOWLEVEL_RENDERER_DIRECT3D11)
    {
        // An empty pointer tests false here, so control falls through to the warning.
        if (std::shared_ptr<IRenderer> hardware = CreateD3D9Renderer())
            return hardware;
        TV_LOG_WARNING(1, "Renderer: Hardware renderer is not available, using the null renderer");
    }
    return std::make_shared<cNullRenderer>();
}

// The level is ignored; a call only logs.
void IRenderer::SetGlErrorHandlingLevel(int32_t)
{
    TV_LOG_WARNING(1, "Tovra is compiled without OpenGl - setting error handling level will have no effect");
}
} // namespace Tovra
