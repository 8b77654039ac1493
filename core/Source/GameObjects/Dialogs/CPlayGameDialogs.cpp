/*
 * Implements two dialogs, one for choosing the content to play and one for choosing the
 * difficulty. The content dialog stores nothing: its buttons lead to Choose, which fires a trigger
 * and hides the dialog. The difficulty dialog works on a copy of the level, read from the active
 * profile in Appear and written back in OnAcceptHook.
 */
#include "core/Source/GameObjects/Dialogs/CPlayGameDialogs.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CPlayGameContentDialog, 0)
TV_RTTI_IMPLEMENT(CPlayGameDifficultyDialog, 0)

namespace
{
// The content dialog closes over the dialogs' usual transition.
constexpr float kContentDialogHideTime = 0.125f;
} // namespace

bool CPlayGameContentDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "SE Widget", &CPlayGameContentDialog::m_SEWidget));
    type->AddField(CreateField("", "CE Widget", &CPlayGameContentDialog::m_CEWidget));
    type->AddFunction(CreateFunctionDef("OnSEClick", &CPlayGameContentDialog::OnSEClick));
    type->AddFunction(CreateFunctionDef("OnCEClick", &CPlayGameContentDialog::OnCEClick));
    type->AddTrigger(CreateTrigger<>("OnSEClick"));
    type->AddTrigger(CreateTrigger<>("OnCEClick"));
    return true;
}

void CPlayGameContentDialog::OnLoad()
{
    CDialog::OnLoad();
    // An unset or vanished widget is skipped, and the other button still gets its connection.
    if (std::shared_ptr<CWidget> button = m_SEWidget.lock())
        button->ConnectUniqueTriggerTo("OnClick", this, "OnSEClick");
    if (std::shared_ptr<CWidget> button = m_CEWidget.lock())
        button->ConnectUniqueTriggerTo("OnClick", this, "OnCEClick");
}

void CPlayGameContentDialog::OnSEClick()
{
    Choose("OnSEClick");
}

void CPlayGameContentDialog::OnCEClick()
{
    Choose("OnCEClick");
}

// The choice travels only through the trigger, which fires before the hide starts.
void CPlayGameContentDialog::Choose(const char* trigger)
{
    // The trigger name is the only thing that tells the two choices apart, since the hide below is
    // the same for both.
    FireTrigger(trigger);
    HideDialog(0, kContentDialogHideTime);
}

bool CPlayGameDifficultyDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunctionDef("OnCasualClick", &CPlayGameDifficultyDialog::OnCasualClick));
    type->AddFunction(CreateFunctionDef("OnAdvancedClick", &CPlayGameDifficultyDialog::OnAdvancedClick));
    type->AddFunction(CreateFunctionDef("OnExpertClick", &CPlayGameDifficultyDialog::OnExpertClick));
    return true;
}

// Each appearance starts again from the profile's level, which drops a choice left unaccepted
// earlier. The level is read before the base class begins the appearance, so m_Level is current by
// then. With no manager or no active profile it keeps its previous value.
void CPlayGameDifficultyDialog::Appear(float seconds)
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    if (std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr)
        m_Level = profile->GetDifficulty();
    CQuestionDialog::Appear(seconds);
}

// Stores the chosen level in the profile that is active now, looked up afresh rather than kept
// since Appear. With the profile at 1 and m_Level at 2, the profile becomes 2 here; if this does
// not run, the next Appear reads 1 again. With no active profile the choice is not stored.
void CPlayGameDifficultyDialog::OnAcceptHook()
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    if (std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr)
        profile->SetDifficulty(m_Level);
}
} // namespace Tovra
