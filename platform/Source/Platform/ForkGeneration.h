#pragma once
// Which process a piece of per-process state was made in: state copied into a forked child (a random
// generator's position, a cached id) must be made again there, or parent and child go on alike.

#include <cstdint>

namespace Tovra
{
// Changes in a forked child before it runs, and nowhere else; cheap enough to ask on every use.
uint32_t GetForkGeneration();
} // namespace Tovra
