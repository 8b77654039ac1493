#pragma once
// Memory for the objects of one load, laid out in the order they are created. A load makes thousands of
// objects one after the other and its teardown frees them in about the same order; from the general heap
// they came out of its free lists scattered (in the reverse order of their last freeing), so every creation
// first touched a cold line somewhere else. Here they are bumped out of slabs one after the other.
//
// Lifetimes stay those of the objects: a slab counts the blocks it handed out that are still alive and goes
// back (to a small cache of empty slabs, else to the heap) when the last of them is freed, so an object held
// past its hierarchy's end by a script or another hierarchy keeps only its own slab alive. A freed block is
// not used again before its whole slab is empty. Blocks are freed from any thread.
//
// Under the address sanitizer every block not handed out is poisoned, so a use after free is still seen; a
// kept empty slab is poisoned whole, and the one kept longest is filled again first.

#include <cstddef>
#include <new>

namespace Tovra
{
class CObjectArena
{
public:
    // Every slab is this big and aligned to its size: a freed block finds its slab from its address.
    static constexpr size_t kSlabBytes = 64 * 1024;
    // Larger blocks come from the heap as before (none of a load's ordinary objects is near it).
    static constexpr size_t kLargestBlock = 4096;

    // Becomes the arena of this thread's creations until it ends (the one it hides comes back then).
    CObjectArena();
    // An arena an owner keeps across many creations (a large hierarchy's own): current only inside a CUse of
    // it, so that it never stands in the way of the arenas made and ended around it.
    struct SKept
    {
    };
    explicit CObjectArena(SKept) noexcept;
    ~CObjectArena();

    // Makes a kept arena this thread's current one until it ends. The owner sees to it that one thread at a
    // time uses it.
    class CUse
    {
    public:
        explicit CUse(CObjectArena& arena) noexcept;
        ~CUse();
        CUse(const CUse&) = delete;
        CUse& operator=(const CUse&) = delete;

    private:
        CObjectArena* m_Hidden;
    };
    CObjectArena(const CObjectArena&) = delete;
    CObjectArena& operator=(const CObjectArena&) = delete;

    // The arena this thread's creations use now; none outside a load.
    static CObjectArena* GetCurrent();

    // A block of bytes (at most kLargestBlock) aligned to max_align_t.
    void* Allocate(size_t bytes);
    // Gives back a block Allocate handed out, of any arena, on any thread, while or after its arena lives.
    static void Free(void* block, size_t bytes) noexcept;

    // Process-wide: slabs taken by arenas and not yet empty again (the one being filled included), and the
    // empty ones kept for the next load.
    static size_t GetLiveSlabCount();
    static size_t GetCachedSlabCount();

    // Opaque outside the arena's own file.
    struct SSlab;

private:
    // To the cache, or to the heap when the cache is full; none gives up a slab that could not be made.
    static void ReturnEmpty(SSlab* slab) noexcept;
    // Lets go of the slab being filled: from then on its last freed block returns it.
    void LeaveSlab();

    SSlab* m_Slab = nullptr;
    unsigned char* m_Next = nullptr;
    unsigned char* m_End = nullptr;
    // Blocks handed out of the current slab.
    size_t m_Handed = 0;
    CObjectArena* m_Hidden = nullptr;
    bool m_Kept = false;
};

namespace RttiDetail
{
// The allocator of created objects' shared blocks: from the arena it was made with, or from the heap when
// none. The arena is used only by allocate, on the creating thread; the block's slab is found again from
// its address, so the allocator kept in the block never reaches an arena that may be gone.
template <class T>
struct SArenaAllocator
{
    using value_type = T;

    explicit SArenaAllocator(CObjectArena* arena) noexcept : m_Arena(arena) {}
    template <class U>
    SArenaAllocator(const SArenaAllocator<U>& other) noexcept : m_Arena(other.m_Arena)
    {
    }

    T* allocate(size_t count)
    {
        static_assert(alignof(T) <= alignof(std::max_align_t), "arena blocks align to max_align_t");
        if (m_Arena != nullptr && count * sizeof(T) <= CObjectArena::kLargestBlock)
        {
            return static_cast<T*>(m_Arena->Allocate(count * sizeof(T)));
        }
        return static_cast<T*>(::operator new(count * sizeof(T)));
    }
    void deallocate(T* block, size_t count) noexcept
    {
        if (m_Arena != nullptr && count * sizeof(T) <= CObjectArena::kLargestBlock)
        {
            CObjectArena::Free(block, count * sizeof(T));
        }
        else
        {
            ::operator delete(block);
        }
    }
    template <class U>
    bool operator==(const SArenaAllocator<U>& other) const noexcept
    {
        return m_Arena == other.m_Arena;
    }

    CObjectArena* m_Arena;
};
} // namespace RttiDetail
} // namespace Tovra
