// The catch of the workshop's cellar lever end to end on the headless driver: pulled while caught, the lever
// only rattles and brings up the catch's ball tray ("@._": a steel ball, a free cell, the cup); the ball
// clicked shows its one free way, the right arrow, and that arrow rolls the ball into the cup, which finishes
// the tray and lets the lever go, so that the next pull opens the cellar door.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::WorkshopCatch
{
namespace
{
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
// workshop.xml: the tray (cells of 64 at 416, 338), its ball, its right and left arrows, the catch drawn on the
// lever's plate, the cellar door.
const std::string kTray = "cd \"3735928559:480:0:0:0:0:0:0:0:1:10\"";
const std::string kBall = "cd \"3735928559:480:0:0:0:0:0:0:0:1:21\"";
const std::string kLeftArrow = "cd \"3735928559:480:0:0:0:0:0:0:0:1:24\"";
const std::string kRightArrow = "cd \"3735928559:480:0:0:0:0:0:0:0:1:25\"";
const std::string kCatch = "cd \"3735928559:480:0:0:0:0:0:0:0:1:1\"";
const std::string kCellarDoor = "cd \"3735928559:91:0:0:0:0:0:0:0:0:19\"";
constexpr float kLeverX = 278.0f, kLeverY = 425.0f, kHintX = 980.0f, kHintY = 660.0f;
constexpr float kBallX = 448.0f, kArrowX = 512.0f, kCupX = 576.0f, kRowY = 370.0f;

} // namespace

// The first pull rattles the catch and shows the tray, the door shut; the hint then explains the tray. A click on the cup's cell before the ball
// is chosen moves nothing; the ball clicked shows the right arrow and not the left one (off the board); the
// arrow rolls the ball, which is on its way a few frames later and in the cup (column 2) when it stops: the
// tray finishes once, goes with the catch, and the second pull swings the door open.
TEST(DemoWorkshopCatch, TheBallRolledRightIntoTheCupLetsTheLeverGo)
{
    const std::vector<std::string> tray = {kTray,       "getp \"|General|Graphics\" Visible", "getp Logic Finished",
                                           kBall,       "getp \"Board position X\"",
                                           kRightArrow, "getp \"|General|Graphics\" Visible",
                                           kLeftArrow,  "getp \"|General|Graphics\" Visible"};
    const std::vector<std::string> lever = {kCatch, "getp \"|General|Graphics\" Visible", kCellarDoor,
                                            "getp \"Door.Open Percentage\""};
    const std::string walk =
        PlaythroughTo("Workshop") + ConsoleAfter({"sound.logsounds 1"}, 5) + ClickAfter(kLeverX, kLeverY, 10) +
        ConsoleAfter({kCommentLabel, "getp Caption"}, 10) + ConsoleAfter(tray, 5) + ConsoleAfter(lever, 1) +
        ClickAfter(kHintX, kHintY, 10) + ConsoleAfter({kCommentLabel, "getp Caption"}, 40) +
        ClickAfter(kCupX, kRowY, 10) + ConsoleAfter(tray, 10) + ClickAfter(kBallX, kRowY, 10) +
        ConsoleAfter(tray, 10) + ClickAfter(kArrowX, kRowY, 10) + ConsoleAfter({kBall, "getp Transformation Position"}, 5) +
        ConsoleAfter(tray, 60) + ConsoleAfter(lever, 1) + ClickAfter(kLeverX, kLeverY, 10) + ConsoleAfter(lever, 120);
    const SDriverRun run = RunWalk("workshop-catch", walk, 20);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Entering map demo.Standard.Workshop"), std::string::npos) << out;
    // The catch's word, then the hint's, which names the running tray.
    EXPECT_EQ(GetpValues(out, "Caption"), (std::vector<std::string>{"demo_lever_caught", "demo_hint_tray"})) << out;
    EXPECT_NE(out.find("Found Hint On Minigame: CatchTray"), std::string::npos) << out;
    EXPECT_EQ(CountOf(out, "Starting 'CRollingBallsMinigame' minigame"), 1u) << out;
    EXPECT_NE(out.find("Playing sound 'catch_rattle.snd'"), std::string::npos) << out;
    // Tray, ball's column, right arrow, left arrow: up and waiting; the same after the click on the cup; the
    // right arrow after the ball's click; gone, the ball in the cup, once it has rolled.
    EXPECT_EQ(GetpValues(out, "Graphics.Visible"),
              (std::vector<std::string>{"1", "0", "0", "1", "1", "0", "0", "1", "1", "0", "0", "0", "0", "0", "0"}))
        << "tray, arrows, then catch, thrice over\n"
        << out;
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "0", "1"})) << out;
    EXPECT_EQ(GetpValues(out, "Board position X"), (std::vector<std::string>{"0", "0", "0", "2"})) << out;
    const std::vector<std::string> rolling = GetpValues(out, "Transformation.Position");
    ASSERT_EQ(rolling.size(), 1u) << out;
    EXPECT_NE(rolling[0], "0:0") << "on its way a few frames after the arrow's click\n" << out;
    EXPECT_NE(rolling[0], "128:0") << out;
    EXPECT_EQ(CountOf(out, "CatchTray OnFinished: the lever's catch lets go"), 1u) << out;
    EXPECT_NE(out.find("Playing sound 'tray_roll.snd'"), std::string::npos) << out;
    EXPECT_NE(out.find("Playing sound 'catch_release.snd'"), std::string::npos) << out;
    // The door stays shut through the tray, and only the pull after it opens it.
    const std::vector<float> open = PropertyReadings(out, "Door.Open Percentage");
    ASSERT_EQ(open.size(), 3u) << out;
    EXPECT_EQ(open[0], 0.0f);
    EXPECT_EQ(open[1], 0.0f);
    EXPECT_EQ(open[2], 100.0f);
    EXPECT_EQ(CountOf(out, "Playing sound 'door.snd'"), 1u) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::WorkshopCatch
