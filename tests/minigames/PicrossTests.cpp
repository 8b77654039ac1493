// The picross board: the picture text (row ends of three spellings, short and long rows), the clue numbers
// beside and above the board, the tap that toggles a tile, lines locking in their colours, the cross and the
// error sound on a locked tile, busy tiles, the finish and the stage after it, the skip, the reset, a
// saved board, and content that does not fit its board.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/Core/CForwarder.h"
#include "core/Source/Minigames/MinigamesPart2/PicrossMinigame.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
constexpr float kTileStep = 40.0f;
const vec2 kBoardCorner{100.0f, 100.0f};
const color kSolved{0.0f, 1.0f, 0.0f, 1.0f};
const color kDisabled{0.5f, 0.5f, 0.5f, 1.0f};

std::string PathOf(const std::shared_ptr<CHierarchyObject>& object)
{
    return GuidToString(object->GetGuid());
}

// A board of width x height tiles 40 apart from (100, 100), with two clue labels left of every row and two
// lines of labels above the columns, under the minigame itself.
struct SPicross
{
    SPicross(int width, int height, const std::string& picture, int rowLabels = 2, int columnLines = 2)
    {
        h.Hear(m_Game, {"OnSkipped", "OnFinished"});
        h.HearLists(m_Game, {"OnTilePressed"});
        EditFieldText(*m_Game, "Board Width", std::to_string(width));
        EditFieldText(*m_Game, "Board Height", std::to_string(height));
        for (int stage = 0; stage < CPicrossMinigame::kStageCount; ++stage)
            m_Game->SetStageDefinition(stage, picture);
        EditFieldText(*m_Game, "Solved tile color", "0:1:0:1");
        EditFieldText(*m_Game, "Solved Disabled tile color", "0.5:0.5:0.5:1");
        EditFieldText(*m_Game, "Error sound", "locked.snd");
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c)
            {
                auto tile = h.Make<CMinigameObject>("Tile" + std::to_string(r) + std::to_string(c), m_Game);
                tile->SetPosition(TileCorner(r, c));
            }
        for (int r = 0; r < height; ++r)
            for (int i = 0; i < rowLabels; ++i)
                h.Make<CLabel>("Row" + std::to_string(r) + std::to_string(i), m_Game)
                    ->SetPosition(vec2{20.0f + 30.0f * static_cast<float>(i), TileCorner(r, 0).y});
        for (int line = 0; line < columnLines; ++line)
            for (int c = 0; c < width; ++c)
                h.Make<CLabel>("Column" + std::to_string(line) + std::to_string(c), m_Game)
                    ->SetPosition(vec2{TileCorner(0, c).x, 30.0f + 30.0f * static_cast<float>(line)});
    }
    static vec2 TileCorner(int row, int column)
    {
        return kBoardCorner + vec2{kTileStep * static_cast<float>(column), kTileStep * static_cast<float>(row)};
    }
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    void Frames(int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    std::shared_ptr<CMinigameObject> Widget(int row, int column) const
    {
        return m_Game->GetTile(row, column)->GetTileWidget();
    }
    // A tap a little inside the tile, as its "OnClick" carries it.
    void Tap(int row, int column)
    {
        Widget(row, column)->FireClickEvents(CLICK_LEFT, TileCorner(row, column) + vec2{5.0f, 5.0f});
    }
    // The board as rows of "#" (revealed) and "." (hidden).
    std::string Revealed() const
    {
        std::string text;
        for (const auto& row : m_Game->GetTiles())
        {
            for (const auto& tile : row)
                text += tile->IsRevealed() ? '#' : '.';
            text += '|';
        }
        return text;
    }
    // Each clue group's texts joined, groups by "|": "" for a cleared label.
    static std::string Clues(const std::vector<CPicrossMinigame::LabelGroup>& groups)
    {
        std::string text;
        for (const auto& group : groups)
        {
            for (const auto& label : group)
                text += (label->GetText().empty() ? std::string("_") : label->GetText()) + " ";
            text += "|";
        }
        return text;
    }
    // A scenario of one track lasting the given seconds, as the show or hide template.
    std::shared_ptr<CScenario> MakeScenario(const std::string& name, float seconds)
    {
        auto scenario = h.Make<CScenario>(name);
        h.Make<CTrack>("Fade", scenario);
        EditFieldText(*scenario, "Force scenario time", "1");
        EditFieldText(*scenario, "Forced scenario time", std::to_string(seconds));
        return scenario;
    }

    SMinigameWorld h;
    std::shared_ptr<CPicrossMinigame> m_Game = h.Make<CPicrossMinigame>("Picross");
};
} // namespace

TEST(Picross, ThePictureTextEndsRowsThreeWaysAndFillsWhatItDoesNotReach)
{
    struct SCase
    {
        const char* text;
        uint32_t width;
        uint32_t height;
        const char* picture;
    };
    const SCase cases[] = {
        {"X.X#.X.#X.X", 3, 3, "#.#|.#.|#.#|"},
        {"X.X\\n.X.\\nX.X", 3, 3, "#.#|.#.|#.#|"},
        {"X.X\n.X.\r\nX.X", 3, 3, "#.#|.#.|#.#|"},
        // A lone carriage return ends a row of its own, before a line feed they end one together.
        {"X.\r\r.X", 2, 3, "#.|##|.#|"},
        // A short row leaves its end, missing rows leave everything, in the picture.
        {"x.#.", 3, 3, "#.#|.##|###|"},
        // Characters beyond the width and rows beyond the height are dropped.
        {"..X.X#...#...#XXX", 3, 2, "..#|...|"},
        // Only X marks the picture: digits, blanks and "o" are empty.
        {"o 1", 3, 1, "...|"},
        // A lone backslash is an empty tile; a final one reads nothing past the end.
        {"\\X\\", 3, 1, ".#.|"},
        {"", 2, 1, "##|"},
    };
    for (const SCase& row : cases)
    {
        std::vector<std::vector<bool>> picture;
        CPicrossMinigame::ParsePicture(row.text, row.width, row.height, picture);
        std::string text;
        for (const auto& line : picture)
        {
            for (bool tile : line)
                text += tile ? '#' : '.';
            text += '|';
        }
        EXPECT_EQ(text, row.picture) << row.text;
    }
}

TEST(Picross, TheCluesCountTheRunsEndingNextToTheBoard)
{
    // The corners and the centre: 1 1 / 1 / 1 1 both ways.
    SPicross board(3, 3, "X.X#.X.#X.X");
    board.Start();
    EXPECT_EQ(SPicross::Clues(board.m_Game->GetRowClues()), "1 1 |_ 1 |1 1 |");
    EXPECT_EQ(SPicross::Clues(board.m_Game->GetColumnClues()), "1 _ 1 |1 1 1 |");

    // A run reaching the first column counts; more runs than labels keep the ones nearest the board.
    SPicross crowded(5, 2, "X.X.X#XX.XX");
    crowded.Start();
    EXPECT_EQ(SPicross::Clues(crowded.m_Game->GetRowClues()), "1 1 |2 2 |");
    EXPECT_EQ(SPicross::Clues(crowded.m_Game->GetColumnClues()), "_ _ _ _ _ |2 1 1 1 2 |");
}

TEST(Picross, AnEmptyRowShowsNoughtAndLocksAtOnceInTheDisabledColour)
{
    SPicross board(3, 3, "X.X#...#X.X");
    board.Start();
    EXPECT_EQ(SPicross::Clues(board.m_Game->GetRowClues()), "1 1 |_ 0 |1 1 |");
    EXPECT_EQ(SPicross::Clues(board.m_Game->GetColumnClues()), "1 _ 1 |1 0 1 |");
    // Row 1 and column 1 hold no picture tile: locked, hidden tiles in the disabled colour, numbers gone.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(board.m_Game->GetTile(1, i)->IsLocked()) << i;
        EXPECT_TRUE(board.m_Game->GetTile(i, 1)->IsLocked()) << i;
        EXPECT_EQ(board.Widget(1, i)->GetColor(), kDisabled) << i;
    }
    EXPECT_FALSE(board.m_Game->GetTile(0, 0)->IsLocked());
    EXPECT_FALSE(board.m_Game->GetRowClues()[1][1]->IsVisibleLocal());
    EXPECT_TRUE(board.m_Game->GetRowClues()[0][1]->IsVisibleLocal());
    EXPECT_FALSE(board.m_Game->GetColumnClues()[1][1]->IsVisibleLocal());
    EXPECT_TRUE(board.m_Game->GetColumnClues()[1][0]->IsVisibleLocal());
}

TEST(Picross, ATapTogglesItsTileAndACompleteLineLocksInTheSolvedColour)
{
    SPicross board(3, 2, "XX.#X.X");
    board.Start();
    board.Tap(0, 0);
    EXPECT_EQ(board.Revealed(), "#..|...|");
    board.Tap(0, 0);
    EXPECT_EQ(board.Revealed(), "...|...|");
    EXPECT_EQ(JournalLines("actions OnTilePressed").size(), 2u);

    board.Tap(0, 0);
    board.Tap(0, 1);
    // Row 0 agrees with the picture: locked, the revealed tiles solved, the hidden one disabled; column 1
    // agrees too (its lower tile is an empty one), columns 0 and 2 wait for row 1.
    EXPECT_TRUE(board.m_Game->GetTile(0, 2)->IsLocked());
    EXPECT_EQ(board.Widget(0, 0)->GetColor(), kSolved);
    EXPECT_EQ(board.Widget(0, 2)->GetColor(), kDisabled);
    EXPECT_TRUE(board.m_Game->GetTile(1, 1)->IsLocked());
    EXPECT_EQ(board.Widget(1, 1)->GetColor(), kDisabled);
    EXPECT_FALSE(board.m_Game->GetTile(1, 0)->IsLocked());
    EXPECT_FALSE(board.m_Game->GetTile(1, 2)->IsLocked());
    board.Tap(1, 0);
    board.Frames(1);
    EXPECT_FALSE(board.m_Game->IsFinished());
    board.Tap(1, 2);
    board.Frames(1);
    EXPECT_TRUE(board.m_Game->IsFinished());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_EQ(JournalLines("actions OnTilePressed").size(), 6u);
}

TEST(Picross, TapsOffTheBoardOrOnABoardOfOneLineMapNoTile)
{
    SPicross board(3, 2, "XXX#XXX");
    board.Start();
    int row = -1;
    int column = -1;
    for (const vec2 point : {vec2{99.0f, 120.0f}, vec2{120.0f, 99.0f}, vec2{221.0f, 120.0f}, vec2{120.0f, 181.0f}})
        EXPECT_FALSE(board.m_Game->GetTileAt(point, row, column)) << point.x << "," << point.y;
    ASSERT_TRUE(board.m_Game->GetTileAt(vec2{219.0f, 179.0f}, row, column));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 2);

    // One row: no lower neighbour to measure the step by.
    SPicross line(3, 1, "X.X");
    line.Start();
    EXPECT_FALSE(line.m_Game->GetTileAt(vec2{105.0f, 105.0f}, row, column));
    line.Tap(0, 0);
    EXPECT_EQ(line.Revealed(), "...|");
}

TEST(Picross, ALockedTileShowsTheCrossAndTheErrorSoundButIsNoPress)
{
    SJournalSoundScope sounds;
    SPicross board(2, 2, "X.#..");
    auto cross = board.h.Make<CPanel>("Cross");
    EditFieldText(*board.m_Game, "Cross object", PathOf(cross));
    cross->Hide();
    board.Start();
    ASSERT_TRUE(board.m_Game->GetTile(1, 0)->IsLocked());

    board.Tap(1, 0);
    EXPECT_EQ(board.Revealed(), "..|..|");
    EXPECT_TRUE(JournalLines("actions OnTilePressed").empty());
    EXPECT_EQ(JournalLines("play locked.snd").size(), 1u);
    EXPECT_TRUE(cross->IsVisibleLocal());
    EXPECT_EQ(cross->GetPositionAbsolute(), SPicross::TileCorner(1, 0));
    ASSERT_TRUE(board.m_Game->GetCrossFadeIn());
    EXPECT_TRUE(board.m_Game->GetCrossFadeIn()->IsFadeIn());
    EXPECT_FALSE(board.m_Game->GetCrossFadeOut()->IsFadeIn());

    // In over half a second, held, out over the half second after the first.
    board.Frames(1, 0.25f);
    EXPECT_NEAR(cross->GetColor().a, 0.5f, 1e-4f);
    board.Frames(3, 0.25f);
    EXPECT_NEAR(cross->GetColor().a, 1.0f, 1e-4f);
    EXPECT_TRUE(cross->IsVisibleLocal());
    board.Frames(1, 0.25f);
    EXPECT_NEAR(cross->GetColor().a, 0.5f, 1e-4f);
    board.Frames(1, 0.25f);
    EXPECT_FALSE(cross->IsVisibleLocal());

    // A second tap during a display starts both fades afresh.
    board.Tap(1, 1);
    board.Frames(2, 0.25f);
    const auto firstIn = board.m_Game->GetCrossFadeIn();
    board.Tap(1, 1);
    EXPECT_NE(board.m_Game->GetCrossFadeIn(), firstIn);
    EXPECT_NEAR(cross->GetColor().a, 0.0f, 1e-4f);
    EXPECT_TRUE(cross->IsVisibleLocal());
    EXPECT_EQ(JournalLines("play locked.snd").size(), 3u);
}

TEST(Picross, ABusyTileTakesNoTap)
{
    SPicross board(2, 2, "XX#XX");
    EditFieldText(*board.m_Game, "Show tile scenario", PathOf(board.MakeScenario("Show", 0.5f)));
    EditFieldText(*board.m_Game, "Hide tile scenario", PathOf(board.MakeScenario("Hide", 0.5f)));
    board.Start();
    board.Tap(0, 0);
    EXPECT_TRUE(board.m_Game->GetTile(0, 0)->IsAnimating());
    board.Tap(0, 0);
    EXPECT_EQ(board.Revealed(), "#.|..|");
    EXPECT_EQ(JournalLines("actions OnTilePressed").size(), 1u);
    board.Frames(6);
    EXPECT_FALSE(board.m_Game->GetTile(0, 0)->IsAnimating());
    board.Tap(0, 0);
    EXPECT_EQ(board.Revealed(), "..|..|");
}

TEST(Picross, EachFinishMovesOnAStageAndThreeComeBackToTheFirst)
{
    SPicross board(2, 2, "..#..");
    // An empty picture is solved as it is built.
    for (int finish = 1; finish <= 3; ++finish)
    {
        EditFieldText(*board.m_Game, "Logic.Finished", "0");
        board.m_Game->LaunchGame();
        board.Frames(1);
        EXPECT_TRUE(board.m_Game->IsFinished()) << finish;
        EXPECT_EQ(board.m_Game->GetActiveStage(), finish % 3) << finish;
    }
}

TEST(Picross, TheFirstInitialisationDealsTheStagesWithTheirHelpImages)
{
    SPicross board(2, 2, "");
    auto images = std::vector<std::shared_ptr<CPanel>>{};
    for (int stage = 0; stage < 3; ++stage)
    {
        board.m_Game->SetStageDefinition(stage, "stage" + std::to_string(stage));
        images.push_back(board.h.Make<CPanel>("Help" + std::to_string(stage)));
        EditFieldText(*board.m_Game, stage == 0 ? "Help Image" : "Help Image " + std::to_string(stage),
                      PathOf(images.back()));
    }
    board.Start();
    // Whatever the deal, each image still goes with its own picture, and only the played one shows.
    for (int stage = 0; stage < 3; ++stage)
    {
        const std::string& definition = board.m_Game->GetStageDefinition(stage);
        ASSERT_EQ(definition.size(), 6u);
        const int dealt = definition[5] - '0';
        EXPECT_EQ(images[static_cast<size_t>(dealt)]->IsVisibleLocal(), stage == 0) << stage;
    }
}

TEST(Picross, TheSkipRevealsExactlyThePictureAndTheBoardFinishesByItself)
{
    SPicross board(3, 3, "X.X#.X.#X.X");
    EditFieldText(*board.m_Game, "Show tile scenario", PathOf(board.MakeScenario("Show", 0.3f)));
    board.Start();
    board.Tap(1, 0);
    board.m_Game->InvokeSkip();
    EXPECT_EQ(board.Revealed(), "#.#|.#.|#.#|");
    EXPECT_FALSE(board.m_Game->IsFinished());
    // The lock came before the reveal: the wrongly revealed tile took the solved colour, a picture tile the
    // disabled one.
    EXPECT_EQ(board.Widget(1, 0)->GetColor(), kSolved);
    EXPECT_EQ(board.Widget(0, 0)->GetColor(), kDisabled);
    // The reveals play for 0.3 s: no finish while a tile is busy, then on the first frame none is.
    board.Frames(2);
    EXPECT_FALSE(board.m_Game->IsFinished());
    board.Frames(3);
    EXPECT_TRUE(board.m_Game->IsFinished());
    EXPECT_TRUE(board.m_Game->WasSkipped());
}

TEST(Picross, TheResetHidesEveryTileAndUnlocksTheLines)
{
    SPicross board(2, 2, "XX#X.");
    board.Start();
    board.Tap(0, 0);
    board.Tap(0, 1);
    ASSERT_TRUE(board.m_Game->GetTile(0, 0)->IsLocked());
    board.m_Game->ResetGame();
    EXPECT_EQ(board.Revealed(), "..|..|");
    EXPECT_FALSE(board.m_Game->GetTile(0, 0)->IsLocked());
    EXPECT_TRUE(board.m_Game->GetRowClues()[0][1]->IsVisibleLocal());
    EXPECT_EQ(board.m_Game->GetRowClues()[0][1]->GetText(), "2");
    board.Tap(0, 0);
    EXPECT_EQ(board.Revealed(), "#.|..|");
}

TEST(Picross, ASavedBoardComesBackWithItsTilesAndLockedLines)
{
    SPicross board(3, 2, "XX.#..X");
    board.Start();
    board.Tap(0, 0);
    board.Tap(0, 1);
    const std::string saved = SavedText(board.h);

    auto world = LoadedWorld(saved);
    auto game = FindObjectNamed<CPicrossMinigame>(*world->m_Hierarchy, "Picross");
    ASSERT_TRUE(game);
    game->EnterLocation();
    game->LaunchGame();
    ASSERT_TRUE(game->IsBoardBuilt());
    std::string text;
    for (const auto& row : game->GetTiles())
        for (const auto& tile : row)
            text += std::string(tile->IsRevealed() ? "#" : ".") + (tile->IsLocked() ? "L" : "-");
    EXPECT_EQ(text, "#L#L.L.L.L.-");
    EXPECT_EQ(SPicross::Clues(game->GetRowClues()), "_ 2 |_ 1 |");
    EXPECT_FALSE(game->IsFinished());
}

TEST(Picross, ContentThatDoesNotFitTheBoardStopsTheBuildWithAnError)
{
    struct SCase
    {
        const char* name;
        int tilesWide;
        int tilesHigh;
        int rowLabels;
    };
    // Fewer tile rows, fewer tiles in a row, no numbers beside the rows.
    const SCase cases[] = {{"rows", 3, 1, 2}, {"columns", 2, 2, 2}, {"row clues", 3, 2, 0}};
    for (const SCase& row : cases)
    {
        SPicross board(row.tilesWide, row.tilesHigh, "XXX#XXX", row.rowLabels);
        EditFieldText(*board.m_Game, "Board Width", "3");
        EditFieldText(*board.m_Game, "Board Height", "2");
        CCapturedLog log;
        board.Start();
        EXPECT_EQ(log.CountLine("Picross board does not fit its tiles in Picross"), 1) << row.name;
        EXPECT_FALSE(board.m_Game->IsBoardBuilt()) << row.name;
        EXPECT_TRUE(board.m_Game->GetTiles().empty()) << row.name;
        board.Frames(2);
        EXPECT_FALSE(board.m_Game->IsFinished()) << row.name;
        board.m_Game->TilePressed(vec2{105.0f, 105.0f});
        EXPECT_EQ(log.CountLine("No tiles but user clicked tile cover button!"), 1) << row.name;
    }

    // Column lines short of the board only leave those columns without numbers.
    SPicross shortLines(3, 2, "XX.#X.X", 2, 0);
    shortLines.h.Make<CLabel>("Column00", shortLines.m_Game)->SetPosition(vec2{100.0f, 60.0f});
    CCapturedLog log;
    shortLines.Start();
    EXPECT_TRUE(shortLines.m_Game->IsBoardBuilt());
    EXPECT_EQ(SPicross::Clues(shortLines.m_Game->GetColumnClues()), "2 |");
    EXPECT_EQ(log.CountLetter('e'), 0);
}

TEST(Picross, ABoardOfNoRowsIsSolvedOnItsFirstActiveFrame)
{
    SPicross board(0, 0, "");
    board.Start();
    EXPECT_FALSE(board.m_Game->IsBoardBuilt());
    board.Frames(1);
    EXPECT_TRUE(board.m_Game->IsFinished());
}
} // namespace Tovra::Test
