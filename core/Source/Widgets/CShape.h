#pragma once
// A widget that holds an editable polygon with two tangents a point. It draws nothing itself: classes
// derived from it draw or hit-test the shape and hear of every edit through OnShapeChanged.

#include <vector>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CShape : public CWidget
{
    TV_RTTI_CLASS(CShape, CWidget)

public:
    CShape();

    const std::vector<vec2>& GetPolygon() const { return m_Polygon; }
    const std::vector<vec2>& GetTangents1() const { return m_Tangents1; }
    const std::vector<vec2>& GetTangents2() const { return m_Tangents2; }

    virtual void OnShapeChanged() {}

    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

    static SFieldHandle s_PolygonField;
    static SFieldHandle s_Tangents1Field;
    static SFieldHandle s_Tangents2Field;

private:
    // Both tangent lists as long as the polygon: new entries are zero, surplus ones dropped from the end.
    void MatchTangentsToPolygon();

    std::vector<vec2> m_Polygon;
    std::vector<vec2> m_Tangents1;
    std::vector<vec2> m_Tangents2;
    // The polygon's length when the tangents were last fitted to it.
    int32_t m_VertexCount = 0;
};
} // namespace Tovra
