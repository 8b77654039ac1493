#pragma once
// Whether the player's difficulty is below a level (signed).

#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CIsDifficultyBelowCondition : public CCondition
{
    TV_RTTI_CLASS(CIsDifficultyBelowCondition, CCondition)

public:
    bool CheckCondition() override;

    void SetDifficultyLevel(int32_t level) { m_DifficultyLevel = level; }

private:
    int32_t m_DifficultyLevel = 0;
};
} // namespace Tovra
