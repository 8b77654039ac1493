// Windows bitmaps reach the shared decoder (uncompressed only, and any compression read as rows), the core
// picture loader and the one-bit hit-map loader with its size probe. Each reads arbitrary bytes; a decoded
// picture holds exactly its rows.
// fuzz-sources: tests/images/ImagesTestSupport.cpp
// fuzz-libraries: OPENED_CODECS

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "newrenderer/Source/ImageLoaders/CoreImageLoaders.h"
#include "newrenderer/Source/ImageLoaders/Image32BitLoader.h"
#include "newrenderer/Source/ImageLoaders/ImageCodecs.h"
#include "newrenderer/Source/ImageLoaders/ImageData.h"
#include "platform/Source/IO/IStream.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/images/ImagesTestSupport.h"

using namespace Tovra;

// Feeds one input to several bitmap readers and checks that each either refuses it or gives a
// picture that fits its stated size. MakeSeeds supplies six small files to start from.
// LLVMFuzzerTestOneInput then runs the shared decoder twice, the core loader once, and last the
// size probe and the hit-map loader, whose answers are compared.
std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    using namespace Tovra::Test;
    std::vector<std::string> seeds;
    const Bytes palette = PatternBytes(256 * 4, 9);
    // Pixel byte counts include the padding of each row to four bytes: 3 pixels of 24 bits are 9
    // bytes, stored as 12, so two rows take 24; 9 pixels of one bit are 2 bytes, stored as 4, so
    // three rows take 12.
    const std::vector<Bytes> files = {
        MakeBmp(3, 2, 24, PatternBytes(24, 1)),
        MakeBmp(2, -2, 32, PatternBytes(16, 2)),
        MakeBmp(4, 2, 8, PatternBytes(8, 3), palette),
        MakeBmp(2, 2, 16, PatternBytes(8, 4)),
        MakeBmp(9, 3, 1, PatternBytes(12, 5), PatternBytes(8, 6)),
        MakeBmp(2, 2, 24, PatternBytes(16, 7), {}, 1),
    };
    for (const Bytes& file : files)
        seeds.emplace_back(file.begin(), file.end());
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    for (bool anyCompression : {false, true})
    {
        // Made anew for each pass, so that pixels decoded in one cannot trip the empty check of
        // the other.
        SDecodedImage image;
        SBmpInfo info;
        if (DecodeBmp(data, size, anyCompression, image, info) == BMP_OK)
            TV_FUZZ_CHECK(image.pixels.size() == static_cast<size_t>(image.width) * image.height * 4,
                          "a decoded bitmap holds exactly its RGBA rows");
        else
            TV_FUZZ_CHECK(image.pixels.empty(), "a refused bitmap leaves no pixels");
    }

    if (std::shared_ptr<SImageData> picture = Bitmap::Load(Fuzz::ReaderOn(data, size)))
        TV_FUZZ_CHECK(picture->pixels.size() == static_cast<size_t>(picture->width) * picture->height * 3,
                      "the core loader gives three bytes a pixel");

    std::shared_ptr<IStream> stream = Fuzz::StreamOn(data, size);
    uint32_t width = 0;
    uint32_t height = 0;
    const bool peeked = PeekHitmapBmpSize(*stream, width, height);
    TV_FUZZ_CHECK(stream->Tell() == 0, "the size probe puts the stream back");
    Image32BitHitmapLoader hitmap;
    // The check runs one way: whatever the loader accepts the probe must have accepted with the
    // same size, but the probe may accept a file that the loader then refuses.
    if (hitmap.Load(Fuzz::StreamOn(data, size), false))
    {
        TV_FUZZ_CHECK(peeked && static_cast<uint32_t>(hitmap.GetWidth()) == width &&
                          static_cast<uint32_t>(hitmap.GetHeight()) == height,
                      "the hit-map loader and its probe agree");
        TV_FUZZ_CHECK(hitmap.GetRow(hitmap.GetHeight() - 1) != nullptr, "the last row is there");
        TV_FUZZ_CHECK(hitmap.GetRow(hitmap.GetHeight()) == nullptr, "no row beyond the picture");
    }
    return 0;
}
