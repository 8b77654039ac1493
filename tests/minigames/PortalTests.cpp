// The portal: scripted texts turn a grid row or column by one cell (any direction counts as one step, lines
// off the grid and negative ones move nothing), the crossing line follows with "Auto Feedback", animated
// moves slide with one reused fake piece; the finish (at once without animation, only after a move with
// it), the halves two-sided pieces show, a saved board that reloads unchanged, the reset, damaged sizes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Minigames/MinigamesPart2/CPortalMinigame.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// A 4 x 3 grid of 100-pixel cells, twelve textures t0 ... t11; Lay puts a known picture on it.
struct SPortal
{
    explicit SPortal(bool animated = false, bool feedback = false,
                     const std::vector<std::string>& required = {"0:0:0"})
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"});
        // The counts of columns and rows are left at the class's own values, four and three. Cells
        // are therefore 400 / 4 by 300 / 3 pixels, and the loops below rely on the same counts.
        m_Game->SetWidth(400.0f);
        m_Game->SetHeight(300.0f);
        std::vector<std::string> textures;
        for (int i = 0; i < 12; ++i)
            textures.push_back("t" + std::to_string(i) + ".png");
        m_Game->SetTextures(textures);
        m_Game->SetMoveAnimation(animated);
        m_Game->SetAutoFeedback(feedback);
        m_Game->SetRequiredPositions(required);
        // The load deals the textures at random, so the seed has to be set before it to give the
        // same board in each run.
        NiloSrand(7);
        m_Game->OnLoad();
    }
    // Types row by row; each piece also takes its texture.
    void Lay(const std::vector<int>& types)
    {
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
            {
                // The piece is used without a check, so the board must have its twelve pieces when
                // Lay is called. Only type and texture change; the pieces stay where they are.
                // Laid before the launch, the picture also becomes the layout that a reset
                // restores.
                std::shared_ptr<CPortalPiece> piece = m_Game->FindPiece(x, y);
                piece->SetType(types[static_cast<size_t>(y * 4 + x)]);
                piece->SetTexture("t" + std::to_string(piece->GetType()) + ".png");
            }
    }
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    void Frames(int count, float seconds = 0.1f)
    {
        // Queued moves are carried out by updates and not by the command itself. Without animation
        // one update does one move.
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // The types by grid numbers, row by row, a space between rows; "?" for a cell without its piece or
    // with one that does not stand on it.
    std::string Board() const
    {
        std::string text;
        for (int y = 0; y < 3; ++y)
        {
            if (y > 0)
                text += ' ';
            for (int x = 0; x < 4; ++x)
            {
                std::shared_ptr<CPortalPiece> piece = m_Game->FindPiece(x, y);
                // Grid numbers change as soon as a move begins, while the position follows later.
                // Comparing both makes a line that is still sliding read as "?", so a full row of
                // letters also proves that the pieces have arrived.
                const bool placed = piece && piece->GetPosition() == m_Game->CellPosition(x, y);
                text += placed ? std::string(1, static_cast<char>('a' + piece->GetType())) : "?";
            }
        }
        return text;
    }

    SMinigameWorld h;
    std::shared_ptr<CPortalMinigame> m_Game = h.Make<CPortalMinigame>("Portal");
};

const std::vector<int> kPicture = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr const char* kPictureBoard = "abcd efgh ijkl";
} // namespace

TEST(Portal, BuildsEveryCellOnceWithEachTextureAndNoFake)
{
    SPortal portal;
    ASSERT_EQ(portal.m_Game->GetPieces().size(), 12u);
    EXPECT_TRUE(portal.m_Game->GetSparePieces().empty()) << "no fake before an animated move";
    std::vector<int> seen(12, 0);
    for (const std::shared_ptr<CPortalPiece>& piece : portal.m_Game->GetPieces())
    {
        ++seen[static_cast<size_t>(piece->GetType())];
        EXPECT_EQ(piece->GetTextureName(), "t" + std::to_string(piece->GetType()) + ".png");
        // The space of 2 pixels is split evenly around the piece, 1 on either side. The piece at
        // (3, 2) thus stands at (301, 201).
        EXPECT_EQ(piece->GetPosition(), (vec2{100.0f * piece->GetGridX() + 1.0f, 100.0f * piece->GetGridY() + 1.0f}));
        EXPECT_FLOAT_EQ(piece->GetWidth(), 98.0f) << "a cell less the space";
        EXPECT_TRUE(piece->IsNoInput());
    }
    EXPECT_EQ(seen, std::vector<int>(12, 1)) << "twelve textures on twelve cells: each once";
}

TEST(Portal, AScriptedTextTurnsOneLineByOneCell)
{
    struct SCase
    {
        const char* text;
        const char* board;
    };
    // A positive number turns a row to the right, so "efgh" becomes "hefg", and a column
    // downwards, so c, g, k becomes k, c, g. Only the sign counts: 5 is one step right and -7 one
    // step left. A zero, a line outside the three rows or four columns, an unknown letter, and a
    // missing or unreadable number leave the picture alone.
    const SCase cases[] = {
        {"h:1:1", "abcd hefg ijkl"},   {"h:1:5", "abcd hefg ijkl"},   {"h:1:-7", "abcd fghe ijkl"},
        {"v:2:1", "abkd efch ijgl"},   {"v:0:-1", "ebcd ifgh ajkl"},  {"h:0:0", kPictureBoard},
        {"h:-1:1", kPictureBoard},     {"v:-1:1", kPictureBoard},     {"h:3:1", kPictureBoard},
        {"v:4:1", kPictureBoard},      {"x:1:1", kPictureBoard},      {"h:1", kPictureBoard},
        {"h:one:1", kPictureBoard},    {"h:1:x", kPictureBoard},      {"", kPictureBoard},
    };
    for (const SCase& row : cases)
    {
        SPortal portal;
        portal.Lay(kPicture);
        portal.Start();
        portal.m_Game->ReceiveCustomValue(row.text);
        // The move is done in the first update. The second one would show a move that is repeated
        // or left in the queue.
        portal.Frames(2);
        EXPECT_EQ(portal.Board(), row.board) << row.text;
        EXPECT_TRUE(portal.m_Game->GetSparePieces().empty()) << row.text;
    }
}

TEST(Portal, AutoFeedbackTurnsTheCrossingLineAfterAndCommandsBeforeTheStartDoNothing)
{
    SPortal portal(false, true);
    portal.Lay(kPicture);
    portal.m_Game->ReceiveCustomValue("h:1:1");
    // These updates give an early command the chance to take effect late. The same command is sent
    // again after the start, where it does count.
    portal.Frames(2);
    EXPECT_EQ(portal.Board(), kPictureBoard) << "not running: ignored";
    portal.Start();
    portal.m_Game->ReceiveCustomValue("h:1:1");
    // One command puts two moves in the queue, the row and the column with the same number.
    EXPECT_EQ(portal.m_Game->GetQueuedMoveCount(), 2u);
    portal.Frames(1);
    EXPECT_EQ(portal.Board(), "abcd hefg ijkl") << "the row first";
    portal.Frames(1);
    // The column turns what the row left behind. Column 1 then reads b, e, j, and one step down
    // makes it j, b, e.
    EXPECT_EQ(portal.Board(), "ajcd hbfg iekl") << "then column 1 the same way";
}

TEST(Portal, AnAnimatedMoveSlidesTheLineWithOneReusedFakeAndRefusesCommandsMeanwhile)
{
    SPortal portal(true);
    portal.Lay(kPicture);
    portal.Start();
    portal.m_Game->ReceiveCustomValue("h:0:1");
    // One update is enough to begin the move. The pieces already carry their new grid numbers,
    // although they have hardly left their old places.
    portal.Frames(1);
    ASSERT_EQ(portal.m_Game->GetSparePieces().size(), 1u);
    const std::shared_ptr<CPortalPiece> fake = portal.m_Game->GetSparePieces().front();
    EXPECT_TRUE(fake->IsFake());
    EXPECT_EQ(fake->GetType(), 3) << "a copy of the piece that wrapped round";
    EXPECT_EQ(fake->GetGridX(), 4) << "it leaves past the end";
    const std::shared_ptr<CPortalPiece> wrapped = portal.m_Game->FindPiece(0, 0);
    EXPECT_EQ(wrapped->GetType(), 3);
    // The place of column 0 is x = 1, so anything smaller means that the piece is still on its way
    // in from the left.
    EXPECT_LT(wrapped->GetPosition().x, 1.0f) << "comes in from outside the grid";
    EXPECT_TRUE(wrapped->IsMoving());
    portal.m_Game->ReceiveCustomValue("h:2:1");
    portal.Frames(1);
    EXPECT_TRUE(fake->IsVisible()) << "shown while it slides";
    EXPECT_EQ(portal.m_Game->GetQueuedMoveCount(), 0u) << "refused while pieces move";
    // Together with the two updates before, this makes 0.8 seconds, enough for the slide to end.
    // The last row must still read "ijkl", since the refused command is dropped and not kept for
    // later.
    portal.Frames(6);
    EXPECT_EQ(portal.Board(), "dabc efgh ijkl");
    EXPECT_FALSE(fake->IsVisible());
    // Column 1 reads a, f, j after the first move, and one step up makes it f, j, a. That the
    // command is taken at all shows that the board accepts moves again once the slide is over.
    portal.m_Game->ReceiveCustomValue("v:1:-1");
    portal.Frames(8);
    EXPECT_EQ(portal.Board(), "dfbc ejgh iakl");
    EXPECT_EQ(portal.m_Game->GetSparePieces().size(), 1u) << "the fake is reused";
}

TEST(Portal, ASolvedStartFinishesAtOnceWithoutAnimationAndOnlyAfterAMoveWithIt)
{
    {
        // An entry gives column, row and type, so "3:2:11" asks for type 11 in the last cell. The
        // unreadable "1:1:bad" doesn't hold up the finish.
        SPortal portal(false, false, {"0:0:0", "3:2:11", "1:1:bad"});
        portal.Lay(kPicture);
        portal.Start();
        portal.Frames(1);
        EXPECT_TRUE(portal.m_Game->IsFinished());
        EXPECT_TRUE(portal.m_Game->IsMarkedFinished());
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    }
    SPortal portal(true, false, {"0:0:0", "3:2:11"});
    portal.Lay(kPicture);
    portal.Start();
    portal.Frames(5);
    EXPECT_FALSE(portal.m_Game->IsFinished()) << "with animation a solved start waits for a move";
    // Row 1 contains neither of the required cells, so the board is solved before, during and
    // after this move. What the checks below see is purely when the finish is allowed.
    portal.m_Game->ReceiveCustomValue("h:1:1");
    portal.Frames(3);
    EXPECT_FALSE(portal.m_Game->IsFinished()) << "not while the row slides";
    portal.Frames(5);
    EXPECT_TRUE(portal.m_Game->IsFinished());
    EXPECT_FALSE(portal.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    portal.m_Game->ReceiveCustomValue("h:0:1");
    EXPECT_EQ(portal.m_Game->GetQueuedMoveCount(), 0u) << "finished: no more moves";
}

TEST(Portal, TwoSidedPiecesOnRequiredCellsShowTheRightHalfAndAMovingOneTheLeft)
{
    SPortal portal(true, false, {"1:0:0"});
    portal.Lay(kPicture);
    portal.Start();
    portal.Frames(1);
    const std::shared_ptr<CPortalPiece> onCell = portal.m_Game->FindPiece(1, 0);
    // The cell asks for type 0 and holds type 1. The right half thus depends on the cell being a
    // required one and not on the piece being the correct one.
    EXPECT_EQ(onCell->GetShownArea(), (rect{0.5f, 0.0f, 1.0f, 1.0f})) << "a required cell: right half";
    EXPECT_EQ(portal.m_Game->FindPiece(2, 0)->GetShownArea(), (rect{0.0f, 0.0f, 0.5f, 1.0f}));
    // The row turns to "dabc", which brings type 0 to (1, 0) and solves the board. The piece that
    // stood there slides on to (2, 0) and so loses the right half.
    portal.m_Game->ReceiveCustomValue("h:0:1");
    portal.Frames(1);
    EXPECT_EQ(onCell->GetShownArea(), (rect{0.0f, 0.0f, 0.5f, 1.0f})) << "moving: left half again";
    portal.Frames(8);
    EXPECT_EQ(portal.m_Game->FindPiece(1, 0)->GetType(), 0);
    EXPECT_TRUE(portal.m_Game->IsFinished());
    EXPECT_EQ(portal.m_Game->FindPiece(1, 0)->GetShownArea(), (rect{0.5f, 0.0f, 1.0f, 1.0f}));

    SPortal flat;
    EditFieldText(*flat.m_Game, "Two sided pieces", "0");
    flat.m_Game->OnLoad();
    // No update runs on this board, so the check that chooses the halves is called directly. Cell
    // (0, 0) is the fixture's required cell and would show a half if the pieces had two sides.
    flat.m_Game->CheckRequiredPositions();
    EXPECT_EQ(flat.m_Game->FindPiece(0, 0)->GetShownArea(), (rect{0.0f, 0.0f, 1.0f, 1.0f}));
}

TEST(Portal, TheResetRestoresTheStartOfTheRunAndASavedBoardReloadsUnchanged)
{
    std::string saved;
    {
        // Type 5 starts at (1, 1), and turns of column 0 cannot bring it to (0, 0). The game
        // therefore stays unfinished and goes on accepting commands for the whole test.
        SPortal portal(false, false, {"0:0:5"});
        portal.Lay(kPicture);
        portal.Start();
        ASSERT_EQ(portal.m_Game->GetStartLayout().size(), 12u);
        portal.m_Game->ReceiveCustomValue("v:0:1");
        portal.Frames(2);
        ASSERT_EQ(portal.Board(), "ibcd afgh ejkl");
        CCapturedLog log;
        portal.m_Game->ResetGame();
        EXPECT_EQ(portal.Board(), kPictureBoard) << "the layout of the start of this run";
        EXPECT_EQ(portal.m_Game->FindPiece(0, 0)->GetTextureName(), "t0.png");
        EXPECT_EQ(log.CountLine("Reset finished !"), 1);
        // The column is turned again so that the saved board differs from the start layout. A
        // reload that dealt anew or went back to the start would not give the expected row of
        // types.
        portal.m_Game->ReceiveCustomValue("v:0:1");
        portal.Frames(2);
        saved = SavedText(portal.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CPortalMinigame>(*world->m_Hierarchy, "Portal");
    ASSERT_TRUE(game);
    ASSERT_EQ(game->GetPieces().size(), 12u) << "the saved pieces collected, none made";
    std::string types;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            types += static_cast<char>('a' + game->FindPiece(x, y)->GetType());
    EXPECT_EQ(types, "ibcdafghejkl");
    EXPECT_TRUE(game->GetSparePieces().empty());
    game->EnterLocation();
    game->LaunchGame();
    game->ReceiveCustomValue("h:0:1");
    world->m_Hierarchy->Update(0.1f);
    // Row 0 was loaded as types 8, 1, 2, 3. One step to the right brings 3 to the front and moves
    // 8 to column 1.
    EXPECT_EQ(game->FindPiece(0, 0)->GetType(), 3) << "played on after the load";
    EXPECT_EQ(game->FindPiece(1, 0)->GetType(), 8);
}

TEST(Portal, DamagedSizesBuildNothingOrAPlayableBoard)
{
    struct SCase
    {
        const char* columns;
        const char* rows;
        size_t pieces;
        int errors;
    };
    // Counts of zero or less give an empty board without a message. The largest pair has a product
    // far beyond 32 bits and is refused with one error. A single cell is still a board, whose
    // lines turn onto themselves.
    const SCase cases[] = {
        {"0", "3", 0, 0}, {"-1", "3", 0, 0}, {"4", "-5", 0, 0}, {"2147483647", "2147483647", 0, 1}, {"1", "1", 1, 0},
    };
    for (const SCase& row : cases)
    {
        SPortal portal;
        EditFieldText(*portal.m_Game, "Horizontal Pieces", row.columns);
        EditFieldText(*portal.m_Game, "Vertical Pieces", row.rows);
        CCapturedLog log;
        // The fixture has already built twelve pieces at this point. The second load has to bring
        // the board to the new size, including removing what no longer fits.
        portal.m_Game->OnLoad();
        EXPECT_EQ(portal.m_Game->GetPieces().size(), row.pieces) << row.columns << " x " << row.rows;
        EXPECT_EQ(log.CountLetter('e'), row.errors) << row.columns << " x " << row.rows;
        // Start, moves, reset and skip are run on the empty boards as well, so none of them may
        // count on a first piece or divide by the number of rows or columns.
        portal.Start();
        portal.m_Game->ReceiveCustomValue("h:0:1");
        portal.m_Game->ReceiveCustomValue("v:0:-1");
        portal.Frames(3);
        portal.m_Game->ResetGame();
        portal.m_Game->InvokeSkip();
        EXPECT_TRUE(portal.m_Game->IsFinished()) << row.columns << " x " << row.rows;
    }
    SPortal flat;
    flat.m_Game->SetWidth(0.0f);
    EditFieldText(*flat.m_Game, "Space", "2");
    flat.Start();
    flat.m_Game->ReceiveCustomValue("v:1:1");
    flat.Frames(2);
    EXPECT_EQ(flat.m_Game->FindPieceByGridPosition(0, 0), nullptr) << "cells of no width hold nothing";
}
} // namespace Tovra::Test

namespace Tovra::Test
{
// A board laid out in the document, as a room's designer writes it: its pieces carry no "No Input" of their
// own. Collected at the load they still leave the press to the portal; before, the hit test stopped on the
// piece under the pointer and the click never reached the board.
TEST(Portal, ABoardLaidOutInTheDocumentLeavesEveryPressToTheBoard)
{
    SPortal portal;
    portal.Lay({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    // Pieces made by the portal have the flag set, so it is cleared here to match pieces that come
    // from a document. The load below has to set it again on the pieces it collects.
    for (const std::shared_ptr<CPortalPiece>& piece : portal.m_Game->GetPieces())
        piece->SetNoInput(false);
    portal.m_Game->OnLoad();
    ASSERT_EQ(portal.m_Game->GetPieces().size(), 12u) << "the laid-out board is kept, not dealt again";
    EXPECT_EQ(portal.Board(), "abcd efgh ijkl");
    portal.Start();
    for (const std::shared_ptr<CPortalPiece>& piece : portal.m_Game->GetPieces())
    {
        // The piece's position is its corner, so half its size leads to the middle: for the first
        // cell 1 + 49 = 50. A press there lies on the piece and on the portal, and the search from
        // the root must answer with the portal.
        const vec2 middle = piece->GetPositionAbsolute() + vec2{piece->GetWidth(), piece->GetHeight()} * 0.5f;
        bool hit = false;
        std::shared_ptr<CHierarchyObject> found = portal.h->GetRoot()->HitTestChildren(middle, false, hit);
        EXPECT_TRUE(hit && found == portal.m_Game) << piece->GetGridX() << ", " << piece->GetGridY();
        EXPECT_TRUE(piece->IsNoInput()) << piece->GetGridX() << ", " << piece->GetGridY();
    }
}
} // namespace Tovra::Test
