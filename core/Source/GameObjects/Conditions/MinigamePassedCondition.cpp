/*
 * Resolves the referenced minigame at each check and passes on its finished state, keeping no copy
 * of it.
 */
#include "core/Source/GameObjects/Conditions/MinigamePassedCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMinigamePassedCondition, 0)

bool CMinigamePassedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Minigame", &CMinigamePassedCondition::m_Minigame)) |
        FieldDescription("A Minigame object to be checked by this condition.");
    return true;
}

void CMinigamePassedCondition::SetMinigame(const std::shared_ptr<CBaseMinigame>& target)
{
    m_Minigame = reference_ptr<CBaseMinigame>(target);
}

bool CMinigamePassedCondition::CheckCondition()
{
    std::shared_ptr<CBaseMinigame> minigame = m_Minigame.lock();
    // Without a minigame the condition is unfulfilled, reversed or not; with an unfinished one,
    // false is returned and a reversed condition is fulfilled.
    return minigame ? minigame->IsFinished() : IsReversed();
}
} // namespace Tovra
