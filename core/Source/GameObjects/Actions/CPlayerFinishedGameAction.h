#pragma once
// The action content fires when the player finishes a game content: it opens the bonus content or the
// extras to the active player as configured, marks the content finished and deletes the player's save of
// it, so the next start of that content begins a new game.

#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CPlayerFinishedGameAction : public CActionLogic
{
    TV_RTTI_CLASS(CPlayerFinishedGameAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    bool m_EnableCEContent = false;
    bool m_EnableExtras = false;
};
} // namespace Tovra
