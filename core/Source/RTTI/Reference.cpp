/*
 * Turns a stored identifier into a live object, trying a weak cache first and asking the registry
 * only when that gives nothing usable. The weak pointer, raw pointer and kind flag change
 * together, so a newly cached object starts with its kind unchecked.
 */
#include "Include/RTTI/Reference.h"

#include "core/Source/RTTI/CObjectRegistry.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
void base_reference_ptr::Set(const std::shared_ptr<CRttiClass>& object)
{
    if (!object)
    {
        Reset();
        return;
    }
    m_Id = object->GetGuid();
    m_Cache = object;
    m_CachedObject = object.get();
    m_KindChecked = false;
}

std::shared_ptr<CRttiClass> base_reference_ptr::lock() const
{
    if (std::shared_ptr<CRttiClass> cached = m_Cache.lock())
    {
        if (cached->TestFlag1())
        {
            return cached;
        }
        TV_LOG_ERROR(1, "Object pointed by weak_ptr in reference_ptr invalid! This may be a leak!");
        // Only the cache is dropped; m_Id stays, so the lookup below still runs.
        m_Cache.reset();
        m_CachedObject = nullptr;
        m_KindChecked = false;
    }
    if (m_Id.IsEmpty())
    {
        return {};
    }
    std::shared_ptr<CRttiClass> object = CObjectRegistry::Get().FindObjectByGuid(m_Id);
    // A miss stores null here, so the next call searches again and can find an object registered
    // since.
    m_Cache = object;
    m_CachedObject = object.get();
    m_KindChecked = false;
    return object;
}

CRttiClass* base_reference_ptr::PeekResolving() const
{
    // The rest goes the way of lock(), whose object its owner keeps alive after the hold is dropped.
    return lock().get();
}
} // namespace Tovra
