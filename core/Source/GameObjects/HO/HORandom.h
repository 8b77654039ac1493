#pragma once
// The two random draws of the hidden-object scenes, over the engine's one generator: a fraction from 0 to
// 0.9999 in steps of 0.0001, and the shuffle the content was tuned on (each element from the second on is
// swapped with one at a position drawn below its own plus one, long ranges drawing 15 bits at a time).

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/Source/Base/NiloRandom.h"

namespace Tovra
{
inline float HORandomFraction()
{
    return static_cast<float>(NiloRand() % 10000) / 10000.0f;
}

// An index below count (count > 0) from one fraction; truncated toward zero like the float product.
inline size_t HORandomIndex(size_t count)
{
    const size_t index = static_cast<size_t>(HORandomFraction() * static_cast<float>(count));
    return index < count ? index : count - 1;
}

template <class T>
void HORandomShuffle(std::vector<T>& values)
{
    for (size_t k = 1; k < values.size(); ++k)
    {
        uint64_t value = static_cast<uint64_t>(NiloRand()) & 0x7FFF;
        uint64_t largest = 0x7FFF;
        while (largest < k + 1)
        {
            value = (value << 15) | (static_cast<uint64_t>(NiloRand()) & 0x7FFF);
            largest = (largest << 15) | 0x7FFF;
        }
        std::swap(values[k], values[static_cast<size_t>(value % (k + 1))]);
    }
}
} // namespace Tovra
