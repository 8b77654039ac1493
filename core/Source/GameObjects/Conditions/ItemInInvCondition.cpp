/*
 * Derives the answer from the item's object state at each check, without asking the inventory.
 */
#include "core/Source/GameObjects/Conditions/ItemInInvCondition.h"

#include "core/Source/GameObjects/Inventory/CItem.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CItemInInvCondition, 0)

bool CItemInInvCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    RegisterItemStateField(type, &CItemInInvCondition::m_Item);
    return true;
}

void CItemInInvCondition::SetItem(const std::shared_ptr<CItem>& item)
{
    m_Item = reference_ptr<CItem>(item);
}

bool CItemInInvCondition::CheckCondition()
{
    std::shared_ptr<CItem> item = m_Item.lock();
    // Without an item the condition is unfulfilled, reversed or not.
    if (!item)
        return IsReversed();
    // Both states count, so taking the item from the bar into the hand does not change the answer.
    return item->GetObjectState() == CItem::kInInventory || item->GetObjectState() == CItem::kInHand;
}
} // namespace Tovra
