#pragma once
// The hardware renderer under test: an X server of its own (Xvfb) when none is given, Mesa's software
// rasteriser, a hidden OpenGL window and an initialised cD3D9Renderer, with helpers that draw quads and read
// pixels back.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Source/Base/NiloMath.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/Interfaces/IGfxObject.h"
#include "newrenderer/Source/LowLevel/OpenGL/cD3D9Renderer.h"

namespace Tovra::Test
{
// Whether an X display with OpenGL is there; the reason when it is not.
bool IsGlAvailable(std::string& reason);
// Keeps Mesa's driver loaded until exit, so its process-wide allocations keep names the leak check knows.
void PinDriverModules();

struct SQuadVertex
{
    float x, y, z;
    uint32_t diffuse;
    float u, v;
};

class CGlFixture : public ::testing::Test
{
protected:
    static constexpr int32_t kWidth = 64;
    static constexpr int32_t kHeight = 48;

    void SetUp() override;
    void TearDown() override;

    // Orthographic pixel space with the origin in the top left, as the 2-D drawables use it.
    void SetPixelSpace(int32_t width, int32_t height);
    // Two triangles covering (x, y) .. (x + width, y + height) with texture corners (0,0)..(1,1).
    void DrawQuad(float x, float y, float width, float height, uint32_t diffuse);
    // A texture from B, G, R, A pixels.
    std::shared_ptr<cTexture> MakeTexture(int32_t width, int32_t height, const std::vector<uint32_t>& argb);
    std::vector<uint32_t> ReadTarget(cRenderTarget& target);

    SDL_Window* window = nullptr;
    std::shared_ptr<cD3D9Renderer> renderer;
    std::shared_ptr<cVertexBuffer> quad;
};

// The hardware back end on a test's own window (the renderer facade has no host to hand it one); fail makes
// its start-up fail, as a driver without OpenGL 3.3 would.
class CWindowedHardware : public cD3D9Renderer
{
public:
    explicit CWindowedHardware(SDL_Window* window, bool fail = false) : m_Window(window), m_Fail(fail) {}
    bool Init(const OsWinData&, int32_t width, int32_t height) override
    {
        return !m_Fail && cD3D9Renderer::Init(OsWinData(m_Window), width, height);
    }

private:
    SDL_Window* m_Window;
    bool m_Fail;
};

// The renderer facade on the hardware back end over a hidden 1024 x 768 window, with a scene and a viewport
// that one pass draws, for the drawables' pixel tests.
class CGlFacadeFixture : public ::testing::Test
{
protected:
    static constexpr int32_t kBackWidth = 1024;
    static constexpr int32_t kBackHeight = 768;

    // The window, the hardware back end (failing its start when failHardware is set), the facade, a scene
    // and a viewport.
    void SetUp() override;
    void TearDown() override;
    // SetUp's steps, for a test that starts the facade itself.
    void OpenWindow();
    void StartFacade(bool alwaysOffscreen);
    // A texture of the pixels (0xAARRGGBB, rows from the top) bound in the image manager under the name.
    void Bind(const std::string& name, int32_t width, int32_t height, const std::vector<uint32_t>& pixels);
    // One frame of the scene's pass, read back from the back buffer.
    std::vector<uint32_t> RenderAndCapture();
    uint32_t PixelAt(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) const
    {
        return pixels[static_cast<size_t>(y * kBackWidth + x)];
    }

    SDL_Window* window = nullptr;
    bool failHardware = false;
    std::shared_ptr<CGfxRenderer> facade;
    std::shared_ptr<IGfxScene2D> scene;
    std::shared_ptr<IGfxViewport> viewport;
};

// Whether a read-back pixel (B, G, R, A in memory) has the expected colour within tolerance per channel.
::testing::AssertionResult PixelNear(uint32_t actual, const color& expected, int tolerance);

#define TV_REQUIRE_GL()                                                                                      \
    do                                                                                                       \
    {                                                                                                        \
        std::string reason;                                                                                  \
        if (!::Tovra::Test::IsGlAvailable(reason))                                                           \
            GTEST_SKIP() << reason;                                                                          \
    } while (false)
} // namespace Tovra::Test
