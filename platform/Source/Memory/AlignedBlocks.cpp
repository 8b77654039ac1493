#include "platform/Source/Memory/AlignedBlocks.h"

#include <cstdint>
#include <mutex>

#include <sys/mman.h>
#include <unistd.h>

namespace Tovra
{
namespace
{
// Small blocks are cut one after another from a mapping of this size: a one-frame run of the demo takes eight
// arena slabs, which each cost a mapping of their own and two page faults on the heap's headers, and a load
// of 100,000 objects takes some 800. Kept under the huge page size, so that the system's huge pages, where
// they are always on, never make the first slab clear two megabytes.
constexpr size_t kReservationBytes = size_t{1} << 20;
// A process that has taken this much is making a large scene, whose frames walk objects spread over all of
// it: on small pages the processor's address cache holds a few megabytes' worth and each object further
// away costs a walk of the page tables (under a hypervisor, of two). From here on the mappings are whole
// huge pages, aligned to them and asked to be backed by them, where the system does so on request.
constexpr size_t kHugeFromBytes = size_t{8} << 20;
constexpr size_t kHugePageBytes = size_t{2} << 20;
constexpr size_t kHugeReservationBytes = 2 * kHugePageBytes;

struct SReservation
{
    std::mutex m_Lock;
    uintptr_t m_Next = 0;
    uintptr_t m_End = 0;
    size_t m_Reserved = 0;
};

// Never destroyed: objects freed during static destruction still give their slabs back.
SReservation& Reservation()
{
    static SReservation* const reservation = new SReservation;
    return *reservation;
}

size_t PageBytes()
{
    static const size_t bytes = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return bytes;
}

// Maps bytes at a multiple of alignment: a mapping that holds such a place, and its ends beyond it given back.
uintptr_t MapAligned(size_t bytes, size_t alignment)
{
    const size_t mapped = bytes + alignment - PageBytes();
    void* memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return 0;
    const uintptr_t start = reinterpret_cast<uintptr_t>(memory);
    const uintptr_t aligned = (start + alignment - 1) & ~uintptr_t{alignment - 1};
    const uintptr_t end = start + mapped;
    if (aligned != start)
        munmap(memory, aligned - start);
    if (end != aligned + bytes)
        munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    return aligned;
}
} // namespace

void* AllocateAlignedBlock(size_t bytes)
{
    if (bytes == 0 || (bytes & (bytes - 1)) != 0 || bytes % PageBytes() != 0)
        return nullptr;
    if (bytes > kReservationBytes / 4)
        return reinterpret_cast<void*>(MapAligned(bytes, bytes));
    SReservation& reservation = Reservation();
    std::lock_guard<std::mutex> lock(reservation.m_Lock);
    uintptr_t block = (reservation.m_Next + bytes - 1) & ~uintptr_t{bytes - 1};
    if (reservation.m_Next == 0 || block + bytes > reservation.m_End)
    {
        // What is left of the old mapping stays mapped and untouched, which costs only address space.
        const bool huge = reservation.m_Reserved >= kHugeFromBytes;
        const size_t reserved = huge ? kHugeReservationBytes : kReservationBytes;
        const uintptr_t start = MapAligned(reserved, huge ? kHugePageBytes : bytes);
        if (start == 0)
            return nullptr;
#ifdef MADV_HUGEPAGE
        // Only a request: where the system declines, the pages are small as before.
        if (huge)
            madvise(reinterpret_cast<void*>(start), reserved, MADV_HUGEPAGE);
#endif
        reservation.m_Reserved += reserved;
        reservation.m_End = start + reserved;
        block = start;
    }
    reservation.m_Next = block + bytes;
    return reinterpret_cast<void*>(block);
}

void FreeAlignedBlock(void* block, size_t bytes) noexcept
{
    if (block != nullptr)
        munmap(block, bytes);
}
} // namespace Tovra
