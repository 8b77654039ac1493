/*
 * Turns the two buttons of a question into an accepted or cancelled close, and carries out the
 * answer. The click handlers pass CloseWithClick true for cancel and false for OK. The derived
 * questions act in OnAccepted, calling the base version first and then quitting, deleting a
 * profile or skipping a minigame or tutorial. The delete question works with the profile box
 * through CProfileDialog::GetInstance, both for the name it shows and for the deletion.
 */
#include "core/Source/GameObjects/Dialogs/CQuestionDialog.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/Dialogs/CProfileDialog.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/HUD/CTutorialObject.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CLabel.h"
#include "platform/Source/Platform/PlatformServices.h"

namespace Tovra
{
bool CQuestionDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "OK Widget", &CQuestionDialog::m_OKWidget));
    type->AddField(CreateField("", "Cancel Widget", &CQuestionDialog::m_CancelWidget));
    type->AddFunction(CreateFunctionDef("OnCancelClick", &CQuestionDialog::OnCancelClick));
    type->AddFunction(CreateFunctionDef("OnOKClick", &CQuestionDialog::OnOKClick));
    return true;
}

// Loading twice keeps one connection per button.
void CQuestionDialog::OnLoad()
{
    CDialog::OnLoad();
    if (IsInEditor())
        return;
    // The handler names must match those given in RegisterMembers.
    ConnectButton(m_OKWidget, "OnOKClick");
    ConnectButton(m_CancelWidget, "OnCancelClick");
}

void CQuestionDialog::SwapButtons()
{
    SwapButtonPositions(m_OKWidget.lock(), m_CancelWidget.lock(), this);
}

void CQuestionDialog::OnCancelClick()
{
    CloseWithClick(true);
}

void CQuestionDialog::OnOKClick()
{
    CloseWithClick(false);
}

// Every accept quits, Enter's too; the quit event is handled after the frame, so the "OnAccept" actions that
// follow this hook still run before the program ends.
void CQuestionQuitDialog::OnAccepted()
{
    CQuestionDialog::OnAccepted();
    CloseHostWindow(SceneServices().m_Host);
}

bool CQuestionDeleteProfileDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Question Label", &CQuestionDeleteProfileDialog::m_QuestionLabel));
    type->AddField(CreateField("", "Default Question", &CQuestionDeleteProfileDialog::m_DefaultQuestion)) |
        FieldFlags(kFieldReadOnly);
    return true;
}

std::string CQuestionDeleteProfileDialog::FillPlayerName(const std::string& question, const std::string& name)
{
    std::string filled = question;
    const std::string placeholder = kPlayerNamePlaceholder;
    // Only the first placeholder is replaced. If X is the placeholder, "Delete X?" with the name
    // Ann becomes "Delete Ann?"; a question without it comes back unchanged.
    const size_t at = filled.find(placeholder);
    if (at != std::string::npos)
        filled.replace(at, placeholder.size(), name);
    return filled;
}

void CQuestionDeleteProfileDialog::ShowDialog(const std::shared_ptr<CHierarchy>& hierarchy, float seconds)
{
    CQuestionDialog::ShowDialog(hierarchy, seconds);
    std::shared_ptr<CLabel> label = m_QuestionLabel.lock();
    if (!label)
        return;
    // The label's own text is the template's key, read once: later shows write the filled text into it.
    if (m_DefaultQuestion.empty())
    {
        if (std::shared_ptr<ILocaleSystem> locale = SceneServices().m_LocaleSystem)
            locale->GetText(label->GetText().c_str(), m_DefaultQuestion);
        else
            m_DefaultQuestion = label->GetText();
    }
    // Filled anew on each show, because another name may have been picked since the last one.
    label->SetText(FillPlayerName(m_DefaultQuestion, SelectedProfileName()));
}

std::string CQuestionDeleteProfileDialog::SelectedProfileName() const
{
    std::shared_ptr<CProfileDialog> box = CProfileDialog::GetInstance();
    // Without a box the question is shown with an empty name.
    return box ? box->GetSelectedProfileName() : std::string();
}

void CQuestionDeleteProfileDialog::DeleteSelectedProfile()
{
    // The box deletes whatever is selected at this moment. It gets this dialog's hierarchy to show
    // the create dialog over when no player is left.
    if (std::shared_ptr<CProfileDialog> box = CProfileDialog::GetInstance())
        box->DeleteProfile(GetHierarchy());
}

void CQuestionDeleteProfileDialog::OnAccepted()
{
    CQuestionDialog::OnAccepted();
    DeleteSelectedProfile();
}

void CQuestionSkipMinigameDialog::OnAccepted()
{
    CQuestionDialog::OnAccepted();
    // The minigame may have gone while the question was open; accepting then only closes the
    // dialog.
    if (std::shared_ptr<CBaseMinigame> minigame = m_Minigame.lock())
        minigame->SkipMinigame();
}

void CQuestionSkipTutorialDialog::OnAccepted()
{
    CQuestionDialog::OnAccepted();
    // Hands the stored request to the tutorial, if it still exists.
    if (std::shared_ptr<CTutorialObject> tutorial = m_Tutorial.lock())
        tutorial->SkipTutorial(m_Request);
}

bool CPlayingModeDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "OK Widget", &CPlayingModeDialog::m_OKWidget));
    type->AddField(CreateField("", "Cancel Widget", &CPlayingModeDialog::m_CancelWidget));
    type->AddFunction(CreateFunctionDef("OnCancelClick", &CPlayingModeDialog::OnCancelClick));
    type->AddFunction(CreateFunctionDef("OnOKClick", &CPlayingModeDialog::OnOKClick));
    return true;
}

void CPlayingModeDialog::OnLoad()
{
    // Calls CDialog directly and connects its own pair of widgets, so changes to
    // CQuestionDialog::OnLoad do not reach this dialog.
    CDialog::OnLoad();
    if (IsInEditor())
        return;
    ConnectButton(m_OKWidget, "OnOKClick");
    ConnectButton(m_CancelWidget, "OnCancelClick");
}

void CPlayingModeDialog::SwapButtons()
{
    SwapButtonPositions(m_OKWidget.lock(), m_CancelWidget.lock(), this);
}

void CPlayingModeDialog::OnCancelClick()
{
    // The same flag as in CQuestionDialog: true closes as cancelled, false as accepted.
    CloseWithClick(true);
}

void CPlayingModeDialog::OnOKClick()
{
    CloseWithClick(false);
}
} // namespace Tovra
