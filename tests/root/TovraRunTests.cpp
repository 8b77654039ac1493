// The headless driver run as a separate program, the way developers and end-to-end tests use it.
#include "RootTestSupport.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace Tovra::Test
{
namespace
{
// Resolves the link to the running test binary and goes two folders up, so /build/tests/root_tests
// gives /build/tools/tovra-run. The result does not depend on the working folder, but the test
// binary must sit exactly one folder below the build root, and read_symlink throws where /proc is
// absent.
std::filesystem::path TovraRunPath()
{
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return self.parent_path().parent_path() / "tools" / "tovra-run";
}

// Adding a constructor here means changing Run() too: that method builds the result as an
// aggregate, with RunCommand's value initialising the base part.
struct SRunResult : SCommandOutput
{
    // Index of the first line at or after start whose message is the text; -1 when none.
    int Find(const std::string& message, int start = 0) const
    {
        // Callers pass previous + 1, which is 0 while nothing has been found; the clamp keeps a
        // negative start from turning into a huge unsigned index.
        for (size_t i = static_cast<size_t>(std::max(start, 0)); i < m_Lines.size(); ++i)
        {
            const std::string& line = m_Lines[i];
            // The text must close the line and follow a space. A line ending in " BuildClasses"
            // matches "BuildClasses", while one ending in " BuildClasses Done" does not, so the
            // two steps can be told apart. The size test comes first and keeps the subtraction
            // inside compare() from wrapping.
            if (line.size() >= message.size() + 1 &&
                line.compare(line.size() - message.size(), message.size(), message) == 0 &&
                (line.size() == message.size() || line[line.size() - message.size() - 1] == ' '))
                return static_cast<int>(i);
        }
        return -1;
    }
    bool Contains(const std::string& message) const { return Find(message) >= 0; }
    std::string Text() const
    {
        std::string text;
        for (const std::string& line : m_Lines)
            text += line + "\n";
        return text;
    }
};

class TovraRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Made absolute because Run() changes into this folder first: a relative content path
        // would then be looked up below the work folder itself.
        m_Work = std::filesystem::absolute(m_Folder.Path());
        m_Content = m_Work / "content";
        std::filesystem::create_directories(m_Content);
    }

    SRunResult Run(const std::string& arguments)
    {
        // The shell splits the arguments, so callers quote paths themselves, and paths must hold
        // no single quote. The log setting applies to the driver alone, a failed cd keeps it from
        // starting, and 2>&1 puts error output among the lines that Find() searches.
        const std::string command = "cd '" + m_Work.string() + "' && TV_LOG_CONFIG=+stdout '" +
                                    TovraRunPath().string() + "' " + arguments + " 2>&1";
        return {RunCommand(command)};
    }

    std::string ContentArguments() const { return "--root '" + m_Content.string() + "'"; }

    CScratchFolder m_Folder{"tovra_run"};
    std::filesystem::path m_Work;
    std::filesystem::path m_Content;
};
} // namespace

TEST_F(TovraRun, StartsRunsFramesAndShutsDownInOrder)
{
    WriteFile(m_Content / "game.niloproject", ProjectXml("Demo", "Studio"));
    const SRunResult run = Run(ContentArguments() + " --set STARTUP_PROJECT=game.niloproject --frames 5");
    ASSERT_EQ(run.m_ExitCode, 0) << run.Text();
    const char* const startUp[] = {"BuildClasses",
                                   "BuildClasses Done",
                                   "Tovra initialization",
                                   "Configuring for \"windows\" device.",
                                   "Tovra core was created",
                                   "Core was successfully initialized.",
                                   "Project file \"game.niloproject\" was loaded successfully.",
                                   "Tovra finalization",
                                   "Finalizing audio...",
                                   "Finalizing renderer...",
                                   "Finalizing io...",
                                   "Finalizing atlases..."};
    int previous = -1;
    for (const char* line : startUp)
    {
        // The search starts behind the last hit, so order is checked along with presence. A
        // missing line gives -1 and fails, while max() keeps the old position and the remaining
        // lines are still checked from there.
        const int index = run.Find(line, previous + 1);
        EXPECT_GT(index, previous) << line << "\n" << run.Text();
        previous = std::max(previous, index);
    }
    const int buildClasses = run.Find("BuildClasses");
    const int done = run.Find("BuildClasses Done");
    bool registered = false;
    // A run without the first line gives i = -1 and the loop ends before indexing; without the
    // closing line, done is -1 and nothing is scanned. The registration line is matched by a
    // fragment, so whatever stands around it may vary.
    for (int i = buildClasses; i >= 0 && i < done; ++i)
        registered =
            registered || run.m_Lines[i].find("types registered in RTTI system") != std::string::npos;
    EXPECT_TRUE(registered) << run.Text();
}

// The feature-pack library starts with the engine: it makes the pack and hands it over before the classes
// are touched and the library reports itself, and the pack outlives the run's frames until shutdown.
TEST_F(TovraRun, TheFeaturePackLibraryStartsWithTheEngine)
{
    WriteFile(m_Content / "game.niloproject", ProjectXml("Demo", "Studio"));
    const SRunResult run = Run(ContentArguments() + " --set STARTUP_PROJECT=game.niloproject --frames 2");
    ASSERT_EQ(run.m_ExitCode, 0) << run.Text();
    const int configured = run.Find("Feature pack is configured for: \"Tovra Studio\"");
    // Starting one past the previous hit demands the order. After a miss the search starts again
    // at 0, so a later line is still found and the checks below point at the one that was absent.
    const int initialized = run.Find("Feature pack initialized.", configured + 1);
    const int created = run.Find("Objects library created: FeaturePack", initialized + 1);
    const int loaded = run.Find("Objects static library loaded FeaturePack!", created + 1);
    EXPECT_GE(configured, 0) << run.Text();
    EXPECT_GT(initialized, configured) << run.Text();
    EXPECT_GT(created, initialized) << run.Text();
    EXPECT_GT(loaded, created) << run.Text();
    EXPECT_EQ(run.Find("Failed to create Feature Pack."), -1);
}

TEST_F(TovraRun, RunsAreRepeatable)
{
    WriteFile(m_Content / "game.niloproject", ProjectXml("Demo", "Studio"));
    const std::string arguments =
        ContentArguments() + " --set STARTUP_PROJECT=game.niloproject --frames 3 --dt 0.05 --seed 9";
    SRunResult first = Run(arguments);
    SRunResult second = Run(arguments);
    ASSERT_EQ(first.m_ExitCode, 0) << first.Text();
    // The build stamp and the system lines are the same within one build and machine, and the profiler's
    // report (verbosity 5) measures real time by design; nothing else but the background load's own lines may
    // depend on wall time or scheduling.
    auto withoutProfile = [](const SRunResult& run)
    {
        std::vector<std::string> lines;
        for (const std::string& line : run.m_Lines)
        {
            // The project's background load writes its lines whenever its thread gets to run.
            const bool loadTask = line.find("Project: Async loading") != std::string::npos ||
                                  line.find("Cached maps") != std::string::npos;
            if (line.find("]:I:5: ") == std::string::npos && !loadTask)
                lines.push_back(line);
        }
        return lines;
    };
    EXPECT_EQ(withoutProfile(first), withoutProfile(second));
    // Two runs that stopped early in the same way would compare equal; a late shutdown line shows
    // that the first run got that far.
    EXPECT_GT(first.Find("Finalizing atlases..."), 0);
}

TEST_F(TovraRun, ARelativeRootIsNamedFromTheWorkingFolderWithoutItsSteps)
{
    WriteFile(m_Work / "Game" / "game.niloproject", ProjectXml("Demo", "Studio"));
    // Beside the root, where the driver names it.
    WriteFile(m_Work / "game.json", "{}");
    std::filesystem::create_directories(m_Work / "other");
    const std::string named = "  " + (m_Work / "Game").string();
    // Five spellings of one folder: other exists, missing does not. A file system lookup of
    // missing/.. fails on Linux, so the last spelling needs the steps removed from the text of the
    // path.
    const std::string roots[] = {"Game", "./Game/", "other/../Game", "Game//.",
                                 "../" + m_Work.filename().string() + "/missing/../Game"};
    for (const std::string& root : roots)
    {
        const SRunResult run = Run("--root '" + root +
                                   "' --set FileSystem.NoPacks=1 --set STARTUP_PROJECT=game.niloproject --frames 1");
        EXPECT_EQ(run.m_ExitCode, 0) << root << "\n" << run.Text();
        EXPECT_TRUE(run.Contains(named)) << root << "\n" << run.Text();
        EXPECT_EQ(run.Text().find("game.json\" JSON file"), std::string::npos) << root << "\n" << run.Text();
    }
}

TEST_F(TovraRun, EmptyGameFolderFailsWithoutAborting)
{
    const std::filesystem::path game = m_Work / "Game";
    std::filesystem::create_directories(game);
    const SRunResult run = Run("--root '" + game.string() + "' --frames 1");
    // 255 marks a start that failed and still shut down, unlike the 2 expected for a refused
    // command line. The root is called Game here and FileSystem.NoPacks is left unset, whereas the
    // Game roots that are expected to start do set it.
    EXPECT_EQ(run.m_ExitCode, 255) << run.Text();
    EXPECT_TRUE(run.Contains("Obligatory package Game was not found.")) << run.Text();
    EXPECT_TRUE(run.Contains("Finalizing io...")) << run.Text();
    // The root itself is destroyed too, after every service.
    EXPECT_GT(run.Find("Tovra core destroying finished"), run.Find("Finalizing atlases...")) << run.Text();
    EXPECT_FALSE(run.Contains("Core was successfully initialized."));
}

TEST_F(TovraRun, StartUpReadsTheDictionariesAndFontScriptsOfTheContent)
{
    // A content folder named as the game's, so that its language copies beside it are found.
    const std::filesystem::path game = m_Work / "Game";
    WriteFile(game / "game.niloproject", ProjectXml("Demo", "Studio"));
    WriteFile(game / "nilo.nilofont", "<fontscript><font name=\"Title\" source=\"a.ttf\"/></fontscript>");
    // The two font names differ only in case and count as one font, so the second script to be
    // read brings the "already exist" line.
    WriteFile(game / "fonts.nilofont", "<fontscript><font name=\"title\" source=\"b.ttf\"/></fontscript>");
    const std::string dictionary = "<Workbook><Worksheet><Table><Row><Cell><Data>k</Data></Cell>"
                                   "<Cell><Data>v</Data></Cell></Row></Table></Worksheet></Workbook>";
    WriteFile(game / "text.xml", dictionary);
    // The language is found from the folder beside the root: Game plus _de yields de, which the
    // upper-case DE of the setting then selects.
    WriteFile(m_Work / "Game_de" / "text.xml", dictionary);
    const SRunResult run =
        Run("--root '" + game.string() + "'" +
            " --set FileSystem.NoPacks=1 --set STARTUP_PROJECT=game.niloproject --set CURRENT_LANGUAGE=DE "
            "--frames 1");
    ASSERT_EQ(run.m_ExitCode, 0) << run.Text();
    const char* const lines[] = {"Configuring for \"windows\" device.",
                                 "Available languages: de",
                                 "Language forced by configuration file to: de",
                                 "Selected language: de",
                                 "Loading locale files...",
                                 "  Loading dictionary file text.xml",
                                 "Loading locale files done.",
                                 "Font title already exist! Changing to new one!",
                                 "Tovra core was created"};
    int previous = -1;
    for (const char* line : lines)
    {
        const int index = run.Find(line, previous + 1);
        EXPECT_GT(index, previous) << line << "\n" << run.Text();
        previous = std::max(previous, index);
    }
}

TEST_F(TovraRun, WithoutStartupProjectTriesTheTestProject)
{
    const SRunResult run = Run(ContentArguments() + " --frames 1");
    EXPECT_EQ(run.m_ExitCode, 255) << run.Text();
    EXPECT_TRUE(run.Contains("Failed to load project \"project_test.niloproject\".")) << run.Text();
    // The engine is shut down after the failed project load as after a normal run.
    EXPECT_TRUE(run.Contains("Finalizing atlases...")) << run.Text();
}

TEST_F(TovraRun, ShortProjectNameIsRefused)
{
    const SRunResult run = Run(ContentArguments() + " --set STARTUP_PROJECT=a.proj --frames 1");
    EXPECT_EQ(run.m_ExitCode, 255);
    EXPECT_TRUE(run.Contains("Project file name too short ! name='a.proj' , size=6")) << run.Text();
}

TEST_F(TovraRun, BinaryTwinIsPreferred)
{
    WriteFile(m_Content / "game.niloproject", ProjectXml("Demo", "Studio"));
    // The twin shares the base name and lies beside the XML project. Its content is no real
    // project, so the log line is checked and the exit code is not.
    WriteFile(m_Content / "game.nilobinproj", "binary");
    const SRunResult run = Run(ContentArguments() + " --set STARTUP_PROJECT=game.niloproject --frames 1");
    EXPECT_TRUE(run.Contains("Loading binary project file")) << run.Text();
}

TEST_F(TovraRun, RefusesBadCommandLines)
{
    // Each entry is a whole command line, none of them with a root. --frames lacks its value,
    // --set =1 lacks a name, and 99999999999 exceeds the 32-bit maximum 4294967295. The shared
    // exit code 2 keeps a refusal apart from the engine's 255.
    const char* const cases[] = {"--console", "--frames", "--frames -1",       "--dt 0",
                                 "--dt x",    "--set =1", "--seed 99999999999"};
    for (const char* arguments : cases)
        EXPECT_EQ(Run(arguments).m_ExitCode, 2) << arguments;
}
} // namespace Tovra::Test
