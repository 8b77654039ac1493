/*
 * Drives the OpenGL-backed Direct3D 9 renderer through small scenes and checks the pixels read
 * back, the calls recorded on the device and the log. A typical test sets states, opens a scene,
 * clears, draws one quad and ends the scene before reading the target. States are set on the
 * renderer's cache and reach the device at the next draw, which the state tests check by comparing
 * the two sides. The device-loss tests put a scripted status object between renderer and device,
 * so each BeginScene meets a chosen answer. Display mode choice and colour packing are tested as
 * plain static functions, without a fixture.
 */
#include <cmath>
#include <deque>

#include "tests/gl/GlTestSupport.h"
#include "tests/renderer/RendererTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Pixels are packed as 0xAARRGGBB, so shift 24 gives alpha, 16 red, 8 green and 0 blue:
// Channel(0xFF336699, 16) is 0x33.
uint32_t Channel(uint32_t argb, int shift)
{
    return (argb >> shift) & 0xFF;
}

// Pixels match channel by channel within the tolerance.
::testing::AssertionResult NearColour(uint32_t actual, uint32_t expected, int tolerance)
{
    // Alpha is left out, so two pixels that differ in the top byte alone still count as near. The
    // channels are cast to signed before subtracting, because 0x10 - 0x12 in uint32_t would wrap
    // to a huge value instead of giving -2.
    for (int shift : {16, 8, 0})
        if (std::abs(static_cast<int>(Channel(actual, shift)) - static_cast<int>(Channel(expected, shift))) >
            tolerance)
            return ::testing::AssertionFailure()
                   << std::hex << "0x" << actual << " is not near 0x" << expected;
    return ::testing::AssertionSuccess();
}

// Builds the opaque pixel a blend should give from channels on the 0 to 255 scale. Inputs may lie
// outside that range: the blend formulas are passed in raw, and saturation happens here.
uint32_t Pack(double r, double g, double b)
{
    // Clamping comes before the conversion, since a sum of 382 would spill into the next channel
    // and a negative result would wrap when made unsigned.
    const auto byte = [](double value)
    { return static_cast<uint32_t>(std::lround(std::clamp(value, 0.0, 255.0))); };
    return 0xFF000000u | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

// The alpha byte of the argument is ignored and 1.0 returned, so clear colours made here are
// opaque. Dividing by 255 lets a byte value survive the trip to the target, which the
// zero-tolerance background check relies on.
color ToColour(uint32_t rgb)
{
    return {static_cast<float>(Channel(rgb, 16)) / 255.0f, static_cast<float>(Channel(rgb, 8)) / 255.0f,
            static_cast<float>(Channel(rgb, 0)) / 255.0f, 1.0f};
}

using CGlDrawTest = CGlFixture;

// ---- Blend modes of the 2-D drawables, as the drawables set them

struct SBlendCase
{
    // Selects both the states set before the draw and the formula for the expected pixel; a new
    // mode needs a branch in each place.
    int mode;
    // Used in failure messages only. Test name suffixes come from the number, because GoogleTest
    // does not accept spaces in them and "colour fill" has one.
    const char* name;
};

class CGlBlendModeTest : public CGlFixture, public ::testing::WithParamInterface<SBlendCase>
{
};

// Draws the same half-transparent red quad over four backgrounds and compares one pixel inside it
// with the mode's blend formula worked out on the CPU. Mode 1 has no branch of its own: it runs on
// the blend states the renderer already has, so it also checks those defaults.
TEST_P(CGlBlendModeTest, WhiteTextureWithHalfRedGivesTheModesColour)
{
    const int mode = GetParam().mode;
    const std::shared_ptr<cTexture> white = MakeTexture(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFFu));
    ASSERT_NE(white, nullptr);
    // Vertex colour (1, 0, 0, 0.5): alpha byte 127.
    const uint32_t vertexColour = cD3D9BaseRenderer::ToARGB({1.0f, 0.0f, 0.0f, 0.5f});
    // Taken from the packed byte and not from 0.5, because the device blends with 127 / 255 =
    // 0.498; the formulas below would otherwise be off by up to half a step.
    const double alpha = Channel(vertexColour, 24) / 255.0;
    // White pushes the additive mode past 255 and black pushes the subtractive one below 0, so
    // saturation is covered along with the ordinary cases.
    const uint32_t backgrounds[] = {0xFF336699u, 0xFFFFFFFFu, 0xFF000000u, 0xFF80C020u};

    for (const uint32_t background : backgrounds)
    {
        renderer->SetClearColor(ToColour(background));
        ASSERT_TRUE(renderer->BeginScene());
        renderer->Clear(true, false);
        renderer->SetTexture(0, white);
        renderer->EnableStage(0, true);
        // The states are saved because all four backgrounds share one renderer; without the
        // restore after the draw, the next pass would read changed values here as if they were the
        // defaults.
        const int32_t src = renderer->GetSrcBlend();
        const int32_t dst = renderer->GetDstBlend();
        const int32_t op = renderer->GetBlendOp();
        const bool test = renderer->IsAlphaTestEnabled();
        if (mode == 0)
        {
            renderer->SetSrcBlend(BLEND_ONE);
            renderer->SetDstBlend(BLEND_ZERO);
        }
        else if (mode == 2 || mode == 3)
        {
            renderer->SetSrcBlend(BLEND_SRC_ALPHA);
            renderer->SetDstBlend(BLEND_ONE);
            renderer->EnableAlphaTest(true);
            // Greater-or-equal against 0 passes every alpha, so the alpha test is switched on
            // without discarding a pixel.
            renderer->SetAlphaCmpFunc(CMP_GREATER_EQUAL);
            renderer->SetAlphaRefVal(0.0f);
            if (mode == 3)
                renderer->SetBlendOp(BLENDOP_REV_SUBTRACT);
        }
        else if (mode == 4)
        {
            // The colour argument alone is switched from the texture to the constant. Since the
            // constant is red and the texture white, the result must equal that of mode 1.
            renderer->SetStageConstColor(0, {1.0f, 0.0f, 0.0f, 0.5f});
            renderer->SetColorArg(0, 0, STAGEARG_CONSTANT);
        }
        // The quad starts at (8, 8) and is 16 pixels wide and high, so it covers 8 to 23 on both
        // axes: pixel (16, 16) lies inside it and (2, 2) outside.
        DrawQuad(8, 8, 16, 16, vertexColour);
        renderer->SetSrcBlend(src);
        renderer->SetDstBlend(dst);
        renderer->SetBlendOp(op);
        renderer->EnableAlphaTest(test);
        renderer->SetColorArg(0, 0, STAGEARG_TEXTURE);
        ASSERT_TRUE(renderer->EndScene());

        const std::vector<uint32_t> pixels = ReadTarget(*renderer->GetMainRenderTarget());
        // Held as double so that the subtractive formula can go below zero before Pack clamps it.
        const double r = Channel(background, 16);
        const double g = Channel(background, 8);
        const double b = Channel(background, 0);
        uint32_t expected = 0;
        switch (mode)
        {
        case 0:
            expected = Pack(255, 0, 0);
            break;
        case 1:
        case 4:
            // For background 0x336699, red is 127 + 51 * 128 / 255 = 152.6, packed as 153, while
            // green falls from 102 to 51 and blue from 153 to 77.
            expected = Pack(255 * alpha + r * (1 - alpha), g * (1 - alpha), b * (1 - alpha));
            break;
        case 2:
            // The background is kept whole: over 0x336699 red becomes 127 + 51 = 178 and the other
            // channels stay.
            expected = Pack(255 * alpha + r, g, b);
            break;
        case 3:
            // Reverse subtraction takes the source from the background: 51 - 127 is clamped to 0
            // for 0x336699, while 0x80C020 keeps 128 - 127 = 1 in red.
            expected = Pack(r - 255 * alpha, g, b);
            break;
        }
        // Two steps of tolerance allow for rounding in the device's blend. Outside the quad
        // nothing is blended, so the clear colour has to match exactly.
        EXPECT_TRUE(NearColour(pixels[16 * kWidth + 16], expected, 2)) << GetParam().name;
        EXPECT_TRUE(NearColour(pixels[2 * kWidth + 2], background, 0)) << "outside the quad";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, CGlBlendModeTest,
                         ::testing::Values(SBlendCase{0, "opaque"}, SBlendCase{1, "alpha"},
                                           SBlendCase{2, "additive"}, SBlendCase{3, "subtractive"},
                                           SBlendCase{4, "colour fill"}),
                         [](const auto& info) { return std::to_string(info.param.mode); });

TEST_F(CGlDrawTest, AlphaBlendWithNearZeroAlphaLeavesTheBackground)
{
    const std::shared_ptr<cTexture> white = MakeTexture(1, 1, {0xFFFFFFFFu});
    renderer->SetClearColor(ToColour(0xFF336699u));
    ASSERT_TRUE(renderer->BeginScene());
    renderer->Clear(true, false);
    renderer->SetTexture(0, white);
    // An alpha of 0.005 packs to byte 1 (1.275 truncated), so the quad is still drawn but moves
    // each channel by less than one step: red 51 becomes about 51.8 and blue 153 about 152.4.
    DrawQuad(0, 0, kWidth, kHeight, cD3D9BaseRenderer::ToARGB({1.0f, 0.0f, 0.0f, 0.005f}));
    ASSERT_TRUE(renderer->EndScene());
    const std::vector<uint32_t> pixels = ReadTarget(*renderer->GetMainRenderTarget());
    EXPECT_TRUE(NearColour(pixels[20 * kWidth + 20], 0xFF336699u, 1));
}

TEST_F(CGlDrawTest, ColourFillIgnoresTheTextureColourButKeepsItsAlpha)
{
    // Blue texture, half transparent on the right: colour fill paints the constant colour shaped by alpha.
    std::vector<uint32_t> texels(4 * 4, 0xFF0000FFu);
    // Columns 2 and 3 keep the blue but get alpha 0, so if the texture's colour leaked through, it
    // would show as blue in the result.
    for (int y = 0; y < 4; ++y)
        for (int x = 2; x < 4; ++x)
            texels[y * 4 + x] = 0x000000FFu;
    const std::shared_ptr<cTexture> texture = MakeTexture(4, 4, texels);
    // With point sampling each texel fills a block of 4 x 4 pixels in the 16 x 16 quad, without an
    // alpha ramp where opaque meets transparent.
    renderer->SetMinFilter(0, FILTER_POINT);
    renderer->SetMagFilter(0, FILTER_POINT);
    renderer->SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(renderer->BeginScene());
    renderer->Clear(true, false);
    renderer->SetTexture(0, texture);
    renderer->SetStageConstColor(0, {0.0f, 1.0f, 0.0f, 1.0f});
    renderer->SetColorArg(0, 0, STAGEARG_CONSTANT);
    DrawQuad(0, 0, 16, 16, 0xFFFFFFFFu);
    ASSERT_TRUE(renderer->EndScene());
    const std::vector<uint32_t> pixels = ReadTarget(*renderer->GetMainRenderTarget());
    // Pixel x = 2 falls in texel column 0, which is opaque, and x = 12 in column 3, which is
    // transparent and leaves the black background.
    EXPECT_TRUE(NearColour(pixels[4 * kWidth + 2], 0xFF00FF00u, 1));
    EXPECT_TRUE(NearColour(pixels[4 * kWidth + 12], 0xFF000000u, 1));
}

// ---- Exact texel placement

TEST_F(CGlDrawTest, PointFilteredImageLandsTexelForTexelAtIntegerPositions)
{
    // Red rises by 28 per column (up to 224) and green by 40 per row (10 to 210). Neither
    // overflows its byte, so no two texels are equal and a flip or a shift by a single texel is
    // noticed.
    constexpr int w = 9;
    constexpr int h = 6;
    std::vector<uint32_t> texels(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            texels[y * w + x] = 0xFF000000u | (uint32_t(x * 28) << 16) | (uint32_t(y * 40 + 10) << 8) |
                                uint32_t((x * 7 + y * 13) & 0xFF);
    const std::shared_ptr<cTexture> image = MakeTexture(w, h, texels);
    renderer->SetMinFilter(0, FILTER_POINT);
    renderer->SetMagFilter(0, FILTER_POINT);
    renderer->SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
    // One place in the open, then the top left corner and the position flush with the bottom right
    // corner, where an error of half a pixel would lose a row or column.
    for (const auto& [left, top] : {std::pair{13, 7}, std::pair{0, 0}, std::pair{kWidth - w, kHeight - h}})
    {
        ASSERT_TRUE(renderer->BeginScene());
        renderer->Clear(true, false);
        renderer->SetTexture(0, image);
        DrawQuad(static_cast<float>(left), static_cast<float>(top), w, h, 0xFFFFFFFFu);
        ASSERT_TRUE(renderer->EndScene());
        const std::vector<uint32_t> pixels = ReadTarget(*renderer->GetMainRenderTarget());
        // The scan runs one pixel past the image on each side, so a smeared or enlarged edge fails
        // as well as a wrong texel.
        for (int y = -1; y <= h; ++y)
            for (int x = -1; x <= w; ++x)
            {
                const int px = left + x;
                const int py = top + y;
                // In the two corner positions part of that border lies off the target; reading it
                // would index a neighbouring row or run out of the vector.
                if (px < 0 || py < 0 || px >= kWidth || py >= kHeight)
                    continue;
                const bool inside = x >= 0 && y >= 0 && x < w && y < h;
                const uint32_t expected = inside ? texels[y * w + x] : 0xFF000000u;
                ASSERT_EQ(pixels[py * kWidth + px], expected) << "at " << px << "," << py;
            }
    }
}

// ---- Render textures

TEST_F(CGlDrawTest, RenderTextureReadsBackTopRowFirstAndOpaque)
{
    // Fills the target in two halves, checks the raw readback, then draws the target as a texture
    // to see that sampling agrees on which row is the top.
    const std::shared_ptr<cRenderTarget> target = renderer->CreateRenderTexture(16, 8, "rt");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetWidth(), 16);
    EXPECT_EQ(target->GetHeight(), 8);
    renderer->SetRenderTarget(target);
    ASSERT_TRUE(renderer->BeginScene());
    // Top half red, bottom half blue; the clear colours carry alpha 0, which a target without alpha drops.
    renderer->SetViewport(0, 0, 16, 4);
    renderer->SetClearColor({1.0f, 0.0f, 0.0f, 0.0f});
    renderer->Clear(true, false);
    // Clear is bounded by the viewport, so this second one starts at row 4 and must leave rows 0
    // to 3 red.
    renderer->SetViewport(0, 4, 16, 4);
    renderer->SetClearColor({0.0f, 0.0f, 1.0f, 0.0f});
    renderer->Clear(true, false);
    ASSERT_TRUE(renderer->EndScene());
    const std::vector<uint32_t> pixels = ReadTarget(*target);
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    // Index 3 * 16 + 15 is the last red pixel and 4 * 16 the first blue one, so a boundary off by
    // one row fails.
    EXPECT_EQ(pixels[3 * 16 + 15], 0xFFFF0000u);
    EXPECT_EQ(pixels[4 * 16], 0xFF0000FFu);
    EXPECT_EQ(pixels[7 * 16 + 15], 0xFF0000FFu);

    // Drawn as a texture it keeps its orientation and reads alpha 1.
    renderer->SetRenderTarget(nullptr);
    // The viewport was last set to a 16 x 4 band, so the pixel space is set up again for the main
    // target before a quad is placed in it.
    SetPixelSpace(kWidth, kHeight);
    renderer->SetMinFilter(0, FILTER_POINT);
    renderer->SetMagFilter(0, FILTER_POINT);
    renderer->SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(renderer->BeginScene());
    renderer->Clear(true, false);
    renderer->SetTexture(0, target->GetTexture());
    DrawQuad(0, 0, 16, 8, 0xFFFFFFFFu);
    ASSERT_TRUE(renderer->EndScene());
    const std::vector<uint32_t> screen = ReadTarget(*renderer->GetMainRenderTarget());
    // Rows 1 and 6 lie in different halves. OpenGL counts rows from the bottom, so a missing flip
    // would swap these two colours.
    EXPECT_EQ(screen[1 * kWidth + 3], 0xFFFF0000u);
    EXPECT_EQ(screen[6 * kWidth + 3], 0xFF0000FFu);
}

TEST_F(CGlDrawTest, DynamicTexturesAreMadeAsOnTheNullBackEnd)
{
    // The expectations live in a shared function that takes the renderer as an argument; changing
    // them there changes what this back end is held to. The same goes for the other shared checks
    // below.
    ExpectDynamicTexturesAsBothBackEnds(*renderer);
}

TEST_F(CGlDrawTest, RenderTexturesCountTheirBytesAsOnTheNullBackEnd)
{
    ExpectRenderTexturesCountedAsBothBackEnds(*renderer);
}

TEST_F(CGlDrawTest, ScenesBeginAndEndAsOnTheNullBackEnd)
{
    ExpectScenesAsBothBackEnds(*renderer);
}

TEST_F(CGlDrawTest, DamagedPngsAreTakenAndRefusedAsOnTheNullBackEnd)
{
    ExpectDamagedPngsAsBothBackEnds(*renderer);
}

TEST_F(CGlDrawTest, DamagedPngsReadInAPictureBatchGiveWhatTheyGiveReadAlone)
{
    // The argument true is the one difference from the call in the test above.
    ExpectDamagedPngsAsBothBackEnds(*renderer, true);
}

TEST_F(CGlDrawTest, TexturesThatDoNotLoadAreRefusedAndNamedAsOnTheNullBackEnd)
{
    ExpectLoadFailuresAsBothBackEnds(*renderer);
}

TEST_F(CGlDrawTest, RenderTexturesResizeByTheRuleOfBothBackEnds)
{
    const std::shared_ptr<cRenderTarget> target = renderer->CreateRenderTexture(64, 32, "");
    ASSERT_NE(target, nullptr);
    // The shared check has to leave the target at 64 x 32, as the size and the pixel count are
    // tested again after it.
    ExpectTheSharedResizeRule(*target);
    EXPECT_EQ(target->GetTexture()->GetWidth(), 64);
    EXPECT_EQ(ReadTarget(*target).size(), 64u * 32);
}

TEST_F(CGlDrawTest, RenderTextureOfAnExistingTextureNameIsRefused)
{
    // The first target is held through the second call, so the name is still taken when it is
    // asked for again. Refusal is reported as a null pointer.
    const std::shared_ptr<cRenderTarget> first = renderer->CreateRenderTexture(8, 8, "shared name");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(renderer->CreateRenderTexture(8, 8, "shared name"), nullptr);
}

TEST_F(CGlDrawTest, ReadPixelsRefusesABufferOneByteShort)
{
    const std::shared_ptr<cRenderTarget> target = renderer->CreateRenderTexture(4, 4, "");
    ASSERT_NE(target, nullptr);
    // 4 x 4 pixels of four bytes make 64 bytes: a size of 63 is refused and exactly 64 is enough.
    std::vector<uint8_t> buffer(4 * 4 * 4);
    EXPECT_FALSE(target->ReadPixels(buffer.data(), static_cast<uint32_t>(buffer.size() - 1)));
    EXPECT_TRUE(target->ReadPixels(buffer.data(), static_cast<uint32_t>(buffer.size())));
}

TEST_F(CGlDrawTest, LockedTexturePixelsReachTheDevice)
{
    const std::shared_ptr<cTexture> texture =
        MakeTexture(2, 2, {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u});
    int32_t pitch = 0;
    auto* bits = static_cast<uint32_t*>(texture->Lock(pitch));
    ASSERT_NE(bits, nullptr);
    // The pitch is in bytes: two texels of four bytes give 8, so bits[3] is the second texel of
    // the second row.
    EXPECT_EQ(pitch, 8);
    EXPECT_EQ(bits[3], 0xFF000000u);
    // A texture holds one lock at a time. The second Lock gives null and leaves the first pointer
    // usable, and an Unlock without a lock returns false.
    EXPECT_EQ(texture->Lock(pitch), nullptr);
    bits[0] = 0xFF00FF00u;
    bits[3] = 0xFFFF00FFu;
    EXPECT_TRUE(texture->Unlock());
    EXPECT_FALSE(texture->Unlock());

    renderer->SetMinFilter(0, FILTER_POINT);
    renderer->SetMagFilter(0, FILTER_POINT);
    // No clear is needed, because the quad covers both pixels that are read and its texels there
    // are opaque.
    ASSERT_TRUE(renderer->BeginScene());
    renderer->SetTexture(0, texture);
    DrawQuad(0, 0, 2, 2, 0xFFFFFFFFu);
    ASSERT_TRUE(renderer->EndScene());
    const std::vector<uint32_t> pixels = ReadTarget(*renderer->GetMainRenderTarget());
    EXPECT_EQ(pixels[0], 0xFF00FF00u);
    EXPECT_EQ(pixels[kWidth + 1], 0xFFFF00FFu);
}

TEST_F(CGlDrawTest, StageWithoutTextureActsAsWhite)
{
    renderer->SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(renderer->BeginScene());
    renderer->Clear(true, false);
    renderer->SetTexture(0, nullptr);
    DrawQuad(0, 0, 8, 8, 0xFF20A060u);
    ASSERT_TRUE(renderer->EndScene());
    // The pixel equals the vertex colour exactly, which holds only if the missing texture
    // multiplies by one.
    EXPECT_EQ(ReadTarget(*renderer->GetMainRenderTarget())[3 * kWidth + 3], 0xFF20A060u);
}

TEST_F(CGlDrawTest, LightingWithoutLightsGivesTheAmbientColour)
{
    renderer->SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
    renderer->EnableLightening(true);
    renderer->SetAmbientColor({0.0f, 0.5f, 1.0f, 1.0f});
    ASSERT_TRUE(renderer->BeginScene());
    renderer->Clear(true, false);
    // The vertices are red, so any red in the result would mean that the vertex colour got past
    // the lighting. Ambient 0.5 is 127.5 as a byte, hence the tolerance of one step.
    DrawQuad(0, 0, 8, 8, 0xFFFF0000u);
    ASSERT_TRUE(renderer->EndScene());
    EXPECT_TRUE(NearColour(ReadTarget(*renderer->GetMainRenderTarget())[3 * kWidth + 3], 0xFF007FFFu, 1));
}

// ---- The state cache reaches the device once

TEST_F(CGlDrawTest, ChangedStateIsSentOnceAtTheNextDraw)
{
    // This first draw sends whatever state is still pending, so that the recording afterwards
    // holds just the one change under test.
    ASSERT_TRUE(renderer->BeginScene());
    DrawQuad(0, 0, 4, 4, 0xFFFFFFFFu);
    cGLDevice9& device = renderer->GetDevice();
    renderer->SetSrcBlend(BLEND_ONE);
    // Set twice on purpose: the two calls must end in a single SetRenderState.
    renderer->SetSrcBlend(BLEND_ONE);
    device.SetCallRecording(true);
    // The setter has changed the cache alone; the device keeps the old factor until a draw.
    EXPECT_EQ(device.GetRenderState(RS_SRCBLEND), D3D9::D3DBLEND_SRCALPHA);
    renderer->Render(1);
    EXPECT_EQ(device.GetRenderState(RS_SRCBLEND), D3D9::D3DBLEND_ONE);
    EXPECT_EQ(device.GetCalls(), (std::vector<std::string>{"SetRenderState", "DrawPrimitive"}));
    // Switching the recording on again starts an empty list, so the second draw is judged by
    // itself: with nothing changed it sends no state.
    device.SetCallRecording(true);
    renderer->Render(1);
    EXPECT_EQ(device.GetCalls(), (std::vector<std::string>{"DrawPrimitive"}));
    device.SetCallRecording(false);
    ASSERT_TRUE(renderer->EndScene());
}

TEST_F(CGlDrawTest, DisabledStageKeepsItsOperationUntilEnabled)
{
    cGLDevice9& device = renderer->GetDevice();
    ASSERT_TRUE(renderer->BeginScene());
    // The operation is set while stage 1 is disabled. The renderer remembers it, but the device is
    // told DISABLE until the stage is enabled and something is drawn.
    renderer->SetColorOp(1, STAGEOP_ADD);
    DrawQuad(0, 0, 4, 4, 0xFFFFFFFFu);
    EXPECT_EQ(device.GetStageState(1, STAGE_COLOROP), D3D9::D3DTOP_DISABLE);
    renderer->EnableStage(1, true);
    renderer->Render(1);
    EXPECT_EQ(device.GetStageState(1, STAGE_COLOROP), D3D9::D3DTOP_ADD);
    // Operation 6 has no device counterpart: recorded, never sent.
    renderer->SetColorOp(1, 6);
    renderer->Render(1);
    // The two sides part here: the device stays at ADD while the renderer reports the 6 it was
    // given.
    EXPECT_EQ(device.GetStageState(1, STAGE_COLOROP), D3D9::D3DTOP_ADD);
    EXPECT_EQ(renderer->GetColorOp(1), 6);
    renderer->EnableStage(1, false);
    renderer->Render(1);
    ASSERT_TRUE(renderer->EndScene());
}

TEST_F(CGlDrawTest, HalfPixelOffsetTranslatesTheViewSent)
{
    renderer->SetHalfPixelOffset(false);
    renderer->SetViewTransform(matrix4::Identity());
    ASSERT_TRUE(renderer->BeginScene());
    // Drawn with the offset off, so the plain identity view is sent first and the translation read
    // below can come only from the switch.
    DrawQuad(0, 0, 4, 4, 0xFFFFFFFFu);
    renderer->SetHalfPixelOffset(true);
    // Read without another draw in between. Elements 12 to 14 hold the translation: half a pixel
    // left and up, no depth change, and element 0 shows that the scale is untouched.
    const matrix4& sent = renderer->GetDevice().GetTransform(D3D9::D3DTS_VIEW);
    EXPECT_EQ(sent.m[12], -0.5f);
    EXPECT_EQ(sent.m[13], -0.5f);
    EXPECT_EQ(sent.m[14], 0.0f);
    EXPECT_EQ(sent.m[0], 1.0f);
    ASSERT_TRUE(renderer->EndScene());
}

TEST_F(CGlDrawTest, LineDrawsNeedTheWholeRangeInTheBuffer)
{
    struct SCase
    {
        uint32_t vertices;
        bool drawn;
    };
    for (const SCase& test : {SCase{19, false}, SCase{20, true}})
    {
        const std::shared_ptr<cVertexBuffer> lines =
            renderer->CreateVertexBuffer(VERTEX_POSITION, test.vertices);
        ASSERT_NE(lines, nullptr);
        ASSERT_TRUE(renderer->BeginScene());
        renderer->SetVertexBuffer(lines);
        renderer->GetDevice().SetCallRecording(true);
        // Five lines starting at vertex 10, two vertices each, need 10 + 5 * 2 = 20 vertices. A
        // buffer of 19 must stop the draw before it reaches the device, and the scene still ends
        // normally.
        renderer->Render(2, 10, 5);
        const std::vector<std::string> calls = renderer->GetDevice().GetCalls();
        renderer->GetDevice().SetCallRecording(false);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "DrawPrimitive"), test.drawn ? 1 : 0)
            << test.vertices;
        ASSERT_TRUE(renderer->EndScene());
    }
}

TEST_F(CGlDrawTest, VertexDefinitionsAndIndexWidths)
{
    const auto definition = std::dynamic_pointer_cast<cD3D9VertexDef>(
        renderer->GetVertexDef(VERTEX_POSITION | VERTEX_DIFFUSE | VERTEX_TEXCOORDS1));
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->GetFVF(), D3D9::D3DFVF_XYZ | D3D9::D3DFVF_DIFFUSE | D3D9::D3DFVF_TEX1);
    // Three position floats take 12 bytes, the packed colour 4 and the two texture coordinates 8,
    // which gives offsets 12 and 16 and a stride of 24.
    EXPECT_EQ(definition->GetStride(), 24u);
    EXPECT_EQ(definition->GetComponentOffset(VERTEX_COMPONENT_DIFFUSE), 12u);
    EXPECT_EQ(definition->GetComponentOffset(VERTEX_COMPONENT_TEXCOORDS), 16u);

    const std::shared_ptr<cIndexBuffer> wide = renderer->CreateIndexBuffer(6, true);
    ASSERT_NE(wide, nullptr);
    // The buffer was created with 32-bit indices, so a 16-bit lock is refused instead of handing
    // out a pointer of the wrong width.
    EXPECT_EQ(wide->Lock16(0, 6), nullptr);
    EXPECT_NE(wide->Lock32(0, 6), nullptr);
    wide->Unlock();
    // Start 2 plus 5 indices reaches 7 in a buffer of 6. The earlier lock has been released, so
    // the range is the reason for the null.
    EXPECT_EQ(wide->Lock32(2, 5), nullptr);
}

TEST_F(CGlDrawTest, IndexedDrawUsesTheIndexBuffer)
{
    const SQuadVertex corners[4] = {{0, 0, 0.0f, 0xFF00FF00u, 0, 0},
                                    {8, 0, 0.0f, 0xFF00FF00u, 1, 0},
                                    {0, 8, 0.0f, 0xFF00FF00u, 0, 1},
                                    {8, 8, 0.0f, 0xFF00FF00u, 1, 1}};
    ASSERT_TRUE(quad->Write(0, 4, corners));
    const std::shared_ptr<cIndexBuffer> indices = renderer->CreateIndexBuffer(6, false);
    // Two triangles that share the diagonal from the top right to the bottom left corner and wind
    // the same way, so culling would treat them alike.
    const uint16_t list[6] = {0, 1, 2, 1, 3, 2};
    ASSERT_TRUE(indices->Write16(0, 6, list));
    renderer->SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(renderer->BeginScene());
    renderer->Clear(true, false);
    renderer->SetVertexBuffer(quad);
    renderer->SetIndexBuffer(indices);
    renderer->RenderIndexed(1, 0, 4);
    ASSERT_TRUE(renderer->EndScene());
    const std::vector<uint32_t> pixels = ReadTarget(*renderer->GetMainRenderTarget());
    // Pixel (7, 7) lies beyond the diagonal, in the second triangle, so it is green only if the
    // last three indices are used too. Pixel (9, 7) is just outside the quad.
    EXPECT_EQ(pixels[7 * kWidth + 7], 0xFF00FF00u);
    EXPECT_EQ(pixels[7 * kWidth + 9], 0xFF000000u);
}

// ---- Device loss through the status hook

class CScriptedDeviceStatus : public ID3D9DeviceStatus
{
public:
    // Hands out the scripted answers front first, one per query. An empty script means a healthy
    // device, so a test lists just the bad answers it needs.
    D3D9::HRESULT TestCooperativeLevel() override
    {
        ++tests;
        if (answers.empty())
            return D3D9::D3D_OK;
        const D3D9::HRESULT answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Counts the attempt and leaves the script alone: after a reset that succeeds, the next query
    // still gets the next answer in the queue.
    D3D9::HRESULT Reset() override
    {
        ++resets;
        return resetSucceeds ? D3D9::D3D_OK : D3D9::E_FAIL;
    }
    uint32_t GetAdapterCount() override { return adapterCount; }
    std::string GetAdapterName(uint32_t) override { return adapterName; }
    // The adapter test expects this value in the log as 0x00000001.
    uintptr_t GetAdapterMonitor(uint32_t) override { return 1; }

    std::deque<D3D9::HRESULT> answers;
    bool resetSucceeds = true;
    int tests = 0;
    int resets = 0;
    // Setting this to 0 plays a machine whose last display adapter has gone.
    uint32_t adapterCount = 1;
    std::string adapterName = "display";
};

class CRecordingCallback : public IRendererCallback
{
public:
    void OnRendererEvent(int32_t event) override { events.push_back(event); }
    std::vector<int32_t> events;
};

// Puts the scripted status and a recording callback on a working renderer, so that loss and reset
// can be played without a real device failing.
class CGlDeviceLossTest : public CGlFixture
{
protected:
    void SetUp() override
    {
        std::string reason;
        // GTEST_SKIP returns from this function, so on a machine without OpenGL the code below
        // never touches a renderer.
        if (!IsGlAvailable(reason))
            GTEST_SKIP() << reason;
        status = std::make_shared<CScriptedDeviceStatus>();
        // The base SetUp makes the renderer before the hook is installed, so the script has to
        // start with the name the default status reports; a different one counts as a changed
        // adapter.
        status->adapterName = CDefaultDeviceStatus().GetAdapterName(0);
        CGlFixture::SetUp();
        renderer->SetDeviceStatusHook(status);
        callback = std::make_shared<CRecordingCallback>();
        renderer->SetRendererCallback(0, callback);
    }

    // Clears a 4 x 4 render texture to one colour, then loses and resets the device (its backup is copied
    // at the loss).
    void ClearThenLoseTheDevice(const std::shared_ptr<cRenderTarget>& target, const color& clear)
    {
        renderer->SetRenderTarget(target);
        renderer->SetViewport(0, 0, 4, 4);
        renderer->SetClearColor(clear);
        ASSERT_TRUE(renderer->BeginScene());
        renderer->Clear(true, false);
        ASSERT_TRUE(renderer->EndScene());
        // The main target is selected again before the loss, so the render texture is not the
        // active target when its device data is freed.
        renderer->SetRenderTarget(nullptr);

        // The first BeginScene takes DEVICELOST and skips its frame. The second takes
        // DEVICENOTRESET, resets, finds the script empty and opens a scene, which is why there is
        // one EndScene for two calls.
        status->answers = {D3D9::D3DERR_DEVICELOST, D3D9::D3DERR_DEVICENOTRESET};
        EXPECT_TRUE(renderer->BeginScene());
        EXPECT_TRUE(renderer->BeginScene());
        EXPECT_TRUE(renderer->EndScene());
    }

    std::shared_ptr<CScriptedDeviceStatus> status;
    std::shared_ptr<CRecordingCallback> callback;
    // A member, so it exists before SetUp makes the renderer.
    CLogRecorder log;
};

TEST_F(CGlDeviceLossTest, LostDeviceSkipsTheFrameThenResetsAndRecreatesTargets)
{
    const std::shared_ptr<cRenderTarget> target = renderer->CreateRenderTexture(8, 8, "lost");
    const std::shared_ptr<cTexture> loaded = MakeTexture(1, 1, {0xFF123456u});
    ASSERT_NE(target, nullptr);

    status->answers = {D3D9::D3DERR_DEVICELOST};
    // A skipped frame is not an error: BeginScene returns true although no scene is open, and the
    // EndScene that follows fails. Callers have to ask IsInScene or IsDeviceReady to tell the
    // difference.
    EXPECT_TRUE(renderer->BeginScene());
    EXPECT_FALSE(renderer->IsDeviceReady());
    EXPECT_FALSE(renderer->IsInScene());
    EXPECT_FALSE(renderer->EndScene());
    EXPECT_TRUE(log.Has("Renderer: Device is lost"));
    EXPECT_TRUE(log.Has("Renderer: FreeD3DData"));
    // The render texture lost its device data; the texture made from pixels survives.
    EXPECT_FALSE(static_cast<cD3D9RenderTexture&>(*target).HasColorSurface());
    EXPECT_TRUE(static_cast<cD3D9Texture&>(*loaded).HasDeviceData());

    // Cleared so that the messages found next can come only from the reset.
    log.Clear();
    status->answers = {D3D9::D3DERR_DEVICENOTRESET};
    EXPECT_TRUE(renderer->BeginScene());
    EXPECT_EQ(status->resets, 1);
    EXPECT_TRUE(log.Has("Renderer: Performing device reset ..."));
    EXPECT_TRUE(log.Has("Renderer: Recreating resources ..."));
    // Exactly one event, with value 1, is sent over the loss and the reset together.
    EXPECT_EQ(callback->events, std::vector<int32_t>{1});
    EXPECT_TRUE(static_cast<cD3D9RenderTexture&>(*target).HasColorSurface());
    EXPECT_TRUE(renderer->EndScene());
}

TEST_F(CGlDeviceLossTest, FailingResetsStopAfterFivePerCallAndRetryNextCall)
{
    status->resetSucceeds = false;
    // Ten answers feed two calls: each BeginScene gives up after five failed resets, and the
    // second empties the script.
    status->answers.assign(10, D3D9::D3DERR_DEVICENOTRESET);
    EXPECT_FALSE(renderer->BeginScene());
    EXPECT_EQ(status->resets, 5);
    EXPECT_TRUE(renderer->IsReloadPending());
    EXPECT_EQ(log.Count("Renderer: Device reset failed"), 5u);
    EXPECT_FALSE(renderer->BeginScene());
    EXPECT_EQ(status->resets, 10);

    // The next good answer re-creates what the failed resets freed and opens the scene.
    EXPECT_TRUE(renderer->BeginScene());
    EXPECT_FALSE(renderer->IsReloadPending());
    EXPECT_TRUE(renderer->EndScene());
}

TEST_F(CGlDeviceLossTest, FifthSuccessfulResetStillSkipsThatCall)
{
    // Each reset succeeds, but the next query asks for another one. The limit of five ends the
    // call with false even though the last reset worked; the following call finds the script empty
    // and goes on.
    status->answers.assign(5, D3D9::D3DERR_DEVICENOTRESET);
    EXPECT_FALSE(renderer->BeginScene());
    EXPECT_EQ(status->resets, 5);
    EXPECT_TRUE(renderer->BeginScene());
    EXPECT_TRUE(renderer->EndScene());
}

TEST_F(CGlDeviceLossTest, ChangedAdapterIsLoggedAndStopsFurtherTests)
{
    status->adapterName = "another display";
    // The adapter is compared when the device is lost, so one such answer is enough to notice the
    // new name. That call still returns true, like any skipped frame.
    status->answers = {D3D9::D3DERR_DEVICELOST};
    EXPECT_TRUE(renderer->BeginScene());
    EXPECT_EQ(renderer->GetAdapterState(), 1);
    EXPECT_TRUE(renderer->IsAdapterInvalid());
    EXPECT_TRUE(log.Has("Renderer: Video adapter isn't valid anymore !"));
    EXPECT_TRUE(log.Has("Renderer:     Cur Adapters count 1"));
    EXPECT_TRUE(log.Has("Renderer:     Cur Adapter : 0 - another display ( 0x00000001 )"));
    // Once the adapter is invalid, BeginScene fails without asking the device again, so the query
    // count must not move and no reset is tried.
    const int tests = status->tests;
    EXPECT_FALSE(renderer->BeginScene());
    EXPECT_EQ(status->tests, tests);
    EXPECT_EQ(status->resets, 0);
}

TEST_F(CGlDeviceLossTest, VanishedAdapterReportsNoAdapter)
{
    status->adapterCount = 0;
    status->answers = {D3D9::D3DERR_DEVICELOST};
    EXPECT_TRUE(renderer->BeginScene());
    // State 2 stands for no adapter at all, as opposed to 1 for a changed one.
    EXPECT_EQ(renderer->GetAdapterState(), 2);
    EXPECT_TRUE(log.Has("Renderer: There is no available video adapters"));
}

TEST_F(CGlDeviceLossTest, BackupKeepsRenderTextureContentThroughAReset)
{
    const std::shared_ptr<cRenderTarget> target = renderer->CreateRenderTexture(4, 4, "kept");
    auto& renderTexture = static_cast<cD3D9RenderTexture&>(*target);
    // The backup has to be enabled before the loss, because the content is copied at that moment.
    ASSERT_TRUE(renderTexture.SetBackupEnabled(true));
    ClearThenLoseTheDevice(target, {0.0f, 1.0f, 0.0f, 0.0f});

    const std::shared_ptr<cTexture> handedOut = target->GetTexture();
    ASSERT_NE(handedOut, nullptr);
    // After the reset GetTexture hands out the backup and not the newly created target texture,
    // whose content was not carried over.
    EXPECT_NE(handedOut.get(), renderTexture.GetTargetTexture().get());
    int32_t pitch = 0;
    const auto* bits = static_cast<const uint32_t*>(handedOut->Lock(pitch));
    ASSERT_NE(bits, nullptr);
    // Index 5 is the second texel of the second row. The clear had alpha 0, yet the texel reads
    // opaque.
    EXPECT_EQ(bits[5], 0xFF00FF00u);
    handedOut->Unlock();
}

TEST_F(CGlDeviceLossTest, BackupLockedBeforeASecondResetHandsOutTheSecondContent)
{
    const std::shared_ptr<cRenderTarget> target = renderer->CreateRenderTexture(4, 4, "kept twice");
    auto& renderTexture = static_cast<cD3D9RenderTexture&>(*target);
    ASSERT_TRUE(renderTexture.SetBackupEnabled(true));
    // Returns 0 if there is no texture or the lock fails. Neither expected colour is 0, so such a
    // failure shows up as a mismatch and not as a null access.
    const auto lockedTexel = [&]
    {
        const std::shared_ptr<cTexture> handedOut = target->GetTexture();
        int32_t pitch = 0;
        const auto* bits = handedOut ? static_cast<const uint32_t*>(handedOut->Lock(pitch)) : nullptr;
        const uint32_t texel = bits ? bits[5] : 0u;
        // Without this Unlock the lock would still be held when the second loss copies new
        // content.
        if (bits)
            handedOut->Unlock();
        return texel;
    };
    ClearThenLoseTheDevice(target, {0.0f, 1.0f, 0.0f, 0.0f});
    EXPECT_EQ(lockedTexel(), 0xFF00FF00u);
    // A different colour the second time, so a pixel copy kept from the first lock would show as
    // green.
    ClearThenLoseTheDevice(target, {1.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(lockedTexel(), 0xFFFF0000u) << "the copy made at the second loss, not the first lock's";
}

// A locked texture hands out what level 0 holds now, whether the last Unlock, an upload of new pixels or
// a copy on the device's side put it there (the copy from the last Unlock is kept between locks).
TEST_F(CGlDrawTest, EachLockHandsOutWhatTheTextureHoldsNow)
{
    const std::shared_ptr<cTexture> texture =
        MakeTexture(2, 2, {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u});
    int32_t pitch = 0;
    auto* bits = static_cast<uint32_t*>(texture->Lock(pitch));
    ASSERT_NE(bits, nullptr);
    bits[0] = 0xFF00FF00u;
    ASSERT_TRUE(texture->Unlock());

    bits = static_cast<uint32_t*>(texture->Lock(pitch));
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits[0], 0xFF00FF00u) << "the last unlock's texel";
    EXPECT_EQ(bits[1], 0xFF000000u);
    // Together with the green texel this leaves non-blue pixels in the kept copy, so if the lock
    // after the upload reused it, the comparison would fail.
    bits[1] = 0xFFFF0000u;
    ASSERT_TRUE(texture->Unlock());

    const std::vector<uint32_t> blue(4, 0xFF0000FFu);
    // The upload replaces the pixels without going through Lock, so the copy kept from the last
    // Unlock is out of date from here on.
    ASSERT_TRUE(static_cast<cD3D9Texture&>(*texture).UpdateData(blue.data(), 2, 2));
    bits = static_cast<uint32_t*>(texture->Lock(pitch));
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(bits, bits + 4), blue) << "the uploaded pixels, not the last lock's";
    ASSERT_TRUE(texture->Unlock());
}

TEST_F(CGlDrawTest, EndSceneWithoutBeginSceneFails)
{
    // Scenes pair strictly: EndScene fails before the first BeginScene and again once the scene is
    // closed.
    EXPECT_FALSE(renderer->EndScene());
    ASSERT_TRUE(renderer->BeginScene());
    EXPECT_TRUE(renderer->EndScene());
    EXPECT_FALSE(renderer->EndScene());
}

TEST_F(CGlDrawTest, FactoryMakesTheHardwareBackEndForTheDirect3DTypes)
{
    for (int32_t type : {0, 6, 7})
        EXPECT_EQ(IRenderer::Create(type)->GetRendererType(), LOWLEVEL_RENDERER_DIRECT3D9) << type;
    EXPECT_EQ(IRenderer::Create(-1)->GetRendererType(), LOWLEVEL_RENDERER_NULL);
}

TEST_F(CGlDrawTest, ReportsTheDirect3D9TypeAndBecomesCurrent)
{
    EXPECT_EQ(renderer->GetRendererType(), LOWLEVEL_RENDERER_DIRECT3D9);
    EXPECT_EQ(cRendererCommon::GetCurrent(), renderer.get());
    EXPECT_EQ(renderer->GetMainRenderTarget()->GetWidth(), kWidth);
}

// ---- Presenting

TEST_F(CGlDrawTest, HiddenWindowTakesTheFullScreenSizeSoFramesArePresentedUnscaled)
{
    // SDL leaves a hidden window at its size when it is made full screen, and ignores sizes given to it once
    // it is marked so; the back buffer's pixels would then be scaled into it at every present.
    const auto expectUnscaledPresents = [this](int32_t wantedWidth, int32_t wantedHeight)
    {
        ASSERT_TRUE(renderer->IsFullScreen());
        const std::shared_ptr<cRenderTarget> main = renderer->GetMainRenderTarget();
        ASSERT_EQ(main->GetWidth(), wantedWidth);
        ASSERT_EQ(main->GetHeight(), wantedHeight);
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(window, &width, &height);
        EXPECT_EQ(width, wantedWidth);
        EXPECT_EQ(height, wantedHeight);

        cGLDevice9& device = renderer->GetDevice();
        // Each of the three runs expects exactly one present, so switching the counting on has to
        // start from zero.
        device.SetCounting(true);
        // The main target is selected explicitly; ending its scene is what presents the frame.
        renderer->SetRenderTarget(main);
        ASSERT_TRUE(renderer->BeginScene());
        renderer->SetClearColor({0.0f, 0.0f, 1.0f, 1.0f});
        renderer->Clear(true, false);
        ASSERT_TRUE(renderer->EndScene());
        EXPECT_EQ(device.GetCounts().presents, 1u);
        // Widened before multiplying, to match the 64-bit counter. At 96 x 80 the count is 7680
        // pixels; a present scaled to another window size would give a different one.
        EXPECT_EQ(device.GetCounts().presentedPixels, static_cast<uint64_t>(wantedWidth) * wantedHeight);
        device.SetCounting(false);
    };
    renderer->SetFullScreen(true, 96, 80);
    expectUnscaledPresents(96, 80);
    // A new size while full screen.
    ASSERT_TRUE(renderer->ResizeBackBuffer(80, 40));
    expectUnscaledPresents(80, 40);
    // Back in a window, and full screen again at another size.
    renderer->SetFullScreen(false, kWidth, kHeight);
    EXPECT_FALSE(renderer->IsFullScreen());
    EXPECT_EQ(renderer->GetMainRenderTarget()->GetWidth(), kWidth);
    renderer->SetFullScreen(true, 112, 64);
    expectUnscaledPresents(112, 64);
}

// ---- Display modes

TEST(GlDisplayModes, SortsByRefreshThenSizeAndPicksTheLargestFitting60HzMode)
{
    // The order is higher refresh rate first, then smaller width: the two 75 Hz modes (640, 1024)
    // come before the two 60 Hz ones (800, 1280), whatever order they are inserted in.
    std::vector<cD3D9BaseRenderer::SModeEntry> modes;
    for (const cD3D9BaseRenderer::SModeEntry& mode :
         {cD3D9BaseRenderer::SModeEntry{800, 600, 60}, cD3D9BaseRenderer::SModeEntry{1280, 1024, 60},
          cD3D9BaseRenderer::SModeEntry{1024, 768, 75}, cD3D9BaseRenderer::SModeEntry{640, 480, 75}})
        cD3D9BaseRenderer::InsertDisplayMode(modes, mode);
    ASSERT_EQ(modes.size(), 4u);
    EXPECT_EQ(modes[0].width, 640);
    EXPECT_EQ(modes[1].width, 1024);
    EXPECT_EQ(modes[2].width, 800);
    EXPECT_EQ(modes[3].width, 1280);

    // Width and height go in as the wanted size and come back as the chosen one. The exact 1024 x
    // 768 mode runs at 75 Hz and is passed over, 1280 x 1024 is too large, and 800 x 600 remains.
    uint32_t width = 1024;
    uint32_t height = 768;
    cD3D9BaseRenderer::ChooseFullScreenSize(modes, width, height);
    EXPECT_EQ(width, 800u);
    EXPECT_EQ(height, 600u);
    // No 60 Hz mode fits into 320 x 200, so the wanted size is left as it was.
    width = 320;
    height = 200;
    cD3D9BaseRenderer::ChooseFullScreenSize(modes, width, height);
    EXPECT_EQ(width, 320u);
    EXPECT_EQ(height, 200u);
}

TEST(GlColours, PackTruncatedChannelsAsARGB)
{
    // 0.5 * 255 is 127.5 and gives 0x7F; rounding would give 0x80. The blend tests rely on this
    // when they derive their alpha from the packed byte.
    EXPECT_EQ(cD3D9BaseRenderer::ToARGB({1.0f, 0.5f, 0.0f, 1.0f}), 0xFFFF7F00u);
}
} // namespace
} // namespace Tovra::Test
