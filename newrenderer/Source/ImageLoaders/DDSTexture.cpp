/*
 * Interprets DDS headers and loads the mip levels behind them into STextureData. LoadDDSTexture
 * parses the header, checks that it describes a texture, picks the engine format and block size,
 * validates the dimensions, and only then reads the levels one after another. DDSLevelBytes
 * supplies each level's length from the dimensions and the block size chosen by DDSTextureFormat,
 * so those two must agree on 0 meaning uncompressed.
 */
#include "newrenderer/Source/ImageLoaders/DDSTexture.h"

#include <algorithm>

#include "newrenderer/Source/ImageLoaders/TextureData.h"
#include "newrenderer/Source/ImageLoaders/TextureLimits.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "platform/Source/IO/IStream.h"

namespace Tovra
{
SDDSHeader ParseDDSHeader(const uint8_t bytes[kDdsHeaderBytes])
{
    SDDSHeader header;
    header.magic = ReadLE32(bytes);
    header.size = ReadLE32(bytes + 4);
    header.flags = ReadLE32(bytes + 8);
    header.height = ReadLE32(bytes + 12);
    header.width = ReadLE32(bytes + 16);
    header.pitchOrLinearSize = ReadLE32(bytes + 20);
    header.depth = ReadLE32(bytes + 24);
    header.mipMapCount = ReadLE32(bytes + 28);
    // The jump from 28 to 80 passes the header's reserved words and the pixel format's own size
    // field, none of which is used.
    header.pixelFormatFlags = ReadLE32(bytes + 80);
    header.fourCC = ReadLE32(bytes + 84);
    header.rgbBitCount = ReadLE32(bytes + 88);
    header.redMask = ReadLE32(bytes + 92);
    header.greenMask = ReadLE32(bytes + 96);
    header.blueMask = ReadLE32(bytes + 100);
    header.alphaMask = ReadLE32(bytes + 104);
    header.caps = ReadLE32(bytes + 108);
    return header;
}

bool IsTextureDDSHeader(const SDDSHeader& header)
{
    // The pixel-format flags must match exactly, so a further flag bit rejects the file; the
    // capabilities need only contain the texture bit, since mip-mapped files set others too.
    return header.magic == MakeFourCC('D', 'D', 'S', ' ') && header.size == 124 &&
           (header.pixelFormatFlags == kDdsPixelFormatFourCC ||
            header.pixelFormatFlags == kDdsPixelFormatRgbAlpha) &&
           (header.caps & kDdsCapsTexture) != 0;
}

bool HasARGBMasks(const SDDSHeader& header)
{
    return header.redMask == 0x00FF0000 && header.greenMask == 0x0000FF00 && header.blueMask == 0x000000FF &&
           header.alphaMask == 0xFF000000;
}

uint64_t DDSLevelBytes(uint32_t width, uint32_t height, uint32_t blockBytes)
{
    if (blockBytes == 0)
        return static_cast<uint64_t>(width) * height * 4;
    // Widened before adding 3 so the rounding cannot wrap. A 5 x 5 level of 8-byte blocks takes 2
    // * 2 * 8 = 32 bytes, and a 1 x 1 level still takes a whole block.
    const uint64_t across = (static_cast<uint64_t>(width) + 3) / 4;
    const uint64_t down = (static_cast<uint64_t>(height) + 3) / 4;
    return (across == 0 ? 1 : across) * (down == 0 ? 1 : down) * blockBytes;
}

bool DDSTextureFormat(const SDDSHeader& header, int32_t& format, uint32_t& blockBytes)
{
    // Without a four-character code the masks decide. Both outputs are written only when the
    // format is accepted.
    if (header.pixelFormatFlags != kDdsPixelFormatFourCC)
    {
        if (!HasARGBMasks(header))
            return false;
        format = TEXTURE_ARGB32;
        blockBytes = 0;
        return true;
    }
    if (header.fourCC == MakeFourCC('D', 'X', 'T', '1'))
    {
        format = TEXTURE_DXT1;
        blockBytes = 8;
    }
    else if (header.fourCC == MakeFourCC('D', 'X', 'T', '3'))
    {
        format = TEXTURE_DXT3;
        blockBytes = 16;
    }
    else if (header.fourCC == MakeFourCC('D', 'X', 'T', '5'))
    {
        format = TEXTURE_DXT5;
        blockBytes = 16;
    }
    else
        return false;
    return true;
}

bool LoadDDSTexture(IStream& stream, const char* name, bool mipmaps, STextureData& out)
{
    // Emptied first, so each failure return leaves no levels from an earlier load.
    out = STextureData();
    uint8_t bytes[kDdsHeaderBytes];
    if (!stream.Seek(0, SEEK_ORIGIN_BEGIN) || ReadFully(stream, bytes, kDdsHeaderBytes) != kDdsHeaderBytes)
        return false;
    const SDDSHeader header = ParseDDSHeader(bytes);
    if (!IsTextureDDSHeader(header))
        return false;

    uint32_t blockBytes = 0;
    int32_t format = TEXTURE_ARGB32;
    if (!DDSTextureFormat(header, format, blockBytes))
    {
        TV_LOG_ERROR(3, "Unknown DDS format for '%s'", name);
        return false;
    }
    if (!IsTextureSizeValid(header.width, header.height))
    {
        TV_LOG_ERROR(3, "Can't load texture '%s' (%ux%u), its size is not supported", name, header.width,
                     header.height);
        return false;
    }

    uint32_t levelCount = 1;
    if (mipmaps && (header.flags & kDdsFlagMipMapCount))
    {
        // No chain goes below 1 x 1, whatever the header claims.
        uint32_t fullChain = 1;
        // Counts the halvings of the longer side down to 1: 256 x 64 gives 9 levels.
        for (uint32_t size = std::max(header.width, header.height); size > 1; size >>= 1)
            ++fullChain;
        // Comparing before adding 1 keeps a count of 0xFFFFFFFF from wrapping to 0. For a full
        // chain of 9, a header count of 3 gives 4 levels and 20 gives 9.
        levelCount = header.mipMapCount >= fullChain ? fullChain : header.mipMapCount + 1;
    }
    // Only a warning, because level sizes are computed from the dimensions and not from this
    // field.
    if (header.pitchOrLinearSize == 0)
        TV_RENDERER_LOG_WARNING("There is no data size specified in '%s' dds file", name);

    out.width = header.width;
    out.height = header.height;
    out.format = format;
    for (uint32_t level = 0; level < levelCount; ++level)
    {
        STextureLevel entry;
        // The shorter side reaches 0 before the longer one does, so it is held at 1: level 7 of
        // 256 x 64 is 2 x 1.
        entry.width = std::max<uint32_t>(1, header.width >> level);
        entry.height = std::max<uint32_t>(1, header.height >> level);
        if (!ReadExactly(stream, DDSLevelBytes(entry.width, entry.height, blockBytes), entry.data))
        {
            TV_LOG_ERROR(3, "Can't load texture '%s', level %u runs past the end of the file", name, level);
            // A level that is cut short discards those already read, so a caller never sees a
            // partial chain.
            out = STextureData();
            return false;
        }
        // Added up before the move below, which takes the data out of entry.
        out.memorySize += entry.data.size();
        out.levels.push_back(std::move(entry));
    }
    return true;
}
} // namespace Tovra
