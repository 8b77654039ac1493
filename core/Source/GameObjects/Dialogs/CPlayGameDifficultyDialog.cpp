/*
 * Keeps one difficulty level in step with its three rows of switches and description labels.
 * Showing the dialog loads the level from the active profile, and the click and check handlers
 * change it through Choose. Both paths end in SetDifficultyLevel, which updates the rows.
 * Accepting stores the level in the profile unless the dialog was marked as opened from the
 * options.
 */
#include "core/Source/GameObjects/Dialogs/CPlayGameDifficultyDialog.h"

#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/Dialogs/DifficultyLevelFields.h"
#include "core/Source/Profile/CProfile.h"

namespace Tovra
{
bool CPlayGameDifficultyDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    DifficultyLevelFields::Add<CPlayGameDifficultyDialog>(type);
    type->AddFunction(CreateFunctionDef("OnCasualChecked", &CPlayGameDifficultyDialog::OnCasualChecked));
    type->AddFunction(CreateFunctionDef("OnAdvancedChecked", &CPlayGameDifficultyDialog::OnAdvancedChecked));
    type->AddFunction(CreateFunctionDef("OnExpertChecked", &CPlayGameDifficultyDialog::OnExpertChecked));
    type->AddFunction(CreateFunctionDef("OnCasualClick", &CPlayGameDifficultyDialog::OnCasualClick));
    type->AddFunction(CreateFunctionDef("OnAdvancedClick", &CPlayGameDifficultyDialog::OnAdvancedClick));
    type->AddFunction(CreateFunctionDef("OnExpertClick", &CPlayGameDifficultyDialog::OnExpertClick));
    return true;
}

void CPlayGameDifficultyDialog::OnLoad()
{
    CQuestionDialog::OnLoad();
    if (IsInEditor())
        return;
    for (int32_t row = 0; row < 3; ++row)
        WireRow(row, this);
}

void CPlayGameDifficultyDialog::ShowDialog(const std::shared_ptr<CHierarchy>& hierarchy, float seconds)
{
    CQuestionDialog::ShowDialog(hierarchy, seconds);
    m_Level = kDifficultyCasual;
    // Each show clears the mark, so MarkOpenedFromOptions counts only when called after
    // ShowDialog.
    m_OpenedFromOptions = false;
    // Without an active profile the level stays casual.
    if (std::shared_ptr<CProfile> profile = ActiveProfile())
        m_Level = profile->GetDifficulty();
    SetDifficultyLevel(m_Level);
}

void CPlayGameDifficultyDialog::SetDifficultyLevel(int32_t level)
{
    m_Level = level;
    // Rows are compared by index, so at most one description label stays visible.
    const int32_t chosen = RowOf(level);
    SetSwitchesSilently(chosen);
    for (int32_t row = 0; row < 3; ++row)
    {
        if (std::shared_ptr<CWidget> label = Description(row))
            label->SetVisible(row == chosen);
    }
}

void CPlayGameDifficultyDialog::Choose(int32_t level)
{
    if (IsVisible())
        PlayClickSound();
    SetDifficultyLevel(level);
}

void CPlayGameDifficultyDialog::OnAccepted()
{
    CQuestionDialog::OnAccepted();
    // The level stays readable through GetDifficultyLevel, and the profile is left untouched here.
    if (m_OpenedFromOptions)
        return;
    if (std::shared_ptr<CProfile> profile = ActiveProfile())
        profile->SetDifficulty(m_Level);
}
} // namespace Tovra
