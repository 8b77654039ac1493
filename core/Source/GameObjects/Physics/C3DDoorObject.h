#pragma once
// A door leaf in 3-D: one textured rectangle in the plane y = 0, turned about a hinge by an angle between a
// closed and an open angle. Content opens or closes it by changing "Open Percentage"; it has no timer.

#include <cstdint>
#include <vector>

#include "core/Source/Physics/C3DObject.h"

namespace Tovra
{
class C3DDoorObject : public C3DObject
{
    TV_RTTI_CLASS(C3DDoorObject, C3DObject)

public:
    static constexpr int32_t kHingeLeft = 0;
    static constexpr int32_t kHingeRight = 1;
    static constexpr int32_t kHingeBottom = 2;

    void OnCreate(bool loading) override;
    void OnPropertyChange(const CClassField* field) override;
    void CreateModel() override;
    bool BuildMesh(std::vector<S3DVertex>& vertices, std::vector<uint16_t>& indices) override;

    // Sets the pivot and the rotation from the angles, the percentage and the hinge.
    void UpdatePose();
    // The angle the percentage puts the leaf at, between the closed and the open angle (not clamped).
    float GetPoseAngle() const;

private:
    float m_DoorWidth = 0.914f;
    float m_DoorHeight = 1.981f;
    bool m_DoorMeshChanged = true;
    float m_OpenAngle = 120.0f;
    float m_CloseAngle = 0.0f;
    float m_OpenPercentage = 15.0f;
    int32_t m_HingePosition = kHingeRight;
};
} // namespace Tovra
