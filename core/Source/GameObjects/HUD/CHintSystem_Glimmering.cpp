// Glimmering: between hint requests, every few seconds of play without progress, one object the player could
// use now plays a short scenario. Candidates come from the hint system's own hierarchy through a wrapper,
// so game objects, the second item system's owners and hint hooks all take part; used objects and
// switchers are judged by the hint search; the travel map and cut-scenes block it while they are open.

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/GameObjects/HUD/CHintLogicObjectHook.h"
#include "core/Source/GameObjects/HUD/CHintSystem.h"
#include "core/Source/GameObjects/HUD/CPAHintLogic.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/Widgets/CWidget.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
// ---- The wrappers --------------------------------------------------------------------------------------

std::shared_ptr<CWidget> CGlimmerableWrapper::GetWidget() const
{
    // Empty both when the object is gone and when it is not a widget; either way the candidate
    // cannot play the scenario, so callers have to test the result.
    return DynamicCast<CWidget>(GetObject());
}

bool CGlimmerableWrapper::IsKindOf(const CTypeInfo* type) const
{
    std::shared_ptr<CHierarchyObject> object = GetObject();
    return object && object->IsKindOf(type);
}

namespace
{
// The result is empty for a class outside these three. The wrapper holds its object weakly, so a
// candidate list kept between glimmers does not keep objects of an unloaded hierarchy alive.
std::shared_ptr<CGlimmerableWrapper> WrapForGlimmering(const std::shared_ptr<CHierarchyObject>& object)
{
    if (std::shared_ptr<CGameObject> game = DynamicCast<CGameObject>(object))
        return std::make_shared<CGlimmerableWrapperImpl<CGameObject>>(game);
    if (std::shared_ptr<CItemV2Owner> owner = DynamicCast<CItemV2Owner>(object))
        return std::make_shared<CGlimmerableWrapperImpl<CItemV2Owner>>(owner);
    if (std::shared_ptr<CHintLogicObjectHook> hook = DynamicCast<CHintLogicObjectHook>(object))
        return std::make_shared<CGlimmerableWrapperImpl<CHintLogicObjectHook>>(hook);
    return nullptr;
}

// Whether the search behind a switcher finds a move other than closing a zoom.
bool HintsBehind(CPAHintLogic& logic, const std::shared_ptr<CHierarchyObject>& root,
                 const std::shared_ptr<CHierarchyObject>& excluded)
{
    // An empty root answers false without a search. Only the first hint found is judged: when it
    // is the closing of a zoom, the answer is false whatever follows it in the list.
    HintList found;
    return root && logic.SearchHint(root, true, found, false, true, excluded) && !found.empty() &&
           found.front()->m_Kind != kHintCloseZoom;
}
} // namespace

// ---- The timer -----------------------------------------------------------------------------------------

void CHintSystem::UpdateGlimmering(float dt)
{
    // While disabled or blocked the timer is frozen, not reset: a wait of 3 seconds goes on from 3
    // once the last blocker is gone.
    if (!m_Enabled || HasLiveBlocker())
        return;
    // Progress of the player restarts the wait.
    if (CActionLogic::WasGameProgressionActionFired())
    {
        m_GlimmerTimer = 0.0f;
        CActionLogic::ResetFakeFireState();
        return;
    }
    m_GlimmerTimer += dt;
    if (m_GlimmerTimer >= m_GlimmeringDeltaTime)
    {
        // The timer restarts before the attempt, so one that finds no candidate also costs a full
        // wait. The excess is dropped: with a delta of 5, 4.99 plus a frame of 0.02 gives 0 and
        // not 0.01.
        m_GlimmerTimer = 0.0f;
        InvokeGlimmering();
    }
}

void CHintSystem::InvokeGlimmering()
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    if (std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr)
    {
        // Difficulties 1 to 3 do not glimmer. Any other value does, and so does a game without an
        // active profile.
        const int32_t difficulty = profile->GetDifficulty();
        if (difficulty >= 1 && difficulty <= 3)
            return;
    }
    FindGlimmeringGameObjects();
    if (m_GlimmerCandidates.empty())
        return;
    // The roll is scaled to the size of the list: with 7 candidates a roll of 5000 gives 0.5, then
    // 3.5, which truncates to index 3. The check below keeps the index inside the list whatever
    // the product comes to.
    const float r = static_cast<float>(NiloRand() % 10000) / 10000.0f;
    auto index = static_cast<size_t>(static_cast<float>(m_GlimmerCandidates.size()) * r);
    if (index >= m_GlimmerCandidates.size())
        index = m_GlimmerCandidates.size() - 1;
    // Copied before the erase, which destroys the list's own pointer. Taking the chosen one out
    // makes the list a round: what remains is drawn from next time, so an object does not repeat
    // until a new search collects it again.
    std::shared_ptr<CGlimmerableWrapper> chosen = m_GlimmerCandidates[index];
    m_GlimmerCandidates.erase(m_GlimmerCandidates.begin() + static_cast<std::ptrdiff_t>(index));
    if (std::shared_ptr<CWidget> widget = chosen->GetWidget())
    {
        TV_LOG_INFO(1, "%s is glimmering", widget->GetPath().c_str());
        m_Presentation.PlayGlimmering(widget);
    }
}

// ---- The candidates ------------------------------------------------------------------------------------

void CHintSystem::FindGlimmeringGameObjects()
{
    // What is left of the previous round is used up first, and the costly search below runs only
    // once nothing of it remains. Objects can change between two glimmers, so each leftover is
    // tested again.
    if (!m_GlimmerCandidates.empty())
    {
        const bool zoomOpen = CZoomScene::IsZoomOpen();
        // Walks backwards so that an erase moves only entries already tested.
        for (size_t i = m_GlimmerCandidates.size(); i-- > 0;)
        {
            const CGlimmerableWrapper& candidate = *m_GlimmerCandidates[i];
            // With a zoom open, leftovers outside it are dropped. If that empties the list, the
            // search below starts anew inside the zoom.
            if (!candidate.GetWidget() || !candidate.CanGlimmer() || (zoomOpen && !candidate.IsInOpenZoom()))
                m_GlimmerCandidates.erase(m_GlimmerCandidates.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (!m_GlimmerCandidates.empty())
            return;
    }
    std::shared_ptr<CHierarchy> hierarchy = GetGlimmeringHierarchy();
    if (!hierarchy || !m_Logic)
        return;

    // Collect: with a zoom open only the objects inside it count.
    std::shared_ptr<CHierarchyObjectCollection> objects =
        hierarchy->FindObjectsOfTypes({CGameObject::GetStaticTypeInfo(), CItemV2Owner::GetStaticTypeInfo(),
                                       CHintLogicObjectHook::GetStaticTypeInfo()});
    // Set by the first object found in an open zoom, which also throws away what was collected
    // before it: A and B outside, then C inside, leaves only C. It is set even when that object
    // cannot glimmer itself, so the list may end up empty rather than fall back to objects
    // outside.
    bool priority = false;
    for (uint32_t i = objects ? objects->GetCount() : 0; i-- > 0;)
    {
        std::shared_ptr<CHierarchyObject> object = objects->GetAt(i);
        std::shared_ptr<CGlimmerableWrapper> wrapper = WrapForGlimmering(object);
        if (!wrapper)
            continue;
        // Switchers are let in even when they cannot glimmer by their own account, because the
        // sorting below judges them by what lies behind. A back switcher gets no such exception
        // and must pass CanGlimmer.
        const bool switcher = (object->IsKindOf(CHierarchySwitcher::GetStaticTypeInfoPtr()) ||
                               object->IsKindOf(CZoomSwitcher::GetStaticTypeInfoPtr())) &&
                              !object->IsKindOf(CBackSwitcher::GetStaticTypeInfoPtr());
        if (wrapper->IsInOpenZoom())
        {
            if (!priority)
            {
                priority = true;
                m_GlimmerCandidates.clear();
            }
            if (wrapper->CanGlimmer() || switcher)
                m_GlimmerCandidates.push_back(wrapper);
        }
        else if (!priority && (wrapper->CanGlimmer() || switcher))
        {
            m_GlimmerCandidates.push_back(wrapper);
        }
    }

    // Sort out: unused objects stay; switchers stay while something waits behind them; used objects wait for
    // the one-object check.
    std::vector<std::shared_ptr<CGlimmerableWrapper>> deferred;
    std::vector<std::shared_ptr<CHierarchyObject>> toCheck;
    const std::shared_ptr<CHierarchyObject> ownRoot = hierarchy->GetRoot();
    for (size_t i = 0; i < m_GlimmerCandidates.size();)
    {
        // A copy, not a reference: the erase at the end of the loop would leave a reference
        // pointing at another entry or past the end.
        const std::shared_ptr<CGlimmerableWrapper> candidate = m_GlimmerCandidates[i];
        bool keep = false;
        bool defer = false;
        // Tested before the switcher cases, so an unused switcher that can glimmer stays without
        // any search behind it.
        if (!candidate->HasBeenUsed() && candidate->CanGlimmer())
        {
            keep = true;
        }
        else if (std::shared_ptr<CHierarchySwitcher> switcher =
                     DynamicCast<CHierarchySwitcher>(candidate->GetObject()))
        {
            std::shared_ptr<CProject_Hierarchy> target = switcher->GetTargetHierarchy();
            if (!target)
            {
                TV_LOG_WARNING(0, "Hierachy switcher '%s' has not target set. Will not glimmer.",
                               switcher->GetName().c_str());
                keep = true;
            }
            else
            {
                // A target that is not loaded gives an empty root, and the switcher is dropped.
                // Interactivity is tested first, which spares the search for a switcher that
                // cannot be clicked.
                std::shared_ptr<IHierarchy> loaded = switcher->GetTargetLoadedHierarchy();
                std::shared_ptr<CHierarchyObject> root = loaded ? loaded->GetRoot() : nullptr;
                keep = switcher->IsInteractive() && HintsBehind(*m_Logic, root, ownRoot);
            }
        }
        else if (std::shared_ptr<CZoomSwitcher> zoom = DynamicCast<CZoomSwitcher>(candidate->GetObject()))
        {
            keep = zoom->IsInteractive() && HintsBehind(*m_Logic, zoom->GetTargetContent(), nullptr);
        }
        else if (candidate->HasBeenUsed() && candidate->CanGlimmer())
        {
            defer = true;
        }
        if (keep)
        {
            ++i;
            continue;
        }
        // The deferred object leaves the list as well and returns only if the check below answers
        // for it. After the erase the next entry sits at the same index, so it is not advanced.
        if (defer)
        {
            deferred.push_back(candidate);
            toCheck.push_back(candidate->GetObject());
        }
        m_GlimmerCandidates.erase(m_GlimmerCandidates.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // Last resorts: the doors glimmer only when nothing else does.
    std::vector<std::shared_ptr<CGlimmerableWrapper>> lastResorts;
    for (size_t i = 0; i < m_GlimmerCandidates.size();)
    {
        const std::shared_ptr<CGlimmerableWrapper>& candidate = m_GlimmerCandidates[i];
        // The fullscreen zoom switcher is ruled out first, so it stays an ordinary candidate even
        // where it also counts as one of the two door classes.
        const bool door = !candidate->IsKindOf(CFullscreenZoomSwitcher::GetStaticTypeInfoPtr()) &&
                          (candidate->IsKindOf(CLocationSwitcher::GetStaticTypeInfoPtr()) ||
                           candidate->IsKindOf(CBackSwitcher::GetStaticTypeInfoPtr()));
        if (!door)
        {
            ++i;
            continue;
        }
        // The candidate is a reference into the list, so it must be stored before the erase and
        // not touched afterwards.
        lastResorts.push_back(candidate);
        m_GlimmerCandidates.erase(m_GlimmerCandidates.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // Used objects that still have a move of their own come back.
    if (!toCheck.empty())
    {
        std::vector<std::shared_ptr<CHierarchyObject>> answered;
        // The check answers with objects, not wrappers, so each answer is matched to its deferred
        // wrapper by identity. A matched wrapper leaves the deferred list, so an object answered
        // twice is added once.
        m_Logic->CheckHintFor(toCheck, answered);
        for (const std::shared_ptr<CHierarchyObject>& object : answered)
        {
            for (auto entry = deferred.begin(); entry != deferred.end(); ++entry)
            {
                if ((*entry)->GetObject() == object)
                {
                    m_GlimmerCandidates.push_back(*entry);
                    // The erase invalidates the iterator, so the loop must end right here.
                    deferred.erase(entry);
                    break;
                }
            }
        }
    }
    // Must come after the used objects have returned: with two doors and one used object that
    // still has a move, only the used object remains and the doors are dropped until the next
    // search.
    if (m_GlimmerCandidates.empty())
        m_GlimmerCandidates = std::move(lastResorts);
}

std::shared_ptr<CHierarchy> CHintSystem::GetGlimmeringHierarchy() const
{
    // The objects of the location the player is in: the HUD, and with it the hint system, may be a hierarchy
    // of its own.
    std::shared_ptr<CProject> project = CProject::GetInstance();
    // An active hierarchy of another class fails the cast and falls through to the hint system's
    // own.
    if (std::shared_ptr<CHierarchy> active =
            project ? std::dynamic_pointer_cast<CHierarchy>(project->GetActiveHierarchy()) : nullptr)
        return active;
    return GetHierarchy();
}

// Blockers are a set, not a count: an object added twice is stored once, and a single removal ends
// its block. Both directions also clear out entries whose object is gone, and adding an empty
// object does only that.
void CHintSystem::AddOrRemoveTrackedObject(bool remove, const std::shared_ptr<CHierarchyObject>& object)
{
    if (remove)
    {
        std::erase_if(m_GlimmeringBlockers,
                      [&object](const reference_ptr<CHierarchyObject>& entry)
                      {
                          std::shared_ptr<CHierarchyObject> blocker = entry.lock();
                          return !blocker || blocker == object;
                      });
        return;
    }
    for (auto entry = m_GlimmeringBlockers.begin(); entry != m_GlimmeringBlockers.end();)
    {
        std::shared_ptr<CHierarchyObject> blocker = entry->lock();
        if (!blocker)
        {
            entry = m_GlimmeringBlockers.erase(entry);
            continue;
        }
        if (blocker == object)
            return;
        ++entry;
    }
    if (object)
        m_GlimmeringBlockers.push_back(reference_ptr<CHierarchyObject>(object));
}

bool CHintSystem::HasLiveBlocker() const
{
    // A blocker that is gone without removing itself (its hierarchy unloaded) no longer blocks.
    for (const reference_ptr<CHierarchyObject>& entry : m_GlimmeringBlockers)
    {
        if (entry.lock())
            return true;
    }
    return false;
}

bool CHintSystem::IsTracked(const std::shared_ptr<CHierarchyObject>& object) const
{
    for (const reference_ptr<CHierarchyObject>& entry : m_GlimmeringBlockers)
    {
        // The test for an empty object matters: without it, an empty pointer would equal an entry
        // whose object is gone and count as tracked.
        if (object && entry.lock() == object)
            return true;
    }
    return false;
}
} // namespace Tovra
