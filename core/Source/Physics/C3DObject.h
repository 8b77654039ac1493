#pragma once
// The 3-D object with a camera: its model, view and projection matrices come from reflected camera,
// projection and model-transformation fields (angles in degrees), and a debug orbit turns the camera round
// the target in an inspection hierarchy.

#include <cstdint>

#include "core/Source/Physics/CBase3DObject.h"

namespace Tovra
{
class C3DObject : public CBase3DObject
{
    TV_RTTI_CLASS(C3DObject, CBase3DObject)

public:
    void RefreshRenderState() override;
    void OnPropertyChange(const CClassField* field) override;
    void CreateModel() override;

    void UpdateMatrices();

    const vec3& GetCameraPosition() const { return m_CameraPosition; }
    const vec3& GetCameraTarget() const { return m_CameraTarget; }
    const vec3& GetModelRotation() const { return m_Rotation; }
    const vec3& GetModelRotationPivot() const { return m_RotationPivot; }
    float GetOrbitAngle() const { return m_OrbitAngle; }

protected:
    // Each changes the field only when the value differs, then notifies it (which updates the matrices).
    void SetCameraPosition(const vec3& position);
    void SetCameraTarget(const vec3& target);
    void SetModelRotationPivot(const vec3& pivot);
    void SetModelRotation(const vec3& rotation);

private:
    void AdvanceOrbit();
    void SetVec3Field(vec3& member, const vec3& value, const char* name, const char* group);

    bool m_ShowDebugLines = false;
    bool m_OrbitAround = false;
    float m_OrbitAngle = 0.0f;
    float m_OrbitSpeed = 90.0f;
    uint32_t m_LastOrbitTickMs = 0;
    int32_t m_FieldOfViewMode = 1;
    float m_FieldOfView = 60.0f;
    vec3 m_CameraPosition{0.0f, -1.0f, 0.0f};
    vec3 m_CameraTarget{0.0f, 0.0f, 0.0f};
    vec3 m_CameraUp{0.0f, 0.0f, 1.0f};
    vec3 m_ModelPosition{0.0f, 0.0f, 0.0f};
    vec3 m_RotationPivot{0.0f, 0.0f, 0.0f};
    vec3 m_Rotation{0.0f, 0.0f, 0.0f};
    vec3 m_Scaling{1.0f, 1.0f, 1.0f};
    vec3 m_ScalingPivot{0.0f, 0.0f, 0.0f};
    vec3 m_ScalingRotation{0.0f, 0.0f, 0.0f};
    int32_t m_AlignMode = 0;
    int32_t m_CullMode = 2;
};
} // namespace Tovra
