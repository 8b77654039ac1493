// The study's desk end to end: the desk's left pedestal opens the full-screen "Desk" scene, whose three items
// the player finds with one click each, as the playthrough does; the last find ends the scene and its way back
// returns to the study. The test reads the scene's count through the console.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
constexpr const char* kDeskScene = "cd \"3735928559:75:0:0:0:0:0:0:0:0:11\"\n";

// The lines of the output that hold every one of the texts.
size_t LinesWith(const std::string& output, const std::vector<std::string>& texts)
{
    size_t count = 0;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        count += std::all_of(texts.begin(), texts.end(),
                             [&line](const std::string& text) { return line.find(text) != std::string::npos; });
    return count;
}

// The value a "getp" printed for the field, or empty when it printed none.
std::string PrintedValue(const std::string& output, const std::string& field)
{
    std::smatch match;
    if (std::regex_search(output, match, std::regex("getp: value of '" + field + "'= '([^']*)'")))
        return match[1];
    return {};
}
} // namespace

TEST(DemoHiddenObject, ThreeClicksFinishTheDeskSceneAndLeadBackToTheStudy)
{
    const std::string walk = PlaythroughTo("Study from the desk") + "@+1 console " + kDeskScene +
                             "@+1 console getp FoundItems\n";
    const SDriverRun run =
        RunDemoDriver(InputScriptArguments("desk-scene.input", walk), std::string(), "desk-scene-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;

    // Loaded with the game, the scene waits for its own place: it starts on entering the desk, not before.
    const size_t ready = run.m_Output.find("Ho Instance ready to start: studydesk.SceneD.Desk");
    const size_t desk = run.m_Output.find("Entering map demo.Standard.StudyDesk");
    const size_t start = run.m_Output.find("Starting Ho Instance: studydesk.SceneD.Desk");
    ASSERT_NE(desk, std::string::npos) << run.m_Output;
    ASSERT_NE(start, std::string::npos) << run.m_Output;
    EXPECT_LT(ready, desk);
    EXPECT_LT(desk, start);
    EXPECT_EQ(run.m_Output.find("Starting Ho Instance", start + 1), std::string::npos) << run.m_Output;

    // Each click found one item; the third won the scene, whose back switcher took the player to the study.
    EXPECT_EQ(LinesWith(run.m_Output, {"### Handling Game event", "Good Move \"Desk\" Action"}), 3u) << run.m_Output;
    const size_t finish = run.m_Output.find("Finish \"Desk\" HiddenObject", start);
    ASSERT_NE(finish, std::string::npos) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Entering map demo.Standard.Study", finish), std::string::npos) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Achievement \"Desk\": Possible -> Completed"), std::string::npos);
    EXPECT_EQ(PrintedValue(run.m_Output, "FoundItems"), "3") << run.m_Output;
    EXPECT_EQ(run.m_Output.find("Ho Item: Trying to pick item which can not be picked"), std::string::npos);
}
} // namespace Tovra::Test
