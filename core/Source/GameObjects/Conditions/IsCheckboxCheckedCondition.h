/*
 * Holds a reference to one check box and supplies the raw test on it; Reverse is applied by the
 * inherited IsFulfilled.
 */
#pragma once
// Whether a check box is checked.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CCheckbox;

class CIsCheckboxCheckedCondition : public CCondition
{
    TV_RTTI_CLASS(CIsCheckboxCheckedCondition, CCondition)

public:
    bool CheckCondition() override;

    void SetCheckbox(const std::shared_ptr<CCheckbox>& target);

private:
    reference_ptr<CCheckbox> m_Checkbox;
};
} // namespace Tovra
