#include "platform/Source/Threads/RecursiveLock.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#if TOVRA_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace Tovra
{
namespace
{
// Its address tells the threads apart; the initial-exec model reaches it without a call.
[[gnu::tls_model("initial-exec")]] thread_local char t_LockThreadTag = 0;

// The sanitizer is told of the outermost hold only: a hold taken again by its holder neither waits nor
// orders anything.
#if TOVRA_THREAD_SANITIZER
void TellPreLock(void* lock)
{
    __tsan_mutex_pre_lock(lock, 0);
}
void TellPostLock(void* lock)
{
    __tsan_mutex_post_lock(lock, 0, 0);
}
void TellPreUnlock(void* lock)
{
    __tsan_mutex_pre_unlock(lock, 0);
}
void TellPostUnlock(void* lock)
{
    __tsan_mutex_post_unlock(lock, 0);
}
#else
void TellPreLock(void*) {}
void TellPostLock(void*) {}
void TellPreUnlock(void*) {}
void TellPostUnlock(void*) {}
#endif

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free,
              "the state word is slept on as a futex");

void SleepWhileMarked(std::atomic<uint32_t>& state)
{
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&state), FUTEX_WAIT_PRIVATE, 2u, nullptr, nullptr, 0);
}

void WakeOneSleeper(std::atomic<uint32_t>& state)
{
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&state), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}
} // namespace

#if TOVRA_THREAD_SANITIZER
CRecursiveLock::~CRecursiveLock()
{
    __tsan_mutex_destroy(this, 0);
}
#endif

[[gnu::hot]] void CRecursiveLock::lock()
{
    const uintptr_t self = reinterpret_cast<uintptr_t>(&t_LockThreadTag);
    if (m_Owner.load(std::memory_order_relaxed) == self)
    {
        ++m_Depth;
        return;
    }
    TellPreLock(this);
    uint32_t expected = 0;
    if (!m_State.compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed))
    {
        Wait();
    }
    m_Owner.store(self, std::memory_order_relaxed);
    m_Depth = 1;
    TellPostLock(this);
}

[[gnu::hot]] void CRecursiveLock::unlock()
{
    if (--m_Depth != 0)
    {
        return;
    }
    TellPreUnlock(this);
    m_Owner.store(0, std::memory_order_relaxed);
    if (m_State.exchange(0, std::memory_order_release) == 2)
    {
        WakeOneSleeper(m_State);
    }
    TellPostUnlock(this);
}

void CRecursiveLock::Wait()
{
    // Marked as waited on before sleeping, so the holder's unlock wakes a sleeper; a thread woken takes the
    // lock marked the same way, since others may still sleep. It sleeps in the kernel at once, as the system's
    // mutex does: the library's atomic wait spun and yielded first and came back at any change of the word,
    // so that a waiter on a holder that leaves and takes the lock again, object after object of a load, kept
    // polling and nearly always found it held; sharing a core with the holder, it waited seconds.
    while (m_State.exchange(2, std::memory_order_acquire) != 0)
    {
        SleepWhileMarked(m_State);
    }
}
} // namespace Tovra
