// Composing a cursor frame: any picture size, byte count, rectangle and tint either gives a frame whose
// pixels all came from inside the picture, or is refused.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/Source/Cursor/ICursorImpl.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
float FuzzFloat(const uint8_t* data)
{
    float value = 0.0f;
    std::memcpy(&value, data, sizeof(value));
    return value;
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    // Width and height (one byte each), bytes a pixel, then rectangle and tint as floats, then pixels.
    auto seed = [](uint8_t width, uint8_t height, uint8_t bpp, std::vector<float> floats)
    {
        std::string bytes{static_cast<char>(width), static_cast<char>(height), static_cast<char>(bpp)};
        for (float value : floats)
            bytes.append(reinterpret_cast<const char*>(&value), sizeof(value));
        bytes.append(static_cast<size_t>(width) * height * bpp, '\x7f');
        return bytes;
    };
    return {seed(4, 4, 4, {0, 0, 1, 1, 1, 1, 1, 1}), seed(8, 2, 3, {0.25f, 0, 0.75f, 1, 1, 0.5f, 1, 0.5f}),
            seed(3, 5, 4, {-1, -1, 2, 2, 2, -1, 0.3f, 7}), seed(2, 2, 2, {0, 0, 1, 1, 1, 1, 1, 1})};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t kHeader = 3 + 8 * sizeof(float);
    if (size < kHeader || size > Fuzz::kMaxInputSize)
        return 0;
    SImageData image;
    image.width = data[0];
    image.height = data[1];
    image.bpp = data[2];
    float values[8];
    for (int i = 0; i < 8; ++i)
        values[i] = FuzzFloat(data + 3 + i * sizeof(float));
    image.pixels.assign(data + kHeader, data + size);
    SCursorFrame frame;
    const color tint{values[4], values[5], values[6], values[7]};
    if (!ComposeCursorFrame(image, values[0], values[1], values[2], values[3], tint, frame))
        return 0;
    if (frame.width <= 0 || frame.height <= 0 || frame.width > image.width || frame.height > image.height)
        Fuzz::Fail("a frame larger than its picture");
    if (frame.pixels.size() != static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height))
        Fuzz::Fail("a frame whose pixel count is not its size");
    return 0;
}
