/*
 * Carries out the actions that move items in and out of the inventory and change the state of its
 * bar. Firing fetches the inventory singleton where it is needed, resolves the weak item
 * references, checks that the request fits the current state, often which item is held, and then
 * makes the change. A false answer means that a needed object was missing or the state did not
 * fit. Adding an item goes through a pick request built from the action's fields, and using an
 * item also runs a nested action list.
 */
#include "core/Source/GameObjects/Actions/CInventoryActions.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/GameObjects/HUD/CNewObjectPanel.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CItemBox.h"
#include "core/Source/GameObjects/Inventory/CItemObject.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CAddItemAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CUseItemAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CDropItemAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CDestroyItemAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CInsertItemToBox, kClassActionLogic)
TV_RTTI_IMPLEMENT(CBlockInventoryAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CFreezeInventoryAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CSetInventoryAutoHidingAction, kClassActionLogic)

bool CAddItemAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CAddItemAction::m_Target));
    type->AddField(CreateField("", "Instant Collect", &CAddItemAction::m_InstantCollect));
    type->AddField(CreateField("", "Collect From Cursor Position", &CAddItemAction::m_CollectFromCursor));
    // The misspelt name is the one scene files store.
    type->AddField(CreateField("", "Custom Pick Tetxure", &CAddItemAction::m_CustomPickTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    return true;
}

bool CAddItemAction::IsGameProgressionAction()
{
    return m_Target.lock() != nullptr;
}

// Flags are added to those already in the request, while the texture is overwritten, with an empty
// string if none is set. An item with a custom texture and instant collection gets kInstant and
// kCustomTexture.
void CAddItemAction::BuildAddRequest(SItemPickInfo& request)
{
    std::shared_ptr<CItem> item = m_Target.LockAs<CItem>();
    if (!item)
        return;
    if (m_InstantCollect)
        request.flags |= SItemPickInfo::kInstant;
    if (m_CollectFromCursor)
        request.flags |= SItemPickInfo::kFromPointer;
    // Presenting is the default for a collectable item and is left out once either other way of
    // collecting is chosen, so kPresent is not added together with kInstant or kFromPointer here.
    if (item->IsCollectable() && !m_InstantCollect && !m_CollectFromCursor)
        request.flags |= SItemPickInfo::kPresent;
    if (!m_CustomPickTexture.empty())
        request.flags |= SItemPickInfo::kCustomTexture;
    request.texture = m_CustomPickTexture;
}

bool CAddItemAction::DoFireAction()
{
    std::shared_ptr<CGameObject> target = m_Target.lock();
    if (!target)
        return false;
    // The target may be an item's object in the scene or the item itself. The scene object is
    // tested first and does its own pick-up, which receives only the instant flag; the cursor and
    // texture fields play no part on this path.
    if (target->IsKindOf(CItemObject::GetStaticTypeInfoPtr()))
    {
        auto& object = static_cast<CItemObject&>(*target);
        std::shared_ptr<CItem> item = object.GetItem();
        // Only an item that exists and is not collectable stops the pick-up; an object without an
        // item is still picked up.
        if (item && !item->IsCollectable())
            return false;
        object.PickUp(m_InstantCollect);
        return true;
    }
    std::shared_ptr<CItem> item = DynamicCast<CItem>(target);
    if (!item || !item->IsCollectable())
        return false;
    SItemPickInfo request;
    // The builder is virtual, so a derived action can alter the request without repeating the
    // checks above.
    BuildAddRequest(request);
    item->PickUp(request);
    return true;
}

void CAddItemAction::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CHierarchyObject::GatherFontTexts(collector);
    // The text is collected only if the target itself is an item; for other objects the cast gives
    // null and nothing is added.
    std::shared_ptr<CItem> item = m_Target.LockAs<CItem>();
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    std::shared_ptr<CNewObjectPanel> panel = inventory ? inventory->GetItemPanel() : nullptr;
    std::string fontName;
    // The order of the tests counts: GetLabelFontName fills fontName and must succeed before the
    // name is used. The item's name is then paired with the font of the panel's label.
    if (item && panel && panel->GetLabelFontName(fontName))
        collector.emplace_back(fontName, item->GetItemName());
}

bool CUseItemAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CUseItemAction::m_Target));
    type->AddField(CreateField("", "Action", &CUseItemAction::m_Action));
    type->AddField(CreateField("", "Deactivate Owner", &CUseItemAction::m_DeactivateOwner));
    // No member is bound to this field; the list is reached by name, so "Actions" must match the
    // string passed to FireActions below.
    type->AddField(SetFieldFlags(CreateField("Events", "Actions"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

std::shared_ptr<CItem> CUseItemAction::GetItem() const
{
    return m_Target.lock();
}

bool CUseItemAction::IsTargetHeld() const
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    std::shared_ptr<CItem> target = m_Target.lock();
    // The test for a null target is needed: with an empty hand the selected item is null too, and
    // two null pointers would compare as held.
    return inventory && target && inventory->GetSelectedItem() == target;
}

bool CUseItemAction::IsGameProgressionAction()
{
    return IsTargetHeld();
}

// A missing target is logged as a setup error, while holding another item, or none, is an ordinary
// refusal and returns false silently. Past that check the item is dealt with first, then the
// owner, and the nested list runs last, so its actions see the item already used up or returned.
bool CUseItemAction::DoFireAction()
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory)
        return false;
    std::shared_ptr<CItem> target = m_Target.lock();
    if (!target)
    {
        TV_LOG_ERROR(1, "%s: There is no target set for CUseItemAction", GetPath().c_str());
        return false;
    }
    if (inventory->GetSelectedItem() != target)
        return false;
    // A value other than the two listed leaves the item in hand; the steps below run all the same.
    if (m_Action == kUseUp)
        inventory->RemoveItem(target);
    else if (m_Action == kReturn)
        inventory->DropSelectedItem(false, false);
    std::shared_ptr<CLogicObject> owner = FindOwner();
    // FindOwner gives a logic object, which need not be a game object, so the kind is checked
    // before the static cast.
    if (m_DeactivateOwner && owner && owner->IsKindOf(CGameObject::GetStaticTypeInfoPtr()))
        static_cast<CGameObject&>(*owner).Deactivate();
    FireActions("Actions");
    return true;
}

// The dry run keeps the held test but neither touches the item nor deactivates the owner; only the
// nested list is run.
bool CUseItemAction::DoFakeFireAction()
{
    if (!IsTargetHeld())
        return false;
    FireActions("Actions");
    return true;
}

bool CDropItemAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CDropItemAction::m_Target));
    return true;
}

bool CDropItemAction::DoFireAction()
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    std::shared_ptr<CItem> held = inventory ? inventory->GetSelectedItem() : nullptr;
    if (!held)
        return false;
    std::shared_ptr<CItem> target = m_Target.lock();
    // When the reference gives no item, whatever is held goes back; when it gives one, that very
    // item must be in hand.
    if (target && held != target)
        return false;
    inventory->DropSelectedItem(false, false);
    return true;
}

bool CDestroyItemAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CDestroyItemAction::m_Target));
    return true;
}

bool CDestroyItemAction::DoFireAction()
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory)
        return false;
    // Asks whether an item was named, not whether it still exists. Testing the locked pointer
    // instead would let a vanished item fall through to the code below and remove whatever the
    // player holds.
    if (!m_Target.IsEmpty())
    {
        // A named item that is gone has nothing left to remove: done all the same.
        inventory->RemoveItem(m_Target.lock());
        return true;
    }
    std::shared_ptr<CItem> held = inventory->GetSelectedItem();
    if (!held)
        return false;
    inventory->RemoveItem(held);
    return true;
}

bool CInsertItemToBox::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Item", &CInsertItemToBox::m_Item));
    type->AddField(CreateField("", "ItemBox", &CInsertItemToBox::m_ItemBox));
    type->AddField(CreateField("", "Play inset sound", &CInsertItemToBox::m_PlaySound));
    return true;
}

bool CInsertItemToBox::DoFireAction()
{
    std::shared_ptr<CItemBox> box = m_ItemBox.lock();
    std::shared_ptr<CItem> item = m_Item.lock();
    // The tests run left to right, so the box is called only when both references resolve, and its
    // own answer becomes the action's.
    return box && item && box->InsertItemToBox(item, m_PlaySound);
}

bool CBlockInventoryAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Block", &CBlockInventoryAction::m_Block));
    return true;
}

bool CBlockInventoryAction::DoFireAction()
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory)
        return false;
    if (m_Block)
    {
        // The action passes itself as the lock's holder, and the unlocking branch passes the same
        // identity.
        inventory->LockInventory(GetSelf());
        inventory->Close();
    }
    else
    {
        // Releases the lock only; a bar closed by the other branch is not reopened here.
        inventory->UnlockInventory(GetSelf());
    }
    return true;
}

bool CFreezeInventoryAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Freeze", &CFreezeInventoryAction::m_Freeze));
    type->AddField(CreateField("", "As Slided in", &CFreezeInventoryAction::m_AsSlidIn));
    return true;
}

bool CFreezeInventoryAction::DoFireAction()
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory)
        return false;
    // Both fields are passed on even when unfreezing.
    inventory->SetFrozen(m_Freeze, m_AsSlidIn);
    return true;
}

bool CSetInventoryAutoHidingAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Enable auto hiding", &CSetInventoryAutoHidingAction::m_EnableAutoHiding));
    return true;
}

bool CSetInventoryAutoHidingAction::DoFireAction()
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory)
        return false;
    inventory->SetCanBeClosed(m_EnableAutoHiding);
    return true;
}
} // namespace Tovra
