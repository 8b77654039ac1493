// The maze of arrows: the board text (its padding, the start, finish and key cells, the cell geometry, the
// corner pieces, a board too large), the arrows a click lays and turns, and the run (the start's arrow, a
// bad move, the way back at double pace, what a failed run clears and brings back, a key met twice, a finish
// with a key missing, leaving mid-run).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Source/Minigames/Maze/CMazeMinigame.h"
#include "core/Source/Widgets/CPanel.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// A maze of 400 x 400 at the origin with a character, arrow and key patterns, sounds named after their
// fields, and its events heard.
struct SMaze
{
    explicit SMaze(const std::string& board)
    {
        // With a board of 400 x 400 the cell sizes come out round: four columns give cells 100
        // wide, two give 200.
        m_Game->SetWidth(400.0f);
        m_Game->SetHeight(400.0f);
        m_Game->SetBoard(board);
        m_Character->SetWidth(10.0f);
        m_Character->SetHeight(10.0f);
        m_Game->SetCharacter(m_Character);
        for (const auto& pattern : {m_Arrow, m_Key})
            pattern->SetVisible(false);
        m_Game->SetArrowPattern(m_Arrow);
        m_Game->SetKeyPattern(m_Key);
        for (const char* field : {"Bad move sound", "Arrow placed sound", "Arrow rotated sound", "Key spawn sound",
                                  "Key collected sound", "Arrow collected sound"})
        {
            const std::string name(field);
            // Each sound is named after its field with the last six characters, " sound", cut off.
            // "Bad move sound" has 14 characters and leaves the first 8, so its journal line reads
            // "play Bad move".
            m_Game->GetTypeInfo()->FindField(name)->SetFromString(m_Game.get(), name.substr(0, name.size() - 6).c_str(),
                                                                   0);
        }
        h.HearLists(m_Game, {CMazeMinigame::kMoveRightEvent, CMazeMinigame::kMoveDownEvent,
                             CMazeMinigame::kMoveLeftEvent, CMazeMinigame::kMoveUpEvent, CMazeMinigame::kStopEvent,
                             CMazeMinigame::kStartMoveEvent, CMazeMinigame::kReturnEvent, "OnFinished"});
    }
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    // The cell's centre in absolute coordinates, as a click on the board reports it.
    void Click(int32_t column, int32_t row, int times = 1)
    {
        // The cell centres depend on the parsed grid, so the board has to be read before this,
        // which Start sees to. On a cell that takes arrows the first click lays one and each
        // further click turns it.
        for (int i = 0; i < times; ++i)
            m_Game->BoardPressed(m_Game->GetCellCenter(column, row));
    }
    void Frames(int count, float seconds = 0.01f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // Frames until the journal has the line, at most the count; the frames it took, or -1.
    int FramesUntil(const std::string& line, int most = 400, float seconds = 0.01f)
    {
        // The whole journal is searched after each frame, not just the new entries. A line that
        // was already there gives 1 at once, so clear the journal first or wait for a line not yet
        // written. The default bound is 400 frames of 0.01 s, or 4 s of play.
        for (int i = 1; i <= most; ++i)
        {
            h->Update(seconds);
            for (const std::string& entry : MinigameJournal())
            {
                if (entry == line)
                    return i;
            }
        }
        return -1;
    }
    // Counts the cells whose weak pointer still leads to an arrow. An arrow is gone for this count
    // only when nothing owns it any more, so a test that held one by a shared pointer would keep
    // it counted.
    int ArrowCount() const
    {
        int count = 0;
        for (int32_t r = 0; r < m_Game->GetRowCount(); ++r)
        {
            for (int32_t c = 0; c < m_Game->GetColumnCount(); ++c)
                count += m_Game->GetBlock(c, r)->m_ArrowObject.expired() ? 0 : 1;
        }
        return count;
    }
    std::vector<std::string> Moves() const
    {
        std::vector<std::string> moves;
        // The lines share this beginning and differ in the direction, so cutting it off leaves
        // "Right", "Down", "Left" or "Up". The start, stop and return events do not begin this way
        // and stay out of the list.
        for (const std::string& line : JournalLines("actions OnCharacterMove"))
            moves.push_back(line.substr(std::string("actions OnCharacterMove").size()));
        return moves;
    }

    SMinigameWorld h;
    SJournalSoundScope m_Sounds;
    std::shared_ptr<CMazeMinigame> m_Game = h.Make<CMazeMinigame>("Maze");
    std::shared_ptr<CPanel> m_Character = h.Make<CPanel>("Character", m_Game);
    std::shared_ptr<CPanel> m_Arrow = h.Make<CPanel>("ArrowPattern");
    std::shared_ptr<CPanel> m_Key = h.Make<CPanel>("KeyPattern");
};

// Writes one character a cell and '|' between rows. Wall is tested before key and key before
// finish; a start cell has no letter and shows as '0', which is why the tests check the start
// separately.
std::string MazeCellKinds(const CMazeMinigame& game)
{
    std::string text;
    for (int32_t r = 0; r < game.GetRowCount(); ++r)
    {
        if (r > 0)
            text += '|';
        for (int32_t c = 0; c < game.GetColumnCount(); ++c)
        {
            const auto block = game.GetBlock(c, r);
            text += block->m_Wall ? '1' : block->m_KeyCell ? 'k' : block->m_Finish ? 'f' : '0';
        }
    }
    return text;
}
} // namespace

TEST(MazeBoard, TheTextBecomesAnEvenGridOpenAtTopAndBottom)
{
    struct SCase
    {
        const char* board;
        const char* cells;
        int32_t startColumn;
        int32_t startRow;
    };
    // A row break is the two characters backslash and n; a real newline is skipped. An open row
    // goes above and below, and both counts are padded to even. "1k\\nc0f" is 3 wide and 2 high,
    // so it becomes 4 x 4 with its start in row 2. 'x' and 'X' are walls like '1', other
    // characters such as '.' and the space are open, and of two 'c' the last is the start: column
    // 2 in "c.c X".
    const SCase cases[] = {
        {"", "00|00|00|00", -1, -1},
        {"1k\\nc0f", "0000|1k00|00f0|0000", 0, 2},
        {"c\\n0000", "0000|0000|0000|0000", 0, 1},
        {"c0\nx1", "0000|0011|0000|0000", 0, 1},
        {"c.c X", "000000|000010|000000|000000", 2, 1},
    };
    for (const SCase& c : cases)
    {
        SMaze maze(c.board);
        maze.m_Game->ParseBoard();
        EXPECT_EQ(MazeCellKinds(*maze.m_Game), c.cells) << "board " << c.board;
        const auto& start = maze.m_Game->GetCurrentBlock();
        // A board without a start has no current block, and -1 stands for that in the table.
        EXPECT_EQ(start ? start->m_Column : -1, c.startColumn) << "board " << c.board;
        EXPECT_EQ(start ? start->m_Row : -1, c.startRow) << "board " << c.board;
    }
}

TEST(MazeBoard, CellsAreMeasuredFromTheBoardAndTheCharacterStandsAtThreeQuarters)
{
    // The first board has 2 columns and the second 4, so the measurements below also show that a
    // new parse replaces the old cell size of 200 with 100.
    SMaze maze("c");
    maze.m_Game->ParseBoard();
    ASSERT_EQ(maze.m_Game->GetColumnCount(), 2);
    maze.m_Game->SetWidth(400.0f);
    maze.m_Game->SetBoard("c\\n0000");
    maze.m_Game->ParseBoard();
    ASSERT_EQ(maze.m_Game->GetColumnCount(), 4);
    // The point called the centre lies three quarters into the cell: column 1 begins at 100, and
    // 0.75 of 100 more gives 175. The start in column 0, row 1 gives 75 and 175 in the same way.
    EXPECT_EQ(maze.m_Game->GetCellCenter(1, 0).x, 175.0f);
    EXPECT_EQ(maze.m_Game->GetCellOrigin(1, 2), (vec2{100.0f, 200.0f}));
    EXPECT_EQ(maze.m_Character->GetPosition(), (vec2{75.0f, 175.0f})) << "on the start cell's centre";
    // Cells outside the grid are answered with null, so neighbour checks can ask for them without
    // testing the range first.
    EXPECT_EQ(maze.m_Game->GetBlock(-1, 0), nullptr);
    EXPECT_EQ(maze.m_Game->GetBlock(4, 0), nullptr);
    EXPECT_EQ(maze.m_Game->CountKeyCells(), 0);
}

TEST(MazeBoard, EachPieceDrawsTwoByTwoCellsByTheirWalls)
{
    SMaze maze("");
    std::vector<std::string> textures;
    // Four cells that are each wall or open make 16 combinations, so a full set has 16 textures,
    // numbered 0 to 15.
    for (int i = 0; i < 16; ++i)
        textures.push_back("piece" + std::to_string(i));
    maze.m_Game->SetTextureFiles(textures);
    maze.m_Game->ParseBoard();
    maze.m_Game->BuildPieces();
    // The empty board is padded to 2 columns and 4 rows, which makes one piece across and two
    // down.
    ASSERT_EQ(maze.m_Game->GetPieceCount(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        auto piece = maze.m_Game->GetPiece(i);
        ASSERT_NE(piece, nullptr);
        ASSERT_NE(piece->AsImage2D(), nullptr);
        EXPECT_EQ(piece->AsImage2D()->GetTextureName(), "piece0");
        // Two columns on 400 make cells 200 wide. A piece covers two of them but is drawn 2.5
        // cells wide, 500 instead of 400, so neighbouring pieces overlap.
        EXPECT_EQ(piece->AsImage2D()->GetWidth(), 2.5f * 200.0f);
    }

    maze.m_Game->SetBoard("1k\\n10f");
    maze.m_Game->ParseBoard();
    // Rows: the open one, "1k00", "10f0", the open one. Each piece's index: 8 top-left, 4 top-right, 2
    // bottom-left, 1 bottom-right.
    EXPECT_EQ(maze.m_Game->GetPieceTexture(0, 0), "piece2") << "the open row over the wall of row 1";
    EXPECT_EQ(maze.m_Game->GetPieceTexture(0, 1), "piece10") << "walls top-left and bottom-left";
    EXPECT_EQ(maze.m_Game->GetPieceTexture(0, 2), "piece8");
    // The arguments are the column and row of the piece's top-left cell, not the number of a
    // piece, so odd cells can be asked for as well, as (0, 1) above.
    EXPECT_EQ(maze.m_Game->GetPieceTexture(2, 2), "piece0") << "a finish is no wall";
    EXPECT_EQ(maze.m_Game->GetPieceTexture(3, 3), "piece0") << "cells past the edge are no walls";
    maze.m_Game->SetTextureFiles({"only"});
    EXPECT_EQ(maze.m_Game->GetPieceTexture(0, 0), "") << "an index past the list has no texture";
    maze.m_Game->BuildPieces();
    // The 4 x 4 grid holds four pieces of two by two. Had the two from the first build stayed,
    // there would be six.
    EXPECT_EQ(maze.m_Game->GetPieceCount(), 4u) << "rebuilt, not added to";
}

TEST(MazeBoard, ABoardOfMoreThan65536CellsIsRefused)
{
    CCapturedLog log;
    SMaze maze(std::string(70000, '0'));
    maze.m_Game->ParseBoard();
    // A refused board leaves an empty grid without a current block, and building pieces from it
    // must cope with zero rows.
    EXPECT_EQ(maze.m_Game->GetRowCount(), 0);
    EXPECT_EQ(maze.m_Game->GetCurrentBlock(), nullptr);
    EXPECT_TRUE(log.Has("Failed to parse maze board Maze. Board is too large.")) << "logged with the board's name";
    maze.m_Game->BuildPieces();
    EXPECT_EQ(maze.m_Game->GetPieceCount(), 0u);

    std::string rows;
    // 40000 breaks make 40001 rows without a single cell character. Even at the smallest width of
    // 2 that is over 80000 cells, so the limit has to be checked on the padded grid and not on the
    // length of the text.
    for (int i = 0; i < 40000; ++i)
        rows += "\\n";
    maze.m_Game->SetBoard(rows);
    maze.m_Game->ParseBoard();
    EXPECT_EQ(maze.m_Game->GetRowCount(), 0) << "empty rows make cells too";

    // This board has 126 columns and, with the open rows, 4 rows: 504 cells. It is read although
    // two boards were refused before it, so a refusal does not stick.
    maze.m_Game->SetBoard(std::string(126, '0') + "\\n" + std::string(126, '0'));
    maze.m_Game->ParseBoard();
    EXPECT_EQ(maze.m_Game->GetColumnCount(), 126) << "a board of its size is read";
}

TEST(MazeArrows, AClickLaysAnArrowOnAFreeCellAndTurnsItToAFreeNeighbour)
{
    // Row 1: a wall, a key, an open cell; row 2: the start, an open cell, the finish.
    SMaze maze("1k0\\nc0f");
    maze.Start();
    maze.Click(0, 1);
    maze.Click(2, 2);
    // The refused clicks change nothing and make no sound either, as the next check shows.
    EXPECT_EQ(maze.ArrowCount(), 0) << "walls and finish cells take none";
    EXPECT_TRUE(JournalLines("play").empty());
    maze.Click(1, 1);
    maze.Click(0, 2);
    EXPECT_EQ(maze.ArrowCount(), 2) << "a key cell and the start take arrows";
    const auto start = maze.m_Game->GetBlock(0, 2);
    // Directions are numbered 0 right, 1 down, 2 left and 3 up, and a turn goes on in that order,
    // skipping each neighbour that is a wall or off the board. Below the start lies the open
    // bottom row, so down is accepted at once.
    EXPECT_EQ(start->m_ArrowDirection, 1) << "a new arrow is tried downward first";
    maze.Click(0, 2);
    EXPECT_EQ(start->m_ArrowDirection, 0) << "left is off the board and up a wall: on to the right";
    EXPECT_EQ(JournalLines("play"), (std::vector<std::string>{"play Arrow placed", "play Arrow placed",
                                                              "play Arrow rotated"}));
}

TEST(MazeArrows, WithOnlyTheRightFreeAnArrowTurnsAFullCircleBackToTheRight)
{
    // The board pads to 2 columns and 6 rows with the start in row 2, between walls in rows 1 and
    // 3. Its left is off the board, so the right is the only way out.
    SMaze maze("1\\nc0\\n1");
    maze.Start();
    maze.Click(0, 2);
    const auto block = maze.m_Game->GetBlock(0, 2);
    EXPECT_EQ(block->m_ArrowDirection, 0);
    // One click tries down, left, up and then right, each a quarter turn further. The rotation is
    // therefore a full circle and not 0, although the direction is 0 again.
    EXPECT_NEAR(block->m_ArrowObject.lock()->GetRotation(), 4.0f * 1.5707964f, 1e-5f);
}

TEST(MazeArrows, ClicksOnABoardWithoutASizeAreIgnored)
{
    SMaze maze("c0");
    // Without a width the cells are 0 wide, and finding the column of a click would mean dividing
    // by that: 0/0 at the first point below and 50/0 at the second.
    maze.m_Game->SetWidth(0.0f);
    maze.Start();
    maze.m_Game->BoardPressed({0.0f, 0.0f});
    maze.m_Game->BoardPressed({50.0f, 50.0f});
    EXPECT_EQ(maze.ArrowCount(), 0);
}

TEST(MazeRun, AnArrowOnTheStartAppliesAtTheFirstStep)
{
    SMaze maze("c0\\n00\\n0f");
    maze.Start();
    maze.Click(0, 1);
    ASSERT_EQ(maze.m_Game->GetBlock(0, 1)->m_ArrowDirection, 1);
    maze.m_Game->GoButtonPressed();
    ASSERT_EQ(maze.m_Game->GetRunState(), CMazeMinigame::kForward);
    EXPECT_EQ(JournalLines("actions OnCharacterStartMove").size(), 1u);
    // Down to (0, 3), then on down through the open rows and off the board.
    EXPECT_GT(maze.FramesUntil("actions OnCharacterReturn"), 0);
    // Only the first move matters here. Without the arrow the character would have set off to the
    // right, as the next test shows.
    EXPECT_EQ(maze.Moves().front(), "Down");
}

TEST(MazeRun, OffTheBoardIsABadMoveAndTheWayBackTakesHalfTheTimeAStep)
{
    // The board pads to two columns with the start in the left one, so the run has exactly one
    // step before the edge.
    SMaze maze("c");
    maze.Start();
    maze.m_Game->GoButtonPressed();
    const int forward = maze.FramesUntil("actions OnCharacterReturn");
    // At 0.01 s a frame the step of 0.25 s takes about 25 frames. The looser bound leaves room for
    // rounding in the summed frame times.
    EXPECT_GT(forward, 20) << "one step right of 0.25 s, then off the edge";
    EXPECT_EQ(JournalLines("play Bad move").size(), 1u);
    EXPECT_EQ(maze.m_Game->GetRunState(), CMazeMinigame::kBack);
    // Counted from the frame of the return event. Half of 0.25 s is 12.5 frames, hence the range
    // of 12 to 14.
    const int back = maze.FramesUntil("actions OnCharacterStop");
    EXPECT_GE(back, 12);
    EXPECT_LE(back, 14) << "0.125 s a step back";
    EXPECT_EQ(maze.Moves(), (std::vector<std::string>{"Right", "Left"})) << "back by the reversed direction";
    EXPECT_EQ(maze.m_Game->GetRunState(), CMazeMinigame::kIdle);
    EXPECT_NEAR(maze.m_Character->GetPosition().x, maze.m_Game->GetCellCenter(0, 1).x, 0.01f);
}

TEST(MazeRun, AFailedRunClearsTheArrowsAndBringsTheKeysBack)
{
    // The start, a key and a wall: right onto the key, then a bad move into the wall.
    SMaze maze("ck1");
    maze.Start();
    // The lock holds the key for the whole test, so the later comparison shows that the block
    // points to this very object again and not to a new one laid in its place.
    const auto key = maze.m_Game->GetBlock(1, 1)->m_KeyObject.lock();
    ASSERT_NE(key, nullptr);
    // The first click lays the arrow downward, the second skips the left, which is off the board,
    // and turns it up into the open row, the third turns it right onto the key cell.
    maze.Click(0, 1, 3);
    ASSERT_EQ(maze.m_Game->GetBlock(0, 1)->m_ArrowDirection, 0) << "an arrow to the right on the start";
    maze.m_Game->GoButtonPressed();
    // The sounds of laying and turning are cleared after the start, so the counts below cover the
    // run and its way back only.
    MinigameJournal().clear();
    EXPECT_GT(maze.FramesUntil("actions OnCharacterStop"), 0);
    EXPECT_EQ(maze.ArrowCount(), 0);
    EXPECT_EQ(maze.m_Game->GetBlock(1, 1)->m_KeyObject.lock(), key) << "the same key, faded back in";
    // The key may still be fading in when the run stops. Another 0.3 s lets it reach full opacity
    // before its colour is checked.
    maze.Frames(30);
    EXPECT_TRUE(key->IsVisible());
    EXPECT_EQ(key->GetColor().a, 1.0f);
    EXPECT_EQ(JournalLines("play Key collected").size(), 1u);
    EXPECT_EQ(JournalLines("play Key spawn").size(), 1u);
    EXPECT_EQ(JournalLines("play Arrow collected").size(), 1u) << "the start's arrow, used up";
}

TEST(MazeRun, AKeyMetTwiceInOneRunCountsOnce)
{
    // Row 1: the finish above the key; row 2: the start and the key; row 3: a second key never reached.
    SMaze maze("0f00\\nck00\\nk000");
    // The loop from the key round to the key again is four steps, 0.08 s at this pace, which is
    // short enough to meet the key while it is still fading out.
    maze.m_Game->SetCharacterMoveTime(0.02f);
    maze.Start();
    maze.Click(2, 2, 1);
    maze.Click(2, 3, 2);
    // Three clicks take this arrow from down to left to up. Left counts as free because the cell
    // there holds the second key, and a key cell is no obstacle.
    maze.Click(1, 3, 3);
    ASSERT_EQ(maze.m_Game->GetBlock(2, 2)->m_ArrowDirection, 1);
    ASSERT_EQ(maze.m_Game->GetBlock(2, 3)->m_ArrowDirection, 2);
    ASSERT_EQ(maze.m_Game->GetBlock(1, 3)->m_ArrowDirection, 3);
    maze.m_Game->GoButtonPressed();
    // Right onto the key, right onto the first arrow, down, left, up onto the key again within its fade, up
    // onto the finish.
    EXPECT_GT(maze.FramesUntil("actions OnCharacterReturn"), 0);
    EXPECT_EQ(maze.Moves(), (std::vector<std::string>{"Right", "Right", "Down", "Left", "Up", "Up", "Down"}))
        << "and the first step back in the same frame";
    // The board has two keys. Counting the first one twice would give 2, and the finish would
    // accept a run that never reached the other.
    EXPECT_EQ(maze.m_Game->GetKeysCollected(), 1);
    EXPECT_TRUE(JournalLines("actions OnFinished").empty()) << "a key is missing";
    EXPECT_TRUE(JournalLines("play Bad move").empty()) << "a finish with keys missing is no bad move";
}

TEST(MazeRun, ReachingTheFinishWithEveryKeySolves)
{
    // Start, key and finish lie in one row, so the run to the right needs no arrows: two steps,
    // about 0.5 s.
    SMaze maze("ckf");
    maze.Start();
    maze.m_Game->GoButtonPressed();
    EXPECT_GT(maze.FramesUntil("actions OnFinished"), 0);
    EXPECT_EQ(maze.m_Game->GetKeysCollected(), 1);
    EXPECT_EQ(maze.m_Game->GetRunState(), CMazeMinigame::kIdle);
}

TEST(MazeRun, ClicksAndGoWaitForTheRunAndGoNeedsAStart)
{
    {
        SMaze maze("c0000");
        maze.Start();
        maze.m_Game->GoButtonPressed();
        // Five frames are 0.05 s, well inside the first step of 0.25 s, so both the click and the
        // second go arrive during the run.
        maze.Frames(5);
        maze.Click(3, 1);
        maze.m_Game->GoButtonPressed();
        EXPECT_EQ(maze.ArrowCount(), 0);
        EXPECT_EQ(JournalLines("actions OnCharacterStartMove").size(), 1u);
    }
    {
        SMaze maze("000");
        maze.Start();
        maze.m_Game->GoButtonPressed();
        EXPECT_EQ(maze.m_Game->GetRunState(), CMazeMinigame::kIdle) << "no start cell: no run";
        // A few more frames without a start cell check that updating an idle game with no current
        // block does no harm.
        maze.Frames(5);
    }
}

TEST(MazeRun, LeavingMidRunRemovesArrowsAndKeysAndTheNextEntryStartsAfresh)
{
    SMaze maze("c0k0");
    maze.Start();
    // The arrow lies beyond the key, where the run cannot get to in 0.1 s, so it is the leaving
    // that removes it and not the character passing over.
    maze.Click(3, 1);
    maze.m_Game->GoButtonPressed();
    maze.Frames(10);
    ASSERT_EQ(maze.m_Game->GetRunState(), CMazeMinigame::kForward);
    maze.m_Game->LeaveLocation();
    // Leaving drops the arrows, the keys and the recorded steps at once, without playing the way
    // back. No frame passes between the call and these checks.
    EXPECT_EQ(maze.ArrowCount(), 0);
    EXPECT_TRUE(maze.m_Game->GetBlock(2, 1)->m_KeyObject.expired());
    EXPECT_EQ(maze.m_Game->GetRunState(), CMazeMinigame::kIdle);
    EXPECT_EQ(maze.m_Game->GetHistoryLength(), 0u);
    maze.m_Game->EnterLocation();
    // Entering is enough to lay the key again and put the character on the start; the game is not
    // launched a second time here.
    maze.Frames(30);
    EXPECT_NEAR(maze.m_Character->GetPosition().x, maze.m_Game->GetCellCenter(0, 1).x, 0.01f) << "back on the start";
    EXPECT_FALSE(maze.m_Game->GetBlock(2, 1)->m_KeyObject.expired()) << "the key is back";
}

TEST(MazeRun, TheGoButtonAndTheBoardsOwnClickAreConnectedOnce)
{
    SMaze maze("c0");
    auto go = maze.h.Make<CPanel>("Go", maze.m_Game);
    maze.m_Game->SetGoButton(go);
    maze.Start();
    // A second initialisation on a game already started, the case in which its click handlers
    // could be connected again.
    maze.m_Game->InitializeGame();
    maze.m_Game->FireClickEvents(CLICK_LEFT, maze.m_Game->GetCellCenter(1, 1));
    EXPECT_EQ(maze.ArrowCount(), 1) << "the board's click lays an arrow";
    go->FireClickEvents(CLICK_LEFT, go->GetPositionAbsolute());
    EXPECT_EQ(JournalLines("actions OnCharacterStartMove").size(), 1u) << "one connection, one start";
}
} // namespace Tovra::Test

namespace Tovra::Test
{
TEST(MazeBoard, ANewBoardTextOrSizeRedrawsTheMazeAtOnce)
{
    SMaze maze("c");
    maze.Start();
    ASSERT_EQ(maze.m_Game->GetColumnCount(), 2);
    const auto field = maze.m_Game->GetTypeInfo()->FindField("Board");
    ASSERT_TRUE(field->SetFromString(maze.m_Game.get(), "c000\\nk", 0));
    // Setting the field by itself only stores the text. This call tells the game about the change
    // and has it parse the board, lay the keys and build the pieces anew.
    maze.m_Game->OnPropertyChange(field.get());
    // The new text has rows of 4 and 1 cells, so the grid is 4 x 4 with the key in column 0, row
    // 2, and it takes four pieces.
    EXPECT_EQ(maze.m_Game->GetColumnCount(), 4);
    EXPECT_FALSE(maze.m_Game->GetBlock(0, 2)->m_KeyObject.expired()) << "the new key is laid";
    EXPECT_EQ(maze.m_Game->GetPieceCount(), 4u);
}
} // namespace Tovra::Test
