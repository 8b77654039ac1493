/*
 * Connects the OK button to OnOKClick, which closes the dialog as accepted; the handler is
 * registered by name because the button's connection finds it by that text.
 */
#include "core/Source/GameObjects/Dialogs/CInfoDialog.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"

namespace Tovra
{
bool CInfoDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "OK Widget", &CInfoDialog::m_OKWidget));
    type->AddFunction(CreateFunctionDef("OnOKClick", &CInfoDialog::OnOKClick));
    return true;
}

// Loading twice keeps one connection per button.
void CInfoDialog::OnLoad()
{
    CDialog::OnLoad();
    if (!IsInEditor())
        ConnectButton(m_OKWidget, "OnOKClick");
}

void CInfoDialog::OnOKClick()
{
    CloseWithClick(false);
}
} // namespace Tovra
