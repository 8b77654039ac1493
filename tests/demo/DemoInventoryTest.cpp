// The HUD's inventory bar end to end: it rises while the pointer is over its slide area and sinks when the
// pointer leaves; a click on its leather tab raises it for the bar's auto-hide delay. The study hands over no
// matchbox on entering: the desk's search gives it. The hall's brass key, carried in the bar, opens the study's
// drawer (by mouse or finger), the candle found there goes into its holder and, lit from the matchbox, shows
// the attic's ladder. The headless driver plays the pointer from an input script (the bar tests jump to a
// location by its cheat; the study's walk there as the playthrough does) and reads the bar's position, the
// items' states, the slots' items and the objects' states through the console.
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
constexpr const char* kHallKey = "cd \"3735928559:6:0:0:0:0:0:0:0:8:14\"";
constexpr const char* kCandleFlame = "cd \"3735928559:34:0:0:0:0:0:0:0:114:1\"";
constexpr const char* kLadder = "cd \"3735928559:34:0:0:0:0:0:0:0:46:1\"";
constexpr const char* kStudyDrawer = "cd \"3735928559:34:0:0:0:0:0:0:0:41:20\"\n";
constexpr const char* kCandleHolder = "cd \"3735928559:34:0:0:0:0:0:0:0:41:40\"\n";
// Where hud.xml's open behaviour moves the bar: its top edge closed and open.
constexpr float kClosedY = 730.0f;
constexpr float kOpenY = 668.0f;

// A "cd" line of the console scripts above as one command of ConsoleAfter.
std::string Cd(const char* line)
{
    std::string command = line;
    if (!command.empty() && command.back() == '\n')
        command.pop_back();
    return command;
}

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

TEST(DemoInventory, TheStudyGivesNoMatchboxOnEnteringAndTheDesksSearchDoes)
{
    // The matchbox is earned: walking into the study leaves it out of the bar; the desk's search, played to
    // its end, hands it over, and a click on the panel that presents it sends it into the bar behind the
    // hall's brass key.
    const std::string walk = PlaythroughTo("Study") + ConsoleAfter({Cd(kMatchbox), "getp \"Object state\""}, 30) +
                             PlaythroughBetween("Study", "Study from the desk") + "@+80\n" +
                             ConsoleAfter({Cd(kMatchbox), "getp \"Object state\"", Cd(kFirstSlot), "getp Item", Cd(kSecondSlot),
                                           "getp Item"});
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("inventory-gift.input", walk),
                                         std::string(), "inventory-gift-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(Readings(run.m_Output, "Object state"), (std::vector<std::string>{"0", "1"})) << run.m_Output;
    const std::vector<std::string> slots = Readings(run.m_Output, "Item");
    ASSERT_EQ(slots.size(), 2u) << run.m_Output;
    EXPECT_TRUE(std::regex_match(slots[0], std::regex("[-0-9]+:6:0:0:0:0:0:0:0:8:14"))) << slots[0];
    EXPECT_TRUE(std::regex_match(slots[1], std::regex("[-0-9]+:6:0:0:0:0:0:0:0:40:30"))) << slots[1];
    EXPECT_EQ(UnexpectedErrors(run.m_Output), "");
}

TEST(DemoInventory, TheHallsKeyOpensTheDrawerAndTheCandleLitInItsHolderShowsTheLadder)
{
    // The study's chain as the playthrough plays it: the hall's key on the drawer, the candle into its holder,
    // the matchbox on its wick. Read just before the player climbs the ladder.
    const std::string walk =
        PlaythroughToTheStepInto("Attic") +
        ConsoleAfter({kHallKey, "getp \"Object state\"", Cd(kStudyDrawer), "getp Logic m_CurState", Cd(kCandleHolder),
                      "getp \"Inserted item\"", kCandleFlame, "getp Logic m_CurState", kLadder,
                      "getp \"|General|Graphics\" Visible", Cd(kMatchbox), "getp \"Object state\""},
                     1);
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("inventory-chain.input", walk),
                                         std::string(), "inventory-chain-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    // The key was used up on the drawer, which stands open; the matchbox lit the candle and stays in the bar.
    EXPECT_EQ(Readings(run.m_Output, "Object state"), (std::vector<std::string>{"-1", "1"})) << run.m_Output;
    EXPECT_EQ(Readings(run.m_Output, "Logic.m_CurState"), (std::vector<std::string>{"Open", "Lit"}))
        << run.m_Output;
    const std::vector<std::string> inserted = Readings(run.m_Output, "Inserted item");
    ASSERT_EQ(inserted.size(), 1u) << run.m_Output;
    EXPECT_TRUE(std::regex_match(inserted[0], std::regex("[-0-9]+:34:0:0:0:0:0:0:0:41:2"))) << inserted[0];
    EXPECT_EQ(Readings(run.m_Output, "|General|Graphics.Visible"), std::vector<std::string>{"1"}) << run.m_Output;
    EXPECT_EQ(UnexpectedErrors(run.m_Output), "");
}

TEST(DemoInventory, AFingerDragsTheHallsKeyFromTheBarOntoTheDrawer)
{
    // By touch: a finger dragged from the bar's first slot holds the key (in the hand while the finger
    // moves) and lets it go on the drawer, which opens.
    const std::string walk = PlaythroughTo("Study") + "@+20 mouse_move 304 740\n@+100 touch_down 2 304 713\n" +
                             "@+4 touch_move 2 400 600\n@+4 touch_move 2 545 470\n" +
                             ConsoleAfter({kHallKey, "getp \"Object state\""}) +
                             "@+4 touch_move 2 545 462\n@+4 touch_up 2 545 462\n" +
                             ConsoleAfter({kHallKey, "getp \"Object state\"", Cd(kStudyDrawer), "getp Logic m_CurState"},
                                          40);
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("inventory-touch.input", walk),
                                         std::string(), "inventory-touch-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(Readings(run.m_Output, "Object state"), (std::vector<std::string>{"2", "-1"})) << run.m_Output;
    EXPECT_EQ(Readings(run.m_Output, "Logic.m_CurState"), std::vector<std::string>{"Open"});
    EXPECT_EQ(UnexpectedErrors(run.m_Output), "");
}

TEST(DemoInventory, TheHallsKeyDraggedOntoTheWallGoesBackAndGrabbedOntoTheDrawerOpensIt)
{
    // By the mouse: the key dragged from the bar's first slot and let go on the bare wall flies back to its
    // slot; then taken by a click, carried and clicked onto the drawer, it is used on it and the drawer opens.
    const std::string walk = PlaythroughTo("Study") + "@+20 mouse_move 304 740\n@+100 mouse_move 304 713\n" +
                             "mouse_down 304 713 left\n@+3 mouse_move 290 650\n@+3 mouse_move 200 420\n" +
                             "@+3 mouse_move 150 300\n" + ConsoleAfter({kHallKey, "getp \"Object state\""}) +
                             "@+3 mouse_up 150 300 left\n" +
                             ConsoleAfter({kHallKey, "getp \"Object state\"", Cd(kFirstSlot), "getp Item"}, 90) +
                             "@+20 mouse_move 304 740\n@+100 mouse_move 304 713\n" +
                             "mouse_down 304 713 left\n@+3 mouse_up 304 713 left\n" +
                             "@+10 mouse_move 400 600\n@+10 mouse_move 545 462\n" +
                             ConsoleAfter({kHallKey, "getp \"Object state\""}) +
                             "@+3 mouse_down 545 462 left\n@+3 mouse_up 545 462 left\n" +
                             ConsoleAfter({kHallKey, "getp \"Object state\"", Cd(kStudyDrawer), "getp Logic m_CurState"},
                                          40);
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("inventory-grab.input", walk),
                                         std::string(), "inventory-grab-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    // In the hand (2), back in the bar (1) and in its slot, in the hand again, then used up on the drawer (-1).
    EXPECT_EQ(Readings(run.m_Output, "Object state"), (std::vector<std::string>{"2", "1", "2", "-1"}))
        << run.m_Output;
    const std::vector<std::string> slot = Readings(run.m_Output, "Item");
    ASSERT_EQ(slot.size(), 1u) << run.m_Output;
    EXPECT_TRUE(std::regex_match(slot[0], std::regex("[-0-9]+:6:0:0:0:0:0:0:0:8:14"))) << slot[0];
    EXPECT_EQ(Readings(run.m_Output, "Logic.m_CurState"), std::vector<std::string>{"Open"});
    EXPECT_EQ(UnexpectedErrors(run.m_Output), "");
}

TEST(DemoInventory, AFingerLettingTheKeyGoOnTheBareWallShowsTheMissTap)
{
    // A tap on the bar's first slot takes the key by the finger; a tap on the bare wall lets it go there: the
    // game shows the miss ring where the finger touched, with its sound, and the key goes back to the bar.
    const std::string walk = PlaythroughTo("Study") + "@+1 console sound.logsounds 1\n" +
                             "@+20 mouse_move 304 740\n@+100 touch_down 2 304 713\n@+3 touch_up 2 304 713\n" + ConsoleAfter({kHallKey, "getp \"Object state\""}, 20) +
                             "@+20 touch_down 2 150 300\n@+3 touch_up 2 150 300\n" +
                             ConsoleAfter({kHallKey, "getp \"Object state\""}, 90);
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("inventory-miss.input", walk),
                                         std::string(), "inventory-miss-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::vector<std::string> states = Readings(run.m_Output, "Object state");
    EXPECT_EQ(states, (std::vector<std::string>{"2", "1"})) << run.m_Output;
    const size_t held = run.m_Output.find("getp: value of 'Object state'= '2'");
    ASSERT_NE(held, std::string::npos);
    EXPECT_NE(run.m_Output.find("Playing sound 'miss.snd'", held), std::string::npos) << run.m_Output;
    EXPECT_EQ(UnexpectedErrors(run.m_Output), "");
}
} // namespace
} // namespace Tovra::Test
