#include "core/Source/GameObjects/Conditions/IsToggledCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Widgets/CToggleButton.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIsToggledCondition, 0)

bool CIsToggledCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Toggle button", &CIsToggledCondition::m_ToggleButton)) |
        FieldDescription("A ToggleButton object to be checked by this condition.");
    return true;
}

void CIsToggledCondition::SetToggleButton(const std::shared_ptr<CToggleButton>& target)
{
    m_ToggleButton = reference_ptr<CToggleButton>(target);
}

bool CIsToggledCondition::CheckCondition()
{
    std::shared_ptr<CToggleButton> button = m_ToggleButton.lock();
    return button && button->IsToggled();
}
} // namespace Tovra
