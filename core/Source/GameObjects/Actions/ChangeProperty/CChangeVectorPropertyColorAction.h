#pragma once
// Sets the whole colour, alpha included, of a list of 2-D objects at once (see CChangeVectorPropertyAction).

#include "core/Source/GameObjects/Actions/ChangeProperty/CChangeVectorPropertyAction.h"

namespace Tovra
{
class CChangeVectorPropertyColorAction
    : public CChangeVectorPropertyAction<CChangeVectorPropertyColorAction, color, &CHierarchyObject2D::SetColor>
{
    TV_RTTI_CLASS(CChangeVectorPropertyColorAction, CActionLogic)

public:
    static color DefaultValue() { return color{1.0f, 1.0f, 1.0f, 1.0f}; }
};
} // namespace Tovra
