#pragma once
// Whether this run is the first run of the game; without a profile manager every run counts as the first.

#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CFirstRunCondition : public CCondition
{
    TV_RTTI_CLASS(CFirstRunCondition, CCondition)

public:
    bool CheckCondition() override;
};
} // namespace Tovra
