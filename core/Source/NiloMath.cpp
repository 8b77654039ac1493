/*
 * Small numeric helpers: exact matrix comparison and identity, a dominant-axis test for vectors,
 * and bit tricks on integers. The matrix3 identity relies on the default constructor, while
 * matrix4 can also be written in place. FindNthSetBit builds on CountBits; the rest stand alone
 * and keep no state.
 */
#include "core/Source/NiloMath.h"

#include <bit>
#include <cmath>

namespace Tovra
{
void matrix3::SetIdentity()
{
    *this = matrix3();
}

matrix3 matrix3::Identity()
{
    return matrix3();
}

bool matrix3::operator==(const matrix3& other) const
{
    // Exact comparison without tolerance, so a NaN element makes a matrix unequal even to itself.
    for (int i = 0; i < 9; ++i)
    {
        if (m[i] != other.m[i])
            return false;
    }
    return true;
}

void matrix4::SetIdentity()
{
    // Indices 0, 5, 10 and 15 are the diagonal of a 4x4 array.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

matrix4 matrix4::Identity()
{
    return matrix4();
}

bool matrix4::operator==(const matrix4& other) const
{
    for (int i = 0; i < 16; ++i)
    {
        if (m[i] != other.m[i])
            return false;
    }
    return true;
}

// Returns 0 for -x, 1 for +x, 2 for -y, 3 for +y and 4 for no dominant axis. The comparisons are
// strict, so a zero vector and an exact diagonal such as (3, -3) both give 4.
int32_t GetVectorDirection(const vec2& vector)
{
    const float x = vector.x;
    const float y = vector.y;
    if (x == 0.0f && y == 0.0f)
        return 4;
    if (y > 0.0f && y > std::fabs(x))
        return 3;
    if (y < 0.0f && -y > std::fabs(x))
        return 2;
    if (x > 0.0f && x > std::fabs(y))
        return 1;
    if (x < 0.0f && -x > std::fabs(y))
        return 0;
    return 4;
}

uint32_t CountBits(uint32_t value)
{
    return static_cast<uint32_t>(std::popcount(value));
}

// Counts n from 1 at the most significant bit and returns the distance from that end, or 32 when
// there is no such bit. For 0x00010002 and n = 2, the first step skips the upper half (position
// 16, remaining 1) and the later ones end at 30.
uint32_t FindNthSetBit(uint32_t value, uint32_t n)
{
    if (n == 0 || n > CountBits(value))
        return 32;
    // Halve the window at each step: when the upper half holds fewer than the remaining count of set bits,
    // the bit lies in the lower half, further from the most significant end.
    uint32_t window = value;
    uint32_t remaining = n;
    uint32_t position = 0;
    static constexpr uint32_t kHalves[] = {16u, 8u, 4u, 2u, 1u};
    for (const uint32_t half : kHalves)
    {
        const uint32_t upperCount = CountBits(window >> half);
        if (remaining > upperCount)
        {
            remaining -= upperCount;
            position += half;
            window &= (1u << half) - 1u;
        }
        else
        {
            window >>= half;
        }
    }
    return position;
}

uint8_t ReverseByteBits(uint8_t value)
{
    // Swaps nibbles, then pairs, then neighbours: 0x12 becomes 0x21, 0x84 and finally 0x48.
    uint32_t v = value;
    v = ((v & 0xF0u) >> 4) | ((v & 0x0Fu) << 4);
    v = ((v & 0xCCu) >> 2) | ((v & 0x33u) << 2);
    v = ((v & 0xAAu) >> 1) | ((v & 0x55u) << 1);
    return static_cast<uint8_t>(v);
}
} // namespace Tovra
