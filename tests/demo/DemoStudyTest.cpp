// The study end to end: its sign is shown on entering by an "OnEnter" action whose condition reads
// "demo_show_sign" from "game.json", and its door lets the player out only once the workshop has been
// visited and the study's custom condition holds. The headless driver jumps there by the location's cheat,
// reads the sign through the console and clicks the door.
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
// The door (study_background.png, taken by the door switcher) and the frame before which the runs click it,
// well after the console's jumps.
constexpr float kDoorX = 870.0f;
constexpr float kDoorY = 400.0f;
constexpr int kDoorClickFrame = 70;

// The sign's visibility as the console printed it: "1", "0", or empty when it printed none.
std::string SignVisibility(const std::string& output)
{
    std::smatch match;
    if (std::regex_search(output, match, std::regex("getp: value of '[^']*Visible'= '([^']*)'")))
        return match[1];
    return {};
}

SDriverRun RunConsole(const std::string& name, const std::string& script, const std::string& extra = {})
{
    const std::string file = name + ".console";
    std::ofstream(file) << script;
    return RunDemoDriver("--console " + file + extra, std::string(), name + "-run");
}

// Whether the run entered location A after the study.
bool LeftForLocationA(const std::string& output)
{
    const size_t study = output.find("Entering map demo.Standard.Study");
    return study != std::string::npos &&
           output.find("Entering map demo.Standard.LocationA", study) != std::string::npos;
}

TEST(DemoStudy, TheSignShowsOnlyWhenGameJsonAsksForIt)
{
    const std::string script =
        std::string("map study\n\n\n") + kSign + "getp \"|General|Graphics\" Visible\n";
    const SDriverRun shown = RunConsole("study-sign", script);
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
    const SDriverRun hidden = RunConsole("study-no-sign", script, " --root " + (root / "Game").string());
    ASSERT_EQ(hidden.m_ExitCode, 0) << hidden.m_Output;
    ASSERT_NE(hidden.m_Output.find("Entering map demo.Standard.Study"), std::string::npos) << hidden.m_Output;
    EXPECT_EQ(SignVisibility(hidden.m_Output), "0") << hidden.m_Output;
}

TEST(DemoStudy, TheDoorOpensOnlyOnceTheWorkshopWasVisited)
{
    const std::string click =
        " --frames 100" + InputScriptArguments("study-door.txt", ClickLines(kDoorX, kDoorY, kDoorClickFrame));
    const SDriverRun locked = RunConsole("study-locked", "map study\n", click);
    ASSERT_EQ(locked.m_ExitCode, 0) << locked.m_Output;
    ASSERT_NE(locked.m_Output.find("Input script: 3 events before frame 70"), std::string::npos)
        << locked.m_Output;
    EXPECT_FALSE(LeftForLocationA(locked.m_Output)) << locked.m_Output;

    const SDriverRun open = RunConsole("study-open", "map workshop\n\n\nmap study\n", click);
    ASSERT_EQ(open.m_ExitCode, 0) << open.m_Output;
    ASSERT_NE(open.m_Output.find("Entering map demo.Standard.Workshop"), std::string::npos) << open.m_Output;
    EXPECT_TRUE(LeftForLocationA(open.m_Output)) << open.m_Output;
}
} // namespace
} // namespace Tovra::Test
