// The switchable mosaic: the cross of big and small pieces on a wrap-around grid and its layout, drags that
// choose an axis past 5 pixels and turn the whole grid line past 0.6 of a cell (springing back at 0.6 or
// less), the six fakes each direction shows, scripted moves and their crossing line, the two win tests, the
// reset, a saved board that reloads unchanged with never more than six fakes, damaged sizes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MinigamesPart2/SwitchableMosaicMinigame.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// The default mosaic (a 9 x 9 grid, its 3 x 3 main part at (3, 3), 60- and 40-pixel pieces, 60-pixel
// margins) with 45 textures t0 ... t44; Number gives every cross cell its own type, counted row by row.
struct SMosaic
{
    explicit SMosaic(const std::vector<std::string>& required = {"0:0:99"}, bool oneType = false, int textures = 45)
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"});
        std::vector<std::string> names;
        for (int i = 0; i < textures; ++i)
            names.push_back("t" + std::to_string(i) + ".png");
        m_Game->SetTextures(names);
        m_Game->SetRequiredPositions(required);
        m_Game->SetOneType(oneType);
        NiloSrand(11);
        m_Game->OnLoad();
    }
    void Number()
    {
        int next = 0;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                if (std::shared_ptr<CMosaicMGPiece> piece = m_Game->FindPiece(x, y))
                {
                    piece->SetType(next);
                    piece->SetTexture("t" + std::to_string(next++) + ".png");
                }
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
    // The types along a grid line by cell; -2 for a cell whose piece does not stand on its cell.
    std::vector<int> Line(int index, bool column) const
    {
        std::vector<int> types;
        for (int i = 0; i < 9; ++i)
        {
            const int x = column ? index : i;
            const int y = column ? i : index;
            std::shared_ptr<CMosaicMGPiece> piece = m_Game->FindPiece(x, y);
            const bool placed = piece && piece->GetPosition() == m_Game->GetCellPosition(x, y);
            types.push_back(placed ? piece->GetType() : -2);
        }
        return types;
    }
    // Every cross cell's type, row by row.
    std::vector<int> Cells() const
    {
        std::vector<int> types;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                if (std::shared_ptr<CMosaicMGPiece> piece = m_Game->FindPiece(x, y))
                    types.push_back(piece->GetType());
        return types;
    }
    // A drag from the middle of the cell's piece by each offset in turn, released or not.
    void Drag(int x, int y, const std::vector<vec2>& steps, bool release = true)
    {
        std::shared_ptr<CMosaicMGPiece> piece = m_Game->FindPiece(x, y);
        ASSERT_TRUE(piece);
        SDragGestureEventInfo record;
        record.type = GESTURE_DRAG;
        record.position = piece->GetPositionAbsolute() + vec2{piece->GetWidth() * 0.5f, piece->GetHeight() * 0.5f};
        m_Game->DragStart(record);
        for (const vec2& step : steps)
        {
            record.position = record.position + step;
            m_Game->DragUpdate(record);
        }
        if (release)
            m_Game->DragEnd(record);
    }
    std::set<int> ShownFakes() const
    {
        std::set<int> shown;
        for (size_t i = 0; i < m_Game->GetSparePieces().size(); ++i)
            if (m_Game->GetSparePieces()[i]->IsVisible())
                shown.insert(static_cast<int>(i));
        return shown;
    }

    SMinigameWorld h;
    std::shared_ptr<CSwitchableMosaicMinigame> m_Game = h.Make<CSwitchableMosaicMinigame>("Mosaic");
};

// The line turned by n cells: +1 gives every piece the next cell.
std::vector<int> Turned(std::vector<int> line, int n)
{
    std::rotate(line.begin(), line.end() - ((n % 9) + 9) % 9, line.end());
    return line;
}
} // namespace

TEST(SwitchableMosaic, TheDefaultCrossHoldsNineBigAndThirtySixSmallPiecesAndSixHiddenFakes)
{
    SMosaic mosaic({}, false, 5);
    ASSERT_EQ(mosaic.m_Game->GetPieces().size(), 45u);
    int big = 0;
    std::set<int> types;
    for (const std::shared_ptr<CMosaicMGPiece>& piece : mosaic.m_Game->GetPieces())
    {
        const bool main = mosaic.m_Game->IsInMainPart(piece->GetGridX(), piece->GetGridY());
        EXPECT_TRUE(mosaic.m_Game->IsInPreviewCross(piece->GetGridX(), piece->GetGridY()));
        EXPECT_FLOAT_EQ(piece->GetWidth(), main ? 60.0f : 40.0f);
        EXPECT_EQ(piece->GetPosition(), mosaic.m_Game->GetCellPosition(piece->GetGridX(), piece->GetGridY()));
        EXPECT_EQ(piece->GetTextureName(), "t" + std::to_string(piece->GetType()) + ".png");
        EXPECT_TRUE(piece->IsNoInput());
        EXPECT_FALSE(piece->HasTwoSides()) << "the mosaic's pieces show their whole texture";
        big += main ? 1 : 0;
        types.insert(piece->GetType());
    }
    EXPECT_EQ(big, 9);
    EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4})) << "every texture at least once, the rest among them";
    ASSERT_EQ(mosaic.m_Game->GetSparePieces().size(), 6u);
    for (size_t i = 0; i < 6; ++i)
    {
        const std::shared_ptr<CMosaicMGPiece>& fake = mosaic.m_Game->GetSparePieces()[i];
        EXPECT_TRUE(fake->IsFake());
        EXPECT_FALSE(fake->IsVisible());
        EXPECT_FLOAT_EQ(fake->GetWidth(), i == 2 || i == 3 ? 60.0f : 40.0f) << i;
    }
    EXPECT_FLOAT_EQ(mosaic.m_Game->GetWidth(), 540.0f) << "the size follows the layout";
    EXPECT_FLOAT_EQ(mosaic.m_Game->GetHeight(), 540.0f);

    SMosaic many({}, false, 60);
    std::set<int> seen;
    for (const std::shared_ptr<CMosaicMGPiece>& piece : many.m_Game->GetPieces())
        seen.insert(piece->GetType());
    EXPECT_EQ(seen.size(), 45u) << "more textures than cells: only the first 45, each once";
    EXPECT_LT(*seen.rbegin(), 45);

    SMosaic bare({}, false, 0);
    for (const std::shared_ptr<CMosaicMGPiece>& piece : bare.m_Game->GetPieces())
    {
        EXPECT_EQ(piece->GetType(), 0);
        EXPECT_EQ(piece->GetTextureName(), "");
    }
}

TEST(SwitchableMosaic, CellsLieInTheCrossBetweenTheMarginsAndWrapRound)
{
    struct SCase
    {
        int space;
        int x;
        int y;
        vec2 place;
    };
    const SCase cases[] = {
        {0, 3, 3, {180.0f, 180.0f}}, {0, 5, 5, {300.0f, 300.0f}}, {0, 6, 4, {420.0f, 250.0f}},
        {0, 0, 3, {0.0f, 190.0f}},   {0, 4, 0, {250.0f, 0.0f}},   {0, 4, 8, {250.0f, 500.0f}},
        {0, -1, 3, {500.0f, 190.0f}}, {0, 9, 3, {0.0f, 190.0f}},  {0, 0, 0, {0.0f, 0.0f}},
        {2, 3, 3, {184.0f, 184.0f}}, {2, 4, 3, {246.0f, 184.0f}}, {2, 6, 3, {428.0f, 194.0f}},
        {2, 1, 3, {42.0f, 194.0f}},
    };
    for (const SCase& row : cases)
    {
        SMosaic mosaic;
        EditFieldText(*mosaic.m_Game, "Space", std::to_string(row.space));
        EXPECT_EQ(mosaic.m_Game->GetCellPosition(row.x, row.y), row.place)
            << "space " << row.space << " cell " << row.x << ", " << row.y;
    }
}

// The cells' places are kept between turns: a board whose places were asked for before a change of its layout
// must give the places a board laid out that way from the start gives, whichever way the change came.
TEST(SwitchableMosaic, CellPlacesFollowEveryChangeOfTheLayout)
{
    struct SCase
    {
        const char* field;
        const char* value;
    };
    const SCase edits[] = {
        {"Space", "3"},           {"Size of big piece", "70:50"}, {"Size of small piece", "30:20"},
        {"Margin Top", "15"},     {"Margin Left", "0"},           {"Margin Bottom", "90"},
        {"Margin Right", "5"},    {"First active cell", "2:5"},   {"Columns", "4"},
        {"Rows", "2"},            {"Pieces in row", "7"},         {"Pieces in column", "11"},
        {"Size of big piece", "nan:nan"},
    };
    const auto places = [](const CSwitchableMosaicMinigame& game) {
        std::vector<vec2> all;
        for (int y = -1; y <= 11; ++y)
            for (int x = -1; x <= 11; ++x)
                all.push_back(game.GetCellPosition(x, y));
        return all;
    };
    const auto same = [](const std::vector<vec2>& a, const std::vector<vec2>& b) {
        // Bit for bit: a size of no number gives places of no number on both boards.
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(vec2)) == 0;
    };
    for (const SCase& edit : edits)
    {
        SMosaic asked;
        const std::vector<vec2> before = places(*asked.m_Game);
        EditFieldText(*asked.m_Game, edit.field, edit.value);
        SMosaic fresh;
        EditFieldText(*fresh.m_Game, edit.field, edit.value);
        const std::vector<vec2> after = places(*asked.m_Game);
        EXPECT_FALSE(same(before, after)) << edit.field << " " << edit.value << " moves some cell";
        EXPECT_TRUE(same(after, places(*fresh.m_Game))) << edit.field << " " << edit.value;
    }
    // The setters change the layout without a field's notice.
    SMosaic asked;
    places(*asked.m_Game);
    asked.m_Game->SetMainPart(2, 4, vec2{1.0f, 2.0f});
    asked.m_Game->SetGrid(6, 8);
    SMosaic fresh;
    fresh.m_Game->SetMainPart(2, 4, vec2{1.0f, 2.0f});
    fresh.m_Game->SetGrid(6, 8);
    EXPECT_TRUE(same(places(*asked.m_Game), places(*fresh.m_Game))) << "set through the setters";
    EXPECT_EQ(asked.m_Game->GetCellPosition(1, 2), (vec2{100.0f, 140.0f})) << "the main part's first cell";
}

TEST(SwitchableMosaic, ADragPicksItsAxisPastFivePixelsAndTurnsTheWholeLinePastSixTenthsOfACell)
{
    struct SCase
    {
        const char* what;
        std::vector<vec2> steps;
        bool column;
        int turn;
    };
    const SCase cases[] = {
        {"4 px: no axis", {{4.0f, 0.0f}}, false, 0},
        {"0.6 cell springs back", {{36.0f, 0.0f}}, false, 0},
        {"past 0.6 cell right", {{37.0f, 0.0f}}, false, 1},
        {"past 0.6 cell left", {{-37.0f, 2.0f}}, false, -1},
        {"down a column", {{0.0f, 40.0f}}, true, 1},
        {"a tie is a column", {{40.0f, 40.0f}}, true, 1},
        {"in small steps", {{3.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 0.0f}}, false, 1},
        {"there and back", {{40.0f, 0.0f}, {-40.0f, 0.0f}}, false, 0},
        {"two cells on", {{40.0f, 0.0f}, {60.0f, 0.0f}}, false, 2},
    };
    for (const SCase& row : cases)
    {
        SMosaic mosaic;
        mosaic.Number();
        mosaic.Start();
        const std::vector<int> before = mosaic.Line(4, row.column);
        const std::vector<int> other = mosaic.Line(4, !row.column);
        mosaic.Drag(4, 4, row.steps);
        mosaic.Frames(5);
        const std::vector<int> after = mosaic.Line(4, row.column);
        EXPECT_EQ(after, Turned(before, row.turn)) << row.what;
        if (row.turn == 0)
            EXPECT_EQ(mosaic.Line(4, !row.column), other) << row.what;
        EXPECT_FALSE(mosaic.m_Game->IsDragging()) << row.what;
        EXPECT_FLOAT_EQ(mosaic.m_Game->GetLineOffset(), 0.0f) << row.what;
        EXPECT_TRUE(mosaic.ShownFakes().empty()) << row.what;
        for (const std::shared_ptr<CMosaicMGPiece>& piece : mosaic.m_Game->GetPieces())
        {
            const bool main = mosaic.m_Game->IsInMainPart(piece->GetGridX(), piece->GetGridY());
            EXPECT_FLOAT_EQ(piece->GetWidth(), main ? 60.0f : 40.0f) << row.what << ": sizes follow the cells";
            EXPECT_EQ(piece->GetTextureName(), "t" + std::to_string(piece->GetType()) + ".png") << row.what;
        }
    }
}

TEST(SwitchableMosaic, ADragThatStartsOffTheMainPartOrBeforeTheStartMovesNothing)
{
    SMosaic mosaic;
    mosaic.Number();
    const std::vector<int> cells = mosaic.Cells();
    mosaic.Drag(4, 4, {{50.0f, 0.0f}});
    mosaic.Frames(3);
    EXPECT_EQ(mosaic.Cells(), cells) << "not running";
    mosaic.Start();
    mosaic.Drag(1, 4, {{50.0f, 0.0f}});
    mosaic.Drag(4, 7, {{0.0f, 50.0f}});
    mosaic.Frames(3);
    EXPECT_EQ(mosaic.Cells(), cells) << "a preview piece is no handle";
    EXPECT_FALSE(mosaic.m_Game->IsDragging());
    std::set<int32_t> gestures;
    mosaic.m_Game->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_DRAG}));
}

TEST(SwitchableMosaic, ASlidingLineShowsTheFakesOfItsDirectionAndNeverTheWrapPastAnEdge)
{
    struct SCase
    {
        float first;
        float dx;
        std::set<int> shown;
    };
    const SCase cases[] = {
        {3.0f, 20.0f, {0, 2, 4}}, {3.0f, -20.0f, {1, 3, 5}}, {0.0f, 20.0f, {2, 4}},
        {0.0f, -20.0f, {3, 5}},   {6.0f, 20.0f, {0, 2}},     {6.0f, -20.0f, {1, 3}},
    };
    for (const SCase& row : cases)
    {
        SMosaic mosaic;
        mosaic.m_Game->SetMainPart(3, 3, vec2{row.first, 3.0f});
        mosaic.m_Game->OnLoad();
        mosaic.Number();
        mosaic.Start();
        const int x = static_cast<int>(row.first) + 1;
        mosaic.Drag(x, 4, {{row.dx, 0.0f}}, false);
        EXPECT_EQ(mosaic.ShownFakes(), row.shown) << row.first << " " << row.dx;
        EXPECT_EQ(mosaic.m_Game->GetDraggedLine().size(), 15u) << "nine real pieces and the six fakes";
        mosaic.Frames(2);
        EXPECT_EQ(mosaic.ShownFakes(), row.shown) << "still shown while the drag holds";
        SDragGestureEventInfo end;
        mosaic.m_Game->DragEnd(end);
        mosaic.Frames(5);
        EXPECT_TRUE(mosaic.ShownFakes().empty());
    }

    // The copies: the last piece before the row, the piece before the main part big at its left margin,
    // the last main piece small at its right margin.
    SMosaic mosaic;
    mosaic.Number();
    mosaic.Start();
    const std::vector<int> row = mosaic.Line(4, false);
    mosaic.Drag(4, 4, {{20.0f, 0.0f}}, false);
    const auto& fakes = mosaic.m_Game->GetSparePieces();
    EXPECT_EQ(fakes[0]->GetType(), row[8]);
    EXPECT_EQ(fakes[2]->GetType(), row[2]);
    EXPECT_EQ(fakes[4]->GetType(), row[5]);
    EXPECT_EQ(fakes[1]->GetType(), row[3]);
    EXPECT_EQ(fakes[3]->GetType(), row[6]);
    EXPECT_EQ(fakes[5]->GetType(), row[0]);
    // Each a third of its own width on: the big copy one big tile before the main part, the small one a small
    // tile before the row's first cell.
    EXPECT_NEAR(fakes[2]->GetTarget().x, 180.0f - 60.0f + 20.0f, 1e-3f);
    EXPECT_NEAR(fakes[2]->GetTarget().y, 240.0f, 1e-3f);
    EXPECT_NEAR(fakes[0]->GetTarget().x, -40.0f + 40.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(fakes[0]->GetTarget().y, 250.0f, 1e-3f);
    EXPECT_NEAR(fakes[4]->GetTarget().x, 420.0f - 40.0f + 40.0f / 3.0f, 1e-3f);
}

TEST(SwitchableMosaic, ScriptedMovesQueueTheLineThenItsCrossingLine)
{
    SMosaic mosaic;
    mosaic.Number();
    mosaic.m_Game->ReceiveCustomValue("v:3:1");
    EXPECT_EQ(mosaic.m_Game->GetQueuedMoveCount(), 0u) << "not running: ignored";
    mosaic.Start();
    mosaic.m_Game->ReceiveCustomValue("v:2:1");
    ASSERT_EQ(mosaic.m_Game->GetQueuedMoveCount(), 2u);
    const SScriptedMove first = mosaic.m_Game->GetQueuedMoves()[0];
    const SScriptedMove second = mosaic.m_Game->GetQueuedMoves()[1];
    EXPECT_TRUE(first.column);
    EXPECT_EQ(first.line, 2);
    EXPECT_FLOAT_EQ(first.amount, 1.0f);
    EXPECT_FALSE(second.column) << "then row 2";
    EXPECT_EQ(second.line, 2);
    const std::vector<int> cells = mosaic.Cells();
    mosaic.Frames(4);
    EXPECT_EQ(mosaic.Cells(), cells) << "column 2 and row 2 miss the main part: no whole line to turn";
    EXPECT_EQ(mosaic.m_Game->GetQueuedMoveCount(), 0u);

    for (const char* text : {"x:3:1", "v:3", "", "v:three:1", "h:3:one", "v:-1:1", "h:9:1"})
    {
        mosaic.m_Game->ReceiveCustomValue(text);
        mosaic.Frames(3);
        EXPECT_EQ(mosaic.Cells(), cells) << text;
    }

    const std::vector<int> column = mosaic.Line(3, true);
    mosaic.m_Game->ReceiveCustomValue("v:3:1");
    mosaic.Frames(1);
    mosaic.m_Game->ReceiveCustomValue("h:4:1");
    EXPECT_EQ(mosaic.m_Game->GetQueuedMoveCount(), 1u) << "refused while the column moves";
    EXPECT_EQ(mosaic.Line(3, true), Turned(column, 1)) << "the whole column by one cell";
    const std::vector<int> row = mosaic.Line(3, false);
    mosaic.Frames(3);
    EXPECT_EQ(mosaic.Line(3, false), Turned(row, 1)) << "then row 3 the same way";

    const std::vector<int> back = mosaic.Line(5, false);
    mosaic.m_Game->ReceiveCustomValue("h:5:-1");
    mosaic.Frames(1);
    EXPECT_EQ(mosaic.Line(5, false), Turned(back, -1));
}

TEST(SwitchableMosaic, TheRequiredCellsOrOneTypeFinishAtTheFirstIdleFrameOnlyTheSkipOtherwise)
{
    {
        SMosaic mosaic({"3:3:7", "4:3:bad", "5:5:0"});
        mosaic.Number();
        mosaic.m_Game->FindPiece(3, 3)->SetType(7);
        mosaic.m_Game->FindPiece(5, 5)->SetType(0);
        mosaic.Start();
        mosaic.Frames(1);
        EXPECT_TRUE(mosaic.m_Game->IsFinished());
        EXPECT_TRUE(mosaic.m_Game->IsMarkedFinished());
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
        mosaic.m_Game->ReceiveCustomValue("v:3:1");
        EXPECT_EQ(mosaic.m_Game->GetQueuedMoveCount(), 0u) << "finished: no more moves";
    }
    {
        // The main part one type short of whole: a turn of row 4 brings the last one in.
        SMosaic mosaic({}, true);
        mosaic.Number();
        for (int y = 3; y < 6; ++y)
            for (int x = 3; x < 6; ++x)
                mosaic.m_Game->FindPiece(x, y)->SetType(1);
        mosaic.m_Game->FindPiece(5, 4)->SetType(2);
        mosaic.m_Game->FindPiece(2, 4)->SetType(1);
        EXPECT_FALSE(mosaic.m_Game->CheckOneType());
        mosaic.Start();
        mosaic.Frames(2);
        EXPECT_FALSE(mosaic.m_Game->IsFinished());
        mosaic.Drag(4, 4, {{40.0f, 0.0f}});
        mosaic.Frames(5);
        EXPECT_TRUE(mosaic.m_Game->CheckOneType());
        EXPECT_TRUE(mosaic.m_Game->IsFinished());
        EXPECT_FALSE(mosaic.m_Game->WasSkipped());
    }
    SMosaic never({}, false);
    for (const std::shared_ptr<CMosaicMGPiece>& piece : never.m_Game->GetPieces())
        piece->SetType(0);
    never.Start();
    never.Frames(3);
    EXPECT_FALSE(never.m_Game->IsFinished()) << "no required cells and one type off: never by itself";
    never.m_Game->InvokeSkip();
    EXPECT_TRUE(never.m_Game->IsFinished());
    EXPECT_TRUE(never.m_Game->IsMarkedFinished());
}

TEST(SwitchableMosaic, TheResetPutsBackTheBoardOfTheStart)
{
    SMosaic mosaic;
    mosaic.Number();
    mosaic.Start();
    const std::vector<int> cells = mosaic.Cells();
    EXPECT_EQ(mosaic.m_Game->GetStartLayout(), cells) << "the cross's cells, row by row";
    mosaic.Drag(4, 4, {{40.0f, 0.0f}});
    mosaic.Drag(3, 4, {{0.0f, -40.0f}});
    mosaic.Frames(5);
    ASSERT_NE(mosaic.Cells(), cells);
    CCapturedLog log;
    mosaic.m_Game->ResetGame();
    EXPECT_EQ(mosaic.Cells(), cells);
    EXPECT_EQ(mosaic.m_Game->FindPiece(5, 4)->GetTextureName(), "t" + std::to_string(cells[23]) + ".png");
    EXPECT_EQ(log.CountLine("Reset finished !"), 1);
}

TEST(SwitchableMosaic, ASavedBoardReloadsUnchangedWithNoMoreThanSixFakes)
{
    std::string saved;
    std::vector<int> cells;
    {
        SMosaic mosaic;
        mosaic.Number();
        mosaic.Start();
        mosaic.Drag(4, 4, {{40.0f, 0.0f}});
        mosaic.Frames(5);
        cells = mosaic.Cells();
        // Two fakes too many, as rebuilds at each load once left them.
        for (int i = 0; i < 2; ++i)
        {
            auto extra = mosaic.h.Make<CMosaicMGPiece>("MosaicPiece", mosaic.m_Game);
            extra->SetFake(true);
        }
        saved = SavedText(mosaic.h);
    }
    for (int load = 0; load < 2; ++load)
    {
        std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
        auto game = FindObjectNamed<CSwitchableMosaicMinigame>(*world->m_Hierarchy, "Mosaic");
        ASSERT_TRUE(game);
        ASSERT_EQ(game->GetPieces().size(), 45u) << "the saved cross collected, not dealt again";
        EXPECT_EQ(game->GetSparePieces().size(), 6u);
        std::vector<int> loaded;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                if (std::shared_ptr<CMosaicMGPiece> piece = game->FindPiece(x, y))
                {
                    loaded.push_back(piece->GetType());
                    EXPECT_EQ(piece->GetPosition(), game->GetCellPosition(x, y));
                }
        EXPECT_EQ(loaded, cells) << "load " << load;
        size_t children = 0;
        for (uint32_t i = 0; i < game->GetChildCount(); ++i)
            children += DynamicCast<CMosaicMGPiece>(game->GetChild(i)) ? 1 : 0;
        EXPECT_EQ(children, 51u) << "load " << load;
        saved = SavedText(*world);
    }
}

TEST(SwitchableMosaic, DamagedSizesBuildNothingOrAPlayableBoard)
{
    struct SCase
    {
        const char* inRow;
        const char* inColumn;
        size_t pieces;
        int errors;
    };
    const SCase cases[] = {
        {"0", "9", 0, 0}, {"-3", "9", 0, 0}, {"9", "-1", 0, 0}, {"2147483647", "2147483647", 0, 1}, {"4", "4", 7, 0},
    };
    for (const SCase& row : cases)
    {
        SMosaic mosaic;
        CCapturedLog log;
        EditFieldText(*mosaic.m_Game, "Pieces in row", row.inRow);
        EditFieldText(*mosaic.m_Game, "Pieces in column", row.inColumn);
        mosaic.m_Game->OnLoad();
        EXPECT_EQ(mosaic.m_Game->GetPieces().size(), row.pieces) << row.inRow << " x " << row.inColumn;
        EXPECT_EQ(log.CountLetter('e') > 0, row.errors > 0) << row.inRow << " x " << row.inColumn;
        EXPECT_LE(mosaic.m_Game->GetSparePieces().size(), 6u);
        mosaic.Start();
        mosaic.m_Game->ReceiveCustomValue("h:3:1");
        mosaic.m_Game->ReceiveCustomValue("v:-1:-1");
        mosaic.Frames(3);
        if (!mosaic.m_Game->GetPieces().empty())
            mosaic.Drag(mosaic.m_Game->GetPieces().front()->GetGridX(), mosaic.m_Game->GetPieces().front()->GetGridY(),
                        {{45.0f, 0.0f}});
        mosaic.Frames(3);
        mosaic.m_Game->ResetGame();
        mosaic.m_Game->InvokeSkip();
        EXPECT_TRUE(mosaic.m_Game->IsFinished()) << row.inRow << " x " << row.inColumn;
    }
}

// Through the input router, as a player drags: the press on a big tile of the middle row and a move of more
// than 0.6 of a tile to the right reach the mosaic itself past its pieces, which take no input.
TEST(SwitchableMosaic, APlayersDragThroughTheRouterTurnsTheRow)
{
    SMosaic mosaic;
    mosaic.Number();
    SGestureRig rig(mosaic.h);
    mosaic.Start();
    const std::vector<int> row = mosaic.Line(4, false);
    rig.Drag(vec2{270.0f, 270.0f}, vec2{330.0f, 270.0f}, 6);
    mosaic.Frames(5);
    EXPECT_EQ(mosaic.Line(4, false), Turned(row, 1));
}

// A board laid out in the document, as a room's designer writes it: its pieces carry no "No Input" of their own.
// Collected at the load they still leave the press to the mosaic, or a player's drag stops on the piece under the
// pointer and turns nothing.
TEST(SwitchableMosaic, ABoardLaidOutInTheDocumentTakesAPlayersDrag)
{
    SMosaic mosaic;
    mosaic.Number();
    for (const std::shared_ptr<CMosaicMGPiece>& piece : mosaic.m_Game->GetPieces())
        piece->SetNoInput(false);
    mosaic.m_Game->OnLoad();
    ASSERT_EQ(mosaic.m_Game->GetPieces().size(), 45u) << "the laid-out board is kept, not dealt again";
    SGestureRig rig(mosaic.h);
    mosaic.Start();
    const std::vector<int> row = mosaic.Line(4, false);
    rig.Drag(vec2{270.0f, 270.0f}, vec2{330.0f, 270.0f}, 6);
    mosaic.Frames(5);
    EXPECT_EQ(mosaic.Line(4, false), Turned(row, 1));
    for (const std::shared_ptr<CMosaicMGPiece>& piece : mosaic.m_Game->GetPieces())
        EXPECT_TRUE(piece->IsNoInput()) << piece->GetGridX() << ", " << piece->GetGridY();
}
} // namespace Tovra::Test

namespace Tovra::Test
{
TEST(GridLinePieces, RotatingAListByAnyCountGivesEveryEntryTheCellThatManyOn)
{
    struct SRow
    {
        int n;
        std::vector<int> expected;
    };
    // +1 gives every entry the next cell, the last wrapping to the front; any multiple of the length is none.
    const SRow rows[] = {{0, {0, 1, 2, 3, 4}},  {1, {4, 0, 1, 2, 3}},  {-1, {1, 2, 3, 4, 0}},
                         {5, {0, 1, 2, 3, 4}},  {11, {4, 0, 1, 2, 3}}, {-6, {1, 2, 3, 4, 0}},
                         {3, {2, 3, 4, 0, 1}},  {-2147483647 - 1, {3, 4, 0, 1, 2}}};
    for (const SRow& row : rows)
    {
        std::vector<int> list{0, 1, 2, 3, 4};
        RotatePieceList(list, row.n);
        EXPECT_EQ(list, row.expected) << row.n;
    }
    std::vector<int> empty;
    RotatePieceList(empty, 3);
    EXPECT_TRUE(empty.empty());
}

TEST(SwitchableMosaic, TurnsAfterLongRestsLandOnTheNextFrameWithTheirCellsPicturesAndSizes)
{
    // The frames at rest pass the pieces by: a turn after them must still be seen, landed and settled, and a
    // piece crossing into or out of the main part must wear its cell's size and picture.
    SMosaic mosaic;
    mosaic.Number();
    mosaic.Start();
    for (int turn = 0; turn < 4; ++turn)
    {
        mosaic.Frames(30);
        const std::vector<int> cells = mosaic.Cells();
        std::vector<int> row = mosaic.Line(4, false);
        mosaic.m_Game->ReceiveCustomValue(turn % 2 == 0 ? "h:4:1" : "h:4:-1");
        mosaic.Frames(1);
        EXPECT_TRUE(mosaic.m_Game->IsAnyPieceMoving()) << "the crossing column follows on the next frame";
        row = Turned(row, turn % 2 == 0 ? 1 : -1);
        EXPECT_EQ(mosaic.Line(4, false), row) << turn;
        mosaic.Frames(2);
        EXPECT_FALSE(mosaic.m_Game->IsAnyPieceMoving()) << turn;
        EXPECT_EQ(mosaic.m_Game->GetQueuedMoveCount(), 0u);
        EXPECT_NE(mosaic.Cells(), cells) << turn;
        for (const std::shared_ptr<CMosaicMGPiece>& piece : mosaic.m_Game->GetPieces())
        {
            const int x = piece->GetGridX();
            const int y = piece->GetGridY();
            const bool big = mosaic.m_Game->IsInMainPart(x, y);
            EXPECT_FALSE(piece->IsMoving());
            EXPECT_FALSE(piece->NeedsSettling()) << x << "," << y;
            EXPECT_EQ(piece->GetPosition(), mosaic.m_Game->GetCellPosition(x, y)) << x << "," << y;
            EXPECT_FLOAT_EQ(piece->GetWidth(), big ? 60.0f : 40.0f) << x << "," << y;
            EXPECT_EQ(piece->GetTextureName(), "t" + std::to_string(piece->GetType()) + ".png");
        }
        EXPECT_TRUE(mosaic.ShownFakes().empty()) << "the fakes hide once the line is at rest";
    }
    // Whole turns show no fake; the slide after them deals every fake from the row as it stands now, and
    // the shown ones wear their pictures.
    const std::vector<int> row = mosaic.Line(4, false);
    mosaic.Drag(4, 4, {{20.0f, 0.0f}}, false);
    const auto& fakes = mosaic.m_Game->GetSparePieces();
    EXPECT_EQ(mosaic.ShownFakes(), (std::set<int>{0, 2, 4}));
    EXPECT_EQ(fakes[0]->GetType(), row[8]);
    EXPECT_EQ(fakes[2]->GetType(), row[2]);
    EXPECT_EQ(fakes[4]->GetType(), row[5]);
    EXPECT_EQ(fakes[5]->GetType(), row[0]);
    for (const int shown : {0, 2, 4})
        EXPECT_EQ(fakes[static_cast<size_t>(shown)]->GetTextureName(),
                  "t" + std::to_string(fakes[static_cast<size_t>(shown)]->GetType()) + ".png");
}

TEST(SwitchableMosaic, ATurnDressesItsPiecesFromTheListsAsTheyAreNow)
{
    // A settled piece keeps its picture unless something changed: new lists, or a picture given from
    // outside, must be seen by the next turn that settles it.
    SMosaic mosaic({"4:4:99"});
    mosaic.Start();
    mosaic.Frames(3);
    std::vector<std::string> big;
    std::vector<std::string> small;
    for (int i = 0; i < 45; ++i)
    {
        big.push_back("n" + std::to_string(i) + ".png");
        small.push_back("s" + std::to_string(i) + ".png");
    }
    const auto dressed = [&mosaic](int x, int y) {
        const std::shared_ptr<CMosaicMGPiece> piece = mosaic.m_Game->FindPiece(x, y);
        const std::string kind = mosaic.m_Game->IsInMainPart(x, y) ? "n" : "s";
        return piece && piece->GetTextureName() == kind + std::to_string(piece->GetType()) + ".png";
    };
    struct SStep
    {
        const char* what;
        bool newLists;
        bool outsider;
    };
    const SStep steps[] = {{"new lists", true, false}, {"a picture from outside", false, true}};
    int way = 1;
    for (const SStep& step : steps)
    {
        SCOPED_TRACE(step.what);
        if (step.newLists)
        {
            mosaic.m_Game->SetTextures(big);
            mosaic.m_Game->SetSmallTextures(small);
        }
        if (step.outsider)
        {
            mosaic.m_Game->FindPiece(4, 4)->SetTexture("other.png");
            mosaic.m_Game->FindPiece(0, 4)->SetTexture("other.png");
        }
        mosaic.m_Game->ReceiveCustomValue("h:4:" + std::to_string(way));
        way = -way;
        mosaic.Frames(4);
        ASSERT_FALSE(mosaic.m_Game->IsAnyPieceMoving());
        for (int i = 0; i < 9; ++i)
        {
            EXPECT_TRUE(dressed(i, 4)) << "row cell " << i;
            EXPECT_TRUE(dressed(4, i)) << "column cell " << i;
        }
    }
    // The win test reads the required cell's piece on its second side; one-sided, it still shows it whole.
    const std::shared_ptr<CMosaicMGPiece> required = mosaic.m_Game->FindPiece(4, 4);
    EXPECT_EQ(required->GetSide(), 1);
    EXPECT_EQ(required->GetShownArea(), (rect{0.0f, 0.0f, 1.0f, 1.0f}));
}

TEST(SwitchableMosaic, FakesLeftWaitingByWholeTurnsSlideWithTheNextDrag)
{
    SMosaic mosaic;
    mosaic.Number();
    mosaic.Start();
    const auto& fakes = mosaic.m_Game->GetSparePieces();
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        for (const char* turn : {"h:4:1", "v:4:-1"})
        {
            mosaic.m_Game->ReceiveCustomValue(turn);
            mosaic.Frames(4);
        }
        for (const std::shared_ptr<CMosaicMGPiece>& fake : fakes)
        {
            EXPECT_FALSE(fake->IsVisible());
            EXPECT_FALSE(fake->IsMoving());
        }
        // A slide to the right: the copies dealt from the row as it stands now, each sent a third of its
        // width on with the row.
        const std::vector<int> row = mosaic.Line(4, false);
        mosaic.Drag(4, 4, {{20.0f, 0.0f}}, false);
        EXPECT_EQ(mosaic.ShownFakes(), (std::set<int>{0, 2, 4}));
        EXPECT_EQ(fakes[2]->GetType(), row[2]);
        EXPECT_NEAR(fakes[2]->GetTarget().x, 180.0f - 60.0f + 20.0f, 1e-3f);
        EXPECT_NEAR(fakes[0]->GetTarget().x, -40.0f + 40.0f / 3.0f, 1e-3f);
        EXPECT_TRUE(fakes[2]->IsMoving());
        mosaic.Frames(2);
        EXPECT_NEAR(fakes[2]->GetPosition().x, fakes[2]->GetTarget().x, 1e-3f) << "the shown fakes slid";
        SDragGestureEventInfo end;
        mosaic.m_Game->DragEnd(end);
        mosaic.Frames(5);
        EXPECT_TRUE(mosaic.ShownFakes().empty()) << "hidden once the row is back at rest";
        // The other way: the other three show.
        mosaic.Drag(4, 4, {{-20.0f, 0.0f}}, false);
        EXPECT_EQ(mosaic.ShownFakes(), (std::set<int>{1, 3, 5}));
        mosaic.m_Game->DragEnd(end);
        mosaic.Frames(5);
        EXPECT_TRUE(mosaic.ShownFakes().empty());
    }
}
} // namespace Tovra::Test

namespace Tovra::Test
{
TEST(GridLinePieces, AScriptedCommandReadsItsFirstThreeTrimmedFields)
{
    struct SRow
    {
        const char* text;
        bool wholeAmount;
        bool queued;
        bool column;
        int line;
        float amount;
    };
    const SRow rows[] = {
        {"h:4:1", true, true, false, 4, 1.0f},
        {" v : 2 : -3 ", true, true, true, 2, -3.0f},
        {"h:4:1:anything after", true, true, false, 4, 1.0f},
        {"v:1:+2", true, true, true, 1, 2.0f},
        {"v:1:0.25", false, true, true, 1, 0.25f},
        {"v:1:0.25", true, false, false, 0, 0.0f},
        {"h:4:", true, false, false, 0, 0.0f},
        {"h::1", true, false, false, 0, 0.0f},
        {"h:4", true, false, false, 0, 0.0f},
        {"   ", true, false, false, 0, 0.0f},
        {"H:4:1", true, false, false, 0, 0.0f},
        {"v:1:nan", false, false, false, 0, 0.0f},
        {"v:1:1e39", false, false, false, 0, 0.0f},
        // Amounts that may have parts: whole ones, signed, long and short, and what only looks like one.
        {"h:2:-1", false, true, false, 2, -1.0f},
        {"h:2:+3", false, true, false, 2, 3.0f},
        {"h:2:0000012", false, true, false, 2, 12.0f},
        {"h:2:1234567", false, true, false, 2, 1234567.0f},
        {"h:2:-16777217", false, true, false, 2, -16777216.0f},
        {"h:2:1.", false, true, false, 2, 1.0f},
        {"h:2:2e1", false, true, false, 2, 20.0f},
        {"h:2:1x", false, false, false, 0, 0.0f},
        {"h:2:-", false, false, false, 0, 0.0f},
        {"h:2:+", false, false, false, 0, 0.0f},
        {"h:2:--1", false, false, false, 0, 0.0f},
    };
    for (const SRow& row : rows)
    {
        std::vector<SScriptedMove> queue;
        QueueScriptedMove(row.text, true, row.wholeAmount, queue);
        ASSERT_EQ(queue.size(), row.queued ? 2u : 0u) << row.text;
        if (!row.queued)
            continue;
        EXPECT_EQ(queue[0].column, row.column) << row.text;
        EXPECT_EQ(queue[0].line, row.line) << row.text;
        EXPECT_FLOAT_EQ(queue[0].amount, row.amount) << row.text;
        EXPECT_EQ(queue[1].column, !row.column) << "then the crossing line: " << row.text;
    }
    // A negative zero stays one, as the float parser reads it.
    std::vector<SScriptedMove> zero;
    QueueScriptedMove("h:2:-0", false, false, zero);
    ASSERT_EQ(zero.size(), 1u);
    EXPECT_TRUE(std::signbit(zero[0].amount));
    // An amount longer than any real one still reads whole.
    std::vector<SScriptedMove> queue;
    QueueScriptedMove("h:3:" + std::string(80, '0') + "1", false, false, queue);
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_FLOAT_EQ(queue[0].amount, 1.0f);
}
} // namespace Tovra::Test

namespace Tovra::Test
{
// The board keeps which piece stands on which cell between turns: pieces given other cells through their
// setters after it was made must be found there, and a line they leave without a piece, or with two on one
// cell, must not turn, exactly as a look over every piece would decide.
TEST(SwitchableMosaic, PiecesGivenOtherCellsAreFoundThereAndALineWithoutOnePieceACellStays)
{
    struct SCase
    {
        const char* what;
        int x;
        int y;
        int newX;
        int newY;
        bool turns;
    };
    const SCase cases[] = {
        {"swapped with its neighbour", 3, 4, 5, 4, true},
        {"on a cell another holds", 2, 4, 3, 4, false},
        {"off the grid", 1, 4, 1, -1, false},
        {"to a cell outside the cross", 0, 4, 0, 0, false},
    };
    for (const SCase& row : cases)
    {
        SMosaic mosaic;
        mosaic.Number();
        mosaic.Start();
        mosaic.Frames(2);
        std::shared_ptr<CMosaicMGPiece> moved = mosaic.m_Game->FindPiece(row.x, row.y);
        std::shared_ptr<CMosaicMGPiece> other = mosaic.m_Game->FindPiece(row.newX, row.newY);
        ASSERT_TRUE(moved) << row.what;
        moved->SetGridX(row.newX);
        moved->SetGridY(row.newY);
        if (row.turns && other)
        {
            other->SetGridX(row.x);
            other->SetGridY(row.y);
        }
        if (row.turns)
        {
            EXPECT_EQ(mosaic.m_Game->FindPiece(row.newX, row.newY), moved) << row.what;
            EXPECT_EQ(mosaic.m_Game->FindPiece(row.x, row.y), other) << row.what;
        }
        else
            EXPECT_EQ(mosaic.m_Game->FindPiece(row.x, row.y), nullptr) << row.what << ": the cell it left is empty";
        std::vector<int> types;
        for (int x = 0; x < 9; ++x)
        {
            std::shared_ptr<CMosaicMGPiece> piece = mosaic.m_Game->FindPiece(x, 4);
            types.push_back(piece ? piece->GetType() : -1);
        }
        mosaic.m_Game->ReceiveCustomValue("h:4:1");
        mosaic.Frames(1);
        std::vector<int> after;
        for (int x = 0; x < 9; ++x)
        {
            std::shared_ptr<CMosaicMGPiece> piece = mosaic.m_Game->FindPiece(x, 4);
            after.push_back(piece ? piece->GetType() : -1);
        }
        EXPECT_EQ(after, row.turns ? Turned(types, 1) : types) << row.what;
    }
}
} // namespace Tovra::Test
