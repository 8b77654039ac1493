// The demo's achievements end to end: the player starts a game, pulls the hall's lever and walks through the
// library into the workshop; the lever's collect action completes "Lever", the third location entered
// (the workshop) completes "Explorer",
// each completion plays the HUD's notice (its copy logs when it has run its course) and the console's
// "achievlog" lists both as completed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
TEST(DemoAchievements, ThreeLocationsAndTheLeverCompleteTheirAchievementsAndArePresented)
{
    // The player walks as the playthrough does; the listing comes after both notices have played.
    const std::string walk = PlaythroughToInOneRun("Workshop") + "@+200 console achievlog\n";
    const SDriverRun run =
        RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 10) +
                          InputScriptArguments("achievements-walk.input", walk),
                      std::string(), "achievements-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    for (const char* entered : {"Entering map demo.Standard.LocationA", "Entering map demo.Standard.LocationB",
                                "Entering map demo.Standard.Workshop"})
        EXPECT_NE(run.m_Output.find(entered), std::string::npos) << entered;
    EXPECT_EQ(CountOf(run.m_Output, "Achievement \"Lever\": Pending -> Completed"), 1u) << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "Achievement \"Explorer\": Pending -> Completed"), 1u) << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, ":I:1: achievement presented"), 2u) << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "IsCompleted = 1 , Progress = 1.000000 , Name = Explorer"), 1u) << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "IsCompleted = 1 , Progress = 1.000000 , Name = Lever"), 1u) << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "IsCompleted = 0 , Progress = 0.000000 , Name = Finished"), 1u) << run.m_Output;
    EXPECT_EQ(FirstErrorLine(run.m_Output, {"time = "}), "");
}
} // namespace Tovra::Test
