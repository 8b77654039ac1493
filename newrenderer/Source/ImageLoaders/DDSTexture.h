#pragma once
// The DirectDraw Surface header ("DDS " and 124 bytes) as the texture converters and loaders read it.

#include <cstdint>

namespace Tovra
{
class IStream;
struct STextureData;

inline constexpr uint32_t kDdsHeaderBytes = 128;
inline constexpr uint32_t kDdsPixelFormatFourCC = 0x4;
inline constexpr uint32_t kDdsPixelFormatRgbAlpha = 0x41;
inline constexpr uint32_t kDdsCapsTexture = 0x1000;
inline constexpr uint32_t kDdsFlagMipMapCount = 0x20000;
inline constexpr uint32_t kDdsFlagPitch = 0x8;

struct SDDSHeader
{
    uint32_t magic = 0;
    uint32_t size = 0;
    uint32_t flags = 0;
    uint32_t height = 0;
    uint32_t width = 0;
    uint32_t pitchOrLinearSize = 0;
    uint32_t depth = 0;
    uint32_t mipMapCount = 0;
    uint32_t pixelFormatFlags = 0;
    uint32_t fourCC = 0;
    uint32_t rgbBitCount = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;
    uint32_t caps = 0;
};

// Fields from the first 128 bytes of a file.
SDDSHeader ParseDDSHeader(const uint8_t bytes[kDdsHeaderBytes]);

// The texture check shared by the converter and the loaders: magic "DDS ", header size 124, pixel-format
// flags exactly four-character code or RGB with alpha, and the texture capability.
bool IsTextureDDSHeader(const SDDSHeader& header);
// Masks of 32-bit pixels stored B, G, R, A.
bool HasARGBMasks(const SDDSHeader& header);

// The engine format of a DDS texture (DXT1, DXT3, DXT5, or 32-bit ARGB with 0 block bytes) and the bytes of
// one of its 4 x 4 blocks; false, without a message, for any other pixel format.
bool DDSTextureFormat(const SDDSHeader& header, int32_t& format, uint32_t& blockBytes);

// Bytes of one level: 4 x 4 blocks (partial blocks at the edges count whole), or 4 bytes a pixel when
// blockBytes is 0.
uint64_t DDSLevelBytes(uint32_t width, uint32_t height, uint32_t blockBytes);

// Reads the levels of a DDS texture (DXT1, DXT3, DXT5 or 32-bit ARGB) from the start of the stream. Levels:
// the header's mip-map count + 1 when mipmaps is set and the header says it has them, else 1. Foreign files
// fail silently; a recognised file that cannot be used fails with a message naming it.
bool LoadDDSTexture(IStream& stream, const char* name, bool mipmaps, STextureData& out);
} // namespace Tovra
