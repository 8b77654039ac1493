#pragma once
// Pieces gathered from the whole scene rather than from the minigame's subtree, for kinds whose content may
// place its pieces anywhere in the scene, and the test over the pieces kept by weak pointers.

#include <memory>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/RTTI/CRttiClass.h"

namespace Tovra
{
// Appends the objects of class T in the owner's hierarchy, in the hierarchy's order; the vector holds shared
// or weak pointers. Nothing without a hierarchy.
template <template <class> class Ptr, class T>
void CollectHierarchyPieces(const CHierarchyObject& owner, std::vector<Ptr<T>>& out)
{
    const std::shared_ptr<CHierarchy> hierarchy = owner.GetHierarchy();
    if (!hierarchy)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> found =
        hierarchy->FindObjectsOfType(T::GetStaticTypeInfo());
    for (const std::shared_ptr<CHierarchyObject>& object : found->GetObjects())
    {
        if (std::shared_ptr<T> cast = DynamicCast<T>(object))
            out.push_back(std::move(cast));
    }
}

// True when every piece still alive passes the test: a piece gone with its object holds nothing back.
template <class T, class Test>
bool AllLivePiecesPass(const std::vector<std::weak_ptr<T>>& pieces, Test test)
{
    for (const std::weak_ptr<T>& entry : pieces)
    {
        std::shared_ptr<T> piece = entry.lock();
        if (piece && !test(*piece))
            return false;
    }
    return true;
}
} // namespace Tovra
