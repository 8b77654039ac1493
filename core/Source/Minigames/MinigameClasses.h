#pragma once
// The registration pass of the minigames library: every minigame and embedded-puzzle class of the game, one
// family after another. The core classes (the minigame base, the stage and multi minigames, the piece, the
// interactive object base and its hint hook) are not named: their own records make them present.

#include <span>

namespace Tovra
{
// The names in the pass's order, including those of minigames this build does not have yet.
std::span<const char* const> GetMinigameClassNames();
// Touches the record of every named class the registry holds; classes not built yet are passed over.
void RegisterMinigameClasses();
} // namespace Tovra
