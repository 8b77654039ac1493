#include "newrenderer/Source/ResourceManagers/CGfxResource.h"

#include <atomic>

namespace Tovra
{
namespace
{
std::atomic<bool> s_RendererShuttingDown{false};
} // namespace

void SetRendererShuttingDown(bool shuttingDown)
{
    s_RendererShuttingDown.store(shuttingDown);
}

bool IsRendererShuttingDown()
{
    return s_RendererShuttingDown.load();
}

std::shared_ptr<CGfxResource> CGfxResource::Capture()
{
    if (std::shared_ptr<CGfxResource> handle = m_CaptureHandle.lock())
        return handle;
    std::shared_ptr<CGfxResource> owner = m_Self.lock();
    std::shared_ptr<CGfxResource> handle(this, SCaptureDeleter{std::move(owner)});
    m_CaptureHandle = handle;
    OnCapture();
    return handle;
}

void CGfxResource::SCaptureDeleter::operator()(CGfxResource* resource)
{
    if (IsRendererShuttingDown())
    {
        // Nothing is unloaded any more; the object goes with its last owner.
        owner.reset();
        return;
    }
    if (!owner)
    {
        // Never owned elsewhere: the capture handle was its only holder.
        delete resource;
        return;
    }
    // Held by somebody besides this handle: the object stays, its device data goes.
    if (owner.use_count() > 1 || !resource->m_CaptureHandle.expired())
        resource->OnRelease();
    owner.reset();
}
} // namespace Tovra
