/*
 * Turns a PowerVR file into its size, format index and top-level bytes, or only into its size.
 * Both paths go the same way: four bytes give the header size, that decides how much more to read,
 * ParsePvrHeader picks the fields out of a fixed buffer and CheckHeader accepts or refuses them.
 * The format index and the byte count are worked out after that and rely on its checks.
 * LoadPVRImpl takes its bytes through PVRRead, while PeekPvrSize works on the stream directly.
 * Nothing is kept between calls.
 */
#include "newrenderer/Source/ImageLoaders/PVRReader.h"

#include <algorithm>
#include <cstring>

#include "newrenderer/Source/ImageLoaders/TextureDecoders.h"
#include "newrenderer/Source/ImageLoaders/TextureFileRead.h"
#include "newrenderer/Source/ImageLoaders/TextureLimits.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "platform/Source/IO/IStream.h"

namespace Tovra
{
namespace
{
constexpr uint32_t kFlagTwiddled = 0x200;
constexpr uint32_t kFlagEnvironmentMap = 0x1000;
constexpr uint32_t kPixelTypePVRTC2 = 0x18;
constexpr uint32_t kPixelTypePVRTC4 = 0x19;

// The words at offsets 28, 32, 36 and 44 of the file are skipped, so this cannot be filled by
// copying the bytes straight in.
struct SPVRHeader
{
    uint32_t headerSize = 0;
    uint32_t height = 0;
    uint32_t width = 0;
    uint32_t mipMapCount = 0;
    uint32_t flags = 0;
    uint32_t dataSize = 0;
    uint32_t bitsPerPixel = 0;
    uint32_t alphaMask = 0;
    uint32_t surfaceCount = 0;
};

// bytes holds the header (44 or 52 bytes, by its own size field).
SPVRHeader ParsePvrHeader(const uint8_t* bytes)
{
    SPVRHeader header;
    header.headerSize = ReadLE32(bytes);
    header.height = ReadLE32(bytes + 4);
    header.width = ReadLE32(bytes + 8);
    header.mipMapCount = ReadLE32(bytes + 12);
    header.flags = ReadLE32(bytes + 16);
    header.dataSize = ReadLE32(bytes + 20);
    header.bitsPerPixel = ReadLE32(bytes + 24);
    header.alphaMask = ReadLE32(bytes + 40);
    // In a file with a 44-byte header, offset 48 already belongs to the pixels, so the count is
    // taken from the longer header only.
    header.surfaceCount = header.headerSize == 52 ? ReadLE32(bytes + 48) : 0;
    return header;
}

// The rules both the reader and the size probe apply.
bool CheckHeader(const SPVRHeader& header, bool quiet)
{
    const bool environmentMap = (header.flags & kFlagEnvironmentMap) != 0;
    if (header.headerSize == 52)
    {
        // One surface passes even with the environment map flag set; a count of 0 passes only
        // without it.
        if (!(header.surfaceCount == 1 || (header.surfaceCount == 0 && !environmentMap)))
        {
            if (!quiet)
                TV_RENDERER_LOG_ERROR("PVR: Unsupported number of surfaces.");
            return false;
        }
    }
    else if (header.headerSize == 44)
    {
        if (!quiet)
            TV_RENDERER_LOG_WARNING("This is an old PVR - you can use PVRTexTool to update its header.");
        if (environmentMap)
        {
            if (!quiet)
                TV_RENDERER_LOG_ERROR("PVR: Unsupported number of surfaces.");
            return false;
        }
    }
    else
    {
        if (!quiet)
            TV_RENDERER_LOG_ERROR("Not a valid PVR.");
        return false;
    }
    const uint32_t pixelType = header.flags & 0xFF;
    // PVRTC passes with this flag set; uncompressed pixels would have to be reordered, which
    // nothing here does.
    if ((header.flags & kFlagTwiddled) && pixelType != kPixelTypePVRTC2 && pixelType != kPixelTypePVRTC4)
    {
        if (!quiet)
            TV_RENDERER_LOG_ERROR("Texture should be untwiddled.");
        return false;
    }
    // This range keeps pixelType - 0x10 in LoadPVRImpl within 0 to 9, the values of EPVRFormat;
    // 0x0F would wrap round to a huge index.
    if (pixelType < 0x10 || pixelType > 0x19)
    {
        if (!quiet)
            TV_RENDERER_LOG_ERROR("Unknown pixel format.");
        return false;
    }
    if (!IsTextureSizeValid(header.width, header.height))
    {
        if (!quiet)
            TV_RENDERER_LOG_ERROR("PVR: Unsupported texture size %ux%u.", header.width, header.height);
        return false;
    }
    return true;
}

} // namespace

uint32_t PVRBytesPerPixel(uint32_t format)
{
    // Indexed by EPVRFormat, so the order has to follow the enum: 5 (RGB888) gives 3.
    static const uint32_t kBytes[8] = {2, 2, 4, 2, 2, 3, 1, 2};
    return format < 8 ? kBytes[format] : 0;
}

int PVRReadGfxStream::Read(void* destination, uint32_t elementSize, uint32_t count)
{
    return ReadStreamElements(m_Stream.get(), destination, elementSize, count);
}

bool LoadPVRImpl(PVRRead& reader, uint32_t& height, uint32_t& width, uint32_t& format, bool& hasAlpha,
                 std::vector<uint8_t>& data, bool decode, bool quiet)
{
    data.clear();
    uint8_t bytes[52] = {};
    if (reader.Read(bytes, 4, 1) != 1)
    {
        if (!quiet)
            TV_RENDERER_LOG_ERROR("Not a valid PVR.");
        return false;
    }
    // An old 44-byte header has no magic and no surface count: its pixel data starts right after it.
    const uint32_t headerSize = ReadLE32(bytes);
    // Any size other than 44 is read as the long header; CheckHeader then turns down whatever is
    // not 52.
    const uint32_t rest = headerSize == 44 ? 40 : 48;
    if (reader.Read(bytes + 4, 1, rest) != static_cast<int>(rest))
    {
        if (!quiet)
            TV_RENDERER_LOG_ERROR("Not a valid PVR.");
        return false;
    }
    const SPVRHeader header = ParsePvrHeader(bytes);
    if (!CheckHeader(header, quiet))
        return false;

    const uint32_t pixelType = header.flags & 0xFF;
    const uint32_t pvrFormat = pixelType - 0x10;
    // Set before the pixels are read, so after a truncated file these outputs hold the header's
    // values although the result is false.
    width = header.width;
    height = header.height;
    format = pvrFormat;
    hasAlpha = header.alphaMask != 0;

    const bool pvrtc = pvrFormat == PVR_FORMAT_PVRTC2 || pvrFormat == PVR_FORMAT_PVRTC4;
    const bool twoBit = pvrFormat == PVR_FORMAT_PVRTC2;
    // Widened before multiplying so that the product is not cut to 32 bits. A 256x128 RGB888
    // picture needs 256 * 128 * 3 = 98304 bytes; smaller levels after it stay unread.
    const uint64_t byteCount = pvrtc ? PVRTCDataSize(twoBit, width, height)
                                     : static_cast<uint64_t>(width) * height * PVRBytesPerPixel(pvrFormat);
    if (!ReadInPieces(reader, byteCount, data))
    {
        data.clear();
        if (!quiet)
            TV_RENDERER_LOG_ERROR("PVR: Unexpected end of file.");
        return false;
    }
    if (pvrtc && decode)
    {
        // The decoder still reads from data, so the pixels go into a second buffer that is swapped
        // in afterwards. hasAlpha keeps the header's answer.
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        DecodePVRTC(data.data(), data.size(), pixels.data(), twoBit, width, height, !twoBit);
        data.swap(pixels);
        format = PVR_FORMAT_RGBA8888;
    }
    return true;
}

bool LoadPVRFile(const std::string& name, uint32_t& height, uint32_t& width, uint32_t& format, bool& hasAlpha,
                 std::vector<uint8_t>& data, bool decode, bool quiet)
{
    return LoadTextureFile<PVRReadGfxStream>(
        name, data,
        [&](PVRReadGfxStream& reader)
        { return LoadPVRImpl(reader, height, width, format, hasAlpha, data, decode, quiet); });
}

bool PeekPvrSize(IStream& stream, uint16_t& width, uint16_t& height)
{
    return ProbeAndRewind(stream,
                          [&]
                          {
                              uint8_t bytes[52] = {};
                              if (ReadFully(stream, bytes, 4) != 4)
                                  return false;
                              // The same two-step read as in LoadPVRImpl; the two have to agree,
                              // or the probe would accept files the reader refuses.
                              const uint32_t headerSize = ReadLE32(bytes);
                              const uint32_t rest = headerSize == 44 ? 40 : 48;
                              if (ReadFully(stream, bytes + 4, rest) != rest)
                                  return false;
                              const SPVRHeader header = ParsePvrHeader(bytes);
                              if (!CheckHeader(header, true))
                                  return false;
                              width = static_cast<uint16_t>(header.width);
                              height = static_cast<uint16_t>(header.height);
                              return true;
                          });
}
} // namespace Tovra
