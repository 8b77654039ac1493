/*
 * Keeps drawables in scenes, gathers them into queues for sorting and drawing, and stores viewport
 * settings. Adding gives a drawable its slot and a pointer back to the scene; removing only
 * empties the slot, and the list is compacted before it is read for drawing. Collecting filters by
 * renderability and the queue's minimum key, then leaves ordering to the queue. Linked scenes are
 * held weakly and walked with a visited list, so cycles end. Drawables are not owned, so the back
 * pointer has to be cleared whenever a scene lets one go.
 */
#include "newrenderer/Source/Interfaces/CGfxScene.h"

#include <algorithm>

#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
bool Contains(const std::vector<const CGfxScene*>& visited, const CGfxScene* scene)
{
    return std::find(visited.begin(), visited.end(), scene) != visited.end();
}
} // namespace

void SRenderQueue::Sort()
{
    // Scenes mostly hand their drawables over in order, frame after frame: keys already strictly rising
    // have only this order, which one pass confirms.
    const auto rising = [](const CGfxObject* a, const CGfxObject* b)
    { return a->GetSortKey() < b->GetSortKey(); };
    if (std::adjacent_find(objects.begin(), objects.end(),
                           [&](const CGfxObject* a, const CGfxObject* b)
                           { return !rising(a, b); }) == objects.end())
        return;
    std::sort(objects.begin(), objects.end(), rising);
}

void SRenderQueue::PreRender(IRenderer* renderer)
{
    for (CGfxObject* object : objects)
        object->PreRender(renderer);
}

void SRenderQueue::Render(IRenderer* renderer)
{
    for (CGfxObject* object : objects)
        object->Render(renderer);
}

CGfxScene::~CGfxScene()
{
    // Closing the holes first gives a true count for the warning and lets the loop use each
    // pointer without a null test.
    Compact();
    if (!m_Objects.empty())
    {
        TV_LOG_WARNING(1, "Scene still have %d objects !", static_cast<int32_t>(m_Objects.size()));
        for (CGfxObject* object : m_Objects)
            object->m_Scene = nullptr;
        m_Objects.clear();
    }
    m_LinkedScenes.clear();
}

bool CGfxScene::DoAddObject(const std::shared_ptr<IGfxObject>& object)
{
    CGfxObject* drawable = object ? object->AsRendererObject() : nullptr;
    if (drawable == nullptr)
        return false;
    // A drawable is in one scene at a time. The old scene needs the slot number to find it, so
    // this must come before the slot is overwritten; adding again to the same scene moves it to
    // the end.
    if (drawable->m_Scene != nullptr)
        drawable->m_Scene->RemoveObject(object);
    drawable->m_Scene = this;
    drawable->m_SceneSlot = m_Objects.size();
    m_Objects.push_back(drawable);
    // The limit refuses nothing. The 2049th live drawable raises it from 2048 to 3072 and calls
    // OnObjectCountGrown once.
    if (m_Objects.size() - m_Holes > m_SoftLimit)
    {
        m_SoftLimit += kSoftLimitStep;
        OnObjectCountGrown();
    }
    return true;
}

bool CGfxScene::DoRemoveObject(const std::shared_ptr<IGfxObject>& object)
{
    CGfxObject* drawable = object ? object->AsRendererObject() : nullptr;
    if (drawable == nullptr)
        return false;
    if (drawable->m_Scene != this || !Unlist(drawable))
        return false;
    drawable->m_Scene = nullptr;
    return true;
}

bool CGfxScene::DoClear()
{
    for (CGfxObject* object : m_Objects)
    {
        // The list may still have holes here, as it is not compacted first.
        if (object != nullptr)
            object->m_Scene = nullptr;
    }
    m_Objects.clear();
    m_Holes = 0;
    return true;
}

void CGfxScene::Forget(CGfxObject* object)
{
    Unlist(object);
}

bool CGfxScene::Unlist(CGfxObject* object)
{
    const size_t slot = object->m_SceneSlot;
    // Checking the slot against the pointer rejects a stale slot number without a search.
    if (slot >= m_Objects.size() || m_Objects[slot] != object)
        return false;
    m_Objects[slot] = nullptr;
    ++m_Holes;
    // Holes are closed once they are half the list, so a list that only shrinks stays within twice its size.
    if (m_Holes * 2 > m_Objects.size())
        Compact();
    return true;
}

void CGfxScene::Compact() const
{
    if (m_Holes == 0)
        return;
    size_t kept = 0;
    for (CGfxObject* object : m_Objects)
    {
        if (object == nullptr)
            continue;
        object->m_SceneSlot = kept;
        // Writing in place works because kept cannot run ahead of the element being read.
        m_Objects[kept++] = object;
    }
    m_Objects.resize(kept);
    m_Holes = 0;
}

bool CGfxScene::AddLinkedScene(const std::shared_ptr<IGfxScene>& scene)
{
    std::shared_ptr<CGfxScene> linked = std::dynamic_pointer_cast<CGfxScene>(scene);
    if (!linked)
        return false;
    for (const std::weak_ptr<CGfxScene>& entry : m_LinkedScenes)
    {
        // An expired link locks to null, which cannot equal the scene tested above.
        if (entry.lock() == linked)
            return false;
    }
    m_LinkedScenes.push_back(linked);
    return true;
}

bool CGfxScene::RemoveLinkedScene(const std::shared_ptr<IGfxScene>& scene)
{
    std::shared_ptr<CGfxScene> linked = std::dynamic_pointer_cast<CGfxScene>(scene);
    if (!linked)
        return false;
    for (auto entry = m_LinkedScenes.begin(); entry != m_LinkedScenes.end(); ++entry)
    {
        if (entry->lock() == linked)
        {
            m_LinkedScenes.erase(entry);
            return true;
        }
    }
    return false;
}

bool CGfxScene::ClearLinkedScenes()
{
    m_LinkedScenes.clear();
    return true;
}

bool CGfxScene::CollectLinkedScenes(std::vector<std::shared_ptr<IGfxScene>>& scenes)
{
    // Starting with this scene keeps it out of its own result when a link leads back to it.
    std::vector<const CGfxScene*> visited{this};
    CollectLinked(scenes, visited);
    return true;
}

void CGfxScene::CollectLinked(std::vector<std::shared_ptr<IGfxScene>>& scenes,
                              std::vector<const CGfxScene*>& visited)
{
    for (const std::weak_ptr<CGfxScene>& entry : m_LinkedScenes)
    {
        std::shared_ptr<CGfxScene> linked = entry.lock();
        if (!linked || Contains(visited, linked.get()))
            continue;
        // Marked before descending, so for A to B to A the second A is met as visited and the walk
        // ends.
        visited.push_back(linked.get());
        scenes.push_back(linked);
        linked->CollectLinked(scenes, visited);
    }
}

void CGfxScene2D::CollectObjects(SRenderQueue& queue)
{
    Compact();
    queue.objects.reserve(queue.objects.size() + m_Objects.size());
    for (CGfxObject* object : m_Objects)
    {
        // Compacting above removed the null slots, so each pointer can be used directly.
        if (object->IsRenderable() && object->GetSortKey() >= queue.minimumKey)
            queue.objects.push_back(object);
    }
}

void CGfxScene2D::CollectAll(SRenderQueue& queue)
{
    std::vector<const CGfxScene*> visited{this};
    CollectAll(queue, visited);
}

void CGfxScene2D::CollectAll(SRenderQueue& queue, std::vector<const CGfxScene*>& visited)
{
    CollectObjects(queue);
    for (size_t index = 0; index < m_LinkedScenes.size();)
    {
        std::shared_ptr<CGfxScene> linked = m_LinkedScenes[index].lock();
        if (!linked)
        {
            // After erasing, the next link sits at the same index, so the index must not advance.
            m_LinkedScenes.erase(m_LinkedScenes.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        ++index;
        // A scene already drawn in this collection (a cycle of links) is not drawn again.
        if (Contains(visited, linked.get()))
            continue;
        visited.push_back(linked.get());
        // A linked scene that is not 2D counts as visited, but neither its drawables nor its links
        // are followed.
        if (auto* linked2D = dynamic_cast<CGfxScene2D*>(linked.get()))
            linked2D->CollectAll(queue, visited);
    }
}

// The values are fractions of the target's size, stored without a range check; they become pixels
// when the target is drawn.
bool CGfxViewport::SetRect(float x, float y, float width, float height)
{
    m_X = x;
    m_Y = y;
    m_Width = width;
    m_Height = height;
    return true;
}

bool CGfxViewport::SetClear(bool clear)
{
    m_Clear = clear;
    return true;
}

bool CGfxViewport::SetClearColor(const color& value)
{
    m_ClearColor = value;
    return true;
}
} // namespace Tovra
