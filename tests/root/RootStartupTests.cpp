/*
 * Starts and stops the engine root and checks what each start leaves behind: log lines,
 * configuration values, the names told to the host, and what a shutdown releases. Apart from the
 * folder name test, the tests share a fixture whose m_Params already points at a scratch content
 * folder. A test changes m_Params or writes files before CNilo::Initialize, reads the result
 * through CNilo::Nilo(), and either calls Finalize itself or leaves that to TearDown. m_Params
 * outlives a Finalize, so a second start in the same test keeps the first one's values unless they
 * are set again. A log capture has to exist before the call whose lines it should see.
 */
#include "RootTestSupport.h"

#include "core/Source/Config/IConfig.h"
#include "core/Source/JSON/IJSONManager.h"
#include "core/Source/Achievements/CEventReporter.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/Cursor/ICursor.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "core/Source/IOManager/IIOManager.h"
#include "core/Source/Root/IObjectLibrary.h"
#include "core/Source/Porting/IDeviceTypeInfo.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/Root/nilo.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace Tovra::Test
{
namespace
{
class RootStartup : public CRootFolderTest
{
protected:
    RootStartup() : CRootFolderTest("root_startup") {}

    // Has to run before Initialize to matter. The root is given only m_ConfigBase as its
    // configuration name, and the file it reads is that name with ".nilo" added.
    void WriteSettings(const std::string& options)
    {
        WriteFile(m_ConfigBase + ".nilo", "<SETTINGS>" + options + "</SETTINGS>");
    }
    int ConfigInt(const char* key)
    {
        // No test expects -100, so an option that GetInt leaves untouched shows up as a failure
        // and not as a believable 0.
        int32_t value = -100;
        CNilo::Nilo()->GetConfig()->GetInt(key, value);
        return value;
    }
};
} // namespace

TEST_F(RootStartup, LogsStartUpStepsInOrder)
{
    CCapturedLog log;
    ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
    // Each position found is passed on to the next search, and the strict comparisons below turn
    // the five positions into a proof of order. The check against 0 anchors the chain, because the
    // other comparisons only relate one position to the one before it.
    const int buildClasses = log.FindLine("BuildClasses");
    const int done = log.FindLine("BuildClasses Done", buildClasses);
    const int initialization = log.FindLine("Tovra initialization", done);
    const int device = log.FindLine("Configuring for \"windows\" device.", initialization);
    const int created = log.FindLine("Tovra core was created", device);
    EXPECT_GE(buildClasses, 0);
    EXPECT_GT(done, buildClasses);
    EXPECT_GT(initialization, done);
    EXPECT_GT(device, initialization);
    EXPECT_GT(created, device);
    // Only the lines between the two BuildClasses lines count, so the same text logged later in
    // the start does not satisfy the test. The match is on a part of the line, whatever else it
    // holds.
    bool registeredLine = false;
    for (int i = buildClasses; i < done; ++i)
        registeredLine =
            registeredLine || log.Lines()[i].find("types registered in RTTI system") != std::string::npos;
    EXPECT_TRUE(registeredLine);
}

TEST_F(RootStartup, SecondInitializeAnswersTheSameRoot)
{
    INilo* first = CNilo::Initialize(m_Params);
    ASSERT_NE(first, nullptr);
    // Created after the first start, so the line can only come from the second call.
    CCapturedLog log;
    EXPECT_EQ(CNilo::Initialize(m_Params), first);
    EXPECT_TRUE(log.HasLine("Tovra core is already initialized"));
}

TEST_F(RootStartup, FixedDefaultsOverrideTheSettingsFileButNotTheOptionPairs)
{
    // The file contradicts the start-up's fixed values on purpose: FULLSCREEN is 0 here and 1
    // after the start, NO_SOUND is 1 here and 0 after it. CUSTOM has no fixed value and keeps its
    // 7, which proves that the file was read at all.
    WriteSettings("<OPTION NAME=\"FULLSCREEN\">0</OPTION><OPTION NAME=\"NO_SOUND\">1</OPTION>"
                  "<OPTION NAME=\"CUSTOM\">7</OPTION>");
    ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
    EXPECT_EQ(ConfigInt("FULLSCREEN"), 1);
    EXPECT_EQ(ConfigInt("NO_SOUND"), 0);
    EXPECT_EQ(ConfigInt("CUSTOM"), 7);
    EXPECT_EQ(ConfigInt("UseAtlas"), 1);
    CNilo::Finalize();

    // Different values tell the layers apart. FULLSCREEN is 1 by default and 0 in the pair, so 0
    // means the pair won. USE_SAVE is 5 in the pair and 0 in its dedicated field, so 0 means the
    // field was applied last.
    m_Params.m_Options = {{"FULLSCREEN", "0"}, {"USE_SAVE", "5"}};
    m_Params.m_UseSave = 0;
    m_Params.m_NoMusic = -1;
    ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
    EXPECT_EQ(ConfigInt("FULLSCREEN"), 0);
    // The dedicated field comes after the option pairs; a negative one leaves the default.
    EXPECT_EQ(ConfigInt("USE_SAVE"), 0);
    EXPECT_EQ(ConfigInt("NO_MUSIC"), 0);
}

TEST_F(RootStartup, WindowSizeIsRoundedOnlyWhenBothSidesArePositive)
{
    // The first row rounds one side up and the other down: 1023.6 gives 1024 and 767.4 gives 767,
    // where truncation would give 1023 and rounding up 768. In the other rows one side is zero or
    // negative, and the valid side is dropped along with it, so 0 x 600 becomes 0 x 0.
    struct
    {
        float m_Width;
        float m_Height;
        int32_t m_ExpectedWidth;
        int32_t m_ExpectedHeight;
    } const cases[] = {{1023.6f, 767.4f, 1024, 767}, {0.0f, 600.0f, 0, 0}, {800.0f, -1.0f, 0, 0}};
    for (const auto& row : cases)
    {
        m_Params.m_WindowWidth = row.m_Width;
        m_Params.m_WindowHeight = row.m_Height;
        ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
        // Starting from -1 makes an expected 0 mean that GetWindowSize wrote it.
        int32_t width = -1;
        int32_t height = -1;
        CNilo::Nilo()->GetWindowSize(width, height);
        EXPECT_EQ(width, row.m_ExpectedWidth) << row.m_Width;
        EXPECT_EQ(height, row.m_ExpectedHeight) << row.m_Height;
        // Needed before the next row: Initialize on a running root answers that same root, so the
        // new window size would not be tried.
        CNilo::Finalize();
    }
}

TEST_F(RootStartup, RendererTypeNamesIgnoreCase)
{
    // The pairs "null" and "NULL" give the same code, as a name must in whatever case it is
    // written. The empty name gives 3, the code of "Direct3D", so a missing name selects a
    // renderer and is not an error.
    struct
    {
        const char* m_Name;
        int32_t m_Code;
    } const cases[] = {{"null", -1},      {"NULL", -1},     {"Direct3D9", 0}, {"direct3d11", 7},
                       {"Direct3D10", 6}, {"Direct3D8", 2}, {"opengl", 1},    {"OpenGLSL", 5},
                       {"Direct3D", 3},   {"", 3}};
    for (const auto& row : cases)
        EXPECT_EQ(RendererTypeFromName(row.m_Name), row.m_Code) << row.m_Name;

    // The table only covers the name lookup. This start shows that the option pair really decides
    // which renderer the root creates.
    m_Params.m_Options = {{"RendererType", "null"}};
    ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
    ASSERT_TRUE(CNilo::Nilo()->GetRenderer());
    EXPECT_EQ(CNilo::Nilo()->GetRenderer()->GetRendererType(), RENDERER_NULL);
}

TEST_F(RootStartup, UnknownDeviceLogsAndLeavesNoPlatform)
{
    m_Params.m_DeviceName = "no_such_device";
    CCapturedLog log;
    // An unknown device does not fail the start. The root is running afterwards, and -1 is the
    // platform it reports when no device configuration matched.
    ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
    EXPECT_TRUE(log.HasLine("Device does not match to any known configuration."));
    EXPECT_EQ(CNilo::Nilo()->GetPlatform(), -1);
}

TEST_F(RootStartup, MissingObligatoryPackageFailsCleanly)
{
    // The folder's name is what matters here: a content root called Game demands its package,
    // while the fixture's usual "content" folder does not. The folder is left empty, so the
    // package cannot be found.
    const std::filesystem::path game = std::filesystem::absolute(m_Folder.Path() / "Game");
    std::filesystem::create_directories(game);
    // m_Params stores only a pointer, so the text is kept in a variable that lives through the
    // Initialize call.
    const std::string rootPaths = game.string();
    m_Params.m_RootPaths = rootPaths.c_str();
    // Taken before the start, as the baseline for the check that the failed start has ended the
    // threads it created.
    const int threadsBefore = CountThreads();
    CCapturedLog log;
    EXPECT_EQ(CNilo::Initialize(m_Params), nullptr);
    EXPECT_TRUE(log.HasLine("Obligatory package Game was not found."));
    EXPECT_EQ(GetLastErrorReason(), "no_packs");
    // Everything the start-up built is gone again, and no thread of it is left running.
    EXPECT_FALSE(CNilo::IsRunning());
    EXPECT_TRUE(log.HasLine("Finalizing io..."));
    EXPECT_EQ(CountThreads(), threadsBefore);
    // The host is a member of the fixture and is destroyed with it, so a pointer still registered
    // here would dangle after the test.
    EXPECT_EQ(GetPlatformHost(), nullptr);
}

TEST_F(RootStartup, ShutdownReleasesServicesInOrder)
{
    ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
    // Weak pointers watch the services without owning them. A shared pointer held here would keep
    // its service alive through Finalize, and the expired() checks below could not succeed.
    std::weak_ptr<IJSONManager> json = CNilo::Nilo()->GetJSONManager();
    std::weak_ptr<CEventReporter> reporter = CNilo::Nilo()->GetEventReporter();
    std::weak_ptr<IConfig> config = CNilo::Nilo()->GetConfig();
    std::weak_ptr<IGfxRenderer> renderer = CNilo::Nilo()->GetRenderer();
    ASSERT_FALSE(json.expired());
    ASSERT_FALSE(reporter.expired());
    // Created after the start, so the lines searched below all belong to the shutdown.
    CCapturedLog log;
    CNilo::Finalize();
    const int finalization = log.FindLine("Tovra finalization");
    const int audio = log.FindLine("Finalizing audio...", finalization);
    const int renderers = log.FindLine("Finalizing renderer...", audio);
    const int io = log.FindLine("Finalizing io...", renderers);
    const int atlases = log.FindLine("Finalizing atlases...", io);
    const int destroying = log.FindLine("Destroying Tovra core", atlases);
    EXPECT_GE(finalization, 0);
    EXPECT_GT(audio, finalization);
    EXPECT_GT(renderers, audio);
    EXPECT_GT(io, renderers);
    EXPECT_GT(atlases, io);
    EXPECT_GT(destroying, atlases);
    EXPECT_TRUE(json.expired());
    EXPECT_TRUE(reporter.expired());
    EXPECT_TRUE(config.expired());
    EXPECT_TRUE(renderer.expired());
    EXPECT_FALSE(CNilo::IsRunning());
}

// A program may end (std::exit from a script, a library's fatal path) without finalising the engine: the
// exit's handlers then run while its renderer still holds drawables and render targets, whose registries
// are statics of their own. The process must still end as asked, not in a use after free.
TEST_F(RootStartup, AProcessThatExitsWithTheEngineRunningEndsAsAsked)
{
    // In this style GoogleTest runs the test again in a fresh child process, where the default
    // style would fork the current one along with whatever state its threads had left behind.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child ends with 3 when the engine or its renderer did not start, so a failed setup
    // cannot pass for the expected 0. std::_Exit skips the exit handlers. std::exit runs them and
    // the destructors of statics, but does not unwind the stack, so neither the fixture nor
    // TearDown finalises the engine first.
    EXPECT_EXIT(
        {
            if (CNilo::Initialize(m_Params) == nullptr || !CNilo::Nilo()->GetRenderer())
                std::_Exit(3);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(RootStartup, SecondFinalizeOnlyWarns)
{
    ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
    CNilo::Finalize();
    CCapturedLog log;
    CNilo::Finalize();
    // Compares the whole log and not just one line: the second Finalize must say nothing else,
    // which would show that it had begun to shut something down again.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Tovra core is already finalized"});
    // A fresh capture for the other question, what the root's accessor does without a root: it
    // answers null and logs a line.
    CCapturedLog afterwards;
    EXPECT_EQ(CNilo::Nilo(), nullptr);
    EXPECT_TRUE(afterwards.HasLine("Try to get INilo before initialization"));
}

namespace
{
// The callbacks take no arguments, so they record their runs in a variable outside the test. It
// lasts as long as the process, which is why the test clears it first.
std::vector<int> g_CallbackOrder;
void SecondCallback()
{
    g_CallbackOrder.push_back(2);
}
// Records itself before it registers the second callback, which therefore joins the list while the
// shutdown is already working through it.
void FirstCallback()
{
    g_CallbackOrder.push_back(1);
    RegisterShutdownCallback(&SecondCallback);
}
} // namespace

TEST_F(RootStartup, ShutdownCallbackRegisteredDuringShutdownRunsToo)
{
    ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
    g_CallbackOrder.clear();
    RegisterShutdownCallback(&FirstCallback);
    CNilo::Finalize();
    EXPECT_EQ(g_CallbackOrder, (std::vector<int>{1, 2}));
    // A second start and stop shows that callbacks serve one shutdown only. If FirstCallback were
    // still registered the list would grow from 2 entries to 4, and if only SecondCallback were,
    // to 3.
    ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
    CNilo::Finalize();
    EXPECT_EQ(g_CallbackOrder.size(), 2u);
}

namespace
{
// Filled by destructors, so its order is the order in which the libraries were destroyed.
std::vector<std::string> g_LibrariesReleased;
// A library that reports its own end. The destructor's body runs before the members are destroyed,
// so the name is recorded before m_Inner is let go.
class CTracedLibrary final : public IObjectLibrary
{
public:
    explicit CTracedLibrary(std::string name, std::shared_ptr<IObjectLibrary> inner = nullptr)
        : m_Name(std::move(name)), m_Inner(std::move(inner))
    {
    }
    ~CTracedLibrary() override { g_LibrariesReleased.push_back(m_Name); }
    const std::string& GetName() const override { return m_Name; }

private:
    std::string m_Name;
    // The real library this one stands for, which lives as long as it does.
    std::shared_ptr<IObjectLibrary> m_Inner;
};
std::shared_ptr<IObjectLibrary> MakeMinigames(INilo*)
{
    return std::make_shared<CTracedLibrary>("TovraMinigames");
}
// Wraps the real feature pack library, so the root gets a working feature pack and the test still
// sees when the library is released. The name the root logs is the wrapper's.
std::shared_ptr<IObjectLibrary> MakeFeaturePack(INilo* root)
{
    return std::make_shared<CTracedLibrary>("FeaturePack", CreateFeaturePackLibrary(root));
}
std::shared_ptr<IObjectLibrary> MakeGame(INilo*)
{
    return std::make_shared<CTracedLibrary>("Game");
}
// A factory may decline by returning null. The root skips it and goes on with the next one.
std::shared_ptr<IObjectLibrary> MakeNothing(INilo*)
{
    return nullptr;
}
} // namespace

TEST_F(RootStartup, ObjectsLibrariesLoadInListOrderAndReleaseInReverse)
{
    // The null factory stands between two real ones, so the test also shows that it does not end
    // the loading. Four factories give three libraries and three class refreshes.
    m_Params.m_ObjectsLibraryFactories = {&MakeMinigames, &MakeNothing, &MakeFeaturePack, &MakeGame};
    g_LibrariesReleased.clear();
    CCapturedLog log;
    ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
    const int minigames = log.FindLine("Objects static library loaded TovraMinigames!");
    const int featurePack = log.FindLine("Objects static library loaded FeaturePack!", minigames);
    const int game = log.FindLine("Objects static library loaded Game!", featurePack);
    EXPECT_GE(minigames, 0);
    EXPECT_GT(featurePack, minigames);
    EXPECT_GT(game, featurePack);
    // The empty library added nothing and said nothing.
    EXPECT_EQ(log.CountLine("Refresh BuildClasses"), 3);
    EXPECT_EQ(CNilo::Nilo()->GetObjectsLibraryCount(), 3u);
    EXPECT_TRUE(CNilo::Nilo()->GetFeaturePack());
    // Called here and not left to TearDown, because the names are recorded only when the root lets
    // go of the libraries.
    CNilo::Finalize();
    EXPECT_EQ(g_LibrariesReleased, (std::vector<std::string>{"Game", "FeaturePack", "TovraMinigames"}));
}

TEST_F(RootStartup, StartupProjectNamesTheHostsFoldersSafely)
{
    // The game name reaches the host unchanged, but its folder form loses both ".." and the three
    // slashes: "../../Evil/Game" becomes "EvilGame". The company name is cleaned in the same way,
    // to "BadCo". The last argument sets is_ce, which gives the save folder its "/CE" ending.
    WriteFile(m_Content / "game.niloproject", ProjectXml("../../Evil/Game", "..\\Bad/Co", true));
    ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
    EXPECT_EQ(m_Host.GetGameName(), "../../Evil/Game");
    EXPECT_EQ(m_Host.GetCompanyName(), "BadCo");
    EXPECT_EQ(m_Host.GetSaveFolder(), "EvilGame/CE");
    std::string startup;
    // The test never sets this option, so the value is what the start itself recorded for the
    // project it found.
    EXPECT_TRUE(CNilo::Nilo()->GetConfig()->GetString("STARTUP_PROJECT", startup));
    // The project file the file system found in its root folders.
    EXPECT_EQ(std::filesystem::path(startup).filename(), "game.niloproject");
}

// The start-up wants only the project's own names: it makes none of the objects inside the project, which
// the full read makes as before. A second project inside is refused by the full read, not by the names'.
TEST_F(RootStartup, PreReadOfTheProjectMakesOnlyTheProjectObject)
{
    // A count of 2 nests a second CProject inside the first, which the full read further down must
    // refuse.
    std::string xml = ProjectXml("Demo", "Studio", true, 2);
    const std::string inner = "<OBJECT NAME=\"Songs\" CLASSNAME=\"CGroup\" GUID=\"3:2:3:4:5:6:7:8:9:10:11\">"
                              "<OBJECT NAME=\"Song\" CLASSNAME=\"CProject_Song\" GUID=\"4:2:3:4:5:6:7:8:9:10:11\">"
                              "<SCHEMA><PROPERTY NAME=\"Filename\">song.ogg</PROPERTY></SCHEMA></OBJECT></OBJECT>\n";
    // The closing tag and its line break are 10 characters, so the text goes in right after the
    // first schema, which is the outer project's. The songs thus become children of that project
    // and stand ahead of the nested second one.
    xml.insert(xml.find("</SCHEMA>\n") + 10, inner);
    WriteFile(m_Content / "game.niloproject", xml);
    // The classes are registered by the first start of the process; their records outlive each root.
    auto made = [](const char* className)
    {
        // Before the first start in the process the class has no record yet, and its count is
        // taken as 0.
        const std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(className);
        return type ? type->GetTotalInstances() : 0u;
    };
    // The totals cover every instance made in this process, including those of earlier tests, so
    // only the growth from here on means anything.
    const uint32_t songsBefore = made("CProject_Song");
    const uint32_t projectsBefore = made("CProject");
    ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
    const std::shared_ptr<CClassTypeInfo> song = FindTypeInfo("CProject_Song");
    const std::shared_ptr<CClassTypeInfo> project = FindTypeInfo("CProject");
    ASSERT_TRUE(song && project);
    EXPECT_EQ(m_Host.GetGameName(), "Demo");
    EXPECT_EQ(m_Host.GetSaveFolder(), "Demo/CE");
    // The pre-read may add one project and nothing else. A song total that had grown would mean it
    // had also made the objects inside, and a project total up by 2 that it had made the nested
    // project.
    EXPECT_EQ(song->GetTotalInstances(), songsBefore);
    EXPECT_EQ(project->GetTotalInstances(), projectsBefore + 1);

    std::string startup;
    ASSERT_TRUE(CNilo::Nilo()->GetConfig()->GetString("STARTUP_PROJECT", startup));
    CCapturedLog log;
    // The load is refused because of the second project, yet the song's total has gone up by one:
    // the refusal comes from a read that does make the inner objects.
    EXPECT_FALSE(CNilo::Nilo()->LoadProject(startup, 0, 0));
    EXPECT_TRUE(log.HasLine("Project loading error. More than one CProject object in project hierarchy."));
    EXPECT_EQ(song->GetTotalInstances(), songsBefore + 1) << "the full read makes the inner objects";
}

namespace
{
// Addresses the engine asked to open, in order. It outlives a single test, so it is cleared before
// use.
std::vector<std::string> g_OpenedAddresses;
// Takes the place of the real launcher, so an address is noted and nothing is opened on the
// machine that runs the tests.
bool RecordAddress(const std::string& url)
{
    g_OpenedAddresses.push_back(url);
    return true;
}
} // namespace

// The start-up reads the project only for its names: the redirect address opens when the game closes, not
// at every start, and nothing tries to write the profiles then.
TEST_F(RootStartup, PreReadOfTheProjectOpensNoAddressAndWritesNoProfiles)
{
    WriteFile(m_Content / "game.niloproject", ProjectXml("Demo", "Studio"));
    const std::string json = (m_Folder.Path() / "game.json").string();
    WriteFile(json, "{\"url_redirect\": \"https://example.com/after\"}");
    m_Params.m_GameJsonPath = json.c_str();
    g_OpenedAddresses.clear();
    // Installed before the start, so that an address opened during the pre-read would be caught as
    // well.
    SetUrlLauncher(&RecordAddress);
    CCapturedLog log;
    ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
    EXPECT_EQ(m_Host.GetGameName(), "Demo");
    EXPECT_TRUE(g_OpenedAddresses.empty());
    EXPECT_FALSE(log.Has("Failed to save profiles - lack of profile manager!"));
    std::string startup;
    ASSERT_TRUE(CNilo::Nilo()->GetConfig()->GetString("STARTUP_PROJECT", startup));
    std::shared_ptr<CProject> project = CNilo::Nilo()->LoadProject(startup, 0, 0);
    ASSERT_TRUE(project);
    project->Close(false);
    SetUrlLauncher(nullptr);
    EXPECT_EQ(g_OpenedAddresses, std::vector<std::string>{"https://example.com/after"});
}

// The start-up parses the project file once: the load that follows the pre-read is made from the pre-read's
// document, for that file only and once. Each case removes the start-up file from the disk after the
// pre-read, so only the kept document can still make its project.
TEST_F(RootStartup, TheLoadAfterThePreReadIsMadeFromItsDocumentOnce)
{
    // loads and gameNames run in parallel and need the same length, because one index reads both.
    struct SCase
    {
        const char* name;
        std::vector<std::string> loads;     // in order, after the start
        std::vector<std::string> gameNames; // of each load, empty when it fails
    };
    const SCase cases[] = {
        {"the start-up file, then again", {"game.niloproject", "game.niloproject"}, {"Demo", ""}},
        {"another file first drops the document", {"other.niloproject", "game.niloproject"}, {"Other", ""}},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Written again for each case, since the previous case deleted the start-up file.
        WriteFile(m_Content / "game.niloproject", ProjectXml("Demo", "Studio"));
        WriteFile(m_Content / "other.niloproject", ProjectXml("Other", "Studio"));
        // The folder holds two project files, so the option names the one the start is to read.
        m_Params.m_Options = {{"STARTUP_PROJECT", "game.niloproject"}};
        ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
        ASSERT_EQ(m_Host.GetGameName(), "Demo");
        std::filesystem::remove(m_Content / "game.niloproject");
        // In the first case the first load uses the kept document and gives "Demo". The second has
        // to go to the disk, finds nothing and returns null, which counts as an empty name. In the
        // second case loading other.niloproject discards the kept document, so the start-up file
        // can no longer be loaded even once.
        for (size_t i = 0; i < test.loads.size(); ++i)
        {
            const std::shared_ptr<CProject> project = CNilo::Nilo()->LoadProject(test.loads[i], 0, 0);
            EXPECT_EQ(project ? project->GetGameName() : std::string(), test.gameNames[i]) << test.loads[i];
            if (project)
            {
                // A project made from the kept document must still carry the file name it was
                // asked for by.
                EXPECT_EQ(project->GetFileName(), test.loads[i]);
            }
        }
        CNilo::Finalize();
    }
}

// A project file that does not parse to its end is read again by the load, which says so again, as each
// read did before the two shared the document; what parsed still makes the project.
TEST_F(RootStartup, AProjectFileThatDoesNotParseWholeIsReadAndReportedByBothReads)
{
    // The addition stands after the closed hierarchy, so the project object is complete and only
    // the end of the file is damaged.
    WriteFile(m_Content / "game.niloproject", ProjectXml("Demo", "Studio") + "<broken");
    m_Params.m_Options = {{"STARTUP_PROJECT", "game.niloproject"}};
    CCapturedLog log;
    ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
    EXPECT_EQ(m_Host.GetGameName(), "Demo");
    const std::shared_ptr<CProject> project = CNilo::Nilo()->LoadProject("game.niloproject", 0, 0);
    ASSERT_TRUE(project);
    EXPECT_EQ(project->GetGameName(), "Demo");
    const std::vector<std::string> lines = log.Lines();
    const auto reports =
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& line)
                      { return line.find("unexpected end of file inside the") != std::string::npos; });
    // One report comes from the pre-read and one from the load. A count of 1 would mean that the
    // load had reused the incomplete document.
    EXPECT_EQ(reports, 2);
}

// The application id is passed to the host beside the game name. The name and the save folder
// still come from the project, whose is_ce value of 0 gives the "/SE" ending.
TEST_F(RootStartup, ApplicationIdReplacesTheGameName)
{
    WriteFile(m_Content / "game.niloproject", ProjectXml("Demo", "Studio"));
    m_Params.m_ApplicationId = "com.example.demo";
    ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
    EXPECT_EQ(m_Host.GetApplicationId(), "com.example.demo");
    EXPECT_EQ(m_Host.GetGameName(), "Demo");
    EXPECT_EQ(m_Host.GetSaveFolder(), "Demo/SE");
}

TEST(SafeFolderName, DropsSeparatorsAndClimbing)
{
    // Slashes, backslashes, colons, control characters and pairs of dots are dropped, while a
    // single dot stays. In ".../.." the first two dots go as a pair, then the slash, then the last
    // pair, which leaves ".". A name made only of pairs, such as "....", ends up empty, so callers
    // must expect an empty result.
    struct
    {
        const char* m_Name;
        const char* m_Expected;
    } const cases[] = {
        {"My Game", "My Game"}, {"../x", "x"},         {"a/b\\c", "abc"}, {"....", ""},
        {".../..", "."},        {"C:Games", "CGames"}, {"a..b", "ab"},    {"tab\there", "tabhere"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(MakeSafeFolderName(row.m_Name), row.m_Expected) << row.m_Name;
}

TEST_F(RootStartup, LocalizeTestLanguagesAreLowerCasedAndSplit)
{
    // The list is split at the comma, the space after it is dropped, and "EN" becomes "en".
    m_Params.m_Options = {{"LOCALIZE_TEST", "1"}, {"LOCALIZE_TEST_LANG", "EN, de"}};
    ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
    const SLocalizeTestSettings& settings = CNilo::Nilo()->GetLocalizeTestSettings();
    EXPECT_TRUE(settings.m_Enabled);
    EXPECT_EQ(settings.m_Languages, (std::vector<std::string>{"en", "de"}));
}

TEST_F(RootStartup, LoadInfoReadyOnlyAnswersEmptyUntilLoaded)
{
    ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
    // With true the root answers only once load information has been loaded. With false it hands
    // out the object even while that is still empty, which is how a caller gets something to load
    // into.
    EXPECT_FALSE(CNilo::Nilo()->GetLoadInfo(true));
    EXPECT_TRUE(CNilo::Nilo()->GetLoadInfo(false));
}
} // namespace Tovra::Test
