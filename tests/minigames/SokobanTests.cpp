// The sokoban: the board's cells from its layout, piece shapes and trap fields from theirs, walking and
// turning times, pushes by taps and drags, paths round threats and the step back from one, traps arming,
// attacking and disarming, the minigame's boards, skip, reset and finish, a saved game, damaged fields.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Sokoban/CSokobanBoard.h"
#include "core/Source/Minigames/Sokoban/CSokobanMinigame.h"
#include "core/Source/Minigames/Sokoban/CSokobanObject.h"
#include "core/Source/Minigames/Sokoban/CSokobanTrap.h"
#include "core/Source/GameObjects/Actions/CMinigameActions.h"
#include "core/Source/Objects/CObject2DFlight.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "platform/Source/Platform/StringUtils.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
using SCoords = SSokobanCoords;
// Side of one cell in units. SetLayout sizes the board by it and Centre turns coordinates into
// points by it, so taps land on the intended cells only while both use the same value.
constexpr float kCell = 100.0f;

// The interior rows walled round: the border makes no cells, so the rows are the grid.
std::string Room(const std::vector<std::string>& rows)
{
    // The widest row sets the width and shorter rows are filled up with spaces, so the right wall
    // stays straight. {"#", "  "} becomes "####", "## #", "#  #", "####".
    size_t width = 0;
    for (const std::string& row : rows)
        width = std::max(width, row.size());
    std::string text = std::string(width + 2, '#') + "\n";
    for (const std::string& row : rows)
        text += "#" + row + std::string(width - row.size(), ' ') + "#\n";
    return text + std::string(width + 2, '#');
}

// A board of cells 100 units square under a minigame, its figure and pieces made by the test; the board's
// and the figure's events go to the journal.
struct SSokoban
{
    // A board without goals is solved at the end of its first walk: the default room has one out of the way.
    explicit SSokoban(const std::vector<std::string>& rows = {"     ", "     ", "    ."})
    {
        // The listening starts before the layout is set, so events of the first frame and of the
        // launch reach the journal too. Launch clears them away; after a plain Build they stay.
        h.Hear(m_Game, {"OnStart", "OnFinished", "OnSkipped"});
        h.HearLists(m_Board, {"OnReset", "OnSolved"});
        SetLayout(rows);
    }
    // The size comes from the bare rows, before Room adds its walls, because the border takes no
    // part in the grid. Five columns and three rows give 500 by 300 units, which is 100 for each
    // cell side. Counting the walls in would shift all the centres.
    void SetLayout(const std::vector<std::string>& rows)
    {
        size_t width = 0;
        for (const std::string& row : rows)
            width = std::max(width, row.size());
        m_Board->SetWidth(kCell * static_cast<float>(width));
        m_Board->SetHeight(kCell * static_cast<float>(rows.size()));
        EditFieldText(*m_Board, "Board Layout", Room(rows));
    }
    // Writes the initial cell and the movable flag through the edit fields, as text. The flag is
    // always written because a fresh block starts immovable and a trap does not. The piece is
    // expected on its cell only after Build, so pieces are made before it.
    template <class T>
    std::shared_ptr<T> Piece(const std::string& name, SCoords at, bool movable = true)
    {
        auto piece = h.Make<T>(name, m_Board);
        EditFieldText(*piece, "Initial coordinate (X)", std::to_string(at.x));
        EditFieldText(*piece, "Initial coordinate (Y)", std::to_string(at.y));
        EditFieldText(*piece, "Is Movable", movable ? "1" : "0");
        return piece;
    }
    // Besides making the piece it keeps it in m_Player, which tests read later, and adds the
    // walk's events to the journal. In a test that doesn't call it, m_Player stays null.
    std::shared_ptr<CSokobanPlayer> Figure(SCoords at)
    {
        m_Player = Piece<CSokobanPlayer>("Player", at);
        h.HearLists(m_Player, {"OnMoveBegin", "OnMoveEnd", "OnEscape"});
        return m_Player;
    }
    // The first frame parses the layout and puts every piece on its cell.
    void Build() { h->Update(0.0f); }
    // The journal is cleared last, so counts in a test begin after the launch and don't include
    // "OnStart". Events a test wants to see from the launch itself have to be checked another way,
    // as the log is.
    void Launch()
    {
        Build();
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    // Half a cell is added to reach the middle: {2, 1} gives (250, 150). It is static so that
    // tests with a loaded world and no SSokoban can use it, provided their board also has cells of
    // 100 units.
    static vec2 Centre(SCoords at)
    {
        return {(static_cast<float>(at.x) + 0.5f) * kCell, (static_cast<float>(at.y) + 0.5f) * kCell};
    }
    void Tap(SCoords at) const { m_Board->FireClickEvents(CLICK_LEFT, Centre(at)); }
    // One start and one end, with no movement events between them. The start position stays in the
    // gesture when the drag ends, so the board can tell both cells from the last event.
    void Drag(SCoords from, SCoords to) const
    {
        SDragGestureEventInfo gesture;
        gesture.type = GESTURE_DRAG;
        gesture.startPosition = Centre(from);
        gesture.position = Centre(from);
        m_Board->DragStart(gesture);
        gesture.position = Centre(to);
        m_Board->DragEnd(gesture);
    }
    // Runs exactly this many frames whether or not anything moves, for tests that look into the
    // middle of a turn, a step or a flight.
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // Frames until the figure stands still (at most ten seconds of them).
    void Walk()
    {
        // The bound keeps a walk that doesn't end from hanging the run: after 200 frames the loop
        // gives up with IsMoving still true, and the checks that follow report it.
        for (int i = 0; i < 200 && m_Board->IsMoving(); ++i)
            h->Update(0.05f);
    }
    // If the tap starts no walk, Walk returns without running a frame, so the checks after it see
    // the board as the tap left it.
    void TapAndWalk(SCoords at)
    {
        Tap(at);
        Walk();
    }
    // The path begins with the cell the figure stands on, so its size is the number of steps plus
    // one. It is read straight after the tap or drag, before the frames use the walk up.
    std::vector<SCoords> PathCoords() const
    {
        std::vector<SCoords> cells;
        for (const std::shared_ptr<CSokobanCell>& cell : m_Board->GetWalkPath())
            cells.push_back(cell->GetCoords());
        return cells;
    }

    // The order of these members matters: they are initialised from top to bottom, the next two
    // call Make on h, and the board takes the minigame as its parent. The constructor's body then
    // finds all three ready.
    SMinigameWorld h;
    std::shared_ptr<CSokobanMinigame> m_Game = h.Make<CSokobanMinigame>("Sokoban");
    std::shared_ptr<CSokobanBoard> m_Board = h.Make<CSokobanBoard>("Board", m_Game);
    std::shared_ptr<CSokobanPlayer> m_Player;
};

// Copies in the order in which the shape iterates, so an expected list has to name its cells in
// that same order.
std::vector<SCoords> ShapeOf(const CSokobanObject::Shape& shape)
{
    return {shape.begin(), shape.end()};
}
} // namespace

} // namespace Tovra::Test

namespace Tovra
{
// Readable failures for grid positions.
void PrintTo(const SSokobanCoords& c, std::ostream* os)
{
    *os << "(" << c.x << ", " << c.y << ")";
}
} // namespace Tovra

namespace Tovra::Test
{
// ---- The board's layout ----------------------------------------------------------------------------------

TEST(Sokoban, TheDefaultLayoutGivesItsGridFinalCellAndGoal)
{
    // Uses a bare world, since SSokoban would replace the default layout. 700 units over 7 columns
    // and 800 over 8 rows make square cells of 100.
    SMinigameWorld h;
    auto board = h.Make<CSokobanBoard>("Board");
    board->SetWidth(700.0f);
    board->SetHeight(800.0f);
    h->Update(0.0f);
    EXPECT_EQ(board->GetRows(), 8);
    EXPECT_EQ(board->GetColumns(), 7);
    // 7 times 8: inner walls such as {0, 0} are cells like the others and are counted, only not
    // floor.
    EXPECT_EQ(board->GetCellCount(), 56u);
    ASSERT_TRUE(board->FindCell({3, 0}));
    EXPECT_TRUE(board->FindCell({3, 0})->IsFinal());
    EXPECT_TRUE(board->FindCell({3, 0})->IsFloor());
    EXPECT_TRUE(board->FindCell({2, 3})->IsPlayerTarget());
    EXPECT_FALSE(board->FindCell({0, 0})->IsFloor()) << "'#' is a wall";
    EXPECT_EQ(board->FindCell({0, 0})->GetPosition(), (vec2{50.0f, 50.0f})) << "a cell stands on its centre";
    EXPECT_FALSE(board->FindCell({7, 0})) << "no cell beyond the columns";

    // A figure on the goal solves it: the default board has no block goal.
    auto figure = h.Make<CSokobanPlayer>("Figure", board);
    // No frame runs between these edits and the check below, so editing the coordinates has to
    // place the figure on {2, 3} by itself.
    EditFieldText(*figure, "Initial coordinate (X)", "2");
    EditFieldText(*figure, "Initial coordinate (Y)", "3");
    EXPECT_TRUE(board->IsSolved());
}

TEST(Sokoban, LayoutReadingRulesAndTheirErrors)
{
    SSokoban game({"  .  ", "     "});
    game.Build();
    // The pointer is held so that later checks can tell a kept cell from a new one at the same
    // coordinates.
    const std::shared_ptr<CSokobanCell> goal = game.m_Board->FindCell({2, 0});
    ASSERT_TRUE(goal && goal->IsBlockTarget());
    const size_t cells = game.m_Board->GetCellCount();

    // Only comments and blanks: no grid, and the cells stay.
    EditFieldText(*game.m_Board, "Board Layout", "; nothing\\n\\n   \t\r\\n;");
    // Row breaks may come as a backslash and an n, as here, or as real line feeds, as in Room; the
    // tab and the carriage return count as blanks. The grid drops to nothing while the ten cells
    // stay for the next layout to take up.
    EXPECT_EQ(game.m_Board->GetRows(), 0);
    EXPECT_EQ(game.m_Board->GetColumns(), 0);
    EXPECT_EQ(game.m_Board->GetCellCount(), cells);

    // A '.' read again as ' ' keeps the goal on the kept cell.
    EditFieldText(*game.m_Board, "Board Layout", Room({"     ", "     "}));
    // Compares pointers: reading the new layout takes up the cell already at {2, 0} instead of
    // making another one.
    EXPECT_EQ(game.m_Board->FindCell({2, 0}), goal);
    EXPECT_TRUE(goal->IsBlockTarget());

    // A ';' after spaces is a cell and not a comment; the other cells are made.
    {
        CCapturedLog log;
        // In the third line the first character is border although it is a space. Counting from
        // the next one, '#' is {0, 1}, the space is {1, 1} and ';' is {2, 1}. The three columns
        // end there, so the rest of the line makes no cells.
        EditFieldText(*game.m_Board, "Board Layout", "#####\n#   #\n # ; #\n#####");
        EXPECT_EQ(log.CountLine("Failed to parse sokoban board " + game.m_Board->GetPath() +
                                ". ';' is not valid cell type."),
                  1);
        EXPECT_EQ(game.m_Board->GetRows(), 2);
        EXPECT_EQ(game.m_Board->GetColumns(), 3);
        ASSERT_TRUE(game.m_Board->FindCell({0, 1}));
        EXPECT_FALSE(game.m_Board->FindCell({0, 1})->IsFloor());
    }

    // Beyond 65,536 cells the layout is refused and the grid kept.
    {
        CCapturedLog log;
        // 300 rows of 300 inner characters come to about 90,000 cells, well over the limit even if
        // the first and last rows count as border.
        const std::string wide(300, ' ');
        std::string huge;
        for (int i = 0; i < 300; ++i)
            huge += "#" + wide + "#\\n";
        EditFieldText(*game.m_Board, "Board Layout", huge);
        EXPECT_EQ(log.CountLine("Failed to parse sokoban board " + game.m_Board->GetPath() + ". Board is too large."),
                  1);
        EXPECT_EQ(game.m_Board->GetRows(), 2);
        // Three columns by two rows would be six; the cell of the ';' is the one not there.
        EXPECT_EQ(game.m_Board->GetCellCount(), 5u) << "a kept cell of a bad character went";
    }
}

TEST(Sokoban, WithoutACellSizeNoPointLiesOnACell)
{
    // The height stays at 300, so the zero width alone has to be enough to refuse a point. Without
    // that check the column would come from a division by zero.
    SSokoban game;
    game.m_Board->SetWidth(0.0f);
    game.Build();
    EXPECT_EQ(game.m_Board->GetCellWidth(), 0.0f);
    // {7, 7} lies outside the 5 by 3 grid. It serves as a marker: a call that returns false must
    // leave the caller's coordinates as they were.
    SCoords coords{7, 7};
    EXPECT_FALSE(game.m_Board->PointToCoords({50.0f, 50.0f}, coords));
    EXPECT_EQ(coords, (SCoords{7, 7}));
    // A tap on such a board does nothing, quietly.
    game.Figure({0, 0});
    CCapturedLog log;
    game.Tap({1, 0});
    EXPECT_FALSE(game.m_Board->IsMoving());
    EXPECT_EQ(log.CountLetter('e'), 0);
}

// ---- Piece shapes and trap fields ------------------------------------------------------------------------

TEST(Sokoban, ObjectLayoutsGiveTheirShapes)
{
    SMinigameWorld h;
    auto block = h.Make<CSokobanBlock>("Block");
    EXPECT_EQ(ShapeOf(block->GetShape()), (std::vector<SCoords>{{0, 0}})) << "the default layout";
    struct SCase
    {
        const char* layout;
        std::vector<SCoords> shape;
    };
    // 'O' is the pivot and becomes {0, 0}; each 'X' is stored as its column and row less the
    // pivot's. In "O\tX" the tab takes one column, which puts 'X' at 2. In the third case the
    // comment line still counts as a row, so 'X' in row 0 and 'O' in column 1 of row 2 give {-1,
    // -2}.
    const SCase cases[] = {
        {"XO", {{-1, 0}, {0, 0}}},
        {"O\tX", {{0, 0}, {2, 0}}},
        {"X\\n; a comment takes a row\\n O", {{-1, -2}, {0, 0}}},
        {"  O\\n  X", {{0, 0}, {0, 1}}},
    };
    for (const SCase& c : cases)
    {
        CSokobanObject::Shape shape;
        EXPECT_TRUE(block->ParseShape(c.layout, shape)) << c.layout;
        EXPECT_EQ(ShapeOf(shape), c.shape) << c.layout;
    }
}

TEST(Sokoban, BadObjectAndTrapLayoutsLogTheirLinesAndKeepOrEmptyTheShape)
{
    SMinigameWorld h;
    auto block = h.Make<CSokobanBlock>("Block");
    auto trap = h.Make<CSokobanTrap>("Trap");
    // Traps log under the same prefix as blocks; only the path of the object tells them apart.
    const std::string prefix = "Failed to parse slider block ";
    struct SCase
    {
        const char* layout;
        bool trapLayout;
        std::string error;
    };
    // The last case is particular to trap fields: a blank between two marks is refused there,
    // while block shapes may have gaps. A blank before the first mark of a row is accepted, as in
    // the "X\\n O" field used further down, so this layout logs one line and not two.
    const SCase cases[] = {
        {"OO", false, "Two or more pivots are defined."},
        {"X", false, "Pivot is not defined."},
        {"O#", false, "Invalid character \"#\" found."},
        {"O\\nO", true, "Two or more pivots are defined."},
        {"X", true, "Pivot is not defined."},
        {"X X\\n O", true, "' ' is not valid piece type."},
    };
    for (const SCase& c : cases)
    {
        CCapturedLog log;
        // Both arms of the choice need one type, so the trap is cast to the base. The pointer
        // serves only to name the object in the expected line.
        const std::shared_ptr<CSokobanObject> object =
            c.trapLayout ? std::static_pointer_cast<CSokobanObject>(trap) : block;
        // No layout here yields {5, 5}, so finding it afterwards shows that the parse wrote
        // nothing. That is checked for blocks alone; what ParseInfluence leaves behind after a
        // failure is not laid down here.
        CSokobanObject::Shape shape{{5, 5}};
        const bool parsed = c.trapLayout ? trap->ParseInfluence(c.layout, shape) : block->ParseShape(c.layout, shape);
        EXPECT_FALSE(parsed) << c.layout;
        EXPECT_EQ(log.CountLine(prefix + object->GetPath() + ". " + c.error), 1) << c.layout;
        if (!c.trapLayout)
        {
            EXPECT_EQ(ShapeOf(shape), (std::vector<SCoords>{{5, 5}})) << "a failed parse leaves the shape";
        }
    }
    // An edit that fails leaves no shape and no field.
    EditFieldText(*block, "Object Layout", "OO");
    // The edit is stricter than ParseShape called directly: the direct call leaves the caller's
    // shape, the edit empties the piece's own, so the old shape doesn't live on behind a layout
    // that no longer parses.
    EXPECT_TRUE(block->GetShape().empty());
    EditFieldText(*trap, "Trap Layout", "X X\\n O");
    EXPECT_TRUE(trap->GetInfluence().empty());
}

TEST(Sokoban, AFreshBlockIsImmovableAndADoubleDeactivateIsQuiet)
{
    SSokoban game;
    // Made without the Piece helper, which would write "Is Movable" and hide the default that is
    // being checked.
    auto block = game.h.Make<CSokobanBlock>("Block", game.m_Board);
    EXPECT_FALSE(block->IsMovable());
    auto trap = game.h.Make<CSokobanTrap>("Trap", game.m_Board);
    EXPECT_TRUE(trap->IsMovable()) << "a fresh trap keeps its default";
    // Takes the trap off the block's cell. Otherwise {0, 0} could still hold the trap after the
    // block goes.
    EditFieldText(*trap, "Initial coordinate (X)", "3");
    game.Build();
    game.h.HearLists(block, {"OnDeactivate", "OnActivate"});
    EditFieldText(*block, "Hide While Deactivating", "1");
    block->Deactivate();
    EXPECT_FALSE(block->IsActive());
    EXPECT_FALSE(block->IsVisible()) << "a hide of no duration is at once";
    EXPECT_FALSE(game.m_Board->FindCell({0, 0})->GetObject()) << "an inactive piece holds no cell";
    // The block is already inactive, so this call must add nothing: the count below covers both
    // calls and stays at one.
    block->Deactivate();
    EXPECT_EQ(JournalLines("actions OnDeactivate").size(), 1u);
    // The initial activity edited changes the flag without events.
    EditFieldText(*block, "Is Initially Active", "0");
    // The flag is turned off and on again, so the block that Deactivate left inactive ends active
    // through the edit alone. A real activation would have put "OnActivate" in the journal.
    EditFieldText(*block, "Is Initially Active", "1");
    EXPECT_TRUE(block->IsActive());
    EXPECT_TRUE(JournalLines("actions OnActivate").empty());
}

TEST(Sokoban, ABlockLoadedFromAFileKeepsItsMovableFlag)
{
    // A block made by Make starts immovable. If that default were applied after the properties are
    // read, it would wipe the flag saved here.
    const std::string text =
        "<HIERARCHY><OBJECT NAME=\"Loc\" CLASSNAME=\"CHierarchyRoot\" GUID=\"1:18:1:2:3:4:5:6:7:8:9\">"
        "<OBJECT NAME=\"Block\" CLASSNAME=\"CSokobanBlock\" GUID=\"2:18:1:2:3:4:5:6:7:8:9\"><SCHEMA>" +
        XmlProperty("Is Movable", "1") + "</SCHEMA></OBJECT></OBJECT></HIERARCHY>";
    auto world = LoadedWorld(text);
    auto block = FindObjectNamed<CSokobanBlock>(*world->m_Hierarchy, "Block");
    ASSERT_TRUE(block);
    EXPECT_TRUE(block->IsMovable());
}

// ---- Walking and pushing ---------------------------------------------------------------------------------

TEST(Sokoban, TurnAndStepTakeTheirSpeedsInverse)
{
    SSokoban game;
    game.Figure({0, 1});
    game.Build();
    game.Tap({1, 1});
    ASSERT_TRUE(game.m_Board->IsTurning()) << "it faces up and steps right";
    // Three frames are 0.09 s. At 10 quarter turns a second that is 0.9 of the turn from up to
    // right, about 1.414 radians.
    game.Frames(3, 0.03f);
    EXPECT_TRUE(game.m_Board->IsTurning());
    EXPECT_NEAR(game.m_Board->GetPlayerRotation(), 0.9f * 1.5707964f, 1e-4f);
    game.Frames(1, 0.03f);
    EXPECT_FALSE(game.m_Board->IsTurning()) << "a tenth of a second at 10 rotations a second";
    game.Frames(2, 0.03f);
    EXPECT_TRUE(game.m_Board->IsMoving());
    // Seven frames make 0.21 s, against 0.2 s for the turn and the step together. Only three of
    // them, 0.09 s, follow the end of the turn, so the step is done here only because the 0.02 s
    // left over from the turn count towards it. Dropping that remainder would cost one more frame.
    game.Frames(1, 0.03f);
    EXPECT_FALSE(game.m_Board->IsMoving()) << "a tenth of a second more at 10 cells a second";
    EXPECT_EQ(game.m_Player->GetCoords(), (SCoords{1, 1}));
    EXPECT_EQ(game.m_Player->GetPosition(), SSokoban::Centre({1, 1}));
    EXPECT_EQ(JournalLines("actions OnMove"), (std::vector<std::string>{"actions OnMoveBegin", "actions OnMoveEnd"}));
}

TEST(Sokoban, ATapPushesTheBlockNextToTheFigureOneCell)
{
    SSokoban game;
    game.Figure({0, 1});
    auto block = game.Piece<CSokobanBlock>("Block", {1, 1});
    game.h.HearLists(block, {"OnPushBegin", "OnPushEnd"});
    game.Build();
    game.TapAndWalk({1, 1});
    EXPECT_EQ(block->GetCoords(), (SCoords{2, 1}));
    EXPECT_EQ(game.m_Player->GetCoords(), (SCoords{1, 1}));
    // The grid's record of who stands where has to move with the block's own coordinates, since
    // later pushes and paths depend on it.
    EXPECT_EQ(game.m_Board->FindCell({2, 1})->GetObject(), block);
    // The prefix matches both "OnPushBegin" and "OnPushEnd", so two lines mean one push that was
    // begun and ended.
    EXPECT_EQ(JournalLines("actions OnPush").size(), 2u);
}

TEST(Sokoban, TwoBlocksInARowDoNotMoveNorDoesATapOnAWallOrTheFigure)
{
    SSokoban game({"     ", "     ", " #  ."});
    game.Figure({0, 1});
    auto first = game.Piece<CSokobanBlock>("First", {1, 1});
    auto second = game.Piece<CSokobanBlock>("Second", {2, 1});
    auto apart = game.Piece<CSokobanBlock>("Apart", {4, 0});
    game.Build();
    // The first block, the figure's own cell, a wall, a block not next to the figure.
    for (SCoords at : {SCoords{1, 1}, SCoords{0, 1}, SCoords{1, 2}, SCoords{4, 0}})
    {
        // No frame is needed: a tap that is accepted sets the board moving at once, as the turning
        // test shows, so a still board here means the tap was refused.
        game.Tap(at);
        EXPECT_FALSE(game.m_Board->IsMoving()) << at.x << "," << at.y;
    }
    EXPECT_EQ(first->GetCoords(), (SCoords{1, 1}));
    EXPECT_EQ(second->GetCoords(), (SCoords{2, 1}));
    EXPECT_EQ(apart->GetCoords(), (SCoords{4, 0}));
}

TEST(Sokoban, ARowDragWalksBehindTheBlockAndPushesItToTheFirstThreatenedCell)
{
    SSokoban game({"      ", "      ", "      "});
    game.Figure({0, 0});
    auto block = game.Piece<CSokobanBlock>("Block", {1, 1});
    // The trap's field reaches (3, 0) and (4, 1): the drag to (5, 1) ends a cell early.
    game.Piece<CSokobanTrap>("Trap", {4, 0});
    game.Build();
    game.Drag({1, 1}, {5, 1});
    // The figure first gets behind the block at {0, 1}, then takes over each cell the block
    // leaves. Its path ends at {3, 1}, one cell short of the block's {4, 1}.
    EXPECT_EQ(game.PathCoords(), (std::vector<SCoords>{{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}));
    game.Walk();
    EXPECT_EQ(block->GetCoords(), (SCoords{4, 1}));
    EXPECT_EQ(game.m_Player->GetCoords(), (SCoords{3, 1}));
    EXPECT_TRUE(block->IsActive()) << "an immune block stays";
}

TEST(Sokoban, PathsGoRoundThreatsAndAFigureForcedInStepsBack)
{
    {
        SSokoban game;
        game.Figure({0, 1});
        game.Piece<CSokobanTrap>("Trap", {2, 0});
        game.Build();
        game.Tap({4, 1});
        const std::vector<SCoords> path = game.PathCoords();
        // Seven cells for six steps. The trap stands on {2, 0} and threatens {2, 1}, so the way
        // leads through the bottom row, by {2, 2}.
        EXPECT_EQ(path.size(), 7u) << "six steps round instead of four through";
        EXPECT_EQ(std::count(path.begin(), path.end(), SCoords{2, 1}), 0);
        game.Walk();
        EXPECT_EQ(game.m_Player->GetCoords(), (SCoords{4, 1}));
        EXPECT_TRUE(JournalLines("actions OnEscape").empty());
    }
    {
        // The corridor passes the trap's field: in, and straight back.
        SSokoban game({"    .", "## ##"});
        game.Figure({0, 0});
        auto trap = game.Piece<CSokobanTrap>("Trap", {2, 1});
        // "OnAttackBegin" is listened to although it must not come: the exact list below can show
        // its absence only if the journal would have heard it.
        game.h.HearLists(trap, {"OnTriggerBegin", "OnTriggerEnd", "OnScarePlayer", "OnAttackBegin"});
        game.Build();
        CCapturedLog log;
        game.TapAndWalk({4, 0});
        // The figure ends on the cell from which it entered the field, not on its starting cell
        // {0, 0}.
        EXPECT_EQ(game.m_Player->GetCoords(), (SCoords{1, 0}));
        // The step back belongs to the same walk, so there is one "OnMoveBegin" and one
        // "OnMoveEnd". The trap lets go last, after the walk has ended.
        EXPECT_EQ(JournalLines("actions On"),
                  (std::vector<std::string>{"actions OnMoveBegin", "actions OnTriggerBegin", "actions OnScarePlayer",
                                            "actions OnEscape", "actions OnMoveEnd", "actions OnTriggerEnd"}));
        EXPECT_TRUE(log.HasLine("Sokoban event: OnTriggerEnd"));
        EXPECT_FALSE(trap->IsArmed());
    }
}

TEST(Sokoban, AWallToWallDragPutsEveryPieceBack)
{
    SSokoban game({"#  .#", "     "});
    game.Figure({1, 1});
    auto block = game.Piece<CSokobanBlock>("Block", {2, 1});
    game.Build();
    game.TapAndWalk({2, 1});
    ASSERT_EQ(block->GetCoords(), (SCoords{3, 1}));
    // Both ends are the wall cells in the upper corners. The push had turned the figure to the
    // right, so the facing checked below also has to go back to up.
    game.Drag({0, 0}, {4, 0});
    EXPECT_EQ(block->GetCoords(), (SCoords{2, 1}));
    EXPECT_EQ(game.m_Player->GetCoords(), (SCoords{1, 1}));
    EXPECT_EQ(game.m_Board->GetFacing(), (SCoords{0, -1}));
    // A drag from a wall to floor is no reset.
    game.TapAndWalk({2, 1});
    game.Drag({0, 0}, {1, 0});
    EXPECT_EQ(block->GetCoords(), (SCoords{3, 1}));
}

// ---- Traps -----------------------------------------------------------------------------------------------

TEST(Sokoban, TheDefaultTrapThreatensItsFourNeighboursOnly)
{
    SSokoban game;
    auto trap = game.Piece<CSokobanTrap>("Trap", {2, 1});
    game.Build();
    // IsInRange takes board coordinates and not offsets: for a trap on {2, 1} the cell {2, 0}
    // stands for the offset {0, -1}.
    for (SCoords at : {SCoords{2, 0}, SCoords{1, 1}, SCoords{3, 1}, SCoords{2, 2}})
        EXPECT_TRUE(trap->IsInRange(at)) << at.x << "," << at.y;
    // The trap's own cell, a diagonal neighbour and a cell two steps away in the same row.
    for (SCoords at : {SCoords{2, 1}, SCoords{1, 0}, SCoords{0, 1}})
        EXPECT_FALSE(trap->IsInRange(at)) << at.x << "," << at.y;
}

TEST(Sokoban, ADiagonalFieldArmsButNeverAttacks)
{
    SSokoban game;
    game.Figure({1, 2});
    auto block = game.Piece<CSokobanBlock>("Block", {1, 1});
    auto trap = game.Piece<CSokobanTrap>("Trap", {2, 1});
    // 'X' lies one column left of the pivot and one row above it, so a trap on {2, 1} watches {1,
    // 0}, just where the push from below takes the block.
    EditFieldText(*trap, "Trap Layout", "X\\n O");
    game.h.HearLists(trap, {"OnTriggerBegin", "OnTriggerEnd", "OnAttackBegin"});
    game.Build();
    // The pivot is part of the field that is kept, although the default trap is not in range of
    // its own cell.
    ASSERT_EQ(ShapeOf(trap->GetInfluence()), (std::vector<SCoords>{{-1, -1}, {0, 0}}));
    // The block pushed up stands in the diagonal cell to the end of the walk: armed, then disarmed unhurt.
    game.TapAndWalk({1, 1});
    ASSERT_EQ(block->GetCoords(), (SCoords{1, 0}));
    EXPECT_EQ(JournalLines("actions OnTriggerBegin").size(), 1u);
    EXPECT_TRUE(JournalLines("actions OnAttackBegin").empty());
    EXPECT_FALSE(trap->IsArmed());
}

TEST(Sokoban, AnEffectFliesToTheVictimAtTheAttackSpeed)
{
    struct SCase
    {
        const char* speed;
        bool flies;
    };
    // Only the first speed gives a flight. Dividing the distance by zero, a negative number or nan
    // gives no usable time, and the attack must still come to its end.
    for (const SCase& c : {SCase{"2", true}, SCase{"0", false}, SCase{"-1", false}, SCase{"nan", false}})
    {
        SSokoban game({"     .", "      "});
        game.Figure({5, 1});
        auto block = game.Piece<CSokobanBlock>("Block", {4, 1});
        // Blocks are immune unless told otherwise, and an immune block would stay active after the
        // hit.
        EditFieldText(*block, "Is Immune", "0");
        game.h.HearLists(block, {"OnAttacked"});
        auto trap = game.Piece<CSokobanTrap>("Trap", {0, 1});
        EditFieldText(*trap, "Trap Layout", "OXXX");
        EditFieldText(*trap, "Attack Speed", c.speed);
        auto effect = game.h.Make<CParticleEffect2D>("Spark", game.m_Board);
        trap->SetAttackEffect(effect);
        game.Build();
        // The push puts the block three cells from the trap, in its field.
        game.TapAndWalk({4, 1});
        ASSERT_EQ(block->GetCoords(), (SCoords{3, 1})) << c.speed;
        if (!c.flies)
        {
            // No speed, no flight: the hit is at once.
            EXPECT_FALSE(trap->IsAttacking()) << c.speed;
            EXPECT_EQ(JournalLines("actions OnAttacked").size(), 1u) << c.speed;
            EXPECT_FALSE(block->IsActive()) << c.speed;
            continue;
        }
        ASSERT_TRUE(trap->IsAttacking());
        std::shared_ptr<CParticleEffect2D> copy;
        // The effect made on the board is only the pattern. The trap flies a copy of it that
        // becomes the trap's own child, so the copy is looked for there.
        for (CHierarchyObject* child : trap->GetChildren())
        {
            if (auto found = DynamicCast<CParticleEffect2D>(child->GetSelfAs<CHierarchyObject>()))
                copy = found;
        }
        ASSERT_TRUE(copy && copy->GetFlight());
        float seconds = 0.0f;
        ASSERT_TRUE(copy->GetFlight()->GetDuration(seconds));
        // From {0, 1} to {3, 1} are three cells; at 2 cells a second they take 1.5 s.
        EXPECT_NEAR(seconds, 1.5f, 1e-3f);
        // 29 frames are 1.45 s, just before the hit. Two more make 1.55 s rather than exactly 1.5,
        // so rounding in the sum of the frames can't decide the result.
        game.Frames(29);
        EXPECT_TRUE(JournalLines("actions OnAttacked").empty());
        game.Frames(2);
        EXPECT_EQ(JournalLines("actions OnAttacked").size(), 1u);
        EXPECT_FALSE(block->IsActive()) << "a block that is not immune goes";
        EXPECT_FALSE(game.m_Board->FindCell({3, 1})->GetObject());
        EXPECT_FALSE(trap->IsArmed());
    }
}

TEST(Sokoban, ATrapArmedOnItsOwnCellDisarms)
{
    SSokoban game;
    game.Figure({0, 1});
    auto block = game.Piece<CSokobanBlock>("Block", {1, 1});
    auto trap = game.Piece<CSokobanTrap>("Trap", {2, 1});
    EditFieldText(*trap, "Trap Layout", "O");
    game.h.HearLists(trap, {"OnTriggerBegin", "OnTriggerEnd", "OnAttackBegin"});
    {
        CCapturedLog quiet;
        EditFieldText(*trap, "Object Layout", "");
    }
    game.Build();
    // With an empty shape the trap occupies nothing, so the block can be pushed on to {2, 1}. That
    // is the only cell in a field made of the pivot alone.
    ASSERT_TRUE(trap->GetShape().empty());
    game.TapAndWalk({1, 1});
    EXPECT_EQ(block->GetCoords(), (SCoords{2, 1})) << "the block stands where the trap holds no cell";
    // The block arms the trap, but a victim on the trap's own cell is not attacked, so the trap
    // has to disarm by itself instead of waiting for a hit.
    EXPECT_EQ(JournalLines("actions OnTrigger"),
              (std::vector<std::string>{"actions OnTriggerBegin", "actions OnTriggerEnd"}));
    EXPECT_TRUE(JournalLines("actions OnAttackBegin").empty());
}

// ---- The minigame ----------------------------------------------------------------------------------------

TEST(Sokoban, TheMinigameTakesTheFirstBoardAndLivesWithoutOne)
{
    {
        SSokoban game;
        // Made after m_Board under the same minigame, so the fixture's board is the first one
        // found.
        auto second = game.h.Make<CSokobanBoard>("Second", game.m_Game);
        CCapturedLog log;
        game.Launch();
        EXPECT_EQ(log.CountLine("More than one board found under " + game.m_Game->GetPath() +
                                " minigame. Only first one will be used."),
                  1);
        EXPECT_EQ(game.m_Game->GetBoard(), game.m_Board);
    }
    {
        SMinigameWorld h;
        auto minigame = h.Make<CSokobanMinigame>("Empty");
        h.Hear(minigame, {"OnFinished"});
        CCapturedLog log;
        minigame->LaunchGame();
        EXPECT_EQ(log.CountLine("Failed to locate board under " + minigame->GetPath() + " minigame."), 1);
        // With no board to lock or solve, the skip must still finish the minigame, or the player
        // could not get past it.
        minigame->InvokeSkip();
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    }
}

TEST(Sokoban, MovesSolveTheBoardAndContentFinishesTheGame)
{
    SSokoban game({"     ", "  .  ", "     "});
    game.Figure({0, 1});
    game.Piece<CSokobanBlock>("Block", {1, 1});
    // Only its name and its parent tie the action to the board's "OnSolved"; the field below says
    // which minigame it finishes, by GUID.
    auto finish = game.h.Make<CFinishMinigameAction>("OnSolved_Finish", game.m_Board);
    EditFieldText(*finish, "Target", GuidToString(game.m_Game->GetGuid()));
    game.Launch();
    CCapturedLog log;
    game.TapAndWalk({1, 1});
    // The finish runs inside "OnSolved": the journal hears it by its trigger.
    EXPECT_EQ(JournalLines("trigger Minigame finished").size(), 1u);
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_FALSE(game.m_Game->WasSkipped());
    EXPECT_TRUE(game.m_Board->IsFinished());
    EXPECT_EQ(log.CountLine("Sokoban event: OnSolved"), 1);
    // A locked board takes no taps.
    game.Tap({0, 1});
    EXPECT_FALSE(game.m_Board->IsMoving());
}

TEST(Sokoban, TheFigureWalksToTheFinalCellBeforeTheWalkEndsAndTheBoardIsSolved)
{
    SSokoban game({"    $", "  .  ", "     "});
    game.Figure({0, 1});
    game.Piece<CSokobanBlock>("Block", {1, 1});
    game.Build();
    // Walk stops at the first frame on which the board is still, so reaching {4, 0} here means the
    // board stayed in motion between the push and the way to the final cell.
    game.TapAndWalk({1, 1});
    EXPECT_EQ(game.m_Player->GetCoords(), (SCoords{4, 0}));
    // The second "OnMoveBegin" is the walk to the final cell. There is a single "OnMoveEnd" for
    // both legs, and "OnSolved" waits until after it.
    EXPECT_EQ(JournalLines("actions On"),
              (std::vector<std::string>{"actions OnMoveBegin", "actions OnMoveBegin", "actions OnMoveEnd",
                                        "actions OnSolved"}));
}

TEST(Sokoban, ASkipLocksTheBoardAndOnlyASolvedOneSaysSo)
{
    {
        SSokoban game({"  .  "});
        game.Figure({0, 0});
        game.Piece<CSokobanBlock>("Block", {1, 0});
        game.Launch();
        game.Tap({1, 0});
        // One frame is 0.05 s, half of the turn to the right, so the skip comes before the block
        // has moved and the board is not solved.
        game.Frames(1);
        ASSERT_TRUE(game.m_Board->IsMoving());
        game.m_Game->InvokeSkip();
        EXPECT_TRUE(game.m_Game->WasSkipped());
        EXPECT_TRUE(game.m_Board->IsFinished());
        EXPECT_TRUE(JournalLines("actions OnSolved").empty());
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
        // A start after the finish puts the pieces back and says "OnReset".
        EXPECT_FALSE(game.m_Board->IsMoving()) << "the walk stops where it stands";
        MinigameJournal().clear();
        // The finished flag is cleared by hand so that the minigame can be launched a second time.
        EditFieldText(*game.m_Game, "Logic.Finished", "0");
        game.m_Game->LaunchGame();
        EXPECT_EQ(JournalLines("actions OnReset").size(), 1u);
        EXPECT_FALSE(game.m_Board->IsFinished());
        EXPECT_EQ(game.m_Player->GetCoords(), (SCoords{0, 0}));
    }
    {
        // Solved once, reset, solved again: one "OnSolved" in the board's life.
        SSokoban game({"  .  "});
        game.Figure({0, 0});
        game.Piece<CSokobanBlock>("Block", {1, 0});
        game.Build();
        CCapturedLog log;
        game.TapAndWalk({1, 0});
        game.m_Board->Reset();
        EXPECT_EQ(JournalLines("actions OnReset").size(), 1u);
        // The second solution plays out like the first, but the flag set by the first one outlives
        // Reset and holds back another "OnSolved". The Skip below runs into the same flag.
        game.TapAndWalk({1, 0});
        EXPECT_TRUE(game.m_Board->GetSolvedFlag());
        EXPECT_EQ(log.CountLine("Sokoban event: OnSolved"), 1);
        game.m_Board->Skip();
        EXPECT_EQ(log.CountLine("Sokoban event: OnSolved"), 1);
    }
}

TEST(Sokoban, AResetGameTakesEveryPieceBack)
{
    SSokoban game;
    game.Figure({0, 1});
    auto block = game.Piece<CSokobanBlock>("Block", {1, 1});
    game.Launch();
    game.TapAndWalk({1, 1});
    // The reset goes through the minigame and not the board, and it has to reach the board exactly
    // once.
    game.m_Game->ResetGame();
    EXPECT_EQ(block->GetCoords(), (SCoords{1, 1}));
    EXPECT_EQ(game.m_Player->GetCoords(), (SCoords{0, 1}));
    EXPECT_EQ(JournalLines("actions OnReset").size(), 1u);
}

TEST(Sokoban, ASavedGameReusesItsCellsAndPlaysOnFromTheStart)
{
    SSokoban game({"  .  "});
    game.Figure({0, 0});
    game.Piece<CSokobanBlock>("Block", {1, 0});
    game.Launch();
    game.Tap({3, 0});
    game.Frames(2);
    const std::string saved = SavedText(game.h);
    auto world = LoadedWorld(saved);
    auto board = FindObjectNamed<CSokobanBoard>(*world->m_Hierarchy, "Board");
    auto minigame = FindObjectNamed<CSokobanMinigame>(*world->m_Hierarchy, "Sokoban");
    auto player = FindObjectNamed<CSokobanPlayer>(*world->m_Hierarchy, "Player");
    ASSERT_TRUE(board && minigame && player);
    world->Hear(minigame, {"OnFinished"});
    (*world)->Update(0.0f);
    // Without reuse the first frame would add five cells from the layout to the five that were
    // loaded, and the count would be ten.
    EXPECT_EQ(board->GetCellCount(), 5u) << "the saved cells are the board's, none made again";
    EXPECT_EQ(player->GetCoords(), (SCoords{0, 0})) << "a loaded board starts from the initial cells";
    minigame->LaunchGame();
    // Calls the loaded board directly, since the fixture's Tap would go to the original one.
    // Centre still fits because the saved board is 500 by 100 units.
    board->TapAt(SSokoban::Centre({1, 0}));
    for (int i = 0; i < 40 && board->IsMoving(); ++i)
        (*world)->Update(0.05f);
    EXPECT_TRUE(board->GetSolvedFlag());
}

TEST(Sokoban, DamagedFieldsLetTheFigureArriveAndTheGameFinish)
{
    struct SCase
    {
        const char* walk;
        const char* rotation;
    };
    // Zero, negative, nan, infinite and very large speeds, which would make the time for a step
    // endless, undefined or next to nothing.
    for (const SCase& c : {SCase{"0", "0"}, SCase{"-1", "nan"}, SCase{"nan", "-5"}, SCase{"1e30", "inf"}})
    {
        // The text gives no "Is Movable" for the block, yet it is pushed below: a loaded block
        // without the property can be moved, unlike one made by Make. The coordinates of "Stray"
        // are the limits of a 32-bit int, where adding even a small offset can overflow.
        const std::string text =
            "<HIERARCHY><OBJECT NAME=\"Loc\" CLASSNAME=\"CHierarchyRoot\" GUID=\"1:19:1:2:3:4:5:6:7:8:9\">"
            "<OBJECT NAME=\"Sokoban\" CLASSNAME=\"CSokobanMinigame\" GUID=\"2:19:1:2:3:4:5:6:7:8:9\">"
            "<OBJECT NAME=\"Board\" CLASSNAME=\"CSokobanBoard\" GUID=\"3:19:1:2:3:4:5:6:7:8:9\"><SCHEMA>" +
            XmlProperty("|General|Graphics.Width", "500") + XmlProperty("|General|Graphics.Height", "100") +
            XmlProperty("Board Layout", "#######\\n#  .  #\\n#######") + XmlProperty("Walk Speed", c.walk) +
            XmlProperty("Rotation Speed", c.rotation) +
            "</SCHEMA>"
            "<OBJECT NAME=\"Player\" CLASSNAME=\"CSokobanPlayer\" GUID=\"4:19:1:2:3:4:5:6:7:8:9\"><SCHEMA>" +
            XmlProperty("Initial coordinate (X)", "0") +
            "</SCHEMA></OBJECT>"
            "<OBJECT NAME=\"Block\" CLASSNAME=\"CSokobanBlock\" GUID=\"5:19:1:2:3:4:5:6:7:8:9\"><SCHEMA>" +
            XmlProperty("Initial coordinate (X)", "1") +
            "</SCHEMA></OBJECT>"
            "<OBJECT NAME=\"Stray\" CLASSNAME=\"CSokobanBlock\" GUID=\"6:19:1:2:3:4:5:6:7:8:9\"><SCHEMA>" +
            XmlProperty("Initial coordinate (X)", "2147483647") + XmlProperty("Initial coordinate (Y)", "-2147483648") +
            "</SCHEMA></OBJECT></OBJECT></OBJECT></OBJECT></HIERARCHY>";
        CCapturedLog log;
        auto world = LoadedWorld(text);
        auto board = FindObjectNamed<CSokobanBoard>(*world->m_Hierarchy, "Board");
        auto minigame = FindObjectNamed<CSokobanMinigame>(*world->m_Hierarchy, "Sokoban");
        auto player = FindObjectNamed<CSokobanPlayer>(*world->m_Hierarchy, "Player");
        ASSERT_TRUE(board && minigame && player) << c.walk;
        world->HearLists(board, {"OnSolved"});
        world->Hear(minigame, {"OnFinished"});
        (*world)->Update(0.0f);
        // A comparison with nan is false, so this check turns down nan as well as zero and
        // negative speeds.
        EXPECT_GT(board->GetWalkSpeed(), 0.0f) << c.walk;
        EXPECT_GT(board->GetRotationSpeed(), 0.0f) << c.rotation;
        minigame->LaunchGame();
        // The stray block far off the grid holds no cell; the other one is pushed home.
        board->TapAt(SSokoban::Centre({1, 0}));
        // Up to 5 s, while a turn and a step at a speed of 1 need about 2 s, so only a walk that
        // doesn't end reaches the bound.
        for (int i = 0; i < 100 && board->IsMoving(); ++i)
            (*world)->Update(0.05f);
        EXPECT_FALSE(board->IsMoving()) << c.walk << " " << c.rotation;
        // A very large speed or a nan could carry the figure to a position that is no number even
        // while its cell looks right, so the position is checked apart from the coordinates.
        EXPECT_TRUE(std::isfinite(player->GetPosition().x) && std::isfinite(player->GetPosition().y));
        EXPECT_EQ(player->GetCoords(), (SCoords{1, 0})) << c.walk;
        EXPECT_EQ(JournalLines("actions OnSolved").size(), 1u) << c.walk;
        minigame->InvokeSkip();
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u) << c.walk;
    }
}

TEST(Sokoban, EditedSpeedsNotAboveZeroWalkAtOne)
{
    SMinigameWorld h;
    auto board = h.Make<CSokobanBoard>("Board");
    // nan belongs in this list because a plain test for "zero or less" is false for it and would
    // let it through.
    for (const char* value : {"0", "-1", "nan"})
    {
        EditFieldText(*board, "Walk Speed", value);
        EXPECT_EQ(board->GetWalkSpeed(), 1.0f) << value;
        EditFieldText(*board, "Rotation Speed", value);
        EXPECT_EQ(board->GetRotationSpeed(), 1.0f) << value;
    }
}
} // namespace Tovra::Test
