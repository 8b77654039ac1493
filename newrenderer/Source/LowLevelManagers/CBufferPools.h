#pragma once
// The pool bookkeeping both buffer managers share: a vector of pool slots, each a device buffer with its
// free ranges kept sorted by size then offset, best-fit taking and merging give-back. Internal to the
// managers.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "newrenderer/Source/LowLevelManagers/SBufferRange.h"

namespace Tovra
{
template <typename TBuffer>
class CBufferPools
{
public:
    using FreeRange = std::pair<int32_t, int32_t>; // offset, count

    struct SPool
    {
        std::shared_ptr<TBuffer> buffer;
        // Vertex type, or 1 for 32-bit and 0 for 16-bit indices.
        int32_t key = 0;
        int16_t magic = -1;
        uint32_t capacity = 0;
        std::vector<FreeRange> freeRanges;
    };

    static void SortRanges(std::vector<FreeRange>& ranges)
    {
        std::sort(ranges.begin(), ranges.end(),
                  [](const FreeRange& a, const FreeRange& b)
                  { return a.second != b.second ? a.second < b.second : a.first < b.first; });
    }

    // Best fit: the smallest free range that holds count, the lowest offset among equals. -1 when none.
    static int32_t Take(SPool& pool, int32_t count)
    {
        for (size_t index = 0; index < pool.freeRanges.size(); ++index)
        {
            FreeRange& range = pool.freeRanges[index];
            if (range.second < count)
                continue;
            const int32_t offset = range.first;
            range.first += count;
            range.second -= count;
            if (range.second == 0)
                pool.freeRanges.erase(pool.freeRanges.begin() + static_cast<std::ptrdiff_t>(index));
            SortRanges(pool.freeRanges);
            return offset;
        }
        return -1;
    }

    // Gives a range back, merging it with the free ranges right before and after it.
    static void GiveBack(SPool& pool, int32_t offset, int32_t count)
    {
        const int64_t end = int64_t{offset} + count;
        int64_t leader = -1;
        int64_t follower = -1;
        for (size_t index = 0; index < pool.freeRanges.size() && (leader < 0 || follower < 0); ++index)
        {
            const FreeRange& range = pool.freeRanges[index];
            if (follower < 0 && range.first == end)
                follower = static_cast<int64_t>(index);
            else if (leader < 0 && int64_t{range.first} + range.second == offset)
                leader = static_cast<int64_t>(index);
        }
        if (leader >= 0)
            pool.freeRanges[static_cast<size_t>(leader)].second += count;
        if (follower >= 0)
        {
            if (leader >= 0)
            {
                pool.freeRanges[static_cast<size_t>(leader)].second +=
                    pool.freeRanges[static_cast<size_t>(follower)].second;
                pool.freeRanges.erase(pool.freeRanges.begin() + static_cast<std::ptrdiff_t>(follower));
            }
            else
            {
                pool.freeRanges[static_cast<size_t>(follower)].first -= count;
                pool.freeRanges[static_cast<size_t>(follower)].second += count;
            }
        }
        if (leader < 0 && follower < 0)
            pool.freeRanges.emplace_back(offset, count);
        SortRanges(pool.freeRanges);
    }

    // Whole when one free range covers the buffer.
    static bool IsEntirelyFree(const SPool& pool, uint32_t elementCount)
    {
        return pool.buffer && pool.freeRanges.size() == 1 &&
               static_cast<uint32_t>(pool.freeRanges[0].second) == elementCount;
    }

    // Serial numbers stay within 0..0x7FFF, so a pool's magic is never mistaken for the -1 of a free slot.
    static int16_t NextMagic(int16_t& counter)
    {
        const int16_t magic = counter;
        counter = static_cast<int16_t>((counter + 1) & 0x7FFF);
        return magic;
    }

    std::vector<SPool> pools;
};
} // namespace Tovra
