#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/nilo.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Host/InitParams.h"
#include "platform/Source/Platform/Logger.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/TestSupport.h"

using namespace Tovra;
namespace fs = std::filesystem;

namespace
{
const auto* const g_Environment = Tovra::Test::AddEngineEnvironment({.m_ScratchUserData = true});

// Collects the text of every log line written while it lives, from any thread.
class CLogCapture
{
public:
    CLogCapture() : m_Output(std::make_shared<COutput>())
    {
        if (std::shared_ptr<LoggerImpl> logger = GetLogger())
            logger->AddCustomOutput(m_Output);
    }
    ~CLogCapture()
    {
        if (std::shared_ptr<LoggerImpl> logger = GetLogger())
            logger->RemoveCustomOutput(m_Output);
    }
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    std::vector<std::string> Lines() const
    {
        std::lock_guard<std::mutex> lock(m_Output->m_Mutex);
        return m_Output->m_Lines;
    }
    // Index of the first line starting with prefix, or -1.
    int IndexOf(const std::string& prefix) const
    {
        const std::vector<std::string> lines = Lines();
        for (size_t i = 0; i < lines.size(); ++i)
        {
            if (lines[i].rfind(prefix, 0) == 0)
                return static_cast<int>(i);
        }
        return -1;
    }
    bool WaitFor(const std::string& prefix) const
    {
        for (int i = 0; i < 5000 && IndexOf(prefix) < 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return IndexOf(prefix) >= 0;
    }

private:
    struct COutput final : ILogCustomOutput
    {
        void Output(char, const char*, int32_t, const char*, int32_t, const char* message) override
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Lines.emplace_back(message != nullptr ? message : "");
        }
        mutable std::mutex m_Mutex;
        std::vector<std::string> m_Lines;
    };
    std::shared_ptr<COutput> m_Output;
};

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
        EXPECT_GE(log.IndexOf(expected), 0);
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
    EXPECT_GE(log.IndexOf("Native Resolution 7 is out of range, using 1"), 0);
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
    const int sync = log.IndexOf("Project: loading sync: intro.nilomap");
    const int executed = log.IndexOf("Project: Async loading executed");
    const int cached = log.IndexOf("Cached maps 1");
    const int missing = log.IndexOf("Game content not found!");
    const int done = log.IndexOf("Project: Async loading done");
    EXPECT_GE(sync, 0);
    EXPECT_LT(sync, executed);
    EXPECT_LT(executed, cached);
    EXPECT_LT(cached, missing);
    EXPECT_LT(missing, done);
    project->Close(true); // the loaded hierarchies refer back to the project until it closes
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
    ASSERT_EQ(next->GetProfileCount(), 1u);
    EXPECT_TRUE(next->GetProfile(0)->IsCorrupted());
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
    ASSERT_EQ(waitpid(child, &status, 0), child);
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
