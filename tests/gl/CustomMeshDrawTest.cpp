// The caller-built mesh on the hardware back end, read back pixel by pixel: a mesh placed by a projective
// 4 x 4 transform lands where the homogeneous divide puts it and samples its texture perspective-correctly
// (the water surface's projected grid), and the second texture stage combines by the operations the owner
// set (the highlight's overlay over its background). Expected pixels come from the rules.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "newrenderer/Source/Interfaces/2D/CGfxCustom2D.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/Interfaces/CGfxScene.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "newrenderer/Source/LowLevel/Null/cNullRenderer.h"
#include "newrenderer/Source/LowLevel/OpenGL/BackBufferCapture.h"
#include "newrenderer/Source/ResourceManagers/CGfxImage.h"
#include "newrenderer/Source/ResourceManagers/CGfxImageManager.h"
#include "tests/gl/GlTestSupport.h"

namespace Tovra::Test
{
namespace
{
// The projected mesh is sampled through a perspective divide: a step more rounding than a flat quad.
constexpr int kMeshTolerance = 3;

class CCustomMeshOnGlTest : public CGlFacadeFixture
{
protected:
    void TearDown() override
    {
        mesh.reset();
        CGlFacadeFixture::TearDown();
    }

    // A unit quad (0, 0) .. (1, 1), white, both coordinate sets running 0..1 with the position.
    void MakeUnitQuad()
    {
        mesh = std::dynamic_pointer_cast<CGfxCustom2D>(facade->CreateCustom2D());
        ASSERT_NE(mesh, nullptr);
        mesh->Activate();
        ASSERT_TRUE(mesh->Begin(1));
        const float corners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        for (const auto& corner : corners)
        {
            mesh->AddVertex(corner[0], corner[1], 0.0f);
            mesh->AddColor({1.0f, 1.0f, 1.0f, 1.0f});
            mesh->AddTexCoord(corner[0], corner[1]);
            mesh->AddTexCoord2(corner[0], corner[1]);
        }
        mesh->AddQuad(0, 1, 2, 3);
        ASSERT_TRUE(mesh->End());
        mesh->SetCullMode(CULL_NONE);
        ASSERT_TRUE(scene->AddObject(mesh));
    }

    std::shared_ptr<CGfxCustom2D> mesh;
};

// The colour of block (column, row) of the 4 x 4 block texture.
color BlockColour(int column, int row)
{
    return {static_cast<float>(column) / 3.0f, static_cast<float>(row) / 3.0f,
            static_cast<float>((column + row) % 2), 1.0f};
}

uint32_t Pack(const color& value)
{
    const auto channel = [](float c)
    { return static_cast<uint32_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    return channel(value.a) << 24 | channel(value.r) << 16 | channel(value.g) << 8 | channel(value.b);
}

TEST_F(CCustomMeshOnGlTest, ProjectiveTransformDividesByWAndSamplesPerspectiveCorrectly)
{
    // 16 x 16 texels in 4 x 4 blocks of one colour each: filtering only mixes at block edges.
    std::vector<uint32_t> texels(256);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            texels[static_cast<size_t>(y * 16 + x)] = Pack(BlockColour(x / 4, y / 4));
    Bind("blocks", 16, 16, texels);
    MakeUnitQuad();
    const color background{0.0f, 0.0f, 0.0f, 1.0f};
    viewport->SetClearColor(background);
    mesh->SetTexture("blocks");
    mesh->SetBlendMode(GFX_BLEND_OPAQUE);
    // x' = 256 x + 16, y' = 192 y + 16, w = 1 + y: the far row (y = 1) is half as wide and the quad becomes a
    // trapezoid from (16..272, 16) to (8..136, 104).
    matrix4 projective = matrix4::Identity();
    projective[0] = 256.0f;
    projective[5] = 192.0f;
    projective[7] = 1.0f;
    projective[10] = 0.0f;
    projective[12] = 16.0f;
    projective[13] = 16.0f;
    mesh->SetTransform(projective);
    const std::vector<uint32_t> pixels = RenderAndCapture();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kBackWidth) * kBackHeight);

    // Every pixel whose centre maps back (through the inverse of the divide) well inside one block shows
    // that block; those well outside the trapezoid show the background. Without the divide the quad would
    // be the rectangle (16..272, 16..208); with screen-linear coordinates the rows of blocks would sit at
    // even heights.
    int checked = 0;
    int outside = 0;
    int mismatches = 0;
    for (int py = 0; py < kBackHeight; ++py)
    {
        for (int px = 0; px < kBackWidth; ++px)
        {
            const float sx = static_cast<float>(px);
            const float sy = static_cast<float>(py);
            const float y = (sy - 16.0f) / (192.0f - sy);
            const float x = (sx * (1.0f + y) - 16.0f) / 256.0f;
            const bool inside = sy < 192.0f && y > 0.0f && y < 1.0f && x > 0.0f && x < 1.0f;
            color expected = background;
            if (inside)
            {
                // Far from block edges and from the trapezoid's edges by a few texels.
                const float margin = 0.06f;
                const float bu = x * 4.0f - std::floor(x * 4.0f);
                const float bv = y * 4.0f - std::floor(y * 4.0f);
                if (bu < margin * 4.0f || bu > 1.0f - margin * 4.0f || bv < margin * 4.0f ||
                    bv > 1.0f - margin * 4.0f || x < margin || x > 1.0f - margin || y < margin ||
                    y > 1.0f - margin)
                    continue;
                expected = BlockColour(static_cast<int>(x * 4.0f), static_cast<int>(y * 4.0f));
                ++checked;
            }
            else
            {
                const float yOut = sy < 192.0f ? (sy - 16.0f) / (192.0f - sy) : 2.0f;
                const float xOut = (sx * (1.0f + std::clamp(yOut, 0.0f, 1.0f)) - 16.0f) / 256.0f;
                // Beyond the far row or well beside the slanted sides.
                if (!(yOut > 1.05f || sy < 14.0f || xOut < -0.05f || xOut > 1.05f))
                    continue;
                ++outside;
            }
            const uint32_t pixel = pixels[static_cast<size_t>(py * kBackWidth + px)];
            if (!PixelNear(pixel, expected, kMeshTolerance) && ++mismatches <= 5)
                ADD_FAILURE() << "pixel (" << px << ", " << py << "), mesh point (" << x << ", " << y
                              << "): " << PixelNear(pixel, expected, kMeshTolerance).message();
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(checked, 2000);
    EXPECT_GT(outside, 2000);
    // Pixels of the undivided rectangle's lower half are background.
    EXPECT_TRUE(PixelNear(pixels[static_cast<size_t>(180 * kBackWidth + 200)], background, kMeshTolerance));
}

TEST_F(CCustomMeshOnGlTest, SecondStageCombinesTheBackgroundTextureByItsOperations)
{
    // Stage 0: the overlay texture times white; stage 1: the background texture against the result.
    const color overlay{0.5f, 0.25f, 0.75f, 0.8f};
    const color under{0.4f, 0.6f, 0.2f, 0.5f};
    Bind("overlay", 4, 4, std::vector<uint32_t>(16, Pack(overlay)));
    Bind("background", 4, 4, std::vector<uint32_t>(16, Pack(under)));
    MakeUnitQuad();
    mesh->SetTexture("overlay");
    mesh->SetSecondTexture("background");
    mesh->SetSecondTextureEnabled(true);
    mesh->SetBlendMode(GFX_BLEND_ALPHA);
    mesh->SetTransform(MatrixScale(64.0f, 64.0f, 1.0f));
    const color clear{0.1f, 0.2f, 0.9f, 1.0f};
    viewport->SetClearColor(clear);

    const auto rounded = [](float c) { return std::round(c * 255.0f) / 255.0f; };
    const color first{rounded(overlay.r), rounded(overlay.g), rounded(overlay.b), rounded(overlay.a)};
    const color second{rounded(under.r), rounded(under.g), rounded(under.b), rounded(under.a)};
    const struct
    {
        int32_t colorOp;
        int32_t alphaOp;
        color source;
    } cases[] = {
        // The highlight's own pair: the background's colour through the overlay's alpha.
        {STAGEOP_SELECT_ARG1, STAGEOP_MODULATE, {second.r, second.g, second.b, second.a * first.a}},
        {STAGEOP_MODULATE,
         STAGEOP_SELECT_ARG1,
         {first.r * second.r, first.g * second.g, first.b * second.b, second.a}},
        {STAGEOP_ADD,
         STAGEOP_SELECT_ARG2,
         {std::min(1.0f, first.r + second.r), std::min(1.0f, first.g + second.g),
          std::min(1.0f, first.b + second.b), first.a}},
        // Texture minus current, clamped at 0.
        {STAGEOP_SUBTRACT,
         STAGEOP_ADD,
         {std::max(0.0f, second.r - first.r), std::max(0.0f, second.g - first.g),
          std::max(0.0f, second.b - first.b), std::min(1.0f, first.a + second.a)}},
        {STAGEOP_SELECT_ARG2, STAGEOP_MODULATE, {first.r, first.g, first.b, first.a * second.a}},
    };
    for (const auto& entry : cases)
    {
        mesh->SetSecondColorOp(entry.colorOp);
        mesh->SetSecondAlphaOp(entry.alphaOp);
        const std::vector<uint32_t> pixels = RenderAndCapture();
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kBackWidth) * kBackHeight);
        const float a = entry.source.a;
        const color expected{entry.source.r * a + clear.r * (1.0f - a),
                             entry.source.g * a + clear.g * (1.0f - a),
                             entry.source.b * a + clear.b * (1.0f - a), 1.0f};
        EXPECT_TRUE(PixelNear(pixels[static_cast<size_t>(32 * kBackWidth + 32)], expected, kMeshTolerance))
            << "colour op " << entry.colorOp << ", alpha op " << entry.alphaOp;
        EXPECT_TRUE(PixelNear(pixels[static_cast<size_t>(100 * kBackWidth + 100)], clear, kMeshTolerance));
    }

    // Without the second stage the overlay alone is drawn.
    mesh->SetSecondTextureEnabled(false);
    const std::vector<uint32_t> pixels = RenderAndCapture();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kBackWidth) * kBackHeight);
    const float a = first.a;
    EXPECT_TRUE(PixelNear(pixels[static_cast<size_t>(32 * kBackWidth + 32)],
                          {first.r * a + clear.r * (1.0f - a), first.g * a + clear.g * (1.0f - a),
                           first.b * a + clear.b * (1.0f - a), 1.0f},
                          kMeshTolerance));
}
} // namespace
} // namespace Tovra::Test
