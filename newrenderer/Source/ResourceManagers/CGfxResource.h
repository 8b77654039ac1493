#pragma once
// The base of the renderer's named resources. A resource has two lifetimes: the object (name, size,
// metrics) lives as long as anybody holds it; its device data exists only while somebody holds a capture
// handle. Capturing loads the data (OnCapture), the last capture handle going releases it (OnRelease), and
// a capture handle that was the object's last holder destroys it.

#include <memory>
#include <utility>

#include "newrenderer/Source/Interfaces/Resources/IGfxResource.h"

namespace Tovra
{
// Set at the start of the renderer's finalisation: from then on releasing a capture handle unloads nothing.
void SetRendererShuttingDown(bool shuttingDown);
bool IsRendererShuttingDown();

class CGfxResource : public IGfxResource
{
public:
    CGfxResource() = default;
    ~CGfxResource() override = default;
    CGfxResource(const CGfxResource&) = delete;
    CGfxResource& operator=(const CGfxResource&) = delete;

    // Wraps a new resource in its owning pointer and lets it know that owner.
    template <typename T, typename... Args>
    static std::shared_ptr<T> Make(Args&&... args)
    {
        std::shared_ptr<T> resource = std::make_shared<T>(std::forward<Args>(args)...);
        resource->SetSelf(resource);
        return resource;
    }

    virtual void Release() { OnRelease(); }
    virtual void Reload() { OnCapture(); }
    virtual void OnCapture() {}
    virtual void OnRelease() {}
    virtual void Refresh() {}

    // The current capture handle, made (and the data loaded) when there is none.
    std::shared_ptr<CGfxResource> Capture();
    bool IsCaptured() const { return !m_CaptureHandle.expired(); }

    // The capture handle as the resource's interface part (IGfxImage, IGfxFont).
    template <typename I>
    std::shared_ptr<I> CaptureInterface()
    {
        std::shared_ptr<CGfxResource> handle = Capture();
        I* part = dynamic_cast<I*>(handle.get());
        return part ? std::shared_ptr<I>(handle, part) : nullptr;
    }

    // The owning pointer as the resource's interface part; empty when the owner is gone.
    template <typename I>
    std::shared_ptr<I> SharedInterface() const
    {
        std::shared_ptr<CGfxResource> owner = m_Self.lock();
        I* part = dynamic_cast<I*>(owner.get());
        return part ? std::shared_ptr<I>(owner, part) : nullptr;
    }

    void SetSelf(const std::weak_ptr<CGfxResource>& self) { m_Self = self; }
    bool IsPlaceholder() const { return m_Placeholder; }
    void SetPlaceholder(bool placeholder) { m_Placeholder = placeholder; }
    bool IsReady() const { return m_Ready; }
    void SetReady(bool ready) { m_Ready = ready; }

private:
    struct SCaptureDeleter
    {
        // Keeps the object alive while any capture handle exists.
        std::shared_ptr<CGfxResource> owner;
        void operator()(CGfxResource* resource);
    };

    std::weak_ptr<CGfxResource> m_CaptureHandle;
    std::weak_ptr<CGfxResource> m_Self;
    bool m_Placeholder = false;
    bool m_Ready = true;
};
} // namespace Tovra
