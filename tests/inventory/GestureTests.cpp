// Drags and grabs of items: what a release decides (use, keep, drop with or without a flight), the grab
// that turns into a drag, the touch proxy standing in for the widget under the finger, and the routing
// underneath: a kept grab runs on, the end of the current press lets a grab go without its end handler, a
// grab handed over runs on another widget, and the records name the object under the pointer.
#include <gtest/gtest.h>

#include "core/Source/GameObjects/Actions/CStateActions.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/GameObjects/CActiveElementState.h"
#include "core/Source/GameObjects/Conditions/ItemPickedCondition.h"
#include "core/Source/GameObjects/Inventory/CItemLogicSettings.h"
#include "core/Source/GameObjects/Inventory/CItemObject.h"
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"
#include "core/Source/GameObjects/Zoom/CZoomBackground.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/Input/CActiveWidgetsFilter.h"
#include "core/Source/Input/CTouchGrabManager.h"
#include "core/Source/Input/CWidgetsInputManager.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CTapIndicator.h"
#include "core/Source/ProjectObjects/CProject_Settings.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "tests/inventory/InventoryTestSupport.h"
#include "tests/support/SceneEnvironmentScope.h"

namespace Tovra::Test
{
namespace
{
// The middle of the first slot, which spans 0 to 80 on both axes. Releases here count as inside
// the source, so a change of slot size or place must keep this point within the slot.
constexpr vec2 kInsideFirstSlot{40.0f, 40.0f};
// Far from the slot and from the places these tests give the drawer and the wall. Where a record
// names a target and still carries this point, the target comes from the record and not from a hit
// test.
constexpr vec2 kNowhere{900.0f, 700.0f};

std::shared_ptr<CWidget> Square(SGameHierarchy& h, const std::string& name, const vec2& at,
                                const std::shared_ptr<CHierarchyObject>& parent = nullptr)
{
    auto widget = h.Make<CWidget>(name, parent);
    widget->SetPosition(at);
    widget->SetWidth(100.0f);
    widget->SetHeight(100.0f);
    return widget;
}

std::string StateOf(const CActiveElement& element)
{
    return element.GetCurrentState();
}

// Fills a record by hand, so the inventory's handlers can be called without any input routing. The
// value and dropPending fields keep their defaults; a test that needs a pressed pointer or the end
// of the picking press sets value itself.
SGrabGestureEventInfo GrabRecord(int32_t device, int32_t kind, const vec2& at,
                                 const std::shared_ptr<CWidget>& target = nullptr)
{
    SGrabGestureEventInfo grab;
    grab.device = device;
    grab.grabKind = kind;
    grab.position = at;
    // The one target fills both fields, the place of the drop and the object under the pointer, so
    // a null target means a release over nothing.
    grab.dropTarget = target;
    grab.source = target;
    return grab;
}

// A bar with the key in its first slot, the key held by a grab begun on that slot.
struct SHeldKey
{
    // A mouse starts with kind 0, because a mouse start of kind 1 is refused; a touch starts with
    // kind 3. Whether the grab was taken is not checked here, so each test's own expectations have
    // to show it.
    explicit SHeldKey(int32_t device = GESTURE_DEVICE_MOUSE)
    {
        key = bar.Collect("Key");
        // A named record, not a temporary, because the start writes back into it: it clears the
        // offset and sets the layer to -1.
        SGrabGestureEventInfo start =
            GrabRecord(device, device == GESTURE_DEVICE_MOUSE ? 0 : 3, kInsideFirstSlot);
        bar.inventory->ItemGrabStart(start, bar.slots[0], key);
    }
    SBar bar{2, 2};
    std::shared_ptr<CItem> key;
};

// Keep means the item is still in the hand and the release marked its record as pending, Flight
// that it left the hand and is on its way back, Instant that it left without flying.
enum class EOutcome
{
    Keep,
    Flight,
    Instant,
};

// Turns the outcome into text so that a failed EXPECT_STREQ prints words instead of numbers. The
// switch has no default, which lets a compiler point out an enumerator added later without a name.
const char* Name(EOutcome outcome)
{
    switch (outcome)
    {
    case EOutcome::Keep:
        return "keep";
    case EOutcome::Flight:
        return "flight";
    case EOutcome::Instant:
        return "instant";
    }
    return "?";
}

// Must be asked right after the release, before any update of the hierarchy: once a flight has
// ended, the item no longer reports flying and a Flight would read as Instant.
EOutcome OutcomeOf(const CInventory& inventory, const CItem& item, const SGrabGestureEventInfo& grab)
{
    if (inventory.GetSelectedItem().get() == &item)
        return grab.dropPending ? EOutcome::Keep : EOutcome::Instant;
    return item.IsFlying() ? EOutcome::Flight : EOutcome::Instant;
}
} // namespace

TEST(ItemGrab, AStartTakesTheItemIntoTheHandByTheOriginsHoldMode)
{
    {
        // The block gives the mouse and the touch case a bar of their own, and the first is gone
        // before the second is built.
        SHeldKey mouse;
        EXPECT_EQ(mouse.bar.inventory->GetSelectedItem(), mouse.key);
        EXPECT_EQ(mouse.bar.inventory->GetHoldMode(), CInventory::kHoldGrab);
    }
    {
        SHeldKey touch(GESTURE_DEVICE_TOUCH);
        EXPECT_EQ(touch.bar.inventory->GetHoldMode(), CInventory::kHoldGrabOther);
    }

    // A second start while an item is held, or a mouse grab by another button, changes nothing.
    SBar bar(2, 2);
    auto key = bar.Collect("Key");
    auto coin = bar.Collect("Coin");
    // Kind 1 stands for another mouse button. This start comes first, while the hand is empty, so
    // its refusal can only come from the kind.
    SGrabGestureEventInfo right = GrabRecord(GESTURE_DEVICE_MOUSE, 1, kInsideFirstSlot);
    bar.inventory->ItemGrabStart(right, bar.slots[0], key);
    EXPECT_EQ(bar.inventory->GetSelectedItem(), nullptr);
    SGrabGestureEventInfo left = GrabRecord(GESTURE_DEVICE_MOUSE, 0, kInsideFirstSlot);
    // A nonzero offset makes the reset visible: (5, 5) goes in and (0, 0) must come back.
    left.offset = vec2{5.0f, 5.0f};
    bar.inventory->ItemGrabStart(left, bar.slots[0], key);
    EXPECT_EQ(left.offset, (vec2{0.0f, 0.0f})) << "the start takes the offset in";
    EXPECT_EQ(left.layer, -1);
    // A touch start of kind 3 would succeed on an empty hand, so here the held key is what stops
    // it. Had it gone through, the hold mode would read kHoldGrabOther instead of kHoldGrab.
    SGrabGestureEventInfo again = GrabRecord(GESTURE_DEVICE_TOUCH, 3, vec2{120.0f, 40.0f});
    bar.inventory->ItemGrabStart(again, bar.slots[1], coin);
    EXPECT_EQ(bar.inventory->GetSelectedItem(), key);
    EXPECT_EQ(bar.inventory->GetHoldMode(), CInventory::kHoldGrab);
}

// The seven rules of a grab release, the first that applies deciding: the same zoom's close button puts a
// static item back at once; end kind 1 drops when the player may drop; a wrong left release drops under
// "Drop Item On Wrong Move"; a use keeps; a release inside the source drops (at once for a touch); a touch
// release elsewhere drops at once unless a zoom keeps it; anything else keeps.
TEST(ItemGrab, TheReleaseRulesDecideInTheirOrder)
{
    struct SCase
    {
        const char* name;
        int32_t device;
        int32_t kind;
        const char* target; // "drawer", "wall", "spot", "switcher", "" for none
        vec2 at;
        bool canDrop;
        bool dropOnWrong;
        EOutcome expected;
    };
    // Rows switch on a later rule's conditions to prove the order. "A use keeps" also allows
    // dropping and sets the wrong-move option, so the key would fly back if the use were not
    // recognised. "Inside the source" forbids dropping and still drops, so that rule does not ask
    // the permission. Kind 2 at the same point is no left release and falls through to the last
    // rule.
    const SCase cases[] = {
        {"kind 1 drops by a flight", GESTURE_DEVICE_MOUSE, 1, "wall", kNowhere, true, false,
         EOutcome::Flight},
        {"kind 1 by touch drops at once", GESTURE_DEVICE_TOUCH, 1, "wall", kNowhere, true, false,
         EOutcome::Instant},
        {"kind 1 without dropping keeps", GESTURE_DEVICE_MOUSE, 1, "", kNowhere, false, false,
         EOutcome::Keep},
        {"a wrong move drops", GESTURE_DEVICE_MOUSE, 0, "wall", kNowhere, true, true, EOutcome::Flight},
        {"a wrong move without the setting keeps", GESTURE_DEVICE_MOUSE, 0, "wall", kNowhere, true, false,
         EOutcome::Keep},
        {"a use keeps", GESTURE_DEVICE_MOUSE, 0, "drawer", vec2{350.0f, 50.0f}, true, true, EOutcome::Keep},
        {"inside the source drops by a flight", GESTURE_DEVICE_MOUSE, 0, "", kInsideFirstSlot, false, false,
         EOutcome::Flight},
        {"a touch inside the source drops at once", GESTURE_DEVICE_TOUCH, 3, "", kInsideFirstSlot, false,
         false, EOutcome::Instant},
        {"a touch elsewhere drops at once", GESTURE_DEVICE_TOUCH, 3, "", kNowhere, false, false,
         EOutcome::Instant},
        {"a touch on a zoom switcher keeps", GESTURE_DEVICE_TOUCH, 3, "switcher", kNowhere, false, false,
         EOutcome::Keep},
        {"kind 2 inside the source keeps", GESTURE_DEVICE_MOUSE, 2, "", kInsideFirstSlot, false, false,
         EOutcome::Keep},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new bar, key and drawer for each row, so an opened drawer or a dropped key cannot
        // influence the next one.
        SHeldKey held(c.device);
        SBar& bar = held.bar;
        auto settings = bar.h.Make<CItemLogicSettings>("Settings");
        // Written for both values, so no row leans on the setting's default.
        Edit(*settings, "Drop Item On Wrong Move", c.dropOnWrong ? "1" : "0");
        bar.inventory->SetPlayerCanDropItem(c.canDrop);
        // All the targets are built in every row and the record names at most one of them. The
        // rows therefore differ in the release and not in the scene.
        auto drawer = OpenedBy(bar.h, "Drawer", *held.key, vec2{300.0f, 0.0f});
        auto wall = bar.h.Make<CActiveElement>("Wall");
        auto switcher = bar.h.Make<CZoomSwitcher>("Switcher");
        std::shared_ptr<CWidget> target;
        // A copy as std::string, because comparing the const char* itself with a literal would
        // compare addresses. An empty name matches no branch and leaves the target null.
        const std::string which = c.target;
        if (which == "drawer")
            target = drawer;
        else if (which == "wall")
            target = wall;
        else if (which == "switcher")
            target = switcher;
        SGrabGestureEventInfo release = GrabRecord(c.device, c.kind, c.at, target);
        bar.inventory->ItemGrabEnd(release, bar.slots[0]);
        EXPECT_STREQ(Name(OutcomeOf(*bar.inventory, *held.key, release)), Name(c.expected));
        // Keep alone does not show which rule decided: the opened drawer tells a use from the
        // final rule that keeps everything else.
        if (which == "drawer")
            EXPECT_EQ(StateOf(*drawer), "Open");
        // The keep rows still hold the key at this point; the hand is emptied before the bar is
        // torn down.
        bar.inventory->DropSelectedItem(true, false);
    }
}

TEST(ItemGrab, AStaticItemLetGoOnItsOwnZoomsCloseButtonGoesBackAtOnce)
{
    SBar bar(1, 1);
    auto zoom = bar.h.Make<CZoomScene>("Zoom");
    // The button and the plinth share the zoom as parent, which is what makes it the item's own
    // zoom.
    auto close = bar.h.Make<CZoomCloseButton>("Close", zoom);
    auto plinth = bar.h.Make<CItemObject>("Plinth", zoom);
    auto statue = bar.MakeItem("Statue");
    statue->SetCollectable(false);
    // The link is set in both directions, from the plinth to the statue and from the statue back
    // to the plinth.
    plinth->SetItem(statue);
    statue->SetItemObject(plinth);
    // Kind 0 runs as the mouse and kind 3 as a touch. The second pass grabs the statue again, so
    // it depends on the first having put it back.
    for (int32_t kind : {0, 3})
    {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(bar.inventory->GrabItemToHand(statue));
        // GrabItemToHand bypasses ItemGrabStart, so the hold mode a start from that device would
        // have set is given by hand.
        bar.inventory->SetHoldMode(kind == 0 ? CInventory::kHoldGrab : CInventory::kHoldGrabOther);
        // Dropping is forbidden and the release lies at kNowhere, so for the mouse neither a
        // permitted drop nor a release inside the source can explain the return. Without the close
        // button rule that release would keep the statue.
        bar.inventory->SetPlayerCanDropItem(false);
        SGrabGestureEventInfo release =
            GrabRecord(kind == 0 ? GESTURE_DEVICE_MOUSE : GESTURE_DEVICE_TOUCH, kind, kNowhere, close);
        bar.inventory->ItemGrabEnd(release, plinth);
        EXPECT_EQ(bar.inventory->GetSelectedItem(), nullptr);
        EXPECT_EQ(statue->GetObjectState(), CItem::kInLocation);
        EXPECT_FALSE(statue->IsFlying());
    }
}

TEST(ItemGrab, AReleaseOfThePickingPressOnlyKeepsTheGrab)
{
    // The key is held by a mouse grab, hold mode kHoldGrab. In that mode a release whose value is
    // GESTURE_STATE_ENDED belongs to the press that picked the key up, so the drawer under it must
    // not be used.
    SHeldKey held;
    auto drawer = OpenedBy(held.bar.h, "Drawer", *held.key, vec2{300.0f, 0.0f});
    AddCountingAction(held.bar.h, drawer, "OnClick");
    // The count is kept outside the test's own objects, so it is cleared before the first release.
    ResetCountedFirings();
    SGrabGestureEventInfo release = GrabRecord(GESTURE_DEVICE_MOUSE, 0, vec2{350.0f, 50.0f}, drawer);
    release.value = GESTURE_STATE_ENDED;
    held.bar.inventory->ItemGrabEnd(release, held.bar.slots[0]);
    EXPECT_TRUE(release.dropPending);
    EXPECT_EQ(held.bar.inventory->GetSelectedItem(), held.key);
    EXPECT_EQ(StateOf(*drawer), "Default") << "no use";
    EXPECT_EQ(CountedFirings("OnClick"), 0);

    // Dragged on (hold mode 2) the same release is a real one.
    held.bar.inventory->SetHoldMode(CInventory::kHoldDragOther);
    // The record is the same as before and only the hold mode has changed, so the mode alone turns
    // the release into a use.
    held.bar.inventory->ItemGrabEnd(release, held.bar.slots[0]);
    EXPECT_EQ(StateOf(*drawer), "Open");
    EXPECT_EQ(CountedFirings("OnClick"), 1);
}

TEST(ItemGrab, AnUpdateWithThePointerDownInsideTheSourceTurnsTheGrabIntoADrag)
{
    // The change needs two things at once: the point inside the source and the pointer down. The
    // first two updates lack one each, and the successful one comes last because the earlier
    // checks expect the mode to be still kHoldGrab.
    SHeldKey held;
    SGrabGestureEventInfo outside = GrabRecord(GESTURE_DEVICE_MOUSE, 0, kNowhere);
    outside.value = GESTURE_STATE_BEGAN;
    held.bar.inventory->ItemGrabUpdate(outside, held.bar.slots[0]);
    EXPECT_EQ(held.bar.inventory->GetHoldMode(), CInventory::kHoldGrab) << "outside the source";
    // The value is left at its default here, which counts as the pointer being up.
    SGrabGestureEventInfo up = GrabRecord(GESTURE_DEVICE_MOUSE, 0, kInsideFirstSlot);
    held.bar.inventory->ItemGrabUpdate(up, held.bar.slots[0]);
    EXPECT_EQ(held.bar.inventory->GetHoldMode(), CInventory::kHoldGrab) << "pointer up";
    SGrabGestureEventInfo down = GrabRecord(GESTURE_DEVICE_MOUSE, 0, kInsideFirstSlot);
    down.value = GESTURE_STATE_BEGAN;
    held.bar.inventory->ItemGrabUpdate(down, held.bar.slots[0]);
    EXPECT_EQ(held.bar.inventory->GetHoldMode(), CInventory::kHoldDragOther);
    EXPECT_EQ(held.bar.inventory->GetSelectedItem(), held.key);
}

TEST(ItemGrab, AReleaseOnTheTouchProxyUsesTheWidgetUnderThePoint)
{
    SHeldKey held(GESTURE_DEVICE_TOUCH);
    // The hierarchy's hit test answers only for a point the input last saw inside the game.
    SInputRig rig(held.bar.h);
    // The same point as in the release below, 50 units into the proxy on both axes.
    rig.MoveTo(vec2{350.0f, 50.0f});
    auto drawer = OpenedBy(held.bar.h, "Drawer", *held.key, vec2{300.0f, 0.0f});
    // The proxy covers the drawer at the release point and is the target the record names. The
    // inventory therefore has to look beneath it to find something that takes the key.
    auto proxy = held.bar.h.Make<CTouchDragProxy>(CTouchDragProxy::kObjectName);
    proxy->SetWidth(100.0f);
    proxy->SetHeight(100.0f);
    proxy->SetPosition(vec2{300.0f, 0.0f});
    SGrabGestureEventInfo release = GrabRecord(GESTURE_DEVICE_TOUCH, 3, vec2{350.0f, 50.0f}, proxy);
    held.bar.inventory->ItemGrabEnd(release, held.bar.slots[0]);
    // The release switches the proxy's input off, so a hit test at the same point can reach the
    // drawer instead of the proxy.
    EXPECT_TRUE(proxy->IsNoInput());
    EXPECT_EQ(StateOf(*drawer), "Open") << "the drawer under the proxy took the use";
    EXPECT_TRUE(release.dropPending);
}

TEST(ItemGrab, ACancelLetsTheItemGoAtOnce)
{
    SHeldKey held;
    // The same record given to ItemGrabEnd would fall to the last rule and keep the key. A cancel
    // takes it out of the hand without weighing the rules, and without a flight.
    SGrabGestureEventInfo cancel = GrabRecord(GESTURE_DEVICE_MOUSE, 0, kNowhere);
    held.bar.inventory->ItemGrabCancel(cancel);
    EXPECT_EQ(held.bar.inventory->GetSelectedItem(), nullptr);
    EXPECT_FALSE(held.key->IsFlying());
    EXPECT_EQ(held.key->GetObjectState(), CItem::kInInventory);
}

TEST(ItemDrag, AReleaseUsesTheItemOnTheDropTargetAndSendsItBack)
{
    SBar bar(2, 2);
    auto key = bar.Collect("Key");
    auto drawer = OpenedBy(bar.h, "Drawer", *key, vec2{300.0f, 0.0f});
    // One record serves the whole test: the start writes the layer into it, then the position and
    // the target are changed for the end, and the second drag reuses both.
    SDragGestureEventInfo drag;
    drag.device = GESTURE_DEVICE_MOUSE;
    drag.position = kInsideFirstSlot;
    bar.inventory->ItemDragStart(drag, bar.slots[0], key);
    EXPECT_EQ(drag.layer, -1);
    EXPECT_EQ(bar.inventory->GetSelectedItem(), key);
    EXPECT_EQ(bar.inventory->GetHoldMode(), CInventory::kHoldDrag);
    EXPECT_TRUE(bar.inventory->IsDragging());
    drag.position = vec2{350.0f, 50.0f};
    drag.dropTarget = drawer;
    bar.inventory->ItemDragEnd(drag);
    EXPECT_EQ(StateOf(*drawer), "Open");
    EXPECT_EQ(bar.inventory->GetSelectedItem(), nullptr) << "a drag always lets go";
    EXPECT_TRUE(key->IsFlying());
    EXPECT_FALSE(bar.inventory->IsDragging());

    // Unless the use asked to keep the item.
    bar.h->Update(10.0f);
    bar.inventory->ItemDragStart(drag, bar.slots[0], key);
    // Set between the start and the end of the drag, as a use would do it, so that the end finds
    // the request when it decides about letting go.
    bar.inventory->SetKeepItemAfterUse(true);
    bar.inventory->ItemDragEnd(drag);
    EXPECT_EQ(bar.inventory->GetSelectedItem(), key);
}

// ---- The routing under the handlers ----------------------------------------------------------------------

namespace
{
// The bar with its key, and the input routing over the hierarchy, the slot 80 x 80 at (0, 0).
struct SRoutedBar
{
    // The drawer and the wall stand apart, at y 0 and y 300, so a pointer at (350, 50) meets the
    // drawer and not the wall.
    SRoutedBar() : rig(bar.h)
    {
        key = bar.Collect("Key");
        drawer = OpenedBy(bar.h, "Drawer", *key, vec2{300.0f, 0.0f});
        wall = Square(bar.h, "Wall", vec2{300.0f, 300.0f});
        // Items in a closed bar take no input.
        bar.inventory->SetOpenProgress(1.0f);
    }
    // Must stay declared before the rig. Members are built in this order whatever the initializer
    // list says, and the rig takes the bar's hierarchy; on the way out the rig is destroyed first.
    SBar bar{1, 1};
    SInputRig rig;
    std::shared_ptr<CItem> key;
    std::shared_ptr<CActiveElement> drawer;
    std::shared_ptr<CWidget> wall;
};
} // namespace

TEST(ItemRouting, AClickPicksTheItemAGoodUseKeepsTheGrabAndAClickInsideTheSlotPutsItBack)
{
    SRoutedBar r;
    r.rig.Click(kInsideFirstSlot);
    ASSERT_EQ(r.bar.inventory->GetSelectedItem(), r.key);
    // An assertion and not an expectation, because the next line dereferences the target.
    ASSERT_TRUE(r.rig.Manager().GetMouseTarget());
    EXPECT_TRUE(r.rig.Manager().GetMouseTarget()->IsActive(GESTURE_GRAB));

    // The pointer over the drawer: the grab's record names it as the object under the pointer.
    r.rig.Wait(100);
    r.rig.MoveTo(vec2{350.0f, 50.0f});
    EXPECT_EQ(r.rig.Manager().GetMouseTarget()->GetGrab().source, r.drawer);
    // The click's release goes through the release rules as a use, which keeps the key, and the
    // routing answers by leaving the grab active on its target.
    r.rig.Click(vec2{350.0f, 50.0f});
    EXPECT_EQ(StateOf(*r.drawer), "Open");
    EXPECT_EQ(r.bar.inventory->GetSelectedItem(), r.key) << "kept in the hand";
    ASSERT_TRUE(r.rig.Manager().GetMouseTarget());
    EXPECT_TRUE(r.rig.Manager().GetMouseTarget()->IsActive(GESTURE_GRAB)) << "the grab runs on";

    // This release falls inside the source, the rule that drops. The check below accepts either no
    // target or a target without a grab, since the pointer still rests over the slot.
    r.rig.Click(kInsideFirstSlot);
    EXPECT_EQ(r.bar.inventory->GetSelectedItem(), nullptr);
    EXPECT_FALSE(r.rig.Manager().GetMouseTarget() &&
                 r.rig.Manager().GetMouseTarget()->IsActive(GESTURE_GRAB));
}

TEST(ItemRouting, ThePointerPressedOverTheSlotDuringAGrabMarksTheUpdates)
{
    SRoutedBar r;
    r.rig.Click(kInsideFirstSlot);
    ASSERT_EQ(r.bar.inventory->GetSelectedItem(), r.key);
    r.rig.Wait(100);
    // Still inside the slot but with the button up, so the update carries GESTURE_STATE_POSSIBLE
    // and the hold mode stays a grab.
    r.rig.MoveTo(vec2{45.0f, 40.0f});
    EXPECT_EQ(r.rig.Manager().GetMouseTarget()->GetGrab().value, GESTURE_STATE_POSSIBLE);
    r.rig.Press(vec2{45.0f, 40.0f});
    r.rig.Wait(100);
    // The press is followed by a small move so that an update runs with the button down. At x 50
    // the point is still within the slot's 80 units, which meets both conditions for turning the
    // grab into a drag.
    r.rig.MoveTo(vec2{50.0f, 40.0f});
    EXPECT_EQ(r.rig.Manager().GetMouseTarget()->GetGrab().value, GESTURE_STATE_BEGAN);
    EXPECT_EQ(r.bar.inventory->GetHoldMode(), CInventory::kHoldDragOther);
}

TEST(ItemRouting, EndingTheCurrentPressLetsTheGrabGoWithoutItsEnd)
{
    SRoutedBar r;
    r.rig.Click(kInsideFirstSlot);
    ASSERT_TRUE(r.rig.Manager().GetMouseTarget()->IsActive(GESTURE_GRAB));
    // Read while the grab runs, so the check below shows that ending the press leaves the slot's
    // layer alone.
    const int32_t layer = r.bar.slots[0]->GetLayer();
    r.rig.Manager().EndCurrentPress();
    EXPECT_FALSE(r.rig.Manager().GetMouseTarget());
    EXPECT_EQ(r.bar.slots[0]->GetLayer(), layer);
    EXPECT_EQ(r.bar.inventory->GetSelectedItem(), r.key) << "no end or cancel reached the slot";
    EXPECT_TRUE(r.rig.Manager().GetFilter().IsWidgetAllowed(r.bar.slots[0].get())) << "no longer dragged";

    // A drop of the held item by content ends the routing's grab the same way.
    r.bar.inventory->DropSelectedItem(true, false);
    r.rig.Click(kInsideFirstSlot);
    ASSERT_TRUE(r.rig.Manager().GetMouseTarget()->IsActive(GESTURE_GRAB));
    // Unlike the drop above, this one happens while the routing has a live grab, which must end
    // along with it.
    r.bar.inventory->DropSelectedItem(false, false);
    EXPECT_FALSE(r.rig.Manager().GetMouseTarget() &&
                 r.rig.Manager().GetMouseTarget()->IsActive(GESTURE_GRAB));
}

TEST(ItemRouting, AGrabHandedOverRunsOnTheOtherWidget)
{
    SRoutedBar r;
    r.rig.Click(kInsideFirstSlot);
    ASSERT_TRUE(r.rig.Manager().GetMouseTarget()->IsActive(GESTURE_GRAB));
    auto plinth = r.bar.h.Make<CItemObject>("Plinth");
    plinth->SetWidth(50.0f);
    plinth->SetHeight(50.0f);
    // Well away from the pointer, which stays at (40, 40), so the plinth becomes the target
    // through the hand-over and not through a hit test.
    plinth->SetPosition(vec2{600.0f, 100.0f});
    r.rig.Manager().HandOverGrab(plinth);
    ASSERT_TRUE(r.rig.Manager().GetMouseTarget());
    EXPECT_EQ(r.rig.Manager().GetMouseTarget()->GetWidget(), plinth);
    EXPECT_TRUE(r.rig.Manager().GetMouseTarget()->IsActive(GESTURE_GRAB));
    EXPECT_TRUE(r.rig.Manager().GetFilter().IsWidgetAllowed(r.bar.slots[0].get())) << "the slot is let go";
    // Ends the grab now running on the plinth before the rig and the hierarchy are destroyed.
    r.rig.Manager().EndCurrentPress();
}
} // namespace Tovra::Test

namespace Tovra::Test
{
TEST(ItemRouting, APressAsksTheSlotAgainWhichGesturesItWants)
{
    SRoutedBar r;
    // The pointer comes over the slot while the item is still flying in: the slot takes only taps then.
    r.key->OnFlightStart();
    ASSERT_TRUE(r.key->IsFlying());
    r.rig.MoveTo(kInsideFirstSlot);
    // The flight ends with the pointer already over the slot and no move before the press. If the
    // press relied on the gestures learned on arrival, the slot would know only taps and the drag
    // could not start.
    r.key->OnFlightEnd();
    ASSERT_FALSE(r.key->IsFlying());
    r.rig.Press(kInsideFirstSlot);
    // The first step already leaves the slot, with y 100 against its edge at 80, and the later
    // ones carry the drag on.
    for (const vec2& at : {vec2{40.0f, 100.0f}, vec2{200.0f, 200.0f}, vec2{300.0f, 300.0f}})
    {
        r.rig.Wait(100);
        r.rig.MoveTo(at);
    }
    EXPECT_EQ(r.bar.inventory->GetSelectedItem(), r.key) << "the drag took the item";
    EXPECT_TRUE(r.bar.inventory->IsDragging());
    r.rig.Wait(100);
    r.rig.Release(vec2{300.0f, 300.0f});
    EXPECT_EQ(r.bar.inventory->GetSelectedItem(), nullptr);
    EXPECT_FALSE(r.bar.inventory->IsDragging());
}
} // namespace Tovra::Test

// ---- The miss tap -----------------------------------------------------------------------------------------

namespace Tovra::Test
{
namespace
{
// A device that lifts what a finger drags 40 units above the finger.
class CLiftingEnvironment final : public CQuietSceneEnvironment
{
public:
    vec2 GetDragOffset() override { return vec2{0.0f, -40.0f}; }
};

} // namespace

TEST(ItemDrag, AFingerLettingGoOnNothingShowsTheMissTapWhereTheItemWas)
{
    // Declared before the scope, which holds its address, so it outlives the scope. Both must
    // exist before the drag starts, because the start reads the device's drag offset.
    CLiftingEnvironment environment;
    CSceneEnvironmentScope scope(&environment);
    SBar bar(1, 1);
    auto key = bar.Collect("Key");
    STapProject taps(bar.h);
    SDragGestureEventInfo drag;
    drag.device = GESTURE_DEVICE_TOUCH;
    drag.position = kInsideFirstSlot;
    bar.inventory->ItemDragStart(drag, bar.slots[0], key);
    ASSERT_EQ(bar.inventory->GetHoldMode(), CInventory::kHoldDragOther);
    EXPECT_EQ(drag.offset, (vec2{0.0f, -40.0f})) << "the device's drag offset";
    // No drop target was set, so the release is over nothing. The finger is at y 300 and the item
    // 40 above it, hence the indicator expected at (500, 260).
    drag.position = vec2{500.0f, 300.0f};
    bar.inventory->ItemDragEnd(drag);
    std::shared_ptr<CHierarchyObject> indicator = taps.Indicator();
    ASSERT_NE(indicator, nullptr);
    ASSERT_NE(indicator->GetAs2D(), nullptr);
    EXPECT_EQ(indicator->GetAs2D()->GetPositionAbsolute(), (vec2{500.0f, 260.0f}));
    EXPECT_EQ(bar.inventory->GetSelectedItem(), nullptr) << "and the key goes back";

    // A mouse drag let go on nothing shows none.
    bar.h->DestroyObject(indicator);
    bar.h->Update(10.0f);
    drag.device = GESTURE_DEVICE_MOUSE;
    drag.position = kInsideFirstSlot;
    // The same path as before with only the device changed, so the missing indicator is due to the
    // mouse.
    bar.inventory->ItemDragStart(drag, bar.slots[0], key);
    drag.position = vec2{500.0f, 300.0f};
    bar.inventory->ItemDragEnd(drag);
    EXPECT_EQ(taps.Indicator(), nullptr);
}
} // namespace Tovra::Test
