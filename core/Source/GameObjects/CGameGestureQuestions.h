#pragma once
// The game's answers to what a 2-D scene's gesture handling asks of the subsystems that may stand over it.
// A subsystem adds its answer here; the questions it leaves alone keep the scene's default "no".

#include "core/Source/HierarchyAndObjects/Interfaces/ISceneGestureQuestions.h"

namespace Tovra
{
class CGameGestureQuestions final : public ISceneGestureQuestions
{
public:
    // The hidden-object scene being played has its replacement minigame in play.
    bool IsMinigameInPlay() override;
};
} // namespace Tovra
