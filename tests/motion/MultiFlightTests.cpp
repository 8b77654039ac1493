// Multi-flights: the plain one that ends in its first update, the refused starts, the curve timeline's
// samples, the start delay carrying the frame's leftover, the scenario variant's waits at middle points,
// fast-forward, dependants that keep a finished flight, markers, and the guards against points that are no
// numbers and segments too long to sample.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MotionTestSupport.h"
#include "core/Source/Objects/CMultiFlight.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Particles/CEffectInstance2D.h"
#include "core/Source/Particles/CEffectManager.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra::Test
{
namespace
{
// Owns a hierarchy with one flight under test and remembers that flight by its id, so a test can
// ask whether the hierarchy still has it without holding a pointer to it.
struct SMultiFlightRig
{
    // Creates the flight and hangs a recording action on its four events, so the journal shows
    // which of them fired and in what order. The default name explains the "Hint@..." lines the
    // tests expect.
    template <class F>
    std::shared_ptr<F> Make(const std::string& name = "Hint")
    {
        // The journal outlives the rig, so lines from an earlier test would otherwise show up in
        // this one's comparisons.
        MotionJournal().clear();
        auto flight = m_Holder->CreateObject<F>(name, nullptr);
        for (const char* event : {"OnStart", "OnEnd", "OnStartTime", "OnEndTime"})
            RecordEvent(*m_Holder.m_Hierarchy, flight, event);
        m_Id = flight->GetGuid();
        return flight;
    }
    // Asks the hierarchy, not the object's lifetime: a test that still holds the flight's pointer
    // gets false here once the hierarchy has dropped it, and may go on reading the flight through
    // that pointer.
    bool Alive() { return m_Holder->FindObjectByGuid(m_Id) != nullptr; }

    SHierarchyHolder m_Holder;
    NILO_GUID m_Id;
};
} // namespace

TEST(MultiFlight, APlainOneEndsAndGoesInItsFirstUpdate)
{
    SMultiFlightRig rig;
    auto flight = rig.Make<CMultiFlight>();
    ASSERT_TRUE(flight->SetReferencePositions({{10, 20}, {300, 40}}));
    ASSERT_TRUE(flight->Start());
    EXPECT_FALSE(flight->Start()) << "once";
    // Starting alone puts the flight on its first point; no update has run yet.
    EXPECT_EQ(flight->GetPositionAbsolute(), (vec2{10, 20}));
    EXPECT_EQ(MotionJournal(), (std::vector<std::string>{"Hint@OnStart"}));
    float remaining = 0.0f;
    EXPECT_TRUE(flight->IsAnimating(remaining));
    // Gives up the test's own pointer, so from here on the flight is reached only through the
    // hierarchy and its id.
    flight.reset();
    // One update is enough for the plain flight, whatever the distance: it ends and is removed
    // within the same call.
    rig.m_Holder->Update(0.1f);
    EXPECT_EQ(MotionJournal(), (std::vector<std::string>{"Hint@OnStart", "Hint@OnEnd"}));
    EXPECT_FALSE(rig.Alive());
}

// A path needs two points whose coordinates are finite. Refused points must also leave the flight
// unstarted, silent and in the hierarchy, so that usable points can still be given afterwards.
TEST(MultiFlight, FewerThanTwoUsablePointsAreRefusedAndStartFiresNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    SMultiFlightRig rig;
    auto flight = rig.Make<CCurveScenarioMultiFlight>();
    EXPECT_FALSE(flight->Start());
    EXPECT_FALSE(flight->SetReferencePositions({{1, 1}}));
    // Three points are given but only {1, 1} is finite, which leaves one and makes this the same
    // refusal as the line before.
    EXPECT_FALSE(flight->SetReferencePositions({{1, 1}, {nan, 0}, {0, inf}}));
    EXPECT_FALSE(flight->SetReferenceObjects({}));
    EXPECT_FALSE(flight->Start());
    // An update must neither fire events on a flight that never started nor remove it as if it had
    // finished.
    rig.m_Holder->Update(0.1f);
    EXPECT_TRUE(MotionJournal().empty());
    EXPECT_TRUE(rig.Alive());
    // The points that are numbers make the path; the others are left out.
    ASSERT_TRUE(flight->SetReferencePositions({{0, 0}, {nan, nan}, {100, 0}}));
    // Of the three points {0, 0} and {100, 0} remain. They form a single segment, hence the one
    // arrival time below.
    EXPECT_EQ(flight->GetReferencePositions().size(), 2u);
    EXPECT_EQ(flight->GetArrivalTimes().size(), 1u);
}

TEST(CurveMultiFlight, TwoPointsAHundredApartGiveSixSamplesAndNoWait)
{
    SMultiFlightRig rig;
    auto flight = rig.Make<CCurveScenarioMultiFlight>();
    ASSERT_TRUE(flight->SetReferencePositions({{0, 0}, {100, 0}}));
    // Six samples after the one at time zero make seven entries. The timeline is keyed by time, so
    // its first and last keys are the start and the end of the trip.
    ASSERT_EQ(flight->GetTimeline().size(), 7u);
    EXPECT_EQ(flight->GetTimeline().begin()->first, 0.0f);
    const float last = flight->GetTimeline().rbegin()->first;
    // The deviation angles bend the segment: a little longer than the chord.
    EXPECT_GT(last, 100.0f / 650.0f);
    // At 650 units a second the straight line would take 100 / 650 = 0.154 s. The upper bound of
    // 0.2 s lets the bent path be at most 30 percent longer than that.
    EXPECT_LT(last, 130.0f / 650.0f);
    EXPECT_EQ(flight->GetArrivalTimes(), (std::vector<float>{last}));
    // Only points where the flight waits and goes on have a leave time, and a path of two points
    // has no such point.
    EXPECT_TRUE(flight->GetLeaveTimes().empty());
    ASSERT_TRUE(flight->Start());
    int frames = 0;
    // The trip lasts at most 0.2 s, about twenty frames of 0.01 s. The limit of 100 keeps a flight
    // that never ends from hanging the test run.
    while (rig.Alive() && frames < 100)
    {
        rig.m_Holder->Update(0.01f);
        ++frames;
    }
    // It ends in the frame whose clock passes the last sample.
    EXPECT_GE(static_cast<float>(frames) * 0.01f, last);
    // One frame earlier the clock had not yet passed the last sample, so the flight did not end
    // late. The small margin covers rounding in the multiplied frame time.
    EXPECT_LT(static_cast<float>(frames - 1) * 0.01f, last + 1e-4f);
    // The order matters as much as the lines: the pair of time events lies inside the pair for the
    // whole flight.
    EXPECT_EQ(MotionJournal(), (std::vector<std::string>{"Hint@OnStart", "Hint@OnStartTime", "Hint@OnEndTime",
                                                        "Hint@OnEnd"}));
}

TEST(CurveMultiFlight, TheStartTimeFiresOnStartTimeAfterItAndCarriesTheLeftover)
{
    SMultiFlightRig rig;
    auto flight = rig.Make<CCurveScenarioMultiFlight>();
    // Delay, speed and smoothing are set before the points, since the timeline is already there to
    // read once SetReferencePositions returns.
    flight->SetStartTime(1.0f);
    flight->SetMovementSpeed(100.0f);
    flight->SetSmoothMove(false);
    ASSERT_TRUE(flight->SetReferencePositions({{0, 0}, {100, 0}}));
    ASSERT_TRUE(flight->Start());
    for (int i = 0; i < 3; ++i)
        rig.m_Holder->Update(0.3f);
    // Three frames of 0.3 s make 0.9 s, still short of the 1 s delay, so the flight has not left
    // its first point.
    EXPECT_EQ(JournalCount("Hint@OnStartTime"), 0);
    EXPECT_EQ(flight->GetPositionAbsolute(), (vec2{0, 0}));
    // The fourth frame brings the total to 1.2 s and crosses the delay.
    rig.m_Holder->Update(0.3f);
    EXPECT_EQ(JournalCount("Hint@OnStartTime"), 1);
    // Only the 0.2 s beyond the delay moved the clock.
    EXPECT_NEAR(flight->GetClock(), 0.2f, 1e-5f);
}

TEST(CurveMultiFlight, TheScenarioVariantWaitsAtMiddlePointsOnly)
{
    SMultiFlightRig rig;
    auto flight = rig.Make<CCurveScenarioMultiFlight>();
    // At 1000 units a second each segment takes about 0.1 s, so the wait of 0.5 s makes up most of
    // the trip and is easy to measure.
    flight->SetMovementSpeed(1000.0f);
    flight->SetSmoothMove(false);
    ASSERT_TRUE(flight->SetReferencePositions({{0, 0}, {100, 0}, {200, 0}}));
    ASSERT_EQ(flight->GetArrivalTimes().size(), 2u);
    // Two arrivals but one leave: the last point is reached and never left, so no wait belongs to
    // it.
    ASSERT_EQ(flight->GetLeaveTimes().size(), 1u);
    // A middle point is reached and left at the same time: the segments meet in a zero-length pair.
    EXPECT_EQ(flight->GetArrivalTimes()[0], flight->GetLeaveTimes()[0]);
    ASSERT_TRUE(flight->Start());
    const float middle = flight->GetArrivalTimes()[0];
    const float end = flight->GetArrivalTimes()[1];
    float elapsed = 0.0f;
    float frozenFor = 0.0f;
    // No clock value is negative, so the first frame cannot be mistaken for a standing one.
    float lastClock = -1.0f;
    // The five seconds are only a guard against a flight that never ends; path and wait together
    // take about 0.7 s.
    while (rig.Alive() && elapsed < 5.0f)
    {
        rig.m_Holder->Update(0.01f);
        elapsed += 0.01f;
        // An exact comparison is right here, because a waiting flight leaves its clock untouched.
        // The check on Alive keeps the frame that removes the flight out of the count.
        if (rig.Alive() && flight->GetClock() == lastClock)
            frozenFor += 0.01f;
        lastClock = flight->GetClock();
    }
    // The clock stands still for 0.5 s at the middle point; the whole trip lasts the path plus that wait.
    EXPECT_NEAR(frozenFor, 0.5f, 0.021f);
    // The wait is entered and left on frame borders, so the total may be off by a few frames of
    // 0.01 s; the margin allows three.
    EXPECT_NEAR(elapsed, end + 0.5f, 0.03f);
    EXPECT_GT(middle, 0.0f);
}

// Start, end and wait times read from content that are no numbers, or infinite, hold the flight nowhere: it
// still reaches its end and fires every event once.
TEST(CurveMultiFlight, TimesThatAreNoFiniteNumbersNeverHoldTheFlight)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Both values are tried because they fail differently: NaN compares false with everything,
    // while infinity compares normally but is never reached by a growing clock.
    for (const float seconds : {nan, inf})
    {
        SCOPED_TRACE(seconds);
        SMultiFlightRig rig;
        auto flight = rig.Make<CCurveScenarioMultiFlight>();
        flight->SetMovementSpeed(1000.0f);
        flight->SetStartTime(seconds);
        flight->SetEndTime(seconds);
        flight->SetWaitDuration(seconds);
        ASSERT_TRUE(flight->SetReferencePositions({{0, 0}, {100, 0}, {200, 0}}));
        ASSERT_TRUE(flight->Start());
        // The path takes about 0.2 s at this speed, so a hundred frames of 0.01 s leave ample
        // room.
        for (int frame = 0; frame < 100 && rig.Alive(); ++frame)
        {
            rig.m_Holder->Update(0.01f);
            // Position is checked only while the flight is in the hierarchy. A bad time that
            // leaked into the interpolation would show here as a NaN coordinate even if the flight
            // still ended.
            if (rig.Alive())
                ASSERT_TRUE(std::isfinite(flight->GetPositionAbsolute().x));
        }
        EXPECT_FALSE(rig.Alive()) << "the flight ended within a second";
        EXPECT_EQ(JournalCount("Hint@OnStartTime"), 1);
        EXPECT_EQ(JournalCount("Hint@OnEndTime"), 1);
        EXPECT_EQ(JournalCount("Hint@OnEnd"), 1);
    }
}

// RetimeSegment rewrites the times in place and answers whether it accepted them. The first and
// last time must stay, or neighbouring segments would no longer meet.
TEST(CurveMultiFlight, SmoothMoveRetimesInnerSamplesAndKeepsTheEnds)
{
    struct SRow
    {
        std::vector<float> m_In;
        bool m_Smooth;
        bool m_Answer;
        std::vector<float> m_Out;
    };
    // In order: a sample at half time stays put by symmetry, a segment without inner samples is
    // accepted unchanged, one sample and falling times are refused, and with smoothing off nothing
    // is touched.
    const SRow rows[] = {
        {{0.0f, 0.5f, 1.0f}, true, true, {0.0f, 0.5f, 1.0f}},
        {{1.0f, 2.0f}, true, true, {1.0f, 2.0f}},
        {{0.0f}, true, false, {0.0f}},
        {{2.0f, 1.0f}, true, false, {2.0f, 1.0f}},
        {{0.0f, 0.5f, 1.0f}, false, false, {0.0f, 0.5f, 1.0f}},
    };
    SMultiFlightRig rig;
    auto flight = rig.Make<CCurveScenarioMultiFlight>();
    for (const SRow& row : rows)
    {
        flight->SetSmoothMove(row.m_Smooth);
        std::vector<float> times = row.m_In;
        EXPECT_EQ(flight->RetimeSegment(times), row.m_Answer);
        ASSERT_EQ(times.size(), row.m_Out.size());
        for (size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i], row.m_Out[i], 1e-5f);
    }
    // Slow near the points: a sample a tenth of the way in time comes later after retiming.
    std::vector<float> times = {0.0f, 0.1f, 1.0f};
    flight->SetSmoothMove(true);
    // The curve is symmetric, so a sample at half time cannot show that anything moved. This one
    // at 0.1 can: undoing the smoothstep takes it to about 0.196.
    ASSERT_TRUE(flight->RetimeSegment(times));
    EXPECT_GT(times[1], 0.1f);
    // Smoothstep of 0.1 is 3 × 0.01 − 2 × 0.001 = 0.028, so the inverse has to lead back to 0.1.
    EXPECT_NEAR(CCurveScenarioMultiFlight::InverseSmoothstep(0.028f), 0.1f, 1e-5f);
    EXPECT_NEAR(CCurveScenarioMultiFlight::InverseSmoothstep(0.5f), 0.5f, 1e-5f);
    // Input below the range gives 0, and so does NaN, so no bad value can travel on into the
    // sample times.
    EXPECT_EQ(CCurveScenarioMultiFlight::InverseSmoothstep(-1.0f), 0.0f);
    EXPECT_EQ(CCurveScenarioMultiFlight::InverseSmoothstep(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(CurveMultiFlight, AFarSegmentIsSampledAtMostSoOften)
{
    SMultiFlightRig rig;
    auto flight = rig.Make<CCurveScenarioMultiFlight>();
    ASSERT_TRUE(flight->SetReferencePositions({{0, 0}, {1e12f, 0}}));
    // Six samples per hundred units would mean about 6e10 entries here. The limit holds for each
    // segment, and the extra one is the entry at time zero.
    EXPECT_LE(flight->GetTimeline().size(), CCurveMultiFlight::kMaxSamplesPerSegment + 1);
}

TEST(MultiFlight, FastForwardEndsOnceAndRemovesIt)
{
    SMultiFlightRig rig;
    auto flight = rig.Make<CCurveScenarioMultiFlight>();
    ASSERT_TRUE(flight->SetReferencePositions({{0, 0}, {400, 0}}));
    ASSERT_TRUE(flight->Start());
    // The whole trip takes about 0.6 s, so the fast-forward comes while the flight is under way.
    rig.m_Holder->Update(0.05f);
    flight->FastForward();
    // The second call reaches a flight that has already ended, through the pointer the test still
    // holds. It must not fire OnEnd again.
    flight->FastForward();
    EXPECT_EQ(JournalCount("Hint@OnEnd"), 1);
    // No update ran after the fast-forward, so the removal happened inside the call itself.
    EXPECT_FALSE(rig.Alive());
}

TEST(MultiFlight, APlayingDependantKeepsTheFinishedFlightAndMarkersFollowThePoints)
{
    SMultiFlightRig rig;
    auto flight = rig.Make<CMultiFlight>();
    auto scenario = rig.m_Holder->CreateObject<CScenario>("Sparkle", nullptr);
    // Ten seconds is far longer than the two updates below, so the scenario ends only when the
    // test stops it.
    scenario->SetDuration(10.0f);
    scenario->Play();
    ASSERT_TRUE(scenario->IsPlaying());
    flight->AddDependentObject(scenario);
    auto marker = rig.m_Holder->CreateObject<CWidget>("Ring", nullptr);
    flight->AddEndMarker(marker);
    ASSERT_TRUE(flight->SetReferencePositions({{0, 0}, {250, 90}}));
    ASSERT_TRUE(flight->Start());
    rig.m_Holder->Update(0.1f);
    // Ending and leaving are separate steps here: OnEnd fires in the first update, but the playing
    // scenario holds the flight in the hierarchy.
    EXPECT_EQ(JournalCount("Hint@OnEnd"), 1);
    // The marker was added before the points were set and still stands on the last one.
    EXPECT_EQ(marker->GetPositionAbsolute(), (vec2{250, 90}));
    EXPECT_TRUE(rig.Alive());
    scenario->Stop();
    rig.m_Holder->Update(0.1f);
    EXPECT_FALSE(rig.Alive());
    // The flight was updated again after it had finished, yet the end is reported only once.
    EXPECT_EQ(JournalCount("Hint@OnEnd"), 1);
}
} // namespace Tovra::Test

// ---- Circle multi-flight -------------------------------------------------------------------------------------

namespace Tovra::Test
{
namespace
{
// Adds a circling flight and its four effects to the rig. The effects are members, so tests can
// ask what each of them does after the flight has finished.
struct SCircleRig : SMultiFlightRig
{
    SCircleRig()
    {
        // Make runs first because it also clears the journal and stores the id that Alive needs.
        m_Flight = Make<CCurveCircleMultiFlight>();
        m_Main = m_Holder->CreateObject<CParticleEffect2D>("Trail", nullptr);
        m_Marker = m_Holder->CreateObject<CParticleEffect2D>("Marker", nullptr);
        m_Glow = m_Holder->CreateObject<CParticleEffect2D>("Glow", nullptr);
        m_MidPoint = m_Holder->CreateObject<CParticleEffect2D>("Sparkle", nullptr);
        // An effect that emits until it is stopped, so the effects live while the flight runs.
        std::shared_ptr<CEffectInstance2D> endless = CEffectManager::GetInstance()->GetEffect("motion/trail", false);
        SEmitterDescriptor emitter;
        emitter.m_Duration = -1.0f;
        // Replaces whatever emitters the effect had, leaving exactly the endless one.
        endless->m_Emitters.assign(1, emitter);
        for (const auto& effect : {m_Main, m_Marker, m_Glow, m_MidPoint})
            EditFieldText(*effect, "Effect File", "motion/trail.tovraeffect");
        // The order gives the roles: the trail, the marker, the glow, and the effect that is
        // cloned at middle points.
        m_Flight->SetEffects(m_Main, m_Marker, m_Glow, m_MidPoint);
    }
    // Runs frames until the flight has finished (or the limit), answering how many ran.
    int RunToEnd(float frameTime, int limit)
    {
        int frames = 0;
        // Asks for the finish, not for Alive, because living effects keep a finished flight in the
        // hierarchy. An answer equal to the limit counts as not finished, so callers check for
        // less.
        while (!m_Flight->IsFinished() && frames < limit)
        {
            m_Holder->Update(frameTime);
            ++frames;
        }
        return frames;
    }

    std::shared_ptr<CCurveCircleMultiFlight> m_Flight;
    std::shared_ptr<CParticleEffect2D> m_Main;
    std::shared_ptr<CParticleEffect2D> m_Marker;
    std::shared_ptr<CParticleEffect2D> m_Glow;
    std::shared_ptr<CParticleEffect2D> m_MidPoint;
};
} // namespace

TEST(CircleMultiFlight, TwoPointsMakeOneLastCircleTurnedOnceWithoutAClone)
{
    SCircleRig rig;
    ASSERT_TRUE(rig.m_Flight->SetReferencePositions({{100, 100}, {400, 100}}));
    ASSERT_EQ(rig.m_Flight->GetCircles().size(), 1u);
    const CCurveCircleMultiFlight::SCircle& circle = rig.m_Flight->GetCircles()[0];
    // The last point gets the larger circle of 60; middle points get 40, as the next test shows.
    EXPECT_EQ(circle.m_Radius, 60.0f);
    EXPECT_EQ(circle.m_Direction, -1.0f);
    // Entering and leaving at the same angle is what makes this a full turn.
    EXPECT_EQ(circle.m_Entry, circle.m_Exit);
    ASSERT_EQ(rig.m_Flight->GetArrivalTimes().size(), 1u);
    ASSERT_EQ(rig.m_Flight->GetLeaveTimes().size(), 1u);
    // A full turn lies between the arrival and the end.
    const float turn = rig.m_Flight->GetLeaveTimes()[0] - rig.m_Flight->GetArrivalTimes()[0];
    // The turn's time multiplied by the speed of 650 gives its length, which should be 2π × 60,
    // about 377 units. The 3 percent allow for a circle walked along samples, which is a little
    // shorter than the true one.
    EXPECT_NEAR(turn * 650.0f, 2.0f * 3.14159265f * 60.0f, 2.0f * 3.14159265f * 60.0f * 0.03f);

    ASSERT_TRUE(rig.m_Flight->Start());
    rig.m_Holder->Update(0.01f);
    EXPECT_TRUE(rig.m_Main->IsPlaying()) << "the trail starts with OnStartTime";
    EXPECT_TRUE(rig.m_Glow->IsPlaying());
    EXPECT_LT(rig.RunToEnd(0.01f, 1000), 1000);
    EXPECT_TRUE(rig.m_Flight->GetSpawnedEffects().empty()) << "no middle point, no clone";
    // At the end the three effects stop emitting; the flight ends on the last reference point.
    EXPECT_FALSE(rig.m_Main->IsEmitting());
    EXPECT_FALSE(rig.m_Marker->IsEmitting());
    EXPECT_FALSE(rig.m_Glow->IsEmitting());
    EXPECT_EQ(rig.m_Flight->GetPositionAbsolute(), (vec2{400, 100}));
}

TEST(CircleMultiFlight, AMiddlePointClonesItsEffectPinnedThereAndTheCloneKeepsTheFlight)
{
    SCircleRig rig;
    ASSERT_TRUE(rig.m_Flight->SetReferencePositions({{100, 100}, {400, 100}, {400, 500}}));
    ASSERT_EQ(rig.m_Flight->GetCircles().size(), 2u);
    EXPECT_EQ(rig.m_Flight->GetCircles()[0].m_Radius, 40.0f);
    EXPECT_EQ(rig.m_Flight->GetCircles()[1].m_Radius, 60.0f);
    ASSERT_TRUE(rig.m_Flight->Start());
    // Path, circles and any wait fit well within the limit of 2000 frames, or 20 s.
    EXPECT_LT(rig.RunToEnd(0.01f, 2000), 2000);
    ASSERT_EQ(rig.m_Flight->GetSpawnedEffects().size(), 1u);
    // The flight keeps only weak references to its clones, so the list may outlive them. The lock
    // shows that this one is still there after the finish.
    const std::shared_ptr<CParticleEffect2D> clone = rig.m_Flight->GetSpawnedEffects()[0].lock();
    ASSERT_TRUE(clone);
    // A copy must have been played. Using the template itself would tie it to this one point.
    EXPECT_NE(clone, rig.m_MidPoint);
    EXPECT_EQ(clone->GetPositionAbsolute(), (vec2{400, 100})) << "pinned to the middle point";
    // The marker replaced the trail while circling; the effects that still live keep the flight.
    rig.m_Holder->Update(0.01f);
    EXPECT_TRUE(rig.Alive());
    // The effects that hold the flight are stopped in steps, each followed by an update, because
    // the flight leaves the hierarchy in an update and not at the moment an effect stops.
    rig.m_Main->Stop();
    rig.m_Marker->Stop();
    rig.m_Holder->Update(0.01f);
    EXPECT_TRUE(rig.Alive()) << "the clone still lives";
    clone->Stop();
    rig.m_Holder->Update(0.01f);
    EXPECT_FALSE(rig.Alive());
}
} // namespace Tovra::Test
