// The per-frame entry points of a hierarchy: update, the two render entry points and fast-forward.

#include <cfloat>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/HierarchyLocks.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Profiler/Profiler.h"
#include "platform/Source/Threads/Clock.h"

namespace Tovra
{
namespace
{
// Objects that report endless animation would keep fast-forward going for ever; after this many passes it
// gives up.
constexpr int32_t kMaxFastForwardPasses = 10000;

// The first selection of a fast-forward, by pointer over the tree: a location is mostly left with nothing
// animating, and the weak snapshot of every object the later passes need would only be made to be let go.
// The pointers hold while the child-list stamp stays, which every object made or ended and every list
// edited changes; false when a question changed it, and the walk's pointers are no longer to be trusted.
struct SAnimatingScan
{
    std::vector<std::weak_ptr<CHierarchyObject>>& m_Batch;
    uint32_t m_Stamp;
    float m_Least = FLT_MAX;
};

bool ScanAnimating(CHierarchyObject& object, SAnimatingScan& scan)
{
    // One whose own pointer is gone would be an empty entry of the snapshot, never asked; its children are
    // in the snapshot all the same.
    if (object.IsSelfAlive())
    {
        float remaining = 0.0f;
        const bool animating = object.IsAnimating(remaining);
        if (GetChildListStamp() != scan.m_Stamp)
            return false;
        if (animating && remaining <= scan.m_Least)
        {
            if (remaining < scan.m_Least)
                scan.m_Batch.clear();
            scan.m_Batch.push_back(object.GetSelfAs<CHierarchyObject>());
            scan.m_Least = remaining;
        }
    }
    for (uint32_t i = 0; i < object.GetChildCount(); ++i)
    {
        if (!ScanAnimating(*object.GetChildPtr(i), scan))
            return false;
    }
    return true;
}

int64_t ElapsedMs(int64_t start)
{
    const int64_t frequency = GetPerformanceFrequency();
    return frequency > 0 ? (GetPerformanceCounter() - start) * 1000 / frequency : 0;
}
} // namespace

void CHierarchy::Update(float frameTime)
{
    std::shared_ptr<CHierarchyRoot> root = GetRoot();
    Update(root, frameTime);
}

void CHierarchy::Update(const std::shared_ptr<CHierarchyObject>& object, float frameTime)
{
    TV_PROFILE_SCOPE("Update");
    ScopedLock lock(GetHierarchyUpdateLock());
    std::shared_ptr<CHierarchy> keep = m_Self;
    m_TotalTime += frameTime;
    m_Updating = true;
    m_LocationTime += frameTime;
    m_FrameTime = frameTime;
    if (object)
        object->Update(frameTime);
    m_Updating = false;
    CarryOutPendingDestructions();
}

namespace
{
void ResetSourceLinks(const std::vector<std::weak_ptr<CHierarchyObject>>& sources)
{
    for (size_t i = 0; i < sources.size(); ++i)
    {
        std::shared_ptr<CHierarchyObject> source = sources[i].lock();
        if (auto* renderSource = dynamic_cast<IHierarchyRenderSource*>(source.get()))
        {
            if (std::shared_ptr<IGfxScene2D> scene = renderSource->GetRenderScene())
                scene->ResetLinkedScenes();
        }
    }
}
} // namespace

void CHierarchy::PreRender()
{
    std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer();
    if (!renderer)
        return;
    ScopedLock lock(GetHierarchyRenderLock());
    renderer->SetRenderOrder(1);
    {
        TV_PROFILE_SCOPE("Hierarchy::PreRender");
        if (std::shared_ptr<CHierarchyRoot> root = GetRoot())
            root->RefreshRenderState();
    }
    TV_PROFILE_SCOPE("Hierarchy::Render");
    ResetSourceLinks(m_RenderSources);
    renderer->RenderFrame();
}

void CHierarchy::Render(int64_t& preRenderMs, int64_t& renderMs, int64_t& renderedCount)
{
    std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer();
    if (!renderer)
        return;
    ScopedLock lock(GetHierarchyRenderLock());
    renderer->SetRenderOrder(1);
    {
        TV_PROFILE_SCOPE("Hierarchy::PreRender");
        if (std::shared_ptr<CHierarchyRoot> root = GetRoot())
        {
            const int64_t start = GetPerformanceCounter();
            root->RefreshRenderState();
            preRenderMs = ElapsedMs(start);
        }
    }
    TV_PROFILE_SCOPE("Hierarchy::Render");
    ResetSourceLinks(m_RenderSources);
    const int64_t start = GetPerformanceCounter();
    renderer->RenderFrame();
    renderMs = ElapsedMs(start);
    renderedCount = static_cast<int64_t>(static_cast<int32_t>(renderer->TakeRenderedCount()));
}

// ---- Render sources ------------------------------------------------------------------------------------

void CHierarchy::AddScene(const std::shared_ptr<CHierarchyObject>& source)
{
    if (!source)
        return;
    RemoveScene(source);
    m_RenderSources.push_back(source);
}

void CHierarchy::RemoveScene(const std::shared_ptr<CHierarchyObject>& source)
{
    for (auto it = m_RenderSources.begin(); it != m_RenderSources.end();)
    {
        if (it->lock() == source)
        {
            it = m_RenderSources.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

uint32_t CHierarchy::PurgeScenes()
{
    for (auto it = m_RenderSources.begin(); it != m_RenderSources.end();)
    {
        if (it->expired())
        {
            it = m_RenderSources.erase(it);
        }
        else
        {
            ++it;
        }
    }
    return static_cast<uint32_t>(m_RenderSources.size());
}

std::shared_ptr<CHierarchyObject> CHierarchy::GetScene(uint32_t index) const
{
    return index < m_RenderSources.size() ? m_RenderSources[index].lock() : nullptr;
}

// ---- Fast-forward --------------------------------------------------------------------------------------

void CHierarchy::SnapshotObjects(std::vector<std::weak_ptr<CHierarchyObject>>& objects)
{
    objects.clear();
    // Room for every owned object at once: a location's leave fast-forwards it twice, and the list doubled
    // its way up to the whole tree each time.
    std::vector<std::shared_ptr<CHierarchyObject>> subtree;
    subtree.reserve(m_Objects.size());
    CollectSubtree(GetRoot(), subtree);
    objects.assign(subtree.begin(), subtree.end());
    m_ObjectListUnchanged = true;
}

bool CHierarchy::SelectNextAnimating(const std::vector<std::weak_ptr<CHierarchyObject>>& objects,
                                     std::vector<std::weak_ptr<CHierarchyObject>>& batch)
{
    batch.clear();
    float least = FLT_MAX;
    for (const auto& entry : objects)
    {
        std::shared_ptr<CHierarchyObject> object = entry.lock();
        if (!object)
            continue;
        float remaining = 0.0f;
        if (!object->IsAnimating(remaining))
            continue;
        if (remaining < least)
        {
            batch.clear();
            batch.push_back(object);
            least = remaining;
        }
        else if (remaining == least)
        {
            batch.push_back(object);
        }
    }
    return !batch.empty();
}

void CHierarchy::FastForward(void* context)
{
    std::shared_ptr<CHierarchy> keep = m_Self;
    m_FastForwarding = true;
    m_FastForwardContext = context;
    {
        TV_PROFILE_SCOPE("FastForward");
        if (std::shared_ptr<IHierarchyInput> input = GetHierarchyInput())
            input->ResetState(true);
        std::vector<std::weak_ptr<CHierarchyObject>> objects;
        std::vector<std::weak_ptr<CHierarchyObject>> batch;
        bool found = false;
        // Taken once the root is there: a hierarchy without one makes it here.
        const std::shared_ptr<CHierarchyRoot> root = GetRoot();
        SAnimatingScan scan{batch, GetChildListStamp()};
        if (!root || ScanAnimating(*root, scan))
        {
            found = !batch.empty();
            if (found)
                SnapshotObjects(objects);
        }
        else
        {
            SnapshotObjects(objects);
            found = SelectNextAnimating(objects, batch);
        }
        int32_t passes = 0;
        for (; found; found = SelectNextAnimating(objects, batch))
        {
            if (++passes > kMaxFastForwardPasses)
            {
                TV_LOG_WARNING(1, "FastForward stopped after %d passes: objects keep animating",
                               kMaxFastForwardPasses);
                break;
            }
            for (const auto& entry : batch)
            {
                if (std::shared_ptr<CHierarchyObject> object = entry.lock())
                    object->FastForward();
            }
            batch.clear();
            Update(0.0f);
            if (!m_ObjectListUnchanged)
                SnapshotObjects(objects);
        }
    }
    m_FastForwardContext = nullptr;
    m_FastForwarding = false;
}
} // namespace Tovra
