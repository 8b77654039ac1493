/*
 * Passes the question on to a shared custom condition through its IsFulfilled, so that object's
 * own all-or-any flag and its guard against checking itself both apply.
 */
#include "core/Source/GameObjects/Conditions/CheckCustomCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Conditions/CustomCondition.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCheckCustomCondition, 0)

bool CCheckCustomCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CCheckCustomCondition::m_Target)) |
        FieldDescription("Custom Condition to be checked");
    return true;
}

bool CCheckCustomCondition::CheckCondition()
{
    std::shared_ptr<CCustomCondition> target = m_Target.lock();
    // A missing target gives a raw false, which Reverse then turns into a fulfilled condition.
    return target && target->IsFulfilled();
}

void CCheckCustomCondition::SetTarget(const std::shared_ptr<CCustomCondition>& target)
{
    m_Target = reference_ptr<CCustomCondition>(target);
}
} // namespace Tovra
