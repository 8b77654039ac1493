// The hall under Xvfb: the player clicks "Play", opens the wall safe and pulls its lever, which opens the big
// door; once it has swung open, the dark passage behind it shows where the closed door's panels stood. And
// the hint system's glimmer, which shows on the thing it chose.

#include <cstdint>
#include <cstdlib>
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
    // The lever stands in the wall safe, whose buttons open it first.
    constexpr int kLever = kNewGameFrames + kHallSafeFrames;
    const std::string clicks = StartNewGameLines() + OpenHallSafeLines(60 + kNewGameFrames) +
                               ClickLines(kLeverX, kLeverY, 60 + kLever);
    std::ofstream(folder.Path() / "hall.txt") << clicks;
    const SDriverRun run = RunDemoDriver(
        "--renderer hardware --draw screenshots --frames " + std::to_string(101 + kLever) + " --input " +
            (folder.Path() / "hall.txt").string() + " --screenshot " + shot.string() + "@" +
            std::to_string(100 + kLever),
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

// Five seconds in the hall without progress, the hint system makes something glimmer (which of the hall's
// things it draws by the seed): a sparkle shows on it. The same run with the glimmer put off (its time set
// past the run's end by the console before it comes) draws the same frame without it: the pictures differ on
// the chosen thing and almost nowhere else.
TEST(DemoHallScreen, TheGlimmerShowsASparkleOnTheThingItChose)
{
    if (XDisplayPrefix().empty())
        GTEST_SKIP() << "no X display and no Xvfb";
    CScratchFolder folder("demo-glimmer");
    // The hall is entered at 0.86 s and the first glimmer comes five seconds later; the frame 18 after it is
    // at the sparkle's brightest.
    const int glimmer = 351;
    const int shotFrame = glimmer + 18;
    // The things the glimmer may choose first, as locationa.xml places them (x, y, width, height of the
    // game's 1024 x 768).
    struct SGlimmered
    {
        const char* m_Name;
        double m_X, m_Y, m_Width, m_Height;
    };
    static constexpr SGlimmered kCandidates[] = {{"DeskSwitcher", 550, 420, 150, 60}, {"MG1", 430, 270, 120, 200}};
    const SGlimmered* chosen = nullptr;
    std::vector<SDemoShot> shots;
    for (const bool putOff : {false, true})
    {
        const std::filesystem::path shot = folder.Path() / (putOff ? "without.png" : "with.png");
        std::string lines = StartNewGameLines();
        if (putOff)
            lines += "@100 console cd \"3735928559:80:0:0:0:0:0:0:0:0:40\"\n"
                     "@101 console setp \"Glimmering delta time\" 1000\n";
        const SDriverRun run = RunDemoDriver(
            "--renderer hardware --draw screenshots --frames " + std::to_string(shotFrame + 1) +
                InputScriptArguments(putOff ? "glimmer-off.txt" : "glimmer.txt", lines) + " --screenshot " +
                shot.string() + "@" + std::to_string(shotFrame),
            XDisplayPrefix() + " env LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0",
            putOff ? "glimmer-off-run" : "glimmer-run");
        if (run.m_Output.find("the hardware renderer needs a display") != std::string::npos)
            GTEST_SKIP() << run.m_Output;
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        const bool glimmered = run.m_Output.find(" is glimmering") != std::string::npos;
        EXPECT_EQ(glimmered, !putOff) << run.m_Output;
        for (const SGlimmered& candidate : kCandidates)
        {
            if (!putOff && run.m_Output.find(std::string("locationa.SceneA.") + candidate.m_Name +
                                             " is glimmering") != std::string::npos)
                chosen = &candidate;
        }
        shots.push_back(ReadDemoShot(shot));
        ASSERT_GT(shots.back().m_Width, 0) << run.m_Output;
    }
    ASSERT_NE(chosen, nullptr) << "the glimmer chose none of the hall's things the test knows";
    const SDemoShot& with = shots[0];
    const SDemoShot& without = shots[1];
    ASSERT_EQ(with.m_Width, without.m_Width);
    ASSERT_EQ(with.m_Height, without.m_Height);
    // The game's 1024 x 768 fills the picture's height.
    const double scale = with.m_Height / 768.0;
    const double left = (with.m_Width - 1024.0 * scale) / 2.0;
    const auto onChosen = [&](int32_t x, int32_t y)
    {
        const double gx = (x - left) / scale;
        const double gy = y / scale;
        return gx >= chosen->m_X - 40.0 && gx <= chosen->m_X + chosen->m_Width + 40.0 && gy >= chosen->m_Y - 40.0 &&
               gy <= chosen->m_Y + chosen->m_Height + 40.0;
    };
    size_t near = 0;
    size_t elsewhere = 0;
    for (int32_t y = 0; y < with.m_Height; ++y)
    {
        for (int32_t x = 0; x < with.m_Width; ++x)
        {
            if (std::abs(with.Brightness(x, y) - without.Brightness(x, y)) > 30)
                ++(onChosen(x, y) ? near : elsewhere);
        }
    }
    EXPECT_GT(near, 200u) << "the sparkle shows on " << chosen->m_Name;
    EXPECT_LT(elsewhere, near / 4) << "and the rest of the picture is the same";
}
} // namespace Tovra::Test
