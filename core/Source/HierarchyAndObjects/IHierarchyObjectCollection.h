#pragma once
// The result list of object queries: shared pointers to scene objects in insertion order.

#include <cstdint>
#include <memory>

namespace Tovra
{
class CHierarchyObject;

class IHierarchyObjectCollection
{
public:
    virtual ~IHierarchyObjectCollection() = default;
    virtual uint32_t GetCount() const = 0;
    // Empty for an index at or past the count.
    virtual std::shared_ptr<CHierarchyObject> GetAt(uint32_t index) const = 0;
    virtual void Append(const IHierarchyObjectCollection& other) = 0;
};
} // namespace Tovra
