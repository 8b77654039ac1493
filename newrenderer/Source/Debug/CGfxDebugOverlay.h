#pragma once
// The renderer's developer overlays: debug texts any code can print for one frame (placed where asked or
// stacked in the top-left corner over a dark background), debug lines collected during a frame and drawn
// once, the frame-rate graph, the statistics panel of the low-level renderer's resources and the legend of
// the overdraw view. The overlay decides what to show and where; the drawables that show it are made by the
// renderer facade through IDebugOverlayHost, which puts them into its overlay scene.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Base/NiloMath.h"
#include "newrenderer/Source/LowLevel/IRenderer.h"

namespace Tovra
{
// A vertex of an overlay mesh: position in pixels and colour.
struct SDebugVertex
{
    vec2 position;
    color colour;
};

// An untextured mesh: primitive 1 triangles, 2 lines; indices into the vertices.
struct SDebugMesh
{
    int32_t primitive = 2;
    std::vector<SDebugVertex> vertices;
    std::vector<uint16_t> indices;
};

// A text drawable of the overlay.
class IDebugOverlayText
{
public:
    virtual ~IDebugOverlayText() = default;
    virtual void SetColor(const color& value) = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual const matrix4& GetTransform() = 0;
    virtual void SetTransform(const matrix4& transform) = 0;
    virtual float GetWidth() = 0;
    virtual float GetHeight() = 0;
    virtual float GetLineHeight() = 0;
};

// The dark rectangle behind the stacked texts.
class IDebugOverlayImage
{
public:
    virtual ~IDebugOverlayImage() = default;
    virtual void SetTransform(const matrix4& transform) = 0;
    virtual void SetSize(float width, float height) = 0;
    virtual void SetVisible(bool visible) = 0;
};

class IDebugOverlayMesh
{
public:
    virtual ~IDebugOverlayMesh() = default;
    virtual void SetMesh(const SDebugMesh& mesh) = 0;
    virtual void SetVisible(bool visible) = 0;
};

// What the overlay needs of the facade. Every drawable made here is already in the overlay scene and
// active, with the render order, layer, colour and blend mode its operation names.
class IDebugOverlayHost
{
public:
    virtual ~IDebugOverlayHost() = default;
    virtual bool HasOverlayScene() = 0;
    // Text drawable: render order 65100, layer 15.
    virtual std::shared_ptr<IDebugOverlayText> CreateDebugText() = 0;
    // Image drawable: render order 65000, layer 15, colour (0, 0, 0, 0.75), blend mode 1.
    virtual std::shared_ptr<IDebugOverlayImage> CreateDebugTextBackground() = 0;
    // Custom mesh: render order 100, blend mode 1, untextured.
    virtual std::shared_ptr<IDebugOverlayMesh> CreateDebugLineMesh() = 0;
    // Custom mesh: render order 65000, colour (1, 1, 1, 1), blend mode 0, untextured.
    virtual std::shared_ptr<IDebugOverlayMesh> CreateFpsGraph() = 0;
    // Custom mesh: colour (1, 1, 1, 1), blend mode 0, untextured, hidden.
    virtual std::shared_ptr<IDebugOverlayMesh> CreateOverdrawLegend() = 0;
};

class CGfxDebugOverlay
{
public:
    // Debug flag bits: the statistics panel (also needed by the graph), the frame-rate graph, the overdraw
    // view.
    static constexpr uint32_t kFlagStatistics = 1;
    static constexpr uint32_t kFlagFpsGraph = 2;
    static constexpr uint32_t kFlagOverdraw = 4;
    static constexpr uint32_t kMaxDebugTexts = 80;
    // x and y of a text placed automatically.
    static constexpr uint16_t kAutoPlaced = 0xFFFF;
    static constexpr int32_t kFrameTimeSlots = 200;
    // Each layer of drawing darkens the overdraw view by this factor.
    static constexpr float kOverdrawFactor = 0.87f;

    struct SDebugTextEntry
    {
        uint16_t x = kAutoPlaced;
        uint16_t y = kAutoPlaced;
        std::shared_ptr<IDebugOverlayText> text;
    };

    struct SDebugLine
    {
        vec2 from;
        vec2 to;
        color colour;
    };

    explicit CGfxDebugOverlay(IDebugOverlayHost& host) : m_Host(host) {}

    void DrawDebugTextAt(const std::string& text, const color& colour, uint16_t x, uint16_t y, float scale);
    void DrawDebugText(const vec2& centre, const std::string& text, const color& colour, float scale);
    void DrawDebugText(const std::string& text, const color& colour, float scale)
    {
        DrawDebugTextAt(text, colour, kAutoPlaced, kAutoPlaced, scale);
    }
    void AddDebugLine(const vec2& from, const vec2& to, const color& colour);
    bool ClearDebugOverlay();

    // The frame's overlay work, in the order the frame runs it. targetWidth is the width of the low-level
    // renderer's current render target; frameTimes holds kFrameTimeSlots values in microseconds.
    void UpdateFpsGraph(uint32_t debugFlags, int32_t targetWidth, const float* frameTimes,
                        int32_t frameTimeIndex);
    void PlaceDebugTexts();
    void DrawDebugLines();
    void DrawStatistics(uint32_t debugFlags, int32_t targetWidth, int32_t rendererType,
                        const SRendererStatistics& statistics);
    void UpdateOverdrawLegend(uint32_t debugFlags);

    // Made when the facade initialises and again after a renderer reset.
    void CreateFpsGraph();
    // Drops every overlay drawable, texts and lines, as a renderer reset must; they come back on next use.
    void ReleaseAll();

    static SDebugMesh BuildFpsGraph(int32_t targetWidth, const float* frameTimes, int32_t frameTimeIndex,
                                    int32_t& averageFps);
    static SDebugMesh BuildOverdrawLegend();
    static SDebugMesh BuildLineMesh(const std::vector<SDebugLine>& lines);
    // The statistics panel's rows: x, y and text.
    struct SStatisticsRow
    {
        uint16_t x;
        uint16_t y;
        std::string text;
    };
    static std::vector<SStatisticsRow> BuildStatisticsRows(int32_t targetWidth, int32_t rendererType,
                                                           const SRendererStatistics& statistics);

    const std::vector<SDebugTextEntry>& GetDebugTexts() const { return m_DebugTexts; }
    uint32_t GetDebugTextsUsed() const { return m_DebugTextsUsed; }
    const std::vector<SDebugLine>& GetDebugLines() const { return m_DebugLines; }
    const std::shared_ptr<IDebugOverlayImage>& GetBackground() const { return m_Background; }
    const std::shared_ptr<IDebugOverlayMesh>& GetLineMesh() const { return m_LineMesh; }
    const std::shared_ptr<IDebugOverlayMesh>& GetFpsGraph() const { return m_FpsGraph; }
    const std::shared_ptr<IDebugOverlayMesh>& GetOverdrawLegend() const { return m_OverdrawLegend; }

private:
    // The entry to fill, made when the pool is used up; null when this frame has its 80 texts or there is
    // no overlay scene.
    SDebugTextEntry* NextEntry();

    IDebugOverlayHost& m_Host;
    std::vector<SDebugTextEntry> m_DebugTexts;
    uint32_t m_DebugTextsUsed = 0;
    std::vector<SDebugLine> m_DebugLines;
    std::shared_ptr<IDebugOverlayImage> m_Background;
    std::shared_ptr<IDebugOverlayMesh> m_LineMesh;
    std::shared_ptr<IDebugOverlayMesh> m_FpsGraph;
    std::shared_ptr<IDebugOverlayMesh> m_OverdrawLegend;
};
} // namespace Tovra
