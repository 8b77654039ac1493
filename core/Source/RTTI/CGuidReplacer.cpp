#include "core/Source/RTTI/CGuidReplacer.h"

#include <utility>

namespace Tovra
{
namespace
{
constexpr size_t kFirstReplacerSlots = 16;
}

void CGuidReplacer::Add(const NILO_GUID& oldGuid, const NILO_GUID& newGuid)
{
    if ((m_Count + 1) * 2 > m_Slots.size())
        Rehash(m_Slots.empty() ? kFirstReplacerSlots : m_Slots.size() * 2);
    SMapping& mapping = m_Slots[SlotOf(oldGuid)];
    if (!mapping.m_Used)
    {
        mapping.m_Used = true;
        mapping.m_Old = oldGuid;
        ++m_Count;
    }
    mapping.m_New = newGuid;
}

void CGuidReplacer::MakeRoomFor(size_t count)
{
    size_t slots = m_Slots.empty() ? kFirstReplacerSlots : m_Slots.size();
    while (slots < (m_Count + count) * 2)
        slots *= 2;
    if (slots > m_Slots.size())
        Rehash(slots);
}

NILO_GUID CGuidReplacer::Find(const NILO_GUID& guid) const
{
    const SMapping& mapping = m_Slots[SlotOf(guid)];
    return mapping.m_Used ? mapping.m_New : guid;
}

size_t CGuidReplacer::SlotOf(const NILO_GUID& guid) const
{
    const size_t mask = m_Slots.size() - 1;
    size_t slot = MixNiloGuid(guid) & mask;
    while (m_Slots[slot].m_Used && m_Slots[slot].m_Old != guid)
        slot = (slot + 1) & mask;
    return slot;
}

void CGuidReplacer::Rehash(size_t slots)
{
    std::vector<SMapping> old(slots);
    old.swap(m_Slots);
    for (const SMapping& mapping : old)
    {
        if (mapping.m_Used)
            m_Slots[SlotOf(mapping.m_Old)] = mapping;
    }
}
} // namespace Tovra
