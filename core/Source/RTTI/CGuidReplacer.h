#pragma once
// The old-to-new identifier map a load or a clone builds so that copied content refers to itself and not to
// its source. Identifiers without an entry stay as they are. A load also keeps the identifiers it reserved,
// to give back those of the objects it did not create.

#include <map>
#include <vector>

#include "core/Source/RTTI/NiloGuid.h"

namespace Tovra
{
class CGuidReplacer
{
public:
    void Add(const NILO_GUID& oldGuid, const NILO_GUID& newGuid) { m_Map[oldGuid] = newGuid; }
    NILO_GUID Replace(const NILO_GUID& guid) const
    {
        auto found = m_Map.find(guid);
        return found != m_Map.end() ? found->second : guid;
    }
    bool IsEmpty() const { return m_Map.empty(); }
    size_t GetCount() const { return m_Map.size(); }
    const std::map<NILO_GUID, NILO_GUID>& GetMap() const { return m_Map; }
    void NoteReserved(const NILO_GUID& guid) { m_Reserved.push_back(guid); }
    // Room for count more notes: a load notes one for each identifier it lists.
    void MakeRoomForNotes(size_t count) { m_Reserved.reserve(m_Reserved.size() + count); }
    const std::vector<NILO_GUID>& GetReserved() const { return m_Reserved; }

private:
    std::map<NILO_GUID, NILO_GUID> m_Map;
    std::vector<NILO_GUID> m_Reserved;
};
} // namespace Tovra
