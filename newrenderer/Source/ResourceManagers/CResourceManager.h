#pragma once
// The common base of the image and font managers: one resource per name, kept under that name and handed
// out as shared pointers. The renderer looks resources up by lower-cased name through the operations at
// the end, which hold the manager's lock.

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/Source/Base/NiloString.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "newrenderer/Source/ResourceManagers/CGfxResource.h"
#include "platform/Source/Threads/CriticalSection.h"

namespace Tovra
{
template <typename T>
class CResourceManager
{
public:
    CResourceManager() = default;
    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;

    virtual void ReleaseAll()
    {
        ScopedLock guard(m_Lock);
        for (auto& entry : m_Resources)
            entry.second->Release();
    }

    virtual void ReloadAll()
    {
        ScopedLock guard(m_Lock);
        for (auto& entry : m_Resources)
            entry.second->Reload();
    }

    virtual ~CResourceManager()
    {
        m_Lock.Lock();
        for (auto& entry : m_Resources)
        {
            if (entry.second && entry.second->IsCaptured())
                TV_RENDERER_LOG_ERROR("Resource %s is still in use!", entry.first.c_str());
        }
        m_Lock.Unlock();
    }

    // Creates and initialises a new resource of that name.
    virtual std::shared_ptr<T> Create(const std::string& name) = 0;
    virtual std::shared_ptr<T> CreateEmpty() { return nullptr; }

    virtual std::shared_ptr<T> Find(const std::string& name)
    {
        std::string lowered;
        return FindExact(LowerName(name, lowered));
    }

    // Takes no lock; callers hold it.
    virtual std::shared_ptr<T> FindExact(const std::string& name)
    {
        const auto entry = m_Resources.find(name);
        return entry != m_Resources.end() ? entry->second : nullptr;
    }

    // The resource of that name, created (or created empty) and stored under the lower-cased name when the
    // map has none. An empty name gives nothing.
    std::shared_ptr<T> Get(const std::string& name)
    {
        if (name.empty())
            return nullptr;
        std::string lowered;
        const std::string& lower = LowerName(name, lowered);
        ScopedLock guard(m_Lock);
        std::shared_ptr<T> resource = FindExact(lower);
        if (resource)
            return resource;
        resource = Create(lower);
        if (!resource)
            resource = CreateEmpty();
        if (resource)
            m_Resources[lower] = resource;
        return resource;
    }

    // Get, then a capture handle as the interface part I.
    template <typename I>
    std::shared_ptr<I> CaptureByName(const std::string& name)
    {
        std::shared_ptr<T> resource = Get(name);
        return resource ? resource->template CaptureInterface<I>() : nullptr;
    }

    // After a device reset: resources in use reload what they lost.
    void RefreshCaptured()
    {
        ScopedLock guard(m_Lock);
        for (auto& entry : m_Resources)
        {
            if (entry.second->IsCaptured())
                entry.second->Refresh();
        }
    }

    // Forgets every resource nobody has captured; it dies with its last holder.
    void Purge()
    {
        ScopedLock guard(m_Lock);
        for (auto entry = m_Resources.begin(); entry != m_Resources.end();)
        {
            if (!entry->second->IsCaptured())
                entry = m_Resources.erase(entry);
            else
                ++entry;
        }
    }

    CriticalSection& GetLock() { return m_Lock; }
    size_t GetCount() const { return m_Resources.size(); }

protected:
    // The name as the map keys it. Names are nearly always lower-case already and are used as they are (a
    // copy of a long name is an allocation at every look-up); only another one is lowered into the copy.
    static const std::string& LowerName(const std::string& name, std::string& lowered)
    {
        if (std::none_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
            return name;
        lowered = name;
        ToLowerAscii(lowered);
        return lowered;
    }

    // Stores a resource under an exact name (the image manager's binding operations).
    void Store(const std::string& name, const std::shared_ptr<T>& resource) { m_Resources[name] = resource; }

    std::unordered_map<std::string, std::shared_ptr<T>> m_Resources;
    CriticalSection m_Lock;
};
} // namespace Tovra
