#include "newrenderer/Source/LowLevelManagers/CGfxIndexBufferManager.h"

#include <mutex>

#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "newrenderer/Source/LowLevel/cRendererCommon.h"

namespace Tovra
{
namespace
{
int16_t s_IndexPoolMagic = 0;

std::mutex& ManagerMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::weak_ptr<CGfxIndexBufferManager>& ManagerSlot()
{
    static std::weak_ptr<CGfxIndexBufferManager> manager;
    return manager;
}
} // namespace

void SetIndexBufferManager(const std::shared_ptr<CGfxIndexBufferManager>& manager)
{
    std::lock_guard<std::mutex> guard(ManagerMutex());
    ManagerSlot() = manager;
}

std::shared_ptr<CGfxIndexBufferManager> GetIndexBufferManager()
{
    std::lock_guard<std::mutex> guard(ManagerMutex());
    return ManagerSlot().lock();
}

bool CGfxIndexBufferManager::Alloc(int32_t indexCount, bool use32Bit, SBufferRangeRecord& handle)
{
    if (indexCount < 1)
    {
        TV_RENDERER_LOG_ERROR("Alloc index buffer: count(%d) 32bit(%d) is out of range", indexCount,
                              use32Bit ? 1 : 0);
        return false;
    }

    using Pools = CBufferPools<cIndexBuffer>;
    const int32_t key = use32Bit ? 1 : 0;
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
        if (pool.key != key)
            continue;
        offset = Pools::Take(pool, indexCount);
        if (offset >= 0)
        {
            chosen = static_cast<int64_t>(index);
            break;
        }
    }

    if (chosen < 0)
    {
        cRendererCommon* renderer = cRendererCommon::GetCurrent();
        const uint32_t size = std::max(kDefaultPoolSize, static_cast<uint32_t>(indexCount));
        TV_RENDERER_LOG_DEBUG("Alloc new index buffer: count(%5d) 32bit(%d)", static_cast<int32_t>(size),
                              use32Bit ? 1 : 0);
        std::shared_ptr<cIndexBuffer> buffer =
            renderer ? renderer->CreateIndexBuffer(size, use32Bit) : nullptr;
        if (!buffer)
            return false;
        // Pool indices are 16-bit in the handles.
        if (freeSlot < 0 && m_Pools.pools.size() >= 0x7FFF)
        {
            TV_RENDERER_LOG_ERROR("Alloc new index buffer: too many buffers");
            return false;
        }

        Pools::SPool pool;
        pool.buffer = buffer;
        pool.key = buffer->GetIndexWidth() == 4 ? 1 : 0;
        pool.magic = Pools::NextMagic(s_IndexPoolMagic);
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
        offset = Pools::Take(m_Pools.pools[static_cast<size_t>(chosen)], indexCount);
        if (offset < 0)
            return false;
    }

    handle.offset = offset;
    handle.poolIndex = static_cast<int16_t>(chosen);
    handle.magic = m_Pools.pools[static_cast<size_t>(chosen)].magic;
    handle.count = indexCount;
    handle.dirty = true;
    return true;
}

bool CGfxIndexBufferManager::Free(SBufferRangeRecord& handle)
{
    if (handle.poolIndex < 0 || static_cast<size_t>(handle.poolIndex) >= m_Pools.pools.size())
    {
        TV_RENDERER_LOG_ERROR("Trying free on non existing index buffer %2d", handle.poolIndex);
        return false;
    }
    CBufferPools<cIndexBuffer>::SPool& pool = m_Pools.pools[static_cast<size_t>(handle.poolIndex)];
    if (handle.magic != pool.magic)
    {
        TV_RENDERER_LOG_WARNING("Trying free on non existing index buffer %2d (magic error)",
                                handle.poolIndex);
        return false;
    }
    CBufferPools<cIndexBuffer>::GiveBack(pool, handle.offset, handle.count);
    handle.poolIndex = -1;
    handle.count = 0;
    handle.offset = 0;
    return true;
}

void CGfxIndexBufferManager::FreeUnreferenced()
{
    for (size_t index = m_Pools.pools.size(); index-- > 0;)
    {
        CBufferPools<cIndexBuffer>::SPool& pool = m_Pools.pools[index];
        if (!pool.buffer || !CBufferPools<cIndexBuffer>::IsEntirelyFree(pool, pool.buffer->GetCount()))
            continue;
        pool.magic = -1;
        pool.buffer.reset();
        pool.freeRanges.clear();
        TV_RENDERER_LOG_DEBUG("Free unref index buffer: id(%2d)", static_cast<int32_t>(index));
    }
}

bool CGfxIndexBufferManager::IsValid(int32_t poolIndex, int32_t magic) const
{
    if (poolIndex < 0 || magic < 0 || static_cast<size_t>(poolIndex) >= m_Pools.pools.size())
        return false;
    const CBufferPools<cIndexBuffer>::SPool& pool = m_Pools.pools[static_cast<size_t>(poolIndex)];
    return pool.magic == magic && pool.buffer != nullptr;
}

std::shared_ptr<cIndexBuffer> CGfxIndexBufferManager::GetBuffer(int32_t poolIndex, int32_t magic) const
{
    if (poolIndex < 0 || static_cast<size_t>(poolIndex) >= m_Pools.pools.size())
        return nullptr;
    const CBufferPools<cIndexBuffer>::SPool& pool = m_Pools.pools[static_cast<size_t>(poolIndex)];
    return pool.magic == magic ? pool.buffer : nullptr;
}

std::vector<std::pair<int32_t, int32_t>> CGfxIndexBufferManager::GetFreeRanges(size_t poolIndex) const
{
    return poolIndex < m_Pools.pools.size() ? m_Pools.pools[poolIndex].freeRanges
                                            : std::vector<std::pair<int32_t, int32_t>>{};
}

// ---- Range handle

bool CGfxIndexBufferManager::SBufferRange::Alloc(int32_t indexCount, bool use32Bit)
{
    Release();
    const std::shared_ptr<CGfxIndexBufferManager> manager = GetIndexBufferManager();
    return manager && manager->Alloc(indexCount, use32Bit, *this);
}

void CGfxIndexBufferManager::SBufferRange::Release()
{
    if (poolIndex != -1)
    {
        if (const std::shared_ptr<CGfxIndexBufferManager> manager = GetIndexBufferManager())
            manager->Free(*this);
        poolIndex = -1;
    }
    SetReleased();
}

bool CGfxIndexBufferManager::SBufferRange::IsValid() const
{
    const std::shared_ptr<CGfxIndexBufferManager> manager = GetIndexBufferManager();
    return manager && manager->IsValid(poolIndex, magic);
}

std::shared_ptr<cIndexBuffer> CGfxIndexBufferManager::SBufferRange::GetBuffer() const
{
    const std::shared_ptr<CGfxIndexBufferManager> manager = GetIndexBufferManager();
    return manager ? manager->GetBuffer(poolIndex, magic) : nullptr;
}

bool CGfxIndexBufferManager::SBufferRange::Write(uint32_t first, uint32_t indexCount, const uint16_t* data)
{
    const std::shared_ptr<cIndexBuffer> buffer = GetBuffer();
    if (!buffer)
        return false;
    // A write past the range would land in another drawable's indices.
    if (count < 0 || uint64_t{first} + indexCount > static_cast<uint64_t>(count))
    {
        TV_RENDERER_LOG_ERROR("Index write (%u, %u) outside its range of %d indices", first, indexCount,
                              count);
        return false;
    }
    return buffer->Write16(static_cast<uint32_t>(offset) + first, indexCount, data);
}
} // namespace Tovra
