#pragma once
// One hint the hint search found: what the player should do next (its kind) and the objects involved. The
// search appends records to its list in the order it makes them; the last one is the hint it concluded
// with, those before it the hints found behind the switcher the last one names. The presentation, the
// compass, the glimmering and the project's fast-forward all read a record by its kind.

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovra
{
class CBaseMinigame;
class CGameMap;
class CGameObject;
class CHierarchyObject;
class CHierarchySwitcher;
class CHintLogicObjectHook;
class CHOInstance;
class CHOItemBase;
class CItem;
class CItemV2Instance;
class CZoomSwitcher;

// The kinds, with the members each sets (the focus for all but kHintCloseZoom and kHintMap).
enum EHintKind : int32_t
{
    kHintCollect = 0,          // object: pick it up
    kHintUse = 1,              // target: click it
    kHintItemOnObject = 2,     // item, target: use the item on it
    kHintMinigame = 3,         // minigame: play it
    kHintHO = 4,               // hoInstance, hoItem (may be empty): play the scene, find the item
    kHintSwitcher = 5,         // switcher (not a minigame switcher): go through it
    kHintZoomSwitcher = 6,     // zoomSwitcher: open its zoom
    kHintMinigameSwitcher = 7, // switcher (a minigame switcher): go through it
    kHintCloseZoom = 8,        // nothing: close the open zoom
    kHintMap = 9,              // gameMap: open the travel map
    kHintItemV2OnObject = 10,  // itemV2, target: use the instance on it
    kHintItemOnHook = 11,      // item, hook
    kHintItemV2OnHook = 12,    // itemV2, hook
    kHintHook = 13,            // hook: activate it
    kHintPickUpItemV2 = 14,    // itemV2 (the pick-up's instance), focus the pick-up
    kHintKindCount = 15,
};

struct SHintData
{
    int32_t m_Kind = 0;
    std::shared_ptr<CItem> m_Item;
    std::shared_ptr<CItemV2Instance> m_ItemV2;
    std::shared_ptr<CGameObject> m_Object;
    std::shared_ptr<CGameObject> m_Target;
    std::shared_ptr<CBaseMinigame> m_Minigame;
    std::shared_ptr<CHOInstance> m_HoInstance;
    std::shared_ptr<CHOItemBase> m_HoItem;
    std::shared_ptr<CGameMap> m_GameMap;
    std::shared_ptr<CHintLogicObjectHook> m_Hook;
    std::shared_ptr<CZoomSwitcher> m_ZoomSwitcher;
    std::shared_ptr<CHierarchySwitcher> m_Switcher;
    // The object the hint is shown on and that the glimmering and the one-object check match.
    std::shared_ptr<CHierarchyObject> m_Focus;
};

using HintList = std::vector<std::shared_ptr<SHintData>>;
} // namespace Tovra
