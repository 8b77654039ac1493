#pragma once
// A piece's owner found once: the nearest ancestor of the class, walking up from the parent, kept as a weak
// reference so that later look-ups cost one lock; no such ancestor gives an empty result (looked for again).

#include <memory>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
template <class T>
std::shared_ptr<T> FindCachedAncestor(const CHierarchyObject& object, std::weak_ptr<T>& cache)
{
    if (std::shared_ptr<T> cached = cache.lock())
        return cached;
    for (std::shared_ptr<CHierarchyObject> parent = object.GetParent(); parent; parent = parent->GetParent())
    {
        if (std::shared_ptr<T> found = DynamicCast<T>(parent))
        {
            cache = found;
            return found;
        }
    }
    return nullptr;
}
} // namespace Tovra
