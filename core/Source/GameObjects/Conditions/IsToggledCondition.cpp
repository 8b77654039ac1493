/*
 * Reads a toggle button's state directly and offers a second query that also tells the caller to
 * keep the answer.
 */
#include "core/Source/GameObjects/Conditions/IsToggledCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/RTTI/ObjectStateStamp.h"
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
    // Comes after the assignment, so the stamp changes with the new button already in place.
    ChangeObjectStateStamp();
}

bool CIsToggledCondition::IsFulfilledKeeping(bool& keep)
{
    // Set whatever the answer is; the result itself still goes through IsFulfilled.
    keep = true;
    return IsFulfilled();
}

bool CIsToggledCondition::CheckCondition()
{
    // Asked at every hover of its owner: the button is read without a hold on it.
    const CToggleButton* button = m_ToggleButton.peek();
    // A missing button counts as not toggled.
    return button != nullptr && button->IsToggled();
}
} // namespace Tovra
