// The hall's hidden key under Xvfb: the player clicks "Play" and then the lever, whose list fades the key in
// on the floor; once the fade is over the key's light card stands out from the wooden floor it hid on.

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/DemoDriver.h"
#include "tests/support/TestSupport.h"

namespace Tovra::Test
{
namespace
{
struct SHallShot
{
    int32_t m_Width = 0;
    std::vector<uint8_t> m_Rgba;

    // The mean of red + green + blue over the rectangle.
    double MeanBrightness(int32_t left, int32_t top, int32_t right, int32_t bottom) const
    {
        double sum = 0.0;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x)
            {
                const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)) * 4;
                sum += m_Rgba[at] + m_Rgba[at + 1] + m_Rgba[at + 2];
            }
        return sum / ((right - left) * (bottom - top));
    }
};

SHallShot ReadHallShot(const std::filesystem::path& path)
{
    SHallShot shot;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return shot;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return shot;
    shot.m_Width = static_cast<int32_t>(image.width);
    shot.m_Rgba = std::move(pixels);
    return shot;
}
} // namespace

TEST(DemoHallScreen, PullingTheLeverRevealsTheKey)
{
    if (XDisplayPrefix().empty())
        GTEST_SKIP() << "no X display and no Xvfb";
    CScratchFolder folder("demo-hall");
    const std::filesystem::path shot = folder.Path() / "hall.png";
    const std::string clicks = StartNewGameLines() + ClickLines(280, 450, 60 + kNewGameFrames);
    std::ofstream(folder.Path() / "hall.txt") << clicks;
    const SDriverRun run = RunDemoDriver(
        "--renderer hardware --frames " + std::to_string(101 + kNewGameFrames) + " --input " +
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
    // The key's card (locationa.xml: 60 x 80 at 600, 560) against the floor to its left.
    EXPECT_GT(hall.MeanBrightness(605, 565, 655, 635), hall.MeanBrightness(535, 565, 585, 635) + 150);
}
} // namespace Tovra::Test
