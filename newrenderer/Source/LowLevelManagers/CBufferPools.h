#pragma once
// The pool bookkeeping both buffer managers share: a vector of pool slots, each a device buffer with its
// free ranges kept sorted by size then offset, best-fit taking and merging give-back, and the handles'
// allocation, release and validation against the slots. Internal to the managers; `kind` ("vertex",
// "index") names the buffers in their log lines.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "newrenderer/Source/LowLevel/RendererLog.h"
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

    // Carves count elements out of the first pool of this key that holds them; when none does, makes a
    // new pool through makeBuffer (which gives the buffer and the key it really has, or a null buffer) in
    // the first empty slot or a new one.
    template <typename TMakeBuffer>
    bool Alloc(int32_t key, int32_t count, int16_t& magicCounter, const char* kind,
               SBufferRangeRecord& handle, TMakeBuffer&& makeBuffer)
    {
        int64_t freeSlot = -1;
        int64_t chosen = -1;
        int32_t offset = -1;
        for (size_t index = 0; index < pools.size(); ++index)
        {
            SPool& pool = pools[index];
            if (!pool.buffer)
            {
                if (freeSlot < 0)
                    freeSlot = static_cast<int64_t>(index);
                continue;
            }
            if (pool.key != key)
                continue;
            offset = Take(pool, count);
            if (offset >= 0)
            {
                chosen = static_cast<int64_t>(index);
                break;
            }
        }

        if (chosen < 0)
        {
            SPool pool;
            pool.key = key;
            pool.buffer = makeBuffer(pool.key);
            if (!pool.buffer)
                return false;
            // Pool indices are 16-bit in the handles.
            if (freeSlot < 0 && pools.size() >= 0x7FFF)
            {
                TV_RENDERER_LOG_ERROR("Alloc new %s buffer: too many buffers", kind);
                return false;
            }
            pool.magic = NextMagic(magicCounter);
            pool.capacity = pool.buffer->GetCount();
            pool.freeRanges.emplace_back(0, static_cast<int32_t>(pool.capacity));
            if (freeSlot >= 0)
            {
                chosen = freeSlot;
                pools[static_cast<size_t>(freeSlot)] = std::move(pool);
            }
            else
            {
                chosen = static_cast<int64_t>(pools.size());
                pools.push_back(std::move(pool));
            }
            offset = Take(pools[static_cast<size_t>(chosen)], count);
            if (offset < 0)
                return false;
        }

        handle.offset = offset;
        handle.poolIndex = static_cast<int16_t>(chosen);
        handle.magic = pools[static_cast<size_t>(chosen)].magic;
        handle.count = count;
        handle.dirty = true;
        return true;
    }

    bool Free(SBufferRangeRecord& handle, const char* kind)
    {
        if (handle.poolIndex < 0 || static_cast<size_t>(handle.poolIndex) >= pools.size())
        {
            TV_RENDERER_LOG_ERROR("Trying free on non existing %s buffer %2d", kind, handle.poolIndex);
            return false;
        }
        SPool& pool = pools[static_cast<size_t>(handle.poolIndex)];
        if (handle.magic != pool.magic)
        {
            TV_RENDERER_LOG_WARNING("Trying free on non existing %s buffer %2d (magic error)", kind,
                                    handle.poolIndex);
            return false;
        }
        GiveBack(pool, handle.offset, handle.count);
        handle.poolIndex = -1;
        handle.count = 0;
        handle.offset = 0;
        return true;
    }

    // Lets go of every pool no range is taken from; its slot stays for the next new pool.
    void FreeUnreferenced(const char* kind)
    {
        for (size_t index = pools.size(); index-- > 0;)
        {
            SPool& pool = pools[index];
            if (!pool.buffer || !IsEntirelyFree(pool, pool.buffer->GetCount()))
                continue;
            pool.magic = -1;
            pool.buffer.reset();
            pool.freeRanges.clear();
            TV_RENDERER_LOG_DEBUG("Free unref %s buffer: id(%2d)", kind, static_cast<int32_t>(index));
        }
    }

    bool IsValid(int32_t poolIndex, int32_t magic) const
    {
        if (poolIndex < 0 || magic < 0 || static_cast<size_t>(poolIndex) >= pools.size())
            return false;
        const SPool& pool = pools[static_cast<size_t>(poolIndex)];
        return pool.magic == magic && pool.buffer != nullptr;
    }

    std::shared_ptr<TBuffer> GetBuffer(int32_t poolIndex, int32_t magic) const
    {
        if (poolIndex < 0 || static_cast<size_t>(poolIndex) >= pools.size() || (magic & 0x8000) != 0)
            return nullptr;
        const SPool& pool = pools[static_cast<size_t>(poolIndex)];
        return pool.magic == magic ? pool.buffer : nullptr;
    }

    std::vector<FreeRange> GetFreeRanges(size_t poolIndex) const
    {
        return poolIndex < pools.size() ? pools[poolIndex].freeRanges : std::vector<FreeRange>{};
    }

    std::vector<SPool> pools;
};

// The process-wide manager the range handles of one kind reach; the renderer registers it. Held weakly,
// so handles that outlive the renderer find none.
template <typename TManager>
class CManagerSlot
{
public:
    static void Set(const std::shared_ptr<TManager>& manager)
    {
        std::lock_guard<std::mutex> guard(Mutex());
        Slot() = manager;
        Registrations().fetch_add(1, std::memory_order_release);
    }

    // Every drawable asks for its buffer each frame: each thread keeps the registration it last read and
    // takes the lock only when another has been made since.
    static std::shared_ptr<TManager> Get()
    {
        struct SSeen
        {
            uint64_t registration = ~uint64_t{0};
            std::weak_ptr<TManager> manager;
        };
        thread_local SSeen seen;
        const uint64_t registration = Registrations().load(std::memory_order_acquire);
        if (seen.registration != registration)
        {
            std::lock_guard<std::mutex> guard(Mutex());
            seen.manager = Slot();
            seen.registration = registration;
        }
        return seen.manager.lock();
    }

private:
    static std::atomic<uint64_t>& Registrations()
    {
        static std::atomic<uint64_t> registrations{0};
        return registrations;
    }

    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }

    static std::weak_ptr<TManager>& Slot()
    {
        static std::weak_ptr<TManager> manager;
        return manager;
    }
};

// What a drawable's range handle does whatever it holds: gives its range back to the registered manager
// when released or destroyed, and finds its buffer through it.
template <typename TManager, typename TBuffer>
struct SBufferRangeHandle : SBufferRangeRecord
{
    SBufferRangeHandle() = default;
    ~SBufferRangeHandle() { Release(); }
    SBufferRangeHandle(const SBufferRangeHandle&) = delete;
    SBufferRangeHandle& operator=(const SBufferRangeHandle&) = delete;

    void Release()
    {
        if (poolIndex != -1)
        {
            if (const std::shared_ptr<TManager> manager = CManagerSlot<TManager>::Get())
                manager->Free(*this);
            poolIndex = -1;
        }
        SetReleased();
    }

    bool IsValid() const
    {
        const std::shared_ptr<TManager> manager = CManagerSlot<TManager>::Get();
        return manager && manager->IsValid(poolIndex, magic);
    }

    std::shared_ptr<TBuffer> GetBuffer() const
    {
        const std::shared_ptr<TManager> manager = CManagerSlot<TManager>::Get();
        return manager ? manager->GetBuffer(poolIndex, magic) : nullptr;
    }

    void MarkDirty() { dirty = true; }
    void ClearDirty() { dirty = false; }

protected:
    // A write of count elements from first, counted within the range, may not leave it: it would land in
    // another drawable's elements.
    bool IsWithinRange(uint32_t first, uint32_t elementCount, const char* what, const char* elements) const
    {
        if (count < 0 || uint64_t{first} + elementCount > static_cast<uint64_t>(count))
        {
            TV_RENDERER_LOG_ERROR("%s write (%u, %u) outside its range of %d %s", what, first, elementCount,
                                  count, elements);
            return false;
        }
        return true;
    }
};
} // namespace Tovra
