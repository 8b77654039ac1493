// The workshop's fountain plays: two hardware runs under Xvfb, each photographed at frames 40 and 41. The
// spray over the fountain's bowl is not the same from one frame to the next, and the second run's pictures
// are the first run's byte for byte: the effect draws from the engine's seeded generator and the fixed clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/demo_screen/DemoShot.h"
#include "tests/support/DemoDriver.h"
#include "tests/support/TestSupport.h"

namespace Tovra::Test
{
namespace
{
std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct SWorkshopRun
{
    std::string m_Output;
    std::filesystem::path m_First;
    std::filesystem::path m_Second;
};

SWorkshopRun RunWorkshop(const CScratchFolder& folder, const std::string& name)
{
    SWorkshopRun result;
    const std::filesystem::path console = folder.Path() / (name + ".console");
    std::ofstream(console) << "map workshop\n";
    result.m_First = folder.Path() / (name + "-40.png");
    result.m_Second = folder.Path() / (name + "-41.png");
    const SDriverRun run = RunDemoDriver(
        "--renderer hardware --frames 42 --console " + console.string() + " --screenshot " + result.m_First.string() +
            "@40 --screenshot " + result.m_Second.string() + "@41",
        XDisplayPrefix() + " env LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0",
        name + "-run");
    result.m_Output = run.m_Output + "\nexit code " + std::to_string(run.m_ExitCode);
    return result;
}
} // namespace

TEST(DemoWorkshopScreen, TheFountainSpraysFromFrameToFrameAndARerunDrawsTheSamePictures)
{
    if (XDisplayPrefix().empty())
        GTEST_SKIP() << "no X display and no Xvfb";
    CScratchFolder folder("demo-workshop");
    const SWorkshopRun first = RunWorkshop(folder, "first");
    if (first.m_Output.find("the hardware renderer needs a display") != std::string::npos)
        GTEST_SKIP() << first.m_Output;
    ASSERT_NE(first.m_Output.find("Entering map demo.Standard.Workshop"), std::string::npos) << first.m_Output;
    const SDemoShot at40 = ReadDemoShot(first.m_First);
    const SDemoShot at41 = ReadDemoShot(first.m_Second);
    ASSERT_EQ(at40.m_Width, 1024) << first.m_Output;
    ASSERT_EQ(at41.m_Width, 1024) << first.m_Output;
    // The spray above the bowl (the fountain's spout is at 430, 511).
    int changed = 0;
    for (int y = 440; y < 560; y += 2)
        for (int x = 370; x < 490; x += 2)
            changed += at40.Brightness(x, y) != at41.Brightness(x, y) ? 1 : 0;
    EXPECT_GT(changed, 20) << "the drops move on";
    // Far from the fountain the floor stays as it was.
    EXPECT_EQ(at40.Brightness(150, 720), at41.Brightness(150, 720));

    const SWorkshopRun second = RunWorkshop(folder, "second");
    const std::string bytes40 = FileBytes(first.m_First);
    ASSERT_FALSE(bytes40.empty());
    EXPECT_TRUE(bytes40 == FileBytes(second.m_First)) << second.m_Output;
    EXPECT_TRUE(FileBytes(first.m_Second) == FileBytes(second.m_Second)) << second.m_Output;
}
} // namespace Tovra::Test
