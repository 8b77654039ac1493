#pragma once
// A task runs one function on a thread of its own and then, optionally, a completion function on the same
// thread. It runs at most once; the main thread polls IsRunning or blocks in Wait. Cancellation is
// cooperative: the task function reads IsCancelRequested itself. The threads are kept between runs: a run
// has its thread to itself from start to end, and the next task started afterwards may run on it.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/Source/Threads/CriticalSection.h"
#include "platform/Source/Threads/Thread.h"

namespace Tovra
{
class IAsyncTask;
class AsyncTaskThreads;

// The task function and the completion function both receive the task itself.
using AsyncTaskFunction = std::function<void(const std::shared_ptr<IAsyncTask>&)>;

class IAsyncTask
{
public:
    virtual ~IAsyncTask() = default;

    // The four setters are ignored once the task has been started.
    virtual void SetTask(AsyncTaskFunction function) = 0;
    virtual void SetCompletion(AsyncTaskFunction function) = 0;
    virtual void SetCancellable(bool cancellable) = 0;
    virtual void SetTag(uint32_t tag) = 0;
    // Starts the task on a thread of its own; false (and not started) when no thread can be had.
    virtual bool RunAsync(uint32_t tag) = 0;
    // Asks a started, cancellable task to stop.
    virtual void Cancel() = 0;
    // True while the task function executes; the completion function runs after this turns false.
    virtual bool IsRunning() = 0;
    // Blocks until a started task has finished: its completion function has returned and its thread holds
    // nothing of it. Returns at once for a task that was never started, and on the task's own thread.
    virtual void Wait() = 0;
    virtual bool IsCancellable() = 0;
    virtual bool IsCancelRequested() = 0;
    virtual uint32_t GetTag() = 0;
};

// A new task, all flags false, tag 0, no functions.
std::shared_ptr<IAsyncTask> CreateAsyncTask();

// When on, a background job has finished when the call that started it returns: a task or an I/O manager job
// still runs on its own thread, the project's load runs in the call itself. The headless driver turns it on
// so that the frame at which a load or save completes, and the order of the log lines, follow from its inputs
// alone.
void SetBackgroundJobsFinishWhereStarted(bool finish);
bool BackgroundJobsFinishWhereStarted();

class AsyncTask final : public IAsyncTask
{
    struct SPassKey
    {
    };

public:
    // The thread's stack: large enough for loading code that recurses through scene files.
    static constexpr uint32_t StackSize = 1024 * 1024;

    // Only CreateAsyncTask makes tasks: the running thread keeps the task alive through its shared owner.
    explicit AsyncTask(SPassKey);
    ~AsyncTask() override;
    AsyncTask(const AsyncTask&) = delete;
    AsyncTask& operator=(const AsyncTask&) = delete;

    void SetTask(AsyncTaskFunction function) override;
    void SetCompletion(AsyncTaskFunction function) override;
    void SetCancellable(bool cancellable) override;
    void SetTag(uint32_t tag) override;
    bool RunAsync(uint32_t tag) override;
    void Cancel() override;
    bool IsRunning() override;
    void Wait() override;
    bool IsCancellable() override;
    bool IsCancelRequested() override;
    uint32_t GetTag() override;

private:
    friend std::shared_ptr<IAsyncTask> CreateAsyncTask();
    friend class AsyncTaskThreads;

    // Told by the run's thread once it holds nothing of the task; shared, so that the telling may come
    // after the thread let go of what may have been the task's last owner.
    struct SFinish
    {
        std::mutex m_Lock;
        std::condition_variable m_Done;
        bool m_Finished = false;

        void Set();
        void Wait();
    };

    // The run itself, on the thread the facility gives it: the task function, then the completion. Returns
    // the finish to tell once the caller has let go of the task.
    std::shared_ptr<SFinish> Execute(const std::shared_ptr<IAsyncTask>& self);
    bool IsOwnThread();

    std::weak_ptr<IAsyncTask> m_Self;
    std::shared_ptr<SFinish> m_Finish = std::make_shared<SFinish>();
    AsyncTaskFunction m_Task;
    AsyncTaskFunction m_Completion;
    bool m_Cancellable = false;
    bool m_CancelRequested = false;
    bool m_Busy = false;
    CriticalSection m_Lock;
    bool m_Started = false;
    uint32_t m_Tag = 0;
    // The thread of the run, once it has begun: a wait there returns at once.
    uint32_t m_RunThread = 0;
};
} // namespace Tovra
