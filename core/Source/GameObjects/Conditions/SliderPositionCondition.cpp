#include "core/Source/GameObjects/Conditions/SliderPositionCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Widgets/CSlider.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSliderPositionCondition, 0)

bool CSliderPositionCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Slider", &CSliderPositionCondition::m_Slider));
    type->AddField(CreateField("", "Slider value", &CSliderPositionCondition::m_SliderValue));
    return true;
}

void CSliderPositionCondition::SetSlider(const std::shared_ptr<CSlider>& target)
{
    m_Slider = reference_ptr<CSlider>(target);
}

bool CSliderPositionCondition::CheckCondition()
{
    std::shared_ptr<CSlider> slider = m_Slider.lock();
    return slider && slider->GetCurrentState() == m_SliderValue;
}
} // namespace Tovra
