#pragma once
// A button that stays pressed in or out between clicks ("Toggled"), alone or as a member of a radio group,
// which then decides which member is in. Content hears the change through "OnPressedIn", "OnPressedOut" and
// the events "OnButtonToggled" and "OnCheckboxToggled".

#include <memory>

#include "core/Source/Widgets/CButton.h"

namespace Tovra
{
class CRadioGroup;

class CToggleButton : public CButton
{
    TV_RTTI_CLASS(CToggleButton, CButton)

public:
    virtual void SetRadioGroup(const std::shared_ptr<CRadioGroup>& group) { m_RadioGroup = group; }
    // Switch with the events and actions; nothing when already in (or out).
    virtual void PressIn();
    virtual void PressOut();
    // An override answers from reflected fields only: conditions keep the answer while the object state
    // stamp stays the same.
    virtual bool IsToggled() const { return m_Toggled; }
    virtual void SetToggled(bool toggled);
    virtual void Toggle();
    virtual void SetToggledSilently(bool toggled);
    virtual void ToggleSilently();
    // Re-apply the state without any event, whatever it was.
    virtual void PressInSilently();
    virtual void PressOutSilently();
    std::shared_ptr<CRadioGroup> GetRadioGroup() const { return m_RadioGroup.lock(); }

    void RefreshImage() override;
    void FireMouseButtonDown(int32_t button, const vec2& position) override;
    void SimpleTouchEnd(SGestureEventInfo& gesture) override;
    void OnPropertyChange(const CClassField* field) override;

    static SFieldHandle s_ToggledField;

private:
    void ApplyToggled(bool toggled);
    // A member of a group asks the group to select it; a button on its own switches.
    void SelectOrToggle();

    bool m_Toggled = false;
    std::weak_ptr<CRadioGroup> m_RadioGroup;
};
} // namespace Tovra
