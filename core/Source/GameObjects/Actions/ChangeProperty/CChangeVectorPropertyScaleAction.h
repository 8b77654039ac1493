#pragma once
// Sets the scale of a list of 2-D objects at once (see CChangeVectorPropertyAction).

#include "core/Source/GameObjects/Actions/ChangeProperty/CChangeVectorPropertyAction.h"

namespace Tovra
{
class CChangeVectorPropertyScaleAction
    : public CChangeVectorPropertyAction<CChangeVectorPropertyScaleAction, vec2, &CHierarchyObject2D::SetScale>
{
    TV_RTTI_CLASS(CChangeVectorPropertyScaleAction, CActionLogic)

public:
    static vec2 DefaultValue() { return vec2{0.0f, 0.0f}; }
};
} // namespace Tovra
