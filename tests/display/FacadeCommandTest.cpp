// The renderer facade's console commands and display queries, over the facade's recording renderers.
#include "tests/facade/FacadeTestSupport.h"

namespace Tovra::Test
{
namespace
{
using FacadeCommandTest = CFacadeFixture;

TEST_F(FacadeCommandTest, ConsoleTextReachesTheRendererSwitchAndTheDebugFlags)
{
    ASSERT_NE(renderer, nullptr);
    // The flag's state at the start is not assumed: it is read first, then the command must flip
    // it and a second one must flip it back.
    const bool graphBefore = renderer->IsDebugFlagSet(GFX_DEBUG_FPS_GRAPH);
    // Leading blanks and upper case are accepted. The result is false although the command took
    // effect, so false does not mean that the text was unknown.
    EXPECT_FALSE(renderer->ExecuteCommand("  FPSCHART"));
    EXPECT_NE(renderer->IsDebugFlagSet(GFX_DEBUG_FPS_GRAPH), graphBefore);
    renderer->ExecuteCommand("fpschart");
    EXPECT_EQ(renderer->IsDebugFlagSet(GFX_DEBUG_FPS_GRAPH), graphBefore);

    requestedTypes.clear();
    EXPECT_TRUE(renderer->ExecuteCommand("switch DX9"));
    EXPECT_EQ(renderer->GetRendererType(), RENDERER_DIRECT3D9);
    ASSERT_FALSE(requestedTypes.empty());
    // The list was emptied before the command, so this entry comes from the switch itself.
    EXPECT_EQ(requestedTypes.back(), 0);
    EXPECT_FALSE(renderer->ExecuteCommand("switch"));
    EXPECT_FALSE(renderer->ExecuteCommand("disable"));
    EXPECT_EQ(renderer->GetRendererType(), RENDERER_NULL);
}

TEST_F(FacadeCommandTest, FullScreenResolutionComesFromTheDeviceOnlyInFullScreen)
{
    ASSERT_NE(renderer, nullptr);
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_FALSE(renderer->GetFullScreenResolution(width, height)) << "window mode";
}
} // namespace
} // namespace Tovra::Test
