// The facade's own display and overlay operations, over its recording renderers: full screen, renderer
// replacement and the overlays run through the display controller and the debug overlay, so what the game
// asks of the facade reaches them.
#include "newrenderer/Source/Debug/CGfxDebugOverlay.h"
#include "newrenderer/Source/Interfaces/CGfxRenderTarget.h"
#include "newrenderer/Source/Interfaces/CGfxScene.h"
#include "tests/facade/FacadeTestSupport.h"

namespace Tovra::Test
{
namespace
{
using FacadeOverlayTest = CFacadeFixture;

// Zero stands both for an empty scene and for a scene that is not a CGfxScene2D, because the
// failed cast gives a null pointer.
size_t OverlayCount(CGfxRenderer& facade)
{
    auto scene = std::dynamic_pointer_cast<CGfxScene2D>(facade.GetOverlayScene());
    return scene ? scene->GetObjects().size() : 0;
}

// The line-list draws (primitive 2) of the last frame.
size_t LineDraws(const CRecordingRenderer& lowLevel)
{
    size_t count = 0;
    for (const CRecordingRenderer::SDraw& draw : lowLevel.draws)
        count += draw.primitiveType == 2 ? 1 : 0;
    return count;
}

TEST_F(FacadeOverlayTest, DebugTextsShowForTheFrameTheyWereDrawnInOnly)
{
    ASSERT_NE(facade, nullptr);
    const CGfxDebugOverlay& overlay = facade->GetDebugOverlay();
    facade->DrawDebugText("one", kOpaqueWhite, 1.0f);
    // This text names its position, while the one before leaves its place to the overlay. That
    // difference is why the frame has one automatic text to lay a background for.
    facade->DrawDebugText({100.0f, 100.0f}, "two", kOpaqueWhite, 1.0f);
    EXPECT_EQ(overlay.GetDebugTextsUsed(), 2u);
    ASSERT_EQ(overlay.GetDebugTexts().size(), 2u);
    // The graph may or may not exist at this point, so it is counted only if present: two texts
    // make 2 objects, or 3 with the graph.
    EXPECT_EQ(OverlayCount(*facade), 2u + (overlay.GetFpsGraph() ? 1u : 0u));

    EXPECT_TRUE(facade->Render());
    EXPECT_EQ(overlay.GetDebugTextsUsed(), 0u) << "the frame places them and starts the next count";
    ASSERT_NE(overlay.GetBackground(), nullptr) << "one text was placed automatically";

    // Not drawn again: hidden but kept for the next use.
    EXPECT_TRUE(facade->Render());
    // The used count falls to 0 with each frame, but the list keeps both text objects.
    EXPECT_EQ(overlay.GetDebugTexts().size(), 2u);
}

TEST_F(FacadeOverlayTest, DebugLinesAndTheFrameRateGraphReachTheDevice)
{
    ASSERT_NE(facade, nullptr);
    std::shared_ptr<IGfxScene2D> scene = facade->CreateScene2D();
    facade->AddDebugLine({0.0f, 0.0f}, {10.0f, 10.0f}, kOpaqueWhite);
    facade->AddDebugLine({0.0f, 10.0f}, {10.0f, 0.0f}, kOpaqueWhite);
    facade->AddRenderPass(nullptr, nullptr, scene);
    // Clearing right before Render limits the line count to the draws of this one frame.
    LowLevel().ClearRecords();
    EXPECT_TRUE(facade->Render());
    EXPECT_EQ(LineDraws(LowLevel()), 1u) << "both lines in one mesh";
    EXPECT_TRUE(facade->GetDebugOverlay().GetDebugLines().empty());

    // Lines are drawn in their frame only; the graph shows with the statistics bit and the graph bit.
    facade->EnableDebugFlags(GFX_DEBUG_STATISTICS);
    // The command flips the graph bit, so this step relies on the bit being clear beforehand.
    // False is its normal result.
    EXPECT_FALSE(facade->ExecuteCommand("fpschart"));
    facade->AddRenderPass(nullptr, nullptr, scene);
    LowLevel().ClearRecords();
    EXPECT_TRUE(facade->Render());
    // A count of 1 alone could also be the old line mesh. The empty line list checked after the
    // first frame is what rules that out.
    EXPECT_EQ(LineDraws(LowLevel()), 1u) << "the graph, not the old lines";
    facade->DisableDebugFlags(GFX_DEBUG_STATISTICS | GFX_DEBUG_FPS_GRAPH);
}

TEST_F(FacadeOverlayTest, RendererSwitchDropsTheOverlayAndMakesTheGraphAgain)
{
    ASSERT_NE(facade, nullptr);
    facade->DrawDebugText("kept until the switch", kOpaqueWhite, 1.0f);
    facade->AddDebugLine({0.0f, 0.0f}, {1.0f, 1.0f}, kOpaqueWhite);
    // The graph must exist before the switch, otherwise finding one afterwards would not show that
    // it was made again.
    ASSERT_NE(facade->GetDebugOverlay().GetFpsGraph(), nullptr);
    CLogRecorder log;
    EXPECT_TRUE(facade->SetRendererType(RENDERER_DIRECT3D9));
    EXPECT_TRUE(log.Has("Renderer: Switching low level renderer ..."));
    EXPECT_TRUE(log.Has("Renderer: Vertex data reloaded"));
    EXPECT_TRUE(facade->GetDebugOverlay().GetDebugTexts().empty());
    EXPECT_TRUE(facade->GetDebugOverlay().GetDebugLines().empty());
    EXPECT_NE(facade->GetDebugOverlay().GetFpsGraph(), nullptr);
    // Before the switch the overlay had a text besides the graph. A leftover text would make this
    // 2.
    EXPECT_EQ(OverlayCount(*facade), 1u) << "only the new graph";
}

// Two values are kept apart here: the type asked of the low level factory, and the type the facade
// reports.
TEST_F(FacadeOverlayTest, TypeThreeResetsToDirect3D9ButIsRecordedAsAsked)
{
    ASSERT_NE(facade, nullptr);
    requestedTypes.clear();
    EXPECT_TRUE(facade->SetRendererType(3));
    ASSERT_EQ(requestedTypes.size(), 1u);
    EXPECT_EQ(requestedTypes[0], RENDERER_DIRECT3D9);
    EXPECT_EQ(facade->GetRendererType(), 3);
    EXPECT_TRUE(facade->SetRendererType(3)) << "the same type again";
    // The repeated call succeeds without a new low level renderer: the factory has still been
    // asked once.
    EXPECT_EQ(requestedTypes.size(), 1u) << "does nothing";

    EXPECT_TRUE(facade->DisableRenderer());
    EXPECT_EQ(facade->GetRendererType(), RENDERER_NULL);
    EXPECT_TRUE(facade->EnableRenderer());
    // Enabling brings back the recorded 3 and not the Direct3D 9 type that the factory was given
    // for it.
    EXPECT_EQ(facade->GetRendererType(), 3) << "the last real type comes back";
}

TEST_F(FacadeOverlayTest, FailedSwitchRunsOnTheNullPlaceholderAndKeepsTheType)
{
    ASSERT_NE(facade, nullptr);
    // Just the next initialisation fails, so the Direct3D 9 renderer is refused and the null
    // renderer requested after it comes up.
    failInitCount = 1;
    requestedTypes.clear();
    CLogRecorder log;
    EXPECT_FALSE(facade->ExecuteCommand("switch dx9"));
    EXPECT_TRUE(log.Has("Renderer: Renderer initialized failed - attempt to create null as placeholder"));
    EXPECT_TRUE(log.Has(
        "Renderer: Placeholder renderer initialized ok, but reset operation is still considered failure"));
    EXPECT_EQ(requestedTypes, (std::vector<int32_t>{RENDERER_DIRECT3D9, RENDERER_NULL}));
    EXPECT_EQ(facade->GetRendererType(), RENDERER_NULL);
    // The command reports failure, yet the facade stays usable: it has a render system and its
    // frames still succeed.
    EXPECT_NE(facade->GetRenderSystem(), nullptr);
    EXPECT_TRUE(facade->Render());
}

TEST_F(FacadeOverlayTest, FullScreenTwiceOnlyLogsAndWindowModeDropsTheOffscreenPicture)
{
    ASSERT_NE(facade, nullptr);
    // The recording renderer goes to full screen when asked.
    EXPECT_TRUE(facade->SetFullScreenMode(1920, 1080, 1024, 768, 1280, 960));
    EXPECT_TRUE(facade->SetFullScreen(true));
    EXPECT_TRUE(facade->IsFullScreen());
    ASSERT_NE(facade->GetScreenTexture(), nullptr) << "full screen draws through the off-screen picture";
    // The width is the third value given to SetFullScreenMode, not the 1920 of the screen
    // resolution. The window mode message at the end names the same 1024x768 pair.
    EXPECT_EQ(facade->GetScreenTexture()->GetWidth(), 1024);
    // The recorder starts after the first change to full screen, so a message found in it would
    // have to come from the second call.
    CLogRecorder log;
    EXPECT_TRUE(facade->SetFullScreen(true));
    EXPECT_FALSE(
        log.Has("Renderer: Changed to fullscreen mode with resolution 1920x1080, desired res was 1920x1080"));

    // A reset in full screen comes back to full screen.
    EXPECT_TRUE(facade->SetRendererType(RENDERER_DIRECT3D9));
    EXPECT_TRUE(facade->IsFullScreen());
    EXPECT_NE(facade->GetScreenTexture(), nullptr);

    // Leaving full screen has to release the off-screen picture too; the reset above had kept
    // both.
    EXPECT_TRUE(facade->SetFullScreen(false));
    EXPECT_FALSE(facade->IsFullScreen());
    EXPECT_EQ(facade->GetScreenTexture(), nullptr);
    EXPECT_TRUE(log.Has("Renderer: Changed to window mode with resolution 1024x768"));
}
} // namespace
} // namespace Tovra::Test
