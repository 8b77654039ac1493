// The hall's lever under Xvfb: the player clicks "Play" and then the lever, which opens the big door; once it
// has swung open, the dark passage behind it shows where the closed door's panels stood.


#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/DemoShot.h"
#include "tests/support/DemoDriver.h"
#include "tests/support/TestSupport.h"

namespace Tovra::Test
{
namespace
{
using SHallShot = SDemoShot;

SHallShot ReadHallShot(const std::filesystem::path& path)
{
    return ReadDemoShot(path);
}
} // namespace

TEST(DemoHallScreen, PullingTheLeverOpensTheDoor)
{
    if (XDisplayPrefix().empty())
        GTEST_SKIP() << "no X display and no Xvfb";
    CScratchFolder folder("demo-hall");
    const std::filesystem::path shot = folder.Path() / "hall.png";
    const std::string clicks = StartNewGameLines() + ClickLines(280, 450, 60 + kNewGameFrames);
    std::ofstream(folder.Path() / "hall.txt") << clicks;
    const SDriverRun run = RunDemoDriver(
        "--renderer hardware --draw screenshots --frames " + std::to_string(101 + kNewGameFrames) + " --input " +
            (folder.Path() / "hall.txt").string() + " --screenshot " + shot.string() + "@" +
            std::to_string(100 + kNewGameFrames),
        XDisplayPrefix() + " env LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0",
        "hall-screen-run");
    if (run.m_Output.find("the hardware renderer needs a display") != std::string::npos)
        GTEST_SKIP() << run.m_Output;
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.LocationA"), std::string::npos) << run.m_Output;
    const SHallShot hall = ReadHallShot(shot);
    ASSERT_EQ(hall.m_Width, 1024) << run.m_Output;
    // The doorway (locationa.xml: the door 170 x 340 at 820, 180) against the wall above the table: the
    // closed door's panels are about as bright as the wall, the passage behind the open door much darker.
    EXPECT_LT(hall.MeanBrightness(880, 220, 960, 420), hall.MeanBrightness(760, 120, 800, 200) - 20);
}
} // namespace Tovra::Test
