// PKM files holding one ETC1 texture: the reader (blocks as stored and decoded), the size probe and the
// converter to the engine container read arbitrary bytes.
// fuzz-sources: tests/images/ImagesTestSupport.cpp
// fuzz-libraries: OPENED_CODECS

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "newrenderer/Source/ImageLoaders/ETCReader.h"
#include "newrenderer/Source/ImageLoaders/Stex.h"
#include "newrenderer/Source/ImageLoaders/TextureData.h"
#include "platform/Source/IO/IStream.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/images/ImagesTestSupport.h"

using namespace Tovra;

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    using namespace Tovra::Test;
    // A 4 × 4 block takes 8 bytes, so the four sizes need 1, 2, 16 and 4 blocks: 8, 16, 128 and 32
    // bytes. The last also passes 7 and 5, which both round up to 8 in whole blocks.
    return AsSeeds({
        MakePkm(4, 4, PatternBytes(8, 1)),
        MakePkm(8, 4, PatternBytes(16, 2)),
        MakePkm(16, 16, PatternBytes(128, 3)),
        MakePkm(8, 8, PatternBytes(32, 4), 7, 5),
    });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    for (bool decode : {false, true})
    {
        // Each pass gets its own stream, so the second does not start where the first stopped.
        ETCReadGfxStream reader(Fuzz::StreamOn(data, size));
        Test::SReadTexture read;
        // Starting from true shows that the reader itself cleared the flag.
        read.hasAlpha = true;
        // Refusing a damaged file is a proper outcome, and the other mode is still tried.
        if (!LoadETCImpl(reader, read.width, read.height, read.format, read.hasAlpha, read.data, decode,
                         true))
            continue;
        TV_FUZZ_CHECK(!read.hasAlpha, "ETC1 has no alpha");
        TV_FUZZ_CHECK(read.format == (decode ? ETC_FORMAT_DECODED : ETC_FORMAT_ETC1),
                      "the format follows decode");
        // An 8 × 4 texture gives 8 * 4 * 4 = 128 bytes decoded and 2 * 1 * 8 = 16 stored. The cast
        // widens the product before it can overflow. The divisions drop remainders, so the stored
        // size matches only for sides in whole blocks.
        const uint64_t expected = decode ? static_cast<uint64_t>(read.width) * read.height * 4
                                         : static_cast<uint64_t>(read.width / 4) * (read.height / 4) * 8;
        TV_FUZZ_CHECK(read.data.size() == expected,
                      "the data holds exactly the blocks or pixels of its size");
    }

    std::shared_ptr<IStream> stream = Fuzz::StreamOn(data, size);
    uint16_t width = 0;
    uint16_t height = 0;
    PeekPkmSize(*stream, width, height);
    // The position is checked whether or not the input was a PKM; the size found is not.
    TV_FUZZ_CHECK(stream->Tell() == 0, "the size probe puts the stream back");

    std::vector<uint8_t> stex;
    // Conversion may fail on bad input, but whatever it accepts has to load again.
    if (ETCToStex(Fuzz::StreamOn(data, size), false, stex))
    {
        std::shared_ptr<IStream> converted = Fuzz::StreamOn(stex.data(), stex.size());
        STextureData texture;
        TV_FUZZ_CHECK(LoadStex(*converted, "fuzz.stex", true, texture), "a converted PKM loads as STEX");
    }
    return 0;
}
