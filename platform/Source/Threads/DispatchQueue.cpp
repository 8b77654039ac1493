#include "platform/Source/Threads/DispatchQueue.h"

#include "platform/Source/Platform/Log.h"
#include "platform/Source/Threads/Clock.h"

#include <cstdlib>
#include <limits>
#include <memory>
#include <utility>

namespace Tovra
{
namespace
{
// Log lines print millisecond counts with %d.
int ClampToInt(uint64_t value)
{
    constexpr uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int>::max());
    return static_cast<int>(value < limit ? value : limit);
}

// The process-wide queue. Its creation lock is never destroyed, so the accessor stays usable from exit
// handlers and other threads after static destruction has begun.
CriticalSection& DispatchQueueCreationLock()
{
    static CriticalSection* const lock = new CriticalSection();
    return *lock;
}

std::shared_ptr<DispatchQueue> g_Queue;
// Cleared when the queue is created: after its release at exit no second queue may appear.
bool g_MayCreateQueue = true;

void ReleaseQueue()
{
    std::shared_ptr<DispatchQueue> queue;
    {
        ScopedLock lock(DispatchQueueCreationLock());
        queue = std::move(g_Queue);
    }
    // Destroyed outside the creation lock: remaining callables may hold objects whose destructors queue.
    queue.reset();
}

std::shared_ptr<DispatchQueue> GetQueue()
{
    ScopedLock lock(DispatchQueueCreationLock());
    if (!g_Queue && g_MayCreateQueue)
    {
        g_MayCreateQueue = false;
        g_Queue = std::make_shared<DispatchQueue>();
        std::atexit(&ReleaseQueue);
    }
    return g_Queue;
}
} // namespace

DispatchQueue::DispatchQueue(Clock clock) : m_Clock(std::move(clock))
{
    if (!m_Clock)
        m_Clock = &GetTickMs;
}

DispatchQueue::~DispatchQueue()
{
    std::list<SEvent> left;
    {
        ScopedLock lock(m_Lock);
        if (!m_Events.empty())
            TV_LOG_ERROR(0, "Dispatcher: There are non-dispatched events left!");
        left.swap(m_Events);
        m_Count.store(0, std::memory_order_release);
    }
    // The callables are destroyed without being called, outside the lock, in case their captures log or
    // take other locks on the way out.
    left.clear();
}

uint64_t DispatchQueue::Now()
{
    const uint32_t tick = m_Clock();
    if (m_HasTick && tick < m_LastTick)
    {
        // Only a drop by more than half the range is a wrap; a reading that merely lags another thread's
        // counts as no time passed.
        if (m_LastTick - tick < 0x80000000u)
            return m_Epoch + m_LastTick;
        m_Epoch += uint64_t{1} << 32;
    }
    m_LastTick = tick;
    m_HasTick = true;
    return m_Epoch + tick;
}

bool DispatchQueue::Add(DispatchCallable callable, uint32_t delay)
{
    if (!callable)
        return false;
    ScopedLock lock(m_Lock);
    const uint64_t now = Now();
    SEvent event;
    event.m_Callable = std::move(callable);
    event.m_DueTime = now + delay;
    event.m_QueuedTime = now;
    event.m_QueuedWhileSuspended = m_Suspended;
    m_Events.push_back(std::move(event));
    m_Count.store(m_Events.size(), std::memory_order_release);
    return true;
}

void DispatchQueue::DispatchDue()
{
    if (GetCount() == 0)
        return;

    std::list<SEvent> due;
    {
        ScopedLock lock(m_Lock);
        const uint64_t now = Now();
        for (auto it = m_Events.begin(); it != m_Events.end();)
        {
            auto next = std::next(it);
            if (it->m_DueTime <= now)
                due.splice(due.end(), m_Events, it);
            it = next;
        }
        m_Count.store(m_Events.size(), std::memory_order_release);
    }

    // Outside the lock, so a callable may queue another; that one waits for the next dispatch.
    for (SEvent& event : due)
        event.m_Callable();
}

void DispatchQueue::Suspend()
{
    ScopedLock lock(m_Lock);
    if (m_Suspended)
        return;
    m_Suspended = true;
    m_SuspendedTime = Now();
}

void DispatchQueue::Resume()
{
    ScopedLock lock(m_Lock);
    if (!m_Suspended)
        return;
    const uint64_t duration = Now() - m_SuspendedTime;
    for (SEvent& event : m_Events)
    {
        uint64_t delay = duration;
        if (event.m_QueuedWhileSuspended)
        {
            // Queued during the suspension: only the part of it that came after queuing counts.
            const uint64_t before = event.m_QueuedTime - m_SuspendedTime;
            delay = before < duration ? duration - before : duration;
            event.m_QueuedWhileSuspended = false;
            TV_LOG_DEBUG(0, "Dispatcher: Event delayed %d ms, reduced by %d ms", ClampToInt(delay),
                         ClampToInt(before));
        }
        else
        {
            TV_LOG_DEBUG(0, "Dispatcher: Event delayed %d ms", ClampToInt(delay));
        }
        event.m_DueTime += delay;
    }
    m_Suspended = false;
}

bool DispatchQueue::IsSuspended() const
{
    ScopedLock lock(m_Lock);
    return m_Suspended;
}

bool DispatchAfter(DispatchCallable callable, uint32_t delay)
{
    if (!callable)
        return false;
    const std::shared_ptr<DispatchQueue> queue = GetQueue();
    return queue && queue->Add(std::move(callable), delay);
}

void DispatchDueEvents()
{
    if (const std::shared_ptr<DispatchQueue> queue = GetQueue())
        queue->DispatchDue();
}

void SuspendDispatchQueue()
{
    if (const std::shared_ptr<DispatchQueue> queue = GetQueue())
        queue->Suspend();
}

void ResumeDispatchQueue()
{
    if (const std::shared_ptr<DispatchQueue> queue = GetQueue())
        queue->Resume();
}
} // namespace Tovra
