#pragma once
// A set of code points: the characters a font is generated with, a text uses or a font lacks. Start-up copies
// the default set (hundreds of code points) into every font definition and merges them per font file, so the
// set is dense: a bitmap held in the object for the first code points, where the scripts the games are
// written in lie, and for the rest a sorted vector of 256-code-point pages, each a bitmap. Copying a set of
// common characters is a copy of its bitmap, with no node per character to allocate and free. Any 32-bit
// value is a member like any other, as invalid code points are in text. Iteration is in increasing order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace Tovra
{
class CCharacterSet
{
public:
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = uint32_t;
        using difference_type = std::ptrdiff_t;
        using pointer = const uint32_t*;
        using reference = uint32_t;

        const_iterator() = default;
        uint32_t operator*() const { return static_cast<uint32_t>(m_At); }
        const_iterator& operator++()
        {
            m_At = m_Set->NextFrom(m_At + 1);
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const { return m_At == other.m_At; }
        bool operator!=(const const_iterator& other) const { return m_At != other.m_At; }

    private:
        friend class CCharacterSet;
        const_iterator(const CCharacterSet* set, uint64_t at) : m_Set(set), m_At(at) {}

        const CCharacterSet* m_Set = nullptr;
        // The member it stands at; kEnd past the last.
        uint64_t m_At = kEnd;
    };
    using iterator = const_iterator;
    using value_type = uint32_t;
    using key_type = uint32_t;
    using size_type = size_t;

    CCharacterSet() = default;
    CCharacterSet(std::initializer_list<uint32_t> codePoints);
    CCharacterSet(const CCharacterSet&) = default;
    CCharacterSet& operator=(const CCharacterSet&) = default;
    // A set moved from is left empty, not with its bitmap and a count that no longer match its pages.
    CCharacterSet(CCharacterSet&& other) noexcept;
    CCharacterSet& operator=(CCharacterSet&& other) noexcept;

    // True when the code point was not a member before.
    bool insert(uint32_t codePoint);
    template <class TIterator>
    void insert(TIterator first, TIterator last)
    {
        for (; first != last; ++first)
            insert(static_cast<uint32_t>(*first));
    }
    // Adds every member of the other set, a bitmap word at a time.
    void insert(const CCharacterSet& other);
    // Adds the code points from first to last, both included (none when last is below first): in the inline
    // bitmap a word at a time, above it one by one.
    void InsertRange(uint32_t first, uint32_t last);
    // The number of members taken away: 0 or 1.
    size_t erase(uint32_t codePoint);
    void clear();

    bool contains(uint32_t codePoint) const;
    size_t count(uint32_t codePoint) const { return contains(codePoint) ? 1 : 0; }
    const_iterator find(uint32_t codePoint) const
    {
        return contains(codePoint) ? const_iterator(this, codePoint) : end();
    }
    size_t size() const { return m_Count; }
    bool empty() const { return m_Count == 0; }

    const_iterator begin() const { return {this, NextFrom(0)}; }
    const_iterator end() const { return {this, kEnd}; }

    bool operator==(const CCharacterSet& other) const;
    bool operator!=(const CCharacterSet& other) const { return !(*this == other); }

    // Code points below this are held in the object itself: Latin, Greek, Cyrillic, Hebrew, Arabic.
    static constexpr uint32_t kInlineCodePoints = 0x800;

private:
    static constexpr uint64_t kEnd = uint64_t{1} << 32;
    static constexpr uint32_t kPageBits = 8;
    static constexpr size_t kPageWords = (size_t{1} << kPageBits) / 64;

    struct SPage
    {
        // The code point's bits above the page's.
        uint32_t m_Index = 0;
        std::array<uint64_t, kPageWords> m_Words{};
        bool operator==(const SPage& other) const
        {
            return m_Index == other.m_Index && m_Words == other.m_Words;
        }
    };

    // The first member at or after the code point (a 33-bit value, so that one past 0xFFFFFFFF is asked
    // for); kEnd when there is none.
    uint64_t NextFrom(uint64_t codePoint) const;
    std::vector<SPage>::const_iterator FindPage(uint32_t index) const;

    std::array<uint64_t, kInlineCodePoints / 64> m_Inline{};
    // Sorted by index; a page left without members is taken away, so equal sets hold equal pages.
    std::vector<SPage> m_Pages;
    size_t m_Count = 0;
};
} // namespace Tovra
