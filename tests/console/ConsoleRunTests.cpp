// The in-game console end to end: command scripts run by the headless driver (tovra-run --console) on the
// demo content and on a small project of our own.
#include "tests/support/CapturedLog.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace Tovra::Test
{
namespace
{
// Finds the build root from the running test binary instead of from the working directory, so the
// tests can start anywhere. The binary's file name and its folder are stripped: /b/tests/run gives
// /b. The driver (tools/tovra-run), its output folder (tools/out) and the demo content (host/Game)
// are all looked up below this result, so the test binary must stay exactly one folder below the
// root.
std::filesystem::path BuildFolder()
{
    // /proc/self/exe is a Linux link to the current executable; read_symlink throws where it does
    // not exist.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return self.parent_path().parent_path();
}

// Creates the missing parent folders and replaces the whole file if it already exists, so each run
// starts from its own script text.
void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the driver is started to read the file. Binary mode writes the bytes as given.
    std::ofstream(path, std::ios::binary) << text;
}

// The message part of a log line: what follows the logger's "[time]:L:V: " prefix and the writer's name.
struct SRun
{
    // Stays -1 until Run copies the driver's exit code, so a result that was never filled in does
    // not look like a success.
    int m_ExitCode = -1;
    std::vector<std::string> m_Lines;

    // Joins the whole log for failure messages; the tests stream it after a failed check so that
    // the driver's output is visible.
    std::string Text() const
    {
        std::string text;
        for (const std::string& line : m_Lines)
            text += line + "\n";
        return text;
    }
    // Index of the first line at or after start that ends with the message; -1 when none.
    int Find(const std::string& message, int start = 0) const
    {
        // A negative start is raised to 0 before the cast; converted directly to size_t it would
        // become a huge index and the search would find nothing.
        for (size_t i = static_cast<size_t>(std::max(start, 0)); i < m_Lines.size(); ++i)
        {
            const std::string& line = m_Lines[i];
            // The size test must come first: for a line shorter than the message the unsigned
            // subtraction would wrap and compare would throw out_of_range. Matching only the end
            // ignores the time prefix, which differs from run to run.
            if (line.size() >= message.size() &&
                line.compare(line.size() - message.size(), message.size(), message) == 0)
                return static_cast<int>(i);
        }
        return -1;
    }
    bool Contains(const std::string& message) const { return Find(message) >= 0; }
    // Counts lines, not occurrences, as Find matches a line only at its end. The search resumes at
    // the line after each hit, which is also what ends the loop.
    int Count(const std::string& message) const
    {
        int count = 0;
        for (int at = Find(message); at >= 0; at = Find(message, at + 1))
            ++count;
        return count;
    }
    // The messages logged while the script's line ran: from its "Console command" line to the next one,
    // without the frame's draw counts.
    std::vector<std::string> OutputOf(const std::string& command) const
    {
        std::vector<std::string> output;
        // Because Find compares line ends, the command has to be the complete script line: "ls"
        // does not pick up "ls 3", and "cd .." does not pick up "cd ...". If a script repeats a
        // line, only the first run of it is returned. The text must be spelled as in the script,
        // quotes included.
        const int start = Find("Console command: " + command);
        // A command that never ran gives the same empty list as one that ran and logged nothing,
        // so tests that index the result check for emptiness first.
        if (start < 0)
            return output;
        for (size_t i = static_cast<size_t>(start) + 1; i < m_Lines.size(); ++i)
        {
            // The last command of a script has no successor to stop at, so its slice reaches to
            // the end of the log, closing messages included.
            if (m_Lines[i].find("Console command: ") != std::string::npos)
                break;
            // The frame's own draw count may land between a command and its answer.
            if (m_Lines[i].find("Frame draws ") != std::string::npos)
                continue;
            output.push_back(m_Lines[i]);
        }
        return output;
    }
};

// Whether no help line follows the first `count` lines; the game's own lines of that frame may follow them.
::testing::AssertionResult NoMoreHelpAfter(const std::vector<std::string>& lines, size_t count)
{
    // Starts behind the lines the caller has already matched, and passes when there are none left.
    // A help line is recognised by the "] = " of a numbered entry or by the "available" of a group
    // heading, so other log lines in the slice do not matter.
    for (size_t i = count; i < lines.size(); ++i)
    {
        if (lines[i].find("] = ") != std::string::npos || lines[i].find("available") != std::string::npos)
            return ::testing::AssertionFailure() << "more help: " << lines[i];
    }
    return ::testing::AssertionSuccess();
}

// Whether each line of the output ends with the message of the same index.
::testing::AssertionResult EndsAre(const std::vector<std::string>& lines,
                                   const std::vector<std::string>& messages)
{
    // Fewer lines than messages is a failure, which also keeps lines[i] below in range. More lines
    // are accepted, since the game may log its own after the answer; a test that needs an exact
    // number checks the size itself or calls NoMoreHelpAfter.
    if (lines.size() < messages.size())
        return ::testing::AssertionFailure() << "only " << lines.size() << " lines for " << messages.size();
    for (size_t i = 0; i < messages.size(); ++i)
    {
        const std::string& line = lines[i];
        const std::string& message = messages[i];
        // Same end comparison as SRun::Find. A message can therefore match a line with more text
        // before it, for example deeper indentation, unless the message includes part of the
        // prefix.
        if (line.size() < message.size() ||
            line.compare(line.size() - message.size(), message.size(), message) != 0)
            return ::testing::AssertionFailure()
                   << "line " << i << " is '" << line << "', expected the end '" << message << "'";
    }
    return ::testing::AssertionSuccess();
}

// Shared fixture: every test has its own work folder, writes a script into it, runs the driver as
// a separate process and examines the captured log. No game state lives in the test process, so
// two runs within one test affect each other only through files.
class ConsoleRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Made absolute because Run changes into this folder and also passes paths below it on the
        // command line; a relative path would be resolved a second time from the new directory.
        m_Work = std::filesystem::absolute(m_Folder.Path());
        m_Content = m_Work / "content";
        std::filesystem::create_directories(m_Content);
    }

    // Runs the driver once on the script and returns its exit code and log lines. The arguments go
    // into the shell command unchanged, so callers put the quotes around paths themselves.
    SRun Run(const std::string& arguments, const std::string& script)
    {
        WriteText(m_Work / "script.txt", script);
        // The cd lets the driver open script.txt by its bare name, and && means that it does not
        // start at all if the folder cannot be entered. 2>&1 merges the error stream into the
        // captured lines, so messages are found whichever stream they were written to.
        const std::string command = "cd '" + m_Work.string() + "' && '" +
                                    (BuildFolder() / "tools" / "tovra-run").string() + "' " + arguments +
                                    " --console script.txt 2>&1";
        SCommandOutput output = RunCommand(command);
        SRun result;
        result.m_ExitCode = output.m_ExitCode;
        result.m_Lines = std::move(output.m_Lines);
        return result;
    }

    // Runs on the demo content in the build tree, for tests that need no particular hierarchy or
    // that use the demo's own menu.
    SRun RunDemo(const std::string& script)
    {
        return Run("--root '" + (BuildFolder() / "host" / "Game").string() +
                       "' --set STARTUP_PROJECT=demo.niloproject",
                   script);
    }

    // A project whose start-up location holds a small tree:
    //   Scene (Door, Lamp (Bulb), Box)
    SRun RunFixture(const std::string& script, const std::string& extraArguments = "")
    {
        // The start-up property holds the GUID of the Intro location (21:...), and that location
        // names the map file written next. The two GUID texts have to stay equal for the location
        // to be the start-up one. Both files are written anew on each call, while other files a
        // test puts into the content folder, such as aliasmap.txt, are left alone.
        WriteText(
            m_Content / "game.niloproject",
            "<HIERARCHY>\n"
            "<OBJECT NAME=\"fixture\" CLASSNAME=\"CProject\" GUID=\"1:2:3:4:5:6:7:8:9:10:11\">\n"
            "<SCHEMA>\n"
            "<PROPERTY NAME=\"Game name\">Console</PROPERTY>\n"
            "<PROPERTY NAME=\"StartUp Hierarchy\">21:2:3:4:5:6:7:8:9:10:11</PROPERTY>\n"
            "</SCHEMA>\n"
            "<OBJECT NAME=\"Intro\" CLASSNAME=\"CProject_Location\" GUID=\"21:2:3:4:5:6:7:8:9:10:11\">\n"
            "<SCHEMA><PROPERTY NAME=\"Filename\">intro.nilomap</PROPERTY></SCHEMA>\n"
            "</OBJECT>\n"
            "</OBJECT>\n"
            "</HIERARCHY>\n");
        // The order of the children matters: the tests address them by position, with Door as 1,
        // Lamp as 2 and Box as 3. Bulb is the only object on the third level, which makes it the
        // proof that a listing or a dump goes deep enough.
        WriteText(
            m_Content / "intro.nilomap",
            "<HIERARCHY>\n"
            "<OBJECT NAME=\"Scene\" CLASSNAME=\"CHierarchyObject2D\" GUID=\"31:2:3:4:5:6:7:8:9:10:11\">\n"
            "<OBJECT NAME=\"Door\" CLASSNAME=\"CHierarchyObject2D\" GUID=\"32:2:3:4:5:6:7:8:9:10:11\"/>\n"
            "<OBJECT NAME=\"Lamp\" CLASSNAME=\"CHierarchyObject2D\" GUID=\"33:2:3:4:5:6:7:8:9:10:11\">\n"
            "<OBJECT NAME=\"Bulb\" CLASSNAME=\"CHierarchyObject2D\" GUID=\"34:2:3:4:5:6:7:8:9:10:11\"/>\n"
            "</OBJECT>\n"
            "<OBJECT NAME=\"Box\" CLASSNAME=\"CHierarchyObject\" GUID=\"35:2:3:4:5:6:7:8:9:10:11\"/>\n"
            "</OBJECT>\n"
            "</HIERARCHY>\n");
        // A few empty lines first: the start-up location is in place after the first frames.
        return Run("--root '" + m_Content.string() + "' --set STARTUP_PROJECT=game.niloproject " +
                       extraArguments,
                   "\n\n\n" + script);
    }

    CScratchFolder m_Folder{"console"};
    std::filesystem::path m_Work;
    std::filesystem::path m_Content;
};

// The complete expected answer to a plain "help": a title, a heading and commands 00 to 31, 34
// lines in all. The group tests append their own lines to a copy. Adding or removing a command
// shifts the numbers of all the entries after it, so they have to be renumbered here as well.
const std::vector<std::string> kGlobalHelp = {
    "Tovra CE v1.6.0 in-game console help",
    "    available global commands: ",
    "    [00] = cd( string ) - navigate to child hierarchy object with given name",
    "    [01] = cdm() - navigate to hierarchy object under mouse cursor",
    "    [02] = cdm( vec2 ) - navigate to hierarchy object under given position",
    "    [03] = cdi( int32 ) - navigate to child hierarchy object with given index",
    "    [04] = ls() - list hierarchy objects from current object",
    "    [05] = ls( int32 ) - list 'n' levels of hierarchy objects from current object",
    "    [06] = rm() - delete current hierarchy object and all objects under it",
    "    [07] = rm( string ) - delete child hierarchy object with given name and all objects under it",
    "    [08] = rmi( int32 ) - delete child hierarchy object with given index and all objects under it",
    "    [09] = listp() - list all properties of current object",
    "    [10] = getallp() - display value of all properties of current object",
    "    [11] = getp( string ) - display value of given property",
    "    [12] = getp( string , string ) - display value of given property",
    "    [13] = setp( string , string ) - set value for given property",
    "    [14] = setp( string , string , string ) - set value for given property",
    "    [15] = savegame() - save game state",
    "    [16] = map( string ) - switch to level with cheat equal to given string",
    "    [17] = language( string )",
    "    [18] = mem()",
    "    [19] = help() - display help",
    "    [20] = help( string ) - display help for given class",
    "    [21] = debug() - enable/disable debug info",
    "    [22] = helpers() - enable/disable helpers",
    "    [23] = exit() - exit game",
    "    [24] = achievlog() - list achievements status",
    "    [25] = crashgame() - DO NOT USE !",
    "    [26] = sleepandresume() - simulate sleep and resume sequence",
    "    [27] = savehierarchy() - saves current hierarchy to file",
    "    [28] = savehierarchy( string ) - saves current hierarchy to file",
    "    [29] = setgamespeed( float ) - set game speed multiplier",
    "    [30] = getgamespeed() - print value of game speed multiplier",
    "    [31] = genscrns( string ) - automatically takes screenshots from the game based on a script file",
};
} // namespace

TEST_F(ConsoleRun, HelpPrintsTheHeadingAndEveryGlobalCommandInOrder)
{
    // The "ls" ends the slice that OutputOf returns for "help"; as the last command, help would be
    // given everything up to the end of the log.
    const SRun run = RunDemo("help\nls\n");
    ASSERT_EQ(run.m_ExitCode, 0) << run.Text();
    const std::vector<std::string> output = run.OutputOf("help");
    ASSERT_TRUE(EndsAre(output, kGlobalHelp)) << run.Text();
    // Nothing more: no current object, no class asked for.
    EXPECT_TRUE(NoMoreHelpAfter(output, kGlobalHelp.size()));
}

TEST_F(ConsoleRun, HelpOfAGroupAddsItsStaticCommands)
{
    const SRun run = RunDemo("help sound\nhelp renderer\nhelp NoSuchClass\n");
    ASSERT_EQ(run.m_ExitCode, 0) << run.Text();
    // Help for a group prints the global list first and then the group, with numbering that starts
    // again at 00. For sound that makes 34 global lines, one heading and 12 commands, 47 in all.
    std::vector<std::string> sound = kGlobalHelp;
    for (const char* line :
         {"    available static commands for type 'CSoundExec': ",
          "    [00] = mute() - mute all sounds with 2 sec fadeout time",
          "    [01] = mute( float ) - mute all sounds with given fadeout time",
          "    [02] = unmute() - unmute all sounds with 2 sec fadeout time",
          "    [03] = unmute( float ) - unmute all sounds with given fadeout time",
          "    [04] = reloadsounds() - reload sounds data",
          "    [05] = logsounds() - toggle logging sound manager debug info",
          "    [06] = logsounds( bool ) - enable/disable logging sound manager debug info",
          "    [07] = logwork() - toggle logging sound containers working debug info",
          "    [08] = logwork( bool ) - enable/disable logging sound containers working debug info",
          "    [09] = loaddata() - load sound samples data",
          "    [10] = unloaddata() - unload sound samples data",
          "    [11] = setfilter( string ) - set regex filter for allowed sounds"})
        sound.push_back(line);
    const std::vector<std::string> soundOutput = run.OutputOf("help sound");
    EXPECT_TRUE(EndsAre(soundOutput, sound)) << run.Text();
    // EndsAre accepts additional lines, so this second check is what catches a command added to
    // the group but not to the list above.
    EXPECT_TRUE(NoMoreHelpAfter(soundOutput, sound.size()));

    std::vector<std::string> renderer = kGlobalHelp;
    for (const char* line :
         {"    available static commands for type 'CRendererExec': ", "    [00] = Switch( string )",
          "    [01] = reset()", "    [02] = setgldebuglevel( uint32 )", "    [03] = vsync()",
          "    [04] = logtextures()", "    [05] = forcevbcommitmode( bool )",
          "    [06] = forceibcommitmode( bool )"})
        renderer.push_back(line);
    EXPECT_TRUE(EndsAre(run.OutputOf("help renderer"), renderer)) << run.Text();

    // An unknown class adds nothing to the global list.
    const std::vector<std::string> unknown = run.OutputOf("help NoSuchClass");
    EXPECT_TRUE(EndsAre(unknown, kGlobalHelp)) << run.Text();
    EXPECT_TRUE(NoMoreHelpAfter(unknown, kGlobalHelp.size()));
}

TEST_F(ConsoleRun, UnknownCommandsAndClassesAreReported)
{
    struct SCase
    {
        const char* m_Line;
        const char* m_Message;
    };
    // The rows take different ways to a failure: a bare word is looked up in 'exec', "nosuch.cmd"
    // fails at the class before the command matters, "sound::nosuch" finds the group but not the
    // command, and "cdi" exists but needs an index, so its message speaks of the parameters.
    const SCase cases[] = {
        {"nosuch", "There is no static function named 'nosuch' in 'exec'"},
        {"nosuch.cmd", "There is no class named 'nosuch'"},
        {"sound::nosuch", "There is no static function named 'nosuch' in 'sound'"},
        {"cdi", "There is no static function named 'cdi' in 'exec' that match given parameters"},
    };
    std::string script;
    for (const SCase& row : cases)
        script += std::string(row.m_Line) + "\n";
    const SRun run = RunDemo(script);
    ASSERT_EQ(run.m_ExitCode, 0) << run.Text();
    // m_Line serves twice, as the script line and as the key for OutputOf, so each row has to be
    // unique within the script.
    for (const SCase& row : cases)
    {
        const std::vector<std::string> output = run.OutputOf(row.m_Line);
        ASSERT_FALSE(output.empty()) << row.m_Line << "\n" << run.Text();
        EXPECT_TRUE(EndsAre(output, {row.m_Message})) << row.m_Line << "\n" << run.Text();
        // The level mark sits in the prefix, which EndsAre cannot see, so it is checked
        // separately: the first answer line has to be logged with level E.
        EXPECT_NE(output[0].find(":E:"), std::string::npos) << output[0];
    }
}

TEST_F(ConsoleRun, GameSpeedIsClampedToZeroToTen)
{
    // The order counts: getgamespeed reads back what the line before it has set. 25 is cut to 10,
    // -3 is raised to 0, and 2.5 lies inside the range and stays as it is.
    const SRun run = RunDemo("setgamespeed 25\ngetgamespeed\nsetgamespeed -3\nsetgamespeed 2.5\n");
    ASSERT_EQ(run.m_ExitCode, 0) << run.Text();
    EXPECT_TRUE(EndsAre(run.OutputOf("setgamespeed 25"), {"setgamespeed : game speed set to 10.000000"}))
        << run.Text();
    // The answer of getgamespeed also begins with "setgamespeed :"; the expected text follows the
    // driver's wording.
    EXPECT_TRUE(EndsAre(run.OutputOf("getgamespeed"), {"setgamespeed : current game speed is 10.000000"}));
    EXPECT_TRUE(EndsAre(run.OutputOf("setgamespeed -3"), {"setgamespeed : game speed set to 0.000000"}));
    EXPECT_TRUE(EndsAre(run.OutputOf("setgamespeed 2.5"), {"setgamespeed : game speed set to 2.500000"}));
}

TEST_F(ConsoleRun, GroupCommandsReachTheirServices)
{
    // A command can be addressed with a dot or with a double colon, and by a short group name or a
    // class name; this script uses both forms. "setgdl" is not among the renderer lines expected
    // in the help test, yet it has to be accepted here.
    const SRun run = RunDemo("renderer.setgdl 3\nCRTTISystemExec::loginstances\nmem\ncrashgame\n");
    ASSERT_EQ(run.m_ExitCode, 0) << run.Text();
    EXPECT_TRUE(
        EndsAre(run.OutputOf("renderer.setgdl 3"),
                {"Tovra is compiled without OpenGl - setting error handling level will have no effect"}))
        << run.Text();
    // The number of instances is not fixed, so only the presence of the summary line is checked,
    // wherever it falls in the slice.
    const std::vector<std::string> instances = run.OutputOf("CRTTISystemExec::loginstances");
    // The count closes the listing; the game's own lines of that frame may still follow it.
    EXPECT_TRUE(std::any_of(instances.begin(), instances.end(),
                            [](const std::string& line)
                            { return line.find("There are ") != std::string::npos; }))
        << run.Text();
    EXPECT_TRUE(EndsAre(run.OutputOf("mem"), {"Tovra has not been compiled with mem manager"}));
    // The crash command only reports; the run still ends cleanly.
    EXPECT_TRUE(EndsAre(run.OutputOf("crashgame"),
                        {"crashgame called ! an invalid pointer operation will be executed now !"}));
}

// One script line runs each frame, so the frame the run ends after tells whether the game closed itself at
// the command or only the driver's frame limit ended it.
TEST_F(ConsoleRun, ExitClosesTheGameTheNormalWayAtItsFrame)
{
    struct SCase
    {
        const char* m_Name;
        std::string m_Script;
        const char* m_LastFrame;
    };
    // With one script line per frame the expected frame can be counted: "exit" on the first line
    // ends the run after frame 1, and two empty lines before it make that frame 3. Without an
    // exit, getgamespeed takes frame 1 and the driver's closing line takes frame 2.
    const SCase cases[] = {
        {"exit at once", "exit\n", "Run ended after frame 1"},
        {"exit after two quiet frames", "\n\nexit\n", "Run ended after frame 3"},
        // The driver's own closing line after the script's last line.
        {"script end", "getgamespeed\n", "Run ended after frame 2"},
    };
    for (const SCase& row : cases)
    {
        // Each row is a driver process of its own, so an exit in one does not cut the next one
        // short. The checks are EXPECTs, so one failing row still lets the others run.
        const SRun run = RunDemo(row.m_Script);
        EXPECT_EQ(run.m_ExitCode, 0) << row.m_Name << "\n" << run.Text();
        EXPECT_TRUE(run.Contains(row.m_LastFrame)) << row.m_Name << "\n" << run.Text();
        // This message has to appear however the run ended, by the command or by the end of the
        // script.
        EXPECT_TRUE(run.Contains("Finalizing atlases...")) << row.m_Name;
    }
}

// Lines that only let frames pass do not use up the script: the command after forty of them still runs.
TEST_F(ConsoleRun, ACommandAfterManyEmptyLinesRuns)
{
    // Forty empty lines take frames 1 to 40, the command runs in frame 41 and the driver's closing
    // line in frame 42, which is the number expected below.
    const SRun run = RunDemo(std::string(40, '\n') + "setgamespeed 2\n");
    ASSERT_EQ(run.m_ExitCode, 0) << run.Text();
    EXPECT_TRUE(EndsAre(run.OutputOf("setgamespeed 2"), {"setgamespeed : game speed set to 2.000000"}))
        << run.Text();
    EXPECT_TRUE(run.Contains("Run ended after frame 42")) << run.Text();
}

TEST_F(ConsoleRun, NavigatesListsAndDeletesInTheActiveHierarchy)
{
    // The session is one continuous walk, so each line depends on where the one before it left
    // off: into Scene, into Lamp by index and back, three failed moves that stay in Scene, into
    // Door, up twice, then to the root. Only there is no object current, which the plain "rm"
    // needs for its message and from where "rm Scene" finds its child. Inserting a line can change
    // the answers of all the later ones.
    const SRun run = RunFixture("ls\n"
                                "cd Scene\n"
                                "ls 3\n"
                                "cdi 2\n"
                                "cd ..\n"
                                "cdi 0\n"
                                "cdi 9\n"
                                "cd Missing\n"
                                "cd Door\n"
                                "cdi 1\n"
                                "cd ..\n"
                                "cd ..\n"
                                "cd ...\n"
                                "rm\n"
                                "rm Scene\n");
    ASSERT_EQ(run.m_ExitCode, 0) << run.Text();
    const std::vector<std::string> top = run.OutputOf("ls");
    // Needed before top[0] and top.begin() + 1 below, which are undefined on an empty list.
    ASSERT_FALSE(top.empty()) << run.Text();
    EXPECT_NE(top[0].find("List for '"), std::string::npos) << top[0];
    EXPECT_TRUE(EndsAre({top.begin() + 1, top.end()}, {"    [01/01] = 'Scene'"})) << run.Text();

    EXPECT_TRUE(EndsAre(run.OutputOf("cd Scene"), {"cd: Entered 'Scene'"})) << run.Text();
    const std::vector<std::string> deep = run.OutputOf("ls 3");
    // One heading and four objects. The exact size is what shows that nothing else is listed, as
    // EndsAre tolerates extra lines.
    ASSERT_EQ(deep.size(), 5u) << run.Text();
    // These messages include the end of the log prefix to pin the indentation. With a bare "
    // [01/03]" a deeper indented line would pass too; here Bulb must have exactly four spaces more
    // than its parent, Lamp.
    EXPECT_TRUE(EndsAre({deep.begin() + 1, deep.end()},
                        {"]:I:0:     [01/03] = 'Door'", "]:I:0:     [02/03] = 'Lamp'",
                         "]:I:0:         [01/01] = 'Bulb'", "]:I:0:     [03/03] = 'Box'"}))
        << run.Text();
    // Indices count from 1 as in the listing, so 2 is Lamp, and both 0 and 9 are out of the range
    // 1-3.
    EXPECT_TRUE(EndsAre(run.OutputOf("cdi 2"), {"cdi: Entered 'Lamp'"}));
    // The script has this line three times; OutputOf returns the first one, the step from Lamp
    // back to Scene.
    EXPECT_TRUE(EndsAre(run.OutputOf("cd .."), {"cd: Returned to 'Scene'"}));
    EXPECT_TRUE(EndsAre(run.OutputOf("cdi 0"), {"cdi: Index 0 is out of bounds (1-3)"}));
    EXPECT_TRUE(EndsAre(run.OutputOf("cdi 9"), {"cdi: Index 9 is out of bounds (1-3)"}));
    EXPECT_TRUE(EndsAre(run.OutputOf("cd Missing"), {"cd: There is no child named 'Missing' in 'Scene'"}));
    const std::vector<std::string> noChildren = run.OutputOf("cdi 1");
    ASSERT_EQ(noChildren.size(), 1u) << run.Text();
    // The object's name is checked in two parts, because more text may stand between the opening
    // quote and "Door'".
    EXPECT_NE(noChildren[0].find("cdi: There are no children in object '"), std::string::npos)
        << noChildren[0];
    EXPECT_NE(noChildren[0].find("Door'"), std::string::npos) << noChildren[0];
    EXPECT_TRUE(EndsAre(run.OutputOf("cd ..."), {"cd: Returned to root"}));
    EXPECT_TRUE(EndsAre(run.OutputOf("rm"), {"rm: There is no current object"}));
    EXPECT_TRUE(EndsAre(run.OutputOf("rm Scene"), {"rm: Erasing 'Scene'"}));
}

TEST_F(ConsoleRun, DeletedObjectsAreGoneFromTheTree)
{
    // Deleting the current object leaves no current object, which listp then reports, so the
    // script goes to the root and enters Scene again before it deletes by index. With Lamp and
    // then Door gone, the final listing is its heading and Box alone, renumbered to 01/01.
    const SRun run = RunFixture("cd Scene\ncd Lamp\nrm\nlistp\ncd ...\ncd Scene\nrmi 1\nls\n");
    ASSERT_EQ(run.m_ExitCode, 0) << run.Text();
    EXPECT_TRUE(EndsAre(run.OutputOf("rm"), {"rm: Erasing 'Lamp'"})) << run.Text();
    EXPECT_TRUE(EndsAre(run.OutputOf("listp"), {"listp: There is no current object"})) << run.Text();
    // rmi answers with the prefix "rm:", not "rmi:".
    EXPECT_TRUE(EndsAre(run.OutputOf("rmi 1"), {"rm: Erasing 'Door'"})) << run.Text();
    const std::vector<std::string> listing = run.OutputOf("ls");
    ASSERT_EQ(listing.size(), 2u) << run.Text();
    EXPECT_TRUE(EndsAre({listing.begin() + 1, listing.end()}, {"    [01/01] = 'Box'"})) << run.Text();
}

TEST_F(ConsoleRun, PropertyTextsRoundTripThroughSetpAndGetp)
{
    // Values with punctuation are quoted so that they arrive as one word, while the plain -1 needs
    // no quotes. The GUID passed to cd belongs to the project object, which is not a child of
    // Scene: cd also accepts a GUID and then reaches beyond the current object's children.
    const SRun run = RunFixture("cd Scene\n"
                                "setp Transformation Position \"12.5:-3\"\n"
                                "getp Transformation Position\n"
                                "setp Graphics Color \"0.5:0.25:1:0.75\"\n"
                                "getp Graphics Color\n"
                                "getp Position\n"
                                "getp General Name\n"
                                "cd \"1:2:3:4:5:6:7:8:9:10:11\"\n"
                                "setp \"Event Reporting\" \"Tracked Users\" -1\n"
                                "getp \"Event Reporting\" \"Tracked Users\"\n"
                                "cd ...\n"
                                "getp Name\n");
    ASSERT_EQ(run.m_ExitCode, 0) << run.Text();
    // setp logs two lines, the value before and the value after, so this also fixes the default
    // position at 0:0.
    EXPECT_TRUE(EndsAre(run.OutputOf("setp Transformation Position \"12.5:-3\""),
                        {"setp: Old value = '0:0'", "setp: New value = '12.5:-3'"}))
        << run.Text();
    EXPECT_TRUE(EndsAre(run.OutputOf("getp Transformation Position"),
                        {"getp: value of 'Transformation.Position'= '12.5:-3'"}));
    const std::vector<std::string> color = run.OutputOf("getp Graphics Color");
    ASSERT_EQ(color.size(), 1u) << run.Text();
    // Searched for within the line instead of at its end, so text after the value is allowed.
    EXPECT_NE(color[0].find("getp: value of 'Graphics.Color'= '0.5:0.25:1:0.75'"), std::string::npos)
        << color[0];
    // The property exists, but under the group Transformation; the bare name without its group is
    // not found.
    EXPECT_TRUE(
        EndsAre(run.OutputOf("getp Position"), {"getp: There is no property 'Position' in 'Scene' object"}));
    EXPECT_TRUE(EndsAre(run.OutputOf("getp General Name"),
                        {"getp: There is no property 'General.Name' in 'Scene' object"}));
    EXPECT_TRUE(EndsAre(run.OutputOf("cd \"1:2:3:4:5:6:7:8:9:10:11\""), {"cd: Entered 'fixture'"}))
        << run.Text();
    EXPECT_TRUE(EndsAre(run.OutputOf("getp \"Event Reporting\" \"Tracked Users\""),
                        {"getp: value of 'Event Reporting.Tracked Users'= '-1'"}))
        << run.Text();
    EXPECT_TRUE(EndsAre(run.OutputOf("getp Name"), {"getp: There is no current object"}));
}

// Sizes no screen holds, set on a button of the demo's menu through setp (quoted, since the exponent would
// end a bare number), as a developer at the console might: the frames after it lay the caption out without
// undefined behaviour (a sanitized run ends at the first), and the game closes the normal way.
TEST_F(ConsoleRun, HugeSizesSetThroughTheConsoleLayOutAndTheGameGoesOn)
{
    // Thirty empty lines are thirty frames for the demo to bring up its menu before cd looks for
    // the button by its GUID.
    const std::string wait(30, '\n');
    // The two empty lines after each setp give the layout frames in which to work with the new
    // size. The values fail in different ways: 1e30 fits a float but no 64-bit integer, -1e30 is
    // the negative case, 2147483648 is one above the largest 32-bit signed integer, and 1e39 is
    // beyond the largest float, about 3.4e38.
    const SRun run = RunDemo(wait + "cd \"3735928559:3:0:0:0:0:0:0:0:0:5\"\n"
                                    "setp \"|General|Graphics\" Width \"1e30\"\n\n\n"
                                    "setp \"|General|Graphics\" Height \"-1e30\"\n\n\n"
                                    "setp \"|General|Graphics\" Width 2147483648\n\n\n"
                                    "setp \"|General|Graphics\" Height \"1e39\"\n\n\n");
    ASSERT_EQ(run.m_ExitCode, 0) << run.Text();
    EXPECT_TRUE(EndsAre(run.OutputOf("cd \"3735928559:3:0:0:0:0:0:0:0:0:5\""), {"cd: Entered 'Play'"}))
        << run.Text();
    // The value is read back as a number and printed again, so 1e30 comes out as 1e+30. The old
    // value is the button's width in the demo content, and changing it there changes this
    // expectation.
    EXPECT_TRUE(EndsAre(run.OutputOf("setp \"|General|Graphics\" Width \"1e30\""),
                        {"setp: Old value = '240'", "setp: New value = '1e+30'"}))
        << run.Text();
}

TEST_F(ConsoleRun, AliasFileRenamesArgumentsAndIsReadOnce)
{
    // Each entry has the typed word on the left and the word that replaces it on the right, so "cd
    // Hall" enters Scene. The file has to be in the content folder before the driver starts;
    // RunFixture does not touch it.
    WriteText(m_Content / "aliasmap.txt", "Hall = Scene\nLight = Lamp\n");
    const SRun run = RunFixture("cd Hall\ncd Light\nls\n");
    ASSERT_EQ(run.m_ExitCode, 0) << run.Text();
    // The first line reads the file before its command runs.
    const std::vector<std::string> hall = run.OutputOf("cd Hall");
    ASSERT_FALSE(hall.empty()) << run.Text();
    // Only the last line is compared, because the message about loading the file comes before the
    // command's answer in the same slice.
    EXPECT_TRUE(EndsAre({hall.back()}, {"cd: Entered 'Scene'"})) << run.Text();
    EXPECT_TRUE(EndsAre(run.OutputOf("cd Light"), {"cd: Entered 'Lamp'"})) << run.Text();
    // Three command lines, one read of the unchanged file.
    EXPECT_EQ(run.Count("Alias map loaded: 2 entries"), 1) << run.Text();
}

TEST_F(ConsoleRun, SavehierarchyAndSavehWriteTheActiveHierarchyToTheOutputFolder)
{
    // The driver's output folder: "out" beside the executable.
    const std::filesystem::path out = BuildFolder() / "tools" / "out";
    // The output folder lies in the build tree and is shared by all test processes; the process id
    // keeps this name apart from that of a test running at the same time.
    const std::string mine = "mine_" + std::to_string(getpid()) + ".nilomap";
    // The folder outlives the test, so a dump from an earlier run is removed first; otherwise the
    // exists check could pass without anything having been written.
    std::filesystem::remove(out / "hierarchy_dump.nilomap");
    // A name with a dot is quoted: the line's words end at punctuation.
    const SRun run = RunFixture("savehierarchy\nsaveh \"" + mine + "\"\n");
    ASSERT_EQ(run.m_ExitCode, 0) << run.Text();
    for (const std::string& name : {std::string("hierarchy_dump.nilomap"), mine})
    {
        const std::filesystem::path dump = out / name;
        ASSERT_TRUE(std::filesystem::exists(dump)) << name << "\n" << run.Text();
        EXPECT_FALSE(std::filesystem::exists(m_Content / name)) << name;
        std::ifstream stream(dump, std::ios::binary);
        // The extra parentheses around the first iterator are required: without them the line
        // would declare a function instead of a string.
        const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        // The whole active location, down to its deepest object.
        for (const char* object : {"NAME=\"Scene\"", "NAME=\"Lamp\"", "NAME=\"Bulb\""})
            EXPECT_NE(text.find(object), std::string::npos) << name << ": " << object;
        // The driver logs the folder as a resolved path, so links and dots in it are resolved here
        // too before the texts are compared. Exactly one message per name is expected.
        EXPECT_EQ(run.Count("Hierarchy dump saved to " + std::filesystem::weakly_canonical(out).string() + "/" +
                            name),
                  1)
            << run.Text();
    }
    std::filesystem::remove(out / mine);
}

// Nothing a typed name can do reaches the content or claims a dump that was not written: a content file's
// name, an unquoted name the line's words would cut, and a write that fails are refused, each with its line
// and no success line.
TEST_F(ConsoleRun, HierarchyDumpNeverReplacesContentNorClaimsAFailedWrite)
{
    const std::filesystem::path out = BuildFolder() / "tools" / "out";
    const std::string blocked = "blocked_" + std::to_string(getpid()) + ".nilomap";
    std::filesystem::create_directories(out / blocked / "inside"); // a folder where the file would go
    // The messages are fragments searched for anywhere in a line, because some of them stand in
    // the middle of a longer text. The third row leaves out the quotes, so its name ends at the
    // dot and only 'game' would be left.
    const struct
    {
        std::string m_Line;
        std::string m_Message;
    } cases[] = {
        {"savehierarchy \"game.niloproject\"", "but file exists in root path"},
        {"savehierarchy \"intro.nilomap\"", "but file exists in root path"},
        {"savehierarchy game.niloproject",
         "savehierarchy: Refusing to write 'game': the name was cut at '.'; put the whole name in double quotes"},
        {"saveh \"" + blocked + "\"", "Hierarchy dump " + blocked + " could not be written to out/"},
    };
    std::string script;
    for (const auto& row : cases)
        script += row.m_Line + "\n";
    const SRun run = RunFixture(script);
    // Removed before the first ASSERT, which would leave the test at once and keep the folder in
    // the shared output.
    std::filesystem::remove_all(out / blocked);
    ASSERT_EQ(run.m_ExitCode, 0) << run.Text();
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Line);
        const std::vector<std::string> output = run.OutputOf(row.m_Line);
        bool said = false;
        for (const std::string& line : output)
        {
            // One matching line is enough, whereas the check below applies to every line: a
            // refusal followed by a success message still fails.
            said = said || line.find(row.m_Message) != std::string::npos;
            EXPECT_EQ(line.find("Hierarchy dump saved"), std::string::npos) << line;
        }
        EXPECT_TRUE(said) << run.Text();
    }
    // The shortened name from the unquoted row must not show up as a file in either folder.
    EXPECT_FALSE(std::filesystem::exists(m_Content / "game"));
    EXPECT_FALSE(std::filesystem::exists(out / "game"));
    std::ifstream project(m_Content / "game.niloproject");
    const std::string text((std::istreambuf_iterator<char>(project)), std::istreambuf_iterator<char>());
    // rfind with position 0 can match only at the very start, so this is a "begins with" test that
    // does not search the rest of the text.
    EXPECT_EQ(text.rfind("<HIERARCHY>\n<OBJECT NAME=\"fixture\" CLASSNAME=\"CProject\"", 0), 0u) << text;
    // The project still starts.
    EXPECT_EQ(RunFixture("").m_ExitCode, 0);
}

TEST_F(ConsoleRun, AchievlogReportsAProjectWithoutAchievements)
{
    // The fixture project defines no achievements, so the command has to answer with a message at
    // level E while the run itself still ends with exit code 0.
    const SRun run = RunFixture("achievlog\n");
    ASSERT_EQ(run.m_ExitCode, 0) << run.Text();
    const std::vector<std::string> output = run.OutputOf("achievlog");
    ASSERT_FALSE(output.empty()) << run.Text();
    EXPECT_TRUE(EndsAre(output, {"GetProjectAchievements returned null !"})) << run.Text();
    EXPECT_NE(output[0].find(":E:"), std::string::npos) << output[0];
}

TEST_F(ConsoleRun, HierarchyDumpIsWrittenOnlyInsideTheOutputFolder)
{
    // Three ways for a name to leave the output folder or go deeper into it: a parent step, an
    // absolute path and a subfolder. The first is left unquoted and has to be refused just as the
    // quoted ones are.
    const SRun run = RunFixture("savehierarchy ../escape.nilomap\n"
                                "saveh \"/tmp/escape.nilomap\"\n"
                                "savehierarchy \"sub/dir.nilomap\"\n");
    ASSERT_EQ(run.m_ExitCode, 0) << run.Text();
    for (const char* line : {"savehierarchy ../escape.nilomap", "saveh \"/tmp/escape.nilomap\"",
                             "savehierarchy \"sub/dir.nilomap\""})
    {
        const std::vector<std::string> output = run.OutputOf(line);
        // Exactly one line means that the refusal is the whole answer, with no success message
        // after it.
        ASSERT_EQ(output.size(), 1u) << line << "\n" << run.Text();
        EXPECT_NE(output[0].find("savehierarchy: Refusing to write"), std::string::npos) << output[0];
    }
    // From the content folder, "../escape.nilomap" would land here in the work folder.
    EXPECT_FALSE(std::filesystem::exists(m_Work / "escape.nilomap"));
    EXPECT_FALSE(std::filesystem::exists(m_Content / "sub"));
}
} // namespace Tovra::Test
