#pragma once
// Sets the pivot of a list of 2-D objects at once (see CChangeVectorPropertyAction).

#include "core/Source/GameObjects/Actions/ChangeProperty/CChangeVectorPropertyAction.h"

namespace Tovra
{
class CChangeVectorPropertyPivotAction
    : public CChangeVectorPropertyAction<CChangeVectorPropertyPivotAction, vec2, &CHierarchyObject2D::SetPivot>
{
    TV_RTTI_CLASS(CChangeVectorPropertyPivotAction, CActionLogic)

public:
    static vec2 DefaultValue() { return vec2{0.0f, 0.0f}; }
};
} // namespace Tovra
