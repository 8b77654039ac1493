/*
 * Drives the name prompt from load to created profile. OnLoad wires the buttons and the edit box's
 * accept trigger to the click handlers, and ShowDialog fills in a free default name and sets the
 * cancel widget's state. OnOKClick hands the text to the profile box and closes the dialog on
 * success. Every close passes through HideDialog, which refuses while no profile is active, so a
 * profile has to be made active before the dialog can go.
 */
#include "core/Source/GameObjects/Dialogs/CCreateNewProfileDialog.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/Dialogs/CProfileDialog.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/Widgets/CEditBox.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
bool CCreateNewProfileDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Default Player Name", &CCreateNewProfileDialog::m_DefaultPlayerName));
    type->AddField(CreateField("", "Use Default Player Name", &CCreateNewProfileDialog::m_UseDefaultPlayerName)) |
        FieldDescription("Is set then 'Default Player Name' will automatically be used when player tries to create "
                         "profile with empty name.<br /> If not set then 'Wrong profile name dialog' will be shown "
                         "is such case.");
    type->AddField(CreateField("", "Edit Box", &CCreateNewProfileDialog::m_EditBox)) |
        FieldDescription("Edit Box ktory ma byc czyszczony");
    type->AddField(CreateField("", "OK Widget", &CCreateNewProfileDialog::m_OKWidget));
    type->AddField(CreateField("", "Cancel Widget", &CCreateNewProfileDialog::m_CancelWidget));
    type->AddField(CreateField("", "Inactive Cancel Color", &CCreateNewProfileDialog::m_InactiveCancelColor));
    type->AddFunction(CreateFunctionDef("OnOKClick", &CCreateNewProfileDialog::OnOKClick));
    // Cancel goes to the base class's exit handler, which calls the virtual HideDialog with cancel
    // set, so the override below still decides whether the dialog may close.
    type->AddFunction(CreateFunctionDef("OnCancelClick", &CDialog::OnExitClick));
    return true;
}

bool CCreateNewProfileDialog::IsProfileActive()
{
    return ActiveProfile() != nullptr;
}

void CCreateNewProfileDialog::OnLoad()
{
    CDialog::OnLoad();
    const bool play = !IsInEditor();
    if (play)
        ConnectButton(m_OKWidget, "OnOKClick");
    if (std::shared_ptr<CWidget> cancel = m_CancelWidget.lock())
    {
        // Taken at load, before ShowDialog can recolour the widget; ShowDialog puts this colour
        // back whenever a profile is active.
        m_ActiveCancelColor = cancel->GetColor();
        if (play)
            ConnectButton(m_CancelWidget, "OnCancelClick");
    }
    if (std::shared_ptr<CEditBox> box = m_EditBox.lock(); box && play)
        box->ConnectUniqueTriggerTo("OnAccept", this, "OnOKClick");
}

void CCreateNewProfileDialog::ShowDialog(const std::shared_ptr<CHierarchy>& hierarchy, float seconds)
{
    CDialog::ShowDialog(hierarchy, seconds);
    if (std::shared_ptr<CEditBox> box = m_EditBox.lock())
    {
        if (std::shared_ptr<CProfileDialog> profiles = CProfileDialog::GetInstance())
            box->SetValidCharset(profiles->GetValidCharset());
        if (!m_DefaultPlayerName.empty())
        {
            box->SetTextAndCaretToEnd(MakeUniqueDefaultName());
            // The proposal goes at the first typed character; moving the caret first keeps it for editing.
            box->SetReplaceOnInput(true);
        }
        else
        {
            box->SetText(std::string());
        }
    }
    if (std::shared_ptr<CWidget> cancel = m_CancelWidget.lock())
    {
        const bool active = IsProfileActive();
        cancel->SetColor(active ? m_ActiveCancelColor : m_InactiveCancelColor);
        cancel->SetEnabled(active);
    }
}

// The default name doubles as the text key and stays as the base when there is no locale system.
// If "Player" and "Player1" are both taken, the loop tries n = 1, then n = 2, and returns
// "Player2". Without a profile manager the base name is returned unchecked.
std::string CCreateNewProfileDialog::MakeUniqueDefaultName() const
{
    std::string base = m_DefaultPlayerName;
    if (std::shared_ptr<ILocaleSystem> locale = SceneServices().m_LocaleSystem)
        locale->GetText(m_DefaultPlayerName.c_str(), base);
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::string name = base;
    for (int32_t n = 1; profiles && profiles->FindProfile(name); ++n)
        name = base + std::to_string(n);
    return name;
}

void CCreateNewProfileDialog::OnOKClick()
{
    PlayClickSound();
    std::shared_ptr<CEditBox> box = m_EditBox.lock();
    if (!box)
    {
        TV_LOG_ERROR(1, "Reference to EditBox in CreateNewProfileDialog is empty!");
        return;
    }
    std::string name = box->GetText();
    // The name is worked out afresh here instead of reusing the proposal made at show time, so it
    // also avoids names taken since then.
    if (m_UseDefaultPlayerName && name.empty() && !m_DefaultPlayerName.empty())
        name = MakeUniqueDefaultName();
    std::shared_ptr<CProfileDialog> profiles = CProfileDialog::GetInstance();
    if (profiles && profiles->CreateProfile(GetHierarchy(), name))
    {
        // Set before hiding, so that a listener to OnDialogHide can already read it through
        // IsProfileCreated.
        m_ProfileCreated = true;
        HideDialog(false, kDialogTime);
        return;
    }
    if (std::shared_ptr<CDialog> bad = FindDialogType("CInfoBadProfileNameDialog"))
        bad->ShowDialog(GetHierarchy(), kDialogTime);
}

void CCreateNewProfileDialog::HideDialog(bool cancel, float seconds)
{
    // There is no way back before a player exists.
    if (!IsProfileActive())
        return;
    CDialog::HideDialog(cancel, seconds);
    // A cancel leads back to the profile box; the close after a created profile passes false and
    // opens nothing.
    if (cancel)
    {
        if (std::shared_ptr<CDialog> box = FindDialogType("CProfileDialog"))
            box->ShowDialog(GetHierarchy(), seconds);
    }
    // Reached only when the hide went through; a refused one has returned above and leaves the
    // typed text in place.
    if (std::shared_ptr<CEditBox> box = m_EditBox.lock())
        box->Clear();
}

void CCreateNewProfileDialog::OnBackKey()
{
    // With an active profile CanCancelByKey answers true, and this handler has nothing to add.
    if (IsProfileActive())
        return;
    std::shared_ptr<CEditBox> box = m_EditBox.lock();
    if (!box)
        return;
    // Emptying the box sends OnOKClick down its empty-name branch, which supplies the unique
    // default if one is set and allowed. Whatever the player had typed is discarded.
    box->SetText(std::string());
    OnOKClick();
}

void CCreateNewProfileDialog::SwapButtons()
{
    SwapButtonPositions(m_OKWidget.lock(), m_CancelWidget.lock(), this);
}

std::string CCreateNewProfileDialog::GetEditBoxFontName() const
{
    std::shared_ptr<CEditBox> box = m_EditBox.lock();
    return box ? box->GetFontName() : std::string();
}
} // namespace Tovra
