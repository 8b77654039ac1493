// PNG files reach the shared decoder in every pixel order: libpng's reading of chunks, palettes,
// interlacing and bit depths must refuse damaged bytes cleanly, and a decoded picture holds exactly its rows.
// fuzz-sources: tests/images/ImagesTestSupport.cpp
// fuzz-libraries: OPENED_CODECS

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "newrenderer/Source/ImageLoaders/ImageCodecs.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/ImageFuzzSupport.h"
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
    Fuzz::DecodeInEveryPixelOrder(data, size, &DecodePng);
    return 0;
}
