#include "core/Source/GameObjects/HUD/HintRandom.h"

#include "core/Source/Base/NiloRandom.h"

namespace Tovra
{
namespace
{
constexpr int32_t kHintRandomModulus = 32749;
constexpr int32_t kHintRandomFactor = 32719;
constexpr int32_t kHintRandomIncrement = 3;
// The first value the content's C runtime gave at start: the state before any seed, whatever the run's own
// seed is.
constexpr int32_t kHintRandomStart = 41;

int32_t g_HintRandomState = kHintRandomStart;
bool g_HintRandomCustomSeed = false;
} // namespace

int32_t HintRandom(int32_t n)
{
    if (n <= 0)
        return 0;
    if (!g_HintRandomCustomSeed)
        return NiloRand() % n;
    // The state stays below the modulus, so the product fits in 32 bits.
    g_HintRandomState = (g_HintRandomState * kHintRandomFactor + kHintRandomIncrement) % kHintRandomModulus;
    return g_HintRandomState % n;
}

void SetHintRandomSeed(int32_t seed)
{
    int32_t reduced = seed % kHintRandomModulus;
    if (reduced < 0)
        reduced += kHintRandomModulus;
    g_HintRandomState = reduced;
}

int32_t GetHintRandomSeed()
{
    return g_HintRandomState;
}

void SetHintRandomCustomSeed(bool on)
{
    g_HintRandomCustomSeed = on;
}

bool IsHintRandomCustomSeed()
{
    return g_HintRandomCustomSeed;
}
} // namespace Tovra
