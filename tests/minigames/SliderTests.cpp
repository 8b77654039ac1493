// The slider boards: the grid from its layout, block shapes from theirs, the solution test and its event,
// drags locked to an axis and following the free cells, arrow clicks sliding as far as they go, hover with
// its arrow and cursor, the minigame running boards in turn, skip, a saved game, damaged layouts.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/Actions/CMinigameActions.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Slider/CSliderBlock.h"
#include "core/Source/Minigames/Slider/CSliderBoard.h"
#include "core/Source/Minigames/Slider/CSliderMinigame.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/CWidget.h"
#include "platform/Source/Platform/StringUtils.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// Counts the board's widget click trigger.
class CSliderClickEar : public CHierarchyObject
{
    TV_RTTI_CLASS(CSliderClickEar, CHierarchyObject)

public:
    void Count() { ++m_Count; }
    int m_Count = 0;
};

TV_RTTI_IMPLEMENT(CSliderClickEar, 0)

bool CSliderClickEar::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // ConnectTriggerTo finds the receiver's function by its name, so the click test can connect to
    // "Count" only because it is registered here under that string.
    type->AddFunction(CreateFunction("Count", &CSliderClickEar::Count));
    return true;
}

namespace
{

using SliderCell = CSliderBoard::Cell;
// The tests write many points as plain numbers that rest on this size: {180, 50} is the right part
// of cell (1, 0), and {310, 50} the left part of cell (3, 0). Changing it means changing those
// points.
constexpr float kSliderCell = 100.0f;

// The interior rows inside their border of 'X'.
std::string SliderFramed(const std::vector<std::string>& rows)
{
    // The width comes from the first row alone, so the rows must be equally long to give a
    // well-formed border. {"  c"} becomes "XXXXX", "X  cX", "XXXXX"; no rows at all give two lines
    // of "XX".
    const size_t width = rows.empty() ? 0 : rows.front().size();
    std::string text = std::string(width + 2, 'X') + "\n";
    for (const std::string& row : rows)
        text += "X" + row + "X\n";
    return text + std::string(width + 2, 'X');
}

vec2 SliderCentre(SSliderCoords at)
{
    // Half a cell is added to reach the middle: cell (1, 0) gives (150, 50). A resting block's
    // position is compared with this point, because a block is placed by the centre of its pivot
    // cell.
    return {(static_cast<float>(at.x) + 0.5f) * kSliderCell, (static_cast<float>(at.y) + 0.5f) * kSliderCell};
}

// A minigame over one board of cells 100 units square at the origin (absolute and board points agree); the
// board's events and the minigame's go to the journal.
struct SSlider
{
    explicit SSlider(const std::vector<std::string>& rows = {"    "})
    {
        // Each heard object adds its own journal line for an event. Only the board's slide events
        // are heard here, so a test that also hears a block's lists finds each slide event twice.
        h.Hear(m_Game, {"OnStart", "OnFinished", "OnSkipped"});
        h.HearLists(m_Board, {"OnSlideBegin", "OnSlideEnd", "OnReset", "OnSolved"});
        SetLayout(rows);
    }
    void SetLayout(const std::vector<std::string>& rows)
    {
        // The board divides its size among its cells, so its width and height follow the layout:
        // four columns and one row make 400 by 100, which keeps each cell 100 units square.
        m_Board->SetWidth(kSliderCell * static_cast<float>(rows.empty() ? 0 : rows.front().size()));
        m_Board->SetHeight(kSliderCell * static_cast<float>(rows.size()));
        EditFieldText(*m_Board, "Board Layout", SliderFramed(rows));
    }
    // The type gives the axes a block may use: 0 none, 1 sideways, 2 up and down, 3 both. A target
    // of (-1, -1) asks for no place, so by default a block does not keep the board from being
    // solved.
    std::shared_ptr<CSliderBlock> Block(const std::string& name, const std::string& layout, SSliderCoords at,
                                        int type = 3, SSliderCoords target = {-1, -1})
    {
        auto block = h.Make<CSliderBlock>(name, m_Board);
        // The shape and target are edited before the initial position, so by the last edit the
        // block has its final shape when it is put on the cell the test asked for.
        EditFieldText(*block, "Block Layout", layout);
        EditFieldText(*block, "Block Type", std::to_string(type));
        EditFieldText(*block, "Target grid position (X)", std::to_string(target.x));
        EditFieldText(*block, "Target grid position (Y)", std::to_string(target.y));
        EditFieldText(*block, "Initial grid position (X)", std::to_string(at.x));
        EditFieldText(*block, "Initial grid position (Y)", std::to_string(at.y));
        return block;
    }
    void Launch()
    {
        m_Game->LaunchGame();
        // Events from building and launching are dropped, so a test can compare the whole journal
        // with what its own input caused.
        MinigameJournal().clear();
    }
    // A drag as the input layer hands it over: the offset is the board's place minus the pointer's start.
    void Press(const vec2& at)
    {
        m_Gesture = {};
        m_Gesture.type = GESTURE_DRAG;
        m_Gesture.startPosition = at;
        m_Gesture.position = at;
        // With the board at the origin, a press at (150, 50) gives an offset of (-150, -50).
        // MoveTo changes only the position afterwards, so the start and this offset stay those of
        // the press for the whole drag.
        m_Gesture.offset = m_Board->GetPositionAbsolute() - at;
        m_Board->DragStart(m_Gesture);
    }
    void MoveTo(const vec2& at)
    {
        m_Gesture.position = at;
        m_Board->DragUpdate(m_Gesture);
    }
    void Release() { m_Board->DragEnd(m_Gesture); }
    // The click is handed to the board itself, without a search for the widget under the point, so
    // it also reaches a board that is locked or has no size.
    void Click(const vec2& at, int32_t button = CLICK_LEFT) { m_Board->FireClickEvents(button, at); }
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // Frames until no block flies (at most ten seconds of them).
    void Land()
    {
        // The limit of 200 frames keeps a block that never lands from hanging the test; the checks
        // after the call then fail instead. Only the blocks of m_Board are watched, so a second
        // board needs its own frames.
        for (int i = 0; i < 200 && Flying(); ++i)
            h->Update(0.05f);
    }
    bool Flying() const
    {
        for (const auto& entry : m_Board->GetBlocks())
            if (auto block = entry.lock(); block && block->IsFlying())
                return true;
        return false;
    }
    // Null stands both for a free cell and for a place outside the grid, so a check for null says
    // nothing about whether the cell exists.
    const CSliderBlock* OccupantAt(SSliderCoords at) const
    {
        const SliderCell* cell = m_Board->FindCell(at.x, at.y);
        return cell != nullptr ? cell->occupant.get() : nullptr;
    }

    // The world comes first because the game and the board are made through it, and the board
    // needs the game as its parent. Being destroyed in reverse order, the world also outlives the
    // pointers held here.
    SMinigameWorld h;
    std::shared_ptr<CSliderMinigame> m_Game = h.Make<CSliderMinigame>("Slider");
    std::shared_ptr<CSliderBoard> m_Board = h.Make<CSliderBoard>("Board", m_Game);
    SDragGestureEventInfo m_Gesture;
};

std::vector<SSliderCoords> SliderPiecesOf(const CSliderBlock::Pieces& pieces)
{
    // Copied in the container's own order, so the expected lists in the tests have to be written
    // in that order too.
    return {pieces.begin(), pieces.end()};
}

} // namespace
} // namespace Tovra::Test

namespace Tovra
{
// Readable failures for grid positions.
void PrintTo(const SSliderCoords& c, std::ostream* os)
{
    *os << "(" << c.x << ", " << c.y << ")";
}
} // namespace Tovra

namespace Tovra::Test
{
// ---- The board's layout ----------------------------------------------------------------------------------

TEST(SliderBoard, TheDefaultLayoutIsFiveByThreeWithTwoFixedAndTwoCoveredCells)
{
    SMinigameWorld h;
    auto board = h.Make<CSliderBoard>("Board");
    ASSERT_EQ(board->GetColumns(), 5);
    ASSERT_EQ(board->GetRows(), 3);
    // The border is not part of the grid: 5 × 3 interior cells make 15, and cell (0, 0) is the
    // first one inside the border.
    ASSERT_EQ(board->GetCells().size(), 15u);
    for (SSliderCoords fixed : {SSliderCoords{3, 1}, SSliderCoords{3, 2}})
        EXPECT_EQ(board->FindCell(fixed.x, fixed.y)->movement, 0) << fixed.x << "," << fixed.y;
    for (SSliderCoords covered : {SSliderCoords{4, 1}, SSliderCoords{4, 2}})
        EXPECT_EQ(board->FindCell(covered.x, covered.y)->targetState, 2) << covered.x << "," << covered.y;
    EXPECT_EQ(board->FindCell(0, 0)->movement, 3);
    EXPECT_EQ(board->FindCell(0, 0)->targetState, 0);
    // The legend, one cell a character.
    EditFieldText(*board, "Board Layout", SliderFramed({" -hH|vVcCX"}));
    // Each pair is a movement and a target state, in the order of the legend. Movement is 3 for
    // both axes, 1 for sideways, 2 for up and down and 0 for a fixed cell. A small letter gives
    // target state 2, a cell that must be covered, and a capital gives 1.
    const std::vector<std::pair<int, int>> expected = {{3, 0}, {1, 0}, {1, 2}, {1, 1}, {2, 0},
                                                       {2, 2}, {2, 1}, {3, 2}, {3, 1}, {0, 0}};
    // The loop below indexes the cells by the expected list, so a grid of another size has to stop
    // the test here.
    ASSERT_EQ(board->GetCells().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(board->GetCells()[i].movement, expected[i].first) << i;
        EXPECT_EQ(board->GetCells()[i].targetState, expected[i].second) << i;
    }
}

TEST(SliderBoard, IndentedCarriageReturnAndCommentLinesParseAsThePlainLayout)
{
    SMinigameWorld h;
    auto board = h.Make<CSliderBoard>("Board");
    // One board takes all the layouts in turn, so each edit must fully replace the grid of the one
    // before it.
    const auto cellsOf = [&board](const std::string& layout)
    {
        EditFieldText(*board, "Board Layout", layout);
        std::vector<std::pair<int, int>> cells;
        for (const SliderCell& cell : board->GetCells())
            cells.push_back({cell.movement, cell.targetState});
        return cells;
    };
    // The inner part is " -c" over "|VX", which makes the six cells checked next. Without that
    // check an empty grid could equal another empty grid and the comparisons would prove nothing.
    const auto plain = cellsOf("XXXXX\nX -cX\nX|VXX\nXXXXX");
    ASSERT_EQ(plain.size(), 6u);
    // In turn: indentation with trailing spaces and a tab, line ends with a carriage return,
    // comment and blank lines in several places, and line breaks written as a backslash followed
    // by the letter n.
    for (const char* layout : {"   XXXXX\n\tX -cX  \n  X|VXX\n XXXXX\n", "XXXXX\r\nX -cX\r\nX|VXX\r\nXXXXX\r\n",
                               "# a board\n\nXXXXX\n   # a note after spaces\nX -cX\nX|VXX\nXXXXX\n#",
                               "XXXXX\\nX -cX\\nX|VXX\\nXXXXX"})
        EXPECT_EQ(cellsOf(layout), plain) << layout;
}

TEST(SliderBoard, DamagedLayoutsLogTheirErrorAndLeaveAnEmptyGrid)
{
    struct SCase
    {
        const char* name;
        std::string layout;
        std::string error; // after "Failed to parse slider board <path>. "; empty for none
    };
    // The border is well formed, so only the size can be at fault: two rows of 65,536 cells make
    // 131,072, twice the limit.
    const std::string tooWide = std::string(65538, 'X') + "\nX" + std::string(65536, ' ') + "X\nX" +
                                std::string(65536, ' ') + "X\n" + std::string(65538, 'X');
    const SCase cases[] = {
        {"a line one longer", "XXXX\nX  X\nX   X\nXXXX", "Border is malformed."},
        {"a line one shorter", "XXXX\nX  X\nX X\nXXXX", "Border is malformed."},
        {"no border at the end of a line", "XXXX\nX   \nXXXX", "Border is malformed."},
        {"a bottom line with a hole", "XXXX\nX  X\nXX X", "Border is malformed."},
        {"a character outside the legend", "XXXX\nX QX\nXXXX", "'Q' is not valid cell type."},
        {"above 65,536 cells", tooWide, "Board is too large."},
        {"a single line of X", "XXXXXX", ""},
        {"a first line under two characters", "X\nX\nX", ""},
        {"comments only", "# nothing\n  # here\n", ""},
    };
    for (const SCase& c : cases)
    {
        // A fresh world for each case gives the board its default grid again, so an empty grid
        // afterwards can only come from the layout under test.
        SMinigameWorld h;
        auto board = h.Make<CSliderBoard>("Board");
        // The board gets a real size, so the point asked for at the end lies inside it and finds
        // no block only because there are no cells.
        board->SetWidth(400.0f);
        board->SetHeight(200.0f);
        CCapturedLog log;
        EditFieldText(*board, "Board Layout", c.layout);
        EXPECT_TRUE(board->GetCells().empty()) << c.name;
        // The product is tested because it is 0 as soon as either count is; the test does not
        // demand that both are.
        EXPECT_EQ(board->GetRows() * board->GetColumns(), 0) << c.name;
        if (c.error.empty())
            EXPECT_EQ(log.CountLetter('e'), 0) << c.name;
        else
            EXPECT_EQ(log.CountLine("Failed to parse slider board " + board->GetPath() + ". " + c.error), 1) << c.name;
        EXPECT_EQ(board->GetBlockAtPoint({50.0f, 50.0f}), nullptr) << c.name;
    }
}

TEST(SliderBoard, AnEmptyLayoutLeavesEveryPieceOffTheGridAndAZeroWidthMapsNoPoint)
{
    SSlider game({"   ", "   "});
    // The pivot lies on (1, 1) and the other piece on (2, 1), so the two messages expected below
    // name exactly these cells, once each.
    auto block = game.Block("Block", "OX", {1, 1});
    EXPECT_EQ(game.OccupantAt({2, 1}), block.get());
    {
        CCapturedLog log;
        EditFieldText(*game.m_Board, "Board Layout", "# no board");
        EXPECT_EQ(log.CountLine("Cell 1, 1 is does not exists."), 1);
        EXPECT_EQ(log.CountLine("Cell 2, 1 is does not exists."), 1);
    }
    // The block kept its coordinates while there was no grid, so a good layout alone puts it back
    // at the centre of (1, 1).
    EditFieldText(*game.m_Board, "Board Layout", SliderFramed({"   ", "   "}));
    EXPECT_EQ(block->GetPosition(), (vec2{150.0f, 150.0f}));
    // A width of 0 gives a cell size of 0: centres and blocks collapse to the corner, and no point finds a
    // cell, so nothing under the pointer can be taken.
    EditFieldText(*game.m_Board, "|General|Graphics.Width", "0");
    EXPECT_EQ(game.m_Board->GetCellWidth(), 0.0f);
    for (const SliderCell& cell : game.m_Board->GetCells())
        EXPECT_EQ(cell.position.x, 0.0f);
    EXPECT_EQ(block->GetPosition().x, 0.0f);
    SSliderCoords at;
    // The points are the corner itself, a former cell centre, and one that is negative in x and in
    // y far beyond what an int can hold. Each must be refused before a division by the zero width
    // or a conversion can yield a cell.
    for (vec2 point : {vec2{0.0f, 0.0f}, vec2{150.0f, 150.0f}, vec2{-1.0f, 1e30f}})
        EXPECT_FALSE(game.m_Board->PointToCoords(point, at)) << point.x;
    game.Launch();
    game.Press(SliderCentre({1, 1}));
    EXPECT_EQ(game.m_Board->GetDraggedBlock(), nullptr);
    game.Click({0.0f, 150.0f});
    EXPECT_TRUE(MinigameJournal().empty());
}

// ---- Blocks ----------------------------------------------------------------------------------------------

TEST(SliderBlock, TheDefaultBlockIsAnLOfFourPiecesTwoByThreeCellsPivotTopLeft)
{
    SSlider game({"   ", "   ", "   "});
    auto block = game.h.Make<CSliderBlock>("Block", game.m_Board);
    EXPECT_EQ(SliderPiecesOf(block->GetPieces()), (std::vector<SSliderCoords>{{0, 0}, {0, 1}, {0, 2}, {1, 2}}));
    // The size is that of the box around the pieces, 2 × 3 cells. The pivot point is the middle of
    // the pivot's cell within that box, so the position of a block at (0, 0) is (50, 50) and not
    // the corner.
    EXPECT_EQ(block->GetWidth(), 200.0f);
    EXPECT_EQ(block->GetHeight(), 300.0f);
    EXPECT_EQ(block->GetPivot(), (vec2{50.0f, 50.0f}));
    EXPECT_EQ(block->GetPosition(), (vec2{50.0f, 50.0f}));
    for (SSliderCoords covered : {SSliderCoords{0, 0}, SSliderCoords{0, 1}, SSliderCoords{0, 2}, SSliderCoords{1, 2}})
        EXPECT_EQ(game.OccupantAt(covered), block.get()) << covered.x << "," << covered.y;
    // This cell is inside the block's box but under none of its pieces, so it must stay free for
    // other blocks.
    EXPECT_EQ(game.OccupantAt({1, 0}), nullptr);
}

TEST(SliderBlock, ShapesKeepTheirIndentationAndRefuseWhatIsNoPiece)
{
    struct SCase
    {
        const char* layout;
        std::vector<SSliderCoords> pieces; // on success
        const char* error;           // after "Failed to parse slider block <path>. "; null on success
    };
    // Pieces are counted from the pivot. In the first case 'O' is at column 2 of the first line,
    // and the 'X' below it at columns 2 and 3 become (0, 1) and (1, 1). In the second the empty
    // line takes no row, so the upper 'X' is one row above the pivot, not two. Unlike a board
    // layout, a block layout refuses a carriage return and an indented comment.
    const SCase cases[] = {
        {"  O\n  XX", {{0, 0}, {0, 1}, {1, 1}}, nullptr},
        {" X\n\n  XO", {{-2, -1}, {-1, 0}, {0, 0}}, nullptr},
        {"OO", {{0, 0}, {1, 0}}, nullptr},
        {"# note\n   \nO\n X", {{0, 0}, {1, 1}}, nullptr},
        {"O\nO", {}, "Two or more pivots are defined."},
        {"X\nXX", {}, "Pivot is not defined."},
        {"X X\nO", {}, "' ' is not valid piece type."},
        {"O\r\nX\r\n", {}, "'\r' is not valid piece type."},
        {"O\n  # indented", {}, "'#' is not valid piece type."},
    };
    SSlider game;
    auto block = game.h.Make<CSliderBlock>("Block", game.m_Board);
    for (const SCase& c : cases)
    {
        CCapturedLog log;
        // A piece that no case expects is put in first, so a parse that added to the set and did
        // not replace it would fail the comparison.
        CSliderBlock::Pieces pieces = {{9, 9}};
        const bool parsed = block->ParseShape(c.layout, pieces);
        EXPECT_EQ(parsed, c.error == nullptr) << c.layout;
        if (c.error == nullptr)
            EXPECT_EQ(SliderPiecesOf(pieces), c.pieces) << c.layout;
        else
            EXPECT_EQ(log.CountLine("Failed to parse slider block " + block->GetPath() + ". " + c.error), 1) << c.layout;
    }
    // A failed edit leaves no pieces: the block is one cell that covers nothing.
    EditFieldText(*block, "Block Layout", "X X");
    // The earlier default shape had a piece on (0, 0), so the null below also shows that the
    // failed edit freed the cells the block used to cover.
    EXPECT_TRUE(block->GetPieces().empty());
    EXPECT_EQ(game.OccupantAt({0, 0}), nullptr);
    EXPECT_EQ(block->GetWidth(), kSliderCell);
}

TEST(SliderBlock, AFixedBlockNeverMovesShowsNoArrowAndStillCoversItsCells)
{
    SSlider game({"    "});
    SJournalCursorScope cursor;
    auto arrow = game.h.Make<CPanel>("RightArrow");
    // Hidden before the hover, so it could be visible later only if the block had shown it.
    arrow->Hide();
    // Its target it never reaches keeps the board unsolved and open.
    auto block = game.Block("Fixed", "OX", {0, 0}, 0, {3, 0});
    EditFieldText(*block, "Arrows.Right", GuidToString(arrow->GetGuid()));
    auto other = game.Block("Other", "O", {3, 0}, 1);
    game.Launch();
    EXPECT_EQ(game.OccupantAt({1, 0}), block.get());
    // This point is in the right half of the block's second cell, where a movable block would show
    // the right arrow.
    game.m_Board->FireMouseMoveOver({180.0f, 50.0f});
    EXPECT_FALSE(arrow->IsVisible());
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"cursor 6 -"})) << "no use cursor over a fixed block";
    game.Click({180.0f, 50.0f});
    // A drag is tried as well as a click, since each takes its own way through the board.
    game.Press(SliderCentre({0, 0}));
    game.MoveTo(SliderCentre({2, 0}));
    game.Release();
    game.Land();
    EXPECT_EQ(block->GetCurrentCoords(), (SSliderCoords{0, 0}));
    EXPECT_EQ(block->GetPosition(), SliderCentre({0, 0}));
    // Another block is stopped by its cells.
    game.Click({310.0f, 50.0f});
    game.Land();
    EXPECT_EQ(other->GetCurrentCoords(), (SSliderCoords{2, 0}));
}

TEST(SliderBlock, ASharedCellIsReportedAndGoesToTheLaterBlock)
{
    SSlider game({"    "});
    auto first = game.Block("First", "OX", {0, 0});
    // The capture starts after the first block is in place, so a message about cell (1, 0) can
    // only come from the second one.
    CCapturedLog log;
    auto second = game.Block("Second", "O", {1, 0});
    EXPECT_EQ(log.CountLine("Cell 1, 0 is already occupied."), 1);
    EXPECT_EQ(game.OccupantAt({1, 0}), second.get());
    EXPECT_EQ(game.OccupantAt({0, 0}), first.get());
}

TEST(SliderBlock, EditingATargetReplacesTheBlocksOnTheirInitialCellsWhileTheGameIsNew)
{
    SSlider game({"    "});
    auto block = game.Block("Block", "O", {0, 0});
    // The block is moved off its initial cell first. Without that, the check after the edit would
    // pass even if the edit placed nothing.
    block->SetCurrentCoords({3, 0});
    EditFieldText(*block, "Target grid position (X)", "2");
    EXPECT_EQ(block->GetCurrentCoords(), (SSliderCoords{0, 0}));
    EXPECT_EQ(game.OccupantAt({0, 0}), block.get());
}

// ---- The solution ----------------------------------------------------------------------------------------

TEST(SliderSolution, WithoutTargetsTheFirstTestSolvesAndOnSolvedFiresOncePerChange)
{
    {
        // The inner scope ends this world before the next is built. The journal is shared, so the
        // launch of the second game is what clears the event counted here.
        SSlider game({"    "});
        game.Block("Block", "O", {0, 0});
        game.m_Board->CheckSolution();
        EXPECT_TRUE(game.m_Board->IsSolved());
        EXPECT_EQ(JournalLines("actions OnSolved").size(), 1u);
    }
    SSlider game({"   c"});
    auto block = game.Block("Block", "O", {0, 0}, 1);
    game.Launch();
    game.m_Board->CheckSolution();
    EXPECT_FALSE(game.m_Board->IsSolved()) << "the covered cell is empty";
    // The right half of cell 0 sends the block to column 3, onto the 'c'. The landing tests the
    // board itself, so the call after it is a second test of a solved board.
    game.Click({80.0f, 50.0f});
    game.Land();
    game.m_Board->CheckSolution();
    EXPECT_TRUE(game.m_Board->IsSolved());
    EXPECT_EQ(JournalLines("actions OnSolved").size(), 1u) << "still solved: no second event";
    // The board is solved again straight after this, so with false the reset must clear the solved
    // state yet leave the block on the covered cell.
    game.m_Board->ResetBlocks(false);
    game.m_Board->CheckSolution();
    EXPECT_EQ(JournalLines("actions OnSolved").size(), 2u) << "unsolved by the reset, solved anew";
    // A block's own target counts too.
    EditFieldText(*block, "Target grid position (X)", "2");
    EditFieldText(*block, "Target grid position (Y)", "0");
    game.m_Board->CheckSolution();
    EXPECT_FALSE(game.m_Board->IsSolved());
}

TEST(SliderSolution, ResetWhileABlockFliesDoesNothingAtAll)
{
    SSlider game({"    "});
    auto block = game.Block("Block", "O", {0, 0}, 1);
    game.Launch();
    game.Click({80.0f, 50.0f});
    ASSERT_TRUE(block->IsFlying());
    game.m_Board->Reset();
    EXPECT_TRUE(JournalLines("actions OnReset").empty());
    // The coordinates already name the end of the flight while the block is still on its way, so
    // they tell where it will land and not where it is drawn.
    EXPECT_EQ(block->GetCurrentCoords(), (SSliderCoords{3, 0}));
    game.Land();
    // The first call was dropped and not kept for later, which is why the reset has to be asked
    // for again after the landing.
    game.m_Board->Reset();
    EXPECT_EQ(JournalLines("actions OnReset").size(), 1u);
    EXPECT_EQ(block->GetCurrentCoords(), (SSliderCoords{0, 0}));
    EXPECT_EQ(game.OccupantAt({0, 0}), block.get());
    EXPECT_EQ(game.OccupantAt({3, 0}), nullptr);
}

// ---- Drags -----------------------------------------------------------------------------------------------

TEST(SliderDrag, TheAxisIsChosenOnlyForAClearlyStraightPull)
{
    struct SCase
    {
        vec2 pull;
        int axis;
    };
    // The longer part of the pull must clearly exceed the shorter: 127 to 100 picks nothing, 128
    // to 100 picks the axis. A pull of (30, 40), at 1.33, passes too. The lock is a set of open
    // ways: 3 is left with right, 12 is up with down.
    const SCase cases[] = {
        {{100.0f, 100.0f}, 0},  {{-60.0f, 60.0f}, 0},  {{127.0f, 100.0f}, 0}, {{100.0f, -127.0f}, 0},
        {{128.0f, 100.0f}, 3}, {{-128.0f, 100.0f}, 3}, {{30.0f, 40.0f}, 12},  {{0.0f, -1.0f}, 12},
    };
    for (const SCase& c : cases)
    {
        // The block stands in the middle of a 5 × 5 board, so both ways of either axis are open
        // and the lock holds both bits.
        SSlider game({"     ", "     ", "     ", "     ", "     "});
        auto block = game.Block("Block", "O", {2, 2});
        game.Launch();
        game.Press(SliderCentre({2, 2}));
        // Halving the pull keeps the ratio that decides the axis. The last case then moves only
        // half a unit, which shows that a drag needs no minimum length.
        game.MoveTo(SliderCentre({2, 2}) + c.pull * 0.5f);
        EXPECT_EQ(game.m_Board->GetAxisLock(), c.axis) << c.pull.x << "," << c.pull.y;
        if (c.axis == 0)
            EXPECT_EQ(block->GetPosition(), SliderCentre({2, 2})) << "no axis, no move: " << c.pull.x;
        else if (c.axis == 3)
            EXPECT_EQ(block->GetPosition(), (SliderCentre({2, 2}) + vec2{c.pull.x * 0.5f, 0.0f})) << c.pull.x;
        else
            EXPECT_EQ(block->GetPosition(), (SliderCentre({2, 2}) + vec2{0.0f, c.pull.y * 0.5f})) << c.pull.y;
    }
}

TEST(SliderDrag, TheFirstAxisHoldsAndCellsChangeAsThePivotCrossesHalfACell)
{
    SSlider game({"    ", "    ", "    "});
    auto block = game.Block("Block", "O", {0, 1});
    game.Launch();
    game.Press(SliderCentre({0, 1}));
    // Pivot 49 units from the centre is still in column 0, at x 99; at 51 units it is at x 101,
    // and the board gives the block the next cell while the drag goes on.
    game.MoveTo(SliderCentre({0, 1}) + vec2{49.0f, 0.0f});
    EXPECT_EQ(game.OccupantAt({0, 1}), block.get());
    game.MoveTo(SliderCentre({0, 1}) + vec2{51.0f, 0.0f});
    EXPECT_EQ(game.OccupantAt({1, 1}), block.get());
    EXPECT_EQ(game.OccupantAt({0, 1}), nullptr);
    // Turning down does not leave the row; pulling past the edge stops at the last cell.
    game.MoveTo(SliderCentre({0, 1}) + vec2{51.0f, 150.0f});
    EXPECT_EQ(block->GetPosition().y, SliderCentre({0, 1}).y);
    // The drag began in column 0, where there is no way to the left, so only the right bit was
    // set, and it stays so although the block could now go back.
    EXPECT_EQ(game.m_Board->GetAxisLock(), CSliderBoard::kRight) << "the ways open when the axis was chosen";
    game.MoveTo(SliderCentre({0, 1}) + vec2{900.0f, 150.0f});
    EXPECT_EQ(block->GetPosition(), SliderCentre({3, 1}));
    // The pointer comes back from far past the edge to x 260, and the block follows it at once
    // instead of staying at the edge.
    game.MoveTo(SliderCentre({2, 1}) + vec2{10.0f, 0.0f});
    EXPECT_EQ(JournalLines("actions OnSlideBegin").size(), 1u) << "once a drag";
    game.Release();
    // Released 10 units past the centre of its cell: a flight of 10 units at 400 a second.
    EXPECT_TRUE(block->IsFlying());
    EXPECT_EQ(block->GetCurrentCoords(), (SSliderCoords{2, 1}));
    EXPECT_TRUE(JournalLines("actions OnSlideEnd").empty()) << "the slide ends when the block lands";
    // 10 units at 400 a second take 0.025 s, so one frame of 0.03 s is enough to land.
    game.Frames(1, 0.03f);
    EXPECT_FALSE(block->IsFlying());
    EXPECT_EQ(block->GetPosition(), SliderCentre({2, 1}));
    EXPECT_EQ(JournalLines("actions OnSlideEnd").size(), 1u);
    EXPECT_EQ(game.OccupantAt({2, 1}), block.get());
}

TEST(SliderDrag, ADragThatNeverMovesStillBeginsEndsAndTestsAndACancelSnapsAtOnce)
{
    SSlider game({"c   "});
    auto block = game.Block("Block", "O", {0, 0});
    // The block's lists are heard besides the board's, which is why each slide event stands twice
    // in the expected journal. "OnSolved" is the board's alone and comes after both ends.
    game.h.HearLists(block, {"OnSlideBegin", "OnSlideEnd"});
    game.Launch();
    CCapturedLog log;
    game.Press(SliderCentre({0, 0}));
    // Both updates leave the pointer where it was pressed. The slide still begins, and only once,
    // and since the block already covers the 'c', the release solves the board.
    game.MoveTo(SliderCentre({0, 0}));
    game.MoveTo(SliderCentre({0, 0}));
    game.Release();
    EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{"actions OnSlideBegin", "actions OnSlideBegin",
                                                           "actions OnSlideEnd", "actions OnSlideEnd",
                                                           "actions OnSolved"}));
    EXPECT_EQ(log.CountLine("No drag sound attached to SliderBoard object!"), 1) << "once a drag, not an update";
    EXPECT_FALSE(block->IsFlying());

    SSlider other({"    "});
    auto moved = other.Block("Block", "O", {0, 0});
    other.Launch();
    other.Press(SliderCentre({0, 0}));
    // From x 50 the pull reaches x 220, which is in column 2. The cancel therefore goes on to that
    // cell's centre at 250, not back to where the drag began, and does so without a flight.
    other.MoveTo(SliderCentre({0, 0}) + vec2{170.0f, 0.0f});
    other.m_Board->DragCancel(other.m_Gesture);
    EXPECT_FALSE(moved->IsFlying());
    EXPECT_EQ(moved->GetPosition(), SliderCentre({2, 0}));
    EXPECT_EQ(moved->GetCurrentCoords(), (SSliderCoords{2, 0}));
    EXPECT_EQ(JournalLines("actions OnSlideEnd").size(), 1u);
    EXPECT_EQ(other.m_Board->GetDraggedBlock(), nullptr);
}

TEST(SliderDrag, APieceBlockedOnOneSideHoldsTheWholeBlock)
{
    // The L's foot can go right, its pivot column cannot: the axis locks, the block stays.
    SSlider game({"  X ", "    "});
    // The pieces cover (1, 0), (1, 1) and (2, 1). The fixed cell at (2, 0) stops the pivot, while
    // the foot has (3, 1) free beside it.
    auto block = game.Block("Block", "O\nXX", {1, 0});
    game.Launch();
    vec2 minimum;
    vec2 maximum;
    // The returned ways say where any piece could go, but the range is what all pieces allow
    // together. So the right bit is set although the maximum is the block's own place, and a
    // caller needs the range to know whether the block moves.
    EXPECT_EQ(game.m_Board->ComputeMoveRange(*block, minimum, maximum) & CSliderBoard::kRight, CSliderBoard::kRight);
    EXPECT_EQ(maximum.x, SliderCentre({1, 0}).x);
    game.Press(SliderCentre({1, 0}));
    game.MoveTo(SliderCentre({1, 0}) + vec2{90.0f, 0.0f});
    EXPECT_NE(game.m_Board->GetAxisLock(), 0);
    EXPECT_EQ(block->GetPosition(), SliderCentre({1, 0}));
}

TEST(SliderDrag, ABlockWhosePivotLiesOffTheGridTakesNoSlide)
{
    SSlider game({"   "});
    CCapturedLog log;
    // The pivot falls on column 3 of a board with columns 0 to 2, and the piece to its left on
    // column 2, the last one.
    auto block = game.Block("Block", "XO", {3, 0});
    EXPECT_EQ(game.OccupantAt({2, 0}), block.get()) << "its piece on the grid can be picked";
    game.Launch();
    game.Press(SliderCentre({2, 0}));
    EXPECT_EQ(game.m_Board->GetDraggedBlock(), nullptr);
    // The press took no block, so the update and the release run with nothing dragged and must
    // leave the board and the journal as they are.
    game.MoveTo(SliderCentre({0, 0}));
    game.Release();
    game.Click({210.0f, 50.0f});
    EXPECT_TRUE(MinigameJournal().empty());
    EXPECT_FALSE(block->IsFlying());
}

// ---- Clicks ----------------------------------------------------------------------------------------------

TEST(SliderClick, AClickSlidesAsFarAsTheBlockCanGoAtTheBlockSpeed)
{
    SSlider game({"    "});
    auto block = game.Block("Block", "O", {1, 0}, 1);
    game.h.HearLists(block, {"OnSlideBegin", "OnSlideEnd"});
    game.Launch();
    game.Click({180.0f, 50.0f});
    EXPECT_EQ(block->GetCurrentCoords(), (SSliderCoords{3, 0})) << "to the end of the free range, not one cell";
    EXPECT_EQ(game.OccupantAt({3, 0}), block.get());
    // One line comes from the board and one from the block; the ends are missing because the
    // flight has only begun.
    EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{"actions OnSlideBegin", "actions OnSlideBegin"}));
    // Two cells of 100 at 400 a second: half a second.
    game.Frames(9);
    EXPECT_TRUE(block->IsFlying());
    game.Frames(2);
    EXPECT_FALSE(block->IsFlying());
    EXPECT_EQ(block->GetPosition(), SliderCentre({3, 0}));
    EXPECT_EQ(JournalLines("actions OnSlideEnd").size(), 2u);
    EXPECT_EQ(JournalLines("actions OnSolved").size(), 1u) << "the landing tests the board";
}

TEST(SliderClick, ABlockedHalfTheCentreLineAndOtherButtons)
{
    SSlider game({"    "});
    auto block = game.Block("Block", "O", {1, 0}, 1);
    auto wall = game.Block("Wall", "O", {2, 0}, 0);
    auto ear = game.h.Make<CSliderClickEar>("Ear");
    // Connected to the board's own click trigger, so clicks are counted whether or not they move a
    // block.
    ASSERT_TRUE(game.m_Board->ConnectTriggerTo("OnMouseClick", ear.get(), "Count"));
    game.Launch();
    // The right half against the fixed block: no flight, no slide, only the widget's click.
    game.Click({180.0f, 50.0f});
    EXPECT_FALSE(block->IsFlying());
    EXPECT_TRUE(MinigameJournal().empty());
    EXPECT_EQ(ear->m_Count, 1);
    for (int32_t button : {CLICK_RIGHT, CLICK_MIDDLE})
    {
        // The point is in the left half, where the way to column 0 is free, so it is the button
        // and not a lack of room that keeps the block still.
        game.Click({110.0f, 50.0f}, button);
        EXPECT_FALSE(block->IsFlying()) << button;
    }
    EXPECT_EQ(ear->m_Count, 3) << "right and middle clicks fire the click triggers";
    EXPECT_TRUE(MinigameJournal().empty());
    // fx exactly 0.5 is the left half.
    game.Click({150.0f, 50.0f});
    EXPECT_TRUE(block->IsFlying());
    EXPECT_EQ(block->GetCurrentCoords(), (SSliderCoords{0, 0}));
    // A touch moves blocks as a left click does.
    game.Land();
    game.Click({20.0f, 50.0f}, CLICK_TOUCH);
    EXPECT_FALSE(block->IsFlying()) << "the left half of the leftmost cell goes nowhere";
    EXPECT_EQ(block->GetCurrentCoords(), (SSliderCoords{0, 0}));
}

TEST(SliderClick, WithoutAFlightAClickedSlideEndsAndTestsAtOnce)
{
    // None of these speeds gives a usable flight time: zero would divide by zero, a negative one
    // would never arrive, and a comparison with nan is false.
    for (const char* speed : {"0", "-5", "nan"})
    {
        SSlider game({"   c"});
        EditFieldText(*game.m_Board, "Block speed", speed);
        auto block = game.Block("Block", "O", {0, 0}, 3);
        game.Launch();
        // The block has both axes, so the point lies close to the right edge and at half height,
        // well within the zone that sends it right.
        game.Click({99.0f, 50.0f});
        EXPECT_FALSE(block->IsFlying()) << speed;
        EXPECT_EQ(block->GetPosition(), SliderCentre({3, 0})) << speed;
        // All three events are there without a single frame, so the end of the slide and the test
        // run inside the click itself.
        EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{"actions OnSlideBegin", "actions OnSlideEnd",
                                                               "actions OnSolved"}))
            << speed;
    }
}

TEST(SliderClick, ATriangleZoneSendsABlockOfBothAxesItsWay)
{
    struct SCase
    {
        vec2 point; // in the block's cell, from its corner
        SSliderCoords lands;
    };
    // Each point lies 10 units from the middle of one side: top, right, bottom, left. The block
    // starts in the centre of a 3 × 3 board, so every way is open for exactly one cell.
    const SCase cases[] = {{{50.0f, 10.0f}, {1, 0}}, {{90.0f, 50.0f}, {2, 1}},
                           {{50.0f, 90.0f}, {1, 2}}, {{10.0f, 50.0f}, {0, 1}}};
    for (const SCase& c : cases)
    {
        SSlider game({"   ", "   ", "   "});
        auto block = game.Block("Block", "O", {1, 1});
        game.Launch();
        game.Click(vec2{100.0f, 100.0f} + c.point);
        game.Land();
        EXPECT_EQ(block->GetCurrentCoords(), c.lands) << c.point.x << "," << c.point.y;
    }
}

// ---- Hover -----------------------------------------------------------------------------------------------

TEST(SliderHover, OneArrowShowsTheRestHideAndAMovableBlockAsksForTheUseCursor)
{
    SSlider game({"   ", "   ", "   "});
    SJournalCursorScope cursor;
    auto block = game.Block("Block", "O", {1, 1});
    std::vector<std::shared_ptr<CPanel>> arrows;
    for (const char* side : {"Left", "Right", "Top", "Bottom"})
    {
        arrows.push_back(game.h.Make<CPanel>(std::string(side) + "Arrow"));
        // A block refers to its arrows by GUID, so they can be panels anywhere in the hierarchy
        // and need not be its children.
        EditFieldText(*block, std::string("Arrows.") + side, GuidToString(arrows.back()->GetGuid()));
    }
    game.Launch();
    // The point is 10 units from the right edge of cell (1, 1), and the next one 10 units from its
    // top edge. The pointer stays on the same block, so the arrow must change with the zone and
    // not only with the block.
    game.m_Board->FireMouseMoveOver({190.0f, 150.0f});
    EXPECT_FALSE(arrows[0]->IsVisible());
    EXPECT_TRUE(arrows[1]->IsVisible());
    EXPECT_FALSE(arrows[2]->IsVisible());
    EXPECT_FALSE(arrows[3]->IsVisible());
    game.m_Board->FireMouseMoveOver({150.0f, 110.0f});
    EXPECT_TRUE(arrows[2]->IsVisible());
    EXPECT_FALSE(arrows[1]->IsVisible());
    // Take also empties the record, so each check sees only the cursor requests made since the one
    // before.
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"cursor 6 Use", "cursor 6 Use"}));
    game.m_Board->FireMouseMoveOver({50.0f, 50.0f});
    EXPECT_FALSE(arrows[2]->IsVisible());
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"cursor 6 -"})) << "over a free cell";
    game.m_Board->FireMouseMoveOver({150.0f, 110.0f});
    game.m_Board->FireMouseLeave(nullptr, {-10.0f, 0.0f});
    EXPECT_FALSE(arrows[2]->IsVisible()) << "no arrow left behind the pointer";
    // The move just before has written a request of its own, so only the last entry belongs to the
    // leave.
    EXPECT_EQ(cursor->Take().back(), "cursor 6 -");
    // "Block Use Cursor" 0 leaves the cursor alone.
    EditFieldText(*game.m_Board, "Block Use Cursor", "0");
    game.m_Board->FireMouseMoveOver({150.0f, 110.0f});
    game.m_Board->FireMouseMoveOver({50.0f, 50.0f});
    game.m_Board->FireMouseLeave(nullptr, {-10.0f, 0.0f});
    EXPECT_TRUE(cursor->Take().empty());
}

// ---- The minigame ----------------------------------------------------------------------------------------

TEST(SliderMinigame, BoardsRunInTurnAndAnIndexPastTheListTakesTheFirst)
{
    for (const char* index : {"0", "5"})
    {
        SSlider game({"  c"});
        auto second = game.h.Make<CSliderBoard>("Second", game.m_Game);
        // The second board is sized by hand, as SetLayout serves only the first: 300 units for
        // three columns give the same cells of 100.
        second->SetWidth(300.0f);
        second->SetHeight(100.0f);
        EditFieldText(*second, "Board Layout", SliderFramed({"c  "}));
        game.Block("First block", "O", {0, 0}, 1);
        auto other = game.h.Make<CSliderBlock>("Second block", second);
        EditFieldText(*other, "Block Layout", "O");
        EditFieldText(*other, "Initial grid position (X)", "2");
        // The index must be set before the launch, where the first board is chosen. Index 5 is
        // past the two boards, so the game falls back to the first one but does not correct the
        // value.
        EditFieldText(*game.m_Game, "Current Board Index", index);
        game.Launch();
        ASSERT_EQ(game.m_Game->GetBoards().size(), 2u);
        EXPECT_EQ(game.m_Game->GetCurrentBoard(), game.m_Board) << index;
        // The right half of cell 0 sends the first block to column 2, onto the 'c', which solves
        // this board.
        game.Click({99.0f, 50.0f});
        game.Land();
        EXPECT_TRUE(game.m_Board->IsSolved());
        if (std::string(index) == "0")
        {
            EXPECT_EQ(game.m_Game->GetCurrentBoardIndex(), 1u);
            EXPECT_EQ(game.m_Game->GetCurrentBoard(), second);
            second->FireClickEvents(CLICK_LEFT, {201.0f, 50.0f});
            // Land watches the first board only, so fixed frames are used: 20 of 0.05 s make 1 s,
            // and the two cells take 0.5 s.
            game.Frames(20);
            EXPECT_TRUE(second->IsSolved());
            EXPECT_EQ(game.m_Game->GetCurrentBoardIndex(), 1u) << "the last board moves nothing on";
        }
        else
        {
            EXPECT_EQ(game.m_Game->GetCurrentBoardIndex(), 5u) << "the index keeps its value";
            EXPECT_EQ(game.m_Game->GetCurrentBoard(), game.m_Board);
        }
        EXPECT_TRUE(JournalLines("trigger Minigame finished").empty()) << "content finishes a slider game";
    }
}

TEST(SliderMinigame, ADragAndAnArrowClickSolveTheBoardAndContentFinishesTheGameOnce)
{
    // The L to its place at (2, 0), a bar in the way of its foot: the bar's top arrow, then the L dragged.
    SSlider game({"    ", "    ", "    ", "    "});
    // The pieces cover (0, 0), (0, 1), (0, 2) and the foot at (1, 2). With the pivot on its target
    // at (2, 0) the foot needs (3, 2), which the bar covers at first together with (3, 1).
    auto l = game.Block("L", "O\nX\nXX", {0, 0}, 3, {2, 0});
    auto bar = game.Block("Bar", "O\nX", {3, 1}, 2);
    auto finish = game.h.Make<CFinishMinigameAction>("OnSolved_Finish", game.m_Board);
    EditFieldText(*finish, "Target", GuidToString(game.m_Game->GetGuid()));
    game.Launch();
    // The upper half of cell (3, 1) sends the bar up by one. It then covers (3, 0) and (3, 1) and
    // leaves (3, 2) free for the foot.
    game.Click({350.0f, 130.0f});
    game.Land();
    ASSERT_EQ(bar->GetCurrentCoords(), (SSliderCoords{3, 0}));
    game.Press(SliderCentre({0, 0}));
    // The pointer goes on to x 450, far beyond the target, so it is the board's range that stops
    // the block and not the end of the pull.
    for (float x : {80.0f, 160.0f, 230.0f, 400.0f})
        game.MoveTo(SliderCentre({0, 0}) + vec2{x, 0.0f});
    EXPECT_EQ(l->GetPosition(), SliderCentre({2, 0})) << "the bar stops the L's pivot row at column 2";
    game.Release();
    // The finish runs inside "OnSolved" (the minigame's own lists, heard there, name the event they run in).
    const std::vector<std::string> slides = {"actions OnSlideBegin", "actions OnSlideEnd", "actions OnSlideBegin",
                                             "actions OnSlideEnd", "actions OnSolved"};
    // The range taken below reads the first five entries, so a shorter journal must stop the test
    // first. More entries may follow, written by the finish itself.
    ASSERT_GE(MinigameJournal().size(), slides.size());
    EXPECT_EQ(std::vector<std::string>(MinigameJournal().begin(), MinigameJournal().begin() + 5), slides);
    EXPECT_EQ(JournalLines("trigger Minigame finished").size(), 1u);
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_FALSE(game.m_Game->WasSkipped());
    EXPECT_TRUE(game.m_Board->IsLocked()) << "the finish locks the board";
    game.Click({20.0f, 50.0f});
    EXPECT_FALSE(l->IsFlying());
}

TEST(SliderMinigame, WithoutABoardTheMinigameSaysSoAndSkipOnlyFinishes)
{
    SMinigameWorld h;
    auto game = h.Make<CSliderMinigame>("Empty");
    h.Hear(game, {"OnFinished"});
    CCapturedLog log;
    game->LaunchGame();
    EXPECT_EQ(log.CountLine("Failed to locate board under " + game->GetPath() + " minigame."), 1);
    // There is no board to lock or to test, so the skip has to do without one and still finish the
    // game.
    game->InvokeSkip();
    EXPECT_TRUE(game->IsFinished());
}

TEST(SliderMinigame, ASkipLocksTheBoardAndSaysSolvedOnlyWhenItIs)
{
    for (bool solvedFirst : {false, true})
    {
        SSlider game({"   c"});
        auto block = game.Block("Block", "O", {0, 0}, 1);
        game.Launch();
        if (solvedFirst)
        {
            // The new layout puts the 'c' under the resting block. The board now meets its
            // solution, but nothing has tested it since, so the one "OnSolved" counted below comes
            // from the test that the skip makes.
            EditFieldText(*game.m_Board, "Block speed", "0");
            EditFieldText(*game.m_Board, "Board Layout", SliderFramed({"c   "}));
        }
        MinigameJournal().clear();
        game.m_Game->InvokeSkip();
        EXPECT_TRUE(game.m_Game->IsFinished()) << solvedFirst;
        EXPECT_TRUE(game.m_Game->WasSkipped()) << solvedFirst;
        EXPECT_TRUE(game.m_Board->IsLocked()) << solvedFirst;
        EXPECT_EQ(JournalLines("actions OnSolved").size(), solvedFirst ? 1u : 0u) << solvedFirst;
        EXPECT_EQ(block->GetCurrentCoords(), (SSliderCoords{0, 0})) << "a skip moves no block";
        game.Click({80.0f, 50.0f});
        EXPECT_FALSE(block->IsFlying()) << "a locked board takes no slide";
    }
}

TEST(SliderMinigame, AGameSavedAfterTwoSlidesComesBackWithItsBlocksInPlace)
{
    SSlider game({"    ", "    ", "    "});
    // The target is in row 2, which a block that moves only sideways cannot reach. So the landings
    // never solve the board, and it stays open for the slides before and after the save.
    auto bar = game.Block("Bar", "OX", {0, 0}, 1, {0, 2});
    auto post = game.Block("Post", "O\nX", {3, 0}, 2);
    game.Launch();
    // The lower half of the post's second cell sends it down by one. This must come first: it
    // frees (3, 0), which the bar needs to get as far as column 2.
    game.Click({350.0f, 190.0f});
    game.Land();
    game.Click({190.0f, 50.0f});
    game.Land();
    ASSERT_EQ(post->GetCurrentCoords(), (SSliderCoords{3, 1}));
    ASSERT_EQ(bar->GetCurrentCoords(), (SSliderCoords{2, 0}));

    const std::string saved = SavedText(game.h);
    auto world = LoadedWorld(saved);
    auto board = FindObjectNamed<CSliderBoard>(*world->m_Hierarchy, "Board");
    auto minigame = FindObjectNamed<CSliderMinigame>(*world->m_Hierarchy, "Slider");
    auto loadedBar = FindObjectNamed<CSliderBlock>(*world->m_Hierarchy, "Bar");
    auto loadedPost = FindObjectNamed<CSliderBlock>(*world->m_Hierarchy, "Post");
    // The loaded objects are found by name, and a missing one must stop the test here before it is
    // used.
    ASSERT_TRUE(board && minigame && loadedBar && loadedPost);
    EXPECT_EQ(loadedPost->GetCurrentCoords(), (SSliderCoords{3, 1}));
    EXPECT_EQ(loadedBar->GetCurrentCoords(), (SSliderCoords{2, 0}));
    EXPECT_EQ(loadedBar->GetPosition(), SliderCentre({2, 0}));
    minigame->LaunchGame();
    EXPECT_EQ(loadedBar->GetCurrentCoords(), (SSliderCoords{2, 0})) << "the launch keeps the saved cells";
    const SliderCell* cell = board->FindCell(3, 0);
    ASSERT_NE(cell, nullptr);
    // The bar's second piece lies on (3, 0), so the occupants of the cells were restored along
    // with the coordinates of the blocks.
    EXPECT_EQ(cell->occupant, loadedBar);
    // Played on from there: the bar goes back to the left end.
    board->FireClickEvents(CLICK_LEFT, {210.0f, 50.0f});
    // Two cells at 400 units a second take 0.5 s. The limit of 40 frames, 2 s, only keeps a flight
    // that never ends from hanging the test.
    for (int i = 0; i < 40 && loadedBar->IsFlying(); ++i)
        (*world)->Update(0.05f);
    EXPECT_EQ(loadedBar->GetCurrentCoords(), (SSliderCoords{0, 0}));
}
} // namespace Tovra::Test
