// The attic's search end to end: the player walks up the study's ladder as the playthrough does, and the
// console reads the search, its list and the old chest on entering and after the playthrough's attic step
// (the rag found and used on the chest, the feather found, the mouse on the key caught on its board, the key
// found). F1 finishes a running search for the cheat player alone. The search's log lines tell its steps. A
// mouse let off its board waits on a new one, and the HUD's skip still catches it. The mouse answers only once
// grandfather's treasure map has been walked to its X, which marks the mouse hole: the map's boot walked by
// clicks to the well and on to the X, and, a step too many, walked back; and the map can be read only once
// the round window above it has been wiped clean.
//
// The dusty round window: the player walks up as the playthrough does, lights the attic and
// searches it up to the window, where grandfather's map on the floor below is too dim to read. A click on the
// glass starts the grid of dust wiping away from its top left corner: half a second on the mask still shows,
// its top left cells gone, and after its second it has hidden itself, the garden showing through; then the map
// unrolls at a click. Under Xvfb, on the hardware renderer, screenshots before, half way and after show the
// dust, the garden through the wiped top left with the dust still over the bottom right, and the garden whole.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/DemoDriver.h"
#include "tests/support/DemoShot.h"
#include "tests/support/PrivateDisplay.h"

namespace Tovra::Test::DemoAttic
{
namespace
{
constexpr const char* kSearch = "cd \"3735928559:38:0:0:0:0:0:0:0:0:30\"\n";
constexpr const char* kChest = "cd \"3735928559:38:0:0:0:0:0:0:0:0:50\"\n";
constexpr const char* kList = "cd \"3735928559:6:0:0:0:0:0:0:0:44:1\"\n";
// The mouse on the key, and the board's blocks (3, 2) and (2, 2); the HUD's comment label.
const std::string kMouse = "cd \"3735928559:38:0:0:0:0:0:0:0:133:30\"";
const std::string kMouseBlock32 = "cd \"3735928559:38:0:0:0:0:0:0:0:133:57\"";
const std::string kMouseBlock22 = "cd \"3735928559:38:0:0:0:0:0:0:0:133:52\"";
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
const std::string kMap = "cd \"3735928559:38:0:0:0:0:0:0:0:132:10\"";

// attic.xml: the rolled map on the floor, and the map's cell (c, r) on the screen (its picture at 272, 150,
// cells of 80).
std::string MapCell(int column, int row, int after = 24)
{
    return ClickAfter(312.0f + 80.0f * static_cast<float>(column), 190.0f + 80.0f * static_cast<float>(row), after);
}

// The round window wiped (attic.xml: its glass at 432, 120, 160 x 160, its top under the search's list of
// cards, which takes the clicks there), and the second its wipe takes.
std::string WipeTheWindow()
{
    return ClickAfter(540.0f, 236.0f, 30) + "@+70\n";
}

// The map unrolled and walked the shortest way: up three and along two to the well, along three and down two
// to the X.
std::string WalkTheMap()
{
    std::string walk = ClickAfter(440.0f, 500.0f, 30) + "@+16\n";
    for (const auto& [c, r] : {std::pair{0, 3}, {0, 2}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 2}, {5, 3}})
        walk += MapCell(c, r);
    return walk + "@+60\n";
}

// The playthrough's steps from coming in to the lamp lit: the attic is dark until its fuse box is solved.
std::string LightTheAttic()
{
    const std::string script = PlaythroughScript();
    const size_t in = script.find("# == Attic\n");
    const size_t lit = script.find("# screenshot attic", in);
    if (in == std::string::npos || lit == std::string::npos)
    {
        ADD_FAILURE() << "the playthrough has no fuse box step in the attic";
        return std::string();
    }
    return script.substr(in + std::string("# == Attic\n").size(), lit - in - std::string("# == Attic\n").size());
}

// The console lines that read the search's state, the list's visibility and the chest's state.
std::string ReadState()
{
    return std::string("@+1 console ") + kSearch + "@+1 console getp Running\n@+1 console getp Finished\n" +
           "@+1 console " + kList + "@+1 console getp \"|General|Graphics\" Visible\n@+1 console " + kChest +
           "@+1 console getp Logic m_CurState\n";
}
} // namespace

TEST(DemoAttic, TheSearchListsTwoItemsRefillsAUsedCardAndItsKeyOpensTheChest)
{
    const std::string attic = PlaythroughBetween("Attic", "Study from the attic");
    ASSERT_FALSE(attic.empty()) << "the playthrough has no attic step";
    // F1 ends a search for the cheat player alone: here it only brings up the help, whose OK closes it, and
    // the search runs on.
    const std::string walk = PlaythroughToEntering("Attic") + "@+5 key_down F1\n@+2 key_up F1\n" + ReadState() +
                             ClickAfter(512.0f, 488.0f, 20) + "@+20\n" + attic + ReadState();
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("attic-walk.input", walk),
                                         std::string(), "attic-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Entering map demo.Standard.Attic"), std::string::npos) << out;
    // Entering, the search started and laid out its list of two; the rag and the feather came first.
    size_t at = out.find("Entering map demo.Standard.Attic");
    for (const char* step : {"Starting instance ...", "Starting IHOS instance 'attic.AtticSearch'...",
                             "Creating new instance ...", "Generating slots ...", "Filling slots ...",
                             "Found 3 active IHOS items ..."})
    {
        at = out.find(step, at);
        ASSERT_NE(at, std::string::npos) << "missing, or out of order: " << step;
    }
    EXPECT_EQ(CountOf(out, "' item assigned to 'InvItemSlot' slot"), 3u) << "two at the start, the key for the rag";
    EXPECT_NE(out.find("transfered from 'RagOnFloor'"), std::string::npos);
    EXPECT_NE(out.find("transfered from 'FeatherOnFloor'"), std::string::npos);
    EXPECT_NE(out.find("transfered from 'KeyOnFloor'"), std::string::npos);
    EXPECT_NE(out.find("Found 1 active IHOS items ..."), std::string::npos) << "the used rag's card took the key";
    // The mouse sat on the key: one press on its last open run catches it, and only then is the key found.
    EXPECT_EQ(FirstMissingInOrder(out, {"transfered from 'FeatherOnFloor'", "Start Minigame from \"MouseBoard\"",
                                        "Finish Minigame from \"MouseBoard\"", "MouseBoard OnFinished",
                                        "transfered from 'KeyOnFloor'"}),
              "");
    EXPECT_EQ(CountOf(out, "MouseBoard OnFinished"), 1u);
    EXPECT_EQ(out.find("Skipping MG MouseBoard"), std::string::npos);
    EXPECT_EQ(GetpValues(out, "Running"), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(GetpValues(out, "Finished"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"1", "0"}));
    // The rag wiped the chest's plate; the search's end opened it.
    const std::vector<std::string> chest = GetpValues(out, "Logic.m_CurState");
    ASSERT_EQ(chest.size(), 2u) << out;
    EXPECT_EQ(chest[1], "Open");
    EXPECT_NE(out.find("Hud is NOT active.", out.find("transfered from 'KeyOnFloor'")), std::string::npos)
        << "the final item stops the HUD while it flies";
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoAttic, AMouseLetOffItsBoardWaitsOnANewOneAndTheSkipStillDropsTheKey)
{
    // The board is saved with the mouse (2, 2) one press from caught; a press on (0, 0) lets it step onto its
    // open run (3, 2), a second one on (0, 1) off the board at (4, 2): the game over's remark and rattle, then a
    // new board of its own. The HUD's skip (120 x 44 at 890, 20) once its bar has filled, and the question's OK,
    // finish it, and the mouse is gone from the key.
    const std::string walk = PlaythroughTo("Attic") + LightTheAttic() + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             WipeTheWindow() + WalkTheMap() +
                             ClickAfter(820.0f, 650.0f, 30) + ClickAfter(818.0f, 262.0f, 60) +
                             ConsoleAfter({kMouseBlock32, "getp BlockType"}, 40) + ClickAfter(836.0f, 300.0f, 10) +
                             ConsoleAfter({kCommentLabel, "getp Caption"}, 40) + "@+90\n" +
                             ConsoleAfter({kMouseBlock22, "getp BlockType"}) + ClickAfter(950.0f, 42.0f, 200) +
                             ClickAfter(432.0f, 458.0f, 30) + "@+60\n" +
                             ConsoleAfter({kMouse, "getp \"|General|Graphics.Visible\""});
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("attic-mouse.input", walk),
                                         std::string(), "attic-mouse-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Entering map demo.Standard.Attic"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "BlockType"), (std::vector<std::string>{"2", "2"}))
        << "the mouse on its open run, then on the new board's centre";
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_mouse_escaped"});
    EXPECT_NE(out.find("Playing sound 'wrong.snd'"), std::string::npos);
    EXPECT_EQ(FirstMissingInOrder(out, {"Start Minigame from \"MouseBoard\"", "Skipping MG MouseBoard",
                                        "MouseBoard OnFinished"}),
              "");
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), std::vector<std::string>{"0"});
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoAttic, ACheatPlayersF1FinishesTheRunningSearch)
{
    // A first start names its player "zewpok", the built-in cheat player, before the playthrough begins.
    std::string naming = "@20 key_down Backspace\nkey_up Backspace\n";
    for (int i = 0; i < 7; ++i)
        naming += "@+1 key_down Backspace\nkey_up Backspace\n";
    naming += "@+2 text zewpok\n" + ClickAfter(432.0f, 472.0f, 10);
    const std::string walk = naming + PlaythroughTo("Attic") + "@+10 key_down F1\n@+2 key_up F1\n" + ReadState();
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("attic-cheat.input", walk),
                                         std::string(), "attic-cheat-run", true, false);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Active profile: zewpok"), std::string::npos) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.Attic"), std::string::npos) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Running"), std::vector<std::string>{"0"});
    EXPECT_EQ(GetpValues(run.m_Output, "Finished"), std::vector<std::string>{"1"});
    EXPECT_EQ(GetpValues(run.m_Output, "m_CurState"), std::vector<std::string>{"Open"})
        << "its end opened the chest, though nothing was found";
}

// Before the map, the mouse bolts at a click and its board stays shut. The map opened, five steps up and along
// the top spend the well's budget off the well: the boot walks back over its five footprints to the start,
// with one remark and its thud, and the budget is five again. Then the shortest way reaches the well and the
// X: the map rolls up, and the mouse's board opens at a click.
TEST(DemoAttic, TheTreasureMapWalkedToItsXShowsWhereTheMouseRuns)
{
    std::string wrong = ClickAfter(440.0f, 500.0f, 30) + "@+16\n";
    for (const auto& [c, r] : {std::pair{0, 3}, {0, 2}, {0, 1}, {0, 0}, {1, 0}})
        wrong += MapCell(c, r);
    const std::string read = ConsoleAfter({kMap, "getp \"Steps Left\"", "getp \"Cur Pos\"", "getp Logic Finished",
                                           "getp \"|General|Graphics\" Visible"});
    const std::string walk = PlaythroughTo("Attic") + LightTheAttic() + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             ClickAfter(820.0f, 650.0f, 30) + ConsoleAfter({kCommentLabel, "getp Caption"}, 10) +
                             WipeTheWindow() + wrong +
                             "@+150\n" + read;
    std::string right;
    for (const auto& [c, r] : {std::pair{0, 3}, {0, 2}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 2}, {5, 3}})
        right += MapCell(c, r);
    const std::string all = walk + right + "@+60\n" + read + ClickAfter(820.0f, 650.0f, 30) + "@+30\n";
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(all).m_LastFrame + 5) +
                                             InputScriptArguments("attic-map.input", all),
                                         std::string(), "attic-map-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_mouse_bolts"});
    EXPECT_EQ(GetpValues(out, "Steps Left"), (std::vector<std::string>{"5", "0"}));
    EXPECT_EQ(GetpValues(out, "Cur Pos"), (std::vector<std::string>{"0:4", "5:3"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(CountOf(out, "MapWalk OnReturn"), 1u);
    EXPECT_EQ(CountOf(out, "MapWalk OnReachedPoint"), 2u);
    EXPECT_EQ(CountOf(out, "MapWalk OnFinished"), 1u);
    EXPECT_GE(CountOf(out, "Playing sound 'boot_step.snd'"), 15u);
    EXPECT_EQ(FirstMissingInOrder(out, {"Playing sound 'miss.snd'", "Start Minigame from \"MapWalk\"",
                                        "MapWalk OnReturn", "Playing sound 'miss.snd'", "MapWalk OnReachedPoint",
                                        "Playing sound 'find.snd'", "MapWalk OnReachedPoint", "FinishGame",
                                        "Finish Minigame from \"MapWalk\"", "MapWalk OnFinished",
                                        "Playing sound 'solved.snd'", "Start Minigame from \"MouseBoard\""}),
              "");
    EXPECT_GT(out.find("Start Minigame from \"MouseBoard\""), out.find("MapWalk OnFinished"))
        << "the bolting mouse opened nothing";
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoAttic

namespace Tovra::Test::DemoAtticWindow
{
namespace
{
constexpr const char* kMask = "cd \"3735928559:520:0:0:0:0:0:0:0:1:2\"";
constexpr const char* kWindow = "cd \"3735928559:520:0:0:0:0:0:0:0:1:3\"";
constexpr const char* kMap = "cd \"3735928559:38:0:0:0:0:0:0:0:132:10\"";
constexpr const char* kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
constexpr const char* kVisible = "getp \"|General|Graphics\" Visible";
// attic.xml: the glass of the round window, 160 x 160 at 432, 120, under a 10 x 10 grid of 16-pixel cells;
// the rolled-up map on the floor below it.
constexpr float kWindowLeft = 432.0f, kWindowTop = 120.0f;
constexpr float kMapX = 440.0f, kMapY = 500.0f;
// A point of the glass in its left cells (column 1 and row 6 of the grid, whose corner sum is 112: gone once
// the front, running to 320 over the second, has passed it) and one in its bottom right (6 and 6, 192: still
// there half way), each inside the round pane, clear of the glazing bars and below the search's list.
constexpr int kEarlyX = 24, kEarlyY = 96;
constexpr int kLateX = 110, kLateY = 110;

// The playthrough's attic up to the first click on the map, the lamp lit and the search's rag and feather
// found on the way.
std::string UpToTheWindow()
{
    const std::string attic = PlaythroughBetween("Attic", "Study from the attic");
    const size_t window = attic.find("# The round window under the ridge");
    EXPECT_NE(window, std::string::npos) << "the playthrough has no window step in the attic";
    return PlaythroughTo("Attic") + attic.substr(0, window);
}
} // namespace

// Before the wipe the map only says it is too dim. The click wipes the glass once, with the cloth's sound and
// a remark; half a second on the mask is still shown, after a second it is hidden and the window clean; a
// second click on it only looks at the garden, and the map then unrolls.
TEST(DemoAtticWindow, AClickWipesTheDustInASecondAndOnlyThenCanTheMapBeRead)
{
    const std::string read = ConsoleAfter({kMask, kVisible, kWindow, "getp Logic m_CurState", kMap, kVisible});
    const std::string walk =
        UpToTheWindow() + ConsoleAfter({"sound.logsounds 1"}, 5) + ClickAfter(kMapX, kMapY, 20) +
        ConsoleAfter({kCommentLabel, "getp Caption"}, 20) + read + ClickAfter(540.0f, 236.0f, 10) + "@+24\n" +
        read + "@+40\n" + read + ClickAfter(560.0f, 250.0f, 10) + ConsoleAfter({kCommentLabel, "getp Caption"}, 20) +
        ClickAfter(kMapX, kMapY, 10) + "@+30\n" + read;
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("attic-window.input", walk),
                                         std::string(), "attic-window-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Entering map demo.Standard.Attic"), std::string::npos) << out;
    // The mask's visibility, the window's state and the map's visibility at each reading: before the click;
    // half a second into the wipe; after it; after the second click and the map's.
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"),
              (std::vector<std::string>{"1", "0", "1", "0", "0", "0", "0", "1"}));
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), (std::vector<std::string>{"Default", "Clean", "Clean", "Clean"}));
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_attic_map_too_dim", "demo_attic_window_garden"}));
    EXPECT_EQ(CountOf(out, "DustyWindow OnUse: the dust wiped off the glass"), 1u) << out;
    EXPECT_EQ(CountOf(out, "Playing sound 'cloth.snd'"), 1u) << out;
    const size_t wiped = out.find("DustyWindow OnUse");
    const size_t map = out.find("Start Minigame from \"MapWalk\"");
    ASSERT_NE(map, std::string::npos) << out;
    EXPECT_LT(wiped, map) << "the map unrolled before the window was clean";
    EXPECT_EQ(CountOf(out, "CStartMGAction::DoFireAction - MapWalk"), 1u) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}

// On the hardware renderer the wipe is seen: the dust over the whole pane before the click; half a second on
// the garden in the top left cells and the dust still in the bottom right; after the second the garden there
// too.
TEST(DemoAtticWindow, OnScreenTheWipeUncoversTheGardenFromTheTopLeft)
{
    const std::string display = XDisplayPrefix();
    if (display.empty())
        GTEST_SKIP() << "no X display and no Xvfb";
    // The pointer leaves the glass after the click, so that neither it nor its hover text covers the pane.
    std::string walk = UpToTheWindow() + ClickAfter(540.0f, 236.0f, 30);
    const int click = FramesOf(walk).m_LastFrame;
    walk += "@+2 mouse_move 900 420\n@+28 console " + std::string(kMask) + "\nconsole " + kVisible +
            "\n@+45 console " + kVisible + "\n";
    const std::filesystem::path folder = std::filesystem::absolute("attic-window-shots");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path before = folder / "before.png";
    const std::filesystem::path half = folder / "half.png";
    const std::filesystem::path after = folder / "after.png";
    const SDriverRun run = RunDemoDriver(
        "--renderer hardware --draw screenshots --frames " + std::to_string(click + 90) +
            InputScriptArguments("attic-window-shot.input", walk) + " --screenshot " + before.string() + "@" +
            std::to_string(click - 2) + " --screenshot " + half.string() + "@" + std::to_string(click + 30) +
            " --screenshot " + after.string() + "@" + std::to_string(click + 80),
        display + " env LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0",
        "attic-window-shot");
    if (run.m_Output.find("the hardware renderer needs a display") != std::string::npos)
        GTEST_SKIP() << run.m_Output;
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Visible"), (std::vector<std::string>{"1", "0"})) << run.m_Output;

    const SDemoShot shots[] = {ReadDemoShot(before), ReadDemoShot(half), ReadDemoShot(after)};
    const SDemoShot dust = ReadDemoShot(DemoArtFolder() / "attic_window_dust.png");
    const SDemoShot garden = ReadDemoShot(DemoArtFolder() / "attic_window_garden.png");
    for (const SDemoShot& shot : shots)
        ASSERT_EQ(shot.m_Width, 1024);
    ASSERT_GT(dust.m_Width, 0);
    ASSERT_GT(garden.m_Width, 0);
    const struct
    {
        int m_Shot;
        int32_t m_X, m_Y;
        const SDemoShot& m_Art;
        const char* m_What;
    } points[] = {
        {0, kEarlyX, kEarlyY, dust, "before: dust in the top left"},
        {0, kLateX, kLateY, dust, "before: dust in the bottom right"},
        {1, kEarlyX, kEarlyY, garden, "half way: the garden in the top left"},
        {1, kLateX, kLateY, dust, "half way: dust still in the bottom right"},
        {2, kEarlyX, kEarlyY, garden, "after: the garden in the top left"},
        {2, kLateX, kLateY, garden, "after: the garden in the bottom right"},
    };
    for (const auto& point : points)
    {
        const std::array<int, 3> seen = shots[point.m_Shot].At(static_cast<int32_t>(kWindowLeft) + point.m_X,
                                                               static_cast<int32_t>(kWindowTop) + point.m_Y);
        const std::array<int, 3> drawn = point.m_Art.At(point.m_X, point.m_Y);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(seen[channel], drawn[channel], 8) << point.m_What << ", channel " << channel;
    }
}

// The hint button (68 x 68 at 946, 626), pressed with the map too dim to read, points at the dusty window:
// wiping it is the move that the way on waits for.
TEST(DemoAtticWindow, TheHintPointsAtTheDustyWindowWhileTheMapCannotBeRead)
{
    const std::string walk = UpToTheWindow() + ClickAfter(980.0f, 660.0f, 60) + "@+90\n";
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("attic-window-hint.input", walk),
                                         std::string(), "attic-window-hint");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Entering map demo.Standard.Attic"), std::string::npos) << out;
    EXPECT_NE(out.find("Found Hint Use Object: DustyWindow"), std::string::npos) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoAtticWindow
