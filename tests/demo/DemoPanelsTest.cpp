// The panel variants in the demo, end to end: the workshop's shelf is a snap panel stretched between two
// anchors along the wall with its plank texture tiled, the bell's shadow on the wall is a skewed panel, and
// the library's movie plays on the first entry only ("Autostart Once"). The player walks through the library
// into the workshop as the playthrough does; the test reads the objects through the console.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
constexpr const char* kShelf = "cd \"3735928559:33:0:0:0:0:0:0:0:0:50\"\n";
constexpr const char* kBellShadow = "cd \"3735928559:33:0:0:0:0:0:0:0:0:53\"\n";
constexpr const char* kLibraryMovie = "cd \"3735928559:5:0:0:0:0:0:0:0:0:20\"\n";

bool Printed(const std::string& output, const std::string& property, const std::string& value)
{
    return output.find("getp: value of '" + property + "'= '" + value + "'") != std::string::npos;
}

TEST(DemoPanels, TheShelfSnapsBetweenItsAnchorsTheShadowIsSkewedAndTheMovieStartsOnce)
{
    // The player walks through the library into the workshop as the playthrough does.
    const std::string walk = PlaythroughToGoingOnFrom("Workshop", "Library") + "@+1 console " + kShelf +
                             "@+1 console getp Transformation Position\n" +
                             "@+1 console getp \"|General|Graphics\" Width\n" +
                             "@+1 console getp \"|General|Graphics\" Height\n@+1 console " + kBellShadow +
                             "@+1 console getp Skew X\n@+1 console " + kLibraryMovie +
                             "@+1 console getp Graphics Autostart\n@+1 console getp Graphics Looped\n";
    const SDriverRun run = RunDemoDriver(InputScriptArguments("panels.input", walk), std::string(), "panels-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.Workshop"), std::string::npos) << run.m_Output;

    // The anchors sit at (310, 440) and (744, 464), right of the side door: the shelf spans them, 434 long
    // (its 64-pixel plank tiled along it) and 24 high.
    EXPECT_TRUE(Printed(run.m_Output, "Transformation.Position", "310:440")) << run.m_Output;
    EXPECT_TRUE(Printed(run.m_Output, "|General|Graphics.Width", "434")) << run.m_Output;
    EXPECT_TRUE(Printed(run.m_Output, "|General|Graphics.Height", "24")) << run.m_Output;
    EXPECT_TRUE(Printed(run.m_Output, "Skew.X", "-25")) << run.m_Output;

    // The library's movie started when the player came in and cleared its "Autostart", so it does not
    // start again on the next visit; it keeps looping meanwhile.
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.LocationB"), std::string::npos) << run.m_Output;
    EXPECT_TRUE(Printed(run.m_Output, "Graphics.Autostart", "0")) << run.m_Output;
    EXPECT_TRUE(Printed(run.m_Output, "Graphics.Looped", "1")) << run.m_Output;
}
} // namespace
} // namespace Tovra::Test
