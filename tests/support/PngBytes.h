#pragma once
// PNG files built byte by byte for the tables of damaged files: 8-bit RGBA, the rows in one stored (uncompressed)
// deflate block, so that where each byte lies is plain.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tovra::Test
{
inline uint32_t PngChecksum(const uint8_t* bytes, size_t count)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i)
    {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void AppendBigEndian32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// Appends a chunk; its checksum is off by one unless rightChecksum.
inline void AppendPngChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data,
                           bool rightChecksum = true)
{
    AppendBigEndian32(png, static_cast<uint32_t>(data.size()));
    const size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    AppendBigEndian32(png, PngChecksum(png.data() + typeAt, data.size() + 4) + (rightChecksum ? 0u : 1u));
}

inline std::vector<uint8_t> PngHeaderData(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> header;
    AppendBigEndian32(header, width);
    AppendBigEndian32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, adaptive filters, not interlaced
    return header;
}

// The zlib stream of the rows (each row's filter byte 0, then its pixels) as one stored block.
inline std::vector<uint8_t> PngStoredImageData(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> rows;
    for (uint32_t y = 0; y < height; ++y)
    {
        rows.push_back(0);
        for (uint32_t x = 0; x < width * 4; ++x)
            rows.push_back(static_cast<uint8_t>(x * 37 + y * 11));
    }
    std::vector<uint8_t> stream = {0x78, 0x01, 0x01};
    const auto length = static_cast<uint16_t>(rows.size());
    stream.insert(stream.end(), {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                                 static_cast<uint8_t>(~length), static_cast<uint8_t>(~length >> 8)});
    stream.insert(stream.end(), rows.begin(), rows.end());
    uint32_t low = 1;
    uint32_t high = 0;
    for (uint8_t byte : rows)
    {
        low = (low + byte) % 65521;
        high = (high + low) % 65521;
    }
    AppendBigEndian32(stream, high << 16 | low);
    return stream;
}
} // namespace Tovra::Test
