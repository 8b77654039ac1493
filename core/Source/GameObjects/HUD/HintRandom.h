#pragma once
// The hint system's random numbers. Unseeded they come from the engine's generator; a seeded search (the
// project's step-limited fast-forward) draws from a generator of its own, so that the same seed in the same
// scene shuffles the candidates the same way and finds the same hint. Main thread only.

#include <cstdint>

namespace Tovra
{
// A number from 0 to n - 1 (0 for n of 0 or less).
int32_t HintRandom(int32_t n);
// The seeded generator's state; a seed outside 0 .. 32748 is reduced into that range.
void SetHintRandomSeed(int32_t seed);
int32_t GetHintRandomSeed();
// While set, HintRandom draws from the seeded generator.
void SetHintRandomCustomSeed(bool on);
bool IsHintRandomCustomSeed();
} // namespace Tovra
