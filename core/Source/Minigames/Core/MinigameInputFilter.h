#pragma once
// The limits a minigame or a puzzle in a scene puts on the player's input, on one level of the input router's
// widget filter: only pieces and the game itself take input, or the ways out of the scene and the buttons
// take none.

#include <cstdint>

namespace Tovra
{
class IActiveWidgetsFilter;

namespace MinigameInput
{
// The filter level both limits use.
inline constexpr int32_t kFilterLevel = 1;

// The input router's widget filter; none without the input service.
IActiveWidgetsFilter* Filter();
// Clears the level; with restrict, every widget is blocked but minigame pieces and objects of gameClass.
void RestrictToPieces(bool restrict, const char* gameClass);
// With block, the switchers and buttons take no input; without, the level is cleared.
void BlockNavigation(bool block);
// The level cleared.
void Clear();
} // namespace MinigameInput
} // namespace Tovra
