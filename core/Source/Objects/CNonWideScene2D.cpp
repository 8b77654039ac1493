/*
 * A scene's zoom area is put together here from its own fields. GetDefaultZoomArea copies them
 * into a new SZoomArea on each call, so a change made through a setter or a registered field
 * reaches the next area built, not one handed out earlier. Whether the scene may be deformed is
 * asked of the project first and of the current zoom area second. The lifecycle overrides run the
 * base class before their own step.
 */
#include "core/Source/Objects/CNonWideScene2D.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CNonWideScene2D, 0)

SZoomArea CNonWideScene2D::GetDefaultZoomArea() const
{
    SZoomArea area;
    area.m_Rect = rect{m_TopLeft.x, m_TopLeft.y, m_BottomRight.x, m_BottomRight.y};
    area.m_AllowDeformation = m_AllowDeformation;
    area.m_AllowUserDragging = m_AllowUserDragging;
    area.m_AllowUserZooming = m_AllowUserZooming;
    area.m_StartPositionAlign = m_StartPositionAlign;
    area.m_MaxZoomMode = m_MaxZoomMode;
    area.m_MaxZoomFactor = m_MaxZoomFactor;
    return area;
}

bool CNonWideScene2D::IsDeformationAllowed() const
{
    // The project's override can only allow deformation, never forbid it. With no project, or no
    // override, the answer comes from GetZoomArea rather than straight from m_AllowDeformation.
    if (std::shared_ptr<IHierarchyProject> project = GetProject();
        project && project->IsOverrideSceneDeformation())
        return true;
    return GetZoomArea().m_AllowDeformation;
}

void CNonWideScene2D::SetVisibleRect(const rect& area)
{
    m_TopLeft = vec2{area.left, area.top};
    m_BottomRight = vec2{area.right, area.bottom};
}

void CNonWideScene2D::SetMaxZoom(int32_t mode, float factor)
{
    m_MaxZoomMode = mode;
    m_MaxZoomFactor = factor;
}

void CNonWideScene2D::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CBaseScene2D::Initialize(hierarchy);
    UpdateEditorStates();
}

void CNonWideScene2D::OnLoad()
{
    CBaseScene2D::OnLoad();
    UpdateEditorStates();
}

void CNonWideScene2D::OnPropertyChange(const CClassField* field)
{
    CBaseScene2D::OnPropertyChange(field);
    // These names must match the ones given to CreateField in RegisterMembers; renaming a field in
    // one place only would silently end the reaction. A null field is passed on to the base class
    // but skipped here.
    if (field != nullptr && (field->GetName() == "Max zoom" || field->GetName() == "Allow deformation"))
        UpdateEditorStates();
}

bool CNonWideScene2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("Visible rect", "Top left", &CNonWideScene2D::m_TopLeft));
    type->AddField(CreateField("Visible rect", "Bottom right", &CNonWideScene2D::m_BottomRight));
    type->AddField(CreateField("Visible rect", "Allow deformation", &CNonWideScene2D::m_AllowDeformation));
    type->AddField(
        CreateField("Visible rect", "Start position align", &CNonWideScene2D::m_StartPositionAlign));
    type->AddField(CreateField("Zooming options", "Max zoom", &CNonWideScene2D::m_MaxZoomMode)) |
        FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("Zooming options", "Max zoom factor", &CNonWideScene2D::m_MaxZoomFactor));
    type->AddField(
        CreateField("Zooming options", "Allow user dragging", &CNonWideScene2D::m_AllowUserDragging));
    type->AddField(
        CreateField("Zooming options", "Allow user zooming", &CNonWideScene2D::m_AllowUserZooming));
    return true;
}
} // namespace Tovra
