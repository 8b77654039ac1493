/*
 * Supplies the surfaces the renderer draws into: textures that can be used as images by name, and
 * windows. Each target enters itself in a process-wide registry on construction and leaves it on
 * destruction, so that ReleaseAllTargets and RestoreAllTargets can reach them all. Both kinds get
 * their low-level target from the current render system and must cope with there being none.
 */
#include "newrenderer/Source/Interfaces/CGfxRenderTarget.h"

#include <mutex>
#include <set>

#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/LowLevel/IRenderer.h"
#include "newrenderer/Source/LowLevel/IRendererRes.h"
#include "newrenderer/Source/ResourceManagers/CGfxImageManager.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// Holds plain pointers and owns nothing. The lock is held throughout a walk, so another thread
// cannot finish destroying a target meanwhile; being recursive, it lets the walking thread create
// targets itself.
struct STargetRegistry
{
    std::recursive_mutex lock;
    std::set<CGfxRenderTarget*> targets;
};

STargetRegistry& Targets()
{
    static STargetRegistry registry;
    return registry;
}
} // namespace

CGfxRenderTarget::CGfxRenderTarget()
{
    std::lock_guard<std::recursive_mutex> guard(Targets().lock);
    Targets().targets.insert(this);
}

CGfxRenderTarget::~CGfxRenderTarget()
{
    std::lock_guard<std::recursive_mutex> guard(Targets().lock);
    Targets().targets.erase(this);
}

const matrix4& CGfxRenderTarget::GetTransform()
{
    static const matrix4 kIdentity;
    return kIdentity;
}

// Queues the target through m_Self instead of a raw this; returns false when no renderer is
// current.
bool CGfxRenderTarget::DoRequestRender()
{
    std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetCurrent();
    if (!renderer)
        return false;
    renderer->AddTargetToRender(m_Self);
    return true;
}

void ReleaseAllTargets()
{
    std::lock_guard<std::recursive_mutex> guard(Targets().lock);
    // ReleaseResources must not destroy the target it is called on: erasing the current element
    // would invalidate the loop's iterator.
    for (CGfxRenderTarget* target : Targets().targets)
        target->ReleaseResources();
}

void RestoreAllTargets()
{
    std::lock_guard<std::recursive_mutex> guard(Targets().lock);
    for (CGfxRenderTarget* target : Targets().targets)
        target->RestoreResources();
}

// Only records the description; the texture itself is created by LoadResources.
CGfxRenderTexture::CGfxRenderTexture(const std::string& name, int32_t width, int32_t height, uint8_t flags)
    : m_Flags(flags), m_Width(width), m_Height(height), m_Name(name)
{
}

CGfxRenderTexture::~CGfxRenderTexture()
{
    if (m_Loaded)
    {
        if (std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetCurrent())
        {
            if (CGfxImageManager* images = renderer->GetImageManager())
                images->UnbindImage(m_Name);
        }
    }
}

// Repeated calls succeed without creating anything. After a failure m_Loaded is still false, so
// the call can be made again.
bool CGfxRenderTexture::LoadResources()
{
    if (m_Loaded)
        return true;
    std::shared_ptr<IRenderer> renderSystem = CGfxRenderer::GetCurrentRenderSystem();
    if (!renderSystem)
        return false;
    TV_LOG_INFO(1, "Creating Render Texture (%dx%d), name: %s", m_Width, m_Height, m_Name.c_str());
    m_Target = renderSystem->CreateRenderTexture(m_Width, m_Height, m_Name);
    if (!m_Target)
    {
        TV_LOG_ERROR(1, "Failed to create Render Texture!");
        return false;
    }
    // The flags byte has no meaning for either back end; it stays with the texture.
    (void)m_Flags;
    m_Loaded = true;
    if (std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetCurrent())
    {
        // Publishes the texture under its name in the image manager; UnloadResources and the
        // destructor undo this by the same name.
        if (CGfxImageManager* images = renderer->GetImageManager())
            images->BindRenderTexture(m_Name, static_cast<uint32_t>(m_Width), static_cast<uint32_t>(m_Height),
                                      m_Target->GetTexture());
    }
    return true;
}

bool CGfxRenderTexture::UnloadResources()
{
    if (std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetCurrent())
    {
        // The name is unbound before the target is dropped, so the image manager is told while the
        // target still exists.
        if (CGfxImageManager* images = renderer->GetImageManager())
            images->UnbindImage(m_Name);
    }
    m_Loaded = false;
    m_Target.reset();
    return true;
}

CGfxRenderWindow::CGfxRenderWindow()
{
    CreateWindowTarget();
}

// Handle 0 selects the render system's main target, any other value a render window of its own.
// Without a render system m_Target is left as it was, which is why callers that replace a target
// reset it first.
void CGfxRenderWindow::CreateWindowTarget()
{
    std::shared_ptr<IRenderer> renderSystem = CGfxRenderer::GetCurrentRenderSystem();
    if (!renderSystem)
        return;
    if (m_WindowHandle != 0)
        m_Target = renderSystem->CreateRenderWindow(OsWinData(reinterpret_cast<void*>(m_WindowHandle)));
    else
        m_Target = renderSystem->GetMainRenderTarget();
}

bool CGfxRenderWindow::SetWindowHandle(intptr_t handle)
{
    if (handle == m_WindowHandle)
        return true;
    // Stored before the render system is checked: after a false return the new handle is kept, and
    // RestoreResources can build its target later.
    m_WindowHandle = handle;
    m_Target.reset();
    if (!CGfxRenderer::GetCurrentRenderSystem())
        return false;
    CreateWindowTarget();
    return true;
}

void CGfxRenderWindow::RestoreResources()
{
    m_Target.reset();
    CreateWindowTarget();
}

// Without a target, resizing reports false and both dimensions read as 0.
bool CGfxRenderWindow::SetSize(int32_t width, int32_t height)
{
    return m_Target ? m_Target->SetSize(width, height) : false;
}

int32_t CGfxRenderWindow::DoGetWidth()
{
    return m_Target ? m_Target->GetWidth() : 0;
}

int32_t CGfxRenderWindow::DoGetHeight()
{
    return m_Target ? m_Target->GetHeight() : 0;
}
} // namespace Tovra
