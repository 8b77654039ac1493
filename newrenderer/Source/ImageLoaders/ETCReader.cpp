/*
 * Reads ETC1 textures from PKM files, either handing over the compressed blocks or decoding them
 * to 4 bytes a pixel. LoadETCFile opens a file by name and runs LoadETCImpl on it through the
 * ETCRead interface; LoadETCImpl parses and checks the 16-byte header before it reads the blocks.
 * PeekPkmSize applies the same header check to a stream without loading the texture. The quiet
 * flag silences messages and changes no result.
 */
#include "newrenderer/Source/ImageLoaders/ETCReader.h"

#include <algorithm>

#include "newrenderer/Source/ImageLoaders/TextureDecoders.h"
#include "newrenderer/Source/ImageLoaders/TextureFileRead.h"
#include "newrenderer/Source/ImageLoaders/TextureLimits.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "platform/Source/IO/IStream.h"

namespace Tovra
{
namespace
{
constexpr uint32_t kPkmHeaderBytes = 16;

struct SPkmHeader
{
    uint8_t magic[4] = {};
    uint8_t version[2] = {};
    uint16_t dataType = 0;
    uint16_t extendedWidth = 0;
    uint16_t extendedHeight = 0;
    uint16_t imageWidth = 0;
    uint16_t imageHeight = 0;
};

SPkmHeader ParsePkmHeader(const uint8_t* bytes)
{
    SPkmHeader header;
    std::copy(bytes, bytes + 4, header.magic);
    header.version[0] = bytes[4];
    header.version[1] = bytes[5];
    // PKM stores its numbers high byte first, unlike DDS: bytes 01 00 are 256.
    header.dataType = ReadBE16(bytes + 6);
    header.extendedWidth = ReadBE16(bytes + 8);
    header.extendedHeight = ReadBE16(bytes + 10);
    header.imageWidth = ReadBE16(bytes + 12);
    header.imageHeight = ReadBE16(bytes + 14);
    return header;
}

// The checks run from the most general to the most specific, so the message names the first thing
// that rules the file out. The size checks come last because those fields mean nothing until
// magic, version and type have matched.
bool CheckHeader(const SPkmHeader& header, bool quiet)
{
    if (!std::equal(header.magic, header.magic + 4, "PKM "))
    {
        if (!quiet)
            TV_RENDERER_LOG_ERROR("The file is not a .pkm file.");
        return false;
    }
    // The version is stored as two text characters, so it is compared with '1' and '0' and not
    // with numbers.
    if (header.version[0] != '1' || header.version[1] != '0')
    {
        if (!quiet)
            TV_RENDERER_LOG_ERROR("The PKM file is not of version 1.0 but of version %c.%c.",
                                  header.version[0], header.version[1]);
        return false;
    }
    if (header.dataType != 0)
    {
        if (!quiet)
            TV_RENDERER_LOG_ERROR("The file does not contain a ETC1_RGB_NO_MIPMAPS texture.");
        return false;
    }
    // The extended size is the image size rounded up to whole 4 x 4 blocks. Requiring both to be
    // equal accepts only pictures without padding: 30 x 32 is stored as 32 x 32 and is refused.
    if (header.extendedWidth != header.imageWidth || header.extendedHeight != header.imageHeight)
    {
        if (!quiet)
            TV_RENDERER_LOG_ERROR("ETC1 texture size different from image size: img(%d x %d), tex(%d x %d)",
                                  header.extendedWidth, header.extendedHeight, header.imageWidth,
                                  header.imageHeight);
        return false;
    }
    if (!IsTextureSizeValid(header.extendedWidth, header.extendedHeight))
    {
        if (!quiet)
            TV_RENDERER_LOG_ERROR("Unsupported ETC1 texture size %dx%d.", header.extendedWidth,
                                  header.extendedHeight);
        return false;
    }
    return true;
}
} // namespace

int ETCReadGfxStream::Read(void* destination, uint32_t elementSize, uint32_t count)
{
    return ReadStreamElements(m_Stream.get(), destination, elementSize, count);
}

// The reader must stand at the start of the PKM header. Width, height and hasAlpha are set once
// the header passes, so they may have changed even when the blocks then turn out to be missing;
// format is set only on success, and data stays empty on failure.
bool LoadETCImpl(ETCRead& reader, uint32_t& width, uint32_t& height, uint32_t& format, bool& hasAlpha,
                 std::vector<uint8_t>& data, bool decode, bool quiet)
{
    data.clear();
    uint8_t bytes[kPkmHeaderBytes];
    if (reader.Read(bytes, 1, kPkmHeaderBytes) != static_cast<int>(kPkmHeaderBytes))
    {
        if (!quiet)
            TV_RENDERER_LOG_ERROR("The file is not a .pkm file.");
        return false;
    }
    const SPkmHeader header = ParsePkmHeader(bytes);
    if (!CheckHeader(header, quiet))
        return false;
    width = header.extendedWidth;
    height = header.extendedHeight;
    hasAlpha = false;

    // At most 4096 x 4096 blocks of 8 bytes: the header bounds this well below 32 bits.
    const uint32_t blockBytes = (width / 4) * (height / 4) * 8;
    std::vector<uint8_t> blocks;
    // Read into a local vector, so data is filled only once every block has arrived. A 64 x 32
    // texture needs 16 * 8 * 8 = 1024 bytes.
    if (!ReadInPieces(reader, blockBytes, blocks))
    {
        if (!quiet)
            TV_RENDERER_LOG_ERROR("The PKM file ends before its %u bytes of ETC1 data.", blockBytes);
        return false;
    }
    if (!decode)
    {
        // The blocks are handed over by swapping, without a copy. The caller must look at format
        // to tell them from decoded pixels.
        data.swap(blocks);
        format = ETC_FORMAT_ETC1;
        return true;
    }
    // Sized before decoding because DecodeETC1 gets only a bare pointer to write through: 64 x 32
    // takes 8192 bytes, eight times the compressed size.
    data.assign(static_cast<size_t>(width) * height * 4, 0);
    DecodeETC1(blocks.data(), data.data(), width, height);
    format = ETC_FORMAT_DECODED;
    return true;
}

bool LoadETCFile(const std::string& name, uint32_t& width, uint32_t& height, uint32_t& format, bool& hasAlpha,
                 std::vector<uint8_t>& data, bool decode, bool quiet)
{
    // The lambda captures by reference, so LoadETCImpl writes straight into the caller's
    // variables.
    return LoadTextureFile<ETCReadGfxStream>(
        name, data,
        [&](ETCReadGfxStream& reader)
        { return LoadETCImpl(reader, width, height, format, hasAlpha, data, decode, quiet); });
}

bool PeekPkmSize(IStream& stream, uint16_t& width, uint16_t& height)
{
    return ProbeAndRewind(stream,
                          [&]
                          {
                              uint8_t bytes[kPkmHeaderBytes];
                              if (ReadFully(stream, bytes, kPkmHeaderBytes) != kPkmHeaderBytes)
                                  return false;
                              const SPkmHeader header = ParsePkmHeader(bytes);
                              // Always quiet, since a stream that is not a PKM is an ordinary
                              // answer to a probe. Width and height are left untouched unless the
                              // header passes.
                              if (!CheckHeader(header, true))
                                  return false;
                              width = header.extendedWidth;
                              height = header.extendedHeight;
                              return true;
                          });
}
} // namespace Tovra
