// The scenario's editing operations (shifting keys, cloning for another target, resetting the time, the hint
// system's dry run) and timelines in a hierarchy made for data only.
#include <gtest/gtest.h>

#include "TimelineTestSupport.h"
#include "core/Source/Objects/CTimer.h"

namespace Tovra::Test
{
// ShiftKeys takes a time and an offset, and moves the keys later than that time by the offset. The
// scenario's duration follows the moved keys without a separate call.
TEST(ScenarioEditing, ShiftKeysMovesOnlyWhatComesAfterTheSegmentClampedAtZero)
{
    STimelineHierarchy h;
    auto target = h.Make<CTimelineTarget>("Target");
    auto scenario = h.Make<CScenario>("S");
    auto track = h.MakeTrack(scenario, target, "Width");
    for (int i = 0; i < 4; ++i)
        h.AddFloatKey(track, static_cast<float>(i), 0.0f);
    // The keys at 2 and 3 s move to 4 and 5 s; those at 0 and 1 s lie before 1.5 s and stay.
    scenario->ShiftKeys(1.5f, 2.0f);
    std::vector<float> times;
    for (uint32_t i = 0; i < track->GetKeyCount(); ++i)
    {
        float time = 0.0f;
        track->GetKeyTime(i, time);
        times.push_back(time);
    }
    EXPECT_EQ(times, (std::vector<float>{0.0f, 1.0f, 4.0f, 5.0f}));
    EXPECT_EQ(scenario->GetDuration(), 5.0f);
    // The keys at 1, 4 and 5 s would land at -9, -6 and -5 s and are held at 0 instead. The last
    // key is the one checked, since in a sorted track its being at 0 puts the others there too.
    scenario->ShiftKeys(0.5f, -10.0f);
    float time = -1.0f;
    track->GetKeyTime(track->GetKeyCount() - 1, time);
    EXPECT_EQ(time, 0.0f) << "clamped at 0";
}

// The copy gets its own tracks, pointed at the new target, while the source keeps its own. Without
// a parent no copy is made and the result is null.
TEST(ScenarioEditing, CloneForTargetRetargetsEveryTrackOfTheCopy)
{
    STimelineHierarchy h;
    auto first = h.Make<CTimelineTarget>("First");
    auto second = h.Make<CTimelineTarget>("Second");
    auto scenario = h.Make<CScenario>("S");
    auto track = h.MakeTrack(scenario, first, "Width");
    h.AddFloatKey(track, 0.0f, 1.0f);
    h.AddFloatKey(track, 1.0f, 3.0f);
    EXPECT_FALSE(scenario->CloneForTarget(nullptr, second)) << "a copy needs a parent";
    auto holder = h.Make<CHierarchyObject>("Holder");
    std::shared_ptr<CScenario> copy = scenario->CloneForTarget(holder, second);
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->GetTrackCount(), 1u);
    EXPECT_EQ(copy->GetTrack(0)->GetTarget(), second);
    EXPECT_FALSE(copy->GetTrack(1)) << "an index past the tracks";
    copy->ApplyTimeToTracks(0.5f);
    // Halfway between the keys 1 and 3.
    EXPECT_EQ(second->m_Width, 2.0f);
    EXPECT_EQ(first->m_Width, -1.0f) << "the original's target is untouched";
}

// FakePlay runs the OnPlay actions and then the OnEnd actions in one call. The connected OnEnd
// trigger stays silent, otherwise the journal would also hold a line for the target's Ended.
TEST(ScenarioEditing, FakePlayRunsTheListsButPlaysNothing)
{
    STimelineHierarchy h;
    auto target = h.Make<CTimelineTarget>("Target");
    auto scenario = h.Make<CScenario>("S");
    ASSERT_TRUE(scenario->ConnectTriggerTo("OnEnd", target.get(), "Ended"));
    h.AddAction(scenario, "OnPlay", "P");
    h.AddAction(scenario, "OnEnd", "E");
    Journal().clear();
    scenario->FakePlay();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"OnPlay_P@OnPlay", "OnEnd_E@OnEnd"})) << "no trigger";
    EXPECT_FALSE(scenario->IsPlaying());
}

// ResetTime picks the starting point by direction: a scenario set to run backward goes to its
// duration, here 2 s, and takes its tracks along.
TEST(ScenarioEditing, ResetTimePutsTracksBackWithoutPlaying)
{
    STimelineHierarchy h;
    auto target = h.Make<CTimelineTarget>("Target");
    auto scenario = h.Make<CScenario>("S");
    auto track = h.MakeTrack(scenario, target, "Width");
    h.AddFloatKey(track, 0.0f, 0.0f);
    h.AddFloatKey(track, 2.0f, 10.0f);
    scenario->Play();
    // Leaves the clock at 1 s, so that the reset has something to change.
    scenario->Update(1.0f);
    scenario->Stop();
    scenario->SetForwardFlag(false);
    scenario->ResetTime();
    EXPECT_EQ(scenario->GetTime(), 2.0f);
    EXPECT_EQ(track->GetTime(), 2.0f);
    EXPECT_FALSE(scenario->IsPlaying());
}

// In a hierarchy made for data only, starting a timer raises no OnStart and updating it takes
// nothing off its time.
TEST(DataOnlyHierarchy, TimersNeitherCountNorRaiseStartOrStop)
{
    SHierarchyHolder holder(true);
    auto target = std::static_pointer_cast<CTimelineTarget>(
        holder->CreateObject("Target", CTimelineTarget::GetStaticTypeInfo(), nullptr));
    auto timer = std::static_pointer_cast<CTimer>(holder->CreateObject("Timer", CTimer::GetStaticTypeInfo(), nullptr));
    ASSERT_TRUE(timer->ConnectTriggerTo("OnStart", target.get(), "Ticked"));
    ASSERT_TRUE(timer->ConnectTriggerTo("OnTimer", target.get(), "Ticked"));
    Journal().clear();
    timer->SetInterval(0.5f);
    timer->StartTimer();
    // Twice the interval, so a timer that counted would have fired and left a line in the journal.
    timer->Update(1.0f);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(timer->GetTimeLeft(), 0.5f);
}
} // namespace Tovra::Test
