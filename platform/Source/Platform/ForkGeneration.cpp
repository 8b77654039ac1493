#include "platform/Source/Platform/ForkGeneration.h"

#include <pthread.h>

#include <atomic>

namespace Tovra
{
namespace
{
std::atomic<uint32_t> g_ForkGeneration{0};

void CountForkInChild()
{
    g_ForkGeneration.fetch_add(1, std::memory_order_relaxed);
}

// Registered before main, so no fork goes uncounted however early it comes.
[[maybe_unused]] const bool g_CountsForks = pthread_atfork(nullptr, nullptr, &CountForkInChild) == 0;
} // namespace

uint32_t GetForkGeneration()
{
    return g_ForkGeneration.load(std::memory_order_relaxed);
}
} // namespace Tovra
