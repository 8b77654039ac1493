#pragma once
// The base of minigames as the conditions see it: whether the game is finished (also after a skip). Play,
// skipping, stages and the minigame kinds come with the minigame subsystem.

#include "core/Source/GameObjects/CLogicObject.h"

namespace Tovra
{
class CBaseMinigame : public CGameObject
{
    TV_RTTI_CLASS(CBaseMinigame, CGameObject)

public:
    bool IsFinished() const { return m_Finished; }
    void FinishGame() { m_Finished = true; }

private:
    bool m_Finished = false;
};
} // namespace Tovra
