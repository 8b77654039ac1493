/*
 * Works out a buffer's size in bytes, and logs and answers 0 for a size outside the limits.
 */
#include "newrenderer/Source/LowLevel/BufferLimits.h"

#include "newrenderer/Source/LowLevel/RendererLog.h"

namespace Tovra
{
uint64_t CheckedBufferBytes(uint32_t count, uint32_t elementBytes, const char* kind, const char* elements)
{
    // Widened before multiplying: 65536 * 65536 would be 0 in 32 bits.
    const uint64_t bytes = uint64_t{count} * elementBytes;
    if (bytes == 0 || bytes > kMaxBufferBytes)
    {
        TV_RENDERER_LOG_ERROR("Can't create %s buffer of %u %s (%u bytes each)", kind, count, elements,
                              elementBytes);
        return 0;
    }
    return bytes;
}
} // namespace Tovra
