#include "core/Source/GameObjects/Inventory/CInventory.h"

#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/RTTI/CFunctionDef.h"
#include "core/Source/RTTI/SEventCallInfo.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CNewObjectPanel, 0)
TV_RTTI_IMPLEMENT(CItem, 0)
TV_RTTI_IMPLEMENT(CInventory, 0)
TV_RTTI_IMPLEMENT(CItemObject, 0)
TV_RTTI_IMPLEMENT(CItemBox, 0)

std::weak_ptr<CInventory> CInventory::s_Instance;

namespace
{
std::weak_ptr<CNewObjectPanel> g_NewObjectPanel;
}

void CNewObjectPanel::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    g_NewObjectPanel = GetSelfAs<CNewObjectPanel>();
}

void CNewObjectPanel::Destroy()
{
    if (g_NewObjectPanel.lock().get() == this)
        g_NewObjectPanel.reset();
    CPanel::Destroy();
}

std::shared_ptr<CNewObjectPanel> CItem::GetNewObjectPanel()
{
    return g_NewObjectPanel.lock();
}

void CInventory::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    s_Instance = GetSelfAs<CInventory>();
}

void CInventory::Destroy()
{
    if (s_Instance.lock().get() == this)
        s_Instance.reset();
    CWidget::Destroy();
}

void CInventory::TakeBackItem(bool fireDrop, bool fireDropToInventory)
{
    std::shared_ptr<CHierarchyObject> item = m_Selected.lock();
    if (!item)
        return;
    m_Selected.reset();
    if (fireDrop)
        item->FireActions("OnItemDrop");
    if (fireDropToInventory)
        item->FireActions("OnItemDropToInv");
}

bool CNewObjectPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
bool CItem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
bool CInventory::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddTrigger(CreateTriggerDef("OnItemPickFromInv"));
    return true;
}

void CInventory::LockInventory(const CHierarchyObject* /*locker*/)
{
    if (++m_LockCount == 1)
        Hide();
}

void CInventory::UnlockInventory(const CHierarchyObject* /*locker*/)
{
    if (m_LockCount == 0)
        return;
    if (--m_LockCount == 0)
        Show();
}
bool CItemObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CItemBox::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

std::shared_ptr<IHeldItemSource> CInventoryHeldItems::Shared()
{
    static const std::shared_ptr<IHeldItemSource> s_Shared = std::make_shared<CInventoryHeldItems>();
    return s_Shared;
}

bool CInventoryHeldItems::IsItemObject(const CWidget& widget) const
{
    return widget.IsKindOf(CItemObject::GetStaticTypeInfoPtr());
}

std::shared_ptr<CHierarchyObject2D> CInventoryHeldItems::GetGrabbedItemIcon() const
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    return inventory ? inventory->GetGrabbedItemIcon() : nullptr;
}

bool CInventory::UseItemOnObject(const std::shared_ptr<CHierarchyObject>& object, const std::shared_ptr<CWidget>& item)
{
    if (!object)
        return false;
    std::shared_ptr<CFunctionDef> function = object->FindFunction("UseOnObject", nullptr);
    if (!function)
        return false;
    std::shared_ptr<CItem> asItem = DynamicCast<CItem>(item);
    SEventCallInfo info;
    void* const args[] = {&info, &asItem};
    function->Invoke(2, args, object.get());
    return true;
}
} // namespace Tovra
