#include "core/Source/FileSystem/PackageFormat.h"

#include <algorithm>
#include <cstring>

namespace Tovra
{
namespace PackageFormat
{
namespace
{
// Key of the integrity hash; any fixed table works as long as writer and reader share it.
constexpr uint8_t kHashKey[kHashKeyLength] = {
    0x3A, 0x91, 0x5C, 0xE7, 0x12, 0xB4, 0x6F, 0x08, 0xD3, 0x47, 0xA9, 0x2E, 0x75, 0xC1, 0x1B, 0x8D,
    0xF0, 0x64, 0x39, 0xAE, 0x57, 0x02, 0xCB, 0x9F, 0x26, 0x7D, 0xE4, 0x4B, 0xB8, 0x15, 0x60, 0xDA,
    0x83, 0x2F, 0xC6, 0x5A, 0x0D, 0x99, 0x71, 0xE2, 0x48, 0xBD, 0x34, 0xAB, 0x1E, 0x67, 0xF5, 0x8C,
    0x50, 0xC9, 0x06, 0x7B, 0xDE, 0x23, 0x94, 0x6A, 0xB1, 0x3F, 0xE8, 0x41, 0x9C, 0x0A, 0x7E, 0xD5};
constexpr uint32_t kHashSeed = 0x811C9DC5;
constexpr uint32_t kHashPrime = 0x01000193;
} // namespace

bool ArePackagesScrambled()
{
    // This build runs only on desktop systems, none of which is a mobile platform.
    return true;
}

void Scramble(void* bytes, size_t count)
{
    auto* data = static_cast<uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i)
        data[i] ^= kScrambleByte;
}

void WriteUInt32(uint8_t* bytes, uint32_t value)
{
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
    bytes[2] = static_cast<uint8_t>(value >> 16);
    bytes[3] = static_cast<uint8_t>(value >> 24);
}

uint32_t ReadUInt32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

void EncodeHeader(uint8_t (&bytes)[kHeaderSize], uint32_t fileCount)
{
    std::memset(bytes, 0, sizeof bytes);
    std::memcpy(bytes, "nlo", 4);
    std::memcpy(bytes + 4, "1.0", 4);
    WriteUInt32(bytes + 8, fileCount);
    std::memcpy(bytes + 12, kDescription, std::strlen(kDescription));
}

SHeader DecodeHeader(const uint8_t (&bytes)[kHeaderSize])
{
    SHeader header;
    header.fileCount = ReadUInt32(bytes + 8);
    return header;
}

void EncodeEntry(uint8_t (&bytes)[kEntrySize], const std::string& name, uint32_t offset, uint32_t size)
{
    std::memset(bytes, 0, sizeof bytes);
    std::memcpy(bytes, name.data(), std::min<size_t>(name.size(), kNameFieldSize - 1));
    WriteUInt32(bytes + kNameFieldSize, offset);
    WriteUInt32(bytes + kNameFieldSize + 4, size);
}

SEntry DecodeEntry(const uint8_t (&bytes)[kEntrySize])
{
    SEntry entry;
    const void* terminator = std::memchr(bytes, 0, kNameFieldSize);
    entry.nameTerminated = terminator != nullptr;
    if (entry.nameTerminated)
        entry.name.assign(reinterpret_cast<const char*>(bytes),
                          static_cast<const uint8_t*>(terminator) - bytes);
    entry.offset = ReadUInt32(bytes + kNameFieldSize);
    entry.size = ReadUInt32(bytes + kNameFieldSize + 4);
    return entry;
}

void CPackageHash::Reset(uint32_t startPosition)
{
    m_StartPosition = startPosition;
    m_KeyPosition = startPosition % kHashKeyLength;
    m_Value = kHashSeed ^ startPosition;
}

namespace
{
// The hash chain over count bytes, each passed through the transform first (the scrambling, or none).
template <class Transform>
void FeedChain(uint32_t& value, uint32_t& keyPosition, const uint8_t* data, size_t count, Transform transform)
{
    uint32_t chain = value;
    uint32_t position = keyPosition;
    const auto step = [&chain, transform](uint8_t byte, uint8_t key)
    { chain = (chain ^ static_cast<uint8_t>(transform(byte) + key)) * kHashPrime; };
    // Byte by byte up to the key's start, then whole turns of the key, whose bytes lie at fixed places
    // without a wrap-around test (each byte waits on the multiplication before it, which no reordering can
    // avoid: the rest of a step must not add to it), then the bytes left.
    size_t i = 0;
    for (; i < count && position != 0; ++i)
    {
        step(data[i], kHashKey[position]);
        position = position + 1 == kHashKeyLength ? 0 : position + 1;
    }
    for (; count - i >= kHashKeyLength; i += kHashKeyLength)
    {
        for (uint32_t j = 0; j < kHashKeyLength; ++j)
            step(data[i + j], kHashKey[j]);
    }
    for (; i < count; ++i)
    {
        step(data[i], kHashKey[position]);
        position = position + 1 == kHashKeyLength ? 0 : position + 1;
    }
    value = chain;
    keyPosition = position;
}
} // namespace

void CPackageHash::Feed(const void* bytes, size_t count)
{
    FeedChain(m_Value, m_KeyPosition, static_cast<const uint8_t*>(bytes), count,
              [](uint8_t byte) { return byte; });
}

void CPackageHash::FeedScrambled(const void* bytes, size_t count)
{
    FeedChain(m_Value, m_KeyPosition, static_cast<const uint8_t*>(bytes), count,
              [](uint8_t byte) { return static_cast<uint8_t>(byte ^ kScrambleByte); });
}

void EncodeTrailer(uint8_t (&bytes)[kTrailerSize], bool scrambled, const CPackageHash& hash)
{
    WriteUInt32(bytes, scrambled ? hash.GetValue() : kPlainMarkerValue);
    WriteUInt32(bytes + 4, scrambled ? hash.GetStartPosition() : kPlainMarkerStart);
}
} // namespace PackageFormat
} // namespace Tovra
