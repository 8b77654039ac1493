#include "core/Source/GameObjects/Dialogs/CDialog.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CDialog, 0)

void CDialog::Appear(float /*seconds*/)
{
    m_Hiding = false;
    Show();
}

void CDialog::Disappear(float seconds)
{
    m_Hiding = true;
    m_HideTimeLeft = seconds;
    FireEvent("OnDialogHide");
    if (seconds <= 0.0f)
        Hide();
}

void CDialog::Hide()
{
    const bool wasHiding = m_Hiding;
    m_Hiding = false;
    CVisibleObject::Hide();
    if (m_pHierarchy != nullptr)
        m_pHierarchy->RemoveDialog(GetSelfAs<CDialog>());
    if (std::shared_ptr<CHierarchy> shownOn = m_ShownOn.lock(); shownOn && shownOn.get() != m_pHierarchy)
        shownOn->RemoveDialog(GetSelfAs<CDialog>());
    m_ShownOn.reset();
    // Only the end of a hide that began is reported: a dialog hidden at load was never shown.
    if (wasHiding)
        FireEvent("OnDialogHiden");
}

void CDialog::ShowDialog(const std::shared_ptr<CHierarchy>& hierarchy, float seconds)
{
    if (!hierarchy)
        return;
    m_ShownOn = hierarchy;
    hierarchy->ShowDialog(GetSelfAs<CDialog>(), seconds);
}

// A dialog of the dialogs hierarchies is shown on a location's stack: it closes through that stack.
void CDialog::HideDialog(int32_t reason, float seconds)
{
    std::shared_ptr<CHierarchy> owner = m_ShownOn.lock();
    if (!owner && m_pHierarchy != nullptr)
        owner = m_pHierarchy->GetSelf();
    if (owner)
        owner->HideDialog(GetSelfAs<CDialog>(), reason != 0, seconds);
    else
        Disappear(seconds);
}

void CDialog::Update(float frameTime)
{
    CWidget::Update(frameTime);
    if (!m_Hiding)
        return;
    m_HideTimeLeft -= frameTime;
    if (m_HideTimeLeft <= 0.0f)
        Hide();
}

bool CDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    for (const char* name : {"OnOpen", "OnAccept", "OnCancel"})
    {
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    }
    type->AddField(CreateField("", "Permanent Dialog", &CDialog::m_PermanentDialog));
    type->AddTrigger(CreateTrigger<>("OnAccept"));
    type->AddTrigger(CreateTrigger<>("OnCancel"));
    type->AddTrigger(CreateTrigger<>("OnDialogHide"));
    type->AddTrigger(CreateTrigger<>("OnDialogHiden"));
    return true;
}
} // namespace Tovra
