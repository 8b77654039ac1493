#pragma once
// The difficulty question of the menu's play button, built as a question dialog with the difficulty
// dialog's level widgets: shown, it sets them from the active profile's level without events or sounds;
// accepted on its own, it writes the chosen level into the profile. Opened by the options dialog it only
// reports the level, which the options dialog commits.

#include <cstdint>

#include "core/Source/GameObjects/Dialogs/CDifficultyLevelDialog.h"
#include "core/Source/GameObjects/Dialogs/CQuestionDialog.h"

namespace Tovra
{
class CPlayGameDifficultyDialog : public CQuestionDialog, public SDifficultyLevelWidgets
{
    TV_RTTI_CLASS(CPlayGameDifficultyDialog, CQuestionDialog)

public:
    void OnLoad() override;
    void ShowDialog(const std::shared_ptr<CHierarchy>& hierarchy, float seconds) override;
    void OnAccepted() override;
    // Chooses the level and sets the switches and description labels without events; no sound.
    void SetDifficultyLevel(int32_t level);
    int32_t GetDifficultyLevel() const { return m_Level; }
    void MarkOpenedFromOptions() { m_OpenedFromOptions = true; }
    bool IsOpenedFromOptions() const { return m_OpenedFromOptions; }
    // The same as the difficulty dialog's: a switch set without events, or the warning.
    static bool ChangeWidgetStateNoTriggers(const std::shared_ptr<CWidget>& widget, bool state)
    {
        return CDifficultyLevelDialog::ChangeWidgetStateNoTriggers(widget, state);
    }

    void OnCasualClick() { Choose(kDifficultyCasual); }
    void OnAdvancedClick() { Choose(kDifficultyAdvanced); }
    void OnExpertClick() { Choose(kDifficultyExpert); }
    void OnCasualChecked(bool) { OnCasualClick(); }
    void OnAdvancedChecked(bool) { OnAdvancedClick(); }
    void OnExpertChecked(bool) { OnExpertClick(); }

private:
    // A player's choice: the click sound when the dialog is visible, then the level.
    void Choose(int32_t level);

    int32_t m_Level = kDifficultyCasual;
    bool m_OpenedFromOptions = false;
};
} // namespace Tovra
