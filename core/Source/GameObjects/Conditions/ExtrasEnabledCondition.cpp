/*
 * Reads the extras flag of the active player's profile. Without a profile manager or an active
 * profile the raw test is false, so a condition with Reverse set is then fulfilled.
 */
#include "core/Source/GameObjects/Conditions/ExtrasEnabledCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Conditions/ConditionServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CExtrasEnabledCondition, 0)

bool CExtrasEnabledCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

bool CExtrasEnabledCondition::CheckCondition()
{
    std::shared_ptr<CProfile> profile = ConditionActiveProfile();
    return profile && profile->IsExtrasEnabled();
}
} // namespace Tovra
