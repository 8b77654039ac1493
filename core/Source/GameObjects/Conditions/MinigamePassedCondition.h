#pragma once
// Whether a minigame is finished (also after a skip).

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CBaseMinigame;

class CMinigamePassedCondition : public CCondition
{
    TV_RTTI_CLASS(CMinigamePassedCondition, CCondition)

public:
    bool CheckCondition() override;

    void SetMinigame(const std::shared_ptr<CBaseMinigame>& target);

private:
    reference_ptr<CBaseMinigame> m_Minigame;
};
} // namespace Tovra
