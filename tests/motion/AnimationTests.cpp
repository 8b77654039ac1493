// The animation over a pair of stop-motion panels: play once, reverse in mid-motion onto the same picture,
// seek backward, its warnings, and its end forwarded once however often it loads; and the animation
// controller's states: passes in order, a request that waits for the pass or cancels it, the default
// state, a random order that follows the seed, and the change-state action.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "MotionTestSupport.h"
#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/Animation/CAnimation.h"
#include "core/Source/GameObjects/Animation/CAnimationController.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra::Test
{
namespace
{
// A panel playing a clip of a given length on its own clock: it raises "OnEnd" when a pass ends and
// "OnLoop" when a looped pass wraps, as a stop-motion panel does.
class CClipPanel : public CPanel
{
    TV_RTTI_CLASS(CClipPanel, CPanel)

public:
    void Play() override
    {
        m_Playing = true;
        m_Paused = false;
        m_Clock = 0.0f;
        m_Fresh = m_CountsFromNextFrame;
        ++m_Plays;
        MotionJournal().push_back(GetName() + ".Play");
    }
    void Stop() override { m_Playing = false; }
    void Pause() override { m_Paused = m_Playing; }
    void Resume() override { m_Paused = false; }
    bool IsPlaying() const override { return m_Playing; }
    bool IsPaused() const override { return m_Paused; }
    bool SetAnimationTime(float seconds) override
    {
        m_Clock = seconds;
        return true;
    }
    float GetAnimationTime() const override { return m_Clock; }
    void SetAnimationDuration(float seconds) override { m_Length = seconds; }
    float GetAnimationDuration() const override { return m_Length; }
    void Update(float frameTime) override
    {
        // A clip the controller starts during a frame counts from the next one, wherever it stands in the
        // update order.
        if (!m_Playing || m_Paused || std::exchange(m_Fresh, false))
            return;
        m_Clock += frameTime;
        if (m_Clock < m_Length)
            return;
        if (IsLooped())
        {
            m_Clock -= m_Length;
            FireEvent("OnLoop");
            return;
        }
        m_Clock = m_Length;
        m_Playing = false;
        FireEvent("OnEnd");
    }

    bool m_Playing = false;
    bool m_Paused = false;
    bool m_Fresh = false;
    bool m_CountsFromNextFrame = false;
    float m_Clock = 0.0f;
    float m_Length = 2.0f;
    int m_Plays = 0;
};

TV_RTTI_IMPLEMENT(CClipPanel, 0)

bool CClipPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

struct SAnimationRig
{
    SAnimationRig()
    {
        MotionJournal().clear();
        m_Animation = m_Holder->CreateObject<CAnimation>("Door", nullptr);
        m_Forward = m_Holder->CreateObject<CClipPanel>("Opening", nullptr);
        m_Backward = m_Holder->CreateObject<CClipPanel>("Closing", nullptr);
        for (const char* event : {"OnPlay", "OnPlayBackward", "OnEnd", "OnLoop"})
            RecordEvent(*m_Holder.m_Hierarchy, m_Animation, event);
    }

    SHierarchyHolder m_Holder;
    std::shared_ptr<CAnimation> m_Animation;
    std::shared_ptr<CClipPanel> m_Forward;
    std::shared_ptr<CClipPanel> m_Backward;
};
} // namespace

TEST(Animation, PlayingTwiceWarnsAndRunsOnPlayOnce)
{
    SAnimationRig rig;
    rig.m_Animation->SetPanels(rig.m_Forward, rig.m_Backward);
    CCapturedLog log;
    rig.m_Animation->Play();
    rig.m_Animation->Play();
    EXPECT_EQ(log.Count("Animation already playing"), 1);
    EXPECT_EQ(log.CountLetter('w'), 1);
    EXPECT_EQ(JournalCount("Door@OnPlay"), 1);
    EXPECT_EQ(rig.m_Forward->m_Plays, 1);
    EXPECT_TRUE(rig.m_Forward->IsVisibleLocal());
    EXPECT_FALSE(rig.m_Backward->IsVisibleLocal());
}

TEST(Animation, ReversingInMidMotionContinuesFromTheSamePicture)
{
    SAnimationRig rig;
    rig.m_Animation->SetPanels(rig.m_Forward, rig.m_Backward);
    rig.m_Animation->Play();
    rig.m_Holder->Update(0.5f);
    rig.m_Animation->Pause();
    rig.m_Animation->ChangeDirection();
    EXPECT_FALSE(rig.m_Animation->IsForward());
    EXPECT_FLOAT_EQ(rig.m_Backward->GetAnimationTime(), 1.5f);
    EXPECT_TRUE(rig.m_Backward->IsPlaying());
    EXPECT_TRUE(rig.m_Backward->IsPaused()) << "the paused state carries over";
    EXPECT_TRUE(rig.m_Backward->IsVisibleLocal());
    EXPECT_FALSE(rig.m_Forward->IsVisibleLocal());
    EXPECT_FALSE(rig.m_Forward->IsPlaying());
    // The animation's time still counts along the forward motion.
    EXPECT_FLOAT_EQ(rig.m_Animation->GetTime(), 0.5f);
    // And back again: the forward panel lands where the backward one left the picture.
    rig.m_Animation->Unpause();
    rig.m_Holder->Update(0.25f);
    rig.m_Animation->ChangeDirection();
    EXPECT_FLOAT_EQ(rig.m_Forward->GetAnimationTime(), 0.25f);
    EXPECT_TRUE(rig.m_Forward->IsPlaying());
    EXPECT_FALSE(rig.m_Forward->IsPaused());

    // Seeking while backward counts from the end.
    rig.m_Animation->SetForward(false);
    rig.m_Animation->SetTime(0.5f);
    EXPECT_FLOAT_EQ(rig.m_Backward->GetAnimationTime(), 1.5f);
}

TEST(Animation, WithoutABackwardPanelTheDirectionStaysAndReplayNeedsAPlayingAnimation)
{
    SAnimationRig rig;
    rig.m_Animation->SetPanel(rig.m_Forward);
    CCapturedLog log;
    rig.m_Animation->ChangeDirection();
    EXPECT_EQ(log.Count("Change Direction not posible in " + rig.m_Animation->GetPath() +
                        " because 'backward panel' is not configured"),
              1);
    EXPECT_TRUE(rig.m_Animation->IsForward());
    rig.m_Animation->Replay();
    EXPECT_EQ(log.Count("Replay can only be used wit animations which are already playing"), 1);
    rig.m_Animation->Play();
    rig.m_Holder->Update(1.0f);
    rig.m_Animation->Replay();
    EXPECT_FLOAT_EQ(rig.m_Forward->GetAnimationTime(), 0.0f);
    // Neither scenario nor panels: nothing happens, queries answer no.
    auto bare = rig.m_Holder->CreateObject<CAnimation>("Bare", nullptr);
    bare->Play();
    EXPECT_FALSE(bare->IsPlaying());
    EXPECT_EQ(bare->GetDuration(), 0.0f);
}

TEST(Animation, PlayingBackwardShowsTheBackwardPanelAndTheEndIsForwardedOnce)
{
    SAnimationRig rig;
    rig.m_Animation->SetPanels(rig.m_Forward, rig.m_Backward);
    // Loaded twice: the end still reaches the animation once.
    rig.m_Animation->OnLoad();
    rig.m_Animation->OnLoad();
    rig.m_Animation->PlayBackward();
    EXPECT_EQ(JournalCount("Door@OnPlayBackward"), 1);
    EXPECT_TRUE(rig.m_Backward->IsPlaying());
    EXPECT_TRUE(rig.m_Backward->IsVisibleLocal());
    EXPECT_FALSE(rig.m_Forward->IsVisibleLocal());
    rig.m_Holder->Update(2.5f);
    EXPECT_EQ(JournalCount("Door@OnEnd"), 1);
    // Only the current panel's loop flag changes.
    rig.m_Animation->SetLooped(true);
    EXPECT_TRUE(rig.m_Backward->IsLooped());
    EXPECT_FALSE(rig.m_Forward->IsLooped());
}

// ---- Controller ------------------------------------------------------------------------------------------------

namespace
{
// The state events of the journal, without the panels' plays.
std::vector<std::string> StateEvents()
{
    std::vector<std::string> events;
    for (const std::string& line : MotionJournal())
    {
        if (line.find('@') != std::string::npos)
            events.push_back(line);
    }
    return events;
}

struct SControllerRig
{
    SControllerRig()
    {
        MotionJournal().clear();
        m_Controller = m_Holder->CreateObject<CAnimationController>("Cat", nullptr);
        m_Idle = MakeState("idle", {"Sit", "Blink"}, true);
        m_Stretch = MakeState("stretch", {"Stretch"}, false);
        m_Controller->OnLoad();
    }
    std::shared_ptr<CAnimationControllerState> MakeState(const std::string& id,
                                                         const std::vector<std::string>& panels, bool loop)
    {
        auto state = m_Holder->CreateObject<CAnimationControllerState>("States_" + id, m_Controller);
        state->m_StateID = id;
        state->m_Loop = loop;
        for (const std::string& name : panels)
        {
            auto panel = m_Holder->CreateObject<CClipPanel>(name, nullptr);
            panel->m_Length = 1.0f;
            panel->m_CountsFromNextFrame = true;
            state->m_AnimatedObjects.emplace_back(panel);
        }
        for (const char* event : {"OnStateStarted", "OnStateEnded"})
            RecordEvent(*m_Holder.m_Hierarchy, state, event);
        return state;
    }
    std::shared_ptr<CClipPanel> Panel(const std::string& name)
    {
        return FindObjectNamed<CClipPanel>(*m_Holder.m_Hierarchy, name);
    }

    SHierarchyHolder m_Holder;
    std::shared_ptr<CAnimationController> m_Controller;
    std::shared_ptr<CAnimationControllerState> m_Idle;
    std::shared_ptr<CAnimationControllerState> m_Stretch;
};
} // namespace

TEST(AnimationController, TheDefaultStateLoopsItsPanelsInOrderShowingOneAtATime)
{
    SControllerRig rig;
    rig.m_Controller->m_DefaultStateID = "idle";
    rig.m_Holder->Update(0.1f); // asks for the default
    EXPECT_EQ(rig.m_Controller->GetNextState(), rig.m_Idle);
    rig.m_Holder->Update(0.1f); // begins it
    EXPECT_EQ(rig.m_Controller->GetCurrentState(), rig.m_Idle);
    EXPECT_TRUE(rig.m_Idle->IsRunning());
    EXPECT_EQ(JournalCount("States_idle@OnStateStarted"), 1);
    for (int i = 0; i < 16; ++i)
    {
        // One panel of the controller is shown: the one playing.
        EXPECT_EQ(rig.m_Controller->m_CurDisplayedPanel.lock(), rig.m_Idle->GetCurrentPanel()) << i;
        EXPECT_TRUE(rig.m_Idle->GetCurrentPanel()->IsVisibleLocal()) << i;
        rig.m_Holder->Update(0.5f);
    }
    std::vector<std::string> plays;
    for (const std::string& line : MotionJournal())
    {
        if (line.find(".Play") != std::string::npos)
            plays.push_back(line);
    }
    ASSERT_GE(plays.size(), 6u);
    for (size_t i = 0; i < plays.size(); ++i)
        EXPECT_EQ(plays[i], i % 2 == 0 ? "Sit.Play" : "Blink.Play") << i;
    EXPECT_EQ(JournalCount("States_idle@OnStateEnded"), 0);
}

// A state in random order plays a shuffle of its panels drawn from the engine's seeded generator: one seed
// gives one order in every run, as the game's other random choices do, and every panel comes once a pass.
TEST(AnimationController, ARandomOrderFollowsTheSeedAndPlaysEachPanelOnce)
{
    SControllerRig rig;
    const std::vector<std::string> names = {"A", "B", "C", "D", "E", "F", "G", "H"};
    auto state = rig.MakeState("shuffled", names, false);
    state->m_RandomOrder = true;
    const auto order = [&]
    {
        state->Start();
        std::vector<std::string> played;
        if (std::shared_ptr<CPanel> current = state->GetCurrentPanel())
            played.push_back(current->GetName());
        for (const reference_ptr<CPanel>& queued : state->m_Queue)
            played.push_back(queued.lock() ? queued.lock()->GetName() : "<gone>");
        return played;
    };
    std::vector<std::vector<std::string>> orders;
    for (uint32_t seed : {5u, 5u, 6u})
    {
        NiloSrand(ERandomStream::AnimationShuffle, seed);
        orders.push_back(order());
    }
    EXPECT_EQ(orders[0], orders[1]) << "the same seed, the same order";
    EXPECT_NE(orders[0], orders[2]);
    std::vector<std::string> sorted = orders[0];
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, names);
}

TEST(AnimationController, ARequestLetsTheLoopingStateFinishItsPassFirst)
{
    SControllerRig rig;
    rig.m_Controller->ChangeState("idle");
    rig.m_Holder->Update(0.1f);
    ASSERT_TRUE(rig.m_Idle->IsRunning());
    rig.m_Controller->ChangeState("stretch");
    rig.m_Holder->Update(0.1f);
    // "Sit" plays on, then "Blink", then the pass ends.
    EXPECT_EQ(rig.m_Idle->GetCurrentPanel()->GetName(), "Sit");
    rig.m_Holder->Update(1.0f);
    EXPECT_EQ(rig.m_Idle->GetCurrentPanel()->GetName(), "Blink");
    EXPECT_EQ(JournalCount("States_stretch@OnStateStarted"), 0);
    rig.m_Holder->Update(1.0f);
    rig.m_Holder->Update(0.1f);
    EXPECT_EQ(StateEvents(), (std::vector<std::string>{"States_idle@OnStateStarted", "States_idle@OnStateEnded",
                                                        "States_stretch@OnStateStarted"}));
    EXPECT_EQ(rig.m_Controller->GetCurrentState(), rig.m_Stretch);
    EXPECT_TRUE(rig.m_Idle->IsFinished());
}

TEST(AnimationController, ChangeImmediatelyCancelsTheRunningStateWithoutItsEnd)
{
    SControllerRig rig;
    rig.m_Controller->m_ChangeImmediately = true;
    rig.m_Controller->ChangeState("idle");
    rig.m_Holder->Update(0.1f);
    rig.m_Controller->ChangeState("stretch");
    rig.m_Holder->Update(0.1f);
    EXPECT_FALSE(rig.Panel("Sit")->IsPlaying());
    EXPECT_TRUE(rig.Panel("Stretch")->IsPlaying());
    EXPECT_EQ(StateEvents(),
              (std::vector<std::string>{"States_idle@OnStateStarted", "States_stretch@OnStateStarted"}));
    // The stretch plays once and ends; with no default nothing follows.
    rig.m_Holder->Update(1.0f);
    EXPECT_EQ(JournalCount("States_stretch@OnStateEnded"), 1);
    rig.m_Holder->Update(0.1f);
    EXPECT_FALSE(rig.m_Controller->GetCurrentState());
}

TEST(AnimationController, TheChangeStateActionAsksTheControllerAndAnUnknownStateDropsTheRequest)
{
    SControllerRig rig;
    auto action = rig.m_Holder->CreateObject<CChangeAnimStateAction>("OnTimer_Stretch", nullptr);
    CCapturedLog log;
    EXPECT_FALSE(action->FireAction());
    EXPECT_EQ(log.CountLetter('e') + log.CountLetter('w'), 0);
    action->m_Controller.Set(rig.m_Controller);
    action->m_StateID = "stretch";
    EXPECT_TRUE(action->FireAction());
    EXPECT_EQ(rig.m_Controller->GetNextState(), rig.m_Stretch);
    rig.m_Controller->ChangeState("STRETCH");
    EXPECT_FALSE(rig.m_Controller->GetNextState()) << "identifiers match exactly";
    // Other objects in the list are skipped.
    rig.m_Holder->CreateObject<CHierarchyObject>("States_junk", rig.m_Controller);
    EXPECT_EQ(rig.m_Controller->GetStates().size(), 2u);
}
} // namespace Tovra::Test
