/*
 * Turns the rectangle's absolute position and size into a zoom area in scene coordinates.
 * Creation, loading, size edits and transformation changes all go through UpdateZoomArea, which
 * rebuilds the stored area from scratch, so GetZoomArea only hands out the last result.
 */
#include "core/Source/Objects/CZoomingRectangle.h"

#include "Include/RTTI/ClassFieldImpl.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CZoomingRectangle, 0)

CZoomingRectangle::CZoomingRectangle()
{
    m_Area.m_AllowDeformation = false;
    m_Area.m_AllowUserZooming = false;
}

void CZoomingRectangle::UpdateZoomArea()
{
    // Reading the absolute position may recompute the transformation, which calls back here.
    if (m_Updating)
        return;
    m_Updating = true;
    m_Area.m_AllowDeformation = m_AllowDeformation;
    std::shared_ptr<CBaseScene2D> scene = FindParentScene(this);
    const vec2 absolute = GetPositionAbsolute();
    const vec2 topLeft = scene ? scene->ViewToScene(absolute) : absolute;
    m_Area.m_Rect = rect{topLeft.x, topLeft.y, topLeft.x + m_Width, topLeft.y + m_Height};
    // Without deformation the area takes the aspect ratio of the scene's default area, around its
    // own centre: a scene area of 1600x900 turns an 800x600 rectangle into one of ratio 1.78. With
    // deformation, or outside a scene, the rectangle is kept as placed.
    if (scene && !m_AllowDeformation)
    {
        const SZoomArea sceneArea = scene->GetDefaultZoomArea();
        const float aspect = sceneArea.Width() / sceneArea.Height();
        m_Area.m_Rect = SceneRect::FitAspectCentered(m_Area.m_Rect, aspect, false, 0.0f);
    }
    // A return added above this line would leave the flag set and block every later update.
    m_Updating = false;
}

void CZoomingRectangle::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyObject2D::Initialize(hierarchy);
}

void CZoomingRectangle::OnCreate(bool loading)
{
    CHierarchyObject2D::OnCreate(loading);
    // A rectangle being loaded gets its area in OnLoad instead.
    if (!loading)
        UpdateZoomArea();
}

void CZoomingRectangle::OnLoad()
{
    CHierarchyObject2D::OnLoad();
    UpdateZoomArea();
}

void CZoomingRectangle::OnPropertyChange(const CClassField* field)
{
    CHierarchyObject2D::OnPropertyChange(field);
    if (field == nullptr)
        return;
    const std::string_view name = field->GetName();
    if (name == "Width" || name == "Height" || name == "Allow deformation")
    {
        UpdateZoomArea();
    }
    else if (name == "Rotation")
    {
        // Any edited rotation is put back to zero, since the area is an upright rect.
        SetRotationAbsolute(0.0f);
    }
}

void CZoomingRectangle::OnTransformationChanged()
{
    CHierarchyObject2D::OnTransformationChanged();
    UpdateZoomArea();
}

bool CZoomingRectangle::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(
        CreateField("Zooming options", "Allow deformation", &CZoomingRectangle::m_AllowDeformation));
    return true;
}
} // namespace Tovra
