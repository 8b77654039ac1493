// Motion in the demo, end to end: the bell timer's "OnTimer" flies the workshop's coin on a sine swing into
// the jar, and the cat's animation controller idles, stretches when its timer asks for it through the
// change-state action, and idles again. The player walks into the workshop as the playthrough does; the test
// reads the objects through the console.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
constexpr const char* kCoin = "cd \"3735928559:33:0:0:0:0:0:0:0:0:71\"\n";
constexpr const char* kCat = "cd \"3735928559:33:0:0:0:0:0:0:0:0:76\"\n";
constexpr const char* kIdle = "cd \"3735928559:33:0:0:0:0:0:0:0:0:77\"\n";
constexpr const char* kStretch = "cd \"3735928559:33:0:0:0:0:0:0:0:0:78\"\n";

size_t Find(const std::string& output, const std::string& text, size_t from = 0)
{
    return output.find(text, from);
}

TEST(DemoMotion, TheCoinFliesIntoTheJarAndTheCatStretchesThenIdlesAgain)
{
    // The player walks into the workshop as the playthrough does; every quarter of a second for four
    // seconds: is the stretch running yet, and still?
    std::string walk = PlaythroughTo("Workshop");
    for (int i = 0; i < 16; ++i)
        walk += std::string("@+14 console ") + kStretch + "@+1 console getp Running\n";
    walk += std::string("@+1 console ") + kCoin + "@+1 console getp Transformation Position\n@+1 console " +
            kStretch + "@+1 console getp Finished\n@+1 console " + kCat + "@+1 console getp \"Cur State\"\n" +
            "@+1 console " + kIdle + "@+1 console getp Running\n";
    const SDriverRun run = RunDemoDriver(InputScriptArguments("motion.input", walk), std::string(), "motion-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_NE(Find(run.m_Output, "Curves loading from package: engine.curves ended"), std::string::npos);
    const size_t entered = Find(run.m_Output, "Entering map demo.Standard.Workshop");
    ASSERT_NE(entered, std::string::npos) << run.m_Output;

    // The stretch was asked for by the timer, ran, and finished its pass.
    const size_t running = Find(run.m_Output, "getp: value of 'Running'= '1'", entered);
    ASSERT_NE(running, std::string::npos) << run.m_Output;
    const size_t stopped = Find(run.m_Output, "getp: value of 'Running'= '0'", running);
    EXPECT_NE(stopped, std::string::npos) << "the stretch ends\n" << run.m_Output;
    EXPECT_NE(Find(run.m_Output, "getp: value of 'Finished'= '1'", running), std::string::npos) << run.m_Output;
    // The cat is back in its idle state, playing.
    // (The identifier is printed with the hierarchy's instance word in front.)
    const size_t current = Find(run.m_Output, ":33:0:0:0:0:0:0:0:0:77'", running);
    EXPECT_NE(current, std::string::npos) << run.m_Output;
    EXPECT_NE(Find(run.m_Output, "getp: value of 'Running'= '1'", current), std::string::npos) << run.m_Output;

    // The coin stands on the jar's slot.
    EXPECT_NE(Find(run.m_Output, "getp: value of 'Transformation.Position'= '320:614'", entered), std::string::npos)
        << run.m_Output;
}
} // namespace
} // namespace Tovra::Test
