#pragma once
// What the two ring puzzles share: the partners description that makes rings turn with others, and the
// search for the first set of rings (by size, then in lexicographic order) that a reshuffle may drive.
//
// The description is entries "A;B;F": ring numbers from 1, B turning with A at F times the angle, entries
// separated by a backslash and one more character (in content: a backslash and the letter n).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tovra
{
struct SRingPartnerLink
{
    int32_t m_Ring = 0;
    int32_t m_Partner = 0;
    float m_Factor = 0.0f;
};

// Reads links for that many rings, the factors as whole numbers or as decimals; false at the first fault
// (a number missing, a ring outside 1..rings, a ring its own partner, a factor that is no finite number),
// the links before it kept. Never reads past the text.
bool ReadRingPartners(const std::string& text, size_t rings, bool wholeFactors, std::vector<SRingPartnerLink>& links);

// Above this many rings a search over every set would take too long.
inline constexpr size_t kMostReshuffledRings = 16;

// The first set of `size` indices below `count`, in lexicographic order, that `accepts` takes; false when
// none does. `chosen` holds the set that was accepted.
template <class Accepts>
bool FindFirstRingSet(size_t count, size_t size, std::vector<size_t>& chosen, Accepts accepts)
{
    if (size == 0 || size > count)
        return false;
    chosen.resize(size);
    for (size_t i = 0; i < size; ++i)
        chosen[i] = i;
    while (true)
    {
        if (accepts(chosen))
            return true;
        size_t position = size;
        while (position > 0 && chosen[position - 1] == count - size + position - 1)
            --position;
        if (position == 0)
            return false;
        ++chosen[position - 1];
        for (size_t i = position; i < size; ++i)
            chosen[i] = chosen[i - 1] + 1;
    }
}
} // namespace Tovra
