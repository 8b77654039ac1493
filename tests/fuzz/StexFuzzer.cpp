// The engine texture container: the size probe and the loader read arbitrary bytes, with and without
// mip-maps; what loads must hold exactly the bytes its levels claim. The converters' own output is the seed.
// fuzz-sources: tests/images/ImagesTestSupport.cpp
// fuzz-libraries: OPENED_CODECS

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "newrenderer/Source/ImageLoaders/DDSTexture.h"
#include "newrenderer/Source/ImageLoaders/Stex.h"
#include "newrenderer/Source/ImageLoaders/TextureData.h"
#include "platform/Source/IO/IStream.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/images/ImagesTestSupport.h"

using namespace Tovra;

namespace
{
std::string AsString(const std::vector<uint8_t>& bytes)
{
    // The iterator pair keeps zero bytes, where a C string would end.
    return std::string(bytes.begin(), bytes.end());
}

// Bytes one level of that format and size must hold.
uint64_t ExpectedLevelBytes(int32_t format, uint32_t width, uint32_t height)
{
    // The last argument is the size of a 4 x 4 block: a 16 x 8 DXT1 level has 4 x 2 blocks of 8
    // bytes, 64 in all. A further block-compressed format needs its own case, or it is measured
    // with 0.
    switch (format)
    {
    case TEXTURE_DXT1:
        return DDSLevelBytes(width, height, 8);
    case TEXTURE_DXT3:
    case TEXTURE_DXT5:
        return DDSLevelBytes(width, height, 16);
    default:
        return DDSLevelBytes(width, height, 0);
    }
}

// Carries the expected size down the chain instead of trusting each level's own, starting from the
// texture's size. A 16 x 8 texture must go 8 x 4, 4 x 2, 2 x 1, 1 x 1, though the chain may stop
// early.
void CheckLoaded(const STextureData& texture)
{
    TV_FUZZ_CHECK(!texture.levels.empty(), "a loaded STEX texture has at least one level");
    uint32_t width = texture.width;
    uint32_t height = texture.height;
    for (const STextureLevel& level : texture.levels)
    {
        TV_FUZZ_CHECK(level.width == width && level.height == height, "each level halves the previous one");
        TV_FUZZ_CHECK(level.data.size() == ExpectedLevelBytes(texture.format, width, height),
                      "a level holds exactly the bytes of its size and format");
        // A side stays at 1 once it gets there; plain halving would make it 0 while the other side
        // still shrinks.
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
    }
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    using namespace Tovra::Test;
    std::vector<std::string> seeds;
    const std::vector<Bytes> sources = {
        MakeDds(16, 8, "DXT1", PatternBytes(64, 1)), MakeDds(8, 8, "DXT5", PatternBytes(64, 2)),
        MakeDds(4, 4, nullptr, PatternBytes(64, 3)),      MakePvr(8, 8, 0x12, PatternBytes(256, 4), 0xFF000000u),
        MakePvr(8, 8, 0x10, PatternBytes(128, 5)),   MakePvr(8, 8, 0x16, PatternBytes(64, 6)),
        MakePvr(8, 8, 0x19, PatternBytes(32, 7)),    MakePkm(8, 8, PatternBytes(32, 8)),
    };
    for (const Bytes& source : sources)
    {
        // Each source is tried both ways, so eight sources give at most sixteen seeds; a failed
        // conversion just adds none.
        for (bool compress : {false, true})
        {
            std::vector<uint8_t> stex;
            if (ConvertToStex(source, compress, stex))
                seeds.push_back(AsString(stex));
        }
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    std::shared_ptr<IStream> stream = Fuzz::StreamOn(data, size);
    uint16_t width = 0;
    uint16_t height = 0;
    const bool peeked = PeekStexSize(*stream, width, height);
    TV_FUZZ_CHECK(stream->Tell() == 0, "the size probe puts the stream back");

    for (bool mipmaps : {false, true})
    {
        // The probe and both loads share one stream, so each load has to start from the beginning
        // again, whatever the last one read.
        stream->Seek(0, SEEK_ORIGIN_BEGIN);
        STextureData texture;
        if (LoadStex(*stream, "fuzz.stex", mipmaps, texture))
        {
            // This holds one way only: the probe may accept a file that the loader then refuses,
            // as it reads just the size.
            TV_FUZZ_CHECK(peeked, "a file the loader takes passes the size probe");
            TV_FUZZ_CHECK(texture.width == width && texture.height == height,
                          "the loader and the probe agree on the size");
            TV_FUZZ_CHECK(mipmaps || texture.levels.size() == 1, "without mip-maps one level is read");
            CheckLoaded(texture);
        }
    }
    return 0;
}
