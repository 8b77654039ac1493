#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Config/IConfig.h"
#include "core/Source/GameObjects/Achievements/CAchievement.h"
#include "core/Source/GameObjects/Achievements/CAchievementContainer.h"
#include "core/Source/GameObjects/Achievements/CProject_Achievements.h"
#include "core/Source/GameObjects/Actions/CWidgetActions.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CTimer.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Host/InitParams.h"
#include "platform/Source/Platform/Logger.h"
#include "platform/Source/Platform/StringUtils.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/GameEnvironment.h"
#include "tests/support/HierarchyHolder.h"

using namespace Tovra;
namespace fs = std::filesystem;

namespace
{
// The file system lists its root folders when the engine starts.
const auto* const g_Environment = Tovra::Test::AddGameEnvironment(
    {.m_PrepareContent =
         [](const fs::path& content)
     {
         std::ofstream(content / "achievements.nilomap")
             << "<HIERARCHY>\n<OBJECT NAME=\"achievements\" CLASSNAME=\"CHierarchyRoot\" "
                "GUID=\"7:1:2:3:4:5:6:7:8:9:10\">\n"
                " <OBJECT NAME=\"Container\" CLASSNAME=\"CScriptedContainer\" "
                "GUID=\"7:1:2:3:4:5:6:7:8:9:11\"/>\n</OBJECT>\n</HIERARCHY>\n";
         // Three achievements of the kinds a game lists, in the order a page shows them.
         std::ofstream(content / "ordered.nilomap")
             << "<HIERARCHY>\n<OBJECT NAME=\"achievements\" CLASSNAME=\"CHierarchyRoot\" "
                "GUID=\"7:2:0:0:0:0:0:0:0:0:1\">\n"
                "<OBJECT NAME=\"Container\" CLASSNAME=\"CAchievementContainer\" "
                "GUID=\"7:2:0:0:0:0:0:0:0:0:2\">\n"
                "<OBJECT NAME=\"Explorer\" CLASSNAME=\"CBasicAchievement\" GUID=\"7:2:0:0:0:0:0:0:0:0:10\">\n"
                "<SCHEMA><PROPERTY NAME=\"Event.Type\">1</PROPERTY><PROPERTY "
                "NAME=\"Context.Category\">8</PROPERTY>"
                "<PROPERTY NAME=\"Repetition.Count\">3</PROPERTY></SCHEMA>\n</OBJECT>\n"
                "<OBJECT NAME=\"Lever\" CLASSNAME=\"CEventAchievement\" GUID=\"7:2:0:0:0:0:0:0:0:0:11\"/>\n"
                "<OBJECT NAME=\"Desk\" CLASSNAME=\"CFinishHiddenObjectAchievement\" "
                "GUID=\"7:2:0:0:0:0:0:0:0:0:12\"/>\n"
                "</OBJECT>\n</OBJECT>\n</HIERARCHY>\n";
     },
     .m_AfterStart = [] { SceneServices().m_Config->SetInt("USE_SAVE", 1); },
     .m_ScratchUserData = true});

using CLogCapture = Tovra::Test::CCapturedLog;

std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
} // namespace

namespace Tovra
{
// A container whose answers the test scripts and which records what it was offered. "Score" stands for the
// achievements' state: it is saved with the hierarchy and read back from the state files.
class CScriptedContainer : public CAchievementContainer
{
    TV_RTTI_CLASS(CScriptedContainer, CAchievementContainer)

public:
    static std::deque<int32_t>& Answers()
    {
        static std::deque<int32_t> answers;
        return answers;
    }
    static std::vector<SAchievementEvent>& Offered()
    {
        static std::vector<SAchievementEvent> offered;
        return offered;
    }
    int32_t NotifyAchievements(const SAchievementEvent& event) override
    {
        Offered().push_back(event);
        if (Answers().empty())
            return kHandled;
        const int32_t answer = Answers().front();
        Answers().pop_front();
        return answer;
    }
    void SyncGlobalCompletion() override { ++m_Restored; }

    int32_t m_Score = 0;
    int32_t m_Restored = 0;
};
TV_RTTI_IMPLEMENT(CScriptedContainer, 0)

bool CScriptedContainer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Score", &CScriptedContainer::m_Score));
    return true;
}
} // namespace Tovra

namespace
{
const char* const kDefaultsFile = "achievements.nilomap";

// A project with its achievements node and the achievements hierarchy the project load would hand it;
// players live in a profile folder of their own.
class Achievements : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static int run = 0;
        m_Game = "Ach" + std::to_string(++run);
        // A run of the program before this one left its players' files under the same names.
        fs::remove_all(fs::absolute("userdata") / "Halvane" / m_Game);
        CScriptedContainer::Answers().clear();
        CScriptedContainer::Offered().clear();
        m_ProjectHierarchy = CHierarchy::Create(true, false);
        m_Project = m_ProjectHierarchy->CreateObject<CProject>("demo", nullptr);
        ASSERT_TRUE(m_Project);
        // A manager of its own per test: no player is active until the test makes one.
        CProfileManager::ReleaseInstance();
        CProfileManager::CreateInstance();
        m_Profiles = CProfileManager::GetInstance();
        ASSERT_TRUE(m_Profiles);
        m_Profiles->SetProject(m_Project);
        m_Profiles->SetGameFolder(m_Game + "/CE");
        m_Profiles->SetCompanyFolder("Halvane");
        m_Node = m_ProjectHierarchy->CreateObject<CProject_Achievements>("Achievements", m_Project);
        ASSERT_TRUE(m_Node);
        m_Node->SetFileName(kDefaultsFile);
        m_Achievements = CHierarchy::Create(false, false);
        m_Achievements->SetProject(m_Project);
        m_Project->SetAchievements(m_Node);
        m_Node->SetHierarchy(m_Achievements);
    }
    void TearDown() override
    {
        m_Project->SetAchievements(nullptr);
        m_Achievements->Finalize();
        m_ProjectHierarchy->Finalize();
        m_Profiles->SetProject(nullptr);
    }

    void UsePlayer(const std::string& name)
    {
        std::shared_ptr<CProfile> profile = m_Profiles->FindProfile(name);
        if (!profile)
            profile = m_Profiles->CreateNewProfile(name);
        ASSERT_TRUE(profile);
        m_Profiles->SetActiveProfile(profile);
    }
    std::shared_ptr<CScriptedContainer> Container() const
    {
        return DynamicCast<CScriptedContainer>(m_Node->GetContainer());
    }
    fs::path Folder() const { return fs::absolute("userdata") / "Halvane" / m_Game / "CE" / "profile"; }
    // Saves the current state with the given score through a container-requested save.
    void SaveScore(int32_t score)
    {
        m_Node->ProcessQueue();
        Container()->m_Score = score;
        CScriptedContainer::Answers().push_back(CAchievementContainer::kHandled |
                                                CAchievementContainer::kAchievementCompleted);
        m_Node->Notify(SAchievementEvent(m_Project, EAchievementEvent::Collect, EAchievementCategory::Item));
        m_Node->ProcessQueue();
    }

    // Player "abc" saves a state with the score and leaves for another player, which saves it again: the
    // state file's text, ready to be damaged before "abc" comes back.
    std::string SaveAndLeave(int32_t score)
    {
        UsePlayer("abc");
        m_Node->ProcessQueue();
        SaveScore(score);
        UsePlayer("other");
        m_Node->ProcessQueue();
        return ReadAll(Folder() / "616263.ach");
    }

    std::string m_Game;
    std::shared_ptr<CHierarchy> m_ProjectHierarchy;
    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CProfileManager> m_Profiles;
    std::shared_ptr<CProject_Achievements> m_Node;
    std::shared_ptr<CHierarchy> m_Achievements;
};
} // namespace

// The file is named by the bytes of the player's name, so names differing in case or outside ASCII get
// files of their own.
TEST_F(Achievements, StateIsKeptPerPlayerInHexNamedFilesWithABackup)
{
    const struct
    {
        const char* m_Player;
        const char* m_File;
    } cases[] = {{"abc", "616263.ach"}, {"zo\xC3\xAB", "7A6FC3AB.ach"}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Player);
        UsePlayer(row.m_Player);
        m_Node->ProcessQueue();
        ASSERT_TRUE(Container()) << "the defaults were not loaded";
        SaveScore(5);
        const std::string state = ReadAll(Folder() / row.m_File);
        EXPECT_NE(state.find("CScriptedContainer"), std::string::npos);
        EXPECT_NE(state.find(">5<"), std::string::npos);
        EXPECT_EQ(ReadAll(Folder() / (std::string(row.m_File) + ".bak")), state);
    }
    // The profile list keeps one of two names that differ only in case; their files differ all the same.
    EXPECT_NE(CProject_Achievements::GetStateFileName("ABC"), CProject_Achievements::GetStateFileName("abc"));
    EXPECT_EQ(CProject_Achievements::GetStateFileName("ABC"),
              m_Profiles->GetProfileDirectory() + "414243.ach");
    // Each player gets their own state back.
    UsePlayer("abc");
    SaveScore(11);
    UsePlayer("zo\xC3\xAB");
    m_Node->ProcessQueue();
    EXPECT_EQ(Container()->m_Score, 5);
    UsePlayer("abc");
    m_Node->ProcessQueue();
    EXPECT_EQ(Container()->m_Score, 11);
}

TEST_F(Achievements, TruncatedStateFileIsRefusedAndTheBackupLoads)
{
    // Leaving the player saves the state; the damage comes afterwards.
    const std::string state = SaveAndLeave(7);
    std::ofstream(Folder() / "616263.ach", std::ios::trunc) << state.substr(0, state.size() / 2);
    CLogCapture log;
    UsePlayer("abc");
    m_Node->ProcessQueue();
    ASSERT_TRUE(Container());
    EXPECT_EQ(Container()->m_Score, 7);
    EXPECT_EQ(log.Count("Achievements: "), 1);

    // With the backup damaged too, the defaults of the node's own file are loaded.
    UsePlayer("other");
    m_Node->ProcessQueue();
    std::ofstream(Folder() / "616263.ach", std::ios::trunc) << state.substr(0, state.size() / 2);
    std::ofstream(Folder() / "616263.ach.bak", std::ios::trunc) << state.substr(0, 40);
    UsePlayer("abc");
    m_Node->ProcessQueue();
    ASSERT_TRUE(Container());
    EXPECT_EQ(Container()->m_Score, 0);
}

// A damaged file that reads as two roots, the player's container under the first and a second root whose
// container lost its class: only the second root stays the hierarchy's, so keeping the container read under
// the first would let the next save write the player's state away. The file is refused and the backup loads.
TEST_F(Achievements, AStateWhoseContainerLiesOutsideTheKeptRootIsRefused)
{
    const std::string state = SaveAndLeave(7);
    const size_t begin = state.find("<OBJECT");
    const size_t end = state.rfind("</HIERARCHY>");
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    std::string second = state.substr(begin, end - begin);
    const size_t name = second.find("CLASSNAME=\"CScriptedContainer\"");
    ASSERT_NE(name, std::string::npos);
    second.replace(name, 9, "CLCSSNAME");
    // The second root is another object: a root of the same identifier would be the first one read again.
    const size_t guid = second.find("GUID=\"") + 6;
    second.replace(guid, second.find('"', guid) - guid, "1:2:3:4:5:6:7:8:9:10:11");
    std::string twoRoots = state.substr(0, end) + second + state.substr(end);
    const size_t score = twoRoots.find(">7<");
    ASSERT_NE(score, std::string::npos);
    twoRoots.replace(score, 3, ">9<");
    std::ofstream(Folder() / "616263.ach", std::ios::trunc) << twoRoots;

    CLogCapture log;
    UsePlayer("abc");
    m_Node->ProcessQueue();
    ASSERT_TRUE(Container());
    EXPECT_EQ(Container()->m_Score, 7) << "the backup's state";
    EXPECT_EQ(log.Count("Achievements: "), 1);
    // Saved and read again, the player's state is still there.
    m_Node->SaveAchievements();
    UsePlayer("other");
    m_Node->ProcessQueue();
    UsePlayer("abc");
    m_Node->ProcessQueue();
    ASSERT_TRUE(Container());
    EXPECT_EQ(Container()->m_Score, 7);
}

// A state file replaced by another whole document (a map, a settings file) holds no achievements: it is
// refused, the backup's state loads and is saved again, so no event of the playthrough is lost for good.
TEST_F(Achievements, AWholeDocumentThatIsNoAchievementsStateFallsBackToTheBackup)
{
    SaveAndLeave(7);
    std::ofstream(Folder() / "616263.ach", std::ios::trunc)
        << "<HIERARCHY><OBJECT NAME=\"elsewhere\" CLASSNAME=\"CHierarchyRoot\" GUID=\"3:1:0:0:0:0:0:0:0:0:1\">"
           "<OBJECT NAME=\"Thing\" CLASSNAME=\"CHierarchyObject\" GUID=\"3:1:0:0:0:0:0:0:0:0:2\"/></OBJECT>"
           "</HIERARCHY>";
    CLogCapture log;
    UsePlayer("abc");
    m_Node->ProcessQueue();
    ASSERT_TRUE(Container()) << "events have somewhere to go";
    EXPECT_EQ(Container()->m_Score, 7) << "the backup's state";
    EXPECT_EQ(log.Count("Achievements: "), 1);
    EXPECT_TRUE(log.Has("Achievements: ")) << "the refusal is said";
    m_Node->SaveAchievements();
    EXPECT_NE(ReadAll(Folder() / "616263.ach").find("CScriptedContainer"), std::string::npos)
        << "the player's state is written back in place of the stranger";
}

// A player whose profile files are both damaged is set aside, not deleted: the intact achievement files go
// into the same folder as the profile's saves. Once they were deleted with the profile taken off the list.
TEST_F(Achievements, APlayerSetAsideKeepsTheIntactAchievementFiles)
{
    const std::string state = SaveAndLeave(7);
    const std::string backup = ReadAll(Folder() / "616263.ach.bak");
    ASSERT_FALSE(backup.empty());
    std::shared_ptr<CProfile> player = m_Profiles->FindProfile("abc");
    ASSERT_TRUE(player);
    player->MarkCorrupted();
    ASSERT_TRUE(m_Profiles->SetAsideCorruptedProfile(player));
    EXPECT_FALSE(fs::exists(Folder() / "616263.ach"));
    EXPECT_EQ(ReadAll(Folder() / "corrupted" / "616263.ach"), state);
    EXPECT_EQ(ReadAll(Folder() / "corrupted" / "616263.ach.bak"), backup);

    // A player deleted on purpose takes its files along.
    UsePlayer("xyz");
    m_Node->ProcessQueue();
    SaveScore(2);
    UsePlayer("other");
    m_Node->ProcessQueue();
    ASSERT_TRUE(fs::exists(Folder() / "78797A.ach"));
    std::shared_ptr<CProfile> other = m_Profiles->FindProfile("xyz");
    ASSERT_TRUE(m_Profiles->DeleteProfile(other));
    EXPECT_FALSE(fs::exists(Folder() / "78797A.ach"));
    EXPECT_FALSE(fs::exists(Folder() / "corrupted" / "78797A.ach"));
}

// The state file was damaged behind the game's back and the next write is cut short by a full disk (here:
// the file-size limit): the damaged file must not be copied over the good backup.
TEST_F(Achievements, DamagedStateFileNeverReplacesAGoodBackup)
{
    UsePlayer("abc");
    m_Node->ProcessQueue();
    SaveScore(3);
    const std::string good = ReadAll(Folder() / "616263.ach.bak");
    ASSERT_FALSE(good.empty());
    std::ofstream(Folder() / "616263.ach", std::ios::trunc) << "<HIERARCHY><OBJ";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{8, 8};
        setrlimit(RLIMIT_FSIZE, &limit);
        m_Node->SaveAchievements();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(ReadAll(Folder() / "616263.ach.bak"), good);
    EXPECT_EQ(ReadAll(Folder() / "616263.ach"), "<HIERARCHY><OBJ");
}

// Events queued before the first frame wait until the player's state is loaded.
TEST_F(Achievements, EventsWaitForThePlayersStateAndDeclinedOnesComeBackFirst)
{
    UsePlayer("abc");
    m_Node->Notify(SAchievementEvent(m_Project, EAchievementEvent::Leave, EAchievementCategory::Level));
    EXPECT_FALSE(m_Node->GetContainer());
    EXPECT_EQ(m_Node->GetQueue().size(), 1u);

    CLogCapture log;
    CScriptedContainer::Answers() = {0};
    m_Node->ProcessQueue();
    ASSERT_TRUE(Container());
    ASSERT_EQ(CScriptedContainer::Offered().size(), 1u);
    ASSERT_EQ(m_Node->GetQueue().size(), 1u);
    EXPECT_TRUE(m_Node->GetQueue().front().Quiet);

    // Declined again: back in the queue, still ahead of the newer event, and not logged a second time.
    m_Node->Notify(SAchievementEvent(m_Project, EAchievementEvent::Enter, EAchievementCategory::Level));
    CScriptedContainer::Answers() = {0, CAchievementContainer::kHandled};
    m_Node->ProcessQueue();
    m_Node->ProcessQueue();
    const std::vector<SAchievementEvent>& offered = CScriptedContainer::Offered();
    ASSERT_EQ(offered.size(), 4u);
    EXPECT_EQ(offered[1].Event, EAchievementEvent::Leave);
    EXPECT_EQ(offered[2].Event, EAchievementEvent::Enter);
    EXPECT_EQ(offered[3].Event, EAchievementEvent::Leave);
    EXPECT_TRUE(m_Node->GetQueue().empty());
    EXPECT_EQ(log.Count("Delaying Game event "), 1);
    EXPECT_EQ(log.Count("### Handling Game event   0:00:00: Enter Level from \"demo\" "), 1);
    EXPECT_EQ(log.Count("Handling delayed Game event   0:00:00: Leave Level from \"demo\" "), 1);
}

// Once the container reports a change of its contexts, the rest of the pass waits behind the delayed
// events, which are offered again in the same call.
TEST_F(Achievements, ContextChangeOffersDelayedEventsAgainBeforeTheRest)
{
    UsePlayer("abc");
    m_Node->ProcessQueue();
    for (int32_t event : {EAchievementEvent::Leave, EAchievementEvent::Enter, EAchievementEvent::Finish})
        m_Node->Notify(SAchievementEvent(m_Project, event, EAchievementCategory::Level));
    CScriptedContainer::Answers() = {0,
                                     CAchievementContainer::kHandled | CAchievementContainer::kContextsChanged};
    m_Node->ProcessQueue();
    std::vector<int32_t> order;
    for (const SAchievementEvent& event : CScriptedContainer::Offered())
        order.push_back(event.Event);
    EXPECT_EQ(order, (std::vector<int32_t>{EAchievementEvent::Leave, EAchievementEvent::Enter,
                                           EAchievementEvent::Leave, EAchievementEvent::Finish}));
    EXPECT_TRUE(m_Node->GetQueue().empty());
}

TEST_F(Achievements, WithoutAPlayerNothingIsSavedAndAnEventWithoutContentGetsTimeZero)
{
    CLogCapture log;
    SAchievementEvent event(m_Project, EAchievementEvent::Enter, EAchievementCategory::Game);
    m_Node->Notify(event);
    EXPECT_EQ(log.Count("Failed to get game content. Event time will be set to zero."), 1);
    ASSERT_EQ(m_Node->GetQueue().size(), 1u);
    EXPECT_TRUE(m_Node->GetQueue().front().HasTime);
    EXPECT_EQ(m_Node->GetQueue().front().Time, 0.0f);
    CScriptedContainer::Answers() = {CAchievementContainer::kHandled | CAchievementContainer::kAchievementCompleted};
    m_Node->ProcessQueue();
    EXPECT_EQ(m_Node->GetCurrentFileBase(), CProject_Achievements::kNoProfileId);
    EXPECT_EQ(CScriptedContainer::Offered().size(), 1u);
    EXPECT_FALSE(
        fs::exists(Folder()) && !fs::is_empty(Folder()) &&
        fs::exists(Folder() / (BytesToHex(std::string(CProject_Achievements::kNoProfileId)) + ".ach")));
}

namespace
{
std::vector<std::string> NamesOf(const std::vector<std::shared_ptr<CAchievement>>& achievements)
{
    std::vector<std::string> names;
    for (const std::shared_ptr<CAchievement>& achievement : achievements)
        names.push_back(achievement ? achievement->GetName() : "(gone)");
    return names;
}

std::vector<std::string> ChildNamesOf(const CHierarchyObject& parent)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; i < parent.GetChildCount(); ++i)
        names.push_back(parent.GetChild(i)->GetName());
    return names;
}
} // namespace

// A room's timer runs out and its action moves the achievement just earned among its container's children,
// as a game moves the newest to the head of the list. Wherever it lands, the container counts it once and
// keeps it active; it stays earned; and the player's state saved and loaded again (another player and back)
// has the new order, which is then the order the achievements are counted in.
TEST_F(Achievements, AnAchievementMovedByATimerStaysCountedOnceAndKeepsItsPlaceOverASave)
{
    const struct
    {
        const char* m_What;
        int32_t m_Moves;
        std::vector<std::string> m_Order;
    } cases[] = {
        {"to the head", -1, {"Lever", "Explorer", "Desk"}},
        {"past the head", -5, {"Lever", "Explorer", "Desk"}},
        {"to the end", 3, {"Explorer", "Desk", "Lever"}},
        {"nowhere", 0, {"Explorer", "Lever", "Desk"}},
    };
    const std::vector<std::string> authored = {"Explorer", "Lever", "Desk"};
    m_Node->SetFileName("ordered.nilomap");
    int player = 0;
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_What);
        const std::string name = "mover" + std::to_string(++player);
        UsePlayer(name);
        m_Node->ProcessQueue();
        std::shared_ptr<CAchievementContainer> container = m_Node->GetContainer();
        ASSERT_TRUE(container);
        ASSERT_EQ(NamesOf(container->GetAllAchievements()), authored);
        const size_t active = container->GetActiveAchievements().size();
        std::shared_ptr<CAchievement> lever = DynamicCast<CAchievement>(container->FindChild("Lever"));
        ASSERT_TRUE(lever);
        lever->ForceComplete();
        m_Node->ProcessQueue();
        ASSERT_TRUE(lever->IsCompleted());

        std::shared_ptr<CHierarchy> room = CHierarchy::Create(false, false);
        room->SetProject(m_Project);
        auto root = room->CreateObject<CHierarchyRoot>("room", nullptr);
        auto timer = room->CreateObject<CTimer>("NewestFirst", root);
        auto move = room->CreateObject<CMoveObjectAction>("OnTimer_ListFirst", timer);
        ASSERT_TRUE(timer && move);
        Tovra::Test::EditFieldText(*move, "Target", GuidToString(lever->GetGuid()));
        Tovra::Test::EditFieldText(*move, "Moves Count", std::to_string(row.m_Moves));
        timer->SetInterval(0.5f);
        timer->StartTimer();
        room->Update(0.3f);
        EXPECT_EQ(ChildNamesOf(*container), authored) << "the timer has not run out";
        room->Update(0.3f);
        EXPECT_EQ(ChildNamesOf(*container), row.m_Order);
        EXPECT_EQ(NamesOf(container->GetAllAchievements()), authored) << "counted once, where it registered";
        EXPECT_EQ(container->GetActiveAchievements().size(), active);
        EXPECT_TRUE(lever->IsCompleted());
        room->Finalize();

        UsePlayer("other");
        m_Node->ProcessQueue();
        UsePlayer(name);
        m_Node->ProcessQueue();
        container = m_Node->GetContainer();
        ASSERT_TRUE(container);
        EXPECT_EQ(ChildNamesOf(*container), row.m_Order);
        EXPECT_EQ(NamesOf(container->GetAllAchievements()), row.m_Order);
        EXPECT_EQ(container->GetActiveAchievements().size(), active);
        lever = DynamicCast<CAchievement>(container->FindChild("Lever"));
        ASSERT_TRUE(lever);
        EXPECT_TRUE(lever->IsCompleted()) << "earned before the move, earned after the load";
        EXPECT_FALSE(DynamicCast<CAchievement>(container->FindChild("Explorer"))->IsCompleted());
    }
}
