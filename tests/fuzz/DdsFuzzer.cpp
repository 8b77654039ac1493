// DDS files reach three readers: the texture loader of the back ends (with and without mip-maps), the core
// picture loader and the converter to the engine container. Each reads arbitrary bytes; a converted file
// must load again as the same size.
// fuzz-sources: tests/images/ImagesTestSupport.cpp
// fuzz-libraries: OPENED_CODECS

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "newrenderer/Source/ImageLoaders/CoreImageLoaders.h"
#include "newrenderer/Source/ImageLoaders/DDSTexture.h"
#include "newrenderer/Source/ImageLoaders/ImageData.h"
#include "newrenderer/Source/ImageLoaders/Stex.h"
#include "newrenderer/Source/ImageLoaders/TextureData.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/images/ImagesTestSupport.h"

using namespace Tovra;

// Gives the same bytes to each DDS reader in turn, through a fresh stream or reader every time, so
// none starts where another stopped. The texture loader goes first, and the size it reports is
// kept to compare with the converter's result, which is loaded back as STEX. A refusal is a valid
// outcome: it skips that reader's checks and the next reader still runs. Seed payloads follow from
// the picture sizes: 16x8 in DXT1 is 4x2 blocks of 8 bytes, so 64 bytes.
std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    using namespace Tovra::Test;
    std::vector<std::string> seeds;
    const std::vector<Bytes> files = {
        MakeDds(16, 8, "DXT1", PatternBytes(64, 1)),
        MakeDds(8, 8, "DXT3", PatternBytes(64, 2)),
        MakeDds(8, 4, "DXT5", PatternBytes(32, 3)),
        MakeDds(4, 4, nullptr, PatternBytes(64, 4)),
        MakeDds(8, 8, "DXT1", PatternBytes(32 + 8 + 8 + 8, 5), 0, 3),
        MakeDds(3, 5, nullptr, PatternBytes(60, 6)),
    };
    for (const Bytes& file : files)
        seeds.emplace_back(file.begin(), file.end());
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    // Zero means that no size is known and stays if both passes refuse the bytes. If both load,
    // the pass with mip-maps runs last and sets the size.
    uint32_t loadedWidth = 0;
    uint32_t loadedHeight = 0;
    for (bool mipmaps : {false, true})
    {
        std::shared_ptr<IStream> stream = Fuzz::StreamOn(data, size);
        STextureData texture;
        if (LoadDDSTexture(*stream, "fuzz.dds", mipmaps, texture))
        {
            TV_FUZZ_CHECK(!texture.levels.empty(), "a loaded DDS texture has a level");
            TV_FUZZ_CHECK(mipmaps || texture.levels.size() == 1, "without mip-maps one level is read");
            loadedWidth = texture.width;
            loadedHeight = texture.height;
        }
    }

    if (std::shared_ptr<SImageData> picture = DDS::Load(Fuzz::ReaderOn(data, size)))
    {
        TV_FUZZ_CHECK(picture->width > 0 && picture->height > 0, "a loaded picture has a size");
        // The cast on the first factor keeps the whole product in size_t. A 3x5 picture at 4 bytes
        // a pixel must hold 60 bytes.
        TV_FUZZ_CHECK(picture->pixels.size() ==
                          static_cast<size_t>(picture->width) * picture->height * picture->bpp,
                      "the picture holds exactly its pixels");
    }

    std::vector<uint8_t> stex;
    if (DDSToStex(Fuzz::StreamOn(data, size), false, stex))
    {
        std::shared_ptr<IStream> converted =
            MemoryStream::CreateFromData(stex.data(), static_cast<uint32_t>(stex.size()));
        STextureData again;
        // This check also does the loading: it fills the texture whose size the next check reads,
        // so it has to come first.
        TV_FUZZ_CHECK(LoadStex(*converted, "fuzz.stex", false, again), "a converted DDS loads as STEX");
        // The converter may accept bytes the texture loader refused in both passes, and then there
        // is no size to compare with.
        TV_FUZZ_CHECK(loadedWidth == 0 || (again.width == loadedWidth && again.height == loadedHeight),
                      "the conversion keeps the size");
    }
    return 0;
}
