#pragma once
// Gathers the objects of one class from a scene subtree, parents before children and earlier siblings'
// subtrees before later ones. The vector is only appended to.

#include <memory>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/RTTI/CRttiClass.h"

namespace Tovra
{
template <class T>
void CollectDescendants(const CHierarchyObject* object, std::vector<std::shared_ptr<T>>& out)
{
    if (object == nullptr)
    {
        return;
    }
    // An object that no shared pointer owns adds nothing itself, but its children are still visited.
    if (std::shared_ptr<T> cast = DynamicCast<T>(object->GetSelf()))
    {
        out.push_back(std::move(cast));
    }
    // The count is read again before each child: a visit may change the list.
    for (uint32_t i = 0; i < object->GetChildCount(); ++i)
    {
        CollectDescendants<T>(object->GetChildPtr(i), out);
    }
}

template <class T>
void CollectDescendants(const std::shared_ptr<CHierarchyObject>& object, std::vector<std::shared_ptr<T>>& out)
{
    CollectDescendants<T>(object.get(), out);
}
} // namespace Tovra
