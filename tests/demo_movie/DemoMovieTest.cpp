// The demo's movie end to end: location B holds a panel whose texture is a short VP8 movie packed with the
// game; the headless driver plays the demo into that location, where the panel's image opens the movie and
// shows its first frame, orange (#FF8000). On the null renderer the log shows the movie opened; under an X
// display the hardware renderer's screenshot shows its colour inside the panel's rectangle.
#include <gtest/gtest.h>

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
struct SRunResult
{
    int m_ExitCode = -1;
    std::string m_Output;
};

std::filesystem::path BuildFolder()
{
    const char* folder = std::getenv("TOVRA_BUILD_DIR");
    return folder ? std::filesystem::path(folder) : std::filesystem::current_path();
}

// The driver on the packed demo, with a fresh user-data folder; prefix goes before the command (environment
// settings, a display wrapper).
SRunResult RunDemo(const std::string& arguments, const std::string& userData, const std::string& prefix = "")
{
    std::filesystem::remove_all(userData);
    const std::filesystem::path build = BuildFolder();
    const std::string command = "XDG_DATA_HOME=" + std::filesystem::absolute(userData).string() + " " +
                                prefix + (build / "tools" / "tovra-run").string() + " --root " +
                                (build / "host" / "Game").string() +
                                " --set STARTUP_PROJECT=demo.niloproject " + arguments + " 2>&1";
    SRunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer{};
    while (size_t count = fread(buffer.data(), 1, buffer.size(), pipe))
        result.m_Output.append(buffer.data(), count);
    const int status = pclose(pipe);
    result.m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

size_t CountOf(const std::string& output, const std::string& text)
{
    size_t count = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
        ++count;
    return count;
}

constexpr const char* kEnteringA = "Entering map demo.Standard.LocationA";
constexpr const char* kEnteringB = "Entering map demo.Standard.LocationB";
constexpr const char* kMovieOpened = "Renderer: Movie demo_movie.webm opened: 64x48";

// Frames enough for the demo to go from its menu through location A into B and stay there a while.
constexpr const char* kFrames = "--frames 420";

TEST(DemoMovie, LocationBOpensItsMovieWhenTheGameGoesThere)
{
    const SRunResult run = RunDemo(kFrames, "null-run");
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
        return common + "xvfb-run -a -s '-screen 0 1280x1024x24' ";
    return {};
}

TEST(DemoMovie, ScreenshotShowsTheMovieInsideThePanel)
{
    const std::string prefix = DisplayPrefix();
    if (prefix.empty())
        GTEST_SKIP() << "no X display and no xvfb-run";
    const std::filesystem::path shot = std::filesystem::absolute("movie.png");
    std::filesystem::remove(shot);
    const SRunResult run = RunDemo(
        std::string(kFrames) + " --renderer hardware --screenshot " + shot.string(), "gl-run", prefix);
    if (run.m_Output.find("Renderer: Direct3D 9 Info:") == std::string::npos)
        GTEST_SKIP() << "the engine made no hardware renderer\n" << run.m_Output;
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find(kMovieOpened), std::string::npos) << run.m_Output;
    int32_t width = 0;
    int32_t height = 0;
    const std::vector<uint32_t> pixels = ReadPng(shot, width, height);
    ASSERT_FALSE(pixels.empty()) << shot;
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 768);
    const auto orange = [&](int x, int y)
    {
        const uint32_t pixel =
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        const int red = (pixel >> 16) & 0xFF;
        const int green = (pixel >> 8) & 0xFF;
        const int blue = pixel & 0xFF;
        // VP8 moves colours a little.
        return red > 220 && green > 100 && green < 160 && blue < 40;
    };
    // The panel spans 256 x 192 from its position (384, 288) in the 1024 x 768 game.
    const struct
    {
        int x, y;
        bool inside;
    } points[] = {
        {386, 290, true},  {637, 290, true},  {386, 477, true},  {637, 477, true},  {512, 384, true},
        {381, 290, false}, {642, 477, false}, {512, 285, false}, {512, 482, false},
    };
    for (const auto& point : points)
        EXPECT_EQ(orange(point.x, point.y), point.inside) << point.x << "," << point.y;
}
} // namespace
