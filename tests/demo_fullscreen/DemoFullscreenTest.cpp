// Full screen reaches the window: the player's "Fullscreen" setting at start and the host's switch during
// play change the size the hardware renderer draws at, on a 1280 x 1024 Xvfb screen, and the pointer lands
// where the picture is drawn, with aspect correction (black bars) and without (stretched).
#include <gtest/gtest.h>
#include <png.h>

#include "tests/support/DemoDriver.h"
#include "tests/support/PrivateDisplay.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Tovra::Test::PngFileSize;
using Tovra::Test::SDriverRun;
} // namespace

TEST(DemoFullscreen, TheProfilesSettingAndTheHostSwitchChangeTheDrawnSize)
{
    if (!Tovra::Test::CanStartOwnScreen())
        GTEST_SKIP() << "no Xvfb";
    struct SCase
    {
        const char* m_Setting;
        std::pair<uint32_t, uint32_t> m_AtStart;
        std::pair<uint32_t, uint32_t> m_AfterSwitch;
    };
    const std::pair<uint32_t, uint32_t> window = {1024, 768};
    const std::pair<uint32_t, uint32_t> screen = {1280, 1024};
    const SCase cases[] = {{"0", window, screen}, {"1", screen, window}};
    for (const SCase& row : cases)
    {
        const std::filesystem::path user = std::filesystem::absolute(std::string("fullscreen-") + row.m_Setting);
        std::filesystem::remove_all(user);
        const std::filesystem::path profile = user / "Tovra" / "Tovra Demo" / "CE" / "profile";
        std::filesystem::create_directories(profile);
        std::ofstream(profile / "GlobalProfile.prf")
            << "<root>\n\t<Fullscreen>" << row.m_Setting << "</Fullscreen>\n</root>\n";
        const std::filesystem::path before = user / "before.png";
        const std::filesystem::path after = user / "after.png";
        // The switch asked for after frame 3 is made in frame 4.
        const SDriverRun run = Tovra::Test::RunDemoDriver(
            "--renderer hardware --draw screenshots --frames 6 --toggle-fullscreen 3 --screenshot " + before.string() +
                "@2 --screenshot " + after.string() + "@5",
            "xvfb-run -a -s '-screen 0 1280x1024x24' env LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 "
            "ASAN_OPTIONS=detect_leaks=0",
            user.string(), false);
        if (run.m_Output.find("the hardware renderer needs a display") != std::string::npos)
            GTEST_SKIP() << run.m_Output;
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        EXPECT_EQ(PngFileSize(before), row.m_AtStart) << "Fullscreen " << row.m_Setting << "\n" << run.m_Output;
        EXPECT_EQ(PngFileSize(after), row.m_AfterSwitch) << "Fullscreen " << row.m_Setting << "\n" << run.m_Output;
        // The new state is the player's: the close saves it.
        std::ifstream saved(profile / "GlobalProfile.prf");
        const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
        const std::string expected = std::string("<Fullscreen>") + (row.m_Setting[0] == '0' ? "1" : "0");
        EXPECT_NE(text.find(expected), std::string::npos) << text;
        std::filesystem::remove_all(user);
    }
}

namespace
{
// The RGB of one pixel of a PNG file; all -1 when the file is not readable or the pixel lies outside.
std::vector<int> PngPixel(const std::filesystem::path& file, uint32_t x, uint32_t y)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return {-1, -1, -1};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) || x >= image.width ||
        y >= image.height)
        return {-1, -1, -1};
    const size_t at = (static_cast<size_t>(y) * image.width + x) * 3;
    return {pixels[at], pixels[at + 1], pixels[at + 2]};
}
} // namespace

// In full screen on a 1280 x 1024 screen the 1024 x 768 game is drawn 1280 x 960 between two 32-pixel bars
// with aspect correction, and stretched over the whole screen without it: window pixels reach the game at
// the position drawn there, and a pointer on a bar stays at the game's edge. The profile chooses only when
// the host's aspect option, which the demo's settings set, is turned off.
TEST(DemoFullscreen, ThePointerLandsWhereTheGameIsDrawnWithAndWithoutBlackBars)
{
    if (!Tovra::Test::CanStartOwnScreen())
        GTEST_SKIP() << "no Xvfb";
    struct SCase
    {
        const char* m_Aspect;
        // Where the window pixels (640, 512), (1000, 800) and (640, 10) land in the game.
        const char* m_Centre;
        const char* m_Lower;
        const char* m_Top;
        bool m_BarsDrawn;
    };
    const SCase cases[] = {{"1", "512:384", "800:614.4", "512:0", true}, {"0", "512:384", "800:600", "512:7.5", false}};
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(std::string("Aspect_correction ") + row.m_Aspect);
        const std::filesystem::path user = std::filesystem::absolute(std::string("pointer-") + row.m_Aspect);
        std::filesystem::remove_all(user);
        const std::filesystem::path profile = user / "Tovra" / "Tovra Demo" / "CE" / "profile";
        std::filesystem::create_directories(profile);
        std::ofstream(profile / "GlobalProfile.prf") << "<root>\n\t<Fullscreen>1</Fullscreen>\n\t<Aspect_correction>"
                                                     << row.m_Aspect << "</Aspect_correction>\n</root>\n";
        const std::filesystem::path input = user / "input.txt";
        std::ofstream(input) << "positions window\n@61 mouse_move 640 512\n@62 mouse_move 1000 800\n"
                                "@63 mouse_move 640 10\n@64 mouse_move 640 512\n";
        const std::filesystem::path shot = user / "shot.png";
        const SDriverRun run = Tovra::Test::RunDemoDriver(
            "--renderer hardware --draw screenshots --set KEEP_ASPECT=0 --frames 64 --input " + input.string() + " --screenshot " +
                shot.string() + "@60",
            "xvfb-run -a -s '-screen 0 1280x1024x24' env LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 "
            "ASAN_OPTIONS=detect_leaks=0",
            user.string(), false);
        if (run.m_Output.find("the hardware renderer needs a display") != std::string::npos)
            GTEST_SKIP() << run.m_Output;
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        const auto pointer = [&run](int frame, const char* at)
        {
            const std::string line =
                "Input script: 1 events before frame " + std::to_string(frame) + ", pointer at " + at;
            return run.m_Output.find(line) != std::string::npos;
        };
        EXPECT_TRUE(pointer(61, row.m_Centre)) << run.m_Output;
        EXPECT_TRUE(pointer(62, row.m_Lower)) << run.m_Output;
        EXPECT_TRUE(pointer(63, row.m_Top)) << run.m_Output;
        ASSERT_EQ(PngFileSize(shot), (std::pair<uint32_t, uint32_t>{1280, 1024})) << run.m_Output;
        // The picture agrees with the mapping: a bar at the top only where the mapping puts the game's top
        // 32 pixels down.
        const std::vector<int> top = PngPixel(shot, 640, 10);
        const bool black = top == std::vector<int>{0, 0, 0};
        EXPECT_EQ(black, row.m_BarsDrawn) << top[0] << "," << top[1] << "," << top[2];
        std::filesystem::remove_all(user);
    }
}
