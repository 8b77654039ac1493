/*
 * Wires the launch button of a content-made dialog to a handler that plays a click and closes the
 * dialog, and declares the action that goes with it. The wiring goes by name: registration
 * publishes the handler as a function, and the load step connects the button to that same name.
 */
#include "core/Source/FeaturePack/Objects/Dialogs/CFPZPHStrategyGuideDialog.h"

#include <memory>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFPZPHStrategyGuideDialog, 0)
TV_RTTI_IMPLEMENT(CFPZPHShowStrategyGuideAction, 0)

bool CFPZPHStrategyGuideDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Launch Widget", &CFPZPHStrategyGuideDialog::m_LaunchWidget));
    // This text must stay equal to the one OnLoad passes to ConnectButton.
    type->AddFunction(CreateFunctionDef("OnLaunchClick", &CFPZPHStrategyGuideDialog::OnLaunchClick));
    return true;
}

void CFPZPHStrategyGuideDialog::OnLoad()
{
    // The base load runs for inspection-only loads too; just the button wiring is left out.
    CDialog::OnLoad();
    // An inspection-only load (the editor, the reports, the load-information builder) never plays.
    if (m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly())
        return;
    ConnectButton(m_LaunchWidget, "OnLaunchClick");
}

void CFPZPHStrategyGuideDialog::OnLaunchClick()
{
    PlayClickSound();
    HideDialog(false, kDialogTime);
}

bool CFPZPHShowStrategyGuideAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Wrapped ID", &CFPZPHShowStrategyGuideAction::m_WrappedId)) |
        FieldDescription("The wrapping identifier of the game given by the first publisher.");
    return true;
}
} // namespace Tovra
