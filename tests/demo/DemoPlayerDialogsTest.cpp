// The demo's player dialogs, end to end: the first player named in the new-player dialog the main menu opens
// on a first start, the options reached from the in-game menu and the cursor choice kept in the player's
// profile from one run to the next; the notice of a machine without sound output; the profile box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
// The menu is up at frame 23 and asks at once for a first player; the new-player dialog's OK button lies at
// (372, 450), 120 x 44, on the screen.
constexpr int kNewPlayerOKFrame = 40;
constexpr float kNewPlayerOKX = 432.0f;
constexpr float kNewPlayerOKY = 472.0f;
// Then the player starts a new game; location A takes input from about 50 frames after the click.
constexpr int kFirstPlayFrame = 60;
constexpr int kFirstEscapeFrame = kFirstPlayFrame + 50;
// A saved game: location A is up 30 frames after the click on Play, without a question.
constexpr int kSavedEscapeFrame = kPlayClickFrame + 58;
// The in-game menu's Options button (the menu at (332, 119), the button at (60, 176) in it, 240 x 52), the
// options' custom-cursor check box (the options at (232, 134), the box at (260, 256) in them, 32 x 32) and
// their OK button (at (140, 430), 120 x 44).
constexpr float kMenuOptionsX = 512.0f;
constexpr float kMenuOptionsY = 321.0f;
constexpr float kCursorBoxX = 508.0f;
constexpr float kCursorBoxY = 406.0f;
constexpr float kOptionsOKX = 432.0f;
constexpr float kOptionsOKY = 586.0f;
// The in-game menu's Help and Main menu buttons, below its Options button.
constexpr float kMenuHelpY = 401.0f;
constexpr float kMenuMainMenuY = 481.0f;
// The main menu's Players button (760, 470), 220 x 56.
constexpr float kPlayersX = 870.0f;
constexpr float kPlayersY = 498.0f;

// In location A from the frame: Escape opens the in-game menu, Options the options over it, a click turns the
// custom cursor over and OK keeps it, each once the dialog before has faded in.
std::string CursorChoiceLines(int escapeFrame)
{
    return KeyLines("Escape", escapeFrame) + ClickLines(kMenuOptionsX, kMenuOptionsY, escapeFrame + 15) +
           ClickLines(kCursorBoxX, kCursorBoxY, escapeFrame + 30) +
           ClickLines(kOptionsOKX, kOptionsOKY, escapeFrame + 40);
}

std::string ProfileText(const std::string& userData)
{
    std::ifstream file(DemoProfileFolder(userData) / "Profile_01.prf", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}
} // namespace

// A first start has no player: the main menu asks for one, whose name the dialog proposes, and OK makes the
// player's profile. In location A the player turns the custom cursor off in the options; the next run reads
// the choice from the profile and, turned on again there, the profile keeps it for the run after.
TEST(DemoPlayerDialogs, TheFirstPlayerIsNamedAndTheCursorChoiceIsKept)
{
    const std::string folder = "first-player";
    const SDriverRun first = RunDemoDriver(
        "--frames 200" +
            InputScriptArguments("first-player.txt",
                                 ClickLines(kNewPlayerOKX, kNewPlayerOKY, kNewPlayerOKFrame) +
                                     StartNewGameLines(kFirstPlayFrame) + CursorChoiceLines(kFirstEscapeFrame)),
        std::string(), folder, true, false);
    ASSERT_EQ(first.m_ExitCode, 0) << first.m_Output;
    const size_t asked = first.m_Output.find("ShowDialog: NewProfileDialog");
    ASSERT_NE(asked, std::string::npos) << first.m_Output;
    const size_t created = first.m_Output.find("Creating new profile Player\n", asked);
    ASSERT_NE(created, std::string::npos) << first.m_Output;
    EXPECT_NE(first.m_Output.find("Saved 1 profiles. Active profile: Player", created), std::string::npos)
        << first.m_Output;
    const size_t entered = first.m_Output.find("Entering map demo.Standard.LocationA", created);
    ASSERT_NE(entered, std::string::npos) << first.m_Output;
    EXPECT_NE(first.m_Output.find("ShowDialog: OptionsDialog", entered), std::string::npos) << first.m_Output;
    EXPECT_NE(first.m_Output.find("Custom cursor enabled: 0", entered), std::string::npos) << first.m_Output;
    EXPECT_EQ(first.m_Output.find("Failed to open file"), std::string::npos) << first.m_Output;
    EXPECT_EQ(first.m_Output.find("does not exist"), std::string::npos) << first.m_Output;
    ASSERT_TRUE(std::filesystem::exists(DemoProfileFolder(folder) / "Profile_01.prf"));
    EXPECT_NE(ProfileText(folder).find("<Player_name>Player</Player_name>"), std::string::npos);
    EXPECT_NE(ProfileText(folder).find("<Custom_cursor>0</Custom_cursor>"), std::string::npos) << ProfileText(folder);

    const SDriverRun second =
        RunDemoDriver("--frames 180" + InputScriptArguments("second-run.txt",
                                                            ClickLines(kPlayButtonX, kPlayButtonY, kPlayClickFrame) +
                                                                CursorChoiceLines(kSavedEscapeFrame)),
                      std::string(), folder, false);
    ASSERT_EQ(second.m_ExitCode, 0) << second.m_Output;
    EXPECT_EQ(second.m_Output.find("ShowDialog: NewProfileDialog"), std::string::npos) << second.m_Output;
    const size_t options = second.m_Output.find("ShowDialog: OptionsDialog");
    ASSERT_NE(options, std::string::npos) << second.m_Output;
    EXPECT_NE(second.m_Output.rfind("custom kursor: 0", options), std::string::npos) << "read from the profile";
    EXPECT_NE(second.m_Output.find("Custom cursor enabled: 1", options), std::string::npos) << second.m_Output;
    EXPECT_NE(ProfileText(folder).find("<Custom_cursor>1</Custom_cursor>"), std::string::npos) << ProfileText(folder);
    std::filesystem::remove_all(folder);
}

// The in-game menu opens its help over itself and, once the player confirms, leads back to the main menu: the
// game is saved as it is left.
TEST(DemoPlayerDialogs, TheInGameMenuShowsTheHelpAndLeadsBackToTheMainMenu)
{
    const int escapeFrame = kPlayClickFrame + kNewGameFrames + 40;
    const SDriverRun run = RunDemoDriver(
        "--frames 220" +
            InputScriptArguments("menu-back.txt",
                                 StartNewGameLines() + KeyLines("Escape", escapeFrame) +
                                     ClickLines(kMenuOptionsX, kMenuHelpY, escapeFrame + 15) +
                                     KeyLines("Escape", escapeFrame + 35) +
                                     ClickLines(kMenuOptionsX, kMenuMainMenuY, escapeFrame + 50) +
                                     KeyLines("Return", escapeFrame + 70)),
        std::string(), "menu-back-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const size_t entered = run.m_Output.find("Entering map demo.Standard.LocationA");
    ASSERT_NE(entered, std::string::npos) << run.m_Output;
    const size_t menu = run.m_Output.find("ShowDialog: InGameMenu", entered);
    ASSERT_NE(menu, std::string::npos) << run.m_Output;
    const size_t help = run.m_Output.find("ShowDialog: HelpDialog", menu);
    ASSERT_NE(help, std::string::npos) << run.m_Output;
    const size_t question = run.m_Output.find("ShowDialog: BackToMenuDialog", help);
    ASSERT_NE(question, std::string::npos) << run.m_Output;
    const size_t closed = run.m_Output.find("DialogHiden: InGameMenu", question);
    ASSERT_NE(closed, std::string::npos) << run.m_Output;
    const size_t saved = run.m_Output.find("SAVE GAME", closed);
    ASSERT_NE(saved, std::string::npos) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Entering map demo.MainMenu", saved), std::string::npos) << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "DialogHiden: InGameMenu"), 1u) << run.m_Output;
}

// The end-to-end runs start with the player the driver puts in a new user folder: no dialog asks for one, and
// the player's file reads as sound. The main menu's Players button shows the profile box with that player.
TEST(DemoPlayerDialogs, TheDriversPlayerIsThereAndTheProfileBoxShowsIt)
{
    const SDriverRun run = RunDemoDriver(
        "--frames 60" + InputScriptArguments("players.txt", ClickLines(kPlayersX, kPlayersY, 35)), std::string(),
        "players-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("ShowDialog: NewProfileDialog"), std::string::npos) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("Corrupted profile"), std::string::npos) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Player Player SE: 0 CE 0"), std::string::npos) << run.m_Output;
    EXPECT_NE(run.m_Output.find("ShowDialog: ProfileBox"), std::string::npos) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("]:E:"), std::string::npos) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("does not exist"), std::string::npos) << run.m_Output;
}

// The profile box closes without a choice by its corner's close button (at 428, 8 of the box at 272, 194): the
// player stays the one chosen, and the main menu takes clicks again (its Players button opens the box anew).
TEST(DemoPlayerDialogs, TheProfileBoxsCloseButtonClosesItWithoutAChoice)
{
    const std::string clicks =
        ClickLines(kPlayersX, kPlayersY, 35) + ClickLines(722.0f, 224.0f, 60) + ClickLines(kPlayersX, kPlayersY, 90);
    const SDriverRun run = RunDemoDriver("--frames 115" + InputScriptArguments("players-close.txt", clicks),
                                         std::string(), "players-close-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(FirstMissingInOrder(out, {"ShowDialog: ProfileBox", "HideDialog: ProfileBox", "ShowDialog: ProfileBox"}),
              std::string())
        << out;
    EXPECT_EQ(CountOf(out, "ShowDialog: ProfileBox"), 2u) << out;
    EXPECT_EQ(out.find("ShowDialog: NewProfileDialog"), std::string::npos) << out;
    EXPECT_EQ(out.find("Entering map demo.Standard"), std::string::npos) << out;
    EXPECT_EQ(FirstErrorLine(out), std::string()) << out;
}

// With no sound output (an audio driver that does not exist) the main menu first says so; a first player is
// asked for only once that notice is closed.
TEST(DemoPlayerDialogs, WithoutSoundTheNoticeComesBeforeTheFirstPlayer)
{
    const SDriverRun run =
        RunDemoDriver("--frames 70 --audio-output device" + InputScriptArguments("no-sound.txt", KeyLines("Return", 40)),
                      "SDL_AUDIODRIVER=no-such-driver", "no-sound-run", true, false);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const size_t notice = run.m_Output.find("ShowDialog: NoSoundDialog");
    ASSERT_NE(notice, std::string::npos) << run.m_Output;
    const size_t closed = run.m_Output.find("HideDialog: NoSoundDialog", notice);
    ASSERT_NE(closed, std::string::npos) << run.m_Output;
    const size_t asked = run.m_Output.find("ShowDialog: NewProfileDialog");
    ASSERT_NE(asked, std::string::npos) << run.m_Output;
    EXPECT_GT(asked, closed);
}
} // namespace Tovra::Test
