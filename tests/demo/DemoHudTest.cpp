// The HUD's texts in the demo, end to end. In the hall the player pulls the lever; the opened door is now a
// way through, and hovering it shows "To the library" beside the pointer, on its left; leaving the door
// takes the text away. Taking the desk key from its close-up presents it in the HUD's panel with its name and
// grandfather's remark; a click on the key there closes the panel and sends the key to the inventory. In the
// library the window speaks its line while the view is zoomed. Near the screen's edges the hover text keeps
// on the screen: over the HUD's Menu button in the bottom right corner it stands further left and no lower
// than the screen's bottom, and it comes back beside the pointer only once the pointer has moved its margin
// away; it goes while the pointer is outside the window and comes back with it.
#include <gtest/gtest.h>

#include <fstream>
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
constexpr const char* kNewItemPanel = "cd \"3735928559:6:0:0:0:0:0:0:0:8:10\"\n";
constexpr const char* kWindowLine = "cd \"3735928559:5:0:0:0:0:0:0:0:8:1\"\n";
// The door (170 x 340 at 820, 180); a spot on the wall beside the door.
constexpr float kHudDoorX = 900.0f, kHudDoorY = 350.0f;
constexpr float kHudWallX = 700.0f, kHudWallY = 350.0f;
// The hall table, which opens the desk close-up, and the key in the close-up's drawer once its cipher is set.
constexpr float kHudDeskX = 625.0f, kHudDeskY = 450.0f;
constexpr float kHudKeyX = kDeskKeyX, kHudKeyY = kDeskKeyY;
// The presented key: the panel's slot takes the key's size (128 x 48) from the panel's corner at (448, 300).
constexpr float kPresentedKeyX = 512.0f, kPresentedKeyY = 324.0f;
// The hover text's label: three lines deep, its lines standing on its bottom beside the pointer.
constexpr float kLabelWidth = 340.0f, kLabelHeight = 120.0f;
// The dark strip behind each line reaches this far past the line, above and below.
constexpr float kBackingY = 2.0f;

std::vector<std::string> HudValues(const std::string& output, const std::string& field)
{
    return GetpValues(output, field);
}

std::string HudMoveLine(float x, float y, int frame)
{
    return "@" + std::to_string(frame) + " mouse_move " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
} // namespace

TEST(DemoHud, TheOpenedDoorNamesTheLibraryLeftOfThePointerWhileHovered)
{
    // The lever stands in the wall safe, opened first.
    const int pulled = kHudHallFrame + 4 + kHallSafeFrames;
    const int hover = pulled + 100;
    std::string console = std::string(kHudHallFrame - 5, '\n') + kHudLeaveTimer + "setp \"Active\" 0\n";
    console += std::string(hover + 10 - kHudHallFrame - 2, '\n') + kCursorText + "getp \"|General|Graphics\" Visible\n" +
               "getp Transformation Position\ngetp Caption\n" + std::string(20, '\n') +
               "getp \"|General|Graphics\" Visible\n";
    std::ofstream("hud-door.console") << console;
    const std::string input =
        StartNewGameLines() + OpenHallSafeLines(kHudHallFrame + 4) + ClickLines(kLeverX, kLeverY, pulled) +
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
    EXPECT_LE(x + kLabelWidth, kHudDoorX) << "the text ends left of the pointer";
    EXPECT_GT(x + kLabelWidth, kHudDoorX - 80.0f) << "and stands beside it";
    EXPECT_GT(y + kLabelHeight, kHudDoorY - 60.0f) << "its line, on the label's bottom, beside the pointer";
    EXPECT_LT(y + kLabelHeight, kHudDoorY + 60.0f);
}

TEST(DemoHud, NearTheEdgesTheHoverTextKeepsOnTheScreenAndGoesWhileThePointerIsOutside)
{
    // The Menu button (112 x 44 at 900, 716).
    constexpr float kBottomY = 758.0f;
    const std::string read = std::string("@+5 console getp Transformation Position\n") +
                             "@+1 console getp \"|General|Graphics\" Visible\n";
    const std::string steps = std::string("@+30 mouse_move 940 720\n@+5 console ") + kCursorText + read +
                              "@+1 console getp Caption\n" +
                              // At the right edge, then 15 back (inside the margin), then 25 more.
                              "@+1 mouse_move 1010 " + std::to_string(kBottomY) + "\n" + read +
                              "@+1 mouse_move 995 " + std::to_string(kBottomY) + "\n" + read +
                              "@+1 mouse_move 970 " + std::to_string(kBottomY) + "\n" + read +
                              // Out of the window to its left, and back over the button.
                              "@+1 positions window\nmouse_move -5 400\n" + read + "@+1 positions game\n" +
                              "mouse_move 970 " + std::to_string(kBottomY) + "\n" + read;
    const SDriverRun run = RunDemoDriver(InputScriptArguments("hud-edges.input", PlaythroughTo("Library") + steps),
                                         std::string(), "hud-edges-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const std::vector<std::string> caption = HudValues(out, "Caption");
    ASSERT_EQ(caption.size(), 1u) << out;
    EXPECT_EQ(caption[0], "demo_hud_menu") << "the dictionary's key, which the label shows translated";
    const std::vector<std::string> visible = HudValues(out, "Visible");
    const std::vector<std::string> place = HudValues(out, "Position");
    ASSERT_EQ(visible.size(), 6u) << out;
    ASSERT_EQ(place.size(), 6u) << out;
    EXPECT_EQ(visible, (std::vector<std::string>{"1", "1", "1", "1", "0", "1"})) << out;
    std::vector<float> xs, ys;
    for (const std::string& at : place)
    {
        xs.push_back(std::stof(at.substr(0, at.find(':'))));
        ys.push_back(std::stof(at.substr(at.find(':') + 1)));
    }
    // Above the bottom edge the text ends left of the pointer and stands over its tip.
    EXPECT_LE(xs[0] + kLabelWidth, 940.0f);
    EXPECT_GT(xs[0] + kLabelWidth, 940.0f - 80.0f);
    EXPECT_LT(ys[0] + kLabelHeight, 768.0f);
    // Near the bottom it is held on the screen, the strip behind its last line on the screen's bottom.
    for (size_t i = 1; i < 4; ++i)
        EXPECT_FLOAT_EQ(ys[i] + kLabelHeight + kBackingY, 768.0f) << i;
    // Near the right edge it moves away from it, a text's width and more further left than beside the pointer,
    // and stays there while the pointer goes back less than the margin.
    const float beside = 1010.0f - (940.0f - xs[0]);
    EXPECT_LT(xs[1], beside - kLabelWidth) << out;
    EXPECT_FLOAT_EQ(xs[2] - xs[1], -15.0f) << "inside the margin the text keeps its side";
    EXPECT_FLOAT_EQ(xs[3], xs[0] + 30.0f) << "past the margin it is back beside the pointer";
    EXPECT_FLOAT_EQ(xs[5], xs[3]) << "back in the window, back beside the pointer";
}

TEST(DemoHud, TheDeskKeyIsPresentedWithGrandfathersRemarkAndAClickOnItSendsItOn)
{
    const int open = kHudHallFrame + 4;
    const int drawer = open + 40;
    const int taken = drawer + kDeskDrawerFrames;
    const int dropped = taken + 90;
    std::ofstream("hud-key.console")
        << std::string(kHudHallFrame - 5, '\n') + kHudLeaveTimer + "setp \"Active\" 0\n" +
               std::string(taken + 15 - kHudHallFrame - 2, '\n') + kCommentLabel + "getp Caption\n" + kCdHudComment +
               "getp \"|General|Graphics\" Visible\n" + kNewItemName + "getp Caption\n" + kNewItemSlot +
               "getp \"Texture Name\"\n" + kNewItemPanel + "getp \"|General|Graphics\" Visible\n" +
               std::string(dropped + 10 - (taken + 15) - 10, '\n') + kNewItemSlot + "getp \"Texture Name\"\n" +
               kNewItemPanel + "getp \"|General|Graphics\" Visible\n";
    const std::string input = StartNewGameLines() + ClickLines(kHudDeskX, kHudDeskY, open) +
                              OpenDeskDrawerLines(drawer) + ClickLines(kHudKeyX, kHudKeyY, taken) +
                              ClickLines(kPresentedKeyX, kPresentedKeyY, dropped);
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
    ASSERT_EQ(visible.size(), 3u) << out;
    EXPECT_EQ(visible[0], "1") << "the remark is on screen";
    EXPECT_EQ(visible[1], "1") << "the panel is on screen with the key";
    EXPECT_EQ(visible[2], "0") << "the panel went with the key";
    const std::vector<std::string> picture = HudValues(out, "Texture Name");
    ASSERT_EQ(picture.size(), 2u) << out;
    EXPECT_EQ(picture[0], "zoom_key.png") << "the key waits in the panel's slot";
    EXPECT_EQ(picture[1], "") << "the click took the key from the panel to the inventory";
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
