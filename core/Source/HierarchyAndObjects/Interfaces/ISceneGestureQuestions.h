#pragma once
// What a 2-D scene's gesture handling asks of the game's subsystems that may stand over it: zoom scenes,
// minigames, the diary, the travel map, the new-object panel, the HUD and the inventory. The subsystem
// that owns the answer implements it and sets the services record's entry; every answer defaults to "no",
// so a subsystem that does not exist neither blocks a gesture nor takes part in it.

#include <memory>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class CHierarchy;
class CHierarchyObject;

class ISceneGestureQuestions
{
public:
    virtual ~ISceneGestureQuestions() = default;
    virtual bool IsZoomOpen() { return false; }
    virtual bool IsMinigameInPlay() { return false; }
    virtual bool IsDiaryOpen() { return false; }
    virtual bool IsTravelMapOpen(CHierarchy* /*hierarchy*/) { return false; }
    virtual bool IsNewObjectPanelShowing() { return false; }
    // Whether a HUD widget lies under the point (screen units).
    virtual bool IsHudWidgetAt(const vec2& /*point*/) { return false; }
    // The inventory bar's height in screen units; false without an inventory.
    virtual bool GetInventoryHeight(float& /*height*/) { return false; }
    // Whether the object lies inside the inventory's rectangle.
    virtual bool IsInsideInventory(const std::shared_ptr<CHierarchyObject>& /*object*/) { return false; }
    // Whether an edge-scroll owner scrolls the scene itself at the moment.
    virtual bool OwnerScrollsScene(const std::shared_ptr<CHierarchyObject>& /*owner*/) { return false; }
    // A held item whose grab has started, or the inventory's item-holding mode 3: a grab pans the scene.
    virtual bool GrabPansScene() { return false; }
};
} // namespace Tovra
