/*
 * Turns whole picture files into SImageData held in main memory. The BMP, JPEG and PNG loaders
 * gather the remaining bytes with ReadRest, let a codec decode them and pass the result to
 * MakeImage. The DDS loader reads its stream directly instead: header first, then just the bytes
 * of the top level, which it unpacks itself. All four log a failure and return an empty pointer,
 * so a caller needs only to test the result.
 */
#include "newrenderer/Source/ImageLoaders/CoreImageLoaders.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "newrenderer/Source/ImageLoaders/DDSTexture.h"
#include "newrenderer/Source/ImageLoaders/ImageCodecs.h"
#include "newrenderer/Source/ImageLoaders/TextureDecoders.h"
#include "newrenderer/Source/ImageLoaders/TextureLimits.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
const char* const kBmpUnknownCompression = "Unknown";
const char* const kBmpCompressionNames[6] = {"RGB", "RLE8", "RLE4", "BITFIELDS", "JPEG", "PNG"};

// The file's bytes from the reader's position to the end.
bool ReadRest(const std::shared_ptr<IStreamReader>& reader, std::vector<uint8_t>& bytes)
{
    // Cleared first, so a missing reader or stream leaves an empty vector rather than old content.
    bytes.clear();
    if (!reader)
        return false;
    const std::shared_ptr<IStream> stream = reader->GetStream();
    if (!stream)
        return false;
    return ReadExactly(*stream, RemainingBytes(*stream), bytes) && !bytes.empty();
}

// Takes the pixels out of decoded by swapping, which avoids a copy and leaves decoded without
// them. The caller passes the bpp that matches the layout it asked the codec for; nothing here
// checks it against the buffer.
std::shared_ptr<SImageData> MakeImage(SDecodedImage& decoded, int32_t bpp, const char* format)
{
    auto image = std::make_shared<SImageData>();
    image->width = static_cast<int32_t>(decoded.width);
    image->height = static_cast<int32_t>(decoded.height);
    image->bpp = bpp;
    // Has to be taken before the swap below, after which decoded.pixels is empty.
    image->size = static_cast<int32_t>(decoded.pixels.size());
    image->format = format;
    image->levels = 1;
    image->pixels.swap(decoded.pixels);
    return image;
}
} // namespace

std::shared_ptr<SImageData> Bitmap::Load(const std::shared_ptr<IStreamReader>& reader)
{
    std::vector<uint8_t> bytes;
    ReadRest(reader, bytes);
    SDecodedImage decoded;
    SBmpInfo info;
    switch (DecodeBmp(bytes.data(), bytes.size(), true, decoded, info))
    {
    case BMP_OK:
        break;
    case BMP_NOT_BMP:
        TV_LOG_ERROR(3, "Bitmap loading failed. Icorrect file format!");
        return nullptr;
    case BMP_LOW_DEPTH:
        TV_LOG_ERROR(3, "Bitmap loading failed. Icorrect file format (BPP < 8)!");
        return nullptr;
    case BMP_UNSUPPORTED:
        TV_LOG_ERROR(3, "Bitmap loading failed. Unsupported bit depth (%u)!", info.bitCount);
        return nullptr;
    case BMP_BAD_SIZE:
        TV_LOG_ERROR(3, "Bitmap loading failed. Incorrect image size!");
        return nullptr;
    case BMP_TRUNCATED:
        TV_LOG_ERROR(3, "Bitmap loading failed. Unexpected end of file!");
        return nullptr;
    }
    // Reordered before MakeImage, which takes the image's size from this buffer and is told 3
    // bytes a pixel.
    ReorderRGBA(decoded.pixels, PIXEL_ORDER_RGB);
    // The compression number comes from the file, so it is bounded before it indexes the six
    // names: 1 gives RLE8, while 6 and up give Unknown.
    const char* format =
        info.compression < 6 ? kBmpCompressionNames[info.compression] : kBmpUnknownCompression;
    return MakeImage(decoded, 3, format);
}

std::shared_ptr<SImageData> DDS::Load(const std::shared_ptr<IStreamReader>& reader)
{
    const std::shared_ptr<IStream> stream = reader ? reader->GetStream() : nullptr;
    uint8_t bytes[kDdsHeaderBytes];
    // The magic is read on its own so that a foreign file, however short, is reported as
    // unsupported, while a DDS file cut off inside its header is reported as ended too early.
    if (!stream || ReadFully(*stream, bytes, 4) != 4 || ReadLE32(bytes) != MakeFourCC('D', 'D', 'S', ' '))
    {
        TV_LOG_ERROR(3, "Bitmap loading failed. Unsupported file format!");
        return nullptr;
    }
    if (ReadFully(*stream, bytes + 4, kDdsHeaderBytes - 4) != kDdsHeaderBytes - 4)
    {
        TV_LOG_ERROR(3, "Bitmap loading failed. Unexpected end of file!");
        return nullptr;
    }
    const SDDSHeader header = ParseDDSHeader(bytes);
    // Checked before any size is computed or buffer allocated, because width and height come
    // straight from the file.
    if (!IsTextureSizeValid(header.width, header.height))
    {
        TV_LOG_ERROR(3, "Bitmap loading failed. Incorrect image size!");
        return nullptr;
    }
    const uint32_t width = header.width;
    const uint32_t height = header.height;
    auto image = std::make_shared<SImageData>();
    image->width = static_cast<int32_t>(width);
    image->height = static_cast<int32_t>(height);
    image->bpp = 4;
    // Capped before the addition so the sum fits an int32_t: a count of 0xFFFFFFFF gives
    // 0x7FFFFFFF. This is the number the header states; pixels holds the top level alone.
    image->levels = static_cast<int32_t>(std::min<uint32_t>(header.mipMapCount, 0x7FFFFFFE) + 1);

    std::vector<uint8_t> data;
    // Uncompressed data is recognised by bit count and masks; anything else must match one of the
    // four-character codes below.
    if (header.rgbBitCount == 32 && HasARGBMasks(header))
    {
        const uint64_t rowBytes = static_cast<uint64_t>(width) * 4;
        // A stated pitch shorter than a row, including 0, is replaced by the tight row size, so
        // rows never overlap. With width 3, height 2 and pitch 16, a row is 12 bytes and 16 * 1 +
        // 12 = 28 bytes are read.
        const uint64_t pitch = header.pitchOrLinearSize >= rowBytes ? header.pitchOrLinearSize : rowBytes;
        // The last row needs no padding after it.
        if (!ReadExactly(*stream, pitch * (height - 1) + rowBytes, data))
        {
            TV_LOG_ERROR(3, "Bitmap loading failed. Unexpected end of file!");
            return nullptr;
        }
        image->pixels.resize(static_cast<size_t>(rowBytes * height));
        for (uint32_t y = 0; y < height; ++y)
        {
            // Source rows are a pitch apart while target rows are packed, so any padding is
            // dropped here.
            const uint8_t* source = data.data() + pitch * y;
            uint8_t* target = image->pixels.data() + rowBytes * y;
            for (uint32_t x = 0; x < width; ++x)
            {
                // The masks put blue in the lowest byte, so a stored pixel is B, G, R, A.
                // Reversing its four bytes gives A, R, G, B.
                target[x * 4] = source[x * 4 + 3];
                target[x * 4 + 1] = source[x * 4 + 2];
                target[x * 4 + 2] = source[x * 4 + 1];
                target[x * 4 + 3] = source[x * 4];
            }
        }
        image->format = "A8R8G8B8";
    }
    else
    {
        using BlockDecoder = void (*)(const uint8_t*, uint8_t*);
        BlockDecoder decoder = nullptr;
        // DXT3 and DXT5 blocks take 16 bytes; only the DXT1 branch changes this to 8. It must
        // agree with the decoder, since it sets both the amount read and the step between blocks.
        uint32_t blockBytes = 16;
        if (header.fourCC == MakeFourCC('D', 'X', 'T', '1'))
        {
            decoder = DecodeDXT1Block;
            blockBytes = 8;
            image->format = "DXT1";
        }
        else if (header.fourCC == MakeFourCC('D', 'X', 'T', '3'))
        {
            decoder = DecodeDXT3Block;
            image->format = "DXT3";
        }
        else if (header.fourCC == MakeFourCC('D', 'X', 'T', '5'))
        {
            decoder = DecodeDXT5Block;
            image->format = "DXT5";
        }
        else
        {
            TV_LOG_ERROR(3, "Bitmap loading failed. Unsupported file format!");
            return nullptr;
        }
        // The blocks the size needs, whatever the header's linear size says.
        if (!ReadExactly(*stream, DDSLevelBytes(width, height, blockBytes), data))
        {
            TV_LOG_ERROR(3, "Bitmap loading failed. Unexpected end of file!");
            return nullptr;
        }
        image->pixels.resize(static_cast<size_t>(width) * height * 4);
        // Rounded up so a partial block at the edge is still decoded: a width of 6 gives 2 blocks
        // across.
        const uint32_t blocksAcross = (width + 3) / 4;
        const uint32_t blocksDown = (height + 3) / 4;
        // One decoded block: 16 pixels of 4 bytes, row by row.
        uint8_t block[64];
        for (uint32_t by = 0; by < blocksDown; ++by)
        {
            for (uint32_t bx = 0; bx < blocksAcross; ++bx)
            {
                decoder(data.data() + (static_cast<size_t>(by) * blocksAcross + bx) * blockBytes, block);
                // The bounds on both pixel loops clip edge blocks to the picture. With width 6 the
                // second block gives only its columns 0 and 1; without the clip the rest would
                // land in the next row or past the buffer. Its column 1 in row 4 goes to byte (4 *
                // 6 + 5) * 4 = 116.
                for (uint32_t py = 0; py < 4 && by * 4 + py < height; ++py)
                {
                    for (uint32_t px = 0; px < 4 && bx * 4 + px < width; ++px)
                        std::memcpy(image->pixels.data() +
                                        ((static_cast<size_t>(by) * 4 + py) * width + bx * 4 + px) * 4,
                                    block + (py * 4 + px) * 4, 4);
                }
            }
        }
    }
    image->size = static_cast<int32_t>(image->pixels.size());
    return image;
}

std::shared_ptr<SImageData> JPG::Load(const std::shared_ptr<IStreamReader>& reader)
{
    std::vector<uint8_t> bytes;
    ReadRest(reader, bytes);
    SDecodedImage decoded;
    std::string error;
    // The codec is asked for red, green, blue directly, so unlike the BMP path no reordering
    // follows.
    if (!DecodeJpeg(bytes.data(), bytes.size(), PIXEL_ORDER_RGB, decoded, error))
    {
        TV_LOG_ERROR(0, "Failed to load JPG image with error: %s", error.c_str());
        return nullptr;
    }
    return MakeImage(decoded, 3, "JPEG");
}

std::shared_ptr<SImageData> PNG::Load(const std::shared_ptr<IStreamReader>& reader)
{
    std::vector<uint8_t> bytes;
    ReadRest(reader, bytes);
    SDecodedImage decoded;
    std::string error;
    // Asks for four channels with alpha first, the same layout the DDS loader builds, so alpha is
    // kept.
    if (!DecodePng(bytes.data(), bytes.size(), PIXEL_ORDER_ARGB, decoded, error))
    {
        TV_LOG_ERROR(0, "Failed to load PNG image with error: %s", error.c_str());
        return nullptr;
    }
    return MakeImage(decoded, 4, "PNG");
}
} // namespace Tovra
