// The system movie decoder's module: found and loaded when the first ".mp4" movie opens, and when it cannot
// be loaded the decoder is reported unavailable and its movies fail to open, as damaged ones do.

#include <dlfcn.h>

#include <png.h>

#include "newrenderer/Source/AnimatedElements/DXVADecoder.h"
#include "newrenderer/Source/AnimatedElements/MovieDecoderFactory.h"
#include "newrenderer/Source/AnimatedElements/SystemMovieModule.h"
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
} // namespace
} // namespace Tovra::Test
