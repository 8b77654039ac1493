// The diary end to end: in the hall the player picks up grandfather's letter, which unlocks the notes' second
// page and says so in the HUD's comment, and the HUD's diary button shows its notice; a click on the button
// opens the diary ("Diary open") at the notes tab, on the new page (the page number reads "3 / 3"); a click on
// the diary's panel closes it ("Diary close") and the diary is hidden again. Its two tabs are buttons with captions that a click
// switches between.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
// The letter lies on the hall's floor (locationa.xml: 80 x 60 at 420, 600); the diary button sits on the
// HUD's bar (hud.xml: 56 x 56 at 840, 710); the open diary covers 112, 80 to 912, 640.
constexpr float kLetterX = 460.0f;
constexpr float kLetterY = 630.0f;
constexpr float kDiaryButtonX = 868.0f;
constexpr float kDiaryButtonY = 738.0f;
constexpr float kDiaryPanelX = 300.0f;
constexpr float kDiaryPanelY = 300.0f;
constexpr int kLetterFrame = 61 + kNewGameFrames;
// The open diary's tab buttons (hud.xml: 144 x 36 on screen at 108, 496 and 548, 496 of the diary) and the
// task the objectives' tutorial points at.
constexpr float kNotesTabX = 292.0f, kNotesTabY = 594.0f;
constexpr float kObjectivesTabX = 732.0f, kObjectivesTabY = 594.0f;
constexpr float kTaskX = 260.0f, kTaskY = 198.0f;
const std::vector<std::string> kTabsShown = {"cd \"3735928559:89:0:0:0:0:0:0:0:0:11\"",
                                             "getp \"|General|Graphics.Visible\"",
                                             "cd \"3735928559:90:0:0:0:0:0:0:0:0:10\"",
                                             "getp \"|General|Graphics.Visible\""};
} // namespace

TEST(DemoDiary, TheLetterUnlocksANotesPageThatTheDiaryOpensAtAndThePanelClosesIt)
{
    // The console runs a line a frame: the page number is read while the diary is open, its visibility once
    // it has closed.
    // The first reading waits for the frames of a new game's start, which the dialogs and the loading screen
    // take, and falls between the button's click and the panel's.
    const std::string console = std::string(static_cast<size_t>(kLetterFrame + 39), '\n') +
                                "cd \"3735928559:89:0:0:0:0:0:0:0:0:52\"\n" +
                                "getp \"Caption\"\n" + "getp \"Transformation.Position\"\n" +
                                "getp \"|General|Graphics.Width\"\n" + kCdHudComment + "getp \"|General|Graphics\" Visible\n" +
                                "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"\n" + "getp Caption\n" + std::string(34, '\n') +
                                "cd \"3735928559:89:0:0:0:0:0:0:0:0:10\"\n" + "getp \"|General|Graphics.Visible\"\n";
    std::ofstream("diary.console") << console;
    const std::string clicks = StartNewGameLines() + ClickLines(kLetterX, kLetterY, kLetterFrame) +
                               ClickLines(kDiaryButtonX, kDiaryButtonY, kLetterFrame + 23) +
                               ClickLines(kDiaryPanelX, kDiaryPanelY, kLetterFrame + 53);
    const SDriverRun run = RunDemoDriver("--console diary.console --frames " + std::to_string(kLetterFrame + 120) +
                                             InputScriptArguments("diary-clicks.txt", clicks),
                                         std::string(), "diary-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const size_t notice = run.m_Output.find(":I:1: diary notice");
    const size_t opened = run.m_Output.find("Playing mechanics sound Diary open");
    const size_t page = run.m_Output.find("getp: value of 'Caption'= '3 / 3'");
    const size_t closed = run.m_Output.find("Playing mechanics sound Diary close");
    const size_t hidden = run.m_Output.find("getp: value of '|General|Graphics.Visible'= '0'");
    ASSERT_NE(notice, std::string::npos) << run.m_Output;
    ASSERT_NE(opened, std::string::npos) << run.m_Output;
    ASSERT_NE(page, std::string::npos) << run.m_Output;
    ASSERT_NE(closed, std::string::npos) << run.m_Output;
    ASSERT_NE(hidden, std::string::npos) << run.m_Output;
    EXPECT_LT(notice, opened);
    EXPECT_LT(opened, page);
    EXPECT_LT(page, closed);
    EXPECT_LT(closed, hidden);
    // Taking the letter says where it went, for a player who would otherwise see it vanish from the floor.
    EXPECT_NE(run.m_Output.find("getp: value of '|General|Graphics.Visible'= '1'"), std::string::npos)
        << "the remark is on screen\n"
        << run.m_Output;
    EXPECT_NE(run.m_Output.find("getp: value of 'Caption'= 'demo_letter_read'"), std::string::npos)
        << "the comment shows the letter's remark, by its dictionary key\n"
        << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "Playing mechanics sound Diary open"), 1u);
    EXPECT_EQ(CountOf(run.m_Output, "Playing mechanics sound Diary close"), 1u);
    // The page number lies on one page: across the spine (the diary's middle, 400 in its own coordinates) its
    // " / " fell into the fold and "3 / 3" read "3 3".
    const std::vector<float> left = PropertyReadings(run.m_Output, "Transformation.Position");
    const std::vector<float> width = PropertyReadings(run.m_Output, "Width");
    ASSERT_EQ(left.size(), 1u) << run.m_Output;
    ASSERT_EQ(width.size(), 1u) << run.m_Output;
    EXPECT_TRUE(left[0] + width[0] <= 390.0f || left[0] >= 410.0f) << left[0] << " + " << width[0];
    EXPECT_EQ(FirstErrorLine(run.m_Output, {"time = "}), "");
}

// The diary opens at its objectives (the hall's task has come in); once the tutorial's arrow is put away, the
// "Notes" tab's button shows the notes and the "Objectives" one the objectives again, each tab alone.
TEST(DemoDiary, ItsTabButtonsSwitchBetweenTheNotesAndTheObjectives)
{
    const std::string walk = PlaythroughTo("Hall") + ClickAfter(kDiaryButtonX, kDiaryButtonY, 10) +
                             ClickAfter(kTaskX, kTaskY, 30) + ConsoleAfter(kTabsShown, 20) +
                             ClickAfter(kNotesTabX, kNotesTabY, 10) + ConsoleAfter(kTabsShown, 20) +
                             ClickAfter(kObjectivesTabX, kObjectivesTabY, 10) + ConsoleAfter(kTabsShown, 20);
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("diary-tabs.input", walk),
                                         std::string(), "diary-tabs-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_NE(run.m_Output.find("tutorial: the task is read"), std::string::npos) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Visible"), (std::vector<std::string>{"0", "1", "1", "0", "0", "1"}))
        << "the notes and the objectives, in turn\n"
        << run.m_Output;
    EXPECT_EQ(FirstErrorLine(run.m_Output), "");
}
} // namespace Tovra::Test
