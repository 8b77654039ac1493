/*
 * Reads the active profile's difficulty and accepts two of its values; there is nothing to
 * configure.
 */
#include "core/Source/GameObjects/Conditions/IsExpertModeOn.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Conditions/ConditionServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIsExpertModeOn, 0)

bool CIsExpertModeOn::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

bool CIsExpertModeOn::CheckCondition()
{
    std::shared_ptr<CProfile> profile = ConditionActiveProfile();
    // Answering with the flag cancels the reversal, so without a profile the condition is
    // unfulfilled either way.
    if (!profile)
        return IsReversed();
    const int32_t difficulty = profile->GetDifficulty();
    return difficulty == 2 || difficulty == 3;
}
} // namespace Tovra
