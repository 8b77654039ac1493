// The workshop's "More games" carousel end to end: its cards come from the descriptor shipped with the demo
// (no service answers on the desktop), the title label shows the front game, and a click on the "next"
// button beside the ring turns the next game to the front. The headless driver jumps to the workshop by its
// cheat, clicks the button and reads the label through the console.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
constexpr const char* kMoreGamesTitle = "cd \"3735928559:33:0:0:0:0:0:0:0:0:183\"\n";

TEST(DemoRings, TheNextButtonTurnsTheNextGameToTheFront)
{
    // The button lies at (962, 565), 56 x 40.
    const std::string input = ClickLines(990.0f, 585.0f, 150);
    std::string script = "map workshop\n";
    for (int line = 0; line < 100; ++line)
        script += "\n";
    script += std::string(kMoreGamesTitle) + "getp Caption\n";
    for (int line = 0; line < 120; ++line)
        script += "\n";
    script += std::string(kMoreGamesTitle) + "getp Caption\n";
    const std::string file = "rings.console";
    std::ofstream(file) << script;
    const SDriverRun run =
        RunDemoDriver("--console " + file + InputScriptArguments("rings.txt", input), std::string(), "rings-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.Workshop"), std::string::npos) << run.m_Output;
    const size_t first = run.m_Output.find("getp: value of 'Caption'= 'Clockmaker'");
    ASSERT_NE(first, std::string::npos) << run.m_Output;
    EXPECT_NE(run.m_Output.find("getp: value of 'Caption'= 'Harbour Lights'", first), std::string::npos)
        << run.m_Output;
    EXPECT_EQ(run.m_Output.find("CRotor2::"), std::string::npos) << run.m_Output;
}
} // namespace
} // namespace Tovra::Test
