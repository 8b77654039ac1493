#pragma once
// The text drawable: one textured quad per glyph (and a shadow quad under each when the font has a shadow),
// one draw call per glyph page. Vertex and index storage grows and shrinks in steps of 20 quads.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "newrenderer/Source/Interfaces/2D/CGfxObject2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxText2D.h"
#include "newrenderer/Source/LowLevelManagers/CGfxIndexBufferManager.h"
#include "newrenderer/Source/LowLevelManagers/CGfxVertexBufferManager.h"
#include "newrenderer/Source/ResourceManagers/CMissingFontName.h"

namespace Tovra
{
class CGfxFont;

class CGfxText2D : public CGfxObject2D, public IGfxText2D
{
public:
    static constexpr uint32_t kQuadStep = 20;

    // The indices of one glyph page: drawn with one call.
    struct SRun
    {
        uint16_t page;
        uint16_t firstIndex;
        uint16_t triangleCount;
    };

    CGfxText2D() = default;
    ~CGfxText2D() override;

    const std::string& GetText() override { return m_Text; }
    bool SetText(const std::string& text) override;
    const std::string& GetFontName() override { return m_FontName; }
    bool SetFont(const std::string& name) override;
    float GetWidth() override;
    float GetHeight() override;
    bool SetPixelSnap(bool snap) override
    {
        m_PixelSnap = snap;
        return true;
    }
    bool GetPixelSnap() override { return m_PixelSnap; }
    bool SetHorizontalAlign(int32_t align) override
    {
        m_HorizontalAlign = align;
        return true;
    }
    bool SetVerticalAlign(int32_t align) override
    {
        m_VerticalAlign = align;
        return true;
    }
    int32_t GetHorizontalAlign() override { return m_HorizontalAlign; }
    int32_t GetVerticalAlign() override { return m_VerticalAlign; }
    std::shared_ptr<IGfxFont> GetFont() override;
    float GetAscent() override;
    float GetDescent() override;
    float GetFontHeight() override { return GetHeight(); }
    float GetLineHeight() override;
    float GetTop() override;
    float GetBottom() override;
    float GetTextHeight() override;

    bool PreRender(IRenderer* renderer) override;
    bool Render(IRenderer* renderer) override;
    bool OnActivate() override;
    bool OnDeactivate() override;
    void ReleaseBuffers() override;
    void RestoreBuffers() override;
    bool ReloadVertexData() override;

    bool UpdateVB();
    bool UpdateIB();
    // The quads the text needs: code points (twice with a shadow), rounded up to a step of 20.
    uint32_t QuadCapacity();
    // The world matrix Render sets, snapped to whole pixels when the view allows it.
    matrix4 ComputeWorldMatrix(IRenderer& renderer);
    // The nearest whole number with the engine's rule: a fraction strictly between 0.4 and 0.6 goes down.
    static float SnapNearest(float value);

    const std::vector<SRun>& GetRuns() const { return m_Runs; }
    const CGfxVertexBufferManager::SBufferRange& GetVertexRange() const { return m_VertexRange; }
    const CGfxIndexBufferManager::SBufferRange& GetIndexRange() const { return m_IndexRange; }
    // The vertices written by the last UpdateVB (for reports and tests).
    uint32_t GetWrittenVertexCount() const { return m_WrittenVertices; }

protected:
    bool DoSetColor(const color& value) override;

private:
    void Measure();
    void MarkDirty();

    std::string m_Text;
    std::string m_FontName = "Default";
    float m_Width = 0.0f;
    float m_Top = 0.0f;
    float m_Bottom = 0.0f;
    bool m_MetricsDirty = false;
    bool m_PixelSnap = true;
    int32_t m_HorizontalAlign = 0;
    int32_t m_VerticalAlign = 0;
    std::vector<SRun> m_Runs;
    CGfxVertexBufferManager::SBufferRange m_VertexRange;
    CGfxIndexBufferManager::SBufferRange m_IndexRange;
    std::shared_ptr<CGfxFont> m_Font;
    // The font of the name as the renderer's table gave it to a text not drawn (not captured): a button's
    // caption is measured at every layout, and the look-up by name cost more than the layout. The manager
    // keeps every font it made for its whole life, so the same name gives this same font.
    std::shared_ptr<IGfxFont> m_LookedUpFont;
    CMissingFontName m_MissingFont;
    uint32_t m_WrittenVertices = 0;
};
} // namespace Tovra
