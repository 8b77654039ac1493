/*
 * Builds a door leaf as a four-vertex rectangle and turns it about its hinge. Size edits mark the
 * mesh for rebuilding, which BuildMesh does when it is next asked, while edits of the angles, the
 * percentage or the hinge change only the model's pivot and rotation through UpdatePose.
 */
#include "core/Source/GameObjects/Physics/C3DDoorObject.h"

#include "Include/RTTI/ClassFieldImpl.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(C3DDoorObject, 0)

namespace
{
constexpr float kDoorPercentToFraction = 0.01f;
const vec3 kDoorCameraPosition{-0.5f, -3.0f, 1.2f};
const vec3 kDoorCameraTarget{0.0f, 0.0f, 0.95f};

// Compares by text, so the group and names used in OnPropertyChange must stay equal to those in
// RegisterMembers; a field renamed in one place alone would no longer trigger its update.
bool IsDoorField(const CClassField* field, const char* name)
{
    return field->GetGroupPath() == "Door" && field->GetName() == name;
}
} // namespace

void C3DDoorObject::OnCreate(bool loading)
{
    if (loading)
    {
        C3DObject::OnCreate(loading);
        return;
    }
    // The widget's handling, not the 3-D base's: that would create the model a second time.
    CWidget::OnCreate(loading);
    CreateModel();
    SetCameraPosition(kDoorCameraPosition);
    SetCameraTarget(kDoorCameraTarget);
}

// The pose is set after the base has run, so that it applies to the model just created.
void C3DDoorObject::CreateModel()
{
    C3DObject::CreateModel();
    UpdatePose();
}

// With the defaults this is (120 - 0) * (15 * 0.01) + 0 = 18 degrees. A percentage of 150 swings
// past the open angle, to 180.
float C3DDoorObject::GetPoseAngle() const
{
    return (m_OpenAngle - m_CloseAngle) * (m_OpenPercentage * kDoorPercentToFraction) + m_CloseAngle;
}

void C3DDoorObject::UpdatePose()
{
    const float angle = GetPoseAngle();
    switch (m_HingePosition)
    {
    case kHingeLeft:
        // The mesh is centred on x = 0, so half the width reaches the side edge: -0.457 for the
        // default 0.914. The right hinge mirrors this, and both turn about the vertical z axis.
        SetModelRotationPivot(vec3{-m_DoorWidth * 0.5f, 0.0f, 0.0f});
        SetModelRotation(vec3{0.0f, 0.0f, angle});
        break;
    case kHingeRight:
        SetModelRotationPivot(vec3{m_DoorWidth * 0.5f, 0.0f, 0.0f});
        SetModelRotation(vec3{0.0f, 0.0f, angle});
        break;
    case kHingeBottom:
        // The lower edge of the leaf lies on the x axis, so the origin serves as pivot and the
        // leaf tilts about x.
        SetModelRotationPivot(vec3{0.0f, 0.0f, 0.0f});
        SetModelRotation(vec3{angle, 0.0f, 0.0f});
        break;
    // An unknown hinge value leaves the last pivot and rotation in place.
    default:
        break;
    }
}

bool C3DDoorObject::BuildMesh(std::vector<S3DVertex>& vertices, std::vector<uint16_t>& indices)
{
    // False tells the caller that nothing changed; both arrays are then left untouched.
    if (!m_DoorMeshChanged)
        return false;
    m_DoorMeshChanged = false;
    vertices.resize(4);
    const float w = m_DoorWidth;
    const float h = m_DoorHeight;
    const auto place = [&vertices](size_t i, vec3 position, float u, float v)
    {
        vertices[i].position = position;
        vertices[i].u = u;
        vertices[i].v = v;
    };
    // Vertices run around the leaf from the lower left corner. Texture v is 1 at the floor and 0
    // at the top, so the image stands upright.
    place(0, vec3{-w / 2.0f, 0.0f, 0.0f}, 0.0f, 1.0f);
    place(1, vec3{w / 2.0f, 0.0f, 0.0f}, 1.0f, 1.0f);
    place(2, vec3{w / 2.0f, 0.0f, h}, 1.0f, 0.0f);
    place(3, vec3{-w / 2.0f, 0.0f, h}, 0.0f, 0.0f);
    // Two triangles share the diagonal from vertex 0 to vertex 2.
    indices = {0, 1, 2, 0, 2, 3};
    return true;
}

void C3DDoorObject::OnPropertyChange(const CClassField* field)
{
    if (field != nullptr)
    {
        if (IsDoorField(field, "Width") || IsDoorField(field, "Height"))
            m_DoorMeshChanged = true;
        else if (IsDoorField(field, "Open Angle") || IsDoorField(field, "Close Angle") ||
                 IsDoorField(field, "Open Percentage") || IsDoorField(field, "Hinge Position"))
            UpdatePose();
    }
    C3DObject::OnPropertyChange(field);
}

bool C3DDoorObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("Door", "Width", &C3DDoorObject::m_DoorWidth)) |
        FieldDescription("Width of the doors.");
    type->AddField(CreateField("Door", "Height", &C3DDoorObject::m_DoorHeight)) |
        FieldDescription("Height of the doors.");
    type->AddField(CreateField("Door", "Open Angle", &C3DDoorObject::m_OpenAngle)) |
        FieldDescription("Position of doors when they're opened.");
    type->AddField(CreateField("Door", "Close Angle", &C3DDoorObject::m_CloseAngle)) |
        FieldDescription("Position of doors when they're closed.");
    type->AddField(CreateField("Door", "Open Percentage", &C3DDoorObject::m_OpenPercentage)) |
        FieldDescription("Percentage value which determine where between open and close angle doors are.");
    type->AddField(CreateField("Door", "Hinge Position", &C3DDoorObject::m_HingePosition)) |
        FieldDescription("Position of hinge.") | FieldFlags(kFieldPickedFromList);
    return true;
}
} // namespace Tovra
