/*
 * Feeds damaged copies of short clips to the WebM, Ogg and MP4 decoders and checks that they fail
 * cleanly or still play. The broad tests cut or overwrite a clip's bytes, write the result with
 * Put, call Restart and hand a new decoder to PlayThrough, so no decoder state passes from one
 * variant to the next. The narrower tests patch one known field, or call the WebM reader directly,
 * and check the exact outcome. The clips stay intact because the damage is done to copies in
 * memory.
 */
#include "MovieTestSupport.h"

#include <cstring>
#include <functional>
#include <random>

#include <ogg/ogg.h>

#include "newrenderer/Source/AnimatedElements/DXVADecoder.h"
#include "newrenderer/Source/AnimatedElements/OggStreaming.h"
#include "newrenderer/Source/AnimatedElements/WebmDecoder.h"

namespace Tovra::Test
{
namespace
{
struct SKind
{
    const char* fixture;
    // The damaged copy is stored and opened under this name, apart from the fixture it is made
    // from.
    const char* name;
    std::function<std::shared_ptr<CMovieDecoder>()> make;
};

const SKind kKinds[] = {
    {"red.webm", "clip.webm", [] { return std::make_shared<CWebmDecoder>(); }},
    {"blue.ogv", "clip.ogv", [] { return std::make_shared<COggDecoder>(); }},
    {"green.mp4", "clip.mp4", [] { return std::make_shared<CDXVADecoder>(); }},
};

class DamagedMovieTest : public CMovieTest
{
protected:
    // Plays whatever a damaged file gives through every operation; only a clean failure or playback is
    // acceptable, which the sanitizers check.
    static void PlayThrough(CMovieDecoder& decoder, const std::string& name, bool& created, bool& loaded)
    {
        created = decoder.DoCreate(name);
        // DoLoad is tried only after DoCreate succeeds, so loaded implies created.
        loaded = created && decoder.DoLoad();
        if (!loaded)
            return;
        auto colour = std::make_shared<CMovieFrameBuffer>(32, 32);
        auto yuva = std::make_shared<CMovieFrameBuffer>(32, 32, MOVIE_FRAME_FORMAT_YUVA);
        // The step from 0.45 back to 0.1 makes the decoder cope with time running backwards, and
        // 0.6 then jumps ahead again.
        for (float time : {0.0f, 0.1f, 0.25f, 0.35f, 0.45f, 0.1f, 0.6f})
        {
            decoder.Update(time, true);
            decoder.Render(colour);
            decoder.Render(yuva);
        }
        decoder.Rewind();
        decoder.Update(0.0f, false);
        decoder.Render(colour);
        decoder.Unload();
    }
};
} // namespace

TEST_F(DamagedMovieTest, TruncatedMoviesFailCleanly)
{
    for (const SKind& kind : kKinds)
    {
        SCOPED_TRACE(kind.fixture);
        const std::string bytes = Fixture(kind.fixture);
        // Keeps the fixed lengths below, up to 200, real cuts: substr would return a shorter clip
        // whole.
        ASSERT_GT(bytes.size(), 200u);
        std::vector<size_t> lengths = {0, 1, 4, 16, 40, 64, 100, 200};
        // Adds cuts at 1/16 to 15/16 of the clip; one of 3200 bytes would be cut at 200, 400 and
        // so on up to 3000.
        for (size_t fraction = 1; fraction < 16; ++fraction)
            lengths.push_back(bytes.size() * fraction / 16);
        lengths.push_back(bytes.size() - 1);
        for (size_t length : lengths)
        {
            SCOPED_TRACE(length);
            Put(kind.name, bytes.substr(0, length));
            Restart();
            auto decoder = kind.make();
            bool created = false, loaded = false;
            PlayThrough(*decoder, kind.name, created, loaded);
            // A file cut inside its headers never loads.
            if (length < 40)
            {
                EXPECT_FALSE(loaded && decoder->Update(0.0f, true));
            }
        }
    }
}

TEST_F(DamagedMovieTest, CorruptedMoviesFailCleanly)
{
    // The fixed seed repeats the same damage on each run, so a failing round can be reproduced.
    // One generator serves all kinds in turn, so adding a kind or changing the number of rounds
    // alters the damage that follows.
    std::mt19937 random(1234);
    for (const SKind& kind : kKinds)
    {
        SCOPED_TRACE(kind.fixture);
        const std::string bytes = Fixture(kind.fixture);
        for (int round = 0; round < 60; ++round)
        {
            SCOPED_TRACE(round);
            std::string damaged = bytes;
            // Early rounds hit the headers, where sizes and counts live; later ones anywhere.
            const size_t span = round < 30 ? std::min<size_t>(damaged.size(), 160) : damaged.size();
            // Gives 1 to 8 overwrites: round 7 makes 8 and round 8 starts again at 1. Positions
            // may repeat.
            const int flips = 1 + round % 8;
            for (int i = 0; i < flips; ++i)
            {
                const size_t at = random() % span;
                // Rounds divisible by 3 write 0xFF, which pushes size and count bytes to their
                // maximum; the others write a random byte, which can equal the old one.
                damaged[at] = static_cast<char>(round % 3 == 0 ? 0xFF : random() & 0xFF);
            }
            Put(kind.name, damaged);
            Restart();
            auto decoder = kind.make();
            bool created = false, loaded = false;
            PlayThrough(*decoder, kind.name, created, loaded);
        }
    }
}

TEST_F(DamagedMovieTest, WebmReaderRefusesReadsOutsideTheFile)
{
    Install({{"clip.webm", "red.webm"}});
    CWebmDecoder::MkvReader reader;
    unsigned char buffer[16] = {};
    long long total = 0, available = 0;
    // Until a file is open, both Read and Length report -1.
    EXPECT_EQ(reader.Read(0, 4, buffer), -1);
    EXPECT_EQ(reader.Length(&total, &available), -1);
    ASSERT_TRUE(reader.Open("clip.webm"));
    // Either output pointer may be null, so a caller can ask for one value alone.
    ASSERT_EQ(reader.Length(&total, nullptr), 0);
    ASSERT_EQ(reader.Length(nullptr, &available), 0);
    EXPECT_EQ(total, static_cast<long long>(Fixture("red.webm").size()));
    EXPECT_EQ(available, total);
    // Success is 0, not the number of bytes read.
    EXPECT_EQ(reader.Read(0, 4, buffer), 0);
    EXPECT_EQ(buffer[0], 0x1A);
    EXPECT_EQ(buffer[3], 0xA3);
    EXPECT_EQ(reader.Read(0, 0, buffer), 0);
    EXPECT_EQ(reader.Read(-1, 4, buffer), -1);
    EXPECT_EQ(reader.Read(0, -4, buffer), -1);
    EXPECT_EQ(reader.Read(total, 1, buffer), -1);
    // Starts inside the file but ends two bytes past it, and is refused whole; the next read ends
    // exactly on the last byte and succeeds.
    EXPECT_EQ(reader.Read(total - 2, 4, buffer), -1);
    EXPECT_EQ(reader.Read(total - 4, 4, buffer), 0);
    reader.Close();
    EXPECT_EQ(reader.Read(0, 4, buffer), -1);
    EXPECT_EQ(reader.GetName(), "clip.webm");
}

// A key frame states its own size and libvpx sizes its buffers by it: one that claims more than its track is
// refused before it reaches libvpx (a damaged clip of 32x32 claiming 16000x16000 took hundreds of megabytes
// and a second a frame), while one of the track's size, or a smaller one, as a clip that changes size has, is
// decoded as before.
TEST_F(DamagedMovieTest, WebmKeyFrameLargerThanItsTrackIsRefused)
{
    struct SCase
    {
        uint32_t width;
        uint32_t height;
        bool refused;
    };
    // 33x32 and 32x33 exceed the track by one pixel in one direction, so a check of only width,
    // only height or a looser limit would fail here.
    const SCase cases[] = {{16000, 16000, true}, {33, 32, true}, {32, 33, true}, {32, 32, false}, {16, 16, false}};
    const std::string bytes = Fixture("red.webm");
    const std::string startCode("\x9d\x01\x2a", 3);
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.width) + "x" + std::to_string(test.height));
        std::string damaged = bytes;
        size_t keyFrames = 0;
        for (size_t at = damaged.find(startCode); at != std::string::npos; at = damaged.find(startCode, at + 3))
        {
            // Bounds the four writes below, the last of which is at + 6.
            ASSERT_LT(at + 6, damaged.size());
            // Width and height follow the VP8 start code as little-endian 16-bit fields whose top
            // two bits hold scaling. 16000 is 0x3E80, stored as 80 3E, and being below 16384 it
            // leaves those bits zero.
            damaged[at + 3] = static_cast<char>(test.width & 0xFF);
            damaged[at + 4] = static_cast<char>(test.width >> 8);
            damaged[at + 5] = static_cast<char>(test.height & 0xFF);
            damaged[at + 6] = static_cast<char>(test.height >> 8);
            ++keyFrames;
        }
        // With no start code found the clip would be unchanged and the cases would prove nothing.
        ASSERT_GT(keyFrames, 0u);
        Put("clip.webm", damaged);
        Restart();
        CMovieLog log;
        CWebmDecoder decoder;
        ASSERT_TRUE(decoder.DoCreate("clip.webm"));
        ASSERT_TRUE(decoder.DoLoad());
        decoder.Update(0.0f, true);
        const bool shown = decoder.Render(std::make_shared<CMovieFrameBuffer>(32, 32));
        // The 32x32 in the message is the track's size, so the text is the same for all refused
        // cases.
        const size_t refusals = log.CountContaining("has a key frame larger than its video size of 32x32");
        if (test.refused)
        {
            EXPECT_GT(refusals, 0u);
            EXPECT_FALSE(shown);
        }
        else
        {
            EXPECT_EQ(refusals, 0u);
        }
        // Only the unchanged size must give a picture; for 16x16 the frame data was encoded for
        // another size, so just the absence of a refusal is checked.
        if (test.width == 32 && test.height == 32)
            EXPECT_TRUE(shown);
        decoder.Unload();
    }
}

TEST_F(DamagedMovieTest, TheoraStreamWithoutFrameRateDoesNotPlay)
{
    // Rewrites the identification header's frame-rate numerator to 0 and seals the page again.
    std::string bytes = Fixture("blue.ogv");
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    ogg_page page;
    ASSERT_EQ(ogg_sync_pageout(&sync, &page), 1);
    // The fields before the numerator take 1 + 6 + 3 + 4 + 6 + 2 = 22 bytes, so the four bytes
    // cleared are 22 to 25, within the 42 required here.
    ASSERT_GE(page.body_len, 42);
    ASSERT_EQ(std::memcmp(page.body + 1, "theora", 6), 0);
    // Packet layout: type, "theora", version (3), macroblock counts (2 + 2), picture size (3 + 3), offsets
    // (2), then the numerator.
    std::memset(page.body + 22, 0, 4);
    // libogg skips a page whose checksum does not match, so without this the decoder would not see
    // the changed header at all.
    ogg_page_checksum_set(&page);
    // The page points into the sync buffer, which holds the clip from its first byte, so this
    // distance is also the page's offset in bytes.
    const size_t headerOffset = static_cast<size_t>(reinterpret_cast<char*>(page.header) - buffer);
    std::memcpy(bytes.data() + headerOffset, page.header, static_cast<size_t>(page.header_len));
    std::memcpy(bytes.data() + headerOffset + page.header_len, page.body, static_cast<size_t>(page.body_len));
    // Frees the buffer that page points into, so it must come after both copies.
    ogg_sync_clear(&sync);

    Put("clip.ogv", bytes);
    Restart();
    COggDecoder decoder;
    ASSERT_TRUE(decoder.DoCreate("clip.ogv"));
    // Loading still succeeds; the missing rate shows afterwards as no size, no update and a clock
    // that stays at 0 even when asked for 10 seconds.
    ASSERT_TRUE(decoder.DoLoad());
    int width = 0, height = 0;
    EXPECT_FALSE(decoder.GetSize(width, height));
    EXPECT_FALSE(decoder.Update(0.0f, true));
    EXPECT_FALSE(decoder.Update(10.0f, false));
    EXPECT_EQ(decoder.GetTime(), 0.0f);
}
} // namespace Tovra::Test
