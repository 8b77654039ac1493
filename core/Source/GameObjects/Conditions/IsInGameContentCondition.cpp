/*
 * Compares the project's current content type with the registered one at each check.
 */
#include "core/Source/GameObjects/Conditions/IsInGameContentCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Conditions/ConditionServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIsInGameContentCondition, 0)

bool CIsInGameContentCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Content type", &CIsInGameContentCondition::m_ContentType));
    return true;
}

bool CIsInGameContentCondition::CheckCondition()
{
    std::shared_ptr<CProject> project = ConditionProject(*this);
    // Without a current content the project's 4 matches none of the types 0 to 2, so the answer is
    // false, as without a project.
    return project && project->GetCurrentContentType() == m_ContentType;
}
} // namespace Tovra
