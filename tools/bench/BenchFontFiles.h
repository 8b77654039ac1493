#pragma once
// A static font for benchmarks that lay out or draw text: a glyph table like the demo's prepared fonts,
// every glyph 10 pixels wide and 15 high, for printable ASCII, a block of Chinese characters and the Chinese
// comma and full stop, written as the description file "BENCH_TTF_20.desc" of the source "bench.ttf" at
// size 20; and a file system environment rooted at the folder it is written to.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/Source/Config/CConfig.h"
#include "core/Source/FileSystem/IFileSystemEnvironment.h"
#include "newrenderer/Source/ResourceManagers/CGfxFontInstance.h"
#include "newrenderer/Source/ResourceManagers/FontScript.h"

namespace Tovra::Bench
{
inline std::vector<uint32_t> BenchFontCharacters()
{
    std::vector<uint32_t> characters;
    for (uint32_t code = 0x20; code < 0x7F; ++code)
        characters.push_back(code);
    for (uint32_t code = 0x4E00; code < 0x4F00; ++code)
        characters.push_back(code);
    characters.push_back(0x3002);
    characters.push_back(0xFF0C);
    return characters;
}

// The definition a font table gives the bench font.
inline SFontDefinition BenchFontDefinition()
{
    SFontDefinition definition;
    definition.m_Source = "bench.ttf";
    definition.m_Size = 20;
    definition.m_GenSize = 20;
    return definition;
}

// Writes "BENCH_TTF_20.desc" into the folder.
inline void WriteBenchFontDescription(const std::filesystem::path& folder)
{
    const std::vector<uint32_t> characters = BenchFontCharacters();
    std::vector<char> bytes(CGfxFontInstance::kDescriptionHeaderSize, 0);
    const auto count = static_cast<uint32_t>(characters.size());
    const int16_t size = 20;
    const int16_t ascender = 15;
    const int16_t descender = -5;
    const int16_t lineHeight = 20;
    std::memcpy(bytes.data(), &count, 4);
    std::memcpy(bytes.data() + 4, "bench_page.png", 14);
    std::memcpy(bytes.data() + 260, &size, 2);
    std::memcpy(bytes.data() + 264, &ascender, 2);
    std::memcpy(bytes.data() + 266, &descender, 2);
    std::memcpy(bytes.data() + 268, &lineHeight, 2);
    for (const uint32_t code : characters)
    {
        SGlyph glyph;
        glyph.state = GLYPH_FINISHED;
        glyph.width = code == ' ' ? 0 : 10;
        glyph.height = 15;
        glyph.top = 15;
        glyph.advance = 10;
        char entry[CGfxFontInstance::kDescriptionEntrySize];
        std::memcpy(entry, &code, 4);
        std::memcpy(entry + 4, &glyph, sizeof glyph);
        bytes.insert(bytes.end(), entry, entry + sizeof entry);
    }
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "BENCH_TTF_20.desc", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file system with the one folder as its root and no packages.
class CBenchFontFolderEnvironment : public IFileSystemEnvironment
{
public:
    explicit CBenchFontFolderEnvironment(const std::filesystem::path& folder)
        : m_Config("/nonexistent/tovra-bench-font")
    {
        m_Config.SetString("FileSystem.RootPaths", folder.string());
        m_Config.SetString("FileSystem.NoPacks", "1");
    }
    IConfig* GetConfig() override { return &m_Config; }

private:
    CConfig m_Config;
};
} // namespace Tovra::Bench
