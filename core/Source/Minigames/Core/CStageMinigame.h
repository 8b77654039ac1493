#pragma once
// A minigame made of other minigames played one after another as stages, as the puzzle actions see it:
// starting the next stage. The stages' own flow, the HUD and the help texts come with the minigame
// subsystem.

#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CStageMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CStageMinigame, CBaseMinigame)

public:
    // Launches the first stage that is neither running nor finished, after its "OnStageStarted_<index>";
    // false while a stage runs, when none is left, or when this game is not running.
    bool StartNextStage();
    void AddStage(const std::shared_ptr<CBaseMinigame>& stage) { m_Stages.emplace_back(stage); }

private:
    std::vector<reference_ptr<CBaseMinigame>> m_Stages;
};
} // namespace Tovra
