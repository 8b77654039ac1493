// The diary end to end: in the hall the player picks up grandfather's letter, which unlocks the notes' second
// page, and the HUD's diary button shows its notice; a click on the button opens the diary ("Diary open")
// at the notes tab, on the new page (the page number reads "3 / 3"); a click on the diary's panel closes it
// ("Diary close") and the diary is hidden again.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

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
} // namespace

TEST(DemoDiary, TheLetterUnlocksANotesPageThatTheDiaryOpensAtAndThePanelClosesIt)
{
    // The console runs a line a frame: the page number is read while the diary is open, its visibility once
    // it has closed.
    // The first reading waits for the frames of a new game's start, which the dialogs and the loading screen
    // take, and falls between the button's click and the panel's.
    const std::string console = std::string(static_cast<size_t>(kLetterFrame + 39), '\n') +
                                "cd \"3735928559:89:0:0:0:0:0:0:0:0:52\"\n" +
                                "getp \"Caption\"\n" + std::string(40, '\n') +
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
    EXPECT_EQ(CountOf(run.m_Output, "Playing mechanics sound Diary open"), 1u);
    EXPECT_EQ(CountOf(run.m_Output, "Playing mechanics sound Diary close"), 1u);
    const std::regex error("[^\n]*\\]:E:(?![^\n]*time = )[^\n]*");
    std::smatch found;
    EXPECT_FALSE(std::regex_search(run.m_Output, found, error)) << found.str();
}
} // namespace Tovra::Test
