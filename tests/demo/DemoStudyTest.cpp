// The study end to end: its sign is shown on entering by an "OnEnter" action whose condition reads
// "demo_show_sign" from "game.json", and the library's staircase leads up to it only once the workshop has
// been visited. The player walks there as the playthrough does; the test reads the sign through the console.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
constexpr const char* kSign = "cd \"3735928559:34:0:0:0:0:0:0:0:0:11\"\n";
// The library's staircase up to the study (locationb_background.png, taken by its switcher).
constexpr float kStairsX = 900.0f;
constexpr float kStairsY = 200.0f;

// The sign's visibility as the console printed it: "1", "0", or empty when it printed none.
std::string SignVisibility(const std::string& output)
{
    std::smatch match;
    if (std::regex_search(output, match, std::regex("getp: value of '[^']*Visible'= '([^']*)'")))
        return match[1];
    return {};
}

SDriverRun Walk(const std::string& name, const std::string& walk, const std::string& extra = {})
{
    return RunDemoDriver(InputScriptArguments(name + ".input", walk) + extra, std::string(), name + "-run");
}
} // namespace

TEST(DemoStudy, TheSignShowsOnlyWhenGameJsonAsksForIt)
{
    // The player walks up to the study as the playthrough does.
    const std::string walk =
        PlaythroughTo("Study") + "@+1 console " + kSign + "@+1 console getp \"|General|Graphics\" Visible\n";
    const SDriverRun shown = Walk("study-sign", walk);
    ASSERT_EQ(shown.m_ExitCode, 0) << shown.m_Output;
    ASSERT_NE(shown.m_Output.find("Entering map demo.Standard.Study"), std::string::npos) << shown.m_Output;
    EXPECT_EQ(SignVisibility(shown.m_Output), "1") << shown.m_Output;

    // The same game beside a "game.json" without the switch.
    const std::filesystem::path host = BuildFolder() / "host";
    const std::filesystem::path root = std::filesystem::absolute("study-no-sign");
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    for (const char* file : {"Game.nlo", "tovra.nilo"})
        std::filesystem::copy_file(host / file, root / file);
    std::ofstream(root / "game.json") << R"({"languages": "en"})";
    const SDriverRun hidden = Walk("study-no-sign", walk, " --root " + (root / "Game").string());
    ASSERT_EQ(hidden.m_ExitCode, 0) << hidden.m_Output;
    ASSERT_NE(hidden.m_Output.find("Entering map demo.Standard.Study"), std::string::npos) << hidden.m_Output;
    EXPECT_EQ(SignVisibility(hidden.m_Output), "0") << hidden.m_Output;
}

// The library's staircase takes the player up only once the workshop has been visited: straight from the
// hall the click on it leads nowhere; after the workshop and the harbour (the playthrough's way) it leads to
// the study, whose door leads back down.
TEST(DemoStudy, TheStairsOpenOnlyOnceTheWorkshopWasVisited)
{
    const SDriverRun locked = Walk("stairs-locked", PlaythroughTo("Library") + ClickAfter(kStairsX, kStairsY, 20) + "@+60 console getgamespeed\n");
    ASSERT_EQ(locked.m_ExitCode, 0) << locked.m_Output;
    ASSERT_NE(locked.m_Output.find("Console command: getgamespeed"), std::string::npos) << locked.m_Output;
    EXPECT_EQ(locked.m_Output.find("Entering map demo.Standard.Study"), std::string::npos) << locked.m_Output;

    const SDriverRun open = Walk("stairs-open", PlaythroughTo("Study") + ClickAfter(870.0f, 400.0f, 20) + "@+60 console getgamespeed\n");
    ASSERT_EQ(open.m_ExitCode, 0) << open.m_Output;
    const size_t workshop = open.m_Output.find("Entering map demo.Standard.Workshop");
    const size_t study = open.m_Output.find("Entering map demo.Standard.Study");
    ASSERT_NE(workshop, std::string::npos) << open.m_Output;
    ASSERT_NE(study, std::string::npos) << open.m_Output;
    EXPECT_LT(workshop, study);
    EXPECT_NE(open.m_Output.find("Entering map demo.Standard.LocationB", study), std::string::npos)
        << "the door leads back down\n" << open.m_Output;
}
} // namespace Tovra::Test
