// The demo's dialogs, end to end: Escape in the main menu asks whether to quit, and Return, once the question
// has faded in, accepts it: the game shuts down in order at once, long before the run's last frame.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
// The menu is up at frame 23; the question fades in over an eighth of a second (nine frames).
constexpr int kEscapeFrame = 30;
constexpr int kReturnFrame = kEscapeFrame + 10;
} // namespace

TEST(DemoDialogs, EscapeInTheMainMenuAsksToQuitAndReturnQuits)
{
    const SDriverRun run = RunDemoDriver(
        "--frames 1000" + InputScriptArguments("quit-question.txt", KeyLines("Escape", kEscapeFrame) +
                                                                       KeyLines("Return", kReturnFrame)),
        std::string(), "quit-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const size_t shown = run.m_Output.find("ShowDialog: QuitDialog");
    ASSERT_NE(shown, std::string::npos) << run.m_Output;
    const size_t accepted = run.m_Output.find("HideDialog: QuitDialog", shown);
    ASSERT_NE(accepted, std::string::npos) << run.m_Output;
    const size_t ended = run.m_Output.find("Run ended after frame " + std::to_string(kReturnFrame), accepted);
    EXPECT_NE(ended, std::string::npos) << "the game closes in the frame of the accept\n" << run.m_Output;
    EXPECT_NE(run.m_Output.find("Finalizing renderer...", accepted), std::string::npos) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("]:E:"), std::string::npos) << run.m_Output;
}

// Escape again instead of Return cancels the question, and the game goes on to the run's last frame.
TEST(DemoDialogs, EscapeTwiceCancelsTheQuestionAndTheGameGoesOn)
{
    const SDriverRun run = RunDemoDriver(
        "--frames 80" + InputScriptArguments("quit-cancelled.txt", KeyLines("Escape", kEscapeFrame) +
                                                                      KeyLines("Escape", kReturnFrame)),
        std::string(), "quit-cancelled-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_NE(run.m_Output.find("DialogHiden: QuitDialog"), std::string::npos) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Run ended after frame 80"), std::string::npos) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("]:E:"), std::string::npos) << run.m_Output;
}
} // namespace Tovra::Test
