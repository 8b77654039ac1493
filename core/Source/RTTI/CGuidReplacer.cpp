/*
 * Maps old identifiers to new ones through an open-addressed index whose slots number the
 * mappings, which lie in order of addition. Adding and looking up share one linear probe, which
 * ends because growth leaves at least half the slots free. The slot count stays a power of two, as
 * a mask picks the slot.
 */
#include "core/Source/RTTI/CGuidReplacer.h"

#include <algorithm>

#include "core/Source/Base/ProbeTable.h"

namespace Tovra
{
namespace
{
constexpr size_t kFirstReplacerSlots = 16;
}

void CGuidReplacer::Add(const NILO_GUID& oldGuid, const NILO_GUID& newGuid)
{
    // Grown before the probe, as a rehash would leave the slot reference below dangling. With 16
    // slots the ninth mapping needs 18, so they double to 32.
    if ((m_Mappings.size() + 1) * 2 > m_Slots.size())
        Rehash(m_Slots.empty() ? kFirstReplacerSlots : m_Slots.size() * 2);
    const uint32_t hash = MixNiloGuid(oldGuid);
    SSlot& slot = m_Slots[SlotOf(oldGuid, hash)];
    if (slot.m_Mapping != 0)
    {
        m_Mappings[slot.m_Mapping - 1].m_New = newGuid;
        return;
    }
    m_Mappings.push_back(SMapping{oldGuid, newGuid});
    slot = SSlot{hash, static_cast<uint32_t>(m_Mappings.size())};
}

void CGuidReplacer::Clear()
{
    // An index sized for a far larger load than the last goes, rather than be cleared whole for each small one.
    if (m_Slots.size() > 4 * std::max(kFirstReplacerSlots, 2 * m_Mappings.size()))
        m_Slots = {};
    else
        std::fill(m_Slots.begin(), m_Slots.end(), SSlot{});
    m_Mappings.clear();
    m_Reserved.clear();
}

void CGuidReplacer::MakeRoomFor(size_t count)
{
    size_t slots = m_Slots.empty() ? kFirstReplacerSlots : m_Slots.size();
    while (slots < (m_Mappings.size() + count) * 2)
        slots *= 2;
    m_Mappings.reserve(m_Mappings.size() + count);
    if (slots > m_Slots.size())
        Rehash(slots);
}

NILO_GUID CGuidReplacer::Find(const NILO_GUID& guid) const
{
    // Needs a non-empty index, or the mask would wrap. Replace comes here only once a mapping
    // exists.
    const SSlot& slot = m_Slots[SlotOf(guid, MixNiloGuid(guid))];
    return slot.m_Mapping != 0 ? m_Mappings[slot.m_Mapping - 1].m_New : guid;
}

size_t CGuidReplacer::SlotOf(const NILO_GUID& guid, uint32_t hash) const
{
    const size_t mask = m_Slots.size() - 1;
    size_t index = hash & mask;
    for (;; index = (index + 1) & mask)
    {
        const SSlot& slot = m_Slots[index];
        if (slot.m_Mapping == 0 || (slot.m_Hash == hash && m_Mappings[slot.m_Mapping - 1].m_Old == guid))
            return index;
    }
}

void CGuidReplacer::Rehash(size_t slots)
{
    // Value-initialised: the slots start zeroed (free) without a constructor run per slot.
    std::vector<SSlot> old(slots);
    old.swap(m_Slots);
    const size_t mask = slots - 1;
    for (const SSlot& moving : old)
    {
        if (moving.m_Mapping == 0)
            continue;
        // The stored hash places the slot without reading its mapping, and the mapping numbers
        // stay valid because the mappings do not move.
        m_Slots[FreeProbeSlot(m_Slots.data(), mask, moving.m_Hash,
                              [](const SSlot& slot) { return slot.m_Mapping == 0; })] = moving;
    }
}
} // namespace Tovra
