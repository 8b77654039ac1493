#pragma once
// The drawable base: visibility, activation with its resource hooks, the transform combined with its owner's
// transformation, the sort key, and the scene whose list holds the drawable. Every live
// drawable is in one process-wide registry that the renderer walks when the device is lost, restored or
// reset.

#include <cstdint>
#include <memory>

#include "newrenderer/Source/Interfaces/IGfxObject.h"

namespace Tovra
{
class CGfxImage;
class CGfxScene;
class IRenderer;

class CGfxObject : public virtual IGfxObject
{
public:
    static constexpr uint32_t kInitialSortKey = 0x70000000u;

    CGfxObject();
    ~CGfxObject() override;
    CGfxObject(const CGfxObject&) = delete;
    CGfxObject& operator=(const CGfxObject&) = delete;

    // The interface forwards to the implementations below, which subclasses override.
    bool IsVisible() override { return DoIsVisible(); }
    bool SetVisible(bool visible) override { return DoSetVisible(visible); }
    bool Activate() override { return DoActivate(); }
    bool Deactivate() override { return DoDeactivate(); }
    bool IsActive() override { return DoIsActive(); }
    std::shared_ptr<IGfxOwner> GetParent() override { return DoGetParent(); }
    bool SetParent(const std::shared_ptr<IGfxOwner>& parent) override { return DoSetParent(parent); }
    matrix4& GetTransform() override { return DoGetTransform(); }
    bool SetTransform(const matrix4& transform) override { return DoSetTransform(transform); }
    bool SetAbsoluteTransform(const matrix4& transform) override { return DoSetAbsoluteTransform(transform); }
    uint32_t GetRenderOrder() override { return DoGetRenderOrder(); }
    bool SetRenderOrder(uint32_t order) override { return DoSetRenderOrder(order); }
    uint32_t GetLayer() override { return DoGetLayer(); }
    bool SetLayer(uint32_t layer) override { return DoSetLayer(layer); }
    bool SetSyncTimer(const std::shared_ptr<IAVSyncTimer>& timer) override { return DoSetSyncTimer(timer); }
    CGfxObject* AsRendererObject() final { return this; }

    bool ReservedValueCall(uint32_t value) { return DoReservedValueCall(value); }
    // Rebuilds dirty vertex or index data before the frame draws.
    virtual bool PreRender(IRenderer* renderer);
    virtual bool Render(IRenderer* renderer);
    virtual bool IsRenderable();
    // The own transform when absolute or without a live parent, else own × parent. The result lives in a
    // per-thread matrix that the next call overwrites: callers copy it at once.
    virtual const matrix4& GetAbsoluteTransform();
    virtual bool OnActivate();
    virtual bool OnDeactivate();
    // Frees the vertex and index ranges before a device reset, and rebuilds them after it.
    virtual void ReleaseBuffers();
    virtual void RestoreBuffers();
    virtual void OnImageReloaded(const std::shared_ptr<CGfxImage>& image);
    virtual bool ReloadVertexData();

    uint32_t GetSortKey() const { return m_SortKey; }
    CGfxScene* GetScene() const { return m_Scene; }

protected:
    virtual bool DoIsVisible() { return m_Visible; }
    virtual bool DoSetVisible(bool visible);
    virtual bool DoActivate();
    virtual bool DoDeactivate();
    virtual bool DoIsActive() { return m_Active; }
    virtual bool DoReservedValueCall(uint32_t value);
    virtual bool DoSetTransform(const matrix4& transform);
    virtual bool DoSetAbsoluteTransform(const matrix4& transform);
    virtual matrix4& DoGetTransform() { return m_Transform; }
    virtual bool DoSetRenderOrder(uint32_t order);
    virtual uint32_t DoGetRenderOrder() { return m_SortKey & kRenderOrderMask; }
    virtual bool DoSetLayer(uint32_t layer);
    virtual uint32_t DoGetLayer() { return m_SortKey >> kLayerShift; }
    virtual bool DoSetParent(const std::shared_ptr<IGfxOwner>& parent);
    virtual std::shared_ptr<IGfxOwner> DoGetParent() { return m_Parent.lock(); }
    virtual bool DoSetSyncTimer(const std::shared_ptr<IAVSyncTimer>& timer);

    bool m_Visible = true;
    bool m_Active = false;
    bool m_Absolute = false;
    matrix4 m_Transform;
    uint32_t m_SortKey = kInitialSortKey;
    std::weak_ptr<IGfxOwner> m_Parent;

private:
    friend class CGfxScene;
    friend struct SDrawableRegistry;
    CGfxScene* m_Scene = nullptr;
    // The drawable's slot in its scene's list.
    size_t m_SceneSlot = 0;
    // Neighbours in the registry of live drawables, which links them instead of keeping a node apiece.
    CGfxObject* m_RegistryPrevious = nullptr;
    CGfxObject* m_RegistryNext = nullptr;
};

// Walks of the drawable registry.
bool ForceReloadVB();
void ReleaseAllBuffers();
void RestoreAllBuffers();
void NotifyImageReloaded(const std::shared_ptr<CGfxImage>& image);
size_t GetLiveDrawableCount();
} // namespace Tovra
