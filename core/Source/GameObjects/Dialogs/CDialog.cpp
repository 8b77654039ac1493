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
    if (seconds <= 0.0f)
        Hide();
}

void CDialog::Hide()
{
    m_Hiding = false;
    CVisibleObject::Hide();
    if (m_pHierarchy != nullptr)
        m_pHierarchy->RemoveDialog(GetSelfAs<CDialog>());
}

void CDialog::ShowDialog(const std::shared_ptr<CHierarchy>& hierarchy, float seconds)
{
    if (hierarchy)
        hierarchy->ShowDialog(GetSelfAs<CDialog>(), seconds);
}

void CDialog::HideDialog(int32_t reason, float seconds)
{
    CHierarchy* hierarchy = m_pHierarchy;
    std::shared_ptr<CHierarchy> owner = hierarchy ? hierarchy->GetSelf() : nullptr;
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
    return true;
}
} // namespace Tovra
