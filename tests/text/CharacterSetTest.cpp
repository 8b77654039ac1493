// The character set answers as a plain hash set of the same code points would, for code points in the bitmap
// held inline, in pages above it, on the edges between them, past 0xFFFF and outside Unicode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/Source/Base/CCharacterSet.h"

namespace Tovra
{
namespace
{
using Reference = std::unordered_set<uint32_t>;

std::vector<uint32_t> Sorted(const Reference& reference)
{
    std::vector<uint32_t> values(reference.begin(), reference.end());
    std::sort(values.begin(), values.end());
    return values;
}

// Members in the order the set walks them, which must be increasing.
std::vector<uint32_t> Walk(const CCharacterSet& set)
{
    return {set.begin(), set.end()};
}

void ExpectSame(const CCharacterSet& set, const Reference& reference, const char* what)
{
    EXPECT_EQ(set.size(), reference.size()) << what;
    EXPECT_EQ(set.empty(), reference.empty()) << what;
    EXPECT_EQ(Walk(set), Sorted(reference)) << what;
    for (const uint32_t codePoint : reference)
    {
        ASSERT_TRUE(set.contains(codePoint)) << what << ": " << codePoint;
        ASSERT_EQ(*set.find(codePoint), codePoint) << what;
    }
}

// Code points either side of every edge the set has: the inline bitmap's end, its words, pages, the planes,
// the surrogates, the end of Unicode and of 32 bits.
const std::vector<uint32_t> kEdges = {0,          1,          31,         32,         63,         64,
                                      127,        255,        256,        687,        688,        0x7FF,
                                      0x800,      0x801,      0x8FF,      0x900,      0x2014,     0x20AC,
                                      0xD7FF,     0xD800,     0xDFFF,     0xFFFD,     0xFFFF,     0x10000,
                                      0x1F600,    0x10FFFF,   0x110000,   0x7FFFFFFF, 0xFFFFFF00, 0xFFFFFFFE,
                                      0xFFFFFFFF};

TEST(CharacterSet, RangesAndEdgesAnswerAsAHashSet)
{
    struct SCase
    {
        const char* m_What;
        uint32_t m_First;
        uint32_t m_Last;
    } cases[] = {
        {"the default characters", 32, 687},
        {"the inline bitmap's end", 0x7C0, 0x840},
        {"a page and a half", 0x4E00, 0x4F7F},
        {"past the first plane", 0xFFF0, 0x10010},
        {"the end of 32 bits", 0xFFFFFF80, 0xFFFFFFFF},
        {"a single code point", 0x110000, 0x110000},
        {"within one word", 70, 75},
        {"whole words", 64, 191},
    };
    for (const SCase& row : cases)
    {
        CCharacterSet set;
        Reference reference;
        for (uint64_t codePoint = row.m_First; codePoint <= row.m_Last; ++codePoint)
        {
            EXPECT_EQ(set.insert(static_cast<uint32_t>(codePoint)),
                      reference.insert(static_cast<uint32_t>(codePoint)).second);
        }
        // Inserting again changes nothing.
        EXPECT_FALSE(set.insert(row.m_First)) << row.m_What;
        ExpectSame(set, reference, row.m_What);
        // The range added at once, over members already there inside it and on either side.
        CCharacterSet ranged;
        Reference overlapping(reference);
        for (const uint32_t codePoint : {row.m_First, row.m_Last, row.m_First / 2 + row.m_Last / 2,
                                         row.m_First - 1, row.m_Last + 1})
        {
            ranged.insert(codePoint);
            overlapping.insert(codePoint);
        }
        ranged.InsertRange(row.m_First, row.m_Last);
        ExpectSame(ranged, overlapping, row.m_What);
        // One that ends before it starts adds nothing.
        ranged.InsertRange(row.m_First + 1, row.m_First);
        ExpectSame(ranged, overlapping, row.m_What);
        for (const uint32_t edge : kEdges)
        {
            EXPECT_EQ(set.count(edge), reference.count(edge)) << row.m_What << ": " << edge;
            EXPECT_EQ(set.find(edge) == set.end(), reference.count(edge) == 0) << row.m_What << ": " << edge;
        }
    }
}

// Random inserts, erasures and look-ups, in clusters as text has them and scattered over all 32 bits, with
// copies, merges and comparisons along the way.
TEST(CharacterSet, RandomWorkAnswersAsAHashSet)
{
    std::mt19937 random(2604);
    const auto draw = [&]() -> uint32_t
    {
        switch (random() % 5)
        {
        case 0: return random() % 0x900;
        case 1: return 0x4E00 + random() % 0x600;
        case 2: return 0x10000 + random() % 0x100000;
        case 3: return kEdges[random() % kEdges.size()] + random() % 3;
        default: return static_cast<uint32_t>(random());
        }
    };
    CCharacterSet set;
    Reference reference;
    CCharacterSet merged;
    Reference mergedReference;
    for (int step = 0; step < 60000; ++step)
    {
        const uint32_t codePoint = draw();
        switch (random() % 4)
        {
        case 0:
        case 1: ASSERT_EQ(set.insert(codePoint), reference.insert(codePoint).second) << codePoint; break;
        case 2: ASSERT_EQ(set.erase(codePoint), reference.erase(codePoint)) << codePoint; break;
        default: ASSERT_EQ(set.count(codePoint), reference.count(codePoint)) << codePoint; break;
        }
        if (step % 5000 == 4999)
        {
            ExpectSame(set, reference, "after random work");
            const CCharacterSet copy = set;
            EXPECT_TRUE(copy == set);
            merged.insert(set);
            mergedReference.insert(reference.begin(), reference.end());
            ExpectSame(merged, mergedReference, "merged");
            EXPECT_EQ(merged == set, mergedReference == reference);
        }
    }
    // Emptied by erasure, the set equals a new one, and fills again.
    for (const uint32_t codePoint : Sorted(reference))
        EXPECT_EQ(set.erase(codePoint), 1u);
    EXPECT_TRUE(set == CCharacterSet());
    ExpectSame(set, {}, "emptied");
    set.insert(0xFFFFFFFF);
    set.insert(5);
    EXPECT_EQ(Walk(set), (std::vector<uint32_t>{5, 0xFFFFFFFF}));
    merged.clear();
    ExpectSame(merged, {}, "cleared");
}

TEST(CharacterSet, MergesAndComparisonsFollowTheMembers)
{
    const CCharacterSet latin = {'a', 'b', 0x17C};
    CCharacterSet wide = {0x4E2D, 0x1F600, 0xFFFFFFFF, 'b'};
    wide.insert(latin);
    EXPECT_EQ(Walk(wide), (std::vector<uint32_t>{'a', 'b', 0x17C, 0x4E2D, 0x1F600, 0xFFFFFFFF}));
    EXPECT_EQ(wide.size(), 6u);
    wide.insert(wide);
    EXPECT_EQ(wide.size(), 6u);
    // The same members however they came: one by one, in another order, by a range.
    const std::vector<uint32_t> members = {0xFFFFFFFF, 0x1F600, 0x4E2D, 0x17C, 'b', 'a'};
    CCharacterSet byRange;
    byRange.insert(members.begin(), members.end());
    EXPECT_TRUE(byRange == wide);
    // A page emptied by erasure no longer tells two equal sets apart.
    byRange.insert(0x4E2E);
    EXPECT_TRUE(byRange != wide);
    byRange.erase(0x4E2E);
    EXPECT_TRUE(byRange == wide);
    byRange.erase(0x1F600);
    wide.erase(0x1F600);
    EXPECT_TRUE(byRange == wide);
    EXPECT_EQ(byRange.erase(0x1F600), 0u);

    // Moved, the members go along and the set moved from is empty and usable, as the root moves a font's
    // characters aside while it replaces the font's settings.
    const CCharacterSet before = wide;
    CCharacterSet moved = std::move(wide);
    EXPECT_TRUE(moved == before);
    ExpectSame(wide, {}, "moved from");
    wide.insert(0x4E2D);
    EXPECT_EQ(Walk(wide), std::vector<uint32_t>{0x4E2D});
    byRange = std::move(moved);
    EXPECT_TRUE(byRange == before);
    ExpectSame(moved, {}, "assigned from");
}
} // namespace
} // namespace Tovra
