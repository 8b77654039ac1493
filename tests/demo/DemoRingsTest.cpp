// The extras' "More games" carousel end to end: its cards come from the descriptor shipped with the demo
// (no service answers on the desktop), and a click on the "next" button beside the ring turns the next game
// to the front, whose page a click on the front card then opens. The player opens the page from the main
// menu, clicks the button and the card; the headless driver logs the address instead of opening it.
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
    // On the main menu the player opens "Extras" (870, 568), then its "More games" (512, 438). The button lies
    // at (676, 345), 56 x 40; the front card stands in the middle of the carousel, at (512, 365). A click on
    // the front card opens its game's page, which the headless driver logs.
    const std::string input = ClickLines(870.0f, 568.0f, 40) + ClickLines(512.0f, 438.0f, 80) +
                              ClickLines(704.0f, 365.0f, 150) + ClickLines(512.0f, 365.0f, 260);
    const SDriverRun run =
        RunDemoDriver("--frames 320" + InputScriptArguments("rings.txt", input), std::string(), "rings-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_NE(run.m_Output.find("extras: more games shown"), std::string::npos) << run.m_Output;
    EXPECT_NE(run.m_Output.find("tovra-run: would open https://tovra.example/games/harbour-lights"),
              std::string::npos)
        << run.m_Output;
    EXPECT_EQ(run.m_Output.find("games/clockmaker"), std::string::npos) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("CRotor2::"), std::string::npos) << run.m_Output;
}
} // namespace
} // namespace Tovra::Test
