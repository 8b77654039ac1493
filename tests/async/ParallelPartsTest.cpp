#include "platform/Source/Threads/ParallelParts.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <set>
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
} // namespace Tovra
