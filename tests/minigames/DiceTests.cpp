// The dice: a click turns a die to its next side and the last back to the first, links picture whether two
// dice show their sum and the first frame all are right finishes the game; locked dice, other clicks, values
// edited past the sides, the skip's values, and a link whose die has gone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Source/Minigames/MinigamesPart1/CDiceMinigame.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Pictures are numbered from 1 but a die's value from 0, so value 2 shows "die3.png" and six sides
// give values 0 to 5.
std::vector<std::string> DiceSides(int count)
{
    std::vector<std::string> sides;
    for (int i = 1; i <= count; ++i)
        sides.push_back("die" + std::to_string(i) + ".png");
    return sides;
}

// Two six-sided dice, one link wanting the sum 5, and the minigame beside them (not their parent: the dice
// are found in the whole location).
struct SDice
{
    SDice()
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"});
        for (const auto& die : {m_First, m_Second})
            die->SetTextures(DiceSides(6));
        m_Link->SetDice(m_First, m_Second);
        // The link adds the values, not the numbers in the picture names: 2 + 3 makes the 5, shown
        // as "die3.png" and "die4.png".
        m_Link->SetSum(5);
        m_Link->SetTextures("good.png", "bad.png");
    }
    void Launch()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    // A frame follows each click because the links are compared, and the game finished, in the
    // frame's update and not in the click. A right sum that is reached halfway through several
    // clicks would already end the game.
    void Click(const std::shared_ptr<CDiceObject>& die, int times = 1, int32_t kind = CLICK_LEFT)
    {
        for (int i = 0; i < times; ++i)
        {
            die->FireClickEvents(kind, die->GetPositionAbsolute());
            h->Update(0.05f);
        }
    }

    SMinigameWorld h;
    std::shared_ptr<CDiceMinigame> m_Game = h.Make<CDiceMinigame>("Dice");
    // The table holds the dice and the link while the minigame stands outside it, so a search
    // among the minigame's own children would find none of them.
    std::shared_ptr<CWidget> m_Table = h.Make<CWidget>("Table");
    std::shared_ptr<CDiceObject> m_First = h.Make<CDiceObject>("First", m_Table);
    std::shared_ptr<CDiceObject> m_Second = h.Make<CDiceObject>("Second", m_Table);
    std::shared_ptr<CDiceLink> m_Link = h.Make<CDiceLink>("Plaque", m_Table);
};
} // namespace

TEST(Dice, AClickTurnsADieToItsNextSideAndTheLastSideBackToTheFirst)
{
    SDice game;
    game.Launch();
    game.m_First->SetValue(5);
    // No frame may run between setting the value and this click: 5 + 0 is the very sum the link
    // wants, and a frame would finish the game and shut off the dice. The click first turns the
    // die to 0, so the frame inside Click sees a wrong sum.
    game.Click(game.m_First);
    EXPECT_EQ(game.m_First->GetValue(), 0u);
    EXPECT_EQ(game.m_First->GetTextureName(), "die1.png");
    game.Click(game.m_First, 2);
    EXPECT_EQ(game.m_First->GetValue(), 2u);
    EXPECT_EQ(game.m_First->GetTextureName(), "die3.png");
}

TEST(Dice, RightAndMiddleClicksAndALockedDieDoNotTurn)
{
    SDice game;
    game.Launch();
    game.Click(game.m_First, 1, CLICK_RIGHT);
    game.Click(game.m_First, 1, CLICK_MIDDLE);
    EXPECT_EQ(game.m_First->GetValue(), 0u);
    game.Click(game.m_First, 1, CLICK_TOUCH);
    EXPECT_EQ(game.m_First->GetValue(), 1u) << "a tap turns it as a click does";
    // The lock is set on a die that would otherwise answer, as its neighbour has just done, so the
    // unchanged 0 comes from the lock alone.
    game.m_Second->SetLocked(true);
    game.Click(game.m_Second, 3);
    EXPECT_EQ(game.m_Second->GetValue(), 0u);
}

TEST(Dice, TheFirstFrameWithEveryLinkRightFinishesOnceAndTheDiceTakeNoMoreInput)
{
    SDice game;
    game.Launch();
    // Two clicks give 2 + 0 = 2, which isn't 5. The link's picture follows the sum from the first
    // frame on, before the puzzle is solved.
    game.Click(game.m_First, 2);
    EXPECT_EQ(game.m_Link->GetTextureName(), "bad.png");
    EXPECT_TRUE(JournalLines("actions OnFinished").empty());
    // The sums after these clicks are 3, 4 and 5, so the link turns right on the last one and the
    // frame run with it finishes the game.
    game.Click(game.m_Second, 3);
    // Values 2 and 3 are the third and the fourth pictures of six numbered from 1.
    EXPECT_EQ(game.m_First->GetTextureName(), "die3.png");
    EXPECT_EQ(game.m_Second->GetTextureName(), "die4.png");
    EXPECT_EQ(game.m_Link->GetTextureName(), "good.png");
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_FALSE(game.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_TRUE(game.m_First->IsNoInput() && game.m_Second->IsNoInput());
    // The sum is still right in this further frame, yet the finish may not be announced again.
    game.h->Update(0.05f);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(Dice, ALinkWithAMissingDieIsNeverRightAndKeepsItsPicture)
{
    SDice game;
    // The link starts with a picture that is neither of its two, so any attempt to show right or
    // wrong would be seen.
    game.m_Link->SetTexture("plaque.png");
    game.m_Link->SetDice(game.m_First, nullptr);
    // The sum 0 is the dangerous one: the first die stands at 0, and a missing die counted as 0
    // would make the link right and win the game unplayed.
    game.m_Link->SetSum(0);
    game.Launch();
    game.h->Update(0.05f);
    EXPECT_FALSE(game.m_Game->IsFinished()) << "0 + nothing is not the sum 0";
    EXPECT_EQ(game.m_Link->GetTextureName(), "plaque.png");
}

TEST(Dice, ValuesEditedPastTheSidesReadZeroAndAnnounceTheChange)
{
    struct
    {
        const char* field;
        const char* value;
        uint32_t value0;
        uint32_t skip;
    } const cases[] = {
        {"Dice value", "7", 0, 0},
        {"Dice value", "6", 0, 0},
        {"Dice value", "4294967295", 0, 0},
        {"Dice value", "5", 5, 0},
        {"Dice value to show on skip", "6", 0, 0},
        {"Dice value to show on skip", "3", 0, 3},
    };
    for (const auto& c : cases)
    {
        SDice game;
        EditFieldText(*game.m_First, c.field, c.value);
        EXPECT_EQ(game.m_First->GetValue(), c.value0) << c.field << " " << c.value;
        EXPECT_EQ(game.m_First->GetSkipValue(), c.skip) << c.field << " " << c.value;
        // In the cases that edit the skip value the die still stands at 0, so they also show that
        // such an edit leaves the visible side alone.
        EXPECT_EQ(game.m_First->GetTextureName(), "die" + std::to_string(c.value0 + 1) + ".png");
    }
}

TEST(Dice, ADieWithoutSidesCyclesToZeroAndShowsNothingNew)
{
    SDice game;
    game.m_First->SetTextures({});
    game.m_First->SetTexture("blank.png");
    // The largest 32-bit value on a die with no sides is the worst case for turning. The next
    // value can't be worked out from a side count of 0, and the die must still come to 0.
    game.m_First->SetValue(4294967295u);
    game.Launch();
    game.Click(game.m_First);
    EXPECT_EQ(game.m_First->GetValue(), 0u);
    EXPECT_EQ(game.m_First->GetTextureName(), "blank.png");
}

TEST(Dice, SkippingShowsTheSkipValuesAndTheirLinkPictureEvenWhenWrongAndFinishes)
{
    // With 3 the skipped dice give 2 + 3 = 5 and a right link; with 1 they give 2 + 1 = 3 and a
    // wrong one. The skip finishes the game in both cases.
    for (const uint32_t skipSecond : {3u, 1u})
    {
        SDice game;
        game.m_First->SetSkipValue(2);
        game.m_Second->SetSkipValue(skipSecond);
        game.Launch();
        game.m_Game->SkipMinigame();
        // No frame runs after the skip, so the values, the pictures and the link's picture must
        // all be set by the skip itself.
        EXPECT_EQ(game.m_First->GetValue(), 2u);
        EXPECT_EQ(game.m_Second->GetTextureName(), "die" + std::to_string(skipSecond + 1) + ".png");
        EXPECT_EQ(game.m_Link->GetTextureName(), skipSecond == 3u ? "good.png" : "bad.png");
        EXPECT_TRUE(game.m_Game->IsFinished());
        EXPECT_TRUE(game.m_Game->WasSkipped());
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    }
}

TEST(Dice, AnEmptyLocationNeverFinishesByItself)
{
    SMinigameWorld h;
    auto game = h.Make<CDiceMinigame>("Dice");
    game->LaunchGame();
    // With no links, "all links are right" would hold for an empty list, so the game must treat
    // having none as not solved.
    for (int i = 0; i < 5; ++i)
        h->Update(0.1f);
    EXPECT_FALSE(game->IsFinished());
    EXPECT_EQ(game->GetLinkCount(), 0u);
}

TEST(Dice, ASavedGameKeepsTheValuesAndPicturesAndPlaysOnToTheFinish)
{
    std::string saved;
    {
        SDice game;
        game.Launch();
        game.Click(game.m_First, 2);
        // The dice are saved at 2 + 2 = 4, one short of the sum, so a single click in the loaded
        // world must win.
        game.Click(game.m_Second, 2);
        saved = SavedText(game.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CDiceMinigame>(*world->m_Hierarchy, "Dice");
    auto first = FindObjectNamed<CDiceObject>(*world->m_Hierarchy, "First");
    auto second = FindObjectNamed<CDiceObject>(*world->m_Hierarchy, "Second");
    auto link = FindObjectNamed<CDiceLink>(*world->m_Hierarchy, "Plaque");
    ASSERT_TRUE(game && first && second && link);
    // Values and pictures are checked before the location is entered, which shows that they come
    // from the file and not from a start of the game.
    EXPECT_EQ(first->GetValue(), 2u);
    EXPECT_EQ(second->GetTextureName(), "die3.png");
    EXPECT_EQ(link->GetTextureName(), "bad.png");
    game->EnterLocation();
    // The second die goes from 2 to 3, and 2 + 3 = 5 holds only if the first die, the link's two
    // dice and its sum all came through the load.
    second->FireClickEvents(CLICK_LEFT, second->GetPositionAbsolute());
    (*world)->Update(0.05f);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(link->GetTextureName(), "good.png");
}
} // namespace Tovra::Test
