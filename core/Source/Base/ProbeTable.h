#pragma once
// Helpers of the flat name tables (linear probing over a power of two of slots): the engine's indexes of
// names and identifiers keep a hash in every slot, so an entry's home slot is known without its key.

#include <cstddef>

namespace Tovra
{
// Empties the slot without cutting a probe run short: the entries after it in its run whose home slot is
// not after the hole move back into it, one by one, and the last place left is emptied.
template <class TSlot, class TIsEmpty, class THashOf>
void CloseProbeHole(TSlot* slots, size_t mask, size_t hole, const TIsEmpty& isEmpty, const THashOf& hashOf,
                    const TSlot& empty)
{
    for (size_t next = (hole + 1) & mask; !isEmpty(slots[next]); next = (next + 1) & mask)
    {
        const size_t home = hashOf(slots[next]) & mask;
        if (((next - home) & mask) >= ((next - hole) & mask))
        {
            slots[hole] = slots[next];
            hole = next;
        }
    }
    slots[hole] = empty;
}

// The first empty slot of the hash's run: where an entry goes that is known not to be in the table yet.
template <class TSlot, class TIsEmpty>
size_t FreeProbeSlot(const TSlot* slots, size_t mask, size_t hash, const TIsEmpty& isEmpty)
{
    size_t i = hash & mask;
    while (!isEmpty(slots[i]))
        i = (i + 1) & mask;
    return i;
}
} // namespace Tovra
