// The game programs' operator delete: it frees as the library's does until the program announces the
// teardown that ends its process (LeaveFreedMemoryToExit), and then leaves the blocks for the exit to give
// back. Only the programs that make that announcement (the host and the headless driver) compile this file:
// a process-wide replacement does not belong in the engine's libraries, which other programs link with
// operator delete replacements of their own (the tests' allocation counter). A build with a sanitizer keeps
// the sanitizer's heap.
#include "host/ExitHeap.h"

#include "platform/Source/Platform/Sanitizers.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <unistd.h>

#if TOVRA_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace
{
// Read by every operator delete, on any thread: a relaxed load, as the blocks freed before the store are
// freed either way.
std::atomic<bool> g_FreedMemoryLeftToExit{false};
} // namespace

namespace Tovra
{
void LeaveFreedMemoryToExit()
{
    // A one-frame run's teardown spent about a third of its instructions in free and the allocator's
    // gathering of freed blocks, for memory the exit unmaps a moment later.
    if (!TOVRA_HEAP_OF_A_SANITIZER)
        g_FreedMemoryLeftToExit.store(true, std::memory_order_relaxed);
}

bool IsFreedMemoryLeftToExit()
{
    return g_FreedMemoryLeftToExit.load(std::memory_order_relaxed);
}

void EndProcess(int exitCode)
{
    // Standard output gathers the log when it is not a terminal: its tail is still in the stream's buffer.
    std::fflush(nullptr);
#if TOVRA_ADDRESS_SANITIZER
    // The leak checker's own look comes at exit; here it looks while the program's statics still hold what
    // they point to.
    __lsan_do_leak_check();
#endif
    // The thread sanitizer intercepts this call too: it still reports, and sets the exit status, here.
    ::_exit(exitCode);
}
} // namespace Tovra

#if !TOVRA_HEAP_OF_A_SANITIZER
// The plain, sized and array forms are what containers, smart pointers and delete expressions call; the
// aligned and nothrow forms of the library free through these or free directly. operator new stays the
// library's, which takes its blocks from malloc as these give them back to free.
namespace
{
inline void FreeUnlessLeftToExit(void* block) noexcept
{
    if (!g_FreedMemoryLeftToExit.load(std::memory_order_relaxed))
        std::free(block);
}
} // namespace

void operator delete(void* block) noexcept
{
    FreeUnlessLeftToExit(block);
}

void operator delete[](void* block) noexcept
{
    FreeUnlessLeftToExit(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    FreeUnlessLeftToExit(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    FreeUnlessLeftToExit(block);
}
#endif
