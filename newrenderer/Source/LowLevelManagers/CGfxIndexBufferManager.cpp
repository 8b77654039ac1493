/*
 * Hands out ranges of shared index buffers and takes them back, leaving the slot and free-range
 * work to CBufferPools and adding the index width and the making of new buffers. A drawable's
 * range handle reaches the registered manager through the slot, and the manager fills in the
 * record that later writes are resolved against. With no manager registered, Alloc and Write on a
 * handle simply answer false.
 */
#include "newrenderer/Source/LowLevelManagers/CGfxIndexBufferManager.h"

#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "newrenderer/Source/LowLevel/cRendererCommon.h"

namespace Tovra
{
namespace
{
constexpr const char* kIndexBufferKind = "index";
// Shared by all managers in the process, so a pool made by a later manager continues the
// numbering, and a handle left from an earlier one does not match it until the numbers wrap.
int16_t s_IndexPoolMagic = 0;
} // namespace

void SetIndexBufferManager(const std::shared_ptr<CGfxIndexBufferManager>& manager)
{
    CManagerSlot<CGfxIndexBufferManager>::Set(manager);
}

std::shared_ptr<CGfxIndexBufferManager> GetIndexBufferManager()
{
    return CManagerSlot<CGfxIndexBufferManager>::Get();
}

bool CGfxIndexBufferManager::Alloc(int32_t indexCount, bool use32Bit, SBufferRangeRecord& handle)
{
    if (indexCount < 1)
    {
        TV_RENDERER_LOG_ERROR("Alloc index buffer: count(%d) 32bit(%d) is out of range", indexCount,
                              use32Bit ? 1 : 0);
        return false;
    }

    return m_Pools.Alloc(use32Bit ? 1 : 0, indexCount, s_IndexPoolMagic, kIndexBufferKind, handle,
                         [&](int32_t& key) -> std::shared_ptr<cIndexBuffer>
                         {
                             cRendererCommon* renderer = cRendererCommon::GetCurrent();
                             // A request above the default gets a buffer of exactly its own size:
                             // 40000 indices make a pool of 40000, which this range then fills.
                             const uint32_t size =
                                 std::max(kDefaultPoolSize, static_cast<uint32_t>(indexCount));
                             TV_RENDERER_LOG_DEBUG("Alloc new index buffer: count(%5d) 32bit(%d)",
                                                   static_cast<int32_t>(size), use32Bit ? 1 : 0);
                             std::shared_ptr<cIndexBuffer> buffer =
                                 renderer ? renderer->CreateIndexBuffer(size, use32Bit) : nullptr;
                             // The pool is filed under the width the created buffer reports, not
                             // under the one requested.
                             if (buffer)
                                 key = buffer->GetIndexWidth() == 4 ? 1 : 0;
                             return buffer;
                         });
}

bool CGfxIndexBufferManager::Free(SBufferRangeRecord& handle)
{
    return m_Pools.Free(handle, kIndexBufferKind);
}

void CGfxIndexBufferManager::FreeUnreferenced()
{
    m_Pools.FreeUnreferenced(kIndexBufferKind);
}

// ---- Range handle

bool CGfxIndexBufferManager::SBufferRange::Alloc(int32_t indexCount, bool use32Bit)
{
    // The new range overwrites the record, so the old one must go back first or it would stay
    // taken. A failed call therefore leaves the handle empty.
    Release();
    const std::shared_ptr<CGfxIndexBufferManager> manager = GetIndexBufferManager();
    return manager && manager->Alloc(indexCount, use32Bit, *this);
}

bool CGfxIndexBufferManager::SBufferRange::Write(uint32_t first, uint32_t indexCount, const uint16_t* data)
{
    const std::shared_ptr<cIndexBuffer> buffer = GetBuffer();
    if (!buffer || !IsWithinRange(first, indexCount, "Index", "indices"))
        return false;
    return buffer->Write16(static_cast<uint32_t>(offset) + first, indexCount, data);
}
} // namespace Tovra
