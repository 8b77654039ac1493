// The workshop's mechanisms end to end on the headless driver: the hose, once freed from the net caught round
// its reel, dragged onto the tap attaches there and starts the fountain, dropped anywhere else it flies back
// to its hook and the fountain stays dry; the cellar lever swings the 3-D door open to 100 percent; a click on the banner changes its waves; the lamp on
// its spring bobs after the nudge it gets on entering and settles back. The console reads the objects.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
constexpr const char* kFountain = "cd \"3735928559:91:0:0:0:0:0:0:0:0:2\"\n";
constexpr const char* kBanner = "cd \"3735928559:91:0:0:0:0:0:0:0:0:5\"\n";
constexpr const char* kSpringLamp = "cd \"3735928559:91:0:0:0:0:0:0:0:0:8\"\n";
constexpr const char* kHose = "cd \"3735928559:91:0:0:0:0:0:0:0:0:16\"\n";
constexpr const char* kCellarDoor = "cd \"3735928559:91:0:0:0:0:0:0:0:0:19\"\n";
// The nozzle's middle as it hangs on its hook (workshop.xml: 40 x 28 at 540, 540 with its pivot at 2, 14) and
// the tap's (40 x 40 at 572, 626).
constexpr int kNozzleX = 558;
constexpr int kNozzleY = 540;
constexpr int kTapX = 592;
constexpr int kTapY = 646;

// A drag of the nozzle from its hook to the point, starting `after` frames after the step before, in steps,
// released a few frames later.
std::string WorkshopHoseDrag(int x, int y, int after)
{
    std::string lines = "@+" + std::to_string(after) + " mouse_move " + std::to_string(kNozzleX) + " " +
                        std::to_string(kNozzleY) + "\n@+2 mouse_down " + std::to_string(kNozzleX) + " " +
                        std::to_string(kNozzleY) + " left\n";
    for (int step = 1; step <= 4; ++step)
    {
        const int px = kNozzleX + (x - kNozzleX) * step / 4;
        const int py = kNozzleY + (y - kNozzleY) * step / 4;
        lines += "@+4 mouse_move " + std::to_string(px) + " " + std::to_string(py) + "\n";
    }
    return lines + "@+4 mouse_up " + std::to_string(x) + " " + std::to_string(y) + " left\n";
}

// Console lines of the input script, one a frame, the first `after` frames after the step before.
std::string WorkshopConsole(const std::string& lines, int after = 1)
{
    std::string script;
    size_t from = 0;
    for (size_t end = lines.find('\n'); end != std::string::npos; from = end + 1, end = lines.find('\n', from))
    {
        script += "@+" + std::to_string(script.empty() ? after : 1) + " console " + lines.substr(from, end - from) +
                  "\n";
    }
    return script;
}

std::vector<std::string> WorkshopValues(const std::string& output, const std::string& field)
{
    return GetpValuesNamed(output, field);
}

void ExpectNoWorkshopError(const std::string& output)
{
    EXPECT_EQ(FirstErrorLine(output, {"time = "}), "");
}

// The playthrough's untangling of the net caught round the hose's reel, which frees the hose.
std::string FreeingTheHose()
{
    const std::string room = PlaythroughBetween("Workshop", "Harbour");
    const size_t from = room.find("# An old fishing net");
    const size_t to = room.find("# Out through the quay door");
    return from == std::string::npos || to == std::string::npos ? std::string() : room.substr(from, to - from);
}

// The player walks into the workshop as the playthrough does, then plays the steps.
SDriverRun RunWorkshop(const std::string& name, const std::string& steps)
{
    const std::string script = PlaythroughTo("Workshop") + steps;
    return RunDemoDriver("--frames " + std::to_string(FramesOf(script).m_LastFrame + 5) +
                             InputScriptArguments(name + ".input", script),
                         std::string(), name + "-run");
}
} // namespace

TEST(DemoWorkshopMechanisms, TheHoseOnTheTapStartsTheFountainAndStaysThere)
{
    const std::string reads = std::string(kFountain) + "getp Playing\n" + kHose + "getp Transformation Position\n";
    // Read once before the drag and once a second after it.
    ASSERT_NE(FreeingTheHose(), "") << "the playthrough no longer frees the hose from the net";
    const SDriverRun run = RunWorkshop("hose-tap", FreeingTheHose() + WorkshopConsole(reads) +
                                                       WorkshopHoseDrag(kTapX, kTapY, 10) + WorkshopConsole(reads, 60));
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.Workshop"), std::string::npos) << run.m_Output;
    const std::vector<std::string> playing = WorkshopValues(run.m_Output, "Playing");
    ASSERT_EQ(playing.size(), 2u) << run.m_Output;
    EXPECT_EQ(playing[0], "0") << "the fountain waits for the hose";
    EXPECT_EQ(playing[1], "1") << run.m_Output;
    const std::vector<std::string> positions = WorkshopValues(run.m_Output, "Transformation.Position");
    ASSERT_EQ(positions.size(), 2u) << run.m_Output;
    EXPECT_EQ(positions[0], "540:540");
    EXPECT_EQ(positions[1], std::to_string(kTapX) + ":" + std::to_string(kTapY)) << "attached where it was dropped";
    ExpectNoWorkshopError(run.m_Output);
}

TEST(DemoWorkshopMechanisms, TheHoseDroppedElsewhereFliesBackToItsHook)
{
    // Every other frame from the drop on: where is the nozzle?
    std::string reads;
    for (int i = 0; i < 30; ++i)
        reads += std::string(kHose) + "getp Transformation Position\n";
    reads += std::string(kFountain) + "getp Playing\n";
    ASSERT_NE(FreeingTheHose(), "") << "the playthrough no longer frees the hose from the net";
    const SDriverRun run =
        RunWorkshop("hose-miss", FreeingTheHose() + WorkshopHoseDrag(480, 420, 10) + WorkshopConsole(reads));
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::vector<std::string> positions = WorkshopValues(run.m_Output, "Transformation.Position");
    ASSERT_EQ(positions.size(), 30u) << run.m_Output;
    EXPECT_NE(positions.front(), "540:540") << "on its way back\n" << run.m_Output;
    EXPECT_EQ(positions.back(), "540:540") << "home again within half a second\n" << run.m_Output;
    const std::vector<std::string> playing = WorkshopValues(run.m_Output, "Playing");
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0], "0");
    ExpectNoWorkshopError(run.m_Output);
}

TEST(DemoWorkshopMechanisms, TheLeverSwingsTheCellarDoorOpenAndTheBannerTakesAGust)
{
    const std::string door = std::string(kCellarDoor) + "getp \"Door.Open Percentage\"\n";
    const std::string banner = std::string(kBanner) + "getp \"Points DescriptionRelative\"\n";
    // The lever (32 x 90 at 262, 380) and the banner's cloth (200 x 100 at 540, 330); the door is read
    // before, while and after it swings. The lever's catch is freed first: its pull brings up the ball tray,
    // whose ball (at 448, 370) the right arrow beside it rolls into the cup.
    const std::string freed = ClickAfter(278.0f, 425.0f, 10) + ClickAfter(448.0f, 370.0f, 30) +
                              ClickAfter(512.0f, 370.0f, 20) + "@+60\n";
    const std::string steps = WorkshopConsole(door + banner, 10) + freed + ClickAfter(278.0f, 425.0f, 10) +
                              ClickAfter(580.0f, 358.0f, 10) + WorkshopConsole(door, 12) +
                              WorkshopConsole(door + banner, 120);
    const SDriverRun run = RunWorkshop("cellar-lever", steps);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::vector<std::string> open = WorkshopValues(run.m_Output, "Door.Open Percentage");
    ASSERT_EQ(open.size(), 3u) << run.m_Output;
    EXPECT_EQ(open[0], "0") << "closed until the lever is pulled";
    const float halfway = std::stof(open[1]);
    EXPECT_GT(halfway, 0.0f) << run.m_Output;
    EXPECT_LT(halfway, 100.0f) << "it swings rather than jumps";
    EXPECT_EQ(open[2], "100");
    const std::vector<std::string> waves = WorkshopValues(run.m_Output, "Points DescriptionRelative");
    ASSERT_EQ(waves.size(), 2u) << run.m_Output;
    EXPECT_NE(waves[0], waves[1]) << "the gust's waves replace the calm ones";
    ExpectNoWorkshopError(run.m_Output);
}

TEST(DemoWorkshopMechanisms, TheLampOnItsSpringBobsAndSettles)
{
    // From the click into the workshop on, every third frame for three seconds, and once ten seconds later.
    std::string steps;
    for (int i = 0; i < 60; ++i)
        steps += std::string("@+2 console ") + kSpringLamp + "@+1 console getp Transformation Position\n";
    steps += std::string("@+600 console ") + kSpringLamp + "@+1 console getp Transformation Position\n";
    const std::string script = PlaythroughToTheStepInto("Workshop") + steps;
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(script).m_LastFrame + 5) +
                                             InputScriptArguments("spring-lamp.input", script),
                                         std::string(), "spring-lamp-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::vector<std::string> positions = WorkshopValues(run.m_Output, "Transformation.Position");
    ASSERT_EQ(positions.size(), 61u) << run.m_Output;
    float lowest = 1e9f;
    float highest = -1e9f;
    for (size_t i = 0; i + 1 < positions.size(); ++i)
    {
        const size_t colon = positions[i].find(':');
        EXPECT_EQ(positions[i].substr(0, colon), "30") << "it bobs straight up and down under its hook";
        const float y = std::stof(positions[i].substr(colon + 1));
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    EXPECT_GT(highest - lowest, 10.0f) << "the nudge sets it bobbing\n" << run.m_Output;
    EXPECT_NEAR(std::stof(positions.back().substr(positions.back().find(':') + 1)), 40.0f, 1.0f) << "back at rest on its spring";
    ExpectNoWorkshopError(run.m_Output);
}
} // namespace Tovra::Test
