#pragma once
// Makes the toggle buttons and check boxes below it mutually exclusive: at most one toggle button is in,
// and checking a box unchecks the others. The members are the ones found when the group loads.

#include <memory>
#include <vector>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CCheckbox;
class CToggleButton;

class CRadioGroup : public CWidget
{
    TV_RTTI_CLASS(CRadioGroup, CWidget)

public:
    // Presses the given member in (unless it is in already) and every other member that is in out, in list
    // order, then runs "OnSelectionChanged".
    void SelectButton(const std::shared_ptr<CToggleButton>& button);
    void UncheckOthers(const CCheckbox* box);
    // Presses every member toggle button out, with their events.
    void Reset();
    const std::vector<std::shared_ptr<CToggleButton>>& GetToggleButtons() const { return m_ToggleButtons; }
    size_t GetCheckboxCount() const { return m_Checkboxes.size(); }

    void OnLoad() override;
    void Destroy() override;

private:
    std::vector<std::shared_ptr<CToggleButton>> m_ToggleButtons;
    std::vector<std::weak_ptr<CCheckbox>> m_Checkboxes;
};
} // namespace Tovra
