// The facade's display side and developer overlays: full screen, sizes and the replacement of the
// low-level renderer run in CGfxDisplayController, the overlays in CGfxDebugOverlay; the adapters below give
// them this object's parts. The console's renderer commands act on the facade's own operations.

#include <algorithm>
#include <cmath>

#include "newrenderer/Source/Debug/RendererCommands.h"
#include "newrenderer/Source/Interfaces/2D/CGfxCustom2D.h"
#include "newrenderer/Source/Interfaces/2D/CGfxText2D.h"
#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "newrenderer/Source/Interfaces/CGfxObject.h"
#include "newrenderer/Source/Interfaces/CGfxRenderTarget.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/Interfaces/CGfxScene.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "newrenderer/Source/LowLevelManagers/CGfxIndexBufferManager.h"
#include "newrenderer/Source/LowLevelManagers/CGfxVertexBufferManager.h"
#include "newrenderer/Source/ResourceManagers/CGfxFontManager.h"
#include "newrenderer/Source/ResourceManagers/CGfxImageManager.h"

namespace Tovra
{
// ---- The display controller's view of the facade

class CGfxRenderer::CDisplayHost final : public IGfxDisplayHost
{
public:
    // The host keeps only a reference, so the facade must outlive it; every call reads the
    // facade's current members and nothing is cached here.
    explicit CDisplayHost(CGfxRenderer& renderer) : m_Renderer(renderer) {}

    IRenderer* GetRenderSystem() override { return m_Renderer.m_RenderSystem.get(); }
    // The assignment drops whatever renderer was held without calling Finalize on it, so an
    // existing one has to go through DestroyRenderSystem first. False means that MakeLowLevel
    // produced nothing and the facade now has no renderer.
    bool CreateRenderSystem(int32_t lowLevelType) override
    {
        m_Renderer.m_RenderSystem = m_Renderer.MakeLowLevel(lowLevelType);
        return m_Renderer.m_RenderSystem != nullptr;
    }
    void DestroyRenderSystem() override
    {
        // Finalize comes before the pointer is dropped, while the object is still reachable. With
        // no renderer held the call is skipped, so destroying twice does no harm, and the ready
        // flag is cleared either way.
        if (m_Renderer.m_RenderSystem)
            m_Renderer.m_RenderSystem->Finalize();
        m_Renderer.m_RenderSystem.reset();
        m_Renderer.m_RenderSystemReady = false;
    }
    bool InitLowLevelRenderer() override
    {
        // The null test comes first, so a failed CreateRenderSystem followed by this call gives
        // false instead of starting the facade's initialisation without a renderer.
        return m_Renderer.m_RenderSystem && m_Renderer.InitLowLevelRenderer();
    }

    // The namespace qualifier matters: inside this class the bare name would find this method
    // itself and recurse without end. The same holds for the other calls below that are written
    // with Tovra::.
    void ReleaseAllBuffers() override { Tovra::ReleaseAllBuffers(); }
    // Drops the facade's own drawing resources before the renderer that made them goes away. The
    // blur quad needs no matching restore step, because BlurRenderTexture creates it again when it
    // finds the pointer empty.
    void ReleaseOverlayResources() override
    {
        m_Renderer.m_DebugOverlay.ReleaseAll();
        m_Renderer.m_DefaultTexture.reset();
        m_Renderer.m_BlurQuad.reset();
    }
    void ReleaseAllTargets() override { Tovra::ReleaseAllTargets(); }
    void EmptyBufferPools() override
    {
        // Every drawable has given its ranges back by now, so each pool is unreferenced and goes with its
        // device buffer.
        if (m_Renderer.m_IndexBufferManager)
            m_Renderer.m_IndexBufferManager->FreeUnreferenced();
        if (m_Renderer.m_VertexBufferManager)
            m_Renderer.m_VertexBufferManager->FreeUnreferenced();
    }
    // Either manager may be absent, so each is tested by itself. Fonts are released before images,
    // and ReloadImagesAndFonts goes the opposite way, images first.
    void ReleaseFontsAndImages() override
    {
        if (m_Renderer.m_FontManager)
            m_Renderer.m_FontManager->ReleaseAll();
        if (m_Renderer.m_ImageManager)
            m_Renderer.m_ImageManager->ReleaseAll();
    }

    void ReloadImagesAndFonts() override
    {
        if (m_Renderer.m_ImageManager)
            m_Renderer.m_ImageManager->ReloadAll();
        if (m_Renderer.m_FontManager)
            m_Renderer.m_FontManager->ReloadAll();
    }
    void RestoreAllTargets() override { Tovra::RestoreAllTargets(); }
    void RestoreAllBuffers() override { Tovra::RestoreAllBuffers(); }
    void CreateFpsGraph() override { m_Renderer.m_DebugOverlay.CreateFpsGraph(); }
    void ForceReloadVB() override { Tovra::ForceReloadVB(); }

    void InitFullScreenTexture() override { m_Renderer.InitFullScreenTexture(); }
    void ReleaseFullScreenTexture() override { m_Renderer.ReleaseFullScreenTexture(); }
    bool HasFullScreenTexture() override { return m_Renderer.m_ScreenTexture != nullptr; }
    void RecreateFullScreenTexture(int32_t width, int32_t height) override
    {
        // The old texture goes first: a render texture of a name that is still registered is refused.
        if (m_Renderer.m_ScreenTexture)
            m_Renderer.m_ScreenTexture->UnloadResources();
        m_Renderer.m_ScreenTexture.reset();
        // The cast gives null both when creation fails and when the object is of another type. The
        // facade is then left without a screen texture, which HasFullScreenTexture reports; there
        // is no return value to check.
        m_Renderer.m_ScreenTexture = std::dynamic_pointer_cast<CGfxRenderTexture>(
            m_Renderer.CreateRenderTexture("__FS_TEX__", width, height, 0));
        if (m_Renderer.m_ScreenTexture)
            m_Renderer.m_ScreenTexture->LoadResources();
    }
    void SetMainWindowSize(int32_t width, int32_t height) override
    {
        if (m_Renderer.m_MainWindow)
            m_Renderer.m_MainWindow->SetSize(width, height);
    }

private:
    CGfxRenderer& m_Renderer;
};

std::unique_ptr<IGfxDisplayHost> CGfxRenderer::MakeDisplayHost()
{
    return std::make_unique<CDisplayHost>(*this);
}

// The controller reaches back through CDisplayHost, which can destroy and replace m_RenderSystem,
// so a raw renderer pointer taken before this call must not be used after it.
bool CGfxRenderer::SetRendererType(int32_t type)
{
    return m_DisplayController.SetRendererType(type);
}

bool CGfxRenderer::DoResetRenderer(int32_t type)
{
    return m_DisplayController.DoResetRenderer(type);
}

bool CGfxRenderer::SetFullScreen(bool fullScreen)
{
    return m_DisplayController.SetFullScreen(fullScreen);
}

bool CGfxRenderer::SetFullScreenMode(int32_t frontWidth, int32_t frontHeight, int32_t backWidth,
                                     int32_t backHeight, int32_t windowWidth, int32_t windowHeight)
{
    return m_DisplayController.SetFullScreenMode(frontWidth, frontHeight, backWidth, backHeight, windowWidth,
                                                 windowHeight);
}

bool CGfxRenderer::GetFullScreenResolution(int32_t& width, int32_t& height)
{
    return m_DisplayController.GetFullScreenResolution(width, height);
}

bool CGfxRenderer::FindDisplayMode(int32_t maxWidth, int32_t maxHeight, int32_t adapter, int32_t& width,
                                   int32_t& height)
{
    return m_DisplayController.FindDisplayMode(maxWidth, maxHeight, adapter, width, height);
}

// ---- The overlay's drawables

namespace
{
// Adapts a text drawable to the interface the overlay works with. The methods use m_Text
// unchecked, so it must not be null; CreateDebugText wraps one only after its own null test.
class COverlayText final : public IDebugOverlayText
{
public:
    explicit COverlayText(std::shared_ptr<CGfxText2D> text) : m_Text(std::move(text)) {}
    void SetColor(const color& value) override { m_Text->SetColor(value); }
    void SetText(const std::string& text) override { m_Text->SetText(text); }
    void SetVisible(bool visible) override { m_Text->SetVisible(visible); }
    const matrix4& GetTransform() override { return m_Text->GetTransform(); }
    void SetTransform(const matrix4& transform) override { m_Text->SetTransform(transform); }
    float GetWidth() override { return m_Text->GetWidth(); }
    float GetHeight() override { return m_Text->GetHeight(); }
    float GetLineHeight() override { return m_Text->GetLineHeight(); }

private:
    std::shared_ptr<CGfxText2D> m_Text;
};

class COverlayImage final : public IDebugOverlayImage
{
public:
    explicit COverlayImage(std::shared_ptr<CGfxImage2D> image) : m_Image(std::move(image)) {}
    void SetTransform(const matrix4& transform) override { m_Image->SetTransform(transform); }
    void SetSize(float width, float height) override { m_Image->SetSize(width, height); }
    void SetVisible(bool visible) override { m_Image->SetVisible(visible); }

private:
    std::shared_ptr<CGfxImage2D> m_Image;
};

class COverlayMesh final : public IDebugOverlayMesh
{
public:
    explicit COverlayMesh(std::shared_ptr<CGfxCustom2D> mesh) : m_Mesh(std::move(mesh)) {}
    // Sends the whole mesh between one Begin and End, each vertex as a position followed by its
    // colour. No texture coordinates are supplied, which is why the factories below turn texturing
    // off for these meshes. Indices are 16 bits wide, so they can address no vertex beyond 65535.
    void SetMesh(const SDebugMesh& mesh) override
    {
        m_Mesh->Begin(mesh.primitive);
        for (const SDebugVertex& vertex : mesh.vertices)
        {
            m_Mesh->AddVertex(vertex.position);
            m_Mesh->AddColor(vertex.colour);
        }
        for (const uint16_t index : mesh.indices)
            m_Mesh->AddIndex(index);
        m_Mesh->End();
    }
    void SetVisible(bool visible) override { m_Mesh->SetVisible(visible); }

private:
    std::shared_ptr<CGfxCustom2D> m_Mesh;
};

const color kOverlayWhite = {1.0f, 1.0f, 1.0f, 1.0f};
} // namespace

// Builds the overlay's drawables from the facade's ordinary factories, puts them into the overlay
// scene and hands them back wrapped in the adapters above. Each creator returns null if the object
// cannot be made or added, so callers have to be ready for a missing drawable.
class CGfxRenderer::COverlayHost final : public IDebugOverlayHost
{
public:
    explicit COverlayHost(CGfxRenderer& renderer) : m_Renderer(renderer) {}

    bool HasOverlayScene() override { return m_Renderer.m_OverlayScene != nullptr; }
    std::shared_ptr<IDebugOverlayText> CreateDebugText() override
    {
        auto text = std::dynamic_pointer_cast<CGfxText2D>(m_Renderer.CreateText2D());
        // The null test must precede Add, and a text that the scene does not accept is given up
        // here, before any setup is spent on it.
        if (!text || !Add(text))
            return nullptr;
        // Text and its background share layer 15 and are told apart by render order alone, 65100
        // here against 65000 there. Change the two values together so that their relation stays
        // the same.
        text->SetRenderOrder(65100);
        text->SetLayer(15);
        text->Activate();
        return std::make_shared<COverlayText>(std::move(text));
    }
    std::shared_ptr<IDebugOverlayImage> CreateDebugTextBackground() override
    {
        auto image = std::dynamic_pointer_cast<CGfxImage2D>(m_Renderer.CreateImage2D());
        if (!image || !Add(image))
            return nullptr;
        image->SetRenderOrder(65000);
        image->SetLayer(15);
        // Black at three quarters opacity works only together with the alpha blend mode set next:
        // a white pixel behind it comes out at about 0.25, so the picture stays faintly visible
        // under the text.
        image->SetColor({0.0f, 0.0f, 0.0f, 0.75f});
        image->SetBlendMode(GFX_BLEND_ALPHA);
        image->Activate();
        return std::make_shared<COverlayImage>(std::move(image));
    }
    std::shared_ptr<IDebugOverlayMesh> CreateDebugLineMesh() override
    {
        std::shared_ptr<CGfxCustom2D> mesh = MakeMesh();
        if (!mesh)
            return nullptr;
        mesh->SetRenderOrder(100);
        mesh->SetBlendMode(GFX_BLEND_ALPHA);
        mesh->Activate();
        mesh->SetTextured(false);
        return std::make_shared<COverlayMesh>(std::move(mesh));
    }
    std::shared_ptr<IDebugOverlayMesh> CreateFpsGraph() override
    {
        std::shared_ptr<CGfxCustom2D> mesh = MakeMesh();
        if (!mesh)
            return nullptr;
        mesh->SetRenderOrder(65000);
        mesh->SetColor(kOverlayWhite);
        mesh->SetBlendMode(GFX_BLEND_OPAQUE);
        mesh->SetTextured(false);
        mesh->Activate();
        return std::make_shared<COverlayMesh>(std::move(mesh));
    }
    std::shared_ptr<IDebugOverlayMesh> CreateOverdrawLegend() override
    {
        std::shared_ptr<CGfxCustom2D> mesh = MakeMesh();
        if (!mesh)
            return nullptr;
        mesh->SetColor(kOverlayWhite);
        mesh->SetBlendMode(GFX_BLEND_OPAQUE);
        mesh->SetTextured(false);
        // The legend starts hidden, and this is set before Activate so that it is not shown merely
        // for having been created. UpdateOverdrawLegend receives the debug flags each time the
        // overlay is updated.
        mesh->SetVisible(false);
        mesh->Activate();
        return std::make_shared<COverlayMesh>(std::move(mesh));
    }

private:
    // Fails when there is no overlay scene as well as when the scene refuses the object, so the
    // creators need only one test.
    bool Add(const std::shared_ptr<IGfxObject>& object)
    {
        return m_Renderer.m_OverlayScene && m_Renderer.m_OverlayScene->AddObject(object);
    }
    // The mesh is already in the overlay scene when it is returned; the callers then set its
    // blending, texturing and colour.
    std::shared_ptr<CGfxCustom2D> MakeMesh()
    {
        auto mesh = std::dynamic_pointer_cast<CGfxCustom2D>(m_Renderer.CreateCustom2D());
        if (!mesh || !Add(mesh))
            return nullptr;
        return mesh;
    }

    CGfxRenderer& m_Renderer;
};

std::unique_ptr<IDebugOverlayHost> CGfxRenderer::MakeOverlayHost()
{
    return std::make_unique<COverlayHost>(*this);
}

// Takes the bound target first, then the main target, then the stored back buffer width. With a
// 512 wide texture bound the result is 512, and without a renderer it is m_BackWidth. The answer
// therefore depends on what is bound at the moment of the call.
int32_t CGfxRenderer::CurrentTargetWidth()
{
    std::shared_ptr<cRenderTarget> target = m_RenderSystem ? m_RenderSystem->GetRenderTarget() : nullptr;
    if (!target && m_RenderSystem)
        target = m_RenderSystem->GetMainRenderTarget();
    return target ? static_cast<int32_t>(target->GetWidth()) : m_BackWidth;
}

void CGfxRenderer::UpdateFrameRateGraph()
{
    m_DebugOverlay.UpdateFpsGraph(s_DebugFlags, CurrentTargetWidth(), m_FrameTimes, m_FrameTimeIndex);
}

void CGfxRenderer::UpdateDebugOverlay()
{
    m_DebugOverlay.PlaceDebugTexts();
    m_DebugOverlay.DrawDebugLines();
    // Only the statistics need the low-level renderer, for its type and last frame's counts;
    // texts, lines and the legend are still updated without one.
    if (m_RenderSystem)
        m_DebugOverlay.DrawStatistics(s_DebugFlags, CurrentTargetWidth(), m_RenderSystem->GetRendererType(),
                                      m_RenderSystem->GetLastFrameStatistics());
    m_DebugOverlay.UpdateOverdrawLegend(s_DebugFlags);
}

// ---- Console commands and debug output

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
    // The raw pointer carries no ownership and may be null. A command that changes the renderer
    // type can make it stale, so it should be fetched again after such a change.
    IRenderer* GetCommandRenderSystem() override { return m_Renderer.GetRenderSystem().get(); }

private:
    CGfxRenderer& m_Renderer;
};
} // namespace

bool CGfxRenderer::ExecuteCommand(const std::string& command)
{
    // The target lives on the stack for this one command, so ExecuteRendererCommand must not keep
    // a reference to it.
    CFacadeCommandTarget target(*this);
    return ExecuteRendererCommand(target, command);
}

void CGfxRenderer::DrawDebugText(const vec2& centre, const std::string& text, const color& value, float scale)
{
    m_DebugOverlay.DrawDebugText(centre, text, value, scale);
}

void CGfxRenderer::DrawDebugText(const std::string& text, const color& value, float scale)
{
    m_DebugOverlay.DrawDebugText(text, value, scale);
}

// Coordinates are unsigned 16-bit values, so a negative position cannot be expressed: passing -1
// arrives as 65535.
void CGfxRenderer::DrawDebugTextAt(const std::string& text, const color& value, uint16_t x, uint16_t y,
                                   float scale)
{
    m_DebugOverlay.DrawDebugTextAt(text, value, x, y, scale);
}

void CGfxRenderer::AddDebugLine(const vec2& from, const vec2& to, const color& value)
{
    m_DebugOverlay.AddDebugLine(from, to, value);
}

bool CGfxRenderer::ClearDebugOverlay()
{
    return m_DebugOverlay.ClearDebugOverlay();
}

// Blurs with a one-dimensional Gaussian in two passes, the first shifting along x and the second
// along y. Each tap is a full-size quad moved by a whole step, with its weight carried in the
// vertex alpha. Two passes of n taps take 2n quads where a square kernel would take n times n.
bool CGfxRenderer::BlurRenderTexture(const std::shared_ptr<IGfxRenderTexture>& source,
                                     const std::shared_ptr<IGfxRenderTexture>& destination, int32_t size)
{
    // A null pointer and a texture of another class both end as null here, so one test rejects
    // them before any render state has been touched.
    auto* from = dynamic_cast<CGfxRenderTexture*>(source.get());
    auto* to = dynamic_cast<CGfxRenderTexture*>(destination.get());
    if (from == nullptr || to == nullptr || !from->GetLowLevelTarget() || !to->GetLowLevelTarget() ||
        !m_RenderSystem)
        return false;
    // The clamp bounds the number of draws and keeps sigma at 0.5 or more, so the divisions below
    // never meet zero.
    size = std::clamp(size, 1, 9);
    // Forces an odd count so that one tap sits in the centre: size 4 and size 5 both give 5 taps,
    // size 1 gives 1 and size 9 gives 9.
    const int32_t taps = (size / 2) * 2 + 1;
    const float sigma = static_cast<float>(size) / 2.0f;
    std::vector<float> weights(static_cast<size_t>(taps));
    float sum = 0.0f;
    for (int32_t tap = 0; tap < taps; ++tap)
    {
        const float x = static_cast<float>(tap - taps / 2);
        // For size 5, sigma is 2.5 and x runs from -2 to 2, giving about 0.116, 0.147, 0.160,
        // 0.147 and 0.116. These add up to only 0.686 because the tails are cut off, hence the
        // division by the sum later.
        weights[static_cast<size_t>(tap)] =
            std::exp(-x * x / (2.0f * sigma * sigma)) / std::sqrt(2.0f * 3.14159265f * sigma * sigma);
        sum += weights[static_cast<size_t>(tap)];
    }
    // The quad is made on first use and kept for later calls. Its capacity of 6 matches the six
    // vertices written per tap.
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
            // Dividing by the sum makes the weights total 1, and the factor then brings them to
            // 0.9. For size 5 the centre tap becomes 0.160 * 0.9 / 0.686, about 0.209.
            const float weight = std::clamp(weights[static_cast<size_t>(tap)] * 0.9f / sum, 0.0f, 1.0f);
            const float offset = static_cast<float>(tap - taps / 2);
            // The weight goes into the top byte over white: 0.209 * 255 truncates to 53, giving
            // 0x35FFFFFF. The clamp above keeps the value within 0 to 255, so the shift cannot
            // lose bits.
            const uint32_t alpha = static_cast<uint32_t>(weight * 255.0f) << 24 | 0x00FFFFFFu;
            const float dx = pass == 0 ? offset : 0.0f;
            const float dy = pass == 0 ? 0.0f : offset;
            // Both passes size the quad by the destination, so the two textures should have the
            // same dimensions for the quad to cover either of them exactly.
            const float w = static_cast<float>(to->GetWidth());
            const float h = static_cast<float>(to->GetHeight());
            // Two triangles written out as six vertices, with the diagonal corners repeated
            // because no index buffer is used. Only positions move with the tap; texture
            // coordinates stay at 0 to 1, and that difference is what shifts the image.
            const SGfxVertex2D quad[6] = {
                {dx, dy, 0.0f, alpha, 0.0f, 0.0f},         {dx + w, dy, 0.0f, alpha, 1.0f, 0.0f},
                {dx, dy + h, 0.0f, alpha, 0.0f, 1.0f},     {dx + w, dy, 0.0f, alpha, 1.0f, 0.0f},
                {dx + w, dy + h, 0.0f, alpha, 1.0f, 1.0f}, {dx, dy + h, 0.0f, alpha, 0.0f, 1.0f},
            };
            // Every tap overwrites the same six vertices, so each must be rendered before the next
            // is written; the writes cannot be gathered ahead of the draws.
            m_BlurQuad->Write(0, 6, quad);
            m_RenderSystem->SetVertexBuffer(m_BlurQuad);
            m_RenderSystem->Render(1, 0, 2);
        }
        m_RenderSystem->EndScene();
    }
    // Unbinds the texture's target so that later drawing does not land in it. CurrentTargetWidth
    // treats an unbound target as the main one.
    m_RenderSystem->SetRenderTarget(nullptr);
    return true;
}

// ---- Drawable factories

std::shared_ptr<IGfxObject2D> CGfxRenderer::CreateImage2D()
{
    // The image is returned neither activated nor placed in a scene; the caller does both, as
    // CreateDebugTextBackground shows.
    return std::make_shared<CGfxImage2D>();
}
} // namespace Tovra
