/*
 * Turns the bytes of a picture stream into 32-bit pixels, trying the general codecs first and the
 * one-bit bitmap decoder second. Both loaders decode into local buffers and hand over through
 * Adopt only on success, so a failed load leaves the loader empty. A non-null m_FirstRow marks a
 * loader as filled, and Load then refuses to run again. The one-bit size probe and decoder share
 * one header parser, so they accept the same headers.
 */
#include "newrenderer/Source/ImageLoaders/Image32BitLoader.h"

#include <cstring>

#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "newrenderer/Source/ImageLoaders/ImageCodecs.h"
#include "newrenderer/Source/ImageLoaders/TextureLimits.h"
#include "platform/Source/IO/IStream.h"

namespace Tovra
{
namespace
{
// The 14-byte file header and a 40-byte information header; the palette is not part of it.
constexpr uint32_t kBmpHeadersBytes = 54;

struct SHitmapHeader
{
    // 62 means that two 4-byte palette entries follow the 54 header bytes.
    uint32_t dataOffset = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    bool topDown = false;
};

// Reads up to byte 33 without a length check, so callers must have filled the headers first. On
// refusal the size fields of out stay unset.
bool ParseHitmapHeaders(const uint8_t* bytes, SHitmapHeader& out)
{
    const uint32_t infoSize = ReadLE32(bytes + 14);
    // Sign-extended to 64 bits, so a negative height survives and negating even the lowest 32-bit
    // value cannot overflow.
    const int64_t width = static_cast<int32_t>(ReadLE32(bytes + 18));
    const int64_t height = static_cast<int32_t>(ReadLE32(bytes + 22));
    const uint16_t planes = ReadLE16(bytes + 26);
    const uint16_t bitCount = ReadLE16(bytes + 28);
    const uint32_t compression = ReadLE32(bytes + 30);
    out.dataOffset = ReadLE32(bytes + 10);
    if (bytes[0] != 'B' || bytes[1] != 'M' || infoSize < 40 || infoSize == 64 || compression != 0 ||
        planes != 1 || bitCount != 1 || !(out.dataOffset < 55 || out.dataOffset == 62))
        return false;
    const int64_t rows = height < 0 ? -height : height;
    if (!IsTextureSizeValid(width, rows))
        return false;
    out.width = static_cast<uint32_t>(width);
    out.height = static_cast<uint32_t>(rows);
    out.topDown = height < 0;
    return true;
}
} // namespace

uint8_t* Image32BitLoader::GetRow(int32_t row)
{
    if (m_FirstRow == nullptr || row < 0 || row >= m_Height)
        return nullptr;
    // Widened before multiplying, so the offset is not computed in 32 bits. With a width of 16,
    // row 2 starts at byte 128.
    m_LastRow = m_FirstRow + static_cast<size_t>(row) * static_cast<size_t>(m_Width) * 4;
    return m_LastRow;
}

// Swaps instead of copying, so the caller's vector is left with the loader's former contents. The
// row pointers are taken after the swap because they point into m_Pixels; resizing that vector
// later would leave them dangling.
void Image32BitLoader::Adopt(std::vector<uint8_t>& pixels, uint32_t width, uint32_t height)
{
    m_Pixels.swap(pixels);
    m_Width = static_cast<int32_t>(width);
    m_Height = static_cast<int32_t>(height);
    m_FirstRow = m_Pixels.data();
    m_LastRow = m_FirstRow;
}

bool Image32BitStbLoader::Load(std::shared_ptr<IStream> stream, bool swapRedBlue)
{
    if (m_FirstRow != nullptr || !stream)
        return false;
    std::vector<uint8_t> bytes;
    const bool read = ReadWholeStream(*stream, bytes);
    stream.reset();
    if (!read)
        return false;
    const EPixelOrder order = swapRedBlue ? PIXEL_ORDER_BGRA : PIXEL_ORDER_RGBA;
    SDecodedImage image;
    std::string error;
    bool decoded = false;
    if (IsPngData(bytes.data(), bytes.size()))
        decoded = DecodePng(bytes.data(), bytes.size(), order, image, error);
    else if (IsJpegData(bytes.data(), bytes.size()))
        decoded = DecodeJpeg(bytes.data(), bytes.size(), order, image, error);
    else
    {
        SBmpInfo info;
        // One-bit files end here as BMP_LOW_DEPTH, which leaves them to the hit-map loader. The
        // decoder writes R, G, B, A, hence the separate reordering.
        decoded = DecodeBmp(bytes.data(), bytes.size(), false, image, info) == BMP_OK;
        if (decoded)
            ReorderRGBA(image.pixels, order);
    }
    if (!decoded)
        return false;
    Adopt(image.pixels, image.width, image.height);
    return true;
}

// The swap flag is ignored because black and white read the same in either order. Decoding starts
// where the stream stands, so it must be at the start.
bool Image32BitHitmapLoader::Load(std::shared_ptr<IStream> stream, bool)
{
    if (m_FirstRow != nullptr || !stream)
        return false;
    std::vector<uint8_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    const bool decoded = DecodeHitmapBmp(*stream, pixels, width, height);
    stream.reset();
    if (!decoded)
        return false;
    Adopt(pixels, width, height);
    return true;
}

bool PeekHitmapBmpSize(IStream& stream, uint32_t& width, uint32_t& height)
{
    const uint32_t position = stream.Tell();
    uint8_t bytes[kBmpHeadersBytes];
    SHitmapHeader header;
    // The chain stops at the first failure, so a partly filled array is never parsed. Success
    // covers the headers only: missing rows still make decoding fail.
    const bool valid = stream.Seek(0, SEEK_ORIGIN_BEGIN) &&
                       ReadFully(stream, bytes, kBmpHeadersBytes) == kBmpHeadersBytes &&
                       ParseHitmapHeaders(bytes, header);
    // Done on failure too, so the probe never moves the caller's stream.
    stream.Seek(static_cast<int32_t>(position), SEEK_ORIGIN_BEGIN);
    if (valid)
    {
        width = header.width;
        height = header.height;
    }
    return valid;
}

bool DecodeHitmapBmp(IStream& stream, std::vector<uint8_t>& pixels, uint32_t& width, uint32_t& height)
{
    pixels.clear();
    uint8_t bytes[kBmpHeadersBytes];
    SHitmapHeader header;
    if (ReadFully(stream, bytes, kBmpHeadersBytes) != kBmpHeadersBytes || !ParseHitmapHeaders(bytes, header))
        return false;

    // Bit 0 black, bit 1 white, unless the palette puts the brighter colour first.
    uint8_t colours[2][4] = {{0, 0, 0, 255}, {255, 255, 255, 255}};
    if (header.dataOffset == 62)
    {
        uint8_t palette[8];
        if (ReadFully(stream, palette, 8) != 8)
            return false;
        // Only the order of the two averages counts, not the colours themselves. Entries of 255
        // and 0 swap, making clear bits white; equal ones keep the default.
        const int brightness0 = (palette[0] + palette[1] + palette[2]) / 3;
        const int brightness1 = (palette[4] + palette[5] + palette[6]) / 3;
        if (brightness1 < brightness0)
            std::swap(colours[0], colours[1]);
    }

    // The rows follow directly; the data offset only tells whether there is a palette.
    const uint64_t stride = (static_cast<uint64_t>(header.width) + 31) / 32 * 4;
    // Rows are padded to 4 bytes: 32 pixels take 4 bytes, 33 take 8.
    std::vector<uint8_t> rows;
    if (!ReadExactly(stream, stride * header.height, rows))
        return false;
    pixels.resize(static_cast<size_t>(header.width) * header.height * 4);
    for (uint32_t fileRow = 0; fileRow < header.height; ++fileRow)
    {
        const uint8_t* source = rows.data() + stride * fileRow;
        const uint32_t line = header.topDown ? fileRow : header.height - 1 - fileRow;
        uint8_t* target = pixels.data() + static_cast<size_t>(line) * header.width * 4;
        for (uint32_t x = 0; x < header.width; ++x)
        {
            // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted by 5.
            const int bit = (source[x / 8] >> (7 - x % 8)) & 1;
            std::memcpy(target + static_cast<size_t>(x) * 4, colours[bit], 4);
        }
    }
    width = header.width;
    height = header.height;
    return true;
}

std::shared_ptr<Image32BitLoader> CreateImageLoader(const std::shared_ptr<IStream>& stream, bool swapRedBlue)
{
    if (!stream)
        return nullptr;
    auto general = std::make_shared<Image32BitStbLoader>();
    if (general->Load(stream, swapRedBlue))
        return general;
    // The first attempt has moved the stream, and the hit-map loader reads from the current
    // position.
    if (!stream->Seek(0, SEEK_ORIGIN_BEGIN))
        return nullptr;
    auto hitmap = std::make_shared<Image32BitHitmapLoader>();
    if (hitmap->Load(stream, swapRedBlue))
        return hitmap;
    return nullptr;
}

std::shared_ptr<Image32BitLoader> CreateImageLoader(const std::string& name, bool swapRedBlue)
{
    const std::shared_ptr<CGfxFileSystem> fileSystem = CGfxFileSystem::GetInstance();
    if (!fileSystem)
        return nullptr;
    const std::shared_ptr<CGfxStream> file = fileSystem->Open(name, true);
    if (!file)
        return nullptr;
    return CreateImageLoader(file->GetStream(), swapRedBlue);
}
} // namespace Tovra
