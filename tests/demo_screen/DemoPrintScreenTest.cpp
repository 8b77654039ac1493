// Print Screen on the hardware renderer: the next frame drawn is saved as a picture in the player's folder,
// beside the profiles, under the next free name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
// Each press takes the next free name; the hardware renderer's picture is the game window's size.
TEST(DemoHostActions, PrintScreenSavesTheNextFrameUnderTheNextFreeName)
{
    const std::string prefix = XDisplayPrefix();
    if (prefix.empty())
        GTEST_SKIP() << "no X display and no Xvfb";
    const std::string user = "host-screenshot";
    const std::string lines = KeyLines("PrintScreen", 20) + KeyLines("PrintScreen", 30);
    const SDriverRun run =
        RunDemoDriver("--renderer hardware --frames 40" + InputScriptArguments("print-screen.txt", lines),
                      prefix + " LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0", user);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::filesystem::path folder = std::filesystem::absolute(user) / "Tovra" / "Tovra Demo" / "screenshots";
    for (const char* name : {"Screenshot_0001.png", "Screenshot_0002.png"})
    {
        EXPECT_NE(run.m_Output.find("Screenshot saved to '" + (folder / name).string() + "'"), std::string::npos)
            << name << "\n" << run.m_Output;
        EXPECT_EQ(PngFileSize(folder / name), std::make_pair(1024u, 768u)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "Screenshot_0003.png"));
}

} // namespace Tovra::Test
