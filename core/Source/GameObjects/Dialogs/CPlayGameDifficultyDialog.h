#pragma once
// The difficulty question of the menu's play button: it opens on the level the active profile has and writes
// the chosen level into the profile when it is accepted. Its switches, custom widgets and description labels
// come with the difficulty dialogs.

#include <cstdint>

#include "core/Source/GameObjects/Dialogs/CQuestionDialog.h"

namespace Tovra
{
class CPlayGameDifficultyDialog : public CQuestionDialog
{
    TV_RTTI_CLASS(CPlayGameDifficultyDialog, CQuestionDialog)

public:
    static constexpr int32_t kCasual = 0;
    static constexpr int32_t kAdvanced = 1;
    static constexpr int32_t kExpert = 3;

    void ShowDialog(const std::shared_ptr<CHierarchy>& hierarchy, float seconds) override;
    void OnAccepted() override;
    void SetDifficultyLevel(int32_t level) { m_Level = level; }
    int32_t GetDifficultyLevel() const { return m_Level; }
    void OnCasualClick() { SetDifficultyLevel(kCasual); }
    void OnAdvancedClick() { SetDifficultyLevel(kAdvanced); }
    void OnExpertClick() { SetDifficultyLevel(kExpert); }

private:
    int32_t m_Level = kCasual;
};
} // namespace Tovra
