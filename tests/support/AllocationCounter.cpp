// The counting operator new of the programs that link tovra_allocation_counter. Every form is replaced,
// the aligned ones too, so each block is freed by the family that made it and none goes uncounted.
#include "tests/support/AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{
// Plain data: usable on a thread before and after its other thread-locals live.
thread_local long t_CountedAllocations = 0;

// An alignment of 0 stands for an ordinary request. Returns null on failure and leaves it to the
// caller whether to throw.
void* CountedAllocate(std::size_t size, std::size_t alignment) noexcept
{
    // Counted before the block is requested, so a failed attempt counts too.
    ++t_CountedAllocations;
    // malloc(0) may return null, which the throwing forms would take for exhausted memory.
    if (size == 0)
        size = 1;
    // malloc already aligns for max_align_t, so only stricter requests need aligned_alloc.
    if (alignment <= alignof(std::max_align_t))
        return std::malloc(size);
    // aligned_alloc wants a size that is a whole number of alignments.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    // For 100 bytes at alignment 64, (100 + 63) / 64 is 2 in whole numbers, which gives 128 bytes.
    return std::aligned_alloc(alignment, rounded);
}

void* CountedAllocateOrThrow(std::size_t size, std::size_t alignment)
{
    if (void* block = CountedAllocate(size, alignment))
        return block;
    throw std::bad_alloc();
}
} // namespace

// The total only grows, as freeing does not lower it; callers compare two readings taken on the
// same thread.
long Tovra::Test::AllocationsOfThisThread()
{
    return t_CountedAllocations;
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// This and the other throwing forms go through CountedAllocateOrThrow, so they never return null.
void* operator new(std::size_t size)
{
    return CountedAllocateOrThrow(size, 0);
}
void* operator new[](std::size_t size)
{
    return CountedAllocateOrThrow(size, 0);
}
// The nothrow forms call CountedAllocate directly and hand its null on to the caller.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return CountedAllocate(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return CountedAllocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return CountedAllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return CountedAllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return CountedAllocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return CountedAllocate(size, static_cast<std::size_t>(alignment));
}

// Blocks from malloc and from aligned_alloc are both released with free, so all the delete forms
// share this body and ignore size and alignment. Deleting null does nothing, as free accepts it.
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}
// The language calls the nothrow forms of delete when a constructor throws during a nothrow new.
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(block);
}
