#pragma once
// Decoders of whole picture files in memory (PNG through libpng, JPEG through libjpeg, uncompressed BMP of
// our own) into rows of pixels, shared by the texture image loaders and the core image loaders.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tovra
{
// Byte order of one decoded pixel.
enum EPixelOrder
{
    PIXEL_ORDER_RGBA,
    PIXEL_ORDER_BGRA,
    PIXEL_ORDER_ARGB,
    PIXEL_ORDER_RGB,
};

struct SDecodedImage
{
    uint32_t width = 0;
    uint32_t height = 0;
    // Rows from the top, without padding.
    std::vector<uint8_t> pixels;
};

bool IsPngData(const uint8_t* data, size_t size);

// zlib's CRC-32 (crc32(crc, data, size), the checksum of PNG chunks), by carry-less multiplication where the
// processor has it: a headless start checks the checksums of every picture's compressed pixels.
uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t size);
bool IsJpegData(const uint8_t* data, size_t size);

// On failure out is empty and error says why.
bool DecodePng(const uint8_t* data, size_t size, EPixelOrder order, SDecodedImage& out, std::string& error);
// A PNG's size without inflating its pixels: the header as the decoder reads it (chunks before the image
// data, checksums included), then the image data chunks that follow one another must lie whole in the file
// with their checksums right; what comes after them is not read, by the decoder either. So a cut or a changed
// byte is refused as the decoder refuses it. A compressed stream that was wrong before its checksums were
// made (a faulty encoder) is only found by inflating, which would cost a headless start more than it does
// in all.
bool MeasurePng(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height, std::string& error);
// Damaged data (anything libjpeg would warn about and paper over) fails as well.
bool DecodeJpeg(const uint8_t* data, size_t size, EPixelOrder order, SDecodedImage& out, std::string& error);

enum EBmpResult
{
    BMP_OK,
    BMP_NOT_BMP,
    BMP_LOW_DEPTH,
    BMP_UNSUPPORTED,
    BMP_BAD_SIZE,
    BMP_TRUNCATED,
};

struct SBmpInfo
{
    uint32_t compression = 0;
    uint16_t bitCount = 0;
};

// A Windows bitmap of 8, 16 (5:5:5), 24 or 32 bits per pixel into RGBA rows from the top (alpha 255, except
// 32-bit files whose fourth bytes are not all zero). With anyCompression false only uncompressed files are
// accepted; with it set the rows of any compression are read as if uncompressed. Everything is bounded by
// size.
EBmpResult DecodeBmp(const uint8_t* data, size_t size, bool anyCompression, SDecodedImage& out,
                     SBmpInfo& info);

void ReorderRGBA(std::vector<uint8_t>& pixels, EPixelOrder order);
} // namespace Tovra
