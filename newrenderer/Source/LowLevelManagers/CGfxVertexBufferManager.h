#pragma once
// Drawables do not own device buffers: they hold small range handles that this process-wide manager carves
// out of a few large shared vertex buffers (pools), made through the current low-level renderer and given
// back when a pool is entirely free. Drawables of the same vertex type share one device buffer.

#include <cstdint>
#include <memory>

#include "newrenderer/Source/LowLevelManagers/CBufferPools.h"
#include "newrenderer/Source/LowLevelManagers/SBufferRange.h"

namespace Tovra
{
class cVertexBuffer;
class cVertexDef;

class CGfxVertexBufferManager
{
public:
    // A drawable's range of vertices; gives its range back when released or destroyed.
    struct SBufferRange : SBufferRangeHandle<CGfxVertexBufferManager, cVertexBuffer>
    {
        bool Alloc(uint32_t vertexType, int32_t vertexCount);
        // first and count are counted within the range, which the write may not leave.
        bool Write(uint32_t first, uint32_t count, const void* data);
        std::shared_ptr<cVertexDef> GetVertexDef() const;
    };

    // Default pool sizes in vertices.
    static constexpr uint32_t kDefaultPoolSize = 32767;
    static constexpr uint32_t kSmallPoolSize = 4095;
    // The vertices a 16-bit index can reach: no range may lie beyond them.
    static constexpr int32_t kMaxRangeVertices = 65536;

    bool Alloc(uint32_t vertexType, int32_t vertexCount, SBufferRangeRecord& handle);
    bool Free(SBufferRangeRecord& handle);
    void FreeUnreferenced();
    bool IsValid(int32_t poolIndex, int32_t magic) const { return m_Pools.IsValid(poolIndex, magic); }
    std::shared_ptr<cVertexBuffer> GetBuffer(int32_t poolIndex, int32_t magic) const
    {
        return m_Pools.GetBuffer(poolIndex, magic);
    }

    size_t GetPoolCount() const { return m_Pools.pools.size(); }
    // The free ranges of a pool (offset, count), for reports and tests.
    std::vector<std::pair<int32_t, int32_t>> GetFreeRanges(size_t poolIndex) const
    {
        return m_Pools.GetFreeRanges(poolIndex);
    }

private:
    static uint32_t DefaultPoolSize(uint32_t vertexType);

    CBufferPools<cVertexBuffer> m_Pools;
};

// The process-wide vertex buffer manager the range handles use; the renderer registers it.
void SetVertexBufferManager(const std::shared_ptr<CGfxVertexBufferManager>& manager);
std::shared_ptr<CGfxVertexBufferManager> GetVertexBufferManager();
} // namespace Tovra
