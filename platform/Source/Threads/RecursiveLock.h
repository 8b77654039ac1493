#pragma once
// A recursive lock taken with one locked instruction and left with another while no other thread wants it; a
// waiter sleeps in the kernel. Taken again by the thread that holds it, it only counts: the tables that a load
// or a teardown enters once per object (the registry of live objects, the child lists) are held once around
// the whole batch, and each object's own hold then costs a comparison. A recursive mutex's bookkeeping cost
// as much as the tables' own work. Usable with std::lock_guard. Under the thread sanitizer the lock tells it of
// its holds (it cannot see a lock made of atomics as one): the order of this lock against others is then
// checked, and what its holds order is no race.

#include "platform/Source/Platform/Sanitizers.h"

#include <atomic>
#include <cstdint>

namespace Tovra
{
class CRecursiveLock
{
public:
#if TOVRA_THREAD_SANITIZER
    // The thread sanitizer keeps its own record of the lock by address: a lock gone must not hand it on to
    // whatever is made there next.
    ~CRecursiveLock();
#endif
    void lock();
    void unlock();

private:
    void Wait();

    // 0 free, 1 held, 2 held with a thread waiting.
    std::atomic<uint32_t> m_State{0};
    // The holding thread's tag while held: only that thread finds its own tag here.
    std::atomic<uintptr_t> m_Owner{0};
    uint32_t m_Depth = 0;
};
} // namespace Tovra
