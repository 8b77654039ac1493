#include "newrenderer/Source/ImageLoaders/ImageCodecs.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include "newrenderer/Source/ImageLoaders/JpegFunctions.h"
#include "newrenderer/Source/ImageLoaders/TextureLimits.h"
#include "platform/Source/Media/CodecLibraries.h"
#include "platform/Source/Platform/ProcessorFeatures.h"

namespace Tovra
{
bool IsPngData(const uint8_t* data, size_t size)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

namespace
{
#if defined(__x86_64__)
// Folds 16 bytes at a time into four 128-bit remainders of the reflected polynomial, then into one, then
// reduces it to 32 bits (Barrett reduction); the constants are powers of x modulo the polynomial. crc is the
// register before inversion, size at least 64 and a multiple of 16.
inline __m128i LoadBytes(const uint8_t* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

__attribute__((target("pclmul,sse2"))) inline __m128i Fold(__m128i value, __m128i constants)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(value, constants, 0x00),
                         _mm_clmulepi64_si128(value, constants, 0x11));
}

// Goes on from the four remainders of the bytes before data, the last 64 of them one in each, over the
// rest (a multiple of 16) to the register's value.
__attribute__((target("pclmul,sse2"))) inline uint32_t FoldOn(__m128i x1, __m128i x2, __m128i x3, __m128i x4,
                                                              const uint8_t* data, size_t size)
{
    const __m128i k1k2 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    while (size >= 64)
    {
        x1 = _mm_xor_si128(Fold(x1, k1k2), LoadBytes(data));
        x2 = _mm_xor_si128(Fold(x2, k1k2), LoadBytes(data + 16));
        x3 = _mm_xor_si128(Fold(x3, k1k2), LoadBytes(data + 32));
        x4 = _mm_xor_si128(Fold(x4, k1k2), LoadBytes(data + 48));
        data += 64;
        size -= 64;
    }
    const __m128i k3k4 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    x1 = _mm_xor_si128(Fold(x1, k3k4), x2);
    x1 = _mm_xor_si128(Fold(x1, k3k4), x3);
    x1 = _mm_xor_si128(Fold(x1, k3k4), x4);
    for (; size >= 16; data += 16, size -= 16)
        x1 = _mm_xor_si128(Fold(x1, k3k4), LoadBytes(data));
    // 128 bits to 64, then to 32 with the last fold, then Barrett's reduction.
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(k3k4, x1, 0x01), _mm_srli_si128(x1, 8));
    const __m128i mask32 = _mm_set_epi32(0, 0, 0, -1);
    const __m128i k5 = _mm_set_epi64x(0, 0x163cd6124);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, mask32), k5, 0x00), _mm_srli_si128(x1, 4));
    const __m128i poly = _mm_set_epi64x(0x1F7011641, 0x1DB710641);
    __m128i reduced = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), poly, 0x10);
    reduced = _mm_clmulepi64_si128(_mm_and_si128(reduced, mask32), poly, 0x00);
    x1 = _mm_xor_si128(x1, reduced);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(x1, 4)));
}

__attribute__((target("pclmul,sse2"))) uint32_t CarrylessCrc32(uint32_t crc, const uint8_t* data, size_t size)
{
    const __m128i x1 = _mm_xor_si128(LoadBytes(data), _mm_cvtsi32_si128(static_cast<int>(crc)));
    return FoldOn(x1, LoadBytes(data + 16), LoadBytes(data + 32), LoadBytes(data + 48), data + 64, size - 64);
}

__attribute__((target("avx2"))) inline __m256i LoadWide(const uint8_t* at)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

__attribute__((target("vpclmulqdq,avx2,pclmul,sse2"))) inline __m256i FoldWide(__m256i value,
                                                                               __m256i constants)
{
    return _mm256_xor_si256(_mm256_clmulepi64_epi128(value, constants, 0x00),
                            _mm256_clmulepi64_epi128(value, constants, 0x11));
}

// The same with 32-byte words where the processor multiplies them: eight remainders 128 bytes apart, each
// folded over 1024 bits a step (half the steps), then the first four onto the last four over 512 bits, which
// leaves what the 16-byte words hold after the same bytes. size at least 128 and a multiple of 16.
__attribute__((target("vpclmulqdq,avx2,pclmul,sse2"))) uint32_t
WideCarrylessCrc32(uint32_t crc, const uint8_t* data, size_t size)
{
    __m256i y1 =
        _mm256_xor_si256(LoadWide(data), _mm256_zextsi128_si256(_mm_cvtsi32_si128(static_cast<int>(crc))));
    __m256i y2 = LoadWide(data + 32);
    __m256i y3 = LoadWide(data + 64);
    __m256i y4 = LoadWide(data + 96);
    data += 128;
    size -= 128;
    const __m256i k1024 = _mm256_set_epi64x(0x14a7fe880, 0x1e88ef372, 0x14a7fe880, 0x1e88ef372);
    while (size >= 128)
    {
        y1 = _mm256_xor_si256(FoldWide(y1, k1024), LoadWide(data));
        y2 = _mm256_xor_si256(FoldWide(y2, k1024), LoadWide(data + 32));
        y3 = _mm256_xor_si256(FoldWide(y3, k1024), LoadWide(data + 64));
        y4 = _mm256_xor_si256(FoldWide(y4, k1024), LoadWide(data + 96));
        data += 128;
        size -= 128;
    }
    const __m128i k1k2 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    const __m128i x1 = _mm_xor_si128(Fold(_mm256_castsi256_si128(y1), k1k2), _mm256_castsi256_si128(y3));
    const __m128i x2 =
        _mm_xor_si128(Fold(_mm256_extracti128_si256(y1, 1), k1k2), _mm256_extracti128_si256(y3, 1));
    const __m128i x3 = _mm_xor_si128(Fold(_mm256_castsi256_si128(y2), k1k2), _mm256_castsi256_si128(y4));
    const __m128i x4 =
        _mm_xor_si128(Fold(_mm256_extracti128_si256(y2, 1), k1k2), _mm256_extracti128_si256(y4, 1));
    return FoldOn(x1, x2, x3, x4, data, size);
}

bool HasWideCarrylessMultiply()
{
    const SProcessorFeatures& features = GetProcessorFeatures();
    return features.m_Vpclmulqdq && features.m_Avx2;
}

bool HasCarrylessMultiply()
{
    return GetProcessorFeatures().m_Pclmul;
}
#endif
} // namespace

uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t size)
{
#if defined(__x86_64__)
    // Short runs are not worth the reductions; the tail past the last whole 16 bytes goes to zlib.
    if (size >= 256 && HasCarrylessMultiply())
    {
        const size_t folded = size & ~size_t{15};
        crc = ~(size >= 512 && HasWideCarrylessMultiply() ? WideCarrylessCrc32(~crc, data, folded)
                                                          : CarrylessCrc32(~crc, data, folded));
        data += folded;
        size -= folded;
    }
#endif
    return static_cast<uint32_t>(crc32_z(crc, data, size));
}

bool IsJpegData(const uint8_t* data, size_t size)
{
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

void ReorderRGBA(std::vector<uint8_t>& pixels, EPixelOrder order)
{
    const size_t count = pixels.size() / 4;
    switch (order)
    {
    case PIXEL_ORDER_RGBA:
        return;
    case PIXEL_ORDER_BGRA:
        for (size_t i = 0; i < count; ++i)
            std::swap(pixels[i * 4], pixels[i * 4 + 2]);
        return;
    case PIXEL_ORDER_ARGB:
        for (size_t i = 0; i < count; ++i)
            std::rotate(pixels.begin() + static_cast<ptrdiff_t>(i * 4),
                        pixels.begin() + static_cast<ptrdiff_t>(i * 4 + 3),
                        pixels.begin() + static_cast<ptrdiff_t>(i * 4 + 4));
        return;
    case PIXEL_ORDER_RGB:
        for (size_t i = 0; i < count; ++i)
        {
            pixels[i * 3] = pixels[i * 4];
            pixels[i * 3 + 1] = pixels[i * 4 + 1];
            pixels[i * 3 + 2] = pixels[i * 4 + 2];
        }
        pixels.resize(count * 3);
        return;
    }
}

// ---- PNG

bool DecodePng(const uint8_t* data, size_t size, EPixelOrder order, SDecodedImage& out, std::string& error)
{
    out = SDecodedImage();
    if (!IsPngData(data, size))
    {
        error = "Not a PNG file";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
    {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    if (!IsTextureSizeValid(image.width, image.height))
    {
        error = "Image size not supported";
        png_image_free(&image);
        return false;
    }
    switch (order)
    {
    case PIXEL_ORDER_RGBA:
        image.format = PNG_FORMAT_RGBA;
        break;
    case PIXEL_ORDER_BGRA:
        image.format = PNG_FORMAT_BGRA;
        break;
    case PIXEL_ORDER_ARGB:
        image.format = PNG_FORMAT_ARGB;
        break;
    case PIXEL_ORDER_RGB:
        image.format = PNG_FORMAT_RGBA;
        break;
    }
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr))
    {
        error = image.message;
        png_image_free(&image);
        out = SDecodedImage();
        return false;
    }
    out.width = image.width;
    out.height = image.height;
    png_image_free(&image);
    if (order == PIXEL_ORDER_RGB)
        ReorderRGBA(out.pixels, PIXEL_ORDER_RGB);
    return true;
}

namespace
{
// The largest chunk libpng's reader takes without asking (its user chunk limit, which the image data's own
// limit only raises).
constexpr uint32_t kPngChunkLimit = 8000000;

// Whether libpng's header read surely takes the file, for the layout nearly every picture has: the header
// chunk, then the image data at once, no palette. libpng reads nothing else before the image data then, so
// what it would check there is checked here, without making and freeing its reader (most of what measuring
// a picture cost a headless start). Any other layout, and any header this does not take, is left to libpng,
// with its own reasons.
bool TakesPlainPngHeader(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height)
{
    constexpr size_t kHeaderChunk = 8;
    constexpr size_t kImageChunk = kHeaderChunk + 12 + 13;
    if (size < kImageChunk + 8 || ReadBE32(data + kHeaderChunk) != 13 ||
        std::memcmp(data + kHeaderChunk + 4, "IHDR", 4) != 0 ||
        Crc32(0, data + kHeaderChunk + 4, 4 + 13) != ReadBE32(data + kHeaderChunk + 8 + 13))
        return false;
    const uint8_t* fields = data + kHeaderChunk + 8;
    const uint32_t headerWidth = ReadBE32(fields);
    const uint32_t headerHeight = ReadBE32(fields + 4);
    const uint8_t depth = fields[8];
    const uint8_t colour = fields[9];
    // Grey takes every depth; grey with alpha, RGB and RGBA 8 or 16 bits; a palette needs its chunk.
    const bool depthFits = colour == 0 ? depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16
                                       : (colour == 2 || colour == 4 || colour == 6) && (depth == 8 || depth == 16);
    // Compression and filter method 0, no or Adam7 interlacing; within the texture limits, which lie within
    // libpng's own.
    if (!depthFits || fields[10] != 0 || fields[11] != 0 || fields[12] > 1 ||
        !IsTextureSizeValid(headerWidth, headerHeight))
        return false;
    if (ReadBE32(data + kImageChunk) > kPngChunkLimit || std::memcmp(data + kImageChunk + 4, "IDAT", 4) != 0)
        return false;
    width = headerWidth;
    height = headerHeight;
    return true;
}
} // namespace

bool MeasurePng(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height, std::string& error)
{
    width = height = 0;
    if (!IsPngData(data, size))
    {
        error = "Not a PNG file";
        return false;
    }
    uint32_t imageWidth = 0;
    uint32_t imageHeight = 0;
    if (!TakesPlainPngHeader(data, size, imageWidth, imageHeight))
    {
        png_image image;
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        // Reads and checks every chunk up to the first image data, as decoding does.
        const bool header = png_image_begin_read_from_memory(&image, data, size) != 0;
        if (!header)
            error = image.message;
        imageWidth = image.width;
        imageHeight = image.height;
        png_image_free(&image);
        if (!header)
            return false;
    }
    if (!IsTextureSizeValid(imageWidth, imageHeight))
    {
        error = "Image size not supported";
        return false;
    }

    // The decoder reads the image data chunks that follow one another from the first one on and nothing
    // after them, so whatever comes next (other chunks, no end chunk, a cut or junk) is not looked at here
    // either.
    const auto isImageData = [data](size_t at) { return std::memcmp(data + at + 4, "IDAT", 4) == 0; };
    bool seenImageData = false;
    for (size_t position = 8; size - position >= 8 && (!seenImageData || isImageData(position));)
    {
        const uint32_t length = ReadBE32(data + position);
        if (size - position < 12 || length > size - position - 12)
        {
            error = "Truncated PNG chunk";
            return false;
        }
        if (!isImageData(position))
        {
            position += size_t{12} + length;
            continue;
        }
        seenImageData = true;
        const uint32_t crc = Crc32(0, data + position + 4, size_t{length} + 4);
        if (crc != ReadBE32(data + position + 8 + length))
        {
            error = "IDAT: CRC error";
            return false;
        }
        position += size_t{12} + length;
    }
    width = imageWidth;
    height = imageHeight;
    return true;
}

// ---- JPEG

const SJpegFunctions* JpegFunctions()
{
    return CCodecLibrary::BoundOnce<SJpegFunctions>(ECodecLibrary::Jpeg,
        [](CCodecLibrary& library, SJpegFunctions& functions)
        {
            library.Bind(functions.m_StdError, "jpeg_std_error");
            library.Bind(functions.m_CreateDecompress, "jpeg_CreateDecompress");
            library.Bind(functions.m_MemorySource, "jpeg_mem_src");
            library.Bind(functions.m_ReadHeader, "jpeg_read_header");
            library.Bind(functions.m_StartDecompress, "jpeg_start_decompress");
            library.Bind(functions.m_ReadScanlines, "jpeg_read_scanlines");
            library.Bind(functions.m_FinishDecompress, "jpeg_finish_decompress");
            library.Bind(functions.m_DestroyDecompress, "jpeg_destroy_decompress");
            library.Bind(functions.m_CreateCompress, "jpeg_CreateCompress");
            library.Bind(functions.m_MemoryDestination, "jpeg_mem_dest");
            library.Bind(functions.m_SetDefaults, "jpeg_set_defaults");
            library.Bind(functions.m_SetQuality, "jpeg_set_quality");
            library.Bind(functions.m_StartCompress, "jpeg_start_compress");
            library.Bind(functions.m_WriteScanlines, "jpeg_write_scanlines");
            library.Bind(functions.m_FinishCompress, "jpeg_finish_compress");
            library.Bind(functions.m_DestroyCompress, "jpeg_destroy_compress");
        });
}

namespace
{
struct SJpegError
{
    jpeg_error_mgr manager;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JpegFail(j_common_ptr info)
{
    SJpegError* error = reinterpret_cast<SJpegError*>(info->err);
    error->manager.format_message(info, error->message);
    std::longjmp(error->jump, 1);
}

// libjpeg papers over damaged data with a warning and grey pixels; a damaged picture is a failed load here.
void JpegMessage(j_common_ptr info, int level)
{
    if (level < 0)
        JpegFail(info);
}

// Kept apart from DecodeJpeg so that nothing with a destructor lives in the frame that setjmp returns to.
bool RunJpegDecoder(const SJpegFunctions& jpeg, jpeg_decompress_struct& info, SJpegError& error,
                    const uint8_t* data, size_t size, SDecodedImage& out, std::string& failure)
{
    if (setjmp(error.jump))
    {
        jpeg.m_DestroyDecompress(&info);
        failure = error.message;
        return false;
    }
    jpeg.m_CreateDecompress(&info, JPEG_LIB_VERSION, sizeof(info));
    jpeg.m_MemorySource(&info, data, static_cast<unsigned long>(size));
    jpeg.m_ReadHeader(&info, TRUE);
    if (!IsTextureSizeValid(info.image_width, info.image_height))
    {
        jpeg.m_DestroyDecompress(&info);
        failure = "Image size not supported";
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg.m_StartDecompress(&info);
    if (info.output_components != 3)
    {
        jpeg.m_DestroyDecompress(&info);
        failure = "Unexpected JPEG colour layout";
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(info.output_width) * 3;
    // Rows are added as they decode, so a header that claims a large picture costs nothing before its data.
    while (info.output_scanline < info.output_height)
    {
        out.pixels.resize(out.pixels.size() + rowBytes);
        JSAMPROW row = out.pixels.data() + out.pixels.size() - rowBytes;
        if (jpeg.m_ReadScanlines(&info, &row, 1) != 1)
        {
            jpeg.m_DestroyDecompress(&info);
            failure = "Unexpected end of JPEG data";
            return false;
        }
    }
    out.width = info.output_width;
    out.height = info.output_height;
    jpeg.m_FinishDecompress(&info);
    jpeg.m_DestroyDecompress(&info);
    return true;
}
} // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, EPixelOrder order, SDecodedImage& out, std::string& error)
{
    out = SDecodedImage();
    if (!IsJpegData(data, size))
    {
        error = "Not a JPEG file";
        return false;
    }
    const SJpegFunctions* jpeg = JpegFunctions();
    if (jpeg == nullptr)
    {
        error = "JPEG library unavailable";
        return false;
    }
    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof(info));
    SJpegError handler;
    std::memset(&handler, 0, sizeof(handler));
    info.err = jpeg->m_StdError(&handler.manager);
    handler.manager.error_exit = JpegFail;
    handler.manager.emit_message = JpegMessage;
    if (!RunJpegDecoder(*jpeg, info, handler, data, size, out, error))
    {
        out = SDecodedImage();
        return false;
    }
    if (order != PIXEL_ORDER_RGB)
    {
        const size_t count = static_cast<size_t>(out.width) * out.height;
        std::vector<uint8_t> rgba(count * 4);
        for (size_t i = 0; i < count; ++i)
        {
            rgba[i * 4] = out.pixels[i * 3];
            rgba[i * 4 + 1] = out.pixels[i * 3 + 1];
            rgba[i * 4 + 2] = out.pixels[i * 3 + 2];
            rgba[i * 4 + 3] = 255;
        }
        out.pixels.swap(rgba);
        ReorderRGBA(out.pixels, order);
    }
    return true;
}

// ---- BMP

EBmpResult DecodeBmp(const uint8_t* data, size_t size, bool anyCompression, SDecodedImage& out,
                     SBmpInfo& info)
{
    out = SDecodedImage();
    if (size < 2 || data[0] != 'B' || data[1] != 'M')
        return BMP_NOT_BMP;
    if (size < 54)
        return BMP_TRUNCATED;
    const uint32_t dataOffset = ReadLE32(data + 10);
    const uint32_t infoSize = ReadLE32(data + 14);
    const int64_t width = static_cast<int32_t>(ReadLE32(data + 18));
    const int64_t fileHeight = static_cast<int32_t>(ReadLE32(data + 22));
    info.bitCount = ReadLE16(data + 28);
    info.compression = ReadLE32(data + 30);
    const uint32_t coloursUsed = ReadLE32(data + 46);
    if (info.bitCount < 8)
        return BMP_LOW_DEPTH;
    if (infoSize < 40 ||
        (info.bitCount != 8 && info.bitCount != 16 && info.bitCount != 24 && info.bitCount != 32))
        return BMP_UNSUPPORTED;
    if (!anyCompression && info.compression != 0)
        return BMP_UNSUPPORTED;
    const bool topDown = fileHeight < 0;
    const int64_t height = topDown ? -fileHeight : fileHeight;
    if (!IsTextureSizeValid(width, height))
        return BMP_BAD_SIZE;

    // The palette follows the information header; the pixel rows start at the file header's offset.
    const uint64_t paletteOffset = 14 + static_cast<uint64_t>(infoSize);
    uint32_t paletteEntries = 0;
    if (info.bitCount == 8)
        paletteEntries = (coloursUsed >= 1 && coloursUsed <= 256) ? coloursUsed : 256;
    const uint64_t paletteEnd = paletteOffset + static_cast<uint64_t>(paletteEntries) * 4;
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * info.bitCount + 31) / 32 * 4;
    const uint64_t rowsStart = dataOffset >= paletteEnd ? dataOffset : paletteEnd;
    if (paletteEnd > size || rowsStart + rowBytes * static_cast<uint64_t>(height) > size)
        return BMP_TRUNCATED;

    out.width = static_cast<uint32_t>(width);
    out.height = static_cast<uint32_t>(height);
    out.pixels.resize(static_cast<size_t>(width * height * 4));
    bool anyAlpha = false;
    for (int64_t fileRow = 0; fileRow < height; ++fileRow)
    {
        const uint8_t* source = data + rowsStart + static_cast<uint64_t>(fileRow) * rowBytes;
        const int64_t line = topDown ? fileRow : height - 1 - fileRow;
        uint8_t* target = out.pixels.data() + static_cast<size_t>(line * width * 4);
        for (int64_t x = 0; x < width; ++x, target += 4)
        {
            switch (info.bitCount)
            {
            case 8:
            {
                const uint8_t index = source[x];
                if (index < paletteEntries)
                {
                    const uint8_t* entry = data + paletteOffset + static_cast<uint64_t>(index) * 4;
                    target[0] = entry[2];
                    target[1] = entry[1];
                    target[2] = entry[0];
                }
                else
                {
                    target[0] = target[1] = target[2] = 0;
                }
                target[3] = 255;
                break;
            }
            case 16:
            {
                const uint16_t value = ReadLE16(source + x * 2);
                const uint8_t red = (value >> 10) & 31;
                const uint8_t green = (value >> 5) & 31;
                const uint8_t blue = value & 31;
                target[0] = static_cast<uint8_t>((red << 3) | (red >> 2));
                target[1] = static_cast<uint8_t>((green << 3) | (green >> 2));
                target[2] = static_cast<uint8_t>((blue << 3) | (blue >> 2));
                target[3] = 255;
                break;
            }
            case 24:
                target[0] = source[x * 3 + 2];
                target[1] = source[x * 3 + 1];
                target[2] = source[x * 3];
                target[3] = 255;
                break;
            default:
                target[0] = source[x * 4 + 2];
                target[1] = source[x * 4 + 1];
                target[2] = source[x * 4];
                target[3] = source[x * 4 + 3];
                anyAlpha = anyAlpha || target[3] != 0;
                break;
            }
        }
    }
    // 32-bit files that leave the fourth byte at zero mean opaque pixels.
    if (info.bitCount == 32 && !anyAlpha)
    {
        for (size_t i = 3; i < out.pixels.size(); i += 4)
            out.pixels[i] = 255;
    }
    return BMP_OK;
}
} // namespace Tovra
