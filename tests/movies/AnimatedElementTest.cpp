// The animated elements behind image drawables: the movie panel driven through a decoder double (clock,
// seeking, looping, the audio-video timer), the movie factory on real files, and the stop-motion panel's
// frame stepping, quads, clipping and cross-fades over a descriptor double.
#include "MovieTestSupport.h"

#include <cmath>
#include <deque>

#include "newrenderer/Source/AnimatedElements/CTextureFrameTarget.h"
#include "newrenderer/Source/AnimatedElements/IAVSyncTimer.h"
#include "newrenderer/Source/AnimatedElements/MoviePanel.h"
#include "newrenderer/Source/AnimatedElements/OggStreaming.h"
#include "newrenderer/Source/AnimatedElements/StopMotionPanel.h"
#include "newrenderer/Source/AnimatedElements/WebmDecoder.h"
#include "newrenderer/Source/LowLevel/Null/cNullRenderer.h"
#include "newrenderer/Source/LowLevelManagers/CGfxVertexBufferManager.h"
#include "newrenderer/Source/ResourceManagers/CGfxImage.h"

namespace Tovra::Test
{
namespace
{
// A decoder whose clock is set by its Update calls, which are recorded; Update answers false once the clock
// passes the movie's length.
class CDecoderDouble : public IMovieDecoder
{
public:
    // One recorded call. With absolute set the time is a position to seek to, otherwise it is a
    // step forward.
    struct SUpdate
    {
        float time;
        bool absolute;
    };

    bool DoLoad() override
    {
        ++loads;
        return true;
    }
    void Unload() override { ++unloads; }
    // Differs from the texture size of 32 × 32 below, so a test can tell which of the two a panel
    // took.
    bool GetSize(int& width, int& height) override
    {
        width = 30;
        height = 20;
        return true;
    }
    bool IsReady() override { return ready; }
    bool DoCreate(const std::string& fileName) override
    {
        created = fileName;
        return true;
    }
    bool Update(float time, bool absolute) override
    {
        updates.push_back({time, absolute});
        clock = absolute ? time : clock + time;
        // With the default length of 1, two steps of 0.6 give 1.2, which is cut back to 1 and
        // answered with false. Landing exactly on the length still counts as running.
        if (clock > length)
        {
            clock = length;
            return false;
        }
        return true;
    }
    bool Render(const std::shared_ptr<IMovieFrameTarget>& target) override
    {
        // Counts only calls that bring a target, so the number equals the frames handed over.
        renders += target ? 1 : 0;
        return target != nullptr;
    }
    void Rewind() override
    {
        ++rewinds;
        clock = 0.0f;
    }
    bool GetTextureSize(int& width, int& height) override
    {
        width = 32;
        height = 32;
        return true;
    }
    bool GetFrameCount(int& count) override
    {
        // Stands for a decoder that does not know its frame count.
        count = -1;
        return false;
    }
    float GetTime() override { return clock; }
    bool DrawDirect(const std::shared_ptr<IRenderer>&) override { return false; }

    bool ready = true;
    float clock = 0.0f;
    float length = 1.0f;
    std::string created;
    std::vector<SUpdate> updates;
    int loads = 0;
    int unloads = 0;
    int renders = 0;
    int rewinds = 0;
};

// A timer whose time and validity the test sets directly, so the panel's clock can be checked to
// the millisecond.
class CTimerDouble : public IAVSyncTimer
{
public:
    float GetTime() override { return time; }
    bool IsValid() override { return valid; }
    float time = 0.0f;
    bool valid = true;
};

TEST(MoviePanel, SetFrameSeeksToHundredthsOfASecondTimesTheTimeScale)
{
    auto decoder = std::make_shared<CDecoderDouble>();
    // Longer than any seek here, so the double does not cut the times short.
    decoder->length = 10.0f;
    CGfxMoviePanel panel(decoder, false);
    ASSERT_TRUE(panel.SetFrame(150));
    ASSERT_EQ(decoder->updates.size(), 1u);
    EXPECT_FLOAT_EQ(decoder->updates[0].time, 1.5f);
    // A seek is an absolute update, so it does not depend on where the clock stood before.
    EXPECT_TRUE(decoder->updates[0].absolute);
    EXPECT_EQ(panel.GetPosition(), 150u);

    // A negative duration keeps the time scale.
    panel.SetDuration(-1.0f);
    // Frames are hundredths of a second, so at the unchanged scale of 1 frame 100 lies at 1 s, and
    // 2.5 s is frame 250.
    EXPECT_FLOAT_EQ(panel.GetTimeOfFrame(100), 1.0f);
    EXPECT_EQ(panel.GetFrameAtTime(2.5f), 250u);
}

TEST(MoviePanel, TimerTimeIsSmoothedTowardsTheTimerLessOneTenth)
{
    const struct
    {
        // The clock before the step, the frame time, the timer's own reading, and the clock
        // expected after it. The goal is the timer less 0.1, so 4.9 for a timer at 5.
        float smoothed, dt, timer, expected;
    } cases[] = {
        {4.85f, 0.016f, 5.0f, 4.866f}, // within 0.1 of 4.9: runs on by the frame time
        {5.2f, 0.016f, 5.0f, 5.2f},    // slightly ahead: holds until the timer catches up
        {5.6f, 0.016f, 5.0f, 4.9f},    // far ahead: jumps back
        {3.0f, 0.016f, 5.0f, 4.9f},    // behind: jumps forward
        {2.0f, 0.016f, 0.1f, 0.0f},    // a timer at its very start restarts the clock
    };
    // The table shows that being 0.3 ahead of the goal holds and being 0.7 ahead jumps. It does
    // not fix where between the two the change lies.
    for (const auto& entry : cases)
        EXPECT_NEAR(CGfxMoviePanel::SmoothTimerTime(entry.smoothed, entry.dt, entry.timer), entry.expected,
                    1e-5f)
            << entry.smoothed << " " << entry.timer;
}

TEST(MoviePanel, UpdateFollowsAValidTimerAndDropsAnInvalidOne)
{
    auto decoder = std::make_shared<CDecoderDouble>();
    decoder->length = 100.0f;
    CGfxMoviePanel panel(decoder, false);
    auto timer = std::make_shared<CTimerDouble>();
    timer->time = 5.0f;
    EXPECT_TRUE(panel.SetSyncTimer(timer));
    ASSERT_TRUE(panel.Play(false));
    // Starting playback may already have updated the decoder. The list is emptied so that its
    // first entry is the one made by Advance.
    decoder->updates.clear();
    // Sets up the first row of the smoothing table: 4.85 lies within 0.1 of 4.9, so the clock runs
    // on by 0.016 to 4.866.
    panel.SetSmoothedTime(4.85f);

    panel.Advance(0.016f);
    ASSERT_EQ(decoder->updates.size(), 1u);
    EXPECT_TRUE(decoder->updates[0].absolute);
    EXPECT_NEAR(decoder->updates[0].time, 4.866f, 1e-5f);
    // 4.866 s is 486.6 hundredths, and the position is cut off, not rounded.
    EXPECT_EQ(panel.GetPosition(), 486u);

    // Once the timer turns invalid the panel lets go of it and goes back to stepping the decoder
    // by the frame time.
    timer->valid = false;
    panel.Advance(0.25f);
    EXPECT_EQ(panel.GetSyncTimer(), nullptr);
    ASSERT_EQ(decoder->updates.size(), 2u);
    EXPECT_FALSE(decoder->updates[1].absolute);
    EXPECT_FLOAT_EQ(decoder->updates[1].time, 0.25f);
}

TEST(MoviePanel, EndOfMovieLoopsOrFinishes)
{
    // Both ways meet the same end of the movie: 0.6 s fits into the length of 1 s, the second step
    // does not, and the decoder answers false.
    for (const bool loop : {true, false})
    {
        SCOPED_TRACE(loop);
        auto decoder = std::make_shared<CDecoderDouble>();
        CGfxMoviePanel panel(decoder, false);
        ASSERT_TRUE(panel.Play(loop));
        EXPECT_FALSE(panel.Play(loop)) << "already playing";
        panel.Advance(0.6f);
        EXPECT_EQ(panel.GetPosition(), 60u);
        panel.Advance(0.6f);
        if (loop)
        {
            EXPECT_TRUE(panel.HasLooped());
            EXPECT_TRUE(panel.IsPlaying());
            // Looping takes two steps: a rewind and then a relative update of zero, which brings
            // up the first frame without moving the clock. The time by which the step overshot is
            // dropped.
            EXPECT_EQ(decoder->rewinds, 1);
            EXPECT_FALSE(decoder->updates.back().absolute);
            EXPECT_EQ(decoder->updates.back().time, 0.0f);
            EXPECT_EQ(panel.GetPosition(), 0u);
        }
        else
        {
            EXPECT_TRUE(panel.HasFinished());
            EXPECT_FALSE(panel.IsPlaying());
            // Without a loop the decoder is not rewound, so it stays at the end of the movie.
            EXPECT_EQ(decoder->rewinds, 0);
        }
        // The events last one advance only.
        panel.Advance(0.01f);
        EXPECT_FALSE(panel.HasLooped());
        EXPECT_FALSE(panel.HasFinished());
    }
}

TEST(MoviePanel, PausedOrStoppedPanelLeavesTheDecoderAlone)
{
    auto decoder = std::make_shared<CDecoderDouble>();
    CGfxMoviePanel panel(decoder, false);
    panel.Advance(0.1f);
    EXPECT_TRUE(decoder->updates.empty()) << "not playing";
    ASSERT_TRUE(panel.Play(false));
    // Taken after Play, as Play itself may have updated the decoder; only the changes from here on
    // count.
    const size_t afterPlay = decoder->updates.size();
    panel.Pause();
    panel.Advance(0.1f);
    EXPECT_EQ(decoder->updates.size(), afterPlay);
    panel.Resume();
    panel.Advance(0.1f);
    // Exactly one more update: the advance made during the pause is not caught up later.
    EXPECT_EQ(decoder->updates.size(), afterPlay + 1);
    // Stopping is more than pausing: it rewinds the decoder and sets the position back to the
    // start.
    panel.Stop();
    EXPECT_EQ(decoder->rewinds, 1);
    EXPECT_EQ(panel.GetPosition(), 0u);
}

TEST(MoviePanel, LoadReadsTheDecodersSizesAndPreRenderUploadsOnlyChangedFrames)
{
    auto renderer = std::make_shared<cNullRenderer>();
    ASSERT_TRUE(renderer->Init(OsWinData(), 64, 64));
    auto decoder = std::make_shared<CDecoderDouble>();
    {
        // The inner block destroys the panel before the renderer is finalized, because the panel
        // holds a texture made by that renderer.
        CGfxMoviePanel panel(decoder, false);
        panel.LoadResources();
        // A second load must not reach the decoder again, hence the single load counted below.
        panel.LoadResources();
        EXPECT_EQ(decoder->loads, 1);
        EXPECT_TRUE(panel.IsValid());
        EXPECT_EQ(panel.GetWidth(), 30);
        EXPECT_EQ(panel.GetHeight(), 20);
        EXPECT_EQ(panel.GetTextureWidth(), 32u);
        // The decoder's −1 for an unknown count passes through as the largest unsigned value, so
        // callers must not use it as a loop limit.
        EXPECT_EQ(panel.GetFrameCount(), static_cast<uint32_t>(-1));

        // The first frame is uploaded into the panel's texture once; while it is not playing and nothing has
        // changed, another pre-render uploads nothing again.
        ASSERT_TRUE(panel.PreRender(renderer));
        EXPECT_EQ(decoder->renders, 1);
        ASSERT_TRUE(panel.PreRender(renderer));
        EXPECT_EQ(decoder->renders, 1);
        // Drawing needs a vertex range, which only the renderer facade's buffer manager hands out.
        EXPECT_FALSE(panel.Draw(renderer));
        panel.UnloadResources();
        EXPECT_EQ(decoder->unloads, 1);
    }
    renderer->Finalize();
}

TEST(MoviePanel, DecoderThatBecomesReadyLaterIsPickedUpBeforeDrawing)
{
    auto decoder = std::make_shared<CDecoderDouble>();
    // Models a decoder that is still opening its movie when the panel loads.
    decoder->ready = false;
    CGfxMoviePanel panel(decoder, false);
    panel.LoadResources();
    // Loading does not fail for good here. The panel just stays invalid, with no size, until the
    // decoder is ready.
    EXPECT_FALSE(panel.IsValid());
    EXPECT_EQ(panel.GetWidth(), 0);
    decoder->ready = true;
    // Called for its side effect only: even without a renderer it notices that the decoder is
    // ready and reads its sizes.
    panel.PreRender(nullptr);
    EXPECT_TRUE(panel.IsValid());
    EXPECT_EQ(panel.GetWidth(), 30);
    // The first update after loading shows the first frame.
    ASSERT_FALSE(decoder->updates.empty());
    EXPECT_EQ(decoder->updates.back().time, 0.0f);
    EXPECT_FALSE(decoder->updates.back().absolute);
}

using MovieFactoryTest = CMovieTest;

TEST_F(MovieFactoryTest, ChoosesTheFirstKindThatExistsWhateverTheAskedExtension)
{
    // "clip" exists as webm and as ogv, "only" just as ogv, while "film" gets nothing but a bink
    // file below.
    Install({{"clip.webm", "red.webm"}, {"clip.ogv", "blue.ogv"}, {"only.ogv", "blue.ogv"}});
    Put("clip.bink", "not a movie");
    Put("film.bink", "not a movie");
    Restart();
    const struct
    {
        // The name asked for, and the decoder expected behind it; a null kind means that no
        // element may be made.
        const char* name;
        const char* kind;
    } cases[] = {
        {"clip.ogv", "webm"},   {"clip.webm", "webm"},    {"clip.bink", "webm"}, {"only.webm", "ogv"},
        {"film.bink", nullptr}, {"missing.ogv", nullptr}, {"clip.png", nullptr}, {"clip", nullptr},
    };
    // The asked extension only has to be a movie's; the kind then follows from the files that
    // exist, with webm before ogv. So "clip.ogv" plays the webm and "only.webm" the ogv, while
    // "clip.png" and "clip" find nothing although movies of that name are there.
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        const std::shared_ptr<CGfxAnimatedElement> element = CreateAnimatedElement(entry.name);
        if (!entry.kind)
        {
            EXPECT_EQ(element, nullptr);
            continue;
        }
        // The panel class is the same for both kinds, so the type of its decoder is what tells
        // them apart.
        auto* panel = dynamic_cast<CGfxMoviePanel*>(element.get());
        ASSERT_NE(panel, nullptr);
        if (std::string(entry.kind) == "webm")
            EXPECT_NE(dynamic_cast<CWebmDecoder*>(panel->GetDecoder().get()), nullptr);
        else
            EXPECT_NE(dynamic_cast<COggDecoder*>(panel->GetDecoder().get()), nullptr);
        EXPECT_FALSE(panel->IsClampUV());
    }
}

TEST_F(MovieFactoryTest, LoopingMovieRewindsAndShowsItsFirstFrameAgain)
{
    Install({{"clip.webm", "red.webm"}});
    const std::shared_ptr<CGfxAnimatedElement> element = CreateAnimatedElement("clip.webm");
    ASSERT_NE(element, nullptr);
    element->LoadResources();
    ASSERT_TRUE(element->Play(true));
    bool looped = false;
    // Forty frames of 0.05 s are two seconds, a limit that keeps the test finite if the movie
    // never loops.
    for (int frame = 0; frame < 40 && !looped; ++frame)
    {
        element->Advance(0.05f);
        looped = element->HasLooped();
    }
    EXPECT_TRUE(looped);
    EXPECT_TRUE(element->IsPlaying());
    // The movie is red for 0.3 s, then black: right after the loop it is red again.
    auto* panel = static_cast<CGfxMoviePanel*>(element.get());
    auto target = std::make_shared<CMovieFrameBuffer>(32, 32);
    // Reads the frame straight from the decoder, so the check does not depend on a renderer or on
    // the panel's texture.
    ASSERT_TRUE(panel->GetDecoder()->Render(target));
    EXPECT_TRUE(FrameIs(*target, EColour::Red, 32, 32));
    element->UnloadResources();
}

// ---- Stop-motion panel

class CParserDouble : public INiloImageParser
{
public:
    // Keeps the file name for the test to check and reads no file; the descriptor is whatever the
    // public fields hold.
    bool Parse(const std::string& fileName) override
    {
        parsed = fileName;
        return parses;
    }
    const std::vector<std::string>& GetSources() override { return sources; }
    const std::vector<SAnimatedImageFrame>& GetFrames() override { return frames; }
    bool GetBlendFrames() override { return blend; }
    bool GetRandomStart() override { return false; }
    int32_t GetWidth() override { return width; }
    int32_t GetHeight() override { return height; }

    bool parses = true;
    std::string parsed;
    std::vector<std::string> sources = {"strip.png"};
    std::vector<SAnimatedImageFrame> frames;
    bool blend = false;
    // With both sizes left at zero the panel takes its size from the first frame instead.
    int32_t width = 0;
    int32_t height = 0;
};

// Gives the stop-motion panel everything it takes from outside: a null renderer, a vertex buffer
// manager, one shared image, and a descriptor with three frames. Tests change the descriptor
// before calling Make, since the panel is built from it there.
class StopMotionPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        renderer = std::make_shared<cNullRenderer>();
        ASSERT_TRUE(renderer->Init(OsWinData(), 64, 64));
        vertexBuffers = std::make_shared<CGfxVertexBufferManager>();
        // This manager is set for the whole program, not for one panel, so TearDown has to take it
        // back.
        SetVertexBufferManager(vertexBuffers);
        const std::vector<uint32_t> pixels(64 * 32, 0xFFFFFFFFu);
        texture = renderer->CreateTexture(64, 32, pixels.data(), TEXTURE_ARGB32, 0);
        ASSERT_NE(texture, nullptr);
        image = CGfxImage::CreateBoundImage(texture, 64, 32);
        ASSERT_NE(image, nullptr);
        // The first function reads the member when it is called, so a test may put a new parser in
        // place at any time. The second notes every name asked for and has no image for
        // "missing.png". Both capture this fixture.
        SetStopMotionServices({[this] { return parser; },
                               [this](const std::string& name)
                               {
                                   requested.push_back(name);
                                   return name == "missing.png" ? nullptr : image;
                               }});
        // Three frames of 0.1 s, each a third of the strip.
        for (int i = 0; i < 3; ++i)
        {
            SAnimatedImageFrame frame;
            frame.duration = 0.1f;
            // Left and right are parts of the strip's width: frame 1 runs from 1/3 to 2/3.
            frame.left = i / 3.0f;
            frame.right = (i + 1) / 3.0f;
            parser->frames.push_back(frame);
        }
    }

    void TearDown() override
    {
        // The services hold a pointer to this fixture, so they must not outlive it.
        SetStopMotionServices({});
        SetVertexBufferManager(nullptr);
        // Image and texture were made with the renderer and have to go before it is finalized.
        image.reset();
        texture.reset();
        // TearDown also runs when SetUp stopped early, so the renderer is checked first.
        if (renderer)
            renderer->Finalize();
    }

    // Goes through the general factory, so the choice by extension is tested too. The cast passes
    // null on, which is what the refusal tests look for.
    std::shared_ptr<CGfxStopMotionPanel> Make()
    {
        const std::shared_ptr<CGfxAnimatedElement> element = CreateAnimatedElement("walk.niloimage");
        return std::dynamic_pointer_cast<CGfxStopMotionPanel>(element);
    }

    std::shared_ptr<cNullRenderer> renderer;
    std::shared_ptr<CGfxVertexBufferManager> vertexBuffers;
    std::shared_ptr<cTexture> texture;
    std::shared_ptr<CGfxImage> image;
    std::shared_ptr<CParserDouble> parser = std::make_shared<CParserDouble>();
    std::vector<std::string> requested;
};

TEST_F(StopMotionPanelTest, CreateTakesTheDescriptorAndSizesFromTheFirstFrame)
{
    const std::shared_ptr<CGfxStopMotionPanel> panel = Make();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(parser->parsed, "walk.niloimage");
    EXPECT_EQ(panel->GetFrameCount(), 3u);
    // A third of a 64-pixel strip, rounded to nearest.
    EXPECT_EQ(panel->GetWidth(), 21);
    EXPECT_EQ(panel->GetHeight(), 32);
    // Two frames of 0.1 s come before frame 2. An index past the three frames gives 0, and so does
    // a time past the whole 0.3 s.
    EXPECT_FLOAT_EQ(panel->GetTimeOfFrame(2), 0.2f);
    EXPECT_EQ(panel->GetTimeOfFrame(4), 0.0f);
    EXPECT_EQ(panel->GetFrameAtTime(0.15f), 1u);
    EXPECT_EQ(panel->GetFrameAtTime(1.0f), 0u);
    panel->SetDuration(0.6f);
    // The frames add up to 0.3 s, so a duration of 0.6 s doubles the scale.
    EXPECT_FLOAT_EQ(panel->GetTimeScale(), 2.0f);
}

TEST_F(StopMotionPanelTest, DescriptorsThatGiveNoElement)
{
    const struct
    {
        const char* why;
        std::function<void(CParserDouble&)> spoil;
    } cases[] = {
        {"does not parse", [](CParserDouble& p) { p.parses = false; }},
        {"has no frames", [](CParserDouble& p) { p.frames.clear(); }},
        {"first image missing", [](CParserDouble& p) { p.sources = {"missing.png"}; }},
        {"no sources", [](CParserDouble& p) { p.sources.clear(); }},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.why);
        // A fresh descriptor for each row, so that one row's damage cannot explain the next row's
        // refusal.
        parser = std::make_shared<CParserDouble>();
        // Two default frames make the descriptor usable apart from the one thing each row spoils.
        parser->frames.resize(2);
        entry.spoil(*parser);
        EXPECT_EQ(Make(), nullptr);
    }
    // The panel's own creator refuses a foreign extension as well, without the general factory in
    // front of it.
    EXPECT_EQ(CreateStopMotionPanel("walk.png"), nullptr);
}

TEST_F(StopMotionPanelTest, AdvanceStepsThroughFramesAndStopsOnTheLastWithoutLoop)
{
    const std::shared_ptr<CGfxStopMotionPanel> panel = Make();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->Play(false));
    // 0.25 s uses up two frames of 0.1 s and leaves 0.05 s, which is half of the third one.
    panel->Advance(0.25f);
    EXPECT_EQ(panel->GetPosition(), 2u);
    EXPECT_NEAR(panel->GetAccumulated(), 0.05f, 1e-6f);
    EXPECT_NEAR(panel->GetProgress(), 0.5f, 1e-5f);
    EXPECT_TRUE(panel->HasFrameChanged());

    // Now 0.15 s have gathered against the last frame's 0.1 s. There is no next frame, so the
    // panel stays on this one, stops, and drops the time left over.
    panel->Advance(0.1f);
    EXPECT_EQ(panel->GetPosition(), 2u);
    EXPECT_TRUE(panel->HasFinished());
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_EQ(panel->GetAccumulated(), 0.0f);
}

TEST_F(StopMotionPanelTest, LoopWrapsToTheFirstFrame)
{
    const std::shared_ptr<CGfxStopMotionPanel> panel = Make();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->Play(true));
    // Three frames take 0.3 s, and the remaining 0.05 s fall into the first frame of the second
    // round.
    panel->Advance(0.35f);
    EXPECT_EQ(panel->GetPosition(), 0u);
    EXPECT_TRUE(panel->HasLooped());
    EXPECT_TRUE(panel->IsPlaying());
}

TEST_F(StopMotionPanelTest, FramesWithoutDurationCannotHoldTheUpdateForEver)
{
    for (SAnimatedImageFrame& frame : parser->frames)
        frame.duration = 0.0f;
    const std::shared_ptr<CGfxStopMotionPanel> panel = Make();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->Play(true));
    // Taking a duration of zero off the elapsed time never uses it up, so stepping needs another
    // way to stop. That this call returns at all is the main check; the position only has to be a
    // valid frame.
    panel->Advance(0.016f);
    EXPECT_TRUE(panel->HasLooped());
    EXPECT_LT(panel->GetPosition(), 3u);
}

TEST_F(StopMotionPanelTest, QuadIsClippedToTheElementsRectangle)
{
    parser->frames.resize(1);
    parser->frames[0].left = 0.0f;
    parser->frames[0].right = 1.0f;
    // The frame is as wide as the element but shifted left by half, so it covers −0.5 to 0.5 and
    // only 0 to 0.5 is visible.
    parser->frames[0].dx = -0.5f;
    parser->frames[0].width = 1.0f;
    const std::shared_ptr<CGfxStopMotionPanel> panel = Make();
    ASSERT_NE(panel, nullptr);
    const std::vector<CGfxStopMotionPanel::SVertex> vertices = panel->BuildVertices();
    ASSERT_EQ(vertices.size(), 6u);
    EXPECT_FALSE(panel->IsHidden());
    // TL, TR, BL, TR, BR, BL: the left corners moved halfway towards the right ones.
    EXPECT_FLOAT_EQ(vertices[0].x, 0.0f);
    // The texture coordinate has to move along with the clipped corner. If it stayed at 0, the
    // image would be squeezed into the visible half instead of cut off.
    EXPECT_FLOAT_EQ(vertices[0].u, 0.5f);
    EXPECT_FLOAT_EQ(vertices[2].u, 0.5f);
    EXPECT_FLOAT_EQ(vertices[1].x, 0.5f);
    EXPECT_FLOAT_EQ(vertices[1].u, 1.0f);
    EXPECT_FLOAT_EQ(vertices[4].y, 1.0f);
    EXPECT_EQ(vertices[0].diffuse, 0xFFFFFFFFu);

    // Wholly outside, or an empty rectangle: nothing is drawn.
    panel->SetRect({2.0f, 0.0f, 3.0f, 1.0f});
    // The vertices are of no interest here, but the call is needed: it is what works out the
    // hidden state again after the rectangle has changed.
    panel->BuildVertices();
    EXPECT_TRUE(panel->IsHidden());
    panel->SetRect({0.0f, 0.0f, 0.0f, 1.0f});
    panel->BuildVertices();
    EXPECT_TRUE(panel->IsHidden());
}

TEST_F(StopMotionPanelTest, CrossFadeDrawsTwoQuadsButNotPastTheLastFrameWithoutLoop)
{
    // Set before Make, as the panel takes its descriptor when it is created.
    parser->blend = true;
    const std::shared_ptr<CGfxStopMotionPanel> panel = Make();
    ASSERT_NE(panel, nullptr);
    // Before loading there are no images: every quad shows the whole (absent) texture.
    ASSERT_EQ(panel->BuildVertices().at(6).u, 0.0f);
    panel->LoadResources();
    panel->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    ASSERT_TRUE(panel->Play(false));
    // Half of the first frame's 0.1 s, so progress is 0.5.
    panel->Advance(0.05f);
    std::vector<CGfxStopMotionPanel::SVertex> vertices = panel->BuildVertices();
    ASSERT_TRUE(panel->IsBlendActive());
    // Each quad is two triangles of three vertices, so the second quad starts at index 6.
    ASSERT_EQ(vertices.size(), 12u);
    // Progress 0.5: both quads at alpha × 0.75 (0.75 × 255 = 191).
    EXPECT_EQ(vertices[0].diffuse >> 24, 191u);
    EXPECT_EQ(vertices[6].diffuse >> 24, 191u);
    // The second quad shows the next frame's part of the strip.
    EXPECT_NEAR(vertices[6].u, 1.0f / 3.0f, 1e-6f);

    // Together 0.25 s, halfway through the last frame. Without a loop nothing follows it, so the
    // fade is left out and one quad of six vertices remains.
    panel->Advance(0.2f);
    ASSERT_EQ(panel->GetPosition(), 2u);
    vertices = panel->BuildVertices();
    EXPECT_FALSE(panel->IsBlendActive());
    EXPECT_EQ(vertices.size(), 6u);
}

TEST_F(StopMotionPanelTest, LoadGetsEveryImageAndDrawsFromItsVertexRange)
{
    parser->sources = {"strip.png", "missing.png"};
    // Points the last frame at the image that cannot be had, so a gap in the middle of a loaded
    // panel can be tested. The first image must exist, or no panel would be made.
    parser->frames[2].sourceIndex = 1;
    parser->blend = true;
    const std::shared_ptr<CGfxStopMotionPanel> panel = Make();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->Draw(renderer)) << "no vertex range before loading";
    // Creating the panel already asked for the first image; the list is emptied to see only what
    // loading asks for.
    requested.clear();
    panel->LoadResources();
    EXPECT_EQ(requested, (std::vector<std::string>{"strip.png", "missing.png"}));
    ASSERT_TRUE(panel->IsVertexRangeAllocated());
    // A frame whose image is missing can still be chosen; it simply has no image to show.
    ASSERT_TRUE(panel->SetFrame(2));
    EXPECT_EQ(panel->GetCurrentImage(), nullptr) << "an image the manager did not give";
    EXPECT_FALSE(panel->SetFrame(3));
    // A refused frame number does not keep the old position: the panel went from frame 2 back to
    // frame 0.
    EXPECT_EQ(panel->GetPosition(), 0u);
    EXPECT_EQ(panel->GetCurrentImage(), image);
    const rect uv = panel->GetCurrentUV();
    EXPECT_NEAR(uv.right, 1.0f / 3.0f, 1e-6f);
    ASSERT_TRUE(panel->PreRender(renderer));
    EXPECT_TRUE(panel->Draw(renderer));
    // After the draw the second texture stage must be off, even for a panel that can cross-fade.
    EXPECT_FALSE(renderer->IsStageEnabled(1));
    panel->UnloadResources();
    // The range belongs to the buffer manager, and unloading gives it back.
    EXPECT_FALSE(panel->IsVertexRangeAllocated());
}
} // namespace
} // namespace Tovra::Test
