#include "core/Source/RTTI/CObjectRegistry.h"

#include "core/Source/RTTI/CRttiClass.h"

namespace Tovra
{
CObjectRegistry& CObjectRegistry::Get()
{
    static CObjectRegistry* s_Registry = new CObjectRegistry();
    return *s_Registry;
}

std::shared_ptr<CRttiClass> CObjectRegistry::FindObjectByGuid(const NILO_GUID& guid)
{
    ScopedLock lock(m_Lock);
    auto found = m_Objects.find(guid);
    return found != m_Objects.end() ? found->second.m_Object.lock() : std::shared_ptr<CRttiClass>();
}

void CObjectRegistry::RegisterObject(const std::shared_ptr<CRttiClass>& object)
{
    if (!object)
    {
        return;
    }
    ScopedLock lock(m_Lock);
    SEntry& entry = m_Objects[object->GetGuid()];
    entry.m_Object = object;
    entry.m_Address = object.get();
}

void CObjectRegistry::UnregisterObject(const CRttiClass* object)
{
    if (object != nullptr)
    {
        UnregisterGuid(object->GetGuid());
    }
}

void CObjectRegistry::UnregisterGuid(const NILO_GUID& guid)
{
    ScopedLock lock(m_Lock);
    m_Objects.erase(guid);
}

bool CObjectRegistry::IsGuidRegistered(const NILO_GUID& guid)
{
    ScopedLock lock(m_Lock);
    return m_Objects.find(guid) != m_Objects.end();
}

void CObjectRegistry::ReserveGuid(const NILO_GUID& guid)
{
    ScopedLock lock(m_Lock);
    m_Objects[guid] = SEntry();
}

void CObjectRegistry::ForgetObject(const NILO_GUID& guid, const CRttiClass* object)
{
    ScopedLock lock(m_Lock);
    auto found = m_Objects.find(guid);
    if (found != m_Objects.end() && found->second.m_Address == object)
    {
        m_Objects.erase(found);
    }
}

void CObjectRegistry::Clear()
{
    ScopedLock lock(m_Lock);
    m_Objects.clear();
}

uint32_t CObjectRegistry::GetCount()
{
    ScopedLock lock(m_Lock);
    return static_cast<uint32_t>(m_Objects.size());
}
} // namespace Tovra
