#pragma once
// A copy of an object with its subtree under a new parent, as the caller's class: effect templates,
// pieces and items are cloned where they are shown. The copy keeps the source's name (the source carries a
// passing name only while it is copied beside itself).

#include <memory>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
// Empty when either is empty or the copy fails; a copy that is not of class T is taken away again and the
// answer is empty, so no caller holds an object of another class as its own.
template <class T>
std::shared_ptr<T> CloneObjectInto(const std::shared_ptr<CHierarchyObject>& source,
                                   const std::shared_ptr<CHierarchyObject>& parent)
{
    if (!source || !parent)
        return nullptr;
    const std::shared_ptr<CHierarchy> hierarchy = source->GetHierarchy();
    if (!hierarchy)
        return nullptr;
    std::shared_ptr<CHierarchyObject> copy = hierarchy->CloneObject(source, parent);
    if (!copy)
        return nullptr;
    std::shared_ptr<T> typed = DynamicCast<T>(copy);
    if (!typed)
        hierarchy->DestroyObject(copy);
    return typed;
}
} // namespace Tovra
