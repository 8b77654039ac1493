// Groups, branches, random picks, delays, switches and custom actions fired by triggers.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/Actions/CCustomAction.h"
#include "core/Source/GameObjects/Actions/CDelayAction.h"
#include "core/Source/GameObjects/Actions/CGroupAction.h"
#include "core/Source/GameObjects/Actions/CIfElseAction.h"
#include "core/Source/GameObjects/Actions/CRandomAction.h"
#include "core/Source/GameObjects/Actions/CSwitchAction.h"
#include "core/Source/GameObjects/Actions/CTriggerAction.h"
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "tests/actions/ActionsTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// The values are text because they are written through the reflected fields, which also allows
// input such as "nan". The defaults describe a delay that runs once and at once.
struct SDelaySetup
{
    const char* delay = "0";
    bool looped = false;
    const char* replays = "0";
    const char* interval = "0";
};

// The name is used as given, without the list prefix that Add puts in front. A delay meant as a
// list entry needs its full name, for example "OnTrigger_Delay".
std::shared_ptr<CDelayAction> MakeDelay(SActionsHierarchy& h, const SDelaySetup& setup,
                                        const std::shared_ptr<CHierarchyObject>& parent = nullptr,
                                        const std::string& name = "Delay")
{
    auto delay = h.Make<CDelayAction>(name, parent);
    EditFieldText(*delay, "Delay", setup.delay);
    EditFieldText(*delay, "Looped", setup.looped ? "1" : "0");
    EditFieldText(*delay, "Replay number", setup.replays);
    EditFieldText(*delay, "Interval const", setup.interval);
    return delay;
}
} // namespace

TEST(FlowControl, GroupAndBranchAnswerTrueAndPickTheirList)
{
    SActionsHierarchy h;
    auto group = h.Make<CGroupAction>("Group");
    EXPECT_TRUE(group->FireAction()) << "an empty group still answers true";
    auto inner = h.Probe(group, "Actions");
    inner->m_Answer = false;
    EXPECT_TRUE(group->FireAction());
    // The group was fired twice, but the probe did not exist the first time, so it has run once.
    // Its false answer does not change the group's.
    EXPECT_EQ(inner->m_Fired, 2 - 1);

    auto branch = h.Make<CIfElseAction>("Branch");
    auto onTrue = h.Probe(branch, "On True Actions");
    auto onFalse = h.Probe(branch, "On False Actions");
    EXPECT_TRUE(branch->FireAction()) << "no conditions take the true branch";
    // The condition is added between the two firings: the first takes the true list, the second
    // the false one, which leaves each probe at one.
    auto condition = h.Add<CActionsCondition>(branch, "Conditions", "C");
    condition->m_Answer = false;
    EXPECT_TRUE(branch->FireAction()) << "its conditions choose, they do not gate";
    EXPECT_EQ(onTrue->m_Fired, 1);
    EXPECT_EQ(onFalse->m_Fired, 1);
}

TEST(FlowControl, RandomFiresOnePickOrLogsWhenEmpty)
{
    SActionsHierarchy h;
    auto random = h.Make<CRandomAction>("Pick");
    CCapturedLog log;
    EXPECT_FALSE(random->FireAction());
    EXPECT_TRUE(log.HasLine(random->GetPath() + ": There is no random action!"));

    auto only = h.Probe(random, "Actions");
    EXPECT_TRUE(random->FireAction());
    EXPECT_EQ(only->m_Fired, 1);
    h.Add<CActionsCondition>(only, "Conditions", "No")->m_Answer = false;
    EXPECT_FALSE(random->FireAction()) << "a refused pick is not replaced";

    auto second = h.Probe(random, "Actions", "Second");
    // A fixed seed makes the twenty picks the same in each run.
    NiloSrand(7);
    int fired = 0;
    for (int i = 0; i < 20; ++i)
        fired += random->FireAction() ? 1 : 0;
    // The first probe is still refused by its condition, so each true answer must come from the
    // second. A count strictly between 0 and 20 shows that both were picked.
    EXPECT_EQ(fired, second->m_Fired);
    EXPECT_GT(second->m_Fired, 0);
    EXPECT_LT(second->m_Fired, 20);
}

TEST(FlowControl, DelayOfZeroRunsInsideTheFiring)
{
    SActionsHierarchy h;
    auto delay = MakeDelay(h, {});
    auto probe = h.Probe(delay, "Actions");
    EXPECT_TRUE(delay->FireAction());
    EXPECT_EQ(probe->m_Fired, 1);
    EXPECT_FALSE(delay->IsCounting());
}

TEST(FlowControl, LoopedDelayWithTwoReplaysRunsThriceOnceAFrameAfterTheFirst)
{
    SActionsHierarchy h;
    // Replay number 2 means the first run and two more. With no interval the repeats are due at
    // once, yet each waits for its own frame.
    auto delay = MakeDelay(h, {.delay = "0.5", .looped = true, .replays = "2"});
    auto probe = h.Probe(delay, "Actions");
    EXPECT_TRUE(delay->FireAction());
    EXPECT_EQ(probe->m_Fired, 0);
    float left = 0.0f;
    EXPECT_TRUE(delay->IsAnimating(left));
    EXPECT_FLOAT_EQ(left, 0.5f);
    delay->Update(0.25f);
    EXPECT_EQ(probe->m_Fired, 0);
    // 0.25 of the 0.5 seconds is left here, so the first 0.3 step passes the end and makes run 1.
    // The next two frames make runs 2 and 3, and after that the count stays.
    const int expected[] = {1, 2, 3, 3, 3};
    for (int frame = 0; frame < 5; ++frame)
    {
        delay->Update(0.3f);
        EXPECT_EQ(probe->m_Fired, expected[frame]) << "frame " << frame;
    }
    EXPECT_FALSE(delay->IsCounting());
}

TEST(FlowControl, RefiringWhileCountingRunsThePendingRunAndRestarts)
{
    SActionsHierarchy h;
    auto delay = MakeDelay(h, {.delay = "1", .looped = true, .replays = "3", .interval = "1"});
    auto probe = h.Probe(delay, "Actions");
    delay->FireAction();
    delay->Update(1.0f);
    EXPECT_EQ(probe->m_Fired, 1);
    EXPECT_EQ(delay->GetReplaysLeft(), 2);
    // One run is done and two repeats are left, so firing again makes 1 + 2 = 3 runs at once. Then
    // the delay starts over with its full time of 1 second and all 3 replays.
    delay->FireAction();
    EXPECT_EQ(probe->m_Fired, 3) << "the two repeats left run at once";
    EXPECT_TRUE(delay->IsCounting());
    EXPECT_FLOAT_EQ(delay->GetTimeLeftToFire(), 1.0f);
    EXPECT_EQ(delay->GetReplaysLeft(), 3);
}

TEST(FlowControl, FastForwardRunsTheRepeatsLeftOrOnceForAnEndlessLoop)
{
    struct SCase
    {
        const char* replays;
        int runs;
    };
    // Fast-forward runs the number of repeats still left, here 2, and does not add a first run as
    // the frame updates do. Replay number 0 loops without end, so it has no count to work off and
    // runs a single time.
    for (const SCase& c : {SCase{"2", 2}, SCase{"0", 1}})
    {
        SCOPED_TRACE(c.replays);
        SActionsHierarchy h;
        auto delay = MakeDelay(h, {.delay = "5", .looped = true, .replays = c.replays, .interval = "5"});
        auto probe = h.Probe(delay, "Actions");
        delay->FireAction();
        delay->FastForward();
        EXPECT_EQ(probe->m_Fired, c.runs);
        EXPECT_FALSE(delay->IsCounting());
    }
}

TEST(FlowControl, ADelayWhoseListRefiresItKeepsTheNewCountdownInsteadOfRecursing)
{
    SActionsHierarchy h;
    auto custom = h.Make<CCustomAction>("Refire");
    auto delay = MakeDelay(h, {.delay = "1"}, custom, "OnTrigger_Delay");
    auto probe = h.Probe(delay, "Actions");
    // This closes a circle: the custom action's list holds the delay, and the delay's list
    // triggers the custom action again.
    h.Add<CTriggerAction>(delay, "Actions", "Again")->SetCustomAction(custom);
    custom->Fire(false);
    EXPECT_TRUE(delay->IsCounting());
    // The run reaches the delay again through the trigger and starts a new countdown while the old
    // one is just ending. Finishing the old run must not clear that new countdown.
    delay->Update(1.0f);
    EXPECT_EQ(probe->m_Fired, 1);
    EXPECT_TRUE(delay->IsCounting()) << "the countdown its list started is kept";
    EXPECT_FLOAT_EQ(delay->GetTimeLeftToFire(), 1.0f);
    // The pending run fires the delay once more from inside its own list. If that inner firing ran
    // the pending run as well, it would never come to an end.
    delay->FireAction();
    EXPECT_EQ(probe->m_Fired, 2) << "refiring while counting runs the pending run once";
    EXPECT_TRUE(delay->IsCounting());
    delay->Update(1.0f);
    EXPECT_EQ(probe->m_Fired, 3);
}

TEST(FlowControl, NonFiniteDelaysAndIntervalsRunAtOnce)
{
    // NaN compares false with everything and infinity never counts down to zero, so an ordinary
    // countdown would wait forever. The count is read only after one short update, which allows
    // the run to happen inside the firing or in the next frame.
    for (const char* text : {"nan", "inf", "-inf"})
    {
        SCOPED_TRACE(text);
        SActionsHierarchy h;
        auto delay = MakeDelay(h, {.delay = text});
        auto probe = h.Probe(delay, "Actions");
        delay->FireAction();
        delay->Update(0.016f);
        EXPECT_EQ(probe->m_Fired, 1);
    }
}

TEST(FlowControl, TheTwelfthDryRunOfADelayIsTakenForALoop)
{
    SDryRunReset reset;
    SActionsHierarchy h;
    auto delay = MakeDelay(h, {.delay = "3"});
    auto probe = h.Probe(delay, "Actions");
    CCapturedLog log;
    CActionLogic::SetFakeFireMode(true);
    // In a dry run the delay does not wait but walks its list at once, so a list that leads back
    // to the delay would go round without end. Eleven passes are let through, and the twelfth is
    // refused and logged.
    for (int i = 0; i < 11; ++i)
        EXPECT_TRUE(delay->FireAction()) << i;
    EXPECT_FALSE(delay->FireAction());
    EXPECT_EQ(probe->m_DryRuns, 11);
    EXPECT_TRUE(log.HasLine("Infinite loop in CDelayAction! Delay"));
    EXPECT_FALSE(delay->IsCounting()) << "a dry run starts no countdown";
    CActionLogic::ResetFakeFireState();
    EXPECT_TRUE(delay->FireAction()) << "a reset gives the delay its dry runs back";
}

TEST(FlowControl, ACountdownSavedWithTheGameResumesAfterLoading)
{
    SActionsHierarchy h;
    auto delay = MakeDelay(h, {.delay = "2"});
    delay->FireAction();
    delay->Update(0.5f);
    std::string state;
    // The fields are looked up by these names and the map text below uses them again, so renaming
    // one breaks both.
    for (const char* field : {"m_TimeLeftToFire", "m_Counting", "m_ReplaysLeft"})
    {
        std::shared_ptr<IProperty> property = delay->FindProperty(field, "");
        ASSERT_NE(property, nullptr) << field;
        state += property->GetValueText() + ";";
    }
    // 2 - 0.5 leaves 1.5 seconds, still counting, with no replays. These values are exact in
    // binary, so their text can be compared as it is.
    EXPECT_EQ(state, "1.5;1;0;");

    SActionsHierarchy loaded;
    loaded.Load(Obj("Delay", "CDelayAction",
                    Prop("Delay", "2") + Prop("m_TimeLeftToFire", "1.5") + Prop("m_Counting", "1"),
                    Obj("Actions_Probe", "CActionsProbe", "")));
    auto resumed = FindObjectNamed<CDelayAction>(*loaded.m_Hierarchy, "Delay");
    auto probe = FindObjectNamed<CActionsProbe>(*loaded.m_Hierarchy, "Actions_Probe");
    ASSERT_NE(resumed, nullptr);
    ASSERT_NE(probe, nullptr);
    // The updates add up to 1.5 seconds, the time that was saved. Had loading started the delay of
    // 2 afresh, the probe would not have fired by the end.
    resumed->Update(1.0f);
    EXPECT_EQ(probe->m_Fired, 0);
    resumed->Update(0.5f);
    EXPECT_EQ(probe->m_Fired, 1);
}

TEST(FlowControl, TriggerFiresItsCustomActionOnceOnlyOnceWithADryRunBetween)
{
    SDryRunReset reset;
    SActionsHierarchy h;
    auto custom = h.Make<CCustomAction>("Once");
    EditFieldText(*custom, "Only Once", "1");
    auto probe = h.Probe(custom, "OnTrigger");
    auto trigger = h.Make<CTriggerAction>("Trigger");
    trigger->SetCustomAction(custom);
    EXPECT_TRUE(trigger->FireAction());
    {
        // The custom action is already used up here. The dry run must neither run its probe again
        // nor make it ready for another firing.
        CActionLogic::CFakeFireScope dryRun;
        trigger->FireAction();
    }
    EXPECT_FALSE(trigger->FireAction());
    EXPECT_EQ(probe->m_Fired, 1);
    EXPECT_TRUE(custom->WasExecuted());

    // A dry run before the first firing does not use it up.
    auto fresh = h.Make<CCustomAction>("Fresh");
    EditFieldText(*fresh, "Only Once", "1");
    EXPECT_FALSE(fresh->Fire(true)) << "an empty list fires nothing";
    EXPECT_FALSE(fresh->WasExecuted());
}

TEST(FlowControl, TriggerWithoutTargetLogsAndAnswersFalse)
{
    SActionsHierarchy h;
    auto trigger = h.Make<CTriggerAction>("Trigger");
    CCapturedLog log;
    EXPECT_FALSE(trigger->FireAction());
    EXPECT_TRUE(log.HasLine("Null target for " + trigger->GetPath() + ": Trigger Action"));
}

TEST(FlowControl, SwitchCountsAsProgressWheneverItsTargetExists)
{
    SDryRunReset reset;
    SActionsHierarchy h;
    auto action = h.Make<CSwitchAction>("Switch");
    EXPECT_FALSE(action->IsGameProgressionAction());
    EXPECT_FALSE(action->FireAction());
    auto notASwitcher = h.Make<CWidget>("Widget");
    action->SetTarget(notASwitcher);
    // Progress asks only whether a target is there, not what kind it is. The firing itself does
    // need a switcher, so the same target counts and still answers false.
    EXPECT_TRUE(action->IsGameProgressionAction());
    EXPECT_FALSE(action->FireAction()) << "neither kind of switcher";

    // A group holding a delay holding the switch counts without waiting for the delay.
    auto group = h.Make<CGroupAction>("Group");
    auto delay = MakeDelay(h, {.delay = "10"}, group, "Actions_Delay");
    auto inner = h.Add<CSwitchAction>(delay, "Actions", "Switch");
    inner->SetTarget(notASwitcher);
    CActionLogic::SetFakeFireMode(true);
    // No update is made, so the flag can only be set if the dry run goes straight through the
    // ten-second delay to the switch inside.
    EXPECT_TRUE(group->FireAction());
    EXPECT_TRUE(CActionLogic::WasGameProgressionActionFired());
}
} // namespace Tovra::Test

namespace Tovra::Test
{
// A zoom switcher opens its zoom as the player's use would: its "OnCloseUp" list runs, but only when it
// names a zoom to open.
TEST(FlowControl, SwitchOpensAZoomSwitchersZoom)
{
    SActionsHierarchy h;
    auto zoomSwitcher = h.Make<CZoomSwitcher>("Chest");
    auto probe = h.Probe(zoomSwitcher, "OnCloseUp");
    auto action = h.Make<CSwitchAction>("Switch");
    action->SetTarget(zoomSwitcher);
    // The action answers true although nothing opens: the answer does not tell whether a zoom was
    // shown, which is why the probe is checked as well.
    EXPECT_TRUE(action->FireAction());
    EXPECT_EQ(probe->m_Fired, 0) << "no zoom to open";
    // A content waits hidden until it is shown.
    auto chestZoom = h.Make<CZoomContent>("ChestZoom");
    chestZoom->SetVisible(false);
    zoomSwitcher->SetTarget(chestZoom);
    EXPECT_TRUE(action->FireAction());
    EXPECT_EQ(probe->m_Fired, 1);
}

TEST(FlowControl, FastForwardOfAHugeRepeatCountStopsAtItsLimit)
{
    SActionsHierarchy h;
    auto delay = h.Make<CDelayAction>("Delay");
    EditFieldText(*delay, "Delay", "5");
    EditFieldText(*delay, "Looped", "1");
    // The number still fits a signed 32-bit integer, whose largest value is 2147483647, but
    // running the list that often in one call would hang the game.
    EditFieldText(*delay, "Replay number", "2000000000");
    EditFieldText(*delay, "Interval const", "5");
    auto probe = h.Probe(delay, "Actions");
    delay->FireAction();
    CCapturedLog log;
    delay->FastForward();
    EXPECT_EQ(probe->m_Fired, CDelayAction::kMaxFastForwardRuns);
    // The message spells out 1000 while the check above uses the constant, so changing the limit
    // means changing this text too.
    EXPECT_EQ(log.CountLine("Delay " + delay->GetPath() + ": fast-forward stopped after 1000 runs"), 1);
    // The repeats beyond the limit are dropped, not left for later frames.
    EXPECT_FALSE(delay->IsCounting());
}
} // namespace Tovra::Test
