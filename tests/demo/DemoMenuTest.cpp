// The main menu's own buttons end to end: Options opens the page of faders, whose music fader sets the
// music's volume where it is clicked (the fader logs the step it stands on); Quit ends the game the normal
// way at its click, saving the profiles and finishing the engine, long before the run's frames are over.
#include <gtest/gtest.h>

#include "tests/support/DemoDriver.h"

#include <string>

namespace Tovra::Test
{
namespace
{
// The menu takes clicks from this frame on (the splash is over).
constexpr int kMenuFrame = kPlayClickFrame + 8;
// The buttons' middles (mainmenu.xml: 240 x 80 at 110, 410 and 110, 520).
constexpr float kOptionsX = 230.0f, kOptionsY = 450.0f;
constexpr float kQuitX = 230.0f, kQuitY = 560.0f;
// The music fader's track (48 x 200 at 400, 290 on the options page): its bottom and top ends.
constexpr float kFaderX = 424.0f, kFaderBottom = 470.0f, kFaderTop = 296.0f;
} // namespace

TEST(DemoMenu, OptionsOpensTheFadersAndTheMusicFaderSetsTheVolumeWhereItIsClicked)
{
    const std::string clicks = ClickLines(kOptionsX, kOptionsY, kMenuFrame) +
                               ClickLines(kFaderX, kFaderBottom, kMenuFrame + 40) +
                               ClickLines(kFaderX, kFaderTop, kMenuFrame + 60);
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(kMenuFrame + 80) +
                                             InputScriptArguments("options-clicks.txt", clicks),
                                         std::string(), "options-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const size_t down = run.m_Output.find(":I:1: options: music at 0%");
    const size_t up = run.m_Output.find(":I:1: options: music at 100%");
    ASSERT_NE(down, std::string::npos) << "the bottom of the track is silence\n" << run.m_Output;
    ASSERT_NE(up, std::string::npos) << run.m_Output;
    EXPECT_LT(down, up);
    EXPECT_EQ(run.m_Output.find("Entering map demo.Standard"), std::string::npos) << "no game was started";
}

TEST(DemoMenu, QuitEndsTheGameAtItsClick)
{
    const SDriverRun run = RunDemoDriver("--frames 600" + InputScriptArguments("quit-click.txt",
                                                                             ClickLines(kQuitX, kQuitY, kMenuFrame)),
                                         std::string(), "quit-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Run ended after frame " + std::to_string(kMenuFrame)), std::string::npos)
        << run.m_Output;
    const size_t ended = run.m_Output.find("Run ended after frame");
    const size_t saved = run.m_Output.find("Saving profiles", ended);
    EXPECT_NE(saved, std::string::npos) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Tovra finalization", saved), std::string::npos) << run.m_Output;
}
} // namespace Tovra::Test
