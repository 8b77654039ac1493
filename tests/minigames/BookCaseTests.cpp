// The book case: shelves grouped from the books' places with holes where a shelf is short, the shuffle
// (fixed books and the key book kept), taps that move a book towards the side tapped or the first free
// place, drags a third of a book long, the arrow, the key book's slide, the finish after the last slide, the
// skip, a saved game rebuilt from the books' homes, and boards without books or with homes off the board.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/MinigamesPart1/BookCaseMinigame.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Books 100 x 100 on a 3 x 3 grid of places 100 apart, one place left empty: the hole. Unless dealt, the
// board is built as a saved game is (no shuffle), each book's home its place but the middle one's, the hole.
struct SBookCase
{
    // With the default hole at (2, 1) the eight other places get books named B00 to B22, so a name
    // tells the row and column a book started at. With the hole at (1, 1) there is no middle book
    // to send elsewhere, and the board stays solved unless Start deals it.
    explicit SBookCase(int holeRow = 2, int holeColumn = 1) : m_HoleRow(holeRow), m_HoleColumn(holeColumn)
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"});
        for (int r = 0; r < 3; ++r)
        {
            for (int c = 0; c < 3; ++c)
            {
                if (r == holeRow && c == holeColumn)
                    continue;
                auto book = h.Make<CMinigameObject>("B" + std::to_string(r) + std::to_string(c), m_Game);
                book->SetWidth(100.0f);
                book->SetHeight(100.0f);
                book->SetPosition(vec2{100.0f * static_cast<float>(c), 100.0f * static_cast<float>(r)});
                // The row goes first and the column second, the reverse of the x, y order used for
                // the position above.
                book->SetSavedIndex(r, c);
                m_Books.push_back(book);
            }
        }
        // The middle book belongs in the hole, so that the board is not solved from the start.
        if (holeRow != 1 || holeColumn != 1)
            Book(1, 1)->SetSavedIndex(holeRow, holeColumn);
    }
    // The lookup goes by name, so Book(1, 1) stays the same book after it has moved. PlaceOf tells
    // where it stands now.
    std::shared_ptr<CMinigameObject> Book(int r, int c) const
    {
        return FindObjectNamed<CMinigameObject>(*h.m_Hierarchy, "B" + std::to_string(r) + std::to_string(c));
    }
    // Launched as a game loaded from a save, or as the first one, which deals.
    void Start(bool deal = false)
    {
        // The flag has to be changed before LaunchGame, because the launch decides whether to
        // deal. A dealt board would no longer have its hole where the test put it.
        if (!deal)
            EditFieldText(*m_Game, "Logic.FirstTimeInitialized", "false");
        m_Game->LaunchGame();
        Frames(1);
        // Whatever the launch and the first frame wrote to the journal is dropped, so that a later
        // count of OnFinished covers just what the test itself caused.
        MinigameJournal().clear();
    }
    // With the default step a count is tenths of a second: Frames(4) runs 0.4 s. The tests use
    // this to stop before or after the end of a slide.
    void Frames(int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // The pointer over the book, at this offset from its centre, and a click.
    void Tap(const std::shared_ptr<CMinigameObject>& book, vec2 offset = vec2{})
    {
        // Half of the 100 x 100 book is added to its corner to reach the centre, so the offset
        // must stay below 50 on both axes to hit the book. This holds for a book that isn't
        // rotated.
        const vec2 at = book->GetPositionAbsolute() + vec2{50.0f, 50.0f} + offset;
        // The pointer is moved first and the click carries the same point, so both agree on which
        // side of the book was hit.
        m_Rig.MoveTo(at);
        book->FireClickEvents(CLICK_LEFT, at);
    }
    // Row and column of the book on the board; (-1, -1) when it has none.
    std::pair<int32_t, int32_t> PlaceOf(const std::shared_ptr<CMinigameObject>& book) const
    {
        int32_t row = -1;
        int32_t column = -1;
        m_Game->FindBlock(book, row, column);
        return {row, column};
    }
    // The board is flattened row by row, with "-" for a hole. A hole at (1, 2) gives B00 B01 B02
    // B10 B11 - B20 B21 B22. Two equal lists therefore mean the same arrangement on boards of the
    // same shape.
    std::vector<std::string> Layout() const
    {
        std::vector<std::string> names;
        for (const auto& row : m_Game->GetRows())
        {
            for (const auto& block : row)
                names.push_back(block->GetBook() ? block->GetBook()->GetName() : "-");
        }
        return names;
    }

    // The world stays the first member: the rig and the game below are initialised from it, and
    // members are initialised in the order they are declared.
    SMinigameWorld h;
    SGestureRig m_Rig{h};
    std::shared_ptr<CBookCaseMinigame> m_Game = h.Make<CBookCaseMinigame>("Shelf");
    std::vector<std::shared_ptr<CMinigameObject>> m_Books;
    int m_HoleRow;
    int m_HoleColumn;
};

// Just the type and the position are filled in. Callers keep one record through a whole drag and
// change its position between the calls, as a moving pointer would.
SDragGestureEventInfo BookDragAt(vec2 point)
{
    SDragGestureEventInfo drag;
    drag.type = GESTURE_DRAG;
    drag.position = point;
    return drag;
}
} // namespace

// Four separate worlds are used. The first calls BuildRows alone, the second launches with a deal,
// and the last two launch without one so that the hole's exact place can be checked.
TEST(BookCase, ShelvesGroupByYWithinTwentyAndShortShelvesGetHolesUnderMissingBooks)
{
    SMinigameWorld h;
    auto game = h.Make<CBookCaseMinigame>("Shelf");
    auto add = [&](const char* name, float x, float y)
    {
        auto book = h.Make<CMinigameObject>(name, game);
        book->SetWidth(100.0f);
        book->SetPosition(vec2{x, y});
        return book;
    };
    // The top books are added out of order, so the expected order from left to right can't come
    // from the order of creation.
    add("Top2", 200.0f, 0.0f);
    add("Top0", 0.0f, 0.0f);
    add("Top1", 100.0f, 19.9f);
    add("Low0", 0.0f, 200.0f);
    // Low0 stands at 200, so 220 is exactly 20 away and opens a third shelf. Low2b at 239 is 19
    // from Low2 and joins it, although it is 39 from Low0.
    add("Low2", 200.0f, 220.0f);
    add("Low2b", 200.0f, 239.0f);
    // The game hasn't been launched here, so the rows hold the books alone, with no holes added.
    auto rows = game->BuildRows();
    ASSERT_EQ(rows.size(), 3u) << "19.9 apart joins a shelf, 20 starts one";
    std::vector<std::string> first;
    for (const auto& book : rows[0])
        first.push_back(book->GetName());
    EXPECT_EQ(first, (std::vector<std::string>{"Top0", "Top1", "Top2"})) << "left to right";
    EXPECT_EQ(rows[1].size(), 1u);
    EXPECT_EQ(rows[2].size(), 2u) << "compared with a shelf's first book, not its last";

    SMinigameWorld h2;
    auto two = h2.Make<CBookCaseMinigame>("Shelf");
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {100.0f, 0.0f}, {200.0f, 0.0f}, {0.0f, 200.0f}, {200.0f, 200.0f}})
    {
        auto book = h2.Make<CMinigameObject>("B" + std::to_string(static_cast<int>(x + y)), two);
        book->SetWidth(100.0f);
        book->SetPosition(vec2{x, y});
    }
    // This launch is a first one and deals, so the hole may end up on either shelf. That is why
    // the checks below count places and holes and don't ask where the hole is.
    two->LaunchGame();
    ASSERT_EQ(two->GetRows().size(), 2u);
    ASSERT_EQ(two->GetRows()[1].size(), 3u);
    int holes = 0;
    for (const auto& row : two->GetRows())
    {
        for (const auto& block : row)
            holes += block->IsEmpty() ? 1 : 0;
    }
    EXPECT_EQ(holes, 1);

    // Before the deal the hole stands at place 1 of the lower shelf, at its first book's y.
    SMinigameWorld h3;
    auto fixed = h3.Make<CBookCaseMinigame>("Shelf");
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {100.0f, 0.0f}, {200.0f, 0.0f}, {0.0f, 200.0f}, {200.0f, 200.0f}})
    {
        auto book = h3.Make<CMinigameObject>("B" + std::to_string(static_cast<int>(x + y)), fixed);
        book->SetWidth(100.0f);
        book->SetPosition(vec2{x, y});
        // The home is worked out from the place: a book at (200, 200) gets row 1, column 2. Each
        // book is thus at home, and none claims (1, 1).
        book->SetSavedIndex(y > 0.0f ? 1 : 0, static_cast<int32_t>(x / 100.0f));
    }
    EditFieldText(*fixed, "Logic.FirstTimeInitialized", "false");
    fixed->LaunchGame();
    std::shared_ptr<CBookBlock> hole = fixed->GetBlock(1, 1);
    ASSERT_TRUE(hole && hole->IsEmpty());
    // The x equals that of the middle book on the upper shelf, and the y that of the lower shelf's
    // books.
    EXPECT_EQ(hole->GetPosition().x, 100.0f);
    EXPECT_EQ(hole->GetPosition().y, 200.0f);
    EXPECT_TRUE(hole->IsInPlace()) << "a hole is always in place";

    // Shelves of 5, 4 and 5 books, the middle one missing its third.
    SMinigameWorld h4;
    auto wide = h4.Make<CBookCaseMinigame>("Shelf");
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 5; ++c)
        {
            // Number 7 (1 * 5 + 2) is left out, which leaves 14 books. The gap is inside the
            // shelf, so a hole appended at the shelf's end would fail the check of place (1, 2).
            if (r == 1 && c == 2)
                continue;
            auto book = h4.Make<CMinigameObject>("W" + std::to_string(r * 5 + c), wide);
            book->SetWidth(60.0f);
            book->SetPosition(vec2{60.0f * static_cast<float>(c), 100.0f * static_cast<float>(r)});
            book->SetSavedIndex(r, c);
        }
    }
    EditFieldText(*wide, "Logic.FirstTimeInitialized", "false");
    wide->LaunchGame();
    ASSERT_TRUE(wide->GetBlock(1, 2));
    EXPECT_TRUE(wide->GetBlock(1, 2)->IsEmpty());
    EXPECT_EQ(wide->GetRows()[1].size(), 5u);
}

TEST(BookCase, ATapMovesTowardsTheTappedSideOrFallsBackRightUpLeftDown)
{
    // The offset is measured from the book's centre, with y growing downwards. The expected pair
    // is row, then column.
    struct SCase
    {
        const char* name;
        int holeRow;
        int holeColumn;
        vec2 offset;
        std::pair<int32_t, int32_t> expected;
    };
    // The fallback is tried in the order right, up, left, down. A tap in the top half with the
    // hole below finds up, right and left taken, and so goes down. With the hole at (0, 0),
    // diagonal to the middle book, no neighbour is free and the book stays at (1, 1).
    for (const SCase& c : {SCase{"centre counts as right", 1, 2, {0.0f, 0.0f}, {1, 2}},
                           SCase{"left half, hole left", 1, 0, {-30.0f, 5.0f}, {1, 0}},
                           SCase{"top half, hole below: falls back", 2, 1, {0.0f, -30.0f}, {2, 1}},
                           SCase{"right blocked, hole above", 0, 1, {30.0f, 0.0f}, {0, 1}},
                           SCase{"right and up blocked, hole left", 1, 0, {30.0f, 0.0f}, {1, 0}},
                           SCase{"no free neighbour", 0, 0, {30.0f, 0.0f}, {1, 1}}})
    {
        SBookCase shelf(c.holeRow, c.holeColumn);
        shelf.Start();
        auto middle = shelf.Book(1, 1);
        shelf.Tap(middle, c.offset);
        // The book's place on the board changes with the tap itself, before a frame has run. Its
        // position follows in the slide, which is why the coordinates are read after 0.4 s.
        EXPECT_EQ(shelf.PlaceOf(middle), c.expected) << c.name;
        shelf.Frames(4);
        const vec2 at = middle->GetPosition();
        // The column gives x and the row gives y, hence second before first.
        EXPECT_NEAR(at.x, 100.0f * static_cast<float>(c.expected.second), 1e-3f) << c.name;
        EXPECT_NEAR(at.y, 100.0f * static_cast<float>(c.expected.first), 1e-3f) << c.name;
    }
}

TEST(BookCase, ProbingMovesNothingAndDiagonalsMatchNoMove)
{
    SBookCase shelf(1, 2);
    shelf.Start();
    auto middle = shelf.Book(1, 1);
    int32_t row = 0;
    int32_t column = 0;
    std::shared_ptr<CBookBlock> block = shelf.m_Game->FindBlock(middle, row, column);
    const std::vector<std::string> before = shelf.Layout();
    // The direction is passed by reference and rewritten. Up is asked for, but B01 stands there,
    // so the call answers with the free place on the right, (1, 0).
    int32_t dx = 0;
    int32_t dy = -1;
    EXPECT_TRUE(shelf.m_Game->FindMoveDirection(block, dx, dy, true));
    EXPECT_EQ(dx, 1);
    EXPECT_EQ(dy, 0);
    int32_t zx = 0;
    int32_t zy = 0;
    EXPECT_TRUE(shelf.m_Game->FindMoveDirection(block, zx, zy, false)) << "no direction becomes (1, 0)";
    // Layout, column, position and animators are checked separately, since a probe could leave a
    // trace in one of them and not in the others.
    EXPECT_EQ(shelf.Layout(), before);
    EXPECT_EQ(block->m_Column, 1);
    EXPECT_EQ(middle->GetPosition().x, 100.0f);
    EXPECT_TRUE(shelf.m_Game->HasNoAnimators());
    EXPECT_FALSE(shelf.m_Game->TryMove(block, 1, 1)) << "a diagonal is no move";
    // A null block is answered with false, so a caller may pass on the result of a search that
    // found nothing.
    EXPECT_FALSE(shelf.m_Game->TryMove(nullptr, 1, 0));
}

TEST(BookCase, ADragMovesOnceAThirdOfABookAlongItsDominantDirection)
{
    struct SCase
    {
        const char* name;
        int holeRow;
        int holeColumn;
        vec2 drag;
        std::pair<int32_t, int32_t> expected;
    };
    // A third of the 100 wide book is 33.3, so 33 is too short and 34 is enough. The diagonal (30,
    // 30) is about 42.4 long and passes the limit although neither axis does. Its tie goes to the
    // vertical, so it moves with the hole below and stays put with the hole on the right.
    for (const SCase& c : {SCase{"under a third", 1, 2, {33.0f, 0.0f}, {1, 1}},
                           SCase{"right", 1, 2, {34.0f, 0.0f}, {1, 2}},
                           SCase{"equal diagonal goes vertically", 2, 1, {30.0f, 30.0f}, {2, 1}},
                           SCase{"equal diagonal, place below taken", 1, 2, {30.0f, 30.0f}, {1, 1}},
                           SCase{"towards a book: no fallback", 1, 2, {-50.0f, 0.0f}, {1, 1}}})
    {
        SBookCase shelf(c.holeRow, c.holeColumn);
        shelf.Start();
        auto middle = shelf.Book(1, 1);
        const SEventCallInfo info{middle};
        // This is the centre of the middle book, whose corner is at (100, 100). The drag's length
        // is measured from the point given to BlockDragStart.
        const vec2 start{150.0f, 150.0f};
        SDragGestureEventInfo drag = BookDragAt(start);
        shelf.m_Game->BlockDragStart(info, &drag);
        drag.position = start + c.drag;
        shelf.m_Game->BlockDragged(info, &drag);
        EXPECT_EQ(shelf.PlaceOf(middle), c.expected) << c.name;
        if (c.expected != std::pair<int32_t, int32_t>{1, 1})
        {
            // The same drag goes on to three times the distance, (34, 0) becoming (102, 0),
            // without a new BlockDragStart. Cases where the book stayed are left out, as the
            // longer drag could rightly move it.
            drag.position = start + c.drag * 3.0f;
            shelf.m_Game->BlockDragged(info, &drag);
            EXPECT_EQ(shelf.PlaceOf(middle), c.expected) << c.name << ": once a drag";
        }
        shelf.m_Game->BlockDragCancel(info, &drag);
    }

    SBookCase sliding(1, 2);
    sliding.Start();
    auto middle = sliding.Book(1, 1);
    // The tap sends the book to (1, 2) and frees (1, 1). The drag below then goes 50 to the left,
    // beyond a third and towards a free place, so the running slide is what refuses it. No frame
    // may run in between, or the slide could end.
    sliding.Tap(middle);
    SDragGestureEventInfo drag = BookDragAt(vec2{150.0f, 150.0f});
    sliding.m_Game->BlockDragStart(SEventCallInfo{middle}, &drag);
    drag.position = vec2{100.0f, 150.0f};
    sliding.m_Game->BlockDragged(SEventCallInfo{middle}, &drag);
    EXPECT_EQ(sliding.PlaceOf(middle), (std::pair<int32_t, int32_t>{1, 2})) << "a sliding book takes no drag";
}

TEST(BookCase, TheLastSlideHomeFinishesOnceItHasEnded)
{
    SBookCase shelf(2, 1);
    // The middle column's two upper books each belong one place lower; everything else is home.
    shelf.Book(1, 1)->SetSavedIndex(2, 1);
    shelf.Book(0, 1)->SetSavedIndex(1, 1);
    shelf.Start();
    EXPECT_FALSE(shelf.m_Game->IsFinished());
    shelf.Tap(shelf.Book(1, 1), vec2{0.0f, 30.0f});
    EXPECT_EQ(shelf.PlaceOf(shelf.Book(1, 1)), (std::pair<int32_t, int32_t>{2, 1}));
    // The tap aims up at (1, 1), which has just become free, so the move is refused because of the
    // slide and not for want of a place.
    shelf.Tap(shelf.Book(1, 1), vec2{0.0f, -30.0f});
    EXPECT_EQ(shelf.PlaceOf(shelf.Book(1, 1)), (std::pair<int32_t, int32_t>{2, 1})) << "a sliding book takes no tap";
    // No frame has run since the first tap. The upper book can follow at once because the place
    // was given up when the slide began, not when it ended.
    shelf.Tap(shelf.Book(0, 1), vec2{0.0f, 30.0f});
    EXPECT_EQ(shelf.PlaceOf(shelf.Book(0, 1)), (std::pair<int32_t, int32_t>{1, 1})) << "the place it left is free";
    // Both books are at their homes on the board, but 0.2 s is too short for the slides. The two
    // further frames take the time to 0.4 s, when they are over.
    shelf.Frames(2);
    EXPECT_FALSE(shelf.m_Game->IsFinished()) << "home, but the slides still run";
    shelf.Frames(2);
    EXPECT_TRUE(shelf.m_Game->IsFinished());
    EXPECT_FALSE(shelf.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_EQ(shelf.Book(0, 1)->GetPosition().y, 100.0f);
    for (const auto& book : shelf.m_Books)
        EXPECT_TRUE(book->IsNoInput()) << book->GetName();
}

TEST(BookCase, TheDealKeepsFixedAndKeyBooksAndABoardWithoutAHoleFinishesAtOnce)
{
    SBookCase shelf(1, 1);
    auto key = shelf.Book(0, 0);
    auto fixed = shelf.Book(2, 2);
    // A book that takes no input before the launch is treated as fixed by the deal. The flag must
    // therefore be set before Start.
    fixed->SetNoInput(true);
    shelf.m_Game->SetKeyObject(key);
    // The seed makes the deal repeatable, and it has to be set before Start, which draws from the
    // generator.
    NiloSrand(7);
    shelf.Start(true);
    EXPECT_EQ(shelf.PlaceOf(key), (std::pair<int32_t, int32_t>{0, 0}));
    EXPECT_EQ(shelf.PlaceOf(fixed), (std::pair<int32_t, int32_t>{2, 2}));
    int moved = 0;
    for (const auto& book : shelf.m_Books)
    {
        int32_t x = -1;
        int32_t y = -1;
        // The saved index holds row and column, whatever the variables are called, and so compares
        // directly with the pair from PlaceOf.
        book->GetSavedIndex(x, y);
        moved += shelf.PlaceOf(book) != std::pair<int32_t, int32_t>{x, y} ? 1 : 0;
        // Start has run a single frame of 0.1 s, too short for a slide, so a book already at its
        // new x was put there by the deal.
        EXPECT_EQ(book->GetPosition().x, 100.0f * static_cast<float>(shelf.PlaceOf(book).second)) << "dealt at once";
    }
    EXPECT_GT(moved, 0) << "the homes were written before the deal";
    EXPECT_FALSE(shelf.m_Game->IsFinished());

    SMinigameWorld h;
    h.Hear(h.Make<CBookCaseMinigame>("Full"), {"OnFinished"});
    auto full = FindObjectNamed<CBookCaseMinigame>(*h.m_Hierarchy, "Full");
    for (int i = 0; i < 4; ++i)
    {
        auto book = h.Make<CMinigameObject>("F" + std::to_string(i), full);
        book->SetWidth(100.0f);
        // The remainder gives the column and the integer division the row: F3 is at (100, 100).
        // Four books fill the 2 x 2 board and leave no place to move to.
        book->SetPosition(vec2{100.0f * static_cast<float>(i % 2), 100.0f * static_cast<float>(i / 2)});
    }
    full->LaunchGame();
    EXPECT_EQ(FindObjectNamed<CMinigameObject>(*h.m_Hierarchy, "F3")->GetPosition().x, 100.0f);
    h->Update(0.1f);
    EXPECT_TRUE(full->IsFinished()) << "nothing could be dealt: solved on the first frame";

    SMinigameWorld empty;
    auto none = empty.Make<CBookCaseMinigame>("None");
    none->LaunchGame();
    EXPECT_TRUE(none->GetRows().empty());
    empty->Update(0.1f);
    EXPECT_TRUE(none->IsFinished()) << "a board without books builds nothing and counts as solved";
}

TEST(BookCase, TheKeyBookSlidesIntoLineWithItsShelfOverTwoSeconds)
{
    SBookCase shelf(1, 1);
    auto key = shelf.Book(0, 0);
    // The key is 15 off its shelf, less than the 20 that would start a new one, and with x 10 it
    // is still the leftmost book. It keeps place (0, 0) while having a way to slide.
    key->SetPosition(vec2{10.0f, 15.0f});
    key->Hide();
    shelf.m_Game->SetKeyObject(key);
    shelf.Start();
    EXPECT_TRUE(key->IsVisible());
    // With the frame in Start this makes 1.9 s, just short of the two seconds. The three frames
    // after it bring the total to 2.2 s.
    shelf.Frames(18);
    EXPECT_FALSE(shelf.m_Game->IsFinished()) << "moving, so not in place";
    shelf.Frames(3);
    EXPECT_NEAR(key->GetPosition().x, 0.0f, 1e-3f) << "the x of the book below it";
    EXPECT_NEAR(key->GetPosition().y, 0.0f, 1e-3f) << "the y of the book beside it";
    EXPECT_TRUE(shelf.m_Game->IsFinished());
}

TEST(BookCase, TheArrowPointsWhereTheBookWouldGoTurnedWithTheBook)
{
    SBookCase shelf(0, 1);
    auto arrowWidget = shelf.h.Make<CWidget>("Arrow");
    auto scenario = shelf.h.Make<CScenario>("ArrowPulse");
    auto track = shelf.h.Make<CTrack>("Track", scenario);
    // The game isn't handed the arrow itself. It finds the widget through the target of the
    // scenario's track, so the track needs its target before Start.
    track->SetTarget(arrowWidget->GetGuid());
    shelf.m_Game->SetArrowScenario(scenario);
    auto middle = shelf.Book(1, 1);
    middle->SetRotation(0.5f);
    shelf.Start();
    ASSERT_EQ(shelf.m_Game->GetArrow(), arrowWidget);
    EXPECT_FALSE(arrowWidget->IsVisible()) << "hidden until a book is hovered";
    // The point is near the book's right edge and is converted with the book's rotation. The right
    // is taken by B12, so the arrow has to show the fallback, up.
    shelf.m_Rig.MoveTo(middle->LocalToWorld(vec2{90.0f, 50.0f}, true));
    middle->FireMouseEnter(nullptr, vec2{});
    EXPECT_TRUE(arrowWidget->IsVisible());
    // Up is (0, -1), since y grows downwards. Its angle is about -1.571, and the book's own 0.5
    // turns it to -1.071.
    EXPECT_NEAR(arrowWidget->GetRotation(), std::atan2(-1.0f, 0.0f) + 0.5f, 1e-5f) << "up, the place free";
    // The arrow sits halfway between the book's centre (50, 50) and its top edge, a quarter of the
    // height above the centre, turned along with the book.
    const vec2 expected = middle->LocalToWorld(vec2{50.0f, 25.0f}, true);
    EXPECT_NEAR(arrowWidget->GetPositionAbsolute().x, expected.x, 1e-3f);
    EXPECT_NEAR(arrowWidget->GetPositionAbsolute().y, expected.y, 1e-3f);
    EXPECT_TRUE(scenario->IsPlaying());
    middle->FireMouseLeave(nullptr, vec2{});
    EXPECT_FALSE(arrowWidget->IsVisible());
    EXPECT_FALSE(shelf.m_Game->GetHoveredBlock());
}

TEST(BookCase, ASkipSlidesEveryBookHomeAndFinishesAsSkipped)
{
    SBookCase shelf(1, 1);
    NiloSrand(3);
    shelf.Start(true);
    shelf.m_Game->InvokeSkip();
    EXPECT_FALSE(shelf.m_Game->IsFinished()) << "the books slide home first";
    // The frames add up to 1.1 s, enough for the slides home to end and the finish to follow.
    shelf.Frames(11);
    EXPECT_TRUE(shelf.m_Game->IsFinished());
    EXPECT_TRUE(shelf.m_Game->WasSkipped());
    for (const auto& book : shelf.m_Books)
    {
        int32_t row = -1;
        int32_t column = -1;
        book->GetSavedIndex(row, column);
        EXPECT_NEAR(book->GetPosition().x, 100.0f * static_cast<float>(column), 1e-3f) << book->GetName();
        EXPECT_NEAR(book->GetPosition().y, 100.0f * static_cast<float>(row), 1e-3f) << book->GetName();
    }
}

TEST(BookCase, ASavedGameIsRebuiltFromTheHomesWithoutADealAndHomesOffTheBoardAreUnset)
{
    SBookCase shelf(1, 1);
    NiloSrand(5);
    shelf.Start(true);
    const std::vector<std::string> dealt = shelf.Layout();
    const std::string saved = SavedText(shelf.h);
    // Another seed is set before loading, so that a second deal would draw different numbers and
    // show up as a different layout.
    NiloSrand(11);
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CBookCaseMinigame>(*world->m_Hierarchy, "Shelf");
    ASSERT_TRUE(game);
    game->EnterLocation();
    game->LaunchGame();
    std::vector<std::string> loaded;
    for (const auto& row : game->GetRows())
    {
        for (const auto& block : row)
            loaded.push_back(block->GetBook() ? block->GetBook()->GetName() : "-");
    }
    EXPECT_EQ(loaded, dealt) << "no second deal";
    for (const auto& row : game->GetRows())
    {
        for (const auto& block : row)
        {
            if (!block->GetBook())
                continue;
            // The name carries the home as digits: B20 gives row 2 and column 0. This works
            // because with the hole at (1, 1) the constructor made each book's starting place its
            // home.
            const std::string& name = block->GetBook()->GetName();
            EXPECT_EQ(block->m_HomeRow, name[1] - '0') << name;
            EXPECT_EQ(block->m_HomeColumn, name[2] - '0') << name;
        }
    }

    // Rows and columns run from 0 to 2 here. The pairs try a row below and far above that range,
    // then a column just past each end of it.
    for (auto [x, y] : {std::pair{-1, 0}, {1000, 1}, {0, 3}, {2, -1}})
    {
        SBookCase damaged(2, 2);
        damaged.Book(0, 0)->SetSavedIndex(x, y);
        // The constructor gave the middle book the hole at (2, 2) as its home. Setting it back
        // leaves the damaged index as the one thing that could keep the board from being solved.
        damaged.Book(1, 1)->SetSavedIndex(1, 1);
        damaged.Start();
        int32_t row = 0;
        int32_t column = 0;
        auto block = damaged.m_Game->FindBlock(damaged.Book(0, 0), row, column);
        EXPECT_EQ(block->m_HomeRow, 0) << x << " " << y;
        EXPECT_EQ(block->m_HomeColumn, 0) << x << " " << y;
        damaged.Frames(1);
        EXPECT_TRUE(damaged.m_Game->IsFinished()) << "its own place counts as its home";
    }
}
} // namespace Tovra::Test
