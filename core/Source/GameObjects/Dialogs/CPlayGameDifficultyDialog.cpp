#include "core/Source/GameObjects/Dialogs/CPlayGameDifficultyDialog.h"

#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Profile/CProfile.h"

namespace Tovra
{
bool CPlayGameDifficultyDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunctionDef("OnCasualClick", &CPlayGameDifficultyDialog::OnCasualClick));
    type->AddFunction(CreateFunctionDef("OnAdvancedClick", &CPlayGameDifficultyDialog::OnAdvancedClick));
    type->AddFunction(CreateFunctionDef("OnExpertClick", &CPlayGameDifficultyDialog::OnExpertClick));
    return true;
}

void CPlayGameDifficultyDialog::ShowDialog(const std::shared_ptr<CHierarchy>& hierarchy, float seconds)
{
    CQuestionDialog::ShowDialog(hierarchy, seconds);
    m_Level = kCasual;
    if (std::shared_ptr<CProfile> profile = ActiveProfile())
        m_Level = profile->GetDifficulty();
}

void CPlayGameDifficultyDialog::OnAccepted()
{
    CQuestionDialog::OnAccepted();
    if (std::shared_ptr<CProfile> profile = ActiveProfile())
        profile->SetDifficulty(m_Level);
}
} // namespace Tovra
