// The hall's lever end to end: the player clicks "Play" and then the lever; the lever's list opens the door
// (an active element going from "Closed" to "Open") and, after a delay, fires a
// once-only custom action that tints the lever, logs "door opened" and counts a step of the game's
// progress. A second click on the lever opens nothing new and logs nothing more.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
// Location A takes clicks from this frame on, once the new game has started: the wall safe is opened then,
// and the lever in it takes clicks from the second frame on.
constexpr int kSafeFrame = 60 + kNewGameFrames;
constexpr int kLeverClickFrame = kSafeFrame + kHallSafeFrames;
constexpr const char* kDoor = "cd \"3735928559:4:0:0:0:0:0:0:0:0:120\"\n";

std::vector<std::string> DoorStates(const std::string& output)
{
    std::vector<std::string> states;
    const std::regex line("getp: value of '[^']*m_CurState'= '([^']*)'");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
        states.push_back((*it)[1]);
    return states;
}
} // namespace

TEST(DemoHall, TheLeverOpensTheDoorAndLogsOnce)
{
    // The console runs a line a frame: the door is read before the lever's click and well after it, while
    // the hall is still the current location.
    const std::string console = std::string(50 + kNewGameFrames, '\n') + kDoor +
                                "getp \"Logic.m_CurState\"\n" + std::string(50 + kHallSafeFrames, '\n') +
                                kDoor + "getp \"Logic.m_CurState\"\n";
    std::ofstream("hall.console") << console;
    const std::string clicks = StartNewGameLines() + OpenHallSafeLines(kSafeFrame) +
                               ClickLines(kLeverX, kLeverY, kLeverClickFrame) +
                               ClickLines(kLeverX, kLeverY, kLeverClickFrame + 20);
    const SDriverRun run = RunDemoDriver("--console hall.console --frames " +
                                             std::to_string(150 + kNewGameFrames + kHallSafeFrames) +
                                             InputScriptArguments("hall-clicks.txt", clicks),
                                         std::string(), "hall-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.LocationA"), std::string::npos) << run.m_Output;
    EXPECT_EQ(DoorStates(run.m_Output), (std::vector<std::string>{"Closed", "Open"})) << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, ":I:1: door opened"), 1u) << run.m_Output;
    // The door's opening is a step of the main game's progress, counted once with the custom action.
    EXPECT_EQ(CountOf(run.m_Output, "CProfile::PushProgress SE: 1"), 1u) << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "CProfile::PushProgress"), 1u) << run.m_Output;
    const std::regex error("[^\n]*\\]:E:(?![^\n]*time = )[^\n]*");
    std::smatch found;
    EXPECT_FALSE(std::regex_search(run.m_Output, found, error)) << found.str();
}
// The lever wears: each pull counts a counter down and the third pull jams it (greyed, logged once). Each
// click comes after the previous pull's cut-in has ended, and all before A's timer leaves for B.
TEST(DemoHall, TheThirdPullJamsTheLever)
{
    constexpr int kSpacing = 18;
    std::string clicks = StartNewGameLines() + OpenHallSafeLines(kSafeFrame);
    for (int pull = 0; pull < 3; ++pull)
        clicks += ClickLines(kLeverX, kLeverY, kLeverClickFrame + pull * kSpacing);
    const SDriverRun run =
        RunDemoDriver("--frames " + std::to_string(kLeverClickFrame + 3 * kSpacing) +
                          InputScriptArguments("hall-wear.txt", clicks),
                      std::string(), "hall-wear");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_EQ(CountOf(run.m_Output, ":I:1: lever pulled"), 3u) << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, ":I:1: lever jammed"), 1u) << run.m_Output;
    const size_t second = run.m_Output.find(":I:1: lever pulled", run.m_Output.find(":I:1: lever pulled") + 1);
    EXPECT_GT(run.m_Output.find(":I:1: lever jammed"), run.m_Output.find(":I:1: lever pulled", second + 1))
        << "jammed at the third pull, not before";
}
} // namespace Tovra::Test
