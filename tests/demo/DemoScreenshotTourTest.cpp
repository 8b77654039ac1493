// The screenshot tour of the demo's chapters ("screenshots.script", started by "genscrns" from the main
// menu): the HUD's generator walks the hall, the library (where F13 lights the candle) and the harbour,
// takes a picture of each and ends the game by itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
std::filesystem::path ScreenshotsFolder(const std::string& userData)
{
    return std::filesystem::absolute(userData) / "Tovra" / "Tovra Demo" / "screenshots";
}

std::string TourConsole(const std::string& name, const std::string& lines)
{
    std::ofstream(name) << lines;
    return " --console " + name;
}

const std::vector<std::string> kTourInOrder = {
    "Starting screenshot generation...",
    "Found file screenshots.script. Parsing...",
    "Switching map by cheat: hall",
    "Entering map demo.Standard.LocationA",
    "Waiting 2 second/s",
    "Taking screenshot!",
    "Switching map by cheat: library",
    "Entering map demo.Standard.LocationB",
    "Waiting 1 second/s",
    // The key's actions run as it is pressed, before the press is logged.
    "the library candle is lit",
    "Virtually pressing key: F13",
    "Waiting 2 second/s",
    "Taking screenshot!",
    "Switching map by cheat: harbour",
    "Entering map demo.Standard.Harbour",
    "Waiting 2 second/s",
    "Taking screenshot!",
};
} // namespace

// On the null renderer, in frames of 0.1 s, the whole tour runs in order and the game ends by itself,
// without a frame count, logging no error on the way.
TEST(DemoScreenshotTour, TheTourWalksTheChaptersAndEndsTheGame)
{
    const SDriverRun run =
        RunDemoDriver("--dt 0.1" + TourConsole("tour-null.console", "genscrns \"screenshots.script\"\n"),
                      std::string(), "tour-null");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(FirstMissingInOrder(run.m_Output, kTourInOrder), "") << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "Taking screenshot!"), 3u) << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "Virtually pressing key: F13"), 1u) << run.m_Output;
    EXPECT_EQ(FirstErrorLine(run.m_Output), "") << run.m_Output;
}

// With the settings' switch on, the tour starts by itself when the HUD's generator first enters a location
// (the hall, after Play) and still ends the game when its script is done.
TEST(DemoScreenshotTour, TheSettingsSwitchStartsTheTourOnEnteringALocation)
{
    const SDriverRun run = RunDemoDriver(
        "--frames 4000 --set GenerateScreenshots=1" + StartNewGameArguments(), std::string(), "tour-switch");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const size_t entered = run.m_Output.find("Entering map demo.Standard.LocationA");
    ASSERT_NE(entered, std::string::npos) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Found file screenshots.script. Parsing...", entered), std::string::npos)
        << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "Starting screenshot generation..."), 1u)
        << "started once, not per location";
    EXPECT_EQ(CountOf(run.m_Output, "Taking screenshot!"), 3u) << run.m_Output;
    // The run ended with the tour, long before its frame limit (over a minute of game time).
    const size_t end = run.m_Output.find("Destroying Tovra core");
    ASSERT_NE(end, std::string::npos) << run.m_Output;
    const size_t stamp = run.m_Output.rfind("[", end);
    ASSERT_NE(stamp, std::string::npos);
    int minutes = -1;
    float seconds = -1.0f;
    ASSERT_EQ(std::sscanf(run.m_Output.c_str() + stamp, "[ %d:%f]", &minutes, &seconds), 2);
    EXPECT_LT(minutes * 60.0f + seconds, 40.0f) << run.m_Output.substr(stamp, 40);
    EXPECT_EQ(FirstErrorLine(run.m_Output), "") << run.m_Output;
}

// A script that is not there is named, and the game plays on as before; a name out of the content folders
// is not opened at all.
TEST(DemoScreenshotTour, AMissingOrEscapingScriptLeavesTheGameRunning)
{
    const SDriverRun run =
        RunDemoDriver("--frames 40" + TourConsole("tour-missing.console",
                                                  "genscrns \"nosuch.script\"\ngenscrns \"../tovra.nilo\"\n"
                                                  "genscrns \"/etc/hostname\"\n"
                                                  "map library\n"),
                      std::string(), "tour-missing");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Can't open nosuch.script for reading!"), std::string::npos) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Can't open ../tovra.nilo for reading!"), std::string::npos) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Can't open /etc/hostname for reading!"), std::string::npos) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("Parsing..."), std::string::npos) << run.m_Output;
    // Play goes on: the next command still switches the map.
    EXPECT_NE(run.m_Output.find("Entering map demo.Standard.LocationB"), std::string::npos) << run.m_Output;
}

// On the hardware renderer each snap saves the next frame in the player's screenshots folder: three
// pictures of the game's size, the library's with the candle lit, and the run still ends by itself.
TEST(DemoScreenshotTour, OnTheHardwareRendererEverySnapSavesAPicture)
{
    const std::string display = XDisplayPrefix();
    if (display.empty())
        GTEST_SKIP() << "no X display and no Xvfb";
    const std::string user = "tour-hardware";
    std::filesystem::remove_all(ScreenshotsFolder(user));
    const SDriverRun run = RunDemoDriver(
        "--renderer hardware --dt 0.1" +
            TourConsole("tour-hardware.console", "genscrns \"screenshots.script\"\n"),
        display + " env LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0", user);
    if (run.m_Output.find("the hardware renderer needs a display") != std::string::npos)
        GTEST_SKIP() << run.m_Output;
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Virtually pressing key: F13"), std::string::npos) << run.m_Output;
    const std::filesystem::path folder = ScreenshotsFolder(user);
    std::vector<std::uintmax_t> sizes;
    for (const char* name : {"Screenshot_0001.png", "Screenshot_0002.png", "Screenshot_0003.png"})
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(std::filesystem::exists(folder / name)) << run.m_Output;
        const std::pair<uint32_t, uint32_t> size = PngFileSize(folder / name);
        EXPECT_EQ(size.first, 1024u);
        EXPECT_EQ(size.second, 768u);
        sizes.push_back(std::filesystem::file_size(folder / name));
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "Screenshot_0004.png"));
    // Three places, three different pictures.
    EXPECT_NE(sizes[0], sizes[1]);
    EXPECT_NE(sizes[1], sizes[2]);
    EXPECT_EQ(FirstErrorLine(run.m_Output), "") << run.m_Output;
}
} // namespace Tovra::Test
