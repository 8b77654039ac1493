#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Include/RTTI/RttiMacros.h"
#include "core/Source/RTTI/ObjectArena.h"
#include "platform/Source/Platform/Sanitizers.h"
#include "tests/rtti/RttiTestClasses.h"

#if TOVRA_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace Tovra::RttiTest
{
namespace
{
uintptr_t SlabOf(const void* block)
{
    return reinterpret_cast<uintptr_t>(block) & ~uintptr_t{CObjectArena::kSlabBytes - 1};
}

struct SBlock
{
    void* m_Address;
    size_t m_Bytes;
};

// Blocks of a few sizes (not all multiples of the alignment) filling a little more than three slabs.
std::vector<SBlock> FillSlabs(CObjectArena& arena)
{
    std::vector<SBlock> blocks;
    size_t total = 0;
    for (size_t i = 0; total < 3 * CObjectArena::kSlabBytes + 1000; ++i)
    {
        const size_t bytes = i % 3 == 0 ? 200 : i % 3 == 1 ? 456 : 41;
        blocks.push_back({arena.Allocate(bytes), bytes});
        total += bytes;
    }
    return blocks;
}

std::shared_ptr<CRttiClass> MakeLamp(const std::string& label)
{
    std::shared_ptr<CRttiClass> lamp = CLamp::GetStaticTypeInfo()->CreateInstance(kNullGuid, "");
    static_cast<CLamp&>(*lamp).m_Label = label;
    return lamp;
}

const std::string& LabelOf(const std::shared_ptr<CRttiClass>& lamp)
{
    return static_cast<const CLamp&>(*lamp).m_Label;
}
} // namespace

// Each block follows the one before in its slab (a new slab only when the next does not fit), aligned, and
// the slab's own bookkeeping never overlaps a block.
TEST(ObjectArena, BlocksLieInTheOrderTheyAreAskedFor)
{
    std::vector<SBlock> blocks;
    {
        CObjectArena arena;
        blocks = FillSlabs(arena);
        size_t slabs = 1;
        for (size_t i = 0; i < blocks.size(); ++i)
        {
            const auto address = reinterpret_cast<uintptr_t>(blocks[i].m_Address);
            ASSERT_EQ(address % alignof(std::max_align_t), 0u) << i;
            ASSERT_NE(address, SlabOf(blocks[i].m_Address)) << "block " << i << " on its slab's header";
            ASSERT_LE(address + blocks[i].m_Bytes, SlabOf(blocks[i].m_Address) + CObjectArena::kSlabBytes) << i;
            if (i == 0 || SlabOf(blocks[i].m_Address) == SlabOf(blocks[i - 1].m_Address))
            {
                if (i > 0)
                {
                    const size_t rounded = (blocks[i - 1].m_Bytes + 15) / 16 * 16;
                    ASSERT_EQ(address, reinterpret_cast<uintptr_t>(blocks[i - 1].m_Address) + rounded) << i;
                }
                continue;
            }
            ++slabs;
            const size_t used = reinterpret_cast<uintptr_t>(blocks[i - 1].m_Address) + blocks[i - 1].m_Bytes -
                                SlabOf(blocks[i - 1].m_Address);
            EXPECT_GT(used + blocks[i].m_Bytes + 32, CObjectArena::kSlabBytes) << "slab left with room at " << i;
        }
        EXPECT_EQ(slabs, 4u);
    }
    for (const SBlock& block : blocks)
        CObjectArena::Free(block.m_Address, block.m_Bytes);
}

// A slab stays while any block it handed out lives, whether the block is freed while its arena fills the
// slab, after the arena has ended, in any order or on another thread, and goes as its last block does.
TEST(ObjectArena, ASlabLivesExactlyAsLongAsItsLastBlock)
{
    enum EFrees
    {
        kInOrderInsideTheArena,
        kReversedAfterTheArena,
        kShuffledHalfInsideHalfAfter,
        kOnAnotherThreadAfterTheArena,
    };
    for (const EFrees frees : {kInOrderInsideTheArena, kReversedAfterTheArena, kShuffledHalfInsideHalfAfter,
                               kOnAnotherThreadAfterTheArena})
    {
        SCOPED_TRACE(frees);
        const size_t before = CObjectArena::GetLiveSlabCount();
        std::vector<SBlock> blocks;
        // One block of the first slab and one of the last are held to the end.
        SBlock firstHeld{};
        SBlock lastHeld{};
        [[maybe_unused]] void* afterFirstHeld = nullptr;
        {
            CObjectArena arena;
            blocks = FillSlabs(arena);
            ASSERT_EQ(CObjectArena::GetLiveSlabCount(), before + 4);
            firstHeld = blocks[5];
            afterFirstHeld = blocks[6].m_Address;
            lastHeld = blocks.back();
            blocks.erase(blocks.begin() + 5);
            blocks.pop_back();
            std::mt19937 random(static_cast<uint32_t>(frees));
            if (frees == kShuffledHalfInsideHalfAfter)
                std::shuffle(blocks.begin(), blocks.end(), random);
            if (frees == kReversedAfterTheArena)
                std::reverse(blocks.begin(), blocks.end());
            const size_t inside = frees == kInOrderInsideTheArena         ? blocks.size()
                                  : frees == kShuffledHalfInsideHalfAfter ? blocks.size() / 2
                                                                          : 0;
            for (size_t i = 0; i < inside; ++i)
                CObjectArena::Free(blocks[i].m_Address, blocks[i].m_Bytes);
            blocks.erase(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(inside));
            // The slab being filled stays while its arena lives, even with every block freed.
            EXPECT_GE(CObjectArena::GetLiveSlabCount(), before + 2);
        }
        auto freeRest = [&blocks] {
            for (const SBlock& block : blocks)
                CObjectArena::Free(block.m_Address, block.m_Bytes);
        };
        if (frees == kOnAnotherThreadAfterTheArena)
            std::thread(freeRest).join();
        else
            freeRest();
        EXPECT_EQ(CObjectArena::GetLiveSlabCount(), before + 2);
#if TOVRA_ADDRESS_SANITIZER
        // The freed blocks are poisoned, the held ones readable.
        EXPECT_FALSE(__asan_address_is_poisoned(firstHeld.m_Address));
        EXPECT_FALSE(__asan_address_is_poisoned(lastHeld.m_Address));
        EXPECT_TRUE(__asan_address_is_poisoned(afterFirstHeld));
#endif
        CObjectArena::Free(firstHeld.m_Address, firstHeld.m_Bytes);
        EXPECT_EQ(CObjectArena::GetLiveSlabCount(), before + 1);
        CObjectArena::Free(lastHeld.m_Address, lastHeld.m_Bytes);
        EXPECT_EQ(CObjectArena::GetLiveSlabCount(), before);
    }
}

// Created objects come from the thread's innermost arena, from the heap outside any (and on other threads,
// and when too large), and outlive the arena they came from.
TEST(ObjectArena, CreatedObjectsComeFromTheCreatingThreadsArenaAndOutliveIt)
{
    EXPECT_EQ(CObjectArena::GetCurrent(), nullptr);
    const size_t before = CObjectArena::GetLiveSlabCount();
    std::vector<std::shared_ptr<CRttiClass>> kept;
    std::shared_ptr<CRttiClass> onOtherThread;
    std::shared_ptr<CRttiClass> huge;
    {
        CObjectArena outer;
        EXPECT_EQ(CObjectArena::GetCurrent(), &outer);
        kept.push_back(MakeLamp("outer 1"));
        {
            CObjectArena inner;
            EXPECT_EQ(CObjectArena::GetCurrent(), &inner);
            kept.push_back(MakeLamp("inner"));
            std::thread([&onOtherThread] {
                EXPECT_EQ(CObjectArena::GetCurrent(), nullptr);
                onOtherThread = MakeLamp("other thread");
            }).join();
        }
        EXPECT_EQ(CObjectArena::GetCurrent(), &outer);
        kept.push_back(MakeLamp("outer 2"));
        huge = CHugeThing::GetStaticTypeInfo()->CreateInstance(kNullGuid, "huge");
        EXPECT_EQ(CObjectArena::GetLiveSlabCount(), before + 2);
    }
    EXPECT_EQ(CObjectArena::GetCurrent(), nullptr);
    // The outer arena's objects follow each other in its slab; the inner one's lies in a slab of its own.
    EXPECT_EQ(SlabOf(kept[0].get()), SlabOf(kept[2].get()));
    EXPECT_LT(kept[0].get(), kept[2].get());
    EXPECT_NE(SlabOf(kept[1].get()), SlabOf(kept[0].get()));
    EXPECT_EQ(CObjectArena::GetLiveSlabCount(), before + 2);
    EXPECT_EQ(LabelOf(kept[1]), "inner");
    EXPECT_EQ(LabelOf(onOtherThread), "other thread");
    EXPECT_EQ(static_cast<const CHugeThing&>(*huge).m_Weight, 9);
    kept.erase(kept.begin() + 1);
    EXPECT_EQ(CObjectArena::GetLiveSlabCount(), before + 1);
    kept.clear();
    EXPECT_EQ(CObjectArena::GetLiveSlabCount(), before);
}

// A kept arena is current only inside a use of it, nested uses and ordinary arenas around it each give the
// one they hid back, and its slab goes on filling from one use to the next until the arena ends; its
// objects outlive it as any arena's do.
TEST(ObjectArena, AKeptArenaIsCurrentOnlyWhileUsedAndFillsOneSlabAcrossUses)
{
    EXPECT_EQ(CObjectArena::GetCurrent(), nullptr);
    const size_t before = CObjectArena::GetLiveSlabCount();
    std::vector<std::shared_ptr<CRttiClass>> kept;
    {
        auto held = std::make_unique<CObjectArena>(CObjectArena::SKept{});
        EXPECT_EQ(CObjectArena::GetCurrent(), nullptr);
        {
            CObjectArena::CUse use(*held);
            EXPECT_EQ(CObjectArena::GetCurrent(), held.get());
            kept.push_back(MakeLamp("first use"));
        }
        EXPECT_EQ(CObjectArena::GetCurrent(), nullptr);
        kept.push_back(MakeLamp("heap"));
        {
            CObjectArena load;
            {
                CObjectArena::CUse use(*held);
                EXPECT_EQ(CObjectArena::GetCurrent(), held.get());
                kept.push_back(MakeLamp("second use"));
            }
            EXPECT_EQ(CObjectArena::GetCurrent(), &load);
            kept.push_back(MakeLamp("load"));
        }
        EXPECT_EQ(CObjectArena::GetCurrent(), nullptr);
        EXPECT_EQ(CObjectArena::GetLiveSlabCount(), before + 2);
        {
            CObjectArena around;
            // Ended while it held a slab half full, with no use of it open and another arena current.
            held.reset();
            EXPECT_EQ(CObjectArena::GetCurrent(), &around);
        }
        EXPECT_EQ(CObjectArena::GetCurrent(), nullptr);
    }
    EXPECT_EQ(SlabOf(kept[0].get()), SlabOf(kept[2].get()));
    EXPECT_LT(kept[0].get(), kept[2].get());
    EXPECT_NE(SlabOf(kept[3].get()), SlabOf(kept[0].get()));
    EXPECT_EQ(LabelOf(kept[0]), "first use");
    EXPECT_EQ(LabelOf(kept[2]), "second use");
    EXPECT_EQ(CObjectArena::GetLiveSlabCount(), before + 2);
    kept.erase(kept.begin());
    EXPECT_EQ(CObjectArena::GetLiveSlabCount(), before + 2);
    kept.erase(kept.begin() + 1);
    EXPECT_EQ(CObjectArena::GetLiveSlabCount(), before + 1);
    kept.clear();
    EXPECT_EQ(CObjectArena::GetLiveSlabCount(), before);
}

// Walks over many objects fetch a created object's reference counts a fixed distance before the object: its
// block, made right after the one before it in the arena, holds them there, counting the references.
TEST(ObjectArena, ACreatedObjectsCountsLieWhereWalksFetchThem)
{
    CObjectArena arena;
    void* const previous = arena.Allocate(48);
    const auto* before = static_cast<const unsigned char*>(previous);
    std::shared_ptr<CRttiClass> lamp = MakeLamp("counted");
    const auto* object = reinterpret_cast<const unsigned char*>(lamp.get());
    const unsigned char* counts = object - RttiDetail::kCountsBeforeCreatedObject;
    ASSERT_GT(counts, before + 48 - 1) << "the counts lie inside the object's own block";
    auto useCount = [counts]
    {
        uint32_t count = 0;
        std::memcpy(&count, counts, sizeof(count));
        return count;
    };
    EXPECT_EQ(useCount(), 1u);
    {
        const std::shared_ptr<CRttiClass> second = lamp;
        const std::shared_ptr<CRttiClass> third = lamp;
        EXPECT_EQ(useCount(), 3u);
    }
    EXPECT_EQ(useCount(), 1u);
    CObjectArena::Free(previous, 48);
}

// A load larger than the cache's floor gives all its slabs back to the cache, and the next load as large
// takes every one of them from there instead of from the heap (which had handed them back to the system and
// touched them fresh).
TEST(ObjectArena, TheCacheKeepsAsManyEmptySlabsAsWereLiveAtOnce)
{
    constexpr size_t kSlabs = 300; // past the cache's floor of 256
    constexpr size_t kBlockBytes = 4096;
    const size_t blocksPerSlab = CObjectArena::kSlabBytes / kBlockBytes - 1; // the header takes the rest
    const size_t liveBefore = CObjectArena::GetLiveSlabCount();
    const size_t cachedBefore = CObjectArena::GetCachedSlabCount();
    for (int load = 0; load < 2; ++load)
    {
        SCOPED_TRACE(load);
        std::vector<void*> blocks;
        {
            CObjectArena arena;
            for (size_t i = 0; i < kSlabs * blocksPerSlab; ++i)
                blocks.push_back(arena.Allocate(kBlockBytes));
        }
        ASSERT_EQ(CObjectArena::GetLiveSlabCount(), liveBefore + kSlabs);
        if (load == 1)
            EXPECT_EQ(CObjectArena::GetCachedSlabCount(), std::max(cachedBefore, kSlabs) - kSlabs)
                << "the second load took its slabs from the cache";
        for (void* block : blocks)
            CObjectArena::Free(block, kBlockBytes);
        EXPECT_EQ(CObjectArena::GetLiveSlabCount(), liveBefore);
        EXPECT_EQ(CObjectArena::GetCachedSlabCount(), std::max(cachedBefore, kSlabs));
    }
}

#if TOVRA_ADDRESS_SANITIZER
namespace
{
constexpr size_t kSanitizerBlockBytes = 4096;
constexpr size_t kSanitizerBlocksPerSlab = CObjectArena::kSlabBytes / kSanitizerBlockBytes - 1;

// The slabs an arena filled with whole-slab runs of blocks took, in the order it took them.
std::vector<uintptr_t> SlabsInOrder(const std::vector<void*>& blocks)
{
    std::vector<uintptr_t> slabs;
    for (size_t i = 0; i < blocks.size(); i += kSanitizerBlocksPerSlab)
        slabs.push_back(SlabOf(blocks[i]));
    return slabs;
}

std::vector<void*> FillWholeSlabs(size_t slabs)
{
    std::vector<void*> blocks;
    CObjectArena arena;
    for (size_t i = 0; i < slabs * kSanitizerBlocksPerSlab; ++i)
        blocks.push_back(arena.Allocate(kSanitizerBlockBytes));
    return blocks;
}

void FreeSlab(const std::vector<void*>& blocks, size_t slab)
{
    for (size_t i = 0; i < kSanitizerBlocksPerSlab; ++i)
        CObjectArena::Free(blocks[slab * kSanitizerBlocksPerSlab + i], kSanitizerBlockBytes);
}
} // namespace

// Every byte of the slab, its header included, is out of bounds.
bool PoisonedWhole(uintptr_t slab)
{
    for (size_t offset = 0; offset < CObjectArena::kSlabBytes; ++offset)
        if (!__asan_address_is_poisoned(reinterpret_cast<const void*>(slab + offset)))
            return false;
    return true;
}

// The sanitizer's build keeps empty slabs as the other builds do, but poisoned whole while kept, and fills
// the one emptied longest ago first, as the heap's quarantine would hand memory out: the slabs a load
// takes are those the loads before it emptied, oldest first, with no new slab memory.
TEST(ObjectArena, TheSanitizersBuildRefillsKeptSlabsOldestFirst)
{
    // The slabs earlier tests left are taken out of the way, so that the cache starts empty.
    const std::vector<void*> earlier = FillWholeSlabs(CObjectArena::GetCachedSlabCount());
    ASSERT_EQ(CObjectArena::GetCachedSlabCount(), 0u);

    const std::vector<void*> first = FillWholeSlabs(3);
    const std::vector<uintptr_t> firstSlabs = SlabsInOrder(first);
    // Emptied out of the order they were filled in, each poisoned whole as it empties.
    for (const size_t slab : {2u, 0u, 1u})
    {
        FreeSlab(first, slab);
        EXPECT_TRUE(PoisonedWhole(firstSlabs[slab])) << "kept slab " << slab;
    }
    EXPECT_EQ(CObjectArena::GetCachedSlabCount(), 3u);

    const std::vector<void*> second = FillWholeSlabs(4);
    const std::vector<uintptr_t> secondSlabs = SlabsInOrder(second);
    ASSERT_EQ(secondSlabs.size(), 4u);
    EXPECT_EQ(secondSlabs[0], firstSlabs[2]);
    EXPECT_EQ(secondSlabs[1], firstSlabs[0]);
    EXPECT_EQ(secondSlabs[2], firstSlabs[1]);
    EXPECT_EQ(std::find(firstSlabs.begin(), firstSlabs.end(), secondSlabs[3]), firstSlabs.end())
        << "a fourth slab with three kept";
    // A block handed out again is the caller's; what it does not use of its slab stays out of bounds.
    for (void* block : second)
        ASSERT_EQ(__asan_region_is_poisoned(block, kSanitizerBlockBytes), nullptr);
    EXPECT_TRUE(__asan_address_is_poisoned(reinterpret_cast<const char*>(secondSlabs[0]) +
                                           CObjectArena::kSlabBytes - 1));
    for (size_t slab = 0; slab < secondSlabs.size(); ++slab)
        FreeSlab(second, slab);
    for (size_t slab = 0; slab < SlabsInOrder(earlier).size(); ++slab)
        FreeSlab(earlier, slab);
}

// What the sanitizer's build keeps is bounded (32 MiB); the slabs emptied past it go back to the heap.
TEST(ObjectArena, TheSanitizersBuildKeepsAtMost32MiB)
{
    constexpr size_t kKeptAtMost = (size_t{32} << 20) / CObjectArena::kSlabBytes;
    const size_t liveBefore = CObjectArena::GetLiveSlabCount();
    const std::vector<void*> blocks = FillWholeSlabs(kKeptAtMost + 40);
    for (size_t slab = 0; slab < kKeptAtMost + 40; ++slab)
        FreeSlab(blocks, slab);
    EXPECT_EQ(CObjectArena::GetLiveSlabCount(), liveBefore);
    EXPECT_EQ(CObjectArena::GetCachedSlabCount(), kKeptAtMost);
}

// A block used after its slab emptied is reported while the slab is kept, reading it or freeing it again.
TEST(ObjectArenaDeathTest, AStaleBlockOfAKeptSlabIsReported)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    enum EUse
    {
        kRead,
        kFreedAgain,
    };
    for (const EUse use : {kRead, kFreedAgain})
    {
        SCOPED_TRACE(use);
        const size_t cachedBefore = CObjectArena::GetCachedSlabCount();
        const std::vector<void*> blocks = FillWholeSlabs(1);
        FreeSlab(blocks, 0);
        ASSERT_EQ(CObjectArena::GetCachedSlabCount(), std::max(cachedBefore, size_t{1}));
        auto* const stale = static_cast<volatile char*>(blocks[3]);
        if (use == kRead)
            EXPECT_DEATH(static_cast<void>(stale[10]), "use-after-poison");
        else
            EXPECT_DEATH(CObjectArena::Free(blocks[3], kSanitizerBlockBytes), "use-after-poison");
    }
}
#endif
} // namespace Tovra::RttiTest
