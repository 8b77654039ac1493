#include "platform/Source/Threads/Event.h"

#include <cerrno>
#include <climits>
#include <ctime>

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Tovra
{
namespace
{
// Sleeps while the word still holds expected, until woken or the absolute monotonic deadline (none: no
// limit). False once the deadline has passed.
bool SleepOnWord(std::atomic<uint32_t>& word, uint32_t expected, const timespec* deadline)
{
    const long result = syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_BITSET_PRIVATE,
                                expected, deadline, nullptr, FUTEX_BITSET_MATCH_ANY);
    return result == 0 || errno != ETIMEDOUT;
}

void WakeOnWord(std::atomic<uint32_t>& word, int count)
{
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0);
}
} // namespace

Event::~Event() = default;

bool Event::Create(bool manualReset, bool initialState)
{
    m_ManualReset = manualReset;
    // The count of sleeping threads stays as it is.
    if (initialState)
        m_Word.fetch_or(kSignalled, std::memory_order_acq_rel);
    else
        m_Word.fetch_and(~kSignalled, std::memory_order_acq_rel);
    m_Created = true;
    return m_Created;
}

void Event::Set()
{
    if (!m_Created)
        return;
    // Read before signalling: a waiter may take the signal and destroy the event before the wake, which
    // then names a word no one sleeps on (the kernel answers it without touching the memory).
    const int wakes = m_ManualReset ? INT_MAX : 1;
    const uint32_t before = m_Word.fetch_or(kSignalled, std::memory_order_acq_rel);
    if ((before & kSignalled) == 0 && before >= kOneWaiter)
        WakeOnWord(m_Word, wakes);
}

void Event::Reset()
{
    if (!m_Created)
        return;
    m_Word.fetch_and(~kSignalled, std::memory_order_acq_rel);
}

int32_t Event::Wait()
{
    return WaitUntil(nullptr);
}

int32_t Event::WaitFor(uint32_t milliseconds)
{
    if (!m_Created)
        return WaitTimeout;
    if (milliseconds == 0)
        return TakeSignal() ? WaitSignalled : WaitTimeout;
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += static_cast<time_t>(milliseconds / 1000);
    deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L)
    {
        ++deadline.tv_sec;
        deadline.tv_nsec -= 1000000000L;
    }
    return WaitUntil(&deadline);
}

bool Event::TakeSignal(uint32_t& word)
{
    while (word & kSignalled)
    {
        if (m_ManualReset)
            return true;
        if (m_Word.compare_exchange_weak(word, word & ~kSignalled, std::memory_order_acquire,
                                         std::memory_order_acquire))
            return true;
    }
    return false;
}

bool Event::TakeSignal()
{
    uint32_t word = m_Word.load(std::memory_order_acquire);
    return TakeSignal(word);
}

int32_t Event::WaitUntil(const timespec* deadline)
{
    if (!m_Created)
        return WaitTimeout;
    uint32_t word = m_Word.load(std::memory_order_acquire);
    for (;;)
    {
        if (TakeSignal(word))
            return WaitSignalled;
        // Counted before sleeping, in the same word, so that a Set between the count and the sleep either
        // changes the word (the sleep returns at once) or sees the count and wakes.
        if (!m_Word.compare_exchange_weak(word, word + kOneWaiter, std::memory_order_acquire,
                                          std::memory_order_acquire))
            continue;
        const bool inTime = SleepOnWord(m_Word, word + kOneWaiter, deadline);
        word = m_Word.fetch_sub(kOneWaiter, std::memory_order_acq_rel) - kOneWaiter;
        if (!inTime && (word & kSignalled) == 0)
            return WaitTimeout;
    }
}

void Event::Close()
{
    m_Word.fetch_and(~kSignalled, std::memory_order_acq_rel);
    m_Created = false;
}
} // namespace Tovra
