// The hitmap's BMP reader: any bytes load or are refused with a message, never read past the input, and a
// loaded mask answers hit tests and set-pixel queries consistently.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Source/Objects/CHitmapImage.h"
#include "platform/Source/IO/IStreamReader.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
// Appends the low byte first whatever the host's byte order, so 0x4D42 comes out as the bytes 42
// 4D, the "BM" a BMP starts with.
void Put16(std::string& out, uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void Put32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 1-bit BMP of the given size with a diagonal line, with or without a palette, bottom-up or top-down.
std::string MakeBmp(int32_t width, int32_t height, bool palette, bool topDown, bool whiteFirst)
{
    // Rows are padded to whole 32-bit words: a width of 10 gives 4 bytes, 33 gives 8 and 64 gives
    // exactly 8.
    const uint32_t stride = (static_cast<uint32_t>(width) + 31) / 32 * 4;
    // The pixels follow a 14-byte file header and a 40-byte info header, 54 in all; a palette adds
    // two 4-byte entries, making 62.
    const uint32_t offset = palette ? 62 : 54;
    std::string out;
    Put16(out, 0x4D42);
    Put32(out, offset + stride * static_cast<uint32_t>(height));
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    // A negative height marks the rows as stored top-down. The loop below writes them in the same
    // order either way, so only this sign decides which way up the diagonal is.
    Put32(out, static_cast<uint32_t>(topDown ? -height : height));
    Put16(out, 1);
    Put16(out, 1);
    for (int i = 0; i < 6; ++i)
        Put32(out, 0);
    if (palette)
    {
        Put32(out, whiteFirst ? 0x00FFFFFFu : 0u);
        Put32(out, whiteFirst ? 0u : 0x00FFFFFFu);
    }
    for (int32_t y = 0; y < height; ++y)
    {
        std::string row(stride, '\0');
        // The remainder keeps the pixel inside the row when the image is taller than it is wide.
        // The leftmost pixel is the highest bit of its byte, so x = 4 sets 0x08 in byte 0.
        const int32_t x = y % width;
        row[static_cast<size_t>(x / 8)] = static_cast<char>(0x80 >> (x % 8));
        out += row;
    }
    return out;
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    // The widths cover a padded row, one pixel past a 32-bit word, an exact fit and the smallest
    // image.
    return {MakeBmp(10, 3, true, false, false), MakeBmp(33, 5, true, true, true),
            MakeBmp(64, 2, false, false, false), MakeBmp(1, 1, true, false, false)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    std::shared_ptr<IStreamReader> reader = Fuzz::ReaderOn(data, size);
    std::string error;
    CHitmapImage hitmap(*reader, &error);
    if (!hitmap.IsValid())
    {
        TV_FUZZ_CHECK(!error.empty(), "a refused file gave no message");
        TV_FUZZ_CHECK(!hitmap.IsHit(0.5f, 0.5f), "a refused hitmap answered a hit");
        TV_FUZZ_CHECK(hitmap.GetSetPixelCount() == 0, "a refused hitmap counted pixels");
        return 0;
    }
    TV_FUZZ_CHECK(hitmap.GetWidth() > 0 && hitmap.GetHeight() > 0, "a loaded hitmap has no pixels");
    // Both factors are widened before multiplying, so large dimensions cannot wrap round to a
    // small product and pass.
    TV_FUZZ_CHECK(static_cast<uint64_t>(hitmap.GetStride()) * static_cast<uint64_t>(hitmap.GetHeight()) <=
                      size,
                  "the mask is larger than the file it came from");
    const uint32_t count = hitmap.GetSetPixelCount();
    uint64_t counted = 0;
    for (int32_t y = 0; y < hitmap.GetHeight(); ++y)
    {
        for (int32_t x = 0; x < hitmap.GetWidth(); ++x)
            counted += hitmap.GetPixel(x, y) ? 1 : 0;
    }
    TV_FUZZ_CHECK(counted == count, "the running count differs from the pixels set");
    // First, middle and last index: a count of 5 tries 0, 2 and 4. With a count of 0 all three are
    // 0, and each must be reported as not found.
    for (uint32_t n : {0u, count / 2, count > 0 ? count - 1 : 0u})
    {
        int32_t x = -1;
        int32_t y = -1;
        const bool found = hitmap.GetNthSetPixel(n, x, y);
        TV_FUZZ_CHECK(found == (n < count), "the n-th set pixel was missed or invented");
        if (found)
            TV_FUZZ_CHECK(hitmap.GetPixel(x, y), "the n-th set pixel is not set");
    }
    int32_t x = 0;
    int32_t y = 0;
    // Indices start at zero, so the count itself is the first one out of range.
    TV_FUZZ_CHECK(!hitmap.GetNthSetPixel(count, x, y), "a pixel past the count was found");
    // Points on the edges and well outside the image, such as (7, -6); the answers are ignored, as
    // the calls only have to return.
    for (float u : {0.0f, 0.5f, 1.0f, -1.0f, 7.0f})
        hitmap.IsHit(u, 1.0f - u);
    return 0;
}
