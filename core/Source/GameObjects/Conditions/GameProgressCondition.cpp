/*
 * Fetches the active player's progress for the configured content type and compares it with the
 * reference value by the configured method.
 */
#include "core/Source/GameObjects/Conditions/GameProgressCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Conditions/ConditionServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGameProgressCondition, kClassDeprecated)

bool CGameProgressCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Compare Method", &CGameProgressCondition::m_CompareMethod));
    type->AddField(CreateField("", "Content Type", &CGameProgressCondition::m_ContentType));
    type->AddField(CreateField("", "Reference Value", &CGameProgressCondition::m_ReferenceValue));
    return true;
}

bool CGameProgressCondition::CheckCondition()
{
    std::shared_ptr<CProfile> profile = ConditionActiveProfile();
    // No profile is not treated as a progress of 0: the raw answer is false even for the less-than
    // method, and Reverse makes it true.
    if (!profile)
        return false;
    const int32_t progress = profile->GetProgress(m_ContentType);
    switch (m_CompareMethod)
    {
    case 0:
        return progress < m_ReferenceValue;
    case 1:
        return progress <= m_ReferenceValue;
    case 2:
        return progress == m_ReferenceValue;
    case 3:
        // With a reference value of 50, a progress of 50 passes here and 49 does not; method 4
        // would need 51.
        return progress >= m_ReferenceValue;
    case 4:
        return progress > m_ReferenceValue;
    default:
        return false;
    }
}
} // namespace Tovra
