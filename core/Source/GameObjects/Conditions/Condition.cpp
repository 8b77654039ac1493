/*
 * Turns the raw test of a condition kind into the answer its owner sees, inverting it when the
 * Reverse bit of m_BoolFields is set.
 */
#include "core/Source/GameObjects/Conditions/Condition.h"

#include "Include/RTTI/ClassFieldImpl.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCondition, kClassCondition)

bool CCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateFlagField("", "Reverse", &CCondition::m_BoolFields, kReverseBit));
    return true;
}

bool CCondition::IsFulfilled()
{
    const bool result = CheckCondition();
    return IsReversed() ? !result : result;
}
} // namespace Tovra
