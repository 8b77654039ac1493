#pragma once
// A copy of a template object, with its whole subtree, as a new child of a parent: through the template's own
// hierarchy's binary clone, so the copy gets identifiers of its own. Empty when either is empty, when the
// template has no hierarchy, or when the copy is not of the caller's class.

#include <memory>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
template <class T = CHierarchyObject>
std::shared_ptr<T> CreateChildObject(const std::shared_ptr<CHierarchyObject>& source,
                                     const std::shared_ptr<CHierarchyObject>& parent)
{
    if (!source || !parent)
        return nullptr;
    CHierarchy* hierarchy = source->GetHierarchyPtr();
    if (hierarchy == nullptr)
        return nullptr;
    return DynamicCast<T>(hierarchy->CloneObjectBinary(source, parent, nullptr));
}
} // namespace Tovra
