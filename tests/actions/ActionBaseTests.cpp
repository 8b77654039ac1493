// Firing one action: conditions, the game-progression rules in play and in the dry run, the owner search,
// nesting, entries destroyed during a walk and an action that destroys itself.

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Actions/CCustomAction.h"
#include "core/Source/GameObjects/Actions/CGroupAction.h"
#include "core/Source/GameObjects/Actions/CIfElseAction.h"
#include "core/Source/GameObjects/Actions/CTriggerAction.h"
#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/actions/ActionsTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
// The player's files go to the test's own folder, as in every program of the action tests.
const auto* const g_ActionsEnvironment = AddGameEnvironment({.m_ScratchUserData = true});
} // namespace

// The probe's own answer stays true in this test, so a false from FireAction can only come from
// its conditions; the firing count checks as well that a refused action never started its work.
TEST(ActionBase, ConditionsGateTheActionInBothModesOfAllMustHold)
{
    struct SCase
    {
        const char* what;
        bool all;
        std::vector<bool> answers;
        bool addNonCondition;
        bool fires;
    };
    // An entry that is not a condition gives no answer, yet it still makes the list non-empty.
    // When all must hold, nothing refuses and the action fires. When any is enough, nobody says
    // yes and the action is refused, whereas a really empty list lets it fire in both modes.
    const SCase cases[] = {
        {"no conditions, all", true, {}, false, true},
        {"no conditions, any", false, {}, false, true},
        {"all hold", true, {true, true}, false, true},
        {"one fails, all", true, {true, false}, false, false},
        {"one holds, any", false, {false, true}, false, true},
        {"none holds, any", false, {false, false}, false, false},
        {"only a non-condition, all", true, {}, true, true},
        {"only a non-condition, any", false, {}, true, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        SActionsHierarchy h;
        auto action = h.Make<CActionsProbe>("Action");
        action->SetAllRequired(c.all);
        // The number makes each child's name its own: two answers become "Conditions_1" and
        // "Conditions_2".
        int n = 0;
        for (bool answer : c.answers)
            h.Add<CActionsCondition>(action, "Conditions", std::to_string(++n))->m_Answer = answer;
        if (c.addNonCondition)
            h.Add<CActionsProbe>(action, "Conditions", "NotACondition");
        EXPECT_EQ(action->FireAction(), c.fires);
        EXPECT_EQ(action->m_Fired, c.fires ? 1 : 0);
    }
}

TEST(ActionBase, DryRunCountsByConditionStatusAndOwnAnswer)
{
    // The dry-run mode and the progress flag are static in CActionLogic, so they outlive a test.
    // The guard clears them on entry and on exit, which keeps tests independent of the order they
    // run in.
    SDryRunReset reset;
    struct SCase
    {
        uint32_t status;
        bool own;
        bool counts;
    };
    // Status is a pair of bits gathered from the conditions. With 0 the action's own answer
    // decides; 1 makes it count even when it says no, as in {1, false, true}; 2 stops it from
    // counting even when it says yes. 3 holds both bits at once, a contradiction, which is logged
    // and does not count.
    const SCase cases[] = {
        {0, false, false}, {0, true, true}, {1, false, true}, {1, true, true},
        {2, false, false}, {2, true, false}, {3, false, false}, {3, true, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "status " << c.status << " own " << c.own);
        SActionsHierarchy h;
        auto action = h.Make<CActionsProbe>("Gate");
        action->m_Progress = c.own;
        auto first = h.Add<CActionsCondition>(action, "Conditions", "A");
        auto second = h.Add<CActionsCondition>(action, "Conditions", "B");
        // The bits are split over two conditions so that the action has to combine them: for
        // status 3, A reports 1 and B reports 2, and neither alone is invalid.
        first->m_Status = c.status & 1;
        second->m_Status = c.status & 2;
        CCapturedLog log;
        CActionLogic::SetFakeFireMode(true);
        // Each row starts with the flag cleared, so that what is read below is this action's
        // verdict and not the one of the row before.
        CActionLogic::ResetFakeFireState();
        EXPECT_TRUE(action->FireAction());
        EXPECT_EQ(CActionLogic::WasGameProgressionActionFired(), c.counts);
        EXPECT_EQ(action->m_Fired, 0) << "a dry run never does the work";
        // An action that counts as progress only raises the flag; DoFakeFireAction is called just
        // for those that do not count.
        EXPECT_EQ(action->m_DryRuns, c.counts ? 0 : 1);
        const std::string invalid = "Action '" + action->GetPath() + "' has invalid condition gpa status (0x03)";
        EXPECT_EQ(log.CountLine(invalid), c.status == 3 ? 1 : 0);
        CActionLogic::SetFakeFireMode(false);
    }
}

TEST(ActionBase, OnceProgressIsFoundLaterActionsOfTheWalkAnswerTrueUnrun)
{
    SDryRunReset reset;
    SActionsHierarchy h;
    auto holder = h.Make<CActionsEventHolder>("Holder");
    auto first = h.Probe(holder, "OnClick", "1");
    auto progress = h.Probe(holder, "OnClick", "2");
    auto later = h.Probe(holder, "OnClick", "3");
    auto group = h.Add<CGroupAction>(holder, "OnClick", "4");
    auto nested = h.Probe(group, "Actions", "Nested");
    progress->m_Progress = true;
    // A false answer from the first entry neither ends the walk, since the progress entry after it
    // is still reached, nor makes the whole list answer false.
    first->m_Answer = false;
    CActionLogic::SetFakeFireMode(true);
    EXPECT_TRUE(holder->FireActions("OnClick"));
    EXPECT_TRUE(CActionLogic::WasGameProgressionActionFired());
    EXPECT_EQ(first->m_DryRuns, 1);
    // These stay at zero although both entries answer true: once the flag is up there is nothing
    // more to find, and a probe inside a later group is not reached either.
    EXPECT_EQ(later->m_DryRuns, 0);
    EXPECT_EQ(nested->m_DryRuns, 0);
}

TEST(ActionBase, InPlayOnlyUseEventsSetTheFlagAlsoWhenNested)
{
    SDryRunReset reset;
    struct SCase
    {
        const char* event;
        const char* nesting;
        bool sets;
    };
    // The event name has to match exactly, including case, so "OnUseX" and "onuse" do not set the
    // flag. For nested actions the event that began the chain decides: a probe in a custom
    // action's "OnTrigger" list counts when an "OnUse" list triggered it, while one in a group
    // under "OnClick" does not.
    const SCase cases[] = {
        {"OnUse", "direct", true},       {"OnUseItem", "direct", true}, {"OnUse", "group", true},
        {"OnUseItem", "ifelse", true},   {"OnUse", "custom", true},     {"OnUseX", "direct", false},
        {"onuse", "direct", false},      {"OnClick", "direct", false},  {"OnClick", "group", false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.event) + " " + c.nesting);
        CActionLogic::ResetFakeFireState();
        SActionsHierarchy h;
        auto holder = h.Make<CActionsEventHolder>("Holder");
        std::shared_ptr<CActionsProbe> probe;
        const std::string nesting = c.nesting;
        if (nesting == "direct")
            probe = h.Probe(holder, c.event);
        else if (nesting == "group")
            probe = h.Probe(h.Add<CGroupAction>(holder, c.event, "Group"), "Actions");
        else if (nesting == "ifelse")
            probe = h.Probe(h.Add<CIfElseAction>(holder, c.event, "Branch"), "On True Actions");
        else
        {
            // Here the probe is not below the holder at all; only the trigger links them, so the
            // outer event has to be carried over the jump to another object.
            auto custom = h.Make<CCustomAction>("Custom");
            probe = h.Probe(custom, "OnTrigger");
            h.Add<CTriggerAction>(holder, c.event, "Trigger")->SetCustomAction(custom);
        }
        probe->m_Progress = true;
        EXPECT_TRUE(holder->FireActions(c.event));
        // In play the flag is raised in addition to the work, whereas a dry run raises it in place
        // of the work.
        EXPECT_EQ(probe->m_Fired, 1);
        EXPECT_EQ(CActionLogic::WasGameProgressionActionFired(), c.sets);
    }
}

TEST(ActionBase, FindOwnerStopsAtTheFirstLogicObjectOrAnyOtherWidget)
{
    SActionsHierarchy h;
    auto game = h.Make<CGameObject>("Game");
    auto direct = h.Make<CActionsProbe>("Direct", game);
    // A widget that is no logic object ends the search with null, even though a game object stands
    // right above it.
    auto plain = h.Make<CWidget>("Plain", game);
    auto underWidget = h.Make<CActionsProbe>("UnderWidget", plain);
    auto node = h.Make<CHierarchyObject>("Node", game);
    auto underNode = h.Make<CActionsProbe>("UnderNode", node);
    auto loose = h.Make<CActionsProbe>("Loose");
    EXPECT_EQ(direct->FindOwner(), game);
    EXPECT_EQ(underNode->FindOwner(), game) << "plain nodes are passed";
    EXPECT_EQ(underWidget->FindOwner(), nullptr);
    EXPECT_EQ(loose->FindOwner(), nullptr);

    // An empty reference means that no target was chosen, so the owner stands in for it; without
    // an owner the result is null.
    EXPECT_EQ(direct->GetTargetOrOwner(reference_ptr<CWidget>()), game);
    EXPECT_EQ(loose->GetTargetOrOwner(reference_ptr<CWidget>()), nullptr);
    reference_ptr<CWidget> gone(plain);
    h->DestroyObject(plain->GetGuid());
    // The test's own pointer has to go too, or it would keep the widget alive after the hierarchy
    // has dropped it.
    plain.reset();
    EXPECT_EQ(direct->GetTargetOrOwner(gone), nullptr) << "a reference to an object that is gone does not fall back";
    EXPECT_EQ(direct->GetTargetOrOwner(reference_ptr<CGameObject>(gone)), game)
        << "the typed form falls back to the owner";
}

TEST(ActionBase, CyclesAreCutAtTheNestingLimitWithOneErrorLine)
{
    SActionsHierarchy h;
    auto custom = h.Make<CCustomAction>("Loop");
    // The trigger sits in the list of the very custom action it fires, so each firing starts
    // another one inside itself. Without a limit on the nesting this would recurse until the stack
    // ran out.
    auto trigger = h.Add<CTriggerAction>(custom, "OnTrigger", "Again");
    trigger->SetCustomAction(custom);
    CCapturedLog log;
    EXPECT_FALSE(trigger->FireAction());
    EXPECT_EQ(log.Count("Action '"), 1);
    // One error in all: the levels that unwind after the cut add no lines of their own.
    EXPECT_EQ(log.CountLetter('e'), 1);

    // The depth is given back: a later firing runs normally.
    auto plain = h.Make<CActionsProbe>("After");
    EXPECT_TRUE(plain->FireAction());
}

TEST(ActionBase, AnEntryDestroyedEarlierInTheWalkDoesNotFire)
{
    SActionsHierarchy h;
    auto holder = h.Make<CActionsEventHolder>("Holder");
    auto destroyer = h.Add<CActionsDestroyer>(holder, "OnClick", "1");
    auto second = h.Probe(holder, "OnClick", "2");
    auto third = h.Probe(holder, "OnClick", "3");
    // The test still holds the second probe, so it is alive when the walk comes to it. The walk
    // therefore cannot rely on the pointer alone to skip it, and it must still reach the third
    // entry after the list has changed under it.
    destroyer->m_Victim = second;
    EXPECT_TRUE(holder->FireActions("OnClick"));
    EXPECT_EQ(second->m_Fired, 0);
    EXPECT_EQ(third->m_Fired, 1);
}

TEST(ActionBase, AnActionThatDestroysItselfLivesUntilItsFiringEnds)
{
    // Fired by its list or on its own, with no other reference left to it: the destroyer counts after the
    // hierarchy let it go, which the sanitizer reports unless the firing holds it.
    for (const bool fromList : {true, false})
    {
        SCOPED_TRACE(fromList ? "by its list" : "on its own");
        SActionsHierarchy h;
        auto holder = h.Make<CActionsEventHolder>("Holder");
        std::weak_ptr<CActionsDestroyer> watch;
        CActionsDestroyer* destroyer = nullptr;
        {
            // The strong pointer ends with this block, before the firing. The raw pointer and the
            // weak one own nothing, and m_Victim is weak as well, so the action does not keep
            // itself alive.
            auto made = h.Add<CActionsDestroyer>(holder, "OnClick", "1");
            made->m_Victim = made;
            watch = made;
            destroyer = made.get();
        }
        EXPECT_TRUE(fromList ? holder->FireActions("OnClick") : destroyer->FireAction());
        // The hold taken for the firing must end with it; a reference kept any longer would show
        // up here.
        EXPECT_TRUE(watch.expired());
    }
}

TEST(ActionBase, AScopedDryRunGivesBackTheModeItFound)
{
    SDryRunReset reset;
    {
        CActionLogic::CFakeFireScope outer;
        EXPECT_TRUE(CActionLogic::IsFakeFireMode());
        {
            // The end of the nested scope restores the mode it found instead of switching it off.
            // Otherwise the rest of the outer dry run would fire its actions for real.
            CActionLogic::CFakeFireScope nested;
        }
        EXPECT_TRUE(CActionLogic::IsFakeFireMode()) << "a nested caller does not end the outer dry run";
    }
    EXPECT_FALSE(CActionLogic::IsFakeFireMode());
}

// The pointer never finds anything inside an action: a widget kept in an action's list is not under it,
// while the same widget beside the action is.
TEST(ActionBase, NothingInsideAnActionIsUnderThePointer)
{
    SActionsHierarchy h(false);
    auto holder = h.Make<CActionsEventHolder>("Holder");
    auto group = h.Add<CGroupAction>(holder, "OnClick", "Group");
    // The first pass puts the panel inside the group, the second beside it under the holder. The
    // group must find nothing in either.
    for (const std::shared_ptr<CHierarchyObject>& parent : std::vector<std::shared_ptr<CHierarchyObject>>{group, holder})
    {
        auto panel = h.Make<CPanel>("Panel", parent);
        panel->SetWidth(100.0f);
        panel->SetHeight(100.0f);
        bool hit = false;
        std::shared_ptr<CHierarchyObject> found = group->HitTestChildren(vec2{50.0f, 50.0f}, true, hit);
        EXPECT_FALSE(hit);
        EXPECT_FALSE(found);
        if (parent == holder)
        {
            found = holder->HitTestChildren(vec2{50.0f, 50.0f}, true, hit);
            // The panel of the first pass is still inside the group and covers the same point, so
            // comparing pointers also shows that the holder's search did not return that one.
            EXPECT_EQ(found, panel) << "beside the action it is found";
        }
    }
}
} // namespace Tovra::Test
