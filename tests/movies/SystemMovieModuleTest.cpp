// The system movie decoder's module: found and loaded when the first ".mp4" movie opens, and when it cannot
// be loaded the decoder is reported unavailable and its movies fail to open, as damaged ones do.

#include <dlfcn.h>

#include <cstring>

#include <png.h>

#include "newrenderer/Source/AnimatedElements/DXVADecoder.h"
#include "newrenderer/Source/AnimatedElements/MovieDecoderFactory.h"
#include "platform/Source/Media/SystemMovieModule.h"
#include "tests/movies/MovieTestSupport.h"

namespace Tovra::Test
{
namespace
{
class SystemMovieModuleTest : public CMovieTest
{
protected:
    void TearDown() override
    {
        // Back to the usual search, so that other tests find the real module.
        CSystemMovieModule::SetModuleFile("");
        CMovieTest::TearDown();
    }
};

// The file of a shared library this process has loaded, which has no module entry.
std::string LibraryWithoutEntry()
{
    Dl_info info = {};
    if (dladdr(reinterpret_cast<void*>(&png_access_version_number), &info) == 0 || !info.dli_fname)
        return {};
    return info.dli_fname;
}

TEST_F(SystemMovieModuleTest, UnloadableModuleMakesTheDecoderUnavailableWithOneLogLine)
{
    Install({{"green.mp4", "green.mp4"}});
    const std::string notALibrary = (Game() / "green.mp4").string();
    const struct
    {
        const char* name;
        std::string file;
        std::string reason;
    } cases[] = {
        {"missing", (m_Scratch.Path() / "libtovra-system-movie.so").string(), "not found"},
        {"not a shared library", notALibrary, "green.mp4"},
        {"no entry", LibraryWithoutEntry(),
         "is not a system movie module of version " + std::to_string(kSystemMovieApiVersion)},
    };
    for (const auto& c : cases)
    {
        ASSERT_FALSE(c.file.empty()) << c.name;
        CSystemMovieModule::SetModuleFile(c.file);
        CMovieLog log;
        CDXVADecoder decoder;
        EXPECT_FALSE(decoder.DoCreate("green.mp4")) << c.name;
        EXPECT_FALSE(decoder.DoLoad()) << c.name;
        // The factory gives no decoder for the movie, as for a damaged file.
        EXPECT_EQ(CreateMovieDecoder("green.mp4").decoder, nullptr) << c.name;
        EXPECT_EQ(log.CountContaining("System movie decoder unavailable: libtovra-system-movie.so ("), 1u)
            << c.name;
        EXPECT_EQ(log.CountContaining(c.reason), 1u) << c.name;
        EXPECT_FALSE(CSystemMovieModule::IsLoaded()) << c.name;
    }

    // The usual search finds the build's module again, and the movie plays.
    CSystemMovieModule::SetModuleFile("");
    CMovieLog log;
    CDXVADecoder decoder;
    EXPECT_TRUE(decoder.DoCreate("green.mp4"));
    ASSERT_TRUE(decoder.DoLoad());
    EXPECT_TRUE(CSystemMovieModule::IsLoaded());
    int width = 0;
    int height = 0;
    EXPECT_TRUE(decoder.GetSize(width, height));
    EXPECT_GT(width, 0);
    EXPECT_EQ(log.CountContaining("System movie decoder unavailable"), 0u);
}

TEST_F(SystemMovieModuleTest, ModuleIsLoadedOnlyByTheFirstSystemMovie)
{
    Install({{"red.webm", "red.webm"}, {"green.mp4", "green.mp4"}});
    // A fresh search: nothing is loaded until a ".mp4" movie is opened; other movies do not need it.
    CSystemMovieModule::SetModuleFile("");
    EXPECT_FALSE(CSystemMovieModule::IsLoaded());
    EXPECT_NE(CreateMovieDecoder("red.webm").decoder, nullptr);
    EXPECT_FALSE(CSystemMovieModule::IsLoaded());
    EXPECT_NE(CreateMovieDecoder("green.mp4").decoder, nullptr);
    EXPECT_TRUE(CSystemMovieModule::IsLoaded());
}

// The module's input over bytes in memory, with the seek conventions of the decoder's own stream.
struct SMemoryMovie
{
    std::string bytes;
    int64_t position = 0;

    static int Read(void* opaque, uint8_t* buffer, int size)
    {
        auto& self = *static_cast<SMemoryMovie*>(opaque);
        const int64_t count = std::min<int64_t>(size, static_cast<int64_t>(self.bytes.size()) - self.position);
        if (count <= 0)
            return 0;
        std::memcpy(buffer, self.bytes.data() + self.position, static_cast<size_t>(count));
        self.position += count;
        return static_cast<int>(count);
    }

    static int64_t Seek(void* opaque, int64_t offset, int whence)
    {
        auto& self = *static_cast<SMemoryMovie*>(opaque);
        const auto size = static_cast<int64_t>(self.bytes.size());
        if (whence == 0x10000)
            return size;
        const int64_t position = (whence & 0xFFFF) == SEEK_SET   ? offset
                                 : (whence & 0xFFFF) == SEEK_CUR ? self.position + offset
                                 : (whence & 0xFFFF) == SEEK_END ? size + offset
                                                                 : -1;
        if (position < 0 || position > size)
            return -EINVAL;
        self.position = position;
        return position;
    }
};

TEST_F(SystemMovieModuleTest, AMovieThatCannotSeekBackStartsOverWithTheDecoderItHas)
{
    const STovraSystemMovieApi* api = CSystemMovieModule::Get();
    ASSERT_NE(api, nullptr);
    // green.mp4 plays normally and seeks; its twin names only its last frame a key frame, so the container
    // refuses to seek back to the first, and rewinding reads the header again instead.
    for (const char* fixture : {"green.mp4", "green-latekey.mp4"})
    {
        SCOPED_TRACE(fixture);
        SMemoryMovie bytes{Fixture(fixture)};
        ASSERT_FALSE(bytes.bytes.empty());
        const STovraMovieInput input = {&bytes, &SMemoryMovie::Read, &SMemoryMovie::Seek};
        STovraMovieInfo info = {};
        void* movie = api->open(&input, "clip.mp4", &info);
        ASSERT_NE(movie, nullptr);

        auto playToTheEnd = [&]
        {
            int frames = 0;
            uint32_t steps = 0;
            double time = -1.0;
            double first = -1.0;
            while (api->decode_next(movie, &steps, 1000, &time) != 0)
            {
                if (frames++ == 0)
                    first = time;
                api->take_decoded(movie);
            }
            return std::make_pair(frames, first);
        };
        EXPECT_EQ(playToTheEnd(), std::make_pair(5, 0.0));
        EXPECT_EQ(api->input_ended(movie), 1);

        // The same decoder plays the movie again from its first frame, twice over.
        for (int pass = 0; pass < 2; ++pass)
        {
            ASSERT_EQ(api->rewind(movie), 1) << "pass " << pass;
            EXPECT_EQ(api->input_ended(movie), 0);
            EXPECT_EQ(playToTheEnd(), std::make_pair(5, 0.0)) << "pass " << pass;
        }
        api->close(movie);
    }
}

TEST_F(SystemMovieModuleTest, AMovieThatCannotSeekBackShowsItsFirstFrameAgainAfterEnding)
{
    Install({{"clip.mp4", "green-latekey.mp4"}});
    CDXVADecoder decoder;
    ASSERT_TRUE(decoder.DoCreate("clip.mp4"));
    ASSERT_TRUE(decoder.DoLoad());
    auto target = std::make_shared<CMovieFrameBuffer>(32, 32);
    ASSERT_TRUE(decoder.Update(0.35f, true));
    ASSERT_TRUE(decoder.Render(target));
    EXPECT_TRUE(FrameIs(*target, EColour::Black, 32, 32));
    // Back in time: the movie starts over and shows its colour again.
    ASSERT_TRUE(decoder.Update(0.05f, true));
    ASSERT_TRUE(decoder.Render(target));
    EXPECT_TRUE(FrameIs(*target, EColour::Green, 32, 32));
    decoder.Rewind();
    ASSERT_TRUE(decoder.Update(0.0f, true));
    ASSERT_TRUE(decoder.Render(target));
    EXPECT_TRUE(FrameIs(*target, EColour::Green, 32, 32));
}

// Every frame of a movie as the module gives it: its time and a sum over its luma plane.
std::vector<std::pair<double, uint64_t>> PlayedFrames(const STovraSystemMovieApi& api, void* movie)
{
    std::vector<std::pair<double, uint64_t>> frames;
    uint32_t steps = 0;
    double time = -1.0;
    while (api.decode_next(movie, &steps, 1000, &time) != 0)
    {
        api.take_decoded(movie);
        STovraMoviePlanes planes = {};
        uint64_t sum = 0;
        if (api.current_planes(movie, &planes) != 0)
        {
            for (int y = 0; y < planes.height; ++y)
                for (int x = 0; x < planes.width; ++x)
                    sum = sum * 31 + planes.y[static_cast<size_t>(y) * planes.yStride + x];
        }
        frames.emplace_back(time, sum);
    }
    return frames;
}

// Where the encoder's note of green.mp4 begins: the message unit's type byte (6), then the payload type (5),
// its size and 16 bytes of identifier before the text.
size_t EncoderNoteUnit(const std::string& bytes)
{
    const size_t text = bytes.find("x264 - core ");
    if (text == std::string::npos || text < 19)
        return std::string::npos;
    // The size's last byte, then its 255s.
    size_t at = text - 18;
    while (at > 1 && static_cast<uint8_t>(bytes[at]) == 0xFF)
        --at;
    return bytes[at] == 5 && bytes[at - 1] == 6 ? at - 1 : std::string::npos;
}

// Opening an H.264 decoder costs more than playing a short movie, so a closed movie's decoder serves the next
// movie of the same track, flushed and set back to how it was opened: that movie plays exactly as with a
// fresh decoder. A decoder whose packets changed its set-up (parameter sets, messages other than the
// encoder's note, an old encoder's note that turns on work-arounds) is not handed on.
TEST_F(SystemMovieModuleTest, AClosedMoviesDecoderServesTheNextMovieOfItsTrackOnlyWhenItIsAsOpened)
{
    const STovraSystemMovieApi* api = CSystemMovieModule::Get();
    ASSERT_NE(api, nullptr);
    const std::string green = Fixture("green.mp4");
    const size_t note = EncoderNoteUnit(green);
    ASSERT_NE(note, std::string::npos);
    auto patched = [&green](size_t at, const std::string& with)
    {
        std::string bytes = green;
        bytes.replace(at, with.size(), with);
        return bytes;
    };
    const size_t build = green.find("x264 - core ") + 12;
    const struct
    {
        const char* name;
        std::string bytes;
        bool kept;
    } cases[] = {
        {"the same movie", green, true},
        {"its twin with another key frame index", Fixture("green-latekey.mp4"), true},
        {"the note of a newer encoder", patched(build, "999"), true},
        {"a sequence parameter set in its packets", patched(note, "\x07"), false},
        {"a picture parameter set in its packets", patched(note, "\x08"), false},
        {"another kind of message", patched(note + 1, "\x06"), false},
        {"the note of an old encoder", patched(build, "150"), false},
    };

    STovraMovieInfo info = {};
    // Plays the bytes to the end and closes them; whether a new decoder was opened for them, and the frames.
    auto play = [api, &info](const std::string& movieBytes)
    {
        SMemoryMovie bytes{movieBytes};
        const STovraMovieInput input = {&bytes, &SMemoryMovie::Read, &SMemoryMovie::Seek};
        const uint64_t opened = api->decoders_opened();
        void* movie = api->open(&input, "clip.mp4", &info);
        EXPECT_NE(movie, nullptr);
        if (movie == nullptr)
            return std::make_pair(false, std::vector<std::pair<double, uint64_t>>());
        auto frames = PlayedFrames(*api, movie);
        api->close(movie);
        return std::make_pair(api->decoders_opened() != opened, frames);
    };
    api->release_kept_decoders();
    const auto [freshOpened, expected] = play(green);
    EXPECT_TRUE(freshOpened);
    ASSERT_EQ(expected.size(), 5u);

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        api->release_kept_decoders();
        EXPECT_TRUE(play(c.bytes).first);
        // The next movie of the track gets this one's decoder only if it is as it was opened, and plays as
        // with a fresh one either way.
        const auto [nextOpened, frames] = play(green);
        EXPECT_EQ(nextOpened, !c.kept);
        EXPECT_EQ(frames, expected);
    }

    // A movie of another track in between does not cost the decoder of the first.
    std::string otherTrack = green;
    const size_t record = otherTrack.find("avcC");
    ASSERT_NE(record, std::string::npos);
    otherTrack[record + 7] = static_cast<char>(otherTrack[record + 7] + 1); // the record's level
    api->release_kept_decoders();
    EXPECT_TRUE(play(green).first);
    const auto [otherOpened, otherFrames] = play(otherTrack);
    EXPECT_TRUE(otherOpened);
    EXPECT_EQ(otherFrames, expected);
    EXPECT_FALSE(play(green).first);
    EXPECT_FALSE(play(otherTrack).first);
    api->release_kept_decoders();
}
} // namespace
} // namespace Tovra::Test
