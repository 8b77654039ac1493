// How the demo tests read a run's output: the first error line, with the lines they leave out, and the values
// the console's "getp" printed, by the end of a property's name or by the whole name; and the saved games
// that walks begin from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/DemoDriver.h"
#include "tests/support/TestSupport.h"

namespace Tovra::Test
{
TEST(DemoDriverOutput, TheFirstErrorLineIsFoundByWhatFollowsItsLastErrorMark)
{
    struct SCase
    {
        const char* m_Name;
        std::string m_Output;
        std::string m_Found;
    };
    const std::string timing = "[ 12:0.50]:E:0: frame time = 40 ms";
    const std::string sound = "[ 12:0.50]:E:0: Direct Sound: no device";
    const std::string failed = "[ 13:0.51]:E:1: Failed to load cursor image: HO Punish";
    const std::vector<SCase> cases = {
        {"no error", "[ 1:0.0]:I:0: started\n[ 2:0.1]:W:0: slow\n", ""},
        {"a timing figure", timing + "\n", ""},
        {"the missing sound card", sound + "\n", ""},
        {"the first real one", timing + "\n" + failed + "\n" + failed + " again\n", failed},
        {"the last line, unended", "[ 1:0.0]:I:0: started\n" + failed, failed},
        // A line that quotes a timing figure before its own error mark is still an error.
        {"a figure before the mark", "copied time = 3 [ 4:0.1]:E:0: bad\n",
         "copied time = 3 [ 4:0.1]:E:0: bad"},
        {"a figure after the last mark", "[ 4:0.1]:E:0: bad [ 4:0.1]:E:0: time = 3\n", ""},
        {"an empty output", "", ""},
    };
    for (const SCase& row : cases)
        EXPECT_EQ(FirstErrorLine(row.m_Output), row.m_Found) << row.m_Name;
    // A test that keeps the missing sound card an error says so.
    EXPECT_EQ(FirstErrorLine(sound + "\n", {"time = "}), sound);
    EXPECT_EQ(FirstErrorLine(timing + "\n", {}), timing);
}

TEST(DemoDriverOutput, GetpValuesAreReadByTheEndOfTheNameOrTheWholeName)
{
    const std::string output = "[ 1:0.0]:I:0: getp: value of 'Graphics.Visible'= '1'\n"
                               "[ 2:0.0]:I:0: getp: value of '|General|Graphics.Visible'= '0'\n"
                               "[ 3:0.0]:I:0: getp: value of 'Caption'= 'Two words'\n"
                               "[ 4:0.0]:I:0: getp: value of 'Visible Count'= '7'\n"
                               "[ 5:0.0]:I:0: getp: value of 'Graphics.Visible'= ''\n"
                               "[ 6:0.0]:I:0: getp: value of 'Broken";
    EXPECT_EQ(GetpValues(output, "Visible"), (std::vector<std::string>{"1", "0", ""}));
    EXPECT_EQ(GetpValuesNamed(output, "Graphics.Visible"), (std::vector<std::string>{"1", ""}));
    EXPECT_EQ(GetpValuesNamed(output, "|General|Graphics.Visible"), (std::vector<std::string>{"0"}));
    EXPECT_EQ(GetpValues(output), (std::vector<std::string>{"1", "0", "Two words", "7", ""}));
    EXPECT_TRUE(GetpValuesNamed(output, "Visible").empty());
}

// A shot's line photographs the frame it stands at, the frame of the step before it, or, with "@-N" or "@+N"
// after its name, N frames before or after that; the name ends where the offset begins, and a shot's line is
// no step of its own.
TEST(DemoDriverScript, AShotTakesTheFrameItStandsAtMovedByItsOffset)
{
    const std::string script = "@+30\n# screenshot menu\n@+10 mouse_move 1 1\nmouse_down 1 1 left\n"
                               "# screenshot board-unsolved @-5\n@+20 key_down a\n  # screenshot later @+7\n"
                               "@100\n# screenshot again\n# screenshot spaced\t@-2\n";
    const SScriptFrames frames = FramesOf(script);
    const std::vector<std::pair<std::string, int>> expected = {
        {"menu", 31}, {"board-unsolved", 36}, {"later", 68}, {"again", 100}, {"spaced", 98}};
    EXPECT_EQ(frames.m_Screenshots, expected);
    EXPECT_EQ(frames.m_LastFrame, 61);
}

namespace
{
// A script of the checkout's tools folder (beside the test data's folder), as its text.
std::string ToolScript(const char* name)
{
    const std::filesystem::path source =
        std::filesystem::absolute(TestDataFolder()).lexically_normal().parent_path().parent_path();
    std::ifstream file(source / "tools" / name);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}
} // namespace

// tools/play-demo.sh reads the playthrough's shots with an awk program of its own: it photographs each moment
// at the frame the tests photograph it, and runs to the script's last step as they do.
TEST(DemoDriverScript, ThePlayDemoScriptTakesEachShotAtTheTestsFrame)
{
    const std::string text = ToolScript("play-demo.sh");
    const std::string open = "marks=$(awk '";
    const size_t start = text.find(open);
    const size_t end = text.find("' \"$script\")", start);
    ASSERT_NE(end, std::string::npos) << "no awk program in play-demo.sh";
    const std::filesystem::path program = std::filesystem::absolute("play-demo-marks.awk");
    std::ofstream(program) << text.substr(start + open.size(), end - start - open.size());
    const SDriverRun marks =
        RunShellCommand("awk -f '" + program.string() + "' '" +
                        (TestDataFolder() / "demo" / "playthrough.input").string() + "'");
    ASSERT_EQ(marks.m_ExitCode, 0) << marks.m_Output;
    const SScriptFrames frames = FramesOf(PlaythroughScript());
    std::ostringstream expected;
    for (const auto& [name, frame] : frames.m_Screenshots)
        expected << name << " " << frame << "\n";
    expected << "end " << frames.m_LastFrame << "\n";
    EXPECT_EQ(marks.m_Output, expected.str());
}

// The scripts that play the demo outside the tests (play-demo.sh's headless run, bench.sh's walk into the
// first location) start past the first-player question as the tests' runs do: the player's file goes to the
// folder the game reads its players from. Put in another edition's folder, the game asked a name instead, and
// every click of the playthrough after it fell on the wrong screen.
TEST(DemoDriverScript, TheScriptsThatPlayTheDemoGiveThePlayerToTheFolderTheGameReads)
{
    const std::filesystem::path folder = DemoProfileFolder("");
    std::string shellPath;
    std::string pythonPath;
    for (const std::filesystem::path& part : folder)
    {
        shellPath += "/" + part.string();
        pythonPath += (pythonPath.empty() ? "\"" : ", \"") + part.string() + "\"";
    }
    const std::string playDemo = ToolScript("play-demo.sh");
    ASSERT_FALSE(playDemo.empty());
    EXPECT_NE(playDemo.find("mkdir -p \"$profile" + shellPath + "\""), std::string::npos) << shellPath;
    EXPECT_NE(playDemo.find("Profile_01.prf\" \"$profile" + shellPath + "/\""), std::string::npos)
        << shellPath;
    const std::string bench = ToolScript("bench.sh");
    ASSERT_FALSE(bench.empty());
    EXPECT_NE(bench.find("os.path.join(player, " + pythonPath + ")"), std::string::npos) << pythonPath;
}

// A place's test reads the run from its last arrival there on; a longer place's name that ends the same way
// is another place.
TEST(DemoDriverOutput, APlacesPartBeginsAtTheLastLineThatEndsWithItsArrival)
{
    struct SCase
    {
        const char* m_Name;
        std::string m_Output;
        std::string m_From;
    };
    const std::string arrival = "Entering map demo.Bonus.Lighthouse";
    const std::string cellar = "[ 3:0.2]:I:0: Entering map demo.Bonus.LighthouseCellar\n";
    const std::string first = "[ 1:0.0]:I:0: " + arrival + "\n";
    const std::string second = "[ 5:0.4]:I:0: " + arrival + "\r\n[ 6:0.4]:I:0: Found Hint\n";
    const std::vector<SCase> cases = {
        {"no arrival", "[ 1:0.0]:I:0: started\n" + cellar, ""},
        {"the last of two arrivals", first + "[ 2:0.1]:I:0: Found Hint\n" + cellar + second, second},
        {"a longer place after the arrival", first + cellar, first + cellar},
        {"the arrival unended, at the very end", "[ 1:0.0]:I:0: a\n[ 2:0.1]:I:0: " + arrival,
         "[ 2:0.1]:I:0: " + arrival},
        {"the arrival on the first line", arrival + "\nrest\n", arrival + "\nrest\n"},
        {"only inside the first line", arrival + "Cellar", ""},
        {"an empty output", "", ""},
    };
    for (const SCase& row : cases)
        EXPECT_EQ(OutputFromTheLastLineEndingWith(row.m_Output, arrival), row.m_From) << row.m_Name;
    EXPECT_EQ(OutputFromTheLastLineEndingWith(first, ""), "");
}

// A run may go on from a saved player only when the test gives the driver a walk and nothing the saved
// player's run could not have had: the script, the frames and a console file, the seed and the frame step
// (which its points are played with), the renderer, what it draws and screenshots at their frames, in any
// order; anything else plays from the start.
TEST(DemoDriverResume, OnlyAWalksOwnArgumentsLetARunGoOnFromASavedPlayer)
{
    struct SCase
    {
        const char* m_Name;
        std::string m_Arguments;
        bool m_Walk;
        int m_Frames = -1;
        std::string m_Console;
        std::string m_Seed;
        std::string m_FrameStep;
        std::string m_Renderer;
        std::vector<std::pair<std::string, int>> m_Screenshots;
    };
    const std::string input = " --input '/work/a walk/w.input'";
    const std::string hardware = "--renderer hardware --draw screenshots" + input +
                                 " --screenshot /s/a.png@40 --screenshot '/s/b c.png@90'";
    const std::vector<std::pair<std::string, int>> shots = {{"/s/a.png", 40}, {"/s/b c.png", 90}};
    const SCase cases[] = {
        {"frames, then the script", " --frames 120" + input, true, 120},
        {"the script, then the frames", input + " --frames 7", true, 7},
        {"the script alone", input, true},
        {"a console file", "--console walk.console --frames 5" + input, true, 5, "walk.console"},
        {"a quoted console file", input + " --console '/x/c d.console'", true, -1, "/x/c d.console"},
        {"another seed and frame step", "--seed 1 --dt 0.05 --frames 5" + input, true, 5, "", "1", "0.05"},
        {"the hardware renderer's shots", hardware, true, -1, "", "", "", "hardware", shots},
        {"no script", "--frames 5", false},
        {"other content", input + " --root /elsewhere/Game", false},
        {"frames given twice", "--frames 5 --frames 6" + input, false},
        {"a seed given twice", "--seed 1 --seed 2" + input, false},
        {"frames that are no number", "--frames 5x" + input, false},
        {"a seed with a fraction", "--seed 1.5" + input, false},
        {"a frame step of two dots", "--dt 0.0.5" + input, false},
        {"a screenshot without its frame", input + " --screenshot /s/a.png", false},
        {"a screenshot at no frame", input + " --screenshot /s/a.png@", false},
        {"an option without its value", input + " --frames", false},
        {"an unclosed quote", "--frames 5 --input '/work/w.input", false},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.m_Name);
        const std::optional<SWalkArguments> walk = ParseWalkArguments(row.m_Arguments);
        ASSERT_EQ(walk.has_value(), row.m_Walk);
        if (!walk)
            continue;
        EXPECT_EQ(walk->m_Input, "/work/a walk/w.input");
        EXPECT_EQ(walk->m_Frames, row.m_Frames);
        EXPECT_EQ(walk->m_Console, row.m_Console);
        EXPECT_EQ(walk->m_Seed, row.m_Seed);
        EXPECT_EQ(walk->m_FrameStep, row.m_FrameStep);
        EXPECT_EQ(walk->m_Renderer, row.m_Renderer);
        EXPECT_EQ(walk->m_Screenshots, row.m_Screenshots);
    }
}

// A walk cut from the playthrough's own lines gets the marks of the resume points it passes, as PlaythroughTo
// puts them, up to the last place the two share; what it does after that place stays as it is.
TEST(DemoDriverResume, AWalkCutFromThePlaythroughCarriesTheMarksOfThePointsItPasses)
{
    const std::string script = PlaythroughScript();
    ASSERT_FALSE(script.empty());
    const size_t coin = script.find("# A gold coin");
    const std::pair<size_t, size_t> study = {script.find("# == Study\n"), script.find("# == Study\n") + 11};
    ASSERT_NE(coin, std::string::npos);
    ASSERT_NE(study.first, std::string::npos);
    ASSERT_LT(study.second, coin);
    const std::string extra = "@+5 console getgamespeed\n";
    // Cut between two places, and just after a place's mark.
    EXPECT_EQ(WithResumeMarks(script.substr(0, coin) + extra),
              PlaythroughTo("Study") + script.substr(study.second, coin - study.second) + extra);
    EXPECT_EQ(WithResumeMarks(script.substr(0, study.second) + extra), PlaythroughTo("Study") + extra);
    // A walk that has its marks already keeps them, once.
    EXPECT_EQ(WithResumeMarks(PlaythroughTo("Desk") + extra), PlaythroughTo("Desk") + extra);
    // Before the first point, and off the playthrough's way, there is nothing to mark.
    EXPECT_EQ(WithResumeMarks(PlaythroughTo("Hall") + extra), PlaythroughTo("Hall") + extra);
    EXPECT_EQ(WithResumeMarks(extra), extra);
    // A cut inside a place's mark does not count that place as come into: the walk goes on from the place
    // before it.
    const std::string before = "# == Library by the map\n";
    const size_t beforeEnd = script.find(before) + before.size();
    ASSERT_LT(beforeEnd, study.first);
    EXPECT_EQ(WithResumeMarks(script.substr(0, study.first + 6)),
              PlaythroughTo("Library by the map") + script.substr(beforeEnd, study.first + 6 - beforeEnd));
}

// Inside a room of several puzzles a walk may begin just before one of them: a walk cut right before that
// step carries its mark at the end, a walk past it carries the mark before the step, and a walk that is to
// go on from an earlier place carries none after it.
TEST(DemoDriverResume, AWalkPastAStepPointCarriesItsMarkBeforeTheStep)
{
    const std::string step = "# The lamp turning, the gallery door's latch is free";
    const std::string mark = "# ---- A run may start here from a player who saved before this step.\n";
    const std::string cut = PlaythroughUpToLine(step);
    ASSERT_GE(cut.size(), mark.size());
    EXPECT_EQ(cut.substr(cut.size() - mark.size()), mark);
    EXPECT_EQ(CountOf(cut, mark), CountOf(PlaythroughTo("Lamp room"), mark) + 1)
        << "the door's is the lamp room's first point";
    // The room's steps from its mark on carry the same marks.
    EXPECT_EQ(PlaythroughTo("Lamp room") + PlaythroughBetween("Lamp room", "Outer gallery")
                                               .substr(0, cut.size() - PlaythroughTo("Lamp room").size()),
              cut);
    const std::string past = PlaythroughTo("Outer gallery");
    EXPECT_EQ(past.compare(0, cut.size(), cut), 0) << "the walk past the step begins as the walk cut there";
    EXPECT_NE(past.find(mark + step), std::string::npos);
    EXPECT_EQ(CountOf(past, step), 1u);
    // Going on from the lamp room, the walk keeps the marks up to it and none after.
    const std::string going = PlaythroughToGoingOnFrom("Outer gallery", "Lamp room");
    const size_t room = going.find("# == Lamp room\n");
    ASSERT_NE(room, std::string::npos);
    EXPECT_EQ(going.find(mark, room), std::string::npos);
    EXPECT_EQ(going.find("# ---- A run may start here from a player who saved on coming in.", room + 15),
              room + 15);
    EXPECT_EQ(CountOf(going, "# ---- A run may start here"),
              CountOf(PlaythroughTo("Lamp room"), "# ---- A run may start here"));
    // A walk without marks is given none.
    EXPECT_EQ(CountOf(PlaythroughToInOneRun("Outer gallery"), mark), 0u);
}

// Each point of the playthrough where a walk's run may begin is played and saved cleanly: the game saved and
// quit from the main menu at each place (the house finished at its end), each point going on from the save of
// the one before. A point that could not be made would only slow the walks past it, so it fails here.
TEST(DemoDriverResume, EveryResumePointIsPlayedAndSavedCleanly)
{
    EXPECT_EQ(ResumePointFailures(), std::vector<std::string>{});
}
} // namespace Tovra::Test
