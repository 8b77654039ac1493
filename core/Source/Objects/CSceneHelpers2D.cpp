/*
 * Gives 2-D objects a kept aspect or a docked position by stepping in when their transformation
 * changes. The aspect keeper hands out an adjusted copy of its matrix, while the dock object works
 * out a position from free space and alignment and moves itself there. Docking runs on creation,
 * after loading, on an alignment change and when the transformation changes, where m_Docking keeps
 * the recalculation from docking again. The link only registers data fields.
 */
#include "core/Source/Objects/CSceneHelpers2D.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/Objects/CBaseScene2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CAspectKeeper2D, 0)
TV_RTTI_IMPLEMENT(CDockObject2D, 0)
TV_RTTI_IMPLEMENT(CLink, 0)

namespace
{
// An object without a hierarchy counts as outside the editor and gets the run-time behaviour.
bool IsEditor(const CHierarchyObject* object)
{
    CHierarchy* hierarchy = object->GetHierarchyPtr();
    return hierarchy != nullptr && hierarchy->GetCreationFlag1();
}
} // namespace

// ---- Aspect keeper -------------------------------------------------------------------------------------

const matrix4& CAspectKeeper2D::GetTransformation()
{
    // The kept matrix is written only in OnTransformationChanged, so a dirty transformation is
    // recalculated before the reference is handed out.
    if (m_TransformationDirty)
        CalculateTransformation();
    return m_KeptTransformation;
}

void CAspectKeeper2D::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyObject2D::Initialize(hierarchy);
}

void CAspectKeeper2D::OnTransformationChanged()
{
    CHierarchyObject2D::OnTransformationChanged();
    // The copy is taken after the base class has run, and m_Transformation itself stays
    // unadjusted. With a horizontal scale of 1.5 and a vertical scale of 1.0, m[0] of the copy
    // becomes 1.0.
    m_KeptTransformation = m_Transformation;
    // Children see the vertical scale on both axes, so they keep their aspect however the view stretches.
    if (!IsEditor(this))
        m_KeptTransformation.m[0] = m_KeptTransformation.m[5];
}

bool CAspectKeeper2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

// ---- Dock object ---------------------------------------------------------------------------------------

void CDockObject2D::UpdateDock()
{
    std::shared_ptr<CBaseScene2D> scene = FindParentScene(this);
    if (!scene)
        return;
    const bool editor = IsEditor(this);
    const rect area = scene->GetDefaultZoomArea().m_Rect;
    const bool toScreen = m_DockToScreen && !editor;
    // This is the free space beside the object: an area 1000 wide and an object 200 wide leave
    // 800, so centring gives x = 400 and the far edge x = 800.
    float fx = SceneRect::Width(area) - m_Width;
    float fy = SceneRect::Height(area) - m_Height;
    if (toScreen)
    {
        const SScreenSize& screen = CurrentProjectBaseScreenSize();
        const std::array<vec2, 4> corners = GetWorldQuad();
        // A mirrored object's corners run the other way; its extent is the same.
        fx = static_cast<float>(screen.m_Width) - std::abs(corners[3].x - corners[0].x);
        fy = static_cast<float>(screen.m_Height) - std::abs(corners[3].y - corners[0].y);
    }
    // The far edge is 1 horizontally but 3 vertically, and 2 is the centre on both axes. Other
    // values, the defaults 0 and 1 among them, leave the offset at zero.
    float x = 0.0f;
    if (m_HorizontalAlign == 2)
    {
        x = fx * 0.5f;
    }
    else if (m_HorizontalAlign == 1)
    {
        x = fx;
    }
    float y = 0.0f;
    if (m_VerticalAlign == 2)
    {
        y = fy * 0.5f;
    }
    else if (m_VerticalAlign == 3)
    {
        y = fy;
    }
    const vec2 target = toScreen ? vec2{x, y} : scene->SceneToView(vec2{area.left + x, area.top + y});
    SetPositionAbsolute(target);
}

void CDockObject2D::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyObject2D::Initialize(hierarchy);
}

// During a load the docking is left to OnLoad.
void CDockObject2D::OnCreate(bool loading)
{
    CHierarchyObject2D::OnCreate(loading);
    if (!loading)
        UpdateDock();
}

void CDockObject2D::OnLoad()
{
    CHierarchyObject2D::OnLoad();
    UpdateDock();
}

void CDockObject2D::OnPropertyChange(const CClassField* field)
{
    CHierarchyObject2D::OnPropertyChange(field);
    if (field != nullptr && (field->GetName() == "Horizontal Align" || field->GetName() == "Vertical Align"))
        UpdateDock();
}

void CDockObject2D::OnTransformationChanged()
{
    CHierarchyObject2D::OnTransformationChanged();
    if (m_Docking)
        return;
    UpdateDock();
    // If docking has left the transformation dirty, it is recalculated at once. The flag makes a
    // nested call of this method return before UpdateDock, which would otherwise recurse.
    if (m_TransformationDirty && !m_Docking)
    {
        m_Docking = true;
        CalculateTransformation();
        m_Docking = false;
    }
}

bool CDockObject2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Horizontal Align", &CDockObject2D::m_HorizontalAlign)) |
        FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("", "Vertical Align", &CDockObject2D::m_VerticalAlign)) |
        FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("", "Dock To Screen", &CDockObject2D::m_DockToScreen)) |
        FieldDescription(
            "If this flag is set, then dock object will calculate it's position according to window "
            "size, instead of scene");
    return true;
}

bool CLink::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Shared", &CLink::m_Shared)) |
        FieldDescription(
            "Select this flag to indicate that this object is shared among different locations.");
    type->AddField(CreateField("", "Target", &CLink::m_Target)) | FieldDescription("Target object name.");
    return true;
}
} // namespace Tovra
