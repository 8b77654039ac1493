#include "core/Source/GameObjects/Conditions/IsInMainMenuCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Conditions/ConditionServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIsInMainMenuCondition, 0)

bool CIsInMainMenuCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

bool CIsInMainMenuCondition::CheckCondition()
{
    // Kind 6: a project node marked "Is Main Menu" that is no location, scene, cut-scene, minigame, diary or
    // zoom node.
    std::shared_ptr<CProject> project = ConditionProject(*this);
    if (project && project->GetCurrentLocationKind() == 6)
        return true;
    return IsReversed();
}
} // namespace Tovra
