// The HUD's inventory bar end to end: it rises while the pointer is over its slide area and sinks when the
// pointer leaves; a click on its leather tab raises it for the bar's auto-hide delay; entering the study for
// the first time gives the matchbox, which flies into the first slot while the bar stands open. In the study
// the brass key on the desk (shown once the notebook's bookmark has opened it at page 3) goes to the bar when
// clicked, flies back to its slot when dropped on the wall, opens the drawer when dragged onto it, and the
// candle found there goes into its holder. The headless driver jumps to a location by its cheat, plays the
// pointer from an input script and reads the bar's position, the items' states, the slots' items and the
// objects' states through the console.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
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
constexpr const char* kSecondSlot = "cd \"3735928559:6:0:0:0:0:0:0:0:40:11\"\n";
constexpr const char* kBrassKey = "cd \"3735928559:34:0:0:0:0:0:0:0:41:1\"\n";
constexpr const char* kStudyDrawer = "cd \"3735928559:34:0:0:0:0:0:0:0:41:20\"\n";
constexpr const char* kCandleHolder = "cd \"3735928559:34:0:0:0:0:0:0:0:41:40\"\n";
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

// A console script of `frames` lines, one a frame, whose groups of commands start at the given frames (a
// group of n commands takes n frames).
std::string TimedScript(const std::string& location, int frames, const std::map<int, std::string>& groups)
{
    std::vector<std::string> lines(static_cast<size_t>(frames));
    lines[0] = "map " + location;
    for (const auto& [frame, commands] : groups)
    {
        std::istringstream split(commands);
        std::string command;
        for (size_t line = static_cast<size_t>(frame); std::getline(split, command); ++line)
            lines.at(line) = command;
    }
    std::string script;
    for (const std::string& line : lines)
        script += line + "\n";
    return script;
}

// The values the console printed for the property, in order.
std::vector<std::string> Readings(const std::string& output, const std::string& property)
{
    std::vector<std::string> values;
    const std::string prefix = "getp: value of '" + property + "'= '";
    for (size_t at = output.find(prefix); at != std::string::npos; at = output.find(prefix, at + 1))
    {
        const size_t begin = at + prefix.size();
        values.push_back(output.substr(begin, output.find('\'', begin) - begin));
    }
    return values;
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
TEST(DemoInventory, TheBrassKeyOpensTheDrawerAndTheCandleGoesIntoItsHolder)
{
    // The bar stands open at 668: its second slot's middle is (408, 713), the first one holds the matchbox.
    const std::string input =
        "# the notebook's bookmark, whose page 3 shows the key; the brass key on the desk\n"
        "@250 mouse_move 336 480\n@251 mouse_down 336 480 left\n@254 mouse_up 336 480 left\n"
        "@280 mouse_move 272 392\n@281 mouse_down 272 392 left\n@284 mouse_up 272 392 left\n"
        "# over the bar, which stays up while the key flies in\n@300 mouse_move 408 713\n"
        "# dragged from its slot onto the wall above the desk and let go\n"
        "@420 mouse_down 408 713 left\n@424 mouse_move 408 650\n@428 mouse_move 300 250\n"
        "@432 mouse_move 250 200\n@436 mouse_up 250 200 left\n"
        "@460 mouse_move 408 740\n"
        "# dragged onto the right-hand drawer\n"
        "@530 mouse_down 408 713 left\n@534 mouse_move 450 600\n@538 mouse_move 545 470\n"
        "@542 mouse_move 545 462\n@546 mouse_up 545 462 left\n"
        "# the candle that lay in the drawer\n"
        "@570 mouse_move 545 448\n@571 mouse_down 545 448 left\n@574 mouse_up 545 448 left\n"
        "@590 mouse_move 408 740\n"
        "# dragged from the bar into the holder on the desk\n"
        "@710 mouse_down 408 713 left\n@714 mouse_move 400 600\n@718 mouse_move 372 400\n"
        "@722 mouse_move 370 380\n@726 mouse_up 370 380 left\n";
    const std::string key = std::string(kBrassKey) + "getp \"Object state\"\n";
    const std::string slot = std::string(kSecondSlot) + "getp Item\n";
    const std::string script =
        TimedScript("study", 800,
                    {{400, key + slot},
                     {429, key},
                     {500, key + slot},
                     {600, key + kStudyDrawer + "getp Logic m_CurState\n"},
                     {780, std::string(kCandleHolder) + "getp \"Inserted item\"\n" + slot}});
    const SDriverRun run = RunConsole("inventory-key", script, input);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.Study"), std::string::npos) << run.m_Output;
    const std::vector<std::string> states = Readings(run.m_Output, "Object state");
    const std::vector<std::string> slotItems = Readings(run.m_Output, "Item");
    ASSERT_EQ(states.size(), 4u) << run.m_Output;
    ASSERT_EQ(slotItems.size(), 3u) << run.m_Output;
    const std::regex keyId("[-0-9]+:34:0:0:0:0:0:0:0:41:1");
    const std::regex candleId("[-0-9]+:34:0:0:0:0:0:0:0:41:2");
    // Clicked, the key went into the bar's second slot...
    EXPECT_EQ(states[0], "1");
    EXPECT_TRUE(std::regex_match(slotItems[0], keyId)) << slotItems[0];
    // ...was in the hand while dragged, and dropped on the wall it flew back to its slot.
    EXPECT_EQ(states[1], "2");
    EXPECT_EQ(states[2], "1");
    EXPECT_TRUE(std::regex_match(slotItems[1], keyId)) << slotItems[1];
    // Dragged onto the drawer it opened it and was used up.
    EXPECT_EQ(states[3], "-1");
    EXPECT_EQ(Readings(run.m_Output, "Logic.m_CurState"), std::vector<std::string>{"Open"});
    // The candle from the drawer took the key's slot and went from there into the holder.
    const std::vector<std::string> inserted = Readings(run.m_Output, "Inserted item");
    ASSERT_EQ(inserted.size(), 1u) << run.m_Output;
    EXPECT_TRUE(std::regex_match(inserted[0], candleId)) << inserted[0];
    EXPECT_EQ(slotItems[2], "0:0:0:0:0:0:0:0:0:0:0");
    EXPECT_EQ(UnexpectedErrors(run.m_Output), "");
}
TEST(DemoInventory, AFingerTapsTheKeyIntoTheBarAndDragsItOntoTheDrawer)
{
    // The same key by touch: a tap picks it up, a finger dragged from its slot holds it (in the hand while
    // the finger moves) and lets it go on the drawer.
    const std::string input =
        "@250 touch_down 3 336 480\n@253 touch_up 3 336 480\n"
        "@280 touch_down 1 272 392\n@283 touch_up 1 272 392\n"
        "@300 mouse_move 408 740\n"
        "@420 touch_down 2 408 713\n@424 touch_move 2 450 600\n@428 touch_move 2 545 470\n"
        "@432 touch_move 2 545 462\n@436 touch_up 2 545 462\n";
    const std::string key = std::string(kBrassKey) + "getp \"Object state\"\n";
    const std::string script = TimedScript(
        "study", 520, {{400, key}, {429, key}, {500, key + kStudyDrawer + "getp Logic m_CurState\n"}});
    const SDriverRun run = RunConsole("inventory-touch", script, input);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(Readings(run.m_Output, "Object state"), (std::vector<std::string>{"1", "2", "-1"}))
        << run.m_Output;
    EXPECT_EQ(Readings(run.m_Output, "Logic.m_CurState"), std::vector<std::string>{"Open"});
    EXPECT_EQ(UnexpectedErrors(run.m_Output), "");
}
} // namespace
} // namespace Tovra::Test
