#pragma once
// Whether a game has ever been started on this installation.

#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CHasGameBeenStartedCondition : public CCondition
{
    TV_RTTI_CLASS(CHasGameBeenStartedCondition, CCondition)

public:
    bool CheckCondition() override;
};
} // namespace Tovra
