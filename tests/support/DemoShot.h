#pragma once
// A screenshot of the headless driver, or a picture of the demo's art, read back as RGBA rows, for the tests
// that measure screenshots.

#include <png.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace Tovra::Test
{
struct SDemoShot
{
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    std::vector<uint8_t> m_Rgba;

    // Red, green and blue.
    std::array<int, 3> At(int32_t x, int32_t y) const
    {
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)) * 4;
        return {m_Rgba[at], m_Rgba[at + 1], m_Rgba[at + 2]};
    }
    // How opaque the pixel is, 0 to 255.
    int Alpha(int32_t x, int32_t y) const
    {
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)) * 4;
        return m_Rgba[at + 3];
    }
    // Red, green and blue summed.
    int Brightness(int32_t x, int32_t y) const
    {
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)) * 4;
        return m_Rgba[at] + m_Rgba[at + 1] + m_Rgba[at + 2];
    }
    // The mean brightness over the rectangle.
    double MeanBrightness(int32_t left, int32_t top, int32_t right, int32_t bottom) const
    {
        double sum = 0.0;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x)
                sum += Brightness(x, y);
        return sum / ((right - left) * (bottom - top));
    }
};

// Empty (no width) when the file is not a readable PNG.
inline SDemoShot ReadDemoShot(const std::filesystem::path& path)
{
    SDemoShot shot;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return shot;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return shot;
    shot.m_Width = static_cast<int32_t>(image.width);
    shot.m_Height = static_cast<int32_t>(image.height);
    shot.m_Rgba = std::move(pixels);
    return shot;
}
} // namespace Tovra::Test
