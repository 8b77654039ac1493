/*
 * Reads streams with the byte count checked against what is left before the vector grows, and
 * repeats short reads until the count is met or a read gives nothing. ReadWholeStream rewinds and
 * then relies on ReadExactly, which in turn uses RemainingBytes and ReadFully.
 */
#include "newrenderer/Source/ImageLoaders/TextureLimits.h"

#include "platform/Source/IO/IStream.h"

namespace Tovra
{
uint32_t ReadFully(IStream& stream, void* buffer, uint32_t count)
{
    uint8_t* target = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count)
    {
        const uint32_t got = stream.Read(target + done, count - done);
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

uint32_t RemainingBytes(IStream& stream)
{
    const uint32_t size = stream.GetSize();
    const uint32_t position = stream.Tell();
    // A position past the end gives 0 instead of wrapping: size 10 and position 12 would make
    // 4294967294.
    return position < size ? size - position : 0;
}

bool ReadExactly(IStream& stream, uint64_t count, std::vector<uint8_t>& data)
{
    data.clear();
    if (count > RemainingBytes(stream))
        return false;
    data.resize(static_cast<size_t>(count));
    // The cast loses nothing, since count is at most RemainingBytes, itself 32 bits wide.
    if (count != 0 && ReadFully(stream, data.data(), static_cast<uint32_t>(count)) != count)
    {
        data.clear();
        return false;
    }
    return true;
}

bool ReadWholeStream(IStream& stream, std::vector<uint8_t>& data, uint32_t maxBytes)
{
    data.clear();
    const uint32_t size = stream.GetSize();
    if (size == 0 || size > maxBytes || !stream.Seek(0, SEEK_ORIGIN_BEGIN))
        return false;
    return ReadExactly(stream, size, data);
}
} // namespace Tovra
