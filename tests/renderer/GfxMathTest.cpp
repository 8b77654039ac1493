#include <cstdint>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "newrenderer/Source/Interfaces/GfxMath.h"

namespace Tovra::Test
{
namespace
{
// The product as single floats summed from zero in the order k = 0..3: what every element of the engine's
// product must equal bit for bit, since positions derived from it decide which pixels a quad covers.
matrix4 ScalarProduct(const matrix4& a, const matrix4& b)
{
    matrix4 result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[row * 4 + k] * b.m[k * 4 + column];
            result.m[row * 4 + column] = sum;
        }
    return result;
}

TEST(GfxMath, MatrixProductRoundsElementForElementAsTheScalarSums)
{
    // Values whose sums round differently by order, zeros of both signs, and the transforms a frame uses.
    std::mt19937 random(26);
    std::uniform_real_distribution<float> spread(-3000.0f, 3000.0f);
    const float special[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e-30f, 3.0e30f, 0.1f, 1.0f / 3.0f};
    for (int round = 0; round < 2000; ++round)
    {
        matrix4 a;
        matrix4 b;
        for (int index = 0; index < 16; ++index)
        {
            a.m[index] = round % 4 == 0 ? special[random() % 8] : spread(random);
            b.m[index] = round % 3 == 0 ? special[random() % 8] : spread(random) / 1000.0f;
        }
        if (round % 5 == 0)
            MakeOrthoProjection(b, 1280.0f, 720.0f, 0.0f, 2.0f);
        const matrix4 expected = ScalarProduct(a, b);
        const matrix4 product = MatrixMultiply(a, b);
        ASSERT_EQ(std::memcmp(product.m, expected.m, sizeof(expected.m)), 0) << "round " << round;
        // The product may be written over one of its factors.
        matrix4 inPlace = a;
        MatrixMultiply(inPlace, inPlace, b);
        ASSERT_EQ(std::memcmp(inPlace.m, expected.m, sizeof(expected.m)), 0) << "round " << round;
    }
}
} // namespace
} // namespace Tovra::Test
