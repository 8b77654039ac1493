/*
 * Turns a click on either of two widgets into a trigger and then closes the dialog. OnLoad
 * connects the widgets to the two click functions by name, and both functions go through Choose,
 * which fixes the order of sound, trigger and hide.
 */
#include "core/Source/GameObjects/Dialogs/CPlayGameContentDialog.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"

namespace Tovra
{
bool CPlayGameContentDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "SE Widget", &CPlayGameContentDialog::m_SEWidget));
    type->AddField(CreateField("", "CE Widget", &CPlayGameContentDialog::m_CEWidget));
    type->AddFunction(CreateFunctionDef("OnSEClick", &CPlayGameContentDialog::OnSEClick));
    type->AddFunction(CreateFunctionDef("OnCEClick", &CPlayGameContentDialog::OnCEClick));
    // Function and trigger share a name but face opposite ways: the function receives the widget's
    // click, the trigger passes the choice on to listeners.
    type->AddTrigger(CreateTrigger<>("OnSEClick"));
    type->AddTrigger(CreateTrigger<>("OnCEClick"));
    return true;
}

void CPlayGameContentDialog::OnLoad()
{
    CDialog::OnLoad();
    // In the editor the widgets stay unconnected, so a click there neither fires a trigger nor
    // closes the dialog.
    if (IsInEditor())
        return;
    ConnectButton(m_SEWidget, "OnSEClick");
    ConnectButton(m_CEWidget, "OnCEClick");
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
    PlayClickSound();
    FireTrigger(trigger);
    HideDialog(false, kDialogTime);
}
} // namespace Tovra
