#include "platform/Source/Threads/AsyncTask.h"

#include "platform/Source/Platform/Log.h"

#include <atomic>
#include <utility>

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

std::shared_ptr<IAsyncTask> CreateAsyncTask()
{
    auto task = std::make_shared<AsyncTask>(AsyncTask::SPassKey());
    task->m_Self = task;
    return task;
}

AsyncTask::AsyncTask(SPassKey)
{
}

AsyncTask::~AsyncTask()
{
    // The last owner is either the task's own thread at the end of its body (the thread then ends by
    // itself) or another thread after the body let go, when only the body's return is left: joining
    // there is short and leaves no thread behind.
    std::lock_guard<std::mutex> join(m_JoinLock);
    if (m_Thread.IsStarted() && !IsOwnThread())
        m_Thread.Join();
}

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
    {
        ScopedLock lock(m_Lock);
        if (m_Started)
        {
            TV_LOG_ERROR(0, "Failed to run async task. Task is already running.");
            return false;
        }
        if (!m_Task)
            return false;
    }

    if (!m_StartEvent.Create(true, false))
    {
        TV_LOG_ERROR(0, "Failed to run async task. Start event creation failed.");
        return false;
    }
    if (!m_FinishEvent.Create(true, false))
    {
        TV_LOG_ERROR(0, "Failed to run async task. Finish event creation failed.");
        m_StartEvent.Close();
        return false;
    }
    m_StartEvent.Reset();
    m_FinishEvent.Reset();
    {
        ScopedLock lock(m_Lock);
        m_Started = true;
        m_Tag = tag;
        m_RunningSelf = m_Self.lock();
    }

    if (!m_Thread.Start(&AsyncTask::Body, StackSize, this))
    {
        ScopedLock lock(m_Lock);
        m_Started = false;
        m_Tag = 0;
        m_RunningSelf.reset();
        m_StartEvent.Close();
        m_FinishEvent.Close();
        return false;
    }

    m_StartEvent.Wait();

    {
        ScopedLock lock(m_Lock);
        if (!m_Cancellable)
            m_Completion = nullptr;
    }
    if (BackgroundJobsFinishWhereStarted())
        Wait();
    return true;
}

uint32_t AsyncTask::Body(void* argument, Thread*)
{
    auto* task = static_cast<AsyncTask*>(argument);

    std::shared_ptr<IAsyncTask> self;
    AsyncTaskFunction function;
    AsyncTaskFunction completion;
    {
        ScopedLock lock(task->m_Lock);
        self = std::move(task->m_RunningSelf);
        function = std::move(task->m_Task);
        completion = std::move(task->m_Completion);
        task->m_Task = nullptr;
        task->m_Completion = nullptr;
        task->m_Busy = true;
    }
    task->m_StartEvent.Set();

    function(self);

    {
        ScopedLock lock(task->m_Lock);
        task->m_Busy = false;
    }
    if (completion)
        completion(self);

    // The functions may own the last references to what they worked on: let them go before announcing
    // the finish, so that a waiter finds their effects complete.
    function = nullptr;
    completion = nullptr;
    task->m_FinishEvent.Set();
    // Possibly the last owner: nothing may touch the task after this.
    self.reset();
    return 0;
}

bool AsyncTask::IsOwnThread()
{
    return m_Thread.IsStarted() && m_Thread.GetId() == GetCurrentThreadId();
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
    m_FinishEvent.Wait();
    std::lock_guard<std::mutex> join(m_JoinLock);
    m_Thread.Join();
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
