/*
 * Turns a font file, or a ready-made glyph description with its page image, into glyph records and
 * page textures for text drawing. Glyphs are first measured and packed into pages without any
 * texture, and the pixels are rendered again from the font file when the textures are captured.
 * Both passes must use the same size and load flags, since the packed rectangles come from the
 * first and the pixels from the second. Captures share one handle, whose release drops the
 * textures but keeps the records and page sizes. Characters asked for later go onto extra pages,
 * so pages already drawn stay as they are.
 */
#include "newrenderer/Source/ResourceManagers/CGfxFontInstance.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "newrenderer/Source/ResourceManagers/FontScript.h"
#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "newrenderer/Source/Helpers/FontHelpers2.h"
#include "newrenderer/Source/ImageLoaders/TextureLimits.h"
#include "newrenderer/Source/Interfaces/Resources/IGfxResourceEnvironment.h"
#include "newrenderer/Source/LowLevel/IRenderer.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "newrenderer/Source/LowLevel/cRendererCommon.h"

namespace Tovra
{
namespace
{
// Lookups turn 160 into 32, so a no-break space shares the record of the ordinary space and needs
// none of its own.
constexpr uint32_t kNoBreakSpace = 160;
constexpr uint32_t kSpace = 32;

// Characters a font may lack, and what is drawn instead; rows are tried in this order.
struct SReplacement
{
    uint32_t characters[6];
    uint32_t replacement;
};
// The em dash 0x2014, for example, stands in the third row and is drawn as the hyphen-minus 0x2D.
// DrawPage passes over a row whose replacement has no record in the instance.
const SReplacement kReplacements[] = {
    {{0x201C, 0x201D, 0x201E, 0x201F, 0x2033, 0x2036}, 0x0022},
    {{0x2018, 0x2019, 0x201A, 0x201B, 0x2032, 0x2035}, 0x0027},
    {{0x2010, 0x2011, 0x2012, 0x2013, 0x2014, 0x2015}, 0x002D},
};

// Smallest power of two that is not below the value: 100 gives 128, 128 stays 128, and zero or a
// negative value gives 1.
int32_t FontPageSideFor(int64_t value)
{
    if (value < 2)
        return 1;
    int64_t power = 1;
    while (power < value)
        power <<= 1;
    return static_cast<int32_t>(power);
}

// Records and metrics are 16-bit, so an out-of-range value sticks at the limit instead of
// wrapping: 40000 becomes 32767, not a negative number.
int16_t ClampToInt16(int64_t value)
{
    return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

// ReadLE32 settles the byte order first; memcpy then reinterprets the bits, which a pointer cast
// could not do without breaking the aliasing and alignment rules.
float ReadF32(const uint8_t* bytes)
{
    const uint32_t bits = ReadLE32(bytes);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Decodes 36 bytes: nine 16-bit fields, a reserved one at offset 18, then four floats from offset
// 20. The caller must have checked that the bytes are there.
SGlyph ReadGlyph(const uint8_t* bytes)
{
    SGlyph glyph;
    // The order of these pointers is the order of the fields in the stored record, so changing it
    // changes the format that is read.
    int16_t* fields[] = {&glyph.state,   &glyph.width, &glyph.height, &glyph.top, &glyph.left,
                         &glyph.advance, &glyph.x,     &glyph.y,      &glyph.page};
    for (size_t index = 0; index < sizeof(fields) / sizeof(fields[0]); ++index)
        *fields[index] = static_cast<int16_t>(ReadLE16(bytes + 2 * index));
    glyph.reserved = ReadLE16(bytes + 18);
    glyph.uMin = ReadF32(bytes + 20);
    glyph.vMin = ReadF32(bytes + 24);
    glyph.uMax = ReadF32(bytes + 28);
    glyph.vMax = ReadF32(bytes + 32);
    return glyph;
}
} // namespace

// Depends on m_Size, so the size must be set before the call. Measuring and drawing both take
// their flags from here; different flags could give a bitmap that no longer matches its rectangle
// on the page.
int32_t CGfxFontInstance::GetLoadFlags() const
{
    // Anti-aliased glyphs below 8 pixels blur into grey blobs.
    return m_Size >= 8 ? FT_LOAD_RENDER : (FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
}

// Tests only that a record exists, whatever its state. A glyph the font lacks therefore counts
// until CreateFontTexture erases its record.
bool CGfxFontInstance::HasCharacter(uint32_t codePoint) const
{
    return m_Glyphs.count(codePoint == kNoBreakSpace ? kSpace : codePoint) != 0;
}

// The reference points into the map or at the default glyph. Adding other characters leaves it
// valid, but erasing the character's own record does not.
const SGlyph& CGfxFontInstance::GetGlyph(uint32_t codePoint) const
{
    const auto glyph = m_Glyphs.find(codePoint == kNoBreakSpace ? kSpace : codePoint);
    return glyph != m_Glyphs.end() ? glyph->second : m_DefaultGlyph;
}

// An index past the last page is a normal case here: the default glyph uses it to reach the
// default texture. Without a resource environment the result is null.
std::shared_ptr<cTexture> CGfxFontInstance::GetPageTexture(uint32_t page) const
{
    if (page < m_Pages.size())
        return m_Pages[page].texture;
    const std::shared_ptr<IGfxResourceEnvironment> environment = GetGfxResourceEnvironment();
    return environment ? environment->GetDefaultTexture() : nullptr;
}

// Sizes the box from the font's metrics and must run after the pages are pushed, as it takes its
// page index from their count. With ascender 12 and descender -4 the extent is 16, so the box is 8
// wide and 15 high, with an advance of 9.
void CGfxFontInstance::SetDefaultGlyph()
{
    const int32_t extent = int32_t{m_Ascender} - m_Descender;
    m_DefaultGlyph = SGlyph();
    m_DefaultGlyph.state = GLYPH_PLACED;
    m_DefaultGlyph.width = ClampToInt16(extent / 2);
    m_DefaultGlyph.height = ClampToInt16(extent - 1);
    m_DefaultGlyph.top = m_Ascender;
    m_DefaultGlyph.left = 0;
    m_DefaultGlyph.advance = ClampToInt16(int32_t{m_DefaultGlyph.width} + 1);
    // One past the last page: its texture is the renderer's default texture, so the glyph is a solid box.
    m_DefaultGlyph.page = ClampToInt16(static_cast<int64_t>(m_Pages.size()));
    m_DefaultGlyph.uMin = 0.0f;
    m_DefaultGlyph.vMin = 0.0f;
    m_DefaultGlyph.uMax = 1.0f;
    m_DefaultGlyph.vMax = 1.0f;
}

// Aims at a roughly square page. The loop finds the smallest grid side whose square holds the
// remaining glyphs: 100 glyphs of average width 12 give 10 columns, 120 pixels, hence a width of
// 128. If the widest glyph is 200 pixels, the width is raised to 256 before the limits apply.
int32_t CGfxFontInstance::ChoosePageWidth(size_t remaining, int64_t averageWidth, int32_t maxWidth)
{
    int64_t grid = 0;
    while (static_cast<uint64_t>(grid * grid) < remaining)
        ++grid;
    int32_t pageWidth = FontPageSideFor(grid * averageWidth);
    if (pageWidth < maxWidth)
        pageWidth = FontPageSideFor(maxWidth);
    return std::clamp(pageWidth, kMinPageWidth, kMaxPageSize);
}

// Places pending glyphs from left to right and lets each rise to the lowest free y under the
// glyphs above it. Placed glyphs leave the pending list; the others stay for the next page.
// Returns the page height.
int32_t CGfxFontInstance::FillPage(std::map<uint32_t, SGlyph>& table, std::vector<uint32_t>& pending,
                                   int32_t pageWidth, bool npot)
{
    struct SPlaced
    {
        int32_t x;
        int32_t y;
        int32_t width;
        int32_t height;
    };
    int32_t x = 0;
    int32_t usedHeight = 0;
    std::vector<SPlaced> placed;
    while (!pending.empty())
    {
        // Takes the first glyph in list order that still fits to the right of x, not necessarily
        // the next one. The strict comparison keeps its right edge short of the page edge: at x
        // 100 on a 128 page, a width of 27 fits and 28 does not.
        auto chosen =
            std::find_if(pending.begin(), pending.end(),
                         [&](uint32_t codePoint) { return table[codePoint].width + x < pageWidth; });
        if (chosen == pending.end())
        {
            // Nothing fits in the rest of the row, so the first pending glyph starts again at the
            // left edge.
            chosen = pending.begin();
            x = 0;
        }
        SGlyph& glyph = table[*chosen];
        int32_t y = 0;
        for (const SPlaced& other : placed)
        {
            // Looks for placed glyphs that share columns with this one and takes the lowest bottom
            // among them. With a glyph 10 wide and 12 high at the origin, a glyph 8 wide at x 0
            // gets y 12, then 13 after the blank row. The blank row and column keep texture
            // filtering from mixing in neighbours.
            if (other.x <= x + glyph.width && other.x + other.width > x)
                y = std::max(y, other.y + other.height);
        }
        if (y > 0)
            y += 1;
        // The page is full. The glyph has not been erased from the list yet, so it is still there
        // for the next page.
        if (y + glyph.height > kMaxPageSize)
            break;
        usedHeight = std::max(usedHeight, y + glyph.height);
        pending.erase(chosen);
        glyph.x = static_cast<int16_t>(x);
        glyph.y = static_cast<int16_t>(y);
        glyph.state = GLYPH_PLACED;
        placed.push_back({x, y, glyph.width, glyph.height});
        x += glyph.width + 1;
    }
    // A renderer that takes any texture size gets the exact height; otherwise 70 used rows become
    // a page of 128.
    return npot ? usedHeight : FontPageSideFor(usedHeight);
}

// Measures, packs and records the characters without creating a texture; CreateFontTexture draws
// the new pages afterwards. With adding set, the records join those already held and the stored
// file names stay; otherwise they replace the table.
bool CGfxFontInstance::BurnCharacters(const std::string& fontFile, int32_t size,
                                      const CCharacterSet& characters, bool adding)
{
    // The test for an empty set also guards the average width below, which divides by the number
    // of characters.
    if (characters.empty() || fontFile.empty() || size < 1 || size > kMaxGenerationSize ||
        !CGfxFileSystem::InstanceHas(fontFile))
        return false;
    cRendererCommon* renderer = cRendererCommon::GetCurrent();
    const bool npot = renderer && renderer->IsNPOTSupported();

    if (!adding)
        m_FileName = m_SourceName = fontFile;
    // When adding, the font file comes from the argument because m_FileName of a static instance
    // names its page image, not a font.
    const std::shared_ptr<FontHelpers2::sStreamRec> stream =
        FontHelpers2::OpenStream(adding ? fontFile : m_FileName);
    const std::shared_ptr<FontHelpers2::sLib> library = stream ? FontHelpers2::OpenLib() : nullptr;
    const std::shared_ptr<FontHelpers2::sFace> face = FontHelpers2::OpenFace(library, stream);
    if (!face)
        return false;
    FT_Face ftFace = face->face;

    m_Size = static_cast<int16_t>(size);
    m_MaxTop = m_MinBottom = 0;
    // FreeType takes the size in 26.6 fixed point, hence the factor 64, and a zero width means the
    // same as the height. At 96 dpi a size of 12 points is 12 * 96 / 72 = 16 pixels.
    if (FT_Set_Char_Size(ftFace, 0, static_cast<FT_F26Dot6>(size) * 64, 96, 96) != 0)
        return false;
    // These metrics are 26.6 fixed point too: 960 >> 6 is 15 pixels.
    m_Ascender = ClampToInt16(ftFace->size->metrics.ascender >> 6);
    m_Descender = ClampToInt16(ftFace->size->metrics.descender >> 6);
    m_LineHeight = ClampToInt16(ftFace->size->metrics.height >> 6);
    const int32_t loadFlags = GetLoadFlags();

    // Measure.
    std::map<uint32_t, SGlyph> table;
    int64_t sumWidth = 0;
    int32_t maxWidth = 0;
    for (const uint32_t codePoint : characters)
    {
        // Noted even if the glyph turns out to be missing, so later calls don't look for it in the
        // font again. It happens only once the face is open, so a failed opening leaves the
        // characters to be tried another time.
        m_BurnedCharacters.insert(codePoint);
        SGlyph glyph;
        // Index 0 is the font's own "missing" glyph. Treating it as an error lets DrawPage put a
        // replacement there instead of the font's placeholder.
        const FT_UInt index = FT_Get_Char_Index(ftFace, codePoint);
        const FT_Error error = index == 0 ? 1 : FT_Load_Glyph(ftFace, index, loadFlags);
        if (error != 0)
            glyph.state = GLYPH_MISSING;
        else
        {
            const FT_Bitmap& bitmap = ftFace->glyph->bitmap;
            // A glyph without a bitmap, such as a space, counts as zero by zero but is still
            // placed, because its advance is needed.
            const int64_t width = bitmap.buffer ? bitmap.width : 0;
            const int64_t height = bitmap.buffer ? bitmap.rows : 0;
            if (width >= kMaxPageSize || height > kMaxPageSize)
            {
                // No page could ever take it: packing would wait for it forever.
                TV_RENDERER_LOG_WARNING("Glyph for char %x in font %s is larger than a page", codePoint,
                                        fontFile.c_str());
                glyph.state = GLYPH_MISSING;
            }
            else
            {
                glyph.width = static_cast<int16_t>(width);
                glyph.height = static_cast<int16_t>(height);
                glyph.state = GLYPH_MEASURED;
                sumWidth += width;
                maxWidth = std::max<int32_t>(maxWidth, static_cast<int32_t>(width));
            }
        }
        table[codePoint] = glyph;
    }

    // Pending list: by increasing height, equal heights in code-point order.
    std::vector<uint32_t> pending;
    for (const auto& entry : table)
    {
        if (entry.second.state != GLYPH_MISSING)
            pending.push_back(entry.first);
    }
    std::stable_sort(pending.begin(), pending.end(),
                     [&table](uint32_t left, uint32_t right)
                     { return table[left].height < table[right].height; });
    const int64_t averageWidth = sumWidth / static_cast<int64_t>(characters.size());

    do
    {
        const size_t remainingBefore = pending.size();
        const int32_t pageWidth = ChoosePageWidth(pending.size(), averageWidth, maxWidth);
        // FillPage marks what it put on this page as GLYPH_PLACED. The loop below turns those
        // records into GLYPH_FINISHED, so the next round takes up only its own glyphs.
        const int32_t pageHeight = FillPage(table, pending, pageWidth, npot);

        const float inverseWidth = 1.0f / static_cast<float>(pageWidth);
        const float inverseHeight = 1.0f / static_cast<float>(pageHeight);
        const int16_t pageIndex = ClampToInt16(static_cast<int64_t>(m_Pages.size()));
        for (auto& entry : table)
        {
            SGlyph& glyph = entry.second;
            if (glyph.state != GLYPH_PLACED)
                continue;
            // The face's slot holds only the glyph loaded last, so bearings and advance have to be
            // loaded again for each placed glyph.
            if (FT_Load_Char(ftFace, entry.first, loadFlags) != 0)
            {
                // Left out rather than kept placed: a later page would claim it again.
                glyph.state = GLYPH_MISSING;
                continue;
            }
            const FT_GlyphSlot slot = ftFace->glyph;
            glyph.left = ClampToInt16(slot->bitmap_left);
            glyph.top = ClampToInt16(slot->bitmap_top);
            glyph.advance = ClampToInt16(slot->advance.x >> 6);
            glyph.page = pageIndex;
            // Texture coordinates are pixels over the page size: x 32 and width 16 on a page 128
            // wide give 0.25 to 0.375.
            glyph.uMin = static_cast<float>(glyph.x) * inverseWidth;
            glyph.vMin = static_cast<float>(glyph.y) * inverseHeight;
            glyph.uMax = static_cast<float>(glyph.x + glyph.width) * inverseWidth;
            glyph.vMax = static_cast<float>(glyph.y + glyph.height) * inverseHeight;
            glyph.state = GLYPH_FINISHED;
            // The bottom edge relative to the baseline is top minus height: top 10 and height 14
            // reach down to -4.
            m_MinBottom = std::min<int16_t>(m_MinBottom, ClampToInt16(int32_t{glyph.top} - glyph.height));
            m_MaxTop = std::max<int16_t>(m_MaxTop, glyph.top);
        }
        m_Pages.push_back({static_cast<int16_t>(pageWidth), static_cast<int16_t>(pageHeight), nullptr});
        // Every glyph fits an empty page, so each page takes at least one; this only guards that promise.
        if (pending.size() == remainingBefore && !pending.empty())
            break;
    } while (!pending.empty());

    if (adding)
    {
        // emplace leaves an existing record alone, so a character already on a page keeps its
        // place there.
        for (const auto& entry : table)
            m_Glyphs.emplace(entry.first, entry.second);
    }
    else
    {
        m_Glyphs = std::move(table);
        SetDefaultGlyph();
    }
    m_Loaded = true;
    return true;
}

// Reads a header, then one record per glyph. Everything is checked in local variables before the
// first member is written, so a damaged description leaves the instance unchanged.
bool CGfxFontInstance::LoadFixedData(const std::string& instanceName, const SFontDefinition& definition)
{
    const std::string descriptionName = instanceName + ".desc";
    const std::shared_ptr<CGfxFileSystem> fileSystem = CGfxFileSystem::GetInstance();
    if (!fileSystem || !fileSystem->Exists(descriptionName))
        return false;
    const std::shared_ptr<CGfxStream> stream = fileSystem->Open(descriptionName, true);
    if (!stream)
        return false;
    const uint64_t size = stream->GetSize();
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size == 0 || stream->Read(bytes.data(), static_cast<uint32_t>(size)) != size)
        return false;
    if (size < kDescriptionHeaderSize)
    {
        TV_RENDERER_LOG_ERROR("Font description %s is truncated", descriptionName.c_str());
        return false;
    }
    const uint64_t count = ReadLE32(bytes.data());
    // The header check above keeps the subtraction from wrapping, and a 32-bit count in 64-bit
    // arithmetic keeps the product from overflowing.
    if (count * kDescriptionEntrySize > size - kDescriptionHeaderSize)
    {
        TV_RENDERER_LOG_ERROR("Font description %s announces %llu glyphs it does not hold",
                              descriptionName.c_str(), static_cast<unsigned long long>(count));
        return false;
    }
    const char* textureName = reinterpret_cast<const char*>(bytes.data() + 4);
    // The name field is 256 bytes and may fill them without a terminator, so its length is
    // bounded.
    const std::string pageFile(textureName, strnlen(textureName, 256));
    const int16_t fontSize = static_cast<int16_t>(ReadLE16(bytes.data() + 260));
    if (fontSize < 1 || pageFile.empty())
    {
        TV_RENDERER_LOG_ERROR("Font description %s has a damaged header", descriptionName.c_str());
        return false;
    }

    std::map<uint32_t, SGlyph> glyphs;
    int16_t maxTop = 0;
    int16_t minBottom = 0;
    for (uint64_t index = 0; index < count; ++index)
    {
        const uint8_t* entry = bytes.data() + kDescriptionHeaderSize + index * kDescriptionEntrySize;
        const uint32_t codePoint = ReadLE32(entry);
        const SGlyph glyph = ReadGlyph(entry + 4);
        // The description has a single page; a glyph elsewhere or of negative extent is damage.
        if (glyph.width < 0 || glyph.height < 0 || glyph.page != 0 || glyph.x < 0 || glyph.y < 0 ||
            !std::isfinite(glyph.uMin) || !std::isfinite(glyph.vMin) || !std::isfinite(glyph.uMax) ||
            !std::isfinite(glyph.vMax))
        {
            TV_RENDERER_LOG_ERROR("Font description %s has a damaged glyph record for %x",
                                  descriptionName.c_str(), codePoint);
            return false;
        }
        // A record of a higher code point than the last one read goes in at the end at once.
        glyphs.insert_or_assign(glyphs.end(), codePoint, glyph);
        minBottom = std::min<int16_t>(minBottom, ClampToInt16(int32_t{glyph.top} - glyph.height));
        maxTop = std::max<int16_t>(maxTop, glyph.top);
    }

    m_Size = fontSize;
    m_Ascender = static_cast<int16_t>(ReadLE16(bytes.data() + 264));
    m_Descender = static_cast<int16_t>(ReadLE16(bytes.data() + 266));
    m_LineHeight = static_cast<int16_t>(ReadLE16(bytes.data() + 268));
    // After the swap the local map is empty and the loop below does nothing. If there were records
    // already, the loop lays the description's over them.
    if (m_Glyphs.empty())
        m_Glyphs.swap(glyphs);
    for (const auto& entry : glyphs)
        m_Glyphs[entry.first] = entry.second;
    m_MaxTop = std::max(m_MaxTop, maxTop);
    m_MinBottom = std::min(m_MinBottom, minBottom);
    // The size stays zero until CreateFixedFontTexture takes it from the loaded image.
    m_Pages.push_back({0, 0, nullptr});
    // For a static instance the two names differ: m_FileName is the page image, while m_SourceName
    // is the font file from which further characters are burned.
    m_FileName = pageFile;
    m_SourceName = definition.m_Source;
    m_IsStatic = true;
    SetDefaultGlyph();
    m_Loaded = true;
    return true;
}

bool CGfxFontInstance::CreateFixedFontTexture(IRenderer* renderer)
{
    if (!renderer || m_Pages.empty())
        return false;
    SFontPage& page = m_Pages.front();
    page.texture = renderer->LoadTexture(m_FileName);
    if (!page.texture)
    {
        TV_RENDERER_LOG_ERROR("Nie udalo sie zaladowac tekstury %s.", m_FileName.c_str());
        return false;
    }
    page.width = ClampToInt16(page.texture->GetWidth());
    page.height = ClampToInt16(page.texture->GetHeight());
    return true;
}

// Renders the glyphs of one page into coverage, one byte per pixel in rows of the page's width,
// which the caller has sized and zeroed. Characters without a glyph or replacement are only
// collected, since erasing them here would break the loop over the map.
void CGfxFontInstance::DrawPage(uint32_t pageIndex, void* facePointer, std::vector<uint32_t>& missing,
                                std::vector<uint8_t>& coverage)
{
    const FT_Face face = static_cast<FT_Face>(facePointer);
    const SFontPage& page = m_Pages[pageIndex];
    const int32_t pageWidth = page.width;
    const int32_t pageHeight = page.height;
    const int32_t loadFlags = GetLoadFlags();
    for (auto& entry : m_Glyphs)
    {
        const uint32_t codePoint = entry.first;
        SGlyph& glyph = entry.second;
        if (glyph.page != static_cast<int32_t>(pageIndex))
            continue;
        if (glyph.state == GLYPH_MISSING)
        {
            for (const SReplacement& row : kReplacements)
            {
                if (std::find(std::begin(row.characters), std::end(row.characters), codePoint) ==
                    std::end(row.characters))
                    continue;
                const auto replacement = m_Glyphs.find(row.replacement);
                if (replacement == m_Glyphs.end())
                    continue;
                // The whole record is copied, page and texture coordinates included, so both
                // characters show the same pixels. The new state keeps this one from being
                // rendered itself.
                glyph = replacement->second;
                glyph.state = GLYPH_REPLACED;
                TV_RENDERER_LOG_WARNING(
                    "Glyph for character %x doesn't exist in font file %s! Replacing with %x \n", codePoint,
                    m_FileName.c_str(), row.replacement);
                break;
            }
            if (glyph.state == GLYPH_MISSING)
                missing.push_back(codePoint);
            continue;
        }
        if (glyph.state == GLYPH_REPLACED)
            continue;
        const FT_Error error = FT_Load_Char(face, codePoint, loadFlags);
        if (error != 0)
        {
            TV_RENDERER_LOG_WARNING("Error %d loading glyph for char %x in font %s", error, codePoint,
                                    m_FileName.c_str());
            continue;
        }
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        if (!bitmap.buffer)
            continue;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        {
            TV_RENDERER_LOG_WARNING("Unsupported glyph bitmap format for char %x in font %s", codePoint,
                                    m_FileName.c_str());
            continue;
        }
        // Copies stay inside both the page and the bitmap, whatever the record claims.
        const int64_t rows = std::min<int64_t>({glyph.height, bitmap.rows, int64_t{pageHeight} - glyph.y});
        const int64_t columns = std::min<int64_t>({glyph.width, bitmap.width, int64_t{pageWidth} - glyph.x});
        if (glyph.x < 0 || glyph.y < 0 || rows <= 0 || columns <= 0)
            continue;
        const int64_t pitch = bitmap.pitch < 0 ? -int64_t{bitmap.pitch} : int64_t{bitmap.pitch};
        for (int64_t row = 0; row < rows; ++row)
        {
            // With a negative pitch the rows are stored bottom up: for 10 rows, the top row is
            // read from stored row 9.
            const int64_t sourceRow = bitmap.pitch < 0 ? int64_t{bitmap.rows} - 1 - row : row;
            const uint8_t* source = bitmap.buffer + sourceRow * pitch;
            uint8_t* target = coverage.data() + (int64_t{glyph.y} + row) * pageWidth + glyph.x;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                std::memcpy(target, source, static_cast<size_t>(columns));
            else
            {
                for (int64_t column = 0; column < columns; ++column)
                    target[column] = (source[column >> 3] & (0x80 >> (column & 7))) ? 255 : 0;
            }
        }
    }
}

// An empty file name means the instance's own m_FileName, which for a static instance is an image
// to load. A given name is a font file, from which pages without a texture are drawn.
bool CGfxFontInstance::CreateFontTexture(IRenderer* renderer, const std::string& fileName)
{
    if (m_IsStatic && fileName.empty())
        return CreateFixedFontTexture(renderer);
    if (!renderer)
        return false;
    const std::shared_ptr<FontHelpers2::sStreamRec> stream =
        FontHelpers2::OpenStream(fileName.empty() ? m_FileName : fileName);
    if (!stream)
        return false;
    const std::shared_ptr<FontHelpers2::sLib> library = FontHelpers2::OpenLib();
    const std::shared_ptr<FontHelpers2::sFace> face = FontHelpers2::OpenFace(library, stream);
    if (!face || FT_Set_Char_Size(face->face, 0, static_cast<FT_F26Dot6>(m_Size) * 64, 96, 96) != 0)
        return false;

    for (uint32_t pageIndex = 0; pageIndex < m_Pages.size(); ++pageIndex)
    {
        SFontPage& page = m_Pages[pageIndex];
        // Skipping pages that have a texture makes the call repeatable: after an addition only the
        // new pages are drawn.
        if (page.texture || page.width <= 0 || page.height <= 0)
            continue;
        const size_t pixelCount = static_cast<size_t>(page.width) * static_cast<size_t>(page.height);
        std::vector<uint8_t> coverage(pixelCount, 0);
        std::vector<uint32_t> missing;
        DrawPage(pageIndex, face->face, missing, coverage);
        for (const uint32_t codePoint : missing)
            m_Glyphs.erase(codePoint);
        std::vector<uint32_t> pixels(pixelCount);
        for (size_t index = 0; index < pixelCount; ++index)
            pixels[index] = uint32_t{coverage[index]} << 24 | 0x00FFFFFFu;
        page.texture = renderer->CreateTexture(page.width, page.height, pixels.data(), 0, 0);
    }
    return true;
}

// Returns the shared handle that keeps the textures alive. The first capture draws the known
// pages, burns the characters still waiting and draws their pages too; captures during its
// lifetime get the same handle.
std::shared_ptr<CGfxFontInstance> CGfxFontInstance::Capture()
{
    if (std::shared_ptr<CGfxFontInstance> handle = m_TexturesHandle.lock())
        return handle;
    IRenderer* renderer = cRendererCommon::GetCurrent();
    CreateFontTexture(renderer, std::string());

    CCharacterSet toBurn;
    for (const uint32_t codePoint : m_PendingCharacters)
    {
        if (!m_BurnedCharacters.count(codePoint))
            toBurn.insert(codePoint);
    }
    if (!toBurn.empty())
    {
        if (!BurnCharacters(m_SourceName, m_Size, toBurn, true))
            TV_RENDERER_LOG_ERROR("Failed to burn additional characters for font %s %s.", m_FileName.c_str(),
                                  m_SourceName.c_str());
    }
    // New pages, and pages burned into a static instance, are drawn from the font file.
    if (!toBurn.empty() || (m_IsStatic && m_Pages.size() > 1))
        CreateFontTexture(renderer, m_SourceName);

    // The handle's deleter owns this reference, so the instance outlives its other owners while
    // someone still holds the textures.
    std::shared_ptr<CGfxFontInstance> self = shared_from_this();
    // The deleter lets go of its owner when it runs: the weak reference below keeps the deleter itself alive.
    std::shared_ptr<CGfxFontInstance> handle(self.get(),
                                             [self](CGfxFontInstance* instance) mutable
                                             {
                                                 for (SFontPage& page : instance->m_Pages)
                                                     page.texture.reset();
                                                 self.reset();
                                             });
    m_TexturesHandle = handle;
    return handle;
}

// Before loading, the characters are only remembered and the result is true. In a loaded instance
// the new ones are burned at once; if that fails they remain pending, and the next fresh capture
// tries those not yet noted as burned.
bool CGfxFontInstance::AddCharacters(const CCharacterSet& characters)
{
    CCharacterSet toBurn;
    for (const uint32_t codePoint : characters)
    {
        m_PendingCharacters.insert(codePoint);
        if (!m_BurnedCharacters.count(codePoint))
            toBurn.insert(codePoint);
    }
    if (!m_Loaded || toBurn.empty())
        return true;
    if (!BurnCharacters(m_SourceName, m_Size, toBurn, true))
    {
        TV_RENDERER_LOG_ERROR("Failed to Add Characters for font %s %s.", m_FileName.c_str(),
                              m_SourceName.c_str());
        return false;
    }
    // Textures exist only while captured; otherwise the next capture draws the new pages.
    if (IsCaptured())
        CreateFontTexture(cRendererCommon::GetCurrent(), m_SourceName);
    return true;
}
} // namespace Tovra
