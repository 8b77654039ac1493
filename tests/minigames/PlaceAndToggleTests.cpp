// The place-and-toggle board: a drop on an active field flips its row and column outwards to the edge or a
// missing field, passing pieces; lifting a piece flips them back; refused drops go to the starting position;
// the last piece finishes; the skip fills every field; a container's grid of pieces; the saved states, and
// damaged sizes and saved entries.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MinigamesPart2/CPlaceAndToggleMinigame.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// A board of fields 10 pixels square at the world's origin; pieces are its children, waiting at (-100, y).
struct SPlaceAndToggle
{
    // The fields are written and the pieces made as the board's children before OnLoad, so the
    // load finds the whole setup. A test that changes a setting afterwards has to load or start
    // the board again. The defaults give four columns and three rows with nothing missing, field
    // (0, 0) active and two pieces.
    explicit SPlaceAndToggle(const char* size = "4:3", std::vector<vec2> excluded = {},
                             std::vector<vec2> start = {{0, 0}}, int pieces = 2)
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"});
        EditFieldText(*m_Game, "Board Size", size);
        EditFieldText(*m_Game, "Field Size", "10:10");
        m_Game->SetExcludedFields(excluded);
        m_Game->SetStartFields(start);
        EditFieldText(*m_Game, "Active Field Texture", "on.png");
        EditFieldText(*m_Game, "Inactive Field Texture", "off.png");
        EditFieldText(*m_Game, "Element Texture", "fuse.png");
        EditFieldText(*m_Game, "Place Sound", "Place");
        EditFieldText(*m_Game, "Return Sound", "Return");
        for (int i = 0; i < pieces; ++i)
        {
            auto piece = h.Make<CPlaceAndToggleMinigameElement>("P" + std::to_string(i), m_Game);
            piece->SetPosition(vec2{-100.0f, 20.0f * static_cast<float>(i)});
            m_Pieces.push_back(piece);
        }
        m_Game->OnLoad();
    }
    void Start()
    {
        // What the launch itself writes to the journal is dropped, so later checks can compare the
        // complete list of sounds that a test's own drops cause.
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    // A drag of the piece onto the centre of field (x, y) (or any point given in the board's space).
    void Drop(size_t piece, const vec2& at)
    {
        // The drag begins exactly where the piece stands, so there is no distance between pointer
        // and piece to carry along. Since the board lies at the world's origin, a point in its own
        // space can serve as the absolute position of the pointer.
        SDragGestureEventInfo drag;
        drag.type = GESTURE_DRAG;
        drag.position = m_Pieces[piece]->GetPositionAbsolute();
        m_Pieces[piece]->DragStart(drag);
        drag.position = at;
        m_Pieces[piece]->DragUpdate(drag);
        m_Pieces[piece]->DragEnd(drag);
    }
    // Field (1, 0) is dropped on at (15, 5). The 10 has to match the "Field Size" the constructor
    // writes, or the drops land on other fields.
    void DropOn(size_t piece, int x, int y) { Drop(piece, vec2{10.0f * x + 5.0f, 10.0f * y + 5.0f}); }
    // States row by row, a space between rows: '.' missing, 'o' inactive, '+' active, '#' piece.
    std::string Board() const
    {
        std::string text;
        for (uint32_t y = 0; y < m_Game->Rows(); ++y)
        {
            if (y > 0)
                text += ' ';
            // The state is itself the index into the four characters: 0 missing, 1 inactive, 2
            // active, 3 piece. A new state above 3 needs a character here, or the index runs past
            // them.
            for (uint32_t x = 0; x < m_Game->Columns(); ++x)
                text += ".o+#"[m_Game->GetFieldState(x, y)];
        }
        return text;
    }

    // Members are initialised in the order they are declared, and the initialiser of m_Game calls
    // h, so h has to stay first. Destruction runs the other way round: the pieces and the game are
    // released before it.
    SMinigameWorld h;
    std::shared_ptr<CPlaceAndToggleMinigame> m_Game = h.Make<CPlaceAndToggleMinigame>("Board");
    std::vector<std::shared_ptr<CPlaceAndToggleMinigameElement>> m_Pieces;
};
} // namespace

TEST(PlaceAndToggle, TheStartLayoutMarksMissingAndActiveFieldsWithTheirImages)
{
    // The entry (2.9, 2.9) becomes field (2, 2), the dot in the last row. (1, 1) stands in both
    // lists and shows as '+', so being a start field outweighs being excluded.
    SPlaceAndToggle board("4:3", {{3.0f, 0.0f}, {1.0f, 1.0f}, {2.9f, 2.9f}, {-1.0f, 0.0f}, {9.0f, 9.0f}}, {{0.0f, 0.0f}, {1.0f, 1.0f}});
    board.Start();
    EXPECT_EQ(board.Board(), "+oo. o+oo oo.o") << "truncated entries; off-board ones ignored; both lists: active";
    ASSERT_NE(board.m_Game->GetFieldImage(0), nullptr);
    IGfxImage2D* first = board.m_Game->GetFieldImage(0)->AsImage2D();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTextureName(), "on.png");
    EXPECT_EQ(board.m_Game->GetFieldImage(1)->AsImage2D()->GetTextureName(), "off.png") << "x-major: (0, 1)";
    // Images are numbered column by column, x * rows + y. With three rows, image 1 is (0, 1) and
    // (3, 0) is image 9.
    EXPECT_FALSE(board.m_Game->GetFieldImage(3 * 3 + 0)->IsVisible()) << "(3, 0) is missing";
    EXPECT_EQ(board.m_Pieces[0]->GetTextureName(), "fuse.png");
    EXPECT_FLOAT_EQ(board.m_Pieces[0]->GetWidth(), 10.0f);
}

// A fresh game loads the board from its file with no saved states: until its first start no field has a
// state, and none of its images shows (one without a texture drew as a white square over the room).
TEST(PlaceAndToggle, ABoardNotYetStartedShowsNoFieldImages)
{
    SPlaceAndToggle board("3:2", {{0.0f, 1.0f}});
    // The constructor has already loaded the board once. Emptying the states and loading again
    // gives a board without states, and GetFieldState then answers 0 for its fields, which Board()
    // writes as dots.
    board.m_Game->SetGameState({});
    board.m_Game->OnLoad();
    ASSERT_EQ(board.Board(), "... ...");
    for (size_t index = 0; index < 6; ++index)
    {
        ASSERT_NE(board.m_Game->GetFieldImage(index), nullptr) << index;
        EXPECT_FALSE(board.m_Game->GetFieldImage(index)->IsVisible()) << index;
    }
    board.Start();
    EXPECT_EQ(board.Board(), "+oo .oo");
    EXPECT_TRUE(board.m_Game->GetFieldImage(0)->IsVisible());
    EXPECT_EQ(board.m_Game->GetFieldImage(0)->AsImage2D()->GetTextureName(), "on.png");
    EXPECT_FALSE(board.m_Game->GetFieldImage(1)->IsVisible()) << "(0, 1) is missing";
    // With two rows, image 2 is field (1, 0), since 1 * 2 + 0 = 2. It exists but is not a start
    // field, hence the inactive texture.
    EXPECT_TRUE(board.m_Game->GetFieldImage(2)->IsVisible());
    EXPECT_EQ(board.m_Game->GetFieldImage(2)->AsImage2D()->GetTextureName(), "off.png");
}

TEST(PlaceAndToggle, ADropFlipsItsLinesToTheEdgeOrAMissingFieldPassingPiecesAndALiftFlipsThemBack)
{
    SPlaceAndToggle board("5:3", {{3.0f, 1.0f}}, {{1.0f, 1.0f}, {4.0f, 1.0f}});
    board.Start();
    EXPECT_EQ(board.Board(), "ooooo o+o.+ ooooo");
    // Upwards and downwards (1, 0) and (1, 2) turn active, to the left (0, 1), to the right (2,
    // 1). The active (4, 1) keeps its state because it lies behind the gap.
    board.DropOn(0, 1, 1);
    EXPECT_EQ(board.Board(), "o+ooo +#+.+ o+ooo") << "row stops at the missing (3, 1)";
    EXPECT_EQ(board.m_Pieces[0]->GetPosition(), (vec2{15.0f, 15.0f})) << "on the field's centre";
    // Field (1, 0) can take this piece because the first drop turned it active. Going down, the
    // flip leaves the piece at (1, 1) alone and goes on to (1, 2), which turns from active back to
    // inactive.
    board.DropOn(1, 1, 0);
    EXPECT_EQ(board.Board(), "+#+++ +#+.+ ooooo") << "the column passes the piece at (1, 1)";
    const std::string placed = board.Board();
    // The lift flips (0, 1), (2, 1) and (1, 2) and leaves (1, 1) active, so the same field accepts
    // the piece again. The second drop flips the same three once more, and two flips cancel out.
    board.DropOn(0, 1, 1);
    EXPECT_EQ(board.Board(), placed) << "lifted and dropped back: the same board";
    // Both pieces stand on the board here, but empty fields are left. Having placed the available
    // pieces is therefore not enough to finish.
    EXPECT_FALSE(board.m_Game->IsFinished());
}

TEST(PlaceAndToggle, RefusedDropsReturnToTheStartingPositionAndLeaveTheLiftedFieldFree)
{
    struct SCase
    {
        const char* what;
        vec2 at;
    };
    // After both drops and the lift, (35, 25) lies on field (3, 2), which no flip has reached,
    // (35, 5) on the missing (3, 0), and (15, 15) on the field of the second piece. The last case
    // has coordinates that fit no integer type even after division by the field size.
    const SCase cases[] = {
        {"off the board", vec2{-30.0f, 5.0f}},  {"an inactive field", vec2{35.0f, 25.0f}},
        {"a missing field", vec2{35.0f, 5.0f}}, {"another piece", vec2{15.0f, 15.0f}},
        {"far away", vec2{1e30f, -1e30f}},
    };
    for (const SCase& row : cases)
    {
        SPlaceAndToggle board("4:3", {{3.0f, 0.0f}}, {{0.0f, 0.0f}, {1.0f, 1.0f}});
        board.Start();
        // Piece 1 goes first to occupy (1, 1) for the "another piece" case. Its flips run along
        // row 1 and column 1 and so leave (0, 0) active for piece 0.
        board.DropOn(1, 1, 1);
        board.DropOn(0, 0, 0);
        ASSERT_EQ(board.m_Game->GetFieldState(0, 0), CPlaceAndToggleMinigame::kHoldsPiece) << row.what;
        board.Drop(0, row.at);
        EXPECT_EQ(board.m_Pieces[0]->GetPosition(), (vec2{-100.0f, 0.0f})) << row.what;
        EXPECT_EQ(board.m_Game->GetFieldState(0, 0), CPlaceAndToggleMinigame::kActive) << row.what;
        // The whole list is compared, which also shows that lifting the piece plays neither of the
        // two sounds.
        EXPECT_EQ(JournalLines("sound"), (std::vector<std::string>{"sound Place", "sound Place", "sound Return"}))
            << row.what;
    }
}

TEST(PlaceAndToggle, TheLastPieceFinishesOnceAndDragsAfterDoNothing)
{
    // Two fields: a drop on the left one turns the right one active, and the second piece fills it.
    SPlaceAndToggle board("2:1", {}, {{0.0f, 0.0f}});
    board.Start();
    board.DropOn(0, 0, 0);
    EXPECT_EQ(board.Board(), "#+");
    EXPECT_FALSE(board.m_Game->IsFinished());
    board.DropOn(1, 1, 0);
    EXPECT_EQ(board.Board(), "##");
    EXPECT_TRUE(board.m_Game->IsFinished());
    EXPECT_FALSE(board.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    // The piece would leave the board if this drag were taken. It stays on (15, 5), the centre of
    // the field it filled.
    board.Drop(1, vec2{-50.0f, -50.0f});
    EXPECT_EQ(board.m_Pieces[1]->GetPosition(), (vec2{15.0f, 5.0f})) << "not running: no drag";
}

TEST(PlaceAndToggle, TheSkipFillsEveryExistingFieldEvenWithFewerPieces)
{
    // Five fields exist and there are two pieces, so after the skip three fields hold the piece
    // state with no piece object on them. Code that looks up a piece by a field's state can't rely
    // on finding one.
    SPlaceAndToggle board("3:2", {{1.0f, 0.0f}}, {{0.0f, 0.0f}}, 2);
    board.Start();
    board.DropOn(0, 0, 0);
    board.m_Game->InvokeSkip();
    EXPECT_EQ(board.Board(), "#.# ###");
    EXPECT_EQ(board.m_Pieces[0]->GetPosition(), (vec2{0.0f, 0.0f})) << "a field's corner, not its centre";
    // The pieces are handed out column by column, like the images: after (0, 0) comes (0, 1),
    // whose corner is (0, 10). In row order the second piece would have gone to (20, 0), past the
    // gap.
    EXPECT_EQ(board.m_Pieces[1]->GetPosition(), (vec2{0.0f, 10.0f}));
    EXPECT_TRUE(board.m_Game->IsFinished());
    EXPECT_TRUE(board.m_Game->WasSkipped());
}

TEST(PlaceAndToggle, TheResetRestoresTheStartLayoutWithoutMovingPieces)
{
    SPlaceAndToggle board;
    board.Start();
    board.DropOn(0, 0, 0);
    // The states and the pieces part here: field (0, 0) is active and free again while the piece
    // still stands on its centre.
    board.m_Game->ResetGame();
    EXPECT_EQ(board.Board(), "+ooo oooo oooo");
    EXPECT_EQ(board.m_Pieces[0]->GetPosition(), (vec2{5.0f, 5.0f}));
}

TEST(PlaceAndToggle, AContainerMakesItsGridOfPiecesOnceBesideItself)
{
    // The fixture makes no pieces of its own, so the names and the count below belong to the
    // container alone. It is added after the board's load and creates its pieces once the game
    // starts.
    SPlaceAndToggle board("2:1", {}, {{0.0f, 0.0f}}, 0);
    auto container = board.h.Make<CPlaceAndToggleMinigameElContainer>("Rack", board.m_Game);
    container->SetPosition(vec2{100.0f, 50.0f});
    EditFieldText(*container, "Rows", "1");
    EditFieldText(*container, "Columns", "2");
    board.Start();
    // Pausing and launching again goes through the start path a second time, where a careless
    // container would add another two pieces.
    board.m_Game->PauseGame();
    board.m_Game->LaunchGame();
    ASSERT_EQ(container->GetCreatedCount(), 2u);
    EXPECT_FALSE(FindObjectNamed<CPlaceAndToggleMinigameElement>(*board.h.m_Hierarchy, "Minigame_Element_2"))
        << "a resumed run makes no second set";
    auto second = FindObjectNamed<CPlaceAndToggleMinigameElement>(*board.h.m_Hierarchy, "Minigame_Element_1");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetParent(), board.m_Game) << "made beside the container";
    EXPECT_EQ(second->GetTextureName(), "fuse.png");
    // The container stands at (100, 50). The second column adds one field width, 10, and the
    // centre half a field both ways: 100 + 10 + 5 = 115 and 50 + 5 = 55.
    EXPECT_EQ(second->GetPosition(), (vec2{115.0f, 55.0f})) << "its centre: a field right of the container";
    // DropOn finds pieces by their place in m_Pieces, so the container's two are entered in the
    // order of their numbers.
    board.m_Pieces.push_back(FindObjectNamed<CPlaceAndToggleMinigameElement>(*board.h.m_Hierarchy, "Minigame_Element_0"));
    board.m_Pieces.push_back(second);
    board.DropOn(0, 0, 0);
    board.DropOn(1, 1, 0);
    EXPECT_TRUE(board.m_Game->IsFinished());
}

TEST(PlaceAndToggle, ASavedBoardReloadsItsStatesAndPiecesAndPlaysOn)
{
    // The text outlives the first board, which is destroyed at the end of the block. What the
    // second world holds can then come from the text alone.
    std::string saved;
    {
        SPlaceAndToggle board("2:1", {}, {{0.0f, 0.0f}});
        board.Start();
        board.DropOn(0, 0, 0);
        saved = SavedText(board.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CPlaceAndToggleMinigame>(*world->m_Hierarchy, "Board");
    auto piece = FindObjectNamed<CPlaceAndToggleMinigameElement>(*world->m_Hierarchy, "P1");
    ASSERT_TRUE(game && piece);
    EXPECT_EQ(game->GetGameState(), (std::vector<int32_t>{3, 2}));
    game->EnterLocation();
    game->LaunchGame();
    // Had the launch laid out the start again, this field would be 2, active, instead of 3.
    EXPECT_EQ(game->GetFieldState(0, 0), 3) << "a resumed run keeps its board";
    // The drag starts from an event left at its defaults and not at the piece. The drop still
    // counts for (1, 0), the field under the last reported point.
    SDragGestureEventInfo drag;
    piece->DragStart(drag);
    drag.position = vec2{15.0f, 5.0f};
    piece->DragUpdate(drag);
    piece->DragEnd(drag);
    EXPECT_TRUE(game->IsFinished());
}

TEST(PlaceAndToggle, DamagedSizesAndSavedEntriesBuildASafeBoard)
{
    struct SCase
    {
        const char* size;
        std::vector<int32_t> gameState;
        uint32_t columns;
        uint32_t rows;
        const char* board;
        int errors;
    };
    // The unknown states 7 and -1 cost one field each, while a list of three entries for two
    // fields is dropped as a whole. A count that is no usable number becomes 0 on its own, so
    // "nan:3" keeps three rows and reads as two spaces. A board that is too large loses both
    // counts and logs one error.
    const SCase cases[] = {
        {"2:1", {3, 7}, 2, 1, "#.", 0},   {"2:1", {-1, 2}, 2, 1, ".+", 0},   {"nan:3", {}, 0, 3, "  ", 0},
        {"-2:3", {}, 0, 3, "  ", 0},      {"inf:1", {}, 0, 1, "", 0},        {"300:300", {}, 0, 0, "", 1},
        {"1e30:1e30", {}, 0, 0, "", 1},   {"2:1", {1, 1, 1}, 2, 1, "..", 0},
    };
    for (const SCase& row : cases)
    {
        SMinigameWorld h;
        auto game = h.Make<CPlaceAndToggleMinigame>("Board");
        EditFieldText(*game, "Board Size", row.size);
        // Size and states have to be in place before OnLoad, which builds the fields from them.
        // The log is captured just before the load, so earlier messages don't count.
        game->SetGameState(row.gameState);
        CCapturedLog log;
        game->OnLoad();
        EXPECT_EQ(game->Columns(), row.columns) << row.size << " " << row.gameState.size();
        EXPECT_EQ(game->Rows(), row.rows) << row.size << " " << row.gameState.size();
        std::string text;
        for (uint32_t y = 0; y < game->Rows(); ++y)
        {
            if (y > 0)
                text += ' ';
            for (uint32_t x = 0; x < game->Columns(); ++x)
                text += ".o+#"[game->GetFieldState(x, y)];
        }
        EXPECT_EQ(text, row.board) << row.size << " " << row.gameState.size();
        EXPECT_EQ(log.Count("Place and toggle board too large in Board"), row.errors) << row.size;
        // The column is larger than a signed 32-bit number can hold, so it would turn negative if
        // it were converted before the bounds check.
        EXPECT_EQ(game->GetFieldState(4000000000u, 0), 0);
    }
    SPlaceAndToggle flat("2:2", {}, {{0.0f, 0.0f}});
    // The size is taken away after the load, so the start has to work with it. Field (0, 0) is
    // active in the layout, yet without an area it contains not even its own corner, and the drop
    // goes back.
    EditFieldText(*flat.m_Game, "Field Size", "0:0");
    flat.Start();
    EXPECT_FALSE(flat.m_Game->IsActiveFieldAt(vec2{0.0f, 0.0f})) << "fields of no size hold no point";
    flat.DropOn(0, 0, 0);
    EXPECT_EQ(flat.m_Pieces[0]->GetPosition(), (vec2{-100.0f, 0.0f}));
}
} // namespace Tovra::Test
