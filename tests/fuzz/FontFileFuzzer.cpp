// Font files read through FreeType, as a label's font is made from its TrueType or OpenType file: arbitrary
// bytes at a size the input chooses either are refused or give glyphs that each lie on a page of the font,
// with no negative extent and finite texture coordinates, however the face's tables lie.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Source/Base/CCharacterSet.h"
#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "newrenderer/Source/ResourceManagers/CGfxFontInstance.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
const char kFontName[] = "fuzzfont.ttf";

void PutU16(std::string& bytes, uint16_t value)
{
    bytes += static_cast<char>(value >> 8);
    bytes += static_cast<char>(value & 0xFF);
}

void PutU32(std::string& bytes, uint32_t value)
{
    PutU16(bytes, static_cast<uint16_t>(value >> 16));
    PutU16(bytes, static_cast<uint16_t>(value & 0xFFFF));
}

// A TrueType table directory naming tables that are not there: the reader's first checks.
std::string EmptyDirectory(uint16_t tables)
{
    std::string bytes;
    PutU32(bytes, 0x00010000);
    PutU16(bytes, tables);
    PutU16(bytes, 16);
    PutU16(bytes, 0);
    PutU16(bytes, 0);
    for (uint16_t i = 0; i < tables; ++i)
    {
        bytes += i == 0 ? "head" : i == 1 ? "cmap" : "glyf";
        PutU32(bytes, 0);
        PutU32(bytes, 12 + 16u * tables);
        PutU32(bytes, 54);
    }
    bytes.resize(bytes.size() + 64, '\0');
    return bytes;
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    // The first byte is the size; a system font, where the machine has one, gives the reader whole tables.
    std::vector<std::string> seeds = {std::string(1, '\x0C') + EmptyDirectory(3), std::string(1, '\x30') + "OTTO"};
    std::ifstream system("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::string font((std::istreambuf_iterator<char>(system)), std::istreambuf_iterator<char>());
    if (!font.empty() && font.size() < kMaxInputSize)
        seeds.push_back(std::string(1, '\x10') + font);
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > Fuzz::kMaxInputSize)
        return 0;
    static const std::shared_ptr<IFileSystem> s_Files = Fuzz::MemoryFileSystem();
    // The renderer file system is registered weakly; this one lives for the whole run.
    static const std::shared_ptr<CGfxFileSystem> s_GfxFiles = []
    {
        auto files = std::make_shared<CGfxFileSystem>([]() -> std::shared_ptr<IFileSystem> { return s_Files; });
        CGfxFileSystem::SetInstance(files);
        return files;
    }();
    (void)s_GfxFiles;
    // Sizes up to 64: a page holds the glyphs, and larger sizes only render the same outlines slower.
    const int32_t fontSize = 1 + data[0] % 64;
    Fuzz::PutFile(s_Files, kFontName, data + 1, size - 1);
    CCharacterSet characters;
    for (const uint32_t codePoint : {0x20u, 0x41u, 0x67u, 0xE9u, 0x20ACu, 0x1F600u})
        characters.insert(codePoint);
    CGfxFontInstance instance;
    if (!instance.BurnCharacters(kFontName, fontSize, characters, false))
        return 0;
    for (const auto& [codePoint, glyph] : instance.GetGlyphs())
    {
        TV_FUZZ_CHECK(glyph.page >= 0 && static_cast<uint32_t>(glyph.page) < std::max(1u, instance.GetPageCount()),
                      "a glyph lies on a page the font does not have");
        TV_FUZZ_CHECK(glyph.width >= 0 && glyph.height >= 0, "a glyph has a negative extent");
        TV_FUZZ_CHECK(std::isfinite(glyph.uMin) && std::isfinite(glyph.uMax) && std::isfinite(glyph.vMin) &&
                          std::isfinite(glyph.vMax),
                      "texture coordinates are not finite");
    }
    instance.GetGlyph(0x41u);
    return 0;
}
