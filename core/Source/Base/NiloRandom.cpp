#include "core/Source/Base/NiloRandom.h"

#include <ctime>

namespace Tovra
{
namespace
{
// The runtime's generator starts as if seeded with 1.
uint32_t g_RandomState = 1;
std::optional<uint32_t> g_FixedSeed;
} // namespace

int32_t NiloRand()
{
    g_RandomState = g_RandomState * 214013u + 2531011u;
    return static_cast<int32_t>((g_RandomState >> 16) & 0x7FFF);
}

void NiloSrand(uint32_t seed)
{
    g_RandomState = seed;
}

void NiloSeedRandomAtStartup()
{
    NiloSrand(g_FixedSeed ? *g_FixedSeed : static_cast<uint32_t>(std::time(nullptr)));
}

void SetFixedRandomSeed(std::optional<uint32_t> seed)
{
    g_FixedSeed = seed;
}
} // namespace Tovra
