/*
 * Keeps one process-wide free list of scratch blocks and a count of live decoders, both guarded by
 * a single mutex. Acquire unlinks the first block that is large enough or allocates one; Return
 * puts it back unless the cap would be passed, and then frees it. The destructor that brings the
 * count to zero empties the list.
 */
#include "platform/Source/Audio2/Decoder.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Tovra
{
namespace
{
// Before the caller's bytes: the whole allocation, the size the caller can use, the next pooled block.
struct SPoolBlockHeader
{
    uint32_t m_Allocation;
    // The pool's total and its cap count this size, so header bytes are not charged.
    uint32_t m_Size;
    SPoolBlockHeader* m_Next;
};

// The lock exists from static initialisation to process exit: decoders on any thread may use the pool.
struct SDecodePoolState
{
    std::mutex m_Lock;
    SPoolBlockHeader* m_Free = nullptr;
    uint32_t m_PooledBytes = 0;
    uint32_t m_LiveDecoders = 0;
};

SDecodePoolState& DecodePool()
{
    // C++ builds a function-local static once even when threads race here, so the mutex is ready
    // for the first caller.
    static SDecodePoolState state;
    return state;
}

SPoolBlockHeader* HeaderOfPoolArea(uint8_t* area)
{
    // Undoes the block + 1 of Acquire, so the area must be the exact pointer Acquire gave out.
    return reinterpret_cast<SPoolBlockHeader*>(area - sizeof(SPoolBlockHeader));
}

// The caller holds m_Lock; std::mutex is not recursive, so locking again here would hang.
void EmptyPoolLocked(SDecodePoolState& state)
{
    while (state.m_Free)
    {
        SPoolBlockHeader* next = state.m_Free->m_Next;
        std::free(state.m_Free);
        state.m_Free = next;
    }
    state.m_PooledBytes = 0;
}
} // namespace

// Stereo at 44100 gives a block alignment of 4 and 176400 bytes per second.
SPcmFormat MakePcm16Format(uint16_t channels, uint32_t rate)
{
    SPcmFormat format;
    format.m_FormatTag = 1;
    format.m_Channels = channels;
    format.m_SamplesPerSec = rate;
    format.m_BitsPerSample = 16;
    format.m_BlockAlign = static_cast<uint16_t>(channels * 2);
    format.m_AvgBytesPerSec = format.m_BlockAlign * rate;
    return format;
}

cDecoderBase::cDecoderBase()
{
    SDecodePoolState& state = DecodePool();
    std::lock_guard<std::mutex> lock(state.m_Lock);
    ++state.m_LiveDecoders;
}

cDecoderBase::~cDecoderBase()
{
    SDecodePoolState& state = DecodePool();
    std::lock_guard<std::mutex> lock(state.m_Lock);
    if (--state.m_LiveDecoders == 0)
        EmptyPoolLocked(state);
}

uint32_t cDecoderBase::GetLiveCount()
{
    SDecodePoolState& state = DecodePool();
    std::lock_guard<std::mutex> lock(state.m_Lock);
    return state.m_LiveDecoders;
}

namespace DecodeBufferPool
{
uint8_t* Acquire(uint32_t count)
{
    SDecodePoolState& state = DecodePool();
    {
        std::lock_guard<std::mutex> lock(state.m_Lock);
        // Points at whichever pointer leads to the block, so the head and a middle block unlink
        // the same way.
        SPoolBlockHeader** link = &state.m_Free;
        while (*link)
        {
            SPoolBlockHeader* block = *link;
            if (block->m_Size >= count)
            {
                *link = block->m_Next;
                block->m_Next = nullptr;
                state.m_PooledBytes -= block->m_Size;
                return reinterpret_cast<uint8_t*>(block + 1);
            }
            link = &block->m_Next;
        }
    }
    const size_t allocation = sizeof(SPoolBlockHeader) + count;
    auto* block = static_cast<SPoolBlockHeader*>(std::malloc(allocation));
    // Ends the process instead of answering null, so callers such as CScopedBuffer need no check.
    if (!block)
        std::abort();
    block->m_Allocation = static_cast<uint32_t>(allocation);
    block->m_Size = count;
    block->m_Next = nullptr;
    return reinterpret_cast<uint8_t*>(block + 1);
}

void Return(uint8_t* area)
{
    if (!area)
        return;
    SPoolBlockHeader* block = HeaderOfPoolArea(area);
    SDecodePoolState& state = DecodePool();
    {
        std::lock_guard<std::mutex> lock(state.m_Lock);
        // With 512000 bytes pooled, a block of 12288 just reaches the cap of 524288 and is kept;
        // 12289 is freed.
        if (static_cast<uint64_t>(block->m_Size) + state.m_PooledBytes <= kPoolCap)
        {
            block->m_Next = state.m_Free;
            state.m_Free = block;
            state.m_PooledBytes += block->m_Size;
            return;
        }
    }
    std::free(block);
}

void Empty()
{
    SDecodePoolState& state = DecodePool();
    std::lock_guard<std::mutex> lock(state.m_Lock);
    EmptyPoolLocked(state);
}

uint32_t GetPooledBytes()
{
    SDecodePoolState& state = DecodePool();
    std::lock_guard<std::mutex> lock(state.m_Lock);
    return state.m_PooledBytes;
}

uint32_t GetPooledCount()
{
    SDecodePoolState& state = DecodePool();
    std::lock_guard<std::mutex> lock(state.m_Lock);
    uint32_t count = 0;
    for (SPoolBlockHeader* block = state.m_Free; block; block = block->m_Next)
        ++count;
    return count;
}
} // namespace DecodeBufferPool
} // namespace Tovra
