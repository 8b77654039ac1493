/*
 * Passes firings on to a dialog or to the project: showing and hiding resolve a dialog reference
 * and use the dialog's stock time, while the menu action goes through the project.
 */
#include "core/Source/GameObjects/Actions/CDialogActions.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/ProjectObjects/Project/CProject.h"

namespace Tovra
{
bool CShowDialogAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Dialog", &CShowDialogAction::m_Dialog));
    return true;
}

void CShowDialogAction::SetDialog(const std::shared_ptr<CDialog>& dialog)
{
    m_Dialog = reference_ptr<CDialog>(dialog);
}

bool CShowDialogAction::DoFireAction()
{
    std::shared_ptr<CDialog> dialog = m_Dialog.lock();
    if (!dialog)
        return false;
    // True means that a dialog was there to ask; the action does not look at what the call
    // achieved.
    dialog->ShowDialog(GetHierarchy(), CDialog::kDialogTime);
    return true;
}

bool CHideDialogAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Dialog", &CHideDialogAction::m_Dialog));
    type->AddField(CreateField("", "Is Cancel", &CHideDialogAction::m_Cancel));
    return true;
}

void CHideDialogAction::SetDialog(const std::shared_ptr<CDialog>& dialog, bool cancel)
{
    m_Dialog = reference_ptr<CDialog>(dialog);
    m_Cancel = cancel;
}

bool CHideDialogAction::DoFireAction()
{
    std::shared_ptr<CDialog> dialog = m_Dialog.lock();
    if (!dialog)
        return false;
    dialog->HideDialog(m_Cancel, CDialog::kDialogTime);
    return true;
}

bool CShowInGameMenuAction::DoFireAction()
{
    // The cast yields null for a missing project or one of another type, and the firing then
    // fails. Otherwise the project's own answer becomes the result, unlike in the two actions
    // above.
    std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject());
    return project && project->ShowInGameMenuDialog(true);
}
} // namespace Tovra
