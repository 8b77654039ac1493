#include "core/Source/RTTI/RecursiveLock.h"

namespace Tovra
{
namespace
{
// Its address tells the threads apart; the initial-exec model reaches it without a call.
[[gnu::tls_model("initial-exec")]] thread_local char t_LockThreadTag = 0;
} // namespace

[[gnu::hot]] void CRecursiveLock::lock()
{
    const uintptr_t self = reinterpret_cast<uintptr_t>(&t_LockThreadTag);
    if (m_Owner.load(std::memory_order_relaxed) == self)
    {
        ++m_Depth;
        return;
    }
    uint32_t expected = 0;
    if (!m_State.compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed))
    {
        Wait();
    }
    m_Owner.store(self, std::memory_order_relaxed);
    m_Depth = 1;
}

[[gnu::hot]] void CRecursiveLock::unlock()
{
    if (--m_Depth != 0)
    {
        return;
    }
    m_Owner.store(0, std::memory_order_relaxed);
    if (m_State.exchange(0, std::memory_order_release) == 2)
    {
        m_State.notify_one();
    }
}

void CRecursiveLock::Wait()
{
    // Marked as waited on before sleeping, so the holder's unlock wakes a sleeper; a thread woken takes the
    // lock marked the same way, since others may still sleep.
    while (m_State.exchange(2, std::memory_order_acquire) != 0)
    {
        m_State.wait(2, std::memory_order_relaxed);
    }
}
} // namespace Tovra
