/*
 * Declares a condition that reads one button and takes part in two optional protocols of its base
 * class.
 */
#pragma once
// Whether a toggle button is toggled.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CToggleButton;

class CIsToggledCondition : public CCondition
{
    TV_RTTI_CLASS(CIsToggledCondition, CCondition)

public:
    bool CheckCondition() override;
    // CheckCondition must stay a pure read for this to hold; adding side effects there would break
    // it.
    bool AnswersWithoutActing() const override { return true; }
    bool IsFulfilledKeeping(bool& keep) override;

    void SetToggleButton(const std::shared_ptr<CToggleButton>& target);

private:
    reference_ptr<CToggleButton> m_ToggleButton;
};
} // namespace Tovra
