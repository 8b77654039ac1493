#pragma once
// Sets the rotation in degrees relative to the parent of a list of 2-D objects at once (see
// CChangeVectorPropertyAction). An action loaded without values turns its targets to 1 degree, not 0.

#include "core/Source/GameObjects/Actions/ChangeProperty/CChangeVectorPropertyAction.h"

namespace Tovra
{
class CChangeVectorPropertyRotationAction
    : public CChangeVectorPropertyAction<CChangeVectorPropertyRotationAction, float, &CHierarchyObject2D::SetRotation>
{
    TV_RTTI_CLASS(CChangeVectorPropertyRotationAction, CActionLogic)

public:
    static float DefaultValue() { return 1.0f; }
};
} // namespace Tovra
