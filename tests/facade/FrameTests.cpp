/*
 * Runs whole frames through the facade and checks what arrived at the recording back end: scene
 * begins and ends, viewports, clears, draws and the states in force at a draw. A test puts images
 * into scenes, queues passes with AddRenderPass, asks render textures for a drawing with
 * RequestRender and then calls Render, which uses up both passes and requests, so a further frame
 * has to queue them again. ClearRecords comes before the frame under test to keep set-up calls out
 * of the counts. Draws are matched to images by the offset of their vertex range.
 */
#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "newrenderer/Source/Interfaces/CGfxRenderTarget.h"
#include "newrenderer/Source/Interfaces/CGfxScene.h"
#include "tests/facade/FacadeTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace Tovra::Test
{
// Adds a helper that makes images ready to be drawn and keeps them alive for the length of a test.
class FrameTest : public CFacadeFixture
{
protected:
    // An image starts out inactive and would not be queued, hence Activate. The renderer registers
    // the default texture under this name itself, so no file is needed. Blend mode 1 and a white,
    // opaque tint are the defaults, so a test names just what it varies.
    std::shared_ptr<CGfxImage2D> AddImage(const std::shared_ptr<IGfxScene2D>& scene, uint32_t layer,
                                          const color& tint = {1.0f, 1.0f, 1.0f, 1.0f}, int32_t blendMode = 1)
    {
        auto image = std::dynamic_pointer_cast<CGfxImage2D>(renderer->CreateImage2D());
        image->SetTexture("__NO_TEX__");
        image->SetLayer(layer);
        image->SetColor(tint);
        image->SetBlendMode(blendMode);
        image->Activate();
        scene->AddObject(image);
        images.push_back(image);
        return image;
    }

    // Scenes do not own their drawables, and a destroyed drawable leaves its scene. Tests that
    // ignore the result of AddImage rely on this list, or their images would be gone before
    // Render.
    std::vector<std::shared_ptr<CGfxImage2D>> images;
};

TEST_F(FrameTest, PassesSharingAViewportDrawAsOneSortedPass)
{
    auto first = renderer->CreateScene2D();
    auto second = renderer->CreateScene2D();
    auto high = AddImage(first, 9);
    auto low = AddImage(second, 2);
    // Both passes get the very same viewport object, and that is what joins them: one begin, one
    // clear and one sort over both scenes, although the higher layer was queued first.
    auto viewport = renderer->CreateViewport();
    renderer->AddRenderPass(nullptr, viewport, first);
    renderer->AddRenderPass(nullptr, viewport, second);
    LowLevel().ClearRecords();
    ASSERT_TRUE(renderer->Render());
    EXPECT_EQ(LowLevel().beginScenes, 1);
    EXPECT_EQ(LowLevel().clears.size(), 1u);
    ASSERT_EQ(LowLevel().draws.size(), 2u);
    // Sorted together: the low layer of the second scene first.
    EXPECT_EQ(LowLevel().draws[0].first, static_cast<uint32_t>(low->GetVertexRange().offset));
    EXPECT_EQ(LowLevel().draws[1].first, static_cast<uint32_t>(high->GetVertexRange().offset));
    // Reading the count also sets it back to zero, so it covers what was drawn since the last
    // call.
    EXPECT_EQ(renderer->TakeRenderedCount(), 2u);
    EXPECT_EQ(renderer->TakeRenderedCount(), 0u);
}

TEST_F(FrameTest, PassesWithTheirOwnViewportsClearTheirOwnRectangles)
{
    auto scene = renderer->CreateScene2D();
    AddImage(scene, 7);
    auto left = renderer->CreateViewport();
    auto right = renderer->CreateViewport();
    // Rectangles are fractions of the target, as left, top, width and height. A width of 0.5
    // becomes half the window's pixels in the recorded viewport.
    left->SetRect(0.0f, 0.0f, 0.5f, 1.0f);
    right->SetRect(0.5f, 0.0f, 0.5f, 1.0f);
    // Switches off the first of the two recorded clear flags and leaves the second on, so this
    // pass still issues a clear.
    right->SetClear(false);
    renderer->AddRenderPass(nullptr, left, scene);
    renderer->AddRenderPass(nullptr, right, scene);
    LowLevel().ClearRecords();
    renderer->Render();
    // The expected rectangles are worked out from the real window size, so the test does not
    // depend on a fixed one.
    const int32_t width = renderer->GetMainWindow()->GetWidth();
    const int32_t height = renderer->GetMainWindow()->GetHeight();
    ASSERT_EQ(LowLevel().viewports.size(), 2u);
    EXPECT_EQ(LowLevel().viewports[0], (std::array<int32_t, 4>{0, 0, width / 2, height}));
    EXPECT_EQ(LowLevel().viewports[1], (std::array<int32_t, 4>{width / 2, 0, width / 2, height}));
    ASSERT_EQ(LowLevel().clears.size(), 2u);
    EXPECT_EQ(LowLevel().clears[0], (std::array<bool, 2>{true, true}));
    EXPECT_EQ(LowLevel().clears[1], (std::array<bool, 2>{false, true}));
    // One image in one scene, but the scene is queued in two passes with viewports of their own,
    // so it is drawn once in each.
    EXPECT_EQ(LowLevel().draws.size(), 2u);
}

TEST_F(FrameTest, QueueMinimumHidesLowerLayersForOneFrame)
{
    auto scene = renderer->CreateScene2D();
    AddImage(scene, 3);
    AddImage(scene, 8);
    renderer->AddRenderPass(nullptr, nullptr, scene);
    // The minimum becomes 0x70000000. Layer 3 gives a key of 0x30000000 or a little above and
    // drops out, layer 8 passes. Render resets the minimum, so the second frame draws both.
    renderer->RaiseQueueMinimum(7, 0);
    LowLevel().ClearRecords();
    renderer->Render();
    EXPECT_EQ(LowLevel().draws.size(), 1u);
    renderer->AddRenderPass(nullptr, nullptr, scene);
    LowLevel().ClearRecords();
    renderer->Render();
    EXPECT_EQ(LowLevel().draws.size(), 2u);
}

TEST_F(FrameTest, RequestedRenderTexturesDrawBeforeTheWindowAndDeadOnesAreSkipped)
{
    auto texture = renderer->CreateRenderTexture("offscreen", 64, 32, 1);
    ASSERT_TRUE(texture->LoadResources());
    auto scene = renderer->CreateScene2D();
    AddImage(scene, 7);
    // A pass on a texture does nothing by itself; the texture is drawn in this frame because of
    // the RequestRender below.
    renderer->AddRenderPass(texture, nullptr, scene);
    renderer->AddRenderPass(nullptr, nullptr, scene);
    EXPECT_TRUE(texture->RequestRender());
    {
        // The block ends the texture's life while its request is still waiting. Render must step
        // over it, which leaves two begins: the other texture and the window.
        auto gone = renderer->CreateRenderTexture("gone", 8, 8, 0);
        gone->LoadResources();
        gone->RequestRender();
    }
    LowLevel().ClearRecords();
    renderer->Render();
    EXPECT_EQ(LowLevel().beginScenes, 2);
    ASSERT_EQ(LowLevel().viewports.size(), 2u);
    // The texture's full size comes first in the list, which proves it was drawn before the window
    // that may show it.
    EXPECT_EQ(LowLevel().viewports[0], (std::array<int32_t, 4>{0, 0, 64, 32}));
    EXPECT_TRUE(renderer->GetImage("offscreen"));
}

TEST_F(FrameTest, ATargetAskedForTwiceInAFrameIsDrawnOnce)
{
    auto texture = renderer->CreateRenderTexture("offscreen", 64, 32, 1);
    ASSERT_TRUE(texture->LoadResources());
    auto scene = renderer->CreateScene2D();
    AddImage(scene, 7);
    renderer->AddRenderPass(texture, nullptr, scene);
    // Both requests are accepted, yet the second adds no second drawing.
    EXPECT_TRUE(texture->RequestRender());
    EXPECT_TRUE(texture->RequestRender());
    LowLevel().ClearRecords();
    renderer->Render();
    // The texture once; the window has no pass.
    EXPECT_EQ(LowLevel().beginScenes, 1);
    // The next frame draws it only when asked for again.
    renderer->AddRenderPass(texture, nullptr, scene);
    LowLevel().ClearRecords();
    renderer->Render();
    EXPECT_EQ(LowLevel().beginScenes, 0);
}

TEST_F(FrameTest, FailedEndOfSceneDoesNotStopLaterFrames)
{
    auto scene = renderer->CreateScene2D();
    AddImage(scene, 7);
    renderer->AddRenderPass(nullptr, nullptr, scene);
    // This frame draws normally and fails only when its scene ends. Its result is not checked,
    // because what matters is that the facade does not take the scene for still open: the next
    // frame must begin again and draw.
    LowLevel().failEndSceneOnce = true;
    renderer->Render();
    LowLevel().ClearRecords();
    renderer->AddRenderPass(nullptr, nullptr, scene);
    renderer->Render();
    EXPECT_EQ(LowLevel().beginScenes, 1);
    EXPECT_EQ(LowLevel().draws.size(), 1u);
}

TEST_F(FrameTest, FailedBeginOfSceneSkipsDrawingAndEnd)
{
    auto scene = renderer->CreateScene2D();
    AddImage(scene, 7);
    renderer->AddRenderPass(nullptr, nullptr, scene);
    // An end belongs to a begin that worked, so neither draws nor an end may follow this failure.
    // Render still answers true. ClearRecords comes afterwards and leaves the flag in force.
    LowLevel().failBeginScene = true;
    LowLevel().ClearRecords();
    EXPECT_TRUE(renderer->Render());
    EXPECT_EQ(LowLevel().endScenes, 0);
    EXPECT_TRUE(LowLevel().draws.empty());
}

TEST_F(FrameTest, FadedDrawablesInAlphaAndAdditiveModesAreNotDrawn)
{
    struct SCase
    {
        int32_t blendMode;
        float alpha;
        bool drawn;
    };
    // Only modes 1 and 2 drop a faded image; modes 0, 3 and 4 draw it at the same alpha. The last
    // row shows that an alpha of 0.01 is already enough in mode 1.
    const SCase cases[] = {{1, 0.005f, false}, {2, 0.005f, false}, {0, 0.005f, true},
                           {3, 0.005f, true},  {4, 0.005f, true},  {1, 0.01f, true}};
    for (const SCase& row : cases)
    {
        // A new scene per row keeps the earlier images, which the fixture still holds, out of this
        // row's draw count.
        auto scene = renderer->CreateScene2D();
        auto image = AddImage(scene, 7, {1.0f, 1.0f, 1.0f, row.alpha}, row.blendMode);
        EXPECT_EQ(image->IsRenderable(), row.drawn) << row.blendMode << " " << row.alpha;
        renderer->AddRenderPass(nullptr, nullptr, scene);
        LowLevel().ClearRecords();
        renderer->Render();
        EXPECT_EQ(LowLevel().draws.size(), row.drawn ? 1u : 0u) << row.blendMode << " " << row.alpha;
    }
}

TEST_F(FrameTest, BlendModesSetTheirStatesForTheDrawAndRestoreThem)
{
    struct SCase
    {
        int32_t mode;
        int32_t src;
        int32_t dst;
        int32_t op;
        bool alphaTest;
        int32_t colorArg0;
    };
    // Blend factors, blend operation, alpha test and the first colour argument, as expected at the
    // moment of the draw. Modes 2 and 3 share their factors and differ in the operation. Mode 4
    // takes its colour from a constant instead of the texture. Mode 7 shows the same states as
    // mode 1.
    const SCase cases[] = {
        {0, BLEND_ONE, BLEND_ZERO, BLENDOP_ADD, false, STAGEARG_TEXTURE},
        {1, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA, BLENDOP_ADD, false, STAGEARG_TEXTURE},
        {2, BLEND_SRC_ALPHA, BLEND_ONE, BLENDOP_ADD, true, STAGEARG_TEXTURE},
        {3, BLEND_SRC_ALPHA, BLEND_ONE, BLENDOP_REV_SUBTRACT, true, STAGEARG_TEXTURE},
        {4, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA, BLENDOP_ADD, false, STAGEARG_CONSTANT},
        {7, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA, BLENDOP_ADD, false, STAGEARG_TEXTURE},
    };
    // Three different colour channels would reveal a swapped one, and full alpha keeps modes 1 and
    // 2 from dropping the image as faded.
    const color tint{0.25f, 0.5f, 0.75f, 1.0f};
    for (const SCase& row : cases)
    {
        auto scene = renderer->CreateScene2D();
        AddImage(scene, 7, tint, row.mode);
        renderer->AddRenderPass(nullptr, nullptr, scene);
        LowLevel().ClearRecords();
        renderer->Render();
        ASSERT_EQ(LowLevel().draws.size(), 1u) << row.mode;
        // The record is a snapshot taken at the draw. The getters asked further down tell what is
        // in force after the frame, so the two together show that states were set and then put
        // back.
        const CRecordingRenderer::SDraw& draw = LowLevel().draws[0];
        EXPECT_EQ(draw.srcBlend, row.src) << row.mode;
        EXPECT_EQ(draw.dstBlend, row.dst) << row.mode;
        EXPECT_EQ(draw.blendOp, row.op) << row.mode;
        EXPECT_EQ(draw.alphaTest, row.alphaTest) << row.mode;
        // Function and reference value have no effect while the test is off, so they are compared
        // for modes 2 and 3 alone.
        if (row.alphaTest)
        {
            EXPECT_EQ(draw.alphaFunc, CMP_GREATER_EQUAL);
            EXPECT_EQ(draw.alphaRef, 0.0f);
        }
        EXPECT_EQ(draw.colorArg0, row.colorArg0) << row.mode;
        if (row.mode == 4)
        {
            EXPECT_EQ(draw.constColor0, tint);
        }
        // Checked in every round, so a state left over by one mode is reported under that mode and
        // not under the next.
        EXPECT_EQ(LowLevel().GetSrcBlend(), BLEND_SRC_ALPHA) << row.mode;
        EXPECT_EQ(LowLevel().GetDstBlend(), BLEND_INV_SRC_ALPHA) << row.mode;
        EXPECT_EQ(LowLevel().GetBlendOp(), BLENDOP_ADD) << row.mode;
        EXPECT_FALSE(LowLevel().IsAlphaTestEnabled()) << row.mode;
        EXPECT_EQ(LowLevel().GetColorArg(0, 0), STAGEARG_TEXTURE) << row.mode;
    }
}

TEST_F(FrameTest, PlainImageDrawsWithoutTheDepthTestAndLeavesEveryStateAsItFoundIt)
{
    // The states a drawable before it left, whatever they are, reach the next drawable unchanged.
    for (const bool zBuffer : {true, false})
    {
        auto scene = renderer->CreateScene2D();
        AddImage(scene, 7);
        renderer->AddRenderPass(nullptr, nullptr, scene);
        LowLevel().ClearRecords();
        // Set straight on the back end just before the frame, and chosen to differ from the usual
        // values. Code that restored fixed defaults instead of the values it found would fail
        // here.
        LowLevel().EnableZBuffer(zBuffer);
        LowLevel().SetSrcBlend(BLEND_ONE);
        LowLevel().SetTextureWrapU(0, WRAP_CLAMP);
        LowLevel().SetColorOp(1, STAGEOP_ADD);
        renderer->Render();
        ASSERT_EQ(LowLevel().draws.size(), 1u) << zBuffer;
        // The depth test is off for the draw itself, while the setting read after the frame is the
        // one made above, on in the first round and off in the second.
        EXPECT_FALSE(LowLevel().draws[0].zBuffer) << zBuffer;
        // The image uses blend mode 1, and the draw still sees the factor set above: this mode
        // leaves the source factor as it finds it.
        EXPECT_EQ(LowLevel().draws[0].srcBlend, BLEND_ONE) << zBuffer;
        EXPECT_FALSE(LowLevel().draws[0].stage1) << zBuffer;
        EXPECT_EQ(LowLevel().IsZBufferEnabled(), zBuffer);
        EXPECT_EQ(LowLevel().GetSrcBlend(), BLEND_ONE) << zBuffer;
        EXPECT_EQ(LowLevel().GetTextureWrapU(0), WRAP_CLAMP) << zBuffer;
        EXPECT_EQ(LowLevel().GetColorOp(1), STAGEOP_ADD) << zBuffer;
        EXPECT_FALSE(LowLevel().IsStageEnabled(1)) << zBuffer;
        EXPECT_EQ(LowLevel().GetStageTexture(1), nullptr) << zBuffer;
        // The frame restored what it had found, not the defaults, so these two have to be put back
        // by hand.
        LowLevel().SetSrcBlend(BLEND_SRC_ALPHA);
        LowLevel().SetColorOp(1, STAGEOP_MODULATE);
    }
}

TEST_F(FrameTest, ImageQuadIsScaledToItsSizeAndPlacedByItsTransform)
{
    auto scene = renderer->CreateScene2D();
    auto image = AddImage(scene, 7);
    image->SetSize(200.0f, 50.0f);
    matrix4 place;
    // Elements 12 and 13 hold the translation; the rest of the matrix stays at its initial
    // identity.
    place.m[12] = 10.0f;
    place.m[13] = 20.0f;
    image->SetTransform(place);
    renderer->AddRenderPass(nullptr, nullptr, scene);
    LowLevel().ClearRecords();
    renderer->Render();
    ASSERT_EQ(LowLevel().draws.size(), 1u);
    const matrix4& world = LowLevel().draws[0].world;
    // The size scales the unit quad first and the transform places it afterwards, so the offset
    // stays 10. In the opposite order it would be 10 * 200 = 2000.
    EXPECT_EQ(world.m[0], 200.0f);
    EXPECT_EQ(world.m[5], 50.0f);
    EXPECT_EQ(world.m[12], 10.0f);
    EXPECT_EQ(world.m[13], 20.0f);
    // Two triangles make up the quad.
    EXPECT_EQ(LowLevel().draws[0].primitives, 2u);
}

TEST_F(FrameTest, ASteadyFrameOfSeveralPassesTakesNoBlockAndDrawsAsTheFirst)
{
    auto texture = renderer->CreateRenderTexture("offscreen", 64, 32, 1);
    ASSERT_TRUE(texture->LoadResources());
    auto back = renderer->CreateScene2D();
    auto front = renderer->CreateScene2D();
    auto side = renderer->CreateScene2D();
    auto backImage = AddImage(back, 9);
    auto frontImage = AddImage(front, 2);
    auto sideImage = AddImage(side, 5);
    auto shared = renderer->CreateViewport();
    auto left = renderer->CreateViewport();
    left->SetRect(0.0f, 0.0f, 0.5f, 1.0f);
    // Made before the frames: the caller's own list is the caller's allocation, not the frame's.
    const std::vector<std::shared_ptr<IGfxScene>> both{back, side};

    // Queues the same work each time it is called, including the texture's request, because Render
    // uses up both.
    const auto frame = [&]
    {
        renderer->AddRenderPass(nullptr, shared, back);
        renderer->AddRenderPass(nullptr, shared, front);
        renderer->AddRenderPass(nullptr, left, both);
        renderer->AddRenderPass(texture, nullptr, side);
        texture->RequestRender();
        return renderer->Render();
    };
    // The first frame may allocate while the lists grow to their size. The second is the reference
    // for draws and viewports, and the third is measured.
    ASSERT_TRUE(frame());
    LowLevel().ClearRecords();
    ASSERT_TRUE(frame());
    // Copied out now, because the next ClearRecords wipes the recorded draws.
    const std::vector<uint32_t> firstDraws = [&]
    {
        std::vector<uint32_t> firsts;
        for (const CRecordingRenderer::SDraw& draw : LowLevel().draws)
            firsts.push_back(draw.first);
        return firsts;
    }();
    const auto viewports = LowLevel().viewports;
    LowLevel().ClearRecords();

    long made = 0;
    {
        // Counts within this block. The number is copied out so that the comparison runs after the
        // counter's scope has ended.
        const CAllocationCount count;
        ASSERT_TRUE(frame());
        made = count.Made();
    }
    EXPECT_EQ(made, 0);

    // The texture's side scene, the shared viewport's two scenes sorted together, then the left one's two.
    const auto at = [](const std::shared_ptr<CGfxImage2D>& image)
    { return static_cast<uint32_t>(image->GetVertexRange().offset); };
    // By layers: 5 in the texture, then 2 before 9 in the shared viewport, then 5 before 9 in the
    // left one. Sorting stays within a viewport, and the viewports follow the order they were
    // queued in.
    EXPECT_EQ(firstDraws, (std::vector<uint32_t>{at(sideImage), at(frontImage), at(backImage), at(sideImage),
                                                 at(backImage)}));
    // The loop below indexes both lists by one counter, so their lengths have to agree first.
    ASSERT_EQ(LowLevel().draws.size(), firstDraws.size());
    for (size_t i = 0; i < firstDraws.size(); ++i)
        EXPECT_EQ(LowLevel().draws[i].first, firstDraws[i]) << i;
    EXPECT_EQ(LowLevel().viewports, viewports);
}
} // namespace Tovra::Test
