// The online services in the demo, end to end: searching grandfather's desk to its end reports it through the
// publisher's report ("Reporting (K7): The desk is searched.") and hands the scene's time to the score
// action, while the desk's "Share" button stays hidden on the desktop, which has no Facebook; the in-game
// menu's guide button offers the strategy guide, whose launch button closes the offer. No error line on the
// way.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
constexpr const char* kDeskDone = "Reporting (K7): The desk is searched.";
constexpr const char* kCdShare = "cd \"3735928559:440:0:0:0:0:0:0:0:3:4\"";
constexpr const char* kGetVisible = "getp \"|General|Graphics\" Visible";
// The in-game menu at (332, 119): its guide button at (288, 22) in it, 48 x 48; the offer at (272, 234), its
// launch button at (205, 212) in it, 200 x 48.
constexpr float kMenuGuideX = 332.0f + 288.0f + 24.0f;
constexpr float kMenuGuideY = 119.0f + 22.0f + 24.0f;
constexpr float kLaunchX = 272.0f + 205.0f + 100.0f;
constexpr float kLaunchY = 234.0f + 212.0f + 24.0f;
} // namespace

TEST(DemoOnlineServices, TheSearchedDeskIsReportedAndItsShareButtonStaysHidden)
{
    const std::string lines = PlaythroughTo("Desk") + ConsoleAfter({kCdShare, kGetVisible}, 5) +
                              PlaythroughBetween("Desk", "Study from the desk") +
                              ConsoleAfter({kCdShare, kGetVisible}, 5);
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(lines).m_LastFrame + 20) +
                                             InputScriptArguments("online-desk.input", lines),
                                         std::string(), "online-desk");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, kDeskDone), 1u) << run.m_Output;
    const size_t reported = run.m_Output.find(kDeskDone);
    ASSERT_NE(reported, std::string::npos);
    EXPECT_EQ(run.m_Output.rfind("Entering map demo.Standard.StudyDesk", reported) != std::string::npos, true)
        << "reported after the desk was searched";
    EXPECT_EQ(GetpValues(run.m_Output, "Visible"), (std::vector<std::string>{"0", "0"}))
        << "no Facebook on the desktop: the button never shows";
    EXPECT_EQ(run.m_Output.find("Failed to submit HO scene time"), std::string::npos) << run.m_Output;
    EXPECT_EQ(FirstErrorLine(run.m_Output), "");
}

TEST(DemoOnlineServices, TheInGameMenuOffersTheGuideAndItsLaunchButtonClosesTheOffer)
{
    const int escapeFrame = kHallFrame + 20;
    const std::string lines = StartNewGameLines() + KeyLines("Escape", escapeFrame) +
                              ClickLines(kMenuGuideX, kMenuGuideY, escapeFrame + 20) +
                              ClickLines(kLaunchX, kLaunchY, escapeFrame + 45);
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(escapeFrame + 80) +
                                             InputScriptArguments("online-guide.input", lines),
                                         std::string(), "online-guide");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(FirstMissingInOrder(run.m_Output, {"ShowDialog: InGameMenu", "ShowDialog: GuideOffer",
                                                 "HideDialog: GuideOffer", "DialogHiden: GuideOffer"}),
              "")
        << run.m_Output;
    // The menu stays under the offer until the run ends and the location is left.
    const size_t ended = run.m_Output.find("Run ended after frame");
    ASSERT_NE(ended, std::string::npos) << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output.substr(0, ended), "DialogHiden: InGameMenu"), 0u) << run.m_Output;
    EXPECT_EQ(FirstErrorLine(run.m_Output), "");
}
} // namespace Tovra::Test
