// The frame: Render lets the queued drawables prepare their vertex data, draws the render targets that
// asked to be drawn and then the game window, one low-level scene per target; the pass renderer clears each
// pass's viewport, sets its projection and draws its two sorted queues.

#include <algorithm>

#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "newrenderer/Source/Interfaces/CGfxRenderTarget.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/Interfaces/CGfxScene.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "platform/Source/Threads/Clock.h"

namespace Tovra
{
namespace
{
// Both clock values are shared by all renderers in the process. Zero marks a value not yet read:
// the frequency is then asked for, and the first frame records an elapsed time of 0.
int64_t s_FrameFrequency = 0;
int64_t s_LastFrameCounter = 0;

// Adding a half and truncating rounds to nearest for values from zero up: 341.5 gives 342 and
// 341.4 gives 341.
int32_t Nearest(float value)
{
    return static_cast<int32_t>(value + 0.5f);
}

// Takes the cosine and sine themselves, so the quarter turns used for projections are exact: (0,
// 1) is 90 degrees, (-1, 0) is 180 and (0, -1) is 270.
matrix4 RotationZ(float c, float s)
{
    matrix4 result;
    result.m[0] = c;
    result.m[1] = s;
    result.m[4] = -s;
    result.m[5] = c;
    return result;
}

// Gives null both for an empty handle and for a target of some other implementation, so callers
// test the result before use.
CGfxRenderTarget* AsTarget(const std::shared_ptr<IGfxRenderTarget>& target)
{
    return dynamic_cast<CGfxRenderTarget*>(target.get());
}
} // namespace

// A null target stands for the game window and a null viewport for the main viewport. A null scene
// is accepted and stored; the frame skips it when it prepares and when it draws.
bool CGfxRenderer::AddRenderPass(const std::shared_ptr<IGfxRenderTarget>& target,
                                 const std::shared_ptr<IGfxViewport>& viewport,
                                 const std::shared_ptr<IGfxScene>& scene)
{
    if (!AppendPass(target, viewport))
        return false;
    m_Passes.back().scenes.push_back(scene);
    return true;
}

bool CGfxRenderer::AddRenderPass(const std::shared_ptr<IGfxRenderTarget>& target,
                                 const std::shared_ptr<IGfxViewport>& viewport,
                                 const std::vector<std::shared_ptr<IGfxScene>>& scenes)
{
    // The empty list is tested first, so a refused call leaves no pass without scenes behind.
    if (scenes.empty() || !AppendPass(target, viewport))
        return false;
    m_Passes.back().scenes.assign(scenes.begin(), scenes.end());
    return true;
}

bool CGfxRenderer::AppendPass(const std::shared_ptr<IGfxRenderTarget>& target,
                              const std::shared_ptr<IGfxViewport>& viewport)
{
    // Another renderer's target has no low-level side here to draw into.
    CGfxRenderTarget* const own = target ? AsTarget(target) : m_MainWindow.get();
    if (target && own == nullptr)
    {
        TV_RENDERER_LOG_ERROR("Render pass target was not made by this renderer!");
        return false;
    }
    // The pass is added only after the target has been accepted, so a refusal leaves the pass list
    // as it was.
    SRenderPass& pass = m_Passes.emplace_back();
    pass.target = target ? target : std::static_pointer_cast<IGfxRenderTarget>(m_MainWindow);
    // The plain pointer repeats what the shared handle beside it keeps alive, and lets
    // RenderTarget match passes without a cast for each one. Whoever redirects a pass must change
    // both together.
    pass.ownTarget = own;
    pass.viewport = viewport ? viewport : std::static_pointer_cast<IGfxViewport>(m_MainViewport);
    if (!m_SpareSceneLists.empty())
    {
        // Reuses the storage of a list from an earlier frame. ReleasePasses emptied it, which is
        // why AddRenderPass may simply push onto it.
        pass.scenes = std::move(m_SpareSceneLists.back());
        m_SpareSceneLists.pop_back();
    }
    return true;
}

void CGfxRenderer::ReleasePasses()
{
    for (SRenderPass& pass : m_Passes)
    {
        // Clearing first lets go of the scene handles at once, while the vector keeps its capacity
        // for the next frame's passes.
        pass.scenes.clear();
        m_SpareSceneLists.push_back(std::move(pass.scenes));
    }
    m_Passes.clear();
}

// Picks the size at which the game picture is shown. With the aspect kept, it shrinks one side to
// fit: 1024x768 on 1920x1080 gives 1440x1080, and 1920x1080 on 1024x768 gives 1024x576. Otherwise
// the picture fills the display, except for a wide game on a narrower display.
void CGfxRenderer::FitPicture(int32_t backWidth, int32_t backHeight, int32_t displayWidth,
                              int32_t displayHeight, bool keepAspect, int32_t& pictureWidth,
                              int32_t& pictureHeight)
{
    pictureWidth = displayWidth;
    pictureHeight = displayHeight;
    // Either height at zero would divide by zero below; the picture then keeps the display's size.
    if (backHeight == 0 || displayHeight == 0)
        return;
    const float gameAspect = static_cast<float>(backWidth) / static_cast<float>(backHeight);
    const float displayAspect = static_cast<float>(displayWidth) / static_cast<float>(displayHeight);
    const float height = static_cast<float>(displayHeight);
    if (keepAspect)
    {
        if (gameAspect < displayAspect)
            pictureWidth = Nearest(gameAspect * height);
        else
            pictureHeight = Nearest(static_cast<float>(displayWidth) / gameAspect);
    }
    else if (gameAspect > 1.4f && displayAspect < gameAspect)
    {
        // Here the picture becomes wider than the display and its sides are cut off. A 1920x1080
        // game on 1024x768 gives a width of 1365; on 1280x1024, whose aspect is 1.25, the last
        // factor reduces 1820 to 1707.
        if (displayAspect >= 1.3f)
            pictureWidth = Nearest(gameAspect * height);
        else
            pictureWidth = Nearest(gameAspect * height * displayAspect / 1.333333f);
    }
}

bool CGfxRenderer::Render()
{
    if (!m_Enabled)
        return true;
    bool resetRan = false;
    if (m_ResetRequested)
    {
        TV_RENDERER_LOG_WARNING("Auto reset request");
        if (m_RenderSystem && m_RenderSystem->GetRendererType() != RENDERER_NULL)
        {
            DisableRenderer();
            TV_RENDERER_LOG_WARNING("Renderer disabled");
        }
        if (!m_RenderSystem || m_RenderSystem->GetRendererType() == RENDERER_NULL)
        {
            EnableRenderer();
            TV_RENDERER_LOG_WARNING("Renderer enabled");
        }
        // The request stays set until both types are real ones, so a reset that ended on the null
        // renderer is tried again next frame.
        if (m_CurrentType != RENDERER_NULL && m_LastType != RENDERER_NULL)
            m_ResetRequested = false;
        // A frame that ran a reset draws nothing, yet still drops its passes and requests below
        // and returns true.
        resetRan = true;
    }
    UpdateFrameRateGraph();

    if (!resetRan && m_RenderSystem)
    {
        if (m_RenderSystem->IsAdapterInvalid())
            DoResetRenderer(m_RenderSystem->GetRendererType());
    }
    // The render system is tested again because the reset just above may have replaced or dropped
    // it.
    if (!resetRan && m_RenderSystem)
    {
        if ((m_FullScreen || m_AlwaysOffscreen) && m_ScreenTexture && m_ScreenScene && m_ScreenImage)
        {
            // What was meant for the window goes into the screen texture instead. This loop has to
            // run before the window's own pass is added, or that pass would be redirected as well
            // and nothing would reach the window.
            for (SRenderPass& pass : m_Passes)
            {
                if (pass.target.get() == static_cast<IGfxRenderTarget*>(m_MainWindow.get()))
                {
                    pass.target = m_ScreenTexture;
                    pass.ownTarget = m_ScreenTexture.get();
                }
            }
            m_ScreenTexture->RequestRender();
            AddRenderPass(m_MainWindow, nullptr, m_ScreenScene);
            std::shared_ptr<cRenderTarget> main = m_RenderSystem->GetMainRenderTarget();
            const int32_t width = main ? main->GetWidth() : m_BackWidth;
            const int32_t height = main ? main->GetHeight() : m_BackHeight;
            int32_t pictureWidth = width;
            int32_t pictureHeight = height;
            FitPicture(m_BackWidth, m_BackHeight, width, height, m_KeepAspect, pictureWidth, pictureHeight);
            m_ScreenImage->SetSize(static_cast<float>(pictureWidth), static_cast<float>(pictureHeight));
            // Centres the picture. The shift turns negative when the picture is wider than the
            // display: 1024 against 1365 gives -170.5, cutting both sides equally.
            m_ScreenImage->SetTransform(MatrixTranslation(static_cast<float>(width - pictureWidth) * 0.5f,
                                                          static_cast<float>(height - pictureHeight) * 0.5f,
                                                          0.0f));
            // Swaps the screen-space image for its clone before any scene is collected, so the
            // preparing and the drawing below see the same choice.
            UpdateScreenSpaceClone(pictureWidth, pictureHeight);
        }
        UpdateDebugOverlay();

        // Every scene of the frame prepares its drawables once, whatever number of passes names it.
        // The scenes are few, so a linear look through those already seen costs less than a hashed set.
        m_PreparedScenes.clear();
        SRenderQueue& mainQueue = m_PrepareQueues[0];
        SRenderQueue& overlayQueue = m_PrepareQueues[1];
        SRenderQueue& screenQueue = m_PrepareQueues[2];
        // The minimum key holds back drawables in the main queue only; the overlay and the screen
        // picture are collected from key 0. It lasts one frame, being set back to 0 at the end.
        mainQueue.Reset(m_MainQueueMinimum);
        overlayQueue.Reset(0);
        screenQueue.Reset(0);
        for (const SRenderPass& pass : m_Passes)
        {
            for (const std::shared_ptr<IGfxScene>& scene : pass.scenes)
            {
                if (!scene || std::find(m_PreparedScenes.begin(), m_PreparedScenes.end(), scene.get()) !=
                                  m_PreparedScenes.end())
                    continue;
                m_PreparedScenes.push_back(scene.get());
                // The screen scene is collected into its own queue further down, where the main
                // queue's minimum does not apply to it.
                if (scene.get() == static_cast<IGfxScene*>(m_ScreenScene.get()))
                    continue;
                if (auto* scene2D = dynamic_cast<CGfxScene2D*>(scene.get()))
                    scene2D->CollectObjects(mainQueue);
            }
        }
        if (m_OverlayScene)
            m_OverlayScene->CollectObjects(overlayQueue);
        if (m_ScreenScene)
            m_ScreenScene->CollectObjects(screenQueue);
        IRenderer* renderer = m_RenderSystem.get();
        // All preparing ends before the first BeginScene, so no drawable builds its vertex data in
        // the middle of a target's scene.
        mainQueue.PreRender(renderer);
        overlayQueue.PreRender(renderer);
        screenQueue.PreRender(renderer);

        // A target may be destroyed, or ask again, while the list is walked: walk a copy.
        m_TargetsWalked.assign(m_TargetsToRender.begin(), m_TargetsToRender.end());
        for (const std::weak_ptr<CGfxRenderTarget>& entry : m_TargetsWalked)
        {
            // The lock keeps the target alive while it is drawn; one destroyed since it asked is
            // passed over.
            if (std::shared_ptr<CGfxRenderTarget> target = entry.lock())
                RenderTarget(target);
        }
        m_TargetsWalked.clear();
        // The window comes after the other targets because its picture samples the screen texture,
        // which must be filled by then.
        RenderTarget(m_MainWindow);
        RestoreScreenSpaceImage();
    }

    m_TargetsToRender.clear();
    ReleasePasses();
    m_MainQueueMinimum = 0;
    RecordFrameTime();
    return m_RenderSystem != nullptr || resetRan;
}

void CGfxRenderer::RecordFrameTime()
{
    if (s_FrameFrequency == 0)
        s_FrameFrequency = GetPerformanceFrequency();
    float elapsed = 0.0f;
    if (s_FrameFrequency != 0)
    {
        const int64_t now = GetPerformanceCounter();
        // Split so that a long gap (or the first frame) cannot overflow the microsecond product.
        const int64_t delta = s_LastFrameCounter != 0 ? now - s_LastFrameCounter : 0;
        // Whole seconds and the remainder are turned into microseconds apart. At 10000000 ticks a
        // second, 25000000 ticks give 2000000 + 500000.
        elapsed = static_cast<float>(delta / s_FrameFrequency * 1000000 +
                                     delta % s_FrameFrequency * 1000000 / s_FrameFrequency);
        s_LastFrameCounter = now;
    }
    m_FrameTimes[m_FrameTimeIndex] = elapsed;
    // The slots form a ring, so once all are filled each frame overwrites the oldest time.
    m_FrameTimeIndex = (m_FrameTimeIndex + 1) % kFrameTimeSlots;
}

// Draws all passes of one target inside a single low-level scene. It returns without drawing when
// the target has no pass or no low-level side, or when the device refuses it.
void CGfxRenderer::RenderTarget(const std::shared_ptr<IGfxRenderTarget>& target)
{
    if (!target || !m_Enabled || !m_RenderSystem)
        return;
    CGfxRenderTarget* own = AsTarget(target);
    if (own == nullptr)
        return;
    m_TargetPasses.clear();
    for (const SRenderPass& pass : m_Passes)
    {
        if (pass.ownTarget == own)
            m_TargetPasses.push_back(&pass);
    }
    if (m_TargetPasses.empty())
        return;

    std::shared_ptr<cRenderTarget> lowLevel = own->GetLowLevelTarget();
    if (!lowLevel)
        return;
    const std::shared_ptr<cRenderTarget> previous = m_RenderSystem->SetRenderTarget(lowLevel);
    if (!previous)
        return;
    // The screen texture counts as the window here, since it receives the window's passes in
    // full-screen mode.
    const bool window = own == static_cast<CGfxRenderTarget*>(m_MainWindow.get()) ||
                        (m_ScreenTexture && own == static_cast<CGfxRenderTarget*>(m_ScreenTexture.get()));
    m_RenderSystem->SetPixelsSkipped(s_WindowPixelsSkipped && window);
    if (!m_RenderSystem->BeginScene())
        return;

    IRenderer* renderer = m_RenderSystem.get();
    SRenderQueue& mainQueue = m_DrawQueues[0];
    SRenderQueue& secondaryQueue = m_DrawQueues[1];
    for (size_t first = 0; first < m_TargetPasses.size(); ++first)
    {
        // Passes that share a viewport on one target draw as one, at the first of them, so their
        // drawables are sorted together.
        const SRenderPass& pass = *m_TargetPasses[first];
        const auto sharesViewport = [&](const SRenderPass* other)
        { return other->viewport == pass.viewport; };
        // For viewports A, B, A the first round draws passes 0 and 2 together, the second draws
        // pass 1, and the third finds its viewport already handled.
        if (std::any_of(m_TargetPasses.begin(), m_TargetPasses.begin() + static_cast<std::ptrdiff_t>(first),
                        sharesViewport))
            continue;
        mainQueue.Reset(m_MainQueueMinimum);
        secondaryQueue.Reset(0);
        bool hasScene = false;
        for (size_t later = first; later < m_TargetPasses.size(); ++later)
        {
            if (!sharesViewport(m_TargetPasses[later]))
                continue;
            for (const std::shared_ptr<IGfxScene>& scene : m_TargetPasses[later]->scenes)
            {
                auto* scene2D = dynamic_cast<CGfxScene2D*>(scene.get());
                if (scene2D == nullptr)
                    continue;
                hasScene = true;
                scene2D->CollectObjects(scene2D->IsRoutedToMainQueue() ? mainQueue : secondaryQueue);
            }
        }
        // Passes without a 2D scene do not even clear their viewport.
        if (!hasScene)
            continue;
        // The overlay joins the secondary queue, which is drawn after the main one and so ends up
        // on top.
        if (own->IsOverlayEnabled() && m_OverlayScene)
            m_OverlayScene->CollectObjects(secondaryQueue);
        mainQueue.Sort();
        secondaryQueue.Sort();
        if (IsDebugFlagSet(GFX_DEBUG_OVERDRAW) && !mainQueue.objects.empty())
        {
            m_RenderSystem->EnableColorOverride(true);
            m_RenderSystem->SetOverrideAmount(0.87f);
        }

        const float targetWidth = static_cast<float>(static_cast<uint32_t>(own->GetWidth()));
        const float targetHeight = static_cast<float>(static_cast<uint32_t>(own->GetHeight()));
        IGfxViewport& viewport = *pass.viewport;
        // Viewports are given as fractions of the target, so a quarter of 1366 pixels, 341.5,
        // becomes 342.
        const int32_t x = Nearest(viewport.GetX() * targetWidth);
        const int32_t y = Nearest(viewport.GetY() * targetHeight);
        const int32_t w = Nearest(viewport.GetWidth() * targetWidth);
        const int32_t h = Nearest(viewport.GetHeight() * targetHeight);
        // The colour and the rectangle must be in place before Clear, which takes neither as an
        // argument.
        m_RenderSystem->SetClearColor(viewport.GetClearColor());
        m_RenderSystem->SetViewport(x, y, w, h);
        m_RenderSystem->Clear(viewport.GetClear(), true);

        matrix4 projection;
        const float fw = static_cast<float>(w);
        const float fh = static_cast<float>(h);
        // The value counts quarter turns of the target. For 1 and 3 the sides are swapped before
        // turning: a 1080x1920 viewport is projected as 1920x1080, so drawables keep their upright
        // layout. Any other value leaves the projection as matrix4 constructs it.
        switch (own->GetUserValue())
        {
        case 0:
            MakeOrthoProjection(projection, fw, fh, 0.0f, 2.0f);
            break;
        case 1:
            MakeOrthoProjection(projection, fh, fw, 0.0f, 2.0f);
            projection = MatrixMultiply(projection, RotationZ(0.0f, 1.0f));
            break;
        case 2:
            MakeOrthoProjection(projection, fw, fh, 0.0f, 2.0f);
            projection = MatrixMultiply(projection, RotationZ(-1.0f, 0.0f));
            break;
        case 3:
            MakeOrthoProjection(projection, fh, fw, 0.0f, 2.0f);
            projection = MatrixMultiply(projection, RotationZ(0.0f, -1.0f));
            break;
        default:
            break;
        }
        m_RenderSystem->SetProjTransform(projection);
        m_RenderSystem->SetViewTransform(own->GetTransform());

        const int32_t cullMode = m_RenderSystem->SetCullMode(CULL_NONE);
        const bool halfPixel = true;
        m_RenderSystem->SetHalfPixelOffset(halfPixel);
        // Counted per draw and before the queues are emptied, so a drawable shown on two targets
        // adds two.
        m_RenderedCount += static_cast<uint32_t>(mainQueue.objects.size() + secondaryQueue.objects.size());
        mainQueue.Render(renderer);
        // The queue is a member that outlives this call and owns nothing; emptying it now leaves
        // no pointer to a drawable that dies later.
        mainQueue.objects.clear();
        // The override must end here, so that the secondary queue keeps its own colours in the
        // overdraw view.
        m_RenderSystem->EnableColorOverride(false);
        secondaryQueue.Render(renderer);
        secondaryQueue.objects.clear();
        m_RenderSystem->SetCullMode(cullMode);
    }

    // The cast only for a capture asked for: every target of every frame made it.
    auto* texture = m_CaptureRequested && m_ScreenTexture ? dynamic_cast<CGfxRenderTexture*>(own) : nullptr;
    // The capture is taken while the screen texture's scene is still open, and the request is
    // dropped only then; without a screen texture it stays pending.
    if (texture != nullptr && texture->GetName() == m_ScreenTexture->GetName())
    {
        CaptureWindowImage();
        m_RenderSystem->PaintWindowImage();
        m_CaptureRequested = false;
    }
    if (m_FrameCaptureRequested && own == static_cast<CGfxRenderTarget*>(m_MainWindow.get()))
    {
        OnFrameCaptured(own->GetWidth(), own->GetHeight());
        m_FrameCaptureRequested = false;
    }

    const int64_t start = GetPerformanceCounter();
    if (!m_RenderSystem->EndScene())
    {
        // A scene that failed to end may leave the device without a current target, and every later target
        // would then be refused; the game window becomes current again so the next frame can draw.
        TV_RENDERER_LOG_WARNING("EndScene failed, restoring the main render target");
        m_RenderSystem->SetRenderTarget(m_RenderSystem->GetMainRenderTarget());
    }
    const int64_t frequency = GetPerformanceFrequency();
    // Adds whole milliseconds spent in EndScene, for textures as well as the window. At 10000000
    // ticks a second, 39000 ticks add 3.
    if (frequency > 0)
        m_PresentTime += static_cast<uint32_t>((GetPerformanceCounter() - start) * 1000 / frequency);
}

// Builds the texture that stands in for the window and the scene that shows it. Render takes this
// route only if texture, scene and picture all exist; otherwise passes draw straight to the
// window.
void CGfxRenderer::InitFullScreenTexture()
{
    TV_RENDERER_LOG_DEBUG("## Tworze render texture (%dx%d) ##", m_BackWidth, m_BackHeight);
    m_ScreenTexture = std::dynamic_pointer_cast<CGfxRenderTexture>(
        CreateRenderTexture("__FS_TEX__", m_BackWidth, m_BackHeight, 0));
    if (m_ScreenTexture)
        m_ScreenTexture->LoadResources();
    m_ScreenScene = std::dynamic_pointer_cast<CGfxScene2D>(CreateScene2D());
    m_ScreenImage = std::dynamic_pointer_cast<CGfxImage2D>(CreateImage2D());
    if (m_ScreenImage)
    {
        // The picture finds the texture by this name, so it must match the one given to
        // CreateRenderTexture.
        m_ScreenImage->SetTexture("__FS_TEX__");
        m_ScreenImage->Activate();
        m_ScreenImage->SetLayer(0);
        m_ScreenImage->SetBlendMode(GFX_BLEND_OPAQUE);
    }
    m_ScreenSpaceClone = std::dynamic_pointer_cast<CGfxImage2D>(CreateImage2D());
    if (m_ScreenSpaceClone)
    {
        m_ScreenSpaceClone->Activate();
        // The higher layer sorts the clone after the picture on layer 0, so it is drawn over it.
        m_ScreenSpaceClone->SetLayer(15);
        m_ScreenSpaceClone->SetVisible(false);
    }
    if (m_ScreenScene)
    {
        if (m_ScreenImage)
            m_ScreenScene->AddObject(m_ScreenImage);
        if (m_ScreenSpaceClone)
            m_ScreenScene->AddObject(m_ScreenSpaceClone);
        // In the secondary queue the picture escapes the main queue's minimum key and the overdraw
        // colour.
        m_ScreenScene->SetRouteToMainQueue(false);
    }
}

void CGfxRenderer::ReleaseFullScreenTexture()
{
    if (m_ScreenImage)
        m_ScreenImage->Deactivate();
    if (m_ScreenSpaceClone)
        m_ScreenSpaceClone->Deactivate();
    if (m_ScreenTexture)
        m_ScreenTexture->UnloadResources();
    // The images go before the scene: a dying drawable takes itself off the list, so the scene's
    // destructor finds none left to warn about.
    m_ScreenImage.reset();
    m_ScreenSpaceClone.reset();
    m_ScreenScene.reset();
    m_ScreenTexture.reset();
}

// Shows the chosen image at window level instead of inside the scaled game picture, by hiding it
// and showing a copy in the screen scene. On an early return nothing has changed and the clone
// stays hidden.
void CGfxRenderer::UpdateScreenSpaceClone(int32_t pictureWidth, int32_t pictureHeight)
{
    std::shared_ptr<CGfxImage2D> image = LockScreenSpaceImage();
    if (!image || !image->IsVisible() || !m_ScreenSpaceClone || m_BackWidth == 0 || m_BackHeight == 0)
        return;
    image->SetVisible(false);
    m_ScreenSpaceClone->SetVisible(true);
    const float sx = static_cast<float>(pictureWidth) / static_cast<float>(m_BackWidth);
    const float sy = static_cast<float>(pictureHeight) / static_cast<float>(m_BackHeight);
    const vec2 offset = m_ScreenSpaceImageOffset;
    const matrix4 placed =
        MatrixMultiply(image->GetAbsoluteTransform(), MatrixTranslation(offset.x, offset.y, 0.0f));
    matrix4 transform = MatrixMultiply(MatrixScale(sx, sy, 1.0f), placed);
    // The two offset steps cancel at scale 1, leaving the image's own transform. A 1920 wide game
    // shown 1280 wide gives an sx of about 0.667, and then part of the offset remains.
    transform = MatrixMultiply(transform, MatrixTranslation(-sx * offset.x, -sy * offset.y, 0.0f));
    m_ScreenSpaceClone->SetAbsoluteTransform(transform);
    m_ScreenSpaceClone->SetBlendMode(GFX_BLEND_ALPHA);
    m_ScreenSpaceClone->SetColor(image->GetColor());
    if (m_ScreenSpaceClone->GetTextureName() != image->GetTextureName())
        m_ScreenSpaceClone->SetTexture(image->GetTextureName());
    m_ScreenSpaceClone->SetSize(image->GetWidth(), image->GetHeight());
    m_ScreenSpaceClone->SetFrame(image->GetFrame());
}

void CGfxRenderer::RestoreScreenSpaceImage()
{
    // The clone's visibility is the mark that the image was hidden this frame, so an image its
    // owner had hidden is not shown by mistake.
    if (!m_ScreenSpaceClone || !m_ScreenSpaceClone->IsVisible())
        return;
    if (std::shared_ptr<CGfxImage2D> image = LockScreenSpaceImage())
        image->SetVisible(true);
    m_ScreenSpaceClone->SetVisible(false);
}
} // namespace Tovra
