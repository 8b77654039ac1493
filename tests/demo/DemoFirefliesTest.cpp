// The harbour's fireflies end to end: the player catches the three as the playthrough does; the manager counts
// 3, its label reads "3$(/)3" (the separator is a dictionary entry), "OnCollectAll" runs once and the
// "Fireflies" collectible completes. Back at the main menu, the extras' achievements page shows the collectible
// completed: its tick up, its lock down, its count 3/3, and the overall count matches the completions.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/DemoDriver.h"

// A namespace of its own: the unity build puts the demo tests' helpers side by side.
namespace Tovra::Test::Fireflies
{
namespace
{
constexpr const char* kManager = "3735928559:37:0:0:0:0:0:0:0:95:6";
constexpr const char* kLabel = "3735928559:37:0:0:0:0:0:0:0:95:4";
constexpr const char* kAchievementsPage = "3735928559:3:0:0:0:0:0:0:0:95:1";
// The main menu's "Extras" button and the extras menu's "Achievements" button (mainmenu.xml puts the 220 x 56
// buttons at 760, 540 and 402, 490).
constexpr float kExtrasX = 870.0f;
constexpr float kExtrasY = 568.0f;
constexpr float kAchievementsX = 512.0f;
constexpr float kAchievementsY = 518.0f;

// The playthrough's steps in the harbour up to where the player turns back: the catching of the fireflies.
std::string CatchingTheFireflies()
{
    const std::string harbour = PlaythroughBetween("Harbour", "Study");
    const size_t back = harbour.find("\n# Back to the workshop");
    EXPECT_NE(back, std::string::npos) << harbour;
    return harbour.substr(0, back + 1);
}

std::string Value(const std::string& output, const std::string& property)
{
    const std::vector<std::string> values = GetpValuesNamed(output, property);
    return values.empty() ? std::string("(none)") : values.front();
}

void ExpectNoErrorLine(const std::string& output)
{
    EXPECT_EQ(FirstErrorLine(output, {"time = "}), "");
}
} // namespace

TEST(DemoFireflies, CatchingTheThreeCountsThemAndCompletesTheCollectible)
{
    const std::string walk = PlaythroughTo("Harbour") + CatchingTheFireflies() + "@+1 console cd \"" + kManager +
                             "\"\n@+1 console getp \"Collected MO count\"\n@+1 console cd \"" + kLabel +
                             "\"\n@+1 console getp \"Caption\"\n";
    const SDriverRun run = RunDemoDriver("--seed 1 --frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("fireflies-walk.input", walk),
                                         std::string(), "fireflies-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.Harbour"), std::string::npos) << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "fireflies: one caught"), 3u) << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "fireflies: all caught"), 1u) << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "Achievement \"Fireflies\": Possible -> Completed"), 1u) << run.m_Output;
    // A collectible is never presented on screen.
    EXPECT_EQ(CountOf(run.m_Output, "Achievement \"Fireflies\": Presentation was disabled."), 1u) << run.m_Output;
    EXPECT_EQ(Value(run.m_Output, "Collected MO count"), "3") << run.m_Output;
    EXPECT_EQ(Value(run.m_Output, "Caption"), "3$(/)3") << run.m_Output;
    ExpectNoErrorLine(run.m_Output);
}

TEST(DemoFireflies, TheMainMenusAchievementsPageShowsTheCollectibleCompleted)
{
    const std::string page = std::string("@+1 console cd \"") + kAchievementsPage + "\"\n";
    const std::string walk =
        PlaythroughFirstHalf() + ClickAfter(kExtrasX, kExtrasY, 30) + ClickAfter(kAchievementsX, kAchievementsY, 40) +
        "@+40\n" + page + "@+1 console cd FirefliesPanel\n@+1 console cd FirefliesUnlocked\n" +
        "@+1 console getp \"|General|Graphics.Visible\"\n" + page +
        "@+1 console cd FirefliesPanel\n@+1 console cd FirefliesLocked\n" +
        "@+1 console getp \"|General|Graphics.Visible\"\n" + page +
        "@+1 console cd FirefliesPanel\n@+1 console cd FirefliesCount\n@+1 console getp Caption\n" + page +
        "@+1 console cd AllCount\n@+1 console getp Caption\n";
    const SDriverRun run = RunDemoDriver("--seed 1 --frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("achievements-page-walk.input", walk),
                                         std::string(), "achievements-page-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("extras: achievements shown"), std::string::npos) << run.m_Output;
    const std::vector<std::string> shown = GetpValues(run.m_Output, "Visible");
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "0"})) << "the tick up, the lock down\n" << run.m_Output;
    const std::vector<std::string> captions = GetpValuesNamed(run.m_Output, "Caption");
    size_t completed = 0;
    for (const char* name : {"Explorer", "Lever", "Desk", "Finished", "Fireflies"})
        completed += CountOf(run.m_Output, std::string("Achievement \"") + name + "\": ") > 0 &&
                             (CountOf(run.m_Output, std::string("Achievement \"") + name + "\": Pending -> Completed") +
                              CountOf(run.m_Output, std::string("Achievement \"") + name + "\": Possible -> Completed")) > 0
                         ? 1
                         : 0;
    EXPECT_EQ(captions, (std::vector<std::string>{"3/3", std::to_string(completed) + "/5"})) << run.m_Output;
    ExpectNoErrorLine(run.m_Output);
}
} // namespace Tovra::Test::Fireflies
