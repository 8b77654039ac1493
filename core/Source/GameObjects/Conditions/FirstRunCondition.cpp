/*
 * Asks the profile manager directly, not the active profile, so the answer does not depend on a
 * player being selected.
 */
#include "core/Source/GameObjects/Conditions/FirstRunCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Conditions/ConditionServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFirstRunCondition, 0)

bool CFirstRunCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

bool CFirstRunCondition::CheckCondition()
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    return !profiles || profiles->IsFirstRun();
}
} // namespace Tovra
