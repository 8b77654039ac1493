#pragma once
// What the minigame fuzz targets share: the reader of a programme of bytes (plain bytes, flags, hostile
// numbers and pointer positions) and the one list of hostile texts that any field of a minigame or of its
// pieces is given.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <iterator>
#include <limits>
#include <string>

#include "core/Source/Base/NiloMath.h"

namespace Tovra::Fuzz
{
struct SPieceFuzzReader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    bool Flag() { return (Byte() & 1) != 0; }
    bool AtEnd() const { return at >= size; }
    // Durations, angles, movements and delays: the ordinary and the hostile.
    float Wild()
    {
        static const float kValues[] = {0.0f,
                                        0.016f,
                                        0.5f,
                                        1.0f,
                                        -1.0f,
                                        90.0f,
                                        1e30f,
                                        -1e30f,
                                        1e-30f,
                                        std::numeric_limits<float>::quiet_NaN(),
                                        std::numeric_limits<float>::infinity(),
                                        -std::numeric_limits<float>::infinity(),
                                        std::numeric_limits<float>::denorm_min()};
        const uint8_t pick = Byte();
        if (pick < 240)
            return kValues[pick % std::size(kValues)];
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits = (bits << 8) | Byte();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof(value));
        // Finite values beyond 1e30 would add up past the float range from sound content alone.
        return std::isfinite(value) && std::fabs(value) > 1e30f ? 1e30f : value;
    }
    // Pointer positions, as the router gives them: finite, mostly over the board.
    float Coordinate() { return static_cast<float>(Byte()) * 4.0f - 128.0f; }
    vec2 Point() { return vec2{Coordinate(), Coordinate()}; }
    // Up to that many of the next bytes as a text (a layout description, a list).
    std::string Text(size_t most)
    {
        const size_t length = std::min<size_t>(Byte() % (most + 1), size - std::min(at, size));
        std::string text(reinterpret_cast<const char*>(data + at), length);
        at += length;
        return text;
    }
};

// What a damaged or hostile save holds in a number or a name, for every field an input may set.
inline constexpr const char* kHostileFieldTexts[] = {"nan", "-inf", "0", "-1", "2147483647", "1e30", ""};
} // namespace Tovra::Fuzz
