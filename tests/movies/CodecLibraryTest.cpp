// The decoders' libraries the engine opens at their first use: a program of the engine starts without them,
// each opens under the run-time name the build read from its file, and a function one lacks leaves it
// incomplete with one log line (its decoder then refuses its files).

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "newrenderer/Source/AnimatedElements/OggStreaming.h"
#include "newrenderer/Source/AnimatedElements/WebmDecoder.h"
#include "newrenderer/Source/ImageLoaders/ImageCodecs.h"
#include "platform/Source/Audio2/AudioFile.h"
#include "platform/Source/Audio2/VorbisDecoder.h"
#include "platform/Source/Media/CodecLibraries.h"
#include "tests/movies/MovieTestSupport.h"

namespace Tovra::Test
{
namespace
{
bool IsLoaded(ECodecLibrary library)
{
    void* handle = dlopen(CCodecLibrary::FileName(library), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
        dlclose(handle);
    return handle != nullptr;
}

// A sound file held in memory, for the decoders that test and open one.
class CFixedAudioFile final : public IAudioFile
{
public:
    explicit CFixedAudioFile(std::string bytes) : m_Bytes(std::move(bytes)) {}
    bool IsOpen() const override { return true; }
    uint64_t GetSize() const override { return m_Bytes.size(); }
    uint64_t Tell() override { return m_Position; }
    std::string GetName() const override { return "sound.ogg"; }
    uint32_t Read(void* buffer, uint32_t count) override
    {
        const size_t available = std::min<size_t>(count, m_Bytes.size() - m_Position);
        std::memcpy(buffer, m_Bytes.data() + m_Position, available);
        m_Position += available;
        return static_cast<uint32_t>(available);
    }
    bool Skip(uint64_t count) override { return Seek(static_cast<int64_t>(count), SEEK_CUR) == 0; }
    int32_t Seek(int64_t offset, int32_t origin) override
    {
        const int64_t base = origin == SEEK_SET ? 0
                             : origin == SEEK_CUR ? static_cast<int64_t>(m_Position)
                                                  : static_cast<int64_t>(m_Bytes.size());
        if (base + offset < 0 || base + offset > static_cast<int64_t>(m_Bytes.size()))
            return -1;
        m_Position = static_cast<size_t>(base + offset);
        return 0;
    }
    int32_t SeekTo(int64_t offset) override { return Seek(offset, SEEK_SET); }

private:
    std::string m_Bytes;
    size_t m_Position = 0;
};

// Taken by the static initialisation, before any test has opened a movie or a sound.
const bool g_CodecLibraryLoadedAtStart = IsLoaded(ECodecLibrary::Vpx) || IsLoaded(ECodecLibrary::Theora) ||
                                         IsLoaded(ECodecLibrary::Faad) ||
                                         IsLoaded(ECodecLibrary::VorbisFile) || IsLoaded(ECodecLibrary::Jpeg);

TEST(CodecLibraryTest, ProgramStartsWithoutTheDecodersLibraries)
{
    EXPECT_FALSE(g_CodecLibraryLoadedAtStart);
}

TEST(CodecLibraryTest, EachLibraryOpensUnderItsRunTimeNameAndBindsItsFunctions)
{
    const struct
    {
        ECodecLibrary library;
        const char* function;
    } cases[] = {
        {ECodecLibrary::Vpx, "vpx_codec_decode"},     {ECodecLibrary::Theora, "th_decode_packetin"},
        {ECodecLibrary::Faad, "NeAACDecDecode"},      {ECodecLibrary::VorbisFile, "ov_read"},
        {ECodecLibrary::Jpeg, "jpeg_read_scanlines"},
    };
    for (const auto& c : cases)
    {
        const std::string file = CCodecLibrary::FileName(c.library);
        // The versioned name a player's system has, not the development link only a build machine has.
        EXPECT_NE(file.find(".so."), std::string::npos) << file;
        CMovieLog log;
        CCodecLibrary library(c.library);
        void (*function)() = nullptr;
        library.Bind(function, c.function);
        EXPECT_NE(function, nullptr) << file;
        EXPECT_TRUE(library.IsComplete()) << file;
        EXPECT_TRUE(IsLoaded(c.library)) << file;
        EXPECT_EQ(log.CountContaining("Decoder library"), 0u) << file;
    }
}

TEST(CodecLibraryTest, MissingFunctionLeavesTheLibraryIncompleteWithOneLogLine)
{
    CMovieLog log;
    CCodecLibrary library(ECodecLibrary::Vpx);
    void (*missing)() = nullptr;
    void (*present)() = nullptr;
    void (*alsoMissing)() = nullptr;
    library.Bind(missing, "vpx_no_such_function");
    library.Bind(present, "vpx_codec_destroy");
    library.Bind(alsoMissing, "vpx_no_other_function");
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(present, nullptr);
    EXPECT_EQ(alsoMissing, nullptr);
    EXPECT_FALSE(library.IsComplete());
    EXPECT_EQ(
        log.CountContaining("Decoder library " + std::string(CCodecLibrary::FileName(ECodecLibrary::Vpx))),
        1u);
    EXPECT_EQ(log.CountContaining("vpx_no_such_function"), 1u);
}

// Runs the one test of filter in a copy of this program with variable set (whatever shard or output the test
// runner gave this program), the scratch folder searched for libraries first; expects it to pass, not skipped.
void ExpectCopyOfThisProgramPasses(const char* variable, const char* filter, const CScratchFolder& scratch)
{
    const std::filesystem::path output = scratch.Path() / "output.txt";
    const char* searched = std::getenv("LD_LIBRARY_PATH");
    const std::string command = "env -u GTEST_SHARD_INDEX -u GTEST_TOTAL_SHARDS -u GTEST_OUTPUT LD_LIBRARY_PATH='" +
                                scratch.Path().string() + (searched != nullptr ? std::string(":") + searched : "") +
                                "' " + variable + "=1 '" +
                                std::filesystem::read_symlink("/proc/self/exe").string() +
                                "' --gtest_also_run_disabled_tests --gtest_filter='" + filter + "' > '" +
                                output.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string text = ReadBytes(output);
    EXPECT_EQ(status, 0) << text;
    EXPECT_NE(text.find("[  PASSED  ] 1 test."), std::string::npos) << text;
    EXPECT_EQ(text.find("[  SKIPPED ]"), std::string::npos) << text;
}

// Set for the copy of this program that the next test starts, whose loader meets an empty file under the
// run-time name of each decoder library before the real one: none of them opens there.
constexpr const char* kUnopenableCodecsVariable = "TOVRA_TEST_UNOPENABLE_CODECS";

TEST(CodecLibraryTest, DecodersRefuseTheirFilesWhenTheirLibrariesDoNotOpen)
{
    CScratchFolder scratch("unopenable_codecs");
    for (ECodecLibrary library : {ECodecLibrary::Vpx, ECodecLibrary::Theora, ECodecLibrary::Faad,
                                  ECodecLibrary::VorbisFile, ECodecLibrary::Jpeg})
        std::ofstream(scratch.Path() / CCodecLibrary::FileName(library));
    ExpectCopyOfThisProgramPasses(kUnopenableCodecsVariable, "UnopenableCodecLibraries.DISABLED_*", scratch);
}

// Set for the copy of this program that the next test starts, which no other test has had open a library.
constexpr const char* kFreshCodecsVariable = "TOVRA_TEST_FRESH_CODECS";

TEST(CodecLibraryTest, OnlyAnOggFileOpensTheVorbisReader)
{
    CScratchFolder scratch("fresh_codecs");
    ExpectCopyOfThisProgramPasses(kFreshCodecsVariable, "FreshCodecLibraries.DISABLED_*", scratch);
}

// Its tests run only in the copy of this program that the test above starts (the copy asks for disabled
// tests), so a normal run neither runs nor skips them.
class UnopenableCodecLibraries : public CMovieTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv(kUnopenableCodecsVariable), nullptr)
            << "run by CodecLibraryTest.DecodersRefuseTheirFilesWhenTheirLibrariesDoNotOpen";
        CMovieTest::SetUp();
    }
};

// Each decoder refuses what it would have decoded, twice over, with one log line for its library and
// without calling into it; the other formats of the same container and the decoders' ends go on unharmed.
TEST_F(UnopenableCodecLibraries, DISABLED_EachDecoderRefusesWithOneLineForItsLibrary)
{
    CMovieLog log;
    Install({{"red.webm", "red.webm"}, {"blue.ogv", "blue.ogv"}});
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        SCOPED_TRACE(attempt);
        CWebmDecoder webm;
        ASSERT_TRUE(webm.DoCreate("red.webm"));
        EXPECT_FALSE(webm.DoLoad());
        EXPECT_FALSE(webm.Render(std::make_shared<CMovieFrameBuffer>(32, 32)));

        // Without its video stream the movie loads as one with none: no size and nothing to play.
        COggDecoder ogg;
        ASSERT_TRUE(ogg.DoCreate("blue.ogv"));
        EXPECT_TRUE(ogg.DoLoad());
        int width = 0, height = 0;
        EXPECT_FALSE(ogg.GetSize(width, height));
        EXPECT_FALSE(ogg.Update(0.0f, true));

        const uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00};
        SDecodedImage image;
        std::string error;
        EXPECT_FALSE(DecodeJpeg(jpeg, sizeof jpeg, PIXEL_ORDER_RGBA, image, error));
        EXPECT_EQ(error, "JPEG library unavailable");
        EXPECT_TRUE(image.pixels.empty());

        cVorbisDecoder vorbis;
        const auto sound = std::make_shared<CFixedAudioFile>(Fixture("audiofirst.ogv"));
        EXPECT_FALSE(vorbis.CanDecode(sound));
        EXPECT_FALSE(vorbis.Init(sound));
        EXPECT_EQ(vorbis.GetDataSize(), 0u);
        vorbis.Close();
    }
    for (ECodecLibrary library : {ECodecLibrary::Vpx, ECodecLibrary::Theora, ECodecLibrary::VorbisFile,
                                  ECodecLibrary::Jpeg})
    {
        const std::string file = CCodecLibrary::FileName(library);
        EXPECT_EQ(log.CountContaining("Decoder library unavailable: " + file), 1u) << file;
        EXPECT_FALSE(IsLoaded(library)) << file;
    }
    EXPECT_EQ(log.CountContaining("has no function"), 0u);
}

// Run only in the copy the test above starts, as the fixture before.
class FreshCodecLibraries : public CMovieTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv(kFreshCodecsVariable), nullptr)
            << "run by CodecLibraryTest.OnlyAnOggFileOpensTheVorbisReader";
        CMovieTest::SetUp();
    }
};

// The sounds of the other formats pass the Vorbis decoder's test when their own decoder comes after it (CAF)
// or when nothing takes them; none of them may cost the process the library. Each is left where it was, for
// the decoder that tests it next.
TEST_F(FreshCodecLibraries, DISABLED_OtherSoundsLeaveTheVorbisReaderClosed)
{
    ASSERT_FALSE(IsLoaded(ECodecLibrary::VorbisFile));
    // A movie's Ogg file with its Vorbis stream first: the reader takes its sound.
    const std::string ogg = Fixture("audiofirst.ogv");
    const std::string wave = std::string("RIFF\x24\x08\0\0WAVEfmt ", 16) + std::string(2048, '\x11');
    const std::string caf = std::string("caff\0\x01\0\0desc", 12) + std::string(2048, '\x22');
    const struct
    {
        const char* name;
        std::string bytes;
    } others[] = {
        {"wave", wave},
        {"caf", caf},
        {"empty", std::string()},
        {"capture cut short", std::string("xxOgg")},
        {"Ogg beyond the library's reach", std::string(70000, 'x') + ogg},
    };
    for (const auto& c : others)
    {
        cVorbisDecoder vorbis;
        const auto sound = std::make_shared<CFixedAudioFile>(c.bytes);
        const uint64_t position = c.bytes.empty() ? 0 : 1;
        sound->SeekTo(static_cast<int64_t>(position));
        EXPECT_FALSE(vorbis.CanDecode(sound)) << c.name;
        EXPECT_EQ(sound->Tell(), position) << c.name;
        EXPECT_FALSE(IsLoaded(ECodecLibrary::VorbisFile)) << c.name;
    }
    // What the library itself skips in front of the first page is skipped still, a pattern split across the
    // probe's reads included.
    for (const size_t junk : {size_t{0}, size_t{4097}, size_t{4098}, size_t{60000}})
    {
        cVorbisDecoder vorbis;
        const auto sound = std::make_shared<CFixedAudioFile>(std::string(junk, 'x') + ogg);
        EXPECT_TRUE(vorbis.CanDecode(sound)) << junk;
        EXPECT_EQ(sound->Tell(), 0u) << junk;
        EXPECT_TRUE(vorbis.Init(sound)) << junk;
        EXPECT_GT(vorbis.GetDataSize(), 0u) << junk;
    }
    EXPECT_TRUE(IsLoaded(ECodecLibrary::VorbisFile));
}
} // namespace
} // namespace Tovra::Test
