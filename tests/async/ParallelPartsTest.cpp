#include "platform/Source/Threads/ParallelParts.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Tovra
{
TEST(ParallelParts, EveryPartRunsOnceWhateverTheThreadLimit)
{
    for (uint32_t limit : {1u, 3u, 0u})
    {
        SetParallelThreadLimit(limit);
        for (uint32_t count : {0u, 1u, 5u, 200u})
        {
            std::vector<std::atomic<uint32_t>> runs(count);
            RunInParts(count, [&](uint32_t index) { runs[index].fetch_add(1); });
            for (uint32_t i = 0; i < count; ++i)
                EXPECT_EQ(runs[i].load(), 1u) << "part " << i << " of " << count << ", limit " << limit;
        }
    }
    SetParallelThreadLimit(0);
}

TEST(ParallelParts, ALimitOfOneKeepsThePartsOnTheCallersThreadAndPartsOfPartsStayOnTheirs)
{
    SetParallelThreadLimit(1);
    std::set<std::thread::id> threads;
    RunInParts(20, [&](uint32_t) { threads.insert(std::this_thread::get_id()); });
    EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(GetParallelThreadCount(), 1u);

    SetParallelThreadLimit(0);
    EXPECT_GE(GetParallelThreadCount(), 1u);
    EXPECT_LE(GetParallelThreadCount(), kMaxParallelThreads);
    std::mutex lock;
    bool nestedMoved = false;
    std::atomic<uint32_t> inner{0};
    RunInParts(4,
               [&](uint32_t)
               {
                   const std::thread::id outer = std::this_thread::get_id();
                   RunInParts(8,
                              [&](uint32_t)
                              {
                                  inner.fetch_add(1);
                                  std::lock_guard<std::mutex> guard(lock);
                                  nestedMoved = nestedMoved || std::this_thread::get_id() != outer;
                              });
               });
    EXPECT_EQ(inner.load(), 32u);
    EXPECT_FALSE(nestedMoved);
}
// The helper threads are kept from call to call: many calls in a row, calls from two threads at once (one
// of them runs its parts itself) and a forked child, which has none of the helpers, all finish every part.
TEST(ParallelParts, KeptHelpersServeCallAfterCallAndNeverStrandAForkedChild)
{
    SetParallelThreadLimit(4);
    auto everyPartOnce = []
    {
        std::vector<std::atomic<uint32_t>> runs(64);
        RunInParts(64, [&](uint32_t index) { runs[index].fetch_add(1); });
        for (const std::atomic<uint32_t>& run : runs)
        {
            if (run.load() != 1)
                return false;
        }
        return true;
    };
    for (int call = 0; call < 300; ++call)
        ASSERT_TRUE(everyPartOnce()) << "call " << call;

    std::atomic<int> whole{0};
    std::thread other(
        [&]
        {
            for (int call = 0; call < 100; ++call)
                whole += everyPartOnce() ? 1 : 0;
        });
    for (int call = 0; call < 100; ++call)
        whole += everyPartOnce() ? 1 : 0;
    other.join();
    EXPECT_EQ(whole.load(), 200);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(everyPartOnce() ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    SetParallelThreadLimit(0);
}

namespace
{
// The times the process's threads other than the caller went to sleep of their own accord, from the kernel's
// counts.
uint64_t HelperSleeps()
{
    const std::string self = std::to_string(gettid());
    uint64_t sleeps = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    {
        if (task.path().filename() == self)
            continue;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
        {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                sleeps += std::strtoull(line.c_str() + line.find(':') + 1, nullptr, 10);
        }
    }
    return sleeps;
}
} // namespace

// A call of two parts after one of many wakes the one helper it has a seat for, not every helper the pool
// keeps: a movie plays call after call of two parts after a save has grown the pool, and each helper woken
// for nothing costs the caller a wake-up and the helper a sleep.
TEST(ParallelParts, ASmallCallWakesOnlyTheHelpersItSeats)
{
    SetParallelThreadLimit(0);
    // Six threads or more tell a woken pool from one woken helper, whatever this machine has.
    SetParallelProcessorCount(kMaxParallelThreads);
    ASSERT_GE(GetParallelThreadCount(), 6u);
    std::atomic<uint32_t> runs{0};
    RunInParts(64, [&](uint32_t) { runs.fetch_add(1); });
    // Every helper is asleep again before counting.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    constexpr int kCalls = 200;
    const uint64_t before = HelperSleeps();
    for (int call = 0; call < kCalls; ++call)
    {
        RunInParts(2, [&](uint32_t) { runs.fetch_add(1); });
        // The seated helper goes back to sleep before the next call wakes it.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const uint64_t sleeps = HelperSleeps() - before;
    EXPECT_EQ(runs.load(), 64u + 2u * kCalls);
    // One sleep a call for the woken helper, a few more where it waits for the pool's lock; the whole pool
    // (five helpers or more) woken each call sleeps at least five times a call.
    EXPECT_LE(sleeps, 3u * kCalls) << sleeps << " sleeps of the helpers in " << kCalls << " calls";
    SetParallelProcessorCount(0);
}
// A cap binds the calls of the thread that holds it, the lower of two nested caps wins, and it ends with its
// scope; another thread's calls meanwhile keep every thread they may have.
TEST(ParallelParts, AThreadsCapBindsOnlyItsOwnCallsAndEndsWithItsScope)
{
    SetParallelThreadLimit(0);
    SetParallelProcessorCount(kMaxParallelThreads);
    // The threads that ran parts of a call whose parts last long enough for every helper to join.
    const auto threadsOfACall = []
    {
        std::mutex lock;
        std::set<std::thread::id> threads;
        RunInParts(32,
                   [&](uint32_t)
                   {
                       std::this_thread::sleep_for(std::chrono::microseconds(500));
                       std::lock_guard<std::mutex> guard(lock);
                       threads.insert(std::this_thread::get_id());
                   });
        return threads.size();
    };
    {
        const CParallelThreadCap cap(2);
        EXPECT_EQ(GetParallelThreadCount(), 2u);
        EXPECT_LE(threadsOfACall(), 2u);
        {
            const CParallelThreadCap wider(5);
            EXPECT_EQ(GetParallelThreadCount(), 2u) << "a wider cap inside does not lift the outer one";
            const CParallelThreadCap narrower(1);
            EXPECT_EQ(GetParallelThreadCount(), 1u);
            EXPECT_EQ(threadsOfACall(), 1u);
        }
        EXPECT_EQ(GetParallelThreadCount(), 2u) << "the inner caps end with their scope";
        const CParallelThreadCap none(0);
        EXPECT_EQ(GetParallelThreadCount(), 2u) << "a cap of 0 caps nothing";
        uint32_t elsewhere = 0;
        std::thread([&] { elsewhere = GetParallelThreadCount(); }).join();
        EXPECT_EQ(elsewhere, kMaxParallelThreads);
    }
    EXPECT_EQ(GetParallelThreadCount(), kMaxParallelThreads);
    SetParallelProcessorCount(0);
}
} // namespace Tovra
