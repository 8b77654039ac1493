/*
 * Builds picture and texture files byte by byte, or through libpng and libjpeg, and wraps them for
 * reading. The DDS, PVR and bitmap builders start from a zeroed header, fill in fields at fixed
 * offsets and append the data as given, without checking that it fits the stated size, so tests
 * can also make broken files. StreamOver puts the bytes into a memory stream, and ReaderOver puts
 * a reader on top of that stream.
 */
#include "tests/images/ImagesTestSupport.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"

namespace Tovra::Test
{
void PutLE16(Bytes& bytes, size_t offset, uint16_t value)
{
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// Overwrites four bytes that must already exist; the vector doesn't grow. A negative height passed
// as unsigned keeps its bits: -2 becomes 0xFFFFFFFE and is stored as FE FF FF FF.
void PutLE32(Bytes& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetLE32(const Bytes& bytes, size_t offset)
{
    return bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16) |
           (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

Bytes PatternBytes(size_t count, uint32_t seed)
{
    Bytes bytes(count);
    uint32_t state = seed * 2654435761u + 1;
    for (auto& byte : bytes)
    {
        // Unsigned overflow wraps, so a seed gives the same bytes on every run. Bits 16 to 23 are
        // taken because the lowest bits of such a generator repeat quickly.
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 16);
    }
    return bytes;
}

std::vector<std::string> AsSeeds(const std::vector<Bytes>& files)
{
    std::vector<std::string> seeds;
    for (const Bytes& file : files)
        seeds.emplace_back(file.begin(), file.end());
    return seeds;
}

Bytes MakeDds(uint32_t width, uint32_t height, const char* fourCC, const Bytes& data,
              uint32_t pixelFormatFlags, uint32_t mipMapCount)
{
    Bytes bytes(128, 0);
    std::memcpy(bytes.data(), "DDS ", 4);
    PutLE32(bytes, 4, 124);
    PutLE32(bytes, 8, 0x1007 | (mipMapCount ? 0x20000 : 0));
    PutLE32(bytes, 12, height);
    PutLE32(bytes, 16, width);
    PutLE32(bytes, 20, static_cast<uint32_t>(data.size()));
    PutLE32(bytes, 28, mipMapCount);
    PutLE32(bytes, 76, 32);
    if (fourCC)
    {
        PutLE32(bytes, 80, pixelFormatFlags ? pixelFormatFlags : 4);
        std::memcpy(bytes.data() + 84, fourCC, 4);
    }
    else
    {
        PutLE32(bytes, 80, pixelFormatFlags ? pixelFormatFlags : 0x41);
        PutLE32(bytes, 88, 32);
        // The masks apply to a little-endian 32-bit value, so the bytes of a pixel lie in the file
        // as blue, green, red, alpha.
        PutLE32(bytes, 92, 0x00FF0000);
        PutLE32(bytes, 96, 0x0000FF00);
        PutLE32(bytes, 100, 0x000000FF);
        PutLE32(bytes, 104, 0xFF000000);
    }
    PutLE32(bytes, 108, 0x1000);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

Bytes MakePvr(uint32_t width, uint32_t height, uint32_t pixelType, const Bytes& data, uint32_t alphaMask,
              uint32_t surfaceCount, uint32_t extraFlags, uint32_t headerSize)
{
    Bytes bytes(headerSize, 0);
    PutLE32(bytes, 0, headerSize);
    PutLE32(bytes, 4, height);
    PutLE32(bytes, 8, width);
    PutLE32(bytes, 16, pixelType | extraFlags);
    PutLE32(bytes, 20, static_cast<uint32_t>(data.size()));
    PutLE32(bytes, 40, alphaMask);
    // The old 44-byte header ends after the alpha mask, so the tag and the surface count have no
    // room there and surfaceCount is ignored.
    if (headerSize == 52)
    {
        std::memcpy(bytes.data() + 44, "PVR!", 4);
        PutLE32(bytes, 48, surfaceCount);
    }
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

Bytes MakePkm(uint16_t width, uint16_t height, const Bytes& blocks, uint16_t imageWidth, uint16_t imageHeight)
{
    Bytes bytes = {'P', 'K', 'M', ' ', '1', '0', 0, 0};
    // PKM stores its numbers high byte first, unlike the DDS, PVR and bitmap headers: 8 becomes 00
    // 08.
    auto be16 = [&bytes](uint16_t value)
    {
        bytes.push_back(static_cast<uint8_t>(value >> 8));
        bytes.push_back(static_cast<uint8_t>(value));
    };
    be16(width);
    be16(height);
    be16(imageWidth ? imageWidth : width);
    be16(imageHeight ? imageHeight : height);
    bytes.insert(bytes.end(), blocks.begin(), blocks.end());
    return bytes;
}

Bytes MakeBmp(int32_t width, int32_t height, uint16_t bitCount, const Bytes& rows, const Bytes& palette,
              uint32_t compression)
{
    Bytes bytes(54, 0);
    // 14 bytes of file header and 40 of info header come first; a 1024-byte palette puts the rows
    // at 1078.
    const uint32_t offset = static_cast<uint32_t>(54 + palette.size());
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLE32(bytes, 2, static_cast<uint32_t>(offset + rows.size()));
    PutLE32(bytes, 10, offset);
    PutLE32(bytes, 14, 40);
    PutLE32(bytes, 18, static_cast<uint32_t>(width));
    PutLE32(bytes, 22, static_cast<uint32_t>(height));
    PutLE16(bytes, 26, 1);
    PutLE16(bytes, 28, bitCount);
    PutLE32(bytes, 30, compression);
    PutLE32(bytes, 34, static_cast<uint32_t>(rows.size()));
    bytes.insert(bytes.end(), palette.begin(), palette.end());
    bytes.insert(bytes.end(), rows.begin(), rows.end());
    return bytes;
}

Bytes EncodePng(uint32_t width, uint32_t height, const Bytes& rgba)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer the call only works out the size needed; the second call writes. A row stride
    // of 0 means tightly packed rows.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    Bytes bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr))
        return {};
    bytes.resize(size);
    return bytes;
}

Bytes EncodeJpeg(uint32_t width, uint32_t height, const Bytes& rgb)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    // Starting from null and 0 makes libjpeg allocate the buffer itself and enlarge it as needed;
    // it then belongs to this function.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that has to be set first.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<uint8_t*>(rgb.data()) + static_cast<size_t>(info.next_scanline) * width * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The pointer and size are final only after jpeg_finish_compress, and destroying the
    // compressor doesn't free the buffer, so the bytes are copied out and it is freed by hand.
    Bytes bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

std::shared_ptr<IStream> StreamOver(const Bytes& bytes)
{
    return MemoryStream::CreateFromData(bytes.data(), static_cast<uint32_t>(bytes.size()), false, true);
}

std::shared_ptr<IStreamReader> ReaderOver(const Bytes& bytes)
{
    return StreamReader::Create(StreamOver(bytes));
}
} // namespace Tovra::Test
