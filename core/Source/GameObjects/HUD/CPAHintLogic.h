#pragma once
// The hint search. It does not know the game's puzzles: it tries the player's possible moves one by one
// through the same scripted actions the player's move would run, with the action system in its dry run, and
// keeps a move when a game-progression action would fire or the object itself answers that the move is
// useful. Inside the current location or open zoom the moves are tried in a fixed priority order; when
// nothing is left there it follows switchers breadth first to the first zoom, scene or location that holds
// a hint, then suggests closing the open zoom, and last the travel map. The hint system owns the one
// instance; every search empties the lists it used when it returns, and the held item is the same after a
// search as before it. Main thread only; searches do not nest.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/HUD/SHintData.h"

namespace Tovra
{
class CGameObject;
class CHierarchyObject;
class CHierarchySwitcher;
class CHintLogicObjectHook;
class CItem;
class CItemV2Instance;
class CItemV2Pickup;
class CZoomSwitcher;

// One candidate switcher of the path search: exactly one of the two is set.
class CSwitcherHolder
{
public:
    std::shared_ptr<CHierarchySwitcher> m_HierarchySwitcher;
    std::shared_ptr<CZoomSwitcher> m_ZoomSwitcher;

    // What lies behind the switcher: the zoom content it opens, the root of its loaded target hierarchy, or
    // an HO switcher's mini-HO zoom; empty when none.
    std::shared_ptr<CHierarchyObject> GetTargetRoot() const;
};

// One root the path search reached, with the switcher of the starting root that leads there (empty for the
// starting root itself).
struct SRootInfo
{
    std::shared_ptr<CHierarchyObject> m_Root;
    std::shared_ptr<CSwitcherHolder> m_Via;
};

class CPAHintLogic
{
public:
    using GameObjects = std::vector<std::shared_ptr<CGameObject>>;
    using ObjectList = std::vector<std::shared_ptr<CHierarchyObject>>;
    using SwitcherList = std::vector<std::shared_ptr<CSwitcherHolder>>;

    // ---- Entry points
    // The full search from the root (the open zoom content or the location's root). On success out takes a
    // copy of the hints found; otherwise it is left as it was.
    bool SearchHint(const std::shared_ptr<CHierarchyObject>& root, bool includeDiaryMapSwitchers,
                    HintList& out, bool shuffle, bool skipMap,
                    const std::shared_ptr<CHierarchyObject>& excludedRoot);
    // Which of the objects have a move of their own now: each focus of a hint found among them, once per
    // hint.
    bool CheckHintFor(const ObjectList& objects, ObjectList& out);
    // Whether the item has a use on some object of the root's subtree (a zoom switcher asks it while the
    // item is dragged over it).
    bool SearchItemUseHint(const std::shared_ptr<CHierarchyObject>& root, const std::shared_ptr<CItem>& item);
    // Whether some object of the root's subtree answers a click or can be collected now. A pure test also
    // outside a search: it makes its own dry run then and leaves nothing behind.
    bool HasUseHintIn(const std::shared_ptr<CHierarchyObject>& root);

    // ---- The driver
    bool SearchInLocation(const std::shared_ptr<CHierarchyObject>& root);
    bool SearchInOrder(bool stopAtFirst);
    void CollectCandidates(const std::shared_ptr<CHierarchyObject>& root);
    // The root (when it is one) and its descendant game objects, depth first, parents first; kept per root
    // until the entry point returns.
    std::shared_ptr<const GameObjects> GetGameObjectsUnder(const std::shared_ptr<CHierarchyObject>& root);
    // A search rooted at a location counts no object inside a zoom; one rooted at a zoom content counts
    // that zoom's objects.
    static bool IsInSearchScope(const CHierarchyObject* object, const CHierarchyObject* root);
    void AddHint(const std::shared_ptr<SHintData>& hint) { m_FoundHints.push_back(hint); }

    // ---- The searches by kind
    bool SearchFor_HoInstanceHint(const std::shared_ptr<CHierarchyObject>& root);
    bool SearchFor_UseItemOnObjectHint(bool stopAtFirst);
    bool SearchFor_UseItemV2OnObjectHint(bool stopAtFirst);
    bool SearchFor_UseHint(bool stopAtFirst);
    bool SearchFor_CustomHint(int32_t level, bool stopAtFirst);
    bool SearchFor_MinigameHint(bool stopAtFirst);
    bool SearchFor_CollectObject(bool stopAtFirst);
    bool SearchHintOnCloseZoom();
    // A click that would start a minigame not yet played: a move once the root holds no other, ranked
    // after its close-ups and before its doors by the switcher path search.
    bool SearchFor_LaunchHint(const std::shared_ptr<CHierarchyObject>& root);

    // ---- The switcher path search
    bool SearchHintOnLocationSwitchers(const std::shared_ptr<CHierarchyObject>& root,
                                       bool skipDiaryMapSwitchers,
                                       const std::shared_ptr<CHierarchyObject>& excludedRoot);
    // Returns how many of the switchers put into out lead into a scene or a close-up (they come first).
    size_t CollectSwitchers(const std::shared_ptr<CHierarchyObject>& root, SwitcherList& out,
                            bool skipDiaryMapSwitchers);
    static bool IsRootVisited(const CHierarchyObject* root, const std::vector<SRootInfo>& queue);
    static bool HasActiveIHOSIn(const std::shared_ptr<CHierarchyObject>& root);

    // ---- Settings
    void SetNoCloseZoom(bool on) { m_NoCloseZoom = on; }
    bool IsNoCloseZoom() const { return m_NoCloseZoom; }
    void SetLogFound(bool on) { m_LogFound = on; }
    bool IsLogFound() const { return m_LogFound; }
    bool IsShuffle() const { return m_Shuffle; }
    // Off, every question about a root walks its subtree again (to measure what the cache saves).
    void SetCacheEnabled(bool on) { m_CacheEnabled = on; }

    // Empty between entry points.
    bool IsIdle() const;

private:
    struct SCacheEntry
    {
        // Held, so the key stays the same object while the entry lives.
        std::shared_ptr<CHierarchyObject> m_Root;
        std::shared_ptr<const GameObjects> m_Objects;
    };

    void CollectItemV2Instances();
    // The items the item searches try: not collectable, or in the inventory.
    static bool IsTriedItem(const CItem& item);
    void SetHeldItem(const std::shared_ptr<CItem>& item) const;
    void ClearLists();
    void RecordSwitcherHint(const CSwitcherHolder& holder);

    std::map<const CHierarchyObject*, SCacheEntry> m_GameObjectCache;
    bool m_NoCloseZoom = false;
    bool m_LogFound = true;
    bool m_Shuffle = true;
    bool m_CacheEnabled = true;
    GameObjects m_Targets;
    std::vector<std::shared_ptr<CItem>> m_Items;
    std::vector<std::shared_ptr<CHintLogicObjectHook>> m_Hooks;
    std::vector<std::shared_ptr<CItemV2Pickup>> m_Pickups;
    HintList m_FoundHints;
    std::vector<std::shared_ptr<CItemV2Instance>> m_ItemV2Instances;
};
} // namespace Tovra
