// Timed actions: their own clock, the delay, the blend per type, relative moves and the end event.
#include <cmath>

#include <gtest/gtest.h>

#include "TimelineTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Builds one float track on the target's "Width" under a scenario. The track has the default name
// "Track", so tests that need another one name it themselves. The hierarchy is declared first and
// is therefore destroyed last, after the pointers to its objects are released.
struct SActionFixture
{
    SActionFixture()
    {
        target = h.Make<CTimelineTarget>("Target");
        scenario = h.Make<CScenario>("Scenario");
        track = h.MakeTrack(scenario, target, "Width");
    }

    STimelineHierarchy h;
    std::shared_ptr<CTimelineTarget> target;
    std::shared_ptr<CScenario> scenario;
    std::shared_ptr<CTrack> track;
};
} // namespace

TEST(TimedAction, WaitsForItsDelayThenWritesEachFractionAndFinishesOnce)
{
    SActionFixture f;
    // The width defaults to -1. Starting from 0 with a target of 1 makes each written value equal
    // to the fraction played.
    f.target->m_Width = 0.0f;
    auto action = f.h.Make<CActionFloat>("Grow", f.track);
    action->SetTimeOffset(1.0f);
    action->SetDuration(2.0f);
    action->SetTargetValue(1.0f);
    ASSERT_TRUE(action->ConnectTriggerTo("OnFinished", f.target.get(), "Finished"));
    f.scenario->Play();
    ASSERT_TRUE(action->IsPlaying());
    // Cleared after Play so that the journal holds only what the updates raise.
    Journal().clear();
    std::vector<float> written;
    std::vector<int> changes;
    for (int i = 0; i < 8; ++i)
    {
        // Reset before each step, so every entry counts the writes of one update. The first two
        // steps of 0.5 use up the delay of 1; the third stands at 1.5, which is 0.5 / 2 = 0.25 of
        // the duration, and the sixth reaches the end.
        f.target->m_Changes = 0;
        f.scenario->Update(0.5f);
        written.push_back(f.target->m_Width);
        changes.push_back(f.target->m_Changes);
    }
    EXPECT_EQ(written, (std::vector<float>{0.0f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(changes, (std::vector<int>{0, 0, 1, 1, 1, 1, 0, 0})) << "nothing in the delay, nothing after the end";
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Target.Finished"}));
    EXPECT_FALSE(action->IsPlaying());
    // The delay counts towards the scenario's length: 1 + 2 = 3.
    EXPECT_EQ(f.scenario->GetDuration(), 3.0f);
}

TEST(TimedAction, OneLargeStepWritesOnlyTheEnd)
{
    SActionFixture f;
    f.target->m_Width = 4.0f;
    auto action = f.h.Make<CActionFloat>("Grow", f.track);
    action->SetTimeOffset(1.0f);
    action->SetDuration(2.0f);
    action->SetTargetValue(8.0f);
    f.scenario->Play();
    // Drops the changes counted up to here. The single step of 10 passes both the delay and the
    // end at 3, and must give one write, not one per phase.
    f.target->m_Changes = 0;
    f.scenario->Update(10.0f);
    EXPECT_EQ(f.target->m_Width, 8.0f);
    EXPECT_EQ(f.target->m_Changes, 1);
}

TEST(TimedAction, SineVariantEasesOutAndRelativeMovesAddTheStart)
{
    SActionFixture f;
    auto offsetTrack = f.h.MakeTrack(f.scenario, f.target, "Transformation.Offset", "Move");
    auto sine = f.h.Make<CActionVec2Sin>("Sine", offsetTrack);
    sine->SetDuration(1.0f);
    sine->SetTargetValue({10.0f, 0.0f});
    f.target->m_Offset = {0.0f, 0.0f};
    // Started directly instead of through the scenario, so the action advances only by the updates
    // made here. Half way gives sin(pi / 4) * 10 = 7.071.
    ASSERT_TRUE(sine->Start());
    sine->Update(0.5f);
    EXPECT_NEAR(f.target->m_Offset.x, 7.0710678f, 1e-4f);

    auto relative = f.h.Make<CActionVec2>("Relative", offsetTrack);
    SetField(relative, "Relative Move", "1");
    relative->SetDuration(1.0f);
    relative->SetTargetValue({10.0f, 0.0f});
    // The start must be in place before Start, which adds it to the target value: (5, 5) + (10, 0)
    // = (15, 5).
    f.target->m_Offset = {5.0f, 5.0f};
    ASSERT_TRUE(relative->Start());
    relative->Update(1.0f);
    EXPECT_EQ(f.target->m_Offset, (vec2{15.0f, 5.0f}));
    EXPECT_EQ(relative->GetTargetValue(), (vec2{15.0f, 5.0f}));
    // The stored target stays (15, 5) rather than going back to (10, 0). The next start adds the
    // present offset, also (15, 5), and so arrives at (30, 10).
    relative->ResetInitState();
    ASSERT_TRUE(relative->Start());
    relative->Update(1.0f);
    EXPECT_EQ(relative->GetTargetValue(), (vec2{30.0f, 10.0f}));
}

TEST(TimedAction, BoolWritesFromHalfAndWrongKindsOnlyCountTime)
{
    SActionFixture f;
    auto litTrack = f.h.MakeTrack(f.scenario, f.target, "Lit", "LitTrack");
    auto flag = f.h.Make<CActionBool>("Flag", litTrack);
    flag->SetDuration(1.0f);
    SetField(flag, "State", "1");
    ASSERT_TRUE(flag->Start());
    flag->Update(0.4f);
    EXPECT_FALSE(f.target->m_Lit);
    flag->Update(0.1f);
    EXPECT_TRUE(f.target->m_Lit) << "exactly at half";

    // A vec3 action on the float track has nothing it can write, so the width keeps its 3 while
    // the clock runs out.
    auto wrong = f.h.Make<CActionVec3>("Wrong", f.track);
    wrong->SetDuration(1.0f);
    f.target->m_Width = 3.0f;
    ASSERT_TRUE(wrong->Start());
    wrong->Update(2.0f);
    EXPECT_EQ(f.target->m_Width, 3.0f);
    EXPECT_FALSE(wrong->IsPlaying()) << "it still finishes";
}

TEST(TimedAction, OnlyTracksStartActions)
{
    STimelineHierarchy h;
    auto scenario = h.Make<CScenario>("Scenario");
    // The parent is the scenario itself, with no track between, so Start refuses and the action
    // stays idle.
    auto action = h.Make<CActionFloat>("Loose", scenario);
    EXPECT_FALSE(action->Start());
    EXPECT_FALSE(action->IsPlaying());
}

TEST(TimedAction, SeekPastTheEndWritesTheEndAndTheNextUpdateFinishes)
{
    SActionFixture f;
    f.target->m_Width = 0.0f;
    auto action = f.h.Make<CActionFloat>("Grow", f.track);
    action->SetDuration(1.0f);
    action->SetTargetValue(2.0f);
    ASSERT_TRUE(action->ConnectTriggerTo("OnFinished", f.target.get(), "Finished"));
    ASSERT_TRUE(action->Start());
    Journal().clear();
    // A seek beyond the duration of 1 writes the end value but leaves the action playing.
    // Finishing and its event belong to Update, so seeking alone raises nothing.
    action->SetPlayingTime(5.0f);
    EXPECT_EQ(f.target->m_Width, 2.0f);
    EXPECT_TRUE(action->IsPlaying());
    EXPECT_TRUE(Journal().empty());
    action->Update(0.1f);
    EXPECT_FALSE(action->IsPlaying());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Target.Finished"}));
}
} // namespace Tovra::Test
