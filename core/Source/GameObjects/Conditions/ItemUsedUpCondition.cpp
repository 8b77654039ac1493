/*
 * Compares the item's object state with the used-up one, using the field registration shared with
 * the other item-state conditions.
 */
#include "core/Source/GameObjects/Conditions/ItemUsedUpCondition.h"

#include "core/Source/GameObjects/Conditions/ItemInInvCondition.h"
#include "core/Source/GameObjects/Inventory/CItem.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CItemUsedUpCondition, 0)

bool CItemUsedUpCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    RegisterItemStateField(type, &CItemUsedUpCondition::m_Item);
    return true;
}

void CItemUsedUpCondition::SetItem(const std::shared_ptr<CItem>& item)
{
    m_Item = reference_ptr<CItem>(item);
}

bool CItemUsedUpCondition::CheckCondition()
{
    std::shared_ptr<CItem> item = m_Item.lock();
    // A missing item does not count as used up, and the flag keeps a reversed condition
    // unfulfilled as well.
    if (!item)
        return IsReversed();
    return item->GetObjectState() == CItem::kUsedUp;
}
} // namespace Tovra
