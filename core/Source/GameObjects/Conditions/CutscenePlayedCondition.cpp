/*
 * Asks a referenced cut-scene invoker whether it has already been played.
 */
#include "core/Source/GameObjects/Conditions/CutscenePlayedCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Cutscenes/CCutsceneInvoker.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCutscenePlayedCondition, 0)

bool CCutscenePlayedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Cutscene", &CCutscenePlayedCondition::m_Cutscene)) |
        FieldDescription("Select a CutsceneInvoker object to be checked by this condition.");
    return true;
}

void CCutscenePlayedCondition::SetCutscene(const std::shared_ptr<CCutsceneInvoker>& target)
{
    m_Cutscene = reference_ptr<CCutsceneInvoker>(target);
}

bool CCutscenePlayedCondition::CheckCondition()
{
    std::shared_ptr<CCutsceneInvoker> cutscene = m_Cutscene.lock();
    // Without an invoker the Reverse flag itself is the raw answer. IsFulfilled negates it when it
    // is set, so an empty reference leaves the condition unfulfilled, reversed or not.
    return cutscene ? cutscene->IsAlreadyPlayed() : IsReversed();
}
} // namespace Tovra
