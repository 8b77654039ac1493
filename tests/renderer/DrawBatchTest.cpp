// Batches as the null back end counts them: the same grouping the hardware back end sends as draw calls.

#include "tests/renderer/MixedSceneSupport.h"
#include "tests/renderer/RendererTestSupport.h"

namespace Tovra::Test
{
namespace
{
using CDrawBatchTest = CNullRendererFixture;

// Draws made between two setups, and the batches they should make.
struct SBatchCase
{
    // Printed by the failed expectation, since the cases share one loop and one EXPECT line.
    const char* name;
    // Runs inside the scene, after the first draw and before the second. It gets a second texture
    // that has the same white pixel as the first, so a split there comes from the texture's
    // identity and not from its content.
    void (*between)(cNullRenderer& renderer, const std::shared_ptr<cTexture>& other);
    // Counted over the whole scene, so draws that the callback makes itself are included: "lines"
    // expects 3, one for the first draw, one for its own and one for the last.
    uint64_t batches;
};

// Each case draws the same quad twice with its callback in between and compares the growth of the
// renderer's batch counter. One means that the second draw joined the first; two means that the
// callback forced a split.
TEST_F(CDrawBatchTest, OnlyAChangedStateStartsANewBatch)
{
    const uint32_t white = 0xFFFFFFFFu;
    const std::shared_ptr<cTexture> first = renderer->CreateTexture(1, 1, &white, TEXTURE_ARGB32, 0);
    const std::shared_ptr<cTexture> second = renderer->CreateTexture(1, 1, &white, TEXTURE_ARGB32, 0);
    const std::shared_ptr<cVertexBuffer> quad =
        renderer->CreateVertexBuffer(VERTEX_POSITION | VERTEX_DIFFUSE | VERTEX_TEXCOORDS1, 6);
    const SBatchCase cases[] = {
        {"nothing", [](cNullRenderer&, const std::shared_ptr<cTexture>&) {}, 1},
        {"transform only",
         [](cNullRenderer& r, const std::shared_ptr<cTexture>&)
         {
             // A world transform of its own must not split a batch, otherwise sprites that differ
             // only in their position could never share one.
             matrix4 moved = matrix4::Identity();
             moved.m[12] = 5.0f;
             r.SetWorldTransform(moved);
         },
         1},
        {"changed and changed back",
         [](cNullRenderer& r, const std::shared_ptr<cTexture>&)
         {
             // No draw happens while BLEND_ONE is set, so the second draw finds the state of the
             // first. A batch closed by the setter itself would give 2 here.
             r.SetSrcBlend(BLEND_ONE);
             r.SetSrcBlend(BLEND_SRC_ALPHA);
         },
         1},
        {"other texture", [](cNullRenderer& r, const std::shared_ptr<cTexture>& other) { r.SetTexture(0, other); },
         2},
        {"blend mode", [](cNullRenderer& r, const std::shared_ptr<cTexture>&) { r.SetDstBlend(BLEND_ONE); }, 2},
        {"stage constant",
         [](cNullRenderer& r, const std::shared_ptr<cTexture>&) { r.SetStageConstColor(0, {1, 0, 0, 1}); }, 2},
        {"clear", [](cNullRenderer& r, const std::shared_ptr<cTexture>&) { r.Clear(true, false); }, 2},
        {"lines", [](cNullRenderer& r, const std::shared_ptr<cTexture>&) { r.Render(2, 0, 3); }, 3},
        {"batching off", [](cNullRenderer& r, const std::shared_ptr<cTexture>&) { r.SetDrawBatching(false); }, 2},
    };
    // The cases share one renderer and leave their changes behind, so the loop sets the full
    // starting state again before each of them.
    for (const SBatchCase& c : cases)
    {
        renderer->SetDrawBatching(true);
        renderer->SetSrcBlend(BLEND_SRC_ALPHA);
        // Has to differ from the BLEND_ONE that the "blend mode" case sets, or that case would
        // change nothing and count 1.
        renderer->SetDstBlend(BLEND_INV_SRC_ALPHA);
        renderer->SetStageConstColor(0, {1, 1, 1, 1});
        renderer->SetWorldTransform(matrix4::Identity());
        renderer->SetTexture(0, first);
        renderer->SetVertexBuffer(quad);
        ASSERT_TRUE(renderer->BeginScene());
        // The counter is a running total over the renderer's life, so only differences from this
        // value mean anything.
        const uint64_t before = renderer->GetDrawBatchCount();
        renderer->Render(1, 0, 2);
        c.between(*renderer, second);
        renderer->Render(1, 0, 2);
        ASSERT_TRUE(renderer->EndScene());
        // Read after EndScene, so that the batch still open at the last draw is finished before it
        // is compared.
        EXPECT_EQ(renderer->GetDrawBatchCount() - before, c.batches) << c.name;
    }
}

// What happens to the states between two draws under the first draw's texture, and the batches the draws
// should make: a state set again or set away and back keeps the batch, a texture that dies while set is a
// change no setter reports.
struct SStateChangeCase
{
    const char* name;
    // The drawn texture comes as a non-const reference to the loop's own pointer, so that a case
    // can reset it and so destroy the texture while it is set.
    void (*between)(cNullRenderer& renderer, std::shared_ptr<cTexture>& drawn,
                    const std::shared_ptr<cTexture>& other);
    // Two draws come before the callback and two after it: 1 means that all of them joined, 2 that
    // the batch split once in the middle.
    uint64_t batches;
};

TEST_F(CDrawBatchTest, ABatchFollowsTheStatesNotTheirSetters)
{
    const uint32_t white = 0xFFFFFFFFu;
    const std::shared_ptr<cTexture> other = renderer->CreateTexture(1, 1, &white, TEXTURE_ARGB32, 0);
    const std::shared_ptr<cVertexBuffer> quad =
        renderer->CreateVertexBuffer(VERTEX_POSITION | VERTEX_DIFFUSE | VERTEX_TEXCOORDS1, 6);
    const SStateChangeCase cases[] = {
        {"texture set again",
         [](cNullRenderer& r, std::shared_ptr<cTexture>& drawn, const std::shared_ptr<cTexture>&)
         { r.SetTexture(0, drawn); },
         1},
        {"texture set away and back",
         [](cNullRenderer& r, std::shared_ptr<cTexture>& drawn, const std::shared_ptr<cTexture>& o)
         {
             // The other texture is never drawn with, so the next draw compares equal to the last
             // one and stays in its batch.
             r.SetTexture(0, o);
             r.SetTexture(0, drawn);
         },
         1},
        {"second stage filled and emptied",
         [](cNullRenderer& r, std::shared_ptr<cTexture>&, const std::shared_ptr<cTexture>& o)
         {
             // The same holds for a stage that was empty at the last draw and is empty again at
             // the next.
             r.SetTexture(1, o);
             r.SetTexture(1, nullptr);
         },
         1},
        {"same viewport again",
         [](cNullRenderer& r, std::shared_ptr<cTexture>&, const std::shared_ptr<cTexture>&)
         {
             int32_t x = 0, y = 0, w = 0, h = 0;
             r.GetViewport(x, y, w, h);
             r.SetViewport(x, y, w, h);
         },
         1},
        {"other viewport",
         [](cNullRenderer& r, std::shared_ptr<cTexture>&, const std::shared_ptr<cTexture>&)
         { r.SetViewport(0, 0, 10, 10); },
         2},
        {"second stage operation",
         [](cNullRenderer& r, std::shared_ptr<cTexture>&, const std::shared_ptr<cTexture>&)
         { r.SetColorOp(1, STAGEOP_ADD); },
         2},
        {"second stage operation for one draw",
         [](cNullRenderer& r, std::shared_ptr<cTexture>&, const std::shared_ptr<cTexture>&)
         {
             // The five draws fall into three groups: two with MODULATE, one with ADD, two with
             // MODULATE again. Returning to an earlier state does not rejoin its batch once a draw
             // has come between.
             r.SetColorOp(1, STAGEOP_ADD);
             r.Render(1, 0, 2);
             r.SetColorOp(1, STAGEOP_MODULATE);
         },
         3},
        {"texture released while set",
         [](cNullRenderer&, std::shared_ptr<cTexture>& drawn, const std::shared_ptr<cTexture>&)
         { drawn.reset(); },
         2},
        {"colour override on",
         [](cNullRenderer& r, std::shared_ptr<cTexture>&, const std::shared_ptr<cTexture>&)
         { r.EnableColorOverride(true); },
         2},
    };
    for (const SStateChangeCase& c : cases)
    {
        // Made anew for each case, because "texture released while set" destroys its own.
        std::shared_ptr<cTexture> drawn = renderer->CreateTexture(1, 1, &white, TEXTURE_ARGB32, 0);
        // The starting state for the cases below: without it an override, viewport or stage
        // operation left by one case would already be in place when another tries to change it.
        renderer->EnableColorOverride(false);
        renderer->SetViewport(0, 0, 800, 600);
        renderer->SetTexture(1, nullptr);
        renderer->SetColorOp(1, STAGEOP_MODULATE);
        renderer->SetTexture(0, drawn);
        renderer->SetVertexBuffer(quad);
        ASSERT_TRUE(renderer->BeginScene());
        const uint64_t before = renderer->GetDrawBatchCount();
        renderer->Render(1, 0, 2);
        renderer->Render(1, 0, 2);
        c.between(*renderer, drawn, other);
        renderer->Render(1, 0, 2);
        renderer->Render(1, 0, 2);
        ASSERT_TRUE(renderer->EndScene());
        EXPECT_EQ(renderer->GetDrawBatchCount() - before, c.batches) << c.name;
        // Empties the stage before the texture goes out of scope at the end of this turn, so that
        // no dead texture is left set between cases.
        renderer->SetTexture(0, nullptr);
    }
}

// A stage refers to its texture without keeping it alive: whoever draws must hold the texture for
// as long as it is needed.
TEST_F(CDrawBatchTest, AStageTextureReadsAsNoneOnceItDies)
{
    const uint32_t white = 0xFFFFFFFFu;
    std::shared_ptr<cTexture> first = renderer->CreateTexture(1, 1, &white, TEXTURE_ARGB32, 0);
    std::shared_ptr<cTexture> second = renderer->CreateTexture(1, 1, &white, TEXTURE_ARGB32, 0);
    renderer->SetTexture(0, first);
    renderer->SetTexture(0, second);
    EXPECT_EQ(renderer->GetStageTexture(0), second.get());
    // The first texture was replaced before it dies, so its end must not empty a stage that now
    // holds the second.
    first.reset();
    EXPECT_EQ(renderer->GetStageTexture(0), second.get());
    second.reset();
    EXPECT_EQ(renderer->GetStageTexture(0), nullptr);
    // The return value must be null too, not a pointer to the texture that has just died.
    EXPECT_EQ(renderer->SetTexture(0, nullptr), nullptr);
}

// No state changes between these draws, so the splits come from the scene boundary and from the
// size of one draw. The four batches are the first scene's draw, the small draw of the second
// scene, the large one, and the last two together.
TEST_F(CDrawBatchTest, ScenesAndLargeDrawsEndTheBatch)
{
    // Large enough for the draw of 1500 triangles below, which reads 4500 vertices.
    const std::shared_ptr<cVertexBuffer> big =
        renderer->CreateVertexBuffer(VERTEX_POSITION | VERTEX_DIFFUSE | VERTEX_TEXCOORDS1, 6000);
    renderer->SetVertexBuffer(big);
    ASSERT_TRUE(renderer->BeginScene());
    const uint64_t before = renderer->GetDrawBatchCount();
    renderer->Render(1, 0, 2);
    ASSERT_TRUE(renderer->EndScene());
    ASSERT_TRUE(renderer->BeginScene());
    renderer->Render(1, 0, 2);
    // More vertices than a batch takes from one draw: a draw call of its own, between two batches.
    renderer->Render(1, 0, 1500);
    renderer->Render(1, 0, 2);
    renderer->Render(1, 0, 2);
    ASSERT_TRUE(renderer->EndScene());
    EXPECT_EQ(renderer->GetDrawBatchCount() - before, 4u);
}

TEST_F(CDrawBatchTest, MixedSceneTakesNoMoreBatchesThanItsOrderForces)
{
    CMixedScene scene;
    ASSERT_TRUE(scene.Create(*renderer));
    ASSERT_TRUE(renderer->BeginScene());
    const uint64_t before = renderer->GetDrawBatchCount();
    // The scene counts a change whenever a draw's atlas and blend, or the font, differ from the
    // draw before. With 240 sprites that gives 76 runs of sprites, plus 3 for the text: into it,
    // back out of it, and into it again at the end. The result is 79.
    const int32_t forced = scene.Draw(*renderer, 800, 600);
    ASSERT_TRUE(renderer->EndScene());
    const uint64_t batches = renderer->GetDrawBatchCount() - before;
    EXPECT_EQ(batches, static_cast<uint64_t>(forced));
    // Guards the scene itself: 79 is below 120, so batching has something to save. A scene that
    // forced a change at nearly every sprite would pass the check above and prove little.
    EXPECT_LT(batches, static_cast<uint64_t>(CMixedScene::kSprites / 2));

    renderer->SetDrawBatching(false);
    ASSERT_TRUE(renderer->BeginScene());
    const uint64_t unbatched = renderer->GetDrawBatchCount();
    scene.Draw(*renderer, 800, 600);
    ASSERT_TRUE(renderer->EndScene());
    // With batching off each draw call counts by itself: 240 sprites and two text runs of two
    // indexed draws, 244 in all.
    EXPECT_EQ(renderer->GetDrawBatchCount() - unbatched, static_cast<uint64_t>(CMixedScene::kSprites + 4));
}
} // namespace
} // namespace Tovra::Test
