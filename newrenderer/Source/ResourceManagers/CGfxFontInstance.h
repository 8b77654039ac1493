#pragma once
// One font file rendered at one pixel size: the glyph table (metrics and the place of each glyph's bitmap)
// and the pages, textures the glyph bitmaps are drawn into. Dynamic instances rasterise their characters
// with FreeType and pack them into pages of their own size; static ones load a prepared description and
// a single prepared page. Characters that turn up later are burned into further pages. Page textures exist
// only while the instance is captured; the glyph table stays.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Base/CCharacterSet.h"

namespace Tovra
{
class cTexture;
class IRenderer;
struct SFontDefinition;

enum EGlyphState : int16_t
{
    GLYPH_MEASURED = 0,
    GLYPH_PLACED = 1,
    GLYPH_FINISHED = 2,
    GLYPH_MISSING = 3,
    GLYPH_REPLACED = 4,
};

// Also the record layout of the static description file (little-endian).
struct SGlyph
{
    int16_t state = GLYPH_MEASURED;
    int16_t width = 0;
    int16_t height = 0;
    // From the baseline up to the bitmap's top row.
    int16_t top = 0;
    // From the pen position to the bitmap.
    int16_t left = 0;
    int16_t advance = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t page = 0;
    uint16_t reserved = 0;
    float uMin = 0.0f;
    float vMin = 0.0f;
    float uMax = 0.0f;
    float vMax = 0.0f;
};
static_assert(sizeof(SGlyph) == 36, "glyph records are 36 bytes on disk");

struct SFontPage
{
    int16_t width = 0;
    int16_t height = 0;
    std::shared_ptr<cTexture> texture;
};

class CGfxFontInstance : public std::enable_shared_from_this<CGfxFontInstance>
{
public:
    // Pages are at most this wide and tall; a glyph that cannot fit an empty page is left out.
    static constexpr int32_t kMaxPageSize = 1024;
    static constexpr int32_t kMinPageWidth = 64;
    // Generation sizes beyond this are taken for damaged input.
    static constexpr int32_t kMaxGenerationSize = 4096;
    static constexpr uint32_t kDescriptionHeaderSize = 284;
    static constexpr uint32_t kDescriptionEntrySize = 4 + sizeof(SGlyph);

    CGfxFontInstance() = default;
    virtual ~CGfxFontInstance() = default;
    CGfxFontInstance(const CGfxFontInstance&) = delete;
    CGfxFontInstance& operator=(const CGfxFontInstance&) = delete;

    // Measures the characters with FreeType and packs them into new pages; when adding, records of
    // characters already in the table are kept. False for no characters, no file, size below 1 or a
    // FreeType failure.
    bool BurnCharacters(const std::string& fontFile, int32_t size,
                        const CCharacterSet& characters, bool adding);
    // Loads a static instance from instanceName + ".desc".
    bool LoadFixedData(const std::string& instanceName, const SFontDefinition& definition);
    // The width of the next page for the glyphs still to place: a square-ish grid of the average width,
    // at least the widest glyph, a power of two within 64 .. 1024.
    static int32_t ChoosePageWidth(size_t remaining, int64_t averageWidth, int32_t maxWidth);
    // Places pending glyphs (code points into table, by increasing height) row by row on one page of that
    // width, removing each placed one from pending; returns the page height the placed glyphs need (a power
    // of two without npot support).
    static int32_t FillPage(std::map<uint32_t, SGlyph>& table, std::vector<uint32_t>& pending,
                            int32_t pageWidth, bool npot);

    // Draws the texture of every page that has none, from fileName when the name is empty.
    bool CreateFontTexture(IRenderer* renderer, const std::string& fileName);
    bool CreateFixedFontTexture(IRenderer* renderer);
    // A handle that keeps the page textures while it lives.
    std::shared_ptr<CGfxFontInstance> Capture();
    bool AddCharacters(const CCharacterSet& characters);

    bool HasCharacter(uint32_t codePoint) const;
    const SGlyph& GetGlyph(uint32_t codePoint) const;
    uint32_t GetPageCount() const { return static_cast<uint32_t>(m_Pages.size()); }
    std::shared_ptr<cTexture> GetPageTexture(uint32_t page) const;
    const SFontPage* GetPage(uint32_t page) const { return page < m_Pages.size() ? &m_Pages[page] : nullptr; }

    int16_t GetAscender() const { return m_Ascender; }
    int16_t GetDescender() const { return m_Descender; }
    int16_t GetLineHeight() const { return m_LineHeight; }
    int16_t GetMaxTop() const { return m_MaxTop; }
    int16_t GetMinBottom() const { return m_MinBottom; }
    int16_t GetSize() const { return m_Size; }
    int32_t GetLoadFlags() const;
    bool IsLoaded() const { return m_Loaded; }
    bool IsStatic() const { return m_IsStatic; }
    bool IsCaptured() const { return !m_TexturesHandle.expired(); }
    const std::string& GetFileName() const { return m_FileName; }
    const std::string& GetSourceName() const { return m_SourceName; }
    const std::map<uint32_t, SGlyph>& GetGlyphs() const { return m_Glyphs; }
    const SGlyph& GetDefaultGlyph() const { return m_DefaultGlyph; }

    int32_t GetUseCount() const { return m_UseCount; }
    void SetUseCount(int32_t useCount) { m_UseCount = useCount; }
    const std::string& GetInstanceName() const { return m_InstanceName; }
    void SetInstanceName(const std::string& name) { m_InstanceName = name; }

private:
    void SetDefaultGlyph();
    void DrawPage(uint32_t page, void* face, std::vector<uint32_t>& missing, std::vector<uint8_t>& coverage);

    std::vector<SFontPage> m_Pages;
    std::map<uint32_t, SGlyph> m_Glyphs;
    std::string m_FileName;
    std::string m_SourceName;
    int16_t m_MaxTop = 0;
    int16_t m_MinBottom = 0;
    int16_t m_Size = 0;
    int16_t m_Ascender = 0;
    int16_t m_Descender = 0;
    int16_t m_LineHeight = 0;
    int32_t m_UseCount = 0;
    SGlyph m_DefaultGlyph;
    bool m_IsStatic = false;
    bool m_Loaded = false;
    std::weak_ptr<CGfxFontInstance> m_TexturesHandle;
    std::string m_InstanceName;
    CCharacterSet m_PendingCharacters;
    // Every character a burn has measured: burning one again would only add a page no glyph uses.
    CCharacterSet m_BurnedCharacters;
};
} // namespace Tovra
