// The demo's achievements end to end: the player starts a game, pulls the hall's lever and walks through the
// library into the workshop; the lever's collect action completes "Lever", the third location entered
// (the workshop) completes "Explorer",
// each completion plays the HUD's notice (its copy logs when it has run its course) and the console's
// "achievlog" lists both as completed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/support/DemoDriver.h"
#include "tests/support/DemoShot.h"

namespace Tovra::Test
{
TEST(DemoAchievements, ThreeLocationsAndTheLeverCompleteTheirAchievementsAndArePresented)
{
    // The player walks as the playthrough does; the listing comes after both notices have played.
    const std::string walk = PlaythroughTo("Workshop") + "@+200 console achievlog\n";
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
    const std::regex error("[^\n]*\\]:E:(?![^\n]*time = )[^\n]*");
    std::smatch found;
    EXPECT_FALSE(std::regex_search(run.m_Output, found, error)) << found.str();
}

// The notice of "Explorer", held on the screen as the player comes into the workshop, stands in the top right
// corner, clear of the room's name painted across the top of its wall (it once slid down over the middle of
// the top edge and hid the workshop's, the study's and the harbour's names).
TEST(DemoAchievements, TheNoticeInTheWorkshopLeavesTheRoomsPaintedNameInSight)
{
    const std::string display = XDisplayPrefix();
    if (display.empty())
        GTEST_SKIP() << "no X display and no Xvfb";
    // Held from 0.4 s to 1.8 s after it comes up, which is as the workshop is entered.
    const std::string walk = PlaythroughToTheStepInto("Workshop");
    const int held = FramesOf(walk).m_LastFrame + 70;
    const std::filesystem::path shot = std::filesystem::absolute("workshop-notice.png");
    std::filesystem::remove(shot);
    const SDriverRun run = RunDemoDriver("--renderer hardware --draw screenshots --frames " + std::to_string(held + 2) +
                                             InputScriptArguments("workshop-notice.input", walk) + " --screenshot " +
                                             shot.string() + "@" + std::to_string(held),
                                         display + " env LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0",
                                         "workshop-notice");
    if (run.m_Output.find("the hardware renderer needs a display") != std::string::npos)
        GTEST_SKIP() << run.m_Output;
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Achievement \"Explorer\": Pending -> Completed"), std::string::npos) << run.m_Output;
    const SDemoShot picture = ReadDemoShot(shot);
    const SDemoShot wall = ReadDemoShot(DemoArtFolder() / "workshop_background.png");
    ASSERT_EQ(picture.m_Width, 1024);
    ASSERT_GT(wall.m_Width, 0);
    // "The Workshop", 40 high about (580, 40), as the wall's picture has it.
    EXPECT_NEAR(picture.MeanBrightness(450, 22, 710, 58), wall.MeanBrightness(450, 22, 710, 58), 6.0)
        << "the room's name is covered";
    // The notice's light paper over the dark boards of the corner.
    EXPECT_GT(picture.MeanBrightness(870, 30, 1000, 110), wall.MeanBrightness(870, 30, 1000, 110) + 150.0)
        << "no notice in the corner";
}
} // namespace Tovra::Test
