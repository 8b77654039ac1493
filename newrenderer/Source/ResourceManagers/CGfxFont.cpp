/*
 * Turns a named font definition and a shared glyph instance into metrics at the drawn size, and
 * measures text with them. Glyphs are kept at the generation size, so the measuring methods
 * multiply by GetScale, whereas ascender, descender and line height are stored already scaled.
 * Create and ReloadInstance set the instance before the definition is applied, because the metrics
 * are derived from both. Refresh reloads when the current definition no longer matches the stored
 * values. OnCapture and OnRelease take and drop the handle on the instance's textures.
 */
#include "newrenderer/Source/ResourceManagers/CGfxFont.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/Source/Base/NiloString.h"
#include "newrenderer/Source/ResourceManagers/FontScript.h"
#include "newrenderer/Source/Helpers/FontHelpers2.h"
#include "newrenderer/Source/Interfaces/Resources/IGfxResourceEnvironment.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "newrenderer/Source/ResourceManagers/CGfxFontManager.h"

namespace Tovra
{
namespace
{
// Saturates instead of wrapping when narrowing to 16 bits: 40000 becomes 32767.
int16_t ClampMetric(int32_t value)
{
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

bool FindDefinition(const std::string& name, SFontDefinition& definition)
{
    const std::shared_ptr<IGfxResourceEnvironment> environment = GetGfxResourceEnvironment();
    return environment && environment->FindFontDefinition(name, definition);
}

// The code points of a UTF-8 range, at most limit of them; a sequence cut short never reads past end.
std::vector<uint32_t> DecodeText(const char* text, const char* end, uint64_t limit)
{
    std::vector<uint32_t> codePoints;
    if (!text)
        return codePoints;
    const char* cursor = text;
    // The decoder moves cursor past each sequence, which is what ends the loop. The limit counts
    // code points, not bytes.
    while (cursor < end && codePoints.size() < limit)
        codePoints.push_back(DecodeUtf8Char(cursor, end));
    return codePoints;
}
} // namespace

int32_t CGfxFont::RoundMetric(float value)
{
    // The cast below drops the fraction, so adding a half first rounds: 2.6 becomes 3.1 and then
    // 3. NaN fails the first comparison and yields INT32_MIN; the tests are written negated so
    // that it cannot reach the cast, which would be undefined.
    const float rounded = value + 0.5f;
    // Saturate instead of overflowing on absurd definitions.
    if (!(rounded > -2147483648.0f))
        return INT32_MIN;
    if (!(rounded < 2147483648.0f))
        return INT32_MAX;
    return static_cast<int32_t>(rounded);
}

std::shared_ptr<CGfxFont> CGfxFont::Create(const std::string& name, const SFontDefinition& definition,
                                           const std::shared_ptr<CGfxFontInstance>& instance)
{
    std::shared_ptr<CGfxFont> font = CGfxResource::Make<CGfxFont>();
    font->m_Name = name;
    font->m_Instance = instance;
    // Needs m_Instance in place, or the ascender and the other instance metrics would not be taken
    // from it.
    font->ApplyDefinition(definition);
    return font;
}

float CGfxFont::GetScale() const
{
    // Size 16 drawn from glyphs generated at 32 gives 0.5. The fallback of 1 also avoids dividing
    // by zero.
    return m_GenerationSize > 0 ? static_cast<float>(m_Size) / static_cast<float>(m_GenerationSize) : 1.0f;
}

// Changes nothing in the font, so DefinitionChanged can use it for comparing and ApplyDefinition
// for storing.
CGfxFont::SMetrics CGfxFont::ComputeMetrics(const SFontDefinition& definition) const
{
    SMetrics metrics;
    metrics.size = ClampMetric(definition.m_Size);
    metrics.generationSize = ClampMetric(definition.m_GenSize);
    const float r = definition.m_GenSize > 0
                        ? static_cast<float>(definition.m_Size) / static_cast<float>(definition.m_GenSize)
                        : 1.0f;
    // The inverse converts drawn pixels to generation pixels. With size 16 and generation size 32,
    // r is 0.5 and q is 2: a character spacing of 1 is stored as 2, and the measuring methods
    // scale it back to 1 together with the glyph advance. An instance ascender of 30 goes the
    // other way and becomes 15.
    const float q = r > 0.0f ? 1.0f / r : 1.0f;
    metrics.baselineOffset = ClampMetric(RoundMetric(static_cast<float>(definition.m_BaselineYOffset) * q));
    metrics.charSpacing = ClampMetric(RoundMetric(static_cast<float>(definition.m_CharacterWidthOffset) * q));
    const auto scaled = [r](int16_t value)
    { return ClampMetric(RoundMetric(static_cast<float>(value) * r)); };
    if (m_Instance)
    {
        metrics.ascender = scaled(m_Instance->GetAscender());
        metrics.descender = scaled(m_Instance->GetDescender());
        metrics.lineHeight = scaled(m_Instance->GetLineHeight());
        metrics.maxTop = scaled(m_Instance->GetMaxTop());
        metrics.minBottom = scaled(m_Instance->GetMinBottom());
    }
    // Explicit values replace the scaled ones and are taken as drawn pixels, so they are clamped
    // but not multiplied by r. They must come after the instance values to win.
    if (definition.m_HasLineHeight)
        metrics.lineHeight = ClampMetric(definition.m_LineHeight);
    if (definition.m_HasAscender)
        metrics.ascender = ClampMetric(definition.m_Ascender);
    if (definition.m_HasDescender)
        metrics.descender = ClampMetric(definition.m_Descender);
    return metrics;
}

void CGfxFont::ApplyDefinition(const SFontDefinition& definition)
{
    const SMetrics metrics = ComputeMetrics(definition);
    m_Size = metrics.size;
    m_GenerationSize = metrics.generationSize;
    m_BaselineOffset = metrics.baselineOffset;
    m_CharSpacing = metrics.charSpacing;
    m_Ascender = metrics.ascender;
    m_Descender = metrics.descender;
    m_LineHeight = metrics.lineHeight;
    m_MaxTop = metrics.maxTop;
    m_MinBottom = metrics.minBottom;
    m_HasShadow = definition.m_HasShadow;
    m_ShadowOffset = definition.m_ShadowOffset;
    m_ShadowColor = definition.m_ShadowColor;
}

void CGfxFont::UpdateMetrics()
{
    SFontDefinition definition;
    // A definition that cannot be found leaves the present metrics as they are.
    if (FindDefinition(m_Name, definition))
        ApplyDefinition(definition);
}

bool CGfxFont::DefinitionChanged()
{
    SFontDefinition definition;
    if (!FindDefinition(m_Name, definition))
        return false;
    // Compares derived metrics with derived metrics, since the stored ones are already scaled and
    // rounded.
    const SMetrics metrics = ComputeMetrics(definition);
    // A missing instance counts as a change, so Refresh tries to load one again; that test must
    // also stand before the source name is read through the pointer.
    return definition.m_GenSize != m_GenerationSize || definition.m_Size != m_Size ||
           definition.m_HasShadow != m_HasShadow || !m_Instance ||
           definition.m_Source != m_Instance->GetSourceName() ||
           definition.m_ShadowColor.r != m_ShadowColor.r || definition.m_ShadowColor.g != m_ShadowColor.g ||
           definition.m_ShadowColor.b != m_ShadowColor.b || definition.m_ShadowColor.a != m_ShadowColor.a ||
           definition.m_ShadowOffset.x != m_ShadowOffset.x ||
           definition.m_ShadowOffset.y != m_ShadowOffset.y || metrics.baselineOffset != m_BaselineOffset ||
           metrics.charSpacing != m_CharSpacing || metrics.ascender != m_Ascender ||
           metrics.descender != m_Descender || metrics.lineHeight != m_LineHeight;
}

void CGfxFont::OnCapture()
{
    if (m_Instance)
        m_TexturesHandle = m_Instance->Capture();
}

void CGfxFont::OnRelease()
{
    // Drops only the textures handle; the instance stays, so measuring goes on working.
    m_TexturesHandle.reset();
}

void CGfxFont::Refresh()
{
    if (DefinitionChanged())
        ReloadInstance();
}

void CGfxFont::ReloadInstance()
{
    // The handle belongs to the old instance and is dropped before the manager is told to release
    // that instance.
    m_TexturesHandle.reset();
    const std::shared_ptr<IGfxResourceEnvironment> environment = GetGfxResourceEnvironment();
    CGfxFontManager* manager = environment ? environment->GetFontManager() : nullptr;
    if (manager)
    {
        if (m_Instance)
            manager->ReleaseInstance(m_Instance->GetInstanceName());
        // The font made here only serves to obtain an instance by name; it goes away at the end of
        // the block. If it has none, the old instance stays in use, without a captured handle.
        const std::shared_ptr<CGfxFont> newFont = manager->Create(m_Name);
        if (newFont && newFont->m_Instance)
        {
            m_Instance = newFont->m_Instance;
            m_TexturesHandle = m_Instance->Capture();
        }
    }
    // Runs last so that the metrics are scaled from the new instance, and also when there is no
    // manager.
    UpdateMetrics();
}

const SGlyph& CGfxFont::GetGlyph(uint32_t codePoint) const
{
    // Static because a reference is returned, which must outlive the call.
    static const SGlyph kEmpty;
    return m_Instance ? m_Instance->GetGlyph(codePoint) : kEmpty;
}

std::shared_ptr<cTexture> CGfxFont::GetPageTexture(uint32_t page) const
{
    return m_Instance ? m_Instance->GetPageTexture(page) : nullptr;
}

bool CGfxFont::CreateMissingCharacters(const CCharacterSet& characters)
{
    if (!m_Instance)
    {
        TV_RENDERER_LOG_ERROR("No instance when adding characters to font %s", m_Name.c_str());
        return false;
    }
    return m_Instance->AddCharacters(characters);
}

bool CGfxFont::HasCharacters(const std::string& text)
{
    if (!m_Instance)
        return false;
    // Remembers what was already asked, so "aab" queries the instance for two characters only.
    // Empty text answers true as long as there is an instance.
    CCharacterSet tested;
    for (const uint32_t codePoint : DecodeText(text.data(), text.data() + text.size(), UINT64_MAX))
    {
        if (!tested.insert(codePoint))
            continue;
        if (!m_Instance->HasCharacter(codePoint))
            return false;
    }
    return true;
}

void CGfxFont::GetMissingCharacters(const std::string& text, CCharacterSet& characters)
{
    for (const uint32_t codePoint : DecodeText(text.data(), text.data() + text.size(), UINT64_MAX))
    {
        // Without an instance every character counts as missing. The set is added to, not cleared,
        // so several texts can be gathered in one.
        if (!m_Instance || !m_Instance->HasCharacter(codePoint))
            characters.insert(codePoint);
    }
}

bool CGfxFont::FontFileHasCharacter(uint32_t codePoint, const std::string& fontName)
{
    SFontDefinition definition;
    if (!FindDefinition(fontName, definition))
        return false;
    const std::shared_ptr<FontHelpers2::sStreamRec> stream = FontHelpers2::OpenStream(definition.m_Source);
    const std::shared_ptr<FontHelpers2::sLib> library = stream ? FontHelpers2::OpenLib() : nullptr;
    const std::shared_ptr<FontHelpers2::sFace> face = FontHelpers2::OpenFace(library, stream);
    // Asks the font file itself, not the glyphs generated so far; FreeType answers index 0 when
    // the face has no glyph for the code point. The file is opened on each call.
    return face && FT_Get_Char_Index(face->face, codePoint) != 0;
}

float CGfxFont::MeasureCharacters(uint32_t count, const char* text, float* top, float* bottom)
{
    // The outputs are zeroed before the text is checked, so they are defined even for null text.
    if (top)
        *top = 0.0f;
    if (bottom)
        *bottom = 0.0f;
    if (!text)
        return 0.0f;
    const std::vector<uint32_t> codePoints = DecodeText(text, text + std::strlen(text), count);
    const float r = GetScale();
    float width = 0.0f;
    float highest = 0.0f;
    float lowest = 0.0f;
    for (size_t index = 0; index < codePoints.size(); ++index)
    {
        const SGlyph& glyph = GetGlyph(codePoints[index]);
        const bool last = index + 1 == codePoints.size();
        // The last character counts up to its right edge, the others by how far they move the pen.
        // Two glyphs with advance 10, left 1 and width 7, spacing 1 and scale 0.5 measure 5.5 + 4
        // = 9.5.
        const float contribution = last ? static_cast<float>(glyph.left + glyph.width)
                                        : static_cast<float>(glyph.advance + m_CharSpacing);
        width += contribution * r;
        highest = std::max(highest, static_cast<float>(glyph.top));
        // The lower edge relative to the baseline: top 12 and height 15 give -3. As both extremes
        // start at 0, text wholly above the baseline reports a bottom of 0.
        lowest = std::min(lowest, static_cast<float>(glyph.top - glyph.height));
    }
    if (top)
        *top = highest * r;
    if (bottom)
        *bottom = lowest * r;
    return width;
}

float CGfxFont::MeasureText(const std::string& text, float* top, float* bottom)
{
    uint32_t count = 0;
    for (size_t index = 0; index < text.size();)
    {
        const uint8_t lead = static_cast<uint8_t>(text[index]);
        // The lead byte tells the length of the sequence, and any other byte counts as one
        // character: lengths 1, 2 and 3 make six bytes and a count of 3. A sequence cut short at
        // the end may step past the size, which just ends the loop.
        index += (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
        ++count;
    }
    return MeasureCharacters(count, text.c_str(), top, bottom);
}

void CGfxFont::GetCharacterPositions(const char* text, uint32_t count, float* positions, float* widths)
{
    if (!text)
        return;
    // Each array needs room for count entries; entries beyond the end of a shorter text are left
    // untouched.
    const std::vector<uint32_t> codePoints = DecodeText(text, text + std::strlen(text), count);
    const float r = GetScale();
    float pen = 0.0f;
    for (size_t index = 0; index < codePoints.size(); ++index)
    {
        const SGlyph& glyph = GetGlyph(codePoints[index]);
        if (positions)
            positions[index] = pen;
        // The glyph's right edge from its pen position, not its advance; the spacing only enters
        // the pen.
        if (widths)
            widths[index] = static_cast<float>(glyph.left + glyph.width) * r;
        pen += static_cast<float>(glyph.advance + m_CharSpacing) * r;
    }
}

void CGfxFont::GetBytePositions(const char* text, uint32_t byteCount, float* positions, float* widths)
{
    if (!text)
        return;
    const float r = GetScale();
    // The length comes from the caller alone, so the text needs no terminator, but byteCount bytes
    // must be readable and each array must hold as many entries.
    const char* const end = text + byteCount;
    const char* cursor = text;
    float pen = 0.0f;
    while (cursor < end)
    {
        const char* const start = cursor;
        const SGlyph& glyph = GetGlyph(DecodeUtf8Char(cursor, end));
        const float width = static_cast<float>(glyph.left + glyph.width) * r;
        // Every byte of a sequence gets the values of its character, so any byte offset can be
        // looked up directly: after a two-byte character, entries 0 and 1 are both 0 and entry 2
        // holds the first advance.
        for (const char* byte = start; byte < cursor; ++byte)
        {
            const size_t index = static_cast<size_t>(byte - text);
            if (positions)
                positions[index] = pen;
            if (widths)
                widths[index] = width;
        }
        pen += static_cast<float>(glyph.advance + m_CharSpacing) * r;
    }
}
} // namespace Tovra
