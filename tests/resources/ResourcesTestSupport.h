#pragma once
// Shared pieces of the resource tests: a settings store and load information held in memory, a writer of
// binary atlas files, a renderer environment the tests fill in, and the null renderer fixture with that
// environment registered.

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Source/Config/IConfig.h"
#include "core/Source/Atlas/CNiloAtlasManager.h"
#include "newrenderer/Source/ResourceManagers/FontScript.h"
#include "newrenderer/Source/Interfaces/Resources/IGfxResourceEnvironment.h"
#include "newrenderer/Source/ResourceManagers/CGfxFontManager.h"
#include "newrenderer/Source/ResourceManagers/CGfxImageManager.h"
#include "tests/renderer/RendererTestSupport.h"

namespace Tovra::Test
{
// Values are kept as text, and only strings and booleans are really stored. The numeric getters
// report "not set" and leave the caller's variable alone, while the numeric setters drop what they
// are given.
class CMemoryConfig : public IConfig
{
public:
    bool GetString(const std::string& name, std::string& value) override
    {
        const auto entry = values.find(name);
        // A name stored with an empty value counts as absent: the result is false and value keeps
        // what the caller put there.
        if (entry == values.end() || entry->second.empty())
            return false;
        value = entry->second;
        return true;
    }
    bool GetBool(const std::string& name, bool& value) override
    {
        std::string text;
        if (!GetString(name, text))
            return false;
        // Text other than "1" or "true" still counts as set: "yes" gives value = false and returns
        // true. SetBool writes "1" or "0", so its values read back unchanged.
        value = text == "1" || text == "true";
        return true;
    }
    bool GetDouble(const std::string&, double&) override { return false; }
    bool GetFloat(const std::string&, float&) override { return false; }
    bool GetInt(const std::string&, int32_t&) override { return false; }
    void SetString(const std::string& name, const std::string& value) override { values[name] = value; }
    void SetBool(const std::string& name, bool value) override { values[name] = value ? "1" : "0"; }
    void SetFloat(const std::string&, float) override {}
    void SetInt(const std::string&, int32_t) override {}
    bool IsEmpty() override { return values.empty(); }
    bool IsWidescreen(bool) override { return false; }
    int32_t GetScreenWidth() override { return 800; }
    int32_t GetScreenHeight() override { return 600; }

    std::map<std::string, std::string> values;
};

// Little-endian writer of atlas chunk files; each chunk's size is patched when it is closed.
class CAtlasWriter
{
public:
    // Writes the six-byte header (id, version, four size bytes left at zero) and returns the
    // offset of the id, which Close needs to find the size field again.
    size_t Open(uint8_t id, uint8_t version)
    {
        const size_t start = bytes.size();
        U8(id);
        U8(version);
        U32(0);
        return start;
    }
    void Close(size_t start)
    {
        // The size counts from the id byte, header included, up to the current end. A chunk
        // holding only Str("ab") gets 6 + 4 + 2 = 12, and an empty one gets 6.
        const uint32_t size = static_cast<uint32_t>(bytes.size() - start);
        std::memcpy(bytes.data() + start + 2, &size, 4);
    }
    void U8(uint8_t value) { bytes.push_back(value); }
    void U32(uint32_t value)
    {
        // The low byte goes first: 0x01020304 is written as 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
    void F32(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        U32(bits);
    }
    void Str(const std::string& text)
    {
        // The length is in bytes and no terminator follows the text.
        U32(static_cast<uint32_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    // A texture chunk: coordinates in pixels, left, right, top, bottom.
    void Texture(const std::string& name, float left, float right, float top, float bottom, bool flipped,
                 uint8_t version = 2, uint32_t uniWidth = 0, uint32_t uniHeight = 0)
    {
        const size_t chunk = Open(TEXTURE_CHUNK, version);
        Str(name);
        F32(left);
        F32(right);
        F32(top);
        F32(bottom);
        U8(flipped ? 1 : 0);
        // The two size fields exist in version 2 alone. With another version the chunk ends after
        // the flipped byte, and uniWidth and uniHeight are ignored.
        if (version == 2)
        {
            U32(uniWidth);
            U32(uniHeight);
        }
        Close(chunk);
    }

    // The data, pack and page chunks of a file of one pack holding one page, up to the page's texture
    // count; the textures follow, then CloseSinglePage.
    void OpenSinglePage(const std::string& pageName, float width, float height, uint32_t textureCount,
                        uint8_t dataVersion = 1)
    {
        // The three chunks stay open together, with their starts kept in members, so one writer
        // can have only one such page open at a time.
        m_Data = Open(ATLASDATA_CHUNK, dataVersion);
        U32(1);
        m_Pack = Open(ATLASPACK_CHUNK, 1);
        U32(1);
        m_Page = Open(ATLASTEXTURE_CHUNK, 1);
        Str(pageName);
        F32(width);
        F32(height);
        U32(textureCount);
    }
    void CloseSinglePage()
    {
        // All three chunks end at the same byte, so textures written after this call would lie
        // outside them.
        Close(m_Page);
        Close(m_Pack);
        Close(m_Data);
    }

    std::vector<uint8_t> bytes;

private:
    // Offsets rather than pointers, because bytes may move in memory as it grows.
    size_t m_Data = 0;
    size_t m_Pack = 0;
    size_t m_Page = 0;
};

// The renderer facade as the resources see it, with every answer set by the test.
class CTestEnvironment : public IGfxResourceEnvironment
{
public:
    std::shared_ptr<INiloAtlasManager> GetAtlasManager() override { return atlases; }
    std::shared_ptr<cTexture> GetDefaultTexture() override { return defaultTexture; }
    bool FindFontDefinition(const std::string& name, SFontDefinition& definition) override
    {
        const auto entry = fonts.find(name);
        if (entry == fonts.end())
            return false;
        definition = entry->second;
        return true;
    }
    bool GetRecordedFontCharacters(const SFontDefinition& definition, int32_t,
                                   CCharacterSet& characters) override
    {
        // The definition's own characters serve as the recorded ones, added to whatever the set
        // already holds. The number argument is ignored, and a definition without characters
        // reports that nothing was recorded.
        characters.insert(definition.m_Characters);
        return !definition.m_Characters.empty();
    }
    bool IgnoreStaticFonts() override { return ignoreStaticFonts; }
    uint32_t GetRendererOptions() override { return rendererOptions; }
    CGfxFontManager* GetFontManager() override { return fontManager; }
    CGfxImageManager* GetImageManager() override { return imageManager; }
    void NotifyImageReloaded(const std::shared_ptr<CGfxImage>& image) override
    {
        // The image is listed before the callback runs, so onReloaded already finds it at the end
        // of reloaded.
        reloaded.push_back(image);
        if (onReloaded)
            onReloaded();
    }

    std::shared_ptr<INiloAtlasManager> atlases;
    std::shared_ptr<cTexture> defaultTexture;
    std::map<std::string, SFontDefinition> fonts;
    bool ignoreStaticFonts = false;
    uint32_t rendererOptions = 0;
    // Not owned: the fixture points both managers at its own members, which must outlive their use
    // here.
    CGfxFontManager* fontManager = nullptr;
    CGfxImageManager* imageManager = nullptr;
    std::vector<std::shared_ptr<CGfxImage>> reloaded;
    // Runs inside each notification, as a drawable's handler does.
    std::function<void()> onReloaded;
};

// Keeps the pixels of every texture created from memory.
class CRecordingNullRenderer : public cNullRenderer
{
public:
    std::shared_ptr<cTexture> CreateTexture(int32_t width, int32_t height, const void* pixels, int32_t format,
                                            uint32_t flags) override
    {
        if (pixels && width > 0 && height > 0)
        {
            const auto* words = static_cast<const uint32_t*>(pixels);
            // Pixels are copied as 32-bit words whatever the format, so the caller must pass four
            // bytes per pixel: a 4 x 2 texture keeps 8 words. Calls without pixels or with a size
            // of zero or less add no entry, so an index into created is not a count of all
            // textures.
            created.emplace_back(words, words + static_cast<size_t>(width) * static_cast<size_t>(height));
        }
        return cNullRenderer::CreateTexture(width, height, pixels, format, flags);
    }
    using cNullRenderer::CreateTexture;

    std::vector<std::vector<uint32_t>> created;
};

// The null renderer with its file system and a registered environment.
class CResourceFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engineFileSystem = std::make_shared<CMemoryFileSystem>();
        // Held weakly so the callback does not keep the file system alive. Once engineFileSystem
        // is released, the callback returns null.
        std::weak_ptr<CMemoryFileSystem> weak = engineFileSystem;
        gfxFileSystem = std::make_shared<CGfxFileSystem>([weak]() -> std::shared_ptr<IFileSystem>
                                                         { return weak.lock(); });
        CGfxFileSystem::SetInstance(gfxFileSystem);
        renderer = std::make_shared<CRecordingNullRenderer>();
        ASSERT_TRUE(renderer->Init(OsWinData(), 800, 600));
        environment = std::make_shared<CTestEnvironment>();
        environment->fontManager = &fonts;
        environment->imageManager = &images;
        SetGfxResourceEnvironment(environment);
    }

    void TearDown() override
    {
        SetGfxResourceEnvironment(nullptr);
        renderer.reset();
        gfxFileSystem.reset();
    }

    // Each call makes a new manager reading from the engine file system. It is not placed in the
    // environment; a test that wants it seen there assigns environment->atlases.
    std::shared_ptr<CNiloAtlasManager> MakeAtlases()
    {
        std::weak_ptr<CMemoryFileSystem> weak = engineFileSystem;
        SAtlasSources sources;
        sources.fileSystem = [weak]() -> std::shared_ptr<IFileSystem> { return weak.lock(); };
        return std::make_shared<CNiloAtlasManager>(sources);
    }

    std::shared_ptr<CMemoryFileSystem> engineFileSystem;
    std::shared_ptr<CGfxFileSystem> gfxFileSystem;
    std::shared_ptr<CRecordingNullRenderer> renderer;
    std::shared_ptr<CTestEnvironment> environment;
    CGfxImageManager images;
    CGfxFontManager fonts;
};

inline std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path)
{
    // Binary mode keeps line ends as they are. A file that cannot be opened gives an empty vector,
    // the same as an empty file.
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}
} // namespace Tovra::Test
