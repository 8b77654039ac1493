/*
 * Reads the checked state of a referenced check box at the moment of asking.
 */
#include "core/Source/GameObjects/Conditions/IsCheckboxCheckedCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Widgets/CCheckbox.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIsCheckboxCheckedCondition, 0)

bool CIsCheckboxCheckedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Checkbox", &CIsCheckboxCheckedCondition::m_Checkbox));
    return true;
}

void CIsCheckboxCheckedCondition::SetCheckbox(const std::shared_ptr<CCheckbox>& target)
{
    m_Checkbox = reference_ptr<CCheckbox>(target);
}

bool CIsCheckboxCheckedCondition::CheckCondition()
{
    std::shared_ptr<CCheckbox> box = m_Checkbox.lock();
    // A missing box counts as unchecked, so the condition is fulfilled then only if Reverse is
    // set.
    return box && box->IsChecked();
}
} // namespace Tovra
