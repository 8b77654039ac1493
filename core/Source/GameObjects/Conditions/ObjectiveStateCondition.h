#pragma once
// Whether a diary objective is in a state: 0 not yet unlocked, 1 unlocked, 2 completed.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CDiaryObjective;

class CObjectiveStateCondition : public CCondition
{
    TV_RTTI_CLASS(CObjectiveStateCondition, CCondition)

public:
    bool CheckCondition() override;

    void SetTarget(const std::shared_ptr<CDiaryObjective>& target);
    void SetObjectiveState(int32_t value) { m_ObjectiveState = value; }

private:
    reference_ptr<CDiaryObjective> m_Target;
    int32_t m_ObjectiveState = 0;
};
} // namespace Tovra
