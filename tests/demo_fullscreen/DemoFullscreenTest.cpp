// Full screen reaches the window: the player's "Fullscreen" setting at start and the host's switch during
// play change the size the hardware renderer draws at, on a 1280 x 1024 Xvfb screen.
#include <gtest/gtest.h>

#include "tests/support/DemoDriver.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace
{
using Tovra::Test::SDriverRun;

// Width and height from a PNG file's header, (0, 0) when it is not one.
std::pair<uint32_t, uint32_t> PngSize(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof(header)) || header[1] != 'P' || header[2] != 'N')
        return {0, 0};
    const auto big = [&](int at)
    {
        return (uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) | (uint32_t{header[at + 2]} << 8) |
               uint32_t{header[at + 3]};
    };
    return {big(16), big(20)};
}
} // namespace

TEST(DemoFullscreen, TheProfilesSettingAndTheHostSwitchChangeTheDrawnSize)
{
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        GTEST_SKIP() << "needs its own 1280 x 1024 Xvfb screen, not the given display";
    const std::string prefix = Tovra::Test::XDisplayPrefix();
    if (prefix.empty())
        GTEST_SKIP() << "no Xvfb";
    struct SCase
    {
        const char* m_Setting;
        std::pair<uint32_t, uint32_t> m_AtStart;
        std::pair<uint32_t, uint32_t> m_AfterSwitch;
    };
    const std::pair<uint32_t, uint32_t> window = {1024, 768};
    const std::pair<uint32_t, uint32_t> screen = {1280, 1024};
    const SCase cases[] = {{"0", window, screen}, {"1", screen, window}};
    for (const SCase& row : cases)
    {
        const std::filesystem::path user = std::filesystem::absolute(std::string("fullscreen-") + row.m_Setting);
        std::filesystem::remove_all(user);
        const std::filesystem::path profile = user / "Tovra" / "Tovra Demo" / "SE" / "profile";
        std::filesystem::create_directories(profile);
        std::ofstream(profile / "GlobalProfile.prf")
            << "<root>\n\t<Fullscreen>" << row.m_Setting << "</Fullscreen>\n</root>\n";
        const std::filesystem::path before = user / "before.png";
        const std::filesystem::path after = user / "after.png";
        // The switch asked for after frame 3 is made in frame 4.
        const SDriverRun run = Tovra::Test::RunDemoDriver(
            "--renderer hardware --frames 6 --toggle-fullscreen 3 --screenshot " + before.string() +
                "@2 --screenshot " + after.string() + "@5",
            "xvfb-run -a -s '-screen 0 1280x1024x24' env LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 "
            "ASAN_OPTIONS=detect_leaks=0",
            user.string(), false);
        if (run.m_Output.find("the hardware renderer needs a display") != std::string::npos)
            GTEST_SKIP() << run.m_Output;
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        EXPECT_EQ(PngSize(before), row.m_AtStart) << "Fullscreen " << row.m_Setting << "\n" << run.m_Output;
        EXPECT_EQ(PngSize(after), row.m_AfterSwitch) << "Fullscreen " << row.m_Setting << "\n" << run.m_Output;
        // The new state is the player's: the close saves it.
        std::ifstream saved(profile / "GlobalProfile.prf");
        const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
        const std::string expected = std::string("<Fullscreen>") + (row.m_Setting[0] == '0' ? "1" : "0");
        EXPECT_NE(text.find(expected), std::string::npos) << text;
        std::filesystem::remove_all(user);
    }
}
