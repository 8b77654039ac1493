// Start-up of the demo maps none of FFmpeg's libraries: the system movie decoder's module is loaded only
// when a system movie is opened, and the demo opens none.

#include <gtest/gtest.h>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
TEST(DemoStartup, OneFrameRunLoadsNeitherFfmpegNorTheMovieModule)
{
    // The dynamic loader names every library it maps.
    const SDriverRun run = RunDemoDriver("--frames 1", "LD_DEBUG=files");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("file="), std::string::npos) << "the loader reported nothing";
    for (const char* library : {"libavformat", "libavcodec", "libswscale", "libavutil", "libtovra-system-movie"})
        EXPECT_EQ(run.m_Output.find(library), std::string::npos) << library << " was loaded";
}
} // namespace Tovra::Test
