/*
 * Compares the configured item with the one selected in the inventory, and separately reports what
 * the condition says about its action's game progression.
 */
#include "core/Source/GameObjects/Conditions/ItemPickedCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CItemPickedCondition, 0)

bool CItemPickedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Item", &CItemPickedCondition::m_Item)) |
        FieldDescription("An Item object to be checked by this condition.");
    type->AddField(CreateField("", "Is bad Item condition", &CItemPickedCondition::m_BadItemCondition)) |
        FieldDescription(
            "When selected, the action to which this condition is attached will not be treated as a GPA.");
    return true;
}

std::shared_ptr<CItem> CItemPickedCondition::GetItem() const
{
    return m_Item.lock();
}

void CItemPickedCondition::SetItem(const std::shared_ptr<CItem>& item)
{
    m_Item = reference_ptr<CItem>(item);
}

bool CItemPickedCondition::CheckCondition()
{
    std::shared_ptr<CItem> item = m_Item.lock();
    // A missing target is logged with this object's path, to find it in the project, and leaves
    // the condition unfulfilled even when reversed.
    if (!item)
    {
        TV_LOG_ERROR(1, "%s: CItemPickedCondition has no target!", GetPath().c_str());
        return IsReversed();
    }
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory)
        return IsReversed();
    // Compares object identity. An empty hand gives false here, so a reversed condition is
    // fulfilled while nothing is held.
    return inventory->GetSelectedItem() == item;
}

uint32_t CItemPickedCondition::GetGameProgressionStatus()
{
    // The mark wins over the item and the reversal tested below.
    if (m_BadItemCondition)
        return kMakesNoGameProgression;
    // Being reversed or having no item gives 0, which claims neither status.
    return m_Item.lock() && !IsReversed() ? kMakesGameProgression : 0;
}
} // namespace Tovra
