/*
 * Connects the in-game menu's buttons to closing the menu, opening the options or help over it, or
 * asking whether to leave for the main menu. The other dialogs are found by class name and shown
 * in the hierarchy the menu is in at that moment, so the menu stays open beneath them. Quitting
 * takes two steps: the question's accept event calls back into the menu, which only then closes
 * itself.
 */
#include "core/Source/GameObjects/Dialogs/CInGameMenuDialog.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"

namespace Tovra
{
// The function names are what OnLoad and the quit question connect to by text, so they must stay
// equal to the strings used there.
bool CInGameMenuDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Continue Widget", &CInGameMenuDialog::m_ContinueWidgets));
    type->AddField(CreateField("", "Options Widget", &CInGameMenuDialog::m_OptionsWidgets));
    type->AddField(CreateField("", "Help Widget", &CInGameMenuDialog::m_HelpWidgets));
    type->AddField(CreateField("", "Back To Menu Widget Widget", &CInGameMenuDialog::m_BackToMenuWidgets));
    type->AddFunction(CreateFunctionDef("OnContinueClick", &CInGameMenuDialog::OnContinueClick));
    type->AddFunction(CreateFunctionDef("OnOptionsClick", &CInGameMenuDialog::OnOptionsClick));
    type->AddFunction(CreateFunctionDef("OnHelpClick", &CInGameMenuDialog::OnHelpClick));
    type->AddFunction(CreateFunctionDef("OnQuitClick", &CInGameMenuDialog::OnQuitClick));
    type->AddFunction(CreateFunctionDef("OnShowDialog", &CInGameMenuDialog::OnShowDialog));
    type->AddFunction(CreateFunctionDef("OnHideDialog", &CInGameMenuDialog::OnHideDialog));
    type->AddFunction(CreateFunctionDef("OnChildHide", &CInGameMenuDialog::OnChildHide));
    type->AddFunction(CreateFunctionDef("OnQuitToMenu", &CInGameMenuDialog::OnQuitToMenu));
    return true;
}

// A menu is made as a panel is and nothing more.
void CInGameMenuDialog::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
}

void CInGameMenuDialog::OnLoad()
{
    CDialog::OnLoad();
    if (IsInEditor())
        return;
    ConnectUniqueTriggerTo("OnShow", this, "OnShowDialog");
    ConnectUniqueTriggerTo("OnHide", this, "OnHideDialog");
    // Each role holds a list, so several widgets can do the same job, and an empty list simply
    // connects nothing.
    const struct
    {
        const std::vector<reference_ptr<CWidget>>* m_Widgets;
        const char* m_Function;
    } roles[] = {{&m_ContinueWidgets, "OnContinueClick"},
                 {&m_OptionsWidgets, "OnOptionsClick"},
                 {&m_HelpWidgets, "OnHelpClick"},
                 {&m_BackToMenuWidgets, "OnQuitClick"}};
    for (const auto& role : roles)
    {
        for (const reference_ptr<CWidget>& widget : *role.m_Widgets)
            ConnectButton(widget, role.m_Function);
    }
}

// Gives back the dialog it showed, or an empty pointer when the project has none of that class;
// the menu then stays as it is.
std::shared_ptr<CDialog> CInGameMenuDialog::ShowOnTop(const char* className)
{
    std::shared_ptr<CDialog> dialog = FindDialogType(className);
    if (dialog)
        dialog->ShowDialog(GetHierarchy(), kDialogTime);
    return dialog;
}

void CInGameMenuDialog::OnContinueClick()
{
    // Continuing counts as accepting the menu, not cancelling it.
    CloseWithClick(false);
}

void CInGameMenuDialog::OnOptionsClick()
{
    PlayClickSound();
    ShowOnTop("COptionsDialog");
}

void CInGameMenuDialog::OnHelpClick()
{
    PlayClickSound();
    ShowOnTop("CHelpDialog");
}

void CInGameMenuDialog::OnQuitClick()
{
    PlayClickSound();
    std::shared_ptr<CDialog> question = FindDialogType("CQuestionBackToMenuDialog");
    // Without the question dialog there is no way to confirm, so the menu stays open.
    if (!question)
        return;
    // Once: a question cancelled and asked again closes the menu once when it is accepted.
    question->ConnectUniqueTriggerTo("OnAccept", this, "OnQuitToMenu");
    // Shown only after the connection is made, so its accept cannot be missed. A cancel leaves the
    // connection in place for the next time.
    question->ShowDialog(GetHierarchy(), kDialogTime);
}

// Runs when the question is accepted. It drops the connection first, so a later accept of the same
// dialog from elsewhere does not close the menu, and then closes the menu with an accept result.
void CInGameMenuDialog::OnQuitToMenu(const SEventCallInfo& info)
{
    if (info.m_Sender)
        info.m_Sender->DisconnectTriggerFrom("OnAccept", this, "OnQuitToMenu");
    HideDialog(false, kDialogTime);
}

// Brings the menu back after another dialog's hide event. The connection is removed first, so each
// one reopens the menu once.
void CInGameMenuDialog::OnChildHide(const SEventCallInfo& info)
{
    if (info.m_Sender)
        info.m_Sender->DisconnectTriggerFrom("OnDialogHide", this, "OnChildHide");
    // The menu follows the sender into its hierarchy; a sender that is not a hierarchy object
    // leaves the menu's own hierarchy as the place to show it.
    std::shared_ptr<CHierarchyObject> sender = DynamicCast<CHierarchyObject>(info.m_Sender);
    ShowDialog(sender ? sender->GetHierarchy() : GetHierarchy(), kDialogTime);
}
} // namespace Tovra
