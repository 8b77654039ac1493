/*
 * Exercises the task objects handed out by CreateAsyncTask through their whole life: set up with
 * the setters, started once with RunAsync, joined with Wait. The lambdas capture test locals by
 * reference, so a test has to outlast its task's work, mostly by calling Wait before it reads
 * results. Where timing matters, a gate holds the task function back or a condition is polled. The
 * tests at the end look at the threads beneath the tasks: their reuse between runs, after a fork
 * and while the process exits.
 */
#include "platform/Source/Threads/AsyncTask.h"

#include "platform/Source/Threads/Thread.h"
#include "tests/async/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace Tovra;

namespace
{
// Polls a condition for up to ten seconds; true once it holds.
template <typename Condition>
bool Eventually(Condition condition)
{
    // 2000 rounds of 5 ms make the ten seconds. The condition is tested before the first sleep, so
    // one that already holds costs no delay.
    for (int i = 0; i < 2000; ++i)
    {
        if (condition())
            return true;
        Sleep(5);
    }
    // Checks once more, so a condition that turned true during the last sleep still counts.
    return condition();
}

// A gate the task function waits behind, so the test decides when it returns.
struct SGate
{
    // Opens once: a second set_value on the same promise throws.
    std::promise<void> m_Open;
    // Must stay declared after m_Open, because its initializer takes the future from that promise.
    // Waiting on it after the gate has opened returns at once, so it does not matter which side
    // arrives first.
    std::shared_future<void> m_Opened = m_Open.get_future().share();
};
} // namespace

TEST(AsyncTask, NewTaskHasNoFlagsNoTagAndDoesNotRun)
{
    const std::shared_ptr<IAsyncTask> task = CreateAsyncTask();
    ASSERT_TRUE(task);
    EXPECT_FALSE(task->IsRunning());
    EXPECT_FALSE(task->IsCancellable());
    EXPECT_FALSE(task->IsCancelRequested());
    EXPECT_EQ(task->GetTag(), 0u);
    task->Wait(); // never started: returns at once
}

TEST(AsyncTask, RunWithoutTaskFunctionFailsSilently)
{
    const std::shared_ptr<IAsyncTask> task = CreateAsyncTask();
    Tovra::Test::CLogCapture capture;
    // The argument of RunAsync becomes the tag of a started task. This run is refused, so the 5
    // must not stick, and the tag is still 0 below.
    EXPECT_FALSE(task->RunAsync(5));
    EXPECT_EQ(capture.Take().find("Failed to run async task"), std::string::npos);
    EXPECT_EQ(task->GetTag(), 0u);

    // Not started, so it can still be given a function and run.
    std::atomic<bool> ran{false};
    task->SetTask([&ran](const std::shared_ptr<IAsyncTask>&) { ran = true; });
    ASSERT_TRUE(task->RunAsync(5));
    task->Wait();
    EXPECT_TRUE(ran);
}

TEST(AsyncTask, IsRunningFromStartUntilTheTaskFunctionReturns)
{
    const std::shared_ptr<IAsyncTask> task = CreateAsyncTask();
    SGate gate;
    // Zero stands for "the function has not run", which the check against 0 at the end relies on.
    std::atomic<uint32_t> taskThread{0};
    // A plain pointer written on the task's thread, so it may be read here only after Wait.
    std::shared_ptr<IAsyncTask> argument;
    task->SetTask(
        [&](const std::shared_ptr<IAsyncTask>& self)
        {
            argument = self;
            taskThread = GetCurrentThreadId();
            gate.m_Opened.wait();
        });
    ASSERT_TRUE(task->RunAsync(7));
    // The gate is still shut, so the function cannot have returned. The flag must be set as soon
    // as RunAsync is back, even if the new thread has not reached the function yet.
    EXPECT_TRUE(task->IsRunning());
    EXPECT_EQ(task->GetTag(), 7u);
    gate.m_Open.set_value();
    // Polled before Wait, to show that the flag clears by itself and not as an effect of waiting.
    EXPECT_TRUE(Eventually([&] { return !task->IsRunning(); }));
    task->Wait();
    EXPECT_EQ(argument, task);
    EXPECT_NE(taskThread.load(), 0u);
    EXPECT_NE(taskThread.load(), GetCurrentThreadId());
}

TEST(AsyncTask, CompletionRunsOnTheTaskThreadAfterTheRunningFlagClears)
{
    const std::shared_ptr<IAsyncTask> task = CreateAsyncTask();
    std::atomic<uint32_t> taskThread{0};
    std::atomic<uint32_t> completionThread{0};
    // Starts at -1 so that a completion that was never called fails the check for 0 instead of
    // passing it.
    std::atomic<int> runningInCompletion{-1};
    // One counter shared by both callbacks: whichever runs first takes 1 and the other 2, so the
    // two stored values give the order.
    std::atomic<int> order{0};
    std::atomic<int> taskOrder{0};
    std::atomic<int> completionOrder{0};
    task->SetTask(
        [&](const std::shared_ptr<IAsyncTask>&)
        {
            taskThread = GetCurrentThreadId();
            taskOrder = ++order;
        });
    task->SetCompletion(
        [&](const std::shared_ptr<IAsyncTask>& self)
        {
            completionThread = GetCurrentThreadId();
            runningInCompletion = self->IsRunning() ? 1 : 0;
            completionOrder = ++order;
        });
    ASSERT_TRUE(task->RunAsync(0));
    task->Wait();
    EXPECT_EQ(taskOrder.load(), 1);
    EXPECT_EQ(completionOrder.load(), 2);
    EXPECT_EQ(runningInCompletion.load(), 0);
    EXPECT_EQ(completionThread.load(), taskThread.load());
    EXPECT_NE(completionThread.load(), GetCurrentThreadId());
}

TEST(AsyncTask, WaitReturnsOnlyAfterTheCompletionFinished)
{
    // A poller that sees the task no longer running and then waits must find the completion's work done.
    const std::shared_ptr<IAsyncTask> task = CreateAsyncTask();
    std::atomic<bool> completed{false};
    task->SetTask([](const std::shared_ptr<IAsyncTask>&) {});
    task->SetCompletion(
        [&completed](const std::shared_ptr<IAsyncTask>&)
        {
            // Stretches the time between the running flag clearing and the completion ending. A
            // Wait that looked at the flag alone would return within these 200 ms and find
            // completed still false.
            Sleep(200);
            completed = true;
        });
    ASSERT_TRUE(task->RunAsync(0));
    ASSERT_TRUE(Eventually([&] { return !task->IsRunning(); }));
    task->Wait();
    EXPECT_TRUE(completed);
}

TEST(AsyncTask, WaitLeavesNoThreadHoldingTheTask)
{
    const std::shared_ptr<IAsyncTask> task = CreateAsyncTask();
    task->SetTask([](const std::shared_ptr<IAsyncTask>&) {});
    task->SetCompletion([](const std::shared_ptr<IAsyncTask>&) {});
    ASSERT_TRUE(task->RunAsync(0));
    task->Wait();
    task->Wait(); // a second wait returns at once
    // The local pointer must be the sole owner. There is no polling here, so the worker has to
    // drop its own reference before Wait returns, not shortly after.
    EXPECT_EQ(task.use_count(), 1);
}

TEST(AsyncTask, CompletionWaitingOnItsOwnTaskDoesNotBlock)
{
    const std::shared_ptr<IAsyncTask> task = CreateAsyncTask();
    std::atomic<bool> returned{false};
    task->SetTask([](const std::shared_ptr<IAsyncTask>&) {});
    task->SetCompletion(
        [&returned](const std::shared_ptr<IAsyncTask>& self)
        {
            // This runs on the task's own thread, where waiting for the completion to end would
            // mean waiting for itself.
            self->Wait();
            returned = true;
        });
    ASSERT_TRUE(task->RunAsync(0));
    // Polls with a time limit before the plain Wait, so a completion stuck in its own Wait shows
    // up as a failed assertion.
    ASSERT_TRUE(Eventually([&] { return returned.load(); }));
    task->Wait();
}

TEST(AsyncTask, TaskReleasedByItsOwnerFinishesAndFreesItself)
{
    // Observes the task without owning it, so it does not keep alive what the test expects to
    // disappear.
    std::weak_ptr<IAsyncTask> watch;
    std::atomic<bool> completed{false};
    // The flag and the gate live outside the inner block because the callbacks still use them
    // after the block has dropped the task pointer.
    SGate gate;
    {
        const std::shared_ptr<IAsyncTask> task = CreateAsyncTask();
        watch = task;
        task->SetTask([&gate](const std::shared_ptr<IAsyncTask>&) { gate.m_Opened.wait(); });
        task->SetCompletion([&completed](const std::shared_ptr<IAsyncTask>&) { completed = true; });
        ASSERT_TRUE(task->RunAsync(0));
    }
    EXPECT_FALSE(watch.expired()); // the running thread keeps it alive
    gate.m_Open.set_value();
    EXPECT_TRUE(Eventually([&] { return watch.expired(); }));
    // Checked once the task is gone: the completion must have run before the last reference was
    // released.
    EXPECT_TRUE(completed);
}

TEST(AsyncTask, SecondRunFailsWithAlreadyRunningEvenAfterCompletion)
{
    const std::shared_ptr<IAsyncTask> task = CreateAsyncTask();
    std::atomic<int> runs{0};
    task->SetTask([&runs](const std::shared_ptr<IAsyncTask>&) { ++runs; });
    ASSERT_TRUE(task->RunAsync(3));
    task->Wait();
    // Capturing starts after the first run has ended, so the one message counted below belongs to
    // the refused second run.
    Tovra::Test::CLogCapture capture;
    EXPECT_FALSE(task->RunAsync(4));
    const std::string log = capture.Take();
    EXPECT_EQ(Tovra::Test::CountOccurrences(log, "Failed to run async task. Task is already running."), 1u)
        << log;
    EXPECT_EQ(runs.load(), 1);
    // The refused run must not replace the tag: it stays 3, not 4.
    EXPECT_EQ(task->GetTag(), 3u);
}

TEST(AsyncTask, SettersAreIgnoredOnceStarted)
{
    const std::shared_ptr<IAsyncTask> task = CreateAsyncTask();
    SGate gate;
    std::atomic<int> firstRuns{0};
    std::atomic<int> replacementRuns{0};
    task->SetTask(
        [&](const std::shared_ptr<IAsyncTask>&)
        {
            ++firstRuns;
            gate.m_Opened.wait();
        });
    ASSERT_TRUE(task->RunAsync(1));
    // Being started counts from RunAsync, whether or not the function has reached its first line.
    // Both replacements raise the same counter, so one check for zero covers the function and the
    // completion.
    task->SetTask([&](const std::shared_ptr<IAsyncTask>&) { ++replacementRuns; });
    task->SetCompletion([&](const std::shared_ptr<IAsyncTask>&) { ++replacementRuns; });
    task->SetCancellable(true);
    task->SetTag(9);
    EXPECT_FALSE(task->IsCancellable());
    EXPECT_EQ(task->GetTag(), 1u);
    gate.m_Open.set_value();
    task->Wait();
    EXPECT_EQ(firstRuns.load(), 1);
    EXPECT_EQ(replacementRuns.load(), 0);
}

TEST(AsyncTask, CancelReachesOnlyStartedCancellableTasks)
{
    {
        const std::shared_ptr<IAsyncTask> task = CreateAsyncTask();
        task->SetCancellable(true);
        // Setting the cancellable flag is not enough: before the start the request is dropped, not
        // kept for later.
        task->Cancel(); // not started
        EXPECT_TRUE(task->IsCancellable());
        EXPECT_FALSE(task->IsCancelRequested());
    }
    {
        const std::shared_ptr<IAsyncTask> task = CreateAsyncTask();
        SGate gate;
        task->SetTask([&gate](const std::shared_ptr<IAsyncTask>&) { gate.m_Opened.wait(); });
        ASSERT_TRUE(task->RunAsync(0));
        // SetCancellable was not called, so the flag has its default of false and the request is
        // ignored even though the task is running.
        task->Cancel(); // not cancellable
        EXPECT_FALSE(task->IsCancelRequested());
        gate.m_Open.set_value();
        task->Wait();
    }
    {
        // The task function watches for the request itself.
        const std::shared_ptr<IAsyncTask> task = CreateAsyncTask();
        std::atomic<bool> sawCancel{false};
        task->SetCancellable(true);
        task->SetTask([&sawCancel](const std::shared_ptr<IAsyncTask>& self)
                      { sawCancel = Eventually([&] { return self->IsCancelRequested(); }); });
        ASSERT_TRUE(task->RunAsync(0));
        // May come before or after the function begins. Either way the request stays set, so the
        // polling function finds it, and it can still be read after Wait.
        task->Cancel();
        task->Wait();
        EXPECT_TRUE(task->IsCancelRequested());
        EXPECT_TRUE(sawCancel);
    }
}

TEST(AsyncTask, CompletionOfANonCancellableTaskStillRuns)
{
    const std::shared_ptr<IAsyncTask> task = CreateAsyncTask();
    std::atomic<bool> completed{false};
    task->SetTask([](const std::shared_ptr<IAsyncTask>&) {});
    task->SetCompletion([&completed](const std::shared_ptr<IAsyncTask>&) { completed = true; });
    // The cancellable flag is left at its default here, which must have no influence on whether
    // the completion is called.
    ASSERT_TRUE(task->RunAsync(0));
    task->Wait();
    EXPECT_TRUE(completed);
}

TEST(AsyncTask, TaskFunctionHasRoomForLargeStackFrames)
{
    // Loading code keeps sizeable buffers on the stack; far more than 64 KiB must fit.
    const std::shared_ptr<IAsyncTask> task = CreateAsyncTask();
    std::atomic<int> checksum{0};
    task->SetTask(
        [&checksum](const std::shared_ptr<IAsyncTask>&)
        {
            // Volatile keeps the compiler from removing the writes and reads, which would leave
            // the stack untouched.
            volatile char buffer[256 * 1024];
            // Touches the buffer once per 4096 bytes: 262144 / 4096 gives 64 steps storing 0 to
            // 63, values that fit in a char.
            for (size_t i = 0; i < sizeof buffer; i += 4096)
                buffer[i] = static_cast<char>(i / 4096);
            int sum = 0;
            for (size_t i = 0; i < sizeof buffer; i += 4096)
                sum += buffer[i];
            checksum = sum;
        });
    ASSERT_TRUE(task->RunAsync(0));
    task->Wait();
    // The sum of 0 to 63, which is 2016.
    EXPECT_EQ(checksum.load(), 63 * 64 / 2);
}

TEST(AsyncTask, ManyTasksRunSideBySide)
{
    constexpr int count = 8;
    std::vector<std::shared_ptr<IAsyncTask>> tasks;
    std::atomic<int> finished{0};
    for (int i = 0; i < count; ++i)
    {
        tasks.push_back(CreateAsyncTask());
        // The short sleep makes it likely that the runs overlap instead of finishing one by one.
        tasks.back()->SetTask([](const std::shared_ptr<IAsyncTask>&) { Sleep(20); });
        tasks.back()->SetCompletion([&finished](const std::shared_ptr<IAsyncTask>&) { ++finished; });
        ASSERT_TRUE(tasks.back()->RunAsync(static_cast<uint32_t>(i)));
    }
    // A completion ends before its task's Wait returns, so after this loop the counter is final.
    for (const auto& task : tasks)
        task->Wait();
    EXPECT_EQ(finished.load(), count);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(tasks[i]->GetTag(), static_cast<uint32_t>(i));
}

namespace
{
// Runs a task to its end and gives the thread it ran on.
uint32_t ThreadOfARun()
{
    const std::shared_ptr<IAsyncTask> task = CreateAsyncTask();
    std::atomic<uint32_t> thread{0};
    task->SetTask([&thread](const std::shared_ptr<IAsyncTask>&) { thread = GetCurrentThreadId(); });
    // Zero reports a run that did not start; callers test for it before trusting a comparison of
    // ids.
    if (!task->RunAsync(0))
        return 0;
    task->Wait();
    return thread.load();
}
} // namespace

// Threads are kept between runs, but a run has its thread to itself from start to end: a task started while
// another still runs gets a thread of its own, and one started after a wait gets the thread just let go of.
TEST(AsyncTask, ARunAfterAWaitTakesTheKeptThreadAndOneBesideARunningTaskAnotherThread)
{
    const uint32_t first = ThreadOfARun();
    ASSERT_NE(first, 0u);
    // Works without polling because the thread is available again by the time Wait returns in the
    // first call.
    EXPECT_EQ(ThreadOfARun(), first);

    const std::shared_ptr<IAsyncTask> blocked = CreateAsyncTask();
    SGate gate;
    std::atomic<uint32_t> blockedThread{0};
    blocked->SetTask(
        [&](const std::shared_ptr<IAsyncTask>&)
        {
            blockedThread = GetCurrentThreadId();
            gate.m_Opened.wait();
        });
    ASSERT_TRUE(blocked->RunAsync(0));
    // Without this the id could still be 0, and the comparison below would pass without proving
    // anything.
    ASSERT_TRUE(Eventually([&] { return blockedThread.load() != 0; }));
    // The gate opens further down, so this call comes back only if the second task does not have
    // to queue behind the blocked one.
    const uint32_t beside = ThreadOfARun();
    EXPECT_NE(beside, 0u);
    EXPECT_NE(beside, blockedThread.load());
    // Confirms that the blocked task really ran during the whole of the other run.
    EXPECT_TRUE(blocked->IsRunning());
    gate.m_Open.set_value();
    blocked->Wait();
    EXPECT_FALSE(blocked->IsRunning());
}

// A forked child has none of its parent's kept threads: its tasks must not be handed to one of them, where
// they would never run.
TEST(AsyncTask, AForkedChildRunsItsTasksOnThreadsOfItsOwn)
{
    ASSERT_NE(ThreadOfARun(), 0u); // the parent keeps a thread now
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // If a task never runs, Wait hangs and the alarm signal ends the child after ten seconds.
        // The parent then fails on WIFEXITED and prints the signal number.
        alarm(10);
        const uint32_t first = ThreadOfARun();
        const uint32_t second = ThreadOfARun();
        // Leaves with _exit so that the child runs no exit handlers and flushes no output buffers
        // copied from the parent. The result is 0 when both runs worked, did not use the child's
        // main thread and shared one kept thread.
        _exit(first != 0 && first != GetCurrentThreadId() && second == first ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The process ends as asked with threads parked and a task still running that an exit handler waits for.
TEST(AsyncTask, AnExitWithKeptThreadsAndAWaitAmongItsHandlersEnds)
{
    // In this style the death test starts the test program anew, so its process does not inherit
    // state from the tests that ran before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Codes 3 and 4 mark a failed setup and leave through _Exit, past the handlers. The task is
    // static because the capture-free exit handler has to reach it. The handler is registered
    // after the static was constructed, so it runs before that pointer is destroyed. The 50 ms
    // sleep is there to keep the task busy when std::exit begins.
    EXPECT_EXIT(
        {
            if (ThreadOfARun() == 0 || ThreadOfARun() == 0)
                std::_Exit(3);
            static std::shared_ptr<IAsyncTask> s_Running = CreateAsyncTask();
            s_Running->SetTask([](const std::shared_ptr<IAsyncTask>&) { Sleep(50); });
            if (!s_Running->RunAsync(0))
                std::_Exit(4);
            std::atexit([] { s_Running->Wait(); });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
