#include "platform/Source/Threads/ParallelParts.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sched.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Tovra
{
namespace
{
std::atomic<uint32_t> g_ThreadLimit{0};
std::atomic<uint32_t> g_ProcessorCount{0};
// Set while a thread runs parts: parts of parts stay on it rather than waiting for threads busy with their
// parents.
thread_local bool t_InParts = false;
// The cap of the innermost CParallelThreadCap the thread holds; 0 when it holds none.
thread_local uint32_t t_ThreadCap = 0;

uint32_t ProcessorCount()
{
    if (const uint32_t given = g_ProcessorCount.load(std::memory_order_relaxed))
        return given;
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

// Helper threads kept between calls (a save runs several calls, and starting threads for each cost more
// than some of the parts). One call at a time has them; a call that finds them taken, or a forked child,
// which has none of its parent's threads, runs its parts on its own thread. The pool is never destroyed:
// its threads wait idle until the process ends, and a child's exit must not join threads it does not have.
class CPartsPool
{
public:
    static CPartsPool& Get()
    {
        static CPartsPool* const s_Pool = new CPartsPool;
        return *s_Pool;
    }

    void Run(uint32_t count, uint32_t threads, const std::function<void(uint32_t)>& part)
    {
        std::atomic<uint32_t> next{0};
        std::unique_lock<std::mutex> call(m_CallLock, std::try_to_lock);
        if (!call.owns_lock() || ::getpid() != m_Owner)
        {
            TakeParts(next, count, part);
            return;
        }
        uint32_t seats = 0;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            AddWorkers(threads - 1);
            m_Part = &part;
            m_Count = count;
            m_Next = &next;
            m_Seats = std::min<uint32_t>(threads - 1, static_cast<uint32_t>(m_Workers.size()));
            seats = m_Seats;
            ++m_Generation;
        }
        // As many helpers are woken as the call has seats, not the whole pool: a call of two parts after
        // one of many (a movie's frames after a save) would wake every idle helper, each a wake-up for the
        // caller, only for all but one to go back to sleep. A helper awake already sees the generation
        // without being woken; one woken for a seat another took sleeps again.
        for (uint32_t seat = 0; seat < seats; ++seat)
            m_Wake.notify_one();
        TakeParts(next, count, part);
        std::unique_lock<std::mutex> lock(m_Lock);
        // No helper joins from here on; those that did are waited for.
        m_Seats = 0;
        m_Done.wait(lock, [this] { return m_Busy == 0; });
        m_Part = nullptr;
        m_Next = nullptr;
    }

private:
    CPartsPool() : m_Owner(::getpid()) {}

    // Called under m_Lock, before the call's generation is counted: a thread started here takes part in it.
    void AddWorkers(uint32_t wanted)
    {
        const uint64_t generation = m_Generation;
        while (m_Workers.size() < wanted)
        {
            try
            {
                m_Workers.emplace_back([this, generation] { Work(generation); });
            }
            catch (const std::system_error&)
            {
                return;
            }
        }
    }

    void Work(uint64_t seen)
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        for (;;)
        {
            m_Wake.wait(lock, [&] { return m_Generation != seen; });
            seen = m_Generation;
            if (m_Seats == 0)
                continue;
            --m_Seats;
            ++m_Busy;
            const std::function<void(uint32_t)>& part = *m_Part;
            std::atomic<uint32_t>& next = *m_Next;
            const uint32_t count = m_Count;
            lock.unlock();
            TakeParts(next, count, part);
            lock.lock();
            if (--m_Busy == 0)
                m_Done.notify_all();
        }
    }

    const pid_t m_Owner;
    std::mutex m_CallLock;
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::condition_variable m_Done;
    std::vector<std::thread> m_Workers;
    const std::function<void(uint32_t)>* m_Part = nullptr;
    std::atomic<uint32_t>* m_Next = nullptr;
    uint32_t m_Count = 0;
    uint32_t m_Seats = 0;
    uint32_t m_Busy = 0;
    uint64_t m_Generation = 0;
};
} // namespace

uint32_t GetParallelThreadCount()
{
    const uint32_t limit = g_ThreadLimit.load(std::memory_order_relaxed);
    const uint32_t count = std::min(ProcessorCount(), kMaxParallelThreads);
    const uint32_t limited = limit > 0 ? std::min(count, limit) : count;
    return t_ThreadCap > 0 ? std::min(limited, t_ThreadCap) : limited;
}

CParallelThreadCap::CParallelThreadCap(uint32_t threads) : m_Previous(t_ThreadCap)
{
    if (threads > 0 && (t_ThreadCap == 0 || threads < t_ThreadCap))
        t_ThreadCap = threads;
}

CParallelThreadCap::~CParallelThreadCap()
{
    t_ThreadCap = m_Previous;
}

void SetParallelThreadLimit(uint32_t limit)
{
    g_ThreadLimit.store(limit, std::memory_order_relaxed);
}

void SetParallelProcessorCount(uint32_t count)
{
    g_ProcessorCount.store(count, std::memory_order_relaxed);
}

void RunInParts(uint32_t count, const std::function<void(uint32_t index)>& part)
{
    if (count == 0 || !part)
        return;
    const uint32_t threads = t_InParts ? 1 : std::min(GetParallelThreadCount(), count);
    if (threads <= 1)
    {
        std::atomic<uint32_t> next{0};
        TakeParts(next, count, part);
        return;
    }
    CPartsPool::Get().Run(count, threads, part);
}
} // namespace Tovra
