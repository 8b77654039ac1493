// The four-ring porthole: the default steps and their time, counterclockwise rings stepping below zero, two
// quick calls aiming at one step, the test once the turns are over, the skip to whole turns (and with no
// ring at all), every launch dealing anew, a fast forward mid-turn, and damaged steps and speeds.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Minigames/Rings/CFishMinigame.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
using Lines = std::vector<std::string>;
constexpr float kPi = 3.1415927f;

// Builds a world, the game and four ring panels, but gives the game only the listed rings. A test
// goes through Launch, a rotate or skip call, and Frames, then reads the panels. m_Game is made
// from h, so h must stay declared above it.
struct SFish
{
    // The rings present by index (0 the outermost), with the kind's default directions and steps.
    explicit SFish(std::vector<int32_t> present = {0, 1, 2, 3})
    {
        // Both events are recorded, so a test can tell a plain finish from a skip, or count
        // repeats, through the journal.
        h.Hear(m_Game, {"OnSkipped", "OnFinished"});
        const bool clockwise[] = {true, false, true, false};
        const int32_t steps[] = {8, 6, 6, 4};
        // All four panels are made even for rings the game does not get, so m_Rings stays indexed
        // by ring number whatever the list holds.
        for (int32_t index = 0; index < 4; ++index)
            m_Rings.push_back(h.Make<CPanel>("Ring" + std::to_string(index), m_Game));
        for (int32_t index : present)
            m_Game->SetRing(index, m_Rings[index], clockwise[index], steps[index]);
    }
    // Launches with a fixed deal, then puts the given angles over it. Angles go by ring index, so
    // entries before the wanted ring are fillers: {0, -pi} sets ring 1. With no angles the dealt
    // ones stay. More than four would run past m_Rings.
    void Launch(const std::vector<float>& angles = {})
    {
        NiloSrand(5);
        m_Game->LaunchGame();
        // This has to follow LaunchGame, since every launch deals the rings anew and would
        // overwrite angles set earlier.
        for (size_t i = 0; i < angles.size(); ++i)
            m_Rings[i]->SetRotation(angles[i]);
        MinigameJournal().clear();
    }
    void Frames(int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }

    SMinigameWorld h;
    std::shared_ptr<CFishMinigame> m_Game = h.Make<CFishMinigame>("Porthole");
    std::vector<std::shared_ptr<CPanel>> m_Rings;
};
} // namespace

TEST(FishRings, TheDefaultOutermostStepIsFortyFiveDegreesClockwiseInFiveEighthsOfASecond)
{
    SMinigameHierarchy h;
    auto game = h.Make<CFishMinigame>("Porthole");
    auto ring = h.Make<CPanel>("Ring", game);
    // The game's own direction and step count are handed back with the panel, so the checks below
    // see the defaults and not values picked here.
    game->SetRing(0, ring, game->GetRing(0).m_Clockwise, game->GetRing(0).m_Steps);
    EXPECT_TRUE(game->GetRing(0).m_Clockwise);
    EXPECT_EQ(game->GetRing(0).m_Steps, 8);
    ring->SetRotation(0.0f);
    game->RotateOutmost();
    // One of eight steps is pi/4, so 0.625 s means a fifth of a turn per second, or a whole turn
    // in 5 s.
    EXPECT_NEAR(game->GetAnimationTimer(), 0.625f, 1e-5f);
    // Seven frames make 0.7 s, past the 0.625 s of the turn, so the check below also shows that
    // the surplus does not carry the ring beyond pi/4.
    for (int frame = 0; frame < 7; ++frame)
        h->Update(0.1f);
    EXPECT_NEAR(ring->GetRotation(), kPi / 4.0f, 1e-5f);
}

TEST(FishRings, ACounterclockwiseRingAtMinusPiIsSolvedAfterThreeCallsAtMinusTwoPi)
{
    SFish fish({1});
    fish.Launch({0.0f, -kPi});
    // Six steps make pi/3 each, subtracted because the ring turns counterclockwise. The angle runs
    // on past -pi without wrapping, and -2 pi counts as home just as a positive whole turn does.
    const float expected[] = {-4.0f * kPi / 3.0f, -5.0f * kPi / 3.0f, -2.0f * kPi};
    for (int call = 0; call < 3; ++call)
    {
        SCOPED_TRACE(call);
        EXPECT_FALSE(fish.m_Game->IsSolved());
        fish.m_Game->RotateOuter();
        // At a whole turn in 5 s a step of pi/3 takes about 0.833 s: the ninth frame ends it and
        // the tenth runs the test.
        fish.Frames(10);
        EXPECT_NEAR(fish.m_Rings[1]->GetRotation(), expected[call], 1e-4f);
    }
    EXPECT_TRUE(fish.m_Game->IsSolved());
    EXPECT_TRUE(fish.m_Game->IsFinished());
    EXPECT_FALSE(fish.m_Game->WasSkipped());
    // Matching the whole list shows two things at once: the finish fired a single time and
    // OnSkipped did not fire.
    EXPECT_EQ(JournalLines("actions On"), Lines{"actions OnFinished"});
}

TEST(FishRings, TwoQuickCallsMoveOneStepAndTheTestRunsTheFrameAfterTheTurnsEnd)
{
    SFish fish({0});
    fish.Launch({7.0f * kPi / 4.0f});
    fish.m_Game->RotateOutmost();
    fish.Frames(1);
    // The ring is still between 7 pi/4 and 2 pi, so this call aims at 2 pi again. Counting a step
    // from the pending target would end at 9 pi/4 and miss home.
    fish.m_Game->RotateOutmost();
    // The first turn's 0.625 s: six frames leave 0.025 s, the seventh runs it out, the eighth tests.
    fish.Frames(5);
    EXPECT_TRUE(fish.m_Game->IsTestPending());
    EXPECT_FALSE(fish.m_Game->IsFinished());
    fish.Frames(1);
    EXPECT_NEAR(fish.m_Rings[0]->GetRotation(), 2.0f * kPi, 1e-4f) << "one step, not two";
    EXPECT_FALSE(fish.m_Game->IsFinished()) << "the timer ran out in this frame; the test is the next one's";
    fish.Frames(1);
    EXPECT_TRUE(fish.m_Game->IsFinished());
    EXPECT_FALSE(fish.m_Game->IsTestPending());
}

TEST(FishRings, ARingLeftAStepShortIsNotSolvedAndTurnsDoNotMoveOtherRings)
{
    SFish fish({0, 3});
    // The middle zeros go to panels the game does not hold. Ring 3 has four steps, so its one step
    // runs from -pi/2 to -pi, half a turn short of home.
    fish.Launch({kPi / 4.0f, 0.0f, 0.0f, -kPi / 2.0f});
    fish.m_Game->RotateInmost();
    fish.Frames(15);
    EXPECT_NEAR(fish.m_Rings[0]->GetRotation(), kPi / 4.0f, 1e-6f);
    EXPECT_NEAR(fish.m_Rings[3]->GetRotation(), -kPi, 1e-5f);
    EXPECT_FALSE(fish.m_Game->IsFinished());
}

TEST(FishRings, ASkipTurnsEveryRingOnToAWholeTurnThenFinishesAsSkipped)
{
    struct SCase
    {
        const char* name;
        std::vector<float> angles;
    };
    for (const SCase& c : {SCase{"home", {0.0f, 0.0f, 0.0f, 0.0f}},
                           SCase{"away", {3.0f * kPi / 4.0f, -kPi / 3.0f, 5.0f * kPi / 3.0f, -kPi / 2.0f}}})
    {
        SCOPED_TRACE(c.name);
        SFish fish;
        fish.Launch(c.angles);
        fish.m_Game->InvokeSkip();
        EXPECT_FALSE(fish.m_Game->IsFinished()) << "the rings turn first";
        // Six seconds cover the longest case, a ring at 0 that has to make a whole turn of 5 s,
        // and leave time for the finish.
        fish.Frames(60);
        EXPECT_TRUE(fish.m_Game->IsFinished());
        EXPECT_TRUE(fish.m_Game->WasSkipped());
        // Each ring goes on in its own direction to the next whole turn, so the sign follows the
        // direction. A ring already at 0 makes a full turn instead of staying put.
        const float homes[] = {2.0f * kPi, -2.0f * kPi, 2.0f * kPi, -2.0f * kPi};
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(fish.m_Rings[i]->GetRotation(), homes[i], 1e-4f) << i;
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
        for (const auto& ring : fish.m_Rings)
            EXPECT_TRUE(ring->IsNoInput());
    }
}

TEST(FishRings, WithNoRingRotateCallsTurnNothingAndASkipFinishesAtOnce)
{
    // The list is given as empty on purpose; leaving the argument out would attach all four rings.
    SFish fish(std::vector<int32_t>{});
    fish.Launch();
    fish.m_Game->RotateOutmost();
    fish.m_Game->RotateInmost();
    EXPECT_FALSE(fish.m_Game->IsTestPending());
    fish.Frames(10);
    EXPECT_FALSE(fish.m_Game->IsFinished()) << "no test is ever due";
    // There is nothing to turn, so the finish comes inside the call, with no frame in between.
    fish.m_Game->InvokeSkip();
    EXPECT_TRUE(fish.m_Game->IsFinished());
    EXPECT_TRUE(fish.m_Game->WasSkipped());
}

TEST(FishRings, EveryLaunchDealsEachRingToAStepAwayFromHome)
{
    SFish fish;
    for (int launch = 0; launch < 3; ++launch)
    {
        SCOPED_TRACE(launch);
        // A different seed for each launch varies the deal while keeping a failure repeatable.
        NiloSrand(static_cast<uint32_t>(launch + 1));
        fish.m_Game->LaunchGame();
        for (int32_t i = 0; i < 4; ++i)
        {
            const CFishMinigame::SRing ring = fish.m_Game->GetRing(i);
            const int32_t step = CFishMinigame::StepOf(ring);
            // The remainder is zero at any whole turn in either direction, for example at steps 0,
            // 8 or -8 of eight. That also rules out step 0 for the sign check below.
            EXPECT_NE(step % ring.m_Steps, 0) << i;
            EXPECT_EQ(step > 0, ring.m_Clockwise) << i;
        }
        EXPECT_FALSE(fish.m_Game->IsSolved());
        fish.m_Game->PauseGame();
    }
}

TEST(FishRings, AFastForwardMidTurnLandsTheRingsAndTestsThemAtOnce)
{
    SFish fish({0});
    fish.Launch({7.0f * kPi / 4.0f});
    fish.m_Game->RotateOutmost();
    fish.Frames(1);
    fish.m_Game->FastForward();
    EXPECT_NEAR(fish.m_Rings[0]->GetRotation(), 2.0f * kPi, 1e-4f);
    EXPECT_TRUE(fish.m_Game->IsFinished());
    SFish unsolved({0});
    unsolved.Launch({kPi / 4.0f});
    unsolved.m_Game->RotateOutmost();
    // No frame has run since the rotate call, so the fast forward alone covers the full step from
    // pi/4 to pi/2.
    unsolved.m_Game->FastForward();
    EXPECT_NEAR(unsolved.m_Rings[0]->GetRotation(), kPi / 2.0f, 1e-4f);
    EXPECT_FALSE(unsolved.m_Game->IsFinished()) << "a ring away from home is no solve";
    EXPECT_TRUE(unsolved.m_Game->IsRunning());
}

TEST(FishRings, DamagedStepsMakeARingAbsentAndDamagedSpeedsTurnAtOnce)
{
    struct SCase
    {
        const char* field;
        const char* value;
        bool absent;
    };
    for (const SCase c : {SCase{"Outmost Ring.Possible steps", "1", true}, SCase{"Outmost Ring.Possible steps", "0", true},
                          SCase{"Outmost Ring.Possible steps", "-5", true}, SCase{"Rotation speed", "0", false},
                          SCase{"Rotation speed", "-1", false}, SCase{"Rotation speed", "nan", false}})
    {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        SFish fish({0});
        // The text is damaged before the launch so that the deal itself has to cope with it; zero
        // steps, for one, must not yield an infinite angle.
        EditFieldText(*fish.m_Game, c.field, c.value);
        fish.Launch();
        const float dealt = fish.m_Rings[0]->GetRotation();
        EXPECT_TRUE(std::isfinite(dealt));
        fish.m_Game->RotateOutmost();
        if (c.absent)
        {
            // The comparison is exact because a ring counted as absent must not be touched at all.
            // It also no longer stands in the way of a solve, wherever its panel points.
            EXPECT_EQ(fish.m_Rings[0]->GetRotation(), dealt);
            EXPECT_TRUE(fish.m_Game->IsSolved());
        }
        else
        {
            EXPECT_NEAR(fish.m_Rings[0]->GetRotation(), dealt + kPi / 4.0f, 1e-4f) << "at once";
            EXPECT_FALSE(fish.m_Game->GetAnimationTimer() > 0.0f);
        }
        fish.m_Game->InvokeSkip();
        // Three frames are far less than a turn takes at the default speed, so the skip too must
        // land at once here or have no ring to turn.
        fish.Frames(3);
        EXPECT_TRUE(fish.m_Game->IsFinished());
        float remaining = 0.0f;
        EXPECT_FALSE(fish.m_Game->IsAnimating(remaining));
    }
}
} // namespace Tovra::Test
