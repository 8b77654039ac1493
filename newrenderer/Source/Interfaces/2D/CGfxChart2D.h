#pragma once
// The chart drawable of the statistics overlays (the frame-time chart among them): samples in a ring of
// fixed length, drawn oldest at the left edge.

#include <cstdint>
#include <vector>

#include "newrenderer/Source/Interfaces/2D/CGfxObject2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxChart2D.h"
#include "newrenderer/Source/LowLevelManagers/CGfxIndexBufferManager.h"
#include "newrenderer/Source/LowLevelManagers/CGfxVertexBufferManager.h"

namespace Tovra
{
// Position and diffuse colour: 16 bytes.
struct SGfxColorVertex
{
    float x;
    float y;
    float z;
    uint32_t color;
};
constexpr uint32_t kVertexTypePositionColor = 0x5;

class CGfxChart2D : public CGfxObject2D, public IGfxChart2D
{
public:
    bool Setup(uint32_t seriesCount, uint32_t sampleCount) override;
    bool SetValue(uint32_t series, int32_t value) override;
    bool Advance(uint32_t count) override;
    bool IsStacked() override { return m_Stacked; }
    bool SetStacked(bool stacked) override;
    color& GetSeriesColor(uint32_t series) override;
    bool SetSeriesColor(uint32_t series, const color& value) override;
    int32_t GetMinValue() override { return m_MinValue; }
    bool SetMinValue(int32_t value) override;
    int32_t GetMaxValue() override { return m_MaxValue; }
    bool SetMaxValue(int32_t value) override;
    uint32_t GetGridBands() override { return m_GridBands; }
    bool SetGridBands(uint32_t bands) override;
    float GetWidth() override { return m_Width; }
    bool SetWidth(float width) override;
    float GetHeight() override { return m_Height; }
    bool SetHeight(float height) override;

    bool PreRender(IRenderer* renderer) override;
    bool Render(IRenderer* renderer) override;
    bool IsRenderable() override { return CGfxObject::IsRenderable(); }
    bool OnActivate() override;
    bool OnDeactivate() override;
    void ReleaseBuffers() override;
    void RestoreBuffers() override;
    bool ReloadVertexData() override;

    // Samples take part in the area only from two of them on; a single sample draws nothing but the
    // background.
    uint32_t DrawnSamples() const { return m_SampleCount >= 2 ? m_SampleCount : 0; }
    uint32_t VertexCount() const;
    uint32_t IndexCount() const;
    uint32_t TriangleCount() const;
    bool UpdateVB();
    bool UpdateIB();

    uint32_t GetCursor() const { return m_Cursor; }
    const std::vector<int32_t>& GetValues() const { return m_Values; }
    // The vertices the last UpdateVB built (for reports and tests).
    const std::vector<SGfxColorVertex>& GetBuiltVertices() const { return m_Built; }

private:
    CGfxVertexBufferManager::SBufferRange m_VertexRange;
    CGfxIndexBufferManager::SBufferRange m_IndexRange;
    bool m_Stacked = true;
    int32_t m_MinValue = 0;
    int32_t m_MaxValue = 60;
    uint32_t m_GridBands = 6;
    uint32_t m_SampleCount = 0;
    uint32_t m_SeriesCount = 0;
    uint32_t m_Cursor = 0;
    float m_Width = 300.0f;
    float m_Height = 200.0f;
    std::vector<color> m_SeriesColors;
    std::vector<int32_t> m_Values;
    std::vector<SGfxColorVertex> m_Built;
};
} // namespace Tovra
