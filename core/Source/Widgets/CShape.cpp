/*
 * Keeps two tangent lists in step with an editable polygon and passes edits of these three fields
 * on to derived classes. Loading and a change in the number of points both refit the tangents, and
 * the refit comes before OnShapeChanged.
 */
#include "core/Source/Widgets/CShape.h"

#include "Include/RTTI/ClassFieldImpl.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CShape, 0)

SFieldHandle CShape::s_PolygonField;
SFieldHandle CShape::s_Tangents1Field;
SFieldHandle CShape::s_Tangents2Field;

CShape::CShape()
    : m_Polygon{{0.0f, 0.0f}, {0.0f, 100.0f}, {100.0f, 100.0f}, {100.0f, 0.0f}},
      m_Tangents1(4, vec2{0.0f, 0.0f}),
      m_Tangents2(4, vec2{0.0f, 0.0f})
{
}

void CShape::MatchTangentsToPolygon()
{
    // Points are matched by index: growing from four to five adds a zero tangent at the end of
    // both lists and leaves the first four alone.
    m_VertexCount = static_cast<int32_t>(m_Polygon.size());
    m_Tangents1.resize(m_Polygon.size(), vec2{0.0f, 0.0f});
    m_Tangents2.resize(m_Polygon.size(), vec2{0.0f, 0.0f});
}

void CShape::OnLoad()
{
    CWidget::OnLoad();
    MatchTangentsToPolygon();
}

void CShape::OnPropertyChange(const CClassField* field)
{
    // The widget's own handling is for its input fields, none of which a shape edit touches.
    CHierarchyObject2D::OnPropertyChange(field);
    if (field == nullptr)
        return;
    const bool polygon = s_PolygonField.Is(field);
    // Moving points without changing their number keeps the tangents as they are.
    if (polygon && static_cast<int32_t>(m_Polygon.size()) != m_VertexCount)
        MatchTangentsToPolygon();
    if (polygon || s_Tangents1Field.Is(field) || s_Tangents2Field.Is(field))
        OnShapeChanged();
}

bool CShape::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The stored handles let OnPropertyChange recognise these fields without comparing names.
    s_PolygonField.Set(type->AddField(CreateField("", "Polygon", &CShape::m_Polygon)) | FieldFlags(kFieldReadOnly));
    s_Tangents1Field.Set(type->AddField(CreateField("", "Tangents1", &CShape::m_Tangents1)) |
                         FieldFlags(kFieldReadOnly));
    s_Tangents2Field.Set(type->AddField(CreateField("", "Tangents2", &CShape::m_Tangents2)) |
                         FieldFlags(kFieldReadOnly));
    return true;
}
} // namespace Tovra
