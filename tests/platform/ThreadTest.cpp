#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Source/Threads/Clock.h"
#include "platform/Source/Threads/CriticalSection.h"
#include "platform/Source/Threads/Event.h"
#include "platform/Source/Threads/RecursiveLock.h"
#include "platform/Source/Threads/Thread.h"

namespace Tovra::Test
{
namespace
{
struct SStartCheck
{
    int32_t value;
    Thread* expectedThread;
    std::atomic<int32_t> seenValue{0};
    std::atomic<bool> sawRightThread{false};
    std::atomic<uint32_t> runningId{0};
};

uint32_t RecordStart(void* argument, Thread* thread)
{
    auto* check = static_cast<SStartCheck*>(argument);
    check->seenValue = check->value;
    check->sawRightThread = thread == check->expectedThread && thread->GetId() == GetCurrentThreadId();
    check->runningId = GetCurrentThreadId();
    return 0;
}
} // namespace

TEST(Event, WaitForZeroOnUnsignalledEventTimesOutAtOnce)
{
    Event event;
    ASSERT_TRUE(event.Create(true, false));
    const uint32_t before = GetTickMs();
    EXPECT_EQ(event.WaitFor(0), Event::WaitTimeout);
    EXPECT_EQ(event.WaitFor(0), 2);
    EXPECT_LT(GetTickMs() - before, 50u);
}

TEST(Event, ManualResetStaysSignalledAndAutoResetReleasesOneWait)
{
    Event manual;
    ASSERT_TRUE(manual.Create(true, true));
    EXPECT_EQ(manual.WaitFor(0), Event::WaitSignalled);
    EXPECT_EQ(manual.Wait(), Event::WaitSignalled);
    manual.Reset();
    EXPECT_EQ(manual.WaitFor(0), Event::WaitTimeout);

    Event automatic;
    ASSERT_TRUE(automatic.Create(false, false));
    EXPECT_EQ(automatic.WaitFor(0), Event::WaitTimeout);
    automatic.Set();
    EXPECT_EQ(automatic.WaitFor(0), Event::WaitSignalled);
    EXPECT_EQ(automatic.WaitFor(0), Event::WaitTimeout);
}

TEST(Event, WaitTimesOutAfterTheGivenTimeAndWakesWhenSetFromAnotherThread)
{
    Event event;
    ASSERT_TRUE(event.Create(false, false));
    const uint32_t before = GetTickMs();
    EXPECT_EQ(event.WaitFor(30), Event::WaitTimeout);
    EXPECT_GE(GetTickMs() - before, 30u);

    std::thread setter(
        [&event]
        {
            Sleep(20);
            event.Set();
        });
    EXPECT_EQ(event.WaitFor(5000), Event::WaitSignalled);
    setter.join();
}

TEST(Event, UncreatedOrClosedEventNeverReportsSignalled)
{
    Event event;
    EXPECT_FALSE(event.IsCreated());
    event.Set();
    EXPECT_EQ(event.WaitFor(0), Event::WaitTimeout);
    EXPECT_EQ(event.Wait(), Event::WaitTimeout);
    ASSERT_TRUE(event.Create(true, true));
    event.Close();
    EXPECT_FALSE(event.IsCreated());
    EXPECT_EQ(event.WaitFor(0), Event::WaitTimeout);
}

// Waiters sleep on the event's word; Set wakes them only when one is counted asleep. A wake lost between
// the count and the sleep would leave a thread asleep until its time-out, so every wait here is far longer
// than the test should take and a lost wake shows as a time-out.
TEST(Event, ManualResetReleasesEveryWaiterAndAutoResetOneWaiterForEachSet)
{
    constexpr int kWaiters = 4;
    for (const bool manual : {true, false})
    {
        Event event;
        ASSERT_TRUE(event.Create(manual, false));
        std::atomic<int> asleep{0};
        std::atomic<int> released{0};
        std::vector<std::thread> waiters;
        for (int i = 0; i < kWaiters; ++i)
            waiters.emplace_back(
                [&]
                {
                    ++asleep;
                    if (event.WaitFor(10000) == Event::WaitSignalled)
                        ++released;
                });
        while (asleep.load() < kWaiters)
            std::this_thread::yield();
        Sleep(20); // every waiter inside its wait
        EXPECT_EQ(released.load(), 0) << manual;
        const int sets = manual ? 1 : kWaiters;
        for (int set = 1; set <= sets; ++set)
        {
            event.Set();
            const uint32_t before = GetTickMs();
            const int expected = manual ? kWaiters : set;
            while (released.load() < expected && GetTickMs() - before < 5000)
                std::this_thread::yield();
            if (!manual)
                Sleep(10); // a second waiter released by the same Set would show now
            EXPECT_EQ(released.load(), expected) << (manual ? "manual" : "auto") << " after set " << set;
        }
        for (std::thread& waiter : waiters)
            waiter.join();
        EXPECT_EQ(event.WaitFor(0), manual ? Event::WaitSignalled : Event::WaitTimeout);
    }
}

TEST(Event, TwoThreadsHandingTurnsBackAndForthNeverMissAWake)
{
    Event ping;
    Event pong;
    ASSERT_TRUE(ping.Create(false, false));
    ASSERT_TRUE(pong.Create(false, false));
    constexpr int kTurns = 20000;
    std::atomic<bool> missed{false};
    std::thread other(
        [&]
        {
            for (int turn = 0; turn < kTurns && !missed.load(); ++turn)
            {
                if (ping.WaitFor(2000) != Event::WaitSignalled)
                    missed = true;
                pong.Set();
            }
        });
    int turns = 0;
    for (; turns < kTurns && !missed.load(); ++turns)
    {
        ping.Set();
        if (pong.WaitFor(2000) != Event::WaitSignalled)
            missed = true;
    }
    other.join();
    EXPECT_FALSE(missed.load()) << "at turn " << turns;
    EXPECT_EQ(ping.WaitFor(0), Event::WaitTimeout);
    EXPECT_EQ(pong.WaitFor(0), Event::WaitTimeout);
}

namespace
{
std::atomic<int> g_EventSignalsSeen{0};
void CountEventSignal(int)
{
    ++g_EventSignalsSeen;
}
} // namespace

// A signal handled on the waiting thread interrupts its sleep in the kernel: the wait goes on to the same
// deadline rather than ending early or starting its time again.
TEST(Event, ASignalToTheWaitingThreadNeitherEndsNorLengthensItsTimedWait)
{
    struct sigaction action = {};
    struct sigaction previous = {};
    action.sa_handler = &CountEventSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no restart: the sleep returns with EINTR
    ASSERT_EQ(sigaction(SIGUSR2, &action, &previous), 0);
    g_EventSignalsSeen = 0;

    Event event;
    ASSERT_TRUE(event.Create(false, false));
    std::atomic<bool> waiting{false};
    std::atomic<int32_t> result{-1};
    std::atomic<uint32_t> took{0};
    std::thread waiter(
        [&]
        {
            waiting = true;
            const uint32_t before = GetTickMs();
            result = event.WaitFor(300);
            took = GetTickMs() - before;
        });
    while (!waiting.load())
        std::this_thread::yield();
    for (int i = 0; i < 5; ++i)
    {
        Sleep(40);
        pthread_kill(waiter.native_handle(), SIGUSR2);
    }
    waiter.join();
    sigaction(SIGUSR2, &previous, nullptr);
    EXPECT_GT(g_EventSignalsSeen.load(), 0);
    EXPECT_EQ(result.load(), Event::WaitTimeout);
    EXPECT_GE(took.load(), 295u);
    EXPECT_LT(took.load(), 2000u);
}

TEST(Thread, TheNewThreadGetsItsArgumentsItsHandleAndItsId)
{
    // The thread reads what Start gave it after Start has returned: AddressSanitizer would report a record
    // that did not live until then.
    for (int32_t round = 0; round < 20; ++round)
    {
        Thread thread;
        SStartCheck check{round + 1, &thread};
        ASSERT_TRUE(thread.Start(&RecordStart, 0, &check));
        EXPECT_TRUE(thread.IsStarted());
        thread.Join();
        EXPECT_EQ(check.seenValue, round + 1);
        EXPECT_TRUE(check.sawRightThread);
        EXPECT_EQ(thread.GetId(), check.runningId);
        EXPECT_NE(thread.GetId(), GetCurrentThreadId());
        thread.Close();
        EXPECT_FALSE(thread.IsStarted());
        EXPECT_EQ(thread.GetId(), 0u);
    }
}

// Start does not wait for the new thread: the id is there at once all the same (GetId waits for the thread's
// first step when it must), inside the routine too, and a handle closed or destroyed before its thread ran
// leaves the thread to run to its end.
TEST(Thread, TheIdIsKnownAtOnceAfterStartAndTheThreadOutlivesItsHandle)
{
    struct SRun
    {
        Event go;
        Thread* thread = nullptr;
        std::atomic<uint32_t> runningId{0};
        std::atomic<uint32_t> idThroughHandle{0};
        std::atomic<bool> finished{false};
    };
    const auto routine = [](void* argument, Thread* thread) -> uint32_t
    {
        auto* run = static_cast<SRun*>(argument);
        run->runningId = GetCurrentThreadId();
        if (thread == run->thread)
            run->idThroughHandle = thread->GetId();
        run->go.Wait();
        run->finished = true;
        return 0;
    };
    for (int32_t round = 0; round < 50; ++round)
    {
        SRun run;
        ASSERT_TRUE(run.go.Create(true, false));
        Thread thread;
        run.thread = &thread;
        ASSERT_TRUE(thread.Start(routine, 0, &run));
        const uint32_t id = thread.GetId();
        EXPECT_NE(id, 0u);
        EXPECT_NE(id, GetCurrentThreadId());
        run.go.Set();
        thread.Join();
        EXPECT_EQ(run.runningId, id);
        EXPECT_EQ(run.idThroughHandle, id);
        EXPECT_TRUE(run.finished);
    }

    for (const bool destroy : {false, true})
    {
        SRun run;
        ASSERT_TRUE(run.go.Create(true, true));
        {
            Thread thread;
            ASSERT_TRUE(thread.Start(routine, 0, &run));
            if (!destroy)
            {
                thread.Close();
                EXPECT_EQ(thread.GetId(), 0u);
                EXPECT_FALSE(thread.IsStarted());
            }
        }
        for (int32_t wait = 0; wait < 500 && !run.finished; ++wait)
            Sleep(10);
        EXPECT_TRUE(run.finished) << (destroy ? "destroyed" : "closed");
        EXPECT_NE(run.runningId, 0u);
    }
}

// A forked child has only the forking thread: asking it the id of a thread started just before the fork
// answers at once (the id, or 0 when the thread had not yet run) instead of waiting for a thread that is not
// there. On one processor the starting thread as a rule forks before the new thread has run.
TEST(Thread, AForkedChildAsksTheIdOfAThreadItDoesNotHaveWithoutWaiting)
{
    cpu_set_t before;
    ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof before, &before), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    {
        if (CPU_ISSET(cpu, &before))
        {
            CPU_SET(cpu, &one);
            break;
        }
    }
    ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof one, &one), 0);
    for (int32_t round = 0; round < 10; ++round)
    {
        // The thread runs until the child is done: a thread that ended unjoined before the fork is one the
        // child's thread sanitizer reports as leaked at its exit, failing the child.
        std::atomic<bool> release{false};
        Thread thread;
        ASSERT_TRUE(thread.Start(
            [](void* argument, Thread*) -> uint32_t
            {
                const auto* released = static_cast<const std::atomic<bool>*>(argument);
                while (!released->load(std::memory_order_acquire))
                    std::this_thread::yield();
                return 0;
            },
            0, &release));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            alarm(5);
            thread.GetId();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        release.store(true, std::memory_order_release);
        thread.Join();
        EXPECT_NE(thread.GetId(), 0u);
    }
    pthread_setaffinity_np(pthread_self(), sizeof before, &before);
}

// The id is asked of the kernel once per thread: threads tell theirs apart, and a forked child, whose one
// thread is new, does not keep the forking thread's.
TEST(Thread, EachThreadAndAForkedChildSeeTheirOwnId)
{
    const uint32_t mine = GetCurrentThreadId();
    EXPECT_EQ(mine, static_cast<uint32_t>(syscall(SYS_gettid)));
    EXPECT_EQ(GetCurrentThreadId(), mine);
    uint32_t other = 0;
    std::thread([&] { other = GetCurrentThreadId(); }).join();
    EXPECT_NE(other, 0u);
    EXPECT_NE(other, mine);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(GetCurrentThreadId() == static_cast<uint32_t>(syscall(SYS_gettid)) &&
                      GetCurrentThreadId() != mine
                  ? 0
                  : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A thread record as large as a sanitizer runtime keeps: the C library carves the thread-local storage out of
// the top of every thread's stack.
thread_local char t_LargeThreadRecord[512 * 1024];

TEST(Thread, StackHoldsAtLeastOneMebibyteWhateverTheRequest)
{
    Thread thread;
    std::atomic<bool> finished{false};
    ASSERT_TRUE(thread.Start(
        [](void* argument, Thread*) -> uint32_t
        {
            t_LargeThreadRecord[0] = 1;
            volatile char large[768 * 1024];
            std::memset(const_cast<char*>(large), 1, sizeof large);
            static_cast<std::atomic<bool>*>(argument)->store(large[12345] == 1);
            return 0;
        },
        0x10000, &finished));
    thread.Join();
    thread.Close();
    EXPECT_TRUE(finished);
}

TEST(Thread, DestroyingWithoutCloseLeavesTheThreadRunning)
{
    struct SShared
    {
        Event go;
        std::atomic<bool> finished{false};
    } shared;
    ASSERT_TRUE(shared.go.Create(true, false));
    {
        Thread thread;
        ASSERT_TRUE(thread.Start(
            [](void* argument, Thread*) -> uint32_t
            {
                auto* state = static_cast<SShared*>(argument);
                state->go.Wait();
                state->finished = true;
                return 0;
            },
            0, &shared));
    }
    shared.go.Set();
    for (int32_t wait = 0; wait < 500 && !shared.finished; ++wait)
        Sleep(10);
    EXPECT_TRUE(shared.finished);
}

TEST(CriticalSection, IsRecursiveForItsOwnerAndExcludesOthers)
{
    CriticalSection section;
    ScopedLock outer(section);
    {
        ScopedLock inner(&section);
        bool otherGotIt = true;
        std::thread([&] { otherGotIt = section.TryLock(); }).join();
        EXPECT_FALSE(otherGotIt);
    }
    bool stillHeld = true;
    std::thread([&] { stillHeld = !section.TryLock(); }).join();
    EXPECT_TRUE(stillHeld);
}

TEST(CriticalSection, GuardsACounterAcrossThreads)
{
    CriticalSection section;
    int64_t counter = 0;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread)
        threads.emplace_back(
            [&]
            {
                for (int step = 0; step < 10000; ++step)
                {
                    ScopedLock lock(section);
                    ++counter;
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 40000);
}

// A loader takes the lock and leaves it again object after object while the frame's thread wants it now and
// then. On one core the two run only in turns, so a waiter that polls for the lock instead of sleeping until
// an unlock wakes it nearly always finds the loader inside: each wait lasted seconds. Woken by the unlock,
// it takes the lock before the loader can take it again.
TEST(RecursiveLock, AWaiterSharingACoreWithAHolderThatTakesItAgainAndAgainGetsItAtTheNextUnlock)
{
    cpu_set_t before;
    ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof(before), &before), 0);
    int core = 0;
    while (!CPU_ISSET(core, &before))
        ++core;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof(one), &one), 0);
    CRecursiveLock lock;
    std::atomic<bool> stop{false};
    std::atomic<bool> inside{false};
    using Clock = std::chrono::steady_clock;
    // The loader stops by itself, so that a waiter it starves fails the test instead of hanging it.
    const Clock::time_point loaderEnds = Clock::now() + std::chrono::seconds(3);
    std::thread loader(
        [&]
        {
            pthread_setaffinity_np(pthread_self(), sizeof(one), &one);
            while (!stop.load(std::memory_order_relaxed) && Clock::now() < loaderEnds)
            {
                const std::lock_guard<CRecursiveLock> hold(lock);
                inside.store(true, std::memory_order_relaxed);
                // An object's worth of work inside the lock.
                for (int step = 0; step < 2000; ++step)
                    asm volatile("" ::: "memory");
            }
        });
    while (!inside.load(std::memory_order_relaxed) && Clock::now() < loaderEnds)
        std::this_thread::yield();
    Clock::duration waited{};
    for (int wait = 0; wait < 20; ++wait)
    {
        const Clock::time_point asked = Clock::now();
        {
            const std::lock_guard<CRecursiveLock> hold(lock);
            waited += Clock::now() - asked;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stop = true;
    loader.join();
    pthread_setaffinity_np(pthread_self(), sizeof(before), &before);
    // Each wait is a wake and a switch, microseconds; a polling waiter took some fifty milliseconds a wait in
    // the sanitized test build and seconds in a release build.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count(), 250);
}

TEST(Clock, TickCountsFromProcessStartAndFollowsSleep)
{
    // Counted from start-up, not from boot: a test program is seconds old at most.
    EXPECT_LT(GetTickMs(), 60000u);
    const uint32_t before = GetTickMs();
    const int64_t counterBefore = GetPerformanceCounter();
    Sleep(25);
    EXPECT_GE(GetTickMs() - before, 25u);
    EXPECT_EQ(GetPerformanceFrequency(), 1000000000);
    EXPECT_GE(GetPerformanceCounter() - counterBefore, 25 * GetPerformanceFrequency() / 1000);
}
} // namespace Tovra::Test
