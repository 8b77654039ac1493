/*
 * Carries out the scene layer's drawing requests on the renderer. A lookup hands out one shared
 * service for the facade in use, and the service turns requests into calls on the facade, its
 * scenes, its targets or a drawable. Calls that need the facade lock the weak pointer first, and
 * give null or do nothing once it is gone. Textures and windows leave here in wrappers and are
 * unwrapped when a pass is queued for them. Settings that belong to one kind of drawable cast to
 * that kind and pass over others.
 */
#include "newrenderer/Source/Interfaces/CGfxSceneService.h"

#include <cstdint>
#include <mutex>

#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxText2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxWideImage2D.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"

namespace Tovra
{
// Validity is asked only after the handle was accepted; when setting it fails, IsValid is not
// called.
bool CGfxSceneRenderWindow::InitializeWindow(void* handle)
{
    return m_Window->SetWindowHandle(reinterpret_cast<intptr_t>(handle)) && m_Window->IsValid();
}

std::shared_ptr<ISceneGfx> GetRendererSceneGfx(const std::shared_ptr<IGfx2DRenderer>& renderer)
{
    std::shared_ptr<CGfxRenderer> facade = std::dynamic_pointer_cast<CGfxRenderer>(renderer);
    if (!facade)
        return nullptr;
    // One service for the facade in use; hierarchies are built on loader threads, so the lookup is locked.
    static std::mutex s_Lock;
    static std::weak_ptr<CGfxRenderer> s_Facade;
    // Held strongly, yet this keeps no facade alive, since the service has only a weak pointer to
    // it.
    static std::shared_ptr<ISceneGfx> s_Service;
    std::lock_guard<std::mutex> guard(s_Lock);
    // An expired facade locks to null, so it never equals the live one passed in, even at the same
    // address. Asking for facade A, then B, then A again makes three services; whoever holds an
    // earlier one keeps it, bound to its own facade.
    if (s_Facade.lock() != facade || !s_Service)
    {
        s_Facade = facade;
        s_Service = std::make_shared<CGfxSceneService>(facade);
    }
    return s_Service;
}

std::shared_ptr<IGfxScene2D> CGfxSceneService::CreateScene2D()
{
    std::shared_ptr<CGfxRenderer> renderer = m_Renderer.lock();
    return renderer ? renderer->CreateScene2D() : nullptr;
}

void CGfxSceneService::AttachChildScene(const std::shared_ptr<IGfxScene2D>& parent,
                                        const std::shared_ptr<IGfxScene2D>& child)
{
    // Only a direct self-link is refused here; a longer loop such as A to B to A is passed on, and
    // collecting the links copes with it.
    if (!parent || !child || parent == child)
        return;
    parent->AddLinkedScene(child);
}

void CGfxSceneService::DetachChildScene(const std::shared_ptr<IGfxScene2D>& parent,
                                        const std::shared_ptr<IGfxScene2D>& child)
{
    if (parent && child)
        parent->RemoveLinkedScene(child);
}

// Appends to out without clearing it, so scenes the caller already put there count as listed and
// are not added twice. Linked scenes that are not 2-D are left out.
void CGfxSceneService::CollectLinkedScenes(const std::shared_ptr<IGfxScene2D>& scene,
                                           std::vector<std::shared_ptr<IGfxScene2D>>& out)
{
    if (!scene)
        return;
    std::vector<std::shared_ptr<IGfxScene>> linked;
    scene->CollectLinkedScenes(linked);
    for (const std::shared_ptr<IGfxScene>& entry : linked)
    {
        // A scene reached twice (two parents link it, or a cycle) is drawn once.
        std::shared_ptr<IGfxScene2D> scene2D = std::dynamic_pointer_cast<IGfxScene2D>(entry);
        if (!scene2D || scene2D == scene)
            continue;
        bool listed = false;
        for (const std::shared_ptr<IGfxScene2D>& already : out)
            listed = listed || already == scene2D;
        if (!listed)
            out.push_back(scene2D);
    }
}

void CGfxSceneService::RemoveAllObjects(const std::shared_ptr<IGfxScene2D>& scene)
{
    if (scene)
        scene->Clear();
}

std::shared_ptr<ISceneRenderTexture>
CGfxSceneService::CreateRenderTexture(const std::string& name, int32_t width, int32_t height, int32_t flags)
{
    std::shared_ptr<CGfxRenderer> renderer = m_Renderer.lock();
    if (!renderer || width <= 0 || height <= 0)
        return nullptr;
    // Only the low eight bits of flags reach the facade: 0x101 arrives as 0x01.
    std::shared_ptr<IGfxRenderTexture> texture =
        renderer->CreateRenderTexture(name, width, height, static_cast<uint8_t>(flags));
    return texture ? std::make_shared<CGfxSceneRenderTexture>(texture) : nullptr;
}

std::shared_ptr<ISceneRenderWindow> CGfxSceneService::CreateRenderWindow()
{
    std::shared_ptr<CGfxRenderer> renderer = m_Renderer.lock();
    if (!renderer)
        return nullptr;
    std::shared_ptr<IGfxRenderWindow> window = renderer->CreateRenderWindow();
    return window ? std::make_shared<CGfxSceneRenderWindow>(window) : nullptr;
}

// A null target is handed on as null, while a given target must unwrap to a valid one or the pass
// is dropped.
void CGfxSceneService::AddRenderPass(const std::shared_ptr<ISceneRenderTarget>& target,
                                     const std::shared_ptr<IGfxScene2D>& scene)
{
    std::shared_ptr<CGfxRenderer> renderer = m_Renderer.lock();
    if (!renderer || !scene)
        return;
    std::shared_ptr<IGfxRenderTarget> gfxTarget;
    if (target)
    {
        // The wrapper derives virtually from the target interface, so the way down needs
        // dynamic_cast; static_cast cannot leave a virtual base.
        const auto* own = dynamic_cast<const CGfxSceneTarget*>(target.get());
        if (own == nullptr)
        {
            TV_RENDERER_LOG_ERROR("Render pass target was not made by this renderer!");
            return;
        }
        gfxTarget = own->GetGfxTarget();
        // A target without its low-level side draws nowhere; it must not fall back to the game window.
        if (!gfxTarget || !gfxTarget->IsValid())
            return;
        // The facade draws only the targets asked for in this frame; a render window is asked for with its
        // first pass (a render texture is asked for by its owner), and only once, or it would draw twice.
        if (dynamic_cast<IGfxRenderWindow*>(gfxTarget.get()) != nullptr &&
            gfxTarget != renderer->GetMainWindow())
        {
            // This search must run before the pass is added below. With two passes on one window,
            // the first finds no entry and requests the window, and the second finds the first and
            // requests nothing. Were the pass added earlier, it would find itself and the window
            // would never be requested.
            bool queued = false;
            for (const CGfxRenderer::SRenderPass& pass : renderer->GetPasses())
                queued = queued || pass.target == gfxTarget;
            if (!queued)
                gfxTarget->RequestRender();
        }
    }
    renderer->AddRenderPass(gfxTarget, nullptr, scene);
}

std::shared_ptr<IGfxObject2D> CGfxSceneService::CreateWideImage()
{
    std::shared_ptr<CGfxRenderer> renderer = m_Renderer.lock();
    return renderer ? renderer->CreateWideImage2D() : nullptr;
}

void CGfxSceneService::SetTexture(IGfxObject2D& drawable, const std::string& name)
{
    // Setting an image's texture again remakes its animated element, which would restart a playing movie.
    if (auto* image = dynamic_cast<IGfxImage2D*>(&drawable))
    {
        if (image->GetTextureName() != name)
            image->SetTexture(name);
    }
    else if (auto* wide = dynamic_cast<IGfxWideImage2D*>(&drawable))
        wide->SetTexture(name);
}

void CGfxSceneService::SetSize(IGfxObject2D& drawable, const vec2& size)
{
    if (auto* image = dynamic_cast<IGfxImage2D*>(&drawable))
        image->SetSize(size.x, size.y);
    else if (auto* wide = dynamic_cast<IGfxWideImage2D*>(&drawable))
        wide->SetSize(size.x, size.y);
}

void CGfxSceneService::SetBlendMode(IGfxObject2D& drawable, uint32_t mode)
{
    drawable.SetBlendMode(static_cast<int32_t>(mode));
}

void CGfxSceneService::SetUvRect(IGfxObject2D& drawable, const float uv[4])
{
    // The four floats are left, top, right and bottom, the member order of rect; uv is a plain
    // pointer, so the caller must supply all four.
    const rect area{uv[0], uv[1], uv[2], uv[3]};
    if (auto* image = dynamic_cast<IGfxImage2D*>(&drawable))
        image->SetTextureRect(area);
    else if (auto* wide = dynamic_cast<IGfxWideImage2D*>(&drawable))
        wide->SetTextureRect(area);
}

void CGfxSceneService::SetImageAttribute(IGfxObject2D& drawable, bool on)
{
    // The image's one switch: its texture repeats across the quad instead of stretching its edge pixels.
    if (auto* image = dynamic_cast<IGfxImage2D*>(&drawable))
        image->SetTextureWrap(on);
}

void CGfxSceneService::SetRefresh(IGfxObject2D& /*drawable*/, bool /*on*/)
{
    // The wide image finds its pieces whenever its texture is set, so it has nothing to hold back.
}

// Writes size only on success: a texture reported as 0 x 64 returns false and leaves the caller's
// value as it was.
bool CGfxSceneService::GetTextureSize(IGfxObject2D& drawable, vec2& size)
{
    vec2 found;
    if (auto* image = dynamic_cast<IGfxImage2D*>(&drawable))
        found = vec2{image->GetTextureWidth(), image->GetTextureHeight()};
    else if (auto* wide = dynamic_cast<IGfxWideImage2D*>(&drawable))
        found = vec2{wide->GetTextureWidth(), wide->GetTextureHeight()};
    if (found.x <= 0.0f || found.y <= 0.0f)
        return false;
    size = found;
    return true;
}

void CGfxSceneService::SetText(IGfxObject2D& drawable, const std::string& text)
{
    if (auto* label = dynamic_cast<IGfxText2D*>(&drawable))
        label->SetText(text);
}

void CGfxSceneService::SetFont(IGfxObject2D& drawable, const std::string& font)
{
    if (auto* label = dynamic_cast<IGfxText2D*>(&drawable))
        label->SetFont(font);
}

vec2 CGfxSceneService::GetTextSize(IGfxObject2D& drawable)
{
    if (auto* label = dynamic_cast<IGfxText2D*>(&drawable))
        return vec2{label->GetWidth(), label->GetHeight()};
    return vec2{};
}
} // namespace Tovra
