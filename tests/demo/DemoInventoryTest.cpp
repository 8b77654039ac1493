// The HUD's inventory bar end to end: it rises while the pointer is over its slide area and sinks when the
// pointer leaves; a click on its leather tab raises it for the bar's auto-hide delay; entering the study for
// the first time gives the matchbox, which flies into the first slot while the bar stands open. The headless
// driver jumps to a location by its cheat, plays the pointer from an input script and reads the bar's
// position, the item's state and the slot's item through the console, one reading a frame.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
constexpr const char* kBar = "cd \"3735928559:6:0:0:0:0:0:0:0:40:1\"\n";
constexpr const char* kMatchbox = "cd \"3735928559:6:0:0:0:0:0:0:0:40:30\"\n";
constexpr const char* kFirstSlot = "cd \"3735928559:6:0:0:0:0:0:0:0:40:10\"\n";
// Where hud.xml's open behaviour moves the bar: its top edge closed and open.
constexpr float kClosedY = 730.0f;
constexpr float kOpenY = 668.0f;

SDriverRun RunConsole(const std::string& name, const std::string& script, const std::string& input)
{
    const std::string file = name + ".console";
    std::ofstream(file) << script;
    return RunDemoDriver("--console " + file + InputScriptArguments(name + ".txt", input), std::string(),
                         name + "-run");
}

// A console script that jumps to the location, enters the bar and reads its position on each of the next
// `frames` frames.
std::string SampleBar(const std::string& location, int frames)
{
    std::string script = "map " + location + "\n" + kBar;
    for (int frame = 0; frame < frames; ++frame)
        script += "getp Transformation Position\n";
    return script;
}

// The bar's heights as the console printed them, in order.
std::vector<float> BarHeights(const std::string& output)
{
    std::vector<float> heights;
    const std::regex reading("getp: value of 'Transformation.Position'= '212:([-0-9.e]+)'");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), reading); it != std::sregex_iterator();
         ++it)
        heights.push_back(std::stof((*it)[1]));
    return heights;
}

// The log's error lines, other than those every headless run prints (no sound device, the load and save
// timings).
std::string UnexpectedErrors(const std::string& output)
{
    std::istringstream lines(output);
    std::string line;
    std::string errors;
    while (std::getline(lines, line))
    {
        if (line.find(":E:") == std::string::npos || line.find("Direct Sound") != std::string::npos ||
            line.find(" time = ") != std::string::npos)
            continue;
        errors += line + "\n";
    }
    return errors;
}

TEST(DemoInventory, TheBarRisesUnderThePointerAndSinksWhenItLeaves)
{
    // In the library, which gives nothing on entering: the pointer goes to the visible top of the bar, then
    // back up into the room.
    const SDriverRun run = RunConsole("inventory-hover", SampleBar("library", 120),
                                      "@20 mouse_move 500 745\n@70 mouse_move 500 300\n");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.LocationB"), std::string::npos) << run.m_Output;
    const std::vector<float> heights = BarHeights(run.m_Output);
    ASSERT_EQ(heights.size(), 120u) << run.m_Output;
    // The reading of frame N is printed on frame N + 2 (the jump and the "cd" come first).
    EXPECT_EQ(heights[10], kClosedY);
    // The rise takes the behaviour's 0.3 seconds, easing in and out, and then the bar stays up.
    EXPECT_LT(heights[25], kClosedY);
    EXPECT_GT(heights[25], kOpenY);
    EXPECT_EQ(heights[50], kOpenY);
    EXPECT_EQ(heights[66], kOpenY);
    for (size_t i = 20; i < 66; ++i)
        EXPECT_LE(heights[i + 1], heights[i]) << "frame " << i;
    // The pointer left: the bar sinks back as it rose.
    EXPECT_LT(heights[80], kClosedY);
    EXPECT_EQ(heights[110], kClosedY);
    EXPECT_EQ(UnexpectedErrors(run.m_Output), "");
}

TEST(DemoInventory, TheTabRaisesTheBarForItsAutoHideDelay)
{
    // The tab stands left of the bar; with the bar closed its top half shows above the screen's edge.
    const SDriverRun run =
        RunConsole("inventory-tab", SampleBar("library", 250), ClickLines(181.0f, 745.0f, 20));
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::vector<float> heights = BarHeights(run.m_Output);
    ASSERT_EQ(heights.size(), 250u) << run.m_Output;
    EXPECT_EQ(heights[15], kClosedY);
    // Open after 0.3 seconds, and still open 2 seconds after the click although the pointer stays off the
    // bar's area; 0.3 seconds past the delay it is down again.
    EXPECT_EQ(heights[60], kOpenY);
    EXPECT_EQ(heights[150], kOpenY);
    EXPECT_EQ(heights[245], kClosedY);
    EXPECT_EQ(UnexpectedErrors(run.m_Output), "");
}

TEST(DemoInventory, EnteringTheStudyGivesTheMatchboxIntoTheFirstSlot)
{
    std::string script = SampleBar("study", 40);
    for (int frame = 0; frame < 260; ++frame)
        script += "\n";
    script += std::string(kMatchbox) + "getp \"Object state\"\n" + kFirstSlot + "getp Item\n" + kBar +
              "getp Transformation Position\n";
    const SDriverRun run = RunConsole("inventory-gift", script, "@1 mouse_move 500 200\n");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.Study"), std::string::npos) << run.m_Output;
    const std::vector<float> heights = BarHeights(run.m_Output);
    ASSERT_EQ(heights.size(), 41u) << run.m_Output;
    // The bar comes up to take the matchbox in, though the pointer is far from it...
    EXPECT_EQ(heights[30], kOpenY);
    // ...the matchbox is in the inventory, in the first slot...
    EXPECT_NE(run.m_Output.find("getp: value of 'Object state'= '1'"), std::string::npos) << run.m_Output;
    EXPECT_TRUE(
        std::regex_search(run.m_Output, std::regex("getp: value of 'Item'= '[-0-9]+:6:0:0:0:0:0:0:0:40:30'")))
        << run.m_Output;
    // ...and once it has landed and the delay has passed (about four seconds after the gift) the bar goes
    // down again.
    EXPECT_EQ(heights.back(), kClosedY);
    EXPECT_EQ(UnexpectedErrors(run.m_Output), "");
}
} // namespace
} // namespace Tovra::Test
