#pragma once
// Puts a service in an entry of a services record for the scope's life and the previous one back after it:
// how a test or a headless driver replaces one of the root's services without losing the root's own.

#include <utility>

namespace Tovra
{
template <typename TEntry>
class CServiceScope
{
public:
    CServiceScope(TEntry& entry, TEntry service) : m_Entry(entry), m_Previous(std::exchange(entry, service)) {}
    ~CServiceScope() { m_Entry = std::move(m_Previous); }
    CServiceScope(const CServiceScope&) = delete;
    CServiceScope& operator=(const CServiceScope&) = delete;

private:
    TEntry& m_Entry;
    TEntry m_Previous;
};
} // namespace Tovra
