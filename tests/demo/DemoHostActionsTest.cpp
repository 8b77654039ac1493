// What the window's host does for the player beyond the game's own input: Print Screen on the null renderer
// saves nothing (the hardware renderer's picture is tested with the screenshots, tests/demo_screen/), losing
// the focus brings up the in-game menu unless the settings say otherwise, and Alt+Enter on a screen whose
// work area cannot hold the game's window keeps the game full screen and says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoHostActions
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
        // The menu itself opens, not only the request for it: the dialog is found and shown.
        const size_t shown = run.m_Output.find("ShowDialog: InGameMenu", lost);
        EXPECT_EQ(shown != std::string::npos, row.m_MenuAsked) << run.m_Output;
        if (shown != std::string::npos)
            EXPECT_GT(shown, asked);
        EXPECT_NE(run.m_Output.find("Application got focus.", lost), std::string::npos) << run.m_Output;
    }
}
// A headless run's screen is the desktop device's 1366 x 768 with a work area 728 high (the task bar's 40
// taken): the 1024 x 768 window does not fit, so the game runs full screen and Alt+Enter, which would make it
// a window, shows the notice instead; its OK closes it and the menu takes clicks again.
TEST(DemoHostActions, AltEnterWhereTheWindowDoesNotFitTheWorkAreaShowsTheBadScreenNotice)
{
    // The menu takes clicks from frame 40; the notice (480 x 240 at 272, 264) has its OK (120 x 44) at 180, 172,
    // and the menu's Quit is at 110, 520 (240 x 80).
    const int press = kPlayClickFrame + 8;
    const std::string lines = "@" + std::to_string(press) + " key_down Alt\nkey_down Return\n@" +
                              std::to_string(press + 1) + " key_up Return\nkey_up Alt\n" +
                              ClickLines(512.0f, 458.0f, press + 30) + ClickLines(230.0f, 560.0f, press + 60);
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(press + 200) +
                                             InputScriptArguments("bad-screen.txt", lines),
                                         std::string(), "host-bad-screen");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_NE(out.find("Screen(1366, 768), WorkArea(1366, 728)"), std::string::npos) << out;
    const size_t pressed = out.find("Entering map demo.MainMenu");
    ASSERT_NE(pressed, std::string::npos) << out;
    const size_t shown = out.find("ShowDialog: BadScreenDialog", pressed);
    ASSERT_NE(shown, std::string::npos) << "the notice\n" << out;
    EXPECT_EQ(CountOf(out, "ShowDialog: BadScreenDialog"), 1u);
    EXPECT_EQ(out.find("SetFullScreen(false)", pressed), std::string::npos) << "the game stays full screen";
    EXPECT_NE(out.find("HideDialog: BadScreenDialog", shown), std::string::npos) << out;
    EXPECT_NE(out.find("Run ended after frame " + std::to_string(press + 60)), std::string::npos)
        << "OK closed the notice and Quit took its click\n"
        << out;
}
} // namespace Tovra::Test::DemoHostActions
