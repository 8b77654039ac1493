// The library (location B) end to end: lightning flashes now and then in its window, the candle's glow
// flickers, and the notice board's frame is laid round its paper with the pin its decorator places at the
// top. The headless driver walks there through the hall's door, as the playthrough does, and reads the
// objects through the console.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
constexpr const char* kLightning = "cd \"3735928559:5:0:0:0:0:0:0:0:0:60\"\n";
constexpr const char* kCandleGlow = "cd \"3735928559:5:0:0:0:0:0:0:0:0:61\"\n";
constexpr const char* kPin = "cd \"3735928559:5:0:0:0:0:0:0:0:0:64\"\n";

// Console lines, one a frame.
std::string Console(const std::string& line, int times = 1)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += "@+1 console " + line;
    return text;
}

// The player walks into the library; the run plays the lines there and ends a few frames later.
SDriverRun WalkToTheLibraryAnd(const std::string& lines, const std::string& name,
                               const std::string& arguments = std::string())
{
    const std::string walk = PlaythroughTo("Library") + lines;
    return RunDemoDriver(arguments + "--dt 0.05 --frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                             InputScriptArguments(name + ".input", walk),
                         std::string(), name);
}

// The alpha of every colour the console printed, in order.
std::vector<float> AlphasOf(const std::string& output)
{
    std::vector<float> alphas;
    for (const std::string& color : GetpValuesNamed(output, "Graphics.Color"))
    {
        // Red, green and blue come before the alpha, each ended by a colon.
        size_t at = color.find(':');
        for (int colon = 1; colon < 3 && at != std::string::npos; ++colon)
            at = color.find(':', at + 1);
        if (at != std::string::npos)
            alphas.push_back(std::stof(color.substr(at + 1)));
    }
    return alphas;
}

TEST(DemoLibrary, LightningFlashesTheCandleFlickersAndTheNoticeIsFramedAndPinned)
{
    // 0.05 s frames: 240 frames of lightning are 12 s, time for two or more of its 2.5 to 6 s dark spells.
    const SDriverRun run = WalkToTheLibraryAnd(Console(kLightning) + Console("getp Graphics Color\n", 240) +
                                                   Console(kCandleGlow) + Console("getp Graphics Color\n", 30) +
                                                   Console(kPin) + Console("getp Transformation Position\n"),
                                               "library-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.LocationB"), std::string::npos) << run.m_Output;

    const std::vector<float> alphas = AlphasOf(run.m_Output);
    ASSERT_EQ(alphas.size(), 270u) << run.m_Output;
    const std::vector<float> lightning(alphas.begin(), alphas.begin() + 240);
    const std::vector<float> candle(alphas.begin() + 240, alphas.end());

    // Mostly dark, with flashes: count the frames that start one (dark before, lit now).
    const auto dark = std::count(lightning.begin(), lightning.end(), 0.0f);
    EXPECT_GT(dark, 160) << run.m_Output;
    int flashes = 0;
    for (size_t i = 1; i < lightning.size(); ++i)
        flashes += lightning[i - 1] == 0.0f && lightning[i] > 0.0f ? 1 : 0;
    EXPECT_GE(flashes, 2) << run.m_Output;
    EXPECT_GT(*std::max_element(lightning.begin(), lightning.end()), 0.5f);

    // The glow never goes out and never stays put.
    EXPECT_GE(*std::min_element(candle.begin(), candle.end()), 0.45f - 1e-4f);
    EXPECT_LE(*std::max_element(candle.begin(), candle.end()), 1.0f + 1e-4f);
    EXPECT_GT(*std::max_element(candle.begin(), candle.end()) -
                  *std::min_element(candle.begin(), candle.end()),
              0.1f);

    // The decorator puts the pin at the middle of the board's top edge: 186 wide, 50 % in from the right.
    EXPECT_NE(run.m_Output.find("getp: value of 'Transformation.Position'= '94:0'"), std::string::npos)
        << run.m_Output;
}
// The driver's seed reaches the faders: two runs of one script with one seed flash and flicker alike, frame
// for frame, and a run with another seed flashes at other times.
TEST(DemoLibrary, TheLightningAndTheCandleFadeAlikeInTwoRunsOfOneSeed)
{
    const std::string lines = Console(kLightning) + Console("getp Graphics Color\n", 160) + Console(kCandleGlow) +
                              Console("getp Graphics Color\n", 20);
    std::vector<std::vector<float>> alphas;
    for (const char* seed : {"5", "5", "6"})
    {
        const std::string name = "library-seed-" + std::to_string(alphas.size());
        const SDriverRun run = WalkToTheLibraryAnd(lines, name, std::string("--seed ") + seed + " ");
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        alphas.push_back(AlphasOf(run.m_Output));
        ASSERT_EQ(alphas.back().size(), 180u) << run.m_Output;
        EXPECT_EQ(FirstErrorLine(run.m_Output), "");
    }
    EXPECT_EQ(alphas[1], alphas[0]);
    // Eight seconds hold a flash or more; the other seed's lightning and candle follow other draws.
    EXPECT_NE(std::count(alphas[0].begin(), alphas[0].begin() + 160, 0.0f), 160);
    EXPECT_NE(std::vector<float>(alphas[2].begin(), alphas[2].begin() + 160),
              std::vector<float>(alphas[0].begin(), alphas[0].begin() + 160));
    EXPECT_NE(std::vector<float>(alphas[2].begin() + 160, alphas[2].end()),
              std::vector<float>(alphas[0].begin() + 160, alphas[0].end()));
}

// The notice board's two-paragraph text and the bookcase's three shelf labels spaced by their container: the
// driver reads where they are, knocks the middle label aside, and hiding and showing the container spaces it
// down the bookcase again (844 high holds three labels of 36 with gaps of 184, one a shelf; across, it keeps
// its place).
TEST(DemoLibrary, TheShelfSpacesItsThreeLabelsAndTheNoticeTextSitsOnTheBoard)
{
    const std::string label = "cd \"3735928559:5:0:0:0:0:0:0:0:0:";
    const std::string position = "getp Transformation Position\n";
    const SDriverRun run = WalkToTheLibraryAnd(
        Console(label + "66\"\n") + Console(position) + Console(label + "68\"\n") + Console(position) +
            Console(label + "69\"\n") + Console("setp Transformation Position 0:0\n") + Console(position) +
            Console(label + "67\"\n") + Console("Hide\n") + Console("Show\n") + Console(label + "69\"\n") +
            Console(position) + Console(label + "70\"\n") + Console(position),
        "shelf-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.LocationB"), std::string::npos) << run.m_Output;

    const std::vector<std::string> positions = GetpValuesNamed(run.m_Output, "Transformation.Position");
    EXPECT_EQ(positions, (std::vector<std::string>{"218:102", "0:184", "0:0", "0:404", "0:624"}))
        << run.m_Output;
}
} // namespace
} // namespace Tovra::Test
