// The harbour lantern's wick end to end on the headless driver: the burner wants the new wick from the
// workshop's cupboard before the matchbox's flame takes. With the glass, the funnel and the oil in, the matchbox
// dragged onto the burner is refused with a word and stays in the bar; the wick dragged there goes in, and the
// matchbox then lights the lantern and the ending's cut-scene starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::HarbourWick
{
namespace
{
// A drag from the tool belt or the pocket as the playthrough drags: pressed five frames after the move onto
// the item, one move onto the point, let go three frames on.
constexpr SDragPace kBeltDrag = {5, 1, 3, 3};

// harbour.xml: the lantern's burner (the matchbox's target, 40 x 60 at 12, 30 in the lantern at 300, 220) and
// its wick part; the matchbox and the wick (hud.xml).
const std::string kBurner = "cd \"3735928559:37:0:0:0:0:0:0:0:97:1\"";
const std::string kWickPart = "cd \"3735928559:560:0:0:0:0:0:0:0:3:1\"";
const std::string kMatchbox = "cd \"3735928559:6:0:0:0:0:0:0:0:40:30\"";
const std::string kWick = "cd \"3735928559:560:0:0:0:0:0:0:0:4:1\"";
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
constexpr float kBurnerX = 332.0f, kBurnerY = 282.0f;

// Input lines that drag the item in the bar's slot (counted from 0) onto the burner, as the playthrough does.
std::string DragFromBarAfter(int slot, int after)
{
    const std::string sx = std::to_string(304 + 104 * slot);
    const std::string tx = std::to_string(static_cast<int>(kBurnerX)), ty = std::to_string(static_cast<int>(kBurnerY));
    return "@+" + std::to_string(after) + " mouse_move " + sx + " 740\n@+30 mouse_move " + sx + " 713\n@+30 mouse_down " +
           sx + " 713 left\n@+4 mouse_move 400 600\n@+4 mouse_move " + tx + " " + ty + "\n@+4 mouse_up " + tx + " " +
           ty + " left\n";
}

} // namespace

TEST(DemoHarbourWick, TheMatchboxLightsOnlyABurnerWithItsWick)
{
    const std::vector<std::string> reads = {kBurner, "getp Logic m_CurState", kWickPart, "getp Logic m_CurState",
                                            kMatchbox, "getp \"Object state\"", kWick, "getp \"Object state\""};
    // At the harbour the tool belt's lantern slot (top left) holds the glass and the bar the matchbox, the
    // funnel, the oil can and the wick: the glass from the belt, the funnel and the oil each from the second
    // slot, then the matchbox from the first (refused), the wick from the second, the ferry ticket from the
    // coat pocket onto the fare box, the matchbox again.
    const std::string walk = PlaythroughTo("Harbour again") + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             DragAfter(162, 32, 332, 282, 10, kBeltDrag) + DragFromBarAfter(1, 60) +
                             DragFromBarAfter(1, 60) + DragFromBarAfter(0, 60) +
                             ConsoleAfter({kCommentLabel, "getp Caption"}, 20) + ConsoleAfter(reads, 1) +
                             DragFromBarAfter(1, 200) + ConsoleAfter({kCommentLabel, "getp Caption"}, 20) +
                             ConsoleAfter(reads, 1) + DragAfter(990, 388, 326, 560, 200, kBeltDrag) +
                             DragFromBarAfter(0, 60) + ConsoleAfter(reads, 20) + "@+30\n";
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 20) +
                                             InputScriptArguments("harbour-wick.input", walk),
                                         std::string(), "harbour-wick-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Caption"), (std::vector<std::string>{"demo_lantern_wants_wick", "demo_lantern_wick_in"}))
        << out;
    // Burner and wick part, read after the refusal, after the wick and after the flame.
    EXPECT_EQ(GetpValues(out, "m_CurState"),
              (std::vector<std::string>{"Default", "Default", "Default", "In", "Lit", "In"}))
        << out;
    // The matchbox stays in the bar until it lights the lantern; the wick goes in at once.
    EXPECT_EQ(GetpValues(out, "Object state"), (std::vector<std::string>{"1", "1", "1", "-1", "-1", "-1"})) << out;
    const size_t refused = out.find("Playing sound 'wrong.snd'");
    const size_t started = out.find("Start Cutscene from \"EndingCutscene\"");
    EXPECT_NE(refused, std::string::npos) << out;
    ASSERT_NE(started, std::string::npos) << out;
    EXPECT_LT(refused, started) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::HarbourWick
