#pragma once
// Sets the position relative to the parent of a list of 2-D objects at once (see CChangeVectorPropertyAction).

#include "core/Source/GameObjects/Actions/ChangeProperty/CChangeVectorPropertyAction.h"

namespace Tovra
{
class CChangeVectorPropertyPositionAction
    : public CChangeVectorPropertyAction<CChangeVectorPropertyPositionAction, vec2, &CHierarchyObject2D::SetPosition>
{
    TV_RTTI_CLASS(CChangeVectorPropertyPositionAction, CActionLogic)

public:
    static vec2 DefaultValue() { return vec2{0.0f, 0.0f}; }
};
} // namespace Tovra
