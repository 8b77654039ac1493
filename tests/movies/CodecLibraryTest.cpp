// The decoders' libraries the engine opens at their first use: a program of the engine starts without them,
// each opens under the run-time name the build read from its file, and a function one lacks leaves it
// incomplete with one log line (its decoder then refuses its files).

#include <dlfcn.h>

#include <string>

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
} // namespace
} // namespace Tovra::Test
