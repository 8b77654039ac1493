#pragma once
// Whether the current location was entered straight from the main menu. Whenever it was not, the answer
// is the "Reverse" flag, so a reversed condition never holds.

#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CIsOpenedFromMainMenuCondition : public CCondition
{
    TV_RTTI_CLASS(CIsOpenedFromMainMenuCondition, CCondition)

public:
    bool CheckCondition() override;
};
} // namespace Tovra
