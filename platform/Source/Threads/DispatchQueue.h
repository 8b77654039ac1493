#pragma once
// Runs callables on the main thread after a delay. Any thread queues; the host's loop drains the due ones
// after every tick. While the application is out of focus the queue is suspended, and the time spent
// suspended is added to every pending delay on resuming, so delays count application time.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>

#include "platform/Source/Threads/CriticalSection.h"

namespace Tovra
{
using DispatchCallable = std::function<void()>;

// Queues the callable to run at the first dispatch at least delay milliseconds from now (0: the next
// dispatch). False, and nothing queued, when the callable is empty or the queue is gone (process exit).
bool DispatchAfter(DispatchCallable callable, uint32_t delay);
// Runs every callable whose time has come, in the order they were queued (main thread).
void DispatchDueEvents();
// Starts a suspension (the window lost focus); a second call during a suspension changes nothing.
void SuspendDispatchQueue();
// Ends a suspension and pushes every pending callable later by the time spent suspended.
void ResumeDispatchQueue();

// The queue behind the functions above. Its own instances, with a clock of their choosing, serve tests.
class DispatchQueue
{
public:
    // Returns milliseconds on a 32-bit clock that wraps; GetTickMs when none is given.
    using Clock = std::function<uint32_t()>;

    explicit DispatchQueue(Clock clock = Clock());
    ~DispatchQueue();
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    bool Add(DispatchCallable callable, uint32_t delay);
    void DispatchDue();
    void Suspend();
    void Resume();

    size_t GetCount() const { return m_Count.load(std::memory_order_acquire); }
    bool IsSuspended() const;

private:
    struct SEvent
    {
        DispatchCallable m_Callable;
        uint64_t m_DueTime = 0;
        uint64_t m_QueuedTime = 0;
        bool m_QueuedWhileSuspended = false;
    };

    // The clock widened to 64 bits, counting its wraps, so due times keep their order across a wrap.
    // Called under the lock.
    uint64_t Now();

    std::list<SEvent> m_Events;
    std::atomic<size_t> m_Count{0};
    uint64_t m_SuspendedTime = 0;
    bool m_Suspended = false;
    mutable CriticalSection m_Lock;

    Clock m_Clock;
    uint32_t m_LastTick = 0;
    uint64_t m_Epoch = 0;
    bool m_HasTick = false;
};
} // namespace Tovra
