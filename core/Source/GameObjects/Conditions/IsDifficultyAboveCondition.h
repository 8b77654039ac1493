#pragma once
// Whether the player's difficulty is above a level (signed).

#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CIsDifficultyAboveCondition : public CCondition
{
    TV_RTTI_CLASS(CIsDifficultyAboveCondition, CCondition)

public:
    bool CheckCondition() override;

    void SetDifficultyLevel(int32_t level) { m_DifficultyLevel = level; }

private:
    int32_t m_DifficultyLevel = 0;
};
} // namespace Tovra
