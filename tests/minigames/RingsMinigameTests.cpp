// The rings minigame: partners following a dragged ring one way, damaged partner texts, the snap within the
// tolerance and the finish, the reshuffle's search for driver rings and its limit, the skip, the reset, a
// saved game, and damaged saved fields.

#include <gtest/gtest.h>

#include <cmath>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/MinigamesPart2/RingsMG.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// Rotations are kept in radians and the tests speak in degrees: 90 * kRingDegree goes in as about
// 1.5708, and a reading divided by it comes out as 90.
constexpr float kRingDegree = CRingsMinigame::kPi / 180.0f;

// Rings centred at (200, 200), the first the widest, all with target 0.
struct SRingsGame
{
    explicit SRingsGame(int count, const std::string& partners = std::string())
    {
        // The events named here are the ones the tests later count in the journal, as "actions
        // OnFinished".
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"});
        m_Game->SetPartnersDescription(partners);
        for (int i = 0; i < count; ++i)
        {
            auto ring = h.Make<CMinigameObject>("Ring" + std::to_string(i + 1), m_Game);
            ring->SetPosition(vec2{200.0f, 200.0f});
            // Widths fall by 10 a ring (400, 390, 380), so no two are equal and the order by width
            // is the order of the names; the seventeenth ring still has 240.
            ring->SetWidth(static_cast<float>(400 - 10 * i));
            m_Rings.push_back(ring);
        }
    }
    // Launched, the random placement's wait over, the rings at the angles given (degrees).
    void Launch(std::initializer_list<float> degrees = {})
    {
        // A fixed seed gives the same random placement on each run.
        NiloSrand(5);
        m_Game->LaunchGame();
        // One update of 0.15 s outlasts the 0.1 s wait that follows a random placement. It runs
        // before the angles are set, so no frame has judged them yet when Launch returns.
        m_Game->Update(0.15f);
        size_t index = 0;
        // Rings past the end of the list keep their random angle. A list longer than the rings
        // would index past m_Rings.
        for (float each : degrees)
            m_Rings[index++]->SetRotation(each * kRingDegree);
        MinigameJournal().clear();
    }
    // A quarter turn of the ring by the pointer round its centre, and a frame.
    void DragQuarter(int ring)
    {
        // Seen from the centre (200, 200) the pointer goes from (100, 0) to (0, 100), a turn of
        // +90 degrees. The frame comes between the move and the touch's end, so the ring is still
        // held when the game updates.
        SGestureEventInfo touch;
        touch.type = GESTURE_SIMPLE_TOUCH;
        touch.position = vec2{300.0f, 200.0f};
        m_Rings[ring]->SimpleTouchStart(touch);
        touch.position = vec2{200.0f, 300.0f};
        m_Rings[ring]->SimpleTouchUpdate(touch);
        m_Game->Update(0.016f);
        m_Rings[ring]->SimpleTouchEnd(touch);
    }
    // At the default step ten frames make one second; the counts in the tests are times in tenths
    // of a second.
    void Frames(int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            m_Game->Update(seconds);
    }
    // Whole turns are not taken off: a ring that came home the long way may read 360 here.
    float Degrees(int ring) const { return m_Rings[ring]->GetRotation() / kRingDegree; }

    // Members are built in the order they are declared, so the world has to stand above m_Game,
    // whose initializer calls h.Make.
    SMinigameWorld h;
    std::shared_ptr<CRingsMinigame> m_Game = h.Make<CRingsMinigame>("Rings");
    std::vector<std::shared_ptr<CMinigameObject>> m_Rings;
};
} // namespace

TEST(RingsMinigame, APartnerFollowsItsDriverByTheRatioButNotTheOtherWayRound)
{
    // The literal's "\\n" is two characters in the text, a backslash and an n, which is how one
    // entry is parted from the next.
    SRingsGame game(2, "1;2;-1\\n");
    // With target 0 for both, the pair goes through (90, 90), (180, 0) and (180, 90). One ring is
    // far from home in each, so the automatic snap never mixes with the drags.
    game.Launch({90.0f, 90.0f});
    game.DragQuarter(0);
    EXPECT_NEAR(game.Degrees(0), 180.0f, 1e-2f);
    EXPECT_NEAR(game.Degrees(1), 0.0f, 1e-2f) << "ring 2 turns the opposite way";
    EXPECT_EQ(game.m_Game->GetHeldRing(), nullptr) << "the touch's end let go";
    game.DragQuarter(1);
    EXPECT_NEAR(game.Degrees(1), 90.0f, 1e-2f);
    EXPECT_NEAR(game.Degrees(0), 180.0f, 1e-2f) << "ring 1 stays";

    SRingsGame half(2, "1;2;0.5");
    half.Launch({90.0f, 90.0f});
    // Ring 1 turns by 90, ring 2 by 0.5 * 90 = 45, which takes it from 90 to 135.
    half.DragQuarter(0);
    EXPECT_NEAR(half.Degrees(1), 135.0f, 1e-2f) << "a decimal ratio";
}

TEST(RingsMinigame, DamagedPartnerTextsAreReportedAndTheLinksBeforeTheFaultKept)
{
    // In order: a ring as its own partner, ring 0, a partner beyond the four rings, commas for
    // semicolons, a negative ring, a second entry cut short, and a ratio that is no number.
    for (const char* text : {"1;1;0.5", "0;2;1", "1;5;1", "1,2,1", "-1;2;1", "2;3;1\\n1;2", "1;2;nan"})
    {
        SRingsGame game(4, text);
        // The capture starts after the text was set and still sees the error, so the description
        // is read at the launch.
        CCapturedLog log;
        game.Launch();
        EXPECT_EQ(log.CountLine(game.m_Game->GetPath() + ": Partners description parse error"), 1) << text;
    }
    SRingsGame kept(4, "2;3;1\\n1;2");
    kept.Launch();
    ASSERT_EQ(kept.m_Game->GetRings().size(), 4u);
    // Ring numbers in the text count from 1 and indices from 0: "2;3;1" becomes a link from index
    // 1 to index 2.
    ASSERT_EQ(kept.m_Game->GetRings()[1].m_Partners.size(), 1u);
    EXPECT_EQ(kept.m_Game->GetRings()[1].m_Partners[0].m_Ring, 2u);

    std::vector<SRingPartnerLink> links;
    // The separator takes two characters, so a lone backslash at the end is half of one. It must
    // neither fail the read nor add a second link.
    EXPECT_TRUE(ReadRingPartners("1;2;1.5\\", 2, false, links)) << "a closing backslash ends the text";
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].m_Factor, 1.5f);
}

TEST(RingsMinigame, EightDegreesOffSnapsInASecondAndFinishesTwelveDoNot)
{
    SRingsGame game(2);
    // Ring 2 is on its target from the start, so ring 1 alone decides whether the pattern is
    // within the tolerance.
    game.Launch({12.0f, 0.0f});
    game.Frames(3);
    EXPECT_FALSE(game.m_Game->IsAdjusting());
    CCapturedLog log;
    // The angle is negative to show that the tolerance holds on both sides of the target.
    game.m_Rings[0]->SetRotation(-8.0f * kRingDegree);
    game.Frames(1);
    EXPECT_TRUE(game.m_Game->IsAdjusting());
    EXPECT_TRUE(log.HasLine("Ring pattern within tolerance treshhold: Adjusting rings."));
    game.Frames(5);
    EXPECT_FALSE(game.m_Game->IsFinished()) << "the snap takes a second";
    // Five frames made half a second; six more bring it to 1.1 s, past the one second of the snap
    // even with the rounding of the summed steps.
    game.Frames(6);
    EXPECT_NEAR(game.Degrees(0), 0.0f, 1e-2f);
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_FALSE(game.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(RingsMinigame, AReshuffleTriesEveryNeededCountDownToOneAndTakesTheFirstSetThatServes)
{
    {
        // For two unlinked rings the search fails with sets of two, then with sets of one, and
        // then logs that nothing was found: three lines, once each. No reshuffle starts, so its
        // time stays 0.
        SRingsGame two(2);
        two.Launch({90.0f, 90.0f});
        CCapturedLog log;
        two.m_Game->Reshuffle();
        EXPECT_EQ(log.CountLine("Rings Minigame could not find reshuffle combination rotating 2 rings"), 1);
        EXPECT_EQ(log.CountLine("Rings Minigame could not find reshuffle combination rotating 1 rings"), 1);
        EXPECT_EQ(log.CountLine("Rings Minigame could not find correct reshuffle combination"), 1);
        EXPECT_EQ(two.m_Game->GetCurrentReshuffle(), 0.0f);
        two.Frames(3);
        EXPECT_NEAR(two.Degrees(0), 90.0f, 1e-3f) << "nothing moves";
    }
    // With three unlinked rings the set of three fails and the first pair, indices 0 and 1, is
    // taken, although it leaves the third ring where it was.
    SRingsGame three(3);
    three.Launch({90.0f, 90.0f, 90.0f});
    CCapturedLog log;
    three.m_Game->Reshuffle();
    EXPECT_EQ(log.CountLine("Rings Minigame could not find reshuffle combination rotating 3 rings"), 1);
    EXPECT_FALSE(log.Has("Rings Minigame could not find reshuffle combination rotating 2"));
    ASSERT_EQ(three.m_Game->GetReshuffle().size(), 2u);
    EXPECT_EQ(three.m_Game->GetReshuffle()[0].m_Ring, 0u);
    EXPECT_EQ(three.m_Game->GetReshuffle()[1].m_Ring, 1u);
    EXPECT_EQ(three.m_Game->GetCurrentReshuffle(), 2.0f);
    // The reshuffle's time runs down from 2 seconds; 21 frames of 0.1 s are just enough to end it.
    three.Frames(21);
    EXPECT_GT(std::fabs(three.Degrees(0) - 90.0f), 10.0f) << "the drivers turned";
    EXPECT_NEAR(three.Degrees(2), 90.0f, 1e-3f) << "the third did not";
    EXPECT_EQ(three.m_Game->GetCurrentReshuffle(), 0.0f);
}

TEST(RingsMinigame, AReshuffleOfMoreThanSixteenRingsLogsAndMovesNothing)
{
    // Seventeen is the first count above the limit.
    SRingsGame many(17);
    many.Launch();
    CCapturedLog log;
    many.m_Game->Reshuffle();
    EXPECT_TRUE(log.Has(many.m_Game->GetPath() + ": Reshuffle of 17 rings is not supported"));
    EXPECT_TRUE(many.m_Game->GetReshuffle().empty());
    EXPECT_EQ(many.m_Game->GetCurrentReshuffle(), 0.0f);
}

TEST(RingsMinigame, ASkipMidDragTurnsEveryRingHomeAndFinishesInTheCall)
{
    // Ring 1 drives ring 2, so turning ring 1 home moves ring 2 as well, and ring 2 must still end
    // at its own target.
    SRingsGame game(3, "1;2;1");
    game.Launch({100.0f, 200.0f, 300.0f});
    SGestureEventInfo touch;
    touch.type = GESTURE_SIMPLE_TOUCH;
    touch.position = vec2{300.0f, 200.0f};
    game.m_Rings[0]->SimpleTouchStart(touch);
    // No frame is run after this call: the rings, the finish and the letting go are all checked on
    // what the call itself did.
    game.m_Game->InvokeSkip();
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_TRUE(game.m_Game->WasSkipped());
    EXPECT_EQ(game.m_Game->GetHeldRing(), nullptr);
    // std::remainder brings an angle into -180 to 180, so 360 or 720 counts as home like 0.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(std::remainder(game.Degrees(i), 360.0f), 0.0f, 1e-2f) << i;
    EXPECT_EQ(game.m_Rings[0]->GetOverCursor(), 0);
}

TEST(RingsMinigame, AResetReshufflesOrPlacesAtRandomButNotOnceTheSnapBegan)
{
    SRingsGame animated(3);
    animated.Launch({90.0f, 90.0f, 90.0f});
    animated.m_Game->ResetGame();
    EXPECT_GT(animated.m_Game->GetCurrentReshuffle(), 0.0f);

    SRingsGame placed(3);
    // Without the animation a reset places the rings at once and starts the 0.1 s wait again,
    // where the animated one starts the reshuffle's time.
    placed.m_Game->SetAnimateReshuffle(false);
    placed.Launch({90.0f, 90.0f, 90.0f});
    placed.m_Game->ResetGame();
    EXPECT_EQ(placed.m_Game->GetCurrentReshuffle(), 0.0f);
    EXPECT_NEAR(placed.m_Game->GetRandomizationTimeout(), 0.1f, 1e-6f);
    EXPECT_GT(std::fabs(placed.Degrees(0) - 90.0f), 1e-3f);

    SRingsGame snapping(3);
    snapping.Launch({5.0f, 0.0f, 0.0f});
    // Five degrees is within the tolerance, so the first frame to see these angles begins the
    // snap. The reset after it must not start a reshuffle.
    snapping.Frames(1);
    ASSERT_TRUE(snapping.m_Game->IsAdjusting());
    snapping.m_Game->ResetGame();
    EXPECT_EQ(snapping.m_Game->GetCurrentReshuffle(), 0.0f);
}

TEST(RingsMinigame, ASavedGameKeepsTheRingsAnglesWithoutANewPlacementAndPlaysOn)
{
    std::string saved;
    {
        // The first game is gone at the end of this block, so what follows rests on the saved text
        // alone.
        SRingsGame game(2, "1;2;1");
        game.Launch({40.0f, 70.0f});
        saved = SavedText(game.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CRingsMinigame>(*world->m_Hierarchy, "Rings");
    auto first = FindObjectNamed<CMinigameObject>(*world->m_Hierarchy, "Ring1");
    auto second = FindObjectNamed<CMinigameObject>(*world->m_Hierarchy, "Ring2");
    ASSERT_TRUE(game && first && second);
    game->EnterLocation();
    // The launch must build the rings and their partners again but leave the loaded angles alone.
    game->LaunchGame();
    EXPECT_NEAR(first->GetRotation(), 40.0f * kRingDegree, 1e-4f);
    EXPECT_NEAR(second->GetRotation(), 70.0f * kRingDegree, 1e-4f);
    ASSERT_EQ(game->GetRings().size(), 2u);
    ASSERT_EQ(game->GetRings()[0].m_Partners.size(), 1u) << "the partners read again";
    // Both rings are now within the tolerance, and 15 frames (1.5 s) cover the one-second snap.
    first->SetRotation(3.0f * kRingDegree);
    second->SetRotation(-2.0f * kRingDegree);
    for (int i = 0; i < 15; ++i)
        game->Update(0.1f);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(RingsMinigame, DamagedSavedFieldsHoldNothingForEverAndTheRingsStayFinite)
{
    struct
    {
        const char* field;
        const char* value;
    } const cases[] = {
        {"Randomization Timeout", "inf"}, {"Current Reshuffle", "nan"},  {"Reshuffle action time", "0"},
        {"Reshuffle action time", "nan"}, {"Ring Angle Tolerance", "nan"}, {"Time to fire sound", "-1"},
    };
    for (const auto& row : cases)
    {
        // A ratio of 1e30 fits a float, but two of them multiplied (1e60) do not, as a float ends
        // near 3.4e38. Linked in a row, 1 to 2 to 3, they put the finite angles to the test.
        SRingsGame game(3, "1;2;1e30\\n2;3;1e30");
        game.Launch();
        // The damage is written after the launch, so the reset, the drag, the frames and the skip
        // all meet it.
        EditFieldText(*game.m_Game, row.field, row.value);
        game.m_Game->ResetGame();
        game.DragQuarter(0);
        // Four seconds is longer than the placement's wait (0.1), a reshuffle (2) and a snap (1)
        // together.
        game.Frames(40);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(std::isfinite(game.m_Rings[i]->GetRotation())) << row.field << " " << i;
        game.m_Game->InvokeSkip();
        EXPECT_TRUE(game.m_Game->IsFinished()) << row.field;
    }
}
} // namespace Tovra::Test
