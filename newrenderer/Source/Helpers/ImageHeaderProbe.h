#pragma once
// Reads the pixel size of a picture file from its header alone (PNG, JPEG and BMP, the formats the image
// decoders read), and the physical size a PNG records in its pHYs chunk. Every field is bounded by the
// bytes given.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Tovra
{
struct SImageHeaderInfo
{
    uint32_t width = 0;
    uint32_t height = 0;
    // Pixels per unit from a PNG's pHYs chunk; 0 when the file records none.
    uint32_t pixelsPerUnitX = 0;
    uint32_t pixelsPerUnitY = 0;
};

// False with the reason in failure ("unknown image type", "invalid pHYs", ...).
bool ProbeImageHeader(const uint8_t* data, size_t size, SImageHeaderInfo& info, std::string& failure);
} // namespace Tovra
