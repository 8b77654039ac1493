// The game programs' operator delete: it frees as the library's does until the program announces the
// teardown that ends its process (LeaveFreedMemoryToExit), and then leaves the blocks for the exit to give
// back. Only the programs that make that announcement (the host and the headless driver) compile this file:
// a process-wide replacement does not belong in the engine's libraries, which other programs link with
// operator delete replacements of their own (the tests' allocation counter). A build with a sanitizer keeps
// the sanitizer's heap.
#include "platform/Source/Host/Application.h"
#include "platform/Source/Platform/Sanitizers.h"

#include <cstdlib>
#include <new>

#if !TOVRA_HEAP_OF_A_SANITIZER
// The plain, sized and array forms are what containers, smart pointers and delete expressions call; the
// aligned and nothrow forms of the library free through these or free directly. operator new stays the
// library's, which takes its blocks from malloc as these give them back to free.
namespace
{
inline void FreeUnlessLeftToExit(void* block) noexcept
{
    if (!Tovra::IsFreedMemoryLeftToExit())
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
