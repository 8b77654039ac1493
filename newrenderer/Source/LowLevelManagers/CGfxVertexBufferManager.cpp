/*
 * Hands out ranges of shared vertex buffers, with one group of pools per vertex type. The manager
 * checks the request and decides how large a new buffer is, while CBufferPools finds the range and
 * fills in the handle's record. Handles find the manager through its registration and look their
 * buffer up again for each write, so a handle whose pool is gone gets no buffer and its write
 * answers false.
 */
#include "newrenderer/Source/LowLevelManagers/CGfxVertexBufferManager.h"

#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "newrenderer/Source/LowLevel/cRendererCommon.h"

namespace Tovra
{
namespace
{
constexpr const char* kVertexBufferKind = "vertex";
// Lives outside the manager so that numbering goes on when another manager takes over; a stale
// handle is recognised by its differing number.
int16_t s_VertexPoolMagic = 0;
} // namespace

void SetVertexBufferManager(const std::shared_ptr<CGfxVertexBufferManager>& manager)
{
    CManagerSlot<CGfxVertexBufferManager>::Set(manager);
}

std::shared_ptr<CGfxVertexBufferManager> GetVertexBufferManager()
{
    return CManagerSlot<CGfxVertexBufferManager>::Get();
}

uint32_t CGfxVertexBufferManager::DefaultPoolSize(uint32_t vertexType)
{
    // Position, diffuse colour and two sets of coordinates: the custom meshes, which are few and small.
    return vertexType == 0x25 ? kSmallPoolSize : kDefaultPoolSize;
}

bool CGfxVertexBufferManager::Alloc(uint32_t vertexType, int32_t vertexCount, SBufferRangeRecord& handle)
{
    // 65536 vertices still pass, since indices 0 to 65535 reach them all; 65537 are refused.
    // Refusing counts below 1 also keeps the unsigned cast further down from wrapping.
    if (vertexCount < 1 || vertexCount > kMaxRangeVertices)
    {
        TV_RENDERER_LOG_ERROR("Alloc vertex buffer: count(%d) type(%3d) is out of range", vertexCount,
                              static_cast<int32_t>(vertexType));
        return false;
    }

    return m_Pools.Alloc(static_cast<int32_t>(vertexType), vertexCount, s_VertexPoolMagic, kVertexBufferKind, handle,
                         [&](int32_t& key) -> std::shared_ptr<cVertexBuffer>
                         {
                             cRendererCommon* renderer = cRendererCommon::GetCurrent();
                             uint32_t size = DefaultPoolSize(vertexType);
                             if (renderer && renderer->PrefersSmallBuffers())
                                 size = std::min(size, kSmallPoolSize);
                             // Raising to the request must come after the cap. With small buffers
                             // preferred, 5000 vertices go from 32767 to 4095 and back up to 5000;
                             // in the other order the new pool could not hold the range it was
                             // made for.
                             size = std::max(size, static_cast<uint32_t>(vertexCount));
                             TV_RENDERER_LOG_DEBUG("Alloc new vertex buffer: count(%5d) type(%3d)",
                                                   static_cast<int32_t>(size),
                                                   static_cast<int32_t>(vertexType));
                             std::shared_ptr<cVertexBuffer> buffer =
                                 renderer ? renderer->CreateVertexBuffer(vertexType, size) : nullptr;
                             // The pool is filed under the type the buffer's own definition
                             // reports; without a definition the requested type stays.
                             if (buffer)
                                 if (const std::shared_ptr<cVertexDef> definition = buffer->GetVertexDef())
                                     key = static_cast<int32_t>(definition->GetVertexType());
                             return buffer;
                         });
}

bool CGfxVertexBufferManager::Free(SBufferRangeRecord& handle)
{
    return m_Pools.Free(handle, kVertexBufferKind);
}

void CGfxVertexBufferManager::FreeUnreferenced()
{
    m_Pools.FreeUnreferenced(kVertexBufferKind);
}

// ---- Range handle

bool CGfxVertexBufferManager::SBufferRange::Alloc(uint32_t vertexType, int32_t vertexCount)
{
    // Gives the former range back before the record is overwritten, even if the new allocation
    // then fails.
    Release();
    const std::shared_ptr<CGfxVertexBufferManager> manager = GetVertexBufferManager();
    return manager && manager->Alloc(vertexType, vertexCount, *this);
}

bool CGfxVertexBufferManager::SBufferRange::Write(uint32_t first, uint32_t vertexCount, const void* data)
{
    const std::shared_ptr<cVertexBuffer> buffer = GetBuffer();
    if (!buffer || !IsWithinRange(first, vertexCount, "Vertex", "vertices"))
        return false;
    // Callers count from the start of their range, the buffer from its own: with offset 300, first
    // 10 writes at vertex 310.
    const uint32_t start = static_cast<uint32_t>(offset) + first;
    buffer->Prepare(start, vertexCount, this, 1);
    return buffer->Write(start, vertexCount, data);
}

// Null when the handle holds no range or its pool no longer exists.
std::shared_ptr<cVertexDef> CGfxVertexBufferManager::SBufferRange::GetVertexDef() const
{
    const std::shared_ptr<cVertexBuffer> buffer = GetBuffer();
    return buffer ? buffer->GetVertexDef() : nullptr;
}
} // namespace Tovra
