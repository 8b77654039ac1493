#pragma once
// Decoders from the stored texture formats (ETC1, PVRTC, DXT blocks and a few per-pixel formats) to 32-bit
// pixels, shared by the texture container, the texture readers and the core image loaders.

#include <cstdint>

namespace Tovra
{
// ETC1: (width / 4) x (height / 4) blocks of 8 bytes in row order, each two big-endian 32-bit words as a PKM
// file stores them; written as RGBA (alpha 255) into a width x height image. Pixels of a partial block column
// or row stay untouched.
void DecodeETC1(const uint8_t* blocks, uint8_t* rgba, uint32_t width, uint32_t height);

// PVRTC 4 or 2 bits per pixel (twiddled words of 8 bytes) into a width x height RGBA image. wrap makes the
// colour interpolation tile across the edges, otherwise the edge blocks are repeated. dataSize bounds every
// word read: words beyond it read as zero. Images smaller than the format's minimum (8 x 8, or 16 x 8 in
// 2-bit mode) are decoded at the minimum and cropped.
void DecodePVRTC(const uint8_t* data, uint64_t dataSize, uint8_t* rgba, bool twoBitMode, uint32_t width,
                 uint32_t height, bool wrap);
// Bytes of PVRTC data an image of that size holds.
uint64_t PVRTCDataSize(bool twoBitMode, uint32_t width, uint32_t height);

// ---- Conversions into 32-bit ARGB words (memory order B, G, R, A); destination width x height pixels
void ConvertPixelsRGBA8888(uint32_t width, uint32_t height, const uint8_t* source, uint8_t* destination);
void ConvertPixelsRGBA4444(uint32_t width, uint32_t height, const uint8_t* source, uint8_t* destination);
void ConvertPixelsI8(uint32_t width, uint32_t height, const uint8_t* source, uint8_t* destination);
void ConvertPixelsETC1(uint32_t width, uint32_t height, const uint8_t* source, uint8_t* destination);
void ConvertPixelsPVRTC2(uint32_t width, uint32_t height, const uint8_t* source, uint8_t* destination);
void ConvertPixelsPVRTC4(uint32_t width, uint32_t height, const uint8_t* source, uint8_t* destination);

using PixelConverter = void (*)(uint32_t width, uint32_t height, const uint8_t* source, uint8_t* destination);

// One 16-bit 4444 pixel (red in bits 12-15 ... alpha in 0-3) as a 32-bit ARGB value.
uint32_t Convert4444ToARGB(uint16_t pixel);

// ---- DXT (S3TC) blocks of the core image loader: 16 pixels, 4 bytes each in the order alpha, red, green,
// blue, row by row. Colours are widened by shifting alone and divisions truncate.
void DecodeDXT1Block(const uint8_t* block, uint8_t argb[64]);
// block: 8 bytes of explicit alpha, then the colour part.
void DecodeDXT3Block(const uint8_t* block, uint8_t argb[64]);
// block: 8 bytes of interpolated alpha, then the colour part.
void DecodeDXT5Block(const uint8_t* block, uint8_t argb[64]);
} // namespace Tovra
