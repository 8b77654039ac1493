/*
 * Goes from the referenced location to its project, then to the project node standing for that
 * location, and reads the visited mark there.
 */
#include "core/Source/GameObjects/Conditions/IsLocationVisitedCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Conditions/ConditionServices.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIsLocationVisitedCondition, 0)

bool CIsLocationVisitedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Location", &CIsLocationVisitedCondition::m_Location)) |
        FieldDescription("A Project_Location target to be checked by this condition.");
    return true;
}

void CIsLocationVisitedCondition::SetLocation(const std::shared_ptr<CProject_Location>& target)
{
    m_Location = reference_ptr<CProject_Location>(target);
}

bool CIsLocationVisitedCondition::CheckCondition()
{
    std::shared_ptr<CProject_Location> location = m_Location.lock();
    // The project is looked up from the location, not from this condition, and a null at one step
    // passes through to the next.
    std::shared_ptr<CProject> project = location ? ConditionProject(*location) : nullptr;
    std::shared_ptr<CHierarchy> scene = project ? project->FindProjectNodeFor(location.get()) : nullptr;
    // A broken chain leaves the condition unfulfilled with or without reversal, whereas a scene
    // found but not visited fulfils a reversed one.
    return scene ? scene->IsVisited() : IsReversed();
}
} // namespace Tovra
