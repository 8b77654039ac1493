/*
 * Holds a reference to one cut-scene invoker and supplies the raw test on it; owners ask through
 * the inherited IsFulfilled, which applies Reverse.
 */
#pragma once
// Whether a cut-scene has been played.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CCutsceneInvoker;

class CCutscenePlayedCondition : public CCondition
{
    TV_RTTI_CLASS(CCutscenePlayedCondition, CCondition)

public:
    bool CheckCondition() override;

    void SetCutscene(const std::shared_ptr<CCutsceneInvoker>& target);

private:
    reference_ptr<CCutsceneInvoker> m_Cutscene;
};
} // namespace Tovra
