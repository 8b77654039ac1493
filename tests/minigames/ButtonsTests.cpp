// The two switch boards. The grid game: buttons arranged by their places (a missing column is a gap, a
// missing row closes up), a click flipping the orthogonal neighbours, the win, the reset to the first start's
// states, the skip and a saved game. The neighbour-list game: one-way lists, a neighbour from another board,
// a script's press on an on-toggle, the reset after a reload, the look of a held toggle.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/MinigameGrid.h"
#include "core/Source/Minigames/MinigamesPart1/CButtonsMinigame.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
// A grid board of toggle buttons 100 units apart, made from rows of '0' (off), '1' (on) and '.' (no
// button); button (row r, column c) is named "B<r><c>".
struct SButtonsGrid
{
    // Positions and names come from the place in the drawing, so a '.' leaves a gap and doesn't
    // renumber the buttons after it. The '1' buttons are pressed before the launch and so belong
    // to the state the game starts from.
    explicit SButtonsGrid(const std::vector<std::string>& rows, float rowStep = 100.0f)
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"});
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
            {
                if (rows[r][c] == '.')
                    continue;
                auto button = h.Make<CToggleButton>(Name(r, c), m_Game);
                button->SetPosition(vec2{100.0f * static_cast<float>(c), rowStep * static_cast<float>(r)});
                if (rows[r][c] == '1')
                    button->PressInSilently();
                m_Buttons.push_back(button);
            }
    }
    static std::string Name(size_t r, size_t c) { return "B" + std::to_string(r) + std::to_string(c); }
    // The search uses the row and column of the drawing, not those of the grid the game built. The
    // two differ once an empty row has closed up. A '.' gives null, so Click may be used just on
    // places that have a button.
    std::shared_ptr<CToggleButton> At(size_t r, size_t c) const
    {
        for (const auto& button : m_Buttons)
            if (button->GetName() == Name(r, c))
                return button;
        return nullptr;
    }
    void Click(size_t r, size_t c) const { At(r, c)->FireMouseButtonDown(MOUSE_CODE_LEFT, vec2{}); }
    // The grid as the game built it: '1', '0' or '.' for an empty cell, rows joined by '/'.
    std::string Grid() const
    {
        // An empty cell is tested before its toggle state is read, as there is no button to ask.
        // The slash goes in front of a row once there is text, so "10" and "00" give "10/00".
        std::string text;
        for (const auto& row : m_Game->GetGrid())
        {
            if (!text.empty())
                text += '/';
            for (const auto& cell : row)
                text += !cell ? '.' : cell->IsToggled() ? '1' : '0';
        }
        return text;
    }
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }

    // The world comes first because the game below is made from it while the members are
    // initialised.
    SMinigameWorld h;
    std::shared_ptr<CButtonsMinigame> m_Game = h.Make<CButtonsMinigame>("Buttons");
    std::vector<std::shared_ptr<CToggleButton>> m_Buttons;
};
} // namespace

TEST(ButtonsGrid, AClickFlipsTheClickedButtonAndItsOrthogonalNeighboursOnly)
{
    struct SCase
    {
        const char* name;
        size_t row;
        size_t column;
        const char* after;
    };
    // The boards start all off, so the '1' cells afterwards are exactly the flipped ones: five for
    // the centre, four for an edge and three for a corner. Diagonal cells stay '0'.
    const SCase cases[] = {
        {"centre lights the plus", 1, 1, "010/111/010"},
        {"corner lights three", 0, 0, "110/100/000"},
        {"edge lights four", 0, 1, "111/010/000"},
        {"far corner", 2, 2, "000/001/011"},
    };
    for (const SCase& test : cases)
    {
        SButtonsGrid board({"000", "000", "000"});
        board.Start();
        board.Click(test.row, test.column);
        EXPECT_EQ(board.Grid(), test.after) << test.name;
        EXPECT_TRUE(JournalLines("actions OnFinished").empty()) << test.name;
    }
}

TEST(ButtonsGrid, AMissingColumnLeavesEmptyCellsButAMissingRowClosesUp)
{
    // Column 2 has no button: the grid keeps it as empty cells, so B01 and B03 are no neighbours.
    SButtonsGrid column({"00.0", "00.0"});
    column.Start();
    EXPECT_EQ(column.Grid(), "00.0/00.0");
    // B01 flips together with B00 on its left and B11 below it. B03 stays off, since the empty
    // cell lies between them.
    column.Click(0, 1);
    EXPECT_EQ(column.Grid(), "11.0/01.0");

    // Row 2 has no button: no empty row comes in, and rows 1 and 3 are vertical neighbours.
    SButtonsGrid row({"00", "00", "..", "00"});
    row.Start();
    EXPECT_EQ(row.Grid(), "00/00/00");
    // The 3 is the row in the drawing, while the button stands in row 2 of the built grid. It
    // flips itself, B31 beside it and B10 above it, which gives 00/10/11.
    row.Click(3, 0);
    EXPECT_EQ(row.Grid(), "00/10/11");
}

TEST(ButtonsGrid, PlacesWithinTheToleranceShareAColumnAndARow)
{
    SButtonsGrid board({"00", "00"});
    // The places are up to 9 off the regular 100 steps. They are changed before Start because the
    // launch builds the grid from them.
    board.At(0, 1)->SetPosition(vec2{109.0f, 6.0f});
    board.At(1, 0)->SetPosition(vec2{-9.0f, 95.0f});
    board.Start();
    EXPECT_EQ(board.Grid(), "00/00");
    // The equal shape alone doesn't prove the neighbours. The click does: the shifted B01 and B10
    // both flip with B00, and B11 stays off.
    board.Click(0, 0);
    EXPECT_EQ(board.Grid(), "11/10");
}

TEST(ButtonsGrid, TheGridIsBuiltInTheMinigamesFrameAndNeedsAKnownClass)
{
    SMinigameWorld h;
    auto game = h.Make<CButtonsMinigame>("Buttons");
    game->SetPosition(vec2{500.0f, 300.0f});
    auto group = h.Make<CWidget>("Group", game);
    // A sits at its group's origin, so in the game's frame it is at (50, 0). B is at (150, 0), 100
    // further right in the same row. The game's own offset of (500, 300) applies to both and must
    // not change the grid.
    group->SetPosition(vec2{50.0f, 0.0f});
    auto a = h.Make<CToggleButton>("A", group);
    auto b = h.Make<CToggleButton>("B", game);
    b->SetPosition(vec2{150.0f, 0.0f});
    ObjectGrid grid;
    BuildObjectGrid(*game, "CToggleButton", 10.0f, grid);
    ASSERT_EQ(grid.size(), 1u);
    ASSERT_EQ(grid[0].size(), 2u);
    EXPECT_EQ(grid[0][0], a) << "a nested button counts, at its absolute place";
    EXPECT_EQ(grid[0][1], b);
    // The grid still holds the row from the first call, so finding it empty shows that a failed
    // lookup clears the old result too.
    BuildObjectGrid(*game, "CNoSuchClass", 10.0f, grid);
    EXPECT_TRUE(grid.empty());
}

TEST(ButtonsGrid, ClicksThatTurnEveryButtonOnFinishOnceAndLockTheButtons)
{
    SButtonsGrid board({"000", "000", "000"});
    board.Start();
    // Corners, then the centre: every button is flipped an odd number of times.
    for (const auto& [r, c] : std::vector<std::pair<size_t, size_t>>{{0, 0}, {0, 2}, {2, 0}, {2, 2}, {1, 1}})
        board.Click(r, c);
    // Counting the flips: a corner gets one from its own click, an edge gets two from its corners
    // and one from the centre, and the centre gets one from its own. An odd count turns an off
    // button on.
    EXPECT_EQ(board.Grid(), "111/111/111");
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_FALSE(board.m_Game->WasSkipped());
    for (const auto& button : board.m_Buttons)
        EXPECT_TRUE(button->IsNoInput()) << button->GetName();
}

TEST(ButtonsGrid, ResetStateGrowsAtEachStartAndAResetRestoresTheFirst)
{
    SButtonsGrid board({"10", "00"});
    board.Start();
    EXPECT_EQ(board.m_Game->GetResetState(), (std::vector<uint32_t>{1, 0, 0, 0}));
    // B11 flips with B01 and B10. B00 is already on and no neighbour of it, so this single click
    // completes the board.
    board.Click(1, 1);
    EXPECT_EQ(board.Grid(), "11/11");
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);

    // A second run of the same board (paused and launched) appends the states it starts from.
    SButtonsGrid again({"10", "00"});
    // Start also empties the journal, which still holds the first board's finish. The check for no
    // OnFinished at the end depends on that.
    again.Start();
    // From 10/00 the click flips B00 off and B01 and B11 on, giving 01/01. These are the last four
    // values the second launch appends.
    again.Click(0, 1);
    again.m_Game->PauseGame();
    again.m_Game->LaunchGame();
    EXPECT_EQ(again.m_Game->GetResetState(), (std::vector<uint32_t>{1, 0, 0, 0, 0, 1, 0, 1}));
    // Eight values are stored for four buttons. The reset reads the first four, so the run started
    // from 01/01 still goes back to 10/00.
    again.m_Game->ResetGame();
    EXPECT_EQ(again.Grid(), "10/00") << "the first start's states";
    EXPECT_TRUE(JournalLines("actions OnFinished").empty()) << "a reset is no win";
}

TEST(ButtonsGrid, SkipTurnsEveryButtonOnAndASenderOutsideTheGridChangesNothing)
{
    SButtonsGrid board({"00", "00"});
    board.Start();
    // The handler is called directly, first with a toggle that isn't in the grid and then with no
    // sender. Both must return without flipping a button.
    SEventCallInfo stranger;
    stranger.m_Sender = board.h.Make<CToggleButton>("Elsewhere");
    board.m_Game->ButtonToggled(stranger);
    board.m_Game->ButtonToggled(SEventCallInfo{});
    EXPECT_EQ(board.Grid(), "00/00");
    board.m_Game->InvokeSkip();
    EXPECT_EQ(board.Grid(), "11/11");
    EXPECT_TRUE(board.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(ButtonsGrid, ASavedRunningGameWiresItsButtonsAgainOnLoad)
{
    SButtonsGrid board({"000", "000", "000"});
    board.Start();
    board.Click(1, 1);
    // The saved board shows the plus 010/111/010, with just the corners off.
    auto world = LoadedWorld(SavedText(board.h));
    auto game = FindObjectNamed<CButtonsMinigame>(*world->m_Hierarchy, "Buttons");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->GetResetState(), std::vector<uint32_t>(9, 0u));
    // LaunchGame isn't called on the loaded game, so its grid and the handlers on its buttons must
    // come from the load itself.
    ASSERT_EQ(game->GetGrid().size(), 3u) << "built by the load of a running game";
    ASSERT_TRUE(game->IsActive());
    game->EnterLocation();
    // The journal outlives both worlds, so it is emptied before the clicks that are to be counted.
    MinigameJournal().clear();
    for (const char* name : {"B00", "B02", "B20", "B22"})
        FindObjectNamed<CToggleButton>(*world->m_Hierarchy, name)->FireMouseButtonDown(MOUSE_CODE_LEFT,
                                                                                       vec2{});
    // Each edge starts on and is flipped by two corners, so it ends on, and each corner is flipped
    // once by its own click. A button wired twice would undo its own flips, and the board would
    // never be full.
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u) << "each neighbour flipped once a click";
    // Another start would have appended nine more values, making 18.
    EXPECT_EQ(game->GetResetState().size(), 9u) << "a resumed run is no new start";
}

namespace
{
// A neighbour-list board: A flips B, B flips A and C, C flips nothing. All start off.
struct SButtons2
{
    // A and B list each other, while C is listed by B and lists nobody. The tests use the pair to
    // see that a flip doesn't travel on, and C as a button that changes nothing but itself.
    SButtons2()
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"});
        m_A->AddNeighbour(m_B);
        m_B->AddNeighbour(m_A);
        m_B->AddNeighbour(m_C);
    }
    std::shared_ptr<CButtons2Toggle> Toggle(const std::string& name)
    {
        auto toggle = h.Make<CButtons2Toggle>(name, m_Game);
        // The three states get different texture names, so that a test can tell from the name
        // which one a toggle shows.
        EditFieldText(*toggle, "Graphics.Texture Name (up)", "up.png");
        EditFieldText(*toggle, "Graphics.Texture Name (down)", "down.png");
        EditFieldText(*toggle, "Graphics.Texture Name (over)", "over.png");
        return toggle;
    }
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    // It is static and takes the list, so it also reads the toggles of a game loaded into another
    // world. The digits follow the order of the list.
    static std::string States(const std::vector<std::shared_ptr<CButtons2Toggle>>& toggles)
    {
        std::string states;
        for (const auto& toggle : toggles)
            states += toggle->IsToggled() ? '1' : '0';
        return states;
    }
    std::string States() const { return States({m_A, m_B, m_C}); }
    static void Click(CButtons2Toggle& toggle) { toggle.FireMouseButtonDown(MOUSE_CODE_LEFT, vec2{}); }

    // The order of these members matters: Toggle uses both the world and the game, so the two have
    // to exist before A, B and C are initialised.
    SMinigameWorld h;
    std::shared_ptr<CButtons2Minigame> m_Game = h.Make<CButtons2Minigame>("Buttons2");
    std::shared_ptr<CButtons2Toggle> m_A = Toggle("A");
    std::shared_ptr<CButtons2Toggle> m_B = Toggle("B");
    std::shared_ptr<CButtons2Toggle> m_C = Toggle("C");
};

// The device is set explicitly because a press record left at its defaults doesn't count as a
// touch and brings no glow.
SGestureEventInfo TouchPressRecord()
{
    SGestureEventInfo gesture;
    gesture.type = GESTURE_PRESS;
    gesture.device = GESTURE_DEVICE_TOUCH;
    return gesture;
}
} // namespace

TEST(Buttons2, APressFlipsTheListedNeighboursOneWayAndTheLastOneOnWins)
{
    SButtons2 board;
    board.Start();
    EXPECT_EQ(board.m_A->GetGameParent(), board.m_Game);
    SButtons2::Click(*board.m_A);
    // If B's list were followed as well, A would be switched off again and C on, giving "011".
    EXPECT_EQ(board.States(), "110") << "A flips B; B's list is not followed";
    SButtons2::Click(*board.m_C);
    EXPECT_EQ(board.States(), "111") << "C flips nothing";
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_FALSE(board.m_Game->WasSkipped());
    EXPECT_TRUE(board.m_A->IsNoInput());
}

TEST(Buttons2, AScriptedPressInOnAnOnToggleStillFlipsItsNeighbours)
{
    SButtons2 board;
    board.Start();
    // The silent press turns A on and leaves B alone. The next PressIn finds A already on, yet it
    // flips B on, and the one after that flips B off again.
    board.m_A->PressInSilently();
    board.m_A->PressIn();
    EXPECT_EQ(board.States(), "110");
    board.m_A->PressIn();
    EXPECT_EQ(board.States(), "100");
}

TEST(Buttons2, ANeighbourOfAnotherBoardFlipsButOnlyTheOwnBoardCountsForTheWin)
{
    SButtons2 board;
    auto other = board.h.Make<CButtons2Minigame>("Other");
    auto stranger = board.h.Make<CButtons2Toggle>("Stranger", other);
    // C's list crosses into the other board. The neighbour is added before Start, as the
    // constructor does for the board's own lists.
    board.m_C->AddNeighbour(stranger);
    board.Start();
    // A and B are switched on silently so that B stays on and C stays off. The click on C is then
    // the one that completes the board, and the stranger isn't among the three toggles looked at.
    board.m_A->PressInSilently();
    board.m_B->PressInSilently();
    SButtons2::Click(*board.m_C);
    EXPECT_TRUE(stranger->IsToggled());
    EXPECT_EQ(board.m_Game->GetToggles().size(), 3u);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(Buttons2, NeighboursRunTheirActionListsOnlyWhenTheBoardAsks)
{
    for (const bool call : {false, true})
    {
        SButtons2 board;
        board.m_Game->SetCallEventsOnNeighbours(call);
        // Both lists of both toggles are heard, and the prefix "actions OnPressed" matches either
        // one. A's press gives one line, and B's flip adds the second when the board calls events
        // on neighbours.
        board.h.HearLists(board.m_B, {"OnPressedIn", "OnPressedOut"});
        board.h.HearLists(board.m_A, {"OnPressedIn", "OnPressedOut"});
        board.Start();
        SButtons2::Click(*board.m_A);
        const std::vector<std::string> heard = JournalLines("actions OnPressed");
        // A's own press runs its list always; B's flip only when the board calls events.
        EXPECT_EQ(heard.size(), call ? 2u : 1u) << call;
    }
}

TEST(Buttons2, AResetRestoresTheFirstStatesButAfterAReloadLeavesTheBoardAsItIs)
{
    SButtons2 board;
    // B is on before the launch, so the remembered first state is "010" and not all off. A reset
    // that simply cleared the board would fail.
    board.m_B->PressInSilently();
    board.Start();
    SButtons2::Click(*board.m_C);
    EXPECT_EQ(board.States(), "011");
    board.m_Game->ResetGame();
    EXPECT_EQ(board.States(), "010") << "the states of the very first initialisation";

    // C is switched on again before saving, so the saved "011" differs from the first state. After
    // the load, a reset that did anything would be visible.
    SButtons2::Click(*board.m_C);
    auto world = LoadedWorld(SavedText(board.h));
    auto game = FindObjectNamed<CButtons2Minigame>(*world->m_Hierarchy, "Buttons2");
    ASSERT_TRUE(game);
    game->EnterLocation();
    ASSERT_EQ(game->GetToggles().size(), 3u);
    EXPECT_EQ(SButtons2::States(game->GetToggles()), "011");
    // The remembered states were not saved: a reset must not switch every toggle off.
    game->ResetGame();
    EXPECT_EQ(SButtons2::States(game->GetToggles()), "011");
}

TEST(Buttons2, AHeldToggleGlowsWithItsNeighboursAndShowsUpUntilItIsOn)
{
    SButtons2 board;
    board.Start();
    SGestureEventInfo press = TouchPressRecord();
    // B is held, not yet released. It lists both A and C, so the glow can be checked on two
    // neighbours at once.
    board.m_B->SimpleTouchStart(press);
    EXPECT_TRUE(board.m_B->HasHighlighter());
    EXPECT_TRUE(board.m_A->HasHighlighter());
    EXPECT_TRUE(board.m_C->HasHighlighter());
    EXPECT_EQ(board.m_B->GetStateTextureName(), "up.png");
    // The pointer is kept across the release, so the same image is looked at before and after B
    // turns on.
    IGfxObject2D* down = board.m_B->GetStateImage(CButton::STATE_IMAGE_DOWN).get();
    ASSERT_TRUE(down);
    EXPECT_FALSE(down->IsVisible()) << "a held untoggled toggle is not shown down";
    // The press takes effect on the release: B turns on and flips A and C, so the whole board goes
    // on with one touch.
    board.m_B->SimpleTouchEnd(press);
    EXPECT_EQ(board.States(), "111");
    EXPECT_TRUE(down->IsVisible());
    SButtons2 other;
    other.Start();
    SGestureEventInfo mouse;
    other.m_B->SimpleTouchStart(mouse);
    EXPECT_FALSE(other.m_A->HasHighlighter()) << "only a touch press glows";
}

TEST(Buttons2, SkipTurnsEveryToggleOnWithoutFlips)
{
    SButtons2 board;
    board.Start();
    // The board is at "110" when the skip comes, so the skip must leave A and B on and add C.
    // Pressing them through their lists could switch one of them off again.
    SButtons2::Click(*board.m_A);
    board.m_Game->InvokeSkip();
    EXPECT_EQ(board.States(), "111");
    EXPECT_TRUE(board.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}
} // namespace Tovra::Test
