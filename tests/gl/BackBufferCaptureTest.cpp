// Screenshots through the hardware back end's read-back, and the headless driver's screenshot option.
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

#include "newrenderer/Source/LowLevel/OpenGL/BackBufferCapture.h"
#include "newrenderer/Source/LowLevel/Null/cNullRenderer.h"
#include "tests/gl/GlTestSupport.h"
#include "tests/support/DemoDriver.h"
#include "tests/support/TestSupport.h"

namespace Tovra::Test
{
namespace
{
// The file's pixels as B, G, R, A values; empty when it is not a readable PNG.
std::vector<uint32_t> ReadPng(const std::filesystem::path& path, int32_t& width, int32_t& height)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.format = PNG_FORMAT_BGRA;
    width = static_cast<int32_t>(image.width);
    height = static_cast<int32_t>(image.height);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), width * 4, nullptr))
        return {};
    return pixels;
}

using CBackBufferCaptureTest = CGlFixture;

TEST_F(CBackBufferCaptureTest, SavesWhatWasDrawnWithRowsFromTheTop)
{
    CScratchFolder folder("capture");
    renderer->SetClearColor({0.0f, 0.0f, 1.0f, 1.0f});
    ASSERT_TRUE(renderer->BeginScene());
    renderer->Clear(true, false);
    renderer->SetTexture(0, nullptr);
    // Red over the top half only: a file written bottom-up would show it in the lower half.
    DrawQuad(0.0f, 0.0f, static_cast<float>(kWidth), kHeight / 2.0f, 0xFFFF0000u);
    ASSERT_TRUE(renderer->EndScene());

    const std::filesystem::path file = folder.Path() / "shot.png";
    std::string error;
    ASSERT_TRUE(SaveBackBufferPng(file.string(), error)) << error;
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));

    int32_t width = 0;
    int32_t height = 0;
    const std::vector<uint32_t> pixels = ReadPng(file, width, height);
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));
    const struct
    {
        int x, y;
        uint32_t expected;
    } probes[] = {{0, 0, 0xFFFF0000u},
                  {kWidth - 1, kHeight / 2 - 1, 0xFFFF0000u},
                  {0, kHeight / 2, 0xFF0000FFu},
                  {kWidth - 1, kHeight - 1, 0xFF0000FFu}};
    for (const auto& probe : probes)
        EXPECT_EQ(pixels[static_cast<size_t>(probe.y) * kWidth + probe.x], probe.expected)
            << "at " << probe.x << ", " << probe.y;
}

// A frame whose pixels are skipped leaves the target as the frame before left it, clears and draws alike;
// the next frame drawn in full shows all of its own picture again.
TEST_F(CBackBufferCaptureTest, SkippedPixelsLeaveTheTargetAsTheFrameBeforeLeftIt)
{
    const std::shared_ptr<cRenderTarget> target = renderer->GetMainRenderTarget();
    ASSERT_NE(target, nullptr);
    const auto frame = [&](const color& clear, uint32_t top)
    {
        renderer->SetClearColor(clear);
        ASSERT_TRUE(renderer->BeginScene());
        renderer->Clear(true, false);
        renderer->SetTexture(0, nullptr);
        DrawQuad(0.0f, 0.0f, static_cast<float>(kWidth), kHeight / 2.0f, top);
        ASSERT_TRUE(renderer->EndScene());
    };
    const auto corners = [&]
    {
        const std::vector<uint32_t> pixels = ReadTarget(*target);
        return pixels.size() == static_cast<size_t>(kWidth * kHeight)
                   ? std::array<uint32_t, 2>{pixels.front(), pixels.back()}
                   : std::array<uint32_t, 2>{};
    };
    frame({0.0f, 0.0f, 1.0f, 1.0f}, 0xFFFF0000u);
    const std::array<uint32_t, 2> drawn = {0xFFFF0000u, 0xFF0000FFu};
    EXPECT_EQ(corners(), drawn);

    renderer->SetPixelsSkipped(true);
    frame({0.0f, 1.0f, 0.0f, 1.0f}, 0xFFFFFFFFu);
    EXPECT_EQ(corners(), drawn) << "a skipped frame's clear or draw reached the target";

    renderer->SetPixelsSkipped(false);
    frame({0.0f, 1.0f, 0.0f, 1.0f}, 0xFFFFFFFFu);
    EXPECT_EQ(corners(), (std::array<uint32_t, 2>{0xFFFFFFFFu, 0xFF00FF00u}));
}

TEST_F(CBackBufferCaptureTest, ReadsRenderTexturesAtTheirOwnSize)
{
    const std::shared_ptr<cRenderTarget> texture = renderer->CreateRenderTexture(10, 6, "capture target");
    ASSERT_NE(texture, nullptr);
    renderer->SetRenderTarget(texture);
    renderer->SetClearColor({0.0f, 1.0f, 0.0f, 1.0f});
    ASSERT_TRUE(renderer->BeginScene());
    renderer->Clear(true, false);
    ASSERT_TRUE(renderer->EndScene());

    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    std::string error;
    ASSERT_TRUE(ReadRenderTargetPixels(*texture, pixels, width, height, error)) << error;
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 6);
    ASSERT_EQ(pixels.size(), 60u);
    EXPECT_EQ(pixels.front() & 0x00FFFFFFu, 0x0000FF00u);
    EXPECT_EQ(pixels.back() & 0x00FFFFFFu, 0x0000FF00u);
}

TEST(BackBufferCapture, NullRendererIsRefusedWithAReason)
{
    const auto renderer = std::make_shared<cNullRenderer>();
    ASSERT_TRUE(renderer->Init(OsWinData(), 32, 32));
    CScratchFolder folder("capture-null");
    const std::filesystem::path file = folder.Path() / "shot.png";
    std::string error;
    EXPECT_FALSE(SaveBackBufferPng(file.string(), error));
    EXPECT_NE(error.find("null renderer"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(file));
    renderer->Finalize();

    error.clear();
    EXPECT_FALSE(SaveBackBufferPng(file.string(), error));
    EXPECT_EQ(error, "no renderer is running");
}

TEST(BackBufferCapture, FailedWriteLeavesNoFileBehind)
{
    CScratchFolder folder("capture-write");
    const std::vector<uint32_t> pixels(4, 0xFF102030u);
    std::string error;
    const std::filesystem::path missingFolder = folder.Path() / "missing" / "shot.png";
    EXPECT_FALSE(WritePngFile(missingFolder.string(), pixels, 2, 2, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));

    // A picture whose size disagrees with its pixel count is not written at all.
    error.clear();
    const std::filesystem::path file = folder.Path() / "shot.png";
    EXPECT_FALSE(WritePngFile(file.string(), pixels, 3, 2, error));
    EXPECT_FALSE(std::filesystem::exists(file));

    // An existing picture survives a failed replacement.
    ASSERT_TRUE(WritePngFile(file.string(), pixels, 2, 2, error)) << error;
    EXPECT_FALSE(WritePngFile(file.string(), pixels, 0, 2, error));
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_EQ(ReadPng(file, width, height), pixels);
}

// ---- The headless driver

using SRunResult = SDriverRun;

SRunResult RunDriver(const std::string& arguments, const std::string& environment = std::string())
{
    return RunDemoDriver(arguments, environment);
}

TEST(HeadlessDriverScreenshot, BadRequestsAreRefusedBeforeTheEngineStarts)
{
    const struct
    {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--frames 2 --screenshot shot.png", "--screenshot needs --renderer hardware"},
        {"--renderer null --frames 2 --screenshot shot.png", "--screenshot needs --renderer hardware"},
        {"--renderer hardware --frames 2 --screenshot shot.png@3", "asks for frame 3 of a run of 2 frames"},
        {"--renderer hardware --frames 2 --screenshot shot.png@0", "bad value 'shot.png@0'"},
        {"--renderer hardware --frames 2 --screenshot @1", "bad value '@1'"},
        {"--renderer opengl --frames 2", "bad value 'opengl' for option '--renderer'"},
        {"--renderer hardware --frames 2 --draw screenshots", "--draw screenshots needs a --screenshot"},
        {"--renderer hardware --frames 2 --screenshot shot.png --draw some", "bad value 'some' for option '--draw'"},
    };
    for (const auto& entry : cases)
    {
        const SRunResult run = RunDriver(entry.arguments);
        EXPECT_EQ(run.m_ExitCode, 2) << entry.arguments << "\n" << run.m_Output;
        EXPECT_NE(run.m_Output.find(entry.message), std::string::npos) << entry.arguments << "\n"
                                                                       << run.m_Output;
        EXPECT_EQ(run.m_Output.find("Tovra core was created"), std::string::npos) << entry.arguments;
    }
}

TEST(HeadlessDriverScreenshot, HardwareRunSavesTheRequestedFrames)
{
    TV_REQUIRE_GL();
    CScratchFolder folder("driver-shots");
    const std::filesystem::path first = folder.Path() / "first.png";
    const std::filesystem::path last = folder.Path() / "last.png";
    // The driver is a sanitizer build too. Mesa's driver is unloaded before its leak check runs, which leaves
    // the driver's process-wide allocations without a module to suppress them by; the engine's own leaks are
    // checked in this program, which keeps the driver loaded.
    const SRunResult run = RunDriver("--renderer hardware --frames 5 --screenshot " + first.string() +
                                         "@1 --screenshot " + last.string(),
                                     "ASAN_OPTIONS=detect_leaks=0 ");
    // The engine reaches the hardware back end only through the renderer facade; until that makes one the
    // screenshots have nothing to read.
    if (run.m_Output.find("Renderer: Direct3D 9 Info:") == std::string::npos)
        GTEST_SKIP() << "the engine made no hardware renderer";
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Screenshot of frame 1 saved to"), std::string::npos) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Screenshot of frame 5 saved to"), std::string::npos) << run.m_Output;
    for (const std::filesystem::path& file : {first, last})
    {
        int32_t width = 0;
        int32_t height = 0;
        const std::vector<uint32_t> pixels = ReadPng(file, width, height);
        EXPECT_GT(width, 0) << file;
        EXPECT_GT(height, 0) << file;
        EXPECT_EQ(pixels.size(), static_cast<size_t>(width) * height) << file;
    }
}
// Drawing only the frames photographed gives the same pictures as drawing every frame, the game on its
// off-screen texture and the window alike, and shows nothing in the frames between.
TEST(HeadlessDriverScreenshot, DrawingOnlyThePhotographedFramesGivesTheSamePictures)
{
    TV_REQUIRE_GL();
    CScratchFolder folder("driver-draw");
    std::vector<uint32_t> pictures[2];
    const char* modes[] = {"all", "screenshots"};
    for (int mode = 0; mode < 2; ++mode)
    {
        SCOPED_TRACE(modes[mode]);
        // The main menu, come in from the splash at frame 23, at frame 40.
        const std::filesystem::path file = folder.Path() / (std::string(modes[mode]) + ".png");
        const SRunResult run = RunDriver("--renderer hardware --frames 42 --screenshot " + file.string() +
                                             "@40 --draw " + modes[mode],
                                         "ASAN_OPTIONS=detect_leaks=0 TOVRA_GL_COUNTS=1 ");
        if (run.m_Output.find("Renderer: Direct3D 9 Info:") == std::string::npos)
            GTEST_SKIP() << "the engine made no hardware renderer";
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        int32_t width = 0;
        int32_t height = 0;
        pictures[mode] = ReadPng(file, width, height);
        ASSERT_EQ(width, 1024);
        ASSERT_EQ(height, 768);
        // Each frame logs its work when it is shown; a frame left unfilled shows nothing.
        const size_t shown = CountOf(run.m_Output, "1 presents of 786432 pixels");
        EXPECT_EQ(shown, mode == 0 ? 42u : 1u) << run.m_Output;
        EXPECT_EQ(CountOf(run.m_Output, "1 presents of 0 pixels"), 42u - shown) << run.m_Output;
    }
    ASSERT_EQ(pictures[0].size(), pictures[1].size());
    size_t differing = 0;
    for (size_t index = 0; index < pictures[0].size(); ++index)
        differing += pictures[0][index] != pictures[1][index] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
    // The menu is there, not a blank screen.
    EXPECT_NE(std::count(pictures[1].begin(), pictures[1].end(), pictures[1].front()),
              static_cast<std::ptrdiff_t>(pictures[1].size()));
}

// The renderer's console commands typed into the game's console on the hardware renderer: each answers
// with its lines, and a switch to the null renderer and back runs the whole reset both ways.
TEST(HeadlessDriverConsole, RendererCommandsAnswerOnTheHardwareRenderer)
{
    TV_REQUIRE_GL();
    CScratchFolder folder("driver-console");
    const std::filesystem::path script = folder.Path() / "script.txt";
    {
        FILE* file = std::fopen(script.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("\n\nrenderer.vsync\nrenderer.vsync\nrenderer.logtextures\nrenderer.fvcm 1\n"
                   "renderer.switch null\nrenderer.switch dx9\n\n",
                   file);
        std::fclose(file);
    }
    const SRunResult run = RunDriver("--renderer hardware --frames 12 --console " + script.string(),
                                     "ASAN_OPTIONS=detect_leaks=0 ");
    if (run.m_Output.find("Renderer: Direct3D 9 Info:") == std::string::npos)
        GTEST_SKIP() << "the engine made no hardware renderer";
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;

    // Each message in this order, each after the one before.
    const char* const expected[] = {
        "Renderer: Switching vsync from enabled to disabled",
        "Renderer: Switch succesfull",
        "Renderer: Switching vsync from disabled to enabled",
        "Renderer: Switch succesfull",
        "Loaded textures :",
        "Textures on stack :",
        "Renderer: Forced VB commit to 'true'",
        "Renderer: Switching low level renderer ...",
        "Renderer: Rederer resources freed",
        "Renderer: Low level renderer finalized",
        "Renderer: New low level renderer initialized OK",
        "Renderer: New rederer resources loaded",
        "Renderer: Vertex data reloaded",
        "Renderer: Switching low level renderer ...",
        "Renderer: Low level renderer finalized",
        "Renderer: Direct3D 9 Info:",
        "Renderer: New low level renderer initialized OK",
        "Renderer: Vertex data reloaded",
    };
    size_t at = 0;
    for (const char* message : expected)
    {
        const size_t found = run.m_Output.find(message, at);
        ASSERT_NE(found, std::string::npos) << "'" << message << "' after offset " << at << "\n"
                                            << run.m_Output;
        at = found + 1;
    }
    EXPECT_EQ(run.m_Output.find("attempt to create null as placeholder"), std::string::npos) << run.m_Output;
}
} // namespace
} // namespace Tovra::Test
