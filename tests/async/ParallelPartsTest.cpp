#include "platform/Source/Threads/ParallelParts.h"

#include <gtest/gtest.h>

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
} // namespace Tovra
