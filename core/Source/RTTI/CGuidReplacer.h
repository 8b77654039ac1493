#pragma once
// The old-to-new identifier map a load or a clone builds so that copied content refers to itself and not to
// its source. Identifiers without an entry stay as they are. A load also keeps the identifiers it reserved,
// to give back those of the objects it did not create.

#include <cstddef>
#include <cstdint>
#include <utility>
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
        return m_Mappings.empty() ? guid : Find(guid);
    }
    bool IsEmpty() const { return m_Mappings.empty(); }
    size_t GetCount() const { return m_Mappings.size(); }
    // Room for count more mappings, so that a load's list of identifiers grows the table once.
    void MakeRoomFor(size_t count);
    // The identifiers the load reserved (its list, the fresh ones in place of those taken): taken over whole,
    // as a load's list has one for each object.
    void KeepReserved(std::vector<NILO_GUID>&& guids) { m_Reserved = std::move(guids); }
    // The reserved list handed out, with its room, for the next load to fill.
    std::vector<NILO_GUID> TakeReserved() { return std::move(m_Reserved); }
    // Empty for another load: no mappings and nothing reserved, the room of both kept.
    void Clear();
    const std::vector<NILO_GUID>& GetReserved() const { return m_Reserved; }

private:
    struct SMapping
    {
        NILO_GUID m_Old;
        NILO_GUID m_New;
    };
    // An index slot: the mixed hash of the old identifier and its mapping's number plus one (0: free).
    struct SSlot
    {
        uint32_t m_Hash;
        uint32_t m_Mapping;
    };

    NILO_GUID Find(const NILO_GUID& guid) const;
    // The slot that refers to the identifier's mapping, or the free one where it would go.
    size_t SlotOf(const NILO_GUID& guid, uint32_t hash) const;
    void Rehash(size_t slots);

    // Two levels, as the live-object registry: the mappings lie in the order they were added, and an
    // open-addressed index over a power of two of 8-byte slots (at most half used) finds them. A load that
    // finds its identifiers live maps every one of them and looks each up as it creates its object, in the
    // order it mapped them: the index's random reads stay in the cache (256 KB at 10,000 mappings; slots
    // holding whole mappings made it 1.4 MB) and the mappings are read one after the other.
    std::vector<SSlot> m_Slots;
    std::vector<SMapping> m_Mappings;
    std::vector<NILO_GUID> m_Reserved;
};
} // namespace Tovra
