#pragma once
// Asks one custom condition, so many owners can share one definition.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CCustomCondition;

class CCheckCustomCondition : public CCondition
{
    TV_RTTI_CLASS(CCheckCustomCondition, CCondition)

public:
    // False when the target is missing.
    bool CheckCondition() override;

    void SetTarget(const std::shared_ptr<CCustomCondition>& target);

private:
    reference_ptr<CCustomCondition> m_Target;
};
} // namespace Tovra
