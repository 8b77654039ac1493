// The main menu's extras, end to end: the "Extras" button opens the extras menu page, its "Gallery" button
// the gallery, a thumbnail the picture page; the device's back key walks back a page at a time and the menu's
// own "Back" button returns to the main menu. Every page logs its page events, which must come in the order
// the page tree gives, and the menu underneath takes no click while a page covers it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
// Where the buttons lie on the game screen (mainmenu.xml): their centres.
constexpr float kExtrasX = 870.0f;
constexpr float kExtrasY = 568.0f;
constexpr float kGalleryX = 512.0f;
constexpr float kGalleryY = 358.0f;
constexpr float kChestThumbX = 242.0f;
constexpr float kChestThumbY = 395.0f;
constexpr float kBackX = 512.0f;
constexpr float kBackY = 708.0f;

std::string BackKeyLines(int frame)
{
    return "@" + std::to_string(frame) + " key_down Device Back\nkey_up Device Back\n";
}

// The positions of the lines in the output, in order; npos for one not found after the one before.
std::vector<size_t> FindInOrder(const std::string& output, const std::vector<std::string>& lines)
{
    std::vector<size_t> found;
    size_t from = 0;
    for (const std::string& line : lines)
    {
        const size_t at = output.find(line, from);
        found.push_back(at);
        if (at == std::string::npos)
            break;
        from = at + line.size();
    }
    return found;
}
} // namespace

TEST(DemoExtras, ButtonsOpenThePagesAndTheBackKeyReturnsOneAtATime)
{
    // The menu is up at frame 23; each page fades in over a fifth of a second (12 frames).
    const std::string lines = ClickLines(kExtrasX, kExtrasY, 40) + ClickLines(kGalleryX, kGalleryY, 70) +
                              ClickLines(kChestThumbX, kChestThumbY, 100) + BackKeyLines(130) +
                              BackKeyLines(160) +
                              // Where "Play" lies: the extras menu covers it, so nothing starts.
                              ClickLines(kPlayButtonX, kPlayButtonY, 190) + ClickLines(kBackX, kBackY, 220);
    const SDriverRun run = RunDemoDriver("--frames 250" + InputScriptArguments("extras-walk.txt", lines),
                                         std::string(), "extras-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::vector<std::string> expected = {
        "extras: menu shown",
        "extras: menu under a child page",
        "extras: gallery shown",
        "extras: gallery under a child page",
        "extras: picture of the chest shown",
        // The back key: the picture closes and the gallery comes back, then the gallery closes.
        "extras: picture of the chest hidden",
        "extras: gallery shown",
        "extras: gallery hidden",
        "extras: menu shown",
        // The menu's "Back" button closes the extras.
        "extras: menu hidden",
    };
    const std::vector<size_t> found = FindInOrder(run.m_Output, expected);
    for (size_t index = 0; index < expected.size(); ++index)
    {
        ASSERT_LT(index, found.size()) << "missing \"" << expected[index] << "\"\n" << run.m_Output;
        ASSERT_NE(found[index], std::string::npos)
            << "\"" << expected[index] << "\" not after the lines before it\n"
            << run.m_Output;
    }
    // Nothing else happened on the pages: one line per step.
    EXPECT_EQ(CountOf(run.m_Output, "extras: "), expected.size()) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("Entering map demo.Standard"), std::string::npos)
        << "the covered Play button started the game";
    EXPECT_EQ(run.m_Output.find("]:E:"), std::string::npos) << run.m_Output;
}

// Escape on an extras page goes back a page as the back key does, to the main menu at last: it does not ask
// whether to quit the game, which it does only on the main menu itself.
TEST(DemoExtras, EscapeOnAnExtrasPageGoesBackAndOnlyTheMenuAsksToQuit)
{
    const auto escape = [](int frame) { return "@" + std::to_string(frame) + " key_down Escape\nkey_up Escape\n"; };
    const std::string lines = ClickLines(kExtrasX, kExtrasY, 40) + ClickLines(kGalleryX, kGalleryY, 70) +
                              escape(100) + escape(130) + escape(170);
    const SDriverRun run = RunDemoDriver("--frames 200" + InputScriptArguments("extras-escape.txt", lines),
                                         std::string(), "extras-escape-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::vector<std::string> expected = {"extras: gallery shown", "extras: gallery hidden", "extras: menu shown",
                                               "extras: menu hidden", "ShowDialog: QuitDialog"};
    const std::vector<size_t> found = FindInOrder(run.m_Output, expected);
    ASSERT_EQ(found.size(), expected.size()) << run.m_Output;
    for (size_t index = 0; index < expected.size(); ++index)
        EXPECT_NE(found[index], std::string::npos) << "\"" << expected[index] << "\" not in order\n" << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "ShowDialog: QuitDialog"), 1u) << "only the menu itself asks\n" << run.m_Output;
}

TEST(DemoExtras, TheBackKeyOnTheMainMenuLeavesTheClosedExtrasAlone)
{
    // No page open: the key is not the extras' business.
    const SDriverRun run =
        RunDemoDriver("--frames 60" + InputScriptArguments("extras-closed.txt", BackKeyLines(40)),
                      std::string(), "extras-closed-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("extras: "), std::string::npos) << run.m_Output;
}
} // namespace Tovra::Test
