#pragma once
// The two questions of the menu's play button: which content to play (main game or bonus chapter) and at
// what difficulty. The content dialog raises "OnSEClick" or "OnCEClick" and closes as accepted; the
// difficulty dialog writes the chosen level into the active profile when it is accepted. The dialogs
// subsystem adds their check boxes, custom widgets and description labels.

#include <cstdint>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Dialogs/CQuestionDialog.h"

namespace Tovra
{
class CPlayGameContentDialog : public CDialog
{
    TV_RTTI_CLASS(CPlayGameContentDialog, CDialog)

public:
    void OnLoad() override;
    virtual void OnSEClick();
    virtual void OnCEClick();

private:
    void Choose(const char* trigger);

    reference_ptr<CWidget> m_SEWidget;
    reference_ptr<CWidget> m_CEWidget;
};

class CPlayGameDifficultyDialog : public CQuestionDialog
{
    TV_RTTI_CLASS(CPlayGameDifficultyDialog, CQuestionDialog)

public:
    static constexpr int32_t kCasual = 0;
    static constexpr int32_t kAdvanced = 1;
    static constexpr int32_t kExpert = 3;

    // Opens on the level the active profile has.
    void Appear(float seconds) override;
    void OnAcceptHook() override;
    void SetDifficultyLevel(int32_t level) { m_Level = level; }
    int32_t GetDifficultyLevel() const { return m_Level; }
    void OnCasualClick() { SetDifficultyLevel(kCasual); }
    void OnAdvancedClick() { SetDifficultyLevel(kAdvanced); }
    void OnExpertClick() { SetDifficultyLevel(kExpert); }

private:
    int32_t m_Level = kCasual;
};
} // namespace Tovra
