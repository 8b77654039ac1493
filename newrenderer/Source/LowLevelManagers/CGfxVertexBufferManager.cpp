#include "newrenderer/Source/LowLevelManagers/CGfxVertexBufferManager.h"

#include <mutex>

#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "newrenderer/Source/LowLevel/cRendererCommon.h"

namespace Tovra
{
namespace
{
int16_t s_VertexPoolMagic = 0;

std::mutex& ManagerMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::weak_ptr<CGfxVertexBufferManager>& ManagerSlot()
{
    static std::weak_ptr<CGfxVertexBufferManager> manager;
    return manager;
}
} // namespace

void SetVertexBufferManager(const std::shared_ptr<CGfxVertexBufferManager>& manager)
{
    std::lock_guard<std::mutex> guard(ManagerMutex());
    ManagerSlot() = manager;
}

std::shared_ptr<CGfxVertexBufferManager> GetVertexBufferManager()
{
    std::lock_guard<std::mutex> guard(ManagerMutex());
    return ManagerSlot().lock();
}

uint32_t CGfxVertexBufferManager::DefaultPoolSize(uint32_t vertexType)
{
    // Position, diffuse colour and two sets of coordinates: the custom meshes, which are few and small.
    return vertexType == 0x25 ? kSmallPoolSize : kDefaultPoolSize;
}

bool CGfxVertexBufferManager::Alloc(uint32_t vertexType, int32_t vertexCount, SBufferRangeRecord& handle)
{
    if (vertexCount < 1 || vertexCount > kMaxRangeVertices)
    {
        TV_RENDERER_LOG_ERROR("Alloc vertex buffer: count(%d) type(%3d) is out of range", vertexCount,
                              static_cast<int32_t>(vertexType));
        return false;
    }

    using Pools = CBufferPools<cVertexBuffer>;
    int64_t freeSlot = -1;
    int64_t chosen = -1;
    int32_t offset = -1;
    for (size_t index = 0; index < m_Pools.pools.size(); ++index)
    {
        Pools::SPool& pool = m_Pools.pools[index];
        if (!pool.buffer)
        {
            if (freeSlot < 0)
                freeSlot = static_cast<int64_t>(index);
            continue;
        }
        if (pool.key != static_cast<int32_t>(vertexType))
            continue;
        offset = Pools::Take(pool, vertexCount);
        if (offset >= 0)
        {
            chosen = static_cast<int64_t>(index);
            break;
        }
    }

    if (chosen < 0)
    {
        cRendererCommon* renderer = cRendererCommon::GetCurrent();
        uint32_t size = DefaultPoolSize(vertexType);
        if (renderer && renderer->PrefersSmallBuffers())
            size = std::min(size, kSmallPoolSize);
        size = std::max(size, static_cast<uint32_t>(vertexCount));
        TV_RENDERER_LOG_DEBUG("Alloc new vertex buffer: count(%5d) type(%3d)", static_cast<int32_t>(size),
                              static_cast<int32_t>(vertexType));
        std::shared_ptr<cVertexBuffer> buffer =
            renderer ? renderer->CreateVertexBuffer(vertexType, size) : nullptr;
        if (!buffer)
            return false;
        // Pool indices are 16-bit in the handles.
        if (freeSlot < 0 && m_Pools.pools.size() >= 0x7FFF)
        {
            TV_RENDERER_LOG_ERROR("Alloc new vertex buffer: too many buffers");
            return false;
        }

        Pools::SPool pool;
        pool.buffer = buffer;
        const std::shared_ptr<cVertexDef> definition = buffer->GetVertexDef();
        pool.key =
            definition ? static_cast<int32_t>(definition->GetVertexType()) : static_cast<int32_t>(vertexType);
        pool.magic = Pools::NextMagic(s_VertexPoolMagic);
        pool.capacity = buffer->GetCount();
        pool.freeRanges.emplace_back(0, static_cast<int32_t>(pool.capacity));
        if (freeSlot >= 0)
        {
            chosen = freeSlot;
            m_Pools.pools[static_cast<size_t>(freeSlot)] = std::move(pool);
        }
        else
        {
            chosen = static_cast<int64_t>(m_Pools.pools.size());
            m_Pools.pools.push_back(std::move(pool));
        }
        offset = Pools::Take(m_Pools.pools[static_cast<size_t>(chosen)], vertexCount);
        if (offset < 0)
            return false;
    }

    handle.offset = offset;
    handle.poolIndex = static_cast<int16_t>(chosen);
    handle.magic = m_Pools.pools[static_cast<size_t>(chosen)].magic;
    handle.count = vertexCount;
    handle.dirty = true;
    return true;
}

bool CGfxVertexBufferManager::Free(SBufferRangeRecord& handle)
{
    if (handle.poolIndex < 0 || static_cast<size_t>(handle.poolIndex) >= m_Pools.pools.size())
    {
        TV_RENDERER_LOG_ERROR("Trying free on non existing vertex buffer %2d", handle.poolIndex);
        return false;
    }
    CBufferPools<cVertexBuffer>::SPool& pool = m_Pools.pools[static_cast<size_t>(handle.poolIndex)];
    if (handle.magic != pool.magic)
    {
        TV_RENDERER_LOG_WARNING("Trying free on non existing vertex buffer %2d (magic error)",
                                handle.poolIndex);
        return false;
    }
    CBufferPools<cVertexBuffer>::GiveBack(pool, handle.offset, handle.count);
    handle.poolIndex = -1;
    handle.count = 0;
    handle.offset = 0;
    return true;
}

void CGfxVertexBufferManager::FreeUnreferenced()
{
    for (size_t index = m_Pools.pools.size(); index-- > 0;)
    {
        CBufferPools<cVertexBuffer>::SPool& pool = m_Pools.pools[index];
        if (!pool.buffer || !CBufferPools<cVertexBuffer>::IsEntirelyFree(pool, pool.buffer->GetCount()))
            continue;
        pool.magic = -1;
        pool.buffer.reset();
        pool.freeRanges.clear();
        TV_RENDERER_LOG_DEBUG("Free unref vertex buffer: id(%2d)", static_cast<int32_t>(index));
    }
}

bool CGfxVertexBufferManager::IsValid(int32_t poolIndex, int32_t magic) const
{
    if (poolIndex < 0 || magic < 0 || static_cast<size_t>(poolIndex) >= m_Pools.pools.size())
        return false;
    const CBufferPools<cVertexBuffer>::SPool& pool = m_Pools.pools[static_cast<size_t>(poolIndex)];
    return pool.magic == magic && pool.buffer != nullptr;
}

std::shared_ptr<cVertexBuffer> CGfxVertexBufferManager::GetBuffer(int32_t poolIndex, int32_t magic) const
{
    if (poolIndex < 0 || static_cast<size_t>(poolIndex) >= m_Pools.pools.size() || (magic & 0x8000) != 0)
        return nullptr;
    const CBufferPools<cVertexBuffer>::SPool& pool = m_Pools.pools[static_cast<size_t>(poolIndex)];
    return pool.magic == magic ? pool.buffer : nullptr;
}

std::vector<std::pair<int32_t, int32_t>> CGfxVertexBufferManager::GetFreeRanges(size_t poolIndex) const
{
    return poolIndex < m_Pools.pools.size() ? m_Pools.pools[poolIndex].freeRanges
                                            : std::vector<std::pair<int32_t, int32_t>>{};
}

// ---- Range handle

bool CGfxVertexBufferManager::SBufferRange::Alloc(uint32_t vertexType, int32_t vertexCount)
{
    Release();
    const std::shared_ptr<CGfxVertexBufferManager> manager = GetVertexBufferManager();
    return manager && manager->Alloc(vertexType, vertexCount, *this);
}

void CGfxVertexBufferManager::SBufferRange::Release()
{
    if (poolIndex != -1)
    {
        if (const std::shared_ptr<CGfxVertexBufferManager> manager = GetVertexBufferManager())
            manager->Free(*this);
        poolIndex = -1;
    }
    SetReleased();
}

bool CGfxVertexBufferManager::SBufferRange::IsValid() const
{
    const std::shared_ptr<CGfxVertexBufferManager> manager = GetVertexBufferManager();
    return manager && manager->IsValid(poolIndex, magic);
}

std::shared_ptr<cVertexBuffer> CGfxVertexBufferManager::SBufferRange::GetBuffer() const
{
    const std::shared_ptr<CGfxVertexBufferManager> manager = GetVertexBufferManager();
    return manager ? manager->GetBuffer(poolIndex, magic) : nullptr;
}

bool CGfxVertexBufferManager::SBufferRange::Write(uint32_t first, uint32_t vertexCount, const void* data)
{
    const std::shared_ptr<cVertexBuffer> buffer = GetBuffer();
    if (!buffer)
        return false;
    // A write past the range would land in another drawable's vertices.
    if (count < 0 || uint64_t{first} + vertexCount > static_cast<uint64_t>(count))
    {
        TV_RENDERER_LOG_ERROR("Vertex write (%u, %u) outside its range of %d vertices", first, vertexCount,
                              count);
        return false;
    }
    const uint32_t start = static_cast<uint32_t>(offset) + first;
    buffer->Prepare(start, vertexCount, this, 1);
    return buffer->Write(start, vertexCount, data);
}

std::shared_ptr<cVertexDef> CGfxVertexBufferManager::SBufferRange::GetVertexDef() const
{
    const std::shared_ptr<cVertexBuffer> buffer = GetBuffer();
    return buffer ? buffer->GetVertexDef() : nullptr;
}
} // namespace Tovra
