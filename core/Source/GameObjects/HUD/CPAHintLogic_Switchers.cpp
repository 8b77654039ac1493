// The switcher path search: when nothing is left to do where the player is, the hint points at the door the
// player has to take. It walks breadth first through the switchers reachable from the search root, runs the
// location search in each zoom, scene or location reached, and at the first that holds a hint records a hint
// on the switcher of the starting root that begins the path. A click that only starts a puzzle is a move of
// each root reached, tried after its close-ups and before its doors.

#include "core/Source/GameObjects/HUD/CPAHintLogic.h"

#include "core/Source/GameObjects/HUD/HintSearchScopes.h"
#include "core/Source/GameObjects/Items/CIHOSInstance.h"
#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"
#include "core/Source/GameObjects/Switchers/CHOSwitcher.h"
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
std::shared_ptr<CHierarchyObject> CSwitcherHolder::GetTargetRoot() const
{
    if (m_ZoomSwitcher)
        return m_ZoomSwitcher->GetTargetContent();
    if (!m_HierarchySwitcher)
        return nullptr;
    if (std::shared_ptr<IHierarchy> target = m_HierarchySwitcher->GetTargetLoadedHierarchy())
    {
        if (std::shared_ptr<CHierarchyRoot> root = target->GetRoot())
            return root;
    }
    if (const auto* ho = dynamic_cast<const CHOSwitcher*>(m_HierarchySwitcher.get()))
        return ho->GetMiniHoZoom();
    return nullptr;
}

bool CPAHintLogic::IsRootVisited(const CHierarchyObject* root, const std::vector<SRootInfo>& queue)
{
    for (const SRootInfo& entry : queue)
    {
        if (entry.m_Root.get() == root)
            return true;
    }
    return false;
}

bool CPAHintLogic::HasActiveIHOSIn(const std::shared_ptr<CHierarchyObject>& root)
{
    if (!root)
        return false;
    for (size_t i = 0; i < CIHOSInstance::GetInstancesCount(); ++i)
    {
        std::shared_ptr<CIHOSInstance> instance = CIHOSInstance::GetInstanceAt(i);
        // A search asked for from another place waits for its own to be entered: it is a reason to go there.
        if (!instance || !(instance->IsSearchEnabled() || instance->IsStartDeferred()) || instance->IsFinished() ||
            instance->GetHierarchyPtr() != root->GetHierarchyPtr())
            continue;
        for (const CHierarchyObject* above = instance.get(); above != nullptr; above = above->GetParentPtr())
        {
            if (above == root.get())
                return true;
        }
    }
    return false;
}

size_t CPAHintLogic::CollectSwitchers(const std::shared_ptr<CHierarchyObject>& root, SwitcherList& out,
                                      bool skipDiaryMapSwitchers)
{
    std::shared_ptr<const GameObjects> objects = GetGameObjectsUnder(root);
    if (objects->empty())
        return 0;
    const size_t before = out.size();
    size_t start = out.size();
    {
        CAssumeShownScope shown(root);
        for (const std::shared_ptr<CGameObject>& object : *objects)
        {
            if (std::shared_ptr<CZoomSwitcher> zoom = DynamicCast<CZoomSwitcher>(object))
            {
                if (!zoom->IsInteractive())
                    continue;
                auto holder = std::make_shared<CSwitcherHolder>();
                holder->m_ZoomSwitcher = zoom;
                out.insert(out.begin(), holder);
                ++start;
                continue;
            }
            std::shared_ptr<CHierarchySwitcher> switcher = DynamicCast<CHierarchySwitcher>(object);
            if (!switcher || !switcher->IsInteractive() ||
                (skipDiaryMapSwitchers && switcher->IsOnDiaryMap()))
                continue;
            auto holder = std::make_shared<CSwitcherHolder>();
            holder->m_HierarchySwitcher = switcher;
            // Ways into a scene or a close-up are tried before the doors, in the order met and never
            // shuffled.
            if (switcher->IsKindOf(CHOSwitcher::GetStaticTypeInfoPtr()) ||
                switcher->IsKindOf(CFullscreenZoomSwitcher::GetStaticTypeInfoPtr()))
            {
                out.insert(out.begin(), holder);
                ++start;
            }
            else
            {
                out.push_back(holder);
            }
        }
    }
    if (m_Shuffle && start < out.size())
        ShuffleHintList(out, start);
    return start - before;
}

bool CPAHintLogic::SearchHintOnLocationSwitchers(const std::shared_ptr<CHierarchyObject>& root,
                                                 bool skipDiaryMapSwitchers,
                                                 const std::shared_ptr<CHierarchyObject>& excludedRoot)
{
    std::vector<SRootInfo> queue{SRootInfo{root, nullptr}};
    std::shared_ptr<CSwitcherHolder> found;
    bool launchedHere = false;
    for (size_t i = 0; i < queue.size() && !found && !launchedHere; ++i)
    {
        // A copy: the queue grows while this node's switchers are tried.
        const SRootInfo node = queue[i];
        SwitcherList switchers;
        const size_t closeUps = CollectSwitchers(node.m_Root, switchers, skipDiaryMapSwitchers);
        // A puzzle to start where the player stands is nearer than any door, but its close-ups may still
        // hold what the puzzle wants: it is tried between the two.
        auto tryLaunch = [&]
        {
            if (!SearchFor_LaunchHint(node.m_Root))
                return false;
            if (node.m_Via)
                found = node.m_Via;
            else
                launchedHere = true;
            return true;
        };
        bool launchTried = false;
        for (size_t k = 0; k < switchers.size(); ++k)
        {
            if (found)
                break;
            if (k == closeUps && !launchTried)
            {
                launchTried = true;
                if (tryLaunch())
                    break;
            }
            const std::shared_ptr<CSwitcherHolder>& holder = switchers[k];
            std::shared_ptr<CHierarchyObject> target = holder->GetTargetRoot();
            if (!target || IsRootVisited(target.get(), queue) || target == excludedRoot)
                continue;
            std::shared_ptr<CSwitcherHolder> via = node.m_Via ? node.m_Via : holder;
            if (SearchInLocation(target) || HasActiveIHOSIn(target))
                found = via;
            else
                queue.push_back(SRootInfo{target, via});
        }
        if (!found && !launchTried && tryLaunch())
            break;
    }
    // Started where the player stands, the move needs no switcher.
    if (launchedHere)
        return true;
    if (!found)
        return false;
    RecordSwitcherHint(*found);
    return true;
}

void CPAHintLogic::RecordSwitcherHint(const CSwitcherHolder& holder)
{
    auto hint = std::make_shared<SHintData>();
    hint->m_Switcher = holder.m_HierarchySwitcher;
    hint->m_ZoomSwitcher = holder.m_ZoomSwitcher;
    if (holder.m_HierarchySwitcher)
        hint->m_Kind = holder.m_HierarchySwitcher->IsKindOf(CMinigameSwitcher::GetStaticTypeInfoPtr())
                           ? kHintMinigameSwitcher
                           : kHintSwitcher;
    else
        hint->m_Kind = kHintZoomSwitcher;
    if (holder.m_ZoomSwitcher)
        hint->m_Focus = holder.m_ZoomSwitcher;
    else
        hint->m_Focus = holder.m_HierarchySwitcher;
    AddHint(hint);
    if (!m_LogFound)
        return;
    if (holder.m_HierarchySwitcher)
    {
        std::shared_ptr<CProject_Hierarchy> target = holder.m_HierarchySwitcher->GetTargetHierarchy();
        TV_LOG_INFO(1, "Found Hint on Location switcher: %s, target: %s",
                    holder.m_HierarchySwitcher->GetName().c_str(), target ? target->GetPath().c_str() : "");
    }
    else
    {
        std::shared_ptr<CZoomContent> target = holder.m_ZoomSwitcher->GetTargetContent();
        TV_LOG_INFO(1, "Found Hint on Zoom switcher: %s, target: %s",
                    holder.m_ZoomSwitcher->GetName().c_str(), target ? target->GetPath().c_str() : "");
    }
}
} // namespace Tovra
