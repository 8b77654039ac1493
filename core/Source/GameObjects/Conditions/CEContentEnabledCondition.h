#pragma once
// Whether the bonus ("CE") content is enabled for the player.

#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CCEContentEnabledCondition : public CCondition
{
    TV_RTTI_CLASS(CCEContentEnabledCondition, CCondition)

public:
    bool CheckCondition() override;
};
} // namespace Tovra
