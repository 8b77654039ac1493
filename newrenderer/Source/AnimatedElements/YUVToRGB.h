#pragma once
// Table-driven conversion of decoded 4:2:0 movie frames into 32-bit colour pixels. One 768-entry table holds
// the Y, U and V contributions to all three channels packed into one word, so a pixel costs three table reads
// and two additions; a guard bit per channel catches the rare results outside 0..255.

#include <cstdint>

namespace Tovra
{
// Entries 0..255 for Y, 256..511 for U, 512..767 for V.
constexpr uint32_t YUV_TABLE_SIZE = 768;

// The shared constant table, built on first use. Conversions with this table run eight pixels at a time where
// the processor has SSE2, thirty-two where it has AVX2, and give the same bytes as the table.
const uint32_t* GetYUVTable();

// How conversions with the shared table run: entry by entry, or on the widest vector unit allowed.
enum class EYUVConversionPath : int32_t
{
    TABLE,
    SSE2,
    AVX2,
};

// The widest path this processor runs (the default).
EYUVConversionPath GetBestYUVConversionPath();
// Limits conversions to a path, or the best available below it; returns the previous limit. For tests and
// benchmarks.
EYUVConversionPath SetYUVConversionPath(EYUVConversionPath path);

// The colour of one sample: blue in bits 0..7, red in bits 16..23 and green in bits 8..15 (0x00RRGGBB), after
// saturation. Used by the converters and handy for checking single values.
uint32_t YUVToRGB(const uint32_t* table, uint8_t y, uint8_t u, uint8_t v);

// All converters: destination rows of destinationStride bytes (rounded down to whole pixels); Y rows of
// yStride bytes; chroma rows of chromaStride (for NV12: pairs, so rows of 2 x chromaStride bytes). Chroma
// sample (x/2, y/2) serves pixel (x, y). dither is accepted for the callers' sake and has no effect.
// repeatRight writes column width again from column width - 1, repeatBottom row height from row height - 1
// (margin pixel included); the destination must then hold that extra column or row.
void ConvertYUV420ToBGRA(uint8_t* destination, const uint8_t* yPlane, const uint8_t* uPlane,
                         const uint8_t* vPlane, int32_t width, int32_t height, int32_t yStride,
                         int32_t chromaStride, int32_t destinationStride, const uint32_t* table,
                         int32_t dither, bool repeatRight, bool repeatBottom);
void ConvertYUV420ToRGBA(uint8_t* destination, const uint8_t* yPlane, const uint8_t* uPlane,
                         const uint8_t* vPlane, int32_t width, int32_t height, int32_t yStride,
                         int32_t chromaStride, int32_t destinationStride, const uint32_t* table,
                         int32_t dither, bool repeatRight, bool repeatBottom);
// uvPlane holds interleaved U, V pairs.
void ConvertNV12ToBGRA(uint8_t* destination, const uint8_t* yPlane, const uint8_t* uvPlane, int32_t width,
                       int32_t height, int32_t yStride, int32_t chromaStride, int32_t destinationStride,
                       const uint32_t* table, int32_t dither, bool repeatRight, bool repeatBottom);
} // namespace Tovra
