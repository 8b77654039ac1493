#include "core/Source/FileSystem/SFileMapEntry.h"

#include "core/Source/Base/NiloString.h"
#include "core/Source/Base/ProbeTable.h"
#include "platform/Source/Platform/StringUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Tovra
{
namespace
{
// The key hash of a name in any letter case: HashFNV1aString's value for the lower-cased name, taken as it is
// lowered, so a look-up lowers no copy.
uint32_t KeyHash(std::string_view name)
{
    uint32_t hash = kFNV1aOffsetBasis;
    for (const char c : name)
        hash = MixFNV1aChar(hash, LowerAsciiChar(c));
    return hash;
}

// The eight bytes with ASCII tolower applied to each: a byte from 'A' to 'Z' (and below 0x80) gains 0x20.
// Neither sum carries into the next byte, as every byte is cut to seven bits first.
uint64_t LowerAsciiWord(uint64_t word)
{
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    const uint64_t low = word & ~kHighBits;
    const uint64_t atLeastA = low + (0x80 - 'A') * kOnes;
    const uint64_t pastZ = low + (0x80 - 'Z' - 1) * kOnes;
    const uint64_t upper = atLeastA & ~pastZ & ~word & kHighBits;
    return word | (upper >> 2);
}

uint64_t LoadWord(const char* bytes)
{
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}
} // namespace

// Eight bytes at a time (the last eight overlapping those before when the length is no multiple of eight):
// every look-up and every entry added compares a name with the one its hash finds.
bool SameFileKey(std::string_view name, std::string_view other)
{
    const size_t size = name.size();
    if (size != other.size())
        return false;
    if (size < sizeof(uint64_t))
    {
        for (size_t i = 0; i < size; ++i)
        {
            if (LowerAsciiChar(name[i]) != LowerAsciiChar(other[i]))
                return false;
        }
        return true;
    }
    for (size_t at = 0;; at += sizeof(uint64_t))
    {
        if (at + sizeof(uint64_t) > size)
            at = size - sizeof(uint64_t);
        if (LowerAsciiWord(LoadWord(name.data() + at)) != LowerAsciiWord(LoadWord(other.data() + at)))
            return false;
        if (at + sizeof(uint64_t) == size)
            return true;
    }
}

size_t BareNameOffset(const std::string& path)
{
    // By hand: find_last_of asks memchr about the separators once for every character it passes.
    for (size_t end = path.size(); end > 0; --end)
    {
        if (path[end - 1] == '/' || path[end - 1] == '\\')
            return end;
    }
    return 0;
}

std::string BareFileName(const std::string& path)
{
    return path.substr(BareNameOffset(path));
}

std::shared_ptr<SFileMapEntry> MakeFileMapEntry(std::string path, uint32_t size,
                                                const std::shared_ptr<CPackageLoader>& package,
                                                uint32_t offset)
{
    const size_t bareNameOffset = BareNameOffset(path);
    return MakeFileMapEntry(std::move(path), bareNameOffset, size, package, offset);
}

namespace
{
void FillFileMapEntry(SFileMapEntry& entry, std::string path, size_t bareNameOffset, uint32_t size,
                      const std::shared_ptr<CPackageLoader>& package, uint32_t offset)
{
    entry.bareNameOffset = bareNameOffset;
    entry.nameHash = KeyHash(std::string_view(path).substr(entry.bareNameOffset));
    entry.path = std::move(path);
    entry.size = size;
    entry.package = package;
    entry.offset = offset;
}
} // namespace

std::shared_ptr<SFileMapEntry> MakeFileMapEntry(std::string path, size_t bareNameOffset, uint32_t size,
                                                const std::shared_ptr<CPackageLoader>& package,
                                                uint32_t offset)
{
    auto entry = std::make_shared<SFileMapEntry>();
    FillFileMapEntry(*entry, std::move(path), bareNameOffset, size, package, offset);
    return entry;
}

CFileMapEntryBlock::CFileMapEntryBlock(size_t capacity)
    : m_Entries(std::make_shared<std::vector<SFileMapEntry>>()), m_Capacity(capacity)
{
    m_Entries->reserve(capacity);
}

std::shared_ptr<SFileMapEntry> CFileMapEntryBlock::Make(std::string path, size_t bareNameOffset, uint32_t size,
                                                        const std::shared_ptr<CPackageLoader>& package,
                                                        uint32_t offset)
{
    if (m_Entries->size() == m_Capacity)
        return MakeFileMapEntry(std::move(path), bareNameOffset, size, package, offset);
    SFileMapEntry& entry = m_Entries->emplace_back();
    FillFileMapEntry(entry, std::move(path), bareNameOffset, size, package, offset);
    return std::shared_ptr<SFileMapEntry>(m_Entries, &entry);
}

std::string SFileMapEntry::GetLowerName() const
{
    return ToLowerAsciiCopy(GetBareName());
}

std::shared_ptr<SFileMapEntry> CFileMap::Find(std::string_view name) const
{
    if (m_Count == 0)
        return nullptr;
    const SSlot& slot = m_Slots[FindSlot(name, KeyHash(name))];
    return slot.position == kNoPosition ? nullptr : m_List[slot.position];
}

bool CFileMap::Add(const std::shared_ptr<SFileMapEntry>& entry)
{
    const auto position = static_cast<uint32_t>(m_List.size());
    m_List.push_back(entry);
    ++m_Listed;
    if ((m_Count + 1) * 2 > m_Slots.size())
        Grow();
    SSlot& slot = m_Slots[FindSlot(entry->GetBareNameView(), entry->nameHash)];
    if (slot.position != kNoPosition)
        return false;
    slot = {entry->nameHash, position};
    ++m_Count;
    return true;
}

void CFileMap::Replace(const std::shared_ptr<SFileMapEntry>& old,
                       const std::shared_ptr<SFileMapEntry>& replacement)
{
    uint32_t position = PositionOf(old);
    if (position == kNoPosition)
    {
        position = static_cast<uint32_t>(m_List.size());
        m_List.push_back(replacement);
        ++m_Listed;
    }
    else
    {
        // The old entry leaves: a key of its own that differs from the replacement's goes with it (found
        // while the old entry still stands at its place).
        if (!SameFileKey(old->GetBareNameView(), replacement->GetBareNameView()) && m_Count != 0)
        {
            const size_t slot = FindSlot(old->GetBareNameView(), old->nameHash);
            if (m_Slots[slot].position == position)
                Unindex(slot);
        }
        m_List[position] = replacement;
    }
    Index(*replacement, position);
}

void CFileMap::Remove(const std::shared_ptr<SFileMapEntry>& entry)
{
    const uint32_t position = PositionOf(entry);
    if (position == kNoPosition)
        return;
    if (m_Count != 0)
    {
        const size_t slot = FindSlot(entry->GetBareNameView(), entry->nameHash);
        if (m_Slots[slot].position == position)
            Unindex(slot);
    }
    m_List[position].reset();
    --m_Listed;
    if (m_List.size() - m_Listed > m_Listed && m_List.size() >= 16)
        Compact();
}

void CFileMap::Clear()
{
    m_List.clear();
    std::fill(m_Slots.begin(), m_Slots.end(), SSlot{0, kNoPosition});
    m_Count = 0;
    m_Listed = 0;
}

size_t CFileMap::FindSlot(std::string_view name, uint32_t hash) const
{
    const size_t mask = m_Slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask)
    {
        const SSlot& slot = m_Slots[i];
        if (slot.position == kNoPosition ||
            (slot.hash == hash && SameFileKey(name, m_List[slot.position]->GetBareNameView())))
            return i;
    }
}

uint32_t CFileMap::PositionOf(const std::shared_ptr<SFileMapEntry>& entry) const
{
    if (!entry)
        return kNoPosition;
    if (m_Count != 0)
    {
        const SSlot& slot = m_Slots[FindSlot(entry->GetBareNameView(), entry->nameHash)];
        if (slot.position != kNoPosition && m_List[slot.position] == entry)
            return slot.position;
    }
    // Listed without holding its key: added after an entry of the same name, which is reported as an
    // error, so this walk is rare.
    const auto found = std::find(m_List.begin(), m_List.end(), entry);
    return found == m_List.end() ? kNoPosition : static_cast<uint32_t>(found - m_List.begin());
}

void CFileMap::Index(const SFileMapEntry& entry, uint32_t position)
{
    if ((m_Count + 1) * 2 > m_Slots.size())
        Grow();
    SSlot& slot = m_Slots[FindSlot(entry.GetBareNameView(), entry.nameHash)];
    if (slot.position == kNoPosition)
        ++m_Count;
    slot = {entry.nameHash, position};
}

void CFileMap::Unindex(size_t hole)
{
    CloseProbeHole(
        m_Slots.data(), m_Slots.size() - 1, hole,
        [](const SSlot& slot) { return slot.position == kNoPosition; },
        [](const SSlot& slot) { return slot.hash; }, SSlot{0, kNoPosition});
    --m_Count;
}

void CFileMap::Grow()
{
    std::vector<SSlot> grown(m_Slots.empty() ? 64 : m_Slots.size() * 2, SSlot{0, kNoPosition});
    const auto isEmpty = [](const SSlot& slot) { return slot.position == kNoPosition; };
    for (const SSlot& slot : m_Slots)
    {
        if (!isEmpty(slot))
            grown[FreeProbeSlot(grown.data(), grown.size() - 1, slot.hash, isEmpty)] = slot;
    }
    m_Slots = std::move(grown);
}

void CFileMap::Compact()
{
    std::vector<uint32_t> moved(m_List.size(), kNoPosition);
    size_t kept = 0;
    for (size_t i = 0; i < m_List.size(); ++i)
    {
        if (!m_List[i])
            continue;
        moved[i] = static_cast<uint32_t>(kept);
        m_List[kept++] = std::move(m_List[i]);
    }
    m_List.resize(kept);
    for (SSlot& slot : m_Slots)
    {
        if (slot.position != kNoPosition)
            slot.position = moved[slot.position];
    }
}
} // namespace Tovra
