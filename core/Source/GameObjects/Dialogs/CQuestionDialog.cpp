#include "core/Source/GameObjects/Dialogs/CQuestionDialog.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CQuestionDialog, 0)

namespace
{
// A question closes over the dialogs' usual transition.
constexpr float kQuestionHideTime = 0.125f;
} // namespace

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
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (hierarchy && hierarchy->GetCreationFlag1())
        return;
    if (std::shared_ptr<CWidget> ok = m_OKWidget.lock())
        ok->ConnectUniqueTriggerTo("OnClick", this, "OnOKClick");
    if (std::shared_ptr<CWidget> cancel = m_CancelWidget.lock())
        cancel->ConnectUniqueTriggerTo("OnClick", this, "OnCancelClick");
}

// A click on a dialog already on its way out (a double click) closes nothing more.
void CQuestionDialog::OnCancelClick()
{
    if (!IsHiding())
        HideDialog(1, kQuestionHideTime);
}

void CQuestionDialog::OnOKClick()
{
    if (!IsHiding())
        HideDialog(0, kQuestionHideTime);
}
} // namespace Tovra
