#pragma once
// A minigame with no play of its own, kept loadable for old content: its panels take no part in it, and it
// ends only through the skip (which finishes it) or through content that finishes it.

#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CLadderMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CLadderMinigame, CBaseMinigame)
};
} // namespace Tovra
