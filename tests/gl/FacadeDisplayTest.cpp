// The renderer facade on the hardware back end, read back pixel by pixel: the placeholder texture, the
// letterboxed picture of a game drawn off screen, and the low-level renderer switched away and back with the
// same picture afterwards. Expected pixels come from the rules, never from an earlier run.
#include <cmath>
#include <cstdlib>

#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/Interfaces/CGfxScene.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "newrenderer/Source/LowLevel/Null/cNullRenderer.h"
#include "newrenderer/Source/LowLevel/OpenGL/BackBufferCapture.h"
#include "newrenderer/Source/ResourceManagers/CGfxImage.h"
#include "newrenderer/Source/ResourceManagers/CGfxImageManager.h"
#include "tests/gl/GlTestSupport.h"
#include "tests/renderer/RendererTestSupport.h"

namespace Tovra::Test
{
namespace
{
constexpr int kFacadeTolerance = 2;

// The placeholder's colour at (row, column) and whether it is transparent there, from its rule: "NO TEX"
// in purple from row 2 on, else transparent on every fifth diagonal, else red and green squares.
color PlaceholderTexel(int row, int column)
{
    static const char* const kLetters[7] = {
        "................................", "..#...#..##....#####.###.#...#..",
        "..##..#.#..#.....#...#....#.#...", "..#.#.#.#..#.....#...##....#....",
        "..#..##.#..#.....#...#....#.#...", "..#...#..##......#...###.#...#..",
        "................................",
    };
    if (row >= 2 && row <= 29 && kLetters[(row - 2) % 7][column] == '#')
        return {0.5f, 0.0f, 0.8f, 1.0f};
    if ((row + column) % 5 == 0)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    if ((row + column) % 2 == 0)
        return {1.0f, 0.3f, 0.3f, 1.0f};
    return {0.3f, 1.0f, 0.3f, 1.0f};
}

class CFacadeOnGlTest : public CGlFacadeFixture
{
protected:
    // The window only: each test starts the facade as it needs it.
    void SetUp() override { OpenWindow(); }

    void TearDown() override
    {
        image.reset();
        CGlFacadeFixture::TearDown();
    }

    void Create(bool alwaysOffscreen) { StartFacade(alwaysOffscreen); }

    // A scene holding the placeholder image 1:1 at (x, y) over a viewport cleared to the colour.
    void MakePlaceholderScene(float x, float y, const color& clear)
    {
        scene = facade->CreateScene2D();
        viewport = facade->CreateViewport();
        viewport->SetClearColor(clear);
        image = std::dynamic_pointer_cast<CGfxImage2D>(facade->CreateImage2D());
        ASSERT_NE(image, nullptr);
        image->SetTexture("__NO_TEX__");
        image->SetSize(32.0f, 32.0f);
        image->SetBlendMode(GFX_BLEND_ALPHA);
        image->SetTransform(MatrixTranslation(x, y, 0.0f));
        image->Activate();
        ASSERT_TRUE(scene->AddObject(image));
    }

    std::vector<uint32_t> RenderAndCapture(int32_t& width, int32_t& height)
    {
        EXPECT_TRUE(facade->Render());
        std::vector<uint32_t> pixels;
        std::string error;
        EXPECT_TRUE(ReadRenderTargetPixels(*facade->GetRenderSystem()->GetMainRenderTarget(), pixels, width,
                                           height, error))
            << error;
        return pixels;
    }

    std::shared_ptr<CGfxImage2D> image;
};

TEST_F(CFacadeOnGlTest, PlaceholderTextureShowsNoTexOverItsCheckerboard)
{
    Create(false);
    const color blue = {0.0f, 0.0f, 1.0f, 1.0f};
    MakePlaceholderScene(10.0f, 20.0f, blue);
    ASSERT_TRUE(facade->AddRenderPass(nullptr, viewport, scene));
    int32_t width = 0;
    int32_t height = 0;
    const std::vector<uint32_t> pixels = RenderAndCapture(width, height);
    ASSERT_EQ(width, kBackWidth);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(width) * height);

    int mismatches = 0;
    for (int row = 0; row < 32; ++row)
    {
        for (int column = 0; column < 32; ++column)
        {
            color expected = PlaceholderTexel(row, column);
            // Transparent texels leave the clear colour under them.
            if (expected.a == 0.0f)
                expected = blue;
            const uint32_t pixel = pixels[static_cast<size_t>((20 + row) * width + 10 + column)];
            if (!PixelNear(pixel, expected, kFacadeTolerance) && ++mismatches <= 5)
                ADD_FAILURE() << "texel (" << row << ", " << column
                              << "): " << PixelNear(pixel, expected, kFacadeTolerance).message();
        }
    }
    EXPECT_EQ(mismatches, 0);
    // Nothing of it outside its 32 x 32 pixels.
    EXPECT_TRUE(PixelNear(pixels[static_cast<size_t>(19 * width + 10)], blue, kFacadeTolerance));
    EXPECT_TRUE(PixelNear(pixels[static_cast<size_t>(20 * width + 42)], blue, kFacadeTolerance));
    EXPECT_TRUE(PixelNear(pixels[static_cast<size_t>(52 * width + 10)], blue, kFacadeTolerance));
}

TEST_F(CFacadeOnGlTest, GameOfFourByThreeInAWideWindowLeavesTheClearColourInTheSideBars)
{
    Create(true);
    ASSERT_TRUE(facade->SetFullScreenMode(1920, 1080, kBackWidth, kBackHeight, 1920, 1080));
    std::shared_ptr<cRenderTarget> main = facade->GetRenderSystem()->GetMainRenderTarget();
    ASSERT_EQ(main->GetWidth(), 1920);
    ASSERT_EQ(main->GetHeight(), 1080);

    // Green left behind on the whole window: the bars must be cleared, not merely left undrawn.
    IRenderer& lowLevel = *facade->GetRenderSystem();
    lowLevel.SetRenderTarget(main);
    lowLevel.SetClearColor({0.0f, 1.0f, 0.0f, 1.0f});
    ASSERT_TRUE(lowLevel.BeginScene());
    lowLevel.Clear(true, true);
    ASSERT_TRUE(lowLevel.EndScene());

    // The game clears its picture to red; the window's own pass clears to its viewport's black.
    scene = facade->CreateScene2D();
    viewport = facade->CreateViewport();
    const color red = {1.0f, 0.0f, 0.0f, 1.0f};
    const color black = {0.0f, 0.0f, 0.0f, 1.0f};
    viewport->SetClearColor(red);
    ASSERT_TRUE(facade->AddRenderPass(nullptr, viewport, scene));
    int32_t width = 0;
    int32_t height = 0;
    const std::vector<uint32_t> pixels = RenderAndCapture(width, height);
    ASSERT_EQ(width, 1920);
    ASSERT_EQ(height, 1080);

    // 1024 x 768 fitted to a height of 1080 is 1440 wide, centred at x = 240.
    const struct
    {
        int x;
        const color& expected;
    } columns[] = {{0, black}, {120, black}, {238, black},  {242, red},
                   {960, red}, {1677, red},  {1681, black}, {1919, black}};
    for (const int y : {0, 540, 1079})
        for (const auto& column : columns)
            EXPECT_TRUE(PixelNear(pixels[static_cast<size_t>(y * width + column.x)], column.expected,
                                  kFacadeTolerance))
                << "x " << column.x << ", y " << y;
}

// A 4 x 4 white texture bound in the image manager as "white".
void BindWhite(CGfxRenderer& facade)
{
    const std::vector<uint32_t> pixels(16, 0xFFFFFFFFu);
    std::shared_ptr<cTexture> texture =
        facade.GetRenderSystem()->CreateTexture(4, 4, pixels.data(), TEXTURE_ARGB32, 0);
    ASSERT_NE(texture, nullptr);
    std::shared_ptr<CGfxImage> image = CGfxImage::CreateBoundImage(texture, 4, 4);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(facade.GetImageManager()->BindImage("white", image), nullptr);
}

TEST_F(CFacadeOnGlTest, ImageDrawableBlendsWhiteTextureAndHalfRedByItsMode)
{
    Create(false);
    BindWhite(*facade);
    // The drawable's colour (1, 0, 0, 0.5) becomes its vertex colour; its alpha byte is 127.
    const float a = 127.0f / 255.0f;
    const struct
    {
        int mode;
        float alpha;
        // The expected colour over background (r, g, b).
        color (*expected)(const color& background, float a);
    } cases[] = {
        {GFX_BLEND_OPAQUE, 0.5f,
         [](const color&, float) {
             return color{1.0f, 0.0f, 0.0f, 1.0f};
         }},
        {GFX_BLEND_ALPHA, 0.5f,
         [](const color& bg, float a) {
             return color{a + bg.r * (1 - a), bg.g * (1 - a), bg.b * (1 - a), 1};
         }},
        {GFX_BLEND_ADDITIVE, 0.5f,
         [](const color& bg, float a) {
             return color{std::min(1.0f, bg.r + a), bg.g, bg.b, 1};
         }},
        {GFX_BLEND_SUBTRACTIVE, 0.5f,
         [](const color& bg, float a) {
             return color{std::max(0.0f, bg.r - a), bg.g, bg.b, 1};
         }},
        {GFX_BLEND_COLOR_FILL, 0.5f,
         [](const color& bg, float a) {
             return color{a + bg.r * (1 - a), bg.g * (1 - a), bg.b * (1 - a), 1};
         }},
        // Faded below 0.01 in alpha mode: not drawn at all.
        {GFX_BLEND_ALPHA, 0.005f, [](const color& bg, float) { return bg; }},
    };
    // White and black catch a sum or a difference that is not clamped.
    const color backgrounds[] = {
        {0.2f, 0.4f, 0.6f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    scene = facade->CreateScene2D();
    viewport = facade->CreateViewport();
    image = std::dynamic_pointer_cast<CGfxImage2D>(facade->CreateImage2D());
    ASSERT_NE(image, nullptr);
    image->SetTexture("white");
    image->SetSize(16.0f, 16.0f);
    image->SetTransform(MatrixTranslation(8.0f, 8.0f, 0.0f));
    image->Activate();
    ASSERT_TRUE(scene->AddObject(image));
    for (const auto& entry : cases)
    {
        image->SetBlendMode(entry.mode);
        image->SetColor({1.0f, 0.0f, 0.0f, entry.alpha});
        for (const color& background : backgrounds)
        {
            viewport->SetClearColor(background);
            ASSERT_TRUE(facade->AddRenderPass(nullptr, viewport, scene));
            int32_t width = 0;
            int32_t height = 0;
            const std::vector<uint32_t> pixels = RenderAndCapture(width, height);
            ASSERT_EQ(pixels.size(), static_cast<size_t>(width) * height);
            const std::string what = "mode " + std::to_string(entry.mode) + ", alpha " +
                                     std::to_string(entry.alpha) + ", background (" +
                                     std::to_string(background.r) + ", " + std::to_string(background.g) +
                                     ", " + std::to_string(background.b) + ")";
            EXPECT_TRUE(PixelNear(pixels[static_cast<size_t>(16 * width + 16)], entry.expected(background, a),
                                  kFacadeTolerance))
                << what;
            EXPECT_TRUE(PixelNear(pixels[static_cast<size_t>(4 * width + 4)], background, 1))
                << what << ", outside";
        }
    }
}

// The lines a reset logs, in order.
const std::vector<std::string> kResetSequence = {
    "Renderer: Switching low level renderer ...", "Renderer: Rederer resources freed",
    "Renderer: Low level renderer finalized",     "Renderer: New low level renderer initialized OK",
    "Renderer: New rederer resources loaded",     "Renderer: Vertex data reloaded",
};

// Whether the messages hold the sequence in order, starting at or after `from`; the index after its last
// line.
int FindSequence(const std::vector<std::string>& messages, const std::vector<std::string>& sequence,
                 int from = 0)
{
    size_t next = 0;
    for (size_t i = static_cast<size_t>(from); i < messages.size() && next < sequence.size(); ++i)
        if (messages[i] == sequence[next])
        {
            ++next;
            if (next == sequence.size())
                return static_cast<int>(i) + 1;
        }
    return -1;
}

TEST_F(CFacadeOnGlTest, SwitchToNullAndBackDrawsTheSamePictureAgain)
{
    Create(false);
    MakePlaceholderScene(100.0f, 50.0f, {0.2f, 0.4f, 0.6f, 1.0f});
    ASSERT_TRUE(facade->AddRenderPass(nullptr, viewport, scene));
    int32_t width = 0;
    int32_t height = 0;
    const std::vector<uint32_t> before = RenderAndCapture(width, height);

    CLogRecorder log;
    EXPECT_TRUE(facade->ExecuteCommand("switch null"));
    EXPECT_EQ(facade->GetRendererType(), RENDERER_NULL);
    EXPECT_EQ(facade->GetRenderSystem()->GetRendererType(), RENDERER_NULL);
    EXPECT_TRUE(facade->ExecuteCommand("switch dx9"));
    EXPECT_EQ(facade->GetRendererType(), RENDERER_DIRECT3D9);
    EXPECT_EQ(facade->GetRenderSystem()->GetRendererType(), RENDERER_DIRECT3D9);
    const std::vector<std::string> messages = log.Messages();
    const int first = FindSequence(messages, kResetSequence);
    EXPECT_GE(first, 0) << "first switch";
    EXPECT_GE(FindSequence(messages, kResetSequence, first), 0) << "second switch";

    ASSERT_TRUE(facade->AddRenderPass(nullptr, viewport, scene));
    int32_t widthAfter = 0;
    int32_t heightAfter = 0;
    const std::vector<uint32_t> after = RenderAndCapture(widthAfter, heightAfter);
    ASSERT_EQ(widthAfter, width);
    ASSERT_EQ(heightAfter, height);
    EXPECT_TRUE(after == before) << "the picture after the switch differs";
    // And it is a picture, not two empty captures.
    EXPECT_TRUE(
        PixelNear(after[static_cast<size_t>(10 * width + 10)], {0.2f, 0.4f, 0.6f, 1.0f}, kFacadeTolerance));
    EXPECT_TRUE(PixelNear(after[static_cast<size_t>((50 + 3) * width + 100 + 2)], {0.5f, 0.0f, 0.8f, 1.0f},
                          kFacadeTolerance));
}

TEST_F(CFacadeOnGlTest, FailedResetRunsOnTheNullPlaceholderAndKeepsTheType)
{
    Create(false);
    EXPECT_TRUE(facade->ExecuteCommand("switch null"));
    failHardware = true;
    CLogRecorder log;
    EXPECT_FALSE(facade->ExecuteCommand("switch dx9"));
    EXPECT_TRUE(log.Has("Renderer: Renderer initialized failed - attempt to create null as placeholder"));
    EXPECT_TRUE(log.Has(
        "Renderer: Placeholder renderer initialized ok, but reset operation is still considered failure"));
    EXPECT_EQ(facade->GetRendererType(), RENDERER_NULL) << "a failed switch keeps the type it had";
    ASSERT_NE(facade->GetRenderSystem(), nullptr);
    EXPECT_EQ(facade->GetRenderSystem()->GetRendererType(), RENDERER_NULL);
    EXPECT_TRUE(facade->Render()) << "the game keeps running on the placeholder";

    failHardware = false;
    EXPECT_TRUE(facade->ExecuteCommand("switch dx9")) << "and can try again";
    EXPECT_EQ(facade->GetRenderSystem()->GetRendererType(), RENDERER_DIRECT3D9);
}
} // namespace
} // namespace Tovra::Test
