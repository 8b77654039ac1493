#pragma once
// Whether the current location is the main menu. Whenever it is not, the answer is the "Reverse" flag, so
// a reversed condition never holds.

#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CIsInMainMenuCondition : public CCondition
{
    TV_RTTI_CLASS(CIsInMainMenuCondition, CCondition)

public:
    bool CheckCondition() override;
};
} // namespace Tovra
