// The attic's search end to end: the player walks up the study's ladder as the playthrough does, and the
// console reads the search, its list and the old chest on entering and after the playthrough's attic step
// (the rag found and used on the chest, the feather found, the mouse on the key caught on its board, the key
// found). F1 finishes a running search for the cheat player alone. The search's log lines tell its steps. A
// mouse let off its board waits on a new one, and the HUD's skip still catches it. The mouse answers only once
// grandfather's treasure map has been walked to its X, which marks the mouse hole: the map's boot walked by
// clicks to the well and on to the X, and, a step too many, walked back.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/DemoDriver.h"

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
    const std::string walk = PlaythroughTo("Attic") + "@+5 key_down F1\n@+2 key_up F1\n" + ReadState() +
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
                             WalkTheMap() +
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
                             ClickAfter(820.0f, 650.0f, 30) + ConsoleAfter({kCommentLabel, "getp Caption"}, 10) + wrong +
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
