// The hardware back end's shader programs by stage state and its draw batching, on Mesa's rasteriser.

#include <algorithm>
#include <iterator>

#include "tests/gl/GlTestSupport.h"
#include "tests/renderer/MixedSceneSupport.h"

namespace Tovra::Test
{
namespace
{
using CGlBatchTest = CGlFixture;

// Stage set-ups the engine uses, two of which differ only in what is not compiled in (the constant colour).
struct SStageCase
{
    const char* name;
    // Captureless lambdas convert to this plain function pointer. It runs on top of ResetStages,
    // so a case states only what it changes from that common state.
    void (*apply)(IRenderer& renderer);
};

// Puts the shared set-up back before each case, so that what a case switched on does not leak into
// the next. Stage 1's colour operation and the alpha reference value are not restored. From the
// second pass on they are left over from earlier cases while their stage or test is off, and must
// not lead to another program.
void ResetStages(IRenderer& renderer)
{
    renderer.EnableStage(0, true);
    renderer.EnableStage(1, false);
    renderer.SetColorOp(0, STAGEOP_MODULATE);
    renderer.SetAlphaOp(0, STAGEOP_MODULATE);
    renderer.SetColorArg(0, 0, STAGEARG_TEXTURE);
    renderer.SetColorArg(0, 1, STAGEARG_CURRENT);
    renderer.SetStageConstColor(0, {1, 1, 1, 1});
    renderer.EnableAlphaTest(false);
    renderer.SetAlphaCmpFunc(CMP_ALWAYS);
}

// The first entry is the reset state itself. A new entry must differ from the others in compiled
// state, or the count of distinct programs in the test below no longer holds.
const SStageCase kStageCases[] = {
    {"texture times diffuse", [](IRenderer&) {}},
    {"constant colour fill", [](IRenderer& r) { r.SetColorArg(0, 0, STAGEARG_CONSTANT); }},
    {"other constant colour",
     [](IRenderer& r)
     {
         r.SetColorArg(0, 0, STAGEARG_CONSTANT);
         r.SetStageConstColor(0, {0.2f, 0.4f, 0.6f, 1.0f});
     }},
    {"alpha test",
     [](IRenderer& r)
     {
         r.EnableAlphaTest(true);
         r.SetAlphaCmpFunc(CMP_GREATER);
         r.SetAlphaRefVal(0.5f);
     }},
    {"second stage adds",
     [](IRenderer& r)
     {
         r.EnableStage(1, true);
         r.SetColorOp(1, STAGEOP_ADD);
     }},
    {"select first argument", [](IRenderer& r) { r.SetColorOp(0, STAGEOP_SELECT_ARG1); }},
};

TEST_F(CGlBatchTest, EachDistinctStageStateCompilesOnce)
{
    const std::shared_ptr<cTexture> white = MakeTexture(1, 1, {0xFFFFFFFFu});
    cGLDevice9& device = renderer->GetDevice();
    ASSERT_TRUE(renderer->BeginScene());
    renderer->SetTexture(0, white);
    renderer->SetTexture(1, white);
    // Taken inside the scene, after the textures are set, so that compiles from creation are not
    // charged to the cases.
    const uint32_t before = device.GetProgramCompileCount();
    // The constant colour is a uniform: its two cases share one program.
    const uint32_t distinct = static_cast<uint32_t>(std::size(kStageCases)) - 1;
    // The first pass meets the states for the first time and the two others repeat them, so the
    // upper bound must hold through all three: six cases may cost at most five programs. The lower
    // bound waits until EndScene, when draws held back in a batch have been made as well.
    for (int pass = 0; pass < 3; ++pass)
        for (const SStageCase& c : kStageCases)
        {
            ResetStages(*renderer);
            c.apply(*renderer);
            DrawQuad(0, 0, 8, 8, 0xFFFFFFFFu);
            EXPECT_LE(device.GetProgramCompileCount() - before, distinct) << c.name << ", pass " << pass;
        }
    ASSERT_TRUE(renderer->EndScene());
    // The fixture's first draw state may have been compiled already, at creation.
    EXPECT_GE(device.GetProgramCompileCount() - before, distinct - 1);
    // Compares the device's whole life, not only this test: a program compiled twice for one
    // state, or dropped after compiling, would leave fewer programs than compiles.
    EXPECT_EQ(device.GetProgramCount(), device.GetProgramCompileCount());

    // Same states again on a new frame: nothing compiles.
    const uint32_t settled = device.GetProgramCompileCount();
    ASSERT_TRUE(renderer->BeginScene());
    for (const SStageCase& c : kStageCases)
    {
        ResetStages(*renderer);
        c.apply(*renderer);
        DrawQuad(0, 0, 8, 8, 0xFFFFFFFFu);
    }
    ASSERT_TRUE(renderer->EndScene());
    EXPECT_EQ(device.GetProgramCompileCount(), settled);
}

// Forty small quads lie in a grid of 8 columns and 5 rows, 6 pixels apart and 5 wide, so they
// never overlap. What splits them into draw calls is the state change alone, or batching being
// off.
TEST_F(CGlBatchTest, DrawsUnderOneStateBecomeOneDrawCall)
{
    const std::shared_ptr<cTexture> white = MakeTexture(1, 1, {0xFFFFFFFFu});
    const std::shared_ptr<cTexture> grey = MakeTexture(1, 1, {0xFF808080u});
    cGLDevice9& device = renderer->GetDevice();
    const struct
    {
        const char* name;
        bool batching;
        // Quads 0 to 19 are drawn white and 20 to 39 grey. One change of texture therefore gives
        // two runs of equal state and two draw calls.
        bool changeTextureHalfway;
        uint64_t drawCalls;
    } cases[] = {
        {"one state", true, false, 1},
        {"texture changes once", true, true, 2},
        {"batching off", false, false, 40},
    };
    for (const auto& c : cases)
    {
        renderer->SetDrawBatching(c.batching);
        // No clear is asked for between the cases. The colour expected of the last quad goes
        // white, grey, white, so a pixel left from the previous case cannot pass for this one's.
        ASSERT_TRUE(renderer->BeginScene());
        renderer->SetTexture(0, white);
        const uint64_t before = device.GetDrawCallCount();
        for (int quad = 0; quad < 40; ++quad)
        {
            if (c.changeTextureHalfway && quad == 20)
                renderer->SetTexture(0, grey);
            // Quad 39 falls in column 39 % 8 = 7 and row 39 / 8 = 4, so its corner is at (42, 24).
            // The pixel read below, (44, 26), is inside it.
            DrawQuad(static_cast<float>(quad % 8) * 6, static_cast<float>(quad / 8) * 6, 5, 5, 0xFFFFFFFFu);
        }
        // The calls are counted after this, since the last batch may be held back until the scene
        // ends.
        ASSERT_TRUE(renderer->EndScene());
        EXPECT_EQ(device.GetDrawCallCount() - before, c.drawCalls) << c.name;
        const std::vector<uint32_t> pixels = ReadTarget(*renderer->GetMainRenderTarget());
        // The last quad drawn is there: the batch reached the target before the scene ended.
        EXPECT_EQ(pixels[(4 * 6 + 2) * kWidth + 7 * 6 + 2], c.changeTextureHalfway ? 0xFF808080u : 0xFFFFFFFFu)
            << c.name;
    }
}

// The quads cover columns 0 to 7 and 8 to 15 and are read at columns 4 and 12. If the batch were
// drawn only at the end, both would be blue; if the refill were missed, both would be red.
TEST_F(CGlBatchTest, TextureFilledAfterADrawIsSeenOnlyByLaterDraws)
{
    // A texture's pixels change between two draws of one batch: the first draw must keep the old pixels.
    const std::shared_ptr<cTexture> texture = MakeTexture(1, 1, {0xFFFF0000u});
    ASSERT_TRUE(renderer->BeginScene());
    renderer->SetTexture(0, texture);
    DrawQuad(0, 0, 8, 8, 0xFFFFFFFFu);
    int32_t pitch = 0;
    // The texture stays bound and the first quad may still be waiting in the batch here. It has to
    // be drawn with the red texel before the blue one takes its place.
    auto* pixels = static_cast<uint32_t*>(texture->Lock(pitch));
    ASSERT_NE(pixels, nullptr);
    pixels[0] = 0xFF0000FFu;
    ASSERT_TRUE(texture->Unlock());
    DrawQuad(8, 0, 8, 8, 0xFFFFFFFFu);
    ASSERT_TRUE(renderer->EndScene());
    const std::vector<uint32_t> read = ReadTarget(*renderer->GetMainRenderTarget());
    EXPECT_EQ(read[4 * kWidth + 4], 0xFFFF0000u);
    EXPECT_EQ(read[4 * kWidth + 12], 0xFF0000FFu);
}

TEST_F(CGlBatchTest, MixedSceneBatchedAndUnbatchedGiveTheSamePicture)
{
    CMixedScene scene;
    ASSERT_TRUE(scene.Create(*renderer));
    cGLDevice9& device = renderer->GetDevice();
    // Draws the scene once in the given mode and returns the picture. The count is read after
    // EndScene, so that it includes the last batch, and `forced` receives what the scene reports
    // as the number of batches its own state changes force.
    const auto draw = [&](bool batching, uint64_t& drawCalls, int32_t& forced)
    {
        renderer->SetDrawBatching(batching);
        EXPECT_TRUE(renderer->BeginScene());
        const uint64_t before = device.GetDrawCallCount();
        forced = scene.Draw(*renderer, kWidth, kHeight);
        EXPECT_TRUE(renderer->EndScene());
        drawCalls = device.GetDrawCallCount() - before;
        return ReadTarget(*renderer->GetMainRenderTarget());
    };
    uint64_t batchedCalls = 0;
    uint64_t unbatchedCalls = 0;
    int32_t forced = 0;
    const std::vector<uint32_t> batched = draw(true, batchedCalls, forced);
    // Both runs write to the same `forced`, so the batched count is compared below with the value
    // of this second run. The scene must report the same number whether batching is on or off.
    const std::vector<uint32_t> unbatched = draw(false, unbatchedCalls, forced);
    EXPECT_EQ(unbatchedCalls, static_cast<uint64_t>(CMixedScene::kSprites + 4));
    EXPECT_EQ(batchedCalls, static_cast<uint64_t>(forced));
    ASSERT_EQ(batched.size(), unbatched.size());
    size_t differing = 0;
    for (size_t index = 0; index < batched.size(); ++index)
        differing += batched[index] != unbatched[index] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
    // The scene really drew: most pixels are not the clear colour.
    size_t cleared = 0;
    // The mask drops the alpha byte, so only red, green and blue decide whether a pixel still
    // shows the clear colour.
    for (const uint32_t pixel : batched)
        cleared += (pixel & 0xFFFFFFu) == 0x1A334Cu ? 1 : 0;
    EXPECT_LT(cleared, batched.size() / 2);
    // The null back end counts the same scene into the same number of batches (DrawBatchTest).
}

// ---- Pixel work left out: blends that give the fragment's own colour, clears a draw covers

// A background with a different colour in every pixel, so that any blend that should have happened shows.
std::vector<uint32_t> GradientTexels(int32_t width, int32_t height)
{
    // Red and green grow with the column and the row, blue stays at 64. Pixel (10, 4) gives red 40
    // and green 20, that is 0xFF281440. The channels are joined without a mask, so x must stay
    // below 64 and y below 52, or a value spills into the next channel.
    std::vector<uint32_t> texels(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            texels[static_cast<size_t>(y) * width + x] =
                0xFF000000u | static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 5) << 8 | 0x40u;
    return texels;
}

size_t CountDiffering(const std::vector<uint32_t>& first, const std::vector<uint32_t>& second)
{
    // Pictures of different sizes must never count as equal. Their sizes are added up front, so an
    // empty capture against 12 pixels gives 12 although the loop below compares nothing.
    size_t differing = first.size() != second.size() ? first.size() + second.size() : 0;
    for (size_t index = 0; index < std::min(first.size(), second.size()); ++index)
        differing += first[index] != second[index] ? 1 : 0;
    return differing;
}

// Runs the same draws with the device's shortcuts off and then on. The two pictures must be equal,
// while the work counts show whether the shortcut was really taken; either check alone would miss
// half of the failures.
class CGlPixelShortcutTest : public CGlFixture
{
protected:
    // Draws with the shortcuts off, then on: returns both pictures and the counts of the second.
    template <typename Draw>
    void DrawBothWays(Draw draw, std::vector<uint32_t>& asked, std::vector<uint32_t>& shortened,
                      SGLWorkCounts& counts, cRenderTarget* readFrom = nullptr)
    {
        cGLDevice9& device = renderer->GetDevice();
        // The order matters: `counts` is overwritten by each run, so the caller is left with those
        // of the run that had the shortcuts on.
        for (const bool shortcuts : {false, true})
        {
            device.SetPixelShortcuts(shortcuts);
            // The target starts as the last case left it: make both runs start from the same pixels.
            ASSERT_TRUE(renderer->BeginScene());
            renderer->SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
            // This clear only prepares the target, so it must really be carried out in both runs.
            // With the shortcuts on it could be left out in favour of the case's first covering
            // draw.
            device.SetPixelShortcuts(false);
            renderer->Clear(true, false);
            device.SetPixelShortcuts(shortcuts);
            // Counting begins after the preparing clear, so the counts hold the case's own work
            // only. The exact numbers the tests expect need both runs to start from zero.
            device.SetCounting(true);
            draw();
            ASSERT_TRUE(renderer->EndScene());
            (shortcuts ? shortened : asked) =
                ReadTarget(readFrom ? *readFrom : *renderer->GetMainRenderTarget());
            // Read only after the scene has ended and the target has been read back, so that work
            // held back until then is counted too.
            counts = device.GetCounts();
            device.SetCounting(false);
        }
    }

    // The gradient over the whole target, drawn with the blend given: what the case's draws land on.
    void DrawBackground(const std::shared_ptr<cTexture>& background, int32_t source, int32_t destination)
    {
        // Blending is switched on even for the factors one and zero, which give the source colour
        // unchanged. The blend state and the texture stay set afterwards, and callers build on
        // that.
        renderer->EnableAlphaBlend(true);
        renderer->SetSrcBlend(source);
        renderer->SetDstBlend(destination);
        renderer->SetTexture(0, background);
        DrawQuad(0, 0, kWidth, kHeight, 0xFFFFFFFFu);
    }
};

TEST_F(CGlPixelShortcutTest, BlendThatCannotChangeThePictureIsLeftOutWithTheSamePixels)
{
    const std::shared_ptr<cTexture> background = MakeTexture(kWidth, kHeight, GradientTexels(kWidth, kHeight));
    const std::shared_ptr<cTexture> opaque = MakeTexture(4, 4, std::vector<uint32_t>(16, 0xFF20C080u));
    std::vector<uint32_t> holed(16, 0xFF20C080u);
    // Texel 5 is column 1 of row 1. Its alpha of 128 makes this single texel enough to deny the
    // whole texture its opacity.
    holed[5] = 0x8020C080u;
    const std::shared_ptr<cTexture> withHole = MakeTexture(4, 4, holed);
    const struct
    {
        const char* name;
        int32_t source;
        int32_t destination;
        const std::shared_ptr<cTexture>* texture;
        uint32_t diffuse;
        bool constantAlpha;
        // Whether the blend has to stay on. Source alpha with its inverse gives s * 1 + d * 0 = s
        // once alpha is 1, and so does the premultiplied pair. An alpha of 254, as in the diffuse
        // 0xFEFFFFFF, already lets the background through, and adding keeps d whatever the alpha
        // is.
        bool blended;
    } cases[] = {
        {"one and zero, texel alpha below 1", BLEND_ONE, BLEND_ZERO, &withHole, 0x80FFFFFFu, false, false},
        {"source alpha, opaque texture and diffuse", BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA, &opaque, 0xFFFFFFFFu,
         false, false},
        {"premultiplied, opaque texture and diffuse", BLEND_ONE, BLEND_INV_SRC_ALPHA, &opaque, 0xFFC0C0C0u, false,
         false},
        {"source alpha, one texel below 1", BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA, &withHole, 0xFFFFFFFFu, false,
         true},
        {"source alpha, diffuse alpha below 1", BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA, &opaque, 0xFEFFFFFFu, false,
         true},
        {"source alpha, constant alpha below 1", BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA, &opaque, 0xFFFFFFFFu, true,
         true},
        {"additive, opaque texture and diffuse", BLEND_SRC_ALPHA, BLEND_ONE, &opaque, 0xFFFFFFFFu, false, true},
    };
    for (const auto& c : cases)
    {
        std::vector<uint32_t> asked;
        std::vector<uint32_t> shortened;
        SGLWorkCounts counts;
        DrawBothWays(
            [&]
            {
                DrawBackground(background, BLEND_ONE, BLEND_ZERO);
                renderer->SetSrcBlend(c.source);
                renderer->SetDstBlend(c.destination);
                renderer->SetTexture(0, *c.texture);
                // Takes the first alpha argument from the constant instead of the texture. The
                // modulated alpha is then at most 0.5, though texture and diffuse are both opaque,
                // so looking at those two alone would wrongly drop the blend.
                if (c.constantAlpha)
                {
                    renderer->SetAlphaOp(0, STAGEOP_MODULATE);
                    renderer->SetAlphaArg(0, 0, STAGEARG_CONSTANT);
                    renderer->SetStageConstColor(0, {1.0f, 1.0f, 1.0f, 0.5f});
                }
                DrawQuad(8, 8, 24, 16, c.diffuse);
                // Put back for the next run and case. The quad may still be held in a batch at
                // this point, and these changes must not reach back into it.
                renderer->SetAlphaArg(0, 0, STAGEARG_TEXTURE);
                renderer->SetStageConstColor(0, {1.0f, 1.0f, 1.0f, 1.0f});
                renderer->SetSrcBlend(BLEND_SRC_ALPHA);
                renderer->SetDstBlend(BLEND_INV_SRC_ALPHA);
            },
            asked, shortened, counts);
        EXPECT_EQ(CountDiffering(asked, shortened), 0u) << c.name;
        // The background and the quad. The background must itself count as unblended, since its
        // factors are one and zero; only the quad's 24 x 16 = 384 pixels can appear as blended
        // ones.
        EXPECT_EQ(counts.draws, 2u) << c.name;
        EXPECT_EQ(counts.blendedDraws, c.blended ? 1u : 0u) << c.name;
        EXPECT_EQ(counts.blendedPixels, c.blended ? 24u * 16u : 0u) << c.name;
        EXPECT_EQ(counts.drawnPixels, static_cast<uint64_t>(kWidth * kHeight + 24 * 16)) << c.name;
    }
}

// The opacity of a texture has to follow its texels. Of three quads side by side, the first and
// the last are drawn from an opaque texture and the middle one while texel 0 has alpha 64, so
// exactly one draw is blended.
TEST_F(CGlPixelShortcutTest, TextureThatLosesItsOpacityIsBlendedAgain)
{
    const std::shared_ptr<cTexture> background = MakeTexture(kWidth, kHeight, GradientTexels(kWidth, kHeight));
    const std::shared_ptr<cTexture> texture = MakeTexture(2, 2, std::vector<uint32_t>(4, 0xFF2080C0u));
    std::vector<uint32_t> asked;
    std::vector<uint32_t> shortened;
    SGLWorkCounts counts;
    DrawBothWays(
        [&]
        {
            // Leaves source-alpha blending set for the three quads below. The gradient's own alpha
            // is 255, so this draw needs no blend either.
            DrawBackground(background, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
            renderer->SetTexture(0, texture);
            DrawQuad(0, 0, 16, 16, 0xFFFFFFFFu);
            // Still bound: the device must learn of the new texels without the texture being set again.
            int32_t pitch = 0;
            auto* texels = static_cast<uint32_t*>(texture->Lock(pitch));
            // A failed assertion here leaves only the lambda; DrawBothWays still goes on to end
            // the scene.
            ASSERT_NE(texels, nullptr);
            texels[0] = 0x402080C0u;
            ASSERT_TRUE(texture->Unlock());
            DrawQuad(20, 0, 16, 16, 0xFFFFFFFFu);
            // And back to opaque.
            texels = static_cast<uint32_t*>(texture->Lock(pitch));
            ASSERT_NE(texels, nullptr);
            // This also leaves the texture opaque for the second run, which starts with the same
            // object and expects its first quad to need no blend.
            texels[0] = 0xFF2080C0u;
            ASSERT_TRUE(texture->Unlock());
            DrawQuad(40, 0, 16, 16, 0xFFFFFFFFu);
        },
        asked, shortened, counts);
    EXPECT_EQ(CountDiffering(asked, shortened), 0u);
    EXPECT_EQ(counts.draws, 4u);
    EXPECT_EQ(counts.blendedDraws, 1u);
    // The two refills within the scene. Both textures are created before counting starts.
    EXPECT_EQ(counts.uploads, 2u);
}

// A clear can be dropped only if the draw after it writes an opaque colour to every pixel of the
// viewport. The cases miss that by one column, one row, a diffuse alpha of 128, or an alpha test
// that lets pixels fall away.
TEST_F(CGlPixelShortcutTest, ClearIsLeftOutOnlyWhereAnOpaqueDrawCoversItsViewport)
{
    const std::shared_ptr<cTexture> background = MakeTexture(kWidth, kHeight, GradientTexels(kWidth, kHeight));
    std::vector<uint32_t> holed(16, 0xFF20C080u);
    // With alpha 0 this texel fails the test "greater than 0.5", so the clear colour must show in
    // its place.
    holed[5] = 0x0020C080u;
    const std::shared_ptr<cTexture> withHole = MakeTexture(4, 4, holed);
    const struct
    {
        const char* name;
        int32_t viewport[4];
        // In the viewport's own pixels, not the target's: {0, 0, 32, 24} exactly fills a viewport
        // of 32 x 24 whose corner is at (8, 4).
        float quad[4];
        bool alphaTested;
        uint32_t diffuse;
        bool replaced;
    } cases[] = {
        {"opaque quad over the whole target", {0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight}, false, 0xFFFFFFFFu,
         true},
        {"larger than the target", {0, 0, kWidth, kHeight}, {-4, -4, kWidth + 8, kHeight + 8}, false, 0xFFFFFFFFu,
         true},
        {"one column short", {0, 0, kWidth, kHeight}, {0, 0, kWidth - 1, kHeight}, false, 0xFFFFFFFFu, false},
        {"one row short", {0, 0, kWidth, kHeight}, {0, 1, kWidth, kHeight - 1}, false, 0xFFFFFFFFu, false},
        {"half transparent", {0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight}, false, 0x80FFFFFFu, false},
        {"alpha tested", {0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight}, true, 0xFFFFFFFFu, false},
        {"part of the target: the viewport covered", {8, 4, 32, 24}, {0, 0, 32, 24}, false, 0xFFFFFFFFu, true},
        {"part of the target: a smaller quad", {8, 4, 32, 24}, {0, 0, 16, 24}, false, 0xFFFFFFFFu, false},
    };
    for (const auto& c : cases)
    {
        std::vector<uint32_t> asked;
        std::vector<uint32_t> shortened;
        SGLWorkCounts counts;
        DrawBothWays(
            [&]
            {
                // What lies under the viewport before its clear.
                DrawBackground(background, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
                renderer->SetViewport(c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3]);
                SetPixelSpace(c.viewport[2], c.viewport[3]);
                // SetPixelSpace is told only a size, so the viewport is set again after it. Its
                // corner is then the last one given before the clear and the quad.
                renderer->SetViewport(c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3]);
                // Its blue is about 128 while the gradient's is 64 everywhere, so a clear wrongly
                // left out shows wherever the quad does not cover.
                renderer->SetClearColor({0.9f, 0.1f, 0.5f, 1.0f});
                renderer->Clear(true, false);
                renderer->SetTexture(0, c.alphaTested ? withHole : background);
                if (c.alphaTested)
                {
                    renderer->EnableAlphaTest(true);
                    renderer->SetAlphaCmpFunc(CMP_GREATER);
                    renderer->SetAlphaRefVal(0.5f);
                }
                DrawQuad(c.quad[0], c.quad[1], c.quad[2], c.quad[3], c.diffuse);
                // A case only ever switches the alpha test on, so it has to be off again before
                // the next run, and the pixel space has to span the whole target once more.
                renderer->EnableAlphaTest(false);
                SetPixelSpace(kWidth, kHeight);
            },
            asked, shortened, counts);
        EXPECT_EQ(CountDiffering(asked, shortened), 0u) << c.name;
        // Counts clears asked for, including one that a draw replaces. The pixel count below tells
        // them apart: 0 for a replaced clear, else the viewport's area, such as 32 * 24 = 768.
        EXPECT_EQ(counts.clears, 1u) << c.name;
        EXPECT_EQ(counts.clearsReplaced, c.replaced ? 1u : 0u) << c.name;
        EXPECT_EQ(counts.clearedPixels, c.replaced ? 0u : static_cast<uint64_t>(c.viewport[2]) * c.viewport[3])
            << c.name;
    }
}

// ---- Quads that show a texture's texels one to one are copied

// Texels that differ in every channel from their neighbours, so that a copy from the wrong place, with a
// channel swapped or a row off, shows.
std::vector<uint32_t> DistinctTexels(int32_t width, int32_t height, bool varyAlpha)
{
    std::vector<uint32_t> texels(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            // Varied alpha runs from 48 to 239, so it is never fully opaque nor zero. Texel (4, 4)
            // gives 48 + (36 + 68) % 192 = 152, and the whole texel is 0x98C0BF40.
            const uint32_t alpha = varyAlpha ? static_cast<uint32_t>(0x30 + (x * 9 + y * 17) % 0xC0) : 0xFFu;
            texels[static_cast<size_t>(y) * width + x] =
                alpha << 24 | static_cast<uint32_t>((x * 37 + y * 11) & 0xFF) << 16 |
                static_cast<uint32_t>((x * 5 + y * 41 + 7) & 0xFF) << 8 |
                static_cast<uint32_t>((x * 13 ^ y * 29) & 0xFF);
        }
    return texels;
}

// Adds quads with free texture coordinates to the two-way comparison, so that a test can decide
// whether texels and pixels line up one to one.
class CGlTexelCopyTest : public CGlPixelShortcutTest
{
protected:
    struct SQuad
    {
        float x, y, width, height;
        // Coordinates of the top left and bottom right corners. They may run backwards, which
        // mirrors the texture, or go past 1.
        float u0, v0, u1, v1;
    };

    void DrawTexelQuad(const SQuad& q, uint32_t diffuse)
    {
        // Two triangles that share the diagonal from top right to bottom left: top left, top
        // right, bottom left, then top right, bottom right, bottom left.
        const SQuadVertex vertices[6] = {
            {q.x, q.y, 0.0f, diffuse, q.u0, q.v0},
            {q.x + q.width, q.y, 0.0f, diffuse, q.u1, q.v0},
            {q.x, q.y + q.height, 0.0f, diffuse, q.u0, q.v1},
            {q.x + q.width, q.y, 0.0f, diffuse, q.u1, q.v0},
            {q.x + q.width, q.y + q.height, 0.0f, diffuse, q.u1, q.v1},
            {q.x, q.y + q.height, 0.0f, diffuse, q.u0, q.v1},
        };
        // Each call overwrites the same vertex buffer from its start.
        ASSERT_TRUE(quad->Write(0, 6, vertices));
        renderer->SetVertexBuffer(quad);
        renderer->Render(1);
    }

    // The same into another target, in its own pixel space.
    template <typename Draw>
    void DrawIntoBothWays(const std::shared_ptr<cRenderTarget>& target, Draw draw,
                          std::vector<uint32_t>& asked, std::vector<uint32_t>& shortened,
                          SGLWorkCounts& counts)
    {
        // Bound before the scene begins, so that the preparing clear in DrawBothWays goes to this
        // target as well. The same target is passed on for reading back.
        renderer->SetRenderTarget(target);
        DrawBothWays(
            [&]
            {
                SetPixelSpace(target->GetWidth(), target->GetHeight());
                draw();
            },
            asked, shortened, counts, target.get());
        renderer->SetRenderTarget(nullptr);
    }
};

TEST_F(CGlTexelCopyTest, QuadShowingItsTexelsOneToOneIsCopiedWithTheSamePixels)
{
    const std::shared_ptr<cTexture> page = MakeTexture(32, 32, DistinctTexels(32, 32, false));
    const std::shared_ptr<cTexture> seeThrough = MakeTexture(16, 16, DistinctTexels(16, 16, true));
    // Texel coordinates of a quarter, a half and three quarters of the page.
    const float q = 0.25f;
    const float h = 0.5f;
    const float t = 0.75f;
    // Blended cases use source-alpha blending, the others one and zero; tinted ones a diffuse just off white.
    const struct
    {
        const char* name;
        const std::shared_ptr<cTexture>* texture;
        SQuad quad;
        bool inViewport;
        bool linear;
        bool blended;
        bool tinted;
        // A copy is right only if each pixel's centre falls on a texel's centre and nothing
        // changes the colour. The atlas cell runs from 0.25 to 0.75 of 32 texels, which is 16
        // texels for 16 pixels; 33 pixels for 32 texels break the match, as does a shift by half a
        // pixel.
        bool copied;
    } cases[] = {
        {"whole page, linear", &page, {0, 0, 32, 32, 0, 0, 1, 1}, false, true, true, false, true},
        {"atlas cell elsewhere, point", &page, {5, 7, 16, 8, q, h, t, t}, false, false, true, false, true},
        {"over the target's edges", &page, {-4, 40, 32, 32, 0, 0, 1, 1}, false, true, false, false, true},
        {"past a viewport's edge", &page, {30, 3, 32, 16, 0, h, 1, 1}, true, false, true, false, true},
        {"alpha texels, unblended", &seeThrough, {3, 2, 16, 16, 0, 0, 1, 1}, false, true, false, false, true},
        {"alpha texels, blended", &seeThrough, {3, 2, 16, 16, 0, 0, 1, 1}, false, true, true, false, false},
        {"half a pixel off", &page, {0.5f, 0, 32, 32, 0, 0, 1, 1}, false, true, false, false, false},
        {"a texel wider", &page, {0, 0, 33, 32, 0, 0, 1, 1}, false, false, false, false, false},
        {"mirrored", &page, {0, 0, 32, 32, 1, 0, 0, 1}, false, false, false, false, false},
        {"tinted", &page, {0, 0, 32, 32, 0, 0, 1, 1}, false, false, false, true, false},
        {"past the texture's edge", &page, {0, 0, 32, 32, h, 0, 1 + h, 1}, false, false, false, false, false},
    };
    for (const auto& c : cases)
    {
        std::vector<uint32_t> asked;
        std::vector<uint32_t> shortened;
        SGLWorkCounts counts;
        DrawBothWays(
            [&]
            {
                // In the case with a viewport, the quad starts at column 30 of 40 and is 32 wide.
                // Only 10 of its columns may be written, so a copy has to be cut at the viewport's
                // edge as a draw would be.
                const int32_t viewport[4] = {c.inViewport ? 8 : 0, c.inViewport ? 4 : 0,
                                             c.inViewport ? 40 : kWidth, c.inViewport ? 30 : kHeight};
                renderer->SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
                SetPixelSpace(viewport[2], viewport[3]);
                renderer->SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
                // At one texel per pixel and without an offset, linear filtering gives its full
                // weight to a single texel. That is why a linear quad may be copied too, while
                // half a pixel off it would mix two.
                renderer->SetMinFilter(0, c.linear ? FILTER_LINEAR : FILTER_POINT);
                renderer->SetMagFilter(0, c.linear ? FILTER_LINEAR : FILTER_POINT);
                renderer->EnableAlphaBlend(true);
                renderer->SetSrcBlend(c.blended ? BLEND_SRC_ALPHA : BLEND_ONE);
                renderer->SetDstBlend(c.blended ? BLEND_INV_SRC_ALPHA : BLEND_ZERO);
                renderer->SetTexture(0, *c.texture);
                // The tint lowers green to 254. A plain copy cannot multiply by it, however small
                // the difference is.
                DrawTexelQuad(c.quad, c.tinted ? 0xFFFFFEFFu : 0xFFFFFFFFu);
                renderer->SetSrcBlend(BLEND_SRC_ALPHA);
                renderer->SetDstBlend(BLEND_INV_SRC_ALPHA);
                renderer->SetMinFilter(0, FILTER_LINEAR);
                renderer->SetMagFilter(0, FILTER_LINEAR);
            },
            asked, shortened, counts);
        EXPECT_EQ(CountDiffering(asked, shortened), 0u) << c.name;
        EXPECT_EQ(counts.copiedDraws, c.copied ? 1u : 0u) << c.name;
        // A copied quad still counts as a draw.
        EXPECT_EQ(counts.draws, 1u) << c.name;
        // The quad really reached the target.
        EXPECT_NE(CountDiffering(asked, std::vector<uint32_t>(asked.size(), asked.back())), 0u) << c.name;
    }
}

TEST_F(CGlTexelCopyTest, CopiedTexelsKeepTheAlphaSamplingReads)
{
    // A target with alpha of its own, so that the alpha written is read back.
    renderer->SetAppFlag(true);
    const std::shared_ptr<cRenderTarget> target =
        renderer->CreateRenderTexture(kWidth, kHeight, "with alpha");
    // The flag is up only while the first target is made. The next one is created with it down and
    // so has no alpha of its own.
    renderer->SetAppFlag(false);
    // A render texture made without alpha reads alpha 1 whatever its texels hold: here a clear's alpha 0.
    const std::shared_ptr<cRenderTarget> withoutAlpha =
        renderer->CreateRenderTexture(16, 16, "without alpha");
    ASSERT_NE(target, nullptr);
    ASSERT_NE(withoutAlpha, nullptr);
    renderer->SetRenderTarget(withoutAlpha);
    ASSERT_TRUE(renderer->BeginScene());
    renderer->SetClearColor({0.8f, 0.6f, 0.2f, 0.0f});
    // Makes sure that the clear is carried out as asked, since no draw follows it in this scene.
    renderer->GetDevice().SetPixelShortcuts(false);
    renderer->Clear(true, false);
    ASSERT_TRUE(renderer->EndScene());
    renderer->SetRenderTarget(nullptr);
    const std::shared_ptr<cTexture> seeThrough = MakeTexture(16, 16, DistinctTexels(16, 16, true));
    const struct
    {
        const char* name;
        std::shared_ptr<cTexture> texture;
        // Copying is right for the first texture, whose stored alpha is what sampling returns. For
        // the second, sampling returns 1 whatever is stored, so a copy could carry over the wrong
        // alpha.
        bool copied;
    } cases[] = {
        {"texels with alpha", seeThrough, true},
        {"a texture without alpha", withoutAlpha->GetTexture(), false},
    };
    for (const auto& c : cases)
    {
        std::vector<uint32_t> asked;
        std::vector<uint32_t> shortened;
        SGLWorkCounts counts;
        DrawIntoBothWays(
            target,
            [&]
            {
                // Alpha below 1 around the quad, which a target with alpha keeps.
                renderer->SetClearColor({0.1f, 0.2f, 0.3f, 0.4f});
                renderer->Clear(true, false);
                // Without blending the sampled alpha is written as it is. The clear's 0.4 is 102,
                // different from both expected values, 152 and 255.
                renderer->EnableAlphaBlend(false);
                renderer->SetTexture(0, c.texture);
                DrawTexelQuad({4, 4, 16, 16, 0, 0, 1, 1}, 0xFFFFFFFFu);
                renderer->EnableAlphaBlend(true);
            },
            asked, shortened, counts);
        EXPECT_EQ(CountDiffering(asked, shortened), 0u) << c.name;
        EXPECT_EQ(counts.copiedDraws, c.copied ? 1u : 0u) << c.name;
        // The alpha of the quad's pixels is what was sampled, not the clear's.
        const uint32_t alpha = asked[8 * kWidth + 8] >> 24;
        // The quad starts at (4, 4), so pixel (8, 8) shows texel (4, 4).
        EXPECT_EQ(alpha, c.copied ? DistinctTexels(16, 16, true)[4 * 16 + 4] >> 24 : 0xFFu) << c.name;
    }
}

// A clear that waits for a covering draw must still happen when none comes: at the latest when the
// scene ends, or before a draw that covers only a corner. Pixel (30, 20) lies outside the small
// quad and has to be blue in both cases; (1, 1) lies inside it.
TEST_F(CGlPixelShortcutTest, ClearWithoutADrawStillReachesTheTarget)
{
    const struct
    {
        const char* name;
        bool drawAfter;
    } cases[] = {{"read back at the scene's end", false}, {"followed by a draw elsewhere", true}};
    const std::shared_ptr<cTexture> white = MakeTexture(1, 1, {0xFFFFFFFFu});
    for (const auto& c : cases)
    {
        renderer->SetClearColor({0.0f, 0.0f, 1.0f, 1.0f});
        ASSERT_TRUE(renderer->BeginScene());
        renderer->Clear(true, false);
        if (c.drawAfter)
        {
            renderer->SetTexture(0, white);
            DrawQuad(0, 0, 4, 4, 0xFFFFFFFFu);
        }
        ASSERT_TRUE(renderer->EndScene());
        const std::vector<uint32_t> pixels = ReadTarget(*renderer->GetMainRenderTarget());
        EXPECT_EQ(pixels[20 * kWidth + 30], 0xFF0000FFu) << c.name;
        EXPECT_EQ(pixels[1 * kWidth + 1], c.drawAfter ? 0xFFFFFFFFu : 0xFF0000FFu) << c.name;
    }
}
} // namespace
} // namespace Tovra::Test
