#pragma once
// Whether the player plays at an expert level: the options dialog's expert switch stores 2, the difficulty
// dialog's expert level 3.

#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CIsExpertModeOn : public CCondition
{
    TV_RTTI_CLASS(CIsExpertModeOn, CCondition)

public:
    bool CheckCondition() override;
};
} // namespace Tovra
