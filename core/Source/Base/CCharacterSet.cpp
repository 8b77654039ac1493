/*
 * Stores a set of code points as bits, with low ones in a fixed inline array and the rest in pages
 * found by binary search. The pages stay sorted by index and none is left empty, so equal sets
 * have equal contents and can be compared member by member. m_Count is kept in step with the bits
 * by each change. NextFrom walks the inline words and then the pages to give the members in
 * ascending order.
 */
#include "core/Source/Base/CCharacterSet.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace Tovra
{
namespace
{
constexpr uint64_t Bit(uint32_t codePoint)
{
    return uint64_t{1} << (codePoint % 64);
}

// The first set bit at or after the bit given, in words that hold bit 0 of the first; -1 when none.
int64_t NextBit(const uint64_t* words, size_t wordCount, uint64_t from)
{
    size_t word = static_cast<size_t>(from / 64);
    if (word >= wordCount)
        return -1;
    // The mask drops the bits below the start: from 70 begins in word 1 and ignores its bits 0 to
    // 5.
    uint64_t bits = words[word] & (~uint64_t{0} << (from % 64));
    for (;;)
    {
        if (bits != 0)
            return static_cast<int64_t>(word * 64 + static_cast<size_t>(std::countr_zero(bits)));
        if (++word == wordCount)
            return -1;
        bits = words[word];
    }
}
} // namespace

CCharacterSet::CCharacterSet(std::initializer_list<uint32_t> codePoints)
{
    for (const uint32_t codePoint : codePoints)
        insert(codePoint);
}

CCharacterSet::CCharacterSet(CCharacterSet&& other) noexcept
    : m_Inline(other.m_Inline), m_Pages(std::move(other.m_Pages)), m_Count(other.m_Count)
{
    // The inline words and the count were only copied, so the source is cleared to leave it a
    // consistent empty set.
    other.clear();
}

CCharacterSet& CCharacterSet::operator=(CCharacterSet&& other) noexcept
{
    // Without this test a self-move would end in clear() and lose the contents.
    if (&other != this)
    {
        m_Inline = other.m_Inline;
        m_Pages = std::move(other.m_Pages);
        m_Count = other.m_Count;
        other.clear();
    }
    return *this;
}

std::vector<CCharacterSet::SPage>::const_iterator CCharacterSet::FindPage(uint32_t index) const
{
    // Gives the first page whose index is not below the one asked for, possibly the end. Callers
    // must compare the index themselves; insert uses the same position to keep the order.
    return std::lower_bound(m_Pages.begin(), m_Pages.end(), index,
                            [](const SPage& page, uint32_t key) { return page.m_Index < key; });
}

bool CCharacterSet::insert(uint32_t codePoint)
{
    uint64_t* word = nullptr;
    if (codePoint < kInlineCodePoints)
        word = &m_Inline[codePoint / 64];
    else
    {
        const uint32_t index = codePoint >> kPageBits;
        auto page = m_Pages.begin() + (FindPage(index) - m_Pages.cbegin());
        if (page == m_Pages.end() || page->m_Index != index)
        {
            page = m_Pages.insert(page, SPage{});
            page->m_Index = index;
        }
        // Taken only after a page may have been inserted, since that can move the pages in memory.
        word = &page->m_Words[(codePoint % (1u << kPageBits)) / 64];
    }
    if ((*word & Bit(codePoint)) != 0)
        return false;
    *word |= Bit(codePoint);
    ++m_Count;
    return true;
}

void CCharacterSet::InsertRange(uint32_t first, uint32_t last)
{
    if (last < first)
        return;
    uint32_t codePoint = first;
    while (codePoint < kInlineCodePoints)
    {
        // The rest of the range within this word: from its bit of codePoint to wordLast's.
        const uint32_t wordLast = std::min(last, codePoint | 63u);
        // For 10 to 20, shifting right by 63 - 10 = 53 leaves 11 ones, and shifting left by 10
        // puts them on bits 10 to 20. A full word shifts by 0, so a shift by 64, which is
        // undefined, does not occur.
        const uint64_t bits = (~uint64_t{0} >> (63 - (wordLast - codePoint))) << (codePoint % 64);
        uint64_t& word = m_Inline[codePoint / 64];
        // Counts only bits not yet set, so overlapping ranges are not counted twice.
        m_Count += static_cast<size_t>(std::popcount(bits & ~word));
        word |= bits;
        if (wordLast == last)
            return;
        codePoint = wordLast + 1;
    }
    // The end is tested after the insert and before the increment, so a range ending at the
    // largest uint32_t stops instead of wrapping to 0.
    for (;; ++codePoint)
    {
        insert(codePoint);
        if (codePoint == last)
            return;
    }
}

void CCharacterSet::insert(const CCharacterSet& other)
{
    if (&other == this)
        return;
    // Counted anew from the merged bits, because adding both counts would count shared members
    // twice: {1, 2} with {2, 3} has 3 members, not 4.
    size_t count = 0;
    for (size_t i = 0; i < m_Inline.size(); ++i)
    {
        m_Inline[i] |= other.m_Inline[i];
        count += static_cast<size_t>(std::popcount(m_Inline[i]));
    }
    if (!other.m_Pages.empty())
    {
        std::vector<SPage> merged;
        merged.reserve(m_Pages.size() + other.m_Pages.size());
        auto mine = m_Pages.begin();
        auto theirs = other.m_Pages.begin();
        // Both page lists are sorted, so one pass merges them in order. Pages with the same index
        // are combined into one, which keeps each index unique.
        while (mine != m_Pages.end() || theirs != other.m_Pages.end())
        {
            if (theirs == other.m_Pages.end() || (mine != m_Pages.end() && mine->m_Index < theirs->m_Index))
                merged.push_back(*mine++);
            else if (mine == m_Pages.end() || theirs->m_Index < mine->m_Index)
                merged.push_back(*theirs++);
            else
            {
                SPage page = *mine++;
                for (size_t i = 0; i < kPageWords; ++i)
                    page.m_Words[i] |= theirs->m_Words[i];
                ++theirs;
                merged.push_back(page);
            }
        }
        m_Pages = std::move(merged);
    }
    for (const SPage& page : m_Pages)
    {
        for (const uint64_t word : page.m_Words)
            count += static_cast<size_t>(std::popcount(word));
    }
    m_Count = count;
}

size_t CCharacterSet::erase(uint32_t codePoint)
{
    if (codePoint < kInlineCodePoints)
    {
        uint64_t& word = m_Inline[codePoint / 64];
        if ((word & Bit(codePoint)) == 0)
            return 0;
        word &= ~Bit(codePoint);
        --m_Count;
        return 1;
    }
    const uint32_t index = codePoint >> kPageBits;
    auto page = m_Pages.begin() + (FindPage(index) - m_Pages.cbegin());
    if (page == m_Pages.end() || page->m_Index != index)
        return 0;
    uint64_t& word = page->m_Words[(codePoint % (1u << kPageBits)) / 64];
    if ((word & Bit(codePoint)) == 0)
        return 0;
    word &= ~Bit(codePoint);
    --m_Count;
    // An emptied page must go: operator== compares the pages directly, and a leftover one would
    // make equal sets differ.
    if (std::all_of(page->m_Words.begin(), page->m_Words.end(), [](uint64_t bits) { return bits == 0; }))
        m_Pages.erase(page);
    return 1;
}

void CCharacterSet::clear()
{
    m_Inline.fill(0);
    m_Pages.clear();
    m_Count = 0;
}

bool CCharacterSet::contains(uint32_t codePoint) const
{
    if (codePoint < kInlineCodePoints)
        return (m_Inline[codePoint / 64] & Bit(codePoint)) != 0;
    const uint32_t index = codePoint >> kPageBits;
    const auto page = FindPage(index);
    return page != m_Pages.end() && page->m_Index == index &&
           (page->m_Words[(codePoint % (1u << kPageBits)) / 64] & Bit(codePoint)) != 0;
}

uint64_t CCharacterSet::NextFrom(uint64_t codePoint) const
{
    if (codePoint < kInlineCodePoints)
    {
        const int64_t found = NextBit(m_Inline.data(), m_Inline.size(), codePoint);
        if (found >= 0)
            return static_cast<uint64_t>(found);
        codePoint = kInlineCodePoints;
    }
    // Checked before the index is narrowed to 32 bits.
    if (codePoint >= kEnd)
        return kEnd;
    const uint32_t index = static_cast<uint32_t>(codePoint >> kPageBits);
    for (auto page = FindPage(index); page != m_Pages.end(); ++page)
    {
        const uint64_t first = uint64_t{page->m_Index} << kPageBits;
        // Only the page holding the start is entered partway; later pages are searched from their
        // first bit. For {3, 70}, NextFrom(0) gives 3 and NextFrom(4) gives 70.
        const uint64_t from = page->m_Index == index ? codePoint - first : 0;
        const int64_t found = NextBit(page->m_Words.data(), kPageWords, from);
        if (found >= 0)
            return first + static_cast<uint64_t>(found);
    }
    return kEnd;
}

bool CCharacterSet::operator==(const CCharacterSet& other) const
{
    // The count comes first as a cheap way to tell most unequal sets apart.
    return m_Count == other.m_Count && m_Inline == other.m_Inline && m_Pages == other.m_Pages;
}
} // namespace Tovra
