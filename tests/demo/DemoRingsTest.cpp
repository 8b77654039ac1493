// The workshop's "More games" carousel end to end: its cards come from the descriptor shipped with the demo
// (no service answers on the desktop), and a click on the "next" button beside the ring turns the next game
// to the front, whose page a click on the front card then opens. The headless driver jumps to the workshop
// by its cheat, clicks the button and the card, and logs the address instead of opening it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
TEST(DemoRings, TheNextButtonTurnsTheNextGameToTheFront)
{
    // The button lies at (962, 565), 56 x 40; the front card stands in the middle of the carousel, at (810,
    // 585). A click on the front card opens its game's page, which the headless driver logs.
    const std::string input = ClickLines(990.0f, 585.0f, 150) + ClickLines(810.0f, 585.0f, 260);
    std::string script = "map workshop\n";
    for (int line = 0; line < 320; ++line)
        script += "\n";
    const std::string file = "rings.console";
    std::ofstream(file) << script;
    const SDriverRun run =
        RunDemoDriver("--console " + file + InputScriptArguments("rings.txt", input), std::string(), "rings-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.Workshop"), std::string::npos) << run.m_Output;
    EXPECT_NE(run.m_Output.find("tovra-run: would open https://tovra.example/games/harbour-lights"),
              std::string::npos)
        << run.m_Output;
    EXPECT_EQ(run.m_Output.find("games/clockmaker"), std::string::npos) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("CRotor2::"), std::string::npos) << run.m_Output;
}
} // namespace
} // namespace Tovra::Test
