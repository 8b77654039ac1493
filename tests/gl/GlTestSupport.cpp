/*
 * Starts an X display, SDL video and software OpenGL at most once per process, and builds two
 * gtest fixtures on top. CGlFixture drives a cD3D9Renderer directly, while CGlFacadeFixture
 * reaches one through CGfxRenderer and a factory it installs. Both ask IsGlAvailable first and
 * skip the test when OpenGL cannot be had. Each test owns its window and renderer and releases
 * them from the inside out, with the window last. The display and SDL video outlive the tests and
 * end with the global environment.
 */
#include "tests/gl/GlTestSupport.h"

#include <cmath>
#include <cstdlib>

#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/LowLevel/Null/cNullRenderer.h"
#include "newrenderer/Source/LowLevel/OpenGL/BackBufferCapture.h"
#include "newrenderer/Source/ResourceManagers/CGfxImage.h"
#include "newrenderer/Source/ResourceManagers/CGfxImageManager.h"
#include "tests/renderer/RendererTestSupport.h"
#include "tests/support/PrivateDisplay.h"

#include <dlfcn.h>
#include <link.h>

namespace
{
// Mesa, X and SDL keep process-wide allocations until exit; they are not the engine's leaks.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libGLX\nleak:libGL.so\nleak:libgallium\nleak:swrast_dri\nleak:libLLVM\nleak:libX11\n"
           "leak:libxcb\nleak:libSDL2\nleak:libdbus\nleak:libglapi\nleak:libEGL\nleak:dri\nleak:libepoxy\n";
}
} // namespace

namespace Tovra::Test
{
namespace
{
bool s_Checked = false;
bool s_Available = false;
std::string s_Reason;

class CXvfbEnvironment : public ::testing::Environment
{
public:
    void TearDown() override
    {
        // SDL is a client of the X server, so it closes before the server stops, the reverse of
        // the order in IsGlAvailable.
        if (SDL_WasInit(SDL_INIT_VIDEO))
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        StopPrivateDisplay();
    }
};

// Runs the registration during static initialisation, ahead of the tests; gtest takes ownership of
// the object and deletes it.
[[maybe_unused]] ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new CXvfbEnvironment());
} // namespace

bool IsGlAvailable(std::string& reason)
{
    if (!s_Checked)
    {
        // Set before the attempt, so a failed start is not retried and later callers get the same
        // answer and reason.
        s_Checked = true;
        // Both variables must be in place before SDL and Mesa start, since they are read then; the
        // final 1 overrides values from the caller's shell.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        if (EnsureDisplay(s_Reason))
        {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
                s_Available = true;
            else
                s_Reason = std::string("SDL video could not start: ") + SDL_GetError();
        }
    }
    reason = s_Reason;
    return s_Available;
}

// Mesa's driver is unloaded at exit before the leak check runs, which leaves its process-wide allocations
// without a module name to suppress them by; keeping the driver loaded keeps the names.
void PinDriverModules()
{
    static bool pinned = false;
    if (pinned)
        return;
    // Only the first call scans, so it has to come after a renderer has started and loaded the
    // driver.
    pinned = true;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*)
        {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            // RTLD_NOLOAD loads nothing new; it only lets RTLD_NODELETE mark a module that is
            // already present, so the returned handle is not needed.
            if (name.find("/dri/") != std::string::npos || name.find("gallium") != std::string::npos ||
                name.find("LLVM") != std::string::npos)
                dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero continues the walk; any other value would end it at this module.
            return 0;
        },
        nullptr);
}

void CGlFixture::SetUp()
{
    std::string reason;
    // The skip returns from SetUp, but gtest still calls TearDown, which therefore has to cope
    // with null members.
    if (!IsGlAvailable(reason))
        GTEST_SKIP() << reason;
    window = SDL_CreateWindow("gl test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    renderer = std::make_shared<cD3D9Renderer>();
    CLogRecorder log;
    // The recorded log lines are reported before the ASSERT below, because that one leaves SetUp.
    const bool initialised = renderer->Init(OsWinData(window), kWidth, kHeight);
    if (!initialised)
        for (const std::string& line : log.Lines())
            ADD_FAILURE() << line;
    ASSERT_TRUE(initialised);
    PinDriverModules();
    // The flags must describe the fields of SQuadVertex, and six vertices are the two triangles
    // DrawQuad writes.
    quad = renderer->CreateVertexBuffer(VERTEX_POSITION | VERTEX_DIFFUSE | VERTEX_TEXCOORDS1, 6);
    ASSERT_NE(quad, nullptr);
    SetPixelSpace(kWidth, kHeight);
}

void CGlFixture::TearDown()
{
    // The buffer is let go while its renderer is still alive.
    quad.reset();
    if (renderer)
        renderer->Finalize();
    renderer.reset();
    if (window)
        SDL_DestroyWindow(window);
    window = nullptr;
}

void CGlFixture::SetPixelSpace(int32_t width, int32_t height)
{
    matrix4 projection;
    MakeOrthoProjection(projection, static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f);
    renderer->SetProjTransform(projection);
    renderer->SetViewTransform(matrix4::Identity());
    renderer->SetWorldTransform(matrix4::Identity());
    renderer->SetViewport(0, 0, width, height);
    renderer->SetHalfPixelOffset(true);
}

void CGlFixture::DrawQuad(float x, float y, float width, float height, uint32_t diffuse)
{
    // DrawQuad(8, 4, 16, 10, c) gives the triangles (8,4) (24,4) (8,14) and (24,4) (24,14) (8,14),
    // which share a diagonal.
    const SQuadVertex vertices[6] = {
        {x, y, 0.0f, diffuse, 0.0f, 0.0f},
        {x + width, y, 0.0f, diffuse, 1.0f, 0.0f},
        {x, y + height, 0.0f, diffuse, 0.0f, 1.0f},
        {x + width, y, 0.0f, diffuse, 1.0f, 0.0f},
        {x + width, y + height, 0.0f, diffuse, 1.0f, 1.0f},
        {x, y + height, 0.0f, diffuse, 0.0f, 1.0f},
    };
    ASSERT_TRUE(quad->Write(0, 6, vertices));
    renderer->SetVertexBuffer(quad);
    renderer->Render(1);
}

std::shared_ptr<cTexture> CGlFixture::MakeTexture(int32_t width, int32_t height,
                                                  const std::vector<uint32_t>& argb)
{
    // The vector must hold at least width * height entries, as only its pointer is passed on.
    return renderer->CreateTexture(width, height, argb.data(), TEXTURE_ARGB32, 0);
}

std::vector<uint32_t> CGlFixture::ReadTarget(cRenderTarget& target)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(target.GetWidth()) * target.GetHeight());
    // Four bytes per pixel: a 64 x 48 target takes 3072 entries and 12288 bytes. EXPECT is used
    // because ASSERT cannot return from a function with a result.
    EXPECT_TRUE(target.ReadPixels(pixels.data(), static_cast<uint32_t>(pixels.size() * 4)));
    return pixels;
}
::testing::AssertionResult PixelNear(uint32_t actual, const color& expected, int tolerance)
{
    const int got[3] = {static_cast<int>((actual >> 16) & 0xFF), static_cast<int>((actual >> 8) & 0xFF),
                        static_cast<int>(actual & 0xFF)};
    // Alpha is not compared. 0xFF804020 reads as (128, 64, 32), and an expected red of 0.5 becomes
    // 127.5, rounded to 128, so it matches even at tolerance 0.
    const int want[3] = {static_cast<int>(std::lround(expected.r * 255.0f)),
                         static_cast<int>(std::lround(expected.g * 255.0f)),
                         static_cast<int>(std::lround(expected.b * 255.0f))};
    for (int channel = 0; channel < 3; ++channel)
    {
        if (std::abs(got[channel] - want[channel]) > tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << got[0] << ", " << got[1] << ", " << got[2] << "), expected (" << want[0]
                   << ", " << want[1] << ", " << want[2] << ")";
    }
    return ::testing::AssertionSuccess();
}

void CGlFacadeFixture::SetUp()
{
    OpenWindow();
    // A skip or ASSERT inside a helper leaves only that helper, so SetUp has to check the outcome
    // itself, here and after StartFacade.
    if (IsSkipped() || !window)
        return;
    StartFacade(false);
    if (!facade)
        return;
    scene = facade->CreateScene2D();
    viewport = facade->CreateViewport();
}

void CGlFacadeFixture::OpenWindow()
{
    std::string reason;
    if (!IsGlAvailable(reason))
        GTEST_SKIP() << reason;
    window = SDL_CreateWindow("facade test", 0, 0, kBackWidth, kBackHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    // Must be installed before the facade is created. The lambda reads window and failHardware
    // when it is called, so a test can still set failHardware after OpenWindow.
    CGfxRenderer::SetLowLevelFactory(
        [this](int32_t type) -> std::shared_ptr<IRenderer>
        {
            if (type == RENDERER_NULL)
                return std::make_shared<cNullRenderer>();
            return std::make_shared<CWindowedHardware>(window, failHardware);
        });
}

void CGlFacadeFixture::StartFacade(bool alwaysOffscreen)
{
    facade = std::dynamic_pointer_cast<CGfxRenderer>(
        IGfxRenderer::Create(nullptr, nullptr, RENDERER_DIRECT3D9, alwaysOffscreen));
    ASSERT_NE(facade, nullptr);
    // Catches a facade that came up on a different back end, where pixel checks would mean
    // nothing.
    ASSERT_EQ(facade->GetRenderSystem()->GetRendererType(), RENDERER_DIRECT3D9);
    PinDriverModules();
}

void CGlFacadeFixture::TearDown()
{
    scene.reset();
    viewport.reset();
    if (facade)
        facade->Finalize();
    facade.reset();
    // The factory captured this fixture, so it must not outlive it and be called by a later test.
    CGfxRenderer::SetLowLevelFactory(nullptr);
    if (window)
        SDL_DestroyWindow(window);
    window = nullptr;
}

void CGlFacadeFixture::Bind(const std::string& name, int32_t width, int32_t height,
                            const std::vector<uint32_t>& pixels)
{
    std::shared_ptr<cTexture> texture =
        facade->GetRenderSystem()->CreateTexture(width, height, pixels.data(), TEXTURE_ARGB32, 0);
    ASSERT_NE(texture, nullptr);
    std::shared_ptr<CGfxImage> image = CGfxImage::CreateBoundImage(texture, width, height);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(facade->GetImageManager()->BindImage(name, image), nullptr);
}

std::vector<uint32_t> CGlFacadeFixture::RenderAndCapture()
{
    EXPECT_TRUE(facade->AddRenderPass(nullptr, viewport, scene));
    EXPECT_TRUE(facade->Render());
    std::vector<uint32_t> pixels;
    std::string error;
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_TRUE(ReadRenderTargetPixels(*facade->GetRenderSystem()->GetMainRenderTarget(), pixels, width, height,
                                       error))
        << error;
    // PixelAt uses kBackWidth as the row stride, so (10, 2) is entry 2 * 1024 + 10 = 2058; another
    // width would make it read the wrong pixels.
    EXPECT_EQ(width, kBackWidth);
    EXPECT_EQ(pixels.size(), static_cast<size_t>(kBackWidth) * kBackHeight);
    return pixels;
}
} // namespace Tovra::Test
