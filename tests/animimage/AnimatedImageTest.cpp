// Image drawables whose texture name designates a movie or an animated-image descriptor: the drawable makes
// the animated element, forwards the playback controls to it, advances it with the frame time and lets it
// prepare and draw itself in place of the still texture. The facade runs over a recording null renderer
// whose blank textures keep their pixels, so the decoded frames can be read back.
#include <cmath>
#include <fstream>
#include <iterator>

#include "newrenderer/Source/AnimatedElements/IAVSyncTimer.h"
#include "newrenderer/Source/AnimatedElements/MoviePanel.h"
#include "newrenderer/Source/AnimatedElements/StopMotionPanel.h"
#include "newrenderer/Source/AnimatedElements/WebmDecoder.h"
#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "newrenderer/Source/ResourceManagers/CGfxImage.h"
#include "newrenderer/Source/ResourceManagers/CGfxImageManager.h"
#include "tests/facade/FacadeTestSupport.h"
#include "tests/support/TestSupport.h"

namespace Tovra::Test
{
namespace
{
// A blank texture that keeps its pixels, as a device texture made without initial pixels would.
class CPixelTexture : public cTexture
{
public:
    CPixelTexture(int32_t width, int32_t height, int32_t format)
        : pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0u)
    {
        m_Width = static_cast<uint16_t>(width);
        m_Height = static_cast<uint16_t>(height);
        m_Format = format;
    }
    void Release() override {}
    void* Lock(int32_t& pitch) override
    {
        pitch = m_Width * 4;
        return pixels.data();
    }
    bool Unlock() override
    {
        ++uploads;
        return true;
    }
    // Red, green and blue of a pixel (memory order B, G, R, A).
    std::array<int, 3> RGB(int x, int y) const
    {
        const uint32_t word = pixels[static_cast<size_t>(y) * m_Width + static_cast<size_t>(x)];
        return {static_cast<int>((word >> 16) & 0xFF), static_cast<int>((word >> 8) & 0xFF),
                static_cast<int>(word & 0xFF)};
    }

    std::vector<uint32_t> pixels;
    int uploads = 0;
};

// Blank textures in 32-bit colour only: the movie panel asks for raw YUVA first and must fall back.
class CMovieRenderer : public CRecordingRenderer
{
public:
    std::shared_ptr<cTexture> CreateTexture(int32_t width, int32_t height, const void* pixels, int32_t format,
                                            uint32_t flags) override
    {
        if (pixels != nullptr)
            return CRecordingRenderer::CreateTexture(width, height, pixels, format, flags);
        blankFormats.push_back(format);
        if (format != TEXTURE_ARGB32 || width <= 0 || height <= 0)
            return nullptr;
        auto texture = MakeRendererTexture<CPixelTexture>(width, height, format);
        blank.push_back(texture);
        return texture;
    }
    using CRecordingRenderer::CreateTexture;

    std::vector<int32_t> blankFormats;
    std::vector<std::weak_ptr<CPixelTexture>> blank;
};

class CMemoryFacade : public CGfxRenderer
{
public:
    std::shared_ptr<IFileSystem> GetEngineFileSystem() override { return files; }
    std::shared_ptr<CMemoryFileSystem> files = std::make_shared<CMemoryFileSystem>();
};

class CDescriptorDouble : public INiloImageParser
{
public:
    bool Parse(const std::string& fileName) override { return fileName == "walk.niloimage"; }
    const std::vector<std::string>& GetSources() override { return sources; }
    const std::vector<SAnimatedImageFrame>& GetFrames() override { return frames; }
    bool GetBlendFrames() override { return false; }
    bool GetRandomStart() override { return false; }
    int32_t GetWidth() override { return 0; }
    int32_t GetHeight() override { return 0; }

    std::vector<std::string> sources = {"strip.dds"};
    std::vector<SAnimatedImageFrame> frames;
};

std::vector<uint8_t> Fixture(const std::string& name)
{
    std::ifstream in(TestDataFolder() / "movies" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool IsRed(const std::array<int, 3>& rgb)
{
    return rgb[0] > 200 && rgb[1] < 50 && rgb[2] < 50;
}

bool IsBlack(const std::array<int, 3>& rgb)
{
    return rgb[0] < 30 && rgb[1] < 30 && rgb[2] < 30;
}

class AnimatedImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CGfxRenderer::SetLowLevelFactory(
            [this](int32_t) -> std::shared_ptr<IRenderer>
            {
                lowLevel = std::make_shared<CMovieRenderer>();
                return lowLevel;
            });
        facade = std::make_shared<CMemoryFacade>();
        // red.webm: 32 x 32, ten frames a second, three red frames then two black ones.
        facade->files->Add("clip.webm", Fixture("red.webm"));
        facade->files->Add("strip.dds", MakeDDS(64, 32, "DXT5"));
        facade->files->Add("plain.dds", MakeDDS(16, 16, "DXT5"));
        ASSERT_TRUE(facade->Initialize(facade, nullptr, nullptr, RENDERER_NULL, false));
        // Descriptors are parsed by the engine root, which these tests do without.
        SetStopMotionServices({[this] { return descriptor; }, nullptr});
        for (int i = 0; i < 3; ++i)
        {
            SAnimatedImageFrame frame;
            frame.duration = 0.1f;
            frame.left = static_cast<float>(i) / 3.0f;
            frame.right = static_cast<float>(i + 1) / 3.0f;
            descriptor->frames.push_back(frame);
        }
    }

    void TearDown() override
    {
        SetStopMotionServices({});
        if (!finalized)
            facade->Finalize();
        facade.reset();
        CGfxRenderer::SetLowLevelFactory(nullptr);
    }

    std::shared_ptr<CGfxImage2D> NewImage(const std::string& texture, bool active)
    {
        auto image = std::dynamic_pointer_cast<CGfxImage2D>(facade->CreateImage2D());
        EXPECT_NE(image, nullptr);
        if (!image)
            return nullptr;
        image->SetTexture(texture);
        if (active)
            image->Activate();
        return image;
    }

    // One frame of the drawable as the renderer's frame runs it.
    void DrawFrame(CGfxImage2D& image, float seconds)
    {
        image.Update(seconds);
        image.PreRender(lowLevel.get());
        image.Render(lowLevel.get());
    }

    std::shared_ptr<CMemoryFacade> facade;
    std::shared_ptr<CMovieRenderer> lowLevel;
    std::shared_ptr<CDescriptorDouble> descriptor = std::make_shared<CDescriptorDouble>();
    bool finalized = false;
};

TEST_F(AnimatedImageTest, TextureNameChoosesTheElementByItsName)
{
    const struct
    {
        const char* name;
        const char* kind;
    } cases[] = {
        // Only clip.webm exists: any movie extension of that base finds it.
        {"clip.webm", "movie"},
        {"clip.ogv", "movie"},
        {"walk.niloimage", "stop-motion"},
        // A descriptor that does not parse, a movie that does not exist and a picture give no element.
        {"run.niloimage", nullptr},
        {"missing.webm", nullptr},
        {"plain.dds", nullptr},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        const std::shared_ptr<CGfxImage2D> image = NewImage(entry.name, false);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetTextureName(), entry.name);
        const std::shared_ptr<CGfxAnimatedElement>& element = image->GetAnimatedElement();
        if (!entry.kind)
        {
            EXPECT_EQ(element, nullptr);
            continue;
        }
        ASSERT_NE(element, nullptr);
        EXPECT_TRUE(image->HasTexture());
        if (std::string(entry.kind) == "movie")
        {
            auto* panel = dynamic_cast<CGfxMoviePanel*>(element.get());
            ASSERT_NE(panel, nullptr);
            EXPECT_NE(dynamic_cast<CWebmDecoder*>(panel->GetDecoder().get()), nullptr);
        }
        else
        {
            EXPECT_NE(dynamic_cast<CGfxStopMotionPanel*>(element.get()), nullptr);
        }
        // Nothing is loaded before the drawable is active.
        EXPECT_FALSE(element->AreResourcesLoaded());
    }
}

TEST_F(AnimatedImageTest, MovieImageDecodesAndDrawsItsFramesInPlaceOfTheStillTexture)
{
    const std::shared_ptr<CGfxImage2D> image = NewImage("clip.webm", true);
    ASSERT_NE(image, nullptr);
    image->SetSize(320.0f, 240.0f);
    auto* panel = dynamic_cast<CGfxMoviePanel*>(image->GetAnimatedElement().get());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->AreResourcesLoaded());
    // A fixed-function device has no shader for raw YUVA: the panel asks it for 32-bit colour only, since
    // the other request could only fail there (and log an error).
    EXPECT_EQ(lowLevel->blankFormats, (std::vector<int32_t>{TEXTURE_ARGB32}));
    ASSERT_EQ(lowLevel->blank.size(), 1u);
    const std::shared_ptr<CPixelTexture> texture = lowLevel->blank[0].lock();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(panel->GetTexture().get(), texture.get());
    // The still-image path holds nothing: the element draws its own quad.
    EXPECT_FALSE(image->GetVertexRange().IsValid());
    EXPECT_EQ(image->GetHeldImage(), nullptr);
    EXPECT_FLOAT_EQ(image->GetTextureWidth(), 32.0f);
    EXPECT_FLOAT_EQ(image->GetTextureHeight(), 32.0f);

    ASSERT_TRUE(image->Play(false));
    EXPECT_FALSE(image->Play(false)) << "a playing element refuses a second start";
    lowLevel->ClearRecords();
    DrawFrame(*image, 0.0f);
    EXPECT_TRUE(IsRed(texture->RGB(0, 0)));
    EXPECT_TRUE(IsRed(texture->RGB(31, 31)));
    ASSERT_EQ(lowLevel->draws.size(), 1u);
    const CRecordingRenderer::SDraw& draw = lowLevel->draws[0];
    EXPECT_EQ(draw.texture0, texture.get());
    EXPECT_EQ(draw.primitives, 2u);
    // The unit quad is scaled to the drawable's size.
    EXPECT_FLOAT_EQ(draw.world.m[0], 320.0f);
    EXPECT_FLOAT_EQ(draw.world.m[5], 240.0f);

    // Past 0.3 s the movie shows black.
    for (int frame = 0; frame < 4; ++frame)
        DrawFrame(*image, 0.1f);
    EXPECT_GE(image->GetFrame(), 35u);
    EXPECT_TRUE(IsBlack(texture->RGB(16, 16)));
    EXPECT_TRUE(image->IsPlaying());
    EXPECT_FALSE(image->IsFinished());

    // The end without looping stops the element and raises its end for one update only.
    DrawFrame(*image, 0.5f);
    EXPECT_TRUE(image->IsFinished());
    EXPECT_FALSE(image->IsPlaying());
    DrawFrame(*image, 0.1f);
    EXPECT_FALSE(image->IsFinished());
}

TEST_F(AnimatedImageTest, LoopingMovieImageWrapsToItsFirstFrame)
{
    const std::shared_ptr<CGfxImage2D> image = NewImage("clip.webm", true);
    ASSERT_NE(image->GetAnimatedElement(), nullptr);
    ASSERT_TRUE(image->Play(true));
    EXPECT_TRUE(image->GetLoop());
    bool looped = false;
    for (int frame = 0; frame < 30 && !looped; ++frame)
    {
        DrawFrame(*image, 0.05f);
        looped = image->HasLooped();
    }
    ASSERT_TRUE(looped);
    EXPECT_TRUE(image->IsPlaying());
    const std::shared_ptr<CPixelTexture> texture = lowLevel->blank.at(0).lock();
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(IsRed(texture->RGB(16, 16)));
    // The flag is an event of one update.
    DrawFrame(*image, 0.01f);
    EXPECT_FALSE(image->HasLooped());
}

TEST_F(AnimatedImageTest, ControlsReachTheElement)
{
    const std::shared_ptr<CGfxImage2D> image = NewImage("clip.webm", true);
    const std::shared_ptr<CGfxAnimatedElement> element = image->GetAnimatedElement();
    ASSERT_NE(element, nullptr);

    // Stop, pause and resume answer false when they do not apply.
    EXPECT_FALSE(image->Stop());
    EXPECT_FALSE(image->Pause());
    ASSERT_TRUE(image->Play(false));
    EXPECT_FALSE(image->Resume());
    EXPECT_TRUE(image->Pause());
    EXPECT_TRUE(image->IsPaused());
    EXPECT_FALSE(image->Pause());
    EXPECT_TRUE(image->Resume());
    EXPECT_FALSE(image->IsPaused());
    EXPECT_TRUE(image->Stop());
    EXPECT_FALSE(image->IsPlaying());
    EXPECT_FALSE(image->Stop());

    EXPECT_TRUE(image->SetLoop(true));
    EXPECT_TRUE(element->GetLoop());
    EXPECT_TRUE(image->SetFrame(20));
    EXPECT_EQ(image->GetFrame(), element->GetPosition());
    EXPECT_FLOAT_EQ(image->GetTimeOfFrame(150), 1.5f);
    EXPECT_EQ(image->GetFrameAtTime(1.5f), 150u);
    EXPECT_EQ(image->GetFrameCount(), element->GetFrameCount());

    // Corners reach the element sorted; a texture rectangle as it is.
    image->SetTextureCorners({0.8f, 0.9f}, {0.2f, 0.9f}, {0.8f, 0.1f}, {0.2f, 0.1f});
    const rect sorted = element->GetRect();
    EXPECT_EQ((std::array<float, 4>{sorted.left, sorted.top, sorted.right, sorted.bottom}),
              (std::array<float, 4>{0.2f, 0.1f, 0.8f, 0.9f}));
    image->SetTextureRect({0.75f, 0.5f, 0.25f, 0.0f});
    const rect unsorted = element->GetRect();
    EXPECT_EQ((std::array<float, 4>{unsorted.left, unsorted.top, unsorted.right, unsorted.bottom}),
              (std::array<float, 4>{0.75f, 0.5f, 0.25f, 0.0f}));

    image->SetColor({0.5f, 0.25f, 1.0f, 0.75f});
    EXPECT_FLOAT_EQ(element->GetColor().g, 0.25f);
    EXPECT_FLOAT_EQ(element->GetColor().a, 0.75f);

    // A movie element keeps a synchronisation timer.
    class CTimer : public IAVSyncTimer
    {
    public:
        float GetTime() override { return 0.0f; }
        bool IsValid() override { return true; }
    };
    auto timer = std::make_shared<CTimer>();
    EXPECT_TRUE(image->SetSyncTimer(timer));
    EXPECT_EQ(static_cast<CGfxMoviePanel*>(element.get())->GetSyncTimer(), timer);
}

TEST_F(AnimatedImageTest, MovieIsDrawnWithTheImagesBlendStatesWhichAreThenPutBack)
{
    // The same blend mode on a still image and a movie image sets the same states for their draws.
    const std::shared_ptr<CGfxImage2D> still = NewImage("plain.dds", true);
    const std::shared_ptr<CGfxImage2D> movie = NewImage("clip.webm", true);
    ASSERT_NE(movie->GetAnimatedElement(), nullptr);
    for (int32_t mode : {GFX_BLEND_OPAQUE, GFX_BLEND_ADDITIVE, GFX_BLEND_SUBTRACTIVE})
    {
        SCOPED_TRACE(mode);
        still->SetBlendMode(mode);
        movie->SetBlendMode(mode);
        movie->SetTextureWrap(true);
        const int32_t wrapBefore = lowLevel->GetTextureWrapU(0);
        const int32_t srcBefore = lowLevel->GetSrcBlend();
        lowLevel->ClearRecords();
        DrawFrame(*still, 0.0f);
        DrawFrame(*movie, 0.0f);
        ASSERT_EQ(lowLevel->draws.size(), 2u);
        EXPECT_EQ(lowLevel->draws[1].srcBlend, lowLevel->draws[0].srcBlend);
        EXPECT_EQ(lowLevel->draws[1].dstBlend, lowLevel->draws[0].dstBlend);
        EXPECT_EQ(lowLevel->draws[1].blendOp, lowLevel->draws[0].blendOp);
        EXPECT_EQ(lowLevel->draws[1].alphaTest, lowLevel->draws[0].alphaTest);
        EXPECT_EQ(lowLevel->GetTextureWrapU(0), wrapBefore);
        EXPECT_EQ(lowLevel->GetSrcBlend(), srcBefore);
        EXPECT_FALSE(lowLevel->IsStageEnabled(1));
    }
}

TEST_F(AnimatedImageTest, SetTextureHandsTheElementTheColourAndCornerRectangleAlreadySet)
{
    auto image = std::dynamic_pointer_cast<CGfxImage2D>(facade->CreateImage2D());
    image->SetColor({1.0f, 0.0f, 0.0f, 0.5f});
    image->SetTextureCorners({0.9f, 0.0f}, {0.1f, 0.0f}, {0.9f, 1.0f}, {0.1f, 1.0f});
    image->SetTexture("walk.niloimage");
    const std::shared_ptr<CGfxAnimatedElement> element = image->GetAnimatedElement();
    ASSERT_NE(element, nullptr);
    EXPECT_FLOAT_EQ(element->GetColor().a, 0.5f);
    EXPECT_FLOAT_EQ(element->GetRect().left, 0.1f);
    EXPECT_FLOAT_EQ(element->GetRect().right, 0.9f);
}

TEST_F(AnimatedImageTest, ImageWithoutElementAnswersTheControlsWithFalseOrZero)
{
    const std::shared_ptr<CGfxImage2D> image = NewImage("plain.dds", true);
    ASSERT_EQ(image->GetAnimatedElement(), nullptr);
    EXPECT_FALSE(image->Play(true));
    EXPECT_FALSE(image->Stop());
    EXPECT_FALSE(image->Pause());
    EXPECT_FALSE(image->Resume());
    EXPECT_FALSE(image->IsPlaying());
    EXPECT_FALSE(image->IsPaused());
    EXPECT_FALSE(image->GetLoop());
    EXPECT_FALSE(image->SetLoop(true));
    EXPECT_FALSE(image->GetLoop());
    EXPECT_EQ(image->GetFrameCount(), 0u);
    EXPECT_EQ(image->GetFrame(), 0u);
    EXPECT_FALSE(image->SetFrame(3));
    EXPECT_EQ(image->GetFrame(), 0u);
    EXPECT_FALSE(image->HasLooped());
    EXPECT_FALSE(image->IsFinished());
    EXPECT_EQ(image->GetTimeOfFrame(5), 0.0f);
    EXPECT_EQ(image->GetFrameAtTime(5.0f), 0u);
    image->SetDuration(2.0f);
    EXPECT_FALSE(image->SetSyncTimer(nullptr));

    // The still texture is drawn as before.
    EXPECT_TRUE(image->HasTexture());
    ASSERT_NE(image->GetHeldImage(), nullptr);
    lowLevel->ClearRecords();
    DrawFrame(*image, 0.1f);
    ASSERT_EQ(lowLevel->draws.size(), 1u);
    EXPECT_EQ(lowLevel->draws[0].texture0, image->GetHeldImage()->GetTexture().get());
}

TEST_F(AnimatedImageTest, StopMotionImageStepsThroughItsFramesAndDrawsTheFrameImage)
{
    const std::shared_ptr<CGfxImage2D> image = NewImage("walk.niloimage", true);
    auto* panel = dynamic_cast<CGfxStopMotionPanel*>(image->GetAnimatedElement().get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(image->GetFrameCount(), 3u);
    EXPECT_FLOAT_EQ(image->GetTimeOfFrame(2), 0.2f);
    EXPECT_EQ(image->GetFrameAtTime(0.15f), 1u);
    // One pass of 0.3 s stretched to 0.6 s, and back.
    image->SetDuration(0.6f);
    EXPECT_FLOAT_EQ(panel->GetTimeScale(), 2.0f);
    image->SetDuration(0.3f);
    ASSERT_TRUE(panel->IsVertexRangeAllocated());
    std::shared_ptr<CGfxImage> strip = panel->GetCurrentImage();
    ASSERT_NE(strip, nullptr);
    // The frames' picture is held loaded while the panel is: a picture only looked up would be drawn from a
    // texture nothing had filled (garbage on the hardware renderer) unless something else had loaded it.
    EXPECT_TRUE(strip->IsCaptured());

    ASSERT_TRUE(image->Play(false));
    lowLevel->ClearRecords();
    DrawFrame(*image, 0.25f);
    EXPECT_EQ(image->GetFrame(), 2u);
    EXPECT_FLOAT_EQ(panel->GetProgress(), 0.5f);
    ASSERT_EQ(lowLevel->draws.size(), 1u);
    EXPECT_EQ(lowLevel->draws[0].texture0, strip->GetTexture().get());
    DrawFrame(*image, 0.1f);
    EXPECT_TRUE(image->IsFinished());
    EXPECT_EQ(image->GetFrame(), 2u);

    // Deactivated, the panel lets its picture go.
    strip.reset();
    image->Deactivate();
    const std::shared_ptr<CGfxImage> record = facade->GetImageManager()->Find("strip.dds");
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->IsCaptured());
}

TEST_F(AnimatedImageTest, NewTextureNameAndDeactivationReleaseTheElement)
{
    const std::shared_ptr<CGfxImage2D> image = NewImage("clip.webm", true);
    std::weak_ptr<CGfxAnimatedElement> movie = image->GetAnimatedElement();
    ASSERT_FALSE(movie.expired());
    ASSERT_EQ(lowLevel->blank.size(), 1u);
    ASSERT_FALSE(lowLevel->blank[0].expired());

    // A picture name drops the movie and its texture and goes back to the still texture.
    image->SetTexture("plain.dds");
    EXPECT_TRUE(movie.expired());
    EXPECT_TRUE(lowLevel->blank[0].expired());
    EXPECT_EQ(image->GetAnimatedElement(), nullptr);
    EXPECT_TRUE(image->GetVertexRange().IsValid());
    ASSERT_NE(image->GetHeldImage(), nullptr);

    // Back to a movie: deactivation unloads it (texture gone), activation loads it again.
    image->SetTexture("clip.webm");
    const std::shared_ptr<CGfxAnimatedElement> element = image->GetAnimatedElement();
    ASSERT_NE(element, nullptr);
    EXPECT_FALSE(image->GetVertexRange().IsValid());
    EXPECT_EQ(image->GetHeldImage(), nullptr);
    ASSERT_EQ(lowLevel->blank.size(), 2u);
    image->Deactivate();
    EXPECT_FALSE(element->AreResourcesLoaded());
    EXPECT_TRUE(lowLevel->blank[1].expired());
    lowLevel->ClearRecords();
    image->PreRender(lowLevel.get());
    image->Render(lowLevel.get());
    EXPECT_TRUE(lowLevel->draws.empty());
    image->Activate();
    EXPECT_TRUE(element->AreResourcesLoaded());
    EXPECT_EQ(lowLevel->blank.size(), 3u);

    // A device reset releases the movie texture and makes it again.
    image->ReleaseBuffers();
    EXPECT_TRUE(lowLevel->blank[2].expired());
    image->RestoreBuffers();
    EXPECT_EQ(lowLevel->blank.size(), 4u);
    EXPECT_FALSE(lowLevel->blank[3].expired());
}
// Scenes let go of their drawables after the renderer is finalised; a playing movie image then still holds
// its decoder, texture and vertex range, which must be released without the renderer.
TEST_F(AnimatedImageTest, MovieImageOutlivingTheRendererIsReleasedWithoutIt)
{
    std::shared_ptr<CGfxImage2D> image = NewImage("clip.webm", true);
    ASSERT_NE(image->GetAnimatedElement(), nullptr);
    ASSERT_TRUE(image->Play(true));
    DrawFrame(*image, 0.1f);
    std::weak_ptr<CGfxAnimatedElement> element = image->GetAnimatedElement();
    ASSERT_TRUE(facade->Finalize());
    finalized = true;
    image->Update(0.1f);
    image.reset();
    EXPECT_TRUE(element.expired());
}
} // namespace
} // namespace Tovra::Test
