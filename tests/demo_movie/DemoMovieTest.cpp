// The demo's movie end to end: the library (location B) holds a panel whose texture is a short VP8 movie the
// build encodes from drawn frames and packs with the game: a clock face whose hand turns once in sixteen
// frames at eight a second, keeping to the right half of the face in the first eight and to the left half
// in the last eight; looped and started when the location is entered. The player walks into the library as
// the demo's playthrough does. On the null renderer the log shows the movie opened, started and running
// round; under an X display the hardware renderer's screenshots over one turn of the movie show the hand on
// both sides inside the panel's rectangle, and the library's painted wall round it.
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
constexpr const char* kMovieOpened = "Renderer: Movie demo_movie.webm opened: 128x96";
constexpr const char* kMovieStarted = "Renderer: Animation demo_movie.webm started looped";
constexpr const char* kMovieLooped = "Renderer: Animation demo_movie.webm looped";

// The walk into the library, and the frame its mark names (the player has just come in).
std::string WalkIn()
{
    return Tovra::Test::PlaythroughToInOneRun("Library");
}

int InTheLibrary()
{
    return Tovra::Test::FramesOf(WalkIn()).m_Places.back().second;
}

// The arguments of a run that walks into the library and stays there for the frames.
std::string WalkInAndStay(const std::string& name, int frames)
{
    return "--frames " + std::to_string(InTheLibrary() + frames) +
           Tovra::Test::InputScriptArguments(name + ".input", WalkIn());
}

TEST(DemoMovie, LocationBOpensItsMovieWhenTheGameGoesThere)
{
    // Five seconds in the library: the movie's two-second turn comes round twice.
    const SRunResult run = RunDemo(WalkInAndStay("walk-in", 300), "null-run");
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
    const SRunResult first =
        Tovra::Test::RunDemoDriver(WalkInAndStay("walk-in-first", 100), std::string(), "movie-continue", false);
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

// Screenshots every ten frames over more than one turn of the movie (120 frames at 60 a second), from the
// frame the player has come into the library on.
constexpr int kShotStep = 10;
constexpr int kShotCount = 14;

// The clock's middle on the screen: the panel spans 256 x 192 from its position (384, 288), twice the movie's
// size, and the face is centred in it.
constexpr int kClockX = 512;
constexpr int kClockY = 384;

// The dark pixels of the hand on each side of the face, between the red middle and the ticks round the rim.
struct SHandSides
{
    int m_Right = 0;
    int m_Left = 0;
};

TEST(DemoMovie, ScreenshotsShowTheMovieRunningInsideThePanel)
{
    const std::string prefix = DisplayPrefix();
    if (prefix.empty())
        GTEST_SKIP() << "no X display and no xvfb-run";
    std::string arguments = WalkInAndStay("walk-in-hardware", kShotCount * kShotStep) + " --renderer hardware --draw screenshots";
    std::vector<std::filesystem::path> shots;
    for (int i = 0; i < kShotCount; ++i)
    {
        const int frame = InTheLibrary() + i * kShotStep;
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

    int32_t artWidth = 0;
    int32_t artHeight = 0;
    const std::vector<uint32_t> art =
        ReadPng(Tovra::Test::DemoArtFolder() / "locationb_background.png", artWidth, artHeight);
    ASSERT_EQ(artWidth, 1024);
    int rightShots = 0;
    int leftShots = 0;
    bool leftAfterRight = false;
    for (const std::filesystem::path& shot : shots)
    {
        SCOPED_TRACE(shot.filename().string());
        int32_t width = 0;
        int32_t height = 0;
        const std::vector<uint32_t> pixels = ReadPng(shot, width, height);
        ASSERT_FALSE(pixels.empty()) << shot;
        ASSERT_EQ(width, 1024);
        ASSERT_EQ(height, 768);
        const auto pixel = [&](const std::vector<uint32_t>& picture, int x, int y)
        { return picture[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; };
        const auto brightness = [](uint32_t value)
        { return static_cast<int>(((value >> 16) & 0xFF) + ((value >> 8) & 0xFF) + (value & 0xFF)); };
        SHandSides hand;
        int face = 0;
        for (int y = kClockY - 50; y <= kClockY + 50; y += 2)
        {
            for (int x = kClockX - 50; x <= kClockX + 50; x += 2)
            {
                const int dx = x - kClockX;
                const int dy = y - kClockY;
                const int distance = dx * dx + dy * dy;
                if (distance < 20 * 20 || distance > 50 * 50 || (dx > -8 && dx < 8))
                    continue;
                const int value = brightness(pixel(pixels, x, y));
                face += value > 550 ? 1 : 0;
                if (value < 200)
                    (dx > 0 ? hand.m_Right : hand.m_Left) += 1;
            }
        }
        // The cream face fills the ring but for the hand, which shows on one side only.
        EXPECT_GT(face, 600) << "the clock's face";
        EXPECT_TRUE((hand.m_Right > 0) != (hand.m_Left > 0)) << hand.m_Right << " right, " << hand.m_Left << " left";
        // Round the panel the library's wall shows as painted: nothing of the movie leaks out.
        for (const auto& point : {std::array<int, 2>{379, 384}, std::array<int, 2>{645, 384},
                                  std::array<int, 2>{512, 283}, std::array<int, 2>{512, 485}})
            EXPECT_NEAR(brightness(pixel(pixels, point[0], point[1])), brightness(pixel(art, point[0], point[1])), 12)
                << point[0] << "," << point[1];
        rightShots += hand.m_Right > 0 && hand.m_Left == 0 ? 1 : 0;
        leftShots += hand.m_Left > 0 && hand.m_Right == 0 ? 1 : 0;
        leftAfterRight = leftAfterRight || (hand.m_Left > 0 && rightShots > 0);
    }
    // Over a whole turn both halves of the movie show, the left after the right.
    EXPECT_GE(rightShots, 3);
    EXPECT_GE(leftShots, 3);
    EXPECT_TRUE(leftAfterRight);
}
} // namespace
