/*
 * Carries compact integers between the header's inline encoder and decoder and a typed writer or
 * reader. The shared pointer overloads add a null test and return 0 for a null pointer.
 */
#include "platform/Source/IO/CompactUInt.h"

#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"

namespace Tovra
{
uint32_t WriteCompactUInt(uint32_t value, IStreamWriter& writer, uint32_t minimumLength)
{
    uint8_t buffer[COMPACT_UINT_MAX_LENGTH];
    const uint32_t length = EncodeCompactUInt(value, buffer, minimumLength);
    // 300 goes out as 0x81 0x2C and returns 2; with minimumLength 5 it becomes 0xF0 0x00 0x00 0x01
    // 0x2C and returns 5.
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
    // An invalid first byte gives 6, and reading on would put 5 bytes into the 4 left in the
    // buffer.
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
