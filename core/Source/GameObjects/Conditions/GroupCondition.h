#pragma once
// One entry of a condition list that stands for a nested list, with its own all-or-any choice (any by
// default).

#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CGroupCondition : public CCondition
{
    TV_RTTI_CLASS(CGroupCondition, CCondition)

public:
    bool CheckCondition() override;

    bool IsAllRequired() const { return (m_BoolFields & kAllConditionsBit) != 0; }
    void SetAllRequired(bool all)
    {
        SetBoolFields(all ? m_BoolFields | kAllConditionsBit : m_BoolFields & ~kAllConditionsBit);
    }
};
} // namespace Tovra
