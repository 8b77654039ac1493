// The demo's minigames end to end: the hall clock ("MG1") starts as the player enters the hall and holds the
// HUD's minigame mode with its skip time; the library's two-stage bookcase starts its first stage on entry.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
TEST(DemoMinigames, TheHallClockAndTheBookcaseStartAsTheirLocationsAreEntered)
{
    const SDriverRun hall =
        RunDemoDriver("--frames " + std::to_string(60 + kNewGameFrames) + StartNewGameArguments(), std::string(),
                      "minigames-hall");
    ASSERT_EQ(hall.m_ExitCode, 0) << hall.m_Output;
    EXPECT_NE(hall.m_Output.find("CStartMGAction::DoFireAction - MG1"), std::string::npos) << hall.m_Output;
    EXPECT_NE(hall.m_Output.find("Starting 'CBaseMinigame' minigame on hierarchy"), std::string::npos)
        << hall.m_Output;

    std::string script = "map library\n";
    for (int line = 0; line < 40; ++line)
        script += "\n";
    script += "cd \"3735928559:5:0:0:0:0:0:0:0:62:1\"\ngetp Logic Active\n"
              "cd \"3735928559:5:0:0:0:0:0:0:0:62:2\"\ngetp Logic Active\n";
    const std::string file = "bookcase.console";
    std::ofstream(file) << script;
    const SDriverRun library = RunDemoDriver("--console " + file, std::string(), "minigames-library");
    ASSERT_EQ(library.m_ExitCode, 0) << library.m_Output;
    EXPECT_NE(library.m_Output.find("Starting 'CStageMinigame' minigame on hierarchy"), std::string::npos)
        << library.m_Output;
    // The first stage runs, the second waits for it.
    const size_t first = library.m_Output.find("getp: value of 'Logic.Active'= '1'");
    const size_t second = library.m_Output.find("getp: value of 'Logic.Active'= '0'");
    EXPECT_NE(first, std::string::npos) << library.m_Output;
    EXPECT_NE(second, std::string::npos) << library.m_Output;
    EXPECT_LT(first, second) << library.m_Output;
}
} // namespace
} // namespace Tovra::Test
