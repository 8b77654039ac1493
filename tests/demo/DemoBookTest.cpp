// The study's notebook end to end: the player walks up to the study as the playthrough does, a click on the
// closed notebook opens it (the book slides from its front-cover place to the open one), a drag pulls its
// right-hand page over to the next spread, whose page 3 shows the player the chest padlock's key on the desk (once
// the desk's picture search has been played; before, the page tells of it and the desk shows nothing); a click
// on page 4 closes it on its back cover, and its bookmark brings page 4 back at once. Under Xvfb, on the
// hardware renderer, a screenshot half way through the opening turn shows the cover squeezed towards the
// spine.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"
#include "tests/support/DemoShot.h"
#include "tests/support/PrivateDisplay.h"

namespace Tovra::Test::DemoBook
{
namespace
{
// study.xml: the notebook's pages are 150 x 190; closed on its front cover at (185, 505) only the cover
// shows, right of the spine (335 .. 485); open at (260, 505) the spread spans 260 .. 560 with the spine at 410.
constexpr float kCoverX = 430.0f, kCoverY = 600.0f;
constexpr float kRightPageX = 500.0f, kRightPageY = 600.0f;
// The bookmark hangs from the spine above the pages; closed on the back cover the book stands at (335, 505).
constexpr float kBookmarkX = 486.0f, kBookmarkY = 480.0f;
const std::string kKey = "cd \"3735928559:34:0:0:0:0:0:0:0:41:10\"";
const std::string kBook = "cd \"3735928559:34:0:0:0:0:0:0:0:43:1\"";
const std::string kCover = "cd \"3735928559:34:0:0:0:0:0:0:0:43:10\"";

// A slow stroke of the mouse from the point by dx, over forty frames (too slow for a flick), `after` frames
// after the step before.
std::string StrokeAfter(float x, float y, float dx, int after)
{
    std::string lines = "@+" + std::to_string(after) + " mouse_move " + std::to_string(x) + " " +
                        std::to_string(y) + "\nmouse_down " + std::to_string(x) + " " + std::to_string(y) +
                        " left\n";
    for (int step = 1; step <= 10; ++step)
        lines += "@+4 mouse_move " + std::to_string(x + dx * static_cast<float>(step) / 10.0f) + " " +
                 std::to_string(y) + "\n";
    return lines + "@+1 mouse_up " + std::to_string(x + dx) + " " + std::to_string(y) + " left\n";
}

// The walk into the study (as far as the playthrough's mark `place`) and through the notebook; the console
// reads the key's visibility before and after.
std::string NotebookWalk(const std::string& place = "Study from the shelf")
{
    return PlaythroughTo(place) + ConsoleAfter({kKey, "getp \"|General|Graphics\" Visible"}, 5) +
           ClickAfter(kCoverX, kCoverY, 10) + StrokeAfter(kRightPageX, kRightPageY, -320.0f, 60) +
           ConsoleAfter({kKey, "getp \"|General|Graphics\" Visible"}, 60) + ClickAfter(kRightPageX, kRightPageY, 5) +
           ConsoleAfter({kBook, "getp Transformation Position"}, 60) + ClickAfter(kBookmarkX, kBookmarkY, 5) +
           ConsoleAfter({kBook, "getp Transformation Position"}, 60);
}
} // namespace

TEST(DemoBook, TheNotebookOpensTurnsByDragClosesAndItsBookmarkBringsPageFour)
{
    const std::string walk = NotebookWalk();
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 10) +
                                             InputScriptArguments("book.input", walk),
                                         std::string(), "book-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const size_t study = out.find("Entering map demo.Standard.Study");
    ASSERT_NE(study, std::string::npos) << out;
    // The click opens the book on its first spread.
    const size_t opened = out.find("Book: OnShow 1", study);
    ASSERT_NE(opened, std::string::npos) << out;
    EXPECT_LT(out.find("Book: OnHide 0", study), opened);
    // The drag hides that spread and lands on the next, then page 4's click closes the book on the back cover.
    const size_t turned = out.find("Book: OnShow 3", opened);
    ASSERT_NE(turned, std::string::npos) << out;
    EXPECT_LT(out.find("Book: OnHide 2", opened), turned);
    const size_t closed = out.find("Book: OnShow 5", turned);
    ASSERT_NE(closed, std::string::npos) << out;
    // The bookmark turns back to page 4's spread at once.
    EXPECT_NE(out.find("Book: OnShow 4", closed), std::string::npos) << out;
    // Hidden until page 3 was read (the desk's picture search is done), the key lies on the desk after; the
    // book stood at its back-cover place and is back at its open one.
    EXPECT_EQ(GetpValues(out), (std::vector<std::string>{"0", "1", "335:505", "260:505"})) << out;
    EXPECT_EQ(CountOf(out, "Flick page"), 0u) << "the drag turns the leaf by its length";
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoBook, PageThreeShowsNoKeyBeforeTheDesksPicturesAreFound)
{
    // Straight into the study, the pictures not yet searched for: page 3 is read, and the desk stays bare.
    const std::string walk = NotebookWalk("Study");
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("book-early.input", walk),
                                         std::string(), "book-early-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Book: OnShow 3"), std::string::npos) << run.m_Output;
    const std::vector<std::string> values = GetpValues(run.m_Output);
    ASSERT_EQ(values.size(), 4u) << run.m_Output;
    EXPECT_EQ(values[0], "0");
    EXPECT_EQ(values[1], "0");
    EXPECT_EQ(FirstErrorLine(run.m_Output), "");
}

// On the hardware renderer: before the click the closed notebook shows its cover; a fifth of a second into the
// opening turn the cover has narrowed towards the spine (the book sliding on towards its open place), its
// inner part still the cover and the rest of the right-hand side showing page 2 below it.
TEST(DemoBook, PartWayThroughTheOpeningTurnTheCoverIsSqueezedTowardsTheSpine)
{
    const std::string display = XDisplayPrefix();
    if (display.empty())
        GTEST_SKIP() << "no X display and no Xvfb";
    std::string walk = PlaythroughTo("Study") + ClickAfter(kCoverX, kCoverY, 10);
    const int click = FramesOf(walk).m_LastFrame;
    // Read before the next frame's update, what the picture after this frame shows.
    walk += "@+8 console " + kBook + "\nconsole getp Transformation Position\nconsole " + kCover +
            "\nconsole getp Transformation Scale\n";
    const std::filesystem::path folder = std::filesystem::absolute("book-shots");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path closed = folder / "closed.png";
    const std::filesystem::path turning = folder / "turning.png";
    const SDriverRun run = RunDemoDriver(
        "--renderer hardware --draw screenshots --frames " + std::to_string(click + 20) + InputScriptArguments("book-shot.input", walk) +
            " --screenshot " + closed.string() + "@" + std::to_string(click - 2) + " --screenshot " +
            turning.string() + "@" + std::to_string(click + 7),
        display + " env LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0", "book-shot");
    if (run.m_Output.find("the hardware renderer needs a display") != std::string::npos)
        GTEST_SKIP() << run.m_Output;
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Book: OnHide 0"), std::string::npos) << run.m_Output;
    const std::vector<std::string> values = GetpValues(run.m_Output);
    ASSERT_EQ(values.size(), 2u) << run.m_Output;
    const float bookX = std::stof(values[0]);
    const float squeeze = std::stof(values[1]);
    // Part way through the first half of the turn, with the book on its way between its two places.
    ASSERT_GT(squeeze, 0.2f);
    ASSERT_LT(squeeze, 0.8f);
    ASSERT_GT(bookX, 185.0f);
    ASSERT_LT(bookX, 260.0f);
    const float spine = bookX + 150.0f;

    const SDemoShot before = ReadDemoShot(closed);
    const SDemoShot during = ReadDemoShot(turning);
    const SDemoShot cover = ReadDemoShot(DemoArtFolder() / "book_cover_front.png");
    const SDemoShot page = ReadDemoShot(DemoArtFolder() / "book_page_2.png");
    ASSERT_EQ(before.m_Width, 1024);
    ASSERT_EQ(during.m_Width, 1024);
    ASSERT_GT(cover.m_Width, 0);
    ASSERT_GT(page.m_Width, 0);
    // Points 175 down the pages (y 680), clear of the cover's frame and pictures and of page 2's writing.
    const struct
    {
        const SDemoShot& m_Shot;
        float m_X;
        const SDemoShot& m_Art;
        int32_t m_ArtX;
    } points[] = {
        {before, 335.0f + 30.0f, cover, 30},
        {before, 335.0f + 125.0f, cover, 125},
        {during, spine + squeeze * 60.0f, cover, 60},
        {during, spine + 135.0f, page, 135},
    };
    for (const auto& point : points)
    {
        const std::array<int, 3> seen = point.m_Shot.At(static_cast<int32_t>(point.m_X), 680);
        const std::array<int, 3> drawn = point.m_Art.At(point.m_ArtX, 175);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(seen[channel], drawn[channel], 6) << point.m_X << " channel " << channel;
    }
}
} // namespace Tovra::Test::DemoBook
