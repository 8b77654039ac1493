// The match-many board: its grid from where the tiles stand, the editor's tile generation, the first load and
// a restored one, pausing, the hint screen and the win handed back to the scene; groups and clicks, the refill
// straight down and diagonally, the destroy sound, the shuffle and the end sweep; the tile's holes, hand-overs
// and first objects; the piece's states, fall and three destructions; the gem's hover, click rules and
// transformation, the shield and the obstacle's stages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/Minigames/MatchMany/CMMGem.h"
#include "core/Source/Minigames/MatchMany/CMMHOPickItem.h"
#include "core/Source/Objects/CAction.h"
#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/Minigames/MatchMany/CMMLaunchButton.h"
#include "core/Source/ProjectObjects/CProject_CustomMap.h"
#include "core/Source/Minigames/MatchMany/CMMObject.h"
#include "core/Source/Minigames/MatchMany/CMMTile.h"
#include "core/Source/Minigames/MatchMany/CMatchManyMinigame.h"
#include "core/Source/Minigames/MatchMany/MatchManyGrid.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MatchManyTestSupport.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CursorDouble.h"

namespace Tovra::Test
{
// A scenario that plays until the test ends it.
class CMatchManyTestScenario : public CScenario
{
    TV_RTTI_CLASS(CMatchManyTestScenario, CScenario)

public:
    // Only marks the scenario as running and notes it in the journal; the base Play is not called,
    // so no track plays. The journal line lets a test count the starts with JournalLines("scenario
    // <name>").
    void Play() override
    {
        m_Playing = true;
        MinigameJournal().push_back("scenario " + GetName());
    }
    bool IsPlaying() const override { return m_Playing; }
    // Stays true until a test clears it, which stands for the scenario reaching its end. A test
    // may also set it by hand to make a scenario look running without a journal line.
    bool m_Playing = false;
};
TV_RTTI_IMPLEMENT(CMatchManyTestScenario, 0)
bool CMatchManyTestScenario::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// An HO inventory whose scene runs, and that writes the end of its scene into the journal.
class CMatchManyTestInventory : public CHOInventory
{
    TV_RTTI_CLASS(CMatchManyTestInventory, CHOInventory)

public:
    // Answers true from the start, since the empty Open and Close below leave no state that it
    // could be read from.
    bool IsActive() const override { return true; }
    void Open() override {}
    void Close() override {}
};
TV_RTTI_IMPLEMENT(CMatchManyTestInventory, 0)
bool CMatchManyTestInventory::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
// Several expected numbers follow from this size: neighbouring gems are 40 units apart and so go
// 0.1 s after one another, and a gem entering from the cell above starts at y -40. Those literals
// have to change with it.
constexpr float kCell = 40.0f;

// A cursor the test can hide, installed while the scope lives.
class CMatchManyCursor final : public CCursorDouble
{
public:
    SCursorInfo GetCurrentCursor() override
    {
        SCursorInfo info;
        info.visible = !m_Hidden;
        return info;
    }
    bool m_Hidden = false;
};
// Swaps the cursor of the shared scene services and puts the earlier one back on destruction.
// Where a test keeps two boards alive, the second scope remembers the first one's cursor, and the
// reverse order of destruction restores both correctly.
struct SMatchManyCursorScope
{
    // The initializer reads the service before the body replaces it, so m_Previous holds the
    // cursor that stood there before this scope.
    SMatchManyCursorScope() : m_Previous(SceneServices().m_Cursor) { SceneServices().m_Cursor = m_Cursor; }
    ~SMatchManyCursorScope() { SceneServices().m_Cursor = m_Previous; }
    CMatchManyCursor* operator->() const { return m_Cursor.get(); }
    std::shared_ptr<CMatchManyCursor> m_Cursor = std::make_shared<CMatchManyCursor>();
    std::shared_ptr<ICursor> m_Previous;
};
// The frame step of the tests unless they pass their own: 6 frames are 0.1 s, 120 frames 2 s and
// 240 frames 4 s.
constexpr float kFrame = 1.0f / 60.0f;

// Writes the target's GUID as the field's text, so a reference is set by its registered name just
// like a plain field. The name is matched at run time, so a renamed field has to be renamed in the
// tests too.
void SetReference(CRttiClass& object, const std::string& field, const CHierarchyObject& target)
{
    EditFieldText(object, field, GuidToString(target.GetGuid()));
}

// A board of 40-unit tiles from a layout, one text a row: 'A' to 'D' gems of four kinds, 'O' an obstacle of
// three stages, 'S' a gem of kind A under a shield, '.' a hole (no gem template), ' ' no tile at all, '_' an
// empty playable cell of kind A (its first gem taken away). The board stands in a widget, as in a scene.
struct SMatchMany
{
    // Builds the whole board in load order: templates and references first, then the tiles that
    // copy them, then the board itself. With `withTemplates` false the board gets no "Gem
    // templates" reference, so no new gems drop in and the layout can only rearrange itself.
    explicit SMatchMany(const std::vector<std::string>& layout, bool withTemplates = true)
    {
        m_Parent = h.Make<CWidget>("BoardParent");
        m_Board = h.Make<CMatchManyMinigame>("Board", m_Parent);
        // The templates, the garbage and the tiles all stand under the board, while the board
        // stands under m_Parent, the widget that pausing hides.
        m_Templates = h.Make<CWidget>("Templates", m_Board);
        m_Garbage = h.Make<CWidget>("Garbage", m_Board);
        m_TileParent = h.Make<CWidget>("Tiles", m_Board);
        // The letter is both the layout's code and the key in m_Kinds, and Row() turns a piece's
        // template back into it.
        for (char kind : std::string("ABCD"))
        {
            auto gem = h.Make<CMMGem>(std::string("Gem") + kind, m_Templates);
            EditFieldText(*gem, "Texture stage 0", std::string("gem_") + kind + ".png");
            // With this type and no destruction texture a piece is deleted as soon as its
            // destruction runs, as the test of the missing effects shows, so the tests need not
            // wait for an effect to end.
            EditFieldText(*gem, "Destruction type", "3");
            EditFieldText(*gem, "Destroy sound", "pop.wav");
            m_Kinds[kind] = gem;
        }
        m_Obstacle = h.Make<CMMObstacle>("Rock", m_Garbage);
        // The three filled stage fields give the rock its three stages: the first hit shows
        // rock_1.png, and the third one starts the destruction.
        EditFieldText(*m_Obstacle, "Texture stage 0", "rock_0.png");
        EditFieldText(*m_Obstacle, "Texture stage 1", "rock_1.png");
        EditFieldText(*m_Obstacle, "Texture stage 2", "rock_2.png");
        EditFieldText(*m_Obstacle, "Destruction type", "3");
        m_Shield = h.Make<CMMShield>("Ice", m_Garbage);
        EditFieldText(*m_Shield, "Texture stage 0", "ice.png");
        EditFieldText(*m_Shield, "Destruction type", "3");
        if (withTemplates)
            SetReference(*m_Board, "Gem templates", *m_Templates);
        SetReference(*m_Board, "Garbage", *m_Garbage);
        // The templates stay out of the garbage's clearing: only pieces that went are there.
        m_Obstacle->MoveTo(m_Templates, false);
        m_Shield->MoveTo(m_Templates, false);
        // The tiles come after the references above because the callback copies templates into
        // them while they are being laid out.
        m_Tiles = LayMatchManyTiles(h, m_TileParent, layout, kCell,
                                    [&](CMMTile& tile, char code)
                                    {
                                        // A '.' falls through all branches and keeps no gem
                                        // reference, which makes the tile a hole. 'S' and '_' both
                                        // use kind A. Any other letter has to be 'A' to 'D', the
                                        // keys filled above, because its entry is dereferenced.
                                        if (code == 'O')
                                            SetReference(tile, "Gem", *m_Obstacle);
                                        else if (code == 'S' || code == '_')
                                            SetReference(tile, "Gem", *m_Kinds['A']);
                                        else if (code != '.')
                                            SetReference(tile, "Gem", *m_Kinds[code]);
                                        if (code == 'S')
                                            SetReference(tile, "Shield", *m_Shield);
                                        // The load makes the tile's first piece from its
                                        // references, so it must follow them; the next step
                                        // already relies on the piece being there.
                                        tile.OnLoad();
                                        // The cell keeps its gem reference and loses only the
                                        // piece, so it is playable and can be refilled, unlike a
                                        // '.' cell, which has no reference at all.
                                        if (code == '_')
                                            tile.GetObject()->DestroyNow();
                                    });
        // The board loads last, when the tiles stand at their final places with their pieces in
        // them.
        m_Board->OnLoad();
        h.Hear(m_Board, {});
        // Drops whatever the setup wrote, so that a test reads only the lines its own steps cause.
        MinigameJournal().clear();
    }
    // The scene showing its game for the first time.
    void Show()
    {
        // A freshly loaded board waits paused, so launching alone would leave it standing still;
        // the second call lets it run.
        m_Board->LaunchGame();
        m_Board->SetPaused(false);
    }
    // The board's frame walks its tiles, their pieces and the garbage, as the scene's update does.
    void Frames(int count, float dt = kFrame)
    {
        // Only the board is updated. Objects outside it, such as the launch and shuffle buttons,
        // need their own Update in the test.
        for (int i = 0; i < count; ++i)
            m_Board->Update(dt);
    }
    // Takes the column first, although m_Tiles is indexed by row first. The result is null for a
    // hole or an empty cell. The cell must have a tile, so a ' ' of the layout may not be asked
    // for.
    std::shared_ptr<CMMObject> At(size_t column, size_t row) const { return m_Tiles[row][column]->GetObject(); }
    // Null as well when the cell holds a piece that is no gem, such as an obstacle.
    std::shared_ptr<CMMGem> GemAt(size_t column, size_t row) const { return DynamicCast<CMMGem>(At(column, row)); }
    // The layout's letters as the board stands: the kind of each cell's object, '.' for none, 'O' an obstacle.
    std::string Row(size_t row) const
    {
        // Reads the kind from the piece's template, so a gem reads as its new letter once a
        // transformation has switched it. A missing tile, a hole, an empty cell and a piece of a
        // template outside m_Kinds all read '.'.
        std::string text;
        for (const auto& tile : m_Tiles[row])
        {
            // A piece belongs to its new tile from the moment it is handed over, so a gem still
            // falling is already read at its destination.
            auto object = tile ? tile->GetObject() : nullptr;
            char code = '.';
            if (DynamicCast<CMMObstacle>(object))
                code = 'O';
            else if (object)
                for (const auto& [kind, gem] : m_Kinds)
                    if (object->GetTemplate() == gem)
                        code = kind;
            text += code;
        }
        return text;
    }

    // Declared first, so the world is built before the members below and destroyed after them,
    // when the handles into it have been released.
    SMinigameWorld h;
    SMatchManyCursorScope m_Cursor;
    std::shared_ptr<CWidget> m_Parent;
    std::shared_ptr<CMatchManyMinigame> m_Board;
    std::shared_ptr<CWidget> m_Templates;
    std::shared_ptr<CWidget> m_Garbage;
    std::shared_ptr<CWidget> m_TileParent;
    std::map<char, std::shared_ptr<CMMGem>> m_Kinds;
    std::shared_ptr<CMMObstacle> m_Obstacle;
    std::shared_ptr<CMMShield> m_Shield;
    // Indexed [row][column], with null where the layout has a space.
    std::vector<std::vector<std::shared_ptr<CMMTile>>> m_Tiles;
};

// A piece stands under its tile, so the parent's name tells its cell. That makes a group and its
// order readable as "tile_<row>_<column>"; a piece without a parent becomes "-".
std::vector<std::string> Names(const std::vector<std::shared_ptr<CMMObject>>& objects)
{
    std::vector<std::string> names;
    for (const auto& object : objects)
        names.push_back(object->GetParent() ? object->GetParent()->GetName() : "-");
    return names;
}
} // namespace

// ---- The grid ----------------------------------------------------------------------------------------------

TEST(MatchManyGrid, FillsOneMissingColumnPerGapButNoRowAndMergesNearCoordinates)
{
    struct SCase
    {
        const char* name;
        std::vector<vec2> points;
        size_t columns;
        size_t rows;
        std::vector<std::pair<int, int>> empty; // column, row
    };
    // With columns at 0, 100 and 300 the last gap is two steps of 100, so an empty column 2 goes
    // in and the last tile takes column 3. In the third case x 0 and 9 merge into column 0 and x
    // 25 makes column 1, so the three tiles leave column 1 of row 1 free.
    const SCase cases[] = {
        {"a missing column comes back", {{0, 0}, {100, 0}, {300, 0}}, 4, 1, {{2, 0}}},
        {"a missing row does not", {{0, 0}, {0, 100}, {0, 300}}, 1, 3, {}},
        {"x within 10 share a column", {{0, 0}, {9, 25}, {25, 0}}, 2, 2, {{1, 1}}},
        {"positions not finite take no cell", {{0, 0}, {NAN, 0}, {INFINITY, 0}, {0, -INFINITY}}, 1, 1, {}},
    };
    for (const SCase& test : cases)
    {
        SMinigameWorld h;
        auto board = h.Make<CMatchManyMinigame>("Board");
        // The tiles stand directly under a board that is not loaded, and the grid is built from
        // their positions alone; their names play no part in the expected cells.
        for (size_t i = 0; i < test.points.size(); ++i)
            h.Make<CMMTile>("t" + std::to_string(i), board)->SetPosition(test.points[i]);
        MatchManyGrid grid;
        BuildObjectGrid<CMMTile>(*board, "CMMTile", CMatchManyMinigame::kGridTolerance, grid);
        ASSERT_EQ(grid.size(), test.rows) << test.name;
        for (const auto& row : grid)
            EXPECT_EQ(row.size(), test.columns) << test.name;
        for (const auto& [c, r] : test.empty)
            EXPECT_EQ(grid[r][c], nullptr) << test.name;
        EXPECT_EQ(FindObjectInGrid(grid, grid[0][0].get()).column, 0) << test.name;
        // Looking up null must give an invalid place, even in the grids with empty cells, where a
        // plain comparison of pointers would match the empty cell.
        EXPECT_FALSE(FindObjectInGrid(grid, static_cast<const CMMTile*>(nullptr)).IsValid()) << test.name;
    }
}

// ---- The board's life ------------------------------------------------------------------------------------

TEST(MatchManyBoard, GenerateTilesMakesNamedTilesOnTheSizeAndFallsBackToFalse)
{
    SMinigameWorld h;
    auto board = h.Make<CMatchManyMinigame>("Board");
    EditFieldText(*board, "Tiles generation.Rows count", "2");
    EditFieldText(*board, "Tiles generation.Columns count", "3");
    EditFieldText(*board, "Tiles generation.Tile size", "25");
    // Writing "1" to this field is what starts the generation, so the counts and the tile size
    // have to be set before it.
    EditFieldText(*board, "Tiles generation.Generate tiles", "1");
    auto tiles = board->FindChild("Tiles");
    ASSERT_NE(tiles, nullptr);
    ASSERT_EQ(tiles->GetChildCount(), 6u);
    EXPECT_EQ(tiles->GetChild(0)->GetName(), "tile_0_0");
    // The tiles are made row by row. With 3 columns the sixth child is row 1, column 2, which puts
    // it at (2 x 25, 1 x 25) = (50, 25).
    auto last = DynamicCast<CMMTile>(tiles->GetChild(5));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetName(), "tile_1_2");
    EXPECT_EQ(last->GetPosition(), (vec2{50.0f, 25.0f}));
    EXPECT_EQ(last->GetWidth(), 25.0f);
    EXPECT_EQ(last->GetTextureName(), "tile_template.png");
    const auto field = board->GetPropertyByName("Tiles generation.Generate tiles");
    ASSERT_NE(field, nullptr);
    // The field falls back by itself, so writing "1" again counts as a new request, as the next
    // step does.
    EXPECT_EQ(field->GetValueText(), "0");

    // A board far past any screen is refused with its error, not built.
    EditFieldText(*board, "Tiles generation.Rows count", "100000");
    EditFieldText(*board, "Tiles generation.Generate tiles", "1");
    // The count is still that of the first generation: the refused request leaves the tiles
    // standing instead of clearing them.
    EXPECT_EQ(tiles->GetChildCount(), 6u);
}

TEST(MatchManyBoard, AFirstLoadWaitsPausedAndARestoredGameMakesNoPickItems)
{
    // Nothing is shown yet, so the first checks see the board exactly as its load leaves it.
    SMatchMany game({"AAB", "BBA"});
    EXPECT_TRUE(game.m_Board->IsBoardPaused());
    EXPECT_TRUE(game.m_Board->IsBusy()) << "paused behind its scene";
    game.Show();
    EXPECT_TRUE(game.m_Board->IsGameActive());
    EXPECT_EQ(game.m_Board->GetGrid().size(), 2u);

    // A pick item template on a start point: the start places it, a restore does not again.
    SetReference(*game.m_Board, "HO item template", *game.m_Kinds['D']);
    // The gem of kind D serves as the pick item here, so that Row() can name it: setting the game
    // up again turns the top row from "AAB" into "AAD".
    EditFieldText(*game.m_Tiles[0][2], "Is HO generation point", "1");
    EditFieldText(*game.m_Tiles[0][2], "HOPickItem generate at start", "1");
    game.m_Board->SetUpGame();
    EXPECT_EQ(game.Row(0), "AAD");
    std::unique_ptr<SMinigameWorld> loaded = LoadedWorld(SavedText(game.h));
    // The pointers in `game` belong to the first world, so the objects of the loaded one are found
    // by name.
    auto board = FindObjectNamed<CMatchManyMinigame>(*loaded->m_Hierarchy, "Board");
    ASSERT_NE(board, nullptr);
    // A first load pauses the board, a restored one must not: it was saved while running and goes
    // on running.
    EXPECT_FALSE(board->IsBoardPaused()) << "the saved pause stands";
    EXPECT_TRUE(board->IsGameActive());
    ASSERT_EQ(board->GetGrid().size(), 2u);
    auto corner = board->GetGrid()[0][2];
    ASSERT_NE(corner, nullptr);
    std::vector<std::shared_ptr<CMMObject>> pieces;
    // Counting every piece below the tile, not just the one it reports, would also find a second
    // item placed on top of the restored one.
    CollectDescendants<CMMObject>(corner, pieces);
    EXPECT_EQ(pieces.size(), 1u) << "one pick item, no second one placed by the restore";
}

TEST(MatchManyBoard, PausingHidesTheParentWithoutAScenarioAndResumingShowsItBeforeActivate)
{
    SMatchMany game({"AAB"});
    game.Show();
    EXPECT_TRUE(game.m_Parent->IsVisible());
    // With no deactivate scenario set, the board hides its parent itself in the same call.
    game.m_Board->SetPaused(true);
    EXPECT_FALSE(game.m_Parent->IsVisible());
    EXPECT_TRUE(game.m_Board->IsPausedOrDone());

    auto activate = game.h.Make<CMatchManyTestScenario>("Activate", game.m_Board);
    auto deactivate = game.h.Make<CMatchManyTestScenario>("Deactivate", game.m_Board);
    // From here on the scenarios take over the showing and hiding. The test doubles move nothing,
    // so what changes on the parent is the board's own doing.
    SetReference(*game.m_Board, "Activate scenario", *activate);
    SetReference(*game.m_Board, "Deactivate scenario", *deactivate);
    game.m_Board->SetPaused(false);
    EXPECT_TRUE(game.m_Parent->IsVisible());
    EXPECT_TRUE(activate->m_Playing);
    EXPECT_TRUE(game.m_Board->IsBusy()) << "the activate scenario holds the board";
    // Ending the scenario is enough to free the board: no frame runs between this and the next
    // check.
    activate->m_Playing = false;
    EXPECT_FALSE(game.m_Board->IsBusy());
    game.m_Board->SetPaused(true);
    EXPECT_TRUE(deactivate->m_Playing);
    // The parent is still visible because the board leaves the hiding to the scenario, and the
    // double does not hide anything.
    EXPECT_TRUE(game.m_Parent->IsVisible()) << "the scenario takes the board away";
}

TEST(MatchManyBoard, TheHintTogglesTheHintScreenAndAWinWithoutScenarioIsDoneAtOnce)
{
    SMatchMany game({"AAB"});
    game.Show();
    auto screen = game.h.Make<CWidget>("HintScreen", game.m_Board);
    screen->SetVisible(false);
    // Without a screen the call reports false and has no effect; once the reference is set, each
    // call switches the screen's visibility.
    EXPECT_FALSE(game.m_Board->ShowHint()) << "no hint screen, no hint";
    SetReference(*game.m_Board, "Hint screen", *screen);
    game.m_Board->ShowHint();
    EXPECT_TRUE(game.m_Board->IsHintScreenVisible());
    game.m_Board->ShowHint();
    EXPECT_FALSE(game.m_Board->IsHintScreenVisible());

    // No frame runs after this call, so clearing the tiles and reporting done must both happen
    // inside it.
    game.m_Board->WinGame();
    EXPECT_TRUE(game.m_Board->IsDone());
    EXPECT_TRUE(game.m_Board->CanEndReplacement());
    EXPECT_FALSE(game.m_Board->IsGameActive());
    EXPECT_EQ(game.m_Tiles[0][0]->GetChildCount(), 0u) << "the board is cleared";
}

TEST(MatchManyBoard, AWinScenarioEndsTheSceneOnceItHasPlayedAndWithoutAnInventoryTheBoardIsDoneAnyway)
{
    // The same win runs once with an inventory holding the scene and once with none; the board has
    // to end up done either way, or the player would be stuck on it.
    for (const bool withInventory : {true, false})
    {
        SMatchMany game({"AAB"});
        std::shared_ptr<CMatchManyTestInventory> inventory;
        std::shared_ptr<CHOInstance> scene;
        if (withInventory)
        {
            inventory = game.h.Make<CMatchManyTestInventory>("Inventory");
            scene = game.h.Make<CHOInstance>("Garden");
            inventory->StartHoGame(scene);
            game.h.HearLists(inventory, {"OnHoFinished"});
        }
        game.Show();
        auto win = game.h.Make<CMatchManyTestScenario>("Win", game.m_Board);
        SetReference(*game.m_Board, "Win scenario", *win);
        auto item = game.h.Make<CHOItemBase>("Rake", game.m_Board);
        game.m_Board->SetLastFoundItem(item);
        game.m_Board->WinGame();
        EXPECT_TRUE(win->m_Playing);
        EXPECT_FALSE(game.m_Board->IsDone());
        // The board waits for as long as the scenario reports that it is playing, however many
        // frames pass.
        game.Frames(2);
        EXPECT_FALSE(game.m_Board->IsDone()) << "the win scenario still plays";
        win->m_Playing = false;
        // The end of the scenario is noticed in the board's update, so one more frame is needed
        // after the flag is cleared.
        game.Frames(1);
        EXPECT_TRUE(game.m_Board->IsDone()) << withInventory;
        EXPECT_FALSE(game.m_Board->IsWinPendingOnBoard());
    }
}

// ---- Play --------------------------------------------------------------------------------------------------

TEST(MatchManyPlay, TwoGemsAndAnObstacleAreNoGroupThreeGemsGoWithTheirObstacleOutwards)
{
    {
        // The obstacle is part of what a group takes along but does not count towards its size:
        // two gems and one rock are three pieces, yet the click does nothing and the rock keeps
        // its stage.
        SMatchMany game({"AAO", "BCD"});
        game.Show();
        game.m_Board->OnGemClicked(game.GemAt(0, 0));
        EXPECT_EQ(game.At(0, 0)->GetState(), CMMObject::kIdle);
        EXPECT_EQ(game.At(2, 0)->GetCurrentStage(), 0);
    }
    SMatchMany game({"AAAO", "BCAD", "OBCD"});
    game.Show();
    // The path goes right along the top row to tile_0_2, then down to tile_1_2 before right to the
    // rock in tile_0_3, because each branch is followed to its end first. The rock in tile_2_0
    // touches no gem of the group.
    const auto group = game.m_Board->GetGroupOf(game.At(0, 0));
    EXPECT_EQ(Names(group), (std::vector<std::string>{"tile_0_0", "tile_0_1", "tile_0_2", "tile_1_2", "tile_0_3"}))
        << "up, left, down, right, depth first; the obstacle ends its branch";
    game.m_Board->OnGemClicked(game.GemAt(0, 0));
    EXPECT_EQ(game.At(0, 0)->GetState(), CMMObject::kDestroyPending);
    EXPECT_FLOAT_EQ(game.At(0, 0)->GetDestroyCountdown(), 0.0f);
    EXPECT_FLOAT_EQ(game.At(1, 0)->GetDestroyCountdown(), 0.1f) << "40 units away";
    EXPECT_EQ(game.At(2, 1)->GetState(), CMMObject::kDestroyPending);
    // No frame has run since the click: an obstacle loses its stage at once, while the gems wait
    // for their countdown.
    EXPECT_EQ(game.At(3, 0)->GetCurrentStage(), 1) << "the touching obstacle is hit";
    EXPECT_EQ(game.At(0, 2)->GetCurrentStage(), 0) << "an obstacle not touching stays";
    EXPECT_EQ(game.At(0, 1)->GetState(), CMMObject::kIdle);
}

TEST(MatchManyPlay, AGroupFillOfAWholeBoardOfOneKindHoldsEachGemOnce)
{
    // The board of the default size, 30 x 15, all of one kind: the fill walks its own stack, not the call stack.
    SMatchMany big(std::vector<std::string>(15, std::string(30, 'A')));
    big.Show();
    // Starting near the middle, at column 14 of row 7, makes the fill spread in all four
    // directions. It has to reach 30 x 15 = 450 gems.
    const auto group = big.m_Board->GetGroupOf(big.At(14, 7));
    EXPECT_EQ(group.size(), 450u);
    std::vector<const CMMObject*> seen;
    for (const auto& member : group)
        seen.push_back(member.get());
    // Sorted pointers put equal ones side by side, so std::unique returning the end proves that no
    // gem was listed twice.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
}

TEST(MatchManyPlay, GemsFallStraightFirstAndSlideDiagonallyOnlyWhenTheSideTileIsFull)
{
    struct SCase
    {
        const char* name;
        std::vector<std::string> layout;
        std::vector<std::string> after;
    };
    // No gem templates: only gems already on the board move. Holes ('.') have no gem of their own.
    const SCase cases[] = {
        {"straight down", {"B", "A", "_"}, {".", "B", "A"}},
        {"the side tile takes it straight down", {"..", "C.", "__"}, {"..", "..", "C."}},
        {"diagonally when the side tile is full", {"B.", "C.", "A_"}, {"..", "B.", "AC"}},
        {"an obstacle never falls", {"O", "_"}, {"O", "."}},
        {"a hole never fills", {"A", "."}, {"A", "."}},
    };
    for (const SCase& test : cases)
    {
        SMatchMany game(test.layout, false);
        game.Show();
        // Two seconds are enough for these boards to settle: at the fall's 400 units per second
        // squared, one cell of 40 units takes about 0.45 s.
        game.Frames(120);
        for (size_t r = 0; r < test.after.size(); ++r)
            EXPECT_EQ(game.Row(r), test.after[r]) << test.name << " row " << r;
    }
}

TEST(MatchManyPlay, NewGemsDropIntoTheTopOnlyWithTemplatesAndLandCentred)
{
    {
        SMatchMany game({"_"}, false);
        game.Show();
        game.Frames(10);
        EXPECT_EQ(game.At(0, 0), nullptr) << "a top drop target without templates stays empty";
    }
    SMatchMany game({"_", "_"});
    game.Show();
    // A fixed seed makes the random choice of the new gems the same in every run.
    NiloSrand(7);
    game.Frames(1);
    auto dropped = game.At(0, 0);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->GetState(), CMMObject::kFalling);
    EXPECT_EQ(dropped->GetPosition(), (vec2{0.0f, -kCell})) << "a tile height above, moved next frame";
    // Four seconds let the first gem fall on into the lower cell and a second one drop into the
    // top cell after it.
    game.Frames(240);
    EXPECT_NE(game.At(0, 1), nullptr);
    EXPECT_NE(game.At(0, 0), nullptr);
    EXPECT_EQ(game.At(0, 1)->GetState(), CMMObject::kIdle);
    // A piece's position is relative to its tile, so zero means it rests exactly in its cell,
    // although the tile itself stands at y 40.
    EXPECT_EQ(game.At(0, 1)->GetPosition(), (vec2{0.0f, 0.0f}));
}

TEST(MatchManyPlay, NoRefillWhilePausedAndAZeroFrameChangesNothing)
{
    SMatchMany game({"B", "_"}, false);
    game.Show();
    game.m_Board->SetPaused(true);
    game.Frames(30);
    EXPECT_EQ(game.Row(1), ".");
    game.m_Board->SetPaused(false);
    // A single frame after resuming is enough for the gem to change tiles; it is now under the
    // lower one and still on its way.
    game.Frames(1);
    auto falling = game.At(0, 1);
    ASSERT_NE(falling, nullptr);
    const vec2 before = falling->GetPosition();
    // With no time passing the fall must neither move nor land, so a frame of length zero cannot
    // end a state.
    game.Frames(5, 0.0f);
    EXPECT_EQ(falling->GetPosition(), before);
    EXPECT_EQ(falling->GetState(), CMMObject::kFalling);
}

TEST(MatchManyPlay, ManyObjectsLeavingInOneIntervalPlayOneDestroySound)
{
    // The destroy sound is a file the sound manager plays, not one of the project's mechanics sounds.
    SJournalSoundScope sounds;
    SMatchMany game({"AAAA", "AAAA"}, false);
    game.Show();
    game.Frames(10);
    game.m_Board->OnGemClicked(game.GemAt(0, 0));
    // Clears the lines of the click itself, so the loop below hears only the pieces going.
    MinigameJournal().clear();
    std::vector<int> soundFrames;
    // The farthest gem is three columns and one row away, about 126 units. At 0.1 s for 40 units
    // it goes after roughly 0.32 s, which is 19 frames, so 40 frames cover the whole group.
    for (int frame = 0; frame < 40; ++frame)
    {
        const size_t before = JournalLines("play pop.wav").size();
        game.Frames(1);
        // A frame is noted when the journal holds more sound lines than before it, which gives the
        // times of the sounds and not only their number.
        if (JournalLines("play pop.wav").size() > before)
            soundFrames.push_back(frame);
    }
    // Two sounds at least are needed, or the check of the distances below would compare nothing.
    ASSERT_GE(soundFrames.size(), 2u);
    EXPECT_LT(soundFrames.size(), 8u) << "eight pieces leave, not one sound each";
    for (size_t i = 1; i < soundFrames.size(); ++i)
        EXPECT_GE(soundFrames[i] - soundFrames[i - 1], 6) << "0.1 s apart at least";
}

TEST(MatchManyPlay, AShuffleTurnsAThirdOfTheIdleGemsIntoOneKind)
{
    // The third is rounded down: five gems give 5 / 3 = 1, and two gems give 0, so a nearly empty
    // board does not change at all.
    for (const auto& [layout, turned] : std::vector<std::pair<std::string, size_t>>{{"ABCDA", 1}, {"AB", 0}})
    {
        SMatchMany game({layout});
        game.Show();
        NiloSrand(3);
        game.m_Board->PerformTransformation();
        size_t transforming = 0;
        for (size_t c = 0; c < layout.size(); ++c)
            transforming += game.At(c, 0)->GetState() == CMMObject::kTransforming ? 1 : 0;
        EXPECT_EQ(transforming, turned) << layout;
    }
}

TEST(MatchManyPlay, TheEndSweepGoesFromTheBottomUpAndAllInOneRowAtOnce)
{
    SMatchMany game({"A", "B", "C", "D"});
    game.Show();
    for (size_t r = 0; r < 4; ++r)
        game.At(0, r)->SetPositionAbsolute(vec2{20.0f, 100.0f * static_cast<float>(r + 1)});
    game.m_Board->DestroyAllObjects(3.0f);
    // The pieces' y is 100, 200, 300, 400: (1 - y / 300) x 3.
    EXPECT_NEAR(game.At(0, 0)->GetDestroyCountdown(), 2.0f, 1e-4f);
    EXPECT_NEAR(game.At(0, 1)->GetDestroyCountdown(), 1.0f, 1e-4f);
    // The divisor 300 is the span from 100 to 400. A piece at y 300 comes to 0 and the one at y
    // 400 to -1, so the lowest ones are checked for zero or less and not for one exact value.
    EXPECT_LE(game.At(0, 2)->GetDestroyCountdown(), 0.0f);
    EXPECT_LE(game.At(0, 3)->GetDestroyCountdown(), 0.0f);

    // All four pieces have the same y, so the span is 0 and the formula would divide by it; each
    // then gets a countdown of exactly 0.
    SMatchMany row({"ABCD"});
    row.Show();
    row.m_Board->DestroyAllObjects(3.0f);
    for (size_t c = 0; c < 4; ++c)
        EXPECT_EQ(row.At(c, 0)->GetDestroyCountdown(), 0.0f) << "no span to divide by";
}

TEST(MatchManyPlay, APickItemGoesToAFreePointAfterItsScenarioAndBackToTheLastOneWhenNoOtherIsFree)
{
    SMatchMany game({"AB", "CD"});
    game.Show();
    SetReference(*game.m_Board, "HO item template", *game.m_Kinds['D']);
    EditFieldText(*game.m_Tiles[0][0], "Is HO generation point", "1");
    // The tile is marked as a point but not to be filled at the start, so setting up the game
    // again leaves the row as "AB".
    game.m_Board->SetUpGame();
    auto create = game.h.Make<CMatchManyTestScenario>("Create", game.m_Board);
    SetReference(*game.m_Board, "HOitem create scenario", *create);
    // Starts the create scenario and holds the item back. The board places it in the first update
    // that finds the scenario ended.
    game.m_Board->GenerateHOItem();
    EXPECT_TRUE(create->m_Playing);
    EXPECT_EQ(game.Row(0), "AB") << "the item waits for its scenario";
    create->m_Playing = false;
    game.Frames(1);
    EXPECT_EQ(game.Row(0), "DB");
    // The only point is the one the last item went to: it is taken again rather than none.
    game.m_Board->GenerateHOItem();
    create->m_Playing = false;
    game.Frames(1);
    EXPECT_EQ(game.Row(0), "DB");
    std::vector<std::shared_ptr<CMMObject>> pieces;
    CollectDescendants<CMMObject>(game.m_Tiles[0][0], pieces);
    EXPECT_EQ(pieces.size(), 1u) << "the item before it was knocked off";
}

// ---- Tiles -------------------------------------------------------------------------------------------------

TEST(MatchManyTile, HandsOnOnlyIdleGemsAndPointsTheTutorialAtItsGem)
{
    SMatchMany game({"AO", "__"}, false);
    game.Show();
    auto gem = game.At(0, 0);
    const vec2 onScreen = gem->GetPositionAbsolute();
    EXPECT_EQ(game.m_Tiles[0][1]->GiveObjectTo(game.m_Tiles[1][1]), nullptr) << "an obstacle is not handed on";
    // The states are forced by hand to show that a piece that is falling, transforming or about to
    // go is refused as well, so a piece is not moved out from under what it is doing.
    for (const int32_t state : {CMMObject::kFalling, CMMObject::kTransforming, CMMObject::kDestroyPending})
    {
        gem->SetState(state);
        EXPECT_EQ(game.m_Tiles[0][0]->GiveObjectTo(game.m_Tiles[1][0]), nullptr) << state;
    }
    gem->SetState(CMMObject::kIdle);
    // A successful hand-over returns the piece itself and puts it under the new tile; a refused
    // one returns null.
    EXPECT_EQ(game.m_Tiles[0][0]->GiveObjectTo(game.m_Tiles[1][0]), gem);
    EXPECT_EQ(gem->GetParent(), game.m_Tiles[1][0]);
    EXPECT_EQ(gem->GetPositionAbsolute(), onScreen) << "it stays where it stood on screen";
    // The parent changed while the place on the screen did not, so the local y becomes 0 - 40. The
    // fall then only has to bring the local position back to zero.
    EXPECT_EQ(gem->GetPosition().y, -kCell) << "a cell above its new tile, to fall from";
    EXPECT_FALSE(game.m_Tiles[0][0]->HasTutorialTarget());
    game.m_Tiles[1][0]->SetObject(gem);
    EXPECT_EQ(game.m_Tiles[1][0]->GetTutorialTarget(), gem);
}

TEST(MatchManyTile, ASavedEmptyCellGetsAFreshGemAndALostShieldStaysLost)
{
    SMatchMany game({"SA"});
    game.Show();
    ASSERT_NE(game.m_Tiles[0][0]->GetShield(), nullptr);
    // Knocked off between two frames: the tile asks for its next gem only in the next one.
    game.m_Tiles[0][0]->GetShield()->DestroyNow();
    game.GemAt(0, 0)->DestroyNow();
    EXPECT_EQ(game.m_Tiles[0][0]->GetObject(), nullptr);
    EXPECT_EQ(game.m_Tiles[0][0]->GetShield(), nullptr);
    EXPECT_EQ(game.m_Tiles[0][0]->GetShieldTemplate(), nullptr) << "a shield that went is not made again";
    // The paused board does not refill, so the cell goes into the save without a piece.
    game.m_Board->SetPaused(true); // saved with the cell empty
    std::unique_ptr<SMinigameWorld> loaded = LoadedWorld(SavedText(game.h));
    auto tile = FindObjectNamed<CMMTile>(*loaded->m_Hierarchy, "tile_0_0");
    ASSERT_NE(tile, nullptr);
    // The load of a tile that has a gem reference but no piece makes one from its template, while
    // the lost shield is not made again, because its reference went with it.
    ASSERT_NE(tile->GetObject(), nullptr) << "a fresh copy of its gem";
    EXPECT_EQ(tile->GetShield(), nullptr);
    auto kept = FindObjectNamed<CMMTile>(*loaded->m_Hierarchy, "tile_0_1");
    std::vector<std::shared_ptr<CMMObject>> pieces;
    CollectDescendants<CMMObject>(kept, pieces);
    EXPECT_EQ(pieces.size(), 1u) << "a saved gem is not copied again";
}

// ---- Objects -----------------------------------------------------------------------------------------------

TEST(MatchManyObject, TemplatesNeverRunAndADestroyIgnoredWhileDestroyingOrTransforming)
{
    SMatchMany game({"AB"});
    game.Show();
    // Destroy still sets the state on a template, but the long update after it does not count
    // down, so the template stays available for copies.
    game.m_Kinds['C']->Destroy(0.0f);
    game.m_Kinds['C']->Update(1.0f);
    EXPECT_EQ(game.m_Kinds['C']->GetState(), CMMObject::kDestroyPending) << "a template stays as it is";

    auto gem = game.At(0, 0);
    // In these states a second Destroy must change neither the state nor the countdown, or a piece
    // already on its way out would start again with a new delay.
    for (const int32_t state : {CMMObject::kDestroyPending, CMMObject::kDestroying, CMMObject::kTransforming})
    {
        gem->SetState(state);
        gem->Destroy(5.0f);
        EXPECT_EQ(gem->GetState(), state);
        EXPECT_NE(gem->GetDestroyCountdown(), 5.0f);
    }
    // Falling is not among the protected states: a gem hit in the air stops and waits for its
    // destruction.
    gem->SetState(CMMObject::kFalling);
    gem->Destroy(0.0f);
    EXPECT_EQ(gem->GetState(), CMMObject::kDestroyPending) << "a fall is stopped";
}

TEST(MatchManyObject, DelayZeroStartsNextFrameAndAMissingEffectDeletesAtOnceUnderAGuidName)
{
    struct SCase
    {
        const char* type;
        bool deletedAtOnce;
    };
    for (const SCase test : {SCase{"2", true}, SCase{"3", true}, SCase{"0", false}})
    {
        SMatchMany game({"A"}, false);
        game.Show();
        auto gem = game.At(0, 0);
        // The fields are changed on the piece in the tile, not on its template, so they have to be
        // set after the copy was made.
        EditFieldText(*gem, "Destruction type", test.type);
        EditFieldText(*gem, "Destruction texture", "");
        gem->OnLoad(); // a thrown piece binds its body at its load
        // Kept for the comparison below, because the move into the garbage renames the piece.
        const std::string name = gem->GetName();
        std::weak_ptr<CMMObject> watch = gem;
        gem->Destroy(0.0f);
        // Three updates lead the piece out: one of length zero leaves it pending, the first real
        // frame brings it to kDestroying, and the next one takes it off its tile.
        gem->Update(0.0f);
        EXPECT_EQ(gem->GetState(), CMMObject::kDestroyPending) << "dt 0 does not count down";
        gem->Update(kFrame);
        EXPECT_EQ(gem->GetState(), CMMObject::kDestroying) << test.type;
        gem->Update(kFrame);
        EXPECT_EQ(game.m_Tiles[0][0]->GetObject(), nullptr) << test.type;
        if (test.deletedAtOnce)
        {
            // The local pointer keeps the object alive, so it can still be read after the board
            // has let go of it; having no parent is the sign of its deletion.
            EXPECT_EQ(gem->GetParent(), nullptr) << test.type;
            continue;
        }
        EXPECT_EQ(gem->GetParent(), game.m_Garbage);
        // The GUID in front of the name keeps pieces from the same template apart, since they can
        // lie in the garbage together.
        EXPECT_EQ(gem->GetName(), GuidToString(gem->GetGuid()) + name);
        EXPECT_EQ(gem->GetState(), CMMObject::kLeaving);
        // Thrown up and sideways by its body, it stays until its whole box is off the screen.
        int frames = 0;
        // The limit of 600 frames, 10 s, ends the loop for a piece that does not leave, so the
        // test fails at the next check instead of hanging.
        while (gem->GetParent() && frames < 600)
        {
            gem->Update(kFrame);
            ++frames;
        }
        EXPECT_EQ(gem->GetParent(), nullptr) << "it left the 1280 x 768 screen";
        EXPECT_GT(frames, 1);
    }
}

TEST(MatchManyObject, AFallAcceleratesByGravityMovesSidewaysAndLandsOnTheCellCentre)
{
    SMatchMany game({"A"}, false);
    game.Show();
    auto gem = game.At(0, 0);
    // One cell up and to the left of its place, as a gem stands that was just handed over
    // diagonally. It has to be set before the state, because starting the fall picks the sideways
    // direction from it.
    gem->SetPosition(vec2{-kCell, -kCell});
    gem->SetState(CMMObject::kFalling);
    EXPECT_EQ(gem->GetFallVelocity().x, 200.0f) << "from the left it moves right";
    // In 0.1 s the gem moves 200 x 0.1 = 20 units to the right, from -40 to -20. The move uses the
    // speed from before the frame, so y stays at -40 and gravity only then raises the speed to 400
    // x 0.1 = 40.
    gem->Update(0.1f);
    EXPECT_NEAR(gem->GetPosition().x, -20.0f, 1e-4f);
    EXPECT_NEAR(gem->GetPosition().y, -kCell, 1e-4f) << "no vertical speed yet";
    EXPECT_NEAR(gem->GetFallVelocity().y, 40.0f, 1e-4f);
    // By the same sums y goes on through -36, -28 and -16 to 0, so the fall takes about five
    // steps; the bound of 100 only stops a gem that does not land.
    for (int i = 0; i < 100 && gem->GetState() == CMMObject::kFalling; ++i)
        gem->Update(0.1f);
    EXPECT_EQ(gem->GetState(), CMMObject::kIdle);
    EXPECT_EQ(gem->GetPosition(), (vec2{0.0f, 0.0f}));
}

TEST(MatchManyObject, TextureStagesPreferTheTextFieldsAndListEachChildOnce)
{
    SMinigameWorld h;
    auto piece = h.Make<CMMObstacle>("Piece");
    auto stages = h.Make<CWidget>("Stages", piece);
    auto first = h.Make<CMMTexture>("First", stages);
    first->SetTexture("first.png");
    h.Make<CMMTexture>("Second", stages)->SetTexture("second.png");
    // The first texture is now both added by hand and present among the children. The count of 2
    // shows that it is not listed twice and that the second child is found without being added.
    piece->AddTextureStage(first);
    EXPECT_EQ(piece->GetStageCount(), 2);
    EXPECT_EQ(piece->GetStageTexture(1), "second.png");
    // Past the end of the child textures the name is empty, whereas the text fields below give
    // their last stage for an index that is too high.
    EXPECT_EQ(piece->GetStageTexture(7), "");
    // One filled text field replaces the whole list of child textures, so the count drops from 2
    // to 1.
    EditFieldText(*piece, "Texture stage 0", "zero.png");
    EXPECT_EQ(piece->GetStageCount(), 1);
    EXPECT_EQ(piece->GetStageTexture(5), "zero.png");
    EXPECT_EQ(CMMObject::DestructionTypeName(2), "CUSTOM_SCENARIO");
    EXPECT_EQ(CMMObject::DestructionTypeName(-1), "Unknown");
}

// ---- Gems, shields, obstacles ------------------------------------------------------------------------------

TEST(MatchManyGem, HoverEnlargesGroupsOfThreeNotTwoNorUnderAShield)
{
    SMatchMany game({"AAAB", "BBCC", "SAAD"});
    game.Show();
    game.Frames(1);
    const vec2 big{CMMGem::kHoverScale, CMMGem::kHoverScale};
    // Entering one gem enlarges its whole group, so the checks look at a gem the mouse is not on.
    game.GemAt(0, 0)->FireMouseEnter(nullptr, vec2{});
    EXPECT_EQ(game.GemAt(2, 0)->GetScale(), big);
    EXPECT_EQ(game.GemAt(3, 0)->GetScale(), (vec2{1.0f, 1.0f}));
    game.GemAt(0, 0)->FireMouseLeave(nullptr, vec2{});
    EXPECT_EQ(game.GemAt(2, 0)->GetScale(), (vec2{1.0f, 1.0f}));
    game.GemAt(0, 1)->FireMouseEnter(nullptr, vec2{});
    EXPECT_EQ(game.GemAt(0, 1)->GetScale(), (vec2{1.0f, 1.0f})) << "a group of two";
    game.GemAt(0, 2)->FireMouseEnter(nullptr, vec2{});
    EXPECT_FALSE(game.GemAt(0, 2)->IsHighlighted()) << "under a shield";
    // The group in the bottom row is the shielded gem and two open ones. It reaches three only if
    // the shielded gem counts, although hovering that gem itself does nothing.
    game.GemAt(1, 2)->FireMouseEnter(nullptr, vec2{});
    EXPECT_EQ(game.GemAt(2, 2)->GetScale(), big) << "the shielded gem still counts in the group";
}

TEST(MatchManyGem, AClickCountsOnlyLeftOrTouchWithAVisibleCursorNoHintScreenAndNoShield)
{
    struct SCase
    {
        const char* name;
        int32_t kind;
        bool hint;
        bool cursorHidden;
        bool paused;
        bool destroys;
    };
    // The first two rows are the clicks that count; each of the others differs from the plain left
    // click in a single condition, so a failure points at the rule that broke.
    const SCase cases[] = {
        {"left", CLICK_LEFT, false, false, false, true},  {"touch", CLICK_TOUCH, false, false, false, true},
        {"right", CLICK_RIGHT, false, false, false, false}, {"middle", CLICK_MIDDLE, false, false, false, false},
        {"hint shown", CLICK_LEFT, true, false, false, false}, {"cursor hidden", CLICK_LEFT, false, true, false, false},
        {"paused", CLICK_LEFT, false, false, true, false},
    };
    for (const SCase& test : cases)
    {
        SMatchMany game({"AAA"});
        game.Show();
        // The hint screen is set in every case and only its visibility differs, so having a screen
        // does not block clicks, showing it does.
        auto screen = game.h.Make<CWidget>("HintScreen", game.m_Board);
        screen->SetVisible(test.hint);
        SetReference(*game.m_Board, "Hint screen", *screen);
        game.m_Cursor->m_Hidden = test.cursorHidden;
        if (test.paused)
            game.m_Board->SetPaused(true);
        // Clicks the middle gem at (60, 20), the centre of the second cell. The check reads its
        // left neighbour, so it sees whether the group reacted.
        game.GemAt(1, 0)->FireClickEvents(test.kind, vec2{60.0f, 20.0f});
        EXPECT_EQ(game.At(0, 0)->GetState() == CMMObject::kDestroyPending, test.destroys) << test.name;
    }
    SMatchMany shielded({"SAA"});
    shielded.Show();
    shielded.GemAt(0, 0)->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(shielded.At(1, 0)->GetState(), CMMObject::kIdle) << "a gem under a shield takes no click";
    // The same group goes when one of its open gems is clicked: the shield stops the click on its
    // own gem, not the destruction coming from a neighbour.
    shielded.GemAt(1, 0)->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(shielded.At(0, 0)->GetState(), CMMObject::kDestroyPending);
    EXPECT_EQ(shielded.m_Tiles[0][0]->GetShield()->GetState(), CMMObject::kDestroyPending)
        << "the shield goes with its gem, with the same delay";
}

TEST(MatchManyGem, ATransformationIsSmallestAtItsMiddleAndTakesTheNewLookEvenInOneLongFrame)
{
    SMatchMany game({"A", "A"});
    game.Show();
    auto gem = game.GemAt(0, 0);
    // A missing template is refused without touching the gem, so the real change in the next line
    // can still start.
    EXPECT_FALSE(gem->ChangeTemplate(nullptr));
    ASSERT_TRUE(gem->ChangeTemplate(game.m_Kinds['B']));
    // Above any scale the gem has here, so the first sample is taken whatever it is. Samples count
    // only during the transformation, since the gem is back at full size afterwards.
    float smallest = 2.0f;
    float smallestAt = -1.0f;
    for (int i = 1; i <= 20; ++i)
    {
        gem->Update(0.05f);
        if (gem->GetState() == CMMObject::kTransforming && gem->GetScale().x < smallest)
        {
            smallest = gem->GetScale().x;
            smallestAt = gem->GetTransformationProgress();
        }
    }
    EXPECT_NEAR(smallestAt, 0.5f, 1e-4f);
    EXPECT_NEAR(smallest, 0.0f, 1e-4f);
    // With this step 1.05 s have passed, and the gem must be at rest again with its size,
    // rotation, template and texture settled.
    gem->Update(0.05f);
    EXPECT_EQ(gem->GetState(), CMMObject::kIdle);
    EXPECT_EQ(gem->GetScale(), (vec2{1.0f, 1.0f}));
    EXPECT_EQ(gem->GetRotation(), 0.0f);
    EXPECT_EQ(gem->GetTemplate(), game.m_Kinds['B']);
    EXPECT_EQ(gem->GetTextureName(), "gem_B.png");

    auto other = game.GemAt(0, 1);
    ASSERT_TRUE(other->ChangeTemplate(game.m_Kinds['C']));
    // The first step ends before the middle and the second jumps past the end, so no frame falls
    // on the middle, where the look is switched. The new template has to be taken all the same, or
    // the gem would end up in its old kind.
    other->Update(0.3f);
    other->Update(2.0f);
    EXPECT_EQ(other->GetState(), CMMObject::kIdle);
    EXPECT_EQ(other->GetTemplate(), game.m_Kinds['C']) << "a frame from below the middle past the end";
}

TEST(MatchManyObstacle, AThreeStageObstacleBreaksAtTheThirdHitAndAtOnceDuringTheWin)
{
    SMatchMany game({"O", "O"});
    game.Show();
    auto rock = game.At(0, 0);
    // The stage goes from 0 to 1, then to 2, and each of these hits leaves the rock idle. The
    // third finds no further stage and starts the destruction.
    rock->Destroy(0.0f);
    EXPECT_EQ(rock->GetCurrentStage(), 1);
    EXPECT_EQ(rock->GetTextureName(), "rock_1.png");
    rock->Destroy(0.0f);
    EXPECT_EQ(rock->GetState(), CMMObject::kIdle);
    rock->Destroy(0.0f);
    EXPECT_EQ(rock->GetState(), CMMObject::kDestroyPending);

    auto win = game.h.Make<CMatchManyTestScenario>("Win", game.m_Board);
    SetReference(*game.m_Board, "Win scenario", *win);
    // Set by hand, without WinGame: a win scenario that reports playing is enough for an obstacle
    // to skip its stages, so this rock goes at its first hit from stage 0.
    win->m_Playing = true;
    game.At(0, 1)->Destroy(0.0f);
    EXPECT_EQ(game.At(0, 1)->GetState(), CMMObject::kDestroyPending);
}
// ---- The launch button -------------------------------------------------------------------------------------

TEST(MatchManyLaunchButton, SwitchesTheRunningSceneToItsBoardAndBackOnlyForTheLeftButton)
{
    SMatchMany game({"AAB"});
    auto button = game.h.Make<CMMLaunchButton>("Launch");
    game.h.HearLists(button, {"OnMinigameActivated", "OnMinigameDeactivated"});
    // Without a running scene the button hides itself in its own update, so a change of the scene
    // shows on it only after its next update.
    button->Update(kFrame);
    EXPECT_FALSE(button->IsVisible()) << "no scene runs";

    // The scene's replacement game: the board under the scene's minigame node, loaded from its map.
    auto inventory = game.h.Make<CMatchManyTestInventory>("Inventory");
    auto scene = game.h.Make<CHOInstance>("Garden");
    auto map = game.h.Make<CProject_CustomMap>("GardenBoard");
    SetReference(*scene, "Minigame hierarchy", *map);
    SetReference(*scene, "Minigame target node", *game.m_Parent);
    inventory->StartHoGame(scene);
    // Set after the start of the scene, so these counts are the ones the button sees.
    scene->SetCounts(0, 2); // two items of the garden still to find
    button->Update(kFrame);
    EXPECT_TRUE(button->IsVisible());

    button->FireClickEvents(CLICK_RIGHT, vec2{});
    EXPECT_TRUE(game.m_Board->IsBoardPaused());
    // The first left click both launches the game and ends the pause; the next one only pauses it
    // again. The right click before it left no line in the journal, as the check at the end shows.
    button->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_FALSE(game.m_Board->IsBoardPaused());
    EXPECT_TRUE(game.m_Board->IsGameActive()) << "the first show launches the board";
    button->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_TRUE(game.m_Board->IsBoardPaused());
    EXPECT_EQ(JournalLines("actions OnMinigame"),
              (std::vector<std::string>{"actions OnMinigameActivated", "actions OnMinigameDeactivated"}));
}

// ---- Pick items, the item generator and the shuffle button -------------------------------------------------

namespace
{
// The board with its hidden-object side: a pick-item template, the obstacles that wall it in, and a scene of
// the garden whose items the pick items find.
struct SMatchManyItems : SMatchMany
{
    // The base constructor has already loaded the board, so what is set here and by the helpers
    // below takes effect when Show() starts the game. Start points, the scene and the switches
    // belong before that call.
    explicit SMatchManyItems(const std::vector<std::string>& layout) : SMatchMany(layout)
    {
        m_Item = h.Make<CMMHOPickItem>("Chest", m_Templates);
        EditFieldText(*m_Item, "Texture stage 0", "chest.png");
        EditFieldText(*m_Item, "Destruction type", "3");
        SetReference(*m_Board, "HO item template", *m_Item);
        SetReference(*m_Board, "Obstacles", *m_Templates);
    }
    void StartPoint(size_t column, size_t row)
    {
        EditFieldText(*m_Tiles[row][column], "Is HO generation point", "1");
        EditFieldText(*m_Tiles[row][column], "HOPickItem generate at start", "1");
    }
    // A point the generator may use later; unlike StartPoint it gets no item when the game starts.
    void Point(size_t column, size_t row) { EditFieldText(*m_Tiles[row][column], "Is HO generation point", "1"); }
    // The running scene, with items of its own to find and this many still open.
    void Scene(int32_t open, const std::vector<std::string>& items = {})
    {
        m_Inventory = h.Make<CMatchManyTestInventory>("Inventory");
        m_Scene = h.Make<CHOInstance>("Garden");
        for (const std::string& name : items)
            m_SceneItems.push_back(h.Make<CHOItemBase>(name, m_Scene));
        m_Scene->StartHoGame();
        // Follows the start of the scene, so that `open` stands whatever the start itself counted.
        m_Scene->SetCounts(0, open);
        // The scene's items are on its list, as its start makes them.
        for (const auto& item : m_SceneItems)
            item->Activate();
    }
    // The values are passed as text so that a test can write "nan" or "1e30" as a damaged file
    // would. The generator stands under the board, so Frames() updates it as well.
    std::shared_ptr<CMMHOItemGenerator> Generator(const char* number, const char* autofill)
    {
        auto generator = h.Make<CMMHOItemGenerator>("Generator", m_Board);
        EditFieldText(*generator, "Number to generate", number);
        EditFieldText(*generator, "Autofill scale", autofill);
        return generator;
    }
    // Compares the exact type, so pieces of a derived type are not counted with their base, and
    // sees only what the tiles hold at the moment, not what lies in the garbage.
    size_t Count(const CClassTypeInfo* type) const
    {
        size_t count = 0;
        for (const auto& row : m_Tiles)
            for (const auto& tile : row)
                if (tile && tile->GetObject() && tile->GetObject()->GetTypeInfo().get() == type)
                    ++count;
        return count;
    }
    size_t Walls() const { return Count(CMMObstacle::GetStaticTypeInfoPtr()); }
    size_t PickItems() const { return Count(CMMHOPickItem::GetStaticTypeInfoPtr()); }

    std::shared_ptr<CMMHOPickItem> m_Item;
    std::shared_ptr<CMatchManyTestInventory> m_Inventory;
    std::shared_ptr<CHOInstance> m_Scene;
    std::vector<std::shared_ptr<CHOItemBase>> m_SceneItems;
};

// The kind is (column + row) mod 4, so cells side by side or one above the other differ and the
// board holds no group that could go by itself.
const std::vector<std::string> kFiveByFive{"ABCDA", "BCDAB", "CDABC", "DABCD", "ABCDA"};
} // namespace

TEST(MatchManyPickItem, WallsInEveryPlayableNeighbourButHolesAndObstacles)
{
    // The diagonal neighbours are walled in too: eight in the middle, five at the edge of the
    // board and three in its corner.
    const struct
    {
        const char* where;
        size_t column;
        size_t row;
        size_t walls;
    } cases[] = {{"middle", 2, 2, 8}, {"edge", 2, 0, 5}, {"corner", 0, 0, 3}};
    for (const auto& spot : cases)
    {
        SMatchManyItems game(kFiveByFive);
        game.StartPoint(spot.column, spot.row);
        game.Show();
        EXPECT_TRUE(DynamicCast<CMMHOPickItem>(game.At(spot.column, spot.row))) << spot.where;
        EXPECT_EQ(game.Walls(), spot.walls) << spot.where;
    }

    SMatchManyItems game({"AO.", "BAB", "AAA"});
    // Remembered before the start, so the check compares the very same object; a new rock in its
    // place would have lost its stage.
    const auto rock = game.At(1, 0);
    game.StartPoint(1, 1);
    game.Show();
    EXPECT_EQ(game.At(1, 0), rock) << "an obstacle already there stays, with its stage";
    EXPECT_FALSE(game.At(2, 0)) << "a hole never gets a wall";
    // Of the eight neighbours one is a hole, which leaves seven: the rock already there and six
    // new walls.
    EXPECT_EQ(game.Walls(), 7u);

    SMatchManyItems open(kFiveByFive);
    EditFieldText(*open.m_Board, "Disable barricades", "1");
    open.StartPoint(2, 2);
    open.Show();
    // Twelve seconds are two of the longest waits for new walls, so neither the placement nor a
    // renewal may have built any.
    open.Frames(60 * 12);
    EXPECT_EQ(open.Walls(), 0u);
}

TEST(MatchManyPickItem, WallsGrowBackFiveToSixSecondsApartOnlyWithRegeneration)
{
    for (const bool regenerate : {true, false})
    {
        SMatchManyItems game(kFiveByFive);
        EditFieldText(*game.m_Board, "Barricades regeneration", regenerate ? "1" : "0");
        game.StartPoint(2, 2);
        game.Show();
        auto item = DynamicCast<CMMHOPickItem>(game.At(2, 2));
        ASSERT_TRUE(item);
        // The wait is drawn at random between 5 and 6 s, so the test can check only the range.
        EXPECT_GE(item->GetTimeToBarricade(), 5.0f);
        EXPECT_LE(item->GetTimeToBarricade(), 6.0f);
        std::vector<float> renewals;
        float elapsed = 0.0f;
        float previous = item->GetTimeToBarricade();
        // Every 5 s, first after one second, the wall diagonally next to the item is taken away.
        // The count of 8 at a renewal therefore proves that the wall came back, not that it was
        // still there.
        for (int i = 0; i < 400; ++i) // 40 s
        {
            // A wall knocked away between renewals comes back only with the next one.
            if (i % 50 == 10)
                game.m_Tiles[1][1]->Clear();
            game.Frames(1, 0.1f);
            elapsed += 0.1f;
            // The countdown falls from frame to frame, so a higher value means that it was set
            // anew, which happens with a renewal.
            if (item->GetTimeToBarricade() > previous)
            {
                renewals.push_back(elapsed);
                elapsed = 0.0f;
                EXPECT_EQ(game.Walls(), 8u);
            }
            previous = item->GetTimeToBarricade();
        }
        if (!regenerate)
        {
            EXPECT_TRUE(renewals.empty());
            EXPECT_EQ(game.Walls(), 7u) << "only the wall made at placement";
            continue;
        }
        // Forty seconds divided by the longest distance of about 6.1 s give at least six renewals.
        ASSERT_GE(renewals.size(), 6u);
        for (size_t i = 1; i < renewals.size(); ++i)
        {
            EXPECT_GE(renewals[i], 5.0f - 1e-3f) << i;
            // A renewal shows only at the end of a 0.1 s frame, so a wait of 6 s may look like 6.1
            // s; the thousandth covers the rounding of the summed steps.
            EXPECT_LE(renewals[i], 6.0f + 0.1f + 1e-3f) << i;
        }
    }
}

TEST(MatchManyPickItem, ADestroyedItemFindsOneOpenItemAndFliesFromTheBoardToItsPlaceInTheList)
{
    {
        SMatchManyItems game(kFiveByFive);
        game.Scene(2, {"Rake", "Trowel"});
        // Both items lie at the same place, so the flight has one known end whichever of them is
        // picked.
        game.m_SceneItems[0]->SetPositionAbsolute(vec2{900.0f, 700.0f});
        game.m_SceneItems[1]->SetPositionAbsolute(vec2{900.0f, 700.0f});
        // The flight's track: vec2 actions at 0 and 3 with two of another kind between, a float key before the
        // vec2 keys.
        auto flight = game.h.Make<CMatchManyTestScenario>("Flight", game.m_Board);
        // The order of making is the order of the indices: the actions are Lift 0, Fade 1, Spin 2
        // and Land 3, the keys Alpha 0, From 1 and To 2.
        auto track = game.h.Make<CTrack>("Path", flight);
        auto first = game.h.Make<CActionVec2>("Lift", track);
        game.h.Make<CActionFloat>("Fade", track);
        game.h.Make<CActionFloat>("Spin", track);
        auto last = game.h.Make<CActionVec2>("Land", track);
        game.h.Make<CKeyFloat>("Alpha", track);
        game.h.Make<CKeyVec2>("From", track);
        game.h.Make<CKeyVec2>("To", track);
        ASSERT_EQ(track->GetActionCount(), 4u);
        // Set on the template before the start, so the item placed on the board carries the
        // scenario in its copy.
        SetReference(*game.m_Item, "PickUp scenario", *flight);
        game.StartPoint(2, 2);
        game.Show();
        auto item = DynamicCast<CMMHOPickItem>(game.At(2, 2));
        ASSERT_TRUE(item);
        // Read before the hit, because this place on the screen is where the flight has to begin.
        const vec2 start = item->GetPositionAbsolute();

        // Hit by its group and by an explosion before it leaves: one item, one flight.
        item->Destroy(0.0f);
        item->Destroy(0.0f);
        // Unequal flags mean that exactly one item is found: the second hit must neither find the
        // other one nor start the flight again.
        EXPECT_NE(game.m_SceneItems[0]->IsFound(), game.m_SceneItems[1]->IsFound()) << "one of the two is found";
        EXPECT_EQ(JournalLines("scenario Flight").size(), 1u);
        // The start goes into the first action that takes a vec2 and the goal into the last one,
        // and the actions of another kind between them are passed over.
        EXPECT_EQ(first->GetTargetValue().x, start.x);
        EXPECT_EQ(first->GetTargetValue().y, start.y);
        EXPECT_EQ(last->GetTargetValue().x, 900.0f);
        EXPECT_EQ(last->GetTargetValue().y, 700.0f);
        vec2 key{};
        ASSERT_TRUE(track->GetKeyCount() == 3u);
        ASSERT_TRUE(track->GetKeyVec2(1, key));
        EXPECT_EQ(key.x, start.x) << "the first key that takes a vec2";
        ASSERT_TRUE(track->GetKeyVec2(2, key));
        EXPECT_EQ(key.y, 700.0f);

    }
    // Without a scene nothing is found and nothing flies.
    SMatchManyItems alone(kFiveByFive);
    auto flight = alone.h.Make<CMatchManyTestScenario>("Flight", alone.m_Board);
    SetReference(*alone.m_Item, "PickUp scenario", *flight);
    alone.StartPoint(2, 2);
    alone.Show();
    // The start of the game may write lines of its own; only those of the hit count here.
    MinigameJournal().clear();
    alone.At(2, 2)->Destroy(0.0f);
    EXPECT_TRUE(JournalLines("scenario Flight").empty());
}

TEST(MatchManyGenerator, FillsByPlayTimeAndByEveryObjectThatLeavesAndEmptiesOnAShuffle)
{
    SMatchManyItems game({"AAAB", "BCDC"});
    auto generator = game.Generator("500", "2.0");
    game.Show();
    // Each frame adds 0.5 s x 2.0 = 1, so 499 frames leave the bar one step short of 500 and the
    // next frame fills it.
    game.Frames(499, 0.5f);
    EXPECT_FLOAT_EQ(generator->GetCollectedProgress(), 499.0f);
    EXPECT_LT(generator->GetValue(), 1.0f);
    game.Frames(1, 0.5f);
    EXPECT_FLOAT_EQ(generator->GetValue(), 1.0f) << "full after 250 s";
    game.Frames(20, 0.5f);
    EXPECT_FLOAT_EQ(generator->GetCollectedProgress(), 500.0f) << "no open item: it stays full";

    game.m_Board->PerformTransformation();
    EXPECT_EQ(generator->GetCollectedProgress(), 0.0f);
    EXPECT_EQ(generator->GetValue(), 0.0f);

    SMatchManyItems clicks({"AAAB", "BCDC"});
    // With no filling by time, only the pieces that leave can move this bar: the three gems of the
    // clicked group make 3 of 500.
    auto counted = clicks.Generator("500", "0");
    clicks.Show();
    clicks.m_Board->OnGemClicked(clicks.GemAt(0, 0));
    clicks.Frames(60);
    EXPECT_FLOAT_EQ(counted->GetCollectedProgress(), 3.0f) << "one step for each gem of the group";
    EXPECT_FLOAT_EQ(counted->GetValue(), 3.0f / 500.0f);
}

TEST(MatchManyGenerator, ProducesOnlyWhileTheSceneNeedsMoreItemsThanTheBoardHoldsAndTheLimitAllows)
{
    // Column 2 has holes above its lowest cell. The two start points take an item each when the
    // game starts, so the cell at (2, 2) is the one free point left for the third.
    SMatchManyItems game({"AB.CD", "DC.BA", "ABCDA"});
    auto full = game.h.Make<CMatchManyTestScenario>("Full", game.m_Board);
    auto generator = game.Generator("2", "0");
    SetReference(*generator, "OnFull scenario", *full);
    game.Scene(3);
    game.StartPoint(0, 0);
    game.StartPoint(4, 0);
    game.Point(2, 2);
    EditFieldText(*game.m_Board, "Disable barricades", "1");
    game.Show();
    ASSERT_EQ(game.PickItems(), 2u);
    // Each call stands for one piece leaving the board, and with a mark of 2 the second call fills
    // the bar. No piece needs to be given.
    generator->OnObjectCollected(nullptr);
    EXPECT_TRUE(JournalLines("scenario Full").empty()) << "one of two";
    generator->OnObjectCollected(nullptr);
    EXPECT_EQ(JournalLines("scenario Full").size(), 1u) << "three open, two on the board: a third comes";
    EXPECT_TRUE(DynamicCast<CMMHOPickItem>(game.At(2, 2))) << "on the one free point, the flower there knocked off";
    EXPECT_LT(generator->GetCollectedProgress(), 2.0f) << "the knocked-off flower counts, but makes no fourth";

    // The bar held one step from the knocked-off flower, and this makes it 2. Producing is held
    // back now because the board already holds as many items as are open, and the full bar is kept
    // for later.
    generator->OnObjectCollected(nullptr);
    EXPECT_FLOAT_EQ(generator->GetCollectedProgress(), 2.0f) << "three open, three on the board: it stays full";
    game.At(0, 0)->DestroyNow();
    EXPECT_EQ(JournalLines("scenario Full").size(), 1u) << "the item on its way out still counts as there";
    // The removal itself already counts as a piece leaving, but nothing is produced until the next
    // update, when the item is no longer there.
    game.Frames(1);
    EXPECT_EQ(JournalLines("scenario Full").size(), 2u) << "gone: the full bar produces at its next step";
    EXPECT_TRUE(DynamicCast<CMMHOPickItem>(game.At(0, 0)));
    EXPECT_EQ(game.PickItems(), 3u);

    // With a mark of 1 each call fills the bar, and five open items and two free points would
    // allow two pick items. The limit of 1 stops after the first; a limit of 0 means no limit.
    for (const char* limit : {"1", "0"})
    {
        SMatchManyItems limited({"ABCDA", "BCDAB"});
        auto producer = limited.Generator("1", "0");
        limited.Scene(5);
        limited.Point(0, 0);
        limited.Point(4, 1);
        EditFieldText(*limited.m_Board, "Max HO pick items", limit);
        limited.Show();
        producer->OnObjectCollected(nullptr);
        producer->OnObjectCollected(nullptr);
        EXPECT_EQ(limited.PickItems(), std::string(limit) == "1" ? 1u : 2u) << "Max HO pick items " << limit;
    }
}

TEST(MatchManyGenerator, DamagedFieldsLeaveABarThatIsFullOrFinite)
{
    // A mark of zero or less counts as full. A filling speed that is not a number or is negative
    // leaves the bar at 0, and a huge one stops at the mark instead of growing without end.
    const struct
    {
        const char* number;
        const char* autofill;
        float value;
    } cases[] = {{"0", "2", 1.0f}, {"-1", "2", 1.0f}, {"10", "nan", 0.0f}, {"10", "1e30", 1.0f}, {"10", "-5", 0.0f}};
    for (const auto& row : cases)
    {
        SMatchManyItems game({"AB", "CD"});
        auto generator = game.Generator(row.number, row.autofill);
        game.Show();
        game.Frames(10);
        EXPECT_TRUE(std::isfinite(generator->GetCollectedProgress())) << row.number << " " << row.autofill;
        EXPECT_FLOAT_EQ(generator->GetValue(), row.value) << row.number << " " << row.autofill;
        // Some of these bars are full, yet without a running scene there is no open item to
        // produce for.
        EXPECT_EQ(game.PickItems(), 0u) << "no scene, no pick item";
    }
    // A mark of 0 counts as full: with items open and a free point, it produces every step.
    SMatchManyItems game({"AB", "CD"});
    auto generator = game.Generator("0", "0");
    game.Scene(3);
    game.Point(0, 0);
    game.Point(1, 1);
    EditFieldText(*game.m_Board, "Disable barricades", "1");
    game.Show();
    // One item each step: two frames fill the two points, although three items are open.
    game.Frames(2);
    EXPECT_EQ(game.PickItems(), 2u);
    EXPECT_FLOAT_EQ(generator->GetValue(), 1.0f);
}

TEST(MatchManyLaunchButton, ABoardLeftWhilePlayingIsShownAgainOnReturn)
{
    SMatchManyItems game({"AAB"});
    auto button = game.h.Make<CMMLaunchButton>("Launch");
    game.h.HearLists(button, {"OnMinigameActivated"});
    game.Scene(2);
    auto map = game.h.Make<CProject_CustomMap>("GardenBoard");
    SetReference(*game.m_Scene, "Minigame hierarchy", *map);
    SetReference(*game.m_Scene, "Minigame target node", *game.m_Parent);
    // Nothing was marked as left while playing, so entering the location must not open the board
    // by itself.
    button->EnterLocation();
    EXPECT_TRUE(JournalLines("actions OnMinigameActivated").empty()) << "not left while playing";
    // Shows the board once and hides it again, which leaves it launched but paused, as it is when
    // the player goes away.
    game.m_Inventory->ShowHoReplacementGame();
    game.m_Inventory->HideHoReplacementGame();
    // Written by hand in place of leaving the location in the middle of the game. Entering uses
    // the mark up: it shows the board and sets the field back to 0, so a later entry does not show
    // it again.
    EditFieldText(*game.m_Board, "Was Paused On Leave", "1");
    button->EnterLocation();
    EXPECT_FALSE(game.m_Board->IsBoardPaused());
    EXPECT_EQ(game.m_Board->GetPropertyByName("Was Paused On Leave")->GetValueText(), "0");
    EXPECT_EQ(JournalLines("actions OnMinigameActivated").size(), 1u);
}

TEST(MatchManyShuffleButton, ShowsWhileTheBoardIsNotBusyAndShufflesTheOnlyBoard)
{
    SMatchManyItems game({"ABCD", "BCDA", "CDAB"});
    // With a deactivate scenario the board needs time to leave and stays busy meanwhile, which is
    // the moment the button has to be hidden.
    auto deactivate = game.h.Make<CMatchManyTestScenario>("Deactivate", game.m_Board);
    SetReference(*game.m_Board, "Deactivate scenario", *deactivate);
    auto button = game.h.Make<CMMShuffleButton>("Shuffle");
    button->SetVisible(false);
    game.Scene(2);
    auto map = game.h.Make<CProject_CustomMap>("GardenBoard");
    SetReference(*game.m_Scene, "Minigame hierarchy", *map);
    SetReference(*game.m_Scene, "Minigame target node", *game.m_Parent);
    button->EnterLocation();
    button->Update(kFrame);
    EXPECT_FALSE(button->IsVisible()) << "the scene has not shown its board yet";

    game.m_Inventory->ShowHoReplacementGame();
    button->Update(kFrame);
    EXPECT_TRUE(button->IsVisible());
    game.m_Inventory->HideHoReplacementGame();
    button->Update(kFrame);
    EXPECT_TRUE(deactivate->m_Playing);
    EXPECT_FALSE(button->IsVisible()) << "hidden while the board leaves";
    game.m_Inventory->ShowHoReplacementGame();
    // Ends the scenario of leaving, so the board that was shown again is no longer busy and the
    // button may come back.
    deactivate->m_Playing = false;
    button->Update(kFrame);
    EXPECT_TRUE(button->IsVisible());

    button->FireClickEvents(CLICK_RIGHT, vec2{});
    // Counts the gems now transforming on the whole board of 3 rows and 4 columns; used before and
    // after the click that shuffles.
    const auto turning = [&]
    {
        size_t count = 0;
        for (size_t r = 0; r < 3; ++r)
            for (size_t c = 0; c < 4; ++c)
                count += game.At(c, r)->GetState() == CMMObject::kTransforming ? 1 : 0;
        return count;
    };
    EXPECT_EQ(turning(), 0u) << "a right click only presses";
    button->FireClickEvents(CLICK_LEFT, vec2{});
    // Twelve gems divided by three are four, and they turn inside the click itself, since no frame
    // runs before the count.
    EXPECT_EQ(turning(), 4u) << "a third of the twelve idle gems";

    button->LeaveLocation();
    EXPECT_FALSE(button->IsVisible());

    SMatchManyItems two({"ABCD", "BCDA", "CDAB"});
    // The button has no running scene here to tell it the board, and with two boards in the world
    // the choice is not clear, so the click must leave the gems as they are.
    two.h.Make<CMatchManyMinigame>("SecondBoard");
    auto other = two.h.Make<CMMShuffleButton>("Shuffle");
    two.Show();
    other->FireClickEvents(CLICK_LEFT, vec2{});
    for (size_t c = 0; c < 4; ++c)
        EXPECT_NE(two.At(c, 0)->GetState(), CMMObject::kTransforming) << "which board would it shuffle?";
}
} // namespace Tovra::Test
