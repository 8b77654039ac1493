// The demo keeps its proportions on wide screens: the playthrough's first half is played in full screen on a
// 4:3 screen (1024 x 768), a 16:10 one (1280 x 800) and a 16:9 one (1280 x 720), under Xvfb, the three runs
// side by side, and every screenshot it takes (the menu, each place, the in-game menu) shows on the wide
// screens the 4:3 picture scaled by the same factor across and down, centred between black bars: round
// things stay round. A picture stretched to the whole width would not match it.
#include <gtest/gtest.h>

#include "tests/support/DemoDriver.h"
#include "tests/support/DemoShot.h"
#include "tests/support/PrivateDisplay.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

namespace
{
using Tovra::Test::SDriverRun;

using SShot = Tovra::Test::SDemoShot;

SShot ReadShot(const std::filesystem::path& path)
{
    return Tovra::Test::ReadDemoShot(path);
}

// The playthrough's first half, which passes every place.
std::string FirstHalf()
{
    return Tovra::Test::PlaythroughFirstHalf();
}

// A run on one screen: the folder of its screenshots (empty when the run failed) and its log.
struct SScreenRun
{
    std::filesystem::path m_Folder;
    std::string m_Output;
};

// Plays the first half in full screen on a screen of the size, as a new player whose profile asks for full
// screen, taking its screenshots.
SScreenRun PlayOnScreen(int width, int height)
{
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::filesystem::path user = std::filesystem::absolute("aspect-" + size);
    std::filesystem::remove_all(user);
    const std::filesystem::path profile = user / "Tovra" / "Tovra Demo" / "CE" / "profile";
    std::filesystem::create_directories(profile);
    std::ofstream(profile / "GlobalProfile.prf") << "<root>\n\t<Fullscreen>1</Fullscreen>\n</root>\n";
    const std::string script = FirstHalf();
    const Tovra::Test::SScriptFrames frames = Tovra::Test::FramesOf(script);
    std::string shots;
    for (const auto& [name, frame] : frames.m_Screenshots)
        shots += " --screenshot " + (user / (name + ".png")).string() + "@" + std::to_string(frame);
    const SDriverRun run = Tovra::Test::RunDemoDriver(
        "--renderer hardware --draw screenshots --frames " + std::to_string(frames.m_LastFrame + 10) +
            Tovra::Test::InputScriptArguments("aspect-" + size + ".input", script) + shots,
        "xvfb-run -a -s '-screen 0 " + size + "x24' env LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 "
        "ASAN_OPTIONS=detect_leaks=0",
        user.string(), false);
    return {run.m_ExitCode == 0 ? user : std::filesystem::path(), run.m_Output};
}

// How many of the grid's points of the 4:3 picture the wide one shows at the place the mapping puts them,
// within the blur of the scaling; the mapping takes a point of the game to the wide screen's pixels.
template <typename Mapping>
int MatchingPoints(const SShot& reference, const SShot& wide, Mapping map, int& points)
{
    int matching = 0;
    points = 0;
    for (int y = 40; y < 740; y += 50)
    {
        for (int x = 40; x < 1000; x += 50)
        {
            const std::array<float, 2> at = map(static_cast<float>(x), static_cast<float>(y));
            const auto wx = static_cast<int32_t>(std::lround(at[0]));
            const auto wy = static_cast<int32_t>(std::lround(at[1]));
            if (wx < 0 || wy < 0 || wx >= wide.m_Width || wy >= wide.m_Height)
                continue;
            ++points;
            const std::array<int, 3> seen = wide.At(wx, wy);
            const std::array<int, 3> expected = reference.At(x, y);
            int difference = 0;
            for (int channel = 0; channel < 3; ++channel)
                difference += std::abs(seen[channel] - expected[channel]);
            matching += difference <= 60 ? 1 : 0;
        }
    }
    return matching;
}
} // namespace

TEST(DemoAspect, OnSixteenByTenAndSixteenByNineScreensEveryPlaceKeepsItsProportions)
{
    if (!Tovra::Test::CanStartOwnScreen())
        GTEST_SKIP() << "no Xvfb";
    const std::array<std::array<int, 2>, 2> screens = {std::array<int, 2>{1280, 800}, std::array<int, 2>{1280, 720}};
    // Each run is seconds of software drawing: the three go side by side.
    std::future<SScreenRun> flatRun = std::async(std::launch::async, PlayOnScreen, 1024, 768);
    std::vector<std::future<SScreenRun>> wideRuns;
    for (const std::array<int, 2>& screen : screens)
        wideRuns.push_back(std::async(std::launch::async, PlayOnScreen, screen[0], screen[1]));
    const SScreenRun flatResult = flatRun.get();
    std::vector<SScreenRun> wideResults;
    for (std::future<SScreenRun>& run : wideRuns)
        wideResults.push_back(run.get());
    const std::string& output = flatResult.m_Output;
    if (output.find("the hardware renderer needs a display") != std::string::npos)
        GTEST_SKIP() << output;
    const std::filesystem::path& reference = flatResult.m_Folder;
    ASSERT_FALSE(reference.empty()) << output;
    const Tovra::Test::SScriptFrames frames = Tovra::Test::FramesOf(FirstHalf());
    ASSERT_FALSE(frames.m_Screenshots.empty());
    for (size_t index = 0; index < screens.size(); ++index)
    {
        const std::array<int, 2>& screen = screens[index];
        SCOPED_TRACE(std::to_string(screen[0]) + " x " + std::to_string(screen[1]));
        const std::string& wideOutput = wideResults[index].m_Output;
        const std::filesystem::path& wide = wideResults[index].m_Folder;
        ASSERT_FALSE(wide.empty()) << wideOutput;
        // One scale for both directions, the screen's height over the game's; the picture centred across.
        const float scale = static_cast<float>(screen[1]) / 768.0f;
        const float left = (static_cast<float>(screen[0]) - 1024.0f * scale) * 0.5f;
        for (const auto& [name, frame] : frames.m_Screenshots)
        {
            SCOPED_TRACE(name);
            const SShot flat = ReadShot(reference / (name + ".png"));
            const SShot shot = ReadShot(wide / (name + ".png"));
            ASSERT_EQ(flat.m_Width, 1024) << output;
            ASSERT_EQ(shot.m_Width, screen[0]) << wideOutput;
            ASSERT_EQ(shot.m_Height, screen[1]) << wideOutput;
            int points = 0;
            const int kept = MatchingPoints(
                flat, shot, [&](float x, float y) { return std::array<float, 2>{left + x * scale, y * scale}; },
                points);
            EXPECT_GE(kept * 10, points * 9) << kept << " of " << points << " points where a uniform scale puts them";
            int stretchedPoints = 0;
            const int stretched = MatchingPoints(
                flat, shot,
                [&](float x, float y)
                { return std::array<float, 2>{x * static_cast<float>(screen[0]) / 1024.0f, y * scale}; },
                stretchedPoints);
            EXPECT_LT(stretched * 10, stretchedPoints * 9) << "the picture is not stretched across";
            // The bars beside the picture are black from top to bottom.
            for (int y = 10; y < screen[1]; y += 100)
            {
                for (const int x : {static_cast<int>(left) / 2, screen[0] - 1 - static_cast<int>(left) / 2})
                {
                    const std::array<int, 3> bar = shot.At(x, y);
                    EXPECT_EQ(bar[0] + bar[1] + bar[2], 0) << x << "," << y;
                }
            }
        }
    }
}
