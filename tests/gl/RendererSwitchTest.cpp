// Replacing the low-level renderer on the game's own window, as a renderer reset or a console switch does:
// the window made for OpenGL by the host is kept, and each new back end draws into it again.
#include "newrenderer/Source/LowLevel/Null/cNullRenderer.h"
#include "tests/gl/GlTestSupport.h"
#include "tests/renderer/RendererTestSupport.h"

namespace Tovra::Test
{
namespace
{
using CRendererSwitchTest = CGlFixture;

// Clears the main target to the colour, draws a white quad over its left half and reads it back.
std::vector<uint32_t> DrawFrame(cD3D9Renderer& hardware, const std::shared_ptr<cVertexBuffer>& quad,
                                const color& clear, int32_t width, int32_t height)
{
    // One unit is one pixel, so the vertices below can be given in pixels of the target.
    matrix4 projection;
    MakeOrthoProjection(projection, static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f);
    hardware.SetProjTransform(projection);
    hardware.SetViewTransform(matrix4::Identity());
    hardware.SetWorldTransform(matrix4::Identity());
    hardware.SetViewport(0, 0, width, height);
    hardware.SetClearColor(clear);
    EXPECT_TRUE(hardware.BeginScene());
    hardware.Clear(true, false);
    // With no texture set, the white of the vertices is what reaches the target.
    hardware.SetTexture(0, nullptr);
    const float w = width / 2.0f;
    const float h = static_cast<float>(height);
    // Two triangles that share the diagonal from (w, 0) to (0, h), wound the same way. The buffer
    // passed in needs room for these six vertices.
    const SQuadVertex vertices[6] = {{0, 0, 0, 0xFFFFFFFFu, 0, 0}, {w, 0, 0, 0xFFFFFFFFu, 1, 0},
                                     {0, h, 0, 0xFFFFFFFFu, 0, 1}, {w, 0, 0, 0xFFFFFFFFu, 1, 0},
                                     {w, h, 0, 0xFFFFFFFFu, 1, 1}, {0, h, 0, 0xFFFFFFFFu, 0, 1}};
    EXPECT_TRUE(quad->Write(0, 6, vertices));
    hardware.SetVertexBuffer(quad);
    hardware.Render(1);
    EXPECT_TRUE(hardware.EndScene());
    // One 32-bit value per pixel, while ReadPixels is given the size in bytes, hence the factor of
    // 4 below.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    EXPECT_TRUE(
        hardware.GetMainRenderTarget()->ReadPixels(pixels.data(), static_cast<uint32_t>(pixels.size() * 4)));
    return pixels;
}

TEST_F(CRendererSwitchTest, NewHardwareRendererOnTheSameWindowDrawsAfterTheNullOneInBetween)
{
    ASSERT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL);
    // The fixture's buffer was made by the old renderer, so it is let go before that renderer is
    // finalized.
    quad.reset();
    ASSERT_TRUE(renderer->Finalize());
    renderer.reset();
    EXPECT_EQ(cRendererCommon::GetCurrent(), nullptr);

    // The console's "switch null": the null back end needs no window.
    auto placeholder = std::make_shared<cNullRenderer>();
    ASSERT_TRUE(placeholder->Init(OsWinData(window), kWidth, kHeight));
    EXPECT_EQ(cRendererCommon::GetCurrent(), placeholder.get());
    ASSERT_TRUE(placeholder->Finalize());
    placeholder.reset();

    // Two rounds with different clear colours, blue and then green, so a picture left over in the
    // window from the first round cannot pass for the second.
    for (const color clear : {color{0.0f, 0.0f, 1.0f, 1.0f}, color{0.0f, 1.0f, 0.0f, 1.0f}})
    {
        auto hardware = std::make_shared<cD3D9Renderer>();
        // Recording starts before Init, the call that would log the refusal.
        CLogRecorder log;
        ASSERT_TRUE(hardware->Init(OsWinData(window), kWidth, kHeight));
        EXPECT_EQ(hardware->GetWindow(), window) << "the host's window is kept, not made anew";
        EXPECT_FALSE(log.Has("Renderer: The window has no OpenGL support"));
        std::shared_ptr<cVertexBuffer> buffer =
            hardware->CreateVertexBuffer(VERTEX_POSITION | VERTEX_DIFFUSE | VERTEX_TEXCOORDS1, 6);
        ASSERT_NE(buffer, nullptr);
        const std::vector<uint32_t> pixels = DrawFrame(*hardware, buffer, clear, kWidth, kHeight);
        // Blue gives 0xFF0000FF and green 0xFF00FF00. The alpha byte is forced to FF on both sides
        // of the comparison, so just the colours are compared.
        const uint32_t background = cD3D9BaseRenderer::ToARGB(clear) | 0xFF000000u;
        // Both samples lie in the first row: pixel 1 is inside the white left half, pixel kWidth -
        // 2 inside the cleared right half.
        EXPECT_EQ(pixels[1] | 0xFF000000u, 0xFFFFFFFFu);
        EXPECT_EQ(pixels[kWidth - 2] | 0xFF000000u, background);
        // The buffer goes before its renderer is finalized, and the renderer is finalized before
        // the next round starts another on the same window.
        buffer.reset();
        ASSERT_TRUE(hardware->Finalize());
    }
}

TEST(RendererSwitch, WindowWithoutOpenGLIsRefusedRatherThanMadeAgain)
{
    TV_REQUIRE_GL();
    // Created without SDL_WINDOW_OPENGL, which is the one thing that Init is expected to object
    // to.
    SDL_Window* plain = SDL_CreateWindow("plain", 0, 0, 32, 32, SDL_WINDOW_HIDDEN);
    ASSERT_NE(plain, nullptr) << SDL_GetError();
    auto hardware = std::make_shared<cD3D9Renderer>();
    CLogRecorder log;
    EXPECT_FALSE(hardware->Init(OsWinData(plain), 32, 32));
    EXPECT_TRUE(log.Has("Renderer: The window has no OpenGL support"));
    // The refusal leaves the window as it was: it still exists and has not gained the OpenGL flag.
    EXPECT_EQ(SDL_GetWindowFlags(plain) & SDL_WINDOW_OPENGL, 0u);
    // The renderer is released while the window it was given still exists.
    hardware.reset();
    SDL_DestroyWindow(plain);
}
} // namespace
} // namespace Tovra::Test
