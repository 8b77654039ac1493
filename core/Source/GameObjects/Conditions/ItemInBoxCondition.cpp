/*
 * Checks the content of an item box in one of two ways, depending on whether a particular item is
 * configured.
 */
#include "core/Source/GameObjects/Conditions/ItemInBoxCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/GameObjects/Inventory/CItemBox.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CItemInBoxCondition, 0)

bool CItemInBoxCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "ItemBox", &CItemInBoxCondition::m_ItemBox));
    type->AddField(CreateField("", "Item", &CItemInBoxCondition::m_Item));
    return true;
}

void CItemInBoxCondition::SetItemBox(const std::shared_ptr<CItemBox>& box)
{
    m_ItemBox = reference_ptr<CItemBox>(box);
}

void CItemInBoxCondition::SetItem(const std::shared_ptr<CItem>& item)
{
    m_Item = reference_ptr<CItem>(item);
}

bool CItemInBoxCondition::CheckCondition()
{
    std::shared_ptr<CItemBox> box = m_ItemBox.lock();
    // Not "Reverse": a reversed condition without a box is fulfilled.
    if (!box)
        return false;
    // A named item must be the very object in the box; whether the box counts it as good is not
    // asked.
    if (std::shared_ptr<CItem> item = m_Item.lock())
        return box->GetItem() == item;
    // Reached when the item reference is unset or no longer resolves, leaving the judgement to the
    // box.
    return box->IsGoodItemInserted();
}
} // namespace Tovra
