// The facade's display side at its simplest: switching the low-level renderer by type (which the automatic
// reset of the frame relies on), the full-screen flag and sizes, display-mode lookups, and the debug
// overlay entry points, which draw nothing yet. Display-mode changes, full-screen switching of the device
// and the overlays themselves build on these operations.

#include <algorithm>
#include <cmath>

#include "newrenderer/Source/Debug/RendererCommands.h"
#include "newrenderer/Source/Display/CGfxDisplayController.h"
#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "newrenderer/Source/Interfaces/CGfxObject.h"
#include "newrenderer/Source/Interfaces/CGfxRenderTarget.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/Interfaces/CGfxScene.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "newrenderer/Source/ResourceManagers/CGfxFontManager.h"
#include "newrenderer/Source/ResourceManagers/CGfxImageManager.h"

namespace Tovra
{
bool CGfxRenderer::SetRendererType(int32_t type)
{
    if (type != RENDERER_NULL)
        m_LastType = type;
    const bool result = DoResetRenderer(type);
    m_CurrentType = type;
    return result;
}

bool CGfxRenderer::DoResetRenderer(int32_t type)
{
    // Everything made from the old low-level renderer goes before it does.
    ReleaseAllBuffers();
    ReleaseAllTargets();
    ReleaseFullScreenTexture();
    m_BlurQuad.reset();
    m_DefaultTexture.reset();
    if (m_ImageManager)
        m_ImageManager->ReleaseAll();
    if (m_FontManager)
        m_FontManager->ReleaseAll();
    if (m_RenderSystem)
        m_RenderSystem->Finalize();
    m_RenderSystem.reset();
    m_RenderSystemReady = false;

    int32_t lowLevelType = type;
    if (type != RENDERER_NULL && type != RENDERER_OPENGL && type != RENDERER_OPENGLSL &&
        type != RENDERER_DIRECT3D10 && type != RENDERER_DIRECT3D11)
        lowLevelType = RENDERER_DIRECT3D9;
    m_RenderSystem = MakeLowLevel(lowLevelType);
    bool ready = m_RenderSystem && InitLowLevelRenderer();
    if (!ready)
    {
        m_RenderSystem = MakeLowLevel(RENDERER_NULL);
        ready = m_RenderSystem && InitLowLevelRenderer();
    }
    if (!ready)
        return false;
    if (m_FontManager)
        m_FontManager->RefreshCaptured();
    if (m_ImageManager)
        m_ImageManager->RefreshCaptured();
    RestoreAllTargets();
    RestoreAllBuffers();
    ForceReloadVB();
    if (m_AlwaysOffscreen || m_FullScreen)
        InitFullScreenTexture();
    return true;
}

bool CGfxRenderer::SetFullScreen(bool fullScreen)
{
    if (fullScreen == m_FullScreen)
        return true;
    m_Enabled = false;
    bool result = true;
    if (m_RenderSystem)
        result = m_RenderSystem->SetFullScreen(fullScreen, m_FrontWidth, m_FrontHeight);
    m_FullScreen = fullScreen;
    if (m_FullScreen && !m_ScreenTexture)
        InitFullScreenTexture();
    else if (!m_FullScreen && !m_AlwaysOffscreen)
        ReleaseFullScreenTexture();
    m_Enabled = true;
    return result;
}

bool CGfxRenderer::SetFullScreenMode(int32_t frontWidth, int32_t frontHeight, int32_t backWidth,
                                     int32_t backHeight, int32_t windowWidth, int32_t windowHeight)
{
    m_FrontWidth = frontWidth;
    m_FrontHeight = frontHeight;
    m_BackWidth = backWidth;
    m_BackHeight = backHeight;
    m_WindowWidth = windowWidth;
    m_WindowHeight = windowHeight;
    return true;
}

bool CGfxRenderer::GetFullScreenResolution(int32_t& width, int32_t& height)
{
    // The size the device actually took, which may be a display mode smaller than the one asked for.
    const std::shared_ptr<cRenderTarget> main =
        m_RenderSystem ? m_RenderSystem->GetMainRenderTarget() : nullptr;
    if (!m_FullScreen || !main)
        return false;
    width = static_cast<uint16_t>(main->GetWidth());
    height = static_cast<uint16_t>(main->GetHeight());
    return true;
}

bool CGfxRenderer::FindDisplayMode(int32_t maxWidth, int32_t maxHeight, int32_t adapter, int32_t& width,
                                   int32_t& height)
{
    DisplayModeList modes;
    if (!EnumerateDisplayModes(modes) || modes.empty())
        return false;
    return CGfxDisplayController::FindDisplayModeIn(std::move(modes), maxWidth, maxHeight, adapter, width,
                                                    height);
}

namespace
{
// The console commands act on the facade through its own operations.
class CFacadeCommandTarget final : public IRendererCommandTarget
{
public:
    explicit CFacadeCommandTarget(CGfxRenderer& renderer) : m_Renderer(renderer) {}
    bool SetRendererType(int32_t type) override { return m_Renderer.SetRendererType(type); }
    bool ToggleDebugFlag(uint32_t mask) override { return m_Renderer.ToggleDebugFlag(mask); }
    bool DisableRenderer() override { return m_Renderer.DisableRenderer(); }
    bool EnableRenderer() override { return m_Renderer.EnableRenderer(); }
    IRenderer* GetCommandRenderSystem() override { return m_Renderer.GetRenderSystem().get(); }

private:
    CGfxRenderer& m_Renderer;
};
} // namespace

bool CGfxRenderer::ExecuteCommand(const std::string& command)
{
    CFacadeCommandTarget target(*this);
    return ExecuteRendererCommand(target, command);
}

void CGfxRenderer::DrawDebugText(const vec2& centre, const std::string& text, const color& value, float scale)
{
    DrawDebugTextAt(text, value, static_cast<uint16_t>(centre.x), static_cast<uint16_t>(centre.y), scale);
}

void CGfxRenderer::DrawDebugText(const std::string& text, const color& value, float scale)
{
    DrawDebugTextAt(text, value, 0xFFFF, 0xFFFF, scale);
}

void CGfxRenderer::DrawDebugTextAt(const std::string&, const color&, uint16_t, uint16_t, float)
{
}

void CGfxRenderer::AddDebugLine(const vec2&, const vec2&, const color&)
{
}

bool CGfxRenderer::ClearDebugOverlay()
{
    return true;
}

bool CGfxRenderer::BlurRenderTexture(const std::shared_ptr<IGfxRenderTexture>& source,
                                     const std::shared_ptr<IGfxRenderTexture>& destination, int32_t size)
{
    auto* from = dynamic_cast<CGfxRenderTexture*>(source.get());
    auto* to = dynamic_cast<CGfxRenderTexture*>(destination.get());
    if (from == nullptr || to == nullptr || !from->GetLowLevelTarget() || !to->GetLowLevelTarget() ||
        !m_RenderSystem)
        return false;
    size = std::clamp(size, 1, 9);
    const int32_t taps = (size / 2) * 2 + 1;
    const float sigma = static_cast<float>(size) / 2.0f;
    std::vector<float> weights(static_cast<size_t>(taps));
    float sum = 0.0f;
    for (int32_t tap = 0; tap < taps; ++tap)
    {
        const float x = static_cast<float>(tap - taps / 2);
        weights[static_cast<size_t>(tap)] =
            std::exp(-x * x / (2.0f * sigma * sigma)) / std::sqrt(2.0f * 3.14159265f * sigma * sigma);
        sum += weights[static_cast<size_t>(tap)];
    }
    if (!m_BlurQuad)
        m_BlurQuad = m_RenderSystem->CreateVertexBuffer(21, 6);
    if (!m_BlurQuad)
        return false;
    for (int32_t pass = 0; pass < 2; ++pass)
    {
        m_RenderSystem->SetRenderTarget(pass == 0 ? from->GetLowLevelTarget() : to->GetLowLevelTarget());
        if (!m_RenderSystem->BeginScene())
            return false;
        m_RenderSystem->SetTexture(0, (pass == 0 ? to : from)->GetLowLevelTarget()->GetTexture());
        for (int32_t tap = 0; tap < taps; ++tap)
        {
            const float weight = std::clamp(weights[static_cast<size_t>(tap)] * 0.9f / sum, 0.0f, 1.0f);
            const float offset = static_cast<float>(tap - taps / 2);
            const uint32_t alpha = static_cast<uint32_t>(weight * 255.0f) << 24 | 0x00FFFFFFu;
            const float dx = pass == 0 ? offset : 0.0f;
            const float dy = pass == 0 ? 0.0f : offset;
            const float w = static_cast<float>(to->GetWidth());
            const float h = static_cast<float>(to->GetHeight());
            const SGfxVertex2D quad[6] = {
                {dx, dy, 0.0f, alpha, 0.0f, 0.0f},         {dx + w, dy, 0.0f, alpha, 1.0f, 0.0f},
                {dx, dy + h, 0.0f, alpha, 0.0f, 1.0f},     {dx + w, dy, 0.0f, alpha, 1.0f, 0.0f},
                {dx + w, dy + h, 0.0f, alpha, 1.0f, 1.0f}, {dx, dy + h, 0.0f, alpha, 0.0f, 1.0f},
            };
            m_BlurQuad->Write(0, 6, quad);
            m_RenderSystem->SetVertexBuffer(m_BlurQuad);
            m_RenderSystem->Render(1, 0, 2);
        }
        m_RenderSystem->EndScene();
    }
    m_RenderSystem->SetRenderTarget(nullptr);
    return true;
}

// ---- Drawable factories

std::shared_ptr<IGfxObject2D> CGfxRenderer::CreateImage2D()
{
    return std::make_shared<CGfxImage2D>();
}
} // namespace Tovra
