#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "core/Source/Base/NiloConvert.h"
#include "core/Source/BuildSettings/CBuildSettings.h"
#include "core/Source/HierarchyAndObjects/Interfaces/ILoadInfo.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/BuildSettings/CBuildSettings_ResourcesSet.h"
#include "core/Source/GameObjects/Actions/CPlayerFinishedGameAction.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/FileSystem/IPackageFactory.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/JSON/IJSONManager.h"
#include "core/Source/Audio/Music/CMusicManager.h"
#include "core/Source/Cursor/CCursor.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/Profile/IProfileMonitor.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Host/InitParams.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/GameEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TrackedAllocator.h"

using namespace Tovra;
namespace fs = std::filesystem;

namespace
{
const auto* const g_Environment = Tovra::Test::AddGameEnvironment({.m_ScratchUserData = true});

using CLogCapture = Tovra::Test::CCapturedLog;

// Index of the first line starting with prefix, or -1.
int IndexOf(const CLogCapture& log, const std::string& prefix)
{
    const std::vector<std::string> lines = log.Lines();
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (lines[i].rfind(prefix, 0) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A project whose profile folder lies in a fresh user-data folder of its own.
class Profiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static int run = 0;
        m_Game = "Game" + std::to_string(++run);
        m_Hierarchy = CHierarchy::Create(true, false);
        m_Project = m_Hierarchy->CreateObject<CProject>("demo", nullptr);
        ASSERT_TRUE(m_Project);
        // A work folder kept from an earlier run holds that run's profiles under the same names.
        fs::remove_all(Folder());
        m_Manager = MakeManager();
    }
    void TearDown() override { m_Hierarchy->Finalize(); }

    std::shared_ptr<CProfileManager> MakeManager()
    {
        auto manager = std::make_shared<CProfileManager>();
        manager->SetProject(m_Project);
        manager->SetGameFolder(m_Game + "/CE");
        manager->SetCompanyFolder("Halvane");
        return manager;
    }
    fs::path Folder() const { return fs::absolute("userdata") / "Halvane" / m_Game / "CE" / "profile"; }

    std::string m_Game;
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CProfileManager> m_Manager;
};
} // namespace

TEST(Project, NewProjectHasTheDefaultsAndItsProfileFolderName)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
    std::shared_ptr<CProject> project = hierarchy->CreateObject<CProject>("demo", nullptr);
    ASSERT_TRUE(project);
    EXPECT_TRUE(project->IsCE());
    EXPECT_EQ(project->GetGameName(), "UNKNOWN_GAME_NAME");
    EXPECT_EQ(project->GetCompanyName(), "Halvane");
    EXPECT_EQ(project->GetProfileFolderName(), "UNKNOWN_GAME_NAME/CE");
    EXPECT_EQ(project->GetCurrentLocationKind(), 8);
    hierarchy->Finalize();
}

TEST_F(Profiles, NewProfilesGoToTheFrontAndSaveInListOrder)
{
    ASSERT_TRUE(m_Manager->CreateNewProfile("A"));
    ASSERT_TRUE(m_Manager->CreateNewProfile("B"));
    EXPECT_EQ(m_Manager->GetProfile(0)->GetPlayerName(), "B");
    EXPECT_NE(ReadAll(Folder() / "Profile_01.prf").find("<Player_name>B</Player_name>"), std::string::npos);
    EXPECT_NE(ReadAll(Folder() / "Profile_02.prf").find("<Player_name>A</Player_name>"), std::string::npos);
    EXPECT_TRUE(fs::exists(Folder() / "Profile_01_bak.prf"));
    const std::string global = ReadAll(Folder() / "GlobalProfile.prf");
    EXPECT_EQ(global.rfind("<root>\n\t<Fullscreen>", 0), 0u) << global;
    EXPECT_NE(global.find("\t<Profiles_count>2</Profiles_count>\n"), std::string::npos);
    const std::string profile = ReadAll(Folder() / "Profile_01.prf");
    const size_t hash = profile.find("\t<Hash>");
    ASSERT_NE(hash, std::string::npos);
    EXPECT_EQ(profile.substr(profile.find('\n', hash) + 1), "</root>\n");
}

// A profile file's text written value after value is, byte for byte, what a document of the same values
// saves: texts that markup, blanks or a zero byte change, and the extremes of the numbers.
TEST(ProfileValuesText, WritesTheBytesADocumentOfTheValuesSaves)
{
    const std::string texts[] = {"",           "developer", "Ann & <Bo> \"the\" 'second'", " ",       "\t\n",
                                 std::string("\0after", 6), "\xC5\xBC\xC3\xB3\xC5\x82w",   "a]]>b&#32;", "x|true|y|false"};
    const int32_t numbers[] = {0, 1, -1, 2147483647, -2147483647 - 1};
    const float volumes[] = {0.7f, 0.0f, -0.0f, 1e30f, 1.0f / 3.0f, std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()};
    std::shared_ptr<CXMLNodeEx> document = CXMLNodeEx::Create();
    document->SetName("root");
    // A value as a document of the profile files held it: a child of its name, with no text when empty.
    const auto add = [&document](const char* name, const std::string& value)
    {
        std::shared_ptr<IXMLNode> child = document->AddChild();
        ASSERT_TRUE(child);
        child->SetName(name);
        if (!value.empty())
            child->SetText(value);
    };
    CProfileManager::CValuesText text;
    for (const std::string& value : texts)
    {
        add("Player_name", value);
        text.WriteTextValue("Player_name", value);
    }
    for (const int32_t value : numbers)
    {
        add("Save_data_index", std::to_string(value));
        text.WriteIntValue("Save_data_index", value);
    }
    for (const float value : volumes)
    {
        add("Sound_volume", FloatToString(value));
        text.WriteFloatValue("Sound_volume", value);
    }
    for (const bool value : {false, true})
    {
        add("Corrupted", value ? "1" : "0");
        text.WriteBoolValue("Corrupted", value);
    }
    EXPECT_EQ(text.Finish(), document->SaveToString());
}

// A first run has no profile folder: the load finds nothing and makes nothing, and what the first save
// writes is what the next run loads.
TEST_F(Profiles, FirstRunWithoutAFolderLoadsNothingAndTheFirstSaveIsReadBack)
{
    ASSERT_FALSE(fs::exists(Folder()));
    EXPECT_FALSE(m_Manager->LoadProfiles());
    EXPECT_EQ(m_Manager->GetProfileCount(), 0u);
    EXPECT_FALSE(fs::exists(Folder()));
    ASSERT_TRUE(m_Manager->CreateNewProfile("A"));
    ASSERT_TRUE(fs::exists(Folder() / "GlobalProfile.prf"));
    std::shared_ptr<CProfileManager> next = MakeManager();
    EXPECT_TRUE(next->LoadProfiles());
    ASSERT_EQ(next->GetProfileCount(), 1u);
    EXPECT_EQ(next->GetProfile(0)->GetPlayerName(), "A");
}

TEST_F(Profiles, DamagedGlobalFileKeepsEveryPlayerFile)
{
    m_Manager->CreateNewProfile("A");
    m_Manager->CreateNewProfile("B");
    std::ofstream(Folder() / "GlobalProfile.prf", std::ios::trunc) << "garbage";
    std::ofstream(Folder() / "GlobalProfile_bak.prf", std::ios::trunc) << "garbage";
    std::shared_ptr<CProfileManager> next = MakeManager();
    EXPECT_FALSE(next->LoadProfiles());
    EXPECT_EQ(next->GetProfileCount(), 2u);
    EXPECT_TRUE(next->SaveProfiles());
    EXPECT_TRUE(fs::exists(Folder() / "Profile_01.prf"));
    EXPECT_TRUE(fs::exists(Folder() / "Profile_02.prf"));
    EXPECT_TRUE(fs::exists(Folder() / "GlobalProfile.prf.corrupt"));
}

// A lost global file leaves no count: the players' files are found in whichever slots they are, one of them
// only as its backup, the last slot's of three digits too, and a link to nothing is there as a damaged
// player's file. Names that only look like a slot's (another spelling of its number, a slot past the last,
// another letter case or ending) are no slot's.
TEST_F(Profiles, WithoutTheGlobalFileEverySlotHoldingAFileIsRead)
{
    ASSERT_TRUE(m_Manager->CreateNewProfile("A"));
    ASSERT_TRUE(m_Manager->CreateNewProfile("B")); // B in slot 1, A in slot 2
    for (const char* name : {"Profile_100.prf", "Profile_3.prf", "Profile_004.prf", "Profile_101.prf", "profile_05.prf",
                             "Profile_06.prf.corrupt", "Profile_00.prf", "Profile_-7.prf", "Profile_.prf"})
        fs::copy_file(Folder() / "Profile_01.prf", Folder() / name);
    fs::copy_file(Folder() / "Profile_01.prf", Folder() / "Profile_03_bak.prf.tmp");
    for (const char* name : {"GlobalProfile.prf", "GlobalProfile_bak.prf", "Profile_01_bak.prf", "Profile_02.prf"})
        fs::remove(Folder() / name);
    fs::rename(Folder() / "Profile_01.prf", Folder() / "Profile_99.prf");
    fs::rename(Folder() / "Profile_02_bak.prf", Folder() / "Profile_57_bak.prf");
    fs::create_symlink(Folder() / "gone.prf", Folder() / "Profile_42.prf");
    std::shared_ptr<CProfileManager> next = MakeManager();
    next->LoadProfiles();
    // The link to nothing in slot 42 is a player that cannot be read: left out.
    ASSERT_EQ(next->GetProfileCount(), 3u);
    EXPECT_EQ(next->GetProfile(0)->GetPlayerName(), "A");
    EXPECT_FALSE(next->GetProfile(0)->IsCorrupted());
    EXPECT_EQ(next->GetProfile(1)->GetPlayerName(), "B");
    EXPECT_EQ(next->GetProfile(2)->GetPlayerName(), "B");
    EXPECT_EQ(next->GetActiveProfile(), next->GetProfile(0));
}

// The temporary files a killed write left go when the folder is next loaded; nothing else of the folder does,
// and the players beside them load as they were.
TEST_F(Profiles, LoadRemovesTheTemporariesOfAKilledWriteAndNothingElse)
{
    ASSERT_TRUE(m_Manager->CreateNewProfile("A"));
    const std::vector<std::string> stale = {"Profile_01.prf.tmp.Ab12Cd", "Save_01.nlo.tmp.XyZ789",
                                            "GlobalProfile.prf.tmp.000000"};
    const std::vector<std::string> kept = {"notes.tmp.abcdefg", "Profile_02.prf.tmp", "a.tmp.ab-def"};
    for (const std::string& name : stale)
        fs::copy_file(Folder() / "Profile_01.prf", Folder() / name);
    for (const std::string& name : kept)
        fs::copy_file(Folder() / "Profile_01.prf", Folder() / name);
    std::shared_ptr<CProfileManager> next = MakeManager();
    EXPECT_TRUE(next->LoadProfiles());
    for (const std::string& name : stale)
        EXPECT_FALSE(fs::exists(Folder() / name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(Folder() / name)) << name;
    ASSERT_EQ(next->GetProfileCount(), 1u);
    EXPECT_EQ(next->GetProfile(0)->GetPlayerName(), "A");
    EXPECT_EQ(next->GetProfile(0)->GetSaveDataIndex(), 1);
}

TEST_F(Profiles, EditedValueFailsTheHashAndTheBackupLoads)
{
    m_Manager->CreateNewProfile("A");
    m_Manager->GetProfile(0)->PushProgress(0);
    m_Manager->SaveProfiles();
    m_Manager->SaveProfiles();
    std::string text = ReadAll(Folder() / "Profile_01.prf");
    const size_t at = text.find("<Progress_SE>1<");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 15, "<Progress_SE>9<");
    std::ofstream(Folder() / "Profile_01.prf", std::ios::trunc) << text;
    std::shared_ptr<CProfileManager> next = MakeManager();
    next->LoadProfiles();
    ASSERT_EQ(next->GetProfileCount(), 1u);
    EXPECT_EQ(next->GetProfile(0)->GetProgress(0), 1);
    EXPECT_FALSE(next->GetProfile(0)->IsCorrupted());
    EXPECT_TRUE(fs::exists(Folder() / "Profile_01.prf.corrupt"));
}

TEST_F(Profiles, NamesWithMarkupCharactersReadBackUnchangedAndAreCapped)
{
    const std::string name = "a<b>&\"c'";
    m_Manager->CreateNewProfile(name);
    std::shared_ptr<CProfile> longName = m_Manager->CreateNewProfile(std::string(300, 'x'));
    ASSERT_TRUE(longName);
    EXPECT_EQ(longName->GetPlayerName().size(), CProfile::kMaxPlayerNameBytes);
    std::shared_ptr<CProfileManager> next = MakeManager();
    next->LoadProfiles();
    EXPECT_TRUE(next->FindProfile(name));
}

// A monitor that went without leaving (a cheat-profile filter released with a tree that was never torn
// down) would keep its block for as long as the manager lives through the entry's weak reference: the next
// registration drops the entries of monitors that went, and only those.
TEST_F(Profiles, TheNextMonitorDropsTheEntriesOfMonitorsThatWent)
{
    struct SCounting final : CProfileMonitorBase
    {
        void OnActiveProfileChanged(const std::shared_ptr<IProfile>&) override { ++m_Calls; }
        int m_Calls = 0;
    };
    bool freed[3] = {};
    for (bool& flag : freed)
        m_Manager->AddProfileMonitor(
            std::allocate_shared<SCounting>(Tovra::Test::STrackedAllocator<SCounting>(&flag)));
    EXPECT_FALSE(freed[2]) << "the entry still holds the last one";
    auto kept = std::make_shared<SCounting>();
    m_Manager->AddProfileMonitor(kept);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(freed[i]) << i;
    auto later = std::make_shared<SCounting>();
    m_Manager->AddProfileMonitor(later);
    m_Manager->SetActiveProfile(m_Manager->CreateNewProfile("Ada"));
    EXPECT_GT(kept->m_Calls, 0) << "a live monitor stays";
    EXPECT_EQ(later->m_Calls, kept->m_Calls);
    m_Manager->RemoveProfileMonitor(kept);
    m_Manager->RemoveProfileMonitor(later);
}

TEST_F(Profiles, CreatingBeyondTheSlotLimitIsRefused)
{
    for (int i = 0; i < CProfileManager::kMaxSlots; ++i) // every creation saves: slow but real
        ASSERT_TRUE(m_Manager->CreateNewProfile("p" + std::to_string(i))) << i;
    EXPECT_FALSE(m_Manager->CreateNewProfile("one more"));
}

namespace
{
SScreenMetrics g_Metrics;
SScreenMetrics InjectedMetrics()
{
    return g_Metrics;
}

struct SScreenCase
{
    const char* m_Device;
    SScreenMetrics m_Metrics;
    const char* m_Widescreen;
    const char* m_NativeResolution;
    SScreenSize m_Back;
    SScreenSize m_Wide;
    bool m_Fits;
};
} // namespace

// Without a resource set for high-definition devices every desktop lays out at the native height; an odd
// computed width is rounded to the next even one.
TEST(Project, ScreenSizesFollowTheDesktopAndTheNativeResolution)
{
    const SScreenCase cases[] = {
        {"windows", {{1366, 768}, {1366, 728}}, "1", "2", {1366, 768}, {1366, 768}, false},
        {"windows", {{1366, 768}, {1366, 728}}, "1", "1", {1280, 768}, {1280, 768}, false},
        {"windows_900p", {{1600, 900}, {1600, 860}}, "1", "2", {1366, 768}, {1366, 768}, true},
        {"windows_900p", {{1600, 900}, {1600, 860}}, "1", "1", {1280, 768}, {1280, 768}, true},
        {"windows_1080p", {{1920, 1080}, {1920, 1040}}, "1", "2", {1366, 768}, {1366, 768}, true},
        {"windows_1080p", {{1920, 1080}, {1920, 1040}}, "1", "1", {1280, 768}, {1280, 768}, true},
        {"windows_1080p", {{1920, 1080}, {1920, 1040}}, "0", "2", {1024, 768}, {1024, 768}, true},
        {"4:3 screen", {{1024, 768}, {1024, 728}}, "1", "1", {1024, 768}, {1024, 768}, false},
    };
    for (const SScreenCase& row : cases)
    {
        SCOPED_TRACE(std::string(row.m_Device) + " widescreen " + row.m_Widescreen + " native " +
                     row.m_NativeResolution);
        g_Metrics = row.m_Metrics;
        CProject::SetScreenMetricsSource(&InjectedMetrics);
        std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
        std::shared_ptr<CProject> project = hierarchy->CreateObject<CProject>("demo", nullptr);
        ASSERT_TRUE(project);
        project->LoadMissingField("Widescreen Project", "", row.m_Widescreen);
        project->LoadMissingField("Native Resolution", "", row.m_NativeResolution);
        CLogCapture log;
        project->OnLoad();
        CProject::SetScreenMetricsSource(nullptr);
        char expected[96];
        std::snprintf(expected, sizeof expected, "Screen(%d, %d), WorkArea(%d, %d)",
                      row.m_Metrics.m_Screen.m_Width, row.m_Metrics.m_Screen.m_Height,
                      row.m_Metrics.m_WorkArea.m_Width, row.m_Metrics.m_WorkArea.m_Height);
        EXPECT_GE(IndexOf(log, expected), 0);
        EXPECT_EQ(project->GetBackBufferSize().m_Width, row.m_Back.m_Width);
        EXPECT_EQ(project->GetBackBufferSize().m_Height, row.m_Back.m_Height);
        EXPECT_EQ(project->GetWindowSize().m_Width, row.m_Back.m_Width);
        EXPECT_EQ(project->GetWindowSize().m_Height, row.m_Back.m_Height);
        EXPECT_EQ(project->GetWidescreenSize().m_Width, row.m_Wide.m_Width);
        EXPECT_EQ(project->GetWidescreenSize().m_Height, row.m_Wide.m_Height);
        EXPECT_EQ(CProject::GetBaseScreenSize().m_Width, row.m_Back.m_Width);
        EXPECT_EQ(project->DoesWindowFitWorkArea(), row.m_Fits);
        hierarchy->Finalize();
    }
}

// Window pixels reach the base screen as the renderer draws it: letterboxed with aspect correction,
// stretched without, and cut at the sides for a wide base in a narrower window; the game area is the base
// rectangle, so a pointer on a black bar lies outside it.
TEST(Project, InputMappingFollowsThePictureInTheWindow)
{
    struct SCase
    {
        int32_t m_Base[2];
        int32_t m_Window[2];
        bool m_Aspect;
        float m_Offset[2];
        float m_Scale[2];
    };
    const SCase cases[] = {
        {{1024, 768}, {1024, 768}, true, {0.0f, 0.0f}, {1.0f, 1.0f}},
        {{1024, 768}, {1280, 1024}, true, {0.0f, 32.0f}, {0.8f, 0.8f}},
        {{1024, 768}, {1280, 1024}, false, {0.0f, 0.0f}, {0.8f, 0.75f}},
        {{1024, 768}, {1920, 1080}, true, {240.0f, 0.0f}, {1024.0f / 1440.0f, 768.0f / 1080.0f}},
        {{1024, 768}, {1920, 1080}, false, {0.0f, 0.0f}, {1024.0f / 1920.0f, 768.0f / 1080.0f}},
        {{1280, 768}, {1024, 768}, false, {-128.0f, 0.0f}, {1.0f, 1.0f}},
        {{1280, 768}, {1024, 1024}, false, {-128.0f, 0.0f}, {1.0f, 0.75f}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_Base[0]) + "x" + std::to_string(c.m_Base[1]) + " in " +
                     std::to_string(c.m_Window[0]) + "x" + std::to_string(c.m_Window[1]) +
                     (c.m_Aspect ? " with aspect correction" : " stretched"));
        const CProject::SInputMapping mapping =
            CProject::ComputeInputMapping(c.m_Base[0], c.m_Base[1], c.m_Window[0], c.m_Window[1], c.m_Aspect);
        EXPECT_NEAR(mapping.m_Offset.x, c.m_Offset[0], 0.01f);
        EXPECT_NEAR(mapping.m_Offset.y, c.m_Offset[1], 0.01f);
        EXPECT_NEAR(mapping.m_Scale.x, c.m_Scale[0], 1e-4f);
        EXPECT_NEAR(mapping.m_Scale.y, c.m_Scale[1], 1e-4f);
        EXPECT_EQ(mapping.m_AreaMin, (vec2{0.0f, 0.0f}));
        EXPECT_EQ(mapping.m_AreaMax, (vec2{static_cast<float>(c.m_Base[0]), static_cast<float>(c.m_Base[1])}));
    }
}

TEST(Project, NativeResolutionOutOfRangeFallsBackToTheDefault)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
    std::shared_ptr<CProject> project = hierarchy->CreateObject<CProject>("demo", nullptr);
    ASSERT_TRUE(project);
    project->LoadMissingField("Native Resolution", "", "7");
    CLogCapture log;
    const SScreenSize native = CProject::GetNativeResolution();
    EXPECT_EQ(native.m_Width, 1280);
    EXPECT_EQ(native.m_Height, 768);
    EXPECT_GE(IndexOf(log, "Native Resolution 7 is out of range, using 1"), 0);
    hierarchy->Finalize();
}

// The project loads its start-up hierarchy at once and the rest on a worker; a project without a game
// content node says so before the worker finishes.
TEST(Project, LoadingLogsItsStepsInOrderAndMissingGameContent)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
    std::shared_ptr<CProject> project = hierarchy->CreateObject<CProject>("demo", nullptr);
    ASSERT_TRUE(project);
    std::shared_ptr<CProject_Hierarchy> start = hierarchy->CreateObject<CProject_Hierarchy>("Intro", project);
    ASSERT_TRUE(start);
    start->SetFileName("intro.nilomap");
    ASSERT_TRUE(project->SetStartUpHierarchy("Intro"));
    CLogCapture log;
    project->LoadProject();
    ASSERT_TRUE(log.WaitFor("Project: Async loading done"));
    const int sync = IndexOf(log, "Project: loading sync: intro.nilomap");
    const int executed = IndexOf(log, "Project: Async loading executed");
    const int cached = IndexOf(log, "Cached maps 1");
    const int missing = IndexOf(log, "Game content not found!");
    const int done = IndexOf(log, "Project: Async loading done");
    EXPECT_GE(sync, 0);
    EXPECT_LT(sync, executed);
    EXPECT_LT(executed, cached);
    EXPECT_LT(cached, missing);
    EXPECT_LT(missing, done);
    project->Close(true); // the loaded hierarchies refer back to the project until it closes
}

// A build whose load information names a landing page starts there when "game.json" turns "showPAC" on;
// without the page, the load information or the setting, or when the host forced a start, the project's
// starting hierarchy stays.
TEST(Project, LandingPageReplacesTheStartOnlyWhenTheGameTurnsItOn)
{
    struct SCase
    {
        const char* m_ShowPac;
        bool m_LoadInfo;
        bool m_NamesPage;
        bool m_Forced;
        bool m_Overridden;
    };
    const SCase cases[] = {
        {"1", true, true, false, true},     {"TRUE", true, true, false, true}, {"0", true, true, false, false},
        {"", true, true, false, false},     {"1", true, true, true, false},    {"1", true, false, false, false},
        {"1", false, true, false, false},
    };
    const std::shared_ptr<ILoadInfo> loadInfo = SceneServices().m_Environment->GetLoadInfo(false);
    ASSERT_TRUE(loadInfo);
    const std::shared_ptr<IJSONManager> json = SceneServices().m_JSONManager;
    ASSERT_TRUE(json);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string("showPAC '") + c.m_ShowPac + "'" + (c.m_LoadInfo ? "" : ", no load information") +
                     (c.m_NamesPage ? "" : ", no page named") + (c.m_Forced ? ", forced start" : ""));
        std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
        std::shared_ptr<CProject> project = hierarchy->CreateObject<CProject>("demo", nullptr);
        auto intro = hierarchy->CreateObject<CProject_Hierarchy>("Intro", project);
        auto landing = hierarchy->CreateObject<CProject_LandingPage>("Landing", project);
        ASSERT_TRUE(intro && landing);
        intro->SetFileName("intro.nilomap");
        landing->SetFileName("landing.nilomap");
        if (c.m_Forced)
        {
            ASSERT_TRUE(project->SetStartUpHierarchy("Intro"));
        }
        else
        {
            std::shared_ptr<IProperty> start = project->FindProperty("StartUp Hierarchy", "");
            ASSERT_TRUE(start && start->SetValue(intro->GetGuid()));
        }

        std::shared_ptr<CHierarchy> build = CHierarchy::Create(true, false);
        auto settings = build->CreateObject<CBuildSettings_Build>("Build", nullptr);
        auto group = build->CreateObject<CBuildSettings_ResSetGroup>("Group", nullptr);
        auto set = build->CreateObject<CBuildSettings_ResSetLoadInfo>("Set", group);
        set->m_SupportedDevices = {"windows"};
        settings->SetResourcesSetsGroup(group);
        if (c.m_NamesPage)
            settings->SetLandingPage(landing);
        if (c.m_LoadInfo)
        {
            ASSERT_TRUE(loadInfo->LoadForDevice(settings, "windows", ""));
        }
        json->InsertJsonData(std::string("{\"showPAC\": \"") + c.m_ShowPac + "\"}");

        CLogCapture log;
        project->LoadProject();
        ASSERT_TRUE(log.WaitFor("Project: Async loading done"));
        EXPECT_EQ(IndexOf(log, "Overwrite starting hierarchy") >= 0, c.m_Overridden);
        // The start is loaded at once, the other node in the background.
        EXPECT_EQ(IndexOf(log, "Project: loading sync: landing.nilomap") >= 0, c.m_Overridden);
        EXPECT_EQ(IndexOf(log, "Project: loading sync: intro.nilomap") >= 0, !c.m_Overridden);

        loadInfo->Load(nullptr);
        json->InsertJsonData(R"({"showPAC": ""})");
        project->Close(true);
        build->Finalize();
    }
}

TEST_F(Profiles, PlayerFileWithoutTheCorruptedValueIsReportedCorrupted)
{
    ASSERT_TRUE(m_Manager->CreateNewProfile("A"));
    for (const char* name : {"Profile_01.prf", "Profile_01_bak.prf"})
    {
        std::string text = ReadAll(Folder() / name);
        const size_t at = text.find("\t<Corrupted>");
        ASSERT_NE(at, std::string::npos) << name;
        text.erase(at, text.find('\n', at) + 1 - at);
        std::ofstream(Folder() / name, std::ios::trunc) << text;
    }
    CLogCapture log;
    std::shared_ptr<CProfileManager> next = MakeManager();
    next->LoadProfiles();
    // Neither file passes its check: the player is left out, and the name is free again.
    EXPECT_EQ(next->GetProfileCount(), 0u);
    EXPECT_TRUE(next->CanCreateProfile("A"));
    bool logged = false;
    for (const std::string& line : log.Lines())
        logged = logged || (line.rfind("Corrupted profile! fileName:", 0) == 0 &&
                            line.find("Profile_01.prf name:") != std::string::npos);
    EXPECT_TRUE(logged);
}

// A write cut short by a full disk (here: the file-size limit) must not replace what was saved before.
TEST_F(Profiles, InterruptedWriteLeavesTheSavedFileIntact)
{
    ASSERT_TRUE(m_Manager->CreateNewProfile(std::string(200, 'a')));
    const std::string before = ReadAll(Folder() / "Profile_01.prf");
    const std::string globalBefore = ReadAll(Folder() / "GlobalProfile.prf");
    ASSERT_FALSE(before.empty());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        m_Manager->GetProfile(0)->PushProgress(0);
        const bool saved = m_Manager->SaveProfiles();
        _exit(saved ? 1 : 0);
    }
    int status = 0;
    ASSERT_TRUE(Tovra::Test::WaitForChild(child, status)) << "the saving child did not finish";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a cut-short save was reported as done";
    EXPECT_EQ(ReadAll(Folder() / "Profile_01.prf"), before);
    EXPECT_EQ(ReadAll(Folder() / "GlobalProfile.prf"), globalBefore);
    std::shared_ptr<CProfileManager> next = MakeManager();
    next->LoadProfiles();
    ASSERT_EQ(next->GetProfileCount(), 1u);
    EXPECT_EQ(next->GetProfile(0)->GetProgress(0), 0);
    EXPECT_FALSE(next->GetProfile(0)->IsCorrupted());
}

// ---- High-definition layouts ------------------------------------------------------------------------------

TEST(Project, HighDefinitionLayoutNeedsAHighDefinitionDeviceAndAResourceSetMadeForIt)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
    std::shared_ptr<CProject> project = hierarchy->CreateObject<CProject>("demo", nullptr);
    std::shared_ptr<CBuildSettings_ResSetLoadInfo> set =
        hierarchy->CreateObject<CBuildSettings_ResSetLoadInfo>("set", project);
    ASSERT_TRUE(set);
    struct SCase
    {
        const char* m_Device;
        std::vector<std::string> m_SetDevices;
        bool m_HasSet;
        int32_t m_Height;
    } cases[] = {
        {"windows_1080p", {"windows_900p", "windows_1080p"}, true, 1080},
        {"windows_900p", {"windows_1080p"}, true, 900},
        {"macosx_900p", {"macosx_900p"}, true, 900},
        {"macosx_1080p", {"macosx_1080p", "macosx"}, true, 0}, // the set serves plain desktops too
        {"windows_1080p", {"windows", "windows_1080p"}, true, 0},
        {"windows_1080p", {"windows_1080p"}, false, 0}, // no load information: off
        {"windows", {"windows_1080p"}, true, 0},
        {"windows_720p", {"windows_1080p"}, true, 0},
        {"", {"windows_1080p"}, true, 0},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(std::string(row.m_Device) + (row.m_HasSet ? " with set" : " without set"));
        set->m_SupportedDevices = row.m_SetDevices;
        EXPECT_EQ(CProject::GetHighDefinitionHeight(row.m_Device, row.m_HasSet ? set.get() : nullptr),
                  row.m_Height);
    }
    hierarchy->Finalize();
}

namespace
{
int32_t g_HighDefinition = 0;
int32_t InjectedHighDefinition()
{
    return g_HighDefinition;
}
} // namespace

// High-definition builds lay the back buffer out at 900 or 1080 lines; on a screen taller than 1024 lines the
// window itself stays at 900 lines, otherwise at the native layout.
TEST(Project, HighDefinitionScreenSizesFollowTheLayoutHeight)
{
    struct SCase
    {
        int32_t m_Height;
        SScreenMetrics m_Metrics;
        SScreenSize m_Back;
        SScreenSize m_Window;
        SScreenSize m_Wide;
    } cases[] = {
        {1080, {{1920, 1080}, {1920, 1040}}, {1920, 1080}, {1600, 900}, {1920, 1080}},
        {900, {{1600, 900}, {1600, 860}}, {1600, 900}, {1366, 768}, {1600, 900}},
        {1080, {{1920, 1200}, {1920, 1160}}, {1728, 1080}, {1440, 900}, {1728, 1080}},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(std::to_string(row.m_Height) + " on " + std::to_string(row.m_Metrics.m_Screen.m_Width) +
                     "x" + std::to_string(row.m_Metrics.m_Screen.m_Height));
        g_Metrics = row.m_Metrics;
        g_HighDefinition = row.m_Height;
        CProject::SetScreenMetricsSource(&InjectedMetrics);
        CProject::SetHighDefinitionSource(&InjectedHighDefinition);
        std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
        std::shared_ptr<CProject> project = hierarchy->CreateObject<CProject>("demo", nullptr);
        ASSERT_TRUE(project);
        project->LoadMissingField("Widescreen Project", "", "1");
        project->LoadMissingField("Native Resolution", "", "2");
        project->OnLoad();
        CProject::SetScreenMetricsSource(nullptr);
        CProject::SetHighDefinitionSource(nullptr);
        EXPECT_EQ(project->GetBackBufferSize().m_Width, row.m_Back.m_Width);
        EXPECT_EQ(project->GetBackBufferSize().m_Height, row.m_Back.m_Height);
        EXPECT_EQ(project->GetWindowSize().m_Width, row.m_Window.m_Width);
        EXPECT_EQ(project->GetWindowSize().m_Height, row.m_Window.m_Height);
        EXPECT_EQ(project->GetWidescreenSize().m_Width, row.m_Wide.m_Width);
        EXPECT_EQ(project->GetWidescreenSize().m_Height, row.m_Wide.m_Height);
        EXPECT_TRUE(project->DoesWindowFitWorkArea());
        hierarchy->Finalize();
    }
}

// ---- The player-finished-game action ----------------------------------------------------------------------

namespace
{
void SetField(const std::shared_ptr<CHierarchyObject>& object, const char* name, const char* text)
{
    std::shared_ptr<CClassField> field = object->GetTypeInfo()->FindFieldInGroup("", name);
    ASSERT_TRUE(field) << name;
    field->LoadFromString(object.get(), text, object->GetPropertyInstanceTag(), nullptr);
}
} // namespace

// Finishing a content opens what the action names to the active player whatever else happens; with a current
// content it is marked finished and the player's save of that content (and its backup) is gone, so the next
// start is a new game. Without one, nothing is deleted.
TEST_F(Profiles, FinishingTheGameOpensContentsAndDeletesThatContentsSave)
{
    std::shared_ptr<CProfileManager> shared = CProfileManager::GetInstance();
    ASSERT_TRUE(shared);
    shared->SetProject(m_Project);
    shared->SetGameFolder(m_Game + "/CE");
    shared->SetCompanyFolder("Halvane");
    struct SCase
    {
        const char* m_Name;
        bool m_WithContent;
        const char* m_CE;
        const char* m_Extras;
        bool m_Result;
    } cases[] = {
        {"Finisher", true, "1", "1", true},
        {"Wanderer", false, "1", "0", false},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.m_Name);
        std::shared_ptr<CProfile> player = shared->CreateNewProfile(row.m_Name);
        ASSERT_TRUE(player);
        shared->SetActiveProfile(player);
        fs::create_directories(Folder());
        const fs::path save = Folder() / (player->GetSaveFileName(1) + ".nlo");
        const fs::path backup = Folder() / (player->GetBackupSaveFileName(1) + ".nlo");
        const fs::path otherKind = Folder() / (player->GetSaveFileName(0) + ".nlo");
        for (const fs::path& file : {save, backup, otherKind})
            std::ofstream(file) << "save";
        std::shared_ptr<CProject_GameContent> content =
            m_Hierarchy->CreateObject<CProject_GameContent>(std::string("Bonus") + row.m_Name, m_Project);
        ASSERT_TRUE(content);
        content->SetContentType(1);
        m_Project->SetCurrentGameContent(row.m_WithContent ? content : nullptr);
        auto action = m_Hierarchy->CreateObject<CPlayerFinishedGameAction>(row.m_Name, m_Project);
        ASSERT_TRUE(action);
        SetField(action, "Enable CE Content", row.m_CE);
        SetField(action, "Enable Extras", row.m_Extras);
        CLogCapture log;
        EXPECT_EQ(action->FireAction(), row.m_Result);
        EXPECT_TRUE(player->IsCEContentEnabled());
        EXPECT_EQ(player->IsExtrasEnabled(), std::string(row.m_Extras) == "1");
        EXPECT_EQ(log.Count("GameContent: GameFinished"), row.m_WithContent ? 1 : 0);
        EXPECT_EQ(content->IsGameCompleted(), row.m_WithContent);
        EXPECT_EQ(fs::exists(save), !row.m_WithContent);
        EXPECT_EQ(fs::exists(backup), !row.m_WithContent);
        EXPECT_TRUE(fs::exists(otherKind)) << "only the finished content's save goes";
    }
    m_Project->SetCurrentGameContent(nullptr);
    shared->SetProject(nullptr);
}

// ---- Profiles that must survive -----------------------------------------------------------------------

// A process killed after a file's bytes reached its temporary file but before the rename leaves the saved
// file as it was, for the player files and the global file alike.
TEST_F(Profiles, KilledBeforeTheRenameLeavesTheSavedFileIntact)
{
    ASSERT_TRUE(m_Manager->CreateNewProfile("A"));
    m_Manager->SetSettingsValue(5); // saves: the global file now has a backup, older than the file
    std::map<std::string, std::string> before;
    for (const char* name : {"Profile_01.prf", "Profile_01_bak.prf", "GlobalProfile.prf", "GlobalProfile_bak.prf"})
        before[name] = ReadAll(Folder() / name);
    for (const char* target : {"Profile_01.prf", "GlobalProfile.prf", "GlobalProfile_bak.prf"})
    {
        SCOPED_TRACE(target);
        // Each child starts from the same files: one killed later than its target still wrote the files
        // before it, and a file that already holds the child's bytes is not written at all.
        for (const auto& [name, bytes] : before)
            std::ofstream(Folder() / name, std::ios::binary | std::ios::trunc) << bytes;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            static std::string s_Target;
            s_Target = target;
            CProfileManager::SetWriteInterruptHook(
                [](const std::string& path)
                {
                    if (path.size() >= s_Target.size() &&
                        path.compare(path.size() - s_Target.size(), s_Target.size(), s_Target) == 0 &&
                        path[path.size() - s_Target.size() - 1] == '/')
                        raise(SIGKILL);
                    return true;
                });
            m_Manager->GetProfile(0)->PushProgress(0);
            m_Manager->SetSoundScreenShown(true);
            m_Manager->SaveProfiles();
            _exit(0);
        }
        int status = 0;
        ASSERT_TRUE(Tovra::Test::WaitForChild(child, status)) << "the saving child did not finish";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the hook never ran";
        EXPECT_EQ(ReadAll(Folder() / target), before[target]);
        std::shared_ptr<CProfileManager> next = MakeManager();
        EXPECT_TRUE(next->LoadProfiles());
        ASSERT_EQ(next->GetProfileCount(), 1u);
        EXPECT_FALSE(next->GetProfile(0)->IsCorrupted());
        EXPECT_EQ(next->GetProfile(0)->GetProgress(0), 0);
    }
}

// The global file's backup is its previous version: when the global file is damaged, the backup's values
// load, the damaged file is set aside and the players stay.
TEST_F(Profiles, DamagedGlobalFileFallsBackToItsPreviousVersion)
{
    ASSERT_TRUE(m_Manager->CreateNewProfile("A"));
    ASSERT_TRUE(m_Manager->CreateNewProfile("B"));
    m_Manager->SetSoundScreenShown(true);
    ASSERT_TRUE(m_Manager->SaveProfiles());
    m_Manager->SetSettingsValue(5);
    const std::string backup = ReadAll(Folder() / "GlobalProfile_bak.prf");
    EXPECT_NE(backup.find("\t<Sound_Screen_Shown>1</Sound_Screen_Shown>\n"), std::string::npos) << backup;
    EXPECT_NE(backup.find("\t<settings>-1</settings>\n"), std::string::npos) << backup;
    std::ofstream(Folder() / "GlobalProfile.prf", std::ios::trunc) << "<root>\n\t<Fullscreen>1</Fu";
    std::shared_ptr<CProfileManager> next = MakeManager();
    EXPECT_TRUE(next->LoadProfiles());
    EXPECT_TRUE(next->IsSoundScreenShown());
    EXPECT_EQ(next->GetSettingsValue(), -1);
    EXPECT_EQ(next->GetProfileCount(), 2u);
    EXPECT_EQ(ReadAll(Folder() / "GlobalProfile.prf.corrupt"), "<root>\n\t<Fullscreen>1</Fu");
    EXPECT_TRUE(next->SaveProfiles());
    EXPECT_TRUE(fs::exists(Folder() / "Profile_01.prf"));
    EXPECT_TRUE(fs::exists(Folder() / "Profile_02.prf"));
}

// A player whose file and backup are both unreadable stays listed (as damaged) but is never written back:
// the set-aside files keep what is left of it, and no slot ends up holding another player's older copy.
TEST_F(Profiles, ProfileThatFailedToLoadIsNeverRewritten)
{
    ASSERT_TRUE(m_Manager->CreateNewProfile("A"));
    ASSERT_TRUE(m_Manager->CreateNewProfile("B")); // B in slot 1, A in slot 2
    for (const char* name : {"Profile_01.prf", "Profile_01_bak.prf"})
        std::ofstream(Folder() / name, std::ios::trunc) << "damaged " << name;
    std::shared_ptr<CProfileManager> next = MakeManager();
    next->LoadProfiles();
    ASSERT_EQ(next->GetProfileCount(), 1u) << "the damaged player is left out";
    EXPECT_EQ(next->GetProfile(0)->GetPlayerName(), "A");
    EXPECT_EQ(next->GetActiveProfile(), next->GetProfile(0));
    ASSERT_TRUE(next->CreateNewProfile("C")); // C, A: the damaged files were set aside, slot 1 is free
    EXPECT_EQ(ReadAll(Folder() / "Profile_01.prf.corrupt"), "damaged Profile_01.prf");
    EXPECT_EQ(ReadAll(Folder() / "Profile_01_bak.prf.corrupt"), "damaged Profile_01_bak.prf");
    std::shared_ptr<CProfileManager> third = MakeManager();
    third->LoadProfiles();
    ASSERT_EQ(third->GetProfileCount(), 2u);
    EXPECT_EQ(third->GetProfile(0)->GetPlayerName(), "C");
    EXPECT_EQ(third->GetProfile(1)->GetPlayerName(), "A");
}

// A player's slot file and backup cut at the same length, at every length: either the cut left every value
// (and so the profile loads as it was), or the player is missing for the session, a new profile of that name
// can be made, and it finds the saves again when the cut left the name and the index whole. The saves are
// never touched, and the start after that knows the player again.
TEST_F(Profiles, APairCutAtAnyLengthLosesNeitherTheNameNorTheSaves)
{
    ASSERT_TRUE(m_Manager->CreateNewProfile("Anna"));
    const std::string whole = ReadAll(Folder() / "Profile_01.prf");
    ASSERT_EQ(ReadAll(Folder() / "Profile_01_bak.prf"), whole);
    const std::string global = ReadAll(Folder() / "GlobalProfile.prf");
    // The saves are packages that pass their check: a damaged one would mark the player corrupted.
    std::map<std::string, std::string> saves;
    for (const char* name : {"Save_01", "Save_01_bak"})
    {
        std::shared_ptr<IPackageFactory> package =
            SceneServices().m_FileSystem->CreatePackage(name, Folder().string() + "/");
        ASSERT_TRUE(package && package->SavePackage());
        saves[std::string(name) + ".nlo"] = ReadAll(Folder() / (std::string(name) + ".nlo"));
    }
    auto endOf = [&whole](const char* text)
    {
        const size_t at = whole.find(text);
        EXPECT_NE(at, std::string::npos) << text;
        return at + std::strlen(text);
    };
    // The hash is the last value; its digits count once the text after them has begun.
    const size_t valuesRead = whole.find("</Hash>") + 1;
    const size_t identityRead = std::max(endOf("</Player_name>"), endOf("</Save_data_index>"));
    ASSERT_LT(identityRead, valuesRead);
    for (size_t length = 0; length <= whole.size(); ++length)
    {
        SCOPED_TRACE(length);
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        std::ofstream(Folder() / "GlobalProfile.prf", std::ios::binary) << global;
        for (const char* name : {"Profile_01.prf", "Profile_01_bak.prf"})
            std::ofstream(Folder() / name, std::ios::binary) << whole.substr(0, length);
        for (const auto& [name, bytes] : saves)
            std::ofstream(Folder() / name, std::ios::binary) << bytes;

        std::shared_ptr<CProfileManager> next = MakeManager();
        next->LoadProfiles();
        int32_t index = 1;
        if (length >= valuesRead)
        {
            ASSERT_EQ(next->GetProfileCount(), 1u);
            EXPECT_EQ(next->GetProfile(0)->GetPlayerName(), "Anna");
            EXPECT_FALSE(next->GetProfile(0)->IsCorrupted());
            EXPECT_EQ(next->GetActiveProfile(), next->GetProfile(0));
            EXPECT_EQ(next->GetProfile(0)->GetSaveDataIndex(), 1);
        }
        else
        {
            EXPECT_EQ(next->GetProfileCount(), 0u);
            EXPECT_FALSE(next->GetActiveProfile());
            EXPECT_FALSE(next->FindProfile("Anna"));
            ASSERT_TRUE(next->CanCreateProfile("Anna"));
            CLogCapture log;
            std::shared_ptr<CProfile> again = next->CreateNewProfile("Anna");
            ASSERT_TRUE(again);
            EXPECT_EQ(next->GetActiveProfile(), again);
            index = length >= identityRead ? 1 : 2;
            EXPECT_EQ(again->GetSaveDataIndex(), index) << "the saves are found again only by a whole index";
            EXPECT_EQ(log.Has("Profile Anna could not be read; the new profile of that name takes its place"),
                      length >= endOf("</Player_name>"));
        }
        for (const auto& [name, bytes] : saves)
            EXPECT_EQ(ReadAll(Folder() / name), bytes) << name;

        std::shared_ptr<CProfileManager> third = MakeManager();
        third->LoadProfiles();
        ASSERT_EQ(third->GetProfileCount(), 1u);
        EXPECT_EQ(third->GetProfile(0)->GetPlayerName(), "Anna");
        EXPECT_EQ(third->GetActiveProfile(), third->GetProfile(0));
        EXPECT_EQ(third->GetProfile(0)->GetSaveDataIndex(), index);
    }
}

namespace
{
// Ways a profile file can be found damaged; the same damage is done to the slot file and its backup.
enum class EDamage
{
    Empty,
    Garbage,
    Folder,
    HalfAFile,
    EditedValue, // the index still reads, the hash fails
    Fifo,
    LinkToACopy, // reads as the file's own bytes, but is no file of the profile folder's own
    Remade,      // the same bytes in a file made anew
};

void Damage(const fs::path& file, EDamage damage)
{
    const std::string text = ReadAll(file);
    fs::remove(file);
    switch (damage)
    {
    case EDamage::Empty:
        std::ofstream(file, std::ios::binary);
        break;
    case EDamage::Garbage:
        std::ofstream(file, std::ios::binary) << std::string("\x89\x01garbage\0\xff", 12);
        break;
    case EDamage::Folder:
        fs::create_directory(file);
        break;
    case EDamage::HalfAFile:
        std::ofstream(file, std::ios::binary) << text.substr(0, text.size() / 2);
        break;
    case EDamage::EditedValue:
    {
        std::string edited = text;
        const size_t at = edited.find("<Progress_SE>0<");
        edited.replace(at, 15, "<Progress_SE>7<");
        std::ofstream(file, std::ios::binary) << edited;
        break;
    }
    case EDamage::Fifo:
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        break;
    case EDamage::LinkToACopy:
        std::ofstream(file.string() + ".elsewhere", std::ios::binary) << text;
        fs::create_symlink(file.string() + ".elsewhere", file);
        break;
    case EDamage::Remade:
        std::ofstream(file, std::ios::binary) << text;
        break;
    }
}

// Where the bytes of a save file are after a run: in place, or set aside beside it; empty when gone.
std::string SaveBytesKept(const fs::path& file)
{
    for (const fs::path& candidate : {file, fs::path(file.string() + ".corrupt")})
    {
        if (fs::is_regular_file(candidate))
            return ReadAll(candidate);
    }
    return {};
}
} // namespace

// A player whose two profile files are both damaged still has their saves: a new player takes an index no
// save file uses, and a new profile of the damaged player's name, where the files still tell it, takes them.
TEST_F(Profiles, SavesOutliveEveryDamageOfBothProfileFiles)
{
    const struct
    {
        const char* m_Name;
        EDamage m_Damage;
        bool m_KeepsIdentity; // the name and the save index are still whole in the damaged files
    } cases[] = {
        {"empty", EDamage::Empty, false},          {"garbage", EDamage::Garbage, false},
        {"folder", EDamage::Folder, false},        {"half a file", EDamage::HalfAFile, true},
        {"edited value", EDamage::EditedValue, true}, {"fifo", EDamage::Fifo, false},
    };
    const std::string mainSave = std::string("main save\0\x01\x02", 12);
    const std::string backupSave = std::string("backup save\0\xfe", 13);
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Name);
        fs::remove_all(Folder());
        {
            std::shared_ptr<CProfileManager> first = MakeManager();
            std::shared_ptr<CProfile> player = first->CreateNewProfile("A");
            ASSERT_TRUE(player);
            ASSERT_EQ(player->GetSaveDataIndex(), 1);
        }
        std::ofstream(Folder() / "Save_01.nlo", std::ios::binary) << mainSave;
        std::ofstream(Folder() / "Save_01_bak.nlo", std::ios::binary) << backupSave;
        std::ofstream(Folder() / "SaveCE_02.nlo", std::ios::binary) << "somebody's CE save";
        for (const char* name : {"Profile_01.prf", "Profile_01_bak.prf"})
            Damage(Folder() / name, row.m_Damage);

        std::shared_ptr<CProfileManager> next = MakeManager();
        next->LoadProfiles();
        EXPECT_EQ(next->GetProfileCount(), 0u) << "the damaged player is left out";
        std::shared_ptr<CProfile> fresh = next->CreateNewProfile("B");
        ASSERT_TRUE(fresh);
        EXPECT_EQ(fresh->GetSaveDataIndex(), 3) << "indexes 1 and 2 have save files";
        EXPECT_EQ(ReadAll(Folder() / "Save_01.nlo"), mainSave);
        EXPECT_EQ(ReadAll(Folder() / "Save_01_bak.nlo"), backupSave);

        // Where the damaged files still told the name and the index, a new profile of that name finds its
        // saves again; otherwise it starts afresh beside them.
        std::shared_ptr<CProfile> again = next->CreateNewProfile("A");
        ASSERT_TRUE(again);
        EXPECT_EQ(again->GetSaveDataIndex(), row.m_KeepsIdentity ? 1 : 4);
        EXPECT_EQ(SaveBytesKept(Folder() / "Save_01.nlo"), mainSave);
        EXPECT_EQ(SaveBytesKept(Folder() / "Save_01_bak.nlo"), backupSave);
        EXPECT_EQ(ReadAll(Folder() / "SaveCE_02.nlo"), "somebody's CE save");

        std::shared_ptr<CProfileManager> third = MakeManager();
        third->LoadProfiles();
        ASSERT_TRUE(third->FindProfile("B"));
        EXPECT_EQ(third->FindProfile("B")->GetSaveDataIndex(), 3);
        ASSERT_TRUE(third->FindProfile("A"));
        EXPECT_EQ(third->FindProfile("A")->GetSaveDataIndex(), row.m_KeepsIdentity ? 1 : 4);
    }
}

namespace
{
// The readers of one node by name, walking its children at each key.
struct SNodeReaders
{
    IXMLNode& m_Node;
    bool GetSubnodeValue(const char* name, std::string& value) const
    {
        return CProfileManager::GetSubnodeValue(m_Node, name, value);
    }
    std::string ReadTextValue(const char* name, const std::string& fallback) const
    {
        return CProfileManager::ReadTextValue(m_Node, name, fallback);
    }
    int32_t ReadIntValue(const char* name, int32_t fallback) const
    {
        return CProfileManager::ReadIntValue(m_Node, name, fallback);
    }
    float ReadFloatValue(const char* name, float fallback) const
    {
        return CProfileManager::ReadFloatValue(m_Node, name, fallback);
    }
    bool ReadBoolValue(const char* name, bool fallback) const
    {
        return CProfileManager::ReadBoolValue(m_Node, name, fallback);
    }
};

template <class Readers>
void ExpectFirstChildOrFallback(IXMLNode& root)
{
    Tovra::Test::CCapturedLog log;
    const Readers values{root};
    EXPECT_EQ(values.ReadTextValue("Name", "-"), "Ann");
    EXPECT_EQ(values.ReadTextValue("Empty", "-"), "");
    EXPECT_EQ(values.ReadTextValue("Nick", "-"), "-");
    EXPECT_EQ(values.ReadIntValue("Level", -1), 12) << "the first of two, its leading number";
    EXPECT_EQ(values.ReadIntValue("Word", -1), 0);
    EXPECT_EQ(values.ReadIntValue("Score", -1), -1);
    EXPECT_FLOAT_EQ(values.ReadFloatValue("Volume", -1.0f), 0.25f);
    EXPECT_FLOAT_EQ(values.ReadFloatValue("Gamma", -1.0f), -1.0f);
    EXPECT_TRUE(values.ReadBoolValue("Music", false));
    EXPECT_FALSE(values.ReadBoolValue("Word", true));
    EXPECT_TRUE(values.ReadBoolValue("Sound", true));
    EXPECT_EQ(values.ReadTextValue("level", "-"), "-") << "names are compared whole and case by case";
    EXPECT_EQ(values.ReadTextValue("Leve", "-"), "-");
    std::string value = "kept";
    EXPECT_FALSE(values.GetSubnodeValue("Nick", value));
    EXPECT_EQ(value, "kept");
    EXPECT_TRUE(values.GetSubnodeValue("Word", value));
    EXPECT_EQ(value, "loud");
    for (const char* key : {"Nick", "Score", "Gamma", "Sound", "level", "Leve"})
        EXPECT_EQ(log.CountLine(std::string("Node root doesn't have subnode ") + key), key == std::string("Nick") ? 2 : 1)
            << key;
    EXPECT_EQ(log.CountLine("Node root doesn't have subnode Level"), 0);
}
} // namespace

// A profile file's value is its document element's first child of the key's name; a missing key reads as the
// fallback and warns, and text that is not a number reads as its leading number or 0. The index a load builds
// once reads each key as the readers that walk the children do.
TEST(ProfileValues, EachKeyReadsItsFirstChildOrTheFallback)
{
    const std::string text = "<root><Name>Ann</Name><Level>12abc</Level><Volume>0.25</Volume><Music>1</Music>"
                             "<Level>99</Level><Empty></Empty><Word>loud</Word></root>";
    std::shared_ptr<CXMLNodeEx> root = CXMLNodeEx::Create();
    root->LoadFromBytes(text.data(), static_cast<uint32_t>(text.size()), "profile");
    {
        SCOPED_TRACE("by the node");
        ExpectFirstChildOrFallback<SNodeReaders>(*root);
    }
    {
        SCOPED_TRACE("by the index");
        ExpectFirstChildOrFallback<CProfileManager::CValues>(*root);
    }
}

// A load looks at a profile file's values through one block for its index of the children, however many
// the file holds.
TEST(ProfileValues, TheIndexOfAFileTakesOneBlock)
{
    std::string text = "<root>";
    for (int i = 0; i < 40; ++i)
        text += "<Value_with_a_long_name_" + std::to_string(i) + ">" + std::to_string(i) + "</Value_with_a_long_name_" +
                std::to_string(i) + ">";
    text += "</root>";
    std::shared_ptr<CXMLNodeEx> root = CXMLNodeEx::Create();
    root->LoadFromBytes(text.data(), static_cast<uint32_t>(text.size()), "profile");
    const ::Tovra::Test::CAllocationCount count;
    const CProfileManager::CValues values(*root);
    EXPECT_EQ(values.ReadIntValue("Value_with_a_long_name_39", -1), 39);
    EXPECT_EQ(values.ReadIntValue("Value_with_a_long_name_0", -1), 0);
    EXPECT_EQ(count.Made(), 1);
}

// A save writes a player's text into one block, its values one after another.
TEST(ProfileValuesText, APlayersTextTakesOneBlock)
{
    const std::string name = "a player's name past a short string's room";
    const ::Tovra::Test::CAllocationCount count;
    CProfileManager::CValuesText written;
    for (int i = 0; i < 10; ++i)
    {
        written.WriteIntValue("Progress_SE", i);
        written.WriteFloatValue("Sound_volume", 0.7f);
    }
    written.WriteTextValue("Player_name", name);
    const std::string finished = written.Finish();
    EXPECT_EQ(count.Made(), 1);
    EXPECT_NE(finished.find("\t<Player_name>a player's name past a short string's room</Player_name>\n</root>\n"),
              std::string::npos);
}

// The profile folder's listing looks at each name where the listing holds it: files of the folder that are
// no profile's (a player's screenshots, set-aside files, saves) take no block of a load.
TEST_F(Profiles, LoadTakesNoBlockForTheFolderFilesOfNoProfile)
{
    ASSERT_TRUE(m_Manager->CreateNewProfile("A"));
    const auto blocksOfALoad = [this]()
    {
        std::shared_ptr<CProfileManager> next = MakeManager();
        const ::Tovra::Test::CAllocationCount count;
        EXPECT_TRUE(next->LoadProfiles());
        EXPECT_EQ(next->GetProfileCount(), 1u);
        return count.Made();
    };
    blocksOfALoad();
    const long before = blocksOfALoad();
    for (int i = 0; i < 30; ++i)
    {
        const std::string number = std::to_string(100 + i);
        std::ofstream(Folder() / ("screenshot_of_the_hall_" + number + ".png")) << "x";
        std::ofstream(Folder() / ("SaveExtras_" + number + "_notes.txt")) << "x";
        std::ofstream(Folder() / ("Profile_" + number + "_bak.prf.corrupt")) << "x";
    }
    EXPECT_EQ(blocksOfALoad(), before);
}

// A loaded player is corrupted when a save file of its own index, main or backup of any kind, is there but
// not a sound package; damaged files under another index's names or names that only look like its own leave it
// sound.
TEST_F(Profiles, ALoadedPlayerIsCorruptedOnlyByDamagedSavesOfItsOwnIndex)
{
    const struct
    {
        const char* m_Name;
        std::vector<const char*> m_Files;
        bool m_Corrupted;
    } cases[] = {
        {"no save", {}, false},
        {"a damaged main save", {"Save_01.nlo"}, true},
        {"a damaged backup of another kind", {"SaveExtras_01_bak.nlo"}, true},
        {"another index's saves", {"Save_02.nlo", "SaveCE_02_bak.nlo"}, false},
        {"look-alikes", {"Save_1.nlo", "save_01.nlo", "Save_001.nlo", "Save_01.nlo.tmp", "SaveXX_01.nlo"}, false},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Name);
        fs::remove_all(Folder());
        std::shared_ptr<CProfileManager> first = MakeManager();
        std::shared_ptr<CProfile> player = first->CreateNewProfile("A");
        ASSERT_TRUE(player);
        ASSERT_EQ(player->GetSaveDataIndex(), 1);
        for (const char* name : row.m_Files)
            std::ofstream(Folder() / name, std::ios::binary) << "not a package";

        std::shared_ptr<CProfileManager> next = MakeManager();
        next->LoadProfiles();
        ASSERT_EQ(next->GetProfileCount(), 1u);
        EXPECT_EQ(next->GetProfile(0)->IsCorrupted(), row.m_Corrupted);
    }
}

// A new player's index is the first that no listed player holds and no file of the folder is a save of: any
// kind, main or backup, and anything at the name, a folder or a link to nothing too. Names that only look
// like one (another spelling of the number, another case, another ending) leave their index free, and the
// files found are left where they are.
TEST_F(Profiles, NewPlayerTakesTheFirstIndexNoSaveFileIsNamedFor)
{
    const struct
    {
        const char* m_Name;
        std::vector<const char*> m_Files;
        std::vector<const char*> m_Folders;
        std::vector<const char*> m_DanglingLinks;
        int32_t m_Index;
    } cases[] = {
        {"no save", {}, {}, {}, 1},
        {"a main save", {"Save_01.nlo"}, {}, {}, 2},
        {"each kind and a backup", {"Save_01_bak.nlo", "SaveCE_02.nlo", "SaveExtras_03_bak.nlo"}, {}, {}, 4},
        {"a gap", {"SaveCE_01.nlo", "Save_03.nlo"}, {}, {}, 2},
        {"look-alikes",
         {"Save_1.nlo", "save_01.nlo", "Save_001.nlo", "Save_01.nlo.tmp", "Save_01", "Save_01_bak", "SaveXX_01.nlo",
          "Save_+1.nlo", "Save_01_old.nlo", "Save_-1.nlo"},
         {},
         {},
         1},
        {"a folder and a dangling link", {}, {"Save_01.nlo"}, {"SaveCE_02_bak.nlo"}, 3},
        {"two digits from ten on",
         {"Save_01.nlo", "Save_02.nlo", "Save_03.nlo", "Save_04.nlo", "Save_05.nlo", "Save_06.nlo", "Save_07.nlo",
          "Save_08.nlo", "Save_09.nlo", "Save_10.nlo", "Save_011.nlo"},
         {},
         {},
         11},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Name);
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        for (const char* name : row.m_Files)
            std::ofstream(Folder() / name, std::ios::binary) << name;
        for (const char* name : row.m_Folders)
            fs::create_directory(Folder() / name);
        for (const char* name : row.m_DanglingLinks)
            fs::create_symlink(Folder() / "nowhere", Folder() / name);

        std::shared_ptr<CProfileManager> manager = MakeManager();
        manager->LoadProfiles();
        std::shared_ptr<CProfile> player = manager->CreateNewProfile("A");
        ASSERT_TRUE(player);
        EXPECT_EQ(player->GetSaveDataIndex(), row.m_Index);
        for (const char* name : row.m_Files)
            EXPECT_EQ(ReadAll(Folder() / name), name) << "a file found stays where it is";
        for (const char* name : row.m_Folders)
            EXPECT_TRUE(fs::is_directory(Folder() / name));
        for (const char* name : row.m_DanglingLinks)
            EXPECT_TRUE(fs::is_symlink(Folder() / name));
    }
}

namespace
{
// What tells whether a file was written again: a write goes through a new file renamed over the old one.
struct SFileIdentity
{
    ino_t m_Inode = 0;
    timespec m_Modified{};

    bool operator==(const SFileIdentity& other) const
    {
        return m_Inode == other.m_Inode && m_Modified.tv_sec == other.m_Modified.tv_sec &&
               m_Modified.tv_nsec == other.m_Modified.tv_nsec;
    }
};

SFileIdentity IdentityOf(const fs::path& file)
{
    struct stat info{};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return {info.st_ino, info.st_mtim};
}

const char* const kEveryProfileFile[] = {"GlobalProfile.prf", "GlobalProfile_bak.prf", "Profile_01.prf",
                                         "Profile_01_bak.prf", "Profile_02.prf", "Profile_02_bak.prf"};

std::map<std::string, SFileIdentity> IdentitiesIn(const fs::path& folder)
{
    std::map<std::string, SFileIdentity> identities;
    for (const char* name : kEveryProfileFile)
        identities[name] = IdentityOf(folder / name);
    return identities;
}

// The names of the files a save begins to write, in order, whether or not their bytes then replace the file.
class CFilesWritten
{
public:
    CFilesWritten()
    {
        CProfileManager::SetWriteInterruptHook(
            [this](const std::string& path)
            {
                m_Names.push_back(fs::path(path).filename().string());
                return true;
            });
    }
    ~CFilesWritten() { CProfileManager::SetWriteInterruptHook(nullptr); }
    std::vector<std::string> Take() { return std::exchange(m_Names, {}); }

private:
    std::vector<std::string> m_Names;
};

std::map<std::string, std::string> BytesIn(const fs::path& folder)
{
    std::map<std::string, std::string> bytes;
    for (const char* name : kEveryProfileFile)
        bytes[name] = ReadAll(folder / name);
    return bytes;
}
} // namespace

// A save that changes nothing writes nothing: each file already holds the bytes it would get, its backup
// included. The save still logs and reports as before.
TEST_F(Profiles, SaveWithNothingChangedLeavesEveryFileAlone)
{
    // As a run does: the load makes the player's identifier, which the first save then writes.
    EXPECT_FALSE(m_Manager->LoadProfiles());
    ASSERT_TRUE(m_Manager->CreateNewProfile("A"));
    ASSERT_TRUE(m_Manager->CreateNewProfile("B"));
    ASSERT_TRUE(m_Manager->SaveProfiles()); // the global file's backup is made from the file
    const std::map<std::string, std::string> bytes = BytesIn(Folder());
    const std::map<std::string, SFileIdentity> before = IdentitiesIn(Folder());
    CFilesWritten written;
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        CLogCapture log;
        EXPECT_TRUE(m_Manager->SaveProfiles());
        EXPECT_TRUE(log.Has("Saving profiles"));
        EXPECT_TRUE(log.Has("Saved 2 profiles. Active profile: A"));
        EXPECT_EQ(written.Take(), std::vector<std::string>());
        EXPECT_EQ(IdentitiesIn(Folder()), before);
        EXPECT_EQ(BytesIn(Folder()), bytes);
    }
    // A later run that loads the same files and saves them unchanged writes nothing either.
    std::shared_ptr<CProfileManager> next = MakeManager();
    ASSERT_TRUE(next->LoadProfiles());
    ASSERT_TRUE(next->SaveProfiles());
    EXPECT_EQ(written.Take(), std::vector<std::string>());
    EXPECT_EQ(IdentitiesIn(Folder()), before);
}

// A changed value rewrites that file alone, and its backup holds the file's previous bytes (here it already
// did: no write); the files of the other player and the global file stay where they were.
TEST_F(Profiles, ChangedValueRewritesItsFileAndBacksUpThePreviousBytes)
{
    ASSERT_TRUE(m_Manager->CreateNewProfile("A"));
    ASSERT_TRUE(m_Manager->CreateNewProfile("B")); // B in slot 1, A in slot 2
    ASSERT_TRUE(m_Manager->SaveProfiles());
    ASSERT_TRUE(m_Manager->SaveProfiles()); // every backup now holds its file's bytes
    const std::map<std::string, std::string> bytes = BytesIn(Folder());
    const std::map<std::string, SFileIdentity> before = IdentitiesIn(Folder());

    CFilesWritten written;
    m_Manager->FindProfile("A")->PushProgress(0);
    ASSERT_TRUE(m_Manager->SaveProfiles());
    EXPECT_EQ(written.Take(), std::vector<std::string>{"Profile_02.prf"});
    std::map<std::string, SFileIdentity> after = IdentitiesIn(Folder());
    EXPECT_FALSE(after["Profile_02.prf"] == before.at("Profile_02.prf"));
    EXPECT_NE(ReadAll(Folder() / "Profile_02.prf").find("<Progress_SE>1<"), std::string::npos);
    EXPECT_EQ(ReadAll(Folder() / "Profile_02_bak.prf"), bytes.at("Profile_02.prf"));
    for (const char* name : {"GlobalProfile.prf", "GlobalProfile_bak.prf", "Profile_01.prf", "Profile_01_bak.prf"})
        EXPECT_EQ(after[name], before.at(name)) << name;

    // Another change while the backup is older than the file: the backup is made from the file's bytes.
    const std::string previous = ReadAll(Folder() / "Profile_02.prf");
    m_Manager->FindProfile("A")->PushProgress(0);
    ASSERT_TRUE(m_Manager->SaveProfiles());
    EXPECT_EQ(written.Take(), (std::vector<std::string>{"Profile_02_bak.prf", "Profile_02.prf"}));
    EXPECT_EQ(ReadAll(Folder() / "Profile_02_bak.prf"), previous);
    EXPECT_NE(ReadAll(Folder() / "Profile_02.prf").find("<Progress_SE>2<"), std::string::npos);

    // The next unchanged save brings the backup up to the file, as every save before did, and then rests.
    ASSERT_TRUE(m_Manager->SaveProfiles());
    EXPECT_EQ(written.Take(), std::vector<std::string>{"Profile_02_bak.prf"});
    EXPECT_EQ(ReadAll(Folder() / "Profile_02_bak.prf"), ReadAll(Folder() / "Profile_02.prf"));
    const std::map<std::string, SFileIdentity> settled = IdentitiesIn(Folder());
    ASSERT_TRUE(m_Manager->SaveProfiles());
    EXPECT_EQ(written.Take(), std::vector<std::string>());
    EXPECT_EQ(IdentitiesIn(Folder()), settled);

    // A value of the global file the same way: the global file and its backup move, the players' stay.
    m_Manager->SetSoundScreenShown(true);
    const std::string global = ReadAll(Folder() / "GlobalProfile.prf");
    ASSERT_TRUE(m_Manager->SaveProfiles());
    EXPECT_EQ(written.Take(), std::vector<std::string>{"GlobalProfile.prf"});
    after = IdentitiesIn(Folder());
    EXPECT_FALSE(after["GlobalProfile.prf"] == settled.at("GlobalProfile.prf"));
    EXPECT_NE(ReadAll(Folder() / "GlobalProfile.prf").find("<Sound_Screen_Shown>1<"), std::string::npos);
    EXPECT_EQ(ReadAll(Folder() / "GlobalProfile_bak.prf"), global);
    for (const char* name : {"Profile_01.prf", "Profile_01_bak.prf", "Profile_02.prf", "Profile_02_bak.prf"})
        EXPECT_EQ(after[name], settled.at(name)) << name;
}

// The check reads what is on the disk now: a file something else damaged or replaced since the last save
// is written again with the manager's bytes, even when nothing changed in the manager. A damaged file never
// becomes a backup, and a lost backup is made again. Only the files the save reads anyway (the slot file
// and the global file) log the refusal of a FIFO; a backup is not read unless it is a plain file.
TEST_F(Profiles, FileDamagedOnDiskBetweenSavesIsReplaced)
{
    const struct
    {
        const char* m_Name;
        const char* m_File;
        EDamage m_Damage;
        bool m_RefusalLogged;
    } cases[] = {
        {"slot file emptied", "Profile_01.prf", EDamage::Empty, false},
        {"slot file garbage", "Profile_01.prf", EDamage::Garbage, false},
        {"slot file cut in half", "Profile_01.prf", EDamage::HalfAFile, false},
        {"slot file one value edited", "Profile_01.prf", EDamage::EditedValue, false},
        {"slot file a fifo", "Profile_01.prf", EDamage::Fifo, true},
        {"slot file a link to a copy", "Profile_01.prf", EDamage::LinkToACopy, false},
        {"slot backup cut in half", "Profile_01_bak.prf", EDamage::HalfAFile, false},
        {"slot backup a fifo", "Profile_01_bak.prf", EDamage::Fifo, false},
        {"global file emptied", "GlobalProfile.prf", EDamage::Empty, false},
        {"global file cut in half", "GlobalProfile.prf", EDamage::HalfAFile, false},
        {"global file a fifo", "GlobalProfile.prf", EDamage::Fifo, true},
        {"global backup a fifo", "GlobalProfile_bak.prf", EDamage::Fifo, false},
        {"global backup a link to a copy", "GlobalProfile_bak.prf", EDamage::LinkToACopy, false},
        {"global backup garbage", "GlobalProfile_bak.prf", EDamage::Garbage, false},
    };
    ASSERT_TRUE(m_Manager->CreateNewProfile("A"));
    ASSERT_TRUE(m_Manager->CreateNewProfile("B"));
    ASSERT_TRUE(m_Manager->SaveProfiles());
    const std::map<std::string, std::string> bytes = BytesIn(Folder());
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Name);
        Damage(Folder() / row.m_File, row.m_Damage);
        CLogCapture log;
        EXPECT_TRUE(m_Manager->SaveProfiles());
        EXPECT_EQ(log.Has("Refusing to open"), row.m_RefusalLogged);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Folder() / row.m_File)));
        EXPECT_EQ(BytesIn(Folder()), bytes);
    }
    for (const char* name : {"Profile_01_bak.prf", "GlobalProfile_bak.prf"})
    {
        SCOPED_TRACE(name);
        fs::remove(Folder() / name);
        EXPECT_TRUE(m_Manager->SaveProfiles());
        EXPECT_EQ(BytesIn(Folder()), bytes);
    }
}

// Each value of the global file changed between two saves is in the file after the second, whichever of them
// changed and however many saves of no change came before.
TEST_F(Profiles, EachValueOfTheGlobalFileChangedBetweenSavesIsWritten)
{
    const struct
    {
        const char* m_Name;
        std::function<void(CProfileManager&)> m_Change;
        const char* m_Written;
    } cases[] = {
        {"sound screen shown", [](CProfileManager& m) { m.SetSoundScreenShown(true); }, "<Sound_Screen_Shown>1<"},
        {"game played", [](CProfileManager& m) { m.SetGamePlayed(true); }, "<Game_Played>1<"},
        {"achievement completed", [](CProfileManager& m) { m.SetAchievementCompleted("Bell", true); },
         "<Achievement_Completion>Bell"},
        {"achievement cleared", [](CProfileManager& m) { m.ClearAchievementCompletion(); },
         "<Achievement_Completion/>"},
        {"another player active", [](CProfileManager& m) { m.SetActiveProfile(m.FindProfile("B")); },
         "<Active_profile_index>0<"},
        {"a player more", [](CProfileManager& m) { m.CreateNewProfile("C"); }, "<Profiles_count>3<"},
        {"settings given", [](CProfileManager& m) { m.SetSettingsValue(5); }, "<settings>5<"},
    };
    EXPECT_FALSE(m_Manager->LoadProfiles());
    ASSERT_TRUE(m_Manager->CreateNewProfile("A"));
    ASSERT_TRUE(m_Manager->CreateNewProfile("B"));
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Name);
        ASSERT_TRUE(m_Manager->SaveProfiles());
        ASSERT_TRUE(m_Manager->SaveProfiles());
        row.m_Change(*m_Manager);
        ASSERT_TRUE(m_Manager->SaveProfiles());
        const std::string global = ReadAll(Folder() / "GlobalProfile.prf");
        EXPECT_NE(global.find(row.m_Written), std::string::npos) << global;
    }
}

// A save compares every file with the bytes it would write: one it read before that is still the very file it
// read is not read again, and one that anything removed, made again, linked or edited since is, through the
// one opening that holds it. Made again with a value edited, a file has the size and may have the inode number
// and times of the one read: it is still read and mended.
TEST_F(Profiles, SaveReadsAgainOnlyTheFilesThatChangedSinceItReadThem)
{
    const struct
    {
        const char* m_Name;
        const char* m_File;
        EDamage m_Damage;
    } cases[] = {
        {"slot file made again with a value edited", "Profile_01.prf", EDamage::EditedValue},
        {"slot backup made again with a value edited", "Profile_01_bak.prf", EDamage::EditedValue},
        {"global file a link to a copy", "GlobalProfile.prf", EDamage::LinkToACopy},
        {"global backup made again with the same bytes", "GlobalProfile_bak.prf", EDamage::Remade},
    };
    // As a run does: the load makes the player's identifier, which another manager's load would make anew.
    EXPECT_FALSE(m_Manager->LoadProfiles());
    ASSERT_TRUE(m_Manager->CreateNewProfile("A"));
    ASSERT_TRUE(m_Manager->CreateNewProfile("B"));
    ASSERT_TRUE(m_Manager->SaveProfiles());
    const std::map<std::string, std::string> bytes = BytesIn(Folder());
    // Each save after a write reads the file written, as it is now, once.
    const auto settle = [this]()
    {
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(m_Manager->SaveProfiles());
    };
    settle();
    uint64_t reads = CProfileManager::GetFileReadCount();
    ASSERT_TRUE(m_Manager->SaveProfiles());
    EXPECT_EQ(CProfileManager::GetFileReadCount() - reads, 0u);
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Name);
        Damage(Folder() / row.m_File, row.m_Damage);
        reads = CProfileManager::GetFileReadCount();
        const uint64_t opens = CProfileManager::GetFileOpenCount();
        ASSERT_TRUE(m_Manager->SaveProfiles());
        EXPECT_EQ(CProfileManager::GetFileReadCount() - reads, 1u);
        EXPECT_EQ(CProfileManager::GetFileOpenCount() - opens, 1u) << "the file held for the read is the one read";
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Folder() / row.m_File)));
        EXPECT_EQ(BytesIn(Folder()), bytes);
        settle();
        reads = CProfileManager::GetFileReadCount();
        ASSERT_TRUE(m_Manager->SaveProfiles());
        EXPECT_EQ(CProfileManager::GetFileReadCount() - reads, 0u);
    }
    // Another manager of the folder reads what this one read, unless the file is the one it read.
    std::shared_ptr<CProfileManager> next = MakeManager();
    ASSERT_TRUE(next->LoadProfiles());
    reads = CProfileManager::GetFileReadCount();
    ASSERT_TRUE(next->SaveProfiles());
    EXPECT_EQ(CProfileManager::GetFileReadCount() - reads, 0u);
    EXPECT_EQ(BytesIn(Folder()), bytes);
}

// A FIFO in place of the global file is refused without waiting for a writer, logged, and handled as a
// damaged file: it is set aside, the backup loads, and the next save writes a regular file again.
TEST_F(Profiles, FifoInPlaceOfTheGlobalFileIsRefusedAndTheBackupLoads)
{
    ASSERT_TRUE(m_Manager->CreateNewProfile("A"));
    m_Manager->SetSoundScreenShown(true);
    ASSERT_TRUE(m_Manager->SaveProfiles());
    ASSERT_TRUE(m_Manager->SaveProfiles()); // the backup now holds the same values
    const fs::path fifo = Folder() / "GlobalProfile.prf";
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    CLogCapture log;
    std::shared_ptr<CProfileManager> next = MakeManager();
    EXPECT_TRUE(next->LoadProfiles());
    EXPECT_TRUE(next->IsSoundScreenShown());
    EXPECT_EQ(next->GetProfileCount(), 1u);
    EXPECT_TRUE(log.Has("Refusing to open " + fifo.string() + ": not a regular file."));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo.string() + ".corrupt")));
    ASSERT_TRUE(next->SaveProfiles());
    EXPECT_TRUE(fs::is_regular_file(fifo));
}

// "max_profiles_count" lowers the number of players one may create, never above the 100 slots a load reads.
TEST_F(Profiles, ProfileLimitIsTheSmallerOfTheGameSettingAndTheSlots)
{
    std::shared_ptr<IJSONManager> json = SceneServices().m_JSONManager;
    ASSERT_TRUE(json);
    const std::pair<const char*, int32_t> cases[] = {{"3", 3}, {"250", 100}, {"0", 100}, {"many", 100}};
    for (const auto& [text, limit] : cases)
    {
        SCOPED_TRACE(text);
        json->InsertJsonData(std::string("{\"max_profiles_count\": \"") + text + "\"}");
        EXPECT_EQ(MakeManager()->GetProfileLimit(), limit);
    }
    json->InsertJsonData("{\"max_profiles_count\": \"3\"}");
    std::shared_ptr<CProfileManager> limited = MakeManager();
    json->InsertJsonData("{\"max_profiles_count\": \"\"}");
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(limited->CreateNewProfile(name)) << name;
    EXPECT_FALSE(limited->CreateNewProfile("d"));
    EXPECT_EQ(limited->GetProfileCount(), 3u);
}

// The files' exact bytes: the root element alone on its line, one tab-indented element per value in the
// fixed order, empty values as empty-element tags, the integrity value last.
TEST_F(Profiles, FilesHaveTheirExactLayout)
{
    m_Manager->SetAchievementCompleted("b", false);
    m_Manager->SetAchievementCompleted("a", true);
    ASSERT_TRUE(m_Manager->CreateNewProfile("A"));
    EXPECT_EQ(ReadAll(Folder() / "GlobalProfile.prf"),
              "<root>\n"
              "\t<Fullscreen>0</Fullscreen>\n"
              "\t<Aspect_correction>0</Aspect_correction>\n"
              "\t<First_Run>0</First_Run>\n"
              "\t<Sound_Screen_Shown>0</Sound_Screen_Shown>\n"
              "\t<Game_Played>0</Game_Played>\n"
              "\t<Achievement_Completion>a|true|b|false</Achievement_Completion>\n"
              "\t<Active_profile_index>-1</Active_profile_index>\n"
              "\t<Profiles_count>1</Profiles_count>\n"
              "\t<Global_User_ID/>\n"
              "\t<settings>-1</settings>\n"
              "</root>\n");
    const std::string player = ReadAll(Folder() / "Profile_01.prf");
    const std::string expected = "<root>\n"
                                 "\t<Player_name>A</Player_name>\n"
                                 "\t<Sound_volume>0.7</Sound_volume>\n"
                                 "\t<Music_volume>0.7</Music_volume>\n"
                                 "\t<Voiceovers_volume>0.7</Voiceovers_volume>\n"
                                 "\t<Custom_cursor>1</Custom_cursor>\n"
                                 "\t<Difficulty>0</Difficulty>\n"
                                 "\t<Save_data_index>1</Save_data_index>\n"
                                 "\t<Corrupted>0</Corrupted>\n"
                                 "\t<Progress_SE>0</Progress_SE>\n"
                                 "\t<Progress_CE>0</Progress_CE>\n"
                                 "\t<GameStarted_SE>0</GameStarted_SE>\n"
                                 "\t<GameStarted_CE>0</GameStarted_CE>\n"
                                 "\t<PlayedTime_SE>0</PlayedTime_SE>\n"
                                 "\t<PlayedTime_CE>0</PlayedTime_CE>\n"
                                 "\t<Tutorial_enabled>1</Tutorial_enabled>\n"
                                 "\t<Left_handed_mode>0</Left_handed_mode>\n"
                                 "\t<Extras_Enabled>0</Extras_Enabled>\n"
                                 "\t<CE_Contetnt_Enabled>0</CE_Contetnt_Enabled>\n"
                                 "\t<CE_Content_Notify_Shown>0</CE_Content_Notify_Shown>\n"
                                 "\t<Extras_Notify_Shown>0</Extras_Notify_Shown>\n"
                                 "\t<Voiceovers_Enabled>1</Voiceovers_Enabled>\n"
                                 "\t<LastObjectives/>\n"
                                 "\t<Hash>";
    EXPECT_EQ(player.substr(0, expected.size()), expected);
    const std::string tail = player.substr(std::min(player.size(), expected.size()));
    EXPECT_TRUE(std::regex_match(tail, std::regex("-?[0-9]+</Hash>\n</root>\n"))) << tail;
    // The backup of a first save is the same document.
    EXPECT_EQ(ReadAll(Folder() / "Profile_01_bak.prf"), player);
}

// Making a player active applies the player's music volume (kept within 0 to 1 whatever a file held) and
// cursor style to the running game.
TEST_F(Profiles, ActivePlayerSettingsReachTheMusicAndTheCursor)
{
    std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
    auto cursor = std::dynamic_pointer_cast<CCursor>(SceneServices().m_Cursor);
    ASSERT_TRUE(music);
    ASSERT_TRUE(cursor);
    struct SCase
    {
        const char* m_Name;
        float m_Volume;
        bool m_CustomCursor;
        float m_Applied;
    } cases[] = {
        {"quiet", 0.25f, false, 0.25f},
        {"loud", 1.7f, true, 1.0f},
        {"negative", -0.5f, false, 0.0f},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.m_Name);
        std::shared_ptr<CProfile> player = m_Manager->CreateNewProfile(row.m_Name);
        ASSERT_TRUE(player);
        player->SetMusicVolume(row.m_Volume);
        player->SetCustomCursorEnabled(row.m_CustomCursor);
        m_Manager->SetActiveProfile(player);
        EXPECT_FLOAT_EQ(music->GetVolume(), row.m_Applied);
        EXPECT_EQ(cursor->IsCustomCursorEnabled(), row.m_CustomCursor);
    }
    music->SetVolume(1.0f);
    cursor->SetCustomCursorEnabled(true);
}
