/*
 * Asks one item whether it is complete, choosing between the configured target and the item
 * selected in the inventory.
 */
#include "core/Source/GameObjects/Conditions/ItemIsCompletedCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CItem.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CItemIsCompletedCondition, 0)

bool CItemIsCompletedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CItemIsCompletedCondition::m_Target));
    return true;
}

void CItemIsCompletedCondition::SetTarget(const std::shared_ptr<CItem>& item)
{
    m_Target = reference_ptr<CItem>(item);
}

bool CItemIsCompletedCondition::CheckCondition()
{
    // A target that resolves decides alone, even if the player holds another item.
    if (std::shared_ptr<CItem> item = m_Target.lock())
        return item->IsCompleted();
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    std::shared_ptr<CItem> held = inventory ? inventory->GetSelectedItem() : nullptr;
    // With no inventory or nothing held, the flag keeps the condition unfulfilled even when
    // reversed.
    return held ? held->IsCompleted() : IsReversed();
}
} // namespace Tovra
