#include "core/Source/GameObjects/Conditions/ObjectiveStateCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Diary/CDiaryPageGenerator.h"
#include "core/Source/Objects/CScenario.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CObjectiveStateCondition, 0)

bool CObjectiveStateCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CObjectiveStateCondition::m_Target)) |
        FieldDescription("A DiaryObjective object to be checked by this condition.");
    type->AddField(CreateField("", "Objective state", &CObjectiveStateCondition::m_ObjectiveState)) |
        FieldFlags(kFieldPickedFromList) | FieldDescription("Objective state");
    return true;
}

void CObjectiveStateCondition::SetTarget(const std::shared_ptr<CDiaryObjective>& target)
{
    m_Target = reference_ptr<CDiaryObjective>(target);
}

bool CObjectiveStateCondition::CheckCondition()
{
    std::shared_ptr<CDiaryObjective> objective = m_Target.lock();
    return objective ? objective->GetState() == m_ObjectiveState : IsReversed();
}
} // namespace Tovra
