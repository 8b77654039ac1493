#pragma once
// Whether the project is a CE build (its "is_ce" field).

#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CIsCECondition : public CCondition
{
    TV_RTTI_CLASS(CIsCECondition, CCondition)

public:
    bool CheckCondition() override;
};
} // namespace Tovra
