#include "core/Source/RTTI/ObjectArena.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "platform/Source/Memory/AlignedBlocks.h"
#include "platform/Source/Platform/Sanitizers.h"

#if TOVRA_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#define TV_ARENA_POISON(address, bytes) ASAN_POISON_MEMORY_REGION(address, bytes)
#define TV_ARENA_UNPOISON(address, bytes) ASAN_UNPOISON_MEMORY_REGION(address, bytes)
#else
#define TV_ARENA_POISON(address, bytes) ((void)(address), (void)(bytes))
#define TV_ARENA_UNPOISON(address, bytes) ((void)(address), (void)(bytes))
#endif

namespace Tovra
{
namespace
{
// Held by the arena filling a slab, far above any count of its blocks: the blocks freed meanwhile cannot
// bring the slab's count to zero before the arena has let go and added what it handed out.
constexpr int64_t kFillingHold = int64_t{1} << 40;
// Empty slabs kept between loads: at least 16 MiB, and up to as many as were ever live at once (at most
// 128 MiB), so that the next load of the largest hierarchy yet finds all its slabs mapped. Given back, the
// slabs past the first 16 MiB of a load of 100,000 objects went back to the system and were touched fresh
// by the next load: some 4,000 page faults a load, a sixth of its time.
// The sanitizer's build keeps up to 32 MiB, poisoned whole, and hands the one kept longest out first, as
// the heap's quarantine would: a block used after its slab emptied is still reported until the slab's turn
// comes round again. Given back to the heap, every slab of every load went to the sanitizer's mapping
// allocator (aligned to its size, a 64 KiB block needs more than its largest size class): mapped, faulted
// in page by page and unmapped again, load after load. The leak checker passes over poisoned memory, so
// the stale pointers in a kept slab hide no leak.
#if TOVRA_ADDRESS_SANITIZER
constexpr size_t kCachedSlabs = 512;
constexpr size_t kMostCachedSlabs = kCachedSlabs;
#else
constexpr size_t kCachedSlabs = 256;
constexpr size_t kMostCachedSlabs = 2048;
#endif

// Asked for by every object a load creates: the initial-exec model reaches it without a call (the library is
// linked by the programs, not opened later, so its thread-local block is part of the static one).
[[gnu::tls_model("initial-exec")]] thread_local CObjectArena* t_CurrentArena = nullptr;
} // namespace

struct alignas(64) CObjectArena::SSlab
{
    std::atomic<int64_t> m_Live{kFillingHold};
    SSlab* m_NextCached = nullptr;
};

namespace
{
constexpr size_t kHeaderBytes = sizeof(CObjectArena::SSlab);

struct SSlabCache
{
    std::mutex m_Lock;
    size_t m_Count = 0;
    size_t m_Live = 0;
    // The most slabs live at once so far.
    size_t m_Peak = 0;
#if TOVRA_ADDRESS_SANITIZER
    // Oldest first from m_Oldest on, round the ring: a kept slab is poisoned to its first byte, so the
    // order cannot live in its header.
    CObjectArena::SSlab* m_Kept[kMostCachedSlabs] = {};
    size_t m_Oldest = 0;
#else
    // The latest kept first: its lines are the likeliest still cached.
    CObjectArena::SSlab* m_First = nullptr;
#endif

    // The kept slab to fill next, or null. Under the lock.
    CObjectArena::SSlab* Take() noexcept
    {
        if (m_Count == 0)
            return nullptr;
        --m_Count;
#if TOVRA_ADDRESS_SANITIZER
        CObjectArena::SSlab* slab = m_Kept[m_Oldest];
        m_Oldest = (m_Oldest + 1) % kMostCachedSlabs;
#else
        CObjectArena::SSlab* slab = m_First;
        m_First = slab->m_NextCached;
#endif
        return slab;
    }

    // Under the lock, with room left.
    void Keep(CObjectArena::SSlab* slab) noexcept
    {
#if TOVRA_ADDRESS_SANITIZER
        m_Kept[(m_Oldest + m_Count) % kMostCachedSlabs] = slab;
#else
        slab->m_NextCached = m_First;
        m_First = slab;
#endif
        ++m_Count;
    }
};

// Never destroyed: objects freed during static destruction still give their slabs back.
SSlabCache& SlabCache()
{
    static SSlabCache* const cache = new SSlabCache;
    return *cache;
}

// The sanitizer's build takes its slabs from the heap, whose quarantine keeps a freed slab's memory from the
// next one; the others take whole aligned pages, and touch no page a slab does not use.
void* AllocateSlabMemory()
{
#if TOVRA_ADDRESS_SANITIZER
    return std::aligned_alloc(CObjectArena::kSlabBytes, CObjectArena::kSlabBytes);
#else
    return AllocateAlignedBlock(CObjectArena::kSlabBytes);
#endif
}

void FreeSlabMemory(void* memory) noexcept
{
#if TOVRA_ADDRESS_SANITIZER
    std::free(memory);
#else
    FreeAlignedBlock(memory, CObjectArena::kSlabBytes);
#endif
}
} // namespace

CObjectArena::CObjectArena() : m_Hidden(t_CurrentArena)
{
    t_CurrentArena = this;
}

CObjectArena::CObjectArena(SKept) noexcept : m_Kept(true)
{
}

CObjectArena::~CObjectArena()
{
    LeaveSlab();
    if (!m_Kept)
        t_CurrentArena = m_Hidden;
}

CObjectArena::CUse::CUse(CObjectArena& arena) noexcept : m_Hidden(t_CurrentArena)
{
    t_CurrentArena = &arena;
}

CObjectArena::CUse::~CUse()
{
    t_CurrentArena = m_Hidden;
}

[[gnu::hot]] CObjectArena* CObjectArena::GetCurrent()
{
    return t_CurrentArena;
}

[[gnu::hot]] void* CObjectArena::Allocate(size_t bytes)
{
    bytes = (bytes + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    if (static_cast<size_t>(m_End - m_Next) < bytes)
    {
        LeaveSlab();
        SSlab* slab = nullptr;
        {
            SSlabCache& cache = SlabCache();
            std::lock_guard<std::mutex> lock(cache.m_Lock);
            cache.m_Peak = std::max(cache.m_Peak, ++cache.m_Live);
            slab = cache.Take();
        }
        if (slab != nullptr)
        {
            TV_ARENA_UNPOISON(slab, kHeaderBytes);
        }
        else
        {
            void* memory = AllocateSlabMemory();
            if (memory == nullptr)
            {
                ReturnEmpty(nullptr);
                throw std::bad_alloc();
            }
            slab = new (memory) SSlab;
            TV_ARENA_POISON(reinterpret_cast<unsigned char*>(slab) + kHeaderBytes, kSlabBytes - kHeaderBytes);
        }
        slab->m_Live.store(kFillingHold, std::memory_order_relaxed);
        m_Slab = slab;
        m_Next = reinterpret_cast<unsigned char*>(slab) + kHeaderBytes;
        m_End = reinterpret_cast<unsigned char*>(slab) + kSlabBytes;
    }
    unsigned char* block = m_Next;
    m_Next += bytes;
    ++m_Handed;
    TV_ARENA_UNPOISON(block, bytes);
    return block;
}

void CObjectArena::LeaveSlab()
{
    if (m_Slab == nullptr)
    {
        return;
    }
    SSlab* slab = m_Slab;
    const int64_t change = static_cast<int64_t>(m_Handed) - kFillingHold;
    m_Slab = nullptr;
    m_Next = m_End = nullptr;
    m_Handed = 0;
    // Every block freed already (or none handed out): nobody else will return it.
    if (slab->m_Live.fetch_add(change, std::memory_order_acq_rel) + change == 0)
    {
        ReturnEmpty(slab);
    }
}

[[gnu::hot]] void CObjectArena::Free(void* block, size_t bytes) noexcept
{
    bytes = (bytes + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    TV_ARENA_POISON(block, bytes);
    auto* slab = reinterpret_cast<SSlab*>(reinterpret_cast<uintptr_t>(block) & ~uintptr_t{kSlabBytes - 1});
    if (slab->m_Live.fetch_sub(1, std::memory_order_acq_rel) == 1)
    {
        ReturnEmpty(slab);
    }
}

void CObjectArena::ReturnEmpty(SSlab* slab) noexcept
{
    // Its blocks are poisoned already; the header and the gaps between blocks go too, while it is kept.
    if (slab != nullptr)
        TV_ARENA_POISON(slab, kSlabBytes);
    SSlabCache& cache = SlabCache();
    {
        std::lock_guard<std::mutex> lock(cache.m_Lock);
        --cache.m_Live;
        if (slab == nullptr)
        {
            return;
        }
        if (cache.m_Count < std::clamp(cache.m_Peak, kCachedSlabs, kMostCachedSlabs))
        {
            cache.Keep(slab);
            return;
        }
    }
    TV_ARENA_UNPOISON(slab, kSlabBytes);
    slab->~SSlab();
    FreeSlabMemory(slab);
}

size_t CObjectArena::GetLiveSlabCount()
{
    SSlabCache& cache = SlabCache();
    std::lock_guard<std::mutex> lock(cache.m_Lock);
    return cache.m_Live;
}

size_t CObjectArena::GetCachedSlabCount()
{
    SSlabCache& cache = SlabCache();
    std::lock_guard<std::mutex> lock(cache.m_Lock);
    return cache.m_Count;
}
} // namespace Tovra
