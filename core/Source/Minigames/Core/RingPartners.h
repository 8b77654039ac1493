#pragma once
// What the two ring puzzles share: the partners description that makes rings turn with others, the search
// for the first set of rings (by size, then in lexicographic order) that a reshuffle may drive, and the
// angles of a ring: how far it is from its target, the turn home, the turn of a drag and a reshuffle's ramp.
//
// The description is entries "A;B;F": ring numbers from 1, B turning with A at F times the angle, entries
// separated by a backslash and one more character (in content: a backslash and the letter n).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Source/Base/NiloMath.h"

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

// The angle brought into [0, 2 pi).
float RingNormalized(float angle);
// How far the rotation is from the target, the short way round, in [0, pi]; no number when either is none.
float RingAngleError(float rotation, float target);
// The turn that brings the rotation to the target the short way round.
float RingTurnHome(float rotation, float target);
// The turn of a pointer dragged round the pivot from before to now, the short way round.
float RingDragTurn(const vec2& pivot, const vec2& before, const vec2& now);
// The share of a reshuffle's speed at its progress from 0 to 1: rising over the first quarter, falling over
// the last, so the rings start and stop without a jolt.
float RingReshuffleEase(float progress);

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
