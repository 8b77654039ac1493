// The hint search's driver: its entry points, the order of the searches, the candidates of a root and the
// scope rule. The searches by kind are in CPAHintLogic_Searches.cpp, the switcher path search in
// CPAHintLogic_Switchers.cpp.

#include "core/Source/GameObjects/HUD/CPAHintLogic.h"

#include <optional>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/GameObjects/GameMap/CGameMap.h"
#include "core/Source/GameObjects/HUD/CHintLogicObjectHook.h"
#include "core/Source/GameObjects/HUD/HintRandom.h"
#include "core/Source/GameObjects/HUD/HintSearchScopes.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/GameObjects/Items/CIHOSInstance.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/GameObjects/Zoom/CZoomContent.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "platform/Source/Profiler/Profiler.h"

namespace Tovra
{
namespace
{
// Shared by CollectCandidates and CheckHintFor, so both accept pickups by the same rule.
bool PickupOffersItem(CItemV2Pickup& pickup)
{
    return pickup.CanCollectItem() || pickup.CanPickItem();
}
} // namespace

std::shared_ptr<const CPAHintLogic::GameObjects>
CPAHintLogic::GetGameObjectsUnder(const std::shared_ptr<CHierarchyObject>& root)
{
    // A null root gives an empty list and not a null pointer, so callers can dereference the
    // result without a test.
    if (!root)
        return std::make_shared<const GameObjects>();
    if (m_CacheEnabled)
    {
        // A cached list is not refreshed: an object added under the root later is missed until the
        // entry is dropped. Callers hold the list by shared pointer, so it outlives the removal of
        // its entry.
        auto found = m_GameObjectCache.find(root.get());
        if (found != m_GameObjectCache.end())
            return found->second.m_Objects;
    }
    auto objects = std::make_shared<GameObjects>();
    CollectHintSubtree(*root, *objects);
    if (m_CacheEnabled)
        m_GameObjectCache[root.get()] = SCacheEntry{root, objects};
    return objects;
}

bool CPAHintLogic::IsInSearchScope(const CHierarchyObject* object, const CHierarchyObject* root)
{
    if (object == nullptr || root == nullptr || object->GetHierarchyPtr() != root->GetHierarchyPtr())
        return false;
    // An object outside any zoom is in scope for every root of its hierarchy. One inside a zoom is
    // in scope only when that zoom is the root, so a search of the room doesn't reach into its
    // zooms.
    std::shared_ptr<CHierarchyObject> zoom = object->GetEnclosingZoomContent();
    return !zoom || zoom.get() == root;
}

bool CPAHintLogic::IsTriedItem(const CItem& item)
{
    // A collectable item still lying in the scene fails this test. SearchItemUseHint puts a held
    // item into the kInInventory state first, which makes it pass.
    return !item.IsCollectable() || item.GetObjectState() == CItem::kInInventory;
}

void CPAHintLogic::SetHeldItem(const std::shared_ptr<CItem>& item) const
{
    // Const here covers only this object: the selection of the real inventory does change.
    if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->SetSelectedItem(item);
}

// Appends to m_ItemV2Instances without clearing it, so the entry points clear the list first or
// instances would be listed twice. The sources are the existing inventory of each kind and the
// slots of the instances with search enabled.
void CPAHintLogic::CollectItemV2Instances()
{
    for (int32_t kind = 0; kind < CItemV2Inventory::kKinds; ++kind)
    {
        if (std::shared_ptr<CItemV2Inventory> inventory = CItemV2Inventory::GetInventory(kind))
            inventory->CollectItemInstances(m_ItemV2Instances);
    }
    for (size_t i = 0; i < CIHOSInstance::GetInstancesCount(); ++i)
    {
        std::shared_ptr<CIHOSInstance> instance = CIHOSInstance::GetInstanceAt(i);
        if (instance && instance->IsSearchEnabled())
            instance->CollectSlotItems(m_ItemV2Instances);
    }
}

// Ends each search, so that nothing found or cached is carried into the next one. Results must be
// copied out before the call.
void CPAHintLogic::ClearLists()
{
    m_Items.clear();
    m_Targets.clear();
    m_Hooks.clear();
    m_Pickups.clear();
    m_ItemV2Instances.clear();
    m_GameObjectCache.clear();
    m_FoundHints.clear();
}

bool CPAHintLogic::IsIdle() const
{
    // Tests the same lists that ClearLists empties; a list added to one belongs in the other too.
    return m_Items.empty() && m_Targets.empty() && m_Hooks.empty() && m_Pickups.empty() &&
           m_ItemV2Instances.empty() && m_GameObjectCache.empty() && m_FoundHints.empty();
}

// Looks for a hint in widening steps: the location itself, its switchers, closing the zoom, and
// the map last. Each step runs only when those before it found nothing. Without a result "out"
// keeps its old content.
bool CPAHintLogic::SearchHint(const std::shared_ptr<CHierarchyObject>& root, bool includeDiaryMapSwitchers,
                              HintList& out, bool shuffle, bool skipMap,
                              const std::shared_ptr<CHierarchyObject>& excludedRoot)
{
    TV_PROFILE_SCOPE("SearchHint");
    m_Shuffle = shuffle;
    bool found = false;
    {
        // Has to be on before the first search, since the searches try out objects whose reactions
        // would otherwise run for real.
        CActionLogic::SetFakeFireMode(true);
        CHeldItemScope held;
        m_FoundHints.clear();
        m_ItemV2Instances.clear();
        CollectItemV2Instances();
        found = SearchInLocation(root);
        if (!found)
            found = SearchHintOnLocationSwitchers(root, !includeDiaryMapSwitchers, excludedRoot);
        if (!found)
            found = SearchHintOnCloseZoom();
        // The map is looked up through the root's hierarchy, hence the test for a root.
        if (!found && !skipMap && root)
        {
            std::shared_ptr<CGameMap> map = CGameMap::FindInHierarchy(root->GetHierarchy());
            if (map && map->HasMapHint())
            {
                auto hint = std::make_shared<SHintData>();
                hint->m_Kind = kHintMap;
                hint->m_GameMap = map;
                AddHint(hint);
                found = true;
            }
        }
        CActionLogic::SetFakeFireMode(false);
    }
    // Copied before ClearLists empties the found hints.
    if (found)
        out = m_FoundHints;
    ClearLists();
    CActionLogic::ResetFakeFireState();
    return found;
}

// The hidden object search goes first and needs no candidates, so they are gathered only when it
// finds nothing. The scope object stays alive to the return and so covers the gathering as well as
// the searches.
bool CPAHintLogic::SearchInLocation(const std::shared_ptr<CHierarchyObject>& root)
{
    if (!root)
        return false;
    CAssumeShownScope shown(root);
    if (SearchFor_HoInstanceHint(root))
        return true;
    CollectCandidates(root);
    return SearchInOrder(true);
}

// Runs the searches in their order of priority. With stopAtFirst the first success ends the chain;
// without it each search runs and the result tells whether at least one succeeded.
bool CPAHintLogic::SearchInOrder(bool stopAtFirst)
{
    // The custom levels sit between the built-in searches, so a hook's move can be placed before, between
    // or after them.
    bool any = false;
    // Returns true only when the chain should stop. If stopAtFirst is false and just the minigame
    // search succeeds, each link returns false, the chain runs to its end and the closing "any"
    // gives true.
    auto run = [&any, stopAtFirst](bool found)
    {
        any = any || found;
        return stopAtFirst && found;
    };
    return run(SearchFor_CustomHint(0, stopAtFirst)) || run(SearchFor_MinigameHint(stopAtFirst)) ||
           run(SearchFor_CustomHint(1, stopAtFirst)) || run(SearchFor_UseItemV2OnObjectHint(stopAtFirst)) ||
           run(SearchFor_CustomHint(2, stopAtFirst)) || run(SearchFor_UseItemOnObjectHint(stopAtFirst)) ||
           run(SearchFor_CustomHint(3, stopAtFirst)) || run(SearchFor_UseHint(stopAtFirst)) ||
           run(SearchFor_CustomHint(4, stopAtFirst)) || run(SearchFor_CollectObject(stopAtFirst)) || any;
}

// Rebuilds the lists that depend on the root. m_ItemV2Instances is left alone because it doesn't,
// so one search can call this for several roots after collecting the instances once.
void CPAHintLogic::CollectCandidates(const std::shared_ptr<CHierarchyObject>& root)
{
    m_Items.clear();
    m_Targets.clear();
    m_Hooks.clear();
    m_Pickups.clear();
    std::shared_ptr<const GameObjects> objects = GetGameObjectsUnder(root);
    for (const std::shared_ptr<CGameObject>& object : *objects)
    {
        const auto* minigame = dynamic_cast<const CBaseMinigame*>(object.get());
        // A minigame that starts on entering is a target even while it is not interactive.
        if (object->IsInteractive() || (minigame != nullptr && minigame->GetStartOnEnter()))
        {
            object->CollectHeldItems(m_Items);
            m_Targets.push_back(object);
        }
    }
    if (root)
    {
        std::vector<std::shared_ptr<CItemV2Pickup>> pickups;
        CollectHintSubtree(*root, pickups);
        for (const std::shared_ptr<CItemV2Pickup>& pickup : pickups)
        {
            if (PickupOffersItem(*pickup))
                m_Pickups.push_back(pickup);
        }
        CollectHintSubtree(*root, m_Hooks);
    }
    if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->GetItems(m_Items);
    // Shuffling varies which candidate of a kind is met first, and so which hint a search that
    // stops at the first one gives. The priority between the kinds stays fixed by SearchInOrder.
    if (m_Shuffle)
    {
        ShuffleHintList(m_Items);
        ShuffleHintList(m_Targets);
        ShuffleHintList(m_Pickups);
        ShuffleHintList(m_Hooks);
    }
}

// Tests the given objects instead of a subtree, then reports those that are the focus of a hint
// found. The result is true for any hint, even one whose focus is not in the list, so "out" can
// gain nothing on true.
bool CPAHintLogic::CheckHintFor(const ObjectList& objects, ObjectList& out)
{
    TV_PROFILE_SCOPE("CheckHintFor");
    m_Shuffle = false;
    bool found = false;
    {
        CActionLogic::SetFakeFireMode(true);
        CHeldItemScope held;
        m_FoundHints.clear();
        m_ItemV2Instances.clear();
        CollectItemV2Instances();
        m_Items.clear();
        m_Targets.clear();
        m_Hooks.clear();
        m_Pickups.clear();
        for (const std::shared_ptr<CHierarchyObject>& object : objects)
        {
            if (!object)
                continue;
            // The type alone picks the branch: a game object that is not interactive is dropped
            // here and not tried as a pickup or a hook.
            if (std::shared_ptr<CGameObject> game = DynamicCast<CGameObject>(object))
            {
                if (game->IsInteractive())
                {
                    game->CollectHeldItems(m_Items);
                    m_Targets.push_back(game);
                }
            }
            else if (std::shared_ptr<CItemV2Pickup> pickup = DynamicCast<CItemV2Pickup>(object))
            {
                if (PickupOffersItem(*pickup))
                    m_Pickups.push_back(pickup);
            }
            else if (std::shared_ptr<CHintLogicObjectHook> hook = DynamicCast<CHintLogicObjectHook>(object))
            {
                m_Hooks.push_back(hook);
            }
        }
        if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->GetItems(m_Items);
        // Doesn't stop at the first hint, because each given object with a hint is wanted.
        found = SearchInOrder(false);
        CActionLogic::SetFakeFireMode(false);
    }
    for (const std::shared_ptr<SHintData>& hint : m_FoundHints)
    {
        for (const std::shared_ptr<CHierarchyObject>& object : objects)
        {
            if (object && object == hint->m_Focus)
            {
                out.push_back(object);
                // One entry for each hint, even if the object was passed twice. Two hints with the
                // same focus still add it twice.
                break;
            }
        }
    }
    ClearLists();
    CActionLogic::ResetFakeFireState();
    return found;
}

bool CPAHintLogic::SearchItemUseHint(const std::shared_ptr<CHierarchyObject>& root,
                                     const std::shared_ptr<CItem>& item)
{
    TV_PROFILE_SCOPE("SearchItemUseHint");
    if (!root || !item)
        return false;
    const int32_t state = item->GetObjectState();
    // Only an item the player already has can be tested; one in any other state is refused before
    // anything changes.
    if (state != CItem::kInInventory && state != CItem::kInHand)
        return false;
    // The search treats the item as lying in the inventory even if it is in hand. The state saved
    // above is put back after the search.
    item->SetObjectState(CItem::kInInventory);
    m_Shuffle = false;
    bool found = false;
    {
        CActionLogic::SetFakeFireMode(true);
        CHeldItemScope held;
        m_FoundHints.clear();
        {
            CAssumeShownScope shown(root);
            CollectCandidates(root);
            // CollectCandidates gathers everything, so the lists are narrowed afterwards: the
            // targets stay, and the given item is the only one tried on them.
            m_ItemV2Instances.clear();
            m_Pickups.clear();
            m_Items.clear();
            m_Items.push_back(item);
            found = SearchFor_UseItemOnObjectHint(true);
        }
        item->SetObjectState(state);
        CActionLogic::SetFakeFireMode(false);
    }
    ClearLists();
    CActionLogic::ResetFakeFireState();
    return found;
}

// Tells whether something under the root can be used with progress or collected. It works both
// inside a search and on its own, and cleans up only what it set up itself.
bool CPAHintLogic::HasUseHintIn(const std::shared_ptr<CHierarchyObject>& root)
{
    if (!root)
        return false;
    // Outside a search (the book showing or carrying out its hint) the test makes its own dry run, so no
    // object's reaction runs for real, and leaves neither the progress flag nor its cache entry behind.
    const bool ownDryRun = !CActionLogic::IsFakeFireMode();
    // Optional, so that the scope opens only for a call from outside. Inside a search it stays
    // empty and the mode set by the search remains in force.
    std::optional<CActionLogic::CFakeFireScope> dryRun;
    if (ownDryRun)
        dryRun.emplace();
    // Must be read before GetGameObjectsUnder, which may add the entry; read later, an entry made
    // here would look like an older one and be kept.
    const bool wasCached = m_GameObjectCache.count(root.get()) != 0;
    std::shared_ptr<const GameObjects> objects = GetGameObjectsUnder(root);
    bool found = false;
    for (const std::shared_ptr<CGameObject>& object : *objects)
    {
        if (!object->IsInteractive())
            continue;
        if (object->HasDirectUseHint())
        {
            found = true;
            break;
        }
        // Cleared before each try, so the flag read after FakeUse belongs to this object and not
        // to an earlier one.
        CActionLogic::ResetFakeFireState();
        object->FakeUse();
        if (CActionLogic::WasGameProgressionActionFired())
        {
            found = true;
            break;
        }
    }
    // Collecting counts only when no use was found; the loop ends at the first object that can be
    // collected.
    for (size_t i = 0; !found && i < objects->size(); ++i)
        found = (*objects)[i]->IsInteractive() && (*objects)[i]->CanBeCollected();
    if (ownDryRun)
    {
        // The dry run is closed first and its state cleared after that. Inside a search this is
        // skipped, and the flag stays as the last try left it.
        dryRun.reset();
        CActionLogic::ResetFakeFireState();
        if (!wasCached)
            m_GameObjectCache.erase(root.get());
    }
    return found;
}
} // namespace Tovra
