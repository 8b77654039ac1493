/*
 * Checks which calls on the renderer's state cache raise its two dirty flags, one for states and
 * one for transforms, and what the setters hand back. Most setters return the value they replace,
 * so a test can read the old value and the effect of the change from one call. The flags stay up
 * until ClearDirtyFlags, so each check of a change clears them first. The first tests use a
 * renderer that was never initialised; the last two need Init, because they create textures,
 * buffers and render targets.
 */
#include <functional>

#include "tests/renderer/RendererTestSupport.h"

namespace Tovra::Test
{
namespace
{
// A null renderer before Init keeps the shared defaults: one texture stage.
class RenderStateCacheTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so every test starts from the defaults and no
    // change leaks into the next.
    cNullRenderer renderer;
};

TEST_F(RenderStateCacheTest, StartsWithTheDocumentedDefaults)
{
    EXPECT_TRUE(renderer.IsStatesDirty());
    EXPECT_TRUE(renderer.IsTransformsDirty());
    EXPECT_EQ(renderer.GetSrcBlend(), 4);
    EXPECT_EQ(renderer.GetDstBlend(), 5);
    EXPECT_EQ(renderer.GetDrawMode(), 2);
    EXPECT_EQ(renderer.GetCullMode(), 2);
    EXPECT_EQ(renderer.GetAlphaCmpFunc(), 7);
    EXPECT_TRUE(renderer.IsAlphaBlendEnabled());
    EXPECT_FALSE(renderer.IsZBufferEnabled());
    EXPECT_TRUE(renderer.IsZWriteEnabled());
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(renderer.GetClearColor(), (color{0, 0, 0, 1}));
    EXPECT_FLOAT_EQ(renderer.GetOverrideAmount(), 0.9f);
    EXPECT_TRUE(renderer.IsStageEnabled(0));
    EXPECT_EQ(renderer.GetTextureWrapU(0), 1);
    EXPECT_EQ(renderer.GetColorArg(0, 0), 1);
    EXPECT_EQ(renderer.GetMaxTextureSize(), 1024);
    EXPECT_EQ(renderer.GetTextureStackBudget(), 0x2000000u);
}

// Each setter: a change marks the cache dirty and returns the old value; the same value again leaves the
// flag as it was.
TEST_F(RenderStateCacheTest, StateReachesTheDeviceOnlyWhenItChanged)
{
    // One setter call to be made twice. The int64_t return lets setters that return numbers and
    // those that return bool share a table, with false as 0 and true as 1.
    struct SCase
    {
        const char* name;
        std::function<int64_t()> setNew;
        int64_t previous;
    };
    // Each new value must differ from the default in its row, or the first call would leave the
    // flag down. The rows share one renderer but touch different states, so their order does not
    // matter.
    const SCase cases[] = {
        {"SrcBlend", [&] { return renderer.SetSrcBlend(1); }, 4},
        {"DstBlend", [&] { return renderer.SetDstBlend(0); }, 5},
        {"BlendOp", [&] { return renderer.SetBlendOp(2); }, 0},
        {"DrawMode", [&] { return renderer.SetDrawMode(1); }, 2},
        {"CullMode", [&] { return renderer.SetCullMode(0); }, 2},
        {"AlphaCmpFunc", [&] { return renderer.SetAlphaCmpFunc(4); }, 7},
        {"AlphaBlend", [&] { return renderer.EnableAlphaBlend(false); }, 1},
        {"AlphaTest", [&] { return renderer.EnableAlphaTest(true); }, 0},
        {"ZBuffer", [&] { return renderer.EnableZBuffer(true); }, 0},
        {"ZWrite", [&] { return renderer.EnableZWrite(false); }, 1},
        {"Lighting", [&] { return renderer.EnableLightening(true); }, 0},
        {"WrapU", [&] { return renderer.SetTextureWrapU(0, 0); }, 1},
        {"MinFilter", [&] { return renderer.SetMinFilter(0, 0); }, 2},
        {"ColorOp", [&] { return renderer.SetColorOp(0, 3); }, 0},
        {"ColorArg", [&] { return renderer.SetColorArg(0, 1, 3); }, 0},
        {"TexCoords", [&] { return renderer.SetTexCoordsIndex(0, 1); }, 0},
    };
    for (const SCase& entry : cases)
    {
        renderer.ClearDirtyFlags();
        EXPECT_EQ(entry.setNew(), entry.previous) << entry.name;
        EXPECT_TRUE(renderer.IsStatesDirty()) << entry.name;
        // Cleared again so that the next flag check sees the repeated call alone.
        renderer.ClearDirtyFlags();
        const int64_t again = entry.setNew();
        // For SrcBlend the first call returns 4 and stores 1, so the repeat must no longer return
        // 4.
        EXPECT_NE(again, entry.previous) << entry.name << " returns the value it already holds";
        EXPECT_FALSE(renderer.IsStatesDirty()) << entry.name;
    }

    // A colour counts as changed when one component differs: equal zeros leave the flag down, and
    // alpha 0.5 alone raises it.
    renderer.ClearDirtyFlags();
    EXPECT_EQ(renderer.SetBlendColor({0, 0, 0, 0}), (color{0, 0, 0, 0}));
    EXPECT_FALSE(renderer.IsStatesDirty());
    EXPECT_EQ(renderer.SetBlendColor({0, 0, 0, 0.5f}), (color{0, 0, 0, 0}));
    EXPECT_TRUE(renderer.IsStatesDirty());

    // The override amount is stored and its old value returned, but a change from 0.9 to 0.5 does
    // not mark the states dirty.
    renderer.ClearDirtyFlags();
    EXPECT_FLOAT_EQ(renderer.SetOverrideAmount(0.5f), 0.9f);
    EXPECT_FALSE(renderer.IsStatesDirty());
}

TEST_F(RenderStateCacheTest, TransformsMarkTheirOwnFlag)
{
    renderer.ClearDirtyFlags();
    // The world transform starts as identity, so setting identity is no change.
    renderer.SetWorldTransform(matrix4::Identity());
    EXPECT_FALSE(renderer.IsTransformsDirty());
    matrix4 moved;
    moved.m[12] = 5.0f;
    EXPECT_EQ(renderer.SetWorldTransform(moved), matrix4::Identity());
    EXPECT_TRUE(renderer.IsTransformsDirty());
    EXPECT_FALSE(renderer.IsStatesDirty());
    EXPECT_EQ(renderer.GetWorldTransform(), moved);
}

TEST_F(RenderStateCacheTest, ViewportAlwaysMarksDirty)
{
    renderer.SetViewport(1, 2, 3, 4);
    renderer.ClearDirtyFlags();
    // The same rectangle again still raises the flag, unlike the setters in the table above.
    renderer.SetViewport(1, 2, 3, 4);
    EXPECT_TRUE(renderer.IsStatesDirty());
    int32_t x = 0, y = 0, width = 0, height = 0;
    renderer.GetViewport(x, y, width, height);
    EXPECT_EQ(width, 3);
}

TEST_F(RenderStateCacheTest, StagesBeyondTheStageCountChangeNothing)
{
    // With one stage, index 1 is the first out of range. Such a call returns a fixed fallback,
    // which need not match what stage 0 holds: wrap U gives 0 here, while stage 0 starts at 1.
    renderer.ClearDirtyFlags();
    EXPECT_EQ(renderer.SetTexture(1, nullptr), nullptr);
    EXPECT_EQ(renderer.SetTextureWrapU(1, 0), 0);
    EXPECT_EQ(renderer.SetMinFilter(1, 0), 2);
    EXPECT_EQ(renderer.SetColorArg(1, 0, 3), 2);
    // The stage is valid here but the argument index is not: 0 and 1 are accepted, 2 is refused.
    EXPECT_EQ(renderer.SetColorArg(0, 2, 3), 2);
    EXPECT_EQ(renderer.SetColorOp(1, 3), 1);
    EXPECT_FALSE(renderer.EnableStage(1, true));
    EXPECT_EQ(renderer.SetStageConstColor(1, {0, 0, 0, 0}), (color{1, 1, 1, 1}));
    EXPECT_FALSE(renderer.IsStatesDirty());
    EXPECT_FALSE(renderer.IsStageEnabled(1));
}

TEST_F(RenderStateCacheTest, SwitchingColourOverrideOffRestoresTheBorrowedStates)
{
    // The return value is the previous switch position, hence false here and true when it is
    // switched off below.
    EXPECT_FALSE(renderer.EnableColorOverride(true));
    renderer.SetClearColor({1, 0, 0, 1});
    renderer.EnableLightening(true);
    renderer.SetAmbientColor({0, 0, 0, 1});
    renderer.SetBlendColor({0.3f, 0.3f, 0.3f, 0.3f});
    renderer.SetSrcBlend(11);
    renderer.SetDstBlend(10);
    // Cleared after the setters, so that the flag checked below can only come from switching the
    // override off.
    renderer.ClearDirtyFlags();
    EXPECT_TRUE(renderer.EnableColorOverride(false));
    EXPECT_TRUE(renderer.IsStatesDirty());
    EXPECT_EQ(renderer.GetClearColor(), (color{0, 0, 0, 1}));
    EXPECT_EQ(renderer.GetAmbientColor(), (color{1, 1, 1, 1}));
    EXPECT_EQ(renderer.GetBlendColor(), (color{0, 0, 0, 0}));
    EXPECT_EQ(renderer.GetSrcBlend(), 4);
    EXPECT_EQ(renderer.GetDstBlend(), 5);
}

using RenderTargetStateTest = CNullRendererFixture;

TEST_F(RenderTargetStateTest, EmptyTargetMakesTheMainTargetCurrent)
{
    std::shared_ptr<cRenderTarget> main = renderer->GetMainRenderTarget();
    std::shared_ptr<cRenderTarget> texture = renderer->CreateRenderTexture(32, 32, "target");
    EXPECT_EQ(renderer->SetRenderTarget(texture), main);
    EXPECT_EQ(renderer->GetRenderTarget(), texture);
    // Null selects the main target rather than leaving none. No scene is open, so the switch shows
    // at once; during a scene it would wait for the next one.
    EXPECT_EQ(renderer->SetRenderTarget(nullptr), texture);
    EXPECT_EQ(renderer->GetRenderTarget(), main);
}

TEST_F(RenderTargetStateTest, TextureAndBuffersMarkDirtyOnlyWhenTheyDiffer)
{
    const std::vector<uint8_t> pixels(4 * 4 * 4, 0);
    std::shared_ptr<cTexture> texture = renderer->CreateTexture(4, 4, pixels.data(), 0u);
    renderer->ClearDirtyFlags();
    // Stage 3 is usable here because this fixture has run Init; before it there is only one stage.
    EXPECT_EQ(renderer->SetTexture(3, texture), nullptr);
    EXPECT_TRUE(renderer->IsStatesDirty());
    EXPECT_EQ(renderer->GetStageTexture(3), texture.get());
    renderer->ClearDirtyFlags();
    EXPECT_EQ(renderer->SetTexture(3, texture), texture);
    EXPECT_FALSE(renderer->IsStatesDirty());

    std::shared_ptr<cVertexBuffer> buffer = renderer->CreateVertexBuffer(0x15, 4);
    renderer->ClearDirtyFlags();
    EXPECT_TRUE(renderer->SetVertexBuffer(buffer));
    EXPECT_TRUE(renderer->IsStatesDirty());
    renderer->ClearDirtyFlags();
    // True comes back for an unchanged buffer too, so only the dirty flag tells a change from a
    // repeat.
    EXPECT_TRUE(renderer->SetVertexBuffer(buffer));
    EXPECT_FALSE(renderer->IsStatesDirty());
}
} // namespace
} // namespace Tovra::Test
