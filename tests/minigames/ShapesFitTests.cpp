// The shapes-fit packing puzzles: the two descriptor readers, the fit test and cell rounding; the first
// version's home areas, drops pulled out of closed areas and the bottom band, sets of blocks, a solve by
// any fitting arrangement and blocks without a shape; the second version's drops, edge clamp, cancels,
// grab kinds, solution tolerance, skip and a saved board.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/ShapesFit/ShapesFitMG.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
std::vector<std::pair<int32_t, int32_t>> FilledShapeCells(const SShapeGrid& grid)
{
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (int32_t r = 0; r < grid.m_Height; ++r)
        for (int32_t c = 0; c < grid.m_Width; ++c)
            if (grid.GetCell(c, r))
                cells.emplace_back(c, r);
    return cells;
}

SShapeGrid ReadFirstShape(const std::string& text)
{
    SShapeGrid grid;
    CShapesFitMinigame::ParseShape(text, grid);
    return grid;
}

SShapeGrid ReadSecondShape(const std::string& text)
{
    SShapeGrid grid;
    grid.Parse(text);
    return grid;
}

using SShapeCells = std::vector<std::pair<int32_t, int32_t>>;
} // namespace

// ---- Grids -------------------------------------------------------------------------------------------------

TEST(ShapesFit, BothReadersReadTheLShapeWithTypedSeparators)
{
    for (const SShapeGrid& grid : {ReadFirstShape("XXX\\nX.."), ReadSecondShape("XXX\\nX..")})
    {
        EXPECT_EQ(grid.m_Width, 3);
        EXPECT_EQ(grid.m_Height, 2);
        EXPECT_EQ(FilledShapeCells(grid), (SShapeCells{{0, 0}, {1, 0}, {2, 0}, {0, 1}}));
    }
    // A line feed byte is no separator: it is a filled cell of one long row.
    EXPECT_EQ(ReadFirstShape("X\nX").m_Height, 1);
    EXPECT_EQ(ReadSecondShape("X\nX").m_Height, 1);
    // Only "0", "." and spaces are empty.
    EXPECT_TRUE(FilledShapeCells(ReadSecondShape("0. \\n.0 ")).empty());
    EXPECT_EQ(ReadSecondShape("0. \\n.0 ").m_Width, 3);
}

TEST(ShapesFit, TheReadersDifferOnCarriageReturnsShortRowsAndSeparators)
{
    // The first reader skips a carriage return's cell, the second fills it.
    const SShapeGrid first = ReadFirstShape("X\r\\nXX");
    const SShapeGrid second = ReadSecondShape("X\r\\nXX");
    EXPECT_EQ(first.m_Width, 2);
    EXPECT_EQ(second.m_Width, 2);
    EXPECT_FALSE(first.GetCell(1, 0));
    EXPECT_TRUE(second.GetCell(1, 0));
    EXPECT_TRUE(first.GetCell(1, 1));
    // A row longer than those before it keeps every cell where it was drawn.
    EXPECT_EQ(FilledShapeCells(ReadFirstShape("X\\nXX\\nX")), (SShapeCells{{0, 0}, {0, 1}, {1, 1}, {0, 2}}));

    const SShapeGrid shortRow = ReadSecondShape("XX\\nX");
    EXPECT_EQ(shortRow.m_Width, 2);
    EXPECT_EQ(shortRow.m_Height, 2);
    EXPECT_FALSE(shortRow.GetCell(1, 1));

    const SShapeGrid leading = ReadSecondShape("\\nXX");
    EXPECT_EQ(leading.m_Height, 2);
    EXPECT_EQ(FilledShapeCells(leading), (SShapeCells{{0, 1}, {1, 1}}));
    // A trailing separator adds no row in either reader.
    EXPECT_EQ(ReadSecondShape("XX\\n").m_Height, 1);
    EXPECT_EQ(ReadFirstShape("XX\\n").m_Height, 1);
    EXPECT_EQ(ReadFirstShape("").m_Width, 0);
}

TEST(ShapesFit, HugeDescriptorsGiveAnEmptyGridAndAWarning)
{
    // 300 x 300 cells is past the limit; 256 x 256 is exactly on it.
    std::string row(300, 'X');
    std::string huge;
    for (int i = 0; i < 300; ++i)
        huge += row + "\\n";
    for (int reader = 0; reader < 2; ++reader)
    {
        CCapturedLog log;
        const SShapeGrid grid = reader == 0 ? ReadFirstShape(huge) : ReadSecondShape(huge);
        EXPECT_EQ(grid.m_Width, 0) << reader;
        EXPECT_EQ(grid.m_Height, 0) << reader;
        EXPECT_TRUE(grid.m_Cells.empty()) << reader;
        EXPECT_EQ(log.Count("Shape descriptor larger than 65536 cells"), 1) << reader;
    }
    std::string edge;
    for (int i = 0; i < 256; ++i)
        edge += std::string(256, 'X') + "\\n";
    EXPECT_EQ(ReadSecondShape(edge).m_Width, 256);
    EXPECT_EQ(ReadFirstShape(edge).m_Height, 256);
    // One cell far out on a single row is as huge as a full rectangle.
    EXPECT_EQ(ReadFirstShape(std::string(70000, '.')).m_Width, 0);
}

TEST(ShapesFit, FitsReadsCellsOffTheOtherGridAsEmpty)
{
    const SShapeGrid board = ReadSecondShape("XXX\\nXXX");
    const SShapeGrid block = ReadSecondShape("XX");
    EXPECT_TRUE(SShapeGrid::Fits(block, board, 1, 1, true));
    EXPECT_FALSE(SShapeGrid::Fits(block, board, 2, 0, true));
    // A cell left of column 0 or above row 0 is empty: no fit on the board, no obstacle for a neighbour.
    EXPECT_FALSE(SShapeGrid::Fits(block, board, -1, 0, true));
    EXPECT_FALSE(SShapeGrid::Fits(block, board, 0, -1, true));
    EXPECT_TRUE(SShapeGrid::Fits(block, board, -2, 0, false));
    EXPECT_FALSE(SShapeGrid::Fits(block, board, -1, 0, false));
    // A shape without a filled cell fits anywhere and overlaps nothing.
    const SShapeGrid empty = ReadSecondShape("..\\n..");
    EXPECT_TRUE(SShapeGrid::Fits(empty, board, -5, 9, true));
    EXPECT_TRUE(SShapeGrid::Fits(empty, board, 0, 0, false));
    EXPECT_TRUE(CShapesFitMinigame::Fits(block, board, 1, 0, true));
}

TEST(ShapesFit, CellsRoundHalvesUpInBothVersions)
{
    const struct
    {
        float m_Value;
        int32_t m_Cell;
    } cases[] = {{2.5f, 3}, {-0.5f, 0}, {-0.6f, -1}, {2.49f, 2}, {-1.5f, -1}, {0.0f, 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(ShapesFit::RoundFirst(c.m_Value), c.m_Cell) << c.m_Value;
        EXPECT_EQ(ShapesFit::RoundSecond(c.m_Value), c.m_Cell) << c.m_Value;
    }
}

// ---- The first version -------------------------------------------------------------------------------------

namespace
{
// A board of 3 x 3 cells of 100 at (100, 100); the blocks lie below the board in their designed places, a
// block a cell of 100 x 100 unless its shape says more.
struct SShapesFit
{
    explicit SShapesFit(std::vector<std::string> shapes, const std::string& board = "XXX\\nXXX\\nXXX")
    {
        h.Hear(m_Game, {"OnFinished", "OnValidSet_1", "OnValidSet_2", "OnInvalidSet_1", "OnValidSet_8"});
        m_Board->SetPosition({100.0f, 100.0f});
        m_Board->SetWidth(300.0f);
        m_Board->SetHeight(300.0f);
        m_Game->SetBoardRect(m_Board);
        m_Game->SetBlocksRoot(m_Board);
        m_Game->SetBoardDesc(board);
        for (size_t i = 0; i < shapes.size(); ++i)
        {
            auto block = h.Make<CMinigameObject>("Block" + std::to_string(i), m_Board);
            block->SetWidth(100.0f);
            block->SetHeight(100.0f);
            block->SetPosition({100.0f * static_cast<float>(i), 0.0f});
            m_Blocks.push_back(block);
        }
        m_Game->SetBlocksDesc(shapes);
    }
    std::shared_ptr<CWidget> Home(const vec2& at, const vec2& size)
    {
        if (!m_Homes)
        {
            m_Homes = h.Make<CWidget>("Homes", m_Game);
            m_Game->SetHomeParent(m_Homes);
        }
        auto home = h.Make<CWidget>("Home" + std::to_string(m_Homes->GetChildCount()), m_Homes);
        home->SetPosition(at);
        home->SetWidth(size.x);
        home->SetHeight(size.y);
        return home;
    }
    void Launch()
    {
        m_Game->LaunchGame();
    }
    // A drag of the block: picked up where it lies, moved to the point (absolute), let go.
    void Drop(size_t block, const vec2& to)
    {
        SDragGestureEventInfo gesture;
        gesture.position = m_Blocks[block]->GetPositionAbsolute();
        m_Blocks[block]->FireDragStart(gesture);
        m_Blocks[block]->SetPositionAbsolute(to);
        gesture.position = to;
        m_Blocks[block]->FireDragEnd(gesture);
    }
    vec2 Cell(size_t block) const { return m_Game->GetBlockPositions()[block]; }

    SMinigameWorld h;
    std::shared_ptr<CShapesFitMinigame> m_Game = h.Make<CShapesFitMinigame>("Shapes");
    std::shared_ptr<CWidget> m_Board = h.Make<CWidget>("Board", m_Game);
    std::shared_ptr<CWidget> m_Homes;
    std::vector<std::shared_ptr<CMinigameObject>> m_Blocks;
};
} // namespace

TEST(ShapesFit, ThreeBlocksSpreadOverTwoHomeAreasAlongTheirLongerSides)
{
    SShapesFit game({"X", "X", "X"});
    game.Home({600.0f, 0.0f}, {300.0f, 30.0f});  // wide: along x
    game.Home({700.0f, 100.0f}, {30.0f, 300.0f}); // tall: along y
    game.Launch();
    // t = 0.333, 1.0, 1.667.
    EXPECT_NEAR(game.m_Blocks[0]->GetPositionAbsolute().x, 700.0f, 0.01f);
    EXPECT_NEAR(game.m_Blocks[0]->GetPositionAbsolute().y, 0.0f, 0.01f);
    EXPECT_NEAR(game.m_Blocks[1]->GetPositionAbsolute().x, 700.0f, 0.01f);
    EXPECT_NEAR(game.m_Blocks[1]->GetPositionAbsolute().y, 100.0f, 0.01f);
    EXPECT_NEAR(game.m_Blocks[2]->GetPositionAbsolute().x, 700.0f, 0.01f);
    EXPECT_NEAR(game.m_Blocks[2]->GetPositionAbsolute().y, 300.0f, 0.01f);
    // Every block starts off the board, and the temporary widget is gone again.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(ShapesFit::IsOffBoard(game.Cell(i)));
    EXPECT_EQ(game.m_Homes->GetChildCount(), 2u);
    EXPECT_FALSE(game.m_Game->IsFinished());
}

TEST(ShapesFit, ADropInAClosedAreaStepsBackByTwentieths)
{
    struct SCase
    {
        const char* m_Name;
        vec2 m_AreaAt;
        vec2 m_AreaSize;
        vec2 m_Expected;
    };
    // The pick-up at (800, 500) with nothing closed around it; the drop at (1000, 700), D = (200, 200).
    const SCase cases[] = {
        // The point itself is free.
        {"free", {0.0f, 0.0f}, {10.0f, 10.0f}, {1000.0f, 700.0f}},
        // The point is closed, a fifth back vertically (y 660) is free.
        {"vertical", {950.0f, 670.0f}, {100.0f, 100.0f}, {1000.0f, 660.0f}},
        // Closed up to y 600 at x 1000, but x 960 is free: a fifth back horizontally.
        {"horizontal", {970.0f, 600.0f}, {100.0f, 200.0f}, {960.0f, 700.0f}},
        // Everything near the drop closed: steps of a twentieth until P = (900, 600), halfway, whose
        // point a fifth back vertically is free.
        {"twentieths", {861.0f, 561.0f}, {300.0f, 300.0f}, {900.0f, 560.0f}},
    };
    for (const SCase& c : cases)
    {
        SShapesFit game({"X"});
        game.m_Game->SetBottomBorder(0);
        auto area = game.h.Make<CWidget>("Closed", game.m_Game);
        area->SetPosition(c.m_AreaAt);
        area->SetWidth(c.m_AreaSize.x);
        area->SetHeight(c.m_AreaSize.y);
        game.m_Game->SetClosedArea(3, area);
        game.Launch();
        game.m_Blocks[0]->SetPositionAbsolute({800.0f, 500.0f});
        game.Drop(0, {1000.0f, 700.0f});
        EXPECT_NEAR(game.m_Blocks[0]->GetPositionAbsolute().x, c.m_Expected.x, 0.01f) << c.m_Name;
        EXPECT_NEAR(game.m_Blocks[0]->GetPositionAbsolute().y, c.m_Expected.y, 0.01f) << c.m_Name;
        EXPECT_TRUE(ShapesFit::IsOffBoard(game.Cell(0))) << c.m_Name;
    }
}

TEST(ShapesFit, TheBottomBandAndTheScreenEdgesHoldADrop)
{
    SShapesFit game({"X"});
    game.Launch();
    game.m_Blocks[0]->SetPositionAbsolute({800.0f, 500.0f});
    // Bottom border 100 on a 768 high screen: y 768 - 75 = 693.
    game.Drop(0, {850.0f, 760.0f});
    EXPECT_FLOAT_EQ(game.m_Blocks[0]->GetPositionAbsolute().y, 693.0f);
    game.Drop(0, {2000.0f, -50.0f});
    EXPECT_FLOAT_EQ(game.m_Blocks[0]->GetPositionAbsolute().x, 1024.0f);
    EXPECT_FLOAT_EQ(game.m_Blocks[0]->GetPositionAbsolute().y, 0.0f);
}

TEST(ShapesFit, SetsComeFromTheTextAndFireTheirNumberedEvents)
{
    std::vector<std::vector<size_t>> sets;
    CShapesFitMinigame::ReadBlockSets("1,2\\n7", 3, sets);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0], (std::vector<size_t>{0, 1}));
    EXPECT_TRUE(sets[1].empty());
    // Every backslash and letter n cuts; blank lines make no set; items read their leading digits.
    CShapesFitMinigame::ReadBlockSets(" 3x, -1 ,0,+2 \\\\ \\n\\n\t\r\\n2n1", 3, sets);
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[0], (std::vector<size_t>{2, 1}));
    EXPECT_EQ(sets[1], (std::vector<size_t>{1}));
    EXPECT_EQ(sets[2], (std::vector<size_t>{0}));
    CShapesFitMinigame::ReadBlockSets("99999999999999999999,1", 1, sets);
    EXPECT_EQ(sets[0], (std::vector<size_t>{0}));

    // The empty second set is complete at once; the first waits for both blocks at their places.
    SShapesFit game({"X", "X", "X"});
    game.m_Game->SetSetsText("1,2\\n7");
    game.Launch();
    EXPECT_EQ(JournalLines("actions OnValidSet"), (std::vector<std::string>{"actions OnValidSet_2"}));
    MinigameJournal().clear();
    game.Drop(0, {100.0f, 100.0f});
    EXPECT_TRUE(JournalLines("actions OnValidSet").empty());
    game.Drop(1, {200.0f, 100.0f});
    EXPECT_EQ(JournalLines("actions OnValidSet"), (std::vector<std::string>{"actions OnValidSet_1"}));
    // Picking block 1 up again breaks the set.
    SDragGestureEventInfo gesture;
    game.m_Blocks[1]->FireDragStart(gesture);
    EXPECT_EQ(JournalLines("actions OnInvalidSet"), (std::vector<std::string>{"actions OnInvalidSet_1"}));
}

TEST(ShapesFit, ANinthSetIsReadButNeverEvaluated)
{
    SShapesFit game({"X"});
    game.m_Game->SetSetsText("9\\n9\\n9\\n9\\n9\\n9\\n9\\n8\\n7");
    game.Launch();
    ASSERT_EQ(game.m_Game->GetBlockSets().size(), 9u);
    EXPECT_TRUE(game.m_Game->GetBlockSets()[7].m_Valid);
    EXPECT_FALSE(game.m_Game->GetBlockSets()[8].m_Valid);
    EXPECT_EQ(JournalLines("actions OnValidSet_8").size(), 1u);
}

TEST(ShapesFit, AnyArrangementThatFitsSolvesTheFirstVersion)
{
    // Two bars on a 2 x 2 board of cells of 100, built one above the other; the player puts them the
    // other way round.
    SShapesFit game({"XX", "XX"}, "XX\\nXX");
    game.m_Board->SetWidth(200.0f);
    game.m_Board->SetHeight(200.0f);
    game.m_Blocks[1]->SetPosition({0.0f, 100.0f});
    game.Launch();
    game.Drop(0, {110.0f, 210.0f});
    EXPECT_EQ(game.Cell(0).x, 0.0f);
    EXPECT_EQ(game.Cell(0).y, 1.0f);
    EXPECT_FLOAT_EQ(game.m_Blocks[0]->GetPositionAbsolute().y, 200.0f);
    // Half a cell to the right pushes the bar's second cell off the board; on block 0 it overlaps.
    game.Drop(1, {150.0f, 105.0f});
    EXPECT_TRUE(ShapesFit::IsOffBoard(game.Cell(1)));
    game.Drop(1, {100.0f, 200.0f});
    EXPECT_TRUE(ShapesFit::IsOffBoard(game.Cell(1)));
    game.h->Update(0.05f);
    EXPECT_FALSE(game.m_Game->IsFinished());
    // Rounding: -0.05 and -0.02 of a cell are cell 0.
    game.Drop(1, {95.0f, 98.0f});
    EXPECT_EQ(game.Cell(1).x, 0.0f);
    EXPECT_EQ(game.Cell(1).y, 0.0f);
    EXPECT_FLOAT_EQ(game.m_Blocks[1]->GetPositionAbsolute().x, 100.0f);
    EXPECT_FLOAT_EQ(game.m_Blocks[1]->GetPositionAbsolute().y, 100.0f);
    EXPECT_EQ(game.m_Game->GetHeldBlock(), nullptr);
    game.h->Update(0.05f);
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_FALSE(game.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    // Finished: every entry (0, 0).
    EXPECT_EQ(game.Cell(0).y, 0.0f);
}

TEST(ShapesFit, PickingUpAnotherBlockLetsTheHeldOneGoWithTheDropSound)
{
    SShapesFit game({"X", "X"});
    EditFieldText(*game.m_Game, "Sound on block pick up", "pick");
    EditFieldText(*game.m_Game, "Sound on block drop", "drop");
    game.Launch();
    MinigameJournal().clear();
    SDragGestureEventInfo gesture;
    game.m_Blocks[0]->FireDragStart(gesture);
    EXPECT_EQ(game.m_Game->GetHeldBlock(), game.m_Blocks[0]);
    // Refused off the board: still held, no drop sound.
    game.Drop(0, {800.0f, 500.0f});
    EXPECT_EQ(game.m_Game->GetHeldBlock(), game.m_Blocks[0]);
    // The held block again (the drop's own pick-up and this one): nothing but its pick-up point changes.
    game.m_Blocks[0]->FireDragStart(gesture);
    EXPECT_EQ(JournalLines("sound"), (std::vector<std::string>{"sound pick"}));
    game.m_Blocks[1]->FireDragStart(gesture);
    EXPECT_EQ(game.m_Game->GetHeldBlock(), game.m_Blocks[1]);
    EXPECT_EQ(JournalLines("sound"), (std::vector<std::string>{"sound pick", "sound drop", "sound pick"}));
    // A pause lets it go too.
    game.m_Game->PauseGame();
    EXPECT_EQ(game.m_Game->GetHeldBlock(), nullptr);
    EXPECT_EQ(JournalLines("sound drop").size(), 2u);
}

TEST(ShapesFit, TheHoldScenarioPlaysOnTheHeldBlockUntilItIsLetGo)
{
    SShapesFit game({"X", "X"});
    auto scenario = game.h.Make<CScenario>("Hold", game.m_Game);
    auto track = game.h.Make<CTrack>("Wobble", scenario);
    game.m_Game->SetHoldScenarioObject(scenario);
    game.Launch();
    ASSERT_EQ(scenario->GetTrackCount(), 1u);
    SDragGestureEventInfo gesture;
    game.m_Blocks[1]->FireDragStart(gesture);
    EXPECT_TRUE(scenario->IsPlaying());
    EXPECT_EQ(track->GetTarget(), game.m_Blocks[1]);
    // A fitting drop lets it go: the scenario stops.
    game.Drop(1, {200.0f, 100.0f});
    EXPECT_EQ(game.m_Game->GetHeldBlock(), nullptr);
    EXPECT_FALSE(scenario->IsPlaying());
    EXPECT_EQ(scenario->GetTime(), 0.0f);
}

TEST(ShapesFit, ABlockWithoutAShapeIsNeverPlacedAndTheGameNeverFinishesByPlacement)
{
    CCapturedLog log;
    SShapesFit game({"X"});
    auto extra = game.h.Make<CMinigameObject>("Extra", game.m_Board);
    extra->SetWidth(100.0f);
    extra->SetHeight(100.0f);
    game.m_Blocks.push_back(extra);
    game.Launch();
    ASSERT_EQ(game.m_Game->GetBlocks().size(), 2u);
    EXPECT_EQ(log.Count("Shapes fit minigame Shapes has 2 blocks but 1 shapes"), 1);
    game.Drop(1, {300.0f, 300.0f});
    EXPECT_EQ(game.m_Game->GetBlockPositions().size(), 1u);
    game.Drop(0, {100.0f, 100.0f});
    game.h->Update(0.05f);
    EXPECT_FALSE(game.m_Game->IsFinished());
    // The skip still ends it.
    game.m_Game->InvokeSkip();
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_TRUE(game.m_Game->WasSkipped());
}

TEST(ShapesFit, TheSkipPutsTheBlocksHomeAndFiresTheSetsTheyComplete)
{
    SShapesFit game({"X", "X"});
    game.m_Game->SetSetsText("1,2");
    game.Home({600.0f, 0.0f}, {300.0f, 30.0f});
    game.Launch();
    game.m_Game->InvokeSkip();
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_TRUE(game.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnValidSet_1").size(), 1u);
    EXPECT_NEAR(game.m_Blocks[1]->GetPositionAbsolute().x, 200.0f, 0.01f);
    EXPECT_NEAR(game.m_Blocks[1]->GetPositionAbsolute().y, 100.0f, 0.01f);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

// ---- The second version ------------------------------------------------------------------------------------

namespace
{
// A 3 x 3 board of cells of 100 at (0, 0) of a minigame at the origin; blocks built in their designed places.
struct SShapesFit2
{
    explicit SShapesFit2(size_t blocks = 1)
    {
        h.Hear(m_Game, {"OnFinished"});
        m_Board->SetWidth(300.0f);
        m_Board->SetHeight(300.0f);
        m_Game->SetBoardRect(m_Board);
        m_Game->SetBoardDescriptor("XXX\\nXXX\\nXXX");
        for (size_t i = 0; i < blocks; ++i)
        {
            auto block = h.Make<CShapesFit2Block>("Block" + std::to_string(i), m_Game);
            block->SetWidth(100.0f);
            block->SetHeight(100.0f);
            block->SetPosition({100.0f * static_cast<float>(i), 0.0f});
            block->SetBlockDescriptor("X");
            m_Blocks.push_back(block);
        }
    }
    void Drag(size_t block, const vec2& from, const vec2& to)
    {
        m_Blocks[block]->SetPositionAbsolute(from);
        SDragGestureEventInfo gesture;
        gesture.position = from;
        m_Blocks[block]->FireDragStart(gesture);
        m_Blocks[block]->SetPositionAbsolute(to);
        gesture.position = to;
        m_Blocks[block]->FireDragEnd(gesture);
    }

    SMinigameWorld h;
    std::shared_ptr<CShapesFit2Minigame> m_Game = h.Make<CShapesFit2Minigame>("Shapes2");
    std::shared_ptr<CWidget> m_Board = h.Make<CWidget>("Board", m_Game);
    std::vector<std::shared_ptr<CShapesFit2Block>> m_Blocks;
};
} // namespace

TEST(ShapesFit2, ADropEndsNineteenTwentiethsOfTheWayAndClampsToTheScreen)
{
    SShapesFit2 game;
    game.m_Game->SetBoardRect(nullptr);
    game.m_Game->LaunchGame();
    game.Drag(0, {100.0f, 100.0f}, {300.0f, 100.0f});
    EXPECT_FLOAT_EQ(game.m_Blocks[0]->GetPositionAbsolute().x, 290.0f);
    EXPECT_FLOAT_EQ(game.m_Blocks[0]->GetPositionAbsolute().y, 100.0f);
    EXPECT_TRUE(ShapesFit::IsOffBoard(game.m_Blocks[0]->GetBoardCoordinates()));
    EXPECT_TRUE(game.m_Game->IsCheckPending());
    // Past the right edge: x = W.
    game.Drag(0, {1000.0f, 100.0f}, {1500.0f, 100.0f});
    EXPECT_FLOAT_EQ(game.m_Blocks[0]->GetPositionAbsolute().x, 1024.0f);
}

TEST(ShapesFit2, ClosedAreasPushTheDropBackToTheStart)
{
    SShapesFit2 game;
    auto closed = game.h.Make<CWidget>("Closed", game.m_Game);
    auto area = game.h.Make<CWidget>("Area", closed);
    area->SetPosition({250.0f, 0.0f});
    area->SetWidth(100.0f);
    area->SetHeight(200.0f);
    game.m_Game->SetClosedAreaParent(closed);
    game.m_Game->SetBoardRect(nullptr);
    game.m_Game->LaunchGame();
    // 290 and 280 are closed; 270 and 260 too; 250 is on the edge (closed); 240 is free.
    game.Drag(0, {100.0f, 100.0f}, {300.0f, 100.0f});
    EXPECT_FLOAT_EQ(game.m_Blocks[0]->GetPositionAbsolute().x, 240.0f);
    // A start inside the area: back to the start.
    game.Drag(0, {300.0f, 100.0f}, {320.0f, 100.0f});
    EXPECT_FLOAT_EQ(game.m_Blocks[0]->GetPositionAbsolute().x, 300.0f);
}

TEST(ShapesFit2, ACancelledDragRestoresTheCellAndGrabKindsEndDifferently)
{
    SShapesFit2 game;
    game.m_Game->LaunchGame();
    game.Drag(0, {600.0f, 600.0f}, {210.0f, 5.0f});
    ASSERT_FALSE(ShapesFit::IsOffBoard(game.m_Blocks[0]->GetBoardCoordinates()));
    const vec2 placed = game.m_Blocks[0]->GetPositionAbsolute();
    // A cancelled drag: back where it began, on its cell again.
    SDragGestureEventInfo drag;
    drag.position = placed;
    game.m_Blocks[0]->FireDragStart(drag);
    EXPECT_TRUE(ShapesFit::IsOffBoard(game.m_Blocks[0]->GetBoardCoordinates()));
    game.m_Blocks[0]->SetPositionAbsolute({700.0f, 500.0f});
    game.m_Blocks[0]->FireDragCancel(drag);
    EXPECT_EQ(game.m_Blocks[0]->GetPositionAbsolute().x, placed.x);
    EXPECT_EQ(game.m_Blocks[0]->GetBoardCoordinates().x, 2.0f);
    // A grab of kind 1 ends as a cancel.
    SGrabGestureEventInfo grab;
    grab.grabKind = 1;
    game.m_Blocks[0]->FireGrabStart(grab);
    game.m_Blocks[0]->SetPositionAbsolute({700.0f, 500.0f});
    grab.position = {700.0f, 500.0f};
    game.m_Blocks[0]->FireGrabEnd(grab);
    EXPECT_EQ(game.m_Blocks[0]->GetPositionAbsolute().x, placed.x);
    EXPECT_EQ(game.m_Blocks[0]->GetBoardCoordinates().x, 2.0f);
    // A grab of kind 2 only marks the record handled: the block stays in hand, off the board.
    SGrabGestureEventInfo keep;
    keep.grabKind = 2;
    game.m_Blocks[0]->FireGrabStart(keep);
    game.m_Blocks[0]->SetPositionAbsolute({700.0f, 500.0f});
    game.m_Blocks[0]->FireGrabEnd(keep);
    EXPECT_TRUE(keep.dropPending);
    EXPECT_EQ(game.m_Blocks[0]->GetPositionAbsolute().x, 700.0f);
    EXPECT_TRUE(ShapesFit::IsOffBoard(game.m_Blocks[0]->GetBoardCoordinates()));
    // A grab of kind 3 drops at the record's position.
    SGrabGestureEventInfo drop;
    drop.position = {8.0f, 190.0f};
    game.m_Blocks[0]->FireGrabEnd(drop);
    EXPECT_EQ(game.m_Blocks[0]->GetBoardCoordinates().y, 2.0f);
}

TEST(ShapesFit2, SolvedOnlyWithinFourUnitsOfTheDesignedPlace)
{
    SShapesFit2 game(2);
    game.m_Blocks[1]->SetBlockDescriptor("XX");
    game.m_Blocks[1]->SetWidth(200.0f);
    auto set = game.h.Make<CShapesFit2BlockSet>("Set", game.m_Game);
    set->AddBlock(game.m_Blocks[1]);
    game.h.HearLists(set, {"OnSetValid", "OnSetInvalid"});
    game.m_Game->LaunchGame();
    // Block 0 placed elsewhere on the board does not count.
    game.Drag(0, {600.0f, 600.0f}, {5.0f, 210.0f});
    game.h->Update(0.05f);
    EXPECT_FALSE(game.m_Game->IsFinished());
    // Block 1 on its own cell: the set is complete.
    game.Drag(1, {600.0f, 600.0f}, {103.0f, -3.0f});
    game.h->Update(0.05f);
    EXPECT_EQ(JournalLines("actions OnSetValid").size(), 1u);
    // Block 1 overlapping block 0's cell is refused.
    game.Drag(0, {5.0f, 200.0f}, {100.0f, 0.0f});
    EXPECT_TRUE(ShapesFit::IsOffBoard(game.m_Blocks[0]->GetBoardCoordinates()));
    game.h->Update(0.05f);
    EXPECT_FALSE(game.m_Game->IsFinished());
    EXPECT_EQ(JournalLines("actions OnSetInvalid").size(), 0u);
    game.Drag(0, {700.0f, 600.0f}, {-4.0f, 4.0f});
    EXPECT_TRUE(game.m_Game->IsCheckPending());
    game.h->Update(0.05f);
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_FALSE(game.m_Game->WasSkipped());
}

TEST(ShapesFit2, TheSkipZeroesTheCoordinatesAndFinishesWhileTheBlocksFly)
{
    SShapesFit2 game(2);
    auto homes = game.h.Make<CWidget>("Homes", game.m_Game);
    auto home = game.h.Make<CWidget>("Home", homes);
    home->SetPosition({600.0f, 600.0f});
    home->SetWidth(200.0f);
    home->SetHeight(20.0f);
    game.m_Game->SetHomeParent(homes);
    NiloSrand(1);
    game.m_Game->LaunchGame();
    EXPECT_GE(game.m_Blocks[0]->GetPositionAbsolute().x, 600.0f);
    EXPECT_LE(game.m_Blocks[0]->GetPositionAbsolute().x, 800.0f);
    EXPECT_FLOAT_EQ(game.m_Blocks[0]->GetPositionAbsolute().y, 600.0f);
    game.m_Game->InvokeSkip();
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_TRUE(game.m_Game->WasSkipped());
    for (const auto& block : game.m_Blocks)
    {
        EXPECT_EQ(block->GetBoardCoordinates().x, 0.0f);
        EXPECT_EQ(block->GetBoardCoordinates().y, 0.0f);
    }
    EXPECT_GT(game.m_Blocks[1]->GetPositionAbsolute().y, 100.0f);
    for (int i = 0; i < 30; ++i)
        game.h->Update(0.05f);
    EXPECT_NEAR(game.m_Blocks[1]->GetPositionAbsolute().x, 100.0f, 0.01f);
    EXPECT_NEAR(game.m_Blocks[1]->GetPositionAbsolute().y, 0.0f, 0.01f);
}

TEST(ShapesFit2, ASavedBoardKeepsCellsAndDesignedPlacesWithoutANewScatter)
{
    std::string saved;
    {
        SShapesFit2 game(2);
        auto homes = game.h.Make<CWidget>("Homes", game.m_Game);
        auto home = game.h.Make<CWidget>("Home", homes);
        home->SetPosition({600.0f, 600.0f});
        home->SetWidth(200.0f);
        home->SetHeight(20.0f);
        game.m_Game->SetHomeParent(homes);
        game.m_Game->LaunchGame();
        game.Drag(0, {600.0f, 600.0f}, {5.0f, 5.0f});
        saved = SavedText(game.h);
    }
    std::unique_ptr<SMinigameWorld> loaded = LoadedWorld(saved);
    auto game = FindObjectNamed<CShapesFit2Minigame>(*loaded->m_Hierarchy, "Shapes2");
    auto first = FindObjectNamed<CShapesFit2Block>(*loaded->m_Hierarchy, "Block0");
    auto second = FindObjectNamed<CShapesFit2Block>(*loaded->m_Hierarchy, "Block1");
    ASSERT_TRUE(game && first && second);
    const vec2 waiting = second->GetPositionAbsolute();
    game->EnterLocation();
    ASSERT_TRUE(game->IsRunning());
    EXPECT_EQ(first->GetBoardCoordinates().x, 0.0f);
    EXPECT_EQ(second->GetPositionAbsolute().x, waiting.x);
    EXPECT_EQ(second->GetSavedPosition().x, 100.0f);
    EXPECT_EQ(second->GetShapeGrid().m_Width, 1);
    EXPECT_EQ(game->GetBoardGrid().m_Width, 3);
    SDragGestureEventInfo gesture;
    gesture.position = waiting;
    second->FireDragStart(gesture);
    second->SetPositionAbsolute({103.0f, 2.0f});
    gesture.position = {103.0f, 2.0f};
    second->FireDragEnd(gesture);
    EXPECT_EQ(second->GetGameParent(), game);
    EXPECT_EQ(second->GetBoardCoordinates().x, 1.0f);
    EXPECT_TRUE(first->IsAtSolution());
    EXPECT_TRUE(game->IsCheckPending());
    loaded->m_Hierarchy->Update(0.05f);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}
TEST(ShapesFit, BothVersionsAnswerAResetWithTheCoresMessage)
{
    SShapesFit first({"X"});
    first.Launch();
    first.Drop(0, {100.0f, 100.0f});
    SShapesFit2 second;
    second.m_Game->LaunchGame();
    CCapturedLog log;
    first.m_Game->ResetGame();
    second.m_Game->ResetGame();
    EXPECT_EQ(log.Count("Reset function not implemented"), 2);
    // Nothing moves: the placed block keeps its cell.
    EXPECT_EQ(first.Cell(0).x, 0.0f);
}
} // namespace Tovra::Test
