#pragma once
// A decoded picture in main memory, as the core image loaders give it to the cursor, the hit-map builders and
// the wallpaper code.

#include <cstdint>
#include <string>
#include <vector>

namespace Tovra
{
struct SImageHeader
{
    virtual ~SImageHeader() = default;

    int32_t width = 0;
    int32_t height = 0;
    // Bytes of pixel data.
    int32_t size = 0;
    // Bytes a pixel: 3 (red, green, blue) or 4 (alpha, red, green, blue).
    int32_t bpp = 0;
    // The source encoding: "PNG", "JPEG", "DXT1", ... or, for BMP, the file's compression name.
    std::string format;
    int32_t levels = 0;
    // Not set by the loaders; carried along from one picture to the next by whoever makes pictures from
    // others.
    float userValue = 0.0f;
};

struct SImageData : SImageHeader
{
    // Rows from the top, without padding.
    std::vector<uint8_t> pixels;
};
} // namespace Tovra
