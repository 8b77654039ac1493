#pragma once
// The base of game objects and minigames as the conditions need it: whether the player can use the object
// now, the visited mark its location gets when the object enters it, and its "OnEnter" actions. Its other
// events, its first enter and leave, glimmering and item use come with the game-objects subsystem.

#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CLogicObject : public CPanel
{
    TV_RTTI_CLASS(CLogicObject, CPanel)

public:
    // Marks the object's location visited, then fires "OnEnter".
    void EnterLocation() override;
    // Whether the player can use the object now; a plain logic object cannot.
    virtual bool IsInteractive() const { return false; }
};

class CGameObject : public CLogicObject
{
    TV_RTTI_CLASS(CGameObject, CLogicObject)

public:
    // Visible, input-enabled and enabled.
    bool IsInteractive() const override { return IsVisible() && IsInputEnabled() && IsEnabled(); }
};
} // namespace Tovra
