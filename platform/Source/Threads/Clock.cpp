#include "platform/Source/Threads/Clock.h"

#include <atomic>
#include <time.h>

namespace Tovra
{
namespace
{
int64_t MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

uint64_t MonotonicMilliseconds()
{
    return static_cast<uint64_t>(MonotonicNanoseconds() / 1000000);
}

// Taken on first use, so a static initialiser elsewhere that reads the clock before this file's own
// initialiser has run still counts from (about) process start, never from boot.
uint64_t TickBase()
{
    static const uint64_t base = MonotonicMilliseconds();
    return base;
}

[[maybe_unused]] const uint64_t g_TakeTickBaseAtStartUp = TickBase();

std::atomic<TickSource> g_TickSource{nullptr};
} // namespace

void SetTickSource(TickSource source)
{
    g_TickSource.store(source);
}

uint32_t GetTickMs()
{
    if (TickSource source = g_TickSource.load())
        return source();
    return static_cast<uint32_t>(MonotonicMilliseconds() - TickBase());
}

int64_t GetPerformanceCounter()
{
    return MonotonicNanoseconds();
}

int64_t GetPerformanceFrequency()
{
    return 1000000000;
}
} // namespace Tovra
