#pragma once
// A widget whose texture sways over a regular lattice of columns and rows laid over its rectangle: its
// inner columns sway left and right and its inner rows up and down, each a fixed step later in phase than
// the one before; the border never moves. Its clock is the total update time of its hierarchy.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CVertexImage;
class IGfxAnimatedCustom2D;

class CSimpleCloth : public CWidget
{
    TV_RTTI_CLASS(CSimpleCloth, CWidget)

public:
    static constexpr uint32_t kMinCount = 1;
    static constexpr uint32_t kMaxCount = 8;

    const std::vector<vec2>& GetLattice() const { return m_Lattice; }
    const std::vector<vec2>& GetPositions() const { return m_Positions; }
    const std::shared_ptr<CVertexImage>& GetVertexImage() const { return m_VertexImage; }
    // The lattice swayed at time t.
    void Animate(float t);

    void Update(float frameTime) override;
    void RefreshRenderState() override;
    void Destroy() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

private:
    void CreateDrawable();
    void ReleaseDrawable();
    void Rebuild();
    void ClampCounts();

    uint32_t m_AlphaBlendMode = 0;
    std::string m_TextureName;
    uint32_t m_Columns = 3;
    uint32_t m_Rows = 1;
    float m_ColumnAmplitude = 0.1f;
    float m_ColumnSpeed = 1.0f;
    float m_ColumnPhaseShift = 137.0f;
    float m_ColumnStartPhase = 0.0f;
    float m_RowAmplitude = 0.1f;
    float m_RowSpeed = 1.0f;
    float m_RowPhaseShift = 137.0f;
    float m_RowStartPhase = 0.0f;

    std::vector<vec2> m_Lattice;
    std::vector<vec2> m_Positions;
    std::shared_ptr<IGfxAnimatedCustom2D> m_Drawable;
    std::shared_ptr<CVertexImage> m_VertexImage;
};
} // namespace Tovra
