// The diary's objectives end to end: entering the hall unlocks "Open the door" in the diary's Objectives tab
// (its state goes to 1 and the hall logs "objective unlocked"); pulling the lever opens the door, whose
// custom action completes the objective (state 2) after its delay.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
constexpr int kObjectiveLeverFrame = 60 + kNewGameFrames;
constexpr const char* kOpenDoorObjective = "cd \"3735928559:90:0:0:0:0:0:0:0:0:30\"\n";

} // namespace

TEST(DemoObjectives, EnteringTheHallUnlocksTheDoorObjectiveAndOpeningTheDoorCompletesIt)
{
    const std::string console = std::string(50 + kNewGameFrames, '\n') + kOpenDoorObjective +
                                "getp \"Stan zadania\"\n" + std::string(110, '\n') + kOpenDoorObjective +
                                "getp \"Stan zadania\"\n";
    std::ofstream("objectives.console") << console;
    const std::string clicks = StartNewGameLines() + ClickLines(kLeverX, kLeverY, kObjectiveLeverFrame);
    const SDriverRun run = RunDemoDriver("--console objectives.console --frames " +
                                             std::to_string(220 + kNewGameFrames) +
                                             InputScriptArguments("objectives-clicks.txt", clicks),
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
