#pragma once
// Finds a class's members by name in one probe of a flat table: each slot holds a name's hash and the
// member's place in the class's member list. A derived class's list begins with its base's members in the
// base's order, so it starts from a copy of the base's table (one allocation) rather than inserting every
// inherited member again, and adds its own members on top: a later member of the same name replaces the
// earlier one, as an override does.

#include <cstdint>
#include <string_view>
#include <vector>

namespace Tovra
{
class CMemberNameIndex
{
public:
    static constexpr uint32_t kNotFound = 0xFFFFFFFFu;

    static uint32_t Hash(std::string_view name)
    {
        uint32_t hash = 2166136261u;
        for (const char c : name)
        {
            hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
        }
        return hash;
    }

    // The list position stored for the name, or kNotFound. NameAt(position) gives the name of a member of
    // the list, which decides between names whose hashes are equal.
    template <class NameAt>
    uint32_t Find(std::string_view name, const NameAt& nameAt) const
    {
        if (m_Slots.empty())
        {
            return kNotFound;
        }
        const uint32_t hash = Hash(name);
        const size_t mask = m_Slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask)
        {
            const SSlot& slot = m_Slots[i];
            if (slot.m_Position == kNotFound)
            {
                return kNotFound;
            }
            if (slot.m_Hash == hash && std::string_view(nameAt(slot.m_Position)) == name)
            {
                return slot.m_Position;
            }
        }
    }

    // The name now stands for the member at the position (replacing what it stood for).
    template <class NameAt>
    void Assign(std::string_view name, uint32_t position, const NameAt& nameAt)
    {
        // At most half full: misses, the common answer when a base's member is looked for first, stay short.
        if ((m_Count + 1) * 2 > m_Slots.size())
        {
            Grow();
        }
        const uint32_t hash = Hash(name);
        const size_t mask = m_Slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask)
        {
            SSlot& slot = m_Slots[i];
            if (slot.m_Position == kNotFound)
            {
                slot = {hash, position};
                ++m_Count;
                return;
            }
            if (slot.m_Hash == hash && std::string_view(nameAt(slot.m_Position)) == name)
            {
                slot.m_Position = position;
                return;
            }
        }
    }

    void Clear()
    {
        m_Slots.clear();
        m_Count = 0;
    }

    size_t GetCount() const { return m_Count; }

private:
    struct SSlot
    {
        uint32_t m_Hash;
        uint32_t m_Position;
    };

    // Entries move by their stored hashes: no name is read or hashed again.
    void Grow()
    {
        std::vector<SSlot> slots(m_Slots.empty() ? 16 : m_Slots.size() * 2, SSlot{0, kNotFound});
        const size_t mask = slots.size() - 1;
        for (const SSlot& slot : m_Slots)
        {
            if (slot.m_Position == kNotFound)
            {
                continue;
            }
            size_t i = slot.m_Hash & mask;
            while (slots[i].m_Position != kNotFound)
            {
                i = (i + 1) & mask;
            }
            slots[i] = slot;
        }
        m_Slots.swap(slots);
    }

    std::vector<SSlot> m_Slots;
    size_t m_Count = 0;
};
} // namespace Tovra
