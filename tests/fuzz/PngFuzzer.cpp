// PNG files reach the shared decoder in every pixel order: libpng's reading of chunks, palettes,
// interlacing and bit depths must refuse damaged bytes cleanly, and a decoded picture holds exactly its rows.
// fuzz-sources: tests/images/ImagesTestSupport.cpp

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "newrenderer/Source/ImageLoaders/ImageCodecs.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/images/ImagesTestSupport.h"

using namespace Tovra;

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    using namespace Tovra::Test;
    std::vector<std::string> seeds;
    for (const auto& [width, height] : {std::pair<uint32_t, uint32_t>{1, 1}, {3, 2}, {7, 5}, {16, 1}})
    {
        const Bytes file = EncodePng(width, height, PatternBytes(size_t{width} * height * 4, width + height));
        seeds.emplace_back(file.begin(), file.end());
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    for (const EPixelOrder order : {PIXEL_ORDER_RGBA, PIXEL_ORDER_BGRA, PIXEL_ORDER_ARGB, PIXEL_ORDER_RGB})
    {
        SDecodedImage image;
        std::string error;
        const size_t bytesPerPixel = order == PIXEL_ORDER_RGB ? 3 : 4;
        if (DecodePng(data, size, order, image, error))
            TV_FUZZ_CHECK(image.pixels.size() == size_t{image.width} * image.height * bytesPerPixel,
                          "a decoded PNG holds exactly its rows");
        else
            TV_FUZZ_CHECK(image.pixels.empty() && !error.empty(), "a refused PNG leaves no pixels and says why");
        // The signature test alone never decides more than the decoder does.
        if (!IsPngData(data, size))
            TV_FUZZ_CHECK(image.pixels.empty(), "bytes without the PNG signature never decode as PNG");
    }
    return 0;
}
