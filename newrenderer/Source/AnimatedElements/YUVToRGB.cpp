#include "newrenderer/Source/AnimatedElements/YUVToRGB.h"

#include <cmath>
#include <cstring>

namespace Tovra
{
namespace
{
int64_t Round(double value)
{
    return static_cast<int64_t>(std::floor(value + 0.5));
}

struct CYUVTable
{
    uint32_t entries[YUV_TABLE_SIZE];

    CYUVTable()
    {
        // Each channel field carries a bias bit so that negative contributions borrow inside the field;
        // exactly one bias of each field is present in the sum of a Y, a U and a V entry.
        for (int64_t y = 0; y < 256; ++y)
        {
            int64_t entry = 0x80000000LL;
            if (y >= 16)
            {
                const int64_t luma = (y < 239 ? y : 239) - 16;
                const int64_t a = Round(1.164 * static_cast<double>(luma));
                const int64_t g = Round(2.328 * static_cast<double>(luma));
                entry += a + a * (1LL << 11) + g * (1LL << 21);
            }
            else
            {
                entry += Round(1.164 * static_cast<double>(y - 16));
            }
            entries[y] = static_cast<uint32_t>(entry & 0xFFFFFFFFLL);
        }
        for (int64_t c = 0; c < 256; ++c)
        {
            const double d = static_cast<double>(c - 128);
            const int64_t u = 0x200LL + Round(1.976 * d) + Round(-0.766 * d) * (1LL << 21);
            const int64_t v = 0x100000LL + Round(1.596 * d) * (1LL << 11) + Round(-1.626 * d) * (1LL << 21);
            entries[256 + c] = static_cast<uint32_t>(u & 0xFFFFFFFFLL);
            entries[512 + c] = static_cast<uint32_t>(v & 0xFFFFFFFFLL);
        }
    }
};

// Clamps every field that left 0..255 at once: a set guard bit fills the field's value bits, and a field
// whose bias bit was borrowed (underflow) then rolls over to 0 while an overflow keeps 255.
inline uint32_t Saturate(uint32_t w)
{
    const uint32_t m = w & 0x40080100u;
    if (m != 0)
    {
        w |= m - (m >> 8);
        w += (~(w >> 1) >> 8) & 0x400801u;
    }
    return w;
}

struct SStoreBGRA
{
    static uint32_t Pack(uint32_t w)
    {
        const uint8_t bytes[4] = {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 22),
                                  static_cast<uint8_t>(w >> 11), 255};
        uint32_t word;
        std::memcpy(&word, bytes, 4);
        return word;
    }
};

struct SStoreRGBA
{
    static uint32_t Pack(uint32_t w)
    {
        const uint8_t bytes[4] = {static_cast<uint8_t>(w >> 11), static_cast<uint8_t>(w >> 22),
                                  static_cast<uint8_t>(w), 255};
        uint32_t word;
        std::memcpy(&word, bytes, 4);
        return word;
    }
};

// Chroma of column c in a chroma row: separate planes, or interleaved pairs.
struct SPlanarChroma
{
    const uint8_t* u;
    const uint8_t* v;
    int32_t stride;
    uint32_t Lookup(const uint32_t* table, int32_t row, int32_t column) const
    {
        const int64_t offset = static_cast<int64_t>(row) * stride + column;
        return table[256 + u[offset]] + table[512 + v[offset]];
    }
};

struct SInterleavedChroma
{
    const uint8_t* uv;
    int32_t stride;
    uint32_t Lookup(const uint32_t* table, int32_t row, int32_t column) const
    {
        const int64_t offset = static_cast<int64_t>(row) * 2 * stride + 2 * column;
        return table[256 + uv[offset]] + table[512 + uv[offset + 1]];
    }
};

inline void Store(uint8_t* row, int32_t x, uint32_t word)
{
    std::memcpy(row + static_cast<size_t>(x) * 4, &word, 4);
}

template <typename TStore, typename TChroma>
void Convert(uint8_t* destination, const uint8_t* yPlane, const TChroma& chroma, int32_t width,
             int32_t height, int32_t yStride, int32_t destinationStride, const uint32_t* table,
             bool repeatRight, bool repeatBottom)
{
    if (destination == nullptr || yPlane == nullptr || table == nullptr || width <= 0 || height <= 0)
        return;
    const int64_t pitch = destinationStride & ~3;
    auto pixel = [table](const uint8_t* lumaRow, int32_t x, uint32_t uv)
    { return TStore::Pack(Saturate(table[lumaRow[x]] + uv)); };

    // Rows go in pairs that share one chroma row; within a pair, columns go in pairs sharing one sample.
    int32_t row = 0;
    for (; row + 1 < height; row += 2)
    {
        uint8_t* top = destination + pitch * row;
        uint8_t* bottom = top + pitch;
        const uint8_t* lumaTop = yPlane + static_cast<int64_t>(row) * yStride;
        const uint8_t* lumaBottom = lumaTop + yStride;
        const int32_t chromaRow = row / 2;
        int32_t x = 0;
        for (; x + 1 < width; x += 2)
        {
            const uint32_t uv = chroma.Lookup(table, chromaRow, x / 2);
            Store(top, x, pixel(lumaTop, x, uv));
            Store(bottom, x, pixel(lumaBottom, x, uv));
            Store(top, x + 1, pixel(lumaTop, x + 1, uv));
            Store(bottom, x + 1, pixel(lumaBottom, x + 1, uv));
        }
        if (x < width)
        {
            const uint32_t uv = chroma.Lookup(table, chromaRow, x / 2);
            Store(top, x, pixel(lumaTop, x, uv));
            Store(bottom, x, pixel(lumaBottom, x, uv));
        }
        if (repeatRight)
        {
            std::memcpy(top + static_cast<size_t>(width) * 4, top + static_cast<size_t>(width - 1) * 4, 4);
            std::memcpy(bottom + static_cast<size_t>(width) * 4, bottom + static_cast<size_t>(width - 1) * 4,
                        4);
        }
    }
    if (row < height)
    {
        uint8_t* last = destination + pitch * row;
        const uint8_t* luma = yPlane + static_cast<int64_t>(row) * yStride;
        const int32_t chromaRow = row / 2;
        for (int32_t x = 0; x < width; ++x)
            Store(last, x, pixel(luma, x, chroma.Lookup(table, chromaRow, x / 2)));
        if (repeatRight)
            std::memcpy(last + static_cast<size_t>(width) * 4, last + static_cast<size_t>(width - 1) * 4, 4);
    }
    // The margin row repeats the last row whatever the height's parity, so filtering at the picture's
    // lower edge never samples stale texels.
    if (repeatBottom)
    {
        const uint8_t* last = destination + pitch * (height - 1);
        std::memcpy(destination + pitch * height, last,
                    static_cast<size_t>(width + (repeatRight ? 1 : 0)) * 4);
    }
}
} // namespace

const uint32_t* GetYUVTable()
{
    static const CYUVTable table;
    return table.entries;
}

uint32_t YUVToRGB(const uint32_t* table, uint8_t y, uint8_t u, uint8_t v)
{
    const uint32_t w = Saturate(table[y] + table[256 + u] + table[512 + v]);
    return ((w >> 11) & 0xFF) << 16 | ((w >> 22) & 0xFF) << 8 | (w & 0xFF);
}

void ConvertYUV420ToBGRA(uint8_t* destination, const uint8_t* yPlane, const uint8_t* uPlane,
                         const uint8_t* vPlane, int32_t width, int32_t height, int32_t yStride,
                         int32_t chromaStride, int32_t destinationStride, const uint32_t* table,
                         int32_t dither, bool repeatRight, bool repeatBottom)
{
    (void)dither;
    if (uPlane == nullptr || vPlane == nullptr)
        return;
    Convert<SStoreBGRA>(destination, yPlane, SPlanarChroma{uPlane, vPlane, chromaStride}, width, height,
                        yStride, destinationStride, table, repeatRight, repeatBottom);
}

void ConvertYUV420ToRGBA(uint8_t* destination, const uint8_t* yPlane, const uint8_t* uPlane,
                         const uint8_t* vPlane, int32_t width, int32_t height, int32_t yStride,
                         int32_t chromaStride, int32_t destinationStride, const uint32_t* table,
                         int32_t dither, bool repeatRight, bool repeatBottom)
{
    (void)dither;
    if (uPlane == nullptr || vPlane == nullptr)
        return;
    Convert<SStoreRGBA>(destination, yPlane, SPlanarChroma{uPlane, vPlane, chromaStride}, width, height,
                        yStride, destinationStride, table, repeatRight, repeatBottom);
}

void ConvertNV12ToBGRA(uint8_t* destination, const uint8_t* yPlane, const uint8_t* uvPlane, int32_t width,
                       int32_t height, int32_t yStride, int32_t chromaStride, int32_t destinationStride,
                       const uint32_t* table, int32_t dither, bool repeatRight, bool repeatBottom)
{
    (void)dither;
    if (uvPlane == nullptr)
        return;
    Convert<SStoreBGRA>(destination, yPlane, SInterleavedChroma{uvPlane, chromaStride}, width, height,
                        yStride, destinationStride, table, repeatRight, repeatBottom);
}
} // namespace Tovra
