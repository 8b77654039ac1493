/*
 * Tests whether a referenced hidden-object instance is finished, leaving out the one the active
 * inventory is currently running.
 */
#include "core/Source/GameObjects/Conditions/HOPassedCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CHOPassedCondition, 0)

bool CHOPassedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Ho instance", &CHOPassedCondition::m_HoInstance)) |
        FieldDescription("Select a HOInstance object to be checked by this condition.");
    return true;
}

void CHOPassedCondition::SetHoInstance(const std::shared_ptr<CHOInstance>& target)
{
    m_HoInstance = reference_ptr<CHOInstance>(target);
}

bool CHOPassedCondition::CheckCondition()
{
    std::shared_ptr<CHOInstance> instance = m_HoInstance.lock();
    if (!instance)
    {
        TV_LOG_ERROR(1, "Target not set in HOPassedCondition!");
        // The raw answer equals the Reverse flag, so IsFulfilled comes out false with or without
        // Reverse.
        return IsReversed();
    }
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    // Without an active inventory this is null, which cannot equal the target, so the finished
    // test alone decides.
    std::shared_ptr<CHOInstance> running = inventory ? inventory->GetHoInstance() : nullptr;
    // The running instance does not count as passed even when it is already finished; it can pass
    // once the inventory no longer reports it.
    return instance != running && instance->IsFinished(false);
}
} // namespace Tovra
