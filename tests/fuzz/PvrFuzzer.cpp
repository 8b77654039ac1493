// PowerVR texture files: the reader (raw and decoded), the size probe and the converter to the engine
// container read arbitrary bytes. What the reader accepts must hold exactly the bytes of its format.
// fuzz-sources: tests/images/ImagesTestSupport.cpp
// fuzz-libraries: OPENED_CODECS

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "newrenderer/Source/ImageLoaders/PVRReader.h"
#include "newrenderer/Source/ImageLoaders/Stex.h"
#include "newrenderer/Source/ImageLoaders/TextureDecoders.h"
#include "platform/Source/IO/IStream.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/images/ImagesTestSupport.h"

using namespace Tovra;

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    using namespace Tovra::Test;
    // The data lengths fit the sizes: 4 x 4 with 32 bytes is two bytes a pixel, 4 x 2 with 32 is
    // four, 2 x 2 with 12 is three and 4 x 4 with 16 is one. The PVRTC seeds take theirs from
    // PVRTCDataSize, the function the check below uses.
    return AsSeeds({
        MakePvr(4, 4, 0x10, PatternBytes(32, 1)),
        MakePvr(4, 2, 0x12, PatternBytes(32, 2), 0xFF000000u),
        MakePvr(2, 2, 0x15, PatternBytes(12, 3)),
        MakePvr(4, 4, 0x16, PatternBytes(16, 4)),
        MakePvr(8, 8, 0x19, PatternBytes(PVRTCDataSize(false, 8, 8), 5), 0, 1, 0x200),
        MakePvr(16, 8, 0x18, PatternBytes(PVRTCDataSize(true, 16, 8), 6)),
        MakePvr(4, 4, 0x11, PatternBytes(32, 7), 0, 1, 0, 44),
    });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    for (bool decode : {false, true})
    {
        // Each round gets its own stream, as the raw read has already moved through the first one.
        PVRReadGfxStream reader(Fuzz::StreamOn(data, size));
        Test::SReadTexture read;
        if (!LoadPVRImpl(reader, read.height, read.width, read.format, read.hasAlpha, read.data, decode,
                         true))
        {
            TV_FUZZ_CHECK(read.data.empty(), "a refused PVR leaves no data");
            continue;
        }
        const bool pvrtc = read.format == PVR_FORMAT_PVRTC2 || read.format == PVR_FORMAT_PVRTC4;
        TV_FUZZ_CHECK(!(decode && pvrtc), "decoded PVRTC is reported as RGBA 8888");
        // The cast makes the whole product 64 bits wide: 65535 x 65535 pixels of four bytes would
        // not fit in 32. PVRTC has no whole number of bytes per pixel, so its size is worked out
        // separately.
        const uint64_t expected =
            pvrtc ? PVRTCDataSize(read.format == PVR_FORMAT_PVRTC2, read.width, read.height)
                  : static_cast<uint64_t>(read.width) * read.height * PVRBytesPerPixel(read.format);
        TV_FUZZ_CHECK(read.data.size() == expected,
                      "the data holds exactly the bytes of its size and format");
    }

    std::shared_ptr<IStream> stream = Fuzz::StreamOn(data, size);
    uint16_t width = 0;
    uint16_t height = 0;
    // The result is ignored because the position must be restored whether the probe finds a size
    // or refuses the bytes.
    PeekPvrSize(*stream, width, height);
    TV_FUZZ_CHECK(stream->Tell() == 0, "the size probe puts the stream back");

    std::vector<uint8_t> stex;
    if (PVRToStex(Fuzz::StreamOn(data, size), true, stex))
    {
        // The converter's output goes back through the container's own probe, so the two have to
        // agree on the header. Only acceptance is tested; the size read is not compared.
        std::shared_ptr<IStream> converted = Fuzz::StreamOn(stex.data(), stex.size());
        TV_FUZZ_CHECK(PeekStexSize(*converted, width, height), "a converted PVR passes the STEX probe");
    }
    return 0;
}
