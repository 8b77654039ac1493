// The HUD's texts in the demo, end to end. In the hall the player pulls the lever; the opened door is now a
// way through, and hovering it shows "To the library" beside the pointer, on its left; leaving the door
// takes the text away. Taking the desk key from its close-up presents it in the HUD's panel with its name and
// grandfather's remark; the back key closes the panel, which sends the key to the inventory. In the library the window speaks its
// line while the view is zoomed.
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
constexpr int kHudHallFrame = 60 + kNewGameFrames;
constexpr const char* kHudLeaveTimer = "cd \"3735928559:4:0:0:0:0:0:0:0:0:4\"\n";
constexpr const char* kCursorText = "cd \"3735928559:6:0:0:0:0:0:0:0:8:1\"\n";
constexpr const char* kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"\n";
constexpr const char* kNewItemName = "cd \"3735928559:6:0:0:0:0:0:0:0:8:12\"\n";
constexpr const char* kNewItemSlot = "cd \"3735928559:6:0:0:0:0:0:0:0:8:11\"\n";
constexpr const char* kWindowLine = "cd \"3735928559:5:0:0:0:0:0:0:0:8:1\"\n";
// The door (170 x 340 at 820, 180); a spot on the wall beside the door.
constexpr float kHudDoorX = 900.0f, kHudDoorY = 350.0f;
constexpr float kHudWallX = 700.0f, kHudWallY = 350.0f;
// The desk picture and the key on its close-up.
constexpr float kHudDeskX = 200.0f, kHudDeskY = 175.0f;
constexpr float kHudKeyX = 526.0f, kHudKeyY = 378.0f;

std::vector<std::string> HudValues(const std::string& output, const std::string& field)
{
    std::vector<std::string> values;
    const std::regex line("getp: value of '[^']*" + field + "'= '([^']*)'");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
        values.push_back((*it)[1]);
    return values;
}

std::string HudMoveLine(float x, float y, int frame)
{
    return "@" + std::to_string(frame) + " mouse_move " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
} // namespace

TEST(DemoHud, TheOpenedDoorNamesTheLibraryLeftOfThePointerWhileHovered)
{
    const int pulled = kHudHallFrame + 4;
    const int hover = pulled + 100;
    std::string console = std::string(kHudHallFrame - 5, '\n') + kHudLeaveTimer + "setp \"Active\" 0\n";
    console += std::string(hover + 10 - kHudHallFrame - 2, '\n') + kCursorText + "getp \"|General|Graphics\" Visible\n" +
               "getp Transformation Position\ngetp Caption\n" + std::string(20, '\n') +
               "getp \"|General|Graphics\" Visible\n";
    std::ofstream("hud-door.console") << console;
    const std::string input = StartNewGameLines() + ClickLines(kLeverX, kLeverY, pulled) +
                              HudMoveLine(kHudWallX, kHudWallY, hover - 10) + HudMoveLine(kHudDoorX, kHudDoorY, hover) +
                              HudMoveLine(kHudWallX, kHudWallY, hover + 25);
    const SDriverRun run = RunDemoDriver("--console hud-door.console --frames " + std::to_string(hover + 60) +
                                             InputScriptArguments("hud-door.txt", input),
                                         std::string(), "hud-door-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("door opened"), std::string::npos) << out;
    EXPECT_EQ(out.find("Entering map demo.Standard.LocationB"), std::string::npos) << "hovered, not used";

    const std::vector<std::string> visible = HudValues(out, "Visible");
    ASSERT_EQ(visible.size(), 2u) << out;
    EXPECT_EQ(visible[0], "1") << "shown while the pointer is over the door";
    EXPECT_EQ(visible[1], "0") << "gone once the pointer left it";
    const std::vector<std::string> caption = HudValues(out, "Caption");
    ASSERT_EQ(caption.size(), 1u) << out;
    EXPECT_EQ(caption[0], "To the library");
    const std::vector<std::string> place = HudValues(out, "Position");
    ASSERT_EQ(place.size(), 1u) << out;
    const float x = std::stof(place[0].substr(0, place[0].find(':')));
    const float y = std::stof(place[0].substr(place[0].find(':') + 1));
    EXPECT_LE(x + 260.0f, kHudDoorX) << "the text ends left of the pointer";
    EXPECT_GT(x, kHudDoorX - 400.0f) << "and stands beside it";
    EXPECT_GT(y, kHudDoorY - 120.0f);
    EXPECT_LT(y, kHudDoorY + 60.0f);
}

TEST(DemoHud, TheDeskKeyIsPresentedWithGrandfathersRemarkAndTheBackKeySendsItOn)
{
    const int open = kHudHallFrame + 4;
    const int taken = open + 40;
    const int dropped = taken + 90;
    std::ofstream("hud-key.console")
        << std::string(kHudHallFrame - 5, '\n') + kHudLeaveTimer + "setp \"Active\" 0\n" +
               std::string(taken + 15 - kHudHallFrame - 2, '\n') + kCommentLabel + "getp Caption\n" + kCdHudComment +
               "getp \"|General|Graphics\" Visible\n" + kNewItemName + "getp Caption\n" + kNewItemSlot +
               "getp \"Texture Name\"\n" + std::string(dropped + 10 - (taken + 15) - 8, '\n') +
               "getp \"Texture Name\"\n";
    const std::string input = StartNewGameLines() + ClickLines(kHudDeskX, kHudDeskY, open) +
                              ClickLines(kHudKeyX, kHudKeyY, taken) + KeyLines("Device Back", dropped);
    const SDriverRun run = RunDemoDriver("--console hud-key.console --frames " + std::to_string(dropped + 30) +
                                             InputScriptArguments("hud-key.txt", input),
                                         std::string(), "hud-key-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("DecExpiredCounter: 0"), std::string::npos) << out;
    const std::vector<std::string> caption = HudValues(out, "Caption");
    ASSERT_EQ(caption.size(), 2u) << out;
    EXPECT_EQ(caption[0], "Grandfather kept this little brass key.");
    EXPECT_EQ(caption[1], "Brass key") << "the panel names the key";
    const std::vector<std::string> visible = HudValues(out, "Visible");
    ASSERT_EQ(visible.size(), 1u) << out;
    EXPECT_EQ(visible[0], "1") << "the remark is on screen";
    const std::vector<std::string> picture = HudValues(out, "Texture Name");
    ASSERT_EQ(picture.size(), 2u) << out;
    EXPECT_EQ(picture[0], "zoom_key.png") << "the key waits in the panel's slot";
    EXPECT_EQ(picture[1], "") << "the panel closed and the key went on to the inventory";
}

TEST(DemoHud, TheLibraryWindowSpeaksItsLineWhileTheViewIsZoomed)
{
    std::ofstream("hud-window.console") << "map library\n" + std::string(50, '\n') + kWindowLine +
                                               "getp \"|General|Graphics\" Visible\ngetp Caption\n" +
                                               std::string(80, '\n') + "getp \"|General|Graphics\" Visible\n";
    const SDriverRun run =
        RunDemoDriver("--console hud-window.console --frames 160" +
                          InputScriptArguments("hud-window.txt", ClickLines(512.0f, 174.0f, 40)),
                      std::string(), "hud-window-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("looked out of the window"), std::string::npos) << out;
    const std::vector<std::string> visible = HudValues(out, "Visible");
    ASSERT_EQ(visible.size(), 2u) << out;
    EXPECT_EQ(visible[0], "1") << "the line shows while the view is held";
    EXPECT_EQ(visible[1], "0") << "and goes with the zoom";
    const std::vector<std::string> caption = HudValues(out, "Caption");
    ASSERT_EQ(caption.size(), 1u) << out;
    EXPECT_EQ(caption[0], "No light at the harbour");
}
} // namespace Tovra::Test
