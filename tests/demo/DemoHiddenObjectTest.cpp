// The study's desk end to end: the desk's left pedestal opens the full-screen "Desk" scene, whose ten items
// (among grandfather's clutter, some partly covered) the player finds with one click each, as the playthrough
// does; the last find ends the scene and its way back returns to the study. The test reads the scene's count
// through the console.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"
#include "tests/support/TestSupport.h"

namespace Tovra::Test
{
namespace
{
constexpr const char* kDeskScene = "cd \"3735928559:75:0:0:0:0:0:0:0:0:11\"\n";
constexpr const char* kListArea = "cd \"3735928559:75:0:0:0:0:0:0:0:0:32\"\n";
constexpr const char* kSonarPicture = "cd \"3735928559:75:0:0:0:0:0:0:0:0:54\"\n";
constexpr const char* kShelfScene = "cd \"3735928559:75:0:0:0:0:0:0:0:1:1\"\n";
constexpr const char* kShelfFinalImage = "cd \"3735928559:75:0:0:0:0:0:0:0:1:2\"\n";
constexpr const char* kShelfTornHalf = "cd \"3735928559:75:0:0:0:0:0:0:0:1:60\"\n";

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

TEST(DemoHiddenObject, TenClicksFinishTheDeskSceneAndLeadBackToTheStudy)
{
    // From the start: the scene is loaded with the new game, which a saved game's load does otherwise.
    const std::string walk = PlaythroughToInOneRun("Desk") + "@+1 console " + kShelfTornHalf +
                             "@+1 console getp \"|General|Graphics\" Visible\n" +
                             PlaythroughBetween("Desk", "Study from the desk") + "@+1 console " + kDeskScene +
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
    EXPECT_EQ(run.m_Output.find("Starting Ho Instance: studydesk.SceneD.Desk", start + 1), std::string::npos)
        << run.m_Output;

    // Each click found one item; the tenth won the scene, whose back switcher took the player to the study. The
    // list laid its ten names out (in columns on the strip) without giving up.
    EXPECT_EQ(LinesWith(run.m_Output, {"### Handling Game event", "Good Move \"Desk\" Action"}), 10u) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("couldn't find good enough solution to place labels"), std::string::npos)
        << run.m_Output;
    const size_t finish = run.m_Output.find("Finish \"Desk\" HiddenObject", start);
    ASSERT_NE(finish, std::string::npos) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Entering map demo.Standard.Study", finish), std::string::npos) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Achievement \"Desk\": Possible -> Completed"), std::string::npos);
    EXPECT_EQ(PrintedValue(run.m_Output, "FoundItems"), "10") << run.m_Output;
    EXPECT_EQ(run.m_Output.find("Ho Item: Trying to pick item which can not be picked"), std::string::npos);
    // The next scene's pieces lie hidden during this one: they once lay on the desk, doing nothing.
    EXPECT_EQ(PrintedValue(run.m_Output, "|General|Graphics.Visible"), "0") << run.m_Output;
}

// In the desk at "Advanced": the found watch's name turns "Found items color" while the others keep theirs;
// three quick clicks on the blotter punish (with the punishment's cursor), and the magnifying glass clicked
// during it is not found; the pointer resting on a name shows that item's sonar picture.
TEST(DemoHiddenObject, AFindGreysItsNameRandomClicksArePunishedAndANameShowsItsPicture)
{
    // From the start: the names' colours are read as the scene's own, not as a saved game brings them back (in
    // bytes).
    const std::string walk = AtAdvanced(PlaythroughToInOneRun("Desk"));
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
    // The punishment shows its own cursor: its picture loads (the pointer does not vanish), and nothing is
    // logged as an error.
    EXPECT_EQ(run.m_Output.find("Failed to load cursor image"), std::string::npos) << run.m_Output;
    EXPECT_EQ(FirstErrorLine(run.m_Output), "");
    EXPECT_EQ(PrintedValue(run.m_Output, "|General|Graphics.Visible"), "1") << run.m_Output;
}

// In the desk at "Advanced": the hint button asked once starts to recharge, and three quick clicks on it while
// it recharges (it takes no input then) are clicks on the HUD, not wrong clicks on the picture: no punishment.
// The same three clicks on the blotter punish (the test above).
TEST(DemoHiddenObject, ClicksOnTheRechargingHintButtonAreNoMisses)
{
    const std::string walk = PlaythroughToAtAdvanced("Desk");
    ASSERT_FALSE(walk.empty());
    const std::string script = walk + ClickAfter(980.0f, 660.0f, 10) + ClickAfter(980.0f, 660.0f, 30) +
                               ClickAfter(980.0f, 660.0f, 5) + ClickAfter(980.0f, 660.0f, 5) +
                               ClickAfter(978.0f, 662.0f, 5) + "@+60\n";
    const SDriverRun run =
        RunDemoDriver(InputScriptArguments("desk-hint-clicks.input", script), std::string(), "desk-hint-clicks-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Starting Ho Instance: studydesk.SceneD.Desk"), std::string::npos) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("Player is punished!"), std::string::npos) << run.m_Output;
    EXPECT_EQ(FirstErrorLine(run.m_Output), "");
}

// The desk's second scene, "Shelf", a Super Frog scene that starts when the player opens the desk again: its
// four torn halves found, each picture completes in its frame, the finale flies both onto the final image
// ("The night ferry", shown), and only then does the scene finish and its way back return to the study.
TEST(DemoHiddenObject, TheShelfFinishesAfterItsFourPiecesAndTheFinale)
{
    const std::string walk = PlaythroughTo("Study from the shelf") + "@+1 console " + kShelfScene +
                             "@+1 console getp FoundItems\n" + "@+1 console " + kShelfFinalImage +
                             "@+1 console getp \"|General|Graphics\" Visible\n";
    const SDriverRun run =
        RunDemoDriver(InputScriptArguments("shelf-scene.input", walk), std::string(), "shelf-scene-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const size_t desk = run.m_Output.find("Finish \"Desk\" HiddenObject");
    const size_t start = run.m_Output.find("Starting Ho Instance: studydesk.SceneD.Shelf");
    ASSERT_NE(desk, std::string::npos) << run.m_Output;
    ASSERT_NE(start, std::string::npos) << run.m_Output;
    EXPECT_LT(desk, start) << "the shelf follows the desk";
    EXPECT_EQ(LinesWith(run.m_Output, {"### Handling Game event", "Good Move \"Shelf\" Action"}), 4u) << run.m_Output;
    const size_t finish = run.m_Output.find("Finish \"Shelf\" HiddenObject", start);
    ASSERT_NE(finish, std::string::npos) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Entering map demo.Standard.Study", finish), std::string::npos) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("Unable to ling FrogItem"), std::string::npos);
    EXPECT_EQ(run.m_Output.find("has no final image"), std::string::npos);
    EXPECT_EQ(PrintedValue(run.m_Output, "FoundItems"), "4") << run.m_Output;
    EXPECT_EQ(PrintedValue(run.m_Output, "|General|Graphics.Visible"), "1") << "the final image stays";
}

// The shelf's list shows two empty picture frames and no words: as the scene starts, a remark in the HUD's
// comment says what to look for, the halves of two torn pictures, and it stands on the screen while the player
// looks at the desk. (The scene first starts as the desk's search ends and the player is sent back to the
// study, whose switch puts the comment away: the remark must come again when the player opens the desk.)
TEST(DemoHiddenObject, TheShelfSaysAtItsStartWhatToLookFor)
{
    const std::string walk = PlaythroughTo("Shelf") + "@+20 console cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"\n" +
                             "@+1 console getp Caption\n@+1 console cd \"3735928559:6:0:0:0:0:0:0:0:0:106\"\n" +
                             "@+1 console getp \"|General|Graphics\" Visible\n";
    const SDriverRun run =
        RunDemoDriver(InputScriptArguments("shelf-start.input", walk), std::string(), "shelf-start-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Starting Ho Instance: studydesk.SceneD.Shelf"), std::string::npos) << run.m_Output;
    EXPECT_EQ(PrintedValue(run.m_Output, "Caption"), "demo_shelf_start") << run.m_Output;
    EXPECT_EQ(PrintedValue(run.m_Output, "|General|Graphics.Visible"), "1") << "the remark is on the screen";
}

// The survey's content folder (tests/data/ho_survey) lays a survey over the demo's desk scene: each item the
// player clicks opens its dialog instead of being found, and each answer writes one line of the survey log in
// the working folder ("SL_demo_<seconds>.csv": location, item, button), after which the item is found.
TEST(DemoHiddenObject, TheSurveyWritesALinePerAnswerAndThenPicksTheItem)
{
    const std::filesystem::path root = std::filesystem::absolute("survey-content");
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Game");
    std::filesystem::copy_file(BuildFolder() / "host" / "tovra.nilo", root / "tovra.nilo");
    std::filesystem::copy(BuildFolder() / "host" / "Game.nlo", root / "Game.nlo");
    // The desk scene with the survey put in after its scene's first object.
    std::ifstream deskFile(DemoArtFolder() / "studydesk.xml");
    std::string desk((std::istreambuf_iterator<char>(deskFile)), std::istreambuf_iterator<char>());
    std::ifstream surveyFile(TestDataFolder() / "ho_survey" / "survey.xml");
    const std::string survey((std::istreambuf_iterator<char>(surveyFile)), std::istreambuf_iterator<char>());
    const size_t scene = desk.find("<OBJECT NAME=\"Desk\" CLASSNAME=\"CHOInstance\"");
    ASSERT_NE(scene, std::string::npos);
    desk.insert(scene, survey);
    std::ofstream(root / "Game" / "studydesk.xml") << desk;

    // Run in a folder of its own: the log is written in the working folder.
    const std::filesystem::path work = std::filesystem::absolute("survey-work");
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(work);
    const std::string walk = PlaythroughTo("Desk") + ClickAfter(246.0f, 304.0f, 10) + ClickAfter(412.0f, 442.0f, 20) +
                             ClickAfter(622.0f, 462.0f, 60) + ClickAfter(612.0f, 442.0f, 20) + "@+60 console " +
                             kDeskScene + "@+1 console getp FoundItems\n";
    const SDriverRun run = RunDemoDriver(InputScriptArguments("survey.input", walk) + " --root " +
                                             (root / "Game").string(),
                                         std::string(), "survey-run");
    std::filesystem::current_path(previous);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "-> Connected Survey to HUD"), 1u) << run.m_Output;

    std::vector<std::filesystem::path> logs;
    for (const auto& entry : std::filesystem::directory_iterator(work))
    {
        if (entry.path().filename().string().rfind("SL_demo_", 0) == 0)
            logs.push_back(entry.path());
    }
    ASSERT_EQ(logs.size(), 1u) << run.m_Output;
    EXPECT_EQ(logs[0].extension(), ".csv");
    std::ifstream log(logs[0]);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u) << run.m_Output;
    EXPECT_NE(lines[0].find(";\"studydesk.xml\";\"Watch\";\"Yes\";"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(";\"studydesk.xml\";\"Glass\";\"No\";"), std::string::npos) << lines[1];
    EXPECT_EQ(PrintedValue(run.m_Output, "FoundItems"), "2") << "each answered item found\n" << run.m_Output;
}
} // namespace Tovra::Test
