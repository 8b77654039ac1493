// The hardware back end's shader programs by stage state and its draw batching, on Mesa's rasteriser.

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
    void (*apply)(IRenderer& renderer);
};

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
    const uint32_t before = device.GetProgramCompileCount();
    // The constant colour is a uniform: its two cases share one program.
    const uint32_t distinct = static_cast<uint32_t>(std::size(kStageCases)) - 1;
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

TEST_F(CGlBatchTest, DrawsUnderOneStateBecomeOneDrawCall)
{
    const std::shared_ptr<cTexture> white = MakeTexture(1, 1, {0xFFFFFFFFu});
    const std::shared_ptr<cTexture> grey = MakeTexture(1, 1, {0xFF808080u});
    cGLDevice9& device = renderer->GetDevice();
    const struct
    {
        const char* name;
        bool batching;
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
        ASSERT_TRUE(renderer->BeginScene());
        renderer->SetTexture(0, white);
        const uint64_t before = device.GetDrawCallCount();
        for (int quad = 0; quad < 40; ++quad)
        {
            if (c.changeTextureHalfway && quad == 20)
                renderer->SetTexture(0, grey);
            DrawQuad(static_cast<float>(quad % 8) * 6, static_cast<float>(quad / 8) * 6, 5, 5, 0xFFFFFFFFu);
        }
        ASSERT_TRUE(renderer->EndScene());
        EXPECT_EQ(device.GetDrawCallCount() - before, c.drawCalls) << c.name;
        const std::vector<uint32_t> pixels = ReadTarget(*renderer->GetMainRenderTarget());
        // The last quad drawn is there: the batch reached the target before the scene ended.
        EXPECT_EQ(pixels[(4 * 6 + 2) * kWidth + 7 * 6 + 2], c.changeTextureHalfway ? 0xFF808080u : 0xFFFFFFFFu)
            << c.name;
    }
}

TEST_F(CGlBatchTest, TextureFilledAfterADrawIsSeenOnlyByLaterDraws)
{
    // A texture's pixels change between two draws of one batch: the first draw must keep the old pixels.
    const std::shared_ptr<cTexture> texture = MakeTexture(1, 1, {0xFFFF0000u});
    ASSERT_TRUE(renderer->BeginScene());
    renderer->SetTexture(0, texture);
    DrawQuad(0, 0, 8, 8, 0xFFFFFFFFu);
    int32_t pitch = 0;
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
    for (const uint32_t pixel : batched)
        cleared += (pixel & 0xFFFFFFu) == 0x1A334Cu ? 1 : 0;
    EXPECT_LT(cleared, batched.size() / 2);
    // The null back end counts the same scene into the same number of batches (DrawBatchTest).
}
} // namespace
} // namespace Tovra::Test
