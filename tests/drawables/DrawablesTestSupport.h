/*
 * Lets drawables be tested without a graphics device or installed fonts. The fixture installs a
 * factory for recording renderers, fills the font table and the in-memory file system of a
 * CFontedRenderer, and only then initialises it. Tests create drawables through that renderer,
 * cast them with Make, and read from lowLevel what was drawn. The helper functions build the bytes
 * of the pictures and font descriptions that such a file system serves. The factory captures the
 * fixture, so it is removed again when the test ends.
 */
#pragma once
// The facade over a recording null renderer with fonts of its own (the font manager asks by lower-cased
// name): a static font "Static.ttf" at generation size 12 whose glyphs a, b and c lie on its one page.

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "newrenderer/Source/LowLevel/OpenGL/BackBufferCapture.h"
#include "newrenderer/Source/ResourceManagers/CGfxFontInstance.h"
#include "newrenderer/Source/ResourceManagers/FontScript.h"
#include "tests/facade/FacadeTestSupport.h"
#include "tests/support/TestSupport.h"

namespace Tovra::Test
{
class CFontedRenderer : public CGfxRenderer
{
public:
    // The name must match a key exactly. A miss leaves the definition untouched, and fontLookups
    // counts misses as well as hits.
    bool FindFontDefinition(const std::string& name, SFontDefinition& definition) override
    {
        ++fontLookups;
        const auto entry = fonts.find(name);
        if (entry == fonts.end())
            return false;
        definition = entry->second;
        return true;
    }
    // Every call hands out the same object, so a test can still add files after the renderer was
    // initialised.
    std::shared_ptr<IFileSystem> GetEngineFileSystem() override { return files; }

    std::map<std::string, SFontDefinition> fonts;
    int fontLookups = 0;
    std::shared_ptr<CMemoryFileSystem> files = std::make_shared<CMemoryFileSystem>();
};

// A PNG file of one opaque colour, written by the engine's own PNG writer.
inline std::vector<uint8_t> MakePicture(int32_t width, int32_t height, uint32_t argb = 0xFF336699u)
{
    CScratchFolder folder("picture");
    const std::filesystem::path file = folder.Path() / "picture.png";
    std::string error;
    // Both factors are widened before they are multiplied, so the product is not limited to 32
    // bits.
    const std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), argb);
    // A failed write gives an empty vector and drops the error text, so callers have to look at
    // the size.
    if (!WritePngFile(file.string(), pixels, width, height, error))
        return {};
    // Binary mode keeps the bytes as they are; text mode on Windows would alter line ends inside
    // the picture.
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// All glyphs made here end at the same texture corner (0.5, 0.5), and fields not set below keep
// the defaults of SGlyph. Only the metrics tell two glyphs apart.
inline SGlyph MakeGlyph(int16_t width, int16_t height, int16_t top, int16_t left, int16_t advance,
                        int16_t page)
{
    SGlyph glyph;
    glyph.state = GLYPH_FINISHED;
    glyph.width = width;
    glyph.height = height;
    glyph.top = top;
    glyph.left = left;
    glyph.advance = advance;
    glyph.page = page;
    glyph.uMax = 0.5f;
    glyph.vMax = 0.5f;
    return glyph;
}

// A static description file: header, then (code point, glyph) entries.
inline std::vector<uint8_t> MakeFontDescription(const std::vector<std::pair<uint32_t, SGlyph>>& glyphs)
{
    // The header starts as zeros, so the gaps between the fields stay 0 and the page name is
    // terminated: its 15 characters fill bytes 4 to 18 and byte 19 remains 0.
    std::vector<uint8_t> bytes(CGfxFontInstance::kDescriptionHeaderSize, 0);
    const auto count = static_cast<uint32_t>(glyphs.size());
    const std::string page = "static_page.dds";
    const int16_t size = 12;
    const int16_t ascender = 9;
    const int16_t descender = -3;
    const int16_t lineHeight = 14;
    std::memcpy(bytes.data(), &count, 4);
    std::memcpy(bytes.data() + 4, page.data(), page.size());
    std::memcpy(bytes.data() + 260, &size, 2);
    std::memcpy(bytes.data() + 264, &ascender, 2);
    std::memcpy(bytes.data() + 266, &descender, 2);
    std::memcpy(bytes.data() + 268, &lineHeight, 2);
    for (const auto& glyph : glyphs)
    {
        // The offset is taken before the vector grows and is used instead of a pointer, because
        // resize may move the bytes. The first entry begins right behind the header.
        const size_t at = bytes.size();
        bytes.resize(at + CGfxFontInstance::kDescriptionEntrySize);
        std::memcpy(bytes.data() + at, &glyph.first, 4);
        // The glyph is copied as raw memory, so an entry needs room for 4 bytes plus
        // sizeof(SGlyph). A change to the layout of SGlyph changes this format too.
        std::memcpy(bytes.data() + at + 4, &glyph.second, sizeof(SGlyph));
    }
    return bytes;
}

class CDrawablesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The factory ignores the requested type and makes a new recording renderer on each call;
        // lowLevel then follows the latest one. It has to be in place before Initialize.
        CGfxRenderer::SetLowLevelFactory(
            [this](int32_t) -> std::shared_ptr<IRenderer>
            {
                lowLevel = std::make_shared<CRecordingRenderer>();
                return lowLevel;
            });
        renderer = std::make_shared<CFontedRenderer>();
        SFontDefinition plain;
        plain.m_Source = "Static.ttf";
        SFontDefinition shadowed = plain;
        shadowed.m_HasShadow = true;
        shadowed.m_ShadowOffset = {2.0f, 3.0f};
        shadowed.m_ShadowColor = {0.0f, 0.0f, 0.0f, 1.0f};
        renderer->fonts["plain"] = plain;
        // Both fonts share one source, so they use the same description and differ only in the
        // shadow.
        renderer->fonts["shadowed"] = shadowed;
        // The file name is the source in capitals with its dot as an underscore, then the size.
        // For 'a' the numbers mean 6 wide, 8 high, top 8, left 1, advance 7, page 0.
        renderer->files->Add("STATIC_TTF_12.desc", MakeFontDescription({{'a', MakeGlyph(6, 8, 8, 1, 7, 0)},
                                                                        {'b', MakeGlyph(5, 9, 9, 0, 6, 0)},
                                                                        {'c', MakeGlyph(4, 5, 5, 1, 5, 0)}}));
        // This name has to equal the page name that MakeFontDescription writes into the header.
        renderer->files->Add("static_page.dds", MakeDDS(64, 64, "DXT5"));
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_TRUE(renderer->Initialize(renderer, nullptr, nullptr, RENDERER_NULL, false));
    }

    void TearDown() override
    {
        renderer->Finalize();
        renderer.reset();
        // The factory holds a pointer to this fixture, which is about to be destroyed; left
        // installed, it would write lowLevel through a dangling pointer.
        CGfxRenderer::SetLowLevelFactory(nullptr);
    }

    // Gives a null pointer if the drawable is of another type. The result shares ownership with
    // the argument.
    template <typename T>
    std::shared_ptr<T> Make(std::shared_ptr<IGfxObject2D> drawable)
    {
        return std::dynamic_pointer_cast<T>(drawable);
    }

    std::shared_ptr<CFontedRenderer> renderer;
    std::shared_ptr<CRecordingRenderer> lowLevel;
    // Where a scene fixture puts the renderer in the scene services for its test.
    std::optional<CSceneServiceScope<std::shared_ptr<IGfx2DRenderer>>> m_RendererScope;
};
} // namespace Tovra::Test
