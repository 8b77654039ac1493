// What the window's host does for the player beyond the game's own input: Print Screen on the null renderer
// saves nothing (the hardware renderer's picture is tested with the screenshots, tests/demo_screen/), and
// losing the focus brings up the in-game menu unless the settings say otherwise.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
// The frame by which a new game has reached location A and takes the player's input.
constexpr int kInLocationA = kPlayClickFrame + kNewGameFrames + 20;

std::filesystem::path ScreenshotsFolder(const std::string& userData)
{
    return std::filesystem::absolute(userData) / "Tovra" / "Tovra Demo" / "screenshots";
}
} // namespace

// The null renderer keeps no pictures: the press is answered with a warning, and no file is left behind.
TEST(DemoHostActions, PrintScreenOnTheNullRendererSavesNothing)
{
    const std::string user = "host-screenshot-null";
    const SDriverRun run =
        RunDemoDriver("--frames 30" + InputScriptArguments("print-screen-null.txt", KeyLines("PrintScreen", 20)),
                      std::string(), user);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_NE(run.m_Output.find(":W:0: Screenshot not saved to '"), std::string::npos) << run.m_Output;
    EXPECT_NE(run.m_Output.find("the null renderer draws nothing"), std::string::npos) << run.m_Output;
    EXPECT_FALSE(std::filesystem::exists(ScreenshotsFolder(user) / "Screenshot_0001.png"));
}

// Leaving the window during a game asks for the in-game menu at once, as the setting allows by default; with
// the setting off the focus goes and comes back without it.
TEST(DemoHostActions, LosingTheFocusInAGameAsksForTheInGameMenu)
{
    struct SCase
    {
        const char* m_Setting;
        bool m_MenuAsked;
    };
    const SCase cases[] = {{nullptr, true}, {"0", false}, {"1", true}};
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.m_Setting ? row.m_Setting : "(default)");
        const std::string lines = StartNewGameLines() + "@" + std::to_string(kInLocationA) + " focus_lost\n@" +
                                  std::to_string(kInLocationA + 10) + " focus_gained\n";
        const std::string setting =
            row.m_Setting ? std::string(" --set SHOW_MENU_ON_LOST_FOCUS=") + row.m_Setting : std::string();
        const SDriverRun run = RunDemoDriver("--frames " + std::to_string(kInLocationA + 20) + setting +
                                                 InputScriptArguments("focus-lost.txt", lines),
                                             std::string(), "host-focus");
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        const size_t entered = run.m_Output.find("Entering map demo.Standard.LocationA");
        ASSERT_NE(entered, std::string::npos) << run.m_Output;
        const size_t lost = run.m_Output.find("Application lost focus.", entered);
        ASSERT_NE(lost, std::string::npos) << run.m_Output;
        const size_t asked = run.m_Output.find("ShowInGameMenu\n", lost);
        EXPECT_EQ(asked != std::string::npos, row.m_MenuAsked) << run.m_Output;
        if (asked != std::string::npos)
            EXPECT_NE(run.m_Output.find("noFade 1", asked), std::string::npos) << run.m_Output;
        EXPECT_NE(run.m_Output.find("Application got focus.", lost), std::string::npos) << run.m_Output;
    }
}
} // namespace Tovra::Test
