/*
 * Compares the active profile's difficulty with the registered level, fetching the profile again
 * at each check.
 */
#include "core/Source/GameObjects/Conditions/IsDifficultyAboveCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Conditions/ConditionServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIsDifficultyAboveCondition, 0)

bool CIsDifficultyAboveCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Difficulty Level", &CIsDifficultyAboveCondition::m_DifficultyLevel));
    return true;
}

bool CIsDifficultyAboveCondition::CheckCondition()
{
    std::shared_ptr<CProfile> profile = ConditionActiveProfile();
    // The comparison is strict: with level 1, difficulty 2 passes and 1 does not. No profile gives
    // false.
    return profile && profile->GetDifficulty() > m_DifficultyLevel;
}
} // namespace Tovra
