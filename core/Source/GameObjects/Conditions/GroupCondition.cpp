/*
 * Evaluates a nested condition list and hands the result to the inherited IsFulfilled, so Reverse
 * applies to the group as a whole and not to its entries.
 */
#include "core/Source/GameObjects/Conditions/GroupCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGroupCondition, 0)

namespace
{
constexpr const char* kGroupConditionsField = "Conditions";
} // namespace

bool CGroupCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // This flag shares the m_BoolFields word with Reverse but uses a bit of its own, so either can
    // change without the other.
    type->AddField(CreateFlagField("", "All conditions must be true", &CGroupCondition::m_BoolFields,
                                   kAllConditionsBit)) |
        FieldDescription(
            "If set to true all of the sub conditions must be true in order for this condition to be "
            "true. In other case it is enough for one of subconditions to be true.");
    type->AddField(SetFieldFlags(CreateField("", kGroupConditionsField), kFieldCustom)) |
        FieldDropDownFactory(&ConditionClassDropDown);
    return true;
}

bool CGroupCondition::CheckCondition()
{
    // With two entries that both fail, the raw answer is false under either setting, and a
    // reversed group is fulfilled.
    return CheckConditions(kGroupConditionsField, IsAllRequired());
}
} // namespace Tovra
