// The relief: the cut board and its saved arrangement, the shuffle's untouched last piece and its one
// exchange of two, taps that select, deselect and exchange, pieces in flight that cannot be picked, the
// lift half way, drags, the win and the skip, boards without cells, and a solved relief that loads empty.

#include <gtest/gtest.h>

#include <cmath>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Minigames/MinigamesPart2/CReliefMinigame.h"
#include "core/Source/Widgets/CWidget.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
// A board of `columns` × `rows` cells of 100 × 100 with no gap, loaded as a scene loads it.
struct SRelief
{
    explicit SRelief(int32_t columns = 2, int32_t rows = 1, bool randomizeOnCreate = false, int32_t space = 0)
    {
        h.Hear(m_Game, {"OnFinished"});
        h.HearLists(m_Game, {"OnSelect", "OnDeselect", "OnSwap"});
        m_Game->SetWidth(100.0f * static_cast<float>(columns));
        m_Game->SetHeight(100.0f * static_cast<float>(rows));
        m_Game->SetBoard(columns, rows, space);
        m_Game->SetRandomizeOnCreate(randomizeOnCreate);
        m_Game->SetImages("relief.png", "");
        // The creation loaded the board with the default fields; the scene's load comes with these.
        m_Game->DestroyPieces();
        m_Game->OnLoad();
    }
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    // A tap in the middle of the cell.
    void Tap(int32_t column, int32_t row)
    {
        m_Game->FireClickEvents(CLICK_LEFT, m_Game->LocalToWorld(vec2{100.0f * static_cast<float>(column) + 50.0f,
                                                                     100.0f * static_cast<float>(row) + 50.0f},
                                                               true));
    }
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    const std::shared_ptr<CReliefPiece>& Piece(size_t i) const { return m_Game->GetPieces()[i]; }

    SMinigameWorld h;
    std::shared_ptr<CReliefMinigame> m_Game = h.Make<CReliefMinigame>("Relief");
};
} // namespace

TEST(Relief, TheBoardIsCutRowByRowAndTheSavedTextNamesEachPiecesCell)
{
    SRelief relief(4, 3);
    ASSERT_EQ(relief.m_Game->GetPieces().size(), 12u);
    EXPECT_EQ(relief.Piece(5)->m_Column, 1);
    EXPECT_EQ(relief.Piece(5)->m_Row, 1);
    EXPECT_EQ(relief.m_Game->GetDrawList().size(), 12u);
    relief.m_Game->StoreArrangement();
    EXPECT_EQ(relief.m_Game->GetSaveString(), "0:1:2:3:256:257:258:259:512:513:514:515");
}

TEST(Relief, ASavedTextThatDoesNotFitTheBoardIsIgnoredWhole)
{
    const char* const wrong[] = {"", "1:0", "1:0:2", "a:0:2:3", "1::2:3", "1:0:2:3:", "4:1:2:3", "512:1:2:3",
                                 "-1:1:2:3", "99999999999:1:2:3", " 1:0:2:3"};
    for (const char* text : wrong)
    {
        SRelief relief(4, 1);
        relief.m_Game->SetSaveString(text);
        EXPECT_FALSE(relief.m_Game->RestoreArrangement()) << '"' << text << '"';
        relief.m_Game->StoreArrangement();
        EXPECT_EQ(relief.m_Game->GetSaveString(), "0:1:2:3") << '"' << text << "\" moved nothing";
    }
    SRelief relief(4, 1);
    relief.m_Game->SetSaveString("3:2:1:0");
    ASSERT_TRUE(relief.m_Game->RestoreArrangement());
    EXPECT_EQ(relief.Piece(0)->m_Position.x, 300.0f);
    EXPECT_FALSE(relief.Piece(0)->m_Moving);
}

TEST(Relief, AOneByOneBoardFinishesInItsFirstRunningFrame)
{
    SRelief relief(1, 1);
    relief.Start();
    EXPECT_FALSE(relief.m_Game->IsFinished());
    relief.Frames(1);
    EXPECT_TRUE(relief.m_Game->IsFinished());
    EXPECT_TRUE(relief.m_Game->IsReliefFinished());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u) << "once, not once by the relief and again by the base";
}

TEST(Relief, AShuffleLeavesTheLastOfAnOddCountAndAlwaysExchangesTwo)
{
    for (uint32_t seed = 1; seed <= 20; ++seed)
    {
        NiloSrand(seed);
        SRelief odd(3, 1);
        odd.m_Game->ShufflePieces();
        EXPECT_FALSE(odd.Piece(2)->m_Moving) << "seed " << seed;
        EXPECT_TRUE(odd.Piece(0)->m_Moving && odd.Piece(1)->m_Moving) << "seed " << seed;

        SRelief two(2, 1, true);
        EXPECT_EQ(two.Piece(0)->m_Position.x, 100.0f) << "the load's shuffle exchanged them at once";
        EXPECT_EQ(two.Piece(1)->m_Position.x, 0.0f);
        two.m_Game->ShufflePieces();
        EXPECT_EQ(two.Piece(0)->m_Position.x, 0.0f) << "and every shuffle exchanges them again";
    }
}

TEST(Relief, RandomizeOnCreateShufflesAtTheLoadAndTheStartDoesNotShuffleAgain)
{
    SRelief relief(2, 1, true);
    EXPECT_EQ(relief.Piece(0)->m_Position.x, 100.0f);
    relief.Start();
    EXPECT_FALSE(relief.Piece(0)->m_Moving);
    EXPECT_EQ(relief.Piece(0)->m_Position.x, 100.0f);
}

TEST(Relief, TapsSelectDeselectAndExchangeAndTheSavedTextHoldsTheFinalPlacesAtOnce)
{
    SJournalSoundScope sounds;
    SRelief relief(3, 1, true);
    relief.m_Game->SetSwapSound("stone.wav");
    relief.Start();
    relief.Tap(2, 0);
    EXPECT_EQ(relief.m_Game->GetSelection(), relief.Piece(2));
    relief.Tap(2, 0);
    EXPECT_EQ(relief.m_Game->GetSelection(), nullptr);
    EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{"actions OnSelect", "actions OnDeselect"}));
    MinigameJournal().clear();

    const std::string before = (relief.m_Game->StoreArrangement(), relief.m_Game->GetSaveString());
    const std::shared_ptr<CReliefPiece> second = relief.m_Game->FindPieceAt(0, 0);
    relief.Tap(2, 0);
    relief.Tap(0, 0);
    EXPECT_EQ(JournalLines("actions OnSwap").size(), 1u);
    EXPECT_EQ(JournalLines("play stone.wav").size(), 1u);
    EXPECT_TRUE(relief.Piece(2)->m_Moving);
    const std::string after = relief.m_Game->GetSaveString();
    EXPECT_NE(after, before);
    EXPECT_EQ(after.substr(after.rfind(':') + 1), "0") << "the last piece is stored on cell 0 while it still flies";
    EXPECT_EQ(relief.m_Game->GetDrawList().back(), second->m_Image) << "the piece tapped last is drawn on top";

    relief.Tap(0, 0);
    EXPECT_EQ(relief.m_Game->GetSelection(), nullptr) << "a piece in flight cannot be picked";
    relief.Tap(1, 0);
    relief.Tap(0, 0);
    EXPECT_EQ(JournalLines("actions OnSwap").size(), 1u) << "nor exchanged with";
}

TEST(Relief, AFlyingPieceGrowsByAQuarterHalfWayAndRestsAtItsTarget)
{
    SRelief relief(2, 1, true);
    relief.Start();
    // 100 apart at the lowest speed of 200: half way after a quarter second.
    relief.Tap(0, 0);
    relief.Tap(1, 0);
    relief.Frames(1, 0.25f);
    EXPECT_NEAR(relief.Piece(0)->m_Scale, 1.25f, 1e-4f);
    EXPECT_NEAR(relief.Piece(0)->m_Position.x, 50.0f, 1e-3f);
    relief.Frames(1, 0.3f);
    EXPECT_FALSE(relief.Piece(0)->m_Moving);
    EXPECT_EQ(relief.Piece(0)->m_Scale, 1.0f);
    EXPECT_TRUE(relief.m_Game->IsFinished()) << "the exchange solved the board";
}

TEST(Relief, ADragOntoAnotherPieceExchangesAndOntoItsOwnCellFliesBack)
{
    SRelief relief(3, 1, true);
    relief.Start();
    const auto at = [&](float x) {
        SDragGestureEventInfo drag;
        drag.position = relief.m_Game->LocalToWorld(vec2{x, 50.0f}, true);
        return drag;
    };
    const std::shared_ptr<CReliefPiece> moved = relief.m_Game->FindPieceAt(2, 0);
    SDragGestureEventInfo drag = at(250.0f);
    relief.m_Game->DragStart(drag);
    EXPECT_EQ(relief.m_Game->GetSelection(), moved);
    drag = at(170.0f);
    relief.m_Game->DragUpdate(drag);
    EXPECT_NEAR(moved->m_Position.x, 120.0f, 1e-3f) << "the centre follows the pointer";
    relief.m_Game->DragEnd(drag);
    EXPECT_EQ(JournalLines("actions OnSwap").size(), 1u);
    EXPECT_TRUE(moved->m_Moving);
    relief.Frames(20);

    MinigameJournal().clear();
    drag = at(150.0f);
    relief.m_Game->DragStart(drag);
    drag = at(120.0f);
    relief.m_Game->DragUpdate(drag);
    relief.m_Game->DragEnd(drag);
    EXPECT_EQ(JournalLines("actions OnDeselect").size(), 1u) << "dropped on its own empty cell";
    EXPECT_EQ(JournalLines("actions OnSwap").size(), 0u);
}

TEST(Relief, SkipFliesEveryPieceHomeAndTheLandingFinishesAsASkip)
{
    NiloSrand(5);
    SRelief relief(3, 2, true);
    relief.Start();
    relief.m_Game->InvokeSkip();
    std::set<int32_t> gestures;
    relief.m_Game->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty()) << "no input while the pieces fly home";
    relief.Frames(40);
    EXPECT_TRUE(relief.m_Game->IsFinished());
    EXPECT_TRUE(relief.m_Game->WasSkipped());
    EXPECT_TRUE(relief.m_Game->IsSolved());
}

TEST(Relief, ABoardWithoutASizeOrPiecesHasNoCellsAndCreatesNothing)
{
    struct SCase
    {
        float width, height;
        int32_t columns, rows;
    };
    // Beyond 256 a side the saved text cannot hold a cell; beyond 4096 pieces a damaged count.
    const SCase cases[] = {{0.0f, 100.0f, 2, 1},      {100.0f, 0.0f, 2, 1},     {100.0f, 100.0f, 0, 1},
                           {100.0f, 100.0f, 2, -1},   {100.0f, 100.0f, 257, 1}, {100.0f, 100.0f, 100, 100},
                           {100.0f, 100.0f, 2147483647, 2147483647}};
    for (const SCase& c : cases)
    {
        SMinigameWorld h;
        auto game = h.Make<CReliefMinigame>("Relief");
        game->SetWidth(c.width);
        game->SetHeight(c.height);
        game->SetBoard(c.columns, c.rows, 2);
        game->DestroyPieces();
        game->OnLoad();
        EXPECT_TRUE(game->GetPieces().empty());
        EXPECT_EQ(game->FindPieceAtPoint(vec2{10.0f, 10.0f}), nullptr);
        game->FireClickEvents(CLICK_LEFT, vec2{10.0f, 10.0f});
        game->LaunchGame();
        h->Update(0.05f);
        EXPECT_TRUE(game->IsFinished()) << "an empty board is solved";
    }
}

TEST(Relief, ASolvedReliefReloadsWithoutPieces)
{
    std::string text;
    {
        SRelief relief(1, 1);
        relief.Start();
        relief.Frames(1);
        ASSERT_TRUE(relief.m_Game->IsFinished());
        text = SavedText(relief.h);
    }
    auto world = LoadedWorld(text);
    auto game = FindObjectNamed<CReliefMinigame>(*world->m_Hierarchy, "Relief");
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->IsReliefFinished());
    EXPECT_TRUE(game->GetPieces().empty());
}

TEST(Relief, ASavedGameRestoresTheArrangement)
{
    std::string text;
    {
        SRelief relief(3, 1, true);
        relief.m_Game->SetSaveString("2:0:1");
        ASSERT_TRUE(relief.m_Game->RestoreArrangement());
        relief.m_Game->StoreArrangement();
        text = SavedText(relief.h);
    }
    auto world = LoadedWorld(text);
    auto game = FindObjectNamed<CReliefMinigame>(*world->m_Hierarchy, "Relief");
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->GetPieces().size(), 3u);
    EXPECT_EQ(game->GetPieces()[0]->m_Position.x, 200.0f);
    EXPECT_EQ(game->GetPieces()[2]->m_Position.x, 100.0f);
}

TEST(Relief, ANewSizeLaysTheBoardOutSolvedAndAZeroSizeTakesThePiecesAway)
{
    SRelief relief(2, 1, true, 4);
    ASSERT_FALSE(relief.m_Game->IsSolved());
    relief.m_Game->SetWidth(400.0f);
    relief.m_Game->UpdatePieceLayout();
    EXPECT_TRUE(relief.m_Game->IsSolved());
    EXPECT_EQ(relief.Piece(1)->m_Position.x, 202.0f) << "half the gap in from its cell";
    EXPECT_EQ(relief.Piece(1)->m_CellWidth, 200.0f);
    relief.m_Game->SetWidth(0.0f);
    relief.m_Game->UpdatePieceLayout();
    EXPECT_TRUE(relief.m_Game->GetPieces().empty());
}
} // namespace Tovra::Test
