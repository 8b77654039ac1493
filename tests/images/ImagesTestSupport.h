#pragma once
// Small fixture files of every texture and picture format, built in memory by the tests.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovra
{
class IStream;
class IStreamReader;
} // namespace Tovra

namespace Tovra::Test
{
using Bytes = std::vector<uint8_t>;

void PutLE16(Bytes& bytes, size_t offset, uint16_t value);
void PutLE32(Bytes& bytes, size_t offset, uint32_t value);
uint32_t GetLE32(const Bytes& bytes, size_t offset);

// Deterministic filler bytes.
Bytes PatternBytes(size_t count, uint32_t seed);
// Fixture files as the fuzz targets hand out their seeds.
std::vector<std::string> AsSeeds(const std::vector<Bytes>& files);

// What the single-texture readers (PVR, PKM) give back.
struct SReadTexture
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> data;
};

// "DDS " + 124-byte header; pixel-format flags 4 with the four-character code, or 0x41 with the ARGB masks
// when fourCC is empty. data follows.
Bytes MakeDds(uint32_t width, uint32_t height, const char* fourCC, const Bytes& data,
              uint32_t pixelFormatFlags = 0, uint32_t mipMapCount = 0);
// A version 2 (52-byte) or old (44-byte) PVR header with the pixel type, then data.
Bytes MakePvr(uint32_t width, uint32_t height, uint32_t pixelType, const Bytes& data, uint32_t alphaMask = 0,
              uint32_t surfaceCount = 1, uint32_t extraFlags = 0, uint32_t headerSize = 52);
Bytes MakePkm(uint16_t width, uint16_t height, const Bytes& blocks, uint16_t imageWidth = 0,
              uint16_t imageHeight = 0);
// rows: bottom-up file rows already padded; palette entries B, G, R, 0.
Bytes MakeBmp(int32_t width, int32_t height, uint16_t bitCount, const Bytes& rows, const Bytes& palette = {},
              uint32_t compression = 0);

Bytes EncodePng(uint32_t width, uint32_t height, const Bytes& rgba);
Bytes EncodeJpeg(uint32_t width, uint32_t height, const Bytes& rgb);

std::shared_ptr<IStream> StreamOver(const Bytes& bytes);
std::shared_ptr<IStreamReader> ReaderOver(const Bytes& bytes);
} // namespace Tovra::Test
