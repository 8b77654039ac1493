#include "platform/Source/Threads/ParallelParts.h"

#include <algorithm>
#include <atomic>
#include <sched.h>
#include <system_error>
#include <thread>
#include <vector>

namespace Tovra
{
namespace
{
std::atomic<uint32_t> g_ThreadLimit{0};
// Set while a thread runs parts: parts of parts stay on it rather than multiplying the threads.
thread_local bool t_InParts = false;

uint32_t ProcessorCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<uint32_t>(std::max(CPU_COUNT(&set), 1));
    return std::max(std::thread::hardware_concurrency(), 1u);
}

void TakeParts(std::atomic<uint32_t>& next, uint32_t count, const std::function<void(uint32_t)>& part)
{
    const bool outer = t_InParts;
    t_InParts = true;
    for (uint32_t index = next.fetch_add(1, std::memory_order_relaxed); index < count;
         index = next.fetch_add(1, std::memory_order_relaxed))
        part(index);
    t_InParts = outer;
}
} // namespace

uint32_t GetParallelThreadCount()
{
    // Threads started for a call are not kept between calls (a forked child, as a crash-safe save test
    // makes, has none of its parent's threads), so the count is asked of the system each time.
    const uint32_t limit = g_ThreadLimit.load(std::memory_order_relaxed);
    const uint32_t count = std::min(ProcessorCount(), kMaxParallelThreads);
    return limit > 0 ? std::min(count, limit) : count;
}

void SetParallelThreadLimit(uint32_t limit)
{
    g_ThreadLimit.store(limit, std::memory_order_relaxed);
}

void RunInParts(uint32_t count, const std::function<void(uint32_t index)>& part)
{
    if (count == 0 || !part)
        return;
    std::atomic<uint32_t> next{0};
    const uint32_t threads = t_InParts ? 1 : std::min(GetParallelThreadCount(), count);
    std::vector<std::thread> helpers;
    helpers.reserve(threads > 0 ? threads - 1 : 0);
    for (uint32_t i = 1; i < threads; ++i)
    {
        try
        {
            helpers.emplace_back([&next, count, &part] { TakeParts(next, count, part); });
        }
        catch (const std::system_error&)
        {
            break;
        }
    }
    TakeParts(next, count, part);
    for (std::thread& helper : helpers)
        helper.join();
}
} // namespace Tovra
