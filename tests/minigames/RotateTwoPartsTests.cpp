// Rotate two parts: the dealt start angles, turns of 45 degrees at one radian a second, the layers each
// state turns and shows, solved layers that stop turning, the solved events' order, fast-forward mid-turn,
// the skip, parts outside the board, and a saved game.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Minigames/RotateTwoParts/CRotateTwoPartsMinigame.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
using Group = CRotateTwoPartsMinigame::EGroup;
// Turns a board whose left and right sides each carry a yellow and a blue group, until both layers
// show their correct angles. The fixture gives each group its own correct rotation and two parts;
// Start seeds the random numbers before the launch that deals the start angles. A turn then needs
// updates adding up to a quarter of pi, about 0.785 seconds, before it ends and the board is
// tested. Tests reach a wanted position by repeated turns or directly with ShowAngle, and read the
// solved and finished events from the journal.
constexpr float kQuarterPi = std::numbers::pi_v<float> / 4.0f;

// Two parts a group; correct rotations 0 (left yellow), 90 (right yellow), 180 (left blue), 270 (right blue).
struct SRotateTwoParts
{
    SRotateTwoParts()
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished", "OnBlueSolved", "OnYellowSolved"});
        for (int g = 0; g < CRotateTwoPartsMinigame::GROUP_COUNT; ++g)
        {
            const auto group = static_cast<Group>(g);
            // Only the group is told its rotation; the parts receive it from the game, which the
            // first test checks through GetCorrectAngle.
            m_Game->SetCorrectRotation(group, static_cast<uint32_t>(g * 90));
            for (int i = 0; i < 2; ++i)
            {
                // The name is group number, then part number: Part10 is the first right yellow
                // part and Part20 the first left blue one. The saved game test finds its parts by
                // these names.
                auto part = h.Make<CRotatingPart>("Part" + std::to_string(g) + std::to_string(i), m_Game);
                m_Game->AddPart(group, part);
                m_Parts[g].push_back(part);
            }
        }
    }
    void Start(uint32_t seed = 7)
    {
        // Seeded before the launch, since the launch deals the angles; the other order would leave
        // the deal to whatever state the generator was in.
        NiloSrand(seed);
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    void Frames(int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // One part can speak for the group because both parts of a group share one angle.
    int32_t Angle(Group group) const { return m_Parts[group][0]->GetCurrentAngle(); }
    // Turns the group's side until the group shows its correct angle (at most eight turns).
    void TurnToCorrect(bool left, Group group)
    {
        // Eight turns of 45 degrees make a full circle, so each reachable angle is met once. A
        // group already on its angle is not turned.
        for (int i = 0; i < 8 && !m_Parts[group][0]->IsAtCorrectAngle(); ++i)
        {
            if (left)
                m_Game->RotateLeftPart();
            else
                m_Game->RotateRightPart();
            // Nine frames are 0.9 seconds, longer than the 0.785 of a turn. The turn has to end
            // here, because a call made during a turn is ignored.
            Frames(9);
        }
    }

    SMinigameWorld h;
    std::shared_ptr<CRotateTwoPartsMinigame> m_Game = h.Make<CRotateTwoPartsMinigame>("Turns");
    std::vector<std::shared_ptr<CRotatingPart>> m_Parts[CRotateTwoPartsMinigame::GROUP_COUNT];
};
} // namespace

TEST(RotateTwoParts, NoGroupStartsAtItsCorrectAngleAndAGroupSharesOneAngle)
{
    // A single deal can miss the correct angles by luck; forty seeds with four groups check 160
    // dealt angles.
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        SRotateTwoParts game;
        game.Start(seed);
        for (int g = 0; g < CRotateTwoPartsMinigame::GROUP_COUNT; ++g)
        {
            const auto& parts = game.m_Parts[g];
            EXPECT_NE(parts[0]->GetCurrentAngle(), g * 90) << "seed " << seed << " group " << g;
            EXPECT_EQ(parts[0]->GetCurrentAngle() % 45, 0);
            EXPECT_EQ(parts[0]->GetCurrentAngle(), parts[1]->GetCurrentAngle()) << "seed " << seed;
            EXPECT_EQ(parts[1]->GetCorrectAngle(), g * 90) << "the group's rotation is copied";
            // The part's rotation is in radians while its angle is in degrees: 90 is expected as
            // about 1.5708.
            EXPECT_NEAR(parts[0]->GetRotation(), parts[0]->GetCurrentAngle() * std::numbers::pi / 180.0,
                        1e-4);
        }
    }
}

TEST(RotateTwoParts, ATurnIsFortyFiveDegreesInAboutPointSevenEightFiveSecondsAndIgnoresRepeats)
{
    SRotateTwoParts game;
    game.Start();
    const int32_t before = game.Angle(CRotateTwoPartsMinigame::GROUP_LEFT_YELLOW);
    const float rotation = game.m_Parts[0][0]->GetRotation();
    game.m_Game->RotateLeftPart();
    game.Frames(4);
    // Comes 0.4 seconds into the turn and must be dropped, neither restarting the turn nor queuing
    // another. Three more frames reach 0.7 seconds, still short of 0.785, and a fourth reaches
    // 0.8.
    game.m_Game->RotateLeftPart();
    game.Frames(3);
    EXPECT_TRUE(game.m_Parts[0][0]->IsTurning()) << "0.7 s into the turn";
    game.Frames(1);
    EXPECT_FALSE(game.m_Parts[0][0]->IsTurning());
    EXPECT_NEAR(game.m_Parts[0][0]->GetRotation(), rotation + kQuarterPi, 1e-5) << "one turn, not two";
    EXPECT_EQ(game.Angle(CRotateTwoPartsMinigame::GROUP_LEFT_YELLOW), (before + 45) % 360);
    // Time enough for one more turn, so a queued repeat would show up as a further 45 degrees.
    game.Frames(10);
    EXPECT_EQ(game.Angle(CRotateTwoPartsMinigame::GROUP_LEFT_YELLOW), (before + 45) % 360);

    // The first argument is the left side. Angles wrap both ways: a start at 315 goes to 0 and has
    // to come back as 315, not as -45.
    game.m_Game->SetClockwise(false, true);
    game.m_Game->RotateLeftPart();
    game.Frames(9);
    EXPECT_EQ(game.Angle(CRotateTwoPartsMinigame::GROUP_LEFT_YELLOW), before) << "counter-clockwise back";
}

TEST(RotateTwoParts, EachStateTurnsAndShowsItsLayers)
{
    struct SCase
    {
        const char* what;
        void (CRotateTwoPartsMinigame::*state)();
        bool yellow;
        bool blue;
    };
    // A left turn moves the left groups of the layers shown, while showing and hiding covers a
    // layer on both sides. That is why the right yellow parts are tested for visibility although
    // they never turn here.
    const SCase cases[] = {
        {"both", &CRotateTwoPartsMinigame::SetStateBoth, true, true},
        {"yellow", &CRotateTwoPartsMinigame::SetStateYellow, true, false},
        {"blue", &CRotateTwoPartsMinigame::SetStateBlue, false, true},
    };
    for (const SCase& c : cases)
    {
        SRotateTwoParts game;
        game.Start();
        (game.m_Game.get()->*c.state)();
        game.m_Game->RotateLeftPart();
        EXPECT_EQ(game.m_Parts[Group::GROUP_LEFT_YELLOW][1]->IsTurning(), c.yellow) << c.what;
        EXPECT_EQ(game.m_Parts[Group::GROUP_LEFT_BLUE][1]->IsTurning(), c.blue) << c.what;
        EXPECT_FALSE(game.m_Parts[Group::GROUP_RIGHT_YELLOW][0]->IsTurning()) << c.what;
        EXPECT_FALSE(game.m_Parts[Group::GROUP_RIGHT_BLUE][0]->IsTurning()) << c.what;
        EXPECT_EQ(game.m_Parts[Group::GROUP_RIGHT_YELLOW][0]->IsVisibleLocal(), c.yellow) << c.what;
        EXPECT_EQ(game.m_Parts[Group::GROUP_LEFT_BLUE][0]->IsVisibleLocal(), c.blue) << c.what;
    }
}

TEST(RotateTwoParts, NothingTurnsOrChangesStateBeforeTheLaunch)
{
    SRotateTwoParts game;
    game.m_Game->InitializeGame();
    game.m_Game->SetStateYellow();
    game.m_Game->RotateLeftPart();
    // State 2 is the one that shows both layers; the call for yellow has left it as it was.
    EXPECT_EQ(game.m_Game->GetCurrentState(), 2);
    EXPECT_FALSE(game.m_Parts[0][0]->IsTurning());
}

TEST(RotateTwoParts, BothLayersSolvedByOneTurnTellBlueBeforeYellowAndFinish)
{
    // Content left blue and the right yellow parts on their angles and the left yellow ones a turn short;
    // only a turn's end tests the board, so that one turn solves both.
    SRotateTwoParts game;
    game.Start();
    for (const Group group : {Group::GROUP_LEFT_BLUE, Group::GROUP_RIGHT_BLUE, Group::GROUP_RIGHT_YELLOW})
        for (const auto& part : game.m_Parts[group])
            part->ShowAngle(part->GetCorrectAngle());
    // The correct angle here is 0, so the parts are put on -45 and one clockwise turn brings them
    // to 0.
    for (const auto& part : game.m_Parts[Group::GROUP_LEFT_YELLOW])
        part->ShowAngle(part->GetCorrectAngle() - 45);
    // In this state the left turn moves yellow alone, so blue stays on 180 and 270.
    game.m_Game->SetStateYellow();
    game.m_Game->RotateLeftPart();
    game.Frames(9);
    EXPECT_EQ(
        JournalLines("actions "),
        std::vector<std::string>({"actions OnBlueSolved", "actions OnYellowSolved", "actions OnFinished"}));
    EXPECT_FALSE(game.m_Game->WasSkipped());
}

TEST(RotateTwoParts, ASolvedLayerStopsTurningAndThePlayerFinishesTheOther)
{
    SRotateTwoParts game;
    game.Start();
    game.TurnToCorrect(true, Group::GROUP_LEFT_YELLOW);
    // With yellow alone shown, the right turns that follow leave the blue parts where they are.
    game.m_Game->SetStateYellow();
    game.TurnToCorrect(false, Group::GROUP_RIGHT_YELLOW);
    ASSERT_TRUE(game.m_Game->IsYellowCorrect());
    EXPECT_EQ(JournalLines("actions OnYellowSolved").size(), 1u);
    game.m_Game->SetStateBoth();
    game.m_Game->RotateLeftPart();
    EXPECT_FALSE(game.m_Parts[Group::GROUP_LEFT_YELLOW][0]->IsTurning()) << "yellow stays put in state 2";
    EXPECT_TRUE(game.m_Parts[Group::GROUP_LEFT_BLUE][0]->IsTurning());
    // The turn just started may carry left blue past its angle, say from 180 to 225. Seven further
    // turns bring it round again, within the eight that TurnToCorrect allows.
    game.Frames(9);
    game.TurnToCorrect(true, Group::GROUP_LEFT_BLUE);
    game.TurnToCorrect(false, Group::GROUP_RIGHT_BLUE);
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_EQ(JournalLines("actions OnYellowSolved").size(), 1u) << "the latch fires once";
    EXPECT_EQ(JournalLines("actions OnBlueSolved").size(), 1u);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(RotateTwoParts, AnUnreachableCorrectRotationNeverSolvesItsLayer)
{
    // Shown angles are multiples of 45: 10 falls between two of them, and the other value is the
    // largest a uint32_t holds.
    for (const uint32_t correct : {10u, 4294967295u})
    {
        SRotateTwoParts game;
        game.m_Game->SetCorrectRotation(Group::GROUP_LEFT_YELLOW, correct);
        game.Start();
        for (int i = 0; i < 8; ++i)
        {
            game.m_Game->RotateLeftPart();
            game.Frames(9);
        }
        EXPECT_FALSE(game.m_Game->IsYellowCorrect()) << correct;
        EXPECT_TRUE(std::isfinite(game.m_Parts[0][0]->GetRotation()));
    }
}

// A board with a single part: the three empty groups do not hold up the finish. OnBlueSolved is
// not listened for, so the expected journal has two lines.
TEST(RotateTwoParts, FastForwardMidTurnEndsTheTurnAndTests)
{
    SMinigameWorld h;
    auto game = h.Make<CRotateTwoPartsMinigame>("Turns");
    h.Hear(game, {"OnFinished", "OnYellowSolved"});
    auto part = h.Make<CRotatingPart>("Yellow", game);
    game->AddPart(Group::GROUP_LEFT_YELLOW, part);
    game->SetCorrectRotation(Group::GROUP_LEFT_YELLOW, 45);
    game->LaunchGame();
    // Replaces the dealt angle, so that one turn leads from 0 to the correct 45.
    part->ShowAngle(0);
    MinigameJournal().clear();
    game->RotateLeftPart();
    h->Update(0.3f);
    part->FastForward();
    EXPECT_FALSE(part->IsTurning());
    EXPECT_EQ(part->GetCurrentAngle(), 45);
    EXPECT_EQ(JournalLines("actions "),
              std::vector<std::string>({"actions OnYellowSolved", "actions OnFinished"}));
}

TEST(RotateTwoParts, SkipShowsEveryCorrectAngleAndBothLayersWithoutTheSolvedEvents)
{
    SRotateTwoParts game;
    game.Start();
    // Hides yellow and, with the turn begun next, leaves the skip a hidden layer to show and a
    // turn to end.
    game.m_Game->SetStateBlue();
    game.m_Game->RotateLeftPart();
    game.Frames(2);
    game.m_Game->InvokeSkip();
    EXPECT_TRUE(game.m_Game->WasSkipped());
    EXPECT_EQ(game.m_Game->GetCurrentState(), 2);
    for (int g = 0; g < CRotateTwoPartsMinigame::GROUP_COUNT; ++g)
    {
        for (const auto& part : game.m_Parts[g])
        {
            EXPECT_EQ(part->GetCurrentAngle(), g * 90);
            EXPECT_FALSE(part->IsTurning());
            EXPECT_TRUE(part->IsVisibleLocal());
            EXPECT_NEAR(part->GetRotation(), g * 90 * std::numbers::pi / 180.0, 1e-4);
        }
    }
    EXPECT_TRUE(JournalLines("actions OnBlueSolved").empty());
    EXPECT_TRUE(JournalLines("actions OnYellowSolved").empty());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(RotateTwoParts, APartOutsideTheBoardTurnsWithoutATest)
{
    SRotateTwoParts game;
    // Made without the game as its parent, so it has no minigame to report to, yet as a member of
    // the group it turns with the others.
    auto outside = game.h.Make<CRotatingPart>("Outside");
    game.m_Game->AddPart(Group::GROUP_LEFT_YELLOW, outside);
    game.Start();
    EXPECT_EQ(outside->GetMinigame(), nullptr);
    game.m_Game->RotateLeftPart();
    EXPECT_TRUE(outside->IsTurning());
    game.Frames(9);
    EXPECT_FALSE(outside->IsTurning());
}

TEST(RotateTwoParts, ASavedGameKeepsTheDealtAnglesAndDealsNoMore)
{
    SRotateTwoParts game;
    game.Start();
    // Moves the right side off its dealt angle, and the frames let the turn end, so the saved
    // angles include one that play has changed.
    game.m_Game->RotateRightPart();
    game.Frames(9);
    const int32_t right = game.Angle(Group::GROUP_RIGHT_YELLOW);
    const int32_t left = game.Angle(Group::GROUP_LEFT_BLUE);
    auto world = LoadedWorld(SavedText(game.h));
    auto loaded = FindObjectNamed<CRotateTwoPartsMinigame>(*world->m_Hierarchy, "Turns");
    auto rightPart = FindObjectNamed<CRotatingPart>(*world->m_Hierarchy, "Part10");
    auto leftPart = FindObjectNamed<CRotatingPart>(*world->m_Hierarchy, "Part20");
    ASSERT_TRUE(loaded && rightPart && leftPart);
    EXPECT_TRUE(loaded->IsLoaded());
    // Another seed than the first launch used: a second deal would draw from a different sequence.
    NiloSrand(99);
    loaded->LaunchGame();
    EXPECT_EQ(rightPart->GetCurrentAngle(), right);
    EXPECT_EQ(leftPart->GetCurrentAngle(), left);
    loaded->InvokeSkip();
    EXPECT_TRUE(loaded->IsFinished());
}
} // namespace Tovra::Test
