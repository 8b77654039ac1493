/*
 * Takes the running hidden-object instance from the active inventory and asks the target item
 * whether that instance owns it.
 */
#include "core/Source/GameObjects/Conditions/IsHoItemOnTheListCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIsHoItemOnTheListCondition, 0)

bool CIsHoItemOnTheListCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CIsHoItemOnTheListCondition::m_Target)) |
        FieldDescription("Select a target to be checked by this condition.");
    return true;
}

void CIsHoItemOnTheListCondition::SetTarget(const std::shared_ptr<CHOItemBase>& target)
{
    m_Target = reference_ptr<CHOItemBase>(target);
}

bool CIsHoItemOnTheListCondition::CheckCondition()
{
    std::shared_ptr<CHOItemBase> item = m_Target.lock();
    // Leaving here first means a condition without a target stays silent, even when no inventory
    // is active.
    if (!item)
        return false;
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    if (!inventory)
    {
        TV_LOG_WARNING(0, "CIsHoItemOnTheListCondition used when there is no active HO Instance.");
        return false;
    }
    std::shared_ptr<CHOInstance> running = inventory->GetHoInstance();
    // Ownership is tested against the running instance, so an item of another scene gives false.
    // The local shared pointer keeps the instance alive while its raw pointer is in use.
    return running && item->IsOwnedBy(running.get());
}
} // namespace Tovra
