/*
 * Reads the CE content flag of the active player's profile. Without a profile manager or an active
 * profile the raw test is false, so a condition with Reverse set is then fulfilled.
 */
#include "core/Source/GameObjects/Conditions/CEContentEnabledCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Conditions/ConditionServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCEContentEnabledCondition, 0)

bool CCEContentEnabledCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

bool CCEContentEnabledCondition::CheckCondition()
{
    std::shared_ptr<CProfile> profile = ConditionActiveProfile();
    return profile && profile->IsCEContentEnabled();
}
} // namespace Tovra
