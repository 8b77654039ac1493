// The diary's objectives end to end: entering the hall unlocks "Open the door" in the diary's Objectives tab
// (its state goes to 1 and the hall logs "objective unlocked"); pulling the lever opens the door, whose
// custom action completes the objective (state 2) after its delay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
const std::vector<std::string> kReadTheDoorObjective = {"cd \"3735928559:90:0:0:0:0:0:0:0:0:30\"",
                                                        "getp \"Stan zadania\""};
} // namespace

// The player comes into the hall as the playthrough does, the objective is read, the lever pulled, and the
// objective read again once the door has had time to open.
TEST(DemoObjectives, EnteringTheHallUnlocksTheDoorObjectiveAndOpeningTheDoorCompletesIt)
{
    const std::string walk = PlaythroughTo("Hall") + ConsoleAfter(kReadTheDoorObjective, 5) +
                             OpenHallSafeAfter(30) + ClickAfter(kLeverX, kLeverY, 1) +
                             ConsoleAfter(kReadTheDoorObjective, 100);
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("objectives.input", walk),
                                         std::string(), "objectives-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const size_t unlocked = run.m_Output.find(":I:1: objective unlocked");
    const size_t opened = run.m_Output.find(":I:1: door opened");
    ASSERT_NE(unlocked, std::string::npos) << run.m_Output;
    ASSERT_NE(opened, std::string::npos) << run.m_Output;
    EXPECT_LT(unlocked, opened);
    EXPECT_EQ(GetpValues(run.m_Output, "Stan zadania"), (std::vector<std::string>{"1", "2"})) << run.m_Output;
    EXPECT_EQ(FirstErrorLine(run.m_Output), "");
}
} // namespace Tovra::Test
