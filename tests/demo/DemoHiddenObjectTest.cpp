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
constexpr const char* kListArea = "cd \"3735928559:75:0:0:0:0:0:0:0:0:32\"\n";
constexpr const char* kSonarPicture = "cd \"3735928559:75:0:0:0:0:0:0:0:0:54\"\n";

// The field's name as a pattern: group paths hold "|" and names ".".
std::string FieldPattern(const std::string& field)
{
    std::string pattern;
    for (char c : field)
    {
        if (c == '|' || c == '.')
            pattern += '\\';
        pattern += c;
    }
    return "getp: value of '" + pattern + "'= '([^']*)'";
}

// The playthrough into the desk scene, with "Advanced" chosen on the difficulty question (its check box
// once the question has faded in, then Enter), where the desk punishes random clicking.
std::string WalkIntoTheDeskAtAdvanced()
{
    std::string walk = PlaythroughTo("Desk");
    const std::string enter = "@+10 key_down Return\n";
    const size_t at = walk.find(enter);
    if (at == std::string::npos)
        return {};
    walk.replace(at, enter.size(), ClickAfter(336.0f, 387.0f, 10) + "@+5 key_down Return\n");
    return walk;
}

// Every value "getp" printed for the field, in order.
std::vector<std::string> PrintedValues(const std::string& output, const std::string& field)
{
    std::vector<std::string> values;
    const std::regex pattern(FieldPattern(field));
    for (auto it = std::sregex_iterator(output.begin(), output.end(), pattern); it != std::sregex_iterator(); ++it)
        values.push_back((*it)[1]);
    return values;
}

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
    if (std::regex_search(output, match, std::regex(FieldPattern(field))))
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

// In the desk at "Advanced": the found watch's name turns "Found items color" while the others keep theirs;
// three quick clicks on the blotter punish, and the magnifying glass clicked during it is not found; the
// pointer resting on a name shows that item's sonar picture.
TEST(DemoHiddenObject, AFindGreysItsNameRandomClicksArePunishedAndANameShowsItsPicture)
{
    const std::string walk = WalkIntoTheDeskAtAdvanced();
    ASSERT_FALSE(walk.empty());
    const std::string list = std::string("@+1 console ") + kListArea;
    const std::string script =
        walk + ClickAfter(246.0f, 304.0f, 10) + "@+80 console " + kListArea + "@+1 console cd \"mojLabel\"\n" +
        "@+1 console getp \"Graphics\" Color\n" + list + "@+1 console cd \"mojLabel_1\"\n" +
        "@+1 console getp \"Graphics\" Color\n" + ClickAfter(500.0f, 200.0f, 5) + ClickAfter(520.0f, 210.0f, 5) +
        ClickAfter(540.0f, 220.0f, 5) + ClickAfter(622.0f, 462.0f, 10) + "@+30 mouse_move 300 625\n" +
        "@+10 console " + kDeskScene + "@+1 console getp FoundItems\n" + "@+1 console " + kSonarPicture +
        "@+1 console getp \"|General|Graphics\" Visible\n";
    const SDriverRun run =
        RunDemoDriver(InputScriptArguments("desk-advanced.input", script), std::string(), "desk-advanced-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(PrintedValues(run.m_Output, "Graphics.Color"),
              (std::vector<std::string>{"0.62:0.55:0.45:1", "0.3:0.18:0.06:1"}))
        << run.m_Output;
    EXPECT_NE(run.m_Output.find("Player is punished!"), std::string::npos) << run.m_Output;
    EXPECT_EQ(PrintedValue(run.m_Output, "FoundItems"), "1") << "the glass clicked while punished\n" << run.m_Output;
    EXPECT_EQ(PrintedValue(run.m_Output, "|General|Graphics.Visible"), "1") << run.m_Output;
}
} // namespace Tovra::Test
