// The demo's achievements end to end: the player starts a game, pulls the hall's lever and walks through the
// library into the workshop; the lever's collect action completes "Lever", the third location entered
// (the workshop) completes "Explorer",
// each completion plays the HUD's notice (its copy logs when it has run its course) and the console's
// "achievlog" lists both as completed. Half a second after the pull the hall's timer moves "Lever" to the
// head of the achievements, which a later load lists first.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
// The names "achievlog" listed, in its order.
std::vector<std::string> ListedAchievements(const std::string& output)
{
    std::vector<std::string> names;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
    {
        const size_t name = line.find(" , Name = ");
        if (line.find("] = IsValid = ") != std::string::npos && name != std::string::npos)
            names.push_back(line.substr(name + 10));
    }
    return names;
}
} // namespace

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
    // The hall's timer has moved "Lever" to the head meanwhile: the listing still holds all five, it once.
    EXPECT_EQ(FirstMissingInOrder(run.m_Output, {"lever pulled", "achievements: the newest listed first",
                                                 "Listing achievements"}),
              "")
        << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "achievements: the newest listed first"), 1u) << run.m_Output;
    EXPECT_EQ(ListedAchievements(run.m_Output),
              (std::vector<std::string>{"Explorer", "Lever", "Desk", "Finished", "Fireflies"}))
        << "in the order they registered as the game began";
    EXPECT_EQ(FirstErrorLine(run.m_Output, {"time = "}), "");
}

// Half a second after the lever's pull, the hall's timer moves "Lever", just earned, to the head of the
// achievements. A player who saves in the library and goes on later finds it first of the five, earned, and
// listed once: the saved state keeps the new order, and the load counts each achievement once.
TEST(DemoAchievements, TheLeverMovedToTheHeadByTheHallsTimerIsListedFirstAndOnceAfterALoad)
{
    const std::string saved = PlaythroughTo("Library") + SaveAndQuitLines();
    const SDriverRun first = RunDemoDriver("--frames " + std::to_string(FramesOf(saved).m_LastFrame + 30) +
                                               InputScriptArguments("achievements-order-saved.input", saved),
                                           std::string(), "achievements-order-run");
    ASSERT_EQ(first.m_ExitCode, 0) << first.m_Output;
    ASSERT_NE(first.m_Output.find("SAVE GAME"), std::string::npos) << first.m_Output;
    const std::string goOn = ContinueLines() + "@+10 console achievlog\n";
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(goOn).m_LastFrame + 5) +
                                             InputScriptArguments("achievements-order-continued.input", goOn),
                                         std::string(), "achievements-order-run", false);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_NE(out.find("Entering map demo.Standard.LocationB"), std::string::npos) << out;
    EXPECT_EQ(ListedAchievements(out),
              (std::vector<std::string>{"Lever", "Explorer", "Desk", "Finished", "Fireflies"}))
        << out;
    EXPECT_NE(out.find("[01/05] = IsValid = 1 , IsCompleted = 1 , Progress = 1.000000 , Name = Lever"),
              std::string::npos)
        << out;
    EXPECT_EQ(FirstErrorLine(out, {"time = "}), "");
}
} // namespace Tovra::Test
