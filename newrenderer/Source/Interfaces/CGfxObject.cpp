#include "newrenderer/Source/Interfaces/CGfxObject.h"

#include <mutex>
#include <set>

#include "newrenderer/Source/Interfaces/CGfxScene.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"

namespace Tovra
{
namespace
{
// Drawables are created and destroyed by scene objects, which hierarchy jobs also build on the loader
// threads; the registry itself is therefore locked, recursively so that a walk may create drawables.
struct SDrawableRegistry
{
    std::recursive_mutex lock;
    std::set<CGfxObject*> objects;
};

SDrawableRegistry& DrawableRegistry()
{
    static SDrawableRegistry registry;
    return registry;
}

template <typename Visit>
void ForEachDrawable(Visit visit)
{
    SDrawableRegistry& registry = DrawableRegistry();
    std::lock_guard<std::recursive_mutex> guard(registry.lock);
    for (CGfxObject* object : registry.objects)
        visit(*object);
}

// One matrix per thread: a drawable's absolute transform asked for on a loader thread must not overwrite
// the one the main thread is drawing with.
thread_local matrix4 t_AbsoluteTransform;
} // namespace

CGfxObject::CGfxObject()
{
    SDrawableRegistry& registry = DrawableRegistry();
    std::lock_guard<std::recursive_mutex> guard(registry.lock);
    registry.objects.insert(this);
}

CGfxObject::~CGfxObject()
{
    if (m_Scene != nullptr)
    {
        CGfxScene* scene = m_Scene;
        m_Scene = nullptr;
        scene->Forget(this);
    }
    SDrawableRegistry& registry = DrawableRegistry();
    std::lock_guard<std::recursive_mutex> guard(registry.lock);
    registry.objects.erase(this);
}

bool CGfxObject::PreRender(IRenderer*)
{
    return true;
}

bool CGfxObject::Render(IRenderer*)
{
    return true;
}

bool CGfxObject::IsRenderable()
{
    return m_Active && m_Visible;
}

const matrix4& CGfxObject::GetAbsoluteTransform()
{
    if (m_Absolute)
        return m_Transform;
    const std::shared_ptr<IGfxOwner> parent = m_Parent.lock();
    if (!parent)
        return m_Transform;
    MatrixMultiply(t_AbsoluteTransform, m_Transform, parent->GetTransformation());
    return t_AbsoluteTransform;
}

bool CGfxObject::OnActivate()
{
    return true;
}

bool CGfxObject::OnDeactivate()
{
    return true;
}

void CGfxObject::ReleaseBuffers()
{
}

void CGfxObject::RestoreBuffers()
{
}

void CGfxObject::OnImageReloaded(const std::shared_ptr<CGfxImage>&)
{
}

bool CGfxObject::ReloadVertexData()
{
    return true;
}

bool CGfxObject::DoSetVisible(bool visible)
{
    m_Visible = visible;
    return true;
}

bool CGfxObject::DoActivate()
{
    if (m_Active)
        return false;
    m_Active = true;
    return OnActivate();
}

bool CGfxObject::DoDeactivate()
{
    if (!m_Active)
        return false;
    m_Active = false;
    return OnDeactivate();
}

bool CGfxObject::DoReservedValueCall(uint32_t)
{
    return true;
}

bool CGfxObject::DoSetTransform(const matrix4& transform)
{
    m_Transform = transform;
    m_Absolute = false;
    return true;
}

bool CGfxObject::DoSetAbsoluteTransform(const matrix4& transform)
{
    m_Transform = transform;
    m_Absolute = true;
    return true;
}

bool CGfxObject::DoSetRenderOrder(uint32_t order)
{
    m_SortKey = (m_SortKey & ~kRenderOrderMask) | (order & kRenderOrderMask);
    return true;
}

bool CGfxObject::DoSetLayer(uint32_t layer)
{
    m_SortKey = (m_SortKey & kRenderOrderMask) | (layer << kLayerShift);
    return true;
}

bool CGfxObject::DoSetParent(const std::shared_ptr<IGfxOwner>& parent)
{
    m_Parent = parent;
    return true;
}

bool CGfxObject::DoSetSyncTimer(const std::shared_ptr<IAVSyncTimer>&)
{
    return false;
}

bool ForceReloadVB()
{
    TV_RENDERER_LOG_DEBUG("Forcing reload vertex and index data for %d objects",
                          static_cast<int32_t>(GetLiveDrawableCount()));
    ForEachDrawable(
        [](CGfxObject& object)
        {
            if (object.IsActive())
                object.ReloadVertexData();
        });
    return true;
}

void ReleaseAllBuffers()
{
    ForEachDrawable(
        [](CGfxObject& object)
        {
            if (object.IsActive())
                object.ReleaseBuffers();
        });
}

void RestoreAllBuffers()
{
    ForEachDrawable(
        [](CGfxObject& object)
        {
            if (object.IsActive())
                object.RestoreBuffers();
        });
}

void NotifyImageReloaded(const std::shared_ptr<CGfxImage>& image)
{
    ForEachDrawable([&image](CGfxObject& object) { object.OnImageReloaded(image); });
}

size_t GetLiveDrawableCount()
{
    SDrawableRegistry& registry = DrawableRegistry();
    std::lock_guard<std::recursive_mutex> guard(registry.lock);
    return registry.objects.size();
}
} // namespace Tovra
