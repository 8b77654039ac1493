// Playing, stopping and positioning timelines from event lists, and the play action's dry run.

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Actions/CAnimationActions.h"
#include "core/Source/GameObjects/Animation/CAnimation.h"
#include "core/Source/Objects/CScenario.h"
#include "tests/actions_media/MediaTestSupport.h"

namespace Tovra::Test
{
// "Backward" counts only together with "Set direction", and "Time" only together with "Set time".
// Without those switches the scenario plays forward over its own length.
TEST(AnimationActions, PlayAppliesDirectionAndDurationOnlyWhenAsked)
{
    struct SCase
    {
        const char* what;
        const char* setDirection;
        const char* backward;
        const char* setTime;
        bool forward;
        float duration;
    };
    // Each scenario is 4 seconds long. The second row asks for backward without the switch and
    // still plays forward; only the last row turns on the time switch, so only there does the
    // duration become 2.
    const SCase cases[] = {
        {"nothing set", "0", "0", "0", true, 4.0f},
        {"backward without set direction", "0", "1", "0", true, 4.0f},
        {"backward", "1", "1", "0", false, 4.0f},
        {"time", "0", "0", "1", true, 2.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        SActionsHierarchy h;
        auto scenario = MakeTimedScenario(h, "Scenario", 4.0f);
        auto action = h.Make<CPlayAnimationAction>("Play");
        EditFieldText(*action, "Target", GuidText(*scenario));
        EditFieldText(*action, "Set direction", c.setDirection);
        EditFieldText(*action, "Backward", c.backward);
        EditFieldText(*action, "Set time", c.setTime);
        // The time is filled in for every row, so the rows that keep 4 seconds prove that the
        // value is ignored while "Set time" is 0.
        EditFieldText(*action, "Time", "2");
        EXPECT_TRUE(action->FireAction());
        EXPECT_TRUE(scenario->IsPlaying());
        EXPECT_EQ(scenario->IsForward(), c.forward);
        EXPECT_FLOAT_EQ(scenario->UpdateDuration(), c.duration);
        // A second firing with the same time leaves the timeline as the first one made it.
        scenario->Stop();
        EXPECT_TRUE(action->FireAction());
        // The time is an absolute length. If each firing halved the current duration instead, the
        // last row would go from 4 to 2 and then to 1.
        EXPECT_FLOAT_EQ(scenario->UpdateDuration(), c.duration);
    }
}

// "Fill Time" works like a button in the property list: reporting a change of that field makes the
// action copy the target scenario's length into its own time.
TEST(AnimationActions, FillTimeWritesTheScenarioLengthIntoTime)
{
    SActionsHierarchy h;
    auto scenario = MakeTimedScenario(h, "Scenario", 3.5f);
    auto animation = h.Make<CAnimation>("Animation");
    auto action = h.Make<CPlayAnimationAction>("Play");
    // The field is looked up by name because OnPropertyChange is told which property changed by
    // its field pointer. If the lookup failed, the calls below would be given a null field.
    std::shared_ptr<CClassField> fill = action->GetTypeInfo()->FindFieldInGroup("", "Fill Time");
    ASSERT_NE(fill, nullptr);

    EditFieldText(*action, "Target", GuidText(*animation));
    action->OnPropertyChange(fill.get());
    EXPECT_FLOAT_EQ(action->GetTime(), 0.0f) << "an animation target leaves Time alone";

    // The same action and field are used again with a new target, so the different result comes
    // from the kind of target alone.
    EditFieldText(*action, "Target", GuidText(*scenario));
    action->OnPropertyChange(fill.get());
    EXPECT_FLOAT_EQ(action->GetTime(), 3.5f);
}

// The action must bring a looping scenario to its end state and stop it there, without switching
// its loop off.
TEST(AnimationActions, StopWithJumpToEndLeavesALoopingScenarioAtItsEndWithItsLoop)
{
    SActionsHierarchy h;
    auto scenario = MakeTimedScenario(h, "Scenario", 2.0f);
    scenario->SetLoop(true);
    scenario->Play();
    // A quarter of the 2 seconds has passed, so the end value found below comes from the jump and
    // not from playing.
    scenario->Update(0.5f);
    auto action = h.Make<CStopAnimAction>("Stop");
    EditFieldText(*action, "Scenario", GuidText(*scenario));
    EditFieldText(*action, "Jump To End", "1");
    EXPECT_TRUE(action->FireAction());
    EXPECT_FALSE(scenario->IsPlaying());
    EXPECT_TRUE(scenario->IsLooped());
    // The value is read from the object that the timeline drives, which shows that the jump
    // applied the end state and did not only move the clock.
    auto target = FindObjectNamed<CMediaTarget>(*h.m_Hierarchy, "Scenario_Target");
    ASSERT_NE(target, nullptr);
    EXPECT_FLOAT_EQ(target->m_Value, 1.0f);

    // Without the jump the scenario stops where it stands.
    scenario->Play();
    scenario->Update(0.5f);
    EditFieldText(*action, "Jump To End", "0");
    EXPECT_TRUE(action->FireAction());
    EXPECT_FALSE(scenario->IsPlaying());
    // The scenario was at its end after the jump, so Play must have started it again from 0: one
    // update of 0.5 leaves it at 0.5.
    EXPECT_FLOAT_EQ(scenario->GetTime(), 0.5f);
}

// The two actions accept different targets. Play takes an animation that wraps a scenario; stop
// refuses the same object and leaves it playing.
TEST(AnimationActions, AnAnimationIsPlayedButNotStopped)
{
    SActionsHierarchy h;
    auto scenario = MakeTimedScenario(h, "Scenario", 2.0f);
    auto animation = h.Make<CAnimation>("Animation");
    animation->SetScenario(scenario);
    auto play = h.Make<CPlayAnimationAction>("Play");
    EditFieldText(*play, "Target", GuidText(*animation));
    EXPECT_TRUE(play->FireAction());
    EXPECT_TRUE(animation->IsPlaying());

    auto stop = h.Make<CStopAnimAction>("Stop");
    EditFieldText(*stop, "Scenario", GuidText(*animation));
    EXPECT_FALSE(stop->FireAction()) << "neither a scenario nor a panel";
    EXPECT_TRUE(animation->IsPlaying());
}

// With no target set, all four actions answer false. Play and stop also refuse an object that
// exists but is of a kind they cannot handle.
TEST(AnimationActions, UnresolvedOrForeignTargetsAnswerFalse)
{
    SActionsHierarchy h;
    auto other = h.Make<CMediaTarget>("Other");
    auto play = h.Make<CPlayAnimationAction>("Play");
    auto stop = h.Make<CStopAnimAction>("Stop");
    auto jump = h.Make<CJumpToAnimationTimeAction>("Jump");
    auto setTime = h.Make<CSetScenarioTimeAction>("SetTime");
    SDryRunReset reset;
    // The casts give the list one common element type, which the loop needs because the four
    // pointers are of different classes.
    for (CActionLogic* action : {static_cast<CActionLogic*>(play.get()), static_cast<CActionLogic*>(stop.get()),
                                 static_cast<CActionLogic*>(jump.get()), static_cast<CActionLogic*>(setTime.get())})
    {
        SCOPED_TRACE(action->GetName());
        EXPECT_FALSE(action->FireAction());
    }
    EditFieldText(*play, "Target", GuidText(*other));
    EditFieldText(*stop, "Scenario", GuidText(*other));
    EXPECT_FALSE(play->FireAction());
    EXPECT_FALSE(stop->FireAction());
    // The dry run of a target it cannot play still answers true; an empty one false.
    EXPECT_TRUE(play->DoFakeFireAction());
    auto empty = h.Make<CPlayAnimationAction>("Empty");
    // The dry run checks less than a real firing: it needs some target, but does not ask whether
    // the target can be played.
    EXPECT_FALSE(empty->DoFakeFireAction());
}

TEST(AnimationActions, SetScenarioTimeMovesTheScenario)
{
    SActionsHierarchy h;
    auto scenario = MakeTimedScenario(h, "Scenario", 4.0f);
    auto action = h.Make<CSetScenarioTimeAction>("SetTime");
    EditFieldText(*action, "Target", GuidText(*scenario));
    EditFieldText(*action, "Time", "1");
    EXPECT_TRUE(action->FireAction());
    EXPECT_FLOAT_EQ(scenario->GetTime(), 1.0f);
    EXPECT_FALSE(scenario->IsPlaying()) << "moving the time starts nothing";
}

// A dry run cannot wait for the scenario to play, so the events at its start and at its end are
// both followed at once, and the scenario itself stays stopped.
TEST(AnimationActions, ADryRunPlayRaisesTheScenarioEventsInTheDryRun)
{
    SActionsHierarchy h;
    auto scenario = MakeTimedScenario(h, "Scenario", 2.0f);
    auto onPlay = h.Probe(scenario, "OnPlay");
    auto onEnd = h.Probe(scenario, "OnEnd");
    auto owner = h.Make<CActionsEventHolder>("Owner");
    // The action hangs on the owner's "OnUse" event, so the dry run goes through the event list
    // and on into the scenario's own events.
    auto action = h.Add<CPlayAnimationAction>(owner, "OnUse", "Play");
    EditFieldText(*action, "Target", GuidText(*scenario));

    SDryRunReset reset;
    CActionLogic::SetFakeFireMode(true);
    owner->FireActions("OnUse");
    EXPECT_EQ(onPlay->m_DryRuns, 1);
    EXPECT_EQ(onEnd->m_DryRuns, 1);
    // Both probes were reached, but only as dry runs: no real firing may leak out of the search.
    EXPECT_EQ(onPlay->m_Fired + onEnd->m_Fired, 0);
    // Neither probe counts as progress so far, and the play action does not count by itself.
    EXPECT_FALSE(CActionLogic::WasGameProgressionActionFired());
    EXPECT_FALSE(scenario->IsPlaying());

    // A game-progression action at the scenario's end makes the play a move the hint search can offer.
    onEnd->m_Progress = true;
    // Clears what the first run left behind. The dry-run mode stays on, so the second "OnUse"
    // starts nothing either.
    CActionLogic::ResetFakeFireState();
    owner->FireActions("OnUse");
    EXPECT_TRUE(CActionLogic::WasGameProgressionActionFired());
    EXPECT_FALSE(scenario->IsPlaying());
}
} // namespace Tovra::Test
