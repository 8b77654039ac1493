#pragma once
// The engine's one pseudo-random generator. Content and minigames were tuned on a C runtime whose rand()
// gives 0 to 32767 from state = state * 214013 + 2531011, result = (state >> 16) & 0x7FFF; this generator
// gives exactly that sequence, so shuffles and random choices play as they were designed. Main thread only,
// like every caller of rand in the game.

#include <cstdint>
#include <optional>

namespace Tovra
{
constexpr int32_t NILO_RAND_MAX = 0x7FFF;

// The next value, 0 to NILO_RAND_MAX.
int32_t NiloRand();
void NiloSrand(uint32_t seed);
// What start-up seeds with: the current time in seconds, or the fixed seed when one is set (deterministic
// runs of the test driver).
void NiloSeedRandomAtStartup();
void SetFixedRandomSeed(std::optional<uint32_t> seed);
} // namespace Tovra
