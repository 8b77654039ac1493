#pragma once
// The index counterpart of the vertex buffer manager: range handles carved out of shared index buffers,
// pools of 16-bit and of 32-bit indices kept apart.

#include <cstdint>
#include <memory>

#include "newrenderer/Source/LowLevelManagers/CBufferPools.h"
#include "newrenderer/Source/LowLevelManagers/SBufferRange.h"

namespace Tovra
{
class cIndexBuffer;

class CGfxIndexBufferManager
{
public:
    // A drawable's range of indices; gives its range back when released or destroyed.
    struct SBufferRange : SBufferRangeHandle<CGfxIndexBufferManager, cIndexBuffer>
    {
        bool Alloc(int32_t indexCount, bool use32Bit);
        // 16-bit indices; first and count are counted within the range, which the write may not leave.
        bool Write(uint32_t first, uint32_t count, const uint16_t* data);
    };

    static constexpr uint32_t kDefaultPoolSize = 32767;

    bool Alloc(int32_t indexCount, bool use32Bit, SBufferRangeRecord& handle);
    bool Free(SBufferRangeRecord& handle);
    void FreeUnreferenced();
    bool IsValid(int32_t poolIndex, int32_t magic) const { return m_Pools.IsValid(poolIndex, magic); }
    std::shared_ptr<cIndexBuffer> GetBuffer(int32_t poolIndex, int32_t magic) const
    {
        return m_Pools.GetBuffer(poolIndex, magic);
    }

    size_t GetPoolCount() const { return m_Pools.pools.size(); }
    std::vector<std::pair<int32_t, int32_t>> GetFreeRanges(size_t poolIndex) const
    {
        return m_Pools.GetFreeRanges(poolIndex);
    }

private:
    CBufferPools<cIndexBuffer> m_Pools;
};

void SetIndexBufferManager(const std::shared_ptr<CGfxIndexBufferManager>& manager);
std::shared_ptr<CGfxIndexBufferManager> GetIndexBufferManager();
} // namespace Tovra
