/*
 * Keeps the in or out state of a button and derives its pressed bit, caption and image from it.
 * Clicks and touches end in SelectOrToggle, which leaves the choice to the radio group if there is
 * one and otherwise switches the button itself. PressIn and PressOut announce a change, while the
 * silent variants skip the events; both routes store the state through ApplyToggled.
 */
#include "core/Source/Widgets/CToggleButton.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/RTTI/ObjectStateStamp.h"
#include "core/Source/Widgets/ControlsCommon.h"
#include "core/Source/Widgets/CRadioGroup.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CToggleButton, 0)

SFieldHandle CToggleButton::s_ToggledField;

void CToggleButton::ApplyToggled(bool toggled)
{
    // The image comes last because RefreshImage reads both the pressed bit and m_Toggled. The
    // stamp changes after m_Toggled, so that conditions evaluated afresh see the new state.
    SetPressedBit(toggled);
    MarkCaptionDirty();
    m_Toggled = toggled;
    ChangeObjectStateStamp();
    RefreshImage();
}

void CToggleButton::PressIn()
{
    if (m_Toggled)
        return;
    // The state is stored before anything fires, so a handler that asks IsToggled gets the new
    // answer, and one that calls PressIn again returns at the guard.
    ApplyToggled(true);
    FireTrigger("OnButtonToggled");
    FireTriggerWith<bool>(*this, "OnCheckboxToggled", true);
    FireActions("OnPressedIn");
}

void CToggleButton::PressOut()
{
    if (!m_Toggled)
        return;
    ApplyToggled(false);
    FireTrigger("OnButtonToggled");
    FireTriggerWith<bool>(*this, "OnCheckboxToggled", false);
    FireActions("OnPressedOut");
}

void CToggleButton::SetToggled(bool toggled)
{
    if (toggled)
        PressIn();
    else
        PressOut();
}

void CToggleButton::Toggle()
{
    if (m_Toggled)
        PressOut();
    else
        PressIn();
}

void CToggleButton::SetToggledSilently(bool toggled)
{
    if (toggled)
        PressInSilently();
    else
        PressOutSilently();
}

void CToggleButton::ToggleSilently()
{
    SetToggledSilently(!m_Toggled);
}

void CToggleButton::PressInSilently()
{
    ApplyToggled(true);
}

void CToggleButton::PressOutSilently()
{
    ApplyToggled(false);
}

void CToggleButton::RefreshImage()
{
    const IGfxObject2D* up = m_Images[STATE_IMAGE_UP].get();
    const IGfxObject2D* over = m_Images[STATE_IMAGE_OVER].get();
    const IGfxObject2D* down = m_Images[STATE_IMAGE_DOWN].get();
    const IGfxObject2D* chosen = up;
    // The down image shows when the button is in, or when it is pressed under the pointer. The
    // over image needs hovering with the button neither pressed nor in; a pressed button that is
    // out and not hovered shows up.
    if (IsPressed() && m_Hovered)
        chosen = down;
    else if (IsPressed())
        chosen = m_Toggled ? down : up;
    else if (m_Hovered)
        chosen = m_Toggled ? down : over;
    else
        chosen = m_Toggled ? down : up;
    ShowStateImage(chosen, false);
    if (m_CaptionText)
        m_CaptionText->SetVisible(IsVisible());
}

void CToggleButton::SelectOrToggle()
{
    // The group is held weakly: once it is gone, lock gives null and the button switches on its
    // own.
    if (std::shared_ptr<CRadioGroup> group = m_RadioGroup.lock())
    {
        // The member that is in stays in: a group always keeps its selection.
        if (!m_Toggled)
            group->SelectButton(GetSelfAs<CToggleButton>());
        return;
    }
    Toggle();
}

void CToggleButton::FireMouseButtonDown(int32_t button, const vec2& position)
{
    // Goes straight to the CWidget version, not through CButton. The mouse switches the button on
    // the press, not on the release.
    CWidget::FireMouseButtonDown(button, position);
    if (button != MOUSE_CODE_LEFT)
        return;
    if (m_Hovered)
    {
        SetPressedBit(true);
        MarkCaptionDirty();
        RefreshImage();
    }
    // Comes after the pressed look, because a switch to out has to clear the pressed bit set
    // above.
    SelectOrToggle();
}

void CToggleButton::SimpleTouchEnd(SGestureEventInfo& gesture)
{
    if (!IsTouchPress(gesture))
        return;
    // A group member that is in loses its pressed bit here but keeps the down image, since
    // RefreshImage falls back on m_Toggled.
    SetPressedBit(false);
    MarkCaptionDirty();
    m_Hovered = false;
    OnTouchRelease();
    RefreshImage();
    // Click handlers run before the switch and so still see the old state.
    CButton::FireClickEvents(CLICK_LEFT, gesture.position);
    SelectOrToggle();
}

void CToggleButton::OnPropertyChange(const CClassField* field)
{
    CButton::OnPropertyChange(field);
    // In play the state changes through PressIn and PressOut; an edit only re-derives the looks.
    if (field == nullptr || field->GetName() != "Toggled" || !IsInEditor())
        return;
    SetPressedBit(m_Toggled);
    // Pressed and hovered together select the down image, and both cleared select the up image. No
    // event fires.
    m_Hovered = m_Toggled;
    MarkCaptionDirty();
    RefreshImage();
}

bool CToggleButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_ToggledField.Set(type->AddField(CreateField("", "Toggled", &CToggleButton::m_Toggled)) |
                       FieldDescription("Flag, wheter the button should be toggled"));
    for (const char* name : {"OnPressedIn", "OnPressedOut"})
    {
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    }
    type->AddTrigger(CreateTrigger<>("OnButtonToggled"));
    type->AddTrigger(CreateTrigger<bool>("OnCheckboxToggled"));
    return true;
}
} // namespace Tovra
