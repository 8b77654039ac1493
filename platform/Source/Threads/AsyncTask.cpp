#include "platform/Source/Threads/AsyncTask.h"

#include "platform/Source/Platform/ForkGeneration.h"
#include "platform/Source/Platform/Log.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <utility>
#include <vector>

namespace Tovra
{
namespace
{
std::atomic<bool> g_BackgroundJobsFinishWhereStarted{false};
} // namespace

void SetBackgroundJobsFinishWhereStarted(bool finish)
{
    g_BackgroundJobsFinishWhereStarted.store(finish, std::memory_order_relaxed);
}

bool BackgroundJobsFinishWhereStarted()
{
    return g_BackgroundJobsFinishWhereStarted.load(std::memory_order_relaxed);
}

// The threads tasks run on, kept between runs: starting a thread and waiting for it to run cost a caller
// 0.15 to 0.75 ms, where handing a run to a parked thread is a lock and a wake-up. A thread that finds no
// run for a while ends, and no more than a few are kept idle, so a burst of tasks leaves no crowd behind.
// The threads are never taken apart (they wait idle until the process ends, and an exit must not join
// them); a forked child, which has none of its parent's threads, starts a set of its own.
class AsyncTaskThreads
{
public:
    static AsyncTaskThreads& Get();

    // Runs the task on a parked thread, or on a new one; false when neither can be had.
    bool Run(std::shared_ptr<AsyncTask> task);

private:
    static constexpr size_t kKeptIdle = 4;
    static constexpr std::chrono::seconds kIdleLife{30};

    struct SThread
    {
        AsyncTaskThreads* m_Owner = nullptr;
        Thread m_Thread;
        std::condition_variable m_Wake;
        // The next run, handed over under the owner's lock.
        std::shared_ptr<AsyncTask> m_Task;
    };

    AsyncTaskThreads(uint32_t forkGeneration, AsyncTaskThreads* parent)
        : m_ForkGeneration(forkGeneration), m_Parent(parent)
    {
        m_Idle.reserve(kKeptIdle);
    }

    static uint32_t Body(void* argument, Thread* thread);
    // Puts the thread among the idle ones, unless enough are kept; true when it was.
    bool Park(SThread* thread);

    const uint32_t m_ForkGeneration;
    // The set this process was forked with: its threads are not here, but what they held stays reachable
    // (a leak checker would otherwise count it lost). Only held, never read.
    [[maybe_unused]] AsyncTaskThreads* const m_Parent;
    std::mutex m_Lock;
    // The last parked first: its stack and caches are the warmest.
    std::vector<SThread*> m_Idle;
};

namespace
{
std::atomic<AsyncTaskThreads*> g_TaskThreads{nullptr};
} // namespace

AsyncTaskThreads& AsyncTaskThreads::Get()
{
    const uint32_t generation = GetForkGeneration();
    AsyncTaskThreads* current = g_TaskThreads.load(std::memory_order_acquire);
    while (current == nullptr || current->m_ForkGeneration != generation)
    {
        auto* fresh = new AsyncTaskThreads(generation, current);
        if (g_TaskThreads.compare_exchange_strong(current, fresh, std::memory_order_acq_rel))
            return *fresh;
        delete fresh;
    }
    return *current;
}

bool AsyncTaskThreads::Run(std::shared_ptr<AsyncTask> task)
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (!m_Idle.empty())
        {
            SThread* const thread = m_Idle.back();
            m_Idle.pop_back();
            thread->m_Task = std::move(task);
            // Under the lock: once the thread sees its run it may finish it and end before a wake sent
            // afterwards would reach it.
            thread->m_Wake.notify_one();
            return true;
        }
    }
    auto* thread = new SThread;
    thread->m_Owner = this;
    thread->m_Task = std::move(task);
    if (!thread->m_Thread.Start(&AsyncTaskThreads::Body, AsyncTask::StackSize, thread))
    {
        delete thread;
        return false;
    }
    return true;
}

bool AsyncTaskThreads::Park(SThread* thread)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Idle.size() >= kKeptIdle)
        return false;
    m_Idle.push_back(thread);
    return true;
}

uint32_t AsyncTaskThreads::Body(void* argument, Thread*)
{
    auto* const thread = static_cast<SThread*>(argument);
    AsyncTaskThreads& owner = *thread->m_Owner;
    for (;;)
    {
        std::shared_ptr<AsyncTask> task;
        {
            std::lock_guard<std::mutex> lock(owner.m_Lock);
            task = std::move(thread->m_Task);
        }
        const std::shared_ptr<AsyncTask::SFinish> finish = task->Execute(task);
        // Parked before the finish is told, so that a task its waiter starts next finds this thread.
        const bool parked = owner.Park(thread);
        // Possibly the last owner: the task's own members are not touched after this.
        task.reset();
        finish->Set();
        if (!parked)
            break;

        std::unique_lock<std::mutex> lock(owner.m_Lock);
        if (!thread->m_Wake.wait_for(lock, kIdleLife, [thread] { return thread->m_Task != nullptr; }))
        {
            owner.m_Idle.erase(std::find(owner.m_Idle.begin(), owner.m_Idle.end(), thread));
            break;
        }
    }
    // Its record goes with it; the thread, no longer joinable, ends by itself.
    delete thread;
    return 0;
}

void AsyncTask::SFinish::Set()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Finished = true;
    m_Done.notify_all();
}

void AsyncTask::SFinish::Wait()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    m_Done.wait(lock, [this] { return m_Finished; });
}

std::shared_ptr<IAsyncTask> CreateAsyncTask()
{
    auto task = std::make_shared<AsyncTask>(AsyncTask::SPassKey());
    task->m_Self = task;
    return task;
}

AsyncTask::AsyncTask(SPassKey)
{
}

AsyncTask::~AsyncTask() = default;

void AsyncTask::SetTask(AsyncTaskFunction function)
{
    ScopedLock lock(m_Lock);
    if (!m_Started)
        m_Task = std::move(function);
}

void AsyncTask::SetCompletion(AsyncTaskFunction function)
{
    ScopedLock lock(m_Lock);
    if (!m_Started)
        m_Completion = std::move(function);
}

void AsyncTask::SetCancellable(bool cancellable)
{
    ScopedLock lock(m_Lock);
    if (!m_Started)
        m_Cancellable = cancellable;
}

void AsyncTask::SetTag(uint32_t tag)
{
    ScopedLock lock(m_Lock);
    if (!m_Started)
        m_Tag = tag;
}

bool AsyncTask::RunAsync(uint32_t tag)
{
    std::shared_ptr<AsyncTask> self;
    {
        ScopedLock lock(m_Lock);
        if (m_Started)
        {
            TV_LOG_ERROR(0, "Failed to run async task. Task is already running.");
            return false;
        }
        if (!m_Task)
            return false;
        self = std::static_pointer_cast<AsyncTask>(m_Self.lock());
        // Running from here on, so that a caller polling right after the start sees it running even
        // before the thread has woken.
        m_Started = true;
        m_Busy = true;
        m_Tag = tag;
    }

    if (!AsyncTaskThreads::Get().Run(std::move(self)))
    {
        ScopedLock lock(m_Lock);
        m_Started = false;
        m_Busy = false;
        m_Tag = 0;
        return false;
    }
    if (BackgroundJobsFinishWhereStarted())
        Wait();
    return true;
}

std::shared_ptr<AsyncTask::SFinish> AsyncTask::Execute(const std::shared_ptr<IAsyncTask>& self)
{
    AsyncTaskFunction function;
    AsyncTaskFunction completion;
    {
        ScopedLock lock(m_Lock);
        function = std::move(m_Task);
        completion = std::move(m_Completion);
        m_Task = nullptr;
        m_Completion = nullptr;
        m_RunThread = GetCurrentThreadId();
    }

    function(self);

    {
        ScopedLock lock(m_Lock);
        m_Busy = false;
    }
    if (completion)
        completion(self);

    // The functions may own the last references to what they worked on: let them go before announcing
    // the finish, so that a waiter finds their effects complete.
    function = nullptr;
    completion = nullptr;
    return m_Finish;
}

bool AsyncTask::IsOwnThread()
{
    ScopedLock lock(m_Lock);
    return m_RunThread == GetCurrentThreadId();
}

void AsyncTask::Cancel()
{
    ScopedLock lock(m_Lock);
    if (m_Started && m_Cancellable)
        m_CancelRequested = true;
}

bool AsyncTask::IsRunning()
{
    ScopedLock lock(m_Lock);
    return m_Busy;
}

void AsyncTask::Wait()
{
    {
        ScopedLock lock(m_Lock);
        if (!m_Started)
            return;
    }
    // The completion function may wait on its own task; blocking there would never end.
    if (IsOwnThread())
        return;
    m_Finish->Wait();
}

bool AsyncTask::IsCancellable()
{
    ScopedLock lock(m_Lock);
    return m_Cancellable;
}

bool AsyncTask::IsCancelRequested()
{
    ScopedLock lock(m_Lock);
    return m_CancelRequested;
}

uint32_t AsyncTask::GetTag()
{
    ScopedLock lock(m_Lock);
    return m_Tag;
}
} // namespace Tovra
