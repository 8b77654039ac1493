// The library's medallion, a minigame piece lying over two stones: the player drags it 100 units to the
// right, and it stays where it was dropped and is drawn above both stones. The headless driver walks to the
// library through the hall's door, plays the drag and reads the piece through the console.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
TEST(DemoMedallion, ADragMovesTheMedallionAboveTheStones)
{
    // The player walks into the library as the playthrough does. The medallion's top shows above the wide
    // stone at (470, 596)-(542, 668); the drag takes its middle, and the console reads the piece after it.
    const std::string walk = PlaythroughTo("Library") +
                             "@+50 mouse_move 506 610\n"
                             "@+2 mouse_down 506 610 left\n"
                             "@+8 mouse_move 526 610\n"
                             "@+4 mouse_move 566 610\n"
                             "@+4 mouse_move 606 610\n"
                             "@+4 mouse_up 606 610 left\n"
                             "@+20 console cd \"3735928559:5:0:0:0:0:0:0:0:61:0\"\n"
                             "@+1 console ls\n"
                             "@+1 console cd \"3735928559:5:0:0:0:0:0:0:0:61:1\"\n"
                             "@+1 console getp Transformation Position\n";
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("medallion-walk.input", walk),
                                         std::string(), "medallion-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.LocationB"), std::string::npos) << run.m_Output;
    EXPECT_NE(run.m_Output.find("getp: value of 'Transformation.Position'= '140:6'"), std::string::npos)
        << run.m_Output;
    // Dropped, it moved to the end of its floor's list, so it draws after both stones.
    EXPECT_NE(run.m_Output.find("[03/03] = 'Medallion'"), std::string::npos) << run.m_Output;
}
} // namespace
} // namespace Tovra::Test
