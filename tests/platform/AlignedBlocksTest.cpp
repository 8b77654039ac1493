#include "platform/Source/Memory/AlignedBlocks.h"

#include <gtest/gtest.h>

#include "platform/Source/Platform/Sanitizers.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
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
// The flags the system shows for the mapping that holds the address ("hg": asked for huge pages); empty when
// no mapping holds it.
std::string MappingFlags(const void* address)
{
    std::ifstream maps("/proc/self/smaps");
    const auto at = reinterpret_cast<uintptr_t>(address);
    bool inside = false;
    for (std::string line; std::getline(maps, line);)
    {
        uintptr_t start = 0;
        uintptr_t end = 0;
        char dash = 0;
        std::istringstream fields(line);
        if (line.find("VmFlags:") == 0)
        {
            if (inside)
                return line.substr(8) + " ";
            continue;
        }
        if (fields >> std::hex >> start >> dash >> end && dash == '-')
            inside = start <= at && at < end;
    }
    return {};
}

// Whether the system gives huge pages to a mapping that asks for them.
bool HugePagesOnRequest()
{
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(setting, text);
    return text.find("[always]") != std::string::npos || text.find("[madvise]") != std::string::npos;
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

// A process that has taken many blocks is making a large scene: its later blocks lie in mappings of whole huge
// pages that ask the system to back them so, and each is still a block of its own, zeroed and apart.
TEST(AlignedBlocks, LaterBlocksOfALargeProcessLieOnHugePages)
{
    if (!HugePagesOnRequest())
        GTEST_SKIP() << "this system gives no huge pages on request";
    constexpr size_t kBytes = 64 * 1024;
    // More than the blocks after which mappings are huge, whatever the tests before took.
    constexpr size_t kBlocks = (16u << 20) / kBytes;
    std::vector<void*> blocks;
    for (size_t i = 0; i < kBlocks; ++i)
    {
        void* block = AllocateAlignedBlock(kBytes);
        ASSERT_NE(block, nullptr);
        blocks.push_back(block);
    }
    void* last = blocks.back();
    EXPECT_NE(MappingFlags(last).find(" hg "), std::string::npos) << MappingFlags(last);
    const auto* bytesOf = static_cast<const unsigned char*>(last);
    EXPECT_TRUE(std::all_of(bytesOf, bytesOf + kBytes, [](unsigned char b) { return b == 0; }));
    TouchEveryPage(last, kBytes);
    std::sort(blocks.begin(), blocks.end());
    EXPECT_EQ(std::adjacent_find(blocks.begin(), blocks.end()), blocks.end());
    for (void* block : blocks)
        FreeAlignedBlock(block, kBytes);
}
} // namespace Tovra::Test
