#pragma once
// The choice of the difficulty level: Casual, Advanced or Expert, one switch each (a check box or a toggle
// button), optional custom widgets that choose a level in place of the switches, and one description label
// per level shown only while its level is chosen. On its own, before a game has started, OK writes the level
// into the active profile; opened by the options dialog it only reports the level, which the options dialog
// commits.

#include <cstdint>
#include <memory>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"

namespace Tovra
{
// The levels a profile keeps as "Difficulty".
enum EDifficultyLevel : int32_t
{
    kDifficultyCasual = 0,
    kDifficultyAdvanced = 1,
    // The expert level of the options' deprecated switch: no dialog selects it or shows a switch on for it.
    kDifficultyLegacyExpert = 2,
    kDifficultyExpert = 3,
};

// The widgets both difficulty dialogs have for each level: its switch (a check box or a toggle button), a
// custom widget that chooses the level in its place, and a description label shown while the level is chosen.
struct SDifficultyLevelWidgets
{
    // The levels of the three rows, in their order.
    static constexpr int32_t kLevels[3] = {kDifficultyCasual, kDifficultyAdvanced, kDifficultyExpert};

    // The row of a level: 0, 1, 2; -1 for a level no row has (the legacy expert level among them).
    static int32_t RowOf(int32_t level);
    std::shared_ptr<CWidget> Switch(int32_t row) const;
    std::shared_ptr<CWidget> Custom(int32_t row) const;
    std::shared_ptr<CWidget> Description(int32_t row) const;
    // Connects the row's custom widget to the dialog's click function of its level, its switch then only
    // showing the state, or else the switch to the level's checked function; answers the switch, empty
    // when the row has none.
    std::shared_ptr<CWidget> WireRow(int32_t row, CRttiClass* dialog) const;
    // The switch of the row on and the others off, without events; all off for no row (-1).
    void SetSwitchesSilently(int32_t chosenRow) const;

    reference_ptr<CWidget> m_CasualSwitch;
    reference_ptr<CWidget> m_AdvancedSwitch;
    reference_ptr<CWidget> m_ExpertSwitch;
    reference_ptr<CWidget> m_CasualCustom;
    reference_ptr<CWidget> m_AdvancedCustom;
    reference_ptr<CWidget> m_ExpertCustom;
    reference_ptr<CWidget> m_CasualDescription;
    reference_ptr<CWidget> m_AdvancedDescription;
    reference_ptr<CWidget> m_ExpertDescription;
};

class CDifficultyLevelDialog : public CDialog, public SDifficultyLevelWidgets
{
    TV_RTTI_CLASS(CDifficultyLevelDialog, CDialog)

public:
    // Sets a switch with its events (a check box's toggle, a toggle button's press); false, after the
    // warning, for a widget of another class.
    static bool ChangeWidgetState(const std::shared_ptr<CWidget>& widget, bool state);
    // The same without any event.
    static bool ChangeWidgetStateNoTriggers(const std::shared_ptr<CWidget>& widget, bool state);

    void OnLoad() override;
    void Show() override;
    void HideDialog(bool cancel, float seconds) override;
    void OnExitClick() override;
    void SwapButtons() override;
    virtual void MarkOpenedFromOptions() { m_OpenedFromOptions = true; }
    // Stores the level without touching a widget.
    virtual void SetDifficultyLevel(int32_t level) { m_SelectedLevel = level; }
    virtual void OnCancelClick();
    virtual void OnOKClick();
    int32_t GetSelectedLevel() const { return m_SelectedLevel; }
    bool IsOpenedFromOptions() const { return m_OpenedFromOptions; }

    // Chooses the level: the click sound when the dialog is visible, its switch on and the others off
    // without events, only its description label shown.
    void SelectLevel(int32_t level);
    void OnCasualClick() { SelectLevel(kDifficultyCasual); }
    void OnAdvancedClick() { SelectLevel(kDifficultyAdvanced); }
    void OnExpertClick() { SelectLevel(kDifficultyExpert); }
    void OnCasualChecked(bool) { OnCasualClick(); }
    void OnAdvancedChecked(bool) { OnAdvancedClick(); }
    void OnExpertChecked(bool) { OnExpertClick(); }

protected:
    reference_ptr<CWidget> m_OKWidget;
    reference_ptr<CWidget> m_CancelWidget;

private:
    int32_t m_SelectedLevel = kDifficultyCasual;
    bool m_OpenedFromOptions = false;
};
} // namespace Tovra
