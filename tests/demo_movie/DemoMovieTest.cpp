// The demo's movie end to end: location B holds a panel whose texture is a short VP8 movie packed with the
// game, four orange (#FF8000) frames then four blue (#0080FF) ones at eight a second, looped and started
// when the location is entered. The headless driver plays the demo into that location. On the null
// renderer the log shows the movie opened, started and running round; under an X display the hardware
// renderer's screenshots over one turn of the movie show both colours inside the panel's rectangle.
#include <gtest/gtest.h>

#include "tests/support/DemoDriver.h"

#include <png.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace
{
using SRunResult = Tovra::Test::SDriverRun;
using Tovra::Test::CountOf;

// The driver on the packed demo, with a fresh user-data folder; prefix goes before the command (environment
// settings, a display wrapper).
SRunResult RunDemo(const std::string& arguments, const std::string& userData, const std::string& prefix = "")
{
    return Tovra::Test::RunDemoDriver(arguments, prefix, userData);
}

constexpr const char* kEnteringA = "Entering map demo.Standard.LocationA";
constexpr const char* kEnteringB = "Entering map demo.Standard.LocationB";
constexpr const char* kMovieOpened = "Renderer: Movie demo_movie.webm opened: 64x48";
constexpr const char* kMovieStarted = "Renderer: Animation demo_movie.webm started looped";
constexpr const char* kMovieLooped = "Renderer: Animation demo_movie.webm looped";

// Frames enough for the demo to go from its menu through location A into B and stay there a while (the
// movie starts near frame 128).
constexpr const char* kFrames = "--frames 480";

TEST(DemoMovie, LocationBOpensItsMovieWhenTheGameGoesThere)
{
    const SRunResult run = RunDemo(kFrames + Tovra::Test::StartNewGameArguments(), "null-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const size_t enteredA = run.m_Output.find(kEnteringA);
    ASSERT_NE(enteredA, std::string::npos) << run.m_Output;
    ASSERT_NE(run.m_Output.find(kEnteringB), std::string::npos) << run.m_Output;
    const size_t opened = run.m_Output.find(kMovieOpened);
    ASSERT_NE(opened, std::string::npos) << run.m_Output;
    // Neither the menu nor location A opens it (B loads while the game switches to it), and it opens once.
    EXPECT_GT(opened, enteredA);
    EXPECT_EQ(CountOf(run.m_Output, kMovieOpened), 1u) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("CWebmDecoder error"), std::string::npos) << run.m_Output;

    // The panel starts it on entering B, once, and it runs round and round until the run ends.
    const size_t started = run.m_Output.find(kMovieStarted);
    ASSERT_NE(started, std::string::npos) << run.m_Output;
    EXPECT_GT(started, run.m_Output.find(kEnteringB));
    EXPECT_EQ(CountOf(run.m_Output, kMovieStarted), 1u) << run.m_Output;
    EXPECT_GE(CountOf(run.m_Output, kMovieLooped), 2u) << run.m_Output;
    EXPECT_GT(run.m_Output.find(kMovieLooped), started);
    EXPECT_EQ(run.m_Output.find("Renderer: Animation demo_movie.webm ended"), std::string::npos);
}

// Closing the game in B saves the movie where it stands; continuing finds it playing on from that frame, not
// from its start.
TEST(DemoMovie, ContinuingInBFindsTheMoviePlayingOnFromItsSavedFrame)
{
    std::filesystem::remove_all("movie-continue");
    // The same player's folder for both runs: the second continues the first's game.
    const SRunResult first = Tovra::Test::RunDemoDriver("--frames 500" + Tovra::Test::StartNewGameArguments(),
                                                        std::string(), "movie-continue", false);
    ASSERT_EQ(first.m_ExitCode, 0) << first.m_Output;
    ASSERT_NE(first.m_Output.find(kEnteringB), std::string::npos) << first.m_Output;
    EXPECT_EQ(first.m_Output.find("animation resumes"), std::string::npos) << "a first visit starts afresh";

    const SRunResult second = Tovra::Test::RunDemoDriver("--frames 300" + Tovra::Test::StartNewGameArguments(),
                                                         std::string(), "movie-continue", false);
    ASSERT_EQ(second.m_ExitCode, 0) << second.m_Output;
    EXPECT_EQ(second.m_Output.find(kEnteringA), std::string::npos) << "continued in B" << second.m_Output;
    const std::string resumes = "MoviePanel: animation resumes at frame ";
    const size_t resumed = second.m_Output.find(resumes);
    ASSERT_NE(resumed, std::string::npos) << second.m_Output;
    const int frame = std::atoi(second.m_Output.c_str() + resumed + resumes.size());
    EXPECT_GT(frame, 0) << "not from the start";
    EXPECT_EQ(CountOf(second.m_Output, kMovieStarted), 1u) << "started once, by the restored state";
    const size_t looped = second.m_Output.find(kMovieLooped, resumed);
    EXPECT_NE(looped, std::string::npos) << "it plays on" << second.m_Output;
}

// The pixels of a PNG file as 32-bit words, memory order B, G, R, A; empty when it cannot be read.
std::vector<uint32_t> ReadPng(const std::filesystem::path& path, int32_t& width, int32_t& height)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.format = PNG_FORMAT_BGRA;
    width = static_cast<int32_t>(image.width);
    height = static_cast<int32_t>(image.height);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), width * 4, nullptr))
        return {};
    return pixels;
}

// The hardware renderer needs an X display: the one given, else a virtual one of its own.
std::string DisplayPrefix()
{
    const std::string common = "SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0 ";
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        return common;
    if (std::system("command -v xvfb-run >/dev/null 2>&1") == 0)
        // A screen the game's size: a new player starts in full screen, which then draws at 1024 x 768 too.
        return common + "xvfb-run -a -s '-screen 0 1024x768x24' ";
    return {};
}

enum class EPanelColour
{
    Orange,
    Blue,
    Other,
};

const char* ColourName(EPanelColour colour)
{
    return colour == EPanelColour::Orange ? "orange" : colour == EPanelColour::Blue ? "blue" : "other";
}

// Screenshots every few frames over more than one turn of the movie (about 53 frames at 60 a second), late
// enough that location B has been entered and the movie started.
constexpr int kFirstShot = 396;
constexpr int kShotStep = 6;
constexpr int kShotCount = 12;

TEST(DemoMovie, ScreenshotsShowTheMovieRunningInsideThePanel)
{
    const std::string prefix = DisplayPrefix();
    if (prefix.empty())
        GTEST_SKIP() << "no X display and no xvfb-run";
    std::string arguments = std::string(kFrames) + Tovra::Test::StartNewGameArguments() + " --renderer hardware";
    std::vector<std::filesystem::path> shots;
    for (int i = 0; i < kShotCount; ++i)
    {
        const int frame = kFirstShot + i * kShotStep;
        shots.push_back(std::filesystem::absolute("movie" + std::to_string(frame) + ".png"));
        std::filesystem::remove(shots.back());
        arguments += " --screenshot " + shots.back().string() + "@" + std::to_string(frame);
    }
    const SRunResult run = RunDemo(arguments, "gl-run", prefix);
    if (run.m_Output.find("Renderer: Direct3D 9 Info:") == std::string::npos)
        GTEST_SKIP() << "the engine made no hardware renderer\n" << run.m_Output;
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find(kMovieOpened), std::string::npos) << run.m_Output;
    ASSERT_NE(run.m_Output.find(kMovieStarted), std::string::npos) << run.m_Output;

    // The panel spans 256 x 192 from its position (384, 288) in the 1024 x 768 game.
    const struct
    {
        int x, y;
        bool inside;
    } points[] = {
        {386, 290, true},  {637, 290, true},  {386, 477, true},  {637, 477, true},  {512, 384, true},
        {381, 290, false}, {642, 477, false}, {512, 285, false}, {512, 482, false},
    };
    int orangeShots = 0;
    int blueShots = 0;
    bool blueAfterOrange = false;
    for (const std::filesystem::path& shot : shots)
    {
        SCOPED_TRACE(shot.filename().string());
        int32_t width = 0;
        int32_t height = 0;
        const std::vector<uint32_t> pixels = ReadPng(shot, width, height);
        ASSERT_FALSE(pixels.empty()) << shot;
        ASSERT_EQ(width, 1024);
        ASSERT_EQ(height, 768);
        const auto colourAt = [&](int x, int y)
        {
            const uint32_t pixel =
                pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            const int red = (pixel >> 16) & 0xFF;
            const int green = (pixel >> 8) & 0xFF;
            const int blue = pixel & 0xFF;
            // VP8 moves colours a little.
            if (red > 220 && green > 100 && green < 160 && blue < 40)
                return EPanelColour::Orange;
            if (red < 40 && green > 100 && green < 160 && blue > 220)
                return EPanelColour::Blue;
            return EPanelColour::Other;
        };
        // One frame of the movie fills the whole panel, and nothing of it shows outside.
        const EPanelColour shown = colourAt(512, 384);
        EXPECT_NE(shown, EPanelColour::Other);
        for (const auto& point : points)
        {
            if (point.inside)
                EXPECT_EQ(colourAt(point.x, point.y), shown)
                    << point.x << "," << point.y << " " << ColourName(shown);
            else
                EXPECT_EQ(colourAt(point.x, point.y), EPanelColour::Other) << point.x << "," << point.y;
        }
        orangeShots += shown == EPanelColour::Orange ? 1 : 0;
        blueShots += shown == EPanelColour::Blue ? 1 : 0;
        blueAfterOrange = blueAfterOrange || (shown == EPanelColour::Blue && orangeShots > 0);
    }
    // Over a whole turn both halves of the movie show, the blue ones after orange ones.
    EXPECT_GE(orangeShots, 2);
    EXPECT_GE(blueShots, 2);
    EXPECT_TRUE(blueAfterOrange);
}
} // namespace
