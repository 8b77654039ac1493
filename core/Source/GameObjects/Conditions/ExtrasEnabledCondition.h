#pragma once
// Whether the extras are enabled for the player.

#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CExtrasEnabledCondition : public CCondition
{
    TV_RTTI_CLASS(CExtrasEnabledCondition, CCondition)

public:
    bool CheckCondition() override;
};
} // namespace Tovra
