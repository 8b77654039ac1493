#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject.h"
#include "core/Source/nilo.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Host/InitParams.h"
#include "tests/support/TestSupport.h"

using namespace Tovra;
namespace fs = std::filesystem;

namespace
{
class CTestHost final : public BaseHost<IHost>
{
public:
    void* GetWindowHandle() const override { return nullptr; }
    int GetClientWidth() const override { return 1024; }
    int GetClientHeight() const override { return 768; }
};

class CEngineEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        fs::create_directories("content");
        setenv("XDG_DATA_HOME", fs::absolute("userdata").c_str(), 1);
        m_RootPaths = fs::absolute("content").string();
        m_ConfigBase = fs::absolute("settings").string();
        SInitParams params;
        params.m_Host = &m_Host;
        params.m_RootPaths = m_RootPaths.c_str();
        params.m_ConfigName = m_ConfigBase.c_str();
        ASSERT_NE(CNilo::Initialize(params), nullptr);
    }
    void TearDown() override
    {
        if (CNilo::Peek() != nullptr)
            CNilo::Finalize();
    }

private:
    CTestHost m_Host;
    std::string m_RootPaths;
    std::string m_ConfigBase;
};

const auto* const g_Environment = ::testing::AddGlobalTestEnvironment(new CEngineEnvironment());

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
