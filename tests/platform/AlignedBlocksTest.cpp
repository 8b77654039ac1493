#include "platform/Source/Memory/AlignedBlocks.h"

#include <gtest/gtest.h>

#include "platform/Source/Platform/Sanitizers.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

namespace Tovra::Test
{
namespace
{
size_t PageBytes()
{
    return static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Writes a byte on every page without a sanitizer's checks, whose shadow pages would count as faults of their
// own.
__attribute__((no_sanitize("address", "thread"))) void TouchEveryPage(void* block, size_t bytes)
{
    auto* bytesOf = static_cast<volatile unsigned char*>(block);
    for (size_t at = 0; at < bytes; at += PageBytes())
        bytesOf[at] = 1;
}

long ThreadFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Whether every page of the range is mapped: mincore refuses a range with a hole with ENOMEM.
bool IsMapped(void* block, size_t bytes)
{
    std::vector<unsigned char> residency(bytes / PageBytes());
    return mincore(block, bytes, residency.data()) == 0;
}
} // namespace

TEST(AlignedBlocks, BlocksSitAtMultiplesOfTheirSizeZeroedAndApart)
{
    const size_t page = PageBytes();
    // Below, at and above the size past which a block gets a mapping of its own.
    const size_t sizes[] = {page, 64 * 1024, 64 * 1024, 256 * 1024, page, 512 * 1024, 4 << 20, 64 * 1024};
    std::vector<std::pair<uintptr_t, size_t>> blocks;
    for (const size_t bytes : sizes)
    {
        void* block = AllocateAlignedBlock(bytes);
        ASSERT_NE(block, nullptr) << bytes;
        const auto address = reinterpret_cast<uintptr_t>(block);
        EXPECT_EQ(address % bytes, 0u) << bytes;
        const auto* bytesOf = static_cast<const unsigned char*>(block);
        EXPECT_TRUE(std::all_of(bytesOf, bytesOf + bytes, [](unsigned char b) { return b == 0; })) << bytes;
        TouchEveryPage(block, bytes);
        blocks.emplace_back(address, bytes);
    }
    std::sort(blocks.begin(), blocks.end());
    for (size_t i = 1; i < blocks.size(); ++i)
        EXPECT_LE(blocks[i - 1].first + blocks[i - 1].second, blocks[i].first) << "blocks overlap";
    for (const auto& [address, bytes] : blocks)
        FreeAlignedBlock(reinterpret_cast<void*>(address), bytes);
}

TEST(AlignedBlocks, RefusesSizesThatAreNotAPowerOfTwoOfPages)
{
    const size_t page = PageBytes();
    for (const size_t bytes : {size_t{0}, size_t{1}, page / 2, page + page / 2, 3 * page, 64 * 1024 + page})
        EXPECT_EQ(AllocateAlignedBlock(bytes), nullptr) << bytes;
}

TEST(AlignedBlocks, ABlockCostsNoPageFaultBeyondItsOwnPages)
{
    // The thread sanitizer clears its shadow of every new mapping, on pages that count as this thread's.
    if (TOVRA_THREAD_SANITIZER)
        GTEST_SKIP() << "the thread sanitizer touches pages of its own for each mapping";
    // The heap's aligned blocks of this size wrote its headers on two pages outside the block.
    constexpr size_t kBytes = 64 * 1024;
    for (int round = 0; round < 20; ++round)
    {
        const long before = ThreadFaults();
        void* block = AllocateAlignedBlock(kBytes);
        ASSERT_NE(block, nullptr);
        TouchEveryPage(block, kBytes);
        const long faults = ThreadFaults() - before;
        EXPECT_LE(faults, static_cast<long>(kBytes / PageBytes())) << "round " << round;
        FreeAlignedBlock(block, kBytes);
    }
}

TEST(AlignedBlocks, AFreedBlockGoesBackToTheSystemAndItsNeighboursStay)
{
    constexpr size_t kBytes = 64 * 1024;
    void* first = AllocateAlignedBlock(kBytes);
    void* second = AllocateAlignedBlock(kBytes);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    TouchEveryPage(first, kBytes);
    TouchEveryPage(second, kBytes);
    FreeAlignedBlock(first, kBytes);
    EXPECT_FALSE(IsMapped(first, kBytes));
    EXPECT_EQ(errno, ENOMEM);
    ASSERT_TRUE(IsMapped(second, kBytes));
    EXPECT_EQ(static_cast<volatile unsigned char*>(second)[kBytes - PageBytes()], 1);
    FreeAlignedBlock(second, kBytes);
    FreeAlignedBlock(nullptr, kBytes);
}

TEST(AlignedBlocks, ThreadsTakingBlocksAtOnceGetDistinctOnes)
{
    constexpr size_t kBytes = 64 * 1024;
    constexpr int kThreads = 4;
    constexpr int kBlocksEach = 40;
    std::vector<std::vector<void*>> taken(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&taken, t] {
            for (int i = 0; i < kBlocksEach; ++i)
            {
                void* block = AllocateAlignedBlock(kBytes);
                if (block != nullptr)
                    *static_cast<unsigned char*>(block) = static_cast<unsigned char>(t + 1);
                taken[t].push_back(block);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    std::vector<void*> all;
    for (int t = 0; t < kThreads; ++t)
        for (void* block : taken[t])
        {
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(*static_cast<unsigned char*>(block), t + 1);
            all.push_back(block);
        }
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    for (void* block : all)
        FreeAlignedBlock(block, kBytes);
}
} // namespace Tovra::Test
