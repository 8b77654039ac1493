/*
 * Turns debug requests into overlay drawables that are kept and reused from frame to frame. Text
 * calls fill the next entry of a pool and advance m_DebugTextsUsed; PlaceDebugTexts then stacks
 * the automatic ones, hides the entries left over and starts the count again at zero. Lines gather
 * in m_DebugLines until DrawDebugLines turns them into one mesh and empties the list. The static
 * builders return plain vertex data or rows, which the other methods hand to drawables made by the
 * host. The average frame rate and the statistics rows go through the same text pool and count
 * against its limit.
 */
#include "newrenderer/Source/Debug/CGfxDebugOverlay.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"

#include <cmath>
#include <cstdio>

namespace Tovra
{
namespace
{

// Writes only the two scale terms, so the other elements keep what a default-constructed matrix4
// holds.
matrix4 Scale(float x, float y)
{
    matrix4 out;
    out.m[0] = x;
    out.m[5] = y;
    return out;
}

matrix4 Translation(float x, float y)
{
    matrix4 out;
    out.m[12] = x;
    out.m[13] = y;
    return out;
}

// The format must hold exactly one %lld, since the value is passed as long long. Results longer
// than 63 characters are cut off.
std::string Format(const char* format, long long value)
{
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

// The numbers are those the "switch" command passes to SetRendererType. Any other type, such as -1
// for "null", gives an empty name, not a null pointer, because the caller appends it to a
// std::string.
const char* RendererTypeName(int32_t type)
{
    switch (type)
    {
    case 0:
        return "DirectX 9";
    case 1:
        return "Open Gl";
    case 5:
        return "Open Gl Shader";
    case 6:
        return "DirectX 10";
    case 7:
        return "DirectX 11";
    default:
        return "";
    }
}
} // namespace

// Does not claim the entry: the caller raises m_DebugTextsUsed once it has filled it. The count
// never exceeds the pool's size, so adding one entry is enough to make the index valid. The
// pointer lasts only until the pool grows again.
CGfxDebugOverlay::SDebugTextEntry* CGfxDebugOverlay::NextEntry()
{
    if (m_DebugTextsUsed >= kMaxDebugTexts || !m_Host.HasOverlayScene())
        return nullptr;
    if (m_DebugTextsUsed >= m_DebugTexts.size())
    {
        std::shared_ptr<IDebugOverlayText> text = m_Host.CreateDebugText();
        if (!text)
            return nullptr;
        m_DebugTexts.push_back({kAutoPlaced, kAutoPlaced, std::move(text)});
    }
    return &m_DebugTexts[m_DebugTextsUsed];
}

void CGfxDebugOverlay::DrawDebugTextAt(const std::string& text, const color& colour, uint16_t x, uint16_t y,
                                       float scale)
{
    SDebugTextEntry* entry = NextEntry();
    if (!entry)
        return;
    IDebugOverlayText& drawable = *entry->text;
    drawable.SetColor(colour);
    drawable.SetText(text);
    drawable.SetVisible(true);
    entry->x = x;
    entry->y = y;
    // Only both coordinates at kAutoPlaced mean automatic placement; PlaceDebugTexts makes the
    // same test.
    if (x != kAutoPlaced || y != kAutoPlaced)
        drawable.SetTransform(Translation(x, y));
    drawable.SetTransform(MatrixMultiply(Scale(scale, scale), drawable.GetTransform()));
    ++m_DebugTextsUsed;
}

void CGfxDebugOverlay::DrawDebugText(const vec2& centre, const std::string& text, const color& colour,
                                     float scale)
{
    SDebugTextEntry* entry = NextEntry();
    if (!entry)
        return;
    // The text must be set before the size is read, as the width depends on it. With centre (400,
    // 300), width 100, line height 20 and scale 2, the top-left corner lands at (300, 280).
    IDebugOverlayText& drawable = *entry->text;
    drawable.SetColor(colour);
    drawable.SetText(text);
    const float x = centre.x - drawable.GetWidth() * 0.5f * scale;
    const float y = centre.y - scale * drawable.GetLineHeight() * 0.5f;
    drawable.SetVisible(true);
    // Zero is not the position here. It marks the entry as explicitly placed, so that
    // PlaceDebugTexts leaves the centred transform alone.
    entry->x = 0;
    entry->y = 0;
    drawable.SetTransform(MatrixMultiply(Scale(scale, scale), Translation(x, y)));
    ++m_DebugTextsUsed;
}

void CGfxDebugOverlay::AddDebugLine(const vec2& from, const vec2& to, const color& colour)
{
    m_DebugLines.push_back({from, to, colour});
}

// Hides nothing by itself: drawables already visible stay so until the next PlaceDebugTexts finds
// their entries unused.
bool CGfxDebugOverlay::ClearDebugOverlay()
{
    m_DebugTextsUsed = 0;
    m_DebugLines.clear();
    return true;
}

SDebugMesh CGfxDebugOverlay::BuildFpsGraph(int32_t targetWidth, const float* frameTimes,
                                           int32_t frameTimeIndex, int32_t& averageFps)
{
    SDebugMesh mesh;
    mesh.primitive = 2;
    const auto x0 = static_cast<float>(targetWidth - 450);
    for (const vec2& corner :
         {vec2{x0, 300.0f}, vec2{x0, 450.0f}, vec2{x0 + 400.0f, 450.0f}, vec2{x0 + 400.0f, 300.0f}})
        mesh.vertices.push_back({corner, kOpaqueWhite});
    // Three line segments: left, bottom and right edge. The top stays open.
    mesh.indices = {0, 1, 1, 2, 3, 2};
    double sum = 0.0;
    // A negative index from a broken caller must not read outside the ring.
    const int32_t start = ((frameTimeIndex % kFrameTimeSlots) + kFrameTimeSlots) % kFrameTimeSlots;
    for (int32_t k = 0; k < kFrameTimeSlots; ++k)
    {
        // Walks the ring once, beginning one slot before the index: for index 0 the order is 199,
        // 0, 1 and so on to 198. Adding kFrameTimeSlots - 1 instead of subtracting 1 keeps the
        // operand of % from going negative.
        float seconds = frameTimes[(start + kFrameTimeSlots - 1 + k) % kFrameTimeSlots] * 0.000001f;
        // An unfilled slot counts as 20 ms, or 50 fps, which also avoids dividing by zero.
        if (seconds == 0.0f)
            seconds = 0.02f;
        // The graph's height of 150 pixels stands for 100 fps: 50 fps gives y = 375, and rates
        // above 100 rise past the frame's top at 300.
        const float fps = 1.0f / seconds;
        sum += fps;
        mesh.vertices.push_back(
            {{x0 + 2.0f * static_cast<float>(k), 450.0f - fps / 100.0f * 150.0f}, kOpaqueWhite});
        // The first four vertices belong to the frame, so sample k is vertex 4 + k. The first
        // sample has no predecessor, which leaves 199 segments for 200 samples.
        if (k >= 1)
        {
            mesh.indices.push_back(static_cast<uint16_t>(4 + k - 1));
            mesh.indices.push_back(static_cast<uint16_t>(4 + k));
        }
    }
    // This is the mean of the rates, not frames divided by time: frames of 10 ms and 40 ms in
    // equal number give about 62, not 40.
    const double mean = sum / kFrameTimeSlots;
    // Converting a double outside the int32_t range is undefined, so infinite, NaN or huge means
    // are reported as 0.
    averageFps = std::isfinite(mean) && std::fabs(mean) < 2.0e9 ? static_cast<int32_t>(mean) : 0;
    return mesh;
}

void CGfxDebugOverlay::UpdateFpsGraph(uint32_t debugFlags, int32_t targetWidth, const float* frameTimes,
                                      int32_t frameTimeIndex)
{
    if (!m_FpsGraph)
        return;
    const uint32_t both = kFlagStatistics | kFlagFpsGraph;
    const bool shown = (debugFlags & both) == both;
    // Visibility is set before the early return so that clearing either flag hides the graph.
    // Without frame times a visible graph keeps its previous mesh.
    m_FpsGraph->SetVisible(shown);
    if (!shown || !frameTimes)
        return;
    int32_t averageFps = 0;
    m_FpsGraph->SetMesh(BuildFpsGraph(targetWidth, frameTimes, frameTimeIndex, averageFps));
    DrawDebugText({static_cast<float>(targetWidth - 400), 480.0f}, Format("Avg Fps %lld", averageFps), kOpaqueWhite,
                  1.0f);
}

// Works in two passes, because the background needs the total height and greatest width of the
// stack. Two automatic texts 20 high, the wider one 100 wide, give a 110 by 50 rectangle at (5, 5)
// and texts at y = 10 and y = 30.
void CGfxDebugOverlay::PlaceDebugTexts()
{
    float height = 0.0f;
    float width = 0.0f;
    bool anyAutomatic = false;
    for (uint32_t i = 0; i < m_DebugTextsUsed; ++i)
    {
        const SDebugTextEntry& entry = m_DebugTexts[i];
        if (entry.x != kAutoPlaced || entry.y != kAutoPlaced)
            continue;
        anyAutomatic = true;
        height += entry.text->GetHeight();
        width = std::max(width, entry.text->GetWidth());
    }
    // Made on first need and then kept; in frames without automatic texts it is only hidden.
    if (anyAutomatic && !m_Background)
        m_Background = m_Host.CreateDebugTextBackground();
    if (m_Background)
    {
        m_Background->SetTransform(Translation(5.0f, 5.0f));
        m_Background->SetSize(width + 10.0f, height + 10.0f);
        m_Background->SetVisible(anyAutomatic);
    }

    float y = 10.0f;
    for (uint32_t i = 0; i < m_DebugTextsUsed; ++i)
    {
        SDebugTextEntry& entry = m_DebugTexts[i];
        if (entry.x != kAutoPlaced || entry.y != kAutoPlaced)
            continue;
        entry.text->SetTransform(Translation(10.0f, y));
        y += entry.text->GetHeight();
    }
    // Entries used in an earlier frame but not requested again would otherwise stay on screen.
    for (size_t i = m_DebugTextsUsed; i < m_DebugTexts.size(); ++i)
        m_DebugTexts[i].text->SetVisible(false);
    // The next text request starts again at entry 0 and reuses its drawable.
    m_DebugTextsUsed = 0;
}

SDebugMesh CGfxDebugOverlay::BuildLineMesh(const std::vector<SDebugLine>& lines)
{
    SDebugMesh mesh;
    mesh.primitive = 2;
    // 16-bit indices reach 65536 vertices: lines beyond them are left out.
    const size_t count = std::min<size_t>(lines.size(), 32768);
    for (size_t i = 0; i < count; ++i)
    {
        mesh.vertices.push_back({lines[i].from, lines[i].colour});
        mesh.vertices.push_back({lines[i].to, lines[i].colour});
        // Line i owns vertices 2i and 2i + 1, so the last permitted line, 32767, ends at index
        // 65535.
        mesh.indices.push_back(static_cast<uint16_t>(2 * i));
        mesh.indices.push_back(static_cast<uint16_t>(2 * i + 1));
    }
    return mesh;
}

void CGfxDebugOverlay::DrawDebugLines()
{
    if (m_DebugLines.empty())
    {
        // The mesh still holds the lines of the last non-empty call, so it has to be hidden.
        if (m_LineMesh)
            m_LineMesh->SetVisible(false);
        return;
    }
    if (!m_LineMesh)
        m_LineMesh = m_Host.CreateDebugLineMesh();
    if (m_LineMesh)
    {
        m_LineMesh->SetVisible(true);
        m_LineMesh->SetMesh(BuildLineMesh(m_DebugLines));
    }
    // Lines are dropped even when the host returned no mesh, so they cannot pile up; creation is
    // tried again at the next call that has lines.
    m_DebugLines.clear();
}

std::vector<CGfxDebugOverlay::SStatisticsRow>
CGfxDebugOverlay::BuildStatisticsRows(int32_t targetWidth, int32_t rendererType,
                                      const SRendererStatistics& statistics)
{
    const auto x0 = static_cast<uint16_t>(targetWidth - 280);
    const auto x1 = static_cast<uint16_t>(x0 + 40);
    const auto word = [&statistics](ERendererStatistic index)
    { return static_cast<long long>(statistics.words[index]); };
    // Shifting by 10 divides by 1024 and rounds down, so 1535 bytes show as 1 KB.
    const auto kilobytes = [&word](ERendererStatistic index) { return word(index) >> 10; };
    // The live totals include the stack's share, which is subtracted and shown separately: 3072 KB
    // live with 1024 KB on the stack reads "Memory : 2048 KB (+ 1024 KB on stack)".
    const long long stackBytes = word(STAT_TEXTURE_STACK_BYTES);
    const long long stackCount = word(STAT_TEXTURE_STACK_COUNT);
    return {
        {x0, 0, std::string("Renderer : ") + RendererTypeName(rendererType)},
        {x0, 15, "Texture usage stats :"},
        {x1, 30, Format("Memory : %lld KB", kilobytes(STAT_TEXTURES_FRAME_BYTES))},
        {x1, 45, Format("Count  : %lld", word(STAT_TEXTURES_FRAME_COUNT))},
        {x0, 60, "Texture total stats :"},
        {x1, 75,
         Format("Memory : %lld KB", (word(STAT_TEXTURES_LIVE_BYTES) - stackBytes) >> 10) +
             Format(" (+ %lld KB on stack)", stackBytes >> 10)},
        {x1, 90,
         Format("Count  : %lld", word(STAT_TEXTURES_LIVE_COUNT) - stackCount) +
             Format(" (+ %lld on stack)", stackCount)},
        {x0, 105, "Vertex buffer usage stats :"},
        {x1, 120, Format("Memory : %lld KB", kilobytes(STAT_VERTEX_BUFFERS_FRAME_BYTES))},
        {x1, 135, Format("Count  : %lld", word(STAT_VERTEX_BUFFERS_FRAME_COUNT))},
        {x0, 150, "Vertex buffer total stats :"},
        {x1, 165, Format("Memory : %lld KB", kilobytes(STAT_VERTEX_BUFFERS_LIVE_BYTES))},
        {x1, 180, Format("Count  : %lld", word(STAT_VERTEX_BUFFERS_LIVE_COUNT))},
        {x0, 195, "Index buffer usage stats :"},
        {x1, 210, Format("Memory : %lld KB", kilobytes(STAT_INDEX_BUFFERS_FRAME_BYTES))},
        {x1, 225, Format("Count  : %lld", word(STAT_INDEX_BUFFERS_FRAME_COUNT))},
        {x0, 240, "Index buffer total stats :"},
        {x1, 255, Format("Memory : %lld KB", kilobytes(STAT_INDEX_BUFFERS_LIVE_BYTES))},
        {x1, 270, Format("Count  : %lld", word(STAT_INDEX_BUFFERS_LIVE_COUNT))},
    };
}

void CGfxDebugOverlay::DrawStatistics(uint32_t debugFlags, int32_t targetWidth, int32_t rendererType,
                                      const SRendererStatistics& statistics)
{
    if ((debugFlags & kFlagStatistics) == 0)
        return;
    // Each of the 19 rows takes a pool entry; rows that find the pool at its limit are silently
    // left out.
    for (const SStatisticsRow& row : BuildStatisticsRows(targetWidth, rendererType, statistics))
        DrawDebugTextAt(row.text, kOpaqueWhite, row.x, row.y, 1.0f);
}

// Fifteen patches of 50 by 15 pixels in a row. Patch k has the shade left after k layers: 1, 0.87,
// about 0.757, down to about 0.14.
SDebugMesh CGfxDebugOverlay::BuildOverdrawLegend()
{
    SDebugMesh mesh;
    mesh.primitive = 1;
    float shade = 1.0f;
    for (int k = 0; k < 15; ++k)
    {
        const color colour = {shade, shade, shade, 1.0f};
        const float left = 50.0f * static_cast<float>(k);
        for (const vec2& corner :
             {vec2{left, 0.0f}, vec2{left + 50.0f, 0.0f}, vec2{left, 15.0f}, vec2{left + 50.0f, 15.0f}})
            mesh.vertices.push_back({corner, colour});
        const auto base = static_cast<uint16_t>(4 * k);
        // The corners run top-left, top-right, bottom-left, bottom-right, so both triangles share
        // the diagonal 1-2.
        for (const uint16_t offset : {0, 1, 2, 2, 1, 3})
            mesh.indices.push_back(static_cast<uint16_t>(base + offset));
        shade *= kOverdrawFactor;
    }
    return mesh;
}

void CGfxDebugOverlay::UpdateOverdrawLegend(uint32_t debugFlags)
{
    if ((debugFlags & kFlagOverdraw) != 0)
    {
        // The legend's content is constant, so its mesh is set once at creation. If the host
        // returns null, the next call with the flag set tries again.
        if (!m_OverdrawLegend)
        {
            m_OverdrawLegend = m_Host.CreateOverdrawLegend();
            if (m_OverdrawLegend)
                m_OverdrawLegend->SetMesh(BuildOverdrawLegend());
        }
        if (m_OverdrawLegend)
            m_OverdrawLegend->SetVisible(true);
    }
    else if (m_OverdrawLegend)
        m_OverdrawLegend->SetVisible(false);
}

// UpdateFpsGraph never creates the graph itself, so after ReleaseAll it stays absent until this is
// called again.
void CGfxDebugOverlay::CreateFpsGraph()
{
    m_FpsGraph = m_Host.CreateFpsGraph();
    if (m_FpsGraph)
        m_FpsGraph->SetVisible(false);
}

void CGfxDebugOverlay::ReleaseAll()
{
    m_DebugTexts.clear();
    // Must be reset together with the pool: with a stale count NextEntry would add one entry and
    // then index past the end.
    m_DebugTextsUsed = 0;
    m_DebugLines.clear();
    m_Background.reset();
    m_LineMesh.reset();
    m_OverdrawLegend.reset();
    m_FpsGraph.reset();
}
} // namespace Tovra
