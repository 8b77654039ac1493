#include "platform/Source/IO/CompactUInt.h"

#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"

namespace Tovra
{
uint32_t EncodeCompactUInt(uint32_t value, uint8_t* buffer, uint32_t minimumLength)
{
    // Or-ing in the largest value of the minimum width pushes the choice up to at least that width.
    uint32_t probe = value;
    if (minimumLength >= 2)
    {
        const uint32_t bits = 7 * (minimumLength > 4 ? 4 : minimumLength);
        probe |= bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
    }

    if (probe <= 0x7F)
    {
        buffer[0] = static_cast<uint8_t>(value);
        return 1;
    }
    if (probe <= 0x3FFF)
    {
        buffer[0] = static_cast<uint8_t>(0x80 | (value >> 8));
        buffer[1] = static_cast<uint8_t>(value);
        return 2;
    }
    if (probe <= 0x1FFFFF)
    {
        buffer[0] = static_cast<uint8_t>(0xC0 | (value >> 16));
        buffer[1] = static_cast<uint8_t>(value >> 8);
        buffer[2] = static_cast<uint8_t>(value);
        return 3;
    }
    if (probe <= 0xFFFFFFF)
    {
        buffer[0] = static_cast<uint8_t>(0xE0 | (value >> 24));
        buffer[1] = static_cast<uint8_t>(value >> 16);
        buffer[2] = static_cast<uint8_t>(value >> 8);
        buffer[3] = static_cast<uint8_t>(value);
        return 4;
    }
    buffer[0] = 0xF0;
    buffer[1] = static_cast<uint8_t>(value >> 24);
    buffer[2] = static_cast<uint8_t>(value >> 16);
    buffer[3] = static_cast<uint8_t>(value >> 8);
    buffer[4] = static_cast<uint8_t>(value);
    return 5;
}

uint32_t WriteCompactUInt(uint32_t value, IStreamWriter& writer, uint32_t minimumLength)
{
    uint8_t buffer[COMPACT_UINT_MAX_LENGTH];
    const uint32_t length = EncodeCompactUInt(value, buffer, minimumLength);
    return writer.Write(static_cast<const void*>(buffer), length);
}

uint32_t WriteCompactUInt(uint32_t value, const std::shared_ptr<IStreamWriter>& writer,
                          uint32_t minimumLength)
{
    return writer ? WriteCompactUInt(value, *writer, minimumLength) : 0;
}

uint32_t ReadCompactUInt(uint32_t& value, IStreamReader& reader)
{
    value = 0;
    char first = 0;
    if (reader.Read(first) != 1)
        return 0;

    uint8_t bytes[COMPACT_UINT_MAX_LENGTH];
    bytes[0] = static_cast<uint8_t>(first);
    const uint32_t length = CompactUIntLength(bytes[0]);
    if (length > COMPACT_UINT_MAX_LENGTH)
        return 0;
    // A stream that ends inside the integer must not pass for a smaller value.
    if (length > 1 && reader.Read(static_cast<void*>(bytes + 1), length - 1) != length - 1)
        return 0;
    return DecodeCompactUInt(value, length, bytes);
}

uint32_t ReadCompactUInt(uint32_t& value, const std::shared_ptr<IStreamReader>& reader)
{
    if (!reader)
    {
        value = 0;
        return 0;
    }
    return ReadCompactUInt(value, *reader);
}
} // namespace Tovra
