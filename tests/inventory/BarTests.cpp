// The inventory bar's motion and its rules: opening and closing over time and by drags, the open
// behaviours that show it, locks, freezing and the full hide of the HUD's other modes, the strip of slots
// that fills and slides, and the slide area and grab widget that drive it.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Inventory/CInvOpenBehavior.h"
#include "core/Source/GameObjects/Inventory/CInventoryGrabWidget.h"
#include "core/Source/GameObjects/Inventory/CInventorySlideArea.h"
#include "core/Source/Objects/CScenario.h"
#include "tests/inventory/InventoryTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// A bar that moves between y 700 (closed) and 600 (open) in one second.
struct SMovingBar
{
    // The properties are edited before OnLoad because the load collects the open behaviours, works
    // out the speed and poses the bar. A bar that cannot be closed therefore starts open. With the
    // linear move, y is 700 - 100 * progress, which the tests use to turn positions into progress.
    explicit SMovingBar(bool canBeClosed = true)
    {
        move = bar.h.Make<CInvOpenBehaviorMove>("Open Behavior_Move", bar.inventory);
        Edit(*move, "Start", "0:700");
        Edit(*move, "End", "0:600");
        Edit(*move, "Linear", "1");
        Edit(*bar.inventory, "Can Be Closed", canBeClosed ? "1" : "0");
        bar.inventory->OnLoad();
    }
    // Updates the bar alone, not the whole hierarchy, in fixed steps.
    void Run(float seconds, float step = 0.05f)
    {
        // The small margin keeps rounding in the summed time from adding a step: 0.2 s in steps of
        // 0.05 is meant to be four updates, even if the sum ends a hair below 0.2.
        for (float t = 0.0f; t < seconds - 1e-4f; t += step)
            bar.inventory->Update(step);
    }

    SBar bar{3, 3};
    // Kept so that tests can change the behaviour after construction. A new Time only reaches the
    // bar's speed when its OnLoad is called again.
    std::shared_ptr<CInvOpenBehaviorMove> move;
};

// Only the type and position are filled in, which is enough for the remote drag calls. They work
// with the bar's absolute position, so y 700 is the closed place and 600 the open one.
SDragGestureEventInfo DragAt(float x, float y)
{
    SDragGestureEventInfo drag;
    drag.type = GESTURE_DRAG;
    drag.position = vec2{x, y};
    return drag;
}
} // namespace

// The speed is one over the longest behaviour time: the move needs 1 s and the fade 2 s, so the
// bar gains 0.5 a second and both behaviours share that one progress.
TEST(InventoryBar, OpensAndClosesOverTheSlowestBehavioursTime)
{
    SMovingBar m;
    auto fade = m.bar.h.Make<CInvOpenBehaviorColor>("Open Behavior_Fade", m.bar.inventory);
    Edit(*fade, "Time", "2");
    Edit(*fade, "Start", "1:1:1:0");
    // Loads a second time, because the fade was added after the fixture's own load and would not
    // be among the collected behaviours.
    m.bar.inventory->OnLoad();
    EXPECT_FLOAT_EQ(m.bar.inventory->GetOpenSpeed(), 0.5f);
    EXPECT_EQ(m.bar.inventory->GetOpenProgress(), 0.0f);
    EXPECT_EQ(m.bar.inventory->GetPositionAbsolute().y, 700.0f);

    m.bar.inventory->Open();
    // One step of 0.01 s gives a progress of 0.005, too little to free the items.
    m.Run(0.01f, 0.01f);
    EXPECT_FALSE(m.bar.inventory->AreItemsUnblocked()) << "not open enough yet";
    // Ninety-nine more steps complete one second, so the progress is 0.5: y is halfway between 700
    // and 600, and the alpha halfway between 0 and 1.
    m.Run(0.99f, 0.01f);
    EXPECT_NEAR(m.bar.inventory->GetOpenProgress(), 0.5f, 1e-4f);
    EXPECT_NEAR(m.bar.inventory->GetPositionAbsolute().y, 650.0f, 0.01f);
    EXPECT_NEAR(m.bar.inventory->GetColor().a, 0.5f, 1e-4f);
    EXPECT_TRUE(m.bar.inventory->AreItemsUnblocked());
    // Adds 22 steps worth 0.55 to the 0.5 already reached. The progress may stop a little above 1,
    // yet the pose must be exactly the open one.
    m.Run(1.1f);
    EXPECT_FALSE(m.bar.inventory->IsMoving());
    EXPECT_EQ(m.bar.inventory->GetPositionAbsolute().y, 600.0f) << "a little past 1 counts as 1";
    EXPECT_EQ(m.bar.h.m_Project->m_Played.back(), "Inventory_up");

    m.bar.inventory->Close();
    // Read with no update in between, so the closing direction is set by Close itself.
    EXPECT_LT(m.bar.inventory->GetVelocity(), 0.0f);
    EXPECT_EQ(m.bar.h.m_Project->m_Played.back(), "Inventory_down");
}

// A forced call in the direction the bar already moves must keep its progress and velocity. A
// restart would show as a jump in the progress.
TEST(InventoryBar, AForcedOpenOrCloseThatMeetsTheSameMotionWarnsAndChangesNothing)
{
    SMovingBar m;
    m.bar.inventory->Open();
    m.Run(0.2f);
    const float progress = m.bar.inventory->GetOpenProgress();
    {
        CCapturedLog log;
        m.bar.inventory->ForceOpen();
        EXPECT_TRUE(log.HasLine("Force Open called while Inventory is already opening. Skiping"));
        EXPECT_EQ(m.bar.inventory->GetOpenProgress(), progress);
        EXPECT_GT(m.bar.inventory->GetVelocity(), 0.0f);
    }
    m.bar.inventory->Close();
    {
        // The new capture counts warnings from here on. ForceClose adds the only one; the plain
        // Open after it reverses the motion without a warning, which is why the count stays at 1.
        CCapturedLog log;
        m.bar.inventory->ForceClose();
        EXPECT_TRUE(log.HasLine("Force Close called while Inventory is already closing. Skiping"));
        m.bar.inventory->Open();
        EXPECT_GT(m.bar.inventory->GetVelocity(), 0.0f) << "a plain open turns a closing bar";
        EXPECT_EQ(log.CountLetter('w'), 1);
    }
}

// Covers the three parts of a postponed close: Close arms the countdown and does not move the bar,
// the countdown stands still under the pointer, and the leave carries the close out.
TEST(InventoryBar, ACloseUnderThePointerWaitsUntilThePointerLeaves)
{
    SMovingBar m;
    Edit(*m.bar.inventory, "Auto hide delay", "1");
    m.bar.inventory->NotifyOnMouseEnter();
    // Longer than the one second of travel, so no earlier motion is left when Close is called.
    m.Run(1.5f);
    m.bar.inventory->Close();
    EXPECT_TRUE(m.bar.inventory->IsCountdownArmed()) << "postponed while the pointer is over the bar";
    // Twice the delay goes by and the remaining time is still the full second. A countdown that
    // kept running would have closed the bar here.
    m.Run(2.0f);
    EXPECT_FALSE(m.bar.inventory->IsMoving()) << "the countdown pauses under the pointer";
    EXPECT_FLOAT_EQ(m.bar.inventory->GetTimeToHide(), 1.0f);
    // The bar moves with no update after the leave, so the postponed close does not wait for the
    // countdown to run out.
    m.bar.inventory->NotifyOnMouseLeave();
    EXPECT_TRUE(m.bar.inventory->IsMoving());
    EXPECT_LT(m.bar.inventory->GetVelocity(), 0.0f);
}

// The delay counts from the end of the opening. Opening takes 1 s, so at 1.05 s the bar rests with
// the countdown armed. Another 0.9 s keeps the countdown below its 1 s, and the last 0.15 s takes
// it over.
TEST(InventoryBar, ATimedOpenHidesAgainAfterTheDelay)
{
    SMovingBar m;
    Edit(*m.bar.inventory, "Auto hide delay", "1");
    m.bar.inventory->TimedOpen();
    m.Run(1.05f);
    EXPECT_FALSE(m.bar.inventory->IsMoving());
    EXPECT_TRUE(m.bar.inventory->IsCountdownArmed());
    m.Run(0.9f);
    EXPECT_FALSE(m.bar.inventory->IsMoving());
    m.Run(0.15f);
    EXPECT_TRUE(m.bar.inventory->IsMoving());
    EXPECT_LT(m.bar.inventory->GetVelocity(), 0.0f);
}

TEST(InventoryBar, ATimedOpenRestartsItsCountdownButLeavesAnOpenBarAlone)
{
    SMovingBar m;
    Edit(*m.bar.inventory, "Auto hide delay", "1");
    m.bar.inventory->TimedOpen();
    // One second of opening and about half of the delay are gone. The next timed open must put the
    // remaining time back to the full 1 s.
    m.Run(1.5f);
    EXPECT_TRUE(m.bar.inventory->IsCountdownArmed());
    m.bar.inventory->TimedOpen();
    EXPECT_FLOAT_EQ(m.bar.inventory->GetTimeToHide(), 1.0f) << "restarted";

    // A second, independent bar that was opened plainly. A timed open must not arm a countdown on
    // it, or a bar opened for another reason would close by itself.
    SMovingBar n;
    n.bar.inventory->Open();
    n.Run(1.5f);
    n.bar.inventory->TimedOpen();
    EXPECT_FALSE(n.bar.inventory->IsCountdownArmed()) << "open for another reason";
}

TEST(InventoryBar, SettingTheProgressPosesTheBarAndOnlyTheSameValueIsSilent)
{
    SMovingBar m;
    m.bar.inventory->Open();
    m.Run(0.2f);
    const float progress = m.bar.inventory->GetOpenProgress();
    // Setting the value the bar already has returns it and ends the motion in progress, so this
    // call also serves to stop a moving bar.
    EXPECT_EQ(m.bar.inventory->SetOpenProgress(progress), progress);
    EXPECT_FALSE(m.bar.inventory->IsMoving()) << "the same value only stops the motion";
    // Out-of-range values are clamped: 7 becomes 1 and the bar is posed at y 600 without an
    // update.
    EXPECT_EQ(m.bar.inventory->SetOpenProgress(7.0f), 1.0f);
    EXPECT_EQ(m.bar.inventory->GetPositionAbsolute().y, 600.0f);
    // Comparisons with a NaN are false, so an ordinary clamp could let it through into the
    // position. It has to come out as 0, with the sound of a closing bar.
    EXPECT_EQ(m.bar.inventory->SetOpenProgress(std::nanf("")), 0.0f) << "not a number closes";
    EXPECT_EQ(m.bar.h.m_Project->m_Played.back(), "Inventory_down");
}

// Locks are kept by owner. The counter tells how many different owners hold one, and the bar is
// hidden while it is above 0.
TEST(InventoryBar, ALockerHoldsOneLockAndOnlyItReleasesIt)
{
    SMovingBar m;
    auto cutscene = m.bar.h.Make<CHierarchyObject>("Cutscene");
    auto dialog = m.bar.h.Make<CHierarchyObject>("Dialog");
    CCapturedLog log;
    m.bar.inventory->LockInventory(cutscene);
    // The same owner again: the counter stays at 1 and its log line is not written a second time.
    m.bar.inventory->LockInventory(cutscene);
    EXPECT_EQ(log.CountLine("hide counter set to 1"), 1);
    EXPECT_EQ(m.bar.inventory->GetHideCounter(), 1);
    m.bar.inventory->LockInventory(dialog);
    m.bar.inventory->UnlockInventory(m.bar.panel) /* holds no lock */;
    EXPECT_EQ(m.bar.inventory->GetHideCounter(), 2);
    m.bar.inventory->Open();
    EXPECT_FALSE(m.bar.inventory->IsMoving()) << "a hidden bar does not open";
    // Both owners have to let go. After the first release the counter is still 1 and the bar still
    // hidden; only the second brings it to 0.
    m.bar.inventory->UnlockInventory(cutscene);
    m.bar.inventory->UnlockInventory(dialog);
    EXPECT_EQ(m.bar.inventory->GetHideCounter(), 0);
    EXPECT_TRUE(log.HasLine("hide counter set to 0"));
    EXPECT_FALSE(m.bar.inventory->IsHidden());
}

// Freezing is checked in both forms: with the second argument false the bar stays closed, with
// true it is opened and held open.
TEST(InventoryBar, FreezingKeepsTheBarAsItIsAndUnfreezingClosesIt)
{
    SMovingBar m;
    m.bar.inventory->SetFrozen(true, false);
    EXPECT_TRUE(m.bar.inventory->IsFrozen());
    m.bar.inventory->Open();
    m.Run(0.5f);
    EXPECT_EQ(m.bar.inventory->GetOpenProgress(), 0.0f) << "a frozen bar refuses to open";
    m.bar.inventory->SetFrozen(false, false);
    EXPECT_FALSE(m.bar.inventory->IsFrozen());

    m.bar.inventory->SetFrozen(true, true);
    m.Run(1.5f);
    // A close during the freeze is held back, not dropped or done. Two seconds would be ample for
    // the one-second travel, yet the progress stays at 1 or a little above.
    m.bar.inventory->Close();
    m.Run(2.0f);
    EXPECT_GE(m.bar.inventory->GetOpenProgress(), 1.0f) << "the close waits while frozen";
    // Unfreezing starts the close at once, before any update.
    m.bar.inventory->SetFrozen(false, true);
    EXPECT_LT(m.bar.inventory->GetVelocity(), 0.0f);
}

// A closed state can be reached by Close, by a set progress or by a drag, and a bar that cannot be
// closed must refuse all three. FullHide alone may override that, and reverting it must restore
// both the open pose and the refusal.
TEST(InventoryBar, ABarThatCannotBeClosedStaysOpenUntilAFullHide)
{
    SMovingBar m(false);
    auto fullHide = m.bar.h.Make<CScenario>("FullHide");
    // With this scenario set, FullHide marks the bar as hidden, which the checks on
    // IsInventoryHidden and IsHidden depend on.
    Edit(*m.bar.inventory, "Full Hide effect scenario", Ref(*fullHide));
    EXPECT_EQ(m.bar.inventory->GetOpenProgress(), 1.0f) << "it starts open";
    m.bar.inventory->Close();
    m.bar.inventory->SetOpenProgress(0.2f);
    // The drag starts at y 700, the closed place. A bar that accepted it could be pulled down from
    // its open pose.
    SDragGestureEventInfo drag = DragAt(0.0f, 700.0f);
    m.bar.inventory->RemoteDragStart(&drag, nullptr);
    EXPECT_EQ(m.bar.inventory->GetOpenProgress(), 1.0f);
    EXPECT_FALSE(m.bar.inventory->IsMoving());

    m.bar.inventory->FullHide();
    EXPECT_TRUE(m.bar.inventory->IsInventoryHidden());
    EXPECT_TRUE(m.bar.inventory->IsHidden());
    m.Run(1.5f);
    EXPECT_LE(m.bar.inventory->GetOpenProgress(), 0.0f);
    // The revert places the bar open with no update, so there is no opening motion to wait for.
    m.bar.inventory->RevertFullHide();
    EXPECT_FALSE(m.bar.inventory->IsHidden());
    EXPECT_EQ(m.bar.inventory->GetOpenProgress(), 1.0f) << "it comes back fully open";
    EXPECT_FALSE(m.bar.inventory->CanBeClosed());
    EXPECT_EQ(m.bar.inventory->GetPositionAbsolute().y, 600.0f);
}

TEST(InventoryBar, RevertingTheFullHideOfABarThatCannotBeClosedPosesItOpen)
{
    // Without a full-hide scenario the bar is not marked hidden: the revert still shows it open.
    SMovingBar m(false);
    // Two seconds halve the speed to 0.5, but only after the reload in the next line. The 3 s run
    // below is then enough for the full hide to finish.
    Edit(*m.move, "Time", "2");
    m.bar.inventory->OnLoad();
    m.bar.inventory->FullHide();
    m.Run(3.0f);
    EXPECT_LE(m.bar.inventory->GetOpenProgress(), 0.0f);
    m.bar.inventory->RevertFullHide();
    EXPECT_EQ(m.bar.inventory->GetOpenProgress(), 1.0f);
    EXPECT_EQ(m.bar.inventory->GetPositionAbsolute().y, 600.0f);
    // One more second of updates would reveal a closing motion left over from the hide, as it
    // would pull the bar away from y 600 again.
    m.Run(1.0f);
    EXPECT_EQ(m.bar.inventory->GetPositionAbsolute().y, 600.0f) << "and stays so";
}

TEST(InventoryBar, ADragReleasedAtHalfProgressSnapsClosed)
{
    struct SCase
    {
        float y;
        bool opens;
    };
    // The release height gives the progress: 650 is exactly 0.5 and closes, 649 is 0.51 and opens,
    // 690 is 0.1 and closes. 500 lies past the open place and counts as fully open.
    const SCase cases[] = {{650.0f, false}, {649.0f, true}, {690.0f, false}, {500.0f, true}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.y);
        SMovingBar m;
        SDragGestureEventInfo start = DragAt(0.0f, 700.0f);
        m.bar.inventory->RemoteDragStart(&start, nullptr);
        // Repeats the starting point, so it asks for no movement; the whole distance comes with
        // the end event.
        SDragGestureEventInfo update = DragAt(0.0f, 700.0f);
        m.bar.inventory->RemoteDragUpdate(&update, nullptr);
        SDragGestureEventInfo end = DragAt(0.0f, c.y);
        m.bar.inventory->RemoteDragEnd(&end, nullptr);
        EXPECT_TRUE(m.bar.inventory->IsMoving());
        EXPECT_EQ(m.bar.inventory->GetVelocity() > 0.0f, c.opens);
        // A release that opens the bar is a timed open and arms the countdown, while one that
        // closes it does not.
        EXPECT_EQ(m.bar.inventory->IsCountdownArmed(), c.opens);
    }
}

// One slide runs at a time and later requests wait in a queue of at most ten. Of the twelve
// requests made during the first slide, two are dropped.
TEST(InventoryBar, TwelveSlidesWhileOneRunsQueueTenAndRunThemInTurn)
{
    SBar bar(8, 3);
    for (int i = 0; i < 8; ++i)
        bar.slots[i]->PutItem(bar.MakeItem("Item" + std::to_string(i)));
    ASSERT_TRUE(bar.inventory->CanSlideForward());
    bar.inventory->SlideForward();
    ASSERT_TRUE(bar.inventory->IsAnySlotSliding());
    for (int i = 0; i < 12; ++i)
        bar.inventory->SlideForward();
    EXPECT_EQ(bar.inventory->GetQueuedSlideCount(), 10u);
    // Each slide is one step of 80 at 100 a second; the strip stops where no item reaches the edge.
    for (int frame = 0; frame < 600; ++frame)
        bar.h->Update(0.05f);
    // The queue empties although not every request can move the strip. The last slot starts at 40
    // + 7 * 80 = 600 and ends at 120, which is six steps; the other requests find no room to
    // slide. Six steps of 80 at 100 a second take 4.8 s, well inside the 30 s simulated.
    EXPECT_EQ(bar.inventory->GetQueuedSlideCount(), 0u);
    EXPECT_FALSE(bar.inventory->IsAnySlotSliding());
    EXPECT_FALSE(bar.inventory->CanSlideForward());
    // A strip slides while its last item reaches the panel's right end, that end included.
    EXPECT_FLOAT_EQ(bar.slots[7]->GetPosition().x, 120.0f);
}

TEST(InventoryBar, ASlideSpeedOfNothingPlacesTheSlotsAtOnce)
{
    // With a speed of zero a slide would never arrive, with a negative one it would run away from
    // its target, and a NaN would spoil the positions. In all three cases the step of 80 has to be
    // made at once: 40 - 80 = -40, without an update.
    for (const char* speed : {"0", "-100", "nan"})
    {
        SCOPED_TRACE(speed);
        SBar bar(5, 3);
        Edit(*bar.inventory, "Slots slide speed", speed);
        for (int i = 0; i < 5; ++i)
            bar.slots[i]->PutItem(bar.MakeItem("Item" + std::to_string(i)));
        bar.inventory->SlideForward();
        EXPECT_FALSE(bar.inventory->IsAnySlotSliding());
        EXPECT_FLOAT_EQ(bar.slots[0]->GetPosition().x, -40.0f);
        EXPECT_FLOAT_EQ(bar.slots[0]->GetFinalPosition().x, -40.0f);
    }
}

TEST(InventoryBar, AStripScrolledPastItsItemsSlidesBackByItself)
{
    SBar bar(5, 3);
    for (int i = 0; i < 4; ++i)
        bar.slots[i]->PutItem(bar.MakeItem("Item" + std::to_string(i)));
    // Pushes the strip two steps on, which would put slot 0 at 40 - 160 = -120 and the empty fifth
    // slot in the last visible place. One step back brings slot 3, the last with an item, into
    // that place and slot 0 to -40.
    bar.inventory->ShiftSlotsForward(0, 4, 2);
    for (int frame = 0; frame < 100; ++frame)
        bar.h->Update(0.05f);
    EXPECT_FLOAT_EQ(bar.slots[0]->GetPosition().x, -40.0f)
        << "one step back: the last visible slot holds an item";
}

// Building happens on the first entry into a location and not on load. Three slots already exist,
// so seventeen are added, and a later entry must find them and add none.
TEST(InventoryBar, TheFirstEntryFillsTheStripToTwentySlotsAndSnapsThemBetweenItsEnds)
{
    SGameHierarchy h;
    SBar bar(3, 3, &h);
    bar.h->EnterLocation();
    ASSERT_EQ(bar.inventory->GetSlots().size(), 20u);
    // The reference slot is an extra object outside the list of twenty. It is parked far off at
    // 10000:10000 and kept as the panel's first child.
    std::shared_ptr<CSlotBase> reference = bar.inventory->GetRefSlot();
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->GetName(), "__INV_REF_SLOT__");
    EXPECT_EQ(reference->GetPosition(), (vec2{10000.0f, 10000.0f}));
    EXPECT_EQ(bar.panel->GetChild(0).get(), reference.get()) << "first among its siblings";
    // Names of added slots count from 1, so index 3, the first one added after the three existing
    // slots, carries the number 4.
    EXPECT_EQ(bar.inventory->GetSlots()[3]->GetName(), "__INV_SLOT_4_");
    for (size_t i = 0; i < 20; ++i)
        EXPECT_FLOAT_EQ(bar.inventory->GetSlots()[i]->GetPosition().x, 40.0f + 80.0f * static_cast<float>(i))
            << i;
    bar.h->LeaveLocation();
    bar.h->EnterLocation();
    EXPECT_EQ(bar.inventory->GetSlots().size(), 20u) << "later entries build nothing";

    struct SCase
    {
        float right;
        float distance;
    };
    // Between x 100 and the right end: as many slots of 81 as fit, evenly; less than one slot gives one step.
    const SCase cases[] = {{505.0f, 81.0f}, {400.0f, 100.0f}, {150.0f, 50.0f}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.right);
        SGameHierarchy g;
        auto holder = g.Make<CPanel>("Holder");
        auto inventory = g.Make<CInventory>("Inventory", holder);
        auto strip = g.Make<CPanel>("Strip", inventory);
        auto left = g.Make<CPanel>("Left", holder);
        auto right = g.Make<CPanel>("Right", holder);
        left->SetPosition(vec2{100.0f, 0.0f});
        right->SetPosition(vec2{c.right, 0.0f});
        // The snap ends are siblings of the inventory, given by reference. They must be placed and
        // linked before the location is entered, as the entry reads them to size the strip.
        Edit(*inventory, "Snap To Object Left", Ref(*left));
        Edit(*inventory, "Snap To Object Right", Ref(*right));
        for (int i = 0; i < 2; ++i)
        {
            auto slot = g.Make<CInventorySlot>("Slot" + std::to_string(i), strip);
            slot->SetWidth(80.0f);
            slot->SetPosition(vec2{80.0f * static_cast<float>(i), 0.0f});
        }
        g->EnterLocation();
        EXPECT_FLOAT_EQ(inventory->GetSlotsDistance(), c.distance);
        EXPECT_FLOAT_EQ(strip->GetWidth(), std::trunc(c.right - 100.0f));
        // The first slot sits half a distance in and the second one distance further, so with a
        // distance of 81 the second is at 121.5.
        EXPECT_FLOAT_EQ(inventory->GetSlots()[1]->GetPosition().x, 1.5f * c.distance);
    }
}

// Maps that still use the names Resize Hook A and B have to load with their links intact: A
// becomes the left snap object and B the right one.
TEST(InventoryBar, TheOldSnapHookNamesLoadIntoTheSnapFields)
{
    SGameHierarchy h;
    const std::string left = "4321:99:0:0:0:0:0:0:0:0:1";
    const std::string right = "4321:99:0:0:0:0:0:0:0:0:2";
    // Writes the object's markup by hand because the two panels need known GUIDs; the hook
    // properties below refer to exactly these texts.
    const auto object =
        [](const char* name, const char* className, const std::string& guid, const std::string& properties)
    {
        return "<OBJECT NAME=\"" + std::string(name) + "\" CLASSNAME=\"" + className + "\" GUID=\"" + guid +
               "\"><SCHEMA>" + properties + "</SCHEMA></OBJECT>";
    };
    LoadMap(h,
            object("Left", "CPanel", left, "") + object("Right", "CPanel", right, "") +
                Obj("Inventory", "CInventory", Prop("Resize Hook A", left) + Prop("Resize Hook B", right)));
    auto inventory = FindObjectNamed<CInventory>(*h.m_Hierarchy, "Inventory");
    ASSERT_NE(inventory, nullptr);
    std::string text;
    // Reads the link back under its new name and compares it with the reference of the panel that
    // was loaded, so both the renaming and the lookup are tested.
    ASSERT_TRUE(inventory->GetPropertyByName("Snap To Object Left")->ToText(text));
    EXPECT_EQ(text, Ref(*FindObjectNamed<CPanel>(*h.m_Hierarchy, "Left")));
    ASSERT_TRUE(inventory->GetPropertyByName("Snap To Object Right")->ToText(text));
    EXPECT_EQ(text, Ref(*FindObjectNamed<CPanel>(*h.m_Hierarchy, "Right")));
}

// With Linear off, the progress p is eased to (1 - cos(pi * p)) / 2. The middle is unchanged, but
// 0.25 becomes about 0.146, which gives a y of about 685.4 where the linear move would give 675.
TEST(InvOpenBehavior, BehavioursClampTheProgressAndTheMoveEasesBothEnds)
{
    SMovingBar m;
    Edit(*m.move, "Linear", "0");
    const std::shared_ptr<CWidget> bar = m.bar.inventory;
    const struct
    {
        float progress;
        float y;
    } cases[] = {{0.5f, 650.0f},
                 {0.25f, 700.0f - 100.0f * (1.0f - std::cos(std::numbers::pi_v<float> / 4.0f)) / 2.0f},
                 {1.03f, 600.0f},
                 {-0.02f, 700.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.progress);
        m.move->Apply(c.progress, bar);
        EXPECT_NEAR(bar->GetPosition().y, c.y, 1e-3f);
        // Goes from position back to progress and compares the position it produces, not the
        // progress. For 1.03 and -0.02 the original value cannot come back, because the pose was
        // clamped to an end.
        const float back = m.move->GetProgressForPosition(bar->GetPositionAbsolute(), bar);
        m.move->Apply(back, bar);
        EXPECT_NEAR(bar->GetPosition().y, c.y, 1e-2f) << "the inverse puts the bar back";
    }
    // Nothing is edited here, so start and end are the same point. There is no path to measure
    // along, and the answer must be 0 and not the result of a division by zero.
    auto still = m.bar.h.Make<CInvOpenBehaviorMove>("Still");
    EXPECT_EQ(still->GetProgressForPosition(vec2{500.0f, 500.0f}, bar), 0.0f) << "start equal to end";
    EXPECT_EQ(still->GetProgressForPosition(vec2{500.0f, 500.0f}, nullptr), 0.0f);
}

TEST(InvOpenBehavior, ItemsStayBlockedUntilTheThresholdAndAnEmptyScenarioTakesNoTime)
{
    SMovingBar m;
    auto block = m.bar.h.Make<CInvOpenBehaviorItemsBlock>("Open Behavior_Block", m.bar.inventory);
    // The threshold is exclusive: at exactly 0.9 the items are still blocked, at 0.91 they are
    // free.
    Edit(*block, "Block Threshold", "0.9");
    auto scenario = m.bar.h.Make<CInvOpenBehaviorScenario>("Open Behavior_Scenario", m.bar.inventory);
    EXPECT_EQ(scenario->GetDuration(), 0.0f);
    auto inactive = m.bar.h.Make<CInvOpenBehaviorColor>("Open Behavior_Off", m.bar.inventory);
    // If this behaviour were counted, its 10 s would bring the speed down to 0.1. The three that
    // are collected are the move, the block and the scenario, and the move's 1 s sets the speed.
    Edit(*inactive, "Active", "0");
    Edit(*inactive, "Time", "10");
    m.bar.inventory->OnLoad();
    EXPECT_EQ(m.bar.inventory->GetOpenBehaviors().size(), 3u) << "the inactive one is not collected";
    EXPECT_FLOAT_EQ(m.bar.inventory->GetOpenSpeed(), 1.0f);
    m.bar.inventory->SetOpenProgress(0.9f);
    EXPECT_FALSE(m.bar.inventory->AreItemsUnblocked());
    m.bar.inventory->SetOpenProgress(0.91f);
    EXPECT_TRUE(m.bar.inventory->AreItemsUnblocked());

    // Only a scenario behaviour: one second for a full open.
    SBar only(1, 1);
    only.h.Make<CInvOpenBehaviorScenario>("Open Behavior_Scenario", only.inventory);
    only.inventory->OnLoad();
    // An empty scenario takes 0 s, so one over the longest time has no usable value here and the
    // speed falls back to 1.
    EXPECT_FLOAT_EQ(only.inventory->GetOpenSpeed(), 1.0f);
}

// Two moves compete for the bar's position. The one collected last decides where the bar stands
// and must also be the one that turns a drag into progress, or the bar would not follow the
// pointer.
TEST(InvOpenBehavior, TheLastMoveBehaviourLeadsTheDrag)
{
    SMovingBar m;
    auto second = m.bar.h.Make<CInvOpenBehaviorMove>("Open Behavior_Second", m.bar.inventory);
    Edit(*second, "Start", "0:300");
    Edit(*second, "End", "0:200");
    Edit(*second, "Linear", "1");
    m.bar.inventory->OnLoad();
    SDragGestureEventInfo start = DragAt(0.0f, 300.0f);
    m.bar.inventory->RemoteDragStart(&start, nullptr);
    SDragGestureEventInfo update = DragAt(0.0f, 300.0f);
    m.bar.inventory->RemoteDragUpdate(&update, nullptr);
    // 250 is halfway between 300 and 200, so the progress is 0.5. Measured against the first
    // move's range of 700 to 600 the same point would lie beyond the open end.
    SDragGestureEventInfo move = DragAt(0.0f, 250.0f);
    m.bar.inventory->RemoteDragUpdate(&move, nullptr);
    EXPECT_NEAR(m.bar.inventory->GetOpenProgress(), 0.5f, 1e-4f);
    EXPECT_NEAR(m.bar.inventory->GetPositionAbsolute().y, 250.0f, 1e-3f) << "the later one wins the position";
}

TEST(InventorySlideArea, AFlickOpensOrClosesOnlyWhenMostlyVertical)
{
    struct SCase
    {
        float vx;
        float vy;
        int direction;
    };
    // A negative vertical speed is a flick upwards and opens; a positive one closes. The vertical
    // part has to outweigh the horizontal: 100 against 300 passes, while equal parts of 300 do
    // nothing.
    const SCase cases[] = {{0.0f, -300.0f, 1},   {100.0f, -300.0f, 1}, {300.0f, -300.0f, 0},
                           {-300.0f, 300.0f, 0}, {10.0f, 300.0f, -1},  {300.0f, 0.0f, 0}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.vx) + ", " + std::to_string(c.vy));
        SMovingBar m;
        // The area is given no reference to the bar; it finds the inventory by itself, unlike the
        // grab widget, which needs its Inventory property.
        auto area = m.bar.h.Make<CInventorySlideArea>("Area");
        area->SetWidth(400.0f);
        area->SetHeight(50.0f);
        // Half open, so that a flick in either direction has room to move the bar.
        m.bar.inventory->SetOpenProgress(0.5f);
        SDragGestureEventInfo flick;
        flick.type = GESTURE_FLICK;
        flick.position = vec2{100.0f, 20.0f};
        // For a flick the offset field carries the speed, and the position above only has to lie
        // inside the area.
        flick.offset = vec2{c.vx, c.vy};
        area->OnInputGestureRecognized(nullptr, &flick);
        // The velocity counts only while the bar is moving; a resting bar is taken as 0. The next
        // line reduces it to the sign used in the table.
        const float velocity = m.bar.inventory->IsMoving() ? m.bar.inventory->GetVelocity() : 0.0f;
        EXPECT_EQ(velocity > 0.0f ? 1 : velocity < 0.0f ? -1 : 0, c.direction);
    }
}

TEST(InventorySlideArea, ATapOnTheAreaOpensTheBar)
{
    SMovingBar m;
    auto area = m.bar.h.Make<CInventorySlideArea>("Area");
    area->SetWidth(400.0f);
    area->SetHeight(50.0f);
    // The area is 400 wide, so x 500 misses it and must leave the bar at rest. The second tap at x
    // 100 hits.
    area->OnInputTap(nullptr, vec2{500.0f, 20.0f});
    EXPECT_FALSE(m.bar.inventory->IsMoving()) << "outside the area";
    area->OnInputTap(nullptr, vec2{100.0f, 20.0f});
    EXPECT_TRUE(m.bar.inventory->IsMoving());
    EXPECT_TRUE(m.bar.inventory->IsCountdownArmed()) << "a timed open";
}

TEST(InventoryGrabWidget, AClickClosesABarAtLeastHalfOpenAndOpensAnyOther)
{
    struct SCase
    {
        float progress;
        bool closes;
    };
    // Half is counted as open here: 0.5 closes and 0.49 opens. The ends go the only way they can.
    const SCase cases[] = {{0.5f, true}, {0.49f, false}, {1.0f, true}, {0.0f, false}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.progress);
        SMovingBar m;
        auto handle = m.bar.h.Make<CInventoryGrabWidget>("Handle");
        // The link must be set before the handle's OnLoad, after which its clicks reach the bar.
        Edit(*handle, "Inventory", Ref(*m.bar.inventory));
        handle->OnLoad();
        m.bar.inventory->SetOpenProgress(c.progress);
        handle->FireClickEvents(CLICK_LEFT, vec2{0.0f, 0.0f});
        EXPECT_TRUE(m.bar.inventory->IsMoving());
        EXPECT_EQ(m.bar.inventory->GetVelocity() < 0.0f, c.closes);
    }
}

TEST(InventoryGrabWidget, ADragOnTheHandleMovesTheBarAndANamelessHandleDoesNothing)
{
    SMovingBar m;
    auto handle = m.bar.h.Make<CInventoryGrabWidget>("Handle");
    Edit(*handle, "Inventory", Ref(*m.bar.inventory));
    handle->OnLoad();
    std::set<int32_t> gestures;
    handle->GetExpectedGestures(gestures);
    // The handle asks for exactly these two gestures: the tap for its click and the drag for
    // pulling the bar.
    EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_TAP, GESTURE_DRAG}));
    SDragGestureEventInfo start = DragAt(0.0f, 700.0f);
    handle->DragStart(start);
    SDragGestureEventInfo update = DragAt(0.0f, 700.0f);
    handle->DragUpdate(update);
    // The pointer has gone from 700 to 620, 80 of the 100 between closed and open, so the progress
    // is 0.8.
    SDragGestureEventInfo move = DragAt(0.0f, 620.0f);
    handle->DragUpdate(move);
    EXPECT_NEAR(m.bar.inventory->GetOpenProgress(), 0.8f, 1e-4f);
    // A cancelled drag settles like a released one. At 0.8 the bar is past the half and goes on
    // opening.
    handle->DragCancel(move);
    EXPECT_GT(m.bar.inventory->GetVelocity(), 0.0f) << "a cancel ends the drag as its end does";

    auto nameless = m.bar.h.Make<CInventoryGrabWidget>("Nameless");
    nameless->OnLoad();
    // Also stops the motion left from the cancelled drag, so a moving bar at the end could only
    // come from the handle without a link.
    m.bar.inventory->SetOpenProgress(0.0f);
    nameless->FireClickEvents(CLICK_LEFT, vec2{0.0f, 0.0f});
    nameless->DragStart(start);
    EXPECT_FALSE(m.bar.inventory->IsMoving());
}

// Mode 0 is the inventory mode. Any change away from it hides the bar fully, and only the return
// to it reverts that; going from mode 2 to mode 1 keeps it hidden.
TEST(HudMode, OnlyTheInventoryModeShowsTheBar)
{
    SMovingBar m;
    auto hud = m.bar.h.Make<CHUD>("HUD");
    auto fullHide = m.bar.h.Make<CScenario>("FullHide");
    Edit(*m.bar.inventory, "Full Hide effect scenario", Ref(*fullHide));
    m.bar.inventory->Open();
    m.Run(1.5f);
    EXPECT_EQ(hud->GetHUDMode(), CHUD::kInventoryMode);
    // Selecting the current mode succeeds but must not touch the open bar.
    EXPECT_TRUE(hud->SetHUDMode(0, false));
    EXPECT_FALSE(m.bar.inventory->IsInventoryHidden()) << "the current mode changes nothing";

    EXPECT_TRUE(hud->SetHUDMode(2, false));
    EXPECT_TRUE(m.bar.inventory->IsInventoryHidden());
    EXPECT_LT(m.bar.inventory->GetVelocity(), 0.0f) << "a forced close";
    EXPECT_TRUE(hud->SetHUDMode(1, false));
    EXPECT_TRUE(m.bar.inventory->IsInventoryHidden());
    EXPECT_TRUE(hud->SetHUDMode(0, false));
    EXPECT_FALSE(m.bar.inventory->IsInventoryHidden());

    CCapturedLog log;
    // An unknown mode is refused with false and a log line, and the mode in force stays selected.
    EXPECT_FALSE(hud->SetHUDMode(7, false));
    EXPECT_TRUE(log.HasLine("Can't select HUD mode manager for 7 HUD type"));
    EXPECT_EQ(hud->GetHUDMode(), CHUD::kInventoryMode);
}
} // namespace Tovra::Test
