/*
 * Keeps a list of the toggle buttons and one of the check boxes found below it, and presses or
 * unchecks the others when one is chosen. OnLoad fills both lists and gives each member a pointer
 * back to the group. SelectButton and UncheckOthers then work on copies of those lists, since the
 * calls they make can run actions.
 */
#include "core/Source/Widgets/CRadioGroup.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Widgets/CCheckbox.h"
#include "core/Source/Widgets/CToggleButton.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CRadioGroup, 0)

void CRadioGroup::OnLoad()
{
    CWidget::OnLoad();
    m_ToggleButtons.clear();
    m_Checkboxes.clear();
    std::vector<std::shared_ptr<CWidget>> widgets;
    GetChildWidgets(GetSelfAs<CHierarchyObject>(), widgets);
    const std::shared_ptr<CRadioGroup> self = GetSelfAs<CRadioGroup>();

    // The first member found in, in pre-order, keeps the selection; later ones are pressed out.
    const CToggleButton* selected = nullptr;
    for (const auto& widget : widgets)
    {
        std::shared_ptr<CToggleButton> button = DynamicCast<CToggleButton>(widget);
        if (!button)
            continue;
        m_ToggleButtons.push_back(button);
        button->SetRadioGroup(self);
        if (selected == nullptr && button->IsToggled())
            selected = button.get();
    }
    // A separate pass, so PressOut is not called until each button is listed and knows its group.
    for (const auto& button : m_ToggleButtons)
    {
        if (button.get() != selected && button->IsToggled())
            button->PressOut();
    }
    for (const auto& widget : widgets)
    {
        if (std::shared_ptr<CCheckbox> box = DynamicCast<CCheckbox>(widget))
        {
            m_Checkboxes.push_back(box);
            box->SetRadioGroup(self);
        }
    }
}

void CRadioGroup::SelectButton(const std::shared_ptr<CToggleButton>& button)
{
    if (!button)
        return;
    // A copy: a member's actions may reset or reload the group.
    const std::vector<std::shared_ptr<CToggleButton>> members = m_ToggleButtons;
    for (const auto& member : members)
    {
        // Members are matched by GUID. A button that is not a member matches none, so the members
        // that are in are all pressed out.
        if (member->GetGuid() == button->GetGuid())
        {
            if (!member->IsToggled())
                member->PressIn();
        }
        else if (member->IsToggled())
            member->PressOut();
    }
    // Runs even when the given button was already in and nothing moved.
    FireActions("OnSelectionChanged");
}

void CRadioGroup::UncheckOthers(const CCheckbox* box)
{
    // The copied pointers are weak, so a box destroyed by an earlier box's actions is skipped. A
    // null argument matches no member and unchecks them all.
    const std::vector<std::weak_ptr<CCheckbox>> members = m_Checkboxes;
    for (const auto& weak : members)
    {
        std::shared_ptr<CCheckbox> member = weak.lock();
        if (member && member.get() != box)
            member->Uncheck();
    }
}

void CRadioGroup::Reset()
{
    const std::vector<std::shared_ptr<CToggleButton>> members = m_ToggleButtons;
    for (const auto& member : members)
        member->PressOut();
}

void CRadioGroup::Destroy()
{
    CWidget::Destroy();
    m_ToggleButtons.clear();
}

bool CRadioGroup::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("Events", "OnSelectionChanged"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}
} // namespace Tovra
