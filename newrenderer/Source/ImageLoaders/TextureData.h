#pragma once
// A texture read from a file, ready for a back end to upload: its size, engine format and levels.

#include <cstdint>
#include <vector>

#include "newrenderer/Source/LowLevel/IRendererRes.h"

namespace Tovra
{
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
    // An `ETextureFormat`.
    int32_t format = TEXTURE_ARGB32;
    // Largest first; each level's size is the previous one halved, at least 1.
    std::vector<STextureLevel> levels;
    // The bytes the file's levels hold before any conversion: what the texture statistics count.
    uint64_t memorySize = 0;
};
} // namespace Tovra
