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
        matrix4 overRight = b;
        MatrixMultiply(overRight, a, overRight);
        ASSERT_EQ(std::memcmp(overRight.m, expected.m, sizeof(expected.m)), 0) << "round " << round;
    }
}

TEST(GfxMath, ChainsOfScalesAndTranslationsRoundAsTheScalarSums)
{
    // Layouts chain products of matrices they build on the spot, which the inlined product may fold into
    // its arithmetic: each chain must still round, and keep the sign of each zero, as the scalar sums do.
    struct SChain
    {
        const char* name;
        float scale[3];
        float translation[3];
        float secondScale[3];
    };
    const SChain chains[] = {
        {"a ring quad", {96.0f, 128.0f, 0.0f}, {417.5f, 300.25f, 0.0f}, {1.0f, 1.0f, 1.0f}},
        {"a tag over its picture",
         {1.0f / 3.0f, 0.1f, 1.0f},
         {-0.0f, -0.0f, 0.0f},
         {1.0f / 96.0f, 1.0f / 128.0f, 1.0f}},
        {"negative and signed zero sizes",
         {-2.5f, -0.0f, 0.0f},
         {-12.75f, 1e-30f, -0.0f},
         {-1.0f, 3.0e30f, -0.0f}},
        {"a size that overflows", {3.0e30f, 3.0e30f, 1.0f}, {3.0e30f, -3.0e30f, 0.0f}, {3.0e30f, 1.0f, 1.0f}},
    };
    matrix4 pose;
    MakeOrthoProjection(pose, 1280.0f, 720.0f, 0.0f, 2.0f);
    pose.m[3] = 0.25f;
    pose.m[7] = -0.5f;
    for (const SChain& chain : chains)
    {
        const matrix4 scale = MatrixScale(chain.scale[0], chain.scale[1], chain.scale[2]);
        const matrix4 translation =
            MatrixTranslation(chain.translation[0], chain.translation[1], chain.translation[2]);
        const matrix4 secondScale =
            MatrixScale(chain.secondScale[0], chain.secondScale[1], chain.secondScale[2]);
        const matrix4 expected =
            ScalarProduct(ScalarProduct(ScalarProduct(pose, scale), translation), secondScale);
        matrix4 m = MatrixMultiply(pose, MatrixScale(chain.scale[0], chain.scale[1], chain.scale[2]));
        MatrixMultiply(m, m,
                       MatrixTranslation(chain.translation[0], chain.translation[1], chain.translation[2]));
        MatrixMultiply(m, m, MatrixScale(chain.secondScale[0], chain.secondScale[1], chain.secondScale[2]));
        EXPECT_EQ(std::memcmp(m.m, expected.m, sizeof(expected.m)), 0) << chain.name;
    }
}
} // namespace
} // namespace Tovra::Test
