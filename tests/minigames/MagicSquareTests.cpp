// The magic square: the layout and the tiles bound to its open cells, the deal that leaves a wrong line (and
// stops on a board that every deal leaves solved), lifting and putting down tiles with their line actions,
// swaps by drags and grabs up to the finish, the skip, a saved game, and damaged fields read from a document.

#include <gtest/gtest.h>

#include <cmath>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/Actions/CCustomAction.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MagicSquare/CMagicSquareMinigame.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// Notes "line <its custom action's name>" into the journal.
class CMagicLineEar : public CActionLogic
{
    TV_RTTI_CLASS(CMagicLineEar, CActionLogic)

protected:
    bool DoFireAction() override
    {
        // The ear is made as a child of the custom action it listens to, so the parent's name says
        // which line action fired. Without a parent the entry reads "line ?".
        std::shared_ptr<CHierarchyObject> owner = GetParent();
        MinigameJournal().push_back("line " + (owner ? owner->GetName() : std::string("?")));
        return true;
    }
};
TV_RTTI_IMPLEMENT(CMagicLineEar, 0)
bool CMagicLineEar::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
using CTile = CMagicSquareMGElement;

// The classic square, row by row: every row, column and diagonal adds up to 15.
constexpr int32_t kLoShu[] = {2, 7, 6, 9, 5, 1, 4, 3, 8};

// A 300 x 300 board of nine open cells with the tiles of the classic square in child order; each line has a
// "Created<k>" and a "Broken<k>" action that the journal hears.
struct SMagicSquare
{
    // The constructor only builds the board and leaves loading to Start or the test, so values and
    // fields can still be edited before OnLoad reads them. With fewer than nine tiles the first
    // ones of kLoShu are used: five give 2, 7, 6, 9, 5.
    SMagicSquare(const std::string& layout = "x,x,x,x,x,x,x,x,x", int tiles = 9)
    {
        h.Hear(m_Game, {"OnFinished", "Element Removed", "Element Inserted"});
        m_Game->SetWidth(300.0f);
        m_Game->SetHeight(300.0f);
        // 15 is what each line of kLoShu adds up to, for example 2 + 7 + 6 in the top row, so the
        // tiles in child order solve the open board.
        EditFieldText(*m_Game, "Magic Number", "15");
        EditFieldText(*m_Game, "Board Layout", layout);
        for (int i = 0; i < tiles; ++i)
        {
            auto tile = h.Make<CTile>("T" + std::to_string(kLoShu[i]), m_Game);
            tile->SetWidth(100.0f);
            tile->SetHeight(100.0f);
            tile->SetValue(kLoShu[i]);
            m_Tiles.push_back(tile);
        }
        std::vector<std::shared_ptr<CCustomAction>> created;
        std::vector<std::shared_ptr<CCustomAction>> broken;
        // Eight lines: three rows, three columns and two diagonals. By the tests below, 0 is the
        // top row, 3 the left column and 6 the falling diagonal.
        for (int k = 0; k < 8; ++k)
        {
            created.push_back(Action("Created" + std::to_string(k)));
            broken.push_back(Action("Broken" + std::to_string(k)));
        }
        // Both lists are indexed by line, so entry k of each must belong to the same line.
        m_Game->SetLineActions(created, broken);
    }
    std::shared_ptr<CCustomAction> Action(const std::string& name)
    {
        auto action = h.Make<CCustomAction>(name);
        // Parenting the ear to the action is what lets DoFireAction name the line.
        h.Make<CMagicLineEar>("OnTrigger_Ear", action);
        return action;
    }
    // Loaded as a location's board is, then entered (the deal) and launched; the journal emptied.
    void Start(bool enter = true)
    {
        // OnLoad puts the tiles into the open cells; EnterLocation deals. Start(false) leaves out
        // the entry, so a test begins with the tiles in child order and knows which number lies
        // where.
        m_Game->OnLoad();
        if (enter)
            m_Game->EnterLocation();
        m_Game->LaunchGame();
        // Emptied last, because loading fires line actions of its own, which would otherwise be
        // counted among the events of the test's steps.
        MinigameJournal().clear();
    }
    void Frames(int count, float seconds = 0.05f)
    {
        // The default step makes Frames(8) 0.4 seconds, which the tests count on as long enough
        // for a tile's flight to end.
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    std::shared_ptr<CTile> At(int cell) const { return m_Game->GetCellElement(cell); }
    std::vector<int32_t> Values() const { return m_Game->GetCurrentState(); }

    // The world must stay the first member: m_Game is made through it by its initialiser, and
    // members are built in the order they are declared and destroyed in reverse.
    SMinigameWorld h;
    std::shared_ptr<CMagicSquareMinigame> m_Game = h.Make<CMagicSquareMinigame>("Square");
    std::vector<std::shared_ptr<CTile>> m_Tiles;
};

SDragGestureEventInfo DragAt(const vec2& point)
{
    SDragGestureEventInfo drag;
    drag.type = GESTURE_DRAG;
    drag.position = point;
    return drag;
}

// A drag of the tile let go at the point of the board's frame (the board stands at the origin).
void DragTo(const std::shared_ptr<CTile>& tile, const vec2& point)
{
    // The drag starts at the tile's own position and has no moves in between, so the target is
    // known only from the position of the end record.
    SDragGestureEventInfo start = DragAt(tile->GetPositionAbsolute());
    tile->DragStart(start);
    SDragGestureEventInfo end = DragAt(point);
    tile->DragEnd(end);
}

// A grab of that kind by the mouse, let go at the point; the release record, for its keep-grab flag.
SGrabGestureEventInfo GrabTo(const std::shared_ptr<CTile>& tile, const vec2& point, int32_t kind)
{
    SGrabGestureEventInfo start;
    start.device = GESTURE_DEVICE_MOUSE;
    start.grabKind = kind;
    start.position = tile->GetPositionAbsolute();
    tile->GrabStart(start);
    // The end record starts as a copy, so device and grab kind are the same at the release and
    // only the position differs.
    SGrabGestureEventInfo end = start;
    end.position = point;
    // No frames run between start and end, so the tile is put at the point by hand before the
    // release is told.
    tile->SetPositionAbsolute(point);
    tile->GrabEnd(end);
    // GrabEnd writes its answer into the record: dropPending is true when the grab goes on and the
    // tile stays in the hand. Callers need the record back to read it.
    return end;
}

// The saved text with the field's value replaced; false when the text does not hold the field.
bool WithSavedProperty(std::string& text, const std::string& name, const std::string& value)
{
    // The name must match to the letter, trailing spaces included: the field "Current state " ends
    // in one.
    const std::string open = "<PROPERTY NAME=\"" + name + "\">";
    const size_t at = text.find(open);
    if (at == std::string::npos)
        return false;
    const size_t from = at + open.size();
    const size_t to = text.find("</PROPERTY>", from);
    // Only the text between the tags is exchanged. The value goes in as it stands, so it must hold
    // no markup.
    text.replace(from, to - from, value);
    return true;
}

std::vector<std::string> SquareLineEvents()
{
    return JournalLines("line ");
}

// Works the sums out from the numbers alone, so it checks the board independently of the game's
// own IsSolved. It needs nine values, row by row.
bool IsMagic(const std::vector<int32_t>& cells)
{
    // Cells are numbered along the rows: row 1, column 2 is cell 1 * 3 + 2 = 5.
    const auto at = [&cells](int row, int column) { return cells[static_cast<size_t>(row * 3 + column)]; };
    for (int k = 0; k < 3; ++k)
    {
        if (at(k, 0) + at(k, 1) + at(k, 2) != 15 || at(0, k) + at(1, k) + at(2, k) != 15)
            return false;
    }
    // The falling diagonal comes first, then the rising one; in kLoShu they are 2 + 5 + 8 and 4 +
    // 5 + 6.
    return at(0, 0) + at(1, 1) + at(2, 2) == 15 && at(2, 0) + at(1, 1) + at(0, 2) == 15;
}

std::vector<int32_t> SolutionValues(const CMagicSquareMinigame& game)
{
    std::vector<int32_t> values;
    for (const reference_ptr<CTile>& entry : game.GetSolutionVector())
    {
        // The solution refers to its tiles weakly. A tile that is gone reads as an empty cell, so
        // the result keeps one value per entry.
        std::shared_ptr<CTile> tile = entry.lock();
        values.push_back(tile ? tile->GetValue() : CMagicSquareMinigame::kEmptyCell);
    }
    return values;
}
} // namespace

// ---- The layout and the deal -----------------------------------------------------------------------------

TEST(MagicSquare, TheLayoutGivesFixedNumbersAndTheTilesFillTheOpenCellsInChildOrder)
{
    // The entries are trimmed before they are read: "\t12\r\n" becomes the fixed number 12. The
    // lower-case x entries are cells 1, 3, 5, 7 and 8, which take the tiles 2, 7, 6, 9 and 5 in
    // that order.
    SMagicSquare square(" X ,x,-3,x,\t12\r\n,x,abc,x,x", 5);
    // No entry here, since a deal would move the tiles away from their child order.
    square.Start(false);
    EXPECT_TRUE(square.m_Game->IsLayoutValid());
    EXPECT_EQ(square.m_Game->GetOpenCellCount(), 5) << "an upper-case X is no open cell";
    EXPECT_EQ(square.Values(), (std::vector<int32_t>{0, 2, -3, 7, 12, 6, 0, 9, 5}))
        << "X and a text that is no number read as 0";
    EXPECT_EQ(square.At(1), square.m_Tiles[0]);
    EXPECT_EQ(square.At(8), square.m_Tiles[4]);
    EXPECT_EQ(square.At(0), nullptr) << "a fixed cell has no tile";
    // Cells are 100 wide on the 300 x 300 board, so cell 1 (row 0, column 1) has its centre at 1 *
    // 100 + 50 across and 50 down.
    EXPECT_EQ(square.m_Tiles[0]->GetPosition(), (vec2{150.0f, 50.0f})) << "a tile stands at its cell's centre";
}

TEST(MagicSquare, TheFirstEntryDealsAWrongLineAndKeepsTheSolvedArrangement)
{
    SMagicSquare square;
    // Loaded by hand instead of through Start, to look at the board between the load and the deal.
    square.m_Game->OnLoad();
    EXPECT_TRUE(IsMagic(square.Values())) << "the tiles in child order solve the square";
    EXPECT_TRUE(square.m_Game->IsSolved());
    NiloSrand(7);
    square.m_Game->EnterLocation();
    EXPECT_TRUE(square.m_Game->IsRandomized());
    EXPECT_FALSE(square.m_Game->IsSolved());
    EXPECT_FALSE(IsMagic(square.Values()));
    EXPECT_TRUE(IsMagic(SolutionValues(*square.m_Game))) << "the arrangement before the last deal is solved";
    // A deal must move three things together: the tile bound to a cell, the number in the state
    // and the tile's place on the board.
    for (int cell = 0; cell < 9; ++cell)
    {
        ASSERT_NE(square.At(cell), nullptr) << cell;
        EXPECT_EQ(square.At(cell)->GetValue(), square.Values()[static_cast<size_t>(cell)]) << cell;
        EXPECT_EQ(square.At(cell)->GetPosition(), square.m_Game->GetCellCenter(cell)) << cell;
    }
}

// Three boards on which no line can be wrong whatever the deal does. The deal has to give up
// instead of trying on for a wrong line, log that once and still count as done.
TEST(MagicSquare, ADealThatCannotLeaveAWrongLineStopsAndSaysSo)
{
    struct SCase
    {
        const char* name;
        const char* layout;
        int tiles;
        // A plain function pointer, so the setups below must be lambdas without captures.
        void (*setup)(SMagicSquare&);
    };
    // Without checks nothing is compared. Nine fixed fives give 5 + 5 + 5 = 15 in each line, and
    // so do nine tiles of value 5 in whatever order they lie.
    const SCase cases[] = {
        {"no checks", "x,x,x,x,x,x,x,x,x", 9,
         [](SMagicSquare& s) {
             for (const char* check : {"Rows", "Columns", "Diagonals"})
                 EditFieldText(*s.m_Game, std::string("Solution checks.Check ") + check, "0");
         }},
        {"no tiles", "5,5,5,5,5,5,5,5,5", 0, [](SMagicSquare&) {}},
        {"equal tiles", "x,x,x,x,x,x,x,x,x", 9,
         [](SMagicSquare& s) {
             for (const std::shared_ptr<CTile>& tile : s.m_Tiles)
                 tile->SetValue(5);
         }},
    };
    for (const SCase& c : cases)
    {
        SMagicSquare square(c.layout, c.tiles);
        // Before OnLoad, so that the load already sees the changed checks and values.
        c.setup(square);
        CCapturedLog log;
        square.m_Game->OnLoad();
        square.m_Game->EnterLocation();
        EXPECT_TRUE(square.m_Game->IsRandomized()) << c.name;
        EXPECT_EQ(log.CountLine(CMagicSquareMinigame::kShuffleSolvedLine), 1) << c.name;
        square.m_Game->LaunchGame();
        // One frame is allowed for the launched board to find itself solved and finish.
        square.Frames(1);
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u) << c.name << ": a solved board finishes";
    }
}

TEST(MagicSquare, AnInvalidLayoutIsNotDealtAndSaysSo)
{
    // Four entries do not fill the nine cells of the board, which makes the layout invalid.
    SMagicSquare square("x,x,x,x", 4);
    CCapturedLog log;
    square.Start();
    EXPECT_FALSE(square.m_Game->IsLayoutValid());
    EXPECT_EQ(log.CountLine(CMagicSquareMinigame::kLayoutIncorrectLine), 1);
    EXPECT_EQ(square.At(0), square.m_Tiles[0]) << "the entries there are still read and tiles placed";
    EXPECT_EQ(square.At(3), square.m_Tiles[3]);
    // The solution is recorded by the deal, so it stays empty when there is none.
    EXPECT_TRUE(square.m_Game->GetSolutionVector().empty());
}

// ---- Lifting and putting down ----------------------------------------------------------------------------

TEST(MagicSquare, ALiftBreaksItsLinesOnceAndTheReturnMakesThemOnce)
{
    SMagicSquare square;
    // Undealt, so all eight lines are right and the lift has exactly the three lines through cell
    // 0 to break.
    square.Start(false);
    auto corner = square.At(0);
    SDragGestureEventInfo start = DragAt(corner->GetPositionAbsolute());
    corner->DragStart(start);
    EXPECT_EQ(square.Values()[0], CMagicSquareMinigame::kEmptyCell);
    EXPECT_EQ(SquareLineEvents(), (std::vector<std::string>{"line Broken0", "line Broken3", "line Broken6"}))
        << "the top row, the left column and the falling diagonal";
    EXPECT_EQ(JournalLines("actions Element Removed").size(), 1u);
    EXPECT_EQ(corner->GetLayer(), CTile::kHeldLayer);
    MinigameJournal().clear();
    // The point lies far off the 300 wide board, to show that a cancel does not look at where the
    // pointer is.
    SDragGestureEventInfo cancel = DragAt(vec2{500.0f, 500.0f});
    corner->DragCancel(cancel);
    EXPECT_EQ(SquareLineEvents(), (std::vector<std::string>{"line Created0", "line Created3", "line Created6"}));
    EXPECT_EQ(corner->GetPosition(), square.m_Game->GetCellCenter(0)) << "a cancel puts it back at once";
    EXPECT_EQ(square.Values()[0], 2);
}

TEST(MagicSquare, LettingGoBesideTheBoardOrOnAFixedCellFliesTheTileHome)
{
    // The points are left of the board, the centre of the fixed cell 1, a place inside the tile's
    // own cell 0, and far to the right. None of them gives the tile another cell.
    for (const vec2 point : {vec2{-20.0f, 40.0f}, vec2{150.0f, 50.0f}, vec2{40.0f, 40.0f}, vec2{900.0f, 10.0f}})
    {
        SMagicSquare square("x,5,x,x,x,x,x,x,x", 8);
        square.Start(false);
        auto tile = square.At(0);
        DragTo(tile, point);
        EXPECT_TRUE(tile->IsFlying()) << point.x;
        EXPECT_EQ(tile->GetLayer(), CTile::kFlyingLayer);
        // 0.4 seconds pass, after which the flight must be over: place, layer and number are all
        // back as before the lift.
        square.Frames(8);
        EXPECT_EQ(tile->GetPosition(), square.m_Game->GetCellCenter(0)) << point.x;
        EXPECT_EQ(tile->GetLayer(), CTile::kRestLayer);
        EXPECT_EQ(square.At(0), tile);
        EXPECT_EQ(square.Values()[0], tile->GetValue());
    }
}

TEST(MagicSquare, AMouseGrabStaysInTheHandBesideTheBoardAndAGrabGestureGoesHome)
{
    SMagicSquare square("x,5,x,x,x,x,x,x,x", 8);
    square.Start(false);
    auto tile = square.At(0);
    // The point is the centre of the fixed cell 1, where a tile cannot be put down.
    SGrabGestureEventInfo beside = GrabTo(tile, vec2{150.0f, 50.0f}, CTile::kFastGrab);
    EXPECT_TRUE(beside.dropPending) << "over a fixed cell the grab goes on";
    EXPECT_EQ(square.Values()[0], CMagicSquareMinigame::kEmptyCell);
    SGrabGestureEventInfo keep = beside;
    keep.grabKind = CTile::kKeepGrabEnd;
    // Cleared by hand in the reused record, so that a true afterwards can come only from this
    // GrabEnd.
    keep.dropPending = false;
    tile->GrabEnd(keep);
    EXPECT_TRUE(keep.dropPending);
    SGrabGestureEventInfo back = beside;
    // The return kind ends the grab even though the pointer is still over the fixed cell: the flag
    // stays false and the tile flies home.
    back.grabKind = CTile::kReturnGrabEnd;
    back.dropPending = false;
    tile->GrabEnd(back);
    EXPECT_FALSE(back.dropPending);
    square.Frames(8);
    EXPECT_EQ(tile->GetPosition(), square.m_Game->GetCellCenter(0));
    EXPECT_EQ(square.Values()[0], tile->GetValue());
}

TEST(MagicSquare, ADropOnAnotherTileSwapsTheTwoAndTheirNumbers)
{
    for (const bool byGrab : {false, true})
    {
        SMagicSquare square;
        square.Start(false);
        auto two = square.At(0);
        auto eight = square.At(8);
        // Cell 8 has its centre at (250, 250), so the drop is at (280, 220). That is off the
        // centre but inside the cell, which is enough for the swap.
        const vec2 onto = square.m_Game->GetCellCenter(8) + vec2{30.0f, -30.0f};
        if (byGrab)
            GrabTo(two, onto, CTile::kGestureGrab);
        else
            DragTo(two, onto);
        // Cells and numbers swap at the drop itself; the two tiles reach their new places only
        // with the frames below.
        EXPECT_EQ(square.At(8), two) << byGrab;
        EXPECT_EQ(square.At(0), eight) << byGrab;
        EXPECT_EQ(square.Values()[8], 2);
        EXPECT_EQ(square.Values()[0], 8);
        square.Frames(8);
        EXPECT_EQ(two->GetPosition(), square.m_Game->GetCellCenter(8));
        EXPECT_EQ(eight->GetPosition(), square.m_Game->GetCellCenter(0));
        // With 8 in the first corner the top row is 8 + 7 + 6 = 21.
        EXPECT_FALSE(square.m_Game->IsSolved());
    }
}

TEST(MagicSquare, TheInsertSoundFiresElementInsertedWhenAFlightLands)
{
    SMagicSquare square;
    // Set before Start, so the field is there when the board loads.
    EditFieldText(*square.m_Game, "Insert Sound", "Click");
    square.Start(false);
    DragTo(square.At(0), vec2{-50.0f, -50.0f});
    EXPECT_TRUE(JournalLines("actions Element Inserted").empty()) << "not while the tile flies";
    square.Frames(8);
    EXPECT_EQ(JournalLines("actions Element Inserted").size(), 1u);
}

// ---- Solving, skipping, resetting ------------------------------------------------------------------------

TEST(MagicSquare, SwapsThatRestoreTheSolutionFinishTheGame)
{
    SMagicSquare square;
    NiloSrand(3);
    square.Start();
    ASSERT_FALSE(square.m_Game->IsSolved());
    // The list is copied before the first swap and gives the target of each cell.
    const std::vector<reference_ptr<CTile>> solution = square.m_Game->GetSolutionVector();
    // Each drag puts the wanted tile into its cell and sends the tile found there to the wanted
    // one's old cell. That old cell lies further on, because the cells before are already right,
    // so no finished cell is disturbed and one pass is enough.
    for (int cell = 0; cell < 9; ++cell)
    {
        std::shared_ptr<CTile> wanted = solution[static_cast<size_t>(cell)].lock();
        if (square.At(cell) == wanted)
            continue;
        DragTo(wanted, square.m_Game->GetCellCenter(cell));
        // Lets both tiles of the swap land before the next one is picked up.
        square.Frames(8);
    }
    EXPECT_TRUE(IsMagic(square.Values()));
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_FALSE(square.m_Game->WasSkipped());
    EXPECT_TRUE(square.m_Tiles[0]->IsNoInput()) << "the finish blocks every tile";
}

TEST(MagicSquare, ASkipPutsEveryTileIntoItsSolutionCellAtOnce)
{
    SMagicSquare square;
    NiloSrand(11);
    square.Start();
    auto tile = square.At(4);
    // Leaves a tile in the air, so that the skip also has a flight to end.
    DragTo(tile, vec2{-40.0f, -40.0f});
    ASSERT_TRUE(tile->IsFlying());
    // From here the journal holds only what the skip itself causes.
    MinigameJournal().clear();
    square.m_Game->InvokeSkip();
    EXPECT_TRUE(IsMagic(square.Values()));
    EXPECT_FALSE(tile->IsFlying());
    for (int cell = 0; cell < 9; ++cell)
        EXPECT_EQ(square.At(cell)->GetPosition(), square.m_Game->GetCellCenter(cell)) << cell;
    EXPECT_TRUE(square.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_EQ(SquareLineEvents().size(), 8u) << "every line tells its state once";
}

TEST(MagicSquare, AResetOnlySaysItIsNotThere)
{
    SMagicSquare square;
    square.Start();
    const std::vector<int32_t> before = square.Values();
    CCapturedLog log;
    square.m_Game->ResetGame();
    EXPECT_EQ(log.CountLine(CMagicSquareMinigame::kResetLine), 1);
    EXPECT_EQ(square.Values(), before);
}

// ---- A saved game and damaged fields ---------------------------------------------------------------------

TEST(MagicSquare, AReloadKeepsTheDealAndTellsEveryLineOnce)
{
    SMagicSquare square;
    NiloSrand(5);
    square.Start();
    const std::vector<int32_t> dealt = square.Values();
    // The journal is shared by both worlds and was emptied by Start, so the eight line entries
    // below come from this load.
    auto world = LoadedWorld(SavedText(square.h));
    auto game = FindObjectNamed<CMagicSquareMinigame>(*world->m_Hierarchy, "Square");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetCurrentState(), dealt);
    EXPECT_EQ(SquareLineEvents().size(), 8u) << "the load fires every line's current action";
    // The saved game knows that it was dealt, so entering the location again must leave the
    // arrangement alone.
    game->EnterLocation();
    game->LaunchGame();
    EXPECT_EQ(game->GetCurrentState(), dealt) << "no new deal";
    for (int cell = 0; cell < 9; ++cell)
    {
        ASSERT_NE(game->GetCellElement(cell), nullptr) << cell;
        EXPECT_EQ(game->GetCellElement(cell)->GetValue(), dealt[static_cast<size_t>(cell)]) << cell;
    }
    game->InvokeSkip();
    EXPECT_TRUE(IsMagic(game->GetCurrentState())) << "the kept solution still solves it";
}

TEST(MagicSquare, DamagedFieldsStayBoundedAndASkipStillFinishes)
{
    struct SCase
    {
        const char* field;
        const char* value;
    };
    // Sizes that do not fit the nine-entry layout, lists that are too short or empty, times that
    // are no usable number, and the limits of 32-bit integers.
    const SCase cases[] = {
        {"Size", "0"},
        {"Size", "4294967295"},
        {"Size", "5"},
        {"Current state ", "1|2"},
        {"Elements positions", "0:0:0:0:0:0:0:0:0:1"},
        {"Solution Vector", ""},
        {"Flight Time", "nan"},
        {"Flight Time", "-1"},
        {"Flight Time", "1e30"},
        {"Shuffle Steps", "4294967295"},
        {"Magic Number", "-2147483648"},
    };
    for (const SCase& c : cases)
    {
        SMagicSquare square;
        square.Start();
        std::string saved = SavedText(square.h);
        // A field that the saved text does not hold is edited in the running game instead, and the
        // game is saved again, so each case reaches the load one way or the other.
        if (!WithSavedProperty(saved, c.field, c.value))
        {
            EditFieldText(*square.m_Game, c.field, c.value);
            saved = SavedText(square.h);
        }
        auto world = LoadedWorld(saved);
        auto game = FindObjectNamed<CMagicSquareMinigame>(*world->m_Hierarchy, "Square");
        ASSERT_NE(game, nullptr) << c.field;
        game->EnterLocation();
        game->LaunchGame();
        // Whatever was read, state and positions must come out with one entry per cell, since both
        // are indexed by cell.
        EXPECT_EQ(game->GetCurrentState().size(), game->GetCellCount()) << c.field << " " << c.value;
        EXPECT_EQ(game->GetElementsPositions().size(), game->GetCellCount()) << c.field;
        EXPECT_LE(game->GetSize(), CMagicSquareMinigame::kMaxSize) << c.field;
        // A damaged board may have no tile in cell 0; the drags are tried only where there is one.
        if (std::shared_ptr<CTile> tile = game->GetCellElement(0))
        {
            DragTo(tile, vec2{-5.0f, -5.0f});
            // The second drag follows without a frame in between, right after the first was let go
            // beside the board.
            DragTo(tile, game->GetCellCenter(1));
        }
        // One second of updates gives a bad flight time the chance to spoil a position, which the
        // check for finite coordinates would show.
        for (int i = 0; i < 10; ++i)
            world->m_Hierarchy->Update(0.1f);
        for (int cell = 0; cell < static_cast<int>(game->GetCellCount()); ++cell)
        {
            if (std::shared_ptr<CTile> tile = game->GetCellElement(cell))
            {
                EXPECT_TRUE(std::isfinite(tile->GetPosition().x) && std::isfinite(tile->GetPosition().y))
                    << c.field;
            }
        }
        // The skip must finish the game even where the solution it works from was emptied.
        game->InvokeSkip();
        EXPECT_TRUE(game->IsFinished()) << c.field << " " << c.value;
    }
}
} // namespace Tovra::Test
