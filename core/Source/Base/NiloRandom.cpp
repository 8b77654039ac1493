#include "core/Source/Base/NiloRandom.h"

#include <array>
#include <ctime>

namespace Tovra
{
namespace
{
// The runtime's generator starts as if seeded with 1.
uint32_t g_RandomState = 1;
std::optional<uint32_t> g_FixedSeed;

constexpr size_t kStreamCount = static_cast<size_t>(ERandomStream::Count);

// A stream's seed from the shared one: each stream number mixes in a different word, so no two streams of one
// seed start alike.
constexpr uint32_t StreamSeed(uint32_t seed, size_t stream)
{
    return seed ^ (0x9E3779B9u * static_cast<uint32_t>(stream + 1));
}

constexpr std::array<uint32_t, kStreamCount> InitialStreamStates()
{
    std::array<uint32_t, kStreamCount> states{};
    for (size_t i = 0; i < kStreamCount; ++i)
        states[i] = StreamSeed(1, i);
    return states;
}

// Constant-initialised, so a draw during another file's start-up finds it seeded.
std::array<uint32_t, kStreamCount> g_StreamStates = InitialStreamStates();

int32_t Step(uint32_t& state)
{
    state = state * 214013u + 2531011u;
    return static_cast<int32_t>((state >> 16) & 0x7FFF);
}

size_t StreamIndex(ERandomStream stream)
{
    const auto index = static_cast<size_t>(stream);
    return index < kStreamCount ? index : 0;
}
} // namespace

int32_t NiloRand()
{
    return Step(g_RandomState);
}

int32_t NiloRand(ERandomStream stream)
{
    return Step(g_StreamStates[StreamIndex(stream)]);
}

void NiloSrand(ERandomStream stream, uint32_t seed)
{
    g_StreamStates[StreamIndex(stream)] = seed;
}

void NiloSrand(uint32_t seed)
{
    g_RandomState = seed;
}

void NiloSeedRandomAtStartup()
{
    const uint32_t seed = g_FixedSeed ? *g_FixedSeed : static_cast<uint32_t>(std::time(nullptr));
    NiloSrand(seed);
    for (size_t i = 0; i < kStreamCount; ++i)
        g_StreamStates[i] = StreamSeed(seed, i);
}

void NiloReplayFixedSeed()
{
    if (g_FixedSeed)
        NiloSeedRandomAtStartup();
}

void NiloReplayFixedSeedFor(std::string_view place)
{
    if (!g_FixedSeed)
        return;
    // FNV-1a: a stable mix of the name, the same on every platform and build.
    uint32_t hash = 2166136261u;
    for (const char c : place)
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    NiloSrand(*g_FixedSeed ^ hash);
}

CPlaceLoadRandomScope::CPlaceLoadRandomScope(std::string_view place)
{
    if (!g_FixedSeed || place.empty())
        return;
    m_Saved = g_RandomState;
    m_Active = true;
    // The entry's mix with a mark behind the name: the load's draws are not the room's first ones again.
    uint32_t hash = 2166136261u;
    for (const char c : place)
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    hash = (hash ^ static_cast<uint8_t>('#')) * 16777619u;
    NiloSrand(*g_FixedSeed ^ hash);
}

CPlaceLoadRandomScope::~CPlaceLoadRandomScope()
{
    if (m_Active)
        g_RandomState = m_Saved;
}

void SetFixedRandomSeed(std::optional<uint32_t> seed)
{
    g_FixedSeed = seed;
}
} // namespace Tovra
