#include "core/Source/GameObjects/Achievements/CCollectible.h"

#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCollectible, 0)

bool CCollectible::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddTrigger(CreateTrigger<>("OnCollected"));
    return true;
}

int32_t CCollectible::Notify(const std::shared_ptr<CAchievementContainer>& container, const SAchievementEvent& event)
{
    const int32_t before = GetState();
    const int32_t state = CEventAchievement::Notify(container, event);
    if (state == EAchievementState::Completed && before != EAchievementState::Completed)
        FireEvent("OnCollected");
    return state;
}
} // namespace Tovra
