/*
 * Turns the camera, projection and model fields of a 3-D object into matrices and keeps these
 * current as the fields change. An edited field arrives in OnPropertyChange, while a setter stores
 * its value and then notifies the field; either way UpdateMatrices rebuilds everything from the
 * members. While the orbit is on, a render refresh first advances the angle and recomputes. The
 * group and name strings given at registration are also the keys by which the change handler and
 * the setters recognise fields, so a renamed field must be renamed in those places too.
 */
#include "core/Source/Physics/C3DObject.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Physics/Math3D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxCustom2D.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "platform/Source/Threads/Clock.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(C3DObject, 0)

namespace
{
// Dividing by this turns degrees into radians: 90 / 57.29578 is about 1.5708.
constexpr float kObjectDegreesPerRadian = 57.29578f;

// Filled by RegisterMembers and shared by all objects of the class, so that AdvanceOrbit can
// notify the angle without a search by name.
SFieldHandle s_OrbitAngleField;

// The fields whose change moves the camera, the projection or the model.
constexpr const char* kMatrixFields[][2] = {
    {"Projection", "Field Of View Mode"},   {"Projection", "Field Of View"},
    {"Camera", "Position"},                 {"Camera", "Target"},
    {"Camera", "Up"},                       {"Model Transformation", "Position"},
    {"Model Transformation", "Rotation Pivot"}, {"Model Transformation", "Rotation"},
    {"Model Transformation", "Scaling"},    {"Model Transformation", "Scaling Pivot"},
    {"Model Transformation", "Scaling Rotation"}, {"Debug", "Orbit Angle"},
    {"Grid", "Align Mode"},                 {"Debug", "Orbit Around"},
};
} // namespace

// Recomputes from the members alone, so it can be called at any time and repeated calls with
// unchanged fields give the same result.
void C3DObject::UpdateMatrices()
{
    // Unit length matters for the orbit below, where this vector is the rotation axis as well as
    // the up direction of the view.
    const vec3 up = Vec3Normalize(m_CameraUp);
    const matrix4 model = MatrixTransformation(m_ScalingPivot, QuaternionFromDegrees(m_ScalingRotation), m_Scaling,
                                               m_RotationPivot, QuaternionFromDegrees(m_Rotation), m_ModelPosition);
    if (model != m_Model)
        m_Model = model;
    // A local copy: the orbit turns only this value, so m_CameraPosition keeps what was set and
    // the camera returns there when the orbit is switched off.
    vec3 eye = m_CameraPosition;
    const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (m_OrbitAround && hierarchy && hierarchy->GetCreationFlag1())
    {
        const vec3 offset = eye - m_CameraTarget;
        // Turning the offset rather than the position keeps the distance to the target: the
        // default camera, 1 unit away, stays 1 unit away at every angle.
        eye = m_CameraTarget + Vec3Rotate(offset, QuaternionRotationAxis(up, m_OrbitAngle / kObjectDegreesPerRadian));
    }
    const matrix4 view = MatrixLookAtRH(eye, m_CameraTarget, up);
    if (view != m_View)
        m_View = view;
    matrix4 projection;
    const float width = GetWidth();
    const float height = GetHeight();
    // An object without width or height keeps a default-constructed projection, which avoids a
    // division by zero in the aspect.
    if (width != 0.0f && height != 0.0f)
    {
        const float aspect = width / height;
        float fieldOfView = m_FieldOfView / kObjectDegreesPerRadian;
        if (m_FieldOfViewMode == 0)
            fieldOfView = 2.0f * std::atan(std::tan(fieldOfView / 2.0f) * aspect);
        projection = MatrixPerspectiveFovRH(fieldOfView, aspect, 0.0f, 1.0f);
    }
    if (projection != m_Projection)
        m_Projection = projection;
    // The model transformation with a scale of 1, so the grid follows the model's rotation and
    // position without being stretched by its scaling.
    const matrix4 unscaled = MatrixTransformation(m_ScalingPivot, QuaternionFromDegrees(m_ScalingRotation),
                                                  vec3{1.0f, 1.0f, 1.0f}, m_RotationPivot,
                                                  QuaternionFromDegrees(m_Rotation), m_ModelPosition);
    matrix4 grid;
    switch (m_AlignMode)
    {
    case 2:
        grid = unscaled;
        break;
    case 3:
        grid = MatrixMultiply(unscaled, MatrixTranslation(m_RotationPivot.x, m_RotationPivot.y, m_RotationPivot.z));
        break;
    case 4:
        grid = MatrixMultiply(unscaled, MatrixTranslation(m_ScalingPivot.x, m_ScalingPivot.y, m_ScalingPivot.z));
        break;
    // Any value other than 2, 3 or 4, including the initial 0, centres the grid on the camera
    // target without rotation.
    default:
        grid = MatrixTranslation(m_CameraTarget.x, m_CameraTarget.y, m_CameraTarget.z);
        break;
    }
    // In the default align mode an orbit step leaves the target where it is, so the placement
    // compares equal and ApplyTransform is not called.
    if (grid != m_GridPlacement)
    {
        m_GridPlacement = grid;
        ApplyTransform();
    }
}

void C3DObject::AdvanceOrbit()
{
    // The engine's clock: the headless driver's fixed frame step drives the orbit as it drives the game.
    const uint32_t now = GetTickMs();
    // The unsigned difference stays right when the tick counter wraps. The cap limits a step after
    // a pause, or the first one, where the last tick is still 0: at 90 degrees per second no
    // refresh turns more than 1.5 degrees. Refreshes further apart than 1/60 s therefore orbit
    // more slowly than the set speed.
    const float elapsed = std::clamp(static_cast<float>(now - m_LastOrbitTickMs) / 1000.0f, 0.0f, 1.0f / 60.0f);
    m_LastOrbitTickMs = now;
    // fmod keeps the sign, so a negative speed gives angles between -360 and 0.
    m_OrbitAngle = std::fmod(m_OrbitSpeed * elapsed + m_OrbitAngle, 360.0f);
    NotifyFieldChanged(s_OrbitAngleField);
    UpdateMatrices();
}

void C3DObject::RefreshRenderState()
{
    // The angle advances on this flag alone; UpdateMatrices also asks for a hierarchy with its
    // creation flag set before it moves the camera.
    if (m_OrbitAround)
        AdvanceOrbit();
    CBase3DObject::RefreshRenderState();
}

void C3DObject::CreateModel()
{
    CBase3DObject::CreateModel();
    UpdateMatrices();
    // OnPropertyChange skips the cull mode while there is no drawable, so a value set earlier
    // reaches it here.
    if (m_Drawable)
        m_Drawable->SetCullMode(m_CullMode);
}

void C3DObject::OnPropertyChange(const CClassField* field)
{
    if (field != nullptr)
    {
        const std::string_view name = field->GetName();
        const std::string_view group = field->GetGroupPath();
        // Width and height count because they set the aspect. The others need both group and name
        // to match, since "Position" exists under "Camera" and under "Model Transformation".
        const bool moves = s_WidthField.Is(field) || s_HeightField.Is(field) ||
                           std::any_of(std::begin(kMatrixFields), std::end(kMatrixFields),
                                       [&](const auto& entry) { return group == entry[0] && name == entry[1]; });
        if (moves)
            UpdateMatrices();
        if (group == "Rendering" && name == "Cull Mode" && m_Drawable)
            m_Drawable->SetCullMode(m_CullMode);
    }
    // The base is told last, with matrices and cull mode already up to date, and also receives a
    // null field.
    CBase3DObject::OnPropertyChange(field);
}

// The member must be the one registered under this group and name. Mind the order: name comes
// before group here, but group comes first in FindFieldInGroup, and a swap would still compile.
void C3DObject::SetVec3Field(vec3& member, const vec3& value, const char* name, const char* group)
{
    if (member == value)
        return;
    // Stored before the notification, because the handler recomputes the matrices from the member.
    // If no field is found, the value stays but nothing is notified.
    member = value;
    if (const std::shared_ptr<CClassField> field = GetTypeInfo()->FindFieldInGroup(group, name))
        NotifyFieldChanged(field.get());
}

void C3DObject::SetCameraPosition(const vec3& position)
{
    SetVec3Field(m_CameraPosition, position, "Position", "Camera");
}

// Each setter recomputes on its own, so moving position and target together builds the view twice,
// the first time with one old value.
void C3DObject::SetCameraTarget(const vec3& target)
{
    SetVec3Field(m_CameraTarget, target, "Target", "Camera");
}

void C3DObject::SetModelRotationPivot(const vec3& pivot)
{
    SetVec3Field(m_RotationPivot, pivot, "Rotation Pivot", "Model Transformation");
}

void C3DObject::SetModelRotation(const vec3& rotation)
{
    SetVec3Field(m_Rotation, rotation, "Rotation", "Model Transformation");
}

bool C3DObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Shared by the vector fields to give them the same editing precision and step.
    const auto vector = [&type](const char* group, const char* name, vec3 C3DObject::*member, CStaticFieldText text)
    { type->AddField(CreateField(group, name, member)) | FieldDescription(text) | FieldPrecision(2) | FieldStep(0.1f); };
    type->AddField(CreateField("Debug", "Show Debug Lines", &C3DObject::m_ShowDebugLines)) |
        FieldDescription("If checked, grid of the model is displayed.");
    type->AddField(CreateField("Debug", "Orbit Around", &C3DObject::m_OrbitAround)) |
        FieldDescription("If checked, camera will orbit around model.");
    s_OrbitAngleField.Set(type->AddField(CreateField("Debug", "Orbit Angle", &C3DObject::m_OrbitAngle)) |
                          FieldDescription("Camera orbit angle in degrees."));
    type->AddField(CreateField("Debug", "Orbit Speed", &C3DObject::m_OrbitSpeed)) |
        FieldDescription("Camera orbit speed in degrees per second.");
    type->AddField(CreateField("Projection", "Field Of View Mode", &C3DObject::m_FieldOfViewMode)) |
        FieldDescription("Axis along which field of view is defined.") | FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("Projection", "Field Of View", &C3DObject::m_FieldOfView)) |
        FieldDescription("Field of view along selected axis expressed in degrees.");
    vector("Camera", "Position", &C3DObject::m_CameraPosition, "Position of camera in 3D space.");
    vector("Camera", "Target", &C3DObject::m_CameraTarget, "Position of point at which camera is looking at.");
    vector("Camera", "Up", &C3DObject::m_CameraUp, "Vector which define Up direction.");
    vector("Model Transformation", "Position", &C3DObject::m_ModelPosition, "Position of the model in 3D space.");
    vector("Model Transformation", "Rotation Pivot", &C3DObject::m_RotationPivot, "Point around which model is rotated.");
    vector("Model Transformation", "Rotation", &C3DObject::m_Rotation, "Rotation around X, Y and Z axis in degrees.");
    vector("Model Transformation", "Scaling", &C3DObject::m_Scaling, "Scaling along X, Y and Z axis.");
    vector("Model Transformation", "Scaling Pivot", &C3DObject::m_ScalingPivot, "Point around which model is scaled.");
    vector("Model Transformation", "Scaling Rotation", &C3DObject::m_ScalingRotation,
           "Rotation of scaling pivot around X, Y and Z axis in degrees.");
    type->AddField(CreateField("Grid", "Align Mode", &C3DObject::m_AlignMode)) |
        FieldDescription("Debug grid align mode will attach grid to selected element.") | FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("Rendering", "Cull Mode", &C3DObject::m_CullMode)) |
        FieldDescription("Culling mode allow to hide faces which are facing toward or outward from the observer.") |
        FieldFlags(kFieldPickedFromList);
    return true;
}
} // namespace Tovra
