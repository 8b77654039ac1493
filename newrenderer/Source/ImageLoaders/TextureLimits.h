#pragma once
// Limits and small byte helpers shared by the texture container, the texture readers and the image loaders.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Tovra
{
class IStream;

// The largest width or height any reader accepts: the biggest texture a back end can create. Headers that
// claim more, or zero, are refused before anything is allocated.
inline constexpr uint32_t kMaxTextureSize = 16384;

inline bool IsTextureSizeValid(int64_t width, int64_t height)
{
    return width >= 1 && height >= 1 && width <= kMaxTextureSize && height <= kMaxTextureSize;
}

inline bool IsPowerOfTwo(uint32_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

// The least power of two at or above the value (1 for 0), at most 2^31.
inline uint32_t NextPowerOfTwo(uint32_t value)
{
    uint32_t result = 1;
    while (result < value && result < 0x80000000u)
        result <<= 1;
    return result;
}

inline constexpr uint32_t MakeFourCC(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

inline uint16_t ReadLE16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}
inline uint32_t ReadLE32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}
inline uint16_t ReadBE16(const uint8_t* bytes)
{
    return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
}
inline uint32_t ReadBE32(const uint8_t* bytes)
{
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}
inline void WriteLE16(uint8_t* bytes, uint16_t value)
{
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}
inline void WriteLE32(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Reads until count bytes came or the stream ends; the number of bytes read.
uint32_t ReadFully(IStream& stream, void* buffer, uint32_t count);
// The bytes from the current position to the end of the stream.
uint32_t RemainingBytes(IStream& stream);
// Reads exactly count bytes into data (resized); false, with data emptied, when the stream holds fewer. The
// count is checked against what remains before anything is allocated.
bool ReadExactly(IStream& stream, uint64_t count, std::vector<uint8_t>& data);
// Reads count bytes through a reader with Read(destination, elementSize, count) in pieces, so that a header
// claiming more than the file holds costs no more memory than the file itself. False when the data ends
// early.
template <class TReader>
bool ReadInPieces(TReader& reader, uint64_t count, std::vector<uint8_t>& data)
{
    constexpr uint64_t kPiece = 1u << 20;
    data.clear();
    uint64_t done = 0;
    while (done < count)
    {
        const uint32_t piece = static_cast<uint32_t>(std::min(kPiece, count - done));
        data.resize(static_cast<size_t>(done + piece));
        if (reader.Read(data.data() + done, 1, piece) != static_cast<int>(piece))
        {
            data.clear();
            return false;
        }
        done += piece;
    }
    return true;
}

// The whole stream from its start, bounded by maxBytes; false when it is empty, larger or unreadable.
bool ReadWholeStream(IStream& stream, std::vector<uint8_t>& data, uint32_t maxBytes = 0x7FFFFFFF);
} // namespace Tovra
