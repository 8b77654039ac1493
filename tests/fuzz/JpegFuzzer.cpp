// JPEG files reach the shared decoder in every pixel order: libjpeg's markers, tables and scans must be
// refused cleanly when damaged (warnings count as damage), and a decoded picture holds exactly its rows.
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
    for (const auto& [width, height] : {std::pair<uint32_t, uint32_t>{1, 1}, {8, 8}, {17, 9}})
    {
        const Bytes file = EncodeJpeg(width, height, PatternBytes(size_t{width} * height * 3, width * height));
        seeds.emplace_back(file.begin(), file.end());
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    Fuzz::DecodeInEveryPixelOrder(data, size, &DecodeJpeg);
    return 0;
}
