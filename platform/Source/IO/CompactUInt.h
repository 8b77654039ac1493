#pragma once
// Compact unsigned integers: 1 to 5 bytes, big-endian, the number of bytes told by the leading one-bits of
// the first byte (0xxxxxxx, 10xxxxxx, 110xxxxx, 1110xxxx, then 0xF0 followed by four bytes).

#include <bit>
#include <cstdint>
#include <memory>

namespace Tovra
{
class IStreamReader;
class IStreamWriter;

constexpr uint32_t COMPACT_UINT_MAX_LENGTH = 5;

// The length 1..5 of a value's shortest form.
[[gnu::always_inline]] inline uint32_t CompactUIntWidth(uint32_t value)
{
    return value <= 0x7F ? 1 : value <= 0x3FFF ? 2 : value <= 0x1FFFFF ? 3 : value <= 0xFFFFFFF ? 4 : 5;
}
// Encodes into buffer (at least 5 bytes). minimumLength (0..5, more counts as 5; 0 and 1 mean none) forces
// a wider form, so a writer can reserve a fixed-width field and patch it later. Returns the length 1..5.
// Always inline, as the object stream writes a number and a length for every field, mostly of a width
// known where it is called.
[[gnu::always_inline]] inline uint32_t EncodeCompactUInt(uint32_t value, uint8_t* buffer, uint32_t minimumLength = 0)
{
    const uint32_t shortest = CompactUIntWidth(value);
    const uint32_t length = shortest > minimumLength ? shortest : minimumLength > 5 ? 5 : minimumLength;
    switch (length)
    {
    case 1:
        buffer[0] = static_cast<uint8_t>(value);
        return 1;
    case 2:
        buffer[0] = static_cast<uint8_t>(0x80 | (value >> 8));
        buffer[1] = static_cast<uint8_t>(value);
        return 2;
    case 3:
        buffer[0] = static_cast<uint8_t>(0xC0 | (value >> 16));
        buffer[1] = static_cast<uint8_t>(value >> 8);
        buffer[2] = static_cast<uint8_t>(value);
        return 3;
    case 4:
        buffer[0] = static_cast<uint8_t>(0xE0 | (value >> 24));
        buffer[1] = static_cast<uint8_t>(value >> 16);
        buffer[2] = static_cast<uint8_t>(value >> 8);
        buffer[3] = static_cast<uint8_t>(value);
        return 4;
    default:
        buffer[0] = 0xF0;
        buffer[1] = static_cast<uint8_t>(value >> 24);
        buffer[2] = static_cast<uint8_t>(value >> 16);
        buffer[3] = static_cast<uint8_t>(value >> 8);
        buffer[4] = static_cast<uint8_t>(value);
        return 5;
    }
}
// The total length 1..5 told by the first byte; 6 for an invalid first byte (0xF8 and above). Inline, as
// the readers of object streams ask it for every count and length.
inline uint32_t CompactUIntLength(uint8_t firstByte)
{
    const uint32_t length = static_cast<uint32_t>(std::countl_one(firstByte)) + 1;
    return length > 6 ? 6 : length;
}
// Decodes length bytes; returns length, or 0 with value 0 for a length outside 1..5.
[[gnu::always_inline]] inline uint32_t DecodeCompactUInt(uint32_t& value, uint32_t length, const uint8_t* bytes)
{
    switch (length)
    {
    case 1:
        value = bytes[0];
        return 1;
    case 2:
        value = (static_cast<uint32_t>(bytes[0] & 0x3F) << 8) | bytes[1];
        return 2;
    case 3:
        value = (static_cast<uint32_t>(bytes[0] & 0x1F) << 16) | (static_cast<uint32_t>(bytes[1]) << 8) |
                bytes[2];
        return 3;
    case 4:
        value = (static_cast<uint32_t>(bytes[0] & 0x0F) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
                (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
        return 4;
    case 5:
        value = (static_cast<uint32_t>(bytes[1]) << 24) | (static_cast<uint32_t>(bytes[2]) << 16) |
                (static_cast<uint32_t>(bytes[3]) << 8) | bytes[4];
        return 5;
    default:
        value = 0;
        return 0;
    }
}

// Bytes written (0 on failure).
uint32_t WriteCompactUInt(uint32_t value, IStreamWriter& writer, uint32_t minimumLength = 0);
uint32_t WriteCompactUInt(uint32_t value, const std::shared_ptr<IStreamWriter>& writer,
                          uint32_t minimumLength = 0);
// Bytes read; 0 with value 0 for an invalid first byte or a stream that ends inside the integer.
uint32_t ReadCompactUInt(uint32_t& value, IStreamReader& reader);
uint32_t ReadCompactUInt(uint32_t& value, const std::shared_ptr<IStreamReader>& reader);
} // namespace Tovra
