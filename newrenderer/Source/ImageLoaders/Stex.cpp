/*
 * Converts DDS, PVR and ETC textures into one container format and loads that container back into
 * texture levels. A converted file is a header, a record with the stored and raw size of its
 * single level, then the level's bytes, LZ4-compressed on request. The converters end in
 * WriteStex, and ConvertStreamToStex tries them in turn. LoadStex walks the same layout for one or
 * more levels: ClassifyFormat picks the engine format and pixel converter, and StoredLevelBytes
 * gives the size a level must have. Writer and loader depend on the same layout, so they have to
 * change together.
 */
#include "newrenderer/Source/ImageLoaders/Stex.h"

#include <algorithm>
#include <cstring>

#include "newrenderer/Source/ImageLoaders/DDSTexture.h"
#include "newrenderer/Source/ImageLoaders/ETCReader.h"
#include "newrenderer/Source/ImageLoaders/PVRReader.h"
#include "newrenderer/Source/ImageLoaders/TextureData.h"
#include "newrenderer/Source/ImageLoaders/TextureDecoders.h"
#include "newrenderer/Source/ImageLoaders/TextureLimits.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "platform/Source/IO/CompressedStream.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"

namespace Tovra
{
namespace
{
// LZ4's worst case for a block of that many bytes.
uint64_t CompressBound(uint64_t size)
{
    // Incompressible data grows: 1000000 bytes may need 1000000 + 3921 + 16 = 1003937.
    return size + size / 255 + 16;
}

// Writes the header and the one level of a converted texture into out; the header's file size is filled in.
bool WriteStex(SStexHeader header, const uint8_t* level, uint64_t levelSize, bool compress,
               std::vector<uint8_t>& out)
{
    out.clear();
    // The limit also keeps the compressed bound and the total file size within 32 bits, so the
    // casts below lose nothing.
    if (levelSize >= 0xFFFFFFF)
    {
        TV_RENDERER_LOG_ERROR("LZ4HC Compression fail");
        return false;
    }
    const uint32_t rawSize = static_cast<uint32_t>(levelSize);
    // Sized for the worst case and cut to the real size at the end; the level is compressed
    // straight into its final place behind the header and the record.
    std::vector<uint8_t> buffer(
        static_cast<size_t>(kStexHeaderSize + kStexLevelRecordSize + CompressBound(rawSize)));
    uint8_t* data = buffer.data() + kStexHeaderSize + kStexLevelRecordSize;
    uint32_t storedSize = rawSize;
    if (compress)
    {
        const int32_t compressed =
            Lz4CompressBlockHC(level, data, rawSize, static_cast<uint32_t>(CompressBound(rawSize)));
        if (compressed < 1)
        {
            TV_RENDERER_LOG_ERROR("LZ4HC Compression fail");
            return false;
        }
        storedSize = static_cast<uint32_t>(compressed);
    }
    else if (rawSize != 0)
    {
        // Skipped for an empty level, whose pointer may be null.
        std::memcpy(data, level, rawSize);
    }
    // The caller supplies width, height, sourceKind and format; the other fields are overwritten
    // here.
    header.magic = kStexMagic;
    header.version = kStexVersion;
    header.marker = 1;
    header.headerSize = kStexHeaderSize;
    header.compressed = compress ? 1 : 0;
    header.levelCount = 1;
    header.reserved = 0;
    // Has to equal the length of the finished file: PeekStexSize and LoadStex compare it with the
    // stream's size and refuse a mismatch.
    header.fileSize = kStexHeaderSize + kStexLevelRecordSize + storedSize;
    WriteStexHeader(header, buffer.data());
    WriteLE32(buffer.data() + kStexHeaderSize, storedSize);
    WriteLE32(buffer.data() + kStexHeaderSize + 4, rawSize);
    buffer.resize(header.fileSize);
    out.swap(buffer);
    return true;
}

// What a level of the stored format needs, and how it becomes 32-bit pixels.
struct SStexFormat
{
    int32_t engineFormat = TEXTURE_ARGB32;
    // Null when the stored bytes are already what the engine format takes; LoadStex then copies
    // them unchanged.
    PixelConverter converter = nullptr;
};

// False, quietly, for a source kind or format this engine does not read.
bool ClassifyFormat(const SStexHeader& header, SStexFormat& out)
{
    switch (header.sourceKind)
    {
    case STEX_SOURCE_ARGB:
        out = {TEXTURE_ARGB32, nullptr};
        return true;
    case STEX_SOURCE_DDS:
        if (header.format == MakeFourCC('D', 'X', 'T', '1'))
            out = {TEXTURE_DXT1, nullptr};
        else if (header.format == MakeFourCC('D', 'X', 'T', '3'))
            out = {TEXTURE_DXT3, nullptr};
        else if (header.format == MakeFourCC('D', 'X', 'T', '5'))
            out = {TEXTURE_DXT5, nullptr};
        else if (header.format == MakeFourCC('A', 'R', 'G', 'B'))
            out = {TEXTURE_ARGB32, nullptr};
        else
            return false;
        return true;
    case STEX_SOURCE_PVR:
        // The alpha bit that ConvertRead may add is no part of the format index, so it is masked
        // off before comparing.
        switch (header.format & ~kStexPvrAlphaBit)
        {
        case PVR_FORMAT_RGBA4444:
            out = {TEXTURE_ARGB32, ConvertPixelsRGBA4444};
            return true;
        case PVR_FORMAT_RGBA8888:
            out = {TEXTURE_ARGB32, ConvertPixelsRGBA8888};
            return true;
        case PVR_FORMAT_I8:
            out = {TEXTURE_ARGB32, ConvertPixelsI8};
            return true;
        case PVR_FORMAT_PVRTC2:
            out = {TEXTURE_ARGB32, ConvertPixelsPVRTC2};
            return true;
        case PVR_FORMAT_PVRTC4:
            out = {TEXTURE_ARGB32, ConvertPixelsPVRTC4};
            return true;
        default:
            return false;
        }
    case STEX_SOURCE_ETC:
        if (header.format == ETC_FORMAT_DECODED)
            out = {TEXTURE_ARGB32, ConvertPixelsRGBA8888};
        else if (header.format == ETC_FORMAT_ETC1)
            out = {TEXTURE_ARGB32, ConvertPixelsETC1};
        else
            return false;
        return true;
    default:
        return false;
    }
}

bool ResolveFormat(const SStexHeader& header, const char* name, SStexFormat& out)
{
    if (ClassifyFormat(header, out))
        return true;
    if (header.sourceKind == STEX_SOURCE_DDS)
        TV_LOG_ERROR(3, "Unknown DDS format for '%s'", name);
    else if (header.sourceKind == STEX_SOURCE_PVR)
        TV_LOG_ERROR(3, "Unknown pvr format for '%s'", name);
    else if (header.sourceKind == STEX_SOURCE_ETC)
        TV_LOG_ERROR(3, "Unknown etc format for '%s'", name);
    return false;
}

// The raw bytes a level of that size holds in the stored format.
uint64_t StoredLevelBytes(const SStexHeader& header, uint32_t width, uint32_t height)
{
    // Widened before multiplying so that the product is not cut to 32 bits. Unknown formats get a
    // number here too, so ClassifyFormat has to have accepted the header first, as LoadStex makes
    // sure.
    const uint64_t pixels = static_cast<uint64_t>(width) * height;
    switch (header.sourceKind)
    {
    case STEX_SOURCE_DDS:
        if (header.format == MakeFourCC('D', 'X', 'T', '1'))
            return DDSLevelBytes(width, height, 8);
        if (header.format == MakeFourCC('A', 'R', 'G', 'B'))
            return pixels * 4;
        return DDSLevelBytes(width, height, 16);
    case STEX_SOURCE_PVR:
    {
        const uint32_t format = header.format & ~kStexPvrAlphaBit;
        // PVRTC packs its pixels into less than a byte each and PVRBytesPerPixel gives 0 for it,
        // so its size has to come from PVRTCDataSize.
        if (format == PVR_FORMAT_PVRTC2 || format == PVR_FORMAT_PVRTC4)
            return PVRTCDataSize(format == PVR_FORMAT_PVRTC2, width, height);
        return pixels * PVRBytesPerPixel(format);
    }
    case STEX_SOURCE_ETC:
        if (header.format == ETC_FORMAT_ETC1)
            return static_cast<uint64_t>(width / 4) * (height / 4) * 8;
        return pixels * 4;
    default:
        return pixels * 4;
    }
}

using ReaderLoader = bool (*)(const std::shared_ptr<IStream>&, uint32_t&, uint32_t&, uint32_t&, bool&,
                              std::vector<uint8_t>&);

// Shared body of PVRToStex and ETCToStex: pvr picks the reader while kind is only stored in the
// header, so the two arguments have to match.
bool ConvertRead(const std::shared_ptr<IStream>& stream, bool compress, std::vector<uint8_t>& out,
                 uint8_t kind, bool pvr)
{
    out.clear();
    if (!stream)
        return false;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> data;
    if (pvr)
    {
        PVRReadGfxStream reader(stream);
        // The PVR reader takes height before width, the ETC reader the reverse; both are uint32_t,
        // so a mix-up would still compile. With decode false compressed textures stay compressed
        // until LoadStex expands them, and quiet keeps the trial runs of ConvertStreamToStex from
        // logging the reader's refusals.
        if (!LoadPVRImpl(reader, height, width, format, hasAlpha, data, false, true))
            return false;
        if (format > PVR_FORMAT_PVRTC4)
        {
            TV_RENDERER_LOG_ERROR("Unsupported PVR format");
            return false;
        }
    }
    else
    {
        ETCReadGfxStream reader(stream);
        if (!LoadETCImpl(reader, width, height, format, hasAlpha, data, false, true))
            return false;
        if (format > ETC_FORMAT_ETC1)
        {
            TV_RENDERER_LOG_ERROR("Unsupported ETC format");
            return false;
        }
    }
    SStexHeader header;
    header.width = static_cast<uint16_t>(width);
    header.height = static_cast<uint16_t>(height);
    header.sourceKind = kind;
    // Only PVR records whether there is alpha, as a bit of the format field; for ETC hasAlpha is
    // dropped.
    header.format = (pvr && hasAlpha) ? (format | kStexPvrAlphaBit) : format;
    return WriteStex(header, data.data(), data.size(), compress, out);
}
} // namespace

SStexHeader ParseStexHeader(const uint8_t bytes[kStexHeaderSize])
{
    // Only picks the little-endian fields apart and checks nothing; the callers judge the values.
    // The offsets have to match those in WriteStexHeader.
    SStexHeader header;
    header.magic = ReadLE32(bytes);
    header.version = ReadLE16(bytes + 4);
    header.marker = ReadLE16(bytes + 6);
    header.fileSize = ReadLE32(bytes + 8);
    header.headerSize = ReadLE32(bytes + 12);
    header.width = ReadLE16(bytes + 16);
    header.height = ReadLE16(bytes + 18);
    header.compressed = bytes[20];
    header.sourceKind = bytes[21];
    header.levelCount = bytes[22];
    header.reserved = bytes[23];
    header.format = ReadLE32(bytes + 24);
    return header;
}

bool StexTextureFormat(const SStexHeader& header, int32_t& format)
{
    SStexFormat resolved;
    if (!ClassifyFormat(header, resolved))
        return false;
    format = resolved.engineFormat;
    return true;
}

void WriteStexHeader(const SStexHeader& header, uint8_t bytes[kStexHeaderSize])
{
    // Written field by field at fixed offsets, so neither struct padding nor the processor's byte
    // order gets into the file.
    WriteLE32(bytes, header.magic);
    WriteLE16(bytes + 4, header.version);
    WriteLE16(bytes + 6, header.marker);
    WriteLE32(bytes + 8, header.fileSize);
    WriteLE32(bytes + 12, header.headerSize);
    WriteLE16(bytes + 16, header.width);
    WriteLE16(bytes + 18, header.height);
    bytes[20] = header.compressed;
    bytes[21] = header.sourceKind;
    bytes[22] = header.levelCount;
    bytes[23] = header.reserved;
    WriteLE32(bytes + 24, header.format);
}

bool ConvertToStex(const uint8_t* source, uint32_t size, bool compress, std::vector<uint8_t>& out)
{
    out.clear();
    if (source == nullptr || size == 0)
        return false;
    return ConvertStreamToStex(MemoryStream::CreateFromData(source, size), compress, out);
}

bool ConvertToStex(const std::vector<uint8_t>& source, bool compress, std::vector<uint8_t>& out)
{
    // Seek takes signed 32-bit offsets, so positions in larger data could not be reached; the
    // limit also makes the cast to uint32_t exact.
    if (source.size() > 0x7FFFFFFF)
    {
        out.clear();
        return false;
    }
    return ConvertToStex(source.data(), static_cast<uint32_t>(source.size()), compress, out);
}

bool ConvertStreamToStex(const std::shared_ptr<IStream>& stream, bool compress, std::vector<uint8_t>& out)
{
    out.clear();
    if (!stream || stream.get()->GetSize() == 0)
        return false;
    const int32_t start = static_cast<int32_t>(stream->Tell());
    using Converter = bool (*)(const std::shared_ptr<IStream>&, bool, std::vector<uint8_t>&);
    // Each converter decides for itself whether the data is of its kind, so a refusal just moves
    // on to the next. A DDS file in an unsupported format is therefore still offered to the other
    // two.
    for (Converter converter : {&DDSToStex, &PVRToStex, &ETCToStex})
    {
        // A converter that refused may have read part of the stream, so the next one needs it back
        // at the starting position.
        if (!stream->Seek(start, SEEK_ORIGIN_BEGIN))
            return false;
        if (converter(stream, compress, out))
            return true;
    }
    return false;
}

bool DDSToStex(const std::shared_ptr<IStream>& stream, bool compress, std::vector<uint8_t>& out)
{
    out.clear();
    if (!stream)
        return false;
    uint8_t bytes[kDdsHeaderBytes];
    if (ReadFully(*stream, bytes, kDdsHeaderBytes) != kDdsHeaderBytes)
        return false;
    const SDDSHeader dds = ParseDDSHeader(bytes);
    // Data that is no DDS texture is turned down without a message, since ConvertStreamToStex
    // tries this converter first on data of any kind.
    if (!IsTextureDDSHeader(dds))
        return false;

    // Bytes of one 4x4 block; stays 0 for uncompressed ARGB, which has no blocks, and reaches
    // DDSLevelBytes that way.
    uint32_t blockBytes = 0;
    uint32_t format = 0;
    if (dds.pixelFormatFlags == kDdsPixelFormatFourCC)
    {
        if (dds.fourCC == MakeFourCC('D', 'X', 'T', '1'))
            blockBytes = 8;
        else if (dds.fourCC == MakeFourCC('D', 'X', 'T', '3') || dds.fourCC == MakeFourCC('D', 'X', 'T', '5'))
            blockBytes = 16;
        else
        {
            TV_RENDERER_LOG_ERROR("Unsupported DDS format");
            return false;
        }
        format = dds.fourCC;
    }
    else
    {
        if (!HasARGBMasks(dds))
        {
            TV_RENDERER_LOG_ERROR("Unsupported DDS format");
            return false;
        }
        // Not a code found in the file: it marks the uncompressed layout for ClassifyFormat and
        // StoredLevelBytes.
        format = MakeFourCC('A', 'R', 'G', 'B');
    }
    // Checked before the size is used, as it decides how much is read below and is narrowed to 16
    // bits for the header.
    if (!IsTextureSizeValid(dds.width, dds.height))
    {
        TV_RENDERER_LOG_ERROR("Unsupported DDS size %ux%u", dds.width, dds.height);
        return false;
    }
    std::vector<uint8_t> level;
    // Reads the first level only; smaller levels that follow in the file are not carried over.
    if (!ReadExactly(*stream, DDSLevelBytes(dds.width, dds.height, blockBytes), level))
    {
        TV_RENDERER_LOG_ERROR("DDS data ends before its first level is complete");
        return false;
    }
    SStexHeader header;
    header.width = static_cast<uint16_t>(dds.width);
    header.height = static_cast<uint16_t>(dds.height);
    header.sourceKind = STEX_SOURCE_DDS;
    header.format = format;
    return WriteStex(header, level.data(), level.size(), compress, out);
}

bool PVRToStex(const std::shared_ptr<IStream>& stream, bool compress, std::vector<uint8_t>& out)
{
    return ConvertRead(stream, compress, out, STEX_SOURCE_PVR, true);
}

bool ETCToStex(const std::shared_ptr<IStream>& stream, bool compress, std::vector<uint8_t>& out)
{
    return ConvertRead(stream, compress, out, STEX_SOURCE_ETC, false);
}

bool PeekStexSize(IStream& stream, uint16_t& width, uint16_t& height)
{
    const uint32_t position = stream.Tell();
    uint8_t bytes[kStexHeaderSize];
    bool valid = false;
    if (ReadFully(stream, bytes, kStexHeaderSize) == kStexHeaderSize)
    {
        const SStexHeader header = ParseStexHeader(bytes);
        // The comparison is with the size of the whole stream, so a texture followed by other data
        // is not recognised. width and height are written only when all of these conditions hold.
        valid = header.headerSize >= kStexHeaderSize && header.fileSize == stream.GetSize() &&
                header.sourceKind >= STEX_SOURCE_ARGB && header.sourceKind <= STEX_SOURCE_ETC &&
                IsTextureSizeValid(header.width, header.height);
        if (valid)
        {
            width = header.width;
            height = header.height;
        }
    }
    stream.Seek(static_cast<int32_t>(position), SEEK_ORIGIN_BEGIN);
    return valid;
}

bool LoadStex(IStream& stream, const char* name, bool mipmaps, STextureData& out)
{
    out = STextureData();
    uint8_t bytes[kStexHeaderSize];
    // Starts at the beginning of the stream whatever its position, unlike PeekStexSize, and does
    // not put it back afterwards.
    if (!stream.Seek(0, SEEK_ORIGIN_BEGIN) || ReadFully(stream, bytes, kStexHeaderSize) != kStexHeaderSize)
        return false;
    const SStexHeader header = ParseStexHeader(bytes);
    // A header longer than the known one is accepted; the seek to headerSize below skips its extra
    // bytes.
    if (header.magic != kStexMagic || header.headerSize < kStexHeaderSize ||
        header.fileSize != stream.GetSize())
        return false;
    if (header.version > kStexVersion)
    {
        TV_LOG_ERROR(3, "Can't load texture '%s', only versions up to %d are supported, file version is %d",
                     name, kStexVersion, header.version);
        return false;
    }
    SStexFormat format;
    if (!ResolveFormat(header, name, format))
        return false;
    if (!IsTextureSizeValid(header.width, header.height))
    {
        TV_LOG_ERROR(3, "Can't load texture '%s' (%ux%u), its size is not supported", name, header.width,
                     header.height);
        return false;
    }
    // Without mipmaps just the first and largest level is read; a header that states 0 levels is
    // refused either way.
    const uint32_t levelCount = mipmaps ? header.levelCount : 1;
    if (levelCount == 0 || header.levelCount == 0)
    {
        TV_LOG_ERROR(3, "Can't load texture '%s', it holds no levels", name);
        return false;
    }
    // Seek takes a signed offset, so headerSize is capped and Tell shows whether the stream really
    // got there: 0x80000000 is sought as 0x7FFFFFFF, does not match and is refused.
    if (!stream.Seek(static_cast<int32_t>(std::min<uint32_t>(header.headerSize, 0x7FFFFFFF)),
                     SEEK_ORIGIN_BEGIN) ||
        stream.Tell() != header.headerSize)
    {
        TV_LOG_ERROR(3, "Can't load texture '%s', level %u runs past the end of the file", name, 0u);
        return false;
    }

    out.width = header.width;
    out.height = header.height;
    out.format = format.engineFormat;
    std::vector<uint8_t> stored;
    std::vector<uint8_t> raw;
    for (uint32_t level = 0; level < levelCount; ++level)
    {
        STextureLevel entry;
        entry.width = std::max<uint32_t>(1, static_cast<uint32_t>(header.width) >> level);
        entry.height = std::max<uint32_t>(1, static_cast<uint32_t>(header.height) >> level);
        uint8_t record[kStexLevelRecordSize];
        if (ReadFully(stream, record, kStexLevelRecordSize) != kStexLevelRecordSize ||
            !ReadExactly(stream, ReadLE32(record), stored))
        {
            TV_LOG_ERROR(3, "Can't load texture '%s', level %u runs past the end of the file", name, level);
            // Levels already loaded are dropped, so the caller gets all the requested levels or
            // none.
            out = STextureData();
            return false;
        }
        const uint32_t rawSize = ReadLE32(record + 4);
        const uint64_t needed = StoredLevelBytes(header, entry.width, entry.height);
        // An exact match is required because the converters are given no length and can only go by
        // the level's width and height. It also ties the allocation of raw to the checked texture
        // size.
        if (rawSize != needed)
        {
            TV_LOG_ERROR(3, "Can't load texture '%s', level %u holds %u bytes where %llu are needed", name,
                         level, rawSize, static_cast<unsigned long long>(needed));
            out = STextureData();
            return false;
        }
        if (header.compressed & 1)
        {
            // No LZ4 block expands more than 255 times; a larger claim is damage, not data.
            if (rawSize > static_cast<uint64_t>(stored.size()) * 255 + 16)
            {
                TV_LOG_ERROR(3, "Decompress fail for '%s'", name);
                out = STextureData();
                return false;
            }
            raw.resize(rawSize);
            // The result is compared with the stored size, not the raw one: the block has to be
            // used up completely, so leftover input counts as damage too.
            if (Lz4DecompressBlock(stored.data(), static_cast<uint32_t>(stored.size()), raw.data(),
                                   rawSize) != static_cast<int32_t>(stored.size()))
            {
                TV_LOG_ERROR(3, "Decompress fail for '%s'", name);
                out = STextureData();
                return false;
            }
        }
        else if (stored.size() != rawSize)
        {
            TV_LOG_ERROR(3, "Can't load texture '%s', level %u holds %u bytes where %llu are needed", name,
                         level, static_cast<uint32_t>(stored.size()),
                         static_cast<unsigned long long>(needed));
            out = STextureData();
            return false;
        }
        else
        {
            // Takes over the bytes without a copy; stored gets the old buffer of raw, which the
            // next level's read refills.
            raw.swap(stored);
        }
        if (format.converter)
        {
            // Each converter in ClassifyFormat goes with TEXTURE_ARGB32, hence 4 bytes a pixel.
            entry.data.resize(static_cast<size_t>(entry.width) * entry.height * 4);
            format.converter(entry.width, entry.height, raw.data(), entry.data.data());
        }
        else
        {
            entry.data = raw;
        }
        // Counts the raw bytes of the stored format, not the converted pixels: a 64x64 ETC1 level
        // adds 16 * 16 * 8 = 2048 while its entry.data holds 64 * 64 * 4 = 16384.
        out.memorySize += rawSize;
        out.levels.push_back(std::move(entry));
    }
    return true;
}
} // namespace Tovra
