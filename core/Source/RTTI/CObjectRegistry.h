#pragma once
// The process-wide registry of live objects by identifier. References saved by identifier find their target
// through it, loaders reserve the identifiers they will create, and the console selects objects by it. It
// holds weak references only: an object's lifetime belongs to its owner, and a destroyed object drops out.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "core/Source/RTTI/NiloGuid.h"
#include "platform/Source/Threads/CriticalSection.h"

namespace Tovra
{
class CRttiClass;

class CObjectRegistry
{
public:
    // Never destroyed, so objects that die during static destruction can still leave it safely.
    static CObjectRegistry& Get();

    // The live object under the identifier; empty when the identifier is unknown, only reserved, or its
    // object is gone.
    std::shared_ptr<CRttiClass> FindObjectByGuid(const NILO_GUID& guid);
    // Enters the object under its identifier, replacing whatever was there.
    void RegisterObject(const std::shared_ptr<CRttiClass>& object);
    // Erases the entry of the object's identifier.
    void UnregisterObject(const CRttiClass* object);
    void UnregisterGuid(const NILO_GUID& guid);
    // True for any entry, a reserved one included.
    bool IsGuidRegistered(const NILO_GUID& guid);
    // Makes sure an entry exists and holds no object.
    void ReserveGuid(const NILO_GUID& guid);
    // Erases the entry only when it still refers to this object (called as an object is destroyed).
    void ForgetObject(const NILO_GUID& guid, const CRttiClass* object);
    void Clear();
    uint32_t GetCount();

    // Held by loaders around their reservation loops; recursive.
    void Lock() { m_Lock.Lock(); }
    void Unlock() { m_Lock.Unlock(); }

private:
    CObjectRegistry() = default;

    struct SEntry
    {
        std::weak_ptr<CRttiClass> m_Object;
        // Identity of the referenced object, compared when an object leaves as it is destroyed; never
        // dereferenced.
        const CRttiClass* m_Address = nullptr;
    };

    CriticalSection m_Lock;
    std::unordered_map<NILO_GUID, SEntry, SNiloGuidHash> m_Objects;
};
} // namespace Tovra
