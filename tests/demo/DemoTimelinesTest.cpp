// Location B's intro and the hall lever's cut-in, end to end. Entering B rolls thunder, plays a short
// scenario between the HUD's black bars (the HUD takes no input behind them) and then the voiced intro
// comment. The lever plays a cut-in at the pointer: the cursor is hidden and the screen blocked while it
// runs, so a click then is lost; after it the cursor is back and the lever takes clicks again.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
constexpr const char* kCutIn = "cd \"3735928559:4:0:0:0:0:0:0:0:0:138\"\n";

bool HasError(const std::string& output, std::string& line)
{
    line = FirstErrorLine(output, {"time = "});
    return !line.empty();
}
} // namespace

TEST(DemoTimelines, LocationBsIntroShowsAndHidesTheBarsOnceThenTheComment)
{
    // At 20 frames a second: the player walks through the hall's door as the playthrough does; B is entered
    // soon after the click, its one-second scenario ends 25 frames later and the comment stays three seconds.
    const std::string comment = std::string("console ") + kCdHudComment;
    const std::string walk = PlaythroughToTheStepInto("Library") + "@+9 " + comment +
                             "@+1 console getp \"|General|Graphics\" Visible\n@+30 " + comment +
                             "@+1 console getp \"|General|Graphics\" Visible\n";
    const SDriverRun run = RunDemoDriver("--dt 0.05 --frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("intro-walk.input", walk),
                                         std::string(), "intro-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const size_t entered = run.m_Output.find("Entering map demo.Standard.LocationB");
    ASSERT_NE(entered, std::string::npos) << run.m_Output;
    const std::string inB = run.m_Output.substr(entered);
    EXPECT_EQ(CountOf(inB, ": Hud is NOT active."), 1u) << run.m_Output;
    EXPECT_EQ(CountOf(inB, ": Hud is active."), 1u) << run.m_Output;
    EXPECT_LT(inB.find(": Hud is NOT active."), inB.find(": Hud is active.")) << run.m_Output;
    const size_t hidden = run.m_Output.find("getp: value of '|General|Graphics.Visible'= '0'");
    const size_t shown = run.m_Output.find("getp: value of '|General|Graphics.Visible'= '1'");
    ASSERT_NE(hidden, std::string::npos) << "no comment during the cut-scene\n" << run.m_Output;
    ASSERT_NE(shown, std::string::npos) << "the comment after it\n" << run.m_Output;
    EXPECT_LT(hidden, shown);
    std::string error;
    EXPECT_FALSE(HasError(run.m_Output, error)) << error;
}

TEST(DemoTimelines, TheLeversCutInHidesTheCursorAndClicksWorkAgainAfterIt)
{
    // At 60 frames a second the cut-in of a quarter second runs from the click 60 frames into the run (with the
    // new game's start added) for about 15 frames: the click 5 frames later falls inside it, the one 40 frames
    // later after it. "Playing" is read inside it and again before the last click.
    const std::string console = std::string(62 + kNewGameFrames + kHallSafeFrames, '\n') + kCutIn +
                                "getp Playing\n" + std::string(22, '\n') + kCutIn + "getp Playing\n";
    std::ofstream("cutin.console") << console;
    // The lever stands in the wall safe, opened first.
    constexpr int kLever = kNewGameFrames + kHallSafeFrames;
    const std::string clicks = StartNewGameLines() + OpenHallSafeLines(60 + kNewGameFrames) +
                               ClickLines(kLeverX, kLeverY, 60 + kLever) +
                               ClickLines(kLeverX, kLeverY, 65 + kLever) +
                               ClickLines(kLeverX, kLeverY, 100 + kLever);
    const SDriverRun run = RunDemoDriver("--console cutin.console --frames " +
                                             std::to_string(130 + kNewGameFrames + kHallSafeFrames) +
                                             InputScriptArguments("cutin-clicks.txt", clicks),
                                         std::string(), "cutin-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.LocationA"), std::string::npos) << run.m_Output;
    const size_t playing = run.m_Output.find("getp: value of 'Playing'= '1'");
    const size_t ended = run.m_Output.find("getp: value of 'Playing'= '0'");
    ASSERT_NE(playing, std::string::npos) << run.m_Output;
    ASSERT_NE(ended, std::string::npos) << run.m_Output;
    EXPECT_LT(playing, ended);
    EXPECT_EQ(CountOf(run.m_Output, ":I:1: lever pulled"), 2u) << "the click inside the cut-in is lost\n"
                                                               << run.m_Output;
    std::string error;
    EXPECT_FALSE(HasError(run.m_Output, error)) << error;
}
} // namespace Tovra::Test
