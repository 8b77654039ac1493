// The hall's close-ups and the library's window end to end. In the hall the player opens the desk (the first
// zoom: the hall's view is zoomed towards the picture), sets the drums and the strip that lock its drawer and
// opens the drawer inside it (a zoom over a zoom), goes
// back twice in a row (the second while the first closing still runs), takes the key (the desk's counter
// ends the close-up: the last zoom, the hall's view comes back) and reads the letter on a pop-up card. In the
// library, reached through the hall's door, a click on the window holds a zoomed view for a second and then
// gives the old one back.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
// Location A's intro timer, whose cut-scene would take the input, is stopped first.
constexpr const char* kLeaveTimer = "cd \"3735928559:4:0:0:0:0:0:0:0:0:4\"\n";
// The hall table where the desk lies (150 x 60 at 550, 420); on the desk close-up (400 x 300 at 312, 234), the
// drawer, beside the key that lies in it once its cipher is set; the letter on the hall's picture; a spot on
// the dark veil beside the card.
constexpr float kDeskX = 625.0f, kDeskY = 450.0f;
constexpr float kDrawerX = 400.0f, kDrawerY = 500.0f;
constexpr float kKeyX = kDeskKeyX, kKeyY = kDeskKeyY;
constexpr float kNoteX = 362.0f, kNoteY = 224.0f;
constexpr float kVeilX = 100.0f, kVeilY = 700.0f;

size_t FindAfter(const std::string& output, const std::string& text, size_t from = 0)
{
    return output.find(text, from);
}

void ExpectNoErrorLine(const std::string& output)
{
    EXPECT_EQ(FirstErrorLine(output), "");
}
} // namespace

TEST(DemoZoom, TheDeskDrawerKeyAndLetterOpenAndCloseInOrder)
{
    std::ofstream("zoom.console") << std::string(kHallFrame - 5, '\n') + kLeaveTimer + "setp \"Active\" 0\n";
    // The drawer opens once its drums and strip are set.
    const int shown = kHallFrame + 4;
    const int open = shown + 40 + kDeskDrawerFrames;
    const std::string clicks = StartNewGameLines() + ClickLines(kDeskX, kDeskY, shown) +
                               OpenDeskDrawerLines(shown + 40) + ClickLines(kDrawerX, kDrawerY, open) +
                               KeyLines("Device Back", open + 20) + KeyLines("Device Back", open + 22) +
                               ClickLines(kKeyX, kKeyY, open + 40) + ClickLines(kNoteX, kNoteY, open + 65) +
                               ClickLines(kVeilX, kVeilY, open + 85);
    const SDriverRun run = RunDemoDriver("--console zoom.console --frames " + std::to_string(open + 110) +
                                             InputScriptArguments("zoom-clicks.txt", clicks),
                                         std::string(), "zoom-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const std::string desk = "locationa.HUDScene.ZoomScene.ZoomLayer.ZoomGroup.DeskZoom";

    // The desk: the first zoom, shown and settled.
    const size_t tried = FindAfter(out, "Proba pokazania zooma " + desk);
    ASSERT_NE(tried, std::string::npos) << out;
    const size_t first = FindAfter(out, "ShowFirstZoom!", tried);
    EXPECT_NE(FindAfter(out, "Pokazano zoom", tried), std::string::npos);
    const size_t settled = FindAfter(out, "AfterShoow " + desk, tried);
    ASSERT_NE(first, std::string::npos) << out;
    ASSERT_NE(settled, std::string::npos) << out;
    const std::regex zoomed("zooms locationa.SceneA from ([-0-9.e:]+), size ([-0-9.e:]+)");
    std::smatch from;
    ASSERT_TRUE(std::regex_search(out, from, zoomed)) << out;

    // The drawer opens over the desk: the next zoom, not a first one.
    const size_t over = FindAfter(out, ":I:1: zoom over a zoom", settled);
    ASSERT_NE(over, std::string::npos) << out;
    EXPECT_EQ(CountOf(out.substr(0, over), ":I:1: first zoom"), 1u);
    // Back: the drawer closes onto the desk; a second back during that closing is refused.
    const size_t below = FindAfter(out, ":I:1: zoom back to the one below", over);
    ASSERT_NE(below, std::string::npos) << out;
    EXPECT_NE(FindAfter(out, "Try to close zoom during closing zoom", below), std::string::npos) << out;

    // The key ends the desk's counter: the last zoom closes and the hall gets its very view back.
    const size_t expired = FindAfter(out, "DecExpiredCounter: 0", below);
    ASSERT_NE(expired, std::string::npos) << out;
    EXPECT_NE(FindAfter(out, "Try to hide zoom", expired), std::string::npos);
    EXPECT_NE(FindAfter(out, ":I:1: desk key taken", expired), std::string::npos);
    const size_t last = FindAfter(out, ":I:1: last zoom closed", expired);
    ASSERT_NE(last, std::string::npos) << out;
    const std::string back = "gives locationa.SceneA its view back at " + from[1].str() + ", size " + from[2].str();
    EXPECT_NE(FindAfter(out, back, last), std::string::npos) << out;

    // The letter: a pop-up card with the picture the thumbnail names, closed by a click beside it.
    const size_t card = FindAfter(out, "Proba pokazania zooma locationa.HUDScene.ZoomScene.CardLayer.CardGroup.NoteCard", last);
    ASSERT_NE(card, std::string::npos) << out;
    EXPECT_NE(FindAfter(out, "Call: OnShowPopUp", card), std::string::npos);
    EXPECT_NE(FindAfter(out, "Call: OnHidePopUp", card), std::string::npos) << out;
    ExpectNoErrorLine(out);
}

TEST(DemoZoom, TheLibraryWindowHoldsAZoomedViewForASecond)
{
    // The player walks into the library as the playthrough does, then clicks the window twice.
    const std::string walk =
        PlaythroughTo("Library") + ClickAfter(512.0f, 174.0f, 40) + ClickAfter(512.0f, 174.0f, 5);
    const SDriverRun run =
        RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 100) +
                          InputScriptArguments("window-walk.input", walk),
                      std::string(), "window-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const size_t held = FindAfter(out, "SuddenZoom locationb.SceneB.WindowZoom holds the view at 307.2:20.4, size 409.6:307.2");
    ASSERT_NE(held, std::string::npos) << out;
    const size_t given = FindAfter(out, "SuddenZoom locationb.SceneB.WindowZoom gives the view back at 0:0, size 1024:768", held);
    ASSERT_NE(given, std::string::npos) << out;
    EXPECT_NE(FindAfter(out, ":I:1: looked out of the window", given), std::string::npos);
    // The second click came while the zoom held the input: nothing reached the window.
    EXPECT_EQ(CountOf(out, "SuddenZoom locationb.SceneB.WindowZoom holds the view"), 1u);
    ExpectNoErrorLine(out);
}
} // namespace Tovra::Test
