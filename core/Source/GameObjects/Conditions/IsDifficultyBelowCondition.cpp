/*
 * Compares the active profile's difficulty with the registered level, fetching the profile again
 * at each check.
 */
#include "core/Source/GameObjects/Conditions/IsDifficultyBelowCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Conditions/ConditionServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIsDifficultyBelowCondition, 0)

bool CIsDifficultyBelowCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Difficulty Level", &CIsDifficultyBelowCondition::m_DifficultyLevel));
    return true;
}

bool CIsDifficultyBelowCondition::CheckCondition()
{
    std::shared_ptr<CProfile> profile = ConditionActiveProfile();
    // The comparison is strict: with level 2, difficulty 1 passes and 2 does not. No profile gives
    // false.
    return profile && profile->GetDifficulty() < m_DifficultyLevel;
}
} // namespace Tovra
