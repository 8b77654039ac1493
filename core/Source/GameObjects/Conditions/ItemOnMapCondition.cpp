/*
 * Compares the item's object state with the one for lying in its location, using the field
 * registration shared with the other item-state conditions.
 */
#include "core/Source/GameObjects/Conditions/ItemOnMapCondition.h"

#include "core/Source/GameObjects/Conditions/ItemInInvCondition.h"
#include "core/Source/GameObjects/Inventory/CItem.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CItemOnMapCondition, 0)

bool CItemOnMapCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    RegisterItemStateField(type, &CItemOnMapCondition::m_Item);
    return true;
}

void CItemOnMapCondition::SetItem(const std::shared_ptr<CItem>& item)
{
    m_Item = reference_ptr<CItem>(item);
}

bool CItemOnMapCondition::CheckCondition()
{
    std::shared_ptr<CItem> item = m_Item.lock();
    // Without an item a reversed condition is unfulfilled too, rather than reporting the item as
    // gone from its location.
    if (!item)
        return IsReversed();
    return item->GetObjectState() == CItem::kInLocation;
}
} // namespace Tovra
