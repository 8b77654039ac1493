/*
 * Evaluates a reusable condition list under its own all-or-any flag, and marks itself busy
 * meanwhile so that a list leading back to it comes to an end.
 */
#include "core/Source/GameObjects/Conditions/CustomCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCustomCondition, 0)

namespace
{
const char* const kCustomConditionsField = "Conditions";
} // namespace

bool CCustomCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateFlagField("", "All conditions must be true", &CCustomCondition::m_BoolFields,
                                   kAllConditionsBit));
    type->AddField(SetFieldFlags(CreateField("", kCustomConditionsField), kFieldCustom)) |
        FieldDropDownFactory(&ConditionClassDropDown);
    return true;
}

bool CCustomCondition::IsFulfilled()
{
    if (m_Evaluating)
    {
        if (!m_SelfCheckReported)
        {
            // Not cleared together with m_Evaluating, so later passes through the same loop stay
            // out of the log.
            m_SelfCheckReported = true;
            TV_LOG_ERROR(1, "%s: Custom condition checks itself!", GetPath().c_str());
        }
        return false;
    }
    // Must be cleared again on each way out: a return added before the reset would leave this
    // object answering false from then on.
    m_Evaluating = true;
    const bool result = CheckConditions(kCustomConditionsField, IsAllRequired());
    m_Evaluating = false;
    return result;
}
} // namespace Tovra
