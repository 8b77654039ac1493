/*
 * Asks the profile manager whether a game has been played. No active profile is needed; without a
 * manager the raw answer is false, which Reverse turns into true.
 */
#include "core/Source/GameObjects/Conditions/HasGameBeenStartedCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Conditions/ConditionServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CHasGameBeenStartedCondition, 0)

bool CHasGameBeenStartedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

bool CHasGameBeenStartedCondition::CheckCondition()
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    return profiles && profiles->IsGamePlayed();
}
} // namespace Tovra
