/*
 * Reads the CE flag of the project that owns this condition. Outside a project the raw answer is
 * false, and Reverse makes it true.
 */
#include "core/Source/GameObjects/Conditions/IsCECondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Conditions/ConditionServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIsCECondition, 0)

bool CIsCECondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

bool CIsCECondition::CheckCondition()
{
    std::shared_ptr<CProject> project = ConditionProject(*this);
    return project && project->IsCE();
}
} // namespace Tovra
