// The strategy guide end to end: the HUD's guide button opens grandfather's walkthrough on its contents page;
// the library chapter stays locked until the hall's door is open; the next widget and a left flick turn the
// pages, a right flick turns back; the door step's thumbnail opens the full picture as a pop-up. The console
// reads what each turn shows: the contents button appears on content pages only, the template page carries
// the door's thumbnail, and the next widget goes on the last page.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
// The guide's objects (content/demo/Game/guide.xml).
std::string GuideObject(int number)
{
    return "cd \"3735928559:90:0:0:0:0:0:0:0:5:" + std::to_string(number) + "\"\n";
}
const std::string kGuideTemplatePage = GuideObject(20);
const std::string kGuideThumbnail = GuideObject(23);
const std::string kGuideNextWidget = GuideObject(42);
const std::string kGuideContentsWidget = GuideObject(43);
const std::string kGuideLockedNotice = GuideObject(45);
const std::string kGuideDoorCard = GuideObject(91);
const std::string kGuideVisible = "getp \"|General|Graphics\" Visible\n";
const std::string kGuideTexture = "getp \"Texture Name\"\n";

// Where the player clicks: the HUD's guide button, the contents page's second chapter, the next widget, the
// door's thumbnail, the veil beside its pop-up, the guide's close button.
constexpr float kGuideButtonX = 962.0f, kGuideButtonY = 738.0f;
constexpr float kGuideLibraryX = 512.0f, kGuideLibraryY = 328.0f;
constexpr float kGuideNextX = 778.0f, kGuideNextY = 622.0f;
constexpr float kGuideThumbnailX = 727.0f, kGuideThumbnailY = 204.0f;
constexpr float kGuideVeilX = 100.0f, kGuideVeilY = 100.0f;
constexpr float kGuideCloseX = 834.0f, kGuideCloseY = 44.0f;

// A quick horizontal stroke of the mouse over the page, four frames from press to release.
std::string GuideFlickLines(float fromX, float toX, float y, int frame)
{
    std::string lines = "@" + std::to_string(frame) + " mouse_move " + std::to_string(fromX) + " " +
                        std::to_string(y) + "\nmouse_down " + std::to_string(fromX) + " " + std::to_string(y) +
                        " left\n";
    for (int step = 1; step <= 3; ++step)
    {
        const float x = fromX + (toX - fromX) * static_cast<float>(step) / 3.0f;
        lines += "@" + std::to_string(frame + step) + " mouse_move " + std::to_string(x) + " " +
                 std::to_string(y) + "\n";
    }
    return lines + "mouse_up " + std::to_string(toX) + " " + std::to_string(y) + " left\n";
}

// A console script that runs the reads at their frames (one console line a frame) and lets the others pass.
std::string GuideConsoleAt(const std::map<int, std::string>& reads, int frames)
{
    std::string script;
    for (int frame = 0; frame < frames; ++frame)
    {
        auto read = reads.find(frame);
        script += read != reads.end() ? read->second : "\n";
    }
    return script;
}

} // namespace

// Opened before the door: the library chapter is refused with its notice; next turns to the first hall page
// (the contents widget appears), a left flick to the door's page on the template with door_thumb.png, whose
// click shows door.png in the pop-up; a right flick goes back to the clone's page (the template hides).
TEST(DemoStrategyGuide, TheGuideTurnsByItsNextWidgetAndByFlicksAndOpensTheDoorPicture)
{
    const int open = 100;
    const std::string clicks = StartNewGameLines() + ClickLines(kGuideButtonX, kGuideButtonY, open) +
                               ClickLines(kGuideLibraryX, kGuideLibraryY, open + 40) +
                               ClickLines(kGuideNextX, kGuideNextY, open + 70) + GuideFlickLines(700.0f, 500.0f, 400.0f, open + 100) +
                               ClickLines(kGuideThumbnailX, kGuideThumbnailY, open + 140) +
                               ClickLines(kGuideVeilX, kGuideVeilY, open + 170) + GuideFlickLines(400.0f, 600.0f, 400.0f, open + 200) +
                               ClickLines(kGuideCloseX, kGuideCloseY, open + 240);
    const int frames = open + 270;
    const std::string console =
        GuideConsoleAt({{open + 25, kGuideContentsWidget + kGuideVisible},
                   {open + 60, kGuideLockedNotice + kGuideVisible},
                   {open + 90, kGuideContentsWidget + kGuideVisible},
                   {open + 125, kGuideTemplatePage + kGuideVisible + kGuideThumbnail + kGuideTexture},
                   {open + 160, kGuideDoorCard + kGuideTexture},
                   {open + 225, kGuideTemplatePage + kGuideVisible}},
                  frames);
    std::ofstream("guide.console") << console;
    const SDriverRun run = RunDemoDriver("--console guide.console --frames " + std::to_string(frames) +
                                             InputScriptArguments("guide-clicks.txt", clicks),
                                         std::string(), "guide-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const size_t entered = out.find("Entering map demo.StrategyGuide");
    ASSERT_NE(entered, std::string::npos) << out;
    EXPECT_NE(out.find("Building Strategy Guide structure...", entered), std::string::npos);
    // The contents page and three pages of steps: the hall's first three, the door's own, the library's.
    EXPECT_NE(out.find("SG generated 4 pages", entered), std::string::npos) << out;
    EXPECT_EQ(CountOf(out, "guide chapter locked"), 1u) << out;
    EXPECT_NE(out.find("Call: OnShowPopUp", entered), std::string::npos) << out;
    EXPECT_NE(out.find("Call: OnHidePopUp", entered), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out), (std::vector<std::string>{"0", "1", "1", "1", "door_thumb.png", "door.png", "0"})) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}

// With the door open the library chapter opens on the guide's last page, where the next widget goes; the guide
// opened again shows the page it was left on.
TEST(DemoStrategyGuide, TheLibraryChapterOpensOnceTheDoorIsOpenAndTheGuideKeepsItsPage)
{
    const int lever = 60 + kNewGameFrames;
    const int open = 200;
    const std::string clicks = StartNewGameLines() + ClickLines(kLeverX, kLeverY, lever) +
                               ClickLines(kGuideButtonX, kGuideButtonY, open) +
                               ClickLines(kGuideLibraryX, kGuideLibraryY, open + 40) +
                               ClickLines(kGuideCloseX, kGuideCloseY, open + 100) +
                               ClickLines(kGuideButtonX, kGuideButtonY, open + 140);
    const int frames = open + 190;
    const std::string console = GuideConsoleAt({{open + 70, kGuideNextWidget + kGuideVisible + kGuideContentsWidget + kGuideVisible},
                                           {open + 170, kGuideNextWidget + kGuideVisible + kGuideContentsWidget + kGuideVisible}},
                                          frames);
    std::ofstream("guide-open.console") << console;
    const SDriverRun run = RunDemoDriver("--console guide-open.console --frames " + std::to_string(frames) +
                                             InputScriptArguments("guide-open-clicks.txt", clicks),
                                         std::string(), "guide-open-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find(":I:1: door opened"), std::string::npos) << out;
    EXPECT_EQ(CountOf(out, "Entering map demo.StrategyGuide"), 2u) << out;
    EXPECT_EQ(CountOf(out, "guide chapter locked"), 0u) << out;
    EXPECT_EQ(GetpValues(out), (std::vector<std::string>{"0", "1", "0", "1"})) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test
