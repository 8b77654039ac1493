// The feature pack's widgets in the demo. The main menu's "More games" asks the studio's page to open; with
// no online service here it is skipped, and the menu says so. The options dialog's connect button shows its
// "Over" plate under the pointer and clicks with the button's sound; with no service it stays "Connect" and
// the dialog says the service is needed, a word the dialog drops when it opens again. In a
// location the HUD's help key opens the help, and the library keeps the ad banner's place at the bottom of
// its scene, centred.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoFeaturePackWidgets
{
namespace
{
// The menu takes clicks from this frame on (the splash is over).
constexpr int kWidgetsMenuFrame = kPlayClickFrame + 8;
// mainmenu.xml: More games 250 x 56 at 745, 330; Options 240 x 80 at 110, 410. dialogs.xml: the options
// dialog at 232, 134, its connect button 190 x 60 at 330, 256 in it and OK 120 x 44 at 140, 430; the help
// dialog at 272, 234 and its OK 120 x 44 at 180, 232.
constexpr float kMoreGamesX = 870.0f, kMoreGamesY = 358.0f;
constexpr float kOptionsX = 230.0f, kOptionsY = 450.0f;
constexpr float kConnectX = 657.0f, kConnectY = 420.0f;
constexpr float kOptionsOkX = 432.0f, kOptionsOkY = 586.0f;
constexpr float kHelpOkX = 512.0f, kHelpOkY = 488.0f;
constexpr const char* kGetVisible = "getp \"|General|Graphics\" Visible";
constexpr const char* kCdNotice = "cd \"3735928559:450:0:0:0:0:0:0:0:156:5\"";
constexpr const char* kCdConnectNormal = "cd \"3735928559:450:0:0:0:0:0:0:0:156:11\"";
constexpr const char* kCdConnectOver = "cd \"3735928559:450:0:0:0:0:0:0:0:156:13\"";
constexpr const char* kCdDisconnectNormal = "cd \"3735928559:450:0:0:0:0:0:0:0:156:19\"";
constexpr const char* kCdConnectNotice = "cd \"3735928559:810:0:0:0:0:0:0:0:1:1\"";
constexpr const char* kCdHelp = "cd \"3735928559:72:0:0:0:0:0:0:0:86:66\"";
constexpr const char* kCdAdPlace = "cd \"3735928559:450:0:0:0:0:0:0:0:156:40\"";
constexpr const char* kClickSound = "Playing mechanics sound Button_Click";

std::string MoveAfter(float x, float y, int after)
{
    return "@+" + std::to_string(after) + " mouse_move " + std::to_string(static_cast<int>(x)) + " " +
           std::to_string(static_cast<int>(y)) + "\n";
}
} // namespace

TEST(DemoFeaturePackWidgets, MoreGamesSaysItNeedsTheServiceAndTheConnectButtonHoversAndClicks)
{
    const std::string lines =
        ConsoleAfter({kCdNotice, kGetVisible}, kWidgetsMenuFrame - 4) +
        ClickAfter(kMoreGamesX, kMoreGamesY, 4) + ConsoleAfter({kCdNotice, kGetVisible}, 10) +
        ClickAfter(kOptionsX, kOptionsY, 4) +
        ConsoleAfter(
            {kCdConnectOver, kGetVisible, kCdConnectNormal, kGetVisible, kCdConnectNotice, kGetVisible}, 40) +
        MoveAfter(kConnectX, kConnectY, 4) +
        ConsoleAfter({kCdConnectOver, kGetVisible, kCdConnectNormal, kGetVisible}, 4) +
        ClickAfter(kConnectX, kConnectY, 4) +
        ConsoleAfter(
            {kCdConnectOver, kGetVisible, kCdDisconnectNormal, kGetVisible, kCdConnectNotice, kGetVisible},
            100) +
        MoveAfter(kOptionsOkX, kOptionsOkY, 4) + ClickAfter(kOptionsOkX, kOptionsOkY, 4) +
        // Opened again, the dialog has dropped the word of the last click.
        ClickAfter(kOptionsX, kOptionsY, 30) + ConsoleAfter({kCdConnectNotice, kGetVisible}, 40) +
        MoveAfter(kOptionsOkX, kOptionsOkY, 4) + ClickAfter(kOptionsOkX, kOptionsOkY, 4);
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(lines).m_LastFrame + 30) +
                                             InputScriptArguments("pack-widgets-menu.input", lines),
                                         std::string(), "pack-widgets-menu");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Visible"),
              (std::vector<std::string>{"0", "1", "0", "1", "0", "1", "0", "1", "0", "1", "0"}))
        << "the notice hidden until More games is clicked; the button normal and no word of the service, "
           "then over under the pointer, and still the Connect look after its click and two polls, with the "
           "word that the service is needed; the word gone when the dialog opens again\n"
        << run.m_Output;
    // The button's own click sound, between the readings before and after its click.
    const std::string& out = run.m_Output;
    size_t hovered = 0;
    for (int reading = 0; reading < 7; ++reading)
        hovered = out.find(kGetVisible, hovered) + 1;
    const size_t after = out.find(kGetVisible, hovered);
    ASSERT_NE(after, std::string::npos) << out;
    EXPECT_EQ(CountOf(out.substr(hovered, after - hovered), kClickSound), 1u) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoFeaturePackWidgets, TheHelpKeyOpensHelpAndTheLibraryKeepsTheBannersPlace)
{
    const std::string walk =
        PlaythroughTo("Library") +
        ConsoleAfter({kCdAdPlace, "getp Transformation Position", kCdHelp, kGetVisible}, 10) +
        "@+4 key_down F1\n@+2 key_up F1\n" + ConsoleAfter({kCdHelp, kGetVisible}, 30) +
        ClickAfter(kHelpOkX, kHelpOkY, 4) + ConsoleAfter({kCdHelp, kGetVisible}, 40);
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("pack-widgets-library.input", walk),
                                         std::string(), "pack-widgets-library");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Position"), (std::vector<std::string>{"128:693"})) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Visible"), (std::vector<std::string>{"0", "1", "0"}))
        << "the help shown when the key is released, gone after its OK\n"
        << run.m_Output;
    EXPECT_EQ(FirstErrorLine(run.m_Output), "");
}
} // namespace Tovra::Test::DemoFeaturePackWidgets
