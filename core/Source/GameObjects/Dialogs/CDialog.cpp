#include "core/Source/GameObjects/Dialogs/CDialog.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CDialog, 0)

namespace
{
// The scene a dialog from elsewhere is shown in: the first 2-D scene in or below the root's last child that
// has one, so that the dialog is drawn over the hierarchy's top scene.
std::shared_ptr<CHierarchyObject> DialogDestinationScene(CHierarchy& hierarchy)
{
    std::shared_ptr<CHierarchyRoot> root = hierarchy.GetRoot();
    if (!root)
        return nullptr;
    for (uint32_t index = root->GetChildCount(); index > 0; --index)
    {
        std::shared_ptr<CHierarchyObject> child = root->GetChild(index - 1);
        if (!child)
            continue;
        if (child->IsKindOf(CBaseScene2D::GetStaticTypeInfoPtr()))
            return child;
        std::shared_ptr<CHierarchyObjectCollection> scenes =
            child->CollectDescendantsOfType(CBaseScene2D::GetStaticTypeInfoPtr());
        if (scenes && scenes->GetCount() > 0)
            return scenes->GetAt(0);
    }
    return nullptr;
}

// A moved dialog takes its pictures along: it loads them in a hierarchy that has its own loaded, and lets
// them go when it leaves one.
void LoadDialogResources(const std::shared_ptr<CHierarchyObject>& object, bool load)
{
    if (!object)
        return;
    if (load)
        object->LoadResources();
    else
        object->UnloadResources();
    for (uint32_t index = 0; index < object->GetChildCount(); ++index)
        LoadDialogResources(object->GetChild(index), load);
    if (load)
        object->OnLoadResources();
}
} // namespace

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
    if (std::shared_ptr<CHierarchy> home = m_HomeHierarchy.lock(); home && m_pHierarchy != nullptr)
    {
        m_HomeHierarchy.reset();
        std::shared_ptr<CDialog> self = GetSelfAs<CDialog>();
        const bool loaded = m_pHierarchy->AreResourcesLoaded();
        if (m_pHierarchy->MoveObject(self, home->GetRoot(), false) && loaded && !home->AreResourcesLoaded())
            LoadDialogResources(self, false);
    }
    // Only the end of a hide that began is reported: a dialog hidden at load was never shown.
    if (wasHiding)
        FireEvent("OnDialogHiden");
}

void CDialog::ShowDialog(const std::shared_ptr<CHierarchy>& hierarchy, float seconds)
{
    if (!hierarchy)
        return;
    if (!m_HomeHierarchy.expired())
    {
        TV_LOG_ERROR(1, "Dialog already shown: %s", GetName().c_str());
        return;
    }
    std::shared_ptr<CHierarchy> target = hierarchy;
    if (m_pHierarchy != nullptr && m_pHierarchy != target.get())
    {
        std::shared_ptr<CHierarchyObject> scene = DialogDestinationScene(*target);
        if (!scene)
        {
            TV_LOG_ERROR(1, "Can't find scene in destinaion hierarchy!");
        }
        else
        {
            std::shared_ptr<CHierarchy> home = m_pHierarchy->GetSelf();
            std::shared_ptr<CDialog> self = GetSelfAs<CDialog>();
            const bool homeLoaded = m_pHierarchy->AreResourcesLoaded();
            if (m_pHierarchy->MoveObject(self, scene, false))
            {
                m_HomeHierarchy = home;
                if (target->AreResourcesLoaded() && !homeLoaded)
                    LoadDialogResources(self, true);
            }
        }
    }
    m_ShownOn = target;
    target->ShowDialog(GetSelfAs<CDialog>(), seconds);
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
