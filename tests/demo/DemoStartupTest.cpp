// Start-up of the demo maps none of FFmpeg's libraries: the system movie decoder's module is loaded only
// when a system movie is opened, and the demo opens none. The class registry builds a class's members when
// something first asks for them, and what a class gets does not depend on when that is.

#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
// The classes "rtti.checkdefaults" found built, from its summary line; -1 when it did not run.
int CheckedClasses(const SDriverRun& run, int& differing)
{
    std::smatch match;
    static const std::regex summary("Defaults of ([0-9]+) classes checked, ([0-9]+) differ");
    if (!std::regex_search(run.m_Output, match, summary))
        return -1;
    differing = std::stoi(match[2]);
    return std::stoi(match[1]);
}
} // namespace

TEST(DemoStartup, OneFrameRunLoadsNeitherFfmpegNorTheMovieModule)
{
    // The dynamic loader names every library it maps.
    const SDriverRun run = RunDemoDriver("--frames 1", "LD_DEBUG=files");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("file="), std::string::npos) << "the loader reported nothing";
    for (const char* library : {"libavformat", "libavcodec", "libswscale", "libavutil", "libtovra-system-movie"})
        EXPECT_EQ(run.m_Output.find(library), std::string::npos) << library << " was loaded";
}

// Built at start, as the registry once built every class, each class's defaults are checked again once a new
// game runs: an instance made then must give every default the one made at start gave, or a class first
// asked for late in a run would save other fields than one asked for at start.
TEST(DemoStartup, DefaultsTakenAtStartHoldForEveryClassLateInARun)
{
    const int checkFrame = 60 + kNewGameFrames;
    std::ofstream("check-defaults.console") << std::string(checkFrame, '\n') << "rtti.checkdefaults\n";
    const std::string arguments = "--frames " + std::to_string(checkFrame + 5) +
                                  " --console check-defaults.console" + StartNewGameArguments();

    const SDriverRun all = RunDemoDriver(arguments, "TOVRA_BUILD_ALL_CLASSES=1");
    ASSERT_EQ(all.m_ExitCode, 0) << all.m_Output;
    int differing = -1;
    const int everyClass = CheckedClasses(all, differing);
    EXPECT_GT(everyClass, 400) << all.m_Output;
    EXPECT_EQ(differing, 0) << all.m_Output;
    EXPECT_EQ(all.m_Output.find("Default value mismatch"), std::string::npos) << all.m_Output;

    // Left to first need, the same run builds only part of them. What the demo's start-up and the maps it
    // loads use came to about half (324 of 643 classes once the library's bookcase became a puzzle, with
    // three classes of its own), and grows as the demo gives every kind a place (474 of 790 once the attic's
    // map and the cellar's strongbox came); a registry that built every class builds them all.
    const SDriverRun lazy = RunDemoDriver(arguments);
    ASSERT_EQ(lazy.m_ExitCode, 0) << lazy.m_Output;
    const int built = CheckedClasses(lazy, differing);
    EXPECT_GT(built, 0) << lazy.m_Output;
    EXPECT_LT(built, everyClass * 2 / 3) << lazy.m_Output;
    EXPECT_EQ(differing, 0) << lazy.m_Output;
}
} // namespace Tovra::Test
