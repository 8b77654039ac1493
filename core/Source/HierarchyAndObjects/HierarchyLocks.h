#pragma once
// The four process-wide locks that guard every hierarchy together. Nesting order: the update or the render
// lock first, the structure lock inside them, the child-list lock innermost. All are recursive.

#include "platform/Source/Threads/CriticalSection.h"
#include "platform/Source/Threads/RecursiveLock.h"

namespace Tovra
{
// Object creation and class lookup, loads, object queries, destruction, moves within a hierarchy. Every
// object made or ended takes it, most often on a thread that holds it already or that no other wants it
// from, so it is the lock whose uncontended hold costs two locked instructions (hold it with
// std::lock_guard).
CRecursiveLock& GetHierarchyStructureLock();
// PreRender and Render.
CriticalSection& GetHierarchyRenderLock();
// The whole update including the deferred destructions.
CriticalSection& GetHierarchyUpdateLock();
// Every edit of a scene object's child list; a load holds it around all its records, so that each child's own
// hold as it joins its parent only counts (hold it with std::lock_guard).
CRecursiveLock& GetHierarchyChildListLock();
} // namespace Tovra
