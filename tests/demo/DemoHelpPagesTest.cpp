// The help dialog's pages end to end: in the hall the player opens the in-game menu with Escape, opens Help
// and turns the pages with the arrows: next shows page 2, whose "OnShow" log action runs once, an eighth of a
// second after the click (when its fade-in ends); next again shows page 3, back shows page 2 again.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/DemoDriver.h"

// A namespace of its own: the unity build puts the demo tests' helpers side by side.
namespace Tovra::Test::HelpPages
{
namespace
{
// The in-game menu's "Help" button and the help dialog's arrows on the screen (dialogs.xml: the menu at
// 332, 119 with the button at 60, 256; the help at 272, 234 with its 48 x 48 arrows at 30 and 402, 236).
constexpr float kHelpX = 512.0f;
constexpr float kHelpY = 401.0f;
constexpr float kNextX = 698.0f;
constexpr float kPrevX = 326.0f;
constexpr float kArrowY = 494.0f;

// The log's clock, "[  0:03.20]", in seconds.
double Seconds(const std::string& minutes, const std::string& seconds)
{
    return std::stod(minutes) * 60.0 + std::stod(seconds);
}
} // namespace

TEST(DemoHelpPages, TheArrowsTurnThePagesAndEachPageRunsItsShowActionsAtTheEndOfItsFade)
{
    const std::string walk = PlaythroughTo("Hall") + "@+20 key_down Escape\nkey_up Escape\n" +
                             ClickAfter(kHelpX, kHelpY, 30) + ClickAfter(kNextX, kArrowY, 40) +
                             ClickAfter(kNextX, kArrowY, 30) + ClickAfter(kPrevX, kArrowY, 30);
    // Half a second after the last click, for its page's fade to end.
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 30) +
                                             InputScriptArguments("help-pages-walk.input", walk),
                                         std::string(), "help-pages-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("ShowDialog: HelpDialog"), std::string::npos) << run.m_Output;
    // Each click on an arrow, then the page it brought.
    const std::regex line("\\[ *(\\d+):(\\d+\\.\\d+)\\][^\n]*(?:pointer at (\\d+):494|help: page (\\d) shown)");
    std::vector<std::pair<int, double>> pages;
    double clicked = -1.0;
    std::vector<double> delays;
    for (auto it = std::sregex_iterator(run.m_Output.begin(), run.m_Output.end(), line); it != std::sregex_iterator();
         ++it)
    {
        const double at = Seconds((*it)[1], (*it)[2]);
        if ((*it)[3].matched)
        {
            if (clicked < 0.0)
                clicked = at;
            continue;
        }
        pages.emplace_back(std::stoi((*it)[4]), at);
        if (clicked >= 0.0)
            delays.push_back(at - clicked);
        clicked = -1.0;
    }
    std::vector<int> order;
    for (const auto& [page, at] : pages)
        order.push_back(page);
    EXPECT_EQ(order, (std::vector<int>{2, 3, 2})) << run.m_Output;
    ASSERT_EQ(delays.size(), 3u) << run.m_Output;
    for (double delay : delays)
    {
        // 0.125 s at 60 frames a second ends in the eighth frame after the click; the log shows hundredths.
        EXPECT_GE(delay, 0.11) << run.m_Output;
        EXPECT_LE(delay, 0.15) << run.m_Output;
    }
    EXPECT_EQ(FirstErrorLine(run.m_Output, {"time = "}), "");
}
} // namespace Tovra::Test::HelpPages
