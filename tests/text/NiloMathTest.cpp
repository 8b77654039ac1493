/*
 * Checks the vector, matrix and colour types and the small bit helpers against fixed results. The
 * type traits are settled at compile time, the rest by tables of inputs.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
namespace
{
// Standard layout and trivial copying are what allow these values to be copied as raw bytes; a
// virtual method or a custom copy constructor would stop the build here.
static_assert(std::is_standard_layout_v<vec2> && std::is_trivially_copyable_v<vec2>);
static_assert(std::is_standard_layout_v<matrix4> && std::is_trivially_copyable_v<matrix4>);
static_assert(std::is_standard_layout_v<color> && std::is_trivially_copyable_v<color>);

TEST(NiloMath, VectorComparisonIsExact)
{
    EXPECT_TRUE((vec2{1.0f, 2.0f} == vec2{1.0f, 2.0f}));
    EXPECT_TRUE((vec2{1.0f, 2.0f} != vec2{1.0f, 2.0000002f}));
    EXPECT_FALSE((vec2{0.0f, 0.0f} != vec2{-0.0f, 0.0f}));
}

TEST(NiloMath, GetVectorDirectionTable)
{
    struct Case
    {
        vec2 vector;
        int32_t expected;
    };
    // The larger component decides: 0 for negative x, 1 for positive x, 2 for negative y, 3 for
    // positive y. Equal sizes, zero included, give 4.
    const Case cases[] = {
        {{1, 1}, 4},  {{0, 0}, 4},   {{-2, 1}, 0}, {{0, -0.1f}, 2},    {{0, 3}, 3},
        {{5, -1}, 1}, {{-1, -1}, 4}, {{2, -2}, 4}, {{-0.0f, 0.0f}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetVectorDirection(c.vector), c.expected) << c.vector.x << "," << c.vector.y;
}

TEST(NiloMath, SetIdentityPutsOnesOnTheDiagonal)
{
    matrix4 m;
    // Starting from 7 shows that the zeros are written too, not just the diagonal.
    for (float& value : m.m)
        value = 7.0f;
    m.SetIdentity();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m.m[i], (i == 0 || i == 5 || i == 10 || i == 15) ? 1.0f : 0.0f) << i;
    EXPECT_EQ(m, matrix4::Identity());

    matrix3 n;
    n.m[1] = 3.0f;
    n.SetIdentity();
    EXPECT_EQ(n, matrix3::Identity());
}

TEST(NiloMath, BitCountingAndSelection)
{
    EXPECT_EQ(CountBits(0u), 0u);
    EXPECT_EQ(CountBits(0xFFFFFFFFu), 32u);
    EXPECT_EQ(CountBits(0xA0000001u), 3u);

    struct Case
    {
        uint32_t value;
        uint32_t n;
        uint32_t expected;
    };
    // Bits are counted from the most significant one, starting at n = 1: 0x0000000F has its first
    // set bit after 28 zeros. When n is 0 or exceeds the number of set bits, the result is 32.
    const Case cases[] = {
        {0x0000000Fu, 1, 28},  {0x0000000Fu, 4, 31}, {0x80000000u, 1, 0},  {0xFFFFFFFFu, 32, 31},
        {0xFFFFFFFFu, 17, 16}, {0xA0000001u, 2, 2},  {0xA0000001u, 3, 31}, {0x00010000u, 1, 15},
        {0x0000000Fu, 5, 32},  {0x0000000Fu, 0, 32}, {0u, 1, 32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindNthSetBit(c.value, c.n), c.expected) << std::hex << c.value << " n=" << std::dec << c.n;
}

TEST(NiloMath, ReverseByteBitsMirrorsTheByte)
{
    const uint8_t cases[][2] = {{0x01, 0x80}, {0xF0, 0x0F}, {0xB4, 0x2D}, {0x00, 0x00}, {0xFF, 0xFF}};
    for (const auto& c : cases)
        EXPECT_EQ(ReverseByteBits(c[0]), c[1]);
}
} // namespace
} // namespace Tovra
