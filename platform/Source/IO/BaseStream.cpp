/*
 * Builds byte access, the end test and copying on the stream's own Read, Write, Tell and GetSize.
 * Both copies start at the current position and move data through a small stack buffer.
 */
#include "platform/Source/IO/BaseStream.h"

#include <algorithm>

#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
constexpr uint32_t COPY_CHUNK_SIZE = 4096;
}

int32_t BaseStream::ReadByte()
{
    if (!CanRead())
        return -1;
    uint8_t value = 0;
    // -1 signals failure and cannot be confused with a byte, which is 0 to 255.
    if (Read(&value, 1) != 1)
        return -1;
    return value;
}

int32_t BaseStream::WriteByte(int32_t value)
{
    if (!CanWrite())
        return 0;
    const uint8_t byte = static_cast<uint8_t>(value);
    // Returns the number of bytes written, not the value.
    return static_cast<int32_t>(Write(&byte, 1));
}

bool BaseStream::IsEof()
{
    return Tell() >= GetSize();
}

bool BaseStream::CopyTo(IStream& destination)
{
    uint8_t buffer[COPY_CHUNK_SIZE];
    while (!IsEof())
    {
        const uint32_t read = Read(buffer, COPY_CHUNK_SIZE);
        // An early end counts as success here, whereas CopyFragmentTo fails on it because it
        // promises an exact count.
        if (read == 0)
            break;
        if (destination.Write(buffer, read) < read)
        {
            TV_LOG_ERROR(0, "Failed to write to %s stream.", destination.GetName());
            return false;
        }
    }
    return true;
}

bool BaseStream::CopyFragmentTo(IStream& destination, uint32_t count)
{
    uint8_t buffer[COPY_CHUNK_SIZE];
    while (count > 0)
    {
        // A count of 10000 asks for 4096, 4096 and then 1808 bytes.
        const uint32_t chunk = std::min(count, COPY_CHUNK_SIZE);
        const uint32_t read = Read(buffer, chunk);
        if (read == 0)
        {
            TV_LOG_ERROR(0, "Failed to read from %s stream.", GetName());
            return false;
        }
        if (destination.Write(buffer, read) < read)
        {
            TV_LOG_ERROR(0, "Failed to write to %s stream.", destination.GetName());
            return false;
        }
        count -= read;
    }
    return true;
}
} // namespace Tovra
