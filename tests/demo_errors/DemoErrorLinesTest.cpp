// A normal run of the demo logs no error line: the splash, the menu, the hall, the player's walk by the
// gallery and through the hall's door into the library with its movie, five seconds there, the saves and the
// close, on each renderer, the hardware one under Xvfb.
#include <gtest/gtest.h>

#include "tests/support/CapturedLog.h"
#include "tests/support/DemoDriver.h"
#include "platform/Source/Platform/Sanitizers.h"

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace
{
using Tovra::Test::SDriverRun;

// The error-level lines of a log, except the timings the engine logs at that level by design.
std::vector<std::string> UnexpectedErrorLines(const std::string& output)
{
    static const char* const kTimings[] = {"Load time = ", "Save time = ", "Backup save time = "};
    std::vector<std::string> errors;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
    {
        // The logger's "[time]:E:level:" prefix, and the sanitizer's own reports.
        const bool error = line.find("]:E:") != std::string::npos || line.find("ERROR: ") == 0 ||
                           line.find("runtime error:") != std::string::npos;
        if (!error)
            continue;
        bool timing = false;
        for (const char* text : kTimings)
            timing = timing || line.find(text) != std::string::npos;
        if (!timing)
            errors.push_back(line);
    }
    return errors;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The walk takes what the playthrough takes to the library; the run stays there five seconds more.
int RunFrames()
{
    return Tovra::Test::FramesOf(Tovra::Test::PlaythroughToInOneRun("Library")).m_LastFrame + 300;
}

void ExpectCleanRun(const SDriverRun& run)
{
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    // The run went through everything it is meant to show.
    const std::string ended = "Run ended after frame " + std::to_string(RunFrames());
    for (const std::string& milestone :
         {std::string("Entering map demo.Standard.LocationA"), std::string("Entering map demo.Standard.LocationB"),
          std::string("Animation demo_movie.webm started looped"), std::string("Save time = "), ended,
          std::string("Finalizing atlases...")})
        EXPECT_NE(run.m_Output.find(milestone), std::string::npos) << milestone << "\n" << run.m_Output;
    const std::vector<std::string> errors = UnexpectedErrorLines(run.m_Output);
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines:\n" << Joined(errors);
}
// The player walks into the library as the demo's playthrough does and stays there.
std::string WalkIntoTheLibrary(const std::string& name)
{
    return Tovra::Test::InputScriptArguments(name + ".input", Tovra::Test::PlaythroughToInOneRun("Library"));
}
} // namespace

TEST(DemoErrorLines, NullRendererWalkIntoTheLibraryLogsNoErrorLine)
{
    ExpectCleanRun(
        Tovra::Test::RunDemoDriver("--frames " + std::to_string(RunFrames()) + WalkIntoTheLibrary("errors-null"),
                                   std::string(), "errors-null"));
}

TEST(DemoErrorLines, HardwareRendererWalkIntoTheLibraryLogsNoErrorLine)
{
    const std::string display = Tovra::Test::XDisplayPrefix();
    if (display.empty())
        GTEST_SKIP() << "no X display and no Xvfb";
    // Every frame makes its renderer calls, and the last is photographed: the others leave the software
    // rasteriser nothing to fill, which was most of this run's time.
    const std::string shot = std::filesystem::absolute("errors-hardware-last.png").string();
    const SDriverRun run = Tovra::Test::RunDemoDriver("--renderer hardware --draw screenshots --frames " +
                                                          std::to_string(RunFrames()) +
                                                          WalkIntoTheLibrary("errors-hardware") + " --screenshot " +
                                                          shot,
                                                      display + " env LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11",
                                                      "errors-hardware");
    if (run.m_Output.find("the hardware renderer needs a display") != std::string::npos)
        GTEST_SKIP() << run.m_Output;
    ExpectCleanRun(run);
    EXPECT_GT(Tovra::Test::PngFileSize(shot).first, 0u) << "the last frame was drawn and saved";
}

#if TOVRA_ADDRESS_SANITIZER
namespace
{
// A leak of ours, made on purpose by the test below in a child run of this program.
__attribute__((noinline)) void LeakSeventySevenBytes()
{
    char* leaked = new char[77];
    std::memset(leaked, 1, 77);
    asm volatile("" : : "r"(leaked) : "memory");
}
} // namespace

TEST(LeakSuppressions, DISABLED_LeaksOnPurpose)
{
    LeakSeventySevenBytes();
}

// The suppressions name outside libraries only: under them a leak in our own code still fails the run.
TEST(LeakSuppressions, ALeakOfOursStillFailsUnderTheSuppressions)
{
    const Tovra::Test::SCommandOutput run = Tovra::Test::RunCommand(
        "env ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=" +
        Tovra::Test::LeakSuppressionsFile().string() +
        " /proc/" + std::to_string(getpid()) +
        "/exe --gtest_also_run_disabled_tests --gtest_filter=LeakSuppressions.DISABLED_LeaksOnPurpose 2>&1");
    std::string text;
    for (const std::string& line : run.m_Lines)
        text += line + "\n";
    EXPECT_NE(run.m_ExitCode, 0) << text;
    EXPECT_NE(text.find("Direct leak of 77 byte(s)"), std::string::npos) << text;
    EXPECT_NE(text.find("LeakSeventySevenBytes"), std::string::npos) << text;
}
#endif
