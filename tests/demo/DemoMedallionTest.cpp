// The library's medallion, a minigame piece lying over two stones: the player drags it 100 units to the
// right, and it stays where it was dropped and is drawn above both stones. The headless driver jumps to the
// library by its cheat, plays the drag from an input script and reads the piece through the console.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
TEST(DemoMedallion, ADragMovesTheMedallionAboveTheStones)
{
    // The medallion's top shows above the wide stone at (470, 596)-(542, 668); the drag takes its middle.
    const std::string input = "@150 mouse_move 506 610\n"
                              "@152 mouse_down 506 610 left\n"
                              "@160 mouse_move 526 610\n"
                              "@164 mouse_move 566 610\n"
                              "@168 mouse_move 606 610\n"
                              "@172 mouse_up 606 610 left\n";
    std::string script = "map library\n";
    for (int line = 0; line < 200; ++line)
        script += "\n";
    script += "cd \"3735928559:5:0:0:0:0:0:0:0:61:0\"\nls\n"
              "cd \"3735928559:5:0:0:0:0:0:0:0:61:1\"\ngetp Transformation Position\n";
    const std::string file = "medallion.console";
    std::ofstream(file) << script;
    const SDriverRun run = RunDemoDriver("--console " + file + InputScriptArguments("medallion.txt", input),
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
