#include "newrenderer/Source/Interfaces/CGfxObject.h"

#include <mutex>

#include "newrenderer/Source/Interfaces/CGfxScene.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"

namespace Tovra
{
// Drawables are created and destroyed by scene objects, which hierarchy jobs also build on the loader
// threads; the registry itself is therefore locked, recursively so that a walk may create drawables. The
// drawables are linked through themselves: a set's node for each was an allocation and a tree walk at every
// creation and destruction, a few hundred instructions for every image a scene loads.
struct SDrawableRegistry
{
    std::recursive_mutex lock;
    CGfxObject* first = nullptr;
    size_t count = 0;

    void Link(CGfxObject& object)
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        object.m_RegistryNext = first;
        if (first != nullptr)
            first->m_RegistryPrevious = &object;
        first = &object;
        ++count;
    }

    void Unlink(CGfxObject& object)
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        if (object.m_RegistryPrevious != nullptr)
            object.m_RegistryPrevious->m_RegistryNext = object.m_RegistryNext;
        else
            first = object.m_RegistryNext;
        if (object.m_RegistryNext != nullptr)
            object.m_RegistryNext->m_RegistryPrevious = object.m_RegistryPrevious;
        object.m_RegistryPrevious = object.m_RegistryNext = nullptr;
        --count;
    }

    // Drawables made by a visit go in front and are not visited; the visited one may go away.
    template <typename Visit>
    void ForEach(Visit& visit)
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        for (CGfxObject* object = first; object != nullptr;)
        {
            CGfxObject* next = object->m_RegistryNext;
            visit(*object);
            object = next;
        }
    }
};

namespace
{
SDrawableRegistry& DrawableRegistry()
{
    static SDrawableRegistry registry;
    return registry;
}

template <typename Visit>
void ForEachDrawable(Visit visit)
{
    DrawableRegistry().ForEach(visit);
}

// One matrix per thread: a drawable's absolute transform asked for on a loader thread must not overwrite
// the one the main thread is drawing with.
thread_local matrix4 t_AbsoluteTransform;
} // namespace

CGfxObject::CGfxObject()
{
    DrawableRegistry().Link(*this);
}

CGfxObject::~CGfxObject()
{
    if (m_Scene != nullptr)
    {
        CGfxScene* scene = m_Scene;
        m_Scene = nullptr;
        scene->Forget(this);
    }
    DrawableRegistry().Unlink(*this);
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
    return registry.count;
}
} // namespace Tovra
