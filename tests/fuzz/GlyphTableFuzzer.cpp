// The static font description (".desc"): a 284-byte header and one code point with a 36-byte glyph record
// per character. Arbitrary bytes must load into a glyph table whose records all lie on the one page, or be
// refused.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "newrenderer/Source/ResourceManagers/FontScript.h"
#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "newrenderer/Source/ResourceManagers/CGfxFontInstance.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
// Builds well-formed descriptions as seeds, then stores each input as a file in memory and loads
// it through a fresh font instance. A refusal ends the run; an accepted table has its glyphs
// checked and a few looked up. The file systems are static and outlive the single run, so the
// description is stored anew for each input under this one name, which the load also asks for.
const char kInstance[] = "fuzzfont_12";

// Low byte first whatever the host's order. It overwrites in place, so offset + 1 must already lie
// inside the string.
void PutU16(std::string& bytes, size_t offset, uint16_t value)
{
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}

std::string Description(const std::vector<std::pair<uint32_t, SGlyph>>& glyphs)
{
    std::string bytes(CGfxFontInstance::kDescriptionHeaderSize, '\0');
    const uint32_t count = static_cast<uint32_t>(glyphs.size());
    std::memcpy(&bytes[0], &count, 4);
    // Copies the 15 characters without a terminator; the zero fill of the header supplies it.
    std::memcpy(&bytes[4], "fuzzfont_12.png", 15);
    PutU16(bytes, 260, 12);
    PutU16(bytes, 264, 10);
    // A negative value goes in as two's complement: -3 becomes 0xFFFD, stored as FD FF.
    PutU16(bytes, 266, static_cast<uint16_t>(-3));
    PutU16(bytes, 268, 14);
    for (const auto& [codePoint, glyph] : glyphs)
    {
        char entry[CGfxFontInstance::kDescriptionEntrySize];
        std::memcpy(entry, &codePoint, 4);
        // The glyph's memory layout is taken as the file's record layout, so a change to SGlyph's
        // fields changes these seeds.
        std::memcpy(entry + 4, &glyph, sizeof glyph);
        bytes.append(entry, sizeof entry);
    }
    return bytes;
}

SGlyph Glyph(int16_t width, int16_t height, int16_t x, int16_t state)
{
    SGlyph glyph;
    glyph.state = state;
    glyph.width = width;
    glyph.height = height;
    glyph.top = height;
    glyph.advance = static_cast<int16_t>(width + 1);
    glyph.x = x;
    // Pixels become fractions of a page 256 wide: x 8 with width 6 gives 0.03125 to 0.0546875.
    glyph.uMin = x / 256.0f;
    glyph.uMax = (x + width) / 256.0f;
    glyph.vMax = height / 256.0f;
    return glyph;
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    return {
        Description({{'A', Glyph(7, 9, 0, GLYPH_FINISHED)},
                     {'b', Glyph(6, 10, 8, GLYPH_FINISHED)},
                     {0x20AC, Glyph(0, 0, 0, GLYPH_MISSING)}}),
        Description({}),
        Description({{' ', Glyph(0, 0, 0, GLYPH_FINISHED)}, {0xA0, Glyph(3, 3, 1, GLYPH_MISSING)}}),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    static const std::shared_ptr<IFileSystem> s_Files = Fuzz::MemoryFileSystem();
    // The renderer file system is registered weakly; this one lives for the whole run.
    static const std::shared_ptr<CGfxFileSystem> s_GfxFiles = []
    {
        auto files =
            std::make_shared<CGfxFileSystem>([]() -> std::shared_ptr<IFileSystem> { return s_Files; });
        CGfxFileSystem::SetInstance(files);
        return files;
    }();
    (void)s_GfxFiles;
    Fuzz::PutFile(s_Files, std::string(kInstance) + ".desc", data, size);

    SFontDefinition definition;
    definition.m_Source = "fuzzfont.ttf";
    CGfxFontInstance instance;
    // Refusing damaged bytes is a correct outcome, not a failure.
    if (!instance.LoadFixedData(kInstance, definition))
        return 0;
    TV_FUZZ_CHECK(instance.IsLoaded() && instance.IsStatic(), "a loaded description makes a static instance");
    TV_FUZZ_CHECK(instance.GetPageCount() == 1, "a description has exactly one page");
    for (const auto& [codePoint, glyph] : instance.GetGlyphs())
    {
        TV_FUZZ_CHECK(glyph.page == 0, "every glyph lies on the one page");
        TV_FUZZ_CHECK(glyph.width >= 0 && glyph.height >= 0, "no glyph has a negative extent");
        // The coordinates can come from raw float bits, which may encode NaN or infinity.
        TV_FUZZ_CHECK(std::isfinite(glyph.uMin) && std::isfinite(glyph.uMax) && std::isfinite(glyph.vMin) &&
                          std::isfinite(glyph.vMax),
                      "texture coordinates are finite");
    }
    // The first seed holds 0x41 and 0x20AC but neither space, so lookups meet both present and
    // absent code points.
    for (uint32_t codePoint : {0x20u, 0x41u, 0xA0u, 0x20ACu})
        instance.GetGlyph(codePoint);
    return 0;
}
