/*
 * Checks the renderer facade from the outside: creation, finalizing, type mapping, counters, the
 * default texture, the fitted picture and the cursor picture. Some tests make a renderer
 * themselves through IGfxRenderer::Create; the FacadeTest ones start from the fixture's renderer
 * and swap it with TearDown and CreateRenderer when they need other conditions. The low level
 * factory is static state shared between tests, so a test that installs its own lambda puts
 * nullptr back at the end. Where the facade returns nothing to compare, the captured log or the
 * recording back end's counters serve as evidence. The last test stands apart and covers the
 * per-thread ring of temporary matrices.
 */
#include <functional>
#include <thread>

#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "newrenderer/Source/Interfaces/CGfxRenderTarget.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/Interfaces/CGfxScene.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "newrenderer/Source/ResourceManagers/CGfxImage.h"
#include "tests/facade/FacadeTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// Keeps the order of the log, which the finalize check depends on. "Renderer: ...OK" comes out as
// "...OK", and messages with another prefix are dropped.
std::vector<std::string> RendererLines(const CCapturedLog& log)
{
    std::vector<std::string> lines;
    for (const std::string& message : log.Lines())
    {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The prefix is ten characters long, hence substr(10).
        if (message.rfind("Renderer: ", 0) == 0)
            lines.push_back(message.substr(10));
    }
    return lines;
}
} // namespace

TEST(FacadeCreationTest, FinalizeReleasesEverythingInItsOrderAndForgetsTheInstance)
{
    // With no factory set, creation supplies a back end by itself, so the result does not depend
    // on what another test installed.
    CGfxRenderer::SetLowLevelFactory(nullptr);
    std::shared_ptr<IGfxRenderer> renderer = IGfxRenderer::Create(nullptr, nullptr, RENDERER_NULL, false);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(CGfxRenderer::GetCurrent(), renderer);
    ASSERT_TRUE(CGfxRenderer::GetCurrentRenderSystem());

    // Capturing starts after creation, so the lines compared below come from Finalize alone.
    CCapturedLog log;
    EXPECT_TRUE(renderer->Finalize());
    // The "...OK" lines carry no name of their step; their position in the list is all that ties
    // them to one.
    const std::vector<std::string> expected = {
        "Destroying Renderer internals...",
        "...OK",
        "...OK",
        "...OK",
        "Destroying Renderer FileSystem...",
        "...OK",
        "Destroying IndexBufferManager...",
        "...OK",
        "Destroying VertexBufferManager...",
        "...OK",
        "Shutting down RenderSystem...",
        "...OK",
        "Destroying RenderSystem...",
        "...OK",
        "Renderer finalized cleanly",
    };
    // In this order, whatever else the back end reports in between.
    const std::vector<std::string> lines = RendererLines(log);
    // Calling back() on an empty vector is undefined, so the test has to stop here rather than go
    // on.
    ASSERT_FALSE(lines.empty());
    // Index of the next expected line, moved on by a match alone. Extra lines are skipped, and it
    // reaches 15 only when the whole list turned up in sequence.
    size_t found = 0;
    for (const std::string& line : lines)
    {
        // The bound is tested first: once the list is complete, expected[found] would read past
        // its end.
        if (found < expected.size() && line == expected[found])
            ++found;
    }
    EXPECT_EQ(found, expected.size());
    EXPECT_EQ(lines.back(), "Renderer finalized cleanly");
    EXPECT_FALSE(CGfxRenderer::GetCurrent());
    EXPECT_FALSE(CGfxRenderer::GetCurrentRenderSystem());

    // The weak pointer outlives the test's own reference. If it has expired after the reset, no
    // static or internal owner was left behind by Finalize.
    std::weak_ptr<IGfxRenderer> weak = renderer;
    renderer.reset();
    EXPECT_TRUE(weak.expired());
}

TEST(FacadeCreationTest, MissingLowLevelRendererFailsCreation)
{
    // The factory itself works but hands back an empty pointer, which must end in a null renderer
    // and a log line instead of a fallback.
    CGfxRenderer::SetLowLevelFactory([](int32_t) { return std::shared_ptr<IRenderer>(); });
    CCapturedLog log;
    EXPECT_FALSE(IGfxRenderer::Create(nullptr, nullptr, RENDERER_DIRECT3D9, false));
    EXPECT_TRUE(log.HasLine("Renderer: RenderSystem failed to create!"));
    CGfxRenderer::SetLowLevelFactory(nullptr);
}

// Gives the shared fixture a suite name of its own; the renderer, the facade pointer and the
// recorder come from the base.
class FacadeTest : public CFacadeFixture
{
};

TEST_F(FacadeTest, BackEndThatFailsToInitIsReplacedByTheNullRenderer)
{
    // The fixture has a renderer running already, so it goes first. The two lists are then emptied
    // to hold nothing but what the next creation asks for.
    TearDown();
    failInitCount = 1;
    lowLevels.clear();
    requestedTypes.clear();
    CCapturedLog log;
    CreateRenderer(RENDERER_DIRECT3D9, false);
    ASSERT_TRUE(renderer);
    // The factory is asked twice: for the type requested, then for the null one once that fails to
    // init. The facade goes on reporting the type requested, not the substitute.
    EXPECT_EQ(requestedTypes, (std::vector<int32_t>{RENDERER_DIRECT3D9, RENDERER_NULL}));
    EXPECT_EQ(log.CountLine("Renderer: RenderSystem failed to init!"), 1);
    EXPECT_EQ(renderer->GetRendererType(), RENDERER_DIRECT3D9);
}

TEST_F(FacadeTest, BackEndsThatAllFailToInitFailCreation)
{
    TearDown();
    // One failure more than the test above, so the null replacement fails as well and nothing is
    // left to fall back on.
    failInitCount = 2;
    CCapturedLog log;
    CreateRenderer(RENDERER_NULL, false);
    EXPECT_FALSE(renderer);
    // Three lines for two failing back ends: giving up is reported with the same text as a failed
    // init.
    EXPECT_EQ(log.CountLine("Renderer: RenderSystem failed to init!"), 3);
    EXPECT_FALSE(CGfxRenderer::GetCurrent());
}

TEST_F(FacadeTest, TypeCodesReachTheLowLevelFactoryMapped)
{
    struct SCase
    {
        int32_t type;
        int32_t lowLevel;
    };
    // First the type asked of the facade, then the one the factory receives. Direct3D8 and the
    // default both arrive as Direct3D9, while the facade still reports the code it was given.
    const SCase cases[] = {{RENDERER_OPENGL, RENDERER_OPENGL},
                           {RENDERER_DIRECT3D8, RENDERER_DIRECT3D9},
                           {RENDERER_DEFAULT, RENDERER_DIRECT3D9},
                           {RENDERER_DIRECT3D11, RENDERER_DIRECT3D11},
                           {RENDERER_NULL, RENDERER_NULL}};
    for (const SCase& row : cases)
    {
        // A new renderer per row, with the requests emptied, so that the list can be compared with
        // exactly one entry.
        TearDown();
        requestedTypes.clear();
        CreateRenderer(row.type, false);
        ASSERT_TRUE(renderer) << row.type;
        EXPECT_EQ(renderer->GetRendererType(), row.type);
        EXPECT_EQ(requestedTypes, std::vector<int32_t>{row.lowLevel}) << row.type;
    }
}

TEST_F(FacadeTest, OpenGLRequestReportsItsTypeOverTheNullBackEnd)
{
    TearDown();
    // Takes the fixture's recording factory away, so creation picks the back end itself: the
    // facade says OpenGL while the render system beneath it says null.
    CGfxRenderer::SetLowLevelFactory(nullptr);
    renderer = IGfxRenderer::Create(nullptr, nullptr, RENDERER_OPENGL, false);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->GetRendererType(), RENDERER_OPENGL);
    EXPECT_EQ(CGfxRenderer::GetCurrentRenderSystem()->GetRendererType(), RENDERER_NULL);
}

TEST_F(FacadeTest, RenderOrderCounterCountsFromWhereItWasSet)
{
    // The counter hands out its value and then advances, so after SetRenderOrder(1) the next
    // answer is 1 itself and not 2.
    EXPECT_EQ(renderer->NextRenderOrder(), 0);
    EXPECT_EQ(renderer->NextRenderOrder(), 1);
    EXPECT_EQ(renderer->NextRenderOrder(), 2);
    renderer->SetRenderOrder(1);
    EXPECT_EQ(renderer->NextRenderOrder(), 1);
}

TEST_F(FacadeTest, QueueMinimumOnlyRisesWithinAFrame)
{
    // The minimum has the layout of a sort key, layer in the top four bits and order below: 7 and
    // 5 give 0x70000005. Layer 3 with order 9 would give 0x30000009, which is lower, so it is
    // refused and the old value stands. Render sets it back to 0.
    EXPECT_TRUE(renderer->RaiseQueueMinimum(7, 5));
    EXPECT_EQ(facade->GetQueueMinimum(), 0x70000005u);
    EXPECT_FALSE(renderer->RaiseQueueMinimum(3, 9));
    EXPECT_EQ(facade->GetQueueMinimum(), 0x70000005u);
    renderer->Render();
    EXPECT_EQ(facade->GetQueueMinimum(), 0u);
}

TEST_F(FacadeTest, VSyncChangesOnlyReachTheBackEndWhenTheyChangeSomething)
{
    // Creation may have set the mode already, so calls are counted from here. VSync starts
    // switched on, which is why asking for true changes nothing and returns false.
    const int before = LowLevel().vsyncCalls;
    EXPECT_FALSE(renderer->SetVSync(true));
    EXPECT_EQ(LowLevel().vsyncCalls, before);
    EXPECT_TRUE(renderer->SetVSync(false));
    EXPECT_EQ(LowLevel().vsyncCalls, before + 1);
    EXPECT_FALSE(renderer->GetVSync());
}

TEST_F(FacadeTest, TrimmingTexturesKeepsTheStackBudget)
{
    EXPECT_EQ(LowLevel().GetTextureStackBudget(), CGfxRenderer::kTextureStackBudget);
    // However the trimming works inside, the budget must read the same afterwards as it did after
    // creation.
    EXPECT_TRUE(renderer->FreeUnusedResources(true));
    EXPECT_EQ(LowLevel().GetTextureStackBudget(), CGfxRenderer::kTextureStackBudget);
}

TEST_F(FacadeTest, DefaultTextureIsACheckerboardSayingNoTex)
{
    std::shared_ptr<cTexture> texture = facade->GetDefaultTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetWidth(), 32);
    // The recorder keeps the pixels of textures as they are created, and the default texture is
    // the first of them. Without this check front() could read an empty list.
    ASSERT_FALSE(LowLevel().createdPixels.empty());
    const std::vector<uint32_t>& pixels = LowLevel().createdPixels.front();
    ASSERT_EQ(pixels.size(), 32u * 32u);
    // Rows lie one after another, 32 pixels each: row 3, column 2 is index 98.
    const auto at = [&](int row, int column) { return pixels[static_cast<size_t>(row * 32 + column)]; };
    EXPECT_EQ(at(0, 0), 0x00000000u);
    EXPECT_EQ(at(0, 1), 0xFF4CFF4Cu);
    EXPECT_EQ(at(0, 2), 0xFFFF4C4Cu);
    // This pixel belongs to a letter, hence a colour that is neither of the two seen in row 0. Row
    // 10 below is the same spot one repeat of seven rows further down.
    EXPECT_EQ(at(3, 2), 0xFF7F00CCu);
    // The letters repeat every seven rows down to row 29.
    EXPECT_EQ(at(10, 2), 0xFF7F00CCu);
    EXPECT_TRUE(renderer->GetImage("__NO_TEX__"));
}

TEST_F(FacadeTest, EmptySceneListQueuesNoPass)
{
    // The vector type is spelled out because AddRenderPass also takes a single scene, and bare
    // braces would not say which is meant.
    EXPECT_FALSE(renderer->AddRenderPass(nullptr, nullptr, std::vector<std::shared_ptr<IGfxScene>>{}));
    EXPECT_TRUE(facade->GetPasses().empty());
    EXPECT_TRUE(renderer->AddRenderPass(nullptr, nullptr, renderer->CreateScene2D()));
    ASSERT_EQ(facade->GetPasses().size(), 1u);
    // A null target is resolved to the main window when the pass is queued, not when it is drawn.
    EXPECT_EQ(facade->GetPasses()[0].target, renderer->GetMainWindow());
}

TEST_F(FacadeTest, FrameTimeRingWrapsAfterTwoHundredFrames)
{
    const int32_t start = facade->GetFrameTimeIndex();
    // A frame moves the index on by one slot, so a full round ends where it began. The start is
    // read first since it need not be 0.
    for (int frame = 0; frame < CGfxRenderer::kFrameTimeSlots; ++frame)
        renderer->Render();
    EXPECT_EQ(facade->GetFrameTimeIndex(), start);
}

TEST(FacadeFitTest, GamePictureFitsTheDisplay)
{
    struct SCase
    {
        int32_t backWidth, backHeight, displayWidth, displayHeight;
        bool keepAspect;
        int32_t width, height;
    };
    // With the aspect kept, 1024x768 on 1920x1080 takes the full height and 1080 * 1024 / 768 =
    // 1440 across; 1366x768 on 1280x1024 takes the full width and 1280 * 768 / 1366, about 719.6,
    // rounded to 720. Without it the height equals the display's, but the width may exceed it, as
    // 1708 on 1280 and 1868 on 1440 show.
    const SCase cases[] = {
        {1024, 768, 1920, 1080, true, 1440, 1080},  {1024, 768, 1920, 1080, false, 1920, 1080},
        {1366, 768, 1280, 1024, false, 1708, 1024}, {1366, 768, 1280, 1024, true, 1280, 720},
        {1366, 768, 1440, 1050, false, 1868, 1050}, {1024, 768, 1024, 768, true, 1024, 768},
    };
    for (const SCase& row : cases)
    {
        // Both are output parameters; starting from 0 makes a call that writes nothing fail the
        // comparison.
        int32_t width = 0;
        int32_t height = 0;
        CGfxRenderer::FitPicture(row.backWidth, row.backHeight, row.displayWidth, row.displayHeight,
                                 row.keepAspect, width, height);
        EXPECT_EQ(width, row.width) << row.backWidth << "x" << row.backHeight << " on " << row.displayWidth;
        EXPECT_EQ(height, row.height) << row.backWidth << "x" << row.backHeight << " on " << row.displayWidth;
    }
}

TEST(FacadeFitTest, AlwaysOffscreenDrawsTheGameThroughItsPictureCentred)
{
    CGfxRenderer::SetLowLevelFactory(
        [](int32_t)
        {
            auto lowLevel = std::make_shared<cNullRenderer>();
            return lowLevel;
        });
    std::shared_ptr<IGfxRenderer> renderer = IGfxRenderer::Create(nullptr, nullptr, RENDERER_NULL, true);
    ASSERT_TRUE(renderer);
    auto facade = std::dynamic_pointer_cast<CGfxRenderer>(renderer);
    std::shared_ptr<cRenderTarget> main = CGfxRenderer::GetCurrentRenderSystem()->GetMainRenderTarget();
    ASSERT_TRUE(main);
    // The window gets its size after creation, so the picture has to be fitted to the size found
    // when the frame is drawn.
    ASSERT_TRUE(main->SetSize(1920, 1080));
    ASSERT_TRUE(facade->GetScreenTexture());
    EXPECT_EQ(facade->GetScreenTexture()->GetName(), "__FS_TEX__");

    // The picture's size and place are read after a rendered frame, so one pass is queued and
    // drawn first.
    renderer->AddRenderPass(nullptr, nullptr, renderer->CreateScene2D());
    renderer->Render();
    std::shared_ptr<CGfxImage2D> picture = facade->GetScreenImage();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetWidth(), 1440.0f);
    EXPECT_EQ(picture->GetHeight(), 1080.0f);
    // Centred: (1920 - 1440) / 2 = 240 at the left, and 0 at the top because the height is filled.
    EXPECT_EQ(picture->GetTransform().m[12], 240.0f);
    EXPECT_EQ(picture->GetTransform().m[13], 0.0f);
    renderer->Finalize();
    CGfxRenderer::SetLowLevelFactory(nullptr);
}

// The renderer finds its own image behind a drawable without a cast across the virtual bases (the cursor
// hands it one at each change): every kind of drawable answers what the cast would, at the same address.
TEST(FacadeCreationTest, EachDrawableAnswersTheRenderersImageBehindItAsTheCastWould)
{
    CGfxRenderer::SetLowLevelFactory(nullptr);
    std::shared_ptr<IGfxRenderer> renderer = IGfxRenderer::Create(nullptr, nullptr, RENDERER_NULL, false);
    ASSERT_TRUE(renderer);
    // The last field tells whether a CGfxImage2D is behind the drawable. The wide image is made by
    // a similar call but counts as none.
    const struct
    {
        const char* m_Kind;
        std::shared_ptr<IGfxObject2D> m_Drawable;
        bool m_Image;
    } rows[] = {
        {"image", renderer->CreateImage2D(), true},
        {"wide image", renderer->CreateWideImage2D(), false},
        {"text", renderer->CreateText2D(), false},
        {"custom", renderer->CreateCustom2D(), false},
        {"particles", renderer->CreateParticleEmitter2D(), false},
    };
    for (const auto& row : rows)
    {
        ASSERT_TRUE(row.m_Drawable) << row.m_Kind;
        IGfxImage2D* picture = row.m_Drawable->AsImage2D();
        // Two steps, and either may answer null: the drawable may be no image, or the image may
        // not be the renderer's own class.
        CGfxImage2D* own = picture != nullptr ? picture->AsRendererImage() : nullptr;
        // Comparing pointers checks the address as well as the type, since with virtual bases the
        // parts of one object can lie at different addresses.
        EXPECT_EQ(own, dynamic_cast<CGfxImage2D*>(row.m_Drawable.get())) << row.m_Kind;
        EXPECT_EQ(own != nullptr, row.m_Image) << row.m_Kind;
        // Handed over as the cursor does, and taken back.
        renderer->SetScreenSpaceImage(row.m_Drawable);
        renderer->SetScreenSpaceImage(nullptr);
    }
    renderer->Finalize();
}

// The screen's cursor picture is the one handed in last, whatever was handed in before it: a cursor flips
// between two pictures, and the renderer keeps both. A picture gone is drawn no more, and a drawable that is
// not one of the renderer's images is none.
TEST(FacadeCreationTest, TheScreenSpacePictureIsTheOneHandedInLast)
{
    CGfxRenderer::SetLowLevelFactory(nullptr);
    std::shared_ptr<IGfxRenderer> created = IGfxRenderer::Create(nullptr, nullptr, RENDERER_NULL, false);
    auto* renderer = dynamic_cast<CGfxRenderer*>(created.get());
    ASSERT_TRUE(renderer);
    std::shared_ptr<IGfxObject2D> first = renderer->CreateImage2D();
    std::shared_ptr<IGfxObject2D> second = renderer->CreateImage2D();
    std::shared_ptr<IGfxObject2D> third = renderer->CreateImage2D();
    const std::shared_ptr<IGfxObject2D> text = renderer->CreateText2D();
    ASSERT_TRUE(first && second && third && text);
    // The steps run in sequence and build on each other: flipping between two pictures, a third
    // coming in, the return of an earlier one, then none and a drawable that is no image.
    const struct
    {
        const char* m_What;
        // Captures by reference and a raw pointer for the expected picture: the table adds no
        // owner, so resetting first further down really destroys that image.
        std::function<void()> m_Hand;
        const IGfxObject2D* m_Drawn;
    } steps[] = {
        {"the first", [&] { renderer->SetScreenSpaceImage(first); }, first.get()},
        {"the second", [&] { renderer->SetScreenSpaceImage(second); }, second.get()},
        {"the first again", [&] { renderer->SetScreenSpaceImage(first); }, first.get()},
        {"the second again", [&] { renderer->SetScreenSpaceImage(second); }, second.get()},
        {"the same again", [&] { renderer->SetScreenSpaceImage(second); }, second.get()},
        {"a third", [&] { renderer->SetScreenSpaceImage(third); }, third.get()},
        {"the first, put out by the third", [&] { renderer->SetScreenSpaceImage(first); }, first.get()},
        {"the third again", [&] { renderer->SetScreenSpaceImage(third); }, third.get()},
        {"none", [&] { renderer->SetScreenSpaceImage(nullptr); }, nullptr},
        {"the third after none", [&] { renderer->SetScreenSpaceImage(third); }, third.get()},
        {"a text", [&] { renderer->SetScreenSpaceImage(text); }, nullptr},
        {"the first after a text", [&] { renderer->SetScreenSpaceImage(first); }, first.get()},
    };
    for (const auto& step : steps)
    {
        step.m_Hand();
        EXPECT_EQ(renderer->GetScreenSpaceImage().get(), step.m_Drawn) << step.m_What;
    }
    // The one drawn goes: nothing is drawn, and a new picture made where it was is a picture of its own.
    first.reset();
    EXPECT_EQ(renderer->GetScreenSpaceImage(), nullptr);
    std::shared_ptr<IGfxObject2D> next = renderer->CreateImage2D();
    renderer->SetScreenSpaceImage(next);
    EXPECT_EQ(renderer->GetScreenSpaceImage(), next);
    renderer->SetScreenSpaceImage(third);
    EXPECT_EQ(renderer->GetScreenSpaceImage(), third);
    renderer->SetScreenSpaceImage(next);
    EXPECT_EQ(renderer->GetScreenSpaceImage(), next);
    created->Finalize();
}

TEST(TempMatrixTest, RingsHandOutEightSlotsPerThread)
{
    // Nine calls go once round the ring and one further: the ninth returns the first slot again,
    // and the seven between are different from it.
    std::vector<matrix4*> slots;
    for (int call = 0; call < 9; ++call)
        slots.push_back(&GetTempMatrix());
    EXPECT_EQ(slots[0], slots[8]);
    for (int call = 1; call < 8; ++call)
        EXPECT_NE(slots[0], slots[call]);

    // A reference into this thread's ring, not a copy. It keeps its value until eight more calls
    // on the same thread come round to the slot.
    matrix4& held = GetTempMatrix();
    held.m[12] = 42.0f;
    matrix4* otherThreadSlot = nullptr;
    // Sixteen calls go twice round a ring of eight. Were the ring shared between threads, they
    // would write -1 into the held slot.
    std::thread other(
        [&]()
        {
            matrix4& fresh = GetTempMatrix();
            // Compared before the loop, because the loop comes round to this slot too and
            // overwrites it.
            EXPECT_EQ(fresh, matrix4::Identity());
            for (int call = 0; call < 16; ++call)
                GetTempMatrix().m[12] = -1.0f;
            // Only the address is used later; the slot belongs to the other thread and is not read
            // after its end.
            otherThreadSlot = &fresh;
        });
    // The join makes otherThreadSlot readable here, and a std::thread destroyed while still
    // joinable would end the program.
    other.join();
    EXPECT_NE(otherThreadSlot, &held);
    EXPECT_EQ(held.m[12], 42.0f);
    // The eighth of these calls lands on the held slot, so 42 becomes 7. A caller that needs a
    // matrix for longer has to copy it.
    for (int call = 0; call < 8; ++call)
        GetTempMatrix().m[12] = 7.0f;
    EXPECT_EQ(held.m[12], 7.0f);
}
} // namespace Tovra::Test
