/*
 * Lays a UTF-8 string out as one textured quad per character, or two with a shadow, and draws them
 * grouped by font page. The setters only mark things dirty: PreRender rebuilds the vertex and
 * index ranges, while the size getters measure on demand under a separate flag. Vertices have to
 * be rebuilt before indices, since the indices contain the vertex range's offset. Render draws the
 * runs left by the last index rebuild and restores the render states it changed.
 */
#include "newrenderer/Source/Interfaces/2D/CGfxText2D.h"

#include <cmath>
#include <set>

#include "core/Source/Base/NiloConvert.h"
#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "newrenderer/Source/LowLevel/IRenderer.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "newrenderer/Source/ResourceManagers/CGfxFont.h"

namespace Tovra
{
namespace
{
// Decodes one code point. A lead byte that announces more bytes than the text holds, or that is no lead
// byte at all, stands for its own value and consumes one byte.
uint32_t NextCodePoint(const char*& cursor, const char* end)
{
    const auto lead = static_cast<uint8_t>(*cursor);
    int32_t length = 1;
    uint32_t value = lead;
    if ((lead & 0xE0) == 0xC0)
    {
        length = 2;
        value = lead & 0x1Fu;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3;
        value = lead & 0x0Fu;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4;
        value = lead & 0x07u;
    }
    // A text that ends in a lone 0xE2 gives 226 and moves on by one byte, so the loop in
    // CodePoints always advances and never reads past the end.
    if (length == 1 || end - cursor < length)
    {
        ++cursor;
        return lead;
    }
    // Each following byte adds its low six bits: 0xC3 0xA9 gives 3 << 6 | 0x29 = 0xE9.
    for (int32_t index = 1; index < length; ++index)
        value = (value << 6) | (static_cast<uint8_t>(cursor[index]) & 0x3Fu);
    cursor += length;
    return value;
}

// The capacity, the vertices and the indices are all computed from this list, so a character's
// position in it is also the number of its quad or shadow pair.
std::vector<uint32_t> CodePoints(const std::string& text)
{
    std::vector<uint32_t> codePoints;
    const char* cursor = text.data();
    const char* end = cursor + text.size();
    while (cursor < end)
        codePoints.push_back(NextCodePoint(cursor, end));
    return codePoints;
}

// The share of the text's size that lies before the anchor: 0 for align 0, half for 1 and all of
// it for any other value. A width of 80 with align 1 puts the anchor at 40.
float AlignFactor(int32_t align)
{
    return align == 0 ? 0.0f : (align == 1 ? 0.5f : 1.0f);
}
} // namespace

CGfxText2D::~CGfxText2D()
{
    m_IndexRange.Release();
    m_VertexRange.Release();
    m_Font.reset();
}

void CGfxText2D::MarkDirty()
{
    m_VertexRange.MarkDirty();
    m_IndexRange.MarkDirty();
}

bool CGfxText2D::SetText(const std::string& text)
{
    // An unchanged text costs no rebuild, so callers can set it every frame.
    if (text != m_Text)
    {
        m_Text = text;
        m_MetricsDirty = true;
        MarkDirty();
    }
    return true;
}

bool CGfxText2D::SetFont(const std::string& name)
{
    if (name != m_FontName)
    {
        m_FontName = name;
        // The font cached for measuring belongs to the old name.
        m_LookedUpFont.reset();
        if (m_Active)
        {
            std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetCurrent();
            m_Font = renderer ? renderer->CaptureGfxFont(name) : nullptr;
        }
        m_MetricsDirty = true;
        MarkDirty();
    }
    return true;
}

bool CGfxText2D::DoSetColor(const color& value)
{
    // The colour is written into the vertices, so a change needs a rebuild, but the metrics remain
    // valid.
    if (value != m_Color)
    {
        m_Color = value;
        MarkDirty();
    }
    return true;
}

// Prefers the font captured for drawing and otherwise looks one up by name, so that a text can be
// measured before it is activated. Returns null while the font is missing.
std::shared_ptr<IGfxFont> CGfxText2D::GetFont()
{
    if (m_Font)
        return m_Font;
    if (!m_LookedUpFont)
    {
        // A text whose font is missing is measured every frame (an overlay takes its size from it): the name
        // is asked again only once the fonts have changed.
        std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetCurrent();
        m_LookedUpFont = m_MissingFont.Find(renderer.get(), m_FontName);
        if (!m_LookedUpFont)
            return nullptr;
        // A drawn text whose font arrived after it was shown takes the font to draw with as well.
        if (m_Active)
        {
            m_Font = renderer->CaptureGfxFont(m_FontName);
            MarkDirty();
            if (m_Font)
                return m_Font;
        }
    }
    return m_LookedUpFont;
}

// Refreshes the width, top and bottom together. Without a font the flag stays set and the old
// values are returned, so the next getter tries again.
void CGfxText2D::Measure()
{
    if (!m_MetricsDirty)
        return;
    std::shared_ptr<IGfxFont> font = GetFont();
    if (!font)
        return;
    m_Width = font->MeasureText(m_Text, &m_Top, &m_Bottom);
    m_MetricsDirty = false;
}

float CGfxText2D::GetWidth()
{
    Measure();
    return m_Width;
}

float CGfxText2D::GetTop()
{
    Measure();
    return m_Top;
}

float CGfxText2D::GetBottom()
{
    Measure();
    return m_Bottom;
}

float CGfxText2D::GetTextHeight()
{
    Measure();
    // Top is the larger value: a top of 12 and a bottom of -3 give a height of 15.
    return m_Top - m_Bottom;
}

// The font's height, which does not depend on the text, unlike GetTextHeight.
float CGfxText2D::GetHeight()
{
    std::shared_ptr<IGfxFont> font = GetFont();
    return font ? static_cast<float>(font->GetHeight()) : 0.0f;
}

float CGfxText2D::GetAscent()
{
    std::shared_ptr<IGfxFont> font = GetFont();
    return font ? static_cast<float>(font->GetAscent()) : 0.0f;
}

float CGfxText2D::GetDescent()
{
    std::shared_ptr<IGfxFont> font = GetFont();
    return font ? static_cast<float>(font->GetDescent()) : 0.0f;
}

float CGfxText2D::GetLineHeight()
{
    std::shared_ptr<IGfxFont> font = GetFont();
    return font ? static_cast<float>(font->GetLineHeight()) : 0.0f;
}

bool CGfxText2D::OnActivate()
{
    if (!m_Font)
    {
        if (std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetCurrent())
            m_Font = renderer->CaptureGfxFont(m_FontName);
    }
    // Deactivation released the ranges, so both have to be built again before the first draw.
    MarkDirty();
    m_MetricsDirty = true;
    return true;
}

bool CGfxText2D::OnDeactivate()
{
    // m_Font is kept, so the next activation does not have to capture it again.
    m_IndexRange.Release();
    m_VertexRange.Release();
    return true;
}

void CGfxText2D::ReleaseBuffers()
{
    m_VertexRange.Release();
    m_VertexRange.MarkDirty();
    m_IndexRange.Release();
    m_IndexRange.MarkDirty();
}

void CGfxText2D::RestoreBuffers()
{
    if (!m_Active)
        return;
    // The vertex range comes first because UpdateIB reads its offset.
    UpdateVB();
    UpdateIB();
}

bool CGfxText2D::ReloadVertexData()
{
    // The pair releases both ranges and marks them dirty; the rebuild itself waits for PreRender.
    OnDeactivate();
    OnActivate();
    return true;
}

bool CGfxText2D::PreRender(IRenderer*)
{
    // An empty text keeps its dirty flags, and Render skips it as well, so old ranges do no harm.
    if (m_Text.empty())
        return true;
    if (m_VertexRange.dirty)
        UpdateVB();
    if (m_IndexRange.dirty)
        UpdateIB();
    return true;
}

// Number of quads to reserve, rounded up to a multiple of kQuadStep so that small changes in
// length reuse the same range. If the step were 16, 5 characters with a shadow would need 10 quads
// and get 16. An empty text gives 0.
uint32_t CGfxText2D::QuadCapacity()
{
    const uint32_t shadow = m_Font && m_Font->HasShadow() ? 2 : 1;
    const auto count = static_cast<uint32_t>(CodePoints(m_Text).size());
    return (count * shadow + kQuadStep - 1) / kQuadStep * kQuadStep;
}

bool CGfxText2D::UpdateVB()
{
    // The range stays dirty without a font, so the rebuild is tried again on each PreRender.
    if (!m_Font)
        return false;
    const uint32_t quads = QuadCapacity();
    const int32_t current = m_VertexRange.IsValid() ? m_VertexRange.count : 0;
    // Four vertices per quad. The range is replaced only when the rounded capacity changes, in
    // either direction.
    if (static_cast<int32_t>(quads * 4) != current)
    {
        m_VertexRange.Release();
        if (quads != 0)
            m_VertexRange.Alloc(kVertexTypePositionColorTexture, static_cast<int32_t>(quads * 4));
    }
    if (quads == 0)
        return true;
    if (!m_VertexRange.IsValid())
    {
        TV_RENDERER_LOG_ERROR("Faile to create VB for Text2D!");
        return false;
    }
    // Stays marked until the write succeeds, so a failed write is repeated on the next PreRender.
    m_VertexRange.MarkDirty();

    const uint32_t packed = ColorToARGB(m_Color);
    color shadowColor = m_Font->GetShadowColor();
    // The shadow fades with the text: a shadow alpha of 0.5 under a text alpha of 0.4 gives 0.2.
    shadowColor.a *= m_Color.a;
    const uint32_t shadowPacked = ColorToARGB(shadowColor);
    const bool shadow = m_Font->HasShadow();
    const vec2 shadowOffset = m_Font->GetShadowOffset();
    // The baseline's y, with y growing downwards. An ascender of 20 and a baseline offset of 2
    // give 18; a glyph with top 14 and height 14 then spans 4 to 18.
    const float originY = static_cast<float>(m_Font->GetInstanceAscender() - m_Font->GetBaselineOffset());
    const float spacing = static_cast<float>(m_Font->GetCharSpacing());
    float penX = 0.0f;

    std::vector<SGfxVertex2D> vertices;
    const std::vector<uint32_t> codePoints = CodePoints(m_Text);
    vertices.reserve(codePoints.size() * (shadow ? 8 : 4));
    // Corner order is (x0, y0), (x1, y0), (x0, y1), (x1, y1). The index pattern in UpdateIB relies
    // on it.
    const auto quad =
        [&vertices](float x0, float y0, float x1, float y1, uint32_t colour, const SGlyph& glyph)
    {
        vertices.push_back({x0, y0, 0.0f, colour, glyph.uMin, glyph.vMin});
        vertices.push_back({x1, y0, 0.0f, colour, glyph.uMax, glyph.vMin});
        vertices.push_back({x0, y1, 0.0f, colour, glyph.uMin, glyph.vMax});
        vertices.push_back({x1, y1, 0.0f, colour, glyph.uMax, glyph.vMax});
    };
    // Every code point adds its quads, even one with no visible glyph. Skipping one would shift
    // all later characters away from the vertices UpdateIB computes for them.
    for (uint32_t codePoint : codePoints)
    {
        const SGlyph& glyph = m_Font->GetGlyph(codePoint);
        const float x0 = penX + static_cast<float>(glyph.left);
        const float x1 = x0 + static_cast<float>(glyph.width);
        const float y0 = originY - static_cast<float>(glyph.top);
        const float y1 = y0 + static_cast<float>(glyph.height);
        // The shadow goes in first, so it is drawn beneath its own character.
        if (shadow)
            quad(x0 + shadowOffset.x, y0 + shadowOffset.y, x1 + shadowOffset.x, y1 + shadowOffset.y,
                 shadowPacked, glyph);
        quad(x0, y0, x1, y1, packed, glyph);
        penX += static_cast<float>(glyph.advance) + spacing;
    }
    // Often smaller than the range's count, because the capacity is rounded up; no index refers to
    // the rest.
    m_WrittenVertices = static_cast<uint32_t>(vertices.size());
    if (!m_VertexRange.Write(0, m_WrittenVertices, vertices.data()))
    {
        TV_RENDERER_LOG_ERROR("Loading vertices to buffer failed!");
        return false;
    }
    m_VertexRange.ClearDirty();
    return true;
}

bool CGfxText2D::UpdateIB()
{
    // Cleared before anything can fail, so that Render never draws runs that no longer fit the
    // buffer.
    m_Runs.clear();
    if (!m_Font)
        return false;
    const uint32_t quads = QuadCapacity();
    const int32_t current = m_IndexRange.IsValid() ? m_IndexRange.count : 0;
    if (static_cast<int32_t>(quads * 6) != current)
    {
        m_IndexRange.Release();
        if (quads != 0)
            m_IndexRange.Alloc(static_cast<int32_t>(quads * 6), false);
    }
    if (quads == 0)
        return true;
    if (!m_IndexRange.IsValid())
    {
        TV_RENDERER_LOG_ERROR("Failed to create IB for Text2D!");
        return false;
    }
    m_IndexRange.MarkDirty();

    const bool shadow = m_Font->HasShadow();
    const uint32_t stride = shadow ? 2 : 1;
    const uint32_t base = m_VertexRange.IsValid() ? static_cast<uint32_t>(m_VertexRange.offset) : 0;
    const std::vector<uint32_t> codePoints = CodePoints(m_Text);
    // One set of character positions per font page, plus one spare. The sets are ordered, so each
    // page's characters keep their text order.
    std::vector<std::set<uint32_t>> pages(m_Font->GetPageCount() + 1);
    for (uint32_t position = 0; position < codePoints.size(); ++position)
    {
        const auto page = static_cast<uint32_t>(m_Font->GetGlyph(codePoints[position]).page);
        // A page outside the font's table draws with the last set rather than past the end.
        pages[std::min<size_t>(page, pages.size() - 1)].insert(position);
    }
    std::vector<uint16_t> indices;
    indices.reserve(codePoints.size() * 6 * stride);
    // Each page in use becomes one run, so Render binds its texture once and draws all its
    // characters in one call.
    for (uint32_t page = 0; page < pages.size(); ++page)
    {
        if (pages[page].empty())
            continue;
        SRun run;
        run.page = static_cast<uint16_t>(page);
        // Counted from the start of the index range; Render adds the range's offset.
        run.firstIndex = static_cast<uint16_t>(indices.size());
        // Two triangles per quad: 3 characters with a shadow make 3 * 2 * 2 = 12 triangles, or 36
        // indices.
        run.triangleCount = static_cast<uint16_t>(pages[page].size() * 2 * stride);
        m_Runs.push_back(run);
        for (uint32_t position : pages[page])
        {
            // With base 100 and a shadow, character 3 starts at 100 + 4 * 3 * 2 = 124: its shadow
            // uses 124 to 127 and its glyph 128 to 131.
            const uint32_t vertex = base + 4 * position * stride;
            for (uint32_t quad = 0; quad < stride; ++quad)
            {
                const auto v = static_cast<uint16_t>(vertex + 4 * quad);
                // Two triangles that share the edge between v + 1 and v + 2 and have the same
                // winding.
                const uint16_t six[6] = {v,
                                         static_cast<uint16_t>(v + 1),
                                         static_cast<uint16_t>(v + 2),
                                         static_cast<uint16_t>(v + 1),
                                         static_cast<uint16_t>(v + 3),
                                         static_cast<uint16_t>(v + 2)};
                indices.insert(indices.end(), six, six + 6);
            }
        }
    }
    if (!m_IndexRange.Write(0, static_cast<uint32_t>(indices.size()), indices.data()))
    {
        TV_RENDERER_LOG_ERROR("Loading indices to buffer failed!");
        return false;
    }
    m_IndexRange.ClearDirty();
    return true;
}

float CGfxText2D::SnapNearest(float value)
{
    const float whole = std::trunc(value);
    const float fraction = value - whole;
    if (fraction > 0.4f && fraction < 0.6f)
        return whole;
    return std::trunc(value + 0.5f);
}

// Builds the matrix for drawing: the absolute transform, scaled to the font size and, if pixel
// snapping is on and the text is upright or turned by quarter turns at its generated size,
// replaced by an exact turn with a whole-number position.
matrix4 CGfxText2D::ComputeWorldMatrix(IRenderer& renderer)
{
    matrix4 world = GetAbsoluteTransform();
    if (m_Font && m_Font->GetSize() != m_Font->GetGeneratedSize() && m_Font->GetGeneratedSize() != 0)
    {
        // The quads are laid out at the generated size: a font of size 24 generated at 32 is drawn
        // at 0.75. The test above also keeps the divisor from being zero.
        const float scale =
            static_cast<float>(m_Font->GetSize()) / static_cast<float>(m_Font->GetGeneratedSize());
        world = MatrixMultiply(MatrixScale(scale, scale, 1.0f), world);
    }
    if (!m_PixelSnap || !m_Font)
        return world;
    const float generated = static_cast<float>(m_Font->GetGeneratedSize());
    // A test point at (generated, generated) shows what the transform does. Only its magnitudes
    // are compared, so quarter and half turns pass too.
    const vec3 probe =
        TransformVec3({generated, generated, 0.0f}, MatrixMultiply(renderer.GetViewTransform(), world));
    const float dx = generated - std::fabs(probe.x);
    const float dy = generated - std::fabs(probe.y);
    // The limit is half a unit of distance, squared. Errors of 0.3 and 0.2 give 0.13 and are
    // snapped; anything beyond 0.25 is scaled or tilted text and keeps its real matrix.
    if (dx * dx + dy * dy > 0.25f)
        return world;
    matrix4 rotation;
    // The signs of the test point choose the turn. This branch sends (1, 1) to (1, -1), the next
    // to (-1, 1) and the last to (-1, -1); two positive signs leave the matrix as constructed.
    if (probe.x >= 0.0f && probe.y < 0.0f)
    {
        rotation.m[0] = 0.0f;
        rotation.m[1] = -1.0f;
        rotation.m[4] = 1.0f;
        rotation.m[5] = 0.0f;
    }
    else if (probe.x < 0.0f && probe.y >= 0.0f)
    {
        rotation.m[0] = 0.0f;
        rotation.m[1] = 1.0f;
        rotation.m[4] = -1.0f;
        rotation.m[5] = 0.0f;
    }
    else if (probe.x < 0.0f && probe.y < 0.0f)
    {
        rotation.m[0] = -1.0f;
        rotation.m[5] = -1.0f;
    }
    // The point of the text that alignment holds in place.
    const vec3 anchor{AlignFactor(m_HorizontalAlign) * GetWidth(), AlignFactor(m_VerticalAlign) * GetHeight(),
                      0.0f};
    const vec3 a = TransformVec3(anchor, world);
    const vec3 b = TransformVec3(anchor, rotation);
    // Adding the difference between the anchor under the real matrix and under the exact turn
    // keeps the aligned point where it was, apart from the rounding.
    rotation.m[12] = SnapNearest(a.x - b.x + world.m[12]);
    rotation.m[13] = SnapNearest(a.y - b.y + world.m[13]);
    rotation.m[14] = 0.0f;
    return rotation;
}

bool CGfxText2D::Render(IRenderer* renderer)
{
    if (m_Text.empty())
        return true;
    // Also the result while PreRender has not managed to build both ranges.
    if (renderer == nullptr || !m_VertexRange.IsValid() || !m_Font || !m_IndexRange.IsValid())
        return false;
    const int32_t colorArg = renderer->GetColorArg(0, 0);
    const color constant = renderer->GetStageConstColor(0);
    const int32_t colorOp = renderer->GetColorOp(0);
    // The setters' results are kept as the previous states and handed back after the runs.
    const bool alphaTest = renderer->EnableAlphaTest(false);
    const bool alphaBlend = renderer->EnableAlphaBlend(true);
    const int32_t srcBlend = renderer->SetSrcBlend(BLEND_SRC_ALPHA);
    const int32_t dstBlend = renderer->SetDstBlend(BLEND_INV_SRC_ALPHA);
    renderer->SetWorldTransform(ComputeWorldMatrix(*renderer));
    renderer->SetIndexBuffer(m_IndexRange.GetBuffer());
    renderer->SetVertexBuffer(m_VertexRange.GetBuffer());
    for (const SRun& run : m_Runs)
    {
        renderer->SetTexture(0, m_Font->GetPageTexture(run.page));
        // The vertex span covers the whole range for each run. The first index is absolute: a
        // range at 600 and a run starting at 36 give 636.
        renderer->RenderIndexed(
            1, static_cast<uint32_t>(m_VertexRange.offset), static_cast<uint32_t>(m_VertexRange.count),
            static_cast<uint32_t>(m_IndexRange.offset) + run.firstIndex, run.triangleCount);
    }
    // The world matrix, both buffers and the stage 0 texture are not put back, so whatever draws
    // next has to set its own.
    renderer->EnableAlphaTest(alphaTest);
    renderer->EnableAlphaBlend(alphaBlend);
    renderer->SetSrcBlend(srcBlend);
    renderer->SetDstBlend(dstBlend);
    renderer->SetColorArg(0, 0, colorArg);
    renderer->SetStageConstColor(0, constant);
    renderer->SetColorOp(0, colorOp);
    return true;
}
} // namespace Tovra
