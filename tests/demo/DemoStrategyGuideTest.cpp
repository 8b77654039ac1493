// The strategy guide end to end: the HUD's guide button opens grandfather's walkthrough on its contents page;
// the library chapter stays locked until the hall's door is open; the next widget and a left flick turn the
// pages, a right flick turns back; the door step's thumbnail opens the full picture as a pop-up. The console
// reads what each turn shows: the contents button appears on content pages only, the template page carries
// the door's thumbnail, and the next widget goes on the last page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
// The guide's objects (content/demo/Game/guide.xml), and the console commands that read them.
std::string GuideObject(int number)
{
    return "cd \"3735928559:90:0:0:0:0:0:0:0:5:" + std::to_string(number) + "\"";
}
const std::string kGuideTemplatePage = GuideObject(20);
const std::string kGuideThumbnail = GuideObject(23);
const std::string kGuideNextWidget = GuideObject(42);
const std::string kGuideContentsWidget = GuideObject(43);
const std::string kGuideLockedNotice = GuideObject(45);
const std::string kGuideDoorCard = GuideObject(91);
const std::string kGuideVisible = "getp \"|General|Graphics\" Visible";
const std::string kGuideTexture = "getp \"Texture Name\"";

// Where the player clicks: the HUD's guide button, the contents page's second chapter, the next widget, the
// door's thumbnail, the veil beside its pop-up, the guide's close button.
constexpr float kGuideButtonX = 100.0f, kGuideButtonY = 36.0f;
constexpr float kGuideLibraryX = 512.0f, kGuideLibraryY = 328.0f;
constexpr float kGuideNextX = 778.0f, kGuideNextY = 622.0f;
constexpr float kGuideThumbnailX = 727.0f, kGuideThumbnailY = 204.0f;
constexpr float kGuideVeilX = 100.0f, kGuideVeilY = 100.0f;
constexpr float kGuideCloseX = 834.0f, kGuideCloseY = 44.0f;

// A quick horizontal stroke of the mouse over the page, `after` frames after the step before: three frames
// from press to release.
std::string GuideFlickAfter(float fromX, float toX, float y, int after)
{
    std::string lines = "@+" + std::to_string(after) + " mouse_move " + std::to_string(fromX) + " " +
                        std::to_string(y) + "\nmouse_down " + std::to_string(fromX) + " " +
                        std::to_string(y) + " left\n";
    for (int step = 1; step <= 3; ++step)
    {
        const float x = fromX + (toX - fromX) * static_cast<float>(step) / 3.0f;
        lines += "@+1 mouse_move " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    return lines + "mouse_up " + std::to_string(toX) + " " + std::to_string(y) + " left\n";
}

SDriverRun GuideWalk(const std::string& walk, const std::string& name)
{
    return RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 30) +
                             InputScriptArguments(name + ".input", walk),
                         std::string(), name);
}
} // namespace

// Opened in the hall before the door: the library chapter is refused with its notice; next turns to the first
// hall page (the contents widget appears), a left flick to the door's page on the template with
// door_thumb.png, whose click shows door.png in the pop-up; a right flick goes back to the clone's page (the
// template hides).
TEST(DemoStrategyGuide, TheGuideTurnsByItsNextWidgetAndByFlicksAndOpensTheDoorPicture)
{
    const std::string walk =
        PlaythroughTo("Hall") + ClickAfter(kGuideButtonX, kGuideButtonY, 10) +
        ConsoleAfter({kGuideContentsWidget, kGuideVisible}, 25) +
        ClickAfter(kGuideLibraryX, kGuideLibraryY, 14) +
        ConsoleAfter({kGuideLockedNotice, kGuideVisible}, 20) + ClickAfter(kGuideNextX, kGuideNextY, 9) +
        ConsoleAfter({kGuideContentsWidget, kGuideVisible}, 20) + GuideFlickAfter(700.0f, 500.0f, 400.0f, 9) +
        ConsoleAfter({kGuideTemplatePage, kGuideVisible, kGuideThumbnail, kGuideTexture}, 22) +
        ClickAfter(kGuideThumbnailX, kGuideThumbnailY, 12) +
        ConsoleAfter({kGuideDoorCard, kGuideTexture}, 20) + ClickAfter(kGuideVeilX, kGuideVeilY, 9) +
        GuideFlickAfter(400.0f, 600.0f, 400.0f, 30) + ConsoleAfter({kGuideTemplatePage, kGuideVisible}, 22) +
        ClickAfter(kGuideCloseX, kGuideCloseY, 14);
    const SDriverRun run = GuideWalk(walk, "guide-hall");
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

// Through the open door into the library, the library chapter opens on the guide's last page, where the next
// widget goes; the guide opened again shows the page it was left on.
TEST(DemoStrategyGuide, TheLibraryChapterOpensOnceTheDoorIsOpenAndTheGuideKeepsItsPage)
{
    const std::vector<std::string> widgets = {kGuideNextWidget, kGuideVisible, kGuideContentsWidget,
                                              kGuideVisible};
    const std::string walk = PlaythroughToInOneRun("Library") + ClickAfter(kGuideButtonX, kGuideButtonY, 10) +
                             ClickAfter(kGuideLibraryX, kGuideLibraryY, 40) + ConsoleAfter(widgets, 30) +
                             ClickAfter(kGuideCloseX, kGuideCloseY, 27) +
                             ClickAfter(kGuideButtonX, kGuideButtonY, 40) + ConsoleAfter(widgets, 30);
    const SDriverRun run = GuideWalk(walk, "guide-library");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find(":I:1: door opened"), std::string::npos) << out;
    EXPECT_EQ(CountOf(out, "Entering map demo.StrategyGuide"), 2u) << out;
    EXPECT_EQ(CountOf(out, "guide chapter locked"), 0u) << out;
    EXPECT_EQ(GetpValues(out), (std::vector<std::string>{"0", "1", "0", "1"})) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test
