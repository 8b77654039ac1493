/*
 * Asks the project how the current location was entered; there is nothing to configure.
 */
#include "core/Source/GameObjects/Conditions/IsOpenedFromMainMenuCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Conditions/ConditionServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIsOpenedFromMainMenuCondition, 0)

bool CIsOpenedFromMainMenuCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

bool CIsOpenedFromMainMenuCondition::CheckCondition()
{
    std::shared_ptr<CProject> project = ConditionProject(*this);
    if (project && project->IsOpenedFromMainMenu())
        return true;
    // A missing project ends here too. With the flag set this returns true, which the reversal
    // turns into unfulfilled.
    return IsReversed();
}
} // namespace Tovra
