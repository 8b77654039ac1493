/*
 * Keeps integer samples in a ring of rows, one value per series in each row, and turns them into
 * coloured areas over a banded background. The setters only change state and mark the vertex or
 * index range dirty; PreRender then rebuilds what is dirty and Render draws both ranges in one
 * call. Vertices have to be brought up to date before indices, because the indices are rebased on
 * the place of the vertex range. Both builders rely on the same layout: four vertices for each
 * band, followed by two for each series of each sample.
 */
#include "newrenderer/Source/Interfaces/2D/CGfxChart2D.h"

#include "core/Source/Base/NiloConvert.h"
#include "newrenderer/Source/LowLevel/IRenderer.h"

namespace Tovra
{
namespace
{
} // namespace

// Starts afresh: earlier values become 0, colours become white and the cursor returns to row 0.
// Both ranges are marked because the two counts decide how many vertices and indices there are.
bool CGfxChart2D::Setup(uint32_t seriesCount, uint32_t sampleCount)
{
    m_SeriesCount = seriesCount;
    m_SampleCount = sampleCount;
    m_SeriesColors.assign(seriesCount, kOpaqueWhite);
    m_Values.assign(static_cast<size_t>(seriesCount) * sampleCount, 0);
    m_Cursor = 0;
    m_VertexRange.MarkDirty();
    m_IndexRange.MarkDirty();
    return true;
}

// Writes into the row under the cursor, so a caller sets each series and then calls Advance. With
// 3 series and the cursor at 2, series 1 lands at 2 * 3 + 1 = 7.
bool CGfxChart2D::SetValue(uint32_t series, int32_t value)
{
    if (series >= m_SeriesCount || m_SampleCount == 0)
        return false;
    m_Values[static_cast<size_t>(m_Cursor) * m_SeriesCount + series] = value;
    m_VertexRange.MarkDirty();
    return true;
}

bool CGfxChart2D::Advance(uint32_t count)
{
    // Without samples there is no ring to move in.
    if (m_SampleCount == 0)
        return true;
    // The rows stepped over repeat the current row, so skipped samples show a level line instead
    // of old data. With 5 samples, the cursor at 3 and a count of 3, rows 4 and 0 are filled and
    // the cursor ends at row 1, which keeps its old values until SetValue replaces them.
    for (uint32_t step = 1; step < count; ++step)
    {
        const uint32_t row = (m_Cursor + step) % m_SampleCount;
        for (uint32_t series = 0; series < m_SeriesCount; ++series)
            m_Values[static_cast<size_t>(row) * m_SeriesCount + series] =
                m_Values[static_cast<size_t>(m_Cursor) * m_SeriesCount + series];
    }
    // The sum is made in 64 bits so that a large count cannot wrap before the modulo.
    m_Cursor = static_cast<uint32_t>((uint64_t{m_Cursor} + count) % m_SampleCount);
    m_VertexRange.MarkDirty();
    return true;
}

bool CGfxChart2D::SetStacked(bool stacked)
{
    m_Stacked = stacked;
    m_VertexRange.MarkDirty();
    return true;
}

color& CGfxChart2D::GetSeriesColor(uint32_t series)
{
    static color s_White = kOpaqueWhite;
    s_White = kOpaqueWhite;
    return series < m_SeriesColors.size() ? m_SeriesColors[series] : s_White;
}

bool CGfxChart2D::SetSeriesColor(uint32_t series, const color& value)
{
    if (series >= m_SeriesColors.size())
        return false;
    m_SeriesColors[series] = value;
    m_VertexRange.MarkDirty();
    return true;
}

bool CGfxChart2D::SetMinValue(int32_t value)
{
    m_MinValue = value;
    m_VertexRange.MarkDirty();
    return true;
}

bool CGfxChart2D::SetMaxValue(int32_t value)
{
    m_MaxValue = value;
    m_VertexRange.MarkDirty();
    return true;
}

// Bands change the number of vertices and of indices, so both ranges are marked; width, height and
// the value limits only move vertices or recolour none.
bool CGfxChart2D::SetGridBands(uint32_t bands)
{
    m_GridBands = bands;
    m_VertexRange.MarkDirty();
    m_IndexRange.MarkDirty();
    return true;
}

bool CGfxChart2D::SetWidth(float width)
{
    m_Width = width;
    m_VertexRange.MarkDirty();
    return true;
}

bool CGfxChart2D::SetHeight(float height)
{
    m_Height = height;
    m_VertexRange.MarkDirty();
    return true;
}

// With 2 series, 10 samples and 6 bands this is (20 + 12) * 2 = 64 vertices; IndexCount then gives
// (9 * 2 + 6) * 6 = 144 and TriangleCount 48.
uint32_t CGfxChart2D::VertexCount() const
{
    return (DrawnSamples() * m_SeriesCount + 2 * m_GridBands) * 2;
}

uint32_t CGfxChart2D::IndexCount() const
{
    const uint32_t segments = DrawnSamples() > 0 ? DrawnSamples() - 1 : 0;
    return (segments * m_SeriesCount + m_GridBands) * 6;
}

uint32_t CGfxChart2D::TriangleCount() const
{
    return IndexCount() / 3;
}

// False means nothing was written, either for want of vertices or of a range; PreRender then
// leaves the dirty flag set and tries again on its next call.
bool CGfxChart2D::UpdateVB()
{
    const uint32_t count = VertexCount();
    if (count == 0)
        return false;
    if (!m_VertexRange.IsValid() || m_VertexRange.count != static_cast<int32_t>(count))
    {
        if (!m_VertexRange.Alloc(kVertexTypePositionColor, static_cast<int32_t>(count)))
            return false;
        // The indices name vertices of the range, which has moved.
        m_IndexRange.MarkDirty();
    }
    m_Built.clear();
    m_Built.reserve(count);
    const uint32_t background = ColorToARGB({1.0f, 1.0f, 1.0f, 0.6f});
    for (uint32_t band = 0; band < m_GridBands; ++band)
    {
        const float y0 = m_Height * static_cast<float>(band) / static_cast<float>(m_GridBands);
        // A band reaches one unit below its own edge and so overlaps the next. At height 200 with
        // 4 bands the first spans 0 to 51 and the second starts at 50.
        const float y1 = m_Height * static_cast<float>(band + 1) / static_cast<float>(m_GridBands) + 1.0f;
        m_Built.push_back({0.0f, y0, 0.0f, background});
        m_Built.push_back({m_Width, y0, 0.0f, background});
        m_Built.push_back({0.0f, y1, 0.0f, background});
        m_Built.push_back({m_Width, y1, 0.0f, background});
    }
    const uint32_t samples = DrawnSamples();
    // An empty value range would divide by zero: the areas then stay flat on their base.
    const float span = static_cast<float>(int64_t{m_MaxValue} - m_MinValue);
    for (uint32_t sample = 0; sample < samples; ++sample)
    {
        // The divisor is at least 1 here, as DrawnSamples gives either 0, which skips the loop, or
        // 2 and more.
        const float x = m_Width * static_cast<float>(sample) / static_cast<float>(samples - 1);
        float base = m_Height;
        // The left edge shows the cursor's row and the right edge the row before it: 4 samples
        // with the cursor at 1 are drawn as rows 1, 2, 3, 0.
        const uint32_t row = (sample + m_Cursor) % samples;
        for (uint32_t series = 0; series < m_SeriesCount; ++series)
        {
            const int32_t value = m_Values[static_cast<size_t>(row) * m_SeriesCount + series];
            // Smaller y is higher up. With the default height 200 and limits 0 to 60, a value of
            // 30 rises 100 units, from 200 to 100; a stacked second series of 15 then goes from
            // 100 to 50.
            const float top = span != 0.0f ? base - m_Height * static_cast<float>(value) / span : base;
            const uint32_t packed = ColorToARGB(m_SeriesColors[series]);
            m_Built.push_back({x, top, 0.0f, packed});
            m_Built.push_back({x, base, 0.0f, packed});
            if (m_Stacked)
                base = top;
        }
    }
    return m_VertexRange.Write(0, count, m_Built.data());
}

bool CGfxChart2D::UpdateIB()
{
    const uint32_t count = IndexCount();
    if (count == 0)
        return false;
    if (!m_IndexRange.IsValid() || m_IndexRange.count != static_cast<int32_t>(count))
    {
        if (!m_IndexRange.Alloc(static_cast<int32_t>(count), false))
            return false;
    }
    std::vector<uint16_t> indices;
    indices.reserve(count);
    // Indices are written rebased on the range's first vertex, as every other mesh writes them: the range
    // rarely starts at vertex 0 of its shared buffer.
    const uint32_t base = m_VertexRange.IsValid() ? static_cast<uint32_t>(m_VertexRange.offset) : 0;
    for (uint32_t band = 0; band < m_GridBands; ++band)
    {
        // Two triangles share the diagonal from top right to bottom left: corners 0, 1, 2 and 2,
        // 1, 3 in the order UpdateVB pushed them.
        const auto v = static_cast<uint16_t>(4 * band);
        for (uint16_t index :
             {v, uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 2), uint16_t(v + 1), uint16_t(v + 3)})
            indices.push_back(index);
    }
    const uint32_t samples = DrawnSamples();
    for (uint32_t segment = 0; segment + 1 < samples; ++segment)
    {
        for (uint32_t series = 0; series < m_SeriesCount; ++series)
        {
            // The top vertex of this series at the segment's left sample, counted past the band
            // vertices; its base vertex follows at f + 1, and g is the same series one sample on.
            // With 6 bands, 2 series, segment 1 and series 1, f is 24 + 2 * 3 = 30 and g is 34.
            const auto f = static_cast<uint16_t>(4 * m_GridBands + 2 * (segment * m_SeriesCount + series));
            const auto g = static_cast<uint16_t>(f + 2 * m_SeriesCount);
            for (uint16_t index : {uint16_t(f + 1), uint16_t(g + 1), f, f, uint16_t(g + 1), g})
                indices.push_back(index);
        }
    }
    for (uint16_t& index : indices)
        index = static_cast<uint16_t>(index + base);
    return m_IndexRange.Write(0, count, indices.data());
}

// UpdateVB goes first because it may move the vertex range and mark the indices dirty, which the
// second test then picks up in the same call.
bool CGfxChart2D::PreRender(IRenderer*)
{
    if (m_VertexRange.dirty && UpdateVB())
        m_VertexRange.ClearDirty();
    if (m_IndexRange.dirty && UpdateIB())
        m_IndexRange.ClearDirty();
    return true;
}

bool CGfxChart2D::Render(IRenderer* renderer)
{
    if (renderer == nullptr || !m_VertexRange.IsValid() || !m_IndexRange.IsValid())
        return false;
    // The depth setting is the one state kept and put back; the transform, the empty texture and
    // the bound buffers stay as set here.
    const bool zBuffer = renderer->IsZBufferEnabled();
    renderer->SetWorldTransform(GetAbsoluteTransform());
    renderer->EnableZBuffer(false);
    renderer->SetTexture(0, nullptr);
    renderer->SetVertexBuffer(m_VertexRange.GetBuffer());
    renderer->SetIndexBuffer(m_IndexRange.GetBuffer());
    renderer->RenderIndexed(1, static_cast<uint32_t>(m_VertexRange.offset),
                            static_cast<uint32_t>(m_VertexRange.count),
                            static_cast<uint32_t>(m_IndexRange.offset), TriangleCount());
    renderer->EnableZBuffer(zBuffer);
    return true;
}

bool CGfxChart2D::OnActivate()
{
    m_VertexRange.MarkDirty();
    m_IndexRange.MarkDirty();
    return true;
}

bool CGfxChart2D::OnDeactivate()
{
    m_VertexRange.Release();
    m_IndexRange.Release();
    return true;
}

void CGfxChart2D::ReleaseBuffers()
{
    m_VertexRange.Release();
    m_IndexRange.Release();
}

// Rebuilds at once and whatever the dirty flags say. An inactive chart is left alone, since
// OnActivate marks both ranges for the next PreRender.
void CGfxChart2D::RestoreBuffers()
{
    if (!m_Active)
        return;
    if (UpdateVB())
        m_VertexRange.ClearDirty();
    if (UpdateIB())
        m_IndexRange.ClearDirty();
}

bool CGfxChart2D::ReloadVertexData()
{
    m_VertexRange.Release();
    return true;
}
} // namespace Tovra
