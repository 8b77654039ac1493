// Gears and story: a click turning a chain of gears once each, their drums rolling a picture on (3 to 0),
// turns and rolls under way passing a new click, inactive gears and the gear buttons that choose them, the
// win when every drum is right, the skip, and angles that are no turn.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "core/Source/Minigames/MinigamesPart1/CGearsAndStoryMinigame.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
// One third of a full turn in radians, about 2.094, is what a gear turns per click when its angle
// has not been set.
constexpr float kGearThirdTurn = 2.0f * std::numbers::pi_v<float> / 3.0f;

// Gears A and B connected to each other, each rolling its own drum; gear C alone with a third drum.
struct SGears
{
    // Each link is added from its own side, so A and B form a loop. Every drum starts at picture
    // 0: one click on A puts A's and B's drums right, while C's drum needs two clicks.
    SGears()
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"});
        m_A->AddConnectedGear(m_B);
        m_B->AddConnectedGear(m_A);
        m_A->SetConnectedStoryPart(m_DrumA);
        m_B->SetConnectedStoryPart(m_DrumB);
        m_C->SetConnectedStoryPart(m_DrumC);
        for (const auto& drum : {m_DrumA, m_DrumB, m_DrumC})
        {
            // The height of 40 matters to the rolling test, which expects 20 at half way.
            drum->SetWidth(80.0f);
            drum->SetHeight(40.0f);
            for (int i = 0; i < CStoryPartGAS::kPictureCount; ++i)
                drum->SetPictureTexture(i, "picture" + std::to_string(i) + ".png");
        }
        for (const auto& gear : {m_A, m_B, m_C})
            gear->SetTextures("on.png", "over.png", "off.png");
        m_DrumA->SetCorrectPicture(1);
        m_DrumB->SetCorrectPicture(1);
        m_DrumC->SetCorrectPicture(2);
    }
    // Clearing after the launch drops the start events, and also whatever an earlier board in the
    // same test wrote.
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    // Four default steps make exactly the one second a turn takes, as 0.25 has no rounding error.
    // Most tests run five to be past the end.
    void Frames(int count, float seconds = 0.25f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // The click goes straight to the widget's events, so no gear needs a place on the screen or a
    // pointer over it.
    static void Click(CWidget& widget, int32_t kind = CLICK_LEFT) { widget.FireClickEvents(kind, vec2{}); }

    // The order of the members counts: the world makes all the others, and the game must exist
    // before the gears and drums that take it as parent.
    SMinigameWorld h;
    std::shared_ptr<CGearsAndStoryMinigame> m_Game = h.Make<CGearsAndStoryMinigame>("Gears");
    std::shared_ptr<CGearGAS> m_A = h.Make<CGearGAS>("A", m_Game);
    std::shared_ptr<CGearGAS> m_B = h.Make<CGearGAS>("B", m_Game);
    std::shared_ptr<CGearGAS> m_C = h.Make<CGearGAS>("C", m_Game);
    std::shared_ptr<CStoryPartGAS> m_DrumA = h.Make<CStoryPartGAS>("DrumA", m_Game);
    std::shared_ptr<CStoryPartGAS> m_DrumB = h.Make<CStoryPartGAS>("DrumB", m_Game);
    std::shared_ptr<CStoryPartGAS> m_DrumC = h.Make<CStoryPartGAS>("DrumC", m_Game);
};
} // namespace

TEST(GearsAndStory, TwoLinkedGearsTurnOnceEachAndRollTheirDrumsOnePicture)
{
    SGears board;
    board.Start();
    SGears::Click(*board.m_A);
    // No frame has run since the click, so the whole turn is still ahead. A second turn added
    // through the loop would show here as about 4.19.
    EXPECT_NEAR(board.m_A->GetRemainingTurn(), kGearThirdTurn, 1e-5f);
    EXPECT_NEAR(board.m_B->GetRemainingTurn(), kGearThirdTurn, 1e-5f) << "the loop back to A passes";
    EXPECT_FALSE(board.m_C->IsTurning());
    board.Frames(2);
    EXPECT_TRUE(board.m_A->IsTurning()) << "a turn takes a second";
    board.Frames(3);
    // 1.25 s have passed, yet the rotation is one third and no more: the time left over after the
    // turn does not carry the gear further.
    EXPECT_NEAR(board.m_A->GetRotation(), kGearThirdTurn, 1e-4f);
    EXPECT_NEAR(board.m_B->GetRotation(), kGearThirdTurn, 1e-4f);
    EXPECT_EQ(board.m_DrumA->GetPicture(), 1);
    EXPECT_EQ(board.m_DrumB->GetPicture(), 1);
    EXPECT_EQ(board.m_DrumC->GetPicture(), 0);
}

TEST(GearsAndStory, ADrumAtItsLastPictureRollsToTheFirstScrollingTheNextUpBehind)
{
    SGears board;
    // Set before the start, so that the next picture has to wrap from 3 to 0.
    board.m_DrumC->SetPicture(3);
    board.Start();
    SGears::Click(*board.m_C);
    board.Frames(2);
    // Half way: the bottom half of picture 3 above, the top half of picture 0 below it.
    const auto& upper = board.m_DrumC->GetImage(CStoryPartGAS::kUpperImage);
    const auto& lower = board.m_DrumC->GetImage(CStoryPartGAS::kLowerImage);
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->AsImage2D()->GetTextureName(), "picture3.png");
    EXPECT_EQ(lower->AsImage2D()->GetTextureName(), "picture0.png");
    // Half a second of a one-second roll on a drum 40 high: the upper image has shrunk to 20, and
    // the lower one begins 20 down. Element 13 of the transform is its vertical shift.
    EXPECT_NEAR(upper->AsImage2D()->GetHeight(), 20.0f, 1e-3f);
    EXPECT_NEAR(lower->GetTransform().m[13], 20.0f, 1e-3f);
    board.Frames(3);
    EXPECT_EQ(board.m_DrumC->GetPicture(), 0);
    EXPECT_FALSE(board.m_DrumC->IsRolling());
}

TEST(GearsAndStory, AClickWhileTheChainTurnsPassesTheTurningGearsAndTheRollingDrums)
{
    SGears board;
    // The link runs from C to A only. A click on A therefore leaves C at rest, free to be clicked
    // half a second later while A is still turning.
    board.m_C->AddConnectedGear(board.m_A);
    board.Start();
    SGears::Click(*board.m_A);
    board.Frames(2);
    SGears::Click(*board.m_C);
    EXPECT_TRUE(board.m_C->IsTurning());
    EXPECT_LT(board.m_A->GetRemainingTurn(), kGearThirdTurn) << "A was turning and did not start again";
    // These four steps give C its full second and bring A to 1.5 s. Had the second click started
    // A's drum again, it would end on picture 2.
    board.Frames(4);
    EXPECT_EQ(board.m_DrumA->GetPicture(), 1) << "one roll, not two";
    EXPECT_EQ(board.m_DrumC->GetPicture(), 1);
}

TEST(GearsAndStory, AGearButtonMakesItsGearInactiveAndEveryOtherActive)
{
    SGears board;
    auto button = board.h.Make<CGearButtonGAS>("ButtonA", board.m_Game);
    button->SetConnectedGear(board.m_A);
    board.Start();
    SGears::Click(*button, CLICK_RIGHT);
    EXPECT_TRUE(board.m_A->IsActiveGear()) << "a right click only fires the button's events";
    SGears::Click(*button);
    EXPECT_FALSE(board.m_A->IsActiveGear());
    EXPECT_EQ(board.m_A->GetTextureName(), "off.png");
    // C is switched off by hand, so the next click must do more than bring back the button's own
    // gear. With A already inactive, the button makes all gears active.
    board.m_C->SetActiveGear(false);
    SGears::Click(*button);
    EXPECT_TRUE(board.m_A->IsActiveGear());
    EXPECT_TRUE(board.m_C->IsActiveGear()) << "every gear is active again";

    // A is active again after the last click, so this one switches it off for the chain checks
    // below.
    SGears::Click(*button);
    board.h.HearLists(board.m_A, {"OnClick"});
    SGears::Click(*board.m_A);
    EXPECT_FALSE(board.m_A->IsTurning());
    SGears::Click(*board.m_B);
    EXPECT_TRUE(board.m_B->IsTurning());
    EXPECT_FALSE(board.m_A->IsTurning()) << "an inactive gear is not turned by the chain";
}

TEST(GearsAndStory, AnActiveGearShowsItsCursorAndOverTextureAndAnInactiveOneOnlyResetsThem)
{
    // Declared before the board so that it outlives it. Cursor changes made by the gears are
    // collected here.
    SJournalCursorScope cursor;
    SGears board;
    board.m_A->SetCursorType(2);
    board.m_A->FireMouseEnter(nullptr, vec2{});
    EXPECT_EQ(board.m_A->GetTextureName(), "over.png");
    board.m_A->FireMouseLeave(nullptr, vec2{});
    EXPECT_EQ(board.m_A->GetTextureName(), "on.png");
    // Take also empties the collection, which is why the count further down starts from zero.
    const std::vector<std::string> lines = cursor->Take();
    ASSERT_EQ(lines.size(), 2u);
    // Cursor type 2 arrives as cursor 8. Only the start of the line is compared, as the rest does
    // not matter here.
    EXPECT_EQ(lines[0].rfind("cursor 8 ", 0), 0u) << lines[0];
    board.m_A->SetActiveGear(false);
    board.m_A->FireMouseEnter(nullptr, vec2{});
    EXPECT_EQ(board.m_A->GetTextureName(), "off.png");
    board.m_A->FireMouseLeave(nullptr, vec2{});
    // Entering the inactive gear added no line, so the single one comes from leaving it.
    EXPECT_EQ(cursor->Take().size(), 1u) << "the leave still resets the cursor";
}

TEST(GearsAndStory, TheBoardFinishesWhenEveryDrumIsRightAndASkipSetsThemSo)
{
    SGears board;
    board.Start();
    SGears::Click(*board.m_A);
    board.Frames(5);
    EXPECT_TRUE(JournalLines("actions OnFinished").empty()) << "drum C is not right yet";
    // Two separate clicks take the drum from 0 through 1 to 2. Each needs its full turn first,
    // because a gear that is still turning ignores a new click.
    SGears::Click(*board.m_C);
    board.Frames(5);
    SGears::Click(*board.m_C);
    board.Frames(5);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_FALSE(board.m_Game->WasSkipped());

    // Its Start clears the journal, so the finish of the first board is not counted again at the
    // end.
    SGears skipped;
    skipped.Start();
    SGears::Click(*skipped.m_C);
    // The skip comes a quarter of the way into a roll towards picture 1. It must end that roll and
    // put the drum on 2, its correct picture.
    skipped.Frames(1);
    skipped.m_Game->InvokeSkip();
    EXPECT_TRUE(skipped.m_Game->WasSkipped());
    EXPECT_EQ(skipped.m_DrumC->GetPicture(), 2);
    EXPECT_FALSE(skipped.m_DrumC->IsRolling());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(GearsAndStory, AnglesAndPicturesOutOfRangeNeitherTurnForEverNorIndexPastTheDrum)
{
    // NaN needs its own case: every ordering comparison with it is false, so a plain test for zero
    // or less would let it through.
    for (const float angle : {0.0f, -90.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        SGears board;
        board.m_C->SetRotationAngle(angle);
        board.Start();
        SGears::Click(*board.m_C);
        board.Frames(2);
        // Half a second after the click an ordinary turn would still be running, so at rest here
        // means it never kept going.
        EXPECT_FALSE(board.m_C->IsTurning()) << angle;
        EXPECT_TRUE(std::isfinite(board.m_C->GetRotation())) << angle;
    }
    SGears board;
    // Pictures run from 0 to 3. A saved 7 is brought down to 3 and a saved -2 up to 0, so neither
    // can index outside the drum's textures.
    EditFieldText(*board.m_DrumA, "Start texture number", "7");
    EXPECT_EQ(board.m_DrumA->GetPicture(), 3);
    EditFieldText(*board.m_DrumA, "Correct texture number", "-2");
    EXPECT_EQ(board.m_DrumA->GetCorrectPicture(), 0);
}
} // namespace Tovra::Test
