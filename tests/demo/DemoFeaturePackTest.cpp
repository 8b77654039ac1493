// The demo starts with the feature pack: its library makes the pack, hands it to the root and reports
// itself, in that order, and the desktop's pack has no services to fail on. The main menu's ways out of the
// game go through it: "About" shows the game's box and, once it is closed, thanks the player; "Website" and
// "Write to us" open the game's address and its mail link (the headless driver logs them instead); the
// "Offline" badge shows while the machine has no network, as the driver always reports.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
TEST(DemoFeaturePack, TheStartMakesThePackBeforeTheLibraryReportsItself)
{
    const SDriverRun run = RunDemoDriver("--frames 1");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    size_t at = 0;
    for (const char* line :
         {"Feature pack is configured for: \"Tovra Studio\"", "Feature pack initialized.",
          "Objects library created: FeaturePack", "Objects static library loaded FeaturePack!"})
    {
        const size_t found = run.m_Output.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " missing or out of order\n" << run.m_Output;
        at = found + 1;
    }
    EXPECT_EQ(run.m_Output.find("Failed to create Feature Pack."), std::string::npos);
}

namespace
{
// The menu takes clicks from this frame on (the splash is over).
constexpr int kMenuFrame = kPlayClickFrame + 8;
// The buttons' middles (mainmenu.xml: About 220 x 56 at 760, 400; Website and Write to us 224 x 48 at
// 400, 620 and 400, 680).
constexpr float kAboutX = 870.0f, kAboutY = 428.0f;
constexpr float kLinksX = 512.0f, kWebsiteY = 644.0f, kWriteY = 704.0f;
constexpr const char* kCdThanks = "cd \"3735928559:3:0:0:0:0:0:0:0:154:4\"";
constexpr const char* kCdOffline = "cd \"3735928559:3:0:0:0:0:0:0:0:154:9\"";
constexpr const char* kGetVisible = "getp \"|General|Graphics\" Visible";
} // namespace

TEST(DemoFeaturePack, TheMenusAboutThanksThePlayerAndItsLinksLeaveThroughThePack)
{
    const std::string lines =
        ConsoleAfter({kCdThanks, kGetVisible, kCdOffline, kGetVisible}, kMenuFrame - 6) +
        ClickAfter(kAboutX, kAboutY, 2) + ConsoleAfter({kCdThanks, kGetVisible}, 10) +
        ClickAfter(kLinksX, kWebsiteY, 10) + ClickAfter(kLinksX, kWriteY, 10);
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(lines).m_LastFrame + 20) +
                                             InputScriptArguments("menu-links.input", lines),
                                         std::string(), "menu-links");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Visible"), (std::vector<std::string>{"0", "1", "1"}))
        << "the thanks hidden until the box closes; the badge shown from the start";
    EXPECT_EQ(
        FirstMissingInOrder(run.m_Output,
                            {"About The Clockmaker's Lantern: A hidden-object adventure made with the Tovra "
                             "engine. Find grandfather's three lantern parts and light the harbour lantern. "
                             "[OK]",
                             "FPShowMessageBoxAction::Callback Closed MessageBox",
                             "tovra-run: would open https://example.org/tovra",
                             "tovra-run: would open "
                             "mailto:support@example.org?body=&subject=The%20Clockmaker's%20Lantern"}),
        "")
        << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "FPShowMessageBoxAction::Callback Closed MessageBox"), 1u);
    EXPECT_EQ(FirstErrorLine(run.m_Output), "");
}
} // namespace Tovra::Test
