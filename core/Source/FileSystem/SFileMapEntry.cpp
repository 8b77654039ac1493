#include "core/Source/FileSystem/SFileMapEntry.h"

#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
namespace
{
void LowerAsciiInPlace(std::string& text)
{
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
}
} // namespace

std::string ToLowerAsciiCopy(const std::string& text)
{
    std::string result = text;
    LowerAsciiInPlace(result);
    return result;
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
    auto entry = std::make_shared<SFileMapEntry>();
    entry->bareNameOffset = BareNameOffset(path);
    entry->lowerName.assign(path, entry->bareNameOffset);
    LowerAsciiInPlace(entry->lowerName);
    entry->path = std::move(path);
    entry->nameHash = HashFNV1aString(entry->lowerName.c_str());
    entry->size = size;
    entry->package = package;
    entry->offset = offset;
    return entry;
}

std::shared_ptr<SFileMapEntry> CFileMap::Find(const std::string& lowerName) const
{
    const auto found = m_Map.find(lowerName);
    return found == m_Map.end() ? nullptr : found->second.entry;
}

bool CFileMap::Add(const std::shared_ptr<SFileMapEntry>& entry)
{
    const uint64_t order = m_NextOrder++;
    m_List.emplace(order, entry);
    m_Orders[entry.get()] = order;
    return m_Map.try_emplace(entry->lowerName, SSlot{entry, order}).second;
}

void CFileMap::Replace(const std::shared_ptr<SFileMapEntry>& old,
                       const std::shared_ptr<SFileMapEntry>& replacement)
{
    const auto orderIt = m_Orders.find(old.get());
    uint64_t order = 0;
    if (orderIt != m_Orders.end())
    {
        order = orderIt->second;
        m_Orders.erase(orderIt);
    }
    else
    {
        order = m_NextOrder++;
    }
    m_List[order] = replacement;
    m_Orders[replacement.get()] = order;
    m_Map[replacement->lowerName] = SSlot{replacement, order};
}

void CFileMap::Remove(const std::shared_ptr<SFileMapEntry>& entry)
{
    const auto slot = m_Map.find(entry->lowerName);
    if (slot != m_Map.end() && slot->second.entry == entry)
        m_Map.erase(slot);
    const auto orderIt = m_Orders.find(entry.get());
    if (orderIt != m_Orders.end())
    {
        m_List.erase(orderIt->second);
        m_Orders.erase(orderIt);
    }
}

void CFileMap::Clear()
{
    m_Map.clear();
    m_List.clear();
    m_Orders.clear();
}
} // namespace Tovra
