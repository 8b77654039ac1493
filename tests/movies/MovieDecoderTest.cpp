#include "MovieTestSupport.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <thread>

#include "newrenderer/Source/AnimatedElements/DXVADecoder.h"
#include "newrenderer/Source/AnimatedElements/DecodeAheadChoice.h"
#include "newrenderer/Source/AnimatedElements/MovieDecoderFactory.h"
#include "newrenderer/Source/AnimatedElements/OggStreaming.h"
#include "newrenderer/Source/AnimatedElements/WebmDecoder.h"
#include "platform/Source/Threads/ParallelParts.h"

namespace Tovra::Test
{
namespace
{
struct SMovieKind
{
    const char* fixture;
    const char* extension;
    EColour colour;
    std::function<std::shared_ptr<CMovieDecoder>()> make;
};

const std::vector<SMovieKind>& Kinds()
{
    static const std::vector<SMovieKind> kinds = {
        {"red.webm", ".webm", EColour::Red, [] { return std::make_shared<CWebmDecoder>(); }},
        {"blue.ogv", ".ogv", EColour::Blue, [] { return std::make_shared<COggDecoder>(); }},
        {"green.mp4", ".mp4", EColour::Green, [] { return std::make_shared<CDXVADecoder>(); }},
    };
    return kinds;
}

class MovieDecoderTest : public CMovieTest
{
protected:
    // Installs the kind's fixture as "clip<ext>" and loads a decoder for it.
    std::shared_ptr<CMovieDecoder> Load(const SMovieKind& kind)
    {
        Install({{Clip(kind), kind.fixture}});
        auto decoder = kind.make();
        EXPECT_TRUE(decoder->DoCreate(Clip(kind))) << kind.fixture;
        EXPECT_TRUE(decoder->DoLoad()) << kind.fixture;
        return decoder;
    }
    static std::string Clip(const SMovieKind& kind) { return std::string("clip") + kind.extension; }
    // Plays one script with the thread limit at 1 and then without one; see the test that uses it.
    void ExpectDecodingAheadAsSerial(const char* fixture, const char* companion = nullptr);
};
} // namespace

TEST_F(MovieDecoderTest, EachKindDecodesToItsColourAndRewindsWhenTimeGoesBack)
{
    for (const SMovieKind& kind : Kinds())
    {
        SCOPED_TRACE(kind.fixture);
        auto decoder = Load(kind);
        int width = 0, height = 0;
        ASSERT_TRUE(decoder->GetSize(width, height));
        EXPECT_EQ(width, 32);
        EXPECT_EQ(height, 32);
        ASSERT_TRUE(decoder->GetTextureSize(width, height));
        EXPECT_EQ(width, 32);
        EXPECT_EQ(height, 32);

        auto target = std::make_shared<CMovieFrameBuffer>(32, 32);
        ASSERT_TRUE(decoder->Update(0.0f, true));
        ASSERT_TRUE(decoder->Render(target));
        EXPECT_TRUE(FrameIs(*target, kind.colour, 32, 32));

        // The last two frames are black.
        ASSERT_TRUE(decoder->Update(0.35f, true));
        ASSERT_TRUE(decoder->Render(target));
        EXPECT_TRUE(FrameIs(*target, EColour::Black, 32, 32));
        const float late = decoder->GetTime();
        EXPECT_GE(late, 0.3f);

        // Back to an earlier time: the movie starts over and shows its colour again.
        ASSERT_TRUE(decoder->Update(0.05f, true));
        EXPECT_LT(decoder->GetTime(), late);
        ASSERT_TRUE(decoder->Render(target));
        EXPECT_TRUE(FrameIs(*target, kind.colour, 32, 32));

        // Relative steps move on from the clock.
        ASSERT_TRUE(decoder->Update(0.3f, false));
        ASSERT_TRUE(decoder->Render(target));
        EXPECT_TRUE(FrameIs(*target, EColour::Black, 32, 32));

        // Far past the end: the movie has ended.
        EXPECT_FALSE(decoder->Update(5.0f, true));

        decoder->Rewind();
        EXPECT_EQ(decoder->GetTime(), 0.0f);
        ASSERT_TRUE(decoder->Update(0.0f, false));
        ASSERT_TRUE(decoder->Render(target));
        EXPECT_TRUE(FrameIs(*target, kind.colour, 32, 32));

        int count = 0;
        decoder->GetFrameCount(count);
        EXPECT_EQ(count, -1);
        EXPECT_TRUE(decoder->IsReady());
        EXPECT_FALSE(decoder->DrawDirect(nullptr));

        // Unload and load again: playing starts from the beginning.
        decoder->Unload();
        ASSERT_TRUE(decoder->DoLoad());
        ASSERT_TRUE(decoder->Update(0.0f, true));
        ASSERT_TRUE(decoder->Render(target));
        EXPECT_TRUE(FrameIs(*target, kind.colour, 32, 32));
    }
}

TEST_F(MovieDecoderTest, RendersInTheTargetsByteOrderAndRefusesUnusableFormats)
{
    for (const SMovieKind& kind : Kinds())
    {
        SCOPED_TRACE(kind.fixture);
        auto decoder = Load(kind);
        ASSERT_TRUE(decoder->Update(0.0f, true));

        auto rgba = std::make_shared<CMovieFrameBuffer>(32, 32, MOVIE_FRAME_FORMAT_COLOR, false);
        ASSERT_TRUE(decoder->Render(rgba));
        EXPECT_TRUE(FrameIs(*rgba, kind.colour, 32, 32));

        // Raw YUVA: the red, green and blue fixtures differ in their chroma bytes.
        auto yuva = std::make_shared<CMovieFrameBuffer>(32, 32, MOVIE_FRAME_FORMAT_YUVA);
        ASSERT_TRUE(decoder->Render(yuva));
        const uint32_t word = yuva->GetPixel(10, 10);
        const int u = (word >> 8) & 0xFF, v = (word >> 16) & 0xFF;
        EXPECT_EQ(word >> 24, 255u);
        if (kind.colour == EColour::Red)
        {
            EXPECT_GT(v, 200);
        }
        if (kind.colour == EColour::Blue)
        {
            EXPECT_GT(u, 200);
        }
        if (kind.colour == EColour::Green)
        {
            EXPECT_TRUE(u < 100 && v < 100) << u << "," << v;
        }

        auto dxt = std::make_shared<CMovieFrameBuffer>(32, 32, 5);
        EXPECT_FALSE(decoder->Render(dxt));
        EXPECT_EQ(dxt->GetBytes(), std::vector<uint8_t>(dxt->GetBytes().size(), 0));
        EXPECT_FALSE(decoder->Render(nullptr));

        // A target without reachable pixels is left alone and the call still succeeds.
        auto locked = std::make_shared<CMovieFrameBuffer>(32, 32);
        locked->SetLockable(false);
        EXPECT_TRUE(decoder->Render(locked));
    }
}

TEST_F(MovieDecoderTest, LargerTextureGetsOneRepeatedMarginColumnAndRow)
{
    for (const SMovieKind& kind : Kinds())
    {
        SCOPED_TRACE(kind.fixture);
        auto decoder = Load(kind);
        ASSERT_TRUE(decoder->Update(0.0f, true));
        for (int32_t format : {MOVIE_FRAME_FORMAT_COLOR, MOVIE_FRAME_FORMAT_YUVA})
        {
            // A pitch wider than the row is honoured.
            auto target = std::make_shared<CMovieFrameBuffer>(40, 36, format, true, 40 * 4 + 12);
            ASSERT_TRUE(decoder->Render(target));
            for (uint32_t y = 0; y < 32; ++y)
                EXPECT_EQ(target->GetPixel(32, y), target->GetPixel(31, y)) << y;
            for (uint32_t x = 0; x < 33; ++x)
                EXPECT_EQ(target->GetPixel(x, 32), target->GetPixel(x, 31)) << x;
            for (uint32_t y = 0; y < 36; ++y)
                for (uint32_t x = 33; x < 40; ++x)
                    ASSERT_EQ(target->GetPixel(x, y), 0u) << x << "," << y;
            for (uint32_t y = 33; y < 36; ++y)
                EXPECT_EQ(target->GetPixel(0, y), 0u);
            // Bytes between the row's end and the pitch stay untouched.
            const std::vector<uint8_t>& bytes = target->GetBytes();
            for (size_t row = 0; row < 36; ++row)
                for (size_t i = 160; i < 172; ++i)
                    ASSERT_EQ(bytes[row * 172 + i], 0) << row;
        }
    }
}

TEST_F(MovieDecoderTest, FrameLargerThanItsTextureIsClippedWithOneLogLine)
{
    for (const SMovieKind& kind : Kinds())
    {
        SCOPED_TRACE(kind.fixture);
        auto decoder = Load(kind);
        ASSERT_TRUE(decoder->Update(0.0f, true));
        CMovieLog log;
        for (int32_t format : {MOVIE_FRAME_FORMAT_COLOR, MOVIE_FRAME_FORMAT_YUVA})
        {
            auto target = std::make_shared<CMovieFrameBuffer>(20, 12, format);
            ASSERT_TRUE(decoder->Render(target));
            ASSERT_TRUE(decoder->Render(target));
            if (format == MOVIE_FRAME_FORMAT_COLOR)
            {
                EXPECT_TRUE(FrameIs(*target, kind.colour, 20, 12));
            }
        }
        EXPECT_EQ(log.Count("Renderer: Movie frame 32x32 of " + std::string("clip") + kind.extension +
                            " is larger than its texture 20x12; the frame is clipped"),
                  1u);
    }
}

TEST_F(MovieDecoderTest, AlphaCompanionCarriesAlphaAndOneOfAnotherSizeIsIgnored)
{
    const uint8_t* table = CMovieDecoder::GetAlphaTable();
    struct
    {
        const char* colour;
        const char* extension;
        const char* same;
        const char* other;
        std::function<std::shared_ptr<CMovieDecoder>()> make;
    } cases[] = {
        {"red.webm", ".webm", "gray32.webm", "gray16.webm", [] { return std::make_shared<CWebmDecoder>(); }},
        {"blue.ogv", ".ogv", "gray32.ogv", "gray16.ogv", [] { return std::make_shared<COggDecoder>(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.colour);
        const std::string name = std::string("clip") + c.extension;
        const std::string alphaName = std::string("clip_alpha") + c.extension;
        Install({{name, c.colour}, {alphaName, c.same}});
        {
            auto decoder = c.make();
            ASSERT_TRUE(decoder->DoCreate(name));
            ASSERT_TRUE(decoder->DoLoad());
            ASSERT_TRUE(decoder->Update(0.0f, true));
            auto target = std::make_shared<CMovieFrameBuffer>(34, 34);
            ASSERT_TRUE(decoder->Render(target));
            // Gray luma is about 126, which the table maps near 128.
            const int alpha = PixelAt(*target, 8, 8).a;
            EXPECT_NEAR(alpha, table[126], 6);
            EXPECT_NEAR(static_cast<int>(PixelAt(*target, 32, 5).a), alpha, 6);
            EXPECT_NEAR(static_cast<int>(PixelAt(*target, 5, 32).a), alpha, 6);
            EXPECT_GT(PixelAt(*target, 8, 8).r + PixelAt(*target, 8, 8).b, 200);

            auto yuva = std::make_shared<CMovieFrameBuffer>(32, 32, MOVIE_FRAME_FORMAT_YUVA);
            ASSERT_TRUE(decoder->Render(yuva));
            EXPECT_NEAR(static_cast<int>(yuva->GetPixel(8, 8) >> 24), alpha, 6);
        }

        Install({{alphaName, c.other}});
        CMovieLog log;
        auto decoder = c.make();
        ASSERT_TRUE(decoder->DoCreate(name));
        ASSERT_TRUE(decoder->DoLoad());
        EXPECT_TRUE(log.Has("Renderer: Alpha source " + alphaName + " has other size than color source " +
                            name + ". Ignoring alpha!"));
        ASSERT_TRUE(decoder->Update(0.0f, true));
        auto target = std::make_shared<CMovieFrameBuffer>(32, 32);
        ASSERT_TRUE(decoder->Render(target));
        EXPECT_EQ(PixelAt(*target, 8, 8).a, 255);
        std::filesystem::remove(Game() / alphaName);
        std::filesystem::remove(Game() / name);
    }
}

// A target that tells how it was unlocked, and holds the decoder to its word when it says every pixel is
// opaque.
class COpaqueCheckingTarget : public CMovieFrameBuffer
{
public:
    using CMovieFrameBuffer::CMovieFrameBuffer;
    bool UnlockOpaque() override
    {
        ++opaqueUnlocks;
        for (uint32_t y = 0; y < GetHeight(); ++y)
            for (uint32_t x = 0; x < GetWidth(); ++x)
                if ((GetPixel(x, y) >> 24) != 0xFF)
                    ++pixelsNotOpaque;
        return Unlock();
    }
    int opaqueUnlocks = 0;
    int pixelsNotOpaque = 0;
};

TEST_F(MovieDecoderTest, FrameIsReportedOpaqueOnlyWhenItCoversTheTargetWithoutAlpha)
{
    struct
    {
        uint32_t width;
        uint32_t height;
        int32_t format;
        bool argb;
        bool opaque;
    } cases[] = {
        {32, 32, MOVIE_FRAME_FORMAT_COLOR, true, true},
        {32, 32, MOVIE_FRAME_FORMAT_COLOR, false, true},
        // The margin column and row make the frame cover one pixel more each way.
        {33, 33, MOVIE_FRAME_FORMAT_COLOR, true, true},
        {20, 12, MOVIE_FRAME_FORMAT_COLOR, true, true},
        // Beyond the margin the target keeps its transparent black.
        {34, 33, MOVIE_FRAME_FORMAT_COLOR, true, false},
        {33, 40, MOVIE_FRAME_FORMAT_COLOR, true, false},
        // Raw YUVA carries its alpha in the fourth byte as well.
        {32, 32, MOVIE_FRAME_FORMAT_YUVA, true, false},
    };
    for (const SMovieKind& kind : Kinds())
    {
        SCOPED_TRACE(kind.fixture);
        auto decoder = Load(kind);
        ASSERT_TRUE(decoder->Update(0.0f, true));
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " format " << c.format);
            auto target = std::make_shared<COpaqueCheckingTarget>(c.width, c.height, c.format, c.argb);
            ASSERT_TRUE(decoder->Render(target));
            EXPECT_EQ(target->opaqueUnlocks, c.opaque ? 1 : 0);
            EXPECT_EQ(target->pixelsNotOpaque, 0);
            EXPECT_FALSE(target->IsLocked());
        }
    }

    // With an alpha companion the frame is never reported opaque.
    for (const char* colour : {"red.webm", "blue.ogv"})
    {
        SCOPED_TRACE(colour);
        const std::string extension = std::filesystem::path(colour).extension().string();
        Install({{"clip" + extension, colour}, {"clip_alpha" + extension, "gray32" + extension}});
        std::shared_ptr<CMovieDecoder> decoder;
        if (extension == ".webm")
            decoder = std::make_shared<CWebmDecoder>();
        else
            decoder = std::make_shared<COggDecoder>();
        ASSERT_TRUE(decoder->DoCreate("clip" + extension));
        ASSERT_TRUE(decoder->DoLoad());
        ASSERT_TRUE(decoder->Update(0.0f, true));
        auto target = std::make_shared<COpaqueCheckingTarget>(32, 32);
        ASSERT_TRUE(decoder->Render(target));
        EXPECT_EQ(target->opaqueUnlocks, 0);
        EXPECT_LT(target->GetPixel(8, 8) >> 24, 200u);
    }
}

// With a second processor the WebM decoder decodes the next frame while it converts the current one. What
// a caller sees (each update's answer and every rendered frame's bytes) must be what the serial decoder
// gives, through repeated renders, waits within a frame, jumps, going back, the step limit, the end, an
// unload and destruction right after a render (ASan checks nothing is left writing or reading). The clips
// are 48x32, 12 frames 100 ms apart, each one different; in the layered one every second frame is no
// reference frame (libvpx decodes the next frame into its memory) and every fourth is a key frame; the
// resized one turns 32x24 at its seventh frame, a key frame (libvpx makes all its frames anew). With an
// alpha companion both decode ahead together: the layered clip as the moving one's companion, and the
// resized one, whose frames stop matching the colour's at the change of size.
TEST_F(MovieDecoderTest, WebmDecodingAheadShowsWhatTheSerialDecoderShows)
{
    if (GetParallelThreadCount() < 2)
        GTEST_SKIP() << "this machine: one processor: the decoder runs serially";
    for (const char* fixture : {"moving.webm", "layered.webm", "resized.webm"})
    {
        SCOPED_TRACE(fixture);
        ExpectDecodingAheadAsSerial(fixture);
    }
    for (const char* companion : {"layered.webm", "resized.webm"})
    {
        SCOPED_TRACE(std::string("moving.webm with ") + companion);
        ExpectDecodingAheadAsSerial("moving.webm", companion);
    }
    std::filesystem::remove(Game() / "clip_alpha.webm");
}

void MovieDecoderTest::ExpectDecodingAheadAsSerial(const char* fixture, const char* companion)
{
    if (companion != nullptr)
        Install({{"clip.webm", fixture}, {"clip_alpha.webm", companion}});
    else
        Install({{"clip.webm", fixture}});
    struct SScope
    {
        ~SScope() { SetParallelThreadLimit(0); }
    } restoreThreads;
    const auto play = [](std::vector<std::vector<uint8_t>>& frames)
    {
        std::string seen;
        auto decoder = std::make_shared<CWebmDecoder>();
        // Every render that can decode ahead does, whatever the timings say.
        decoder->SetDecodeAheadByCost(false);
        if (!decoder->DoCreate("clip.webm") || !decoder->DoLoad())
            return std::string("no load");
        // The renders go in turn to two of the frame's size, one with a margin column and row, and one that
        // clips the frame to fewer and odd rows: the conversion beside a decode goes in bands of rows.
        const std::shared_ptr<CMovieFrameBuffer> targets[] = {
            std::make_shared<CMovieFrameBuffer>(48, 32), std::make_shared<CMovieFrameBuffer>(48, 32),
            std::make_shared<CMovieFrameBuffer>(49, 33), std::make_shared<CMovieFrameBuffer>(47, 13)};
        size_t renders = 0;
        const auto update = [&](float time) { seen += decoder->Update(time, true) ? 'u' : 'x'; };
        const auto render = [&]
        {
            const std::shared_ptr<CMovieFrameBuffer>& target = targets[renders++ % std::size(targets)];
            const bool drawn = decoder->Render(target);
            seen += drawn ? 'r' : '-';
            if (drawn)
                frames.push_back(target->GetBytes());
        };
        update(0.0f), render(), render();
        update(0.05f), render();
        update(0.1f), render();
        update(0.35f), render();
        update(0.2f), render();
        decoder->SetDecodeStepLimit(1);
        update(0.9f), render(), update(0.9f), render(), render();
        decoder->SetDecodeStepLimit(100000);
        // Frame by frame over the middle (in the resized clip, into the change of size).
        update(0.5f), render(), update(0.6f), render(), update(0.7f), render();
        update(1.1f), render();
        update(2.0f), render();
        update(0.0f), render(), update(0.1f), update(0.2f), render();
        decoder->Unload();
        render();
        if (!decoder->DoLoad())
            return seen + " no reload";
        update(0.3f), render(), update(0.4f), render();
        // Destroyed right after a render that decoded ahead.
        decoder.reset();
        return seen;
    };
    SetParallelThreadLimit(1);
    std::vector<std::vector<uint8_t>> serialFrames;
    const std::string serial = play(serialFrames);
    SetParallelThreadLimit(0);
    std::vector<std::vector<uint8_t>> aheadFrames;
    const std::string ahead = play(aheadFrames);

    EXPECT_EQ(ahead, serial);
    ASSERT_EQ(aheadFrames.size(), serialFrames.size());
    for (size_t frame = 0; frame < serialFrames.size(); ++frame)
        EXPECT_TRUE(aheadFrames[frame] == serialFrames[frame]) << "rendered frame " << frame;
    // The fixture tells frames apart: renders 0 and 1 show frame 0, render 4 the one at 400 ms and render 5
    // the one at 200 ms, all at the frame's size.
    ASSERT_GE(serialFrames.size(), 6u);
    EXPECT_TRUE(serialFrames[0] == serialFrames[1]);
    EXPECT_FALSE(serialFrames[0] == serialFrames[4]);
    EXPECT_FALSE(serialFrames[4] == serialFrames[5]);
}

// The choice between decoding ahead and one after the other follows what each cost lately: it starts
// decoding ahead, times the other way once, then takes the cheaper and looks at the dearer now and then, so
// a change of load turns it within one look.
TEST(DecodeAheadChoice, TakesTheWayThatCostLessAndFollowsAChange)
{
    // The ways chosen for renders 0..count-1, each costing what cost(render, ahead) says.
    const auto choose = [](int count, const std::function<int64_t(int, bool)>& cost)
    {
        CDecodeAheadChoice choice;
        std::string ways;
        for (int render = 0; render < count; ++render)
        {
            const bool ahead = choice.Ahead();
            ways += ahead ? 'a' : 's';
            if (ahead)
                choice.NoteAhead(cost(render, true));
            else
                choice.NoteSerial(cost(render, false));
        }
        return ways;
    };
    const auto share = [](const std::string& ways, char way, size_t from)
    { return static_cast<double>(std::count(ways.begin() + static_cast<ptrdiff_t>(from), ways.end(), way)) /
             static_cast<double>(ways.size() - from); };
    constexpr int64_t kMicro = 1000;

    // A free helper: the render beside the decode costs 0.1 ms against a conversion of 0.6 ms.
    const std::string cheapAhead = choose(200, [](int, bool ahead) { return ahead ? 100 * kMicro : 600 * kMicro; });
    EXPECT_EQ(cheapAhead.substr(0, 9), "aaaaaaaas");
    EXPECT_GE(share(cheapAhead, 'a', 0), 0.9) << cheapAhead;
    EXPECT_NE(cheapAhead.find('s', 9), std::string::npos) << "the other way is looked at again";

    // A held-up helper: 2 ms beside the decode against the same conversion.
    const std::string dearAhead = choose(200, [](int, bool ahead) { return ahead ? 2000 * kMicro : 600 * kMicro; });
    EXPECT_GE(share(dearAhead, 's', 9), 0.9) << dearAhead;
    EXPECT_NE(dearAhead.find('a', 9), std::string::npos) << "the other way is looked at again";

    // The load comes at render 100 and goes at render 200.
    const std::string change = choose(300,
                                      [](int render, bool ahead)
                                      {
                                          const bool loaded = render >= 100 && render < 200;
                                          return ahead ? (loaded ? 3000 : 100) * kMicro : 600 * kMicro;
                                      });
    const size_t turn = CDecodeAheadChoice::kProbeInterval + CDecodeAheadChoice::kProbeLength + 8;
    EXPECT_GE(share(change.substr(0, 100), 'a', 0), 0.9) << change;
    EXPECT_GE(share(change.substr(100 + turn, 100 - turn), 's', 0), 0.9) << change;
    EXPECT_GE(share(change.substr(200 + turn), 'a', 0), 0.9) << change;
}

namespace
{
// A decoder with no movie of its own: UploadFrame of planes the test makes.
class CPlanesDecoder : public CMovieDecoder
{
public:
    bool DoLoad() override { return true; }
    void Unload() override {}
    bool GetSize(int& width, int& height) override { return GetTextureSize(width, height); }
    bool DoCreate(const std::string& fileName) override
    {
        m_FileName = fileName;
        return true;
    }
    bool Update(float, bool) override { return true; }
    bool Render(const std::shared_ptr<IMovieFrameTarget>&) override { return false; }
    void Rewind() override {}
    bool GetTextureSize(int& width, int& height) override
    {
        width = height = 0;
        return false;
    }
    bool GetFrameCount(int& count) override
    {
        count = -1;
        return false;
    }
    float GetTime() override { return 0.0f; }
    using CMovieDecoder::UploadFrame;
};
} // namespace

// Work given beside a frame's conversion (the next frame's decode) runs once, on the calling thread, and the
// frame written meanwhile on other threads is the frame written alone, whichever thread takes which part:
// frame heights that leave empty, short and single-row-pair bands, a target with margins, raw YUVA and a
// companion's alpha, many times over, for the helper threads to come at every moment they can.
TEST(MovieUpload, WorkBesideRunsOnceOnTheCallerAndTheFrameIsTheFrameWrittenAlone)
{
    if (GetParallelThreadCount() <= 1)
        GTEST_SKIP() << "this machine: one processor: nothing runs beside";
    struct SShape
    {
        uint32_t width, height, targetWidth, targetHeight;
        int32_t format;
        bool withAlpha;
    };
    const SShape shapes[] = {
        {64, 2, 64, 2, MOVIE_FRAME_FORMAT_COLOR, false},    {48, 7, 48, 7, MOVIE_FRAME_FORMAT_COLOR, false},
        {47, 13, 48, 14, MOVIE_FRAME_FORMAT_COLOR, false},  {320, 181, 320, 181, MOVIE_FRAME_FORMAT_COLOR, true},
        {33, 17, 34, 18, MOVIE_FRAME_FORMAT_YUVA, true},    {160, 90, 160, 90, MOVIE_FRAME_FORMAT_YUVA, false},
    };
    std::mt19937 random(26);
    for (const SShape& shape : shapes)
    {
        SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height << " format " << shape.format
                                        << (shape.withAlpha ? " with alpha" : ""));
        const uint32_t chromaWidth = (shape.width + 1) / 2;
        const uint32_t chromaHeight = (shape.height + 1) / 2;
        const int32_t yStride = static_cast<int32_t>(shape.width + 32);
        const int32_t chromaStride = static_cast<int32_t>(chromaWidth + 32);
        std::vector<uint8_t> bytes(static_cast<size_t>(yStride) * shape.height * 2 +
                                   static_cast<size_t>(chromaStride) * chromaHeight * 2 + 64);
        for (uint8_t& byte : bytes)
            byte = static_cast<uint8_t>(random());
        SMovieFramePlanes colour;
        colour.y = bytes.data();
        colour.u = colour.y + static_cast<size_t>(yStride) * shape.height;
        colour.v = colour.u + static_cast<size_t>(chromaStride) * chromaHeight;
        colour.yStride = yStride;
        colour.chromaStride = chromaStride;
        colour.width = shape.width;
        colour.height = shape.height;
        SMovieFramePlanes alpha = colour;
        alpha.y = colour.v + static_cast<size_t>(chromaStride) * chromaHeight;
        const SMovieFramePlanes* companion = shape.withAlpha ? &alpha : nullptr;

        CPlanesDecoder decoder;
        CMovieFrameBuffer alone(shape.targetWidth, shape.targetHeight, shape.format);
        ASSERT_TRUE(decoder.UploadFrame(alone, colour, companion));
        for (int round = 0; round < 60; ++round)
        {
            CMovieFrameBuffer target(shape.targetWidth, shape.targetHeight, shape.format);
            const std::thread::id caller = std::this_thread::get_id();
            int runs = 0;
            bool onCaller = true;
            const std::function<void()> beside = [&]
            {
                ++runs;
                onCaller = onCaller && std::this_thread::get_id() == caller;
            };
            ASSERT_TRUE(decoder.UploadFrame(target, colour, companion, &beside));
            ASSERT_EQ(runs, 1) << "round " << round;
            ASSERT_TRUE(onCaller) << "round " << round;
            ASSERT_TRUE(target.GetBytes() == alone.GetBytes()) << "round " << round;
        }
    }
}

TEST_F(MovieDecoderTest, OggSkipsAnAudioStreamBeforeTheVideo)
{
    Install({{"clip.ogv", "audiofirst.ogv"}});
    COggDecoder decoder;
    ASSERT_TRUE(decoder.DoCreate("clip.ogv"));
    ASSERT_TRUE(decoder.DoLoad());
    int width = 0, height = 0;
    ASSERT_TRUE(decoder.GetSize(width, height));
    EXPECT_EQ(width, 32);
    auto target = std::make_shared<CMovieFrameBuffer>(32, 32);
    ASSERT_TRUE(decoder.Update(0.0f, true));
    ASSERT_TRUE(decoder.Render(target));
    EXPECT_TRUE(FrameIs(*target, EColour::Blue, 32, 32));
    ASSERT_TRUE(decoder.Update(0.35f, true));
    ASSERT_TRUE(decoder.Render(target));
    EXPECT_TRUE(FrameIs(*target, EColour::Black, 32, 32));
    EXPECT_FALSE(decoder.Update(1.0f, true));
}

TEST_F(MovieDecoderTest, WebmCompanionMustParseAndHoldVideo)
{
    const std::string colour = Fixture("red.webm");
    // The EBML header is the first element: four identifier bytes, a one-byte size, its data.
    const size_t headerSize = 5 + (static_cast<uint8_t>(colour[4]) & 0x7F);
    ASSERT_EQ(static_cast<uint8_t>(colour[4]) & 0x80, 0x80);
    Install({{"clip.webm", "red.webm"}});

    Put("clip_alpha.webm", "garbage, not EBML");
    Restart();
    CWebmDecoder broken;
    EXPECT_FALSE(broken.DoCreate("clip.webm"));

    // A valid header followed by an empty segment: no video track to play.
    Put("clip_alpha.webm", colour.substr(0, headerSize) + std::string("\x18\x53\x80\x67\x80", 5));
    Restart();
    CWebmDecoder empty;
    ASSERT_TRUE(empty.DoCreate("clip.webm"));
    EXPECT_FALSE(empty.DoLoad());

    std::filesystem::remove(Game() / "clip_alpha.webm");
    Restart();
    CWebmDecoder plain;
    ASSERT_TRUE(plain.DoCreate("clip.webm"));
    EXPECT_TRUE(plain.DoLoad());
}

namespace
{
// A texture whose rows are narrower than its width claims.
class CNarrowTarget : public CMovieFrameBuffer
{
public:
    CNarrowTarget() : CMovieFrameBuffer(32, 32) {}
    void* Lock(int32_t& pitch) override
    {
        void* pixels = CMovieFrameBuffer::Lock(pitch);
        pitch = 16 * 4;
        return pixels;
    }
};
} // namespace

TEST_F(MovieDecoderTest, TargetWithTooNarrowRowsIsSkippedWithALogLine)
{
    auto decoder = Load(Kinds()[0]);
    ASSERT_TRUE(decoder->Update(0.0f, true));
    CMovieLog log;
    auto target = std::make_shared<CNarrowTarget>();
    EXPECT_TRUE(decoder->Render(target));
    EXPECT_EQ(target->GetBytes(), std::vector<uint8_t>(target->GetBytes().size(), 0));
    EXPECT_FALSE(target->IsLocked());
    EXPECT_TRUE(
        log.Has("Renderer: Movie texture of clip.webm gives a row pitch of 64 bytes for 32 pixels; the "
                "frame is skipped"));
}

TEST_F(MovieDecoderTest, OggReportsItsAlphaCompanion)
{
    Install({{"clip.ogv", "blue.ogv"}, {"clip_alpha.ogv", "gray32.ogv"}});
    CMovieLog log;
    COggDecoder decoder;
    ASSERT_TRUE(decoder.DoCreate("clip.ogv"));
    EXPECT_TRUE(log.Has("OGV clip.ogv has alpha!"));
}

TEST_F(MovieDecoderTest, WebmDecodesFramesUpToTheClockOnly)
{
    auto decoder = Load(Kinds()[0]);
    auto* webm = static_cast<CWebmDecoder*>(decoder.get());
    EXPECT_EQ(webm->GetFrameIndexSize(), 5u);
    // Timecode 0 is not below target 0: exactly the first frame.
    ASSERT_TRUE(decoder->Update(0.0f, true));
    // The clock between two timecodes decodes up to the later one.
    ASSERT_TRUE(decoder->Update(0.15f, true));
    auto target = std::make_shared<CMovieFrameBuffer>(32, 32);
    ASSERT_TRUE(decoder->Render(target));
    EXPECT_TRUE(FrameIs(*target, EColour::Red, 32, 32));
    ASSERT_TRUE(decoder->Update(0.21f, true));
    ASSERT_TRUE(decoder->Render(target));
    EXPECT_TRUE(FrameIs(*target, EColour::Black, 32, 32));
    // An equal time decodes nothing new.
    EXPECT_TRUE(decoder->Update(0.21f, true));
    EXPECT_FLOAT_EQ(decoder->GetTime(), 0.21f);
}

TEST_F(MovieDecoderTest, ExtremeTimesNeitherHangNorOverflow)
{
    const float times[] = {std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(),
                           1e30f,
                           -1e30f,
                           -1.0f};
    for (const SMovieKind& kind : Kinds())
    {
        SCOPED_TRACE(kind.fixture);
        auto decoder = Load(kind);
        auto target = std::make_shared<CMovieFrameBuffer>(32, 32);
        for (float time : times)
        {
            decoder->Update(time, true);
            decoder->Update(time, false);
            decoder->Render(target);
            EXPECT_FALSE(std::isnan(decoder->GetTime()));
        }
        decoder->Rewind();
        EXPECT_TRUE(decoder->Update(0.0f, true));
    }
}

TEST_F(MovieDecoderTest, StepsPerUpdateAreBoundedAndCatchUpLater)
{
    for (const SMovieKind& kind : Kinds())
    {
        SCOPED_TRACE(kind.fixture);
        auto decoder = Load(kind);
        decoder->SetDecodeStepLimit(1);
        CMovieLog log;
        auto target = std::make_shared<CMovieFrameBuffer>(32, 32);
        ASSERT_TRUE(decoder->Update(0.35f, true));
        int updates = 1;
        // Each update advances by at most one step; the same clock reaches the black frames in a few.
        while (updates < 50)
        {
            ASSERT_TRUE(decoder->Render(target) || updates == 1);
            if (FrameIs(*target, EColour::Black, 32, 32))
                break;
            ASSERT_TRUE(decoder->Update(0.0f, false));
            ++updates;
        }
        EXPECT_GT(updates, 1);
        EXPECT_LT(updates, 50);
        EXPECT_EQ(log.CountContaining("in one update for clip"), 1u);
    }
}

TEST_F(MovieDecoderTest, DXVADecoderClampsItsClockToTheMovie)
{
    auto decoder = Load(Kinds()[2]);
    auto* movie = static_cast<CDXVADecoder*>(decoder.get());
    EXPECT_NEAR(movie->GetDuration(), 0.5f, 0.01f);
    EXPECT_TRUE(movie->IsLoaded());
    // A negative result time clamps to 0.
    EXPECT_TRUE(decoder->Update(-3.0f, true));
    EXPECT_EQ(decoder->GetTime(), 0.0f);
    ASSERT_TRUE(decoder->Update(0.2f, true));
    // Past the duration: the end, and the clock stays where it was.
    EXPECT_FALSE(decoder->Update(0.4f, false));
    EXPECT_FLOAT_EQ(decoder->GetTime(), 0.2f);
}

TEST_F(MovieDecoderTest, CreatingFailsForMissingFilesAndOtherFormats)
{
    Install({{"red.webm", "red.webm"}, {"blue.ogv", "blue.ogv"}, {"green.mp4", "green.mp4"}});
    CWebmDecoder webm;
    EXPECT_FALSE(webm.DoCreate("missing.webm"));
    EXPECT_FALSE(webm.DoCreate("blue.ogv"));
    EXPECT_TRUE(webm.DoCreate("red.webm"));
    CDXVADecoder mp4;
    EXPECT_FALSE(mp4.DoCreate("missing.mp4"));
    EXPECT_FALSE(mp4.DoCreate("red.webm"));
    EXPECT_TRUE(mp4.DoCreate("green.mp4"));
    COggDecoder ogg;
    EXPECT_FALSE(ogg.DoCreate(""));
    EXPECT_TRUE(ogg.DoCreate("missing.ogv"));
    EXPECT_FALSE(ogg.DoLoad());
    // A file without a Theora stream loads, but has no size and plays nothing.
    EXPECT_TRUE(ogg.DoCreate("red.webm"));
    EXPECT_TRUE(ogg.DoLoad());
    int width = 0, height = 0;
    EXPECT_FALSE(ogg.GetSize(width, height));
    EXPECT_FALSE(ogg.Update(0.0f, true));
    EXPECT_FALSE(ogg.Render(std::make_shared<CMovieFrameBuffer>(32, 32)));
}

TEST_F(MovieDecoderTest, FactoryTriesWebmThenOgvThenMp4WhateverTheNameSays)
{
    struct
    {
        std::vector<std::string> files;
        std::string asked;
        std::string chosen;
        bool clamp;
    } cases[] = {
        {{"clip.webm", "clip.ogv", "clip.mp4"}, "clip.ogv", "clip.webm", false},
        {{"clip.ogv", "clip.mp4"}, "clip.mp4", "clip.ogv", false},
        {{"clip.mp4"}, "clip.webm", "clip.mp4", true},
        {{"clip.mp4"}, "CLIP.WEBM", "CLIP.mp4", true},
        {{"clip.bink", "clip.mp4"}, "clip.ogv", "clip.mp4", true},
        {{"clip.bink"}, "clip.bink", "clip.bink", false},
        {{}, "clip.webm", "", false},
        {{"clip.webm"}, "clip.png", "", false},
    };
    const char* fixtures[] = {"red.webm", "blue.ogv", "green.mp4"};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.asked);
        for (const char* name : {"clip.webm", "clip.ogv", "clip.mp4", "clip.bink"})
            std::filesystem::remove(Game() / name);
        for (const std::string& file : c.files)
        {
            std::string fixture = "red.webm";
            for (const char* candidate : fixtures)
                if (file.substr(file.rfind('.')) ==
                    std::string(candidate).substr(std::string(candidate).rfind('.')))
                    fixture = candidate;
            Put(file, Fixture(fixture));
        }
        Restart();
        const SMovieSource found = FindMovieSource(c.asked);
        EXPECT_EQ(found.fileName, c.chosen);
        EXPECT_EQ(found.clampUV, c.clamp);
        const SMovieSource created = CreateMovieDecoder(c.asked);
        const bool playable = !c.chosen.empty() && c.chosen.find(".bink") == std::string::npos;
        EXPECT_EQ(created.decoder != nullptr, playable);
        if (playable)
        {
            ASSERT_TRUE(created.decoder->DoLoad());
            EXPECT_TRUE(created.decoder->Update(0.0f, true));
        }
    }
    // An extension anywhere in the name, in any case, makes it a movie's.
    for (const char* name : {"intro.webm", "videos/intro.ogv.txt", "INTRO.WEBM", "Clip.Mp4", "cut.BiNk", ".ogv"})
        EXPECT_TRUE(IsMovieName(name)) << name;
    for (const char* name : {"intro.png", "intro.web", "intro.og", "mp4", "", "intro.webp", "intro.oGg"})
        EXPECT_FALSE(IsMovieName(name)) << name;
}

TEST_F(MovieDecoderTest, FactoryGivesNothingWhenTheMovieIsDamaged)
{
    Put("clip.webm", "not a movie at all");
    Restart();
    const SMovieSource source = CreateMovieDecoder("clip.webm");
    EXPECT_EQ(source.fileName, "clip.webm");
    EXPECT_FALSE(source.decoder);
}
} // namespace Tovra::Test
