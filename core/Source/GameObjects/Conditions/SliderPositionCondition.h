#pragma once
// Whether a slider stands at a step.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CSlider;

class CSliderPositionCondition : public CCondition
{
    TV_RTTI_CLASS(CSliderPositionCondition, CCondition)

public:
    bool CheckCondition() override;

    void SetSlider(const std::shared_ptr<CSlider>& target);
    void SetSliderValue(int32_t value) { m_SliderValue = value; }

private:
    reference_ptr<CSlider> m_Slider;
    int32_t m_SliderValue = 0;
};
} // namespace Tovra
