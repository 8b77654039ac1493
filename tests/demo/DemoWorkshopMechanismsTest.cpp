// The workshop's mechanisms end to end on the headless driver: the hose dragged onto the tap attaches there
// and starts the fountain, dropped anywhere else it flies back to its hook and the fountain stays dry; the
// cellar lever swings the 3-D door open to 100 percent; a click on the banner changes its waves; the lamp on
// its spring bobs after the nudge it gets on entering and settles back. The console reads the objects.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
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
// The nozzle's middle as it hangs on its hook (workshop.xml: 40 x 28 at 250, 510 with its pivot at 2, 14) and
// the tap's (40 x 40 at 282, 596).
constexpr int kNozzleX = 268;
constexpr int kNozzleY = 510;
constexpr int kTapX = 302;
constexpr int kTapY = 616;
constexpr int kGrabFrame = 80;

// A drag of the nozzle from its hook to the point, in steps, released a few frames later.
std::string WorkshopHoseDrag(int x, int y)
{
    std::string lines = "@" + std::to_string(kGrabFrame) + " mouse_move " + std::to_string(kNozzleX) + " " +
                        std::to_string(kNozzleY) + "\n@" + std::to_string(kGrabFrame + 2) + " mouse_down " +
                        std::to_string(kNozzleX) + " " + std::to_string(kNozzleY) + " left\n";
    for (int step = 1; step <= 4; ++step)
    {
        const int px = kNozzleX + (x - kNozzleX) * step / 4;
        const int py = kNozzleY + (y - kNozzleY) * step / 4;
        lines += "@" + std::to_string(kGrabFrame + 2 + 4 * step) + " mouse_move " + std::to_string(px) + " " +
                 std::to_string(py) + "\n";
    }
    lines += "@" + std::to_string(kGrabFrame + 22) + " mouse_up " + std::to_string(x) + " " + std::to_string(y) +
             " left\n";
    return lines;
}

// The console script: into the workshop, then `blank` frames, then the reads.
std::string WorkshopConsole(int blank, const std::string& reads)
{
    return "map workshop\n" + std::string(static_cast<size_t>(blank), '\n') + reads;
}

std::vector<std::string> WorkshopValues(const std::string& output, const std::string& field)
{
    std::vector<std::string> values;
    const std::regex line("getp: value of '" + field + "'= '([^']*)'");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
        values.push_back((*it)[1]);
    return values;
}

void ExpectNoWorkshopError(const std::string& output)
{
    const std::regex error("[^\n]*\\]:E:(?![^\n]*time = )[^\n]*");
    std::smatch found;
    EXPECT_FALSE(std::regex_search(output, found, error)) << found.str();
}

SDriverRun RunWorkshop(const std::string& name, const std::string& console, const std::string& input, int frames)
{
    std::ofstream(name + ".console") << console;
    return RunDemoDriver("--console " + name + ".console --frames " + std::to_string(frames) +
                             InputScriptArguments(name + "-input.txt", input),
                         std::string(), name + "-run");
}
} // namespace

TEST(DemoWorkshopMechanisms, TheHoseOnTheTapStartsTheFountainAndStaysThere)
{
    const std::string reads = std::string(kFountain) + "getp Playing\n" + kHose + "getp Transformation Position\n";
    // Read once before the drag and once a second after it.
    const SDriverRun run = RunWorkshop(
        "hose-tap", WorkshopConsole(40, reads) + std::string(100, '\n') + reads, WorkshopHoseDrag(kTapX, kTapY), 180);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.Workshop"), std::string::npos) << run.m_Output;
    const std::vector<std::string> playing = WorkshopValues(run.m_Output, "Playing");
    ASSERT_EQ(playing.size(), 2u) << run.m_Output;
    EXPECT_EQ(playing[0], "0") << "the fountain waits for the hose";
    EXPECT_EQ(playing[1], "1") << run.m_Output;
    const std::vector<std::string> positions = WorkshopValues(run.m_Output, "Transformation.Position");
    ASSERT_EQ(positions.size(), 2u) << run.m_Output;
    EXPECT_EQ(positions[0], "250:510");
    EXPECT_EQ(positions[1], std::to_string(kTapX) + ":" + std::to_string(kTapY)) << "attached where it was dropped";
    ExpectNoWorkshopError(run.m_Output);
}

TEST(DemoWorkshopMechanisms, TheHoseDroppedElsewhereFliesBackToItsHook)
{
    std::string console = WorkshopConsole(40, "");
    // Every other frame from the drop on (frame 102): where is the nozzle?
    console += std::string(60, '\n');
    for (int i = 0; i < 30; ++i)
        console += std::string(kHose) + "getp Transformation Position\n";
    console += std::string(kFountain) + "getp Playing\n";
    const SDriverRun run = RunWorkshop("hose-miss", console, WorkshopHoseDrag(480, 420), 200);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::vector<std::string> positions = WorkshopValues(run.m_Output, "Transformation.Position");
    ASSERT_EQ(positions.size(), 30u) << run.m_Output;
    EXPECT_NE(positions.front(), "250:510") << "on its way back\n" << run.m_Output;
    EXPECT_EQ(positions.back(), "250:510") << "home again within half a second\n" << run.m_Output;
    const std::vector<std::string> playing = WorkshopValues(run.m_Output, "Playing");
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0], "0");
    ExpectNoWorkshopError(run.m_Output);
}

TEST(DemoWorkshopMechanisms, TheLeverSwingsTheCellarDoorOpenAndTheBannerTakesAGust)
{
    std::string console = WorkshopConsole(70, std::string(kCellarDoor) + "getp \"Door.Open Percentage\"\n" + kBanner +
                                          "getp \"Points DescriptionRelative\"\n");
    console += std::string(40, '\n') + kCellarDoor + "getp \"Door.Open Percentage\"\n";
    console += std::string(120, '\n') + kCellarDoor + "getp \"Door.Open Percentage\"\n" + kBanner +
               "getp \"Points DescriptionRelative\"\n";
    // The lever (32 x 90 at 960, 356) and the banner's cloth (200 x 100 at 560, 462).
    const std::string input = ClickLines(976.0f, 400.0f, 90) + ClickLines(600.0f, 490.0f, 100);
    const SDriverRun run = RunWorkshop("cellar-lever", console, input, 280);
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
    std::string console = WorkshopConsole(2, "");
    for (int i = 0; i < 60; ++i)
        console += std::string(kSpringLamp) + "getp Transformation Position\n\n\n";
    console += std::string(600, '\n') + kSpringLamp + "getp Transformation Position\n";
    const SDriverRun run = RunWorkshop("spring-lamp", console, std::string(), 900);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::vector<std::string> positions = WorkshopValues(run.m_Output, "Transformation.Position");
    ASSERT_EQ(positions.size(), 61u) << run.m_Output;
    float lowest = 1e9f;
    float highest = -1e9f;
    for (size_t i = 0; i + 1 < positions.size(); ++i)
    {
        EXPECT_EQ(positions[i].substr(0, 4), "686:") << "it bobs straight up and down";
        const float y = std::stof(positions[i].substr(4));
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    EXPECT_GT(highest - lowest, 10.0f) << "the nudge sets it bobbing\n" << run.m_Output;
    EXPECT_NEAR(std::stof(positions.back().substr(4)), 40.0f, 1.0f) << "back at rest on its spring";
    ExpectNoWorkshopError(run.m_Output);
}
} // namespace Tovra::Test
