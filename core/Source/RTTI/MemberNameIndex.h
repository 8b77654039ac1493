#pragma once
// Finds a class's members by name in one probe of a flat table: each slot holds a name's hash and the
// member's place in the class's member list. A derived class's list begins with its base's members in the
// base's order, so it starts from the base's table rather than inserting every inherited member again, and
// adds its own members on top: a later member of the same name replaces the earlier one, as an override does.
// Copies share one table until one of them changes (most classes add no functions or triggers of their own,
// many no fields): the registry builds hundreds of classes at start, and copying every inherited table was a
// large part of it.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/Source/Base/ProbeTable.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
class CMemberNameIndex
{
public:
    static constexpr uint32_t kNotFound = 0xFFFFFFFFu;

    // HashFNV1aString's value (bytes taken as signed, as it takes them), so a field's full-name hash, which
    // binary saves write, is the key of its name here too and a name is hashed once.
    static uint32_t Hash(std::string_view name)
    {
        uint32_t hash = kFNV1aOffsetBasis;
        for (const char c : name)
            hash = MixFNV1aChar(hash, c);
        return hash;
    }

    // The list position stored for the name, or kNotFound. NameAt(position) gives the name of a member of
    // the list, which decides between names whose hashes are equal.
    template <class NameAt>
    uint32_t Find(std::string_view name, const NameAt& nameAt) const
    {
        return FindHashed(name, Hash(name), nameAt);
    }

    // Find with the name's Hash computed by the caller.
    template <class NameAt>
    uint32_t FindHashed(std::string_view name, uint32_t hash, const NameAt& nameAt) const
    {
        if (!m_Slots)
        {
            return kNotFound;
        }
        const std::vector<SSlot>& slots = *m_Slots;
        const size_t mask = slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask)
        {
            const SSlot& slot = slots[i];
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
        AssignHashed(name, Hash(name), position, nameAt);
    }

    // Assign with the name's Hash computed by the caller, which enters one name in two indexes.
    template <class NameAt>
    void AssignHashed(std::string_view name, uint32_t hash, uint32_t position, const NameAt& nameAt)
    {
        Enter(name, hash, position, nameAt, true);
    }

    // Enters a name that is not there yet and tells whether it was not: one probe instead of a Find and an
    // Assign. A name already there keeps its place.
    template <class NameAt>
    bool InsertNewHashed(std::string_view name, uint32_t hash, uint32_t position, const NameAt& nameAt)
    {
        return Enter(name, hash, position, nameAt, false);
    }

    // A member went in at the position (delta 1) or out of the position before it (delta -1): every place
    // at or after the position moves, by the stored places alone.
    void MovePlaces(uint32_t from, int32_t delta)
    {
        if (!m_Slots)
        {
            return;
        }
        OwnTable();
        for (SSlot& slot : *m_Slots)
        {
            if (slot.m_Position != kNotFound && slot.m_Position >= from)
            {
                slot.m_Position = static_cast<uint32_t>(static_cast<int64_t>(slot.m_Position) + delta);
            }
        }
    }

    // Drops the name that stands for the position, if one does (and says so); the entries after it in its
    // probe run move back so that every name stays reachable from its home slot.
    bool ErasePlace(uint32_t position)
    {
        if (!m_Slots)
        {
            return false;
        }
        OwnTable();
        std::vector<SSlot>& slots = *m_Slots;
        size_t hole = 0;
        while (hole < slots.size() && slots[hole].m_Position != position)
        {
            ++hole;
        }
        if (hole == slots.size())
        {
            return false;
        }
        CloseHole(hole);
        return true;
    }

    // A member went out of the position: ErasePlace(position) and MovePlaces(position + 1, -1) in one walk
    // of the table (a class's commands leave it one by one, each from anywhere in its list).
    bool RemovePlace(uint32_t position)
    {
        if (!m_Slots)
        {
            return false;
        }
        OwnTable();
        std::vector<SSlot>& slots = *m_Slots;
        size_t hole = slots.size();
        for (size_t i = 0; i < slots.size(); ++i)
        {
            uint32_t& place = slots[i].m_Position;
            if (place == kNotFound)
            {
                continue;
            }
            if (place == position)
            {
                hole = i;
            }
            else if (place > position)
            {
                --place;
            }
        }
        if (hole == slots.size())
        {
            return false;
        }
        CloseHole(hole);
        return true;
    }

    // Drops every name; a table of this index's own keeps its room for the names entered again.
    void Empty()
    {
        if (m_Slots && m_Slots.use_count() == 1)
        {
            std::fill(m_Slots->begin(), m_Slots->end(), SSlot{0, kNotFound});
        }
        else
        {
            m_Slots.reset();
        }
        m_Count = 0;
    }

    void Clear()
    {
        m_Slots.reset();
        m_Count = 0;
    }

    // Room for `count` names in a table of this index's own, so that entering that many makes no table
    // again (the registry knows how many classes its pass registers before the first).
    void Reserve(size_t count)
    {
        size_t size = m_Slots ? m_Slots->size() : kFirstSize;
        while (count * 2 > size)
        {
            size *= 2;
        }
        if (m_Slots && size == m_Slots->size())
        {
            OwnTable();
        }
        else
        {
            GrowTo(size);
        }
    }

    size_t GetCount() const { return m_Count; }
    // Whether this index and the other read one table (a copy neither has changed since).
    bool SharesTableWith(const CMemberNameIndex& other) const { return m_Slots && m_Slots == other.m_Slots; }

private:
    static constexpr size_t kFirstSize = 16;

    template <class NameAt>
    bool Enter(std::string_view name, uint32_t hash, uint32_t position, const NameAt& nameAt, bool replace)
    {
        // At most half full: misses, the common answer when a base's member is looked for first, stay short.
        if (!m_Slots || (m_Count + 1) * 2 > m_Slots->size())
        {
            Grow();
        }
        else
        {
            OwnTable();
        }
        std::vector<SSlot>& slots = *m_Slots;
        const size_t mask = slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask)
        {
            SSlot& slot = slots[i];
            if (slot.m_Position == kNotFound)
            {
                slot = {hash, position};
                ++m_Count;
                return true;
            }
            if (slot.m_Hash == hash && std::string_view(nameAt(slot.m_Position)) == name)
            {
                if (replace)
                {
                    slot.m_Position = position;
                }
                return false;
            }
        }
    }

    struct SSlot
    {
        uint32_t m_Hash;
        uint32_t m_Position;
    };

    // Empties the slot; the entries after it in its probe run move back so that every name stays reachable
    // from its home slot.
    void CloseHole(size_t hole)
    {
        std::vector<SSlot>& slots = *m_Slots;
        CloseProbeHole(
            slots.data(), slots.size() - 1, hole,
            [](const SSlot& slot) { return slot.m_Position == kNotFound; },
            [](const SSlot& slot) { return slot.m_Hash; }, SSlot{0, kNotFound});
        --m_Count;
    }

    void OwnTable()
    {
        if (m_Slots.use_count() > 1)
        {
            // Shared with a copy (a base's or a derived class's table): this one changes alone.
            m_Slots = std::make_shared<std::vector<SSlot>>(*m_Slots);
        }
    }

    void Grow() { GrowTo(m_Slots ? m_Slots->size() * 2 : kFirstSize); }

    // Entries move by their stored hashes: no name is read or hashed again. The new table is this index's
    // own; a table shared with a copy stays as it was.
    void GrowTo(size_t size)
    {
        auto grown = std::make_shared<std::vector<SSlot>>(size, SSlot{0, kNotFound});
        std::vector<SSlot>& slots = *grown;
        const size_t mask = slots.size() - 1;
        if (m_Slots)
        {
            const auto isEmpty = [](const SSlot& slot) { return slot.m_Position == kNotFound; };
            for (const SSlot& slot : *m_Slots)
            {
                if (!isEmpty(slot))
                {
                    slots[FreeProbeSlot(slots.data(), mask, slot.m_Hash, isEmpty)] = slot;
                }
            }
        }
        m_Slots = std::move(grown);
    }

    // Null until the first name goes in.
    std::shared_ptr<std::vector<SSlot>> m_Slots;
    size_t m_Count = 0;
};
} // namespace Tovra
