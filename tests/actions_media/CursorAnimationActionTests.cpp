// The cut-in at the pointer and the multi-flight action.

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Actions/CCursorAnimationActions.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/Objects/CMultiFlight.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/actions_media/MediaTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// A cut-in action aimed at a scenario of one second, with cursor and input services to watch and a
// button that stands for the rest of the screen.
struct SCutIn
{
    SCutIn()
    {
        m_Scenario = MakeTimedScenario(m_H, "Scenario", 1.0f);
        m_Action = m_H.Make<CPlayCursorAnimationAction>("CutIn");
        EditFieldText(*m_Action, "Target", GuidText(*m_Scenario));
        m_Button = m_H.Make<CWidget>("Button");
    }
    // Runs the scenario past its end, which raises "OnEnd".
    void Finish() { m_Scenario->Update(1.5f); }

    SActionsHierarchy m_H;
    SCursorAndInput m_Services;
    std::shared_ptr<CScenario> m_Scenario;
    std::shared_ptr<CPlayCursorAnimationAction> m_Action;
    std::shared_ptr<CWidget> m_Button;
};

// Asks whether the action's request is present at all, not what its value is: ending a cut-in has
// to remove the entry.
bool CursorHidden(const SCutIn& cutIn)
{
    return cutIn.m_Services.m_Cursor->m_Hidden.contains(CPlayCursorAnimationAction::kCursorRequest);
}
} // namespace

// Firing changes the cursor, the input, the following widget and the layers together, and the
// scenario's end has to undo all of them.
TEST(CursorAnimation, ACutInHidesTheCursorBlocksTheScreenAndLiftsObjectsUntilItsEnd)
{
    SCutIn c;
    auto follower = c.m_H.Make<CWidget>("Follower");
    follower->SetVisible(false);
    auto low = c.m_H.Make<CHierarchyObject2D>("Low");
    auto high = c.m_H.Make<CHierarchyObject2D>("High");
    auto gone = c.m_H.Make<CHierarchyObject2D>("Gone");
    // The two layers differ on purpose. Both go to 12 during the cut-in, and each must come back
    // to its own value, 3 and 5.
    low->SetLayer(3);
    high->SetLayer(5);
    EditFieldText(*c.m_Action, "Cursor Following widget", GuidText(*follower));
    c.m_Action->AddAffectedObject(low);
    c.m_Action->AddAffectedObject(gone);
    c.m_Action->AddAffectedObject(high);
    // The destroyed object sits between the other two in the list. The action must pass over it
    // and still lift "High" behind it.
    c.m_H->DestroyObject(gone->GetGuid());
    // Input reaches the button before the cut-in, so the refusal below is the action's doing.
    ASSERT_TRUE(c.m_Services.Allows(*c.m_Button));

    ASSERT_TRUE(c.m_Action->FireAction());
    EXPECT_TRUE(c.m_Action->IsPlaying());
    EXPECT_TRUE(CursorHidden(c));
    // The index operator would add a missing key to the map, so presence is checked on the line
    // before and only the value here.
    EXPECT_TRUE(c.m_Services.m_Cursor->m_Hidden[CPlayCursorAnimationAction::kCursorRequest]);
    EXPECT_FALSE(c.m_Services.Allows(*c.m_Button));
    EXPECT_TRUE(follower->IsVisibleLocal());
    EXPECT_EQ(low->GetLayer(), 12);
    EXPECT_EQ(high->GetLayer(), 12);
    // The refused firing must not save the state again: it would record layer 12 as the one to go
    // back to.
    EXPECT_FALSE(c.m_Action->FireAction()) << "a second firing while it plays";

    // Update passes the end at 1 second, and the "OnEnd" event is what makes the action restore
    // everything.
    c.Finish();
    EXPECT_FALSE(c.m_Action->IsPlaying());
    EXPECT_FALSE(CursorHidden(c));
    EXPECT_TRUE(c.m_Services.Allows(*c.m_Button));
    EXPECT_FALSE(follower->IsVisibleLocal());
    EXPECT_EQ(low->GetLayer(), 3);
    EXPECT_EQ(high->GetLayer(), 5);

    // The connection made by the first firing serves the next cut-in, without a second one.
    ASSERT_TRUE(c.m_Action->FireAction());
    std::shared_ptr<CTrigger> end = c.m_Scenario->FindTrigger("OnEnd");
    ASSERT_NE(end, nullptr);
    c.Finish();
    EXPECT_FALSE(CursorHidden(c));
}

// While the cut-in plays the drag icon is hidden and the item stays in the hand. At the end the
// saved grab mode and a possible pending drag decide whether the hand lets it go.
TEST(CursorAnimation, AHeldItemInGrabModeZeroOrTwoGoesBackAtTheEnd)
{
    struct SCase
    {
        int32_t mode;
        bool pending;
        bool returned;
    };
    // Modes 0 and 2 give the item back, 1 and 3 keep it. The last row repeats mode 0 with a drag
    // under way, and there the item is kept.
    const SCase cases[] = {
        {0, false, true}, {2, false, true}, {1, false, false}, {3, false, false}, {0, true, false},
    };
    for (const SCase& k : cases)
    {
        SCOPED_TRACE("grab mode " + std::to_string(k.mode) + (k.pending ? " pending" : ""));
        SCutIn c;
        auto inventory = c.m_H.Make<CInventory>("Inventory");
        auto item = c.m_H.Make<CItem>("Item");
        auto source = c.m_H.Make<CWidget>("Source");
        if (k.pending)
        {
            // A drag that started on a widget without an item in it: the inventory counts as dragging.
            SDragGestureEventInfo drag;
            inventory->ItemDragStart(drag, source, item);
        }
        inventory->SetSelectedItem(item);
        // The icon is made and shown before the firing, so the action has something to hide and
        // later to bring back.
        std::shared_ptr<CPanel> icon = inventory->CreateDragIcon();
        ASSERT_NE(icon, nullptr);
        icon->Show();
        inventory->SetHoldMode(k.mode);
        // With this switch on, the player cannot drop the item until the cut-in ends.
        EditFieldText(*c.m_Action, "Block Item Drop", "1");

        ASSERT_TRUE(c.m_Action->FireAction());
        EXPECT_FALSE(icon->IsVisibleLocal());
        EXPECT_TRUE(inventory->IsKeepItemAfterUse()) << "the starting click keeps the item";
        EXPECT_FALSE(inventory->IsPlayerCanDropItem());
        EXPECT_EQ(c.m_Action->GetSavedGrabMode(), k.mode);
        EXPECT_EQ(inventory->IsDragging(), k.pending);

        c.Finish();
        EXPECT_TRUE(inventory->IsPlayerCanDropItem());
        EXPECT_EQ(icon->IsVisibleLocal(), !k.returned) << "shown again, unless the hand let the item go";
        EXPECT_EQ(inventory->GetSelectedItem() == nullptr, k.returned);
        // The saved mode is cleared only when the item was returned: mode 2 ends as kNoGrabMode,
        // while mode 1 is still stored as 1.
        EXPECT_EQ(c.m_Action->GetSavedGrabMode(), k.returned ? CPlayCursorAnimationAction::kNoGrabMode : k.mode);
    }
}

// The normal state is shared by all item widgets and not tied to one of them. The cut-in switches
// it off, and a dragged widget follows it at its next update.
TEST(CursorAnimation, ADraggedItemWidgetHidesItsAppearanceWhileACutInPlays)
{
    SCutIn c;
    auto widget = c.m_H.Make<CItemV2Widget>("Key");
    auto look = c.m_H.Make<CItemV2Appearance>("Look", widget);
    widget->SetAppearance(look);
    widget->SetDragging(true);
    // An update of zero length lets the widget apply its new state without any time passing. It is
    // repeated after each change of state below.
    widget->Update(0.0f);
    ASSERT_TRUE(IsItemV2WidgetsNormalState());
    EXPECT_TRUE(look->IsVisibleLocal()) << "carried, the widget shows the item";

    ASSERT_TRUE(c.m_Action->FireAction());
    EXPECT_FALSE(IsItemV2WidgetsNormalState());
    widget->Update(0.0f);
    EXPECT_FALSE(look->IsVisibleLocal()) << "the cut-in at the pointer stands for the item";

    c.Finish();
    EXPECT_TRUE(IsItemV2WidgetsNormalState());
    widget->Update(0.0f);
    EXPECT_TRUE(look->IsVisibleLocal());

    // Put down, it shows unless its appearance is switched off.
    widget->SetDragging(false);
    widget->Update(0.0f);
    EXPECT_TRUE(look->IsVisibleLocal());
    widget->SetAppearanceVisible(false);
    // This switch takes effect at once, with no update in between.
    EXPECT_FALSE(look->IsVisibleLocal());

    // Leaving the location mid cut-in gives the widgets back their normal state too.
    ASSERT_TRUE(c.m_Action->FireAction());
    c.m_Action->LeaveLocation();
    EXPECT_TRUE(IsItemV2WidgetsNormalState());
}

// A cut-in can also end without "OnEnd". Leaving the location or destroying the action must free
// the cursor and the input as well, or the player would be locked out.
TEST(CursorAnimation, LeavingOrDestroyingUndoesACutInAndALoadedOneIsNotPlaying)
{
    {
        SCutIn c;
        ASSERT_TRUE(c.m_Action->FireAction());
        c.m_Action->LeaveLocation();
        EXPECT_FALSE(c.m_Action->IsPlaying());
        EXPECT_FALSE(CursorHidden(c));
        EXPECT_TRUE(c.m_Services.Allows(*c.m_Button));

        // The action can fire again after leaving, so the destruction below also meets a cut-in
        // that is under way.
        ASSERT_TRUE(c.m_Action->FireAction());
        c.m_H->DestroyObject(c.m_Action->GetGuid());
        EXPECT_FALSE(CursorHidden(c));
        EXPECT_TRUE(c.m_Services.Allows(*c.m_Button));
    }
    // A game saved while the cut-in played keeps the field; the loaded action starts idle and plays again.
    SActionsHierarchy h;
    SCursorAndInput services;
    // Loads an action whose saved field says that it is playing, although no scenario runs for it.
    // If the field were believed, every later firing would be refused as a second one.
    h.Load(Obj("Saved", "CPlayCursorAnimationAction", Prop("Playing", "1")));
    auto loaded = FindObjectNamed<CPlayCursorAnimationAction>(*h.m_Hierarchy, "Saved");
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->IsPlaying());
    auto scenario = MakeTimedScenario(h, "Scenario", 1.0f);
    EditFieldText(*loaded, "Target", GuidText(*scenario));
    EXPECT_TRUE(loaded->FireAction());
    // The new firing must make its own cursor request, since none came with the loaded field.
    EXPECT_TRUE(services.m_Cursor->m_Hidden[CPlayCursorAnimationAction::kCursorRequest]);
}

// The dry run follows the target's events but leaves the cursor, the input state and the item
// widgets alone.
TEST(CursorAnimation, ADryRunStartsNothingAndAnswersTrue)
{
    SCutIn c;
    auto onEnd = c.m_H.Probe(c.m_Scenario, "OnEnd");
    auto panel = c.m_H.Make<CPanel>("Panel");
    auto onPanel = c.m_H.Make<CPlayCursorAnimationAction>("OnPanel");
    EditFieldText(*onPanel, "Target", GuidText(*panel));
    auto empty = c.m_H.Make<CPlayCursorAnimationAction>("Empty");
    SDryRunReset reset;
    CActionLogic::SetFakeFireMode(true);
    EXPECT_TRUE(c.m_Action->FireAction());
    // The dry run reaches the actions at the scenario's end, although the scenario never plays.
    EXPECT_EQ(onEnd->m_DryRuns, 1);
    EXPECT_FALSE(c.m_Scenario->IsPlaying());
    // A panel is accepted as a target too, and it is not set in motion either.
    EXPECT_TRUE(onPanel->FireAction());
    EXPECT_FALSE(panel->IsPlaying());
    // Without a target even the dry run answers false.
    EXPECT_FALSE(empty->FireAction());
    EXPECT_FALSE(CursorHidden(c));
    EXPECT_FALSE(c.m_Action->IsPlaying());
    EXPECT_TRUE(IsItemV2WidgetsNormalState());
}

// The named flight is only a template. Each firing puts a copy under the root and sends it through
// the reference points that are still alive.
TEST(MultiFlightAction, EachFiringFliesANewCopyThroughThePointsThatStillExist)
{
    SActionsHierarchy h;
    auto root = h.Make<CHierarchyObject2D>("FlightRoot");
    auto flight = h.Make<CMultiFlight>("Template");
    auto a = h.Make<CHierarchyObject2D>("A");
    auto b = h.Make<CHierarchyObject2D>("B");
    auto c = h.Make<CHierarchyObject2D>("C");
    auto action = h.Make<CInvokeMultiFlightAction>("Invoke");
    CCapturedLog log;
    // The flight is checked before the root, and each missing link has its own message. The links
    // are set one at a time so that each check is reached.
    EXPECT_FALSE(action->FireAction());
    EXPECT_TRUE(log.HasLine("MultiFlight not set in action " + action->GetPath() + "!"));
    EditFieldText(*action, "MultiFlight", GuidText(*flight));
    EXPECT_FALSE(action->FireAction());
    EXPECT_TRUE(log.HasLine("Flight Root not set in action " + action->GetPath() + "!"));
    EditFieldText(*action, "Flight Root", GuidText(*root));
    for (const auto& point : {a, b, c})
        action->AddReferencePoint(point);
    // The point is destroyed after it was added, so the action still lists three points when only
    // two can be used.
    h->DestroyObject(b->GetGuid());

    EXPECT_TRUE(action->FireAction());
    ASSERT_EQ(root->GetChildCount(), 1u);
    auto copy = DynamicCast<CMultiFlight>(root->GetChild(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, flight);
    // A copy may already be through its flight when the firing returns, so either state shows that
    // it was launched.
    EXPECT_TRUE(copy->IsStarted() || copy->IsFinished());
    EXPECT_EQ(copy->GetReferencePositions().size(), 2u);
    // The template must stay idle, since later firings copy it again.
    EXPECT_FALSE(flight->IsStarted());
    EXPECT_TRUE(action->FireAction());
    // Asks only for at least one child, so the check holds whether or not the first copy is still
    // under the root.
    EXPECT_GE(root->GetChildCount(), 1u);

    // Only A is left. A flight needs at least two points, so the action refuses and logs how many
    // it found.
    h->DestroyObject(c->GetGuid());
    EXPECT_FALSE(action->FireAction());
    EXPECT_TRUE(log.HasLine("Only 1 reference points set in action " + action->GetPath() + "!"));
}
} // namespace Tovra::Test
