/*
 * Asks an item for its found state, but accepts the answer only while an active inventory has a
 * hidden-object instance.
 */
#include "core/Source/GameObjects/Conditions/IsHoItemCollectedCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIsHoItemCollectedCondition, 0)

bool CIsHoItemCollectedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CIsHoItemCollectedCondition::m_Target)) |
        FieldDescription("Select a target to be checked by this condition.");
    return true;
}

void CIsHoItemCollectedCondition::SetTarget(const std::shared_ptr<CHOItemBase>& target)
{
    m_Target = reference_ptr<CHOItemBase>(target);
}

bool CIsHoItemCollectedCondition::CheckCondition()
{
    std::shared_ptr<CHOItemBase> item = m_Target.lock();
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    // Tested before the item, so a check outside a scene logs the warning even when no target is
    // set.
    if (!inventory)
    {
        TV_LOG_WARNING(0, "CIsHoItemCollectedCondition used when there is no active HO Instance.");
        return false;
    }
    // A missing item or instance gives plain false, not the flag, so a reversed condition is
    // fulfilled in those cases.
    return item && inventory->GetHoInstance() && item->IsFound();
}
} // namespace Tovra
