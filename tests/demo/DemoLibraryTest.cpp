// The library (location B) end to end: lightning flashes now and then in its window, the candle's glow
// flickers, and the notice board's frame is laid round its paper with the pin its decorator places at the
// top. The headless driver jumps there by the location's cheat and reads the objects through the console.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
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

std::string Repeat(const std::string& line, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

// The alpha of every colour the console printed, in order.
std::vector<float> AlphasOf(const std::string& output)
{
    std::vector<float> alphas;
    const std::regex line("getp: value of 'Graphics.Color'= '[^:']*:[^:']*:[^:']*:([^']*)'");
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it)
        alphas.push_back(std::stof((*it)[1]));
    return alphas;
}

TEST(DemoLibrary, LightningFlashesTheCandleFlickersAndTheNoticeIsFramedAndPinned)
{
    // 0.05 s frames: 240 frames of lightning are 12 s, time for two or more of its 2.5 to 6 s dark spells.
    const std::string script = "map library\n\n\n" + std::string(kLightning) +
                               Repeat("getp Graphics Color\n", 240) + kCandleGlow +
                               Repeat("getp Graphics Color\n", 30) + kPin + "getp Transformation Position\n";
    const std::string file = "library.console";
    std::ofstream(file) << script;
    const SDriverRun run =
        RunDemoDriver("--dt 0.05 --frames 290 --console " + file, std::string(), "library-run");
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
// The notice board's two-paragraph text and the shelf of three labels spaced by their container: the driver
// reads where they are, knocks the middle label aside, and hiding and showing the shelf spaces it across
// again (400 wide holds three labels of 108 with gaps of 19; the height it keeps).
TEST(DemoLibrary, TheShelfSpacesItsThreeLabelsAndTheNoticeTextSitsOnTheBoard)
{
    const std::string label = "cd \"3735928559:5:0:0:0:0:0:0:0:0:";
    const std::string script = "map library\n\n\n" + label + "66\"\ngetp Transformation Position\n" + label +
                               "68\"\ngetp Transformation Position\n" + label +
                               "69\"\nsetp Transformation Position 0:0\ngetp Transformation Position\n" +
                               label + "67\"\nHide\nShow\n" + label + "69\"\ngetp Transformation Position\n" +
                               label + "70\"\ngetp Transformation Position\n";
    const std::string file = "shelf.console";
    std::ofstream(file) << script;
    const SDriverRun run =
        RunDemoDriver("--dt 0.05 --frames 40 --console " + file, std::string(), "shelf-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.LocationB"), std::string::npos) << run.m_Output;

    std::vector<std::string> positions;
    const std::regex line("getp: value of 'Transformation.Position'= '([^']*)'");
    for (std::sregex_iterator it(run.m_Output.begin(), run.m_Output.end(), line), end; it != end; ++it)
        positions.push_back((*it)[1]);
    EXPECT_EQ(positions, (std::vector<std::string>{"792:566", "19:2", "0:0", "146:0", "273:2"}))
        << run.m_Output;
}
} // namespace
} // namespace Tovra::Test
