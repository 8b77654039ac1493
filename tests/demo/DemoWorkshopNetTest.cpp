// The workshop's tangled net end to end on the headless driver: caught round the hose's reel it holds the hose
// fast; a click takes it up close, four cork knots and two cords crossing between them, and a drag of one knot
// clear of the other cord frees the hose, which then reaches the tap and starts the fountain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::WorkshopNet
{
namespace
{
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
// workshop.xml: the net on the reel (76 x 76 at 480, 494); its close-up (300 x 300 at 362, 330), its lower right
// knot at 230, 230 within it and the cord from the upper left knot to it; the hose's nozzle on its hook and the
// fountain.
const std::string kNet = "cd \"3735928559:380:0:0:0:0:0:0:0:3:1\"";
const std::string kGame = "cd \"3735928559:380:0:0:0:0:0:0:0:3:10\"";
const std::string kCord = "cd \"3735928559:380:0:0:0:0:0:0:0:3:20\"";
const std::string kHose = "cd \"3735928559:91:0:0:0:0:0:0:0:0:16\"";
const std::string kFountain = "cd \"3735928559:91:0:0:0:0:0:0:0:0:2\"";
constexpr int kNozzleX = 558, kNozzleY = 540, kTapX = 592, kTapY = 646;

// A drag in five steps from one point to another, let go ten frames on.
std::string DragAfter(int fromX, int fromY, int toX, int toY, int after)
{
    std::string lines = "@+" + std::to_string(after) + " mouse_move " + std::to_string(fromX) + " " +
                        std::to_string(fromY) + "\n@+10 mouse_down " + std::to_string(fromX) + " " +
                        std::to_string(fromY) + " left\n";
    for (int step = 1; step <= 5; ++step)
        lines += "@+3 mouse_move " + std::to_string(fromX + (toX - fromX) * step / 5) + " " +
                 std::to_string(fromY + (toY - fromY) * step / 5) + "\n";
    return lines + "@+10 mouse_up " + std::to_string(toX) + " " + std::to_string(toY) + " left\n";
}

} // namespace

// Tangled, the net holds the hose: a drag of the nozzle to the tap leaves it on its hook and the fountain
// dry. A click on the net brings its close-up, the cords red where they cross. A drag of the lower right knot
// a little way along its own cord ends with the cords still crossing: the net stays. Dragged up beside the
// upper left knot, its cord runs clear, turns tan and the net is finished, once: close-up and net go, and the
// hose, free now, dragged onto the tap, starts the fountain.
TEST(DemoWorkshopNet, OneKnotDraggedClearOfTheOtherCordFreesTheHoseForTheTap)
{
    const std::vector<std::string> net = {kGame, "getp \"|General|Graphics\" Visible", "getp Logic Finished",
                                          kCord, "getp \"Texture Name\"", kNet, "getp \"|General|Graphics\" Visible"};
    const std::vector<std::string> hose = {kHose, "getp Transformation Position", kFountain, "getp Playing"};
    const std::string walk =
        PlaythroughTo("Workshop") + ConsoleAfter({"sound.logsounds 1"}, 5) +
        DragAfter(kNozzleX, kNozzleY, kTapX, kTapY, 10) + ConsoleAfter(hose, 30) + ClickAfter(518.0f, 532.0f, 10) +
        ConsoleAfter(net, 30) + DragAfter(592, 560, 562, 530, 10) + ConsoleAfter(net, 20) +
        DragAfter(562, 530, 432, 480, 10) + ConsoleAfter(net, 20) + DragAfter(kNozzleX, kNozzleY, kTapX, kTapY, 30) +
        ConsoleAfter(hose, 60);
    const SDriverRun run = RunWalk("workshop-net", walk, 25);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const std::vector<std::string> at = GetpValues(out, "Transformation.Position");
    ASSERT_EQ(at.size(), 2u) << out;
    EXPECT_EQ(at[0], "540:540") << "the tangled net holds the hose on its hook\n" << out;
    EXPECT_EQ(at[1], std::to_string(kTapX) + ":" + std::to_string(kTapY)) << out;
    EXPECT_EQ(GetpValues(out, "Playing"), (std::vector<std::string>{"0", "1"})) << out;
    EXPECT_EQ(CountOf(out, "Starting 'CUntangleMinigame' minigame"), 1u) << out;
    // The close-up, then the net on the reel: up, still up after the short drag, both gone at the end.
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"1", "1", "1", "1", "0", "0"})) << out;
    EXPECT_EQ(GetpValues(out, "Finished"), (std::vector<std::string>{"0", "0", "1"})) << out;
    EXPECT_EQ(GetpValues(out, "Texture Name"),
              (std::vector<std::string>{"workshop_net_cord_crossed.png", "workshop_net_cord_crossed.png",
                                        "workshop_net_cord.png"}))
        << out;
    EXPECT_EQ(CountOf(out, "NetGame OnFinished: the net comes off the hose"), 1u) << out;
    EXPECT_NE(out.find("Playing sound 'putting.snd'"), std::string::npos) << "a knot let go\n" << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::WorkshopNet
