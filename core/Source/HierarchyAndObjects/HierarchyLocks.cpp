#include "core/Source/HierarchyAndObjects/HierarchyLocks.h"

namespace Tovra
{
// Function-local statics: hierarchies may be finalised during static destruction of other objects.
[[gnu::hot]] CRecursiveLock& GetHierarchyStructureLock()
{
    static CRecursiveLock* s_Lock = new CRecursiveLock();
    return *s_Lock;
}

CriticalSection& GetHierarchyRenderLock()
{
    static CriticalSection* s_Lock = new CriticalSection();
    return *s_Lock;
}

CriticalSection& GetHierarchyUpdateLock()
{
    static CriticalSection* s_Lock = new CriticalSection();
    return *s_Lock;
}

[[gnu::hot]] CRecursiveLock& GetHierarchyChildListLock()
{
    static CRecursiveLock* s_Lock = new CRecursiveLock();
    return *s_Lock;
}
} // namespace Tovra
