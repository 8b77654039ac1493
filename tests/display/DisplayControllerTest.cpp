// Switching and re-creating the low-level renderer, full screen and display sizes, through a recording
// facade double and a scripted low-level renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "newrenderer/Source/Display/CGfxDisplayController.h"
#include "newrenderer/Source/LowLevel/Null/cNullRenderer.h"
#include "tests/renderer/RendererTestSupport.h"

namespace Tovra::Test
{
namespace
{
// A null renderer whose full-screen answers and adapter state a test chooses.
class CScriptedRenderer : public cNullRenderer
{
public:
    // Logs the request even when it is refused. Refusal applies to entering only; leaving full
    // screen always works. The return value is the previous state, so a caller must ask
    // IsFullScreen to learn whether the switch took effect.
    bool SetFullScreen(bool full, int32_t width, int32_t height) override
    {
        requests.push_back({full, width, height});
        const bool previous = fullScreen;
        if (acceptsFullScreen || !full)
            fullScreen = full;
        return previous;
    }
    bool IsFullScreen() override { return fullScreen; }
    bool IsAdapterInvalid() override { return adapterInvalid; }
    bool EnumerateDisplayModes(DisplayModeList& out) override
    {
        out = modes;
        return true;
    }

    struct SRequest
    {
        bool full;
        int32_t width;
        int32_t height;
    };
    std::vector<SRequest> requests;
    bool fullScreen = false;
    bool acceptsFullScreen = true;
    bool adapterInvalid = false;
    DisplayModeList modes;
};

// Records every step the controller asks of the facade, in order.
class CDisplayHostDouble : public IGfxDisplayHost
{
public:
    IRenderer* GetRenderSystem() override { return renderer.get(); }
    // Type −1 can always be created; createsHardware decides for the others. On failure the
    // renderer pointer is left as it was, which is null after a destroy.
    bool CreateRenderSystem(int32_t type) override
    {
        steps.push_back("create " + std::to_string(type));
        if (type != -1 && !createsHardware)
            return false;
        renderer = std::make_shared<CScriptedRenderer>();
        // The new renderer takes this setting from the host, not from the renderer it replaces,
        // and its adapter starts valid. A reset can therefore cure a renderer that a test had made
        // refuse.
        renderer->acceptsFullScreen = acceptsFullScreen;
        lowLevelType = type;
        return true;
    }
    // Requires a renderer, since it is finalized through the pointer before being dropped.
    void DestroyRenderSystem() override
    {
        steps.push_back("destroy");
        renderer->Finalize();
        renderer.reset();
    }
    bool InitLowLevelRenderer() override
    {
        steps.push_back("init");
        // Lets a real type be created and then fail to start, while the null type still
        // initialises.
        if (lowLevelType != -1 && !initialisesHardware)
            return false;
        // This 800 by 600 is the size the tests later read back as the actual resolution, whatever
        // size was requested.
        return renderer->Init(OsWinData(), 800, 600);
    }
    void ReleaseAllBuffers() override { steps.push_back("release buffers"); }
    void ReleaseOverlayResources() override { steps.push_back("release overlay"); }
    void ReleaseAllTargets() override { steps.push_back("release targets"); }
    void EmptyBufferPools() override { steps.push_back("empty pools"); }
    void ReleaseFontsAndImages() override { steps.push_back("release fonts and images"); }
    void ReloadImagesAndFonts() override { steps.push_back("reload images and fonts"); }
    void RestoreAllTargets() override { steps.push_back("restore targets"); }
    void RestoreAllBuffers() override { steps.push_back("restore buffers"); }
    void CreateFpsGraph() override { steps.push_back("fps graph"); }
    void ForceReloadVB() override { steps.push_back("reload vertices"); }
    void InitFullScreenTexture() override
    {
        steps.push_back("init screen texture");
        // Tracks the texture's existence, which HasFullScreenTexture reports back to the
        // controller.
        screenTexture = true;
    }
    void ReleaseFullScreenTexture() override
    {
        steps.push_back("release screen texture");
        screenTexture = false;
    }
    bool HasFullScreenTexture() override { return screenTexture; }
    void RecreateFullScreenTexture(int32_t width, int32_t height) override
    {
        steps.push_back("screen texture " + std::to_string(width) + "x" + std::to_string(height));
    }
    void SetMainWindowSize(int32_t width, int32_t height) override
    {
        steps.push_back("window " + std::to_string(width) + "x" + std::to_string(height));
    }

    std::shared_ptr<CScriptedRenderer> renderer;
    // Matches no type that the tests request, until CreateRenderSystem succeeds.
    int32_t lowLevelType = -2;
    bool createsHardware = true;
    bool initialisesHardware = true;
    bool acceptsFullScreen = true;
    bool screenTexture = false;
    std::vector<std::string> steps;
};

// Each message appears after the one before it.
bool InOrder(const CLogRecorder& log, std::initializer_list<const char*> expected)
{
    // Walks a copy of the log once, moving past each match. Other messages may lie in between, and
    // a text listed twice must have been logged twice.
    const std::vector<std::string> messages = log.Messages();
    auto at = messages.begin();
    for (const char* message : expected)
    {
        at = std::find(at, messages.end(), message);
        if (at == messages.end())
            return false;
        ++at;
    }
    return true;
}

class DisplayControllerTest : public ::testing::Test
{
protected:
    // Starts with a running renderer of type 0 that the state agrees with, then clears the steps
    // so that tests see only what the controller caused.
    void SetUp() override
    {
        state.currentType = state.lastType = 0;
        ASSERT_TRUE(host.CreateRenderSystem(0));
        ASSERT_TRUE(host.InitLowLevelRenderer());
        host.steps.clear();
    }
    void TearDown() override
    {
        // A test may end without a renderer, when creating the replacement failed.
        if (host.renderer)
            host.renderer->Finalize();
    }

    bool Has(const std::string& step) const
    {
        return std::find(host.steps.begin(), host.steps.end(), step) != host.steps.end();
    }

    // The controller is built from references to host and state, so both must be declared before
    // it.
    CDisplayHostDouble host;
    SGfxDisplayState state;
    CGfxDisplayController controller{host, state};
    CLogRecorder log;
};

// Whatever depends on the renderer goes before "destroy", and comes back only after "init" has
// succeeded. No screen texture step appears because the reset starts in window mode.
TEST_F(DisplayControllerTest, ResetReleasesEverythingThenRestoresInOrder)
{
    ASSERT_TRUE(controller.DoResetRenderer(0));
    const std::vector<std::string> expected = {
        "release buffers",          "release overlay", "release targets", "empty pools",
        "release fonts and images", "destroy",         "create 0",        "init",
        "reload images and fonts",  "restore targets", "restore buffers", "fps graph",
        "reload vertices"};
    EXPECT_EQ(host.steps, expected);
    EXPECT_TRUE(InOrder(log, {"Renderer: Switching low level renderer ...",
                              "Renderer: Rederer resources freed", "Renderer: Low level renderer finalized",
                              "Renderer: New low level renderer initialized OK",
                              "Renderer: New rederer resources loaded", "Renderer: Vertex data reloaded"}));
}

// Type 6 is created but does not initialise, so a null renderer takes its place. The caller still
// gets false, and the state keeps type 0.
TEST_F(DisplayControllerTest, RendererThatFailsToInitialiseIsReplacedByTheNullOneAndTheResetFails)
{
    host.initialisesHardware = false;
    EXPECT_FALSE(controller.SetRendererType(6));
    EXPECT_TRUE(Has("create -1"));
    ASSERT_NE(host.renderer, nullptr);
    EXPECT_EQ(host.renderer->GetRendererType(), -1);
    EXPECT_EQ(state.currentType, 0) << "a failed switch keeps the type";
    EXPECT_TRUE(InOrder(log, {"Renderer: Renderer initialized failed - attempt to create null as placeholder",
                              "Renderer: Placeholder renderer initialized ok, but reset operation is still "
                              "considered failure"}));

    // No renderer at all: nothing runs afterwards and Render would find none.
    host.createsHardware = false;
    host.steps.clear();
    // The double would still create type −1, so the null pointer below shows that the placeholder
    // is tried after a failed initialisation, not after a failed creation.
    EXPECT_FALSE(controller.DoResetRenderer(0));
    EXPECT_EQ(host.renderer, nullptr);
    EXPECT_FALSE(Has("reload images and fonts"));
}

// Types 2, 3 and 4 and the unknown 42 all run on low-level type 0. The state keeps the requested
// type, not the mapped one, so asking for 3 leaves currentType at 3 while the host creates 0.
TEST_F(DisplayControllerTest, RendererTypesMapToTheLowLevelOnesAndRememberTheLastRealOne)
{
    const struct
    {
        int32_t type;
        int32_t lowLevel;
    } cases[] = {{-1, -1}, {0, 0}, {1, 1}, {2, 0}, {3, 0}, {4, 0}, {5, 5}, {6, 6}, {7, 7}, {42, 0}};
    for (const auto& entry : cases)
        EXPECT_EQ(CGfxDisplayController::MapLowLevelType(entry.type), entry.lowLevel) << entry.type;

    // The shortcut depends on both the matching type and an existing renderer, and it reports
    // success.
    EXPECT_TRUE(controller.SetRendererType(0));
    EXPECT_TRUE(host.steps.empty()) << "the current type with a renderer does nothing";

    ASSERT_TRUE(controller.SetRendererType(3));
    EXPECT_EQ(host.lowLevelType, 0);
    EXPECT_EQ(state.currentType, 3);
    EXPECT_EQ(state.lastType, 3);

    ASSERT_TRUE(controller.SetRendererType(-1));
    EXPECT_EQ(state.currentType, -1);
    EXPECT_EQ(state.lastType, 3) << "disabling keeps the type that enabling restores";
    ASSERT_TRUE(controller.SetRendererType(state.lastType));
    EXPECT_EQ(host.lowLevelType, 0);
}

// The three size pairs play different parts: 1920x1080 is requested for full screen, 1024x768 is
// the back size and 1280x960 is the window size. They differ here so that a mix-up would show.
TEST_F(DisplayControllerTest, FullScreenSwitchSizesTheWindowAndTheOffscreenPicture)
{
    controller.SetFullScreenMode(1920, 1080, 1024, 768, 1280, 960);
    host.steps.clear();
    ASSERT_TRUE(controller.SetFullScreen(true));
    EXPECT_TRUE(state.fullScreen);
    EXPECT_TRUE(state.enabled);
    ASSERT_EQ(host.renderer->requests.size(), 1u);
    EXPECT_EQ(host.renderer->requests[0].width, 1920);
    EXPECT_EQ(host.steps, (std::vector<std::string>{"window 1920x1080", "init screen texture"}));
    // The double ignores the requested size and stays at its initial 800x600, so the message has
    // to name both the actual and the desired resolution.
    EXPECT_TRUE(
        log.Has("Renderer: Changed to fullscreen mode with resolution 800x600, desired res was 1920x1080"));

    host.steps.clear();
    EXPECT_TRUE(controller.SetFullScreen(true));
    EXPECT_TRUE(host.steps.empty()) << "already in full screen";
    EXPECT_EQ(host.renderer->requests.size(), 1u);

    ASSERT_TRUE(controller.SetFullScreen(false));
    EXPECT_EQ(host.renderer->requests.back().width, 1024) << "window mode asks for the back size";
    // Leaving releases the texture before the window is resized, the mirror image of entering,
    // where the window is sized first.
    EXPECT_EQ(host.steps, (std::vector<std::string>{"release screen texture", "window 1280x960"}));
    EXPECT_TRUE(log.Has("Renderer: Changed to window mode with resolution 1024x768"));
}

// The low-level call returns the previous state, which is false here whether or not the switch
// worked. The state must therefore show what the renderer really is, and enabled must be true
// again so that drawing goes on.
TEST_F(DisplayControllerTest, RefusedFullScreenKeepsTheActualStateAndRendersOn)
{
    host.renderer->acceptsFullScreen = false;
    EXPECT_FALSE(controller.SetFullScreen(true));
    EXPECT_FALSE(state.fullScreen);
    EXPECT_TRUE(state.enabled);
    EXPECT_FALSE(host.screenTexture);
    EXPECT_TRUE(log.Has("Renderer: EnableFullscreen failed changing to true"));
}

// The old renderer refuses and reports an invalid adapter. The reset replaces it with one that
// accepts, so the switch succeeds, and host.renderer below is the replacement.
TEST_F(DisplayControllerTest, AdapterChangeDuringTheSwitchResetsTheRendererFirst)
{
    host.renderer->acceptsFullScreen = false;
    host.renderer->adapterInvalid = true;
    ASSERT_TRUE(controller.SetFullScreen(true));
    EXPECT_TRUE(state.fullScreen);
    EXPECT_TRUE(Has("destroy"));
    EXPECT_TRUE(host.renderer->IsFullScreen());
    EXPECT_TRUE(InOrder(log, {"Renderer: Renderer require reset", "Renderer: Renderer reset succeded"}));
}

// A newly created double starts in window mode, so finding it in full screen proves that the reset
// asked for it again.
TEST_F(DisplayControllerTest, ResetInFullScreenReturnsToFullScreen)
{
    ASSERT_TRUE(controller.SetFullScreen(true));
    host.steps.clear();
    ASSERT_TRUE(controller.DoResetRenderer(0));
    EXPECT_TRUE(state.fullScreen);
    EXPECT_TRUE(host.renderer->IsFullScreen());
    // Out of full screen before releasing, back in after restoring.
    ASSERT_GE(host.steps.size(), 3u);
    EXPECT_EQ(host.steps.front(), "release screen texture");
    EXPECT_EQ(host.steps.back(), "init screen texture");
}

TEST_F(DisplayControllerTest, FullScreenModeRecreatesTheOffscreenPictureOnlyForANewBackSize)
{
    // Set by hand, so the texture exists without a full-screen switch adding steps of its own.
    host.screenTexture = true;
    controller.SetFullScreenMode(1920, 1080, 1024, 768, 1024, 768);
    // The back size asked for is the one the state already has, so only the window is sized. The
    // second call changes the width to 1366 and the texture follows.
    EXPECT_EQ(host.steps, (std::vector<std::string>{"window 1024x768"}));
    host.steps.clear();
    controller.SetFullScreenMode(1920, 1080, 1366, 768, 1366, 768);
    EXPECT_EQ(host.steps, (std::vector<std::string>{"window 1366x768", "screen texture 1366x768"}));
    EXPECT_EQ(state.backWidth, 1366);
}

// The size comes from the renderer's initial 800 by 600, and in window mode the query fails.
TEST_F(DisplayControllerTest, FullScreenResolutionIsTheMainTargetsSizeOnlyInFullScreen)
{
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_FALSE(controller.GetFullScreenResolution(width, height));
    ASSERT_TRUE(controller.SetFullScreen(true));
    ASSERT_TRUE(controller.GetFullScreenResolution(width, height));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
}

// A mode has to belong to the given adapter and fit in both directions. For 1280x1000 the
// 1280x1024 mode is too tall, and 1280x720 beats 1024x768 with 921600 pixels against 786432.
TEST_F(DisplayControllerTest, FindsTheLargestModeOfTheAdapterThatFits)
{
    host.renderer->modes = {{0, 60, 1024, 768},
                            {0, 60, 1920, 1080},
                            {1, 60, 1280, 1024},
                            {0, 75, 1280, 1024},
                            {0, 60, 1280, 720}};
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(controller.FindDisplayMode(1280, 1024, 0, width, height));
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 1024);
    ASSERT_TRUE(controller.FindDisplayMode(1280, 1000, 0, width, height));
    EXPECT_EQ(height, 720);
    // Even the smallest mode is larger than 800x600, so the search fails instead of returning the
    // nearest one. An adapter without modes and an empty list fail the same way.
    EXPECT_FALSE(controller.FindDisplayMode(800, 600, 0, width, height));
    EXPECT_FALSE(controller.FindDisplayMode(1280, 1024, 2, width, height));
    host.renderer->modes.clear();
    EXPECT_FALSE(controller.FindDisplayMode(4000, 4000, 0, width, height));
}
} // namespace
} // namespace Tovra::Test
