#pragma once
// A texture read from a file, ready for a back end to upload: its size, engine format and levels.

#include <cstdint>
#include <vector>

namespace Tovra
{
// Engine texture formats the readers produce.
enum ETextureDataFormat : int32_t
{
    TEXTURE_FORMAT_ARGB = 0, // 32-bit words A8R8G8B8, memory order B, G, R, A
    TEXTURE_FORMAT_DXT1 = 3,
    TEXTURE_FORMAT_DXT3 = 5,
    TEXTURE_FORMAT_DXT5 = 7,
};

struct STextureLevel
{
    uint32_t width = 0;
    uint32_t height = 0;
    // Rows of blocks (DXT) or of 32-bit pixels, tightly packed.
    std::vector<uint8_t> data;
};

struct STextureData
{
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t format = TEXTURE_FORMAT_ARGB;
    // Largest first; each level's size is the previous one halved, at least 1.
    std::vector<STextureLevel> levels;
    // The bytes the file's levels hold before any conversion: what the texture statistics count.
    uint64_t memorySize = 0;
};
} // namespace Tovra
