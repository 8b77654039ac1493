#pragma once
// The old-to-new identifier map a load or a clone builds so that copied content refers to itself and not to
// its source. Identifiers without an entry stay as they are. A load also keeps the identifiers it reserved,
// to give back those of the objects it did not create.

#include <cstddef>
#include <vector>

#include "core/Source/RTTI/NiloGuid.h"

namespace Tovra
{
class CGuidReplacer
{
public:
    // A second mapping of one identifier replaces the first.
    void Add(const NILO_GUID& oldGuid, const NILO_GUID& newGuid);
    NILO_GUID Replace(const NILO_GUID& guid) const
    {
        // Most loads find every identifier free and map none: no look-up then.
        return m_Count == 0 ? guid : Find(guid);
    }
    bool IsEmpty() const { return m_Count == 0; }
    size_t GetCount() const { return m_Count; }
    // Room for count more mappings, so that a load's list of identifiers grows the table once.
    void MakeRoomFor(size_t count);
    void NoteReserved(const NILO_GUID& guid) { m_Reserved.push_back(guid); }
    // Room for count more notes: a load notes one for each identifier it lists.
    void MakeRoomForNotes(size_t count) { m_Reserved.reserve(m_Reserved.size() + count); }
    const std::vector<NILO_GUID>& GetReserved() const { return m_Reserved; }

private:
    struct SMapping
    {
        NILO_GUID m_Old;
        NILO_GUID m_New;
        bool m_Used = false;
    };

    NILO_GUID Find(const NILO_GUID& guid) const;
    // The slot that maps the identifier, or the free one where its mapping would go.
    size_t SlotOf(const NILO_GUID& guid) const;
    void Rehash(size_t slots);

    // A power of two of slots, at most half of them used (a load that finds its identifiers live maps every
    // one of them: one heap node per mapping and a tree walk per look-up cost more than the rest of it).
    std::vector<SMapping> m_Slots;
    size_t m_Count = 0;
    std::vector<NILO_GUID> m_Reserved;
};
} // namespace Tovra
