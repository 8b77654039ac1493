/*
 * Checks when queued callables run, in what order and on which thread, and how a suspension moves
 * their due times. Most tests use a fixture whose clock is a plain variable, so a due time can be
 * probed to the millisecond: nothing one tick before, the callable on the tick itself. A callable
 * runs when some thread dispatches, not by itself. The last tests use the process-wide queue on
 * the real clock, where elapsed time is checked from below.
 */
#include "platform/Source/Threads/DispatchQueue.h"

#include "platform/Source/Threads/Clock.h"
#include "platform/Source/Threads/Thread.h"
#include "tests/async/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

using namespace Tovra;

namespace
{
// A queue on a clock the test moves by hand, so no assertion depends on the machine's speed.
class DispatchQueueFixture : public testing::Test
{
protected:
    uint32_t m_Now = 1000;
    // The clock reads m_Now anew at each call, so assigning to m_Now is all it takes to move time.
    DispatchQueue m_Queue{[this] { return m_Now; }};
    std::vector<std::string> m_Ran;

    // The callable keeps its own copy of the name but points back to the fixture. m_Ran is
    // destroyed before m_Queue, which works because a queue drops leftover callables without
    // calling them.
    DispatchCallable Record(const std::string& name)
    {
        return [this, name] { m_Ran.push_back(name); };
    }

    // Dispatches at the given time and returns what ran, in order.
    std::vector<std::string> DispatchAt(uint32_t now)
    {
        m_Now = now;
        // Cleared first, so the result holds this pass alone and a callable that ran twice would
        // show up in a later one.
        m_Ran.clear();
        m_Queue.DispatchDue();
        return m_Ran;
    }
};

using Names = std::vector<std::string>;
} // namespace

TEST_F(DispatchQueueFixture, RunsCallableOnlyOnceItsDelayHasPassed)
{
    // Due at 1000 + 100 = 1100, and the due tick itself counts as passed. The pass at 2000 shows
    // that a callable is removed once it has run.
    ASSERT_TRUE(m_Queue.Add(Record("a"), 100));
    EXPECT_EQ(DispatchAt(1000), Names{});
    EXPECT_EQ(DispatchAt(1099), Names{});
    EXPECT_EQ(DispatchAt(1100), Names{"a"});
    EXPECT_EQ(DispatchAt(2000), Names{});
    EXPECT_EQ(m_Queue.GetCount(), 0u);
}

TEST_F(DispatchQueueFixture, DelayZeroRunsAtTheNextDispatch)
{
    ASSERT_TRUE(m_Queue.Add(Record("a"), 0));
    EXPECT_EQ(DispatchAt(1000), Names{"a"});
}

TEST_F(DispatchQueueFixture, DueCallablesRunInQueueOrderNotDueOrder)
{
    m_Queue.Add(Record("a"), 100);
    m_Queue.Add(Record("b"), 0);
    m_Queue.Add(Record("late"), 500);
    // At 1150 "a" (due 1100) and "b" (due 1000) are both ready and keep the order they were added
    // in; "late" is due at 1500 and stays. The extra parentheses stop the macro from splitting the
    // list at its comma.
    EXPECT_EQ(DispatchAt(1150), (Names{"a", "b"}));
    EXPECT_EQ(m_Queue.GetCount(), 1u);
}

TEST_F(DispatchQueueFixture, RefusesEmptyCallable)
{
    EXPECT_FALSE(m_Queue.Add(DispatchCallable(), 0));
    EXPECT_EQ(m_Queue.GetCount(), 0u);
    EXPECT_FALSE(DispatchAfter(DispatchCallable(), 0));
}

TEST_F(DispatchQueueFixture, CallableQueuedByACallableWaitsForTheNextDispatch)
{
    m_Queue.Add(
        [this]
        {
            m_Ran.push_back("outer");
            m_Queue.Add(Record("inner"), 0);
        },
        0);
    EXPECT_EQ(DispatchAt(1000), Names{"outer"});
    // The clock has not moved since the first pass, so it is the new pass and not the time that
    // lets "inner" run.
    EXPECT_EQ(DispatchAt(1000), Names{"inner"});
}

TEST_F(DispatchQueueFixture, CallablesRunOutsideTheQueueLock)
{
    // Another thread queues while a callable runs; were the lock held, it would block until the callable
    // gave up waiting.
    bool queuedFromThread = false;
    m_Queue.Add(
        [this, &queuedFromThread]
        {
            auto other = std::async(std::launch::async, [this] { return m_Queue.Add([] {}, 0); });
            queuedFromThread =
                other.wait_for(std::chrono::seconds(20)) == std::future_status::ready && other.get();
        },
        0);
    DispatchAt(1000);
    EXPECT_TRUE(queuedFromThread);
    // The callable added by the other thread arrived during the pass, so it is still waiting for
    // the next one.
    EXPECT_EQ(m_Queue.GetCount(), 1u);
}

TEST_F(DispatchQueueFixture, ResumeAddsTheSuspendedTime)
{
    // Due at 1500. The suspension from 1100 to 11100 lasts 10000 ms and moves that to 11500.
    m_Queue.Add(Record("a"), 500);
    m_Now = 1100;
    m_Queue.Suspend();
    Tovra::Test::CLogCapture capture;
    m_Now = 11100;
    m_Queue.Resume();
    const std::string log = capture.Take();
    EXPECT_NE(log.find("Dispatcher: Event delayed 10000 ms"), std::string::npos) << log;
    EXPECT_EQ(Tovra::Test::CountOccurrences(log, "Dispatcher: Event delayed"), 1u);
    EXPECT_EQ(log.find("reduced by"), std::string::npos);
    EXPECT_EQ(DispatchAt(11499), Names{});
    EXPECT_EQ(DispatchAt(11500), Names{"a"});
}

TEST_F(DispatchQueueFixture, CallableQueuedWhileSuspendedCountsOnlyTheRestOfTheSuspension)
{
    m_Queue.Suspend(); // at 1000
    m_Now = 3000;
    m_Queue.Add(Record("a"), 500);
    Tovra::Test::CLogCapture capture;
    m_Now = 6000;
    m_Queue.Resume();
    const std::string log = capture.Take();
    // The suspension lasts 5000 ms in total, from 1000 to 6000. The callable came 2000 ms into it,
    // which is the reduction, and 3000 ms remain as its delay.
    EXPECT_NE(log.find("Dispatcher: Event delayed 3000 ms, reduced by 2000 ms"), std::string::npos) << log;
    // Due at 3000 + 500 + 3000: the two seconds of suspension before queuing do not count.
    EXPECT_EQ(DispatchAt(6499), Names{});
    EXPECT_EQ(DispatchAt(6500), Names{"a"});
}

TEST_F(DispatchQueueFixture, ReducedDelayIsAppliedOnlyOnceAcrossSuspensions)
{
    m_Queue.Suspend(); // at 1000
    m_Now = 2000;
    m_Queue.Add(Record("a"), 100);
    m_Now = 3000;
    m_Queue.Resume(); // due 2100 + 1000
    // This time the callable is queued before the suspension begins, so the full 500 ms count. The
    // reduction of 1000 ms from the first suspension must be forgotten by now.
    m_Queue.Suspend();
    Tovra::Test::CLogCapture capture;
    m_Now = 3500;
    m_Queue.Resume(); // due 3100 + 500
    const std::string log = capture.Take();
    EXPECT_NE(log.find("Dispatcher: Event delayed 500 ms"), std::string::npos) << log;
    EXPECT_EQ(log.find("reduced by"), std::string::npos) << log;
    EXPECT_EQ(DispatchAt(3599), Names{});
    EXPECT_EQ(DispatchAt(3600), Names{"a"});
}

TEST_F(DispatchQueueFixture, SecondSuspendAndStrayResumeChangeNothing)
{
    m_Queue.Add(Record("a"), 100);
    {
        Tovra::Test::CLogCapture capture;
        // Must stay silent although a callable is waiting that a real resume would have delayed.
        m_Queue.Resume(); // not suspended
        EXPECT_EQ(capture.Take().find("Dispatcher"), std::string::npos);
    }
    m_Now = 1050;
    m_Queue.Suspend();
    m_Now = 1070;
    m_Queue.Suspend(); // ignored: the suspension still began at 1050
    EXPECT_TRUE(m_Queue.IsSuspended());
    m_Now = 1250;
    m_Queue.Resume();
    EXPECT_FALSE(m_Queue.IsSuspended());
    // Due at 1100 + (1250 - 1050) = 1300. Had the second Suspend restarted the count at 1070, the
    // callable would be due at 1280 and would run here.
    EXPECT_EQ(DispatchAt(1299), Names{});
    EXPECT_EQ(DispatchAt(1300), Names{"a"});
}

TEST_F(DispatchQueueFixture, DispatchDuringSuspensionStillRunsDueCallables)
{
    m_Queue.Add(Record("a"), 10);
    m_Queue.Suspend();
    // Suspending does not hold callables back; it matters when Resume shifts the ones still
    // queued, and here none are left.
    EXPECT_EQ(DispatchAt(1010), Names{"a"});
    m_Queue.Resume();
}

TEST_F(DispatchQueueFixture, DueTimesSurviveTheClockWrapping)
{
    // The sums wrap at 32 bits: "across" is due at 0x10, "before" at 0xFFFFFFF8 and "long" at
    // 0x7FFFFFEF. A plain comparison of now with due would run "across" in the first pass, since
    // 0x10 is the smaller number.
    m_Now = 0xFFFFFFF0u;
    m_Queue.Add(Record("across"), 0x20);      // due 0x10 after the wrap
    m_Queue.Add(Record("before"), 0x08);      // due before the wrap
    m_Queue.Add(Record("long"), 0x7FFFFFFFu); // far beyond the wrap
    EXPECT_EQ(DispatchAt(0xFFFFFFF8u), Names{"before"});
    EXPECT_EQ(DispatchAt(0x0000000Fu), Names{});
    EXPECT_EQ(DispatchAt(0x00000010u), Names{"across"});
    EXPECT_EQ(DispatchAt(0x7FFFFFEEu), Names{});
    EXPECT_EQ(DispatchAt(0x7FFFFFEFu), Names{"long"});
}

TEST_F(DispatchQueueFixture, SuspensionAcrossTheClockWrapDelaysByTheTrueDuration)
{
    m_Now = 0xFFFFFF00u;
    m_Queue.Add(Record("a"), 0x10);
    m_Queue.Suspend();
    m_Now = 0x00000100u; // 0x200 ms later
    m_Queue.Resume();
    // Due at 0xFFFFFF10 before the suspension; adding 0x200 wraps to 0x110.
    EXPECT_EQ(DispatchAt(0x0000010Fu), Names{});
    EXPECT_EQ(DispatchAt(0x00000110u), Names{"a"});
}

TEST(DispatchQueue, CallablesLeftAtDestructionAreReportedOnceAndNotCalled)
{
    bool called = false;
    // Shows whether the queue releases its callables: after the reset below, the copy inside the
    // first one is the last owner, so the weak pointer expires when that callable is destroyed.
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    Tovra::Test::CLogCapture capture;
    {
        // The clock stands still at 0, so neither delay can pass.
        DispatchQueue queue([] { return 0u; });
        queue.Add([&called, token] { called = true; }, 100);
        queue.Add([&called] { called = true; }, 200);
        token.reset();
    }
    const std::string log = capture.Take();
    EXPECT_FALSE(called);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(Tovra::Test::CountOccurrences(log, "Dispatcher: There are non-dispatched events left!"), 1u)
        << log;
}

TEST(DispatchQueue, EmptyQueueIsDestroyedSilently)
{
    Tovra::Test::CLogCapture capture;
    {
        DispatchQueue queue([] { return 0u; });
        // Queued and run before the queue goes away, so the silence is that of an emptied queue,
        // not of an unused one.
        queue.Add([] {}, 0);
        queue.DispatchDue();
    }
    EXPECT_EQ(capture.Take().find("Dispatcher"), std::string::npos);
}

TEST(DispatchQueue, CallablesQueuedFromManyThreadsEachRunOnce)
{
    std::atomic<uint32_t> tick{0};
    // Reading the clock moves it on by one, so delays of 0 to 2 pass without real time. It is
    // atomic because several threads may read it.
    DispatchQueue queue([&tick] { return tick.fetch_add(1); });
    constexpr int threadCount = 4;
    constexpr int perThread = 200;
    // One slot per callable. Plain integers are enough because the callables run on this thread,
    // the one that dispatches.
    std::vector<int> runs(threadCount * perThread, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
    {
        threads.emplace_back(
            [&queue, &runs, t]
            {
                for (int i = 0; i < perThread; ++i)
                {
                    // Gives each thread its own block of slots: thread 2 at step 5 uses 405.
                    const int index = t * perThread + i;
                    queue.Add([&runs, index] { ++runs[index]; }, static_cast<uint32_t>(i % 3));
                }
            });
    }
    // Dispatches while the threads may still be adding, to mix the two.
    for (int i = 0; i < 50; ++i)
        queue.DispatchDue();
    for (std::thread& thread : threads)
        thread.join();
    // With the threads joined nothing new arrives. The longest delay is 2 ticks, so three passes
    // that each read the clock clear the rest.
    for (int i = 0; i < 3; ++i)
        queue.DispatchDue();
    EXPECT_EQ(queue.GetCount(), 0u);
    for (int run : runs)
        EXPECT_EQ(run, 1);
}

// The process-wide queue on the real clock: generous margins, only lower bounds on time.
TEST(DispatchQueueGlobal, RunsOnTheDispatchingThreadAfterTheDelay)
{
    std::atomic<bool> ran{false};
    uint32_t ranTick = 0;
    std::thread::id ranOn;
    // Read before queuing, so the time measured from here cannot come out shorter than the delay.
    // The unsigned difference stays right if the tick count wraps.
    const uint32_t queued = GetTickMs();
    ASSERT_TRUE(DispatchAfter(
        [&]
        {
            ranTick = GetTickMs();
            ranOn = std::this_thread::get_id();
            ran = true;
        },
        300));
    DispatchDueEvents();
    // Only a stall of 300 ms between the two lines could make this run already.
    if (GetTickMs() - queued < 300)
    {
        EXPECT_FALSE(ran);
    }
    // Gives up after about ten seconds. The dispatch has to be made here, because the callable is
    // expected on this very thread.
    for (int i = 0; i < 2000 && !ran; ++i)
    {
        Sleep(5);
        DispatchDueEvents();
    }
    ASSERT_TRUE(ran);
    EXPECT_GE(ranTick - queued, 300u);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(DispatchQueueGlobal, SuspendedTimeIsAddedToThePendingDelay)
{
    std::atomic<bool> ran{false};
    uint32_t ranTick = 0;
    const uint32_t queued = GetTickMs();
    ASSERT_TRUE(DispatchAfter(
        [&]
        {
            ranTick = GetTickMs();
            ran = true;
        },
        100));
    SuspendDispatchQueue();
    // Read after suspending, with its counterpart read before resuming, so the span between them
    // lies inside the real suspension and is a lower bound for it.
    const uint32_t suspendedAfter = GetTickMs();
    Sleep(300);
    const uint32_t resumedBefore = GetTickMs();
    ResumeDispatchQueue();
    for (int i = 0; i < 2000 && !ran; ++i)
    {
        DispatchDueEvents();
        if (!ran)
            Sleep(5);
    }
    ASSERT_TRUE(ran);
    // At least the delay plus the part of the suspension that certainly lay between the two calls.
    EXPECT_GE(ranTick - queued, 100u + (resumedBefore - suspendedAfter));
}

namespace
{
// Echoes error messages to standard error, where a death test can read them.
class CStderrOutput : public ILogCustomOutput
{
public:
    void Output(char letter, const char*, int32_t, const char*, int32_t, const char* message) override
    {
        // Drops the other letters, so that unrelated log lines do not reach the output the death
        // test matches.
        if (letter == 'e')
            fprintf(stderr, "error: %s\n", message);
    }
};
} // namespace

TEST(DispatchQueueGlobal, CallablesStillQueuedAtExitAreReportedOnce)
{
    // The test program is started anew for this, so the queue holds just the two callables added
    // below. Their delay of 100 seconds cannot pass before the exit. The anchored pattern allows a
    // single report and rules out the text the callables would print.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            GetLogger()->AddCustomOutput(std::make_shared<CStderrOutput>());
            DispatchAfter([] { fprintf(stderr, "called at exit\n"); }, 100000);
            DispatchAfter([] { fprintf(stderr, "called at exit\n"); }, 100000);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^error: Dispatcher: There are non-dispatched events left!\n$");
}
