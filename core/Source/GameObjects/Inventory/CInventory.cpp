#include "core/Source/GameObjects/Inventory/CInventory.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/RTTI/CFunctionDef.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CBaseLabel.h"
#include "platform/Source/Platform/Log.h"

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

void AddInventoryEventList(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) | FieldDropDownFactory(&ActionClassDropDown);
}
} // namespace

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

void CNewObjectPanel::PresentItem(const std::shared_ptr<CItem>& item, const SItemAddRequest& /*request*/)
{
    m_Presented = item;
    Show();
    if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance(); inventory && item)
        inventory->TakeItem(item);
}

bool CNewObjectPanel::GetLabelFontName(std::string& fontName) const
{
    for (CHierarchyObject* child : GetChildren())
    {
        if (child != nullptr && child->IsKindOf(CBaseLabel::GetStaticTypeInfoPtr()))
        {
            fontName = static_cast<CBaseLabel*>(child)->GetFontName();
            return true;
        }
    }
    return false;
}

bool CItem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Collectable", &CItem::m_Collectable)) |
        FieldDescription("Flag that indicates whether object can be in the inventory.");
    type->AddField(SetFieldFlags(CreateField("", "Item name", &CItem::m_ItemName), kFieldLocalized));
    type->AddField(CreateField("", "Object state", &CItem::m_ObjectState));
    for (const char* list : {"OnFlightStart", "OnFlightEnd", "OnItemDrop", "OnItemDropToInv"})
        AddInventoryEventList(type, list);
    return true;
}

void CItem::AddToInventory(const SItemAddRequest& request)
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory || m_ObjectState == kUsedUp)
        return;
    std::shared_ptr<CItem> self = GetSelfAs<CItem>();
    if ((request.flags & SItemAddRequest::kPresent) != 0 && m_Collectable)
    {
        if (std::shared_ptr<CNewObjectPanel> panel = GetNewObjectPanel())
        {
            panel->PresentItem(self, request);
            return;
        }
    }
    if (!inventory->TakeItem(self))
        return;
    // The pointer is tested before the instant bit: with both, the item flies from the pointer.
    if ((request.flags & SItemAddRequest::kFromPointer) != 0 && m_Collectable)
        m_Placement = SItemAddRequest::kFromPointer;
    else if ((request.flags & SItemAddRequest::kInstant) != 0 && m_Collectable)
    {
        m_Placement = SItemAddRequest::kInstant;
        FireActions("OnFlightStart");
        FireActions("OnFlightEnd");
    }
    else
    {
        m_Placement = 0;
        if (!m_Collectable && request.source && request.source->IsKindOf(CWidget::GetStaticTypeInfoPtr()))
            static_cast<CWidget&>(*request.source).SetVisible(false);
    }
}
bool CInventory::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Item drag time over ZS to open", &CInventory::m_ItemDragTimeOverZS));
    type->AddField(CreateField("", "Bad item drag time over ZS to open", &CInventory::m_BadItemDragTimeOverZS));
    type->AddTrigger(CreateTriggerDef("OnItemPickFromInv"));
    return true;
}

void CInventory::LockInventory(const CHierarchyObject* locker)
{
    if (locker == nullptr || std::find(m_LockHolders.begin(), m_LockHolders.end(), locker) != m_LockHolders.end())
        return;
    m_LockHolders.push_back(locker);
    TV_LOG_INFO(2, "hide counter set to %d", GetLockCount());
    if (m_LockHolders.size() == 1)
        Hide();
}

void CInventory::UnlockInventory(const CHierarchyObject* locker)
{
    auto it = std::find(m_LockHolders.begin(), m_LockHolders.end(), locker);
    if (it == m_LockHolders.end())
        return;
    m_LockHolders.erase(it);
    TV_LOG_INFO(2, "hide counter set to %d", GetLockCount());
    if (m_LockHolders.empty())
        Show();
}

void CInventory::Close()
{
    m_SlidIn = false;
}

void CInventory::SlideIn()
{
    m_SlidIn = true;
}

void CInventory::Freeze(bool freeze, bool slidIn)
{
    if (m_Frozen == freeze || IsLocked() || !m_AutoHiding)
        return;
    if (freeze && slidIn)
        SlideIn();
    else
        Close();
    m_Frozen = freeze;
}

void CInventory::SetAutoHiding(bool autoHiding)
{
    m_AutoHiding = autoHiding;
    if (!autoHiding && !m_SlidIn)
        SlideIn();
}

bool CInventory::HoldsItem(const CHierarchyObject* item) const
{
    return std::any_of(m_Items.begin(), m_Items.end(),
                       [item](const std::weak_ptr<CItem>& held) { return held.lock().get() == item; });
}

bool CInventory::TakeItem(const std::shared_ptr<CItem>& item)
{
    if (!item || HoldsItem(item.get()))
        return false;
    std::erase_if(m_Items, [](const std::weak_ptr<CItem>& held) { return held.expired(); });
    m_Items.push_back(item);
    item->SetObjectState(item->IsCollectable() ? CItem::kInInventory : CItem::kInHand);
    if (!item->IsCollectable())
        m_Selected = item;
    return true;
}

void CInventory::RemoveItem(const std::shared_ptr<CHierarchyObject>& item)
{
    if (!item)
        return;
    if (m_Selected.lock() == item)
        m_Selected.reset();
    std::erase_if(m_Items, [&item](const std::weak_ptr<CItem>& held)
                  { return held.expired() || held.lock() == item; });
    if (item->IsKindOf(CItem::GetStaticTypeInfoPtr()))
        static_cast<CItem&>(*item).SetObjectState(CItem::kUsedUp);
}

void CInventory::DropSelectedItem()
{
    std::shared_ptr<CHierarchyObject> item = m_Selected.lock();
    if (!item)
        return;
    if (item->IsKindOf(CItem::GetStaticTypeInfoPtr()))
        static_cast<CItem&>(*item).SetObjectState(CItem::kInInventory);
    TakeBackItem(true, true);
}

bool CInventory::SwapStaticItem(const std::shared_ptr<CItem>& item)
{
    std::shared_ptr<CHierarchyObject> held = m_Selected.lock();
    if (!item || !held)
        return false;
    if (held == item)
        return true;
    if (held->IsKindOf(CItem::GetStaticTypeInfoPtr()))
        static_cast<CItem&>(*held).SetObjectState(CItem::kInInventory);
    TakeItem(item);
    item->SetObjectState(CItem::kInHand);
    m_Selected = item;
    return true;
}

bool CItemObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    AddInventoryEventList(type, "OnPickup");
    type->AddField(CreateField("", "Item reference", &CItemObject::m_Item));
    type->AddField(SetFieldFlags(CreateField("", "Flight item texture", &CItemObject::m_FlightTexture), kFieldFileName)) |
        FieldFileFilter(kImageFileFilter);
    return true;
}

void CItemObject::PickUp(bool instant)
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory)
        return;
    std::shared_ptr<CItem> item = GetItem();
    if (std::shared_ptr<CHierarchyObject> held = inventory->GetSelectedItem())
    {
        if (held == item)
            inventory->DropSelectedItem();
        return;
    }
    if (item)
    {
        SItemAddRequest request;
        request.flags = (instant ? SItemAddRequest::kInstant : 0u) |
                        (m_FlightTexture.empty() ? 0u : SItemAddRequest::kCustomTexture);
        request.source = GetSelfAs<CHierarchyObject>();
        request.texture = m_FlightTexture;
        item->AddToInventory(request);
    }
    FireActions("OnPickup");
    SetNoInput(true);
    SetVisible(false);
}

bool CItemBox::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Item Pattern Name", &CItemBox::m_ItemPattern));
    type->AddField(CreateField("", "Good Item Pattern Name", &CItemBox::m_GoodItemPattern));
    type->AddField(SetFieldFlags(CreateField("", "Insert Sound", &CItemBox::m_InsertSound), kFieldFileName));
    for (const char* list : {"Good Item Inserted", "Item Inserted", "Unfit Item Clicked"})
        AddInventoryEventList(type, list);
    type->AddField(CreateVectorField("", "Insertable Items", &CItemBox::m_Insertable));
    return true;
}

bool CItemBox::IsGoodItem(const CItem& item) const
{
    return !m_GoodItemPattern.empty() && item.GetName() == m_GoodItemPattern;
}

bool CItemBox::Accepts(const CItem& item) const
{
    if (IsGoodItem(item) || (!m_ItemPattern.empty() && item.GetName() == m_ItemPattern))
        return true;
    return std::any_of(m_Insertable.begin(), m_Insertable.end(),
                       [&item](const reference_ptr<CItem>& fit) { return fit.lock().get() == &item; });
}

bool CItemBox::InsertItemToBox(const std::shared_ptr<CItem>& item, bool /*playSound*/)
{
    if (!item)
        return false;
    if (!Accepts(*item))
        return FireActions("Unfit Item Clicked");
    std::shared_ptr<CItemBox> box = item->GetBox();
    if (box && box.get() != this)
    {
        TV_LOG_ERROR(1, "Failed to insert item - item is already in other box!");
        return false;
    }
    if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
    {
        inventory->RemoveItem(item);
    }
    item->SetObjectState(CItem::kInLocation);
    item->SetBox(GetSelfAs<CItemBox>());
    m_Item = item;
    if (IsGoodItem(*item))
        FireActions("Good Item Inserted");
    FireActions("Item Inserted");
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
