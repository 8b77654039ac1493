// The conditions on the player's profile, the project and the save files.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/Source/FileSystem/CFileSystem.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/GameObjects/Conditions/CEContentEnabledCondition.h"
#include "core/Source/GameObjects/Conditions/ExtrasEnabledCondition.h"
#include "core/Source/GameObjects/Conditions/FirstRunCondition.h"
#include "core/Source/GameObjects/Conditions/GameProgressCondition.h"
#include "core/Source/GameObjects/Conditions/HasGameBeenStartedCondition.h"
#include "core/Source/GameObjects/Conditions/IsCECondition.h"
#include "core/Source/GameObjects/Conditions/IsDifficultyAboveCondition.h"
#include "core/Source/GameObjects/Conditions/IsDifficultyBelowCondition.h"
#include "core/Source/GameObjects/Conditions/IsExpertModeOn.h"
#include "core/Source/GameObjects/Conditions/IsInGameContentCondition.h"
#include "core/Source/GameObjects/Conditions/IsInMainMenuCondition.h"
#include "core/Source/GameObjects/Conditions/IsOpenedFromMainMenuCondition.h"
#include "core/Source/GameObjects/Conditions/SaveExistsCondition.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "tests/conditions/ConditionTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Save files by path: whether each exists and whether it passes the integrity check.
class CSaveFiles final : public CFileSystem
{
public:
    CSaveFiles() : CFileSystem(nullptr) {}
    // Two answers in one call: exists tells whether the path is listed, the return value whether
    // it is also good. A damaged file gives exists true and returns false; a missing one gives
    // false for both.
    bool CheckPackage(const std::string& folder, bool& exists) override
    {
        auto it = m_Files.find(folder);
        exists = it != m_Files.end();
        return exists && it->second;
    }
    std::map<std::string, bool> m_Files;
};

// Each test starts with a new profile manager and one active player, and leaves a fresh manager
// behind. Tests that need no player or no manager take these down themselves.
class GameStateConditions : public ConditionTest
{
protected:
    void SetUp() override
    {
        // The counter lives as long as the process, so each test gets its own game folder
        // ("Conditions1", "Conditions2" and so on) and does not meet profiles created by an
        // earlier one.
        static int run = 0;
        CProfileManager::ReleaseInstance();
        CProfileManager::CreateInstance();
        m_Profiles = CProfileManager::GetInstance();
        ASSERT_TRUE(m_Profiles);
        m_Profiles->SetGameFolder("Conditions" + std::to_string(++run));
        m_Profiles->SetCompanyFolder("Halvane");
        m_Player = m_Profiles->CreateNewProfile("Player");
        ASSERT_TRUE(m_Player);
        m_Profiles->SetActiveProfile(m_Player);
    }
    void TearDown() override
    {
        // The fixture's shared pointers go first; otherwise they would keep the old player and
        // manager alive past ReleaseInstance.
        m_Player.reset();
        m_Profiles.reset();
        CProfileManager::ReleaseInstance();
        CProfileManager::CreateInstance();
    }
    // Answers with and without "Reverse".
    template <class T>
    std::pair<bool, bool> Both(const std::shared_ptr<T>& condition)
    {
        // The pair tells two kinds of false apart: (false, true) is a normal answer that "Reverse"
        // inverts, (false, false) a condition that refuses either way. The flag ends cleared, so
        // the condition can be asked plainly afterwards.
        condition->SetReversed(false);
        const bool plain = condition->IsFulfilled();
        condition->SetReversed(true);
        const bool reversed = condition->IsFulfilled();
        condition->SetReversed(false);
        return {plain, reversed};
    }

    std::shared_ptr<CProfileManager> m_Profiles;
    std::shared_ptr<CProfile> m_Player;
};

TEST_F(GameStateConditions, ExpertIsTwoOrThreeAndDifficultyLimitsCompareSigned)
{
    auto expert = Make<CIsExpertModeOn>("Expert", Root());
    auto above = Make<CIsDifficultyAboveCondition>("Above", Root());
    auto below = Make<CIsDifficultyBelowCondition>("Below", Root());
    // Both limits are 1 and both comparisons are strict, so difficulty 1 is neither above nor
    // below.
    above->SetDifficultyLevel(1);
    below->SetDifficultyLevel(1);
    // Expert is exactly 2 or 3, not everything from 2 up: 4 is above the limit yet not expert. The
    // -1 row needs a signed comparison, since as an unsigned number it would be 4294967295 and
    // land above 1.
    struct
    {
        int32_t m_Difficulty;
        bool m_Expert;
        bool m_Above;
        bool m_Below;
    } const cases[] = {{-1, false, false, true}, {0, false, false, true}, {1, false, false, false},
                       {2, true, true, false},   {3, true, true, false},  {4, false, true, false}};
    for (const auto& c : cases)
    {
        m_Player->SetDifficulty(c.m_Difficulty);
        EXPECT_EQ(expert->IsFulfilled(), c.m_Expert) << c.m_Difficulty;
        EXPECT_EQ(above->IsFulfilled(), c.m_Above) << c.m_Difficulty;
        EXPECT_EQ(below->IsFulfilled(), c.m_Below) << c.m_Difficulty;
    }
    below->SetDifficultyLevel(-1);
    m_Player->SetDifficulty(-2);
    EXPECT_TRUE(below->IsFulfilled()) << "a negative level compares signed";

    // Without an active player expert mode is unfulfilled either way; the limits answer false.
    m_Player.reset();
    m_Profiles.reset();
    CProfileManager::ReleaseInstance();
    CProfileManager::CreateInstance();
    ASSERT_FALSE(CProfileManager::GetInstance()->GetActiveProfile());
    EXPECT_EQ(Both(expert), std::make_pair(false, false));
    // Unlike expert mode, the limit treats a missing player as an ordinary false, so "Reverse"
    // turns it into true.
    EXPECT_EQ(Both(above), std::make_pair(false, true));
}

TEST_F(GameStateConditions, GameProgressComparesByMethodAndOnlyStandardAndCEHaveCounters)
{
    // Leaves the counter for content 0 at 5 and the one for content 1 at 1. Content 2 has no
    // counter and compares as 0. The table below relies on these numbers.
    for (int i = 0; i < 5; ++i)
        m_Player->PushProgress(0);
    m_Player->PushProgress(1);
    auto progress = Make<CGameProgressCondition>("Progress", Root());
    EXPECT_EQ(progress->GetTypeInfo()->GetClassFlags() & kClassDeprecated,
              static_cast<uint32_t>(kClassDeprecated));
    // The editor's drop-down of conditions marks it, and it alone.
    const std::vector<std::string> entries = ClassDropDownEntries(*CCondition::GetStaticTypeInfoPtr());
    // An assertion that stops the test, because front() on an empty vector is undefined.
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front(), "...");
    EXPECT_NE(std::find(entries.begin(), entries.end(), "CGameProgressCondition [DEPRECATED]"), entries.end());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "CVarCondition"), entries.end());
    // The marked name replaces the plain one, so the class must not be listed a second time
    // without its mark.
    EXPECT_EQ(std::find(entries.begin(), entries.end(), "CGameProgressCondition"), entries.end());
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const std::string& entry) { return entry.find("[DEPRECATED]") != std::string::npos; }),
              1);
    // The counter stands left of the comparison. With 5 counted, method 0 is "less" (5 < 6 holds,
    // 5 < 5 does not), 2 is "at most", 3 "at least" and 4 "greater"; method 1 holds at equality.
    // Methods outside 0 to 4, such as 7 and -1, are false even when counter and reference are
    // equal.
    struct
    {
        int32_t m_Method;
        int32_t m_Content;
        int32_t m_Reference;
        bool m_Fulfilled;
    } const cases[] = {
        {0, 0, 5, false}, {0, 0, 6, true},  {1, 0, 5, true},  {2, 0, 5, true},   {2, 0, 4, false},
        {3, 0, 5, true},  {3, 0, 6, false}, {4, 0, 4, true},  {4, 0, 5, false},  {2, 1, 1, true},
        {2, 2, 0, true},  {3, 2, 1, false}, {7, 0, 5, false}, {-1, 0, 5, false},
    };
    for (const auto& c : cases)
    {
        progress->Set(c.m_Method, c.m_Content, c.m_Reference);
        EXPECT_EQ(progress->IsFulfilled(), c.m_Fulfilled)
            << "method " << c.m_Method << " content " << c.m_Content << " reference " << c.m_Reference;
    }
    // An unknown method is an ordinary false and not a refusal, so the reversed condition holds.
    progress->Set(7, 0, 5);
    EXPECT_EQ(Both(progress), std::make_pair(false, true));
}

TEST_F(GameStateConditions, ProfileFlagsAndMissingServices)
{
    auto ce = Make<CCEContentEnabledCondition>("CE", Root());
    auto extras = Make<CExtrasEnabledCondition>("Extras", Root());
    auto firstRun = Make<CFirstRunCondition>("FirstRun", Root());
    auto played = Make<CHasGameBeenStartedCondition>("Played", Root());
    EXPECT_FALSE(ce->IsFulfilled());
    EXPECT_FALSE(extras->IsFulfilled());
    // The two flags are switched on one after the other to show that neither condition reads the
    // other's flag.
    m_Player->EnableCEContent();
    EXPECT_TRUE(ce->IsFulfilled());
    EXPECT_FALSE(extras->IsFulfilled());
    m_Player->EnableExtras();
    EXPECT_TRUE(extras->IsFulfilled());
    // Compared with the manager's own answer instead of a constant, as the condition only has to
    // pass that on.
    EXPECT_EQ(firstRun->IsFulfilled(), m_Profiles->IsFirstRun());
    EXPECT_EQ(played->IsFulfilled(), m_Profiles->IsGamePlayed());

    // No new manager is created after the release, so the conditions are asked with the service
    // itself gone, not merely without a player.
    m_Player.reset();
    m_Profiles.reset();
    CProfileManager::ReleaseInstance();
    EXPECT_EQ(Both(firstRun), std::make_pair(true, false)) << "no profile manager: a first run";
    EXPECT_EQ(Both(played), std::make_pair(false, true));
    EXPECT_EQ(Both(ce), std::make_pair(false, true));
    EXPECT_EQ(Both(extras), std::make_pair(false, true));
}

TEST_F(GameStateConditions, SaveExistsWhenTheMainSaveOrElseItsBackupPasses)
{
    auto files = std::make_shared<CSaveFiles>();
    std::shared_ptr<IFileSystem> previous = SceneServices().m_FileSystem;
    SceneServices().m_FileSystem = files;
    // Index 3 appears in the file names as two digits, "_03". Content type 1 selects the "SaveCE"
    // name and type 0 plain "Save".
    m_Player->SetSaveDataIndex(3);
    const std::string folder = m_Profiles->GetProfileDirectory();
    auto save = Make<CSaveExistsCondition>("Save", Root());
    save->SetContentType(1);
    // The backup counts whenever the main save does not pass, whether it is missing (0, 2) or
    // damaged (1, 2). A damaged backup does not help, so (0, 1) stays false.
    struct
    {
        int m_Main; // 0 missing, 1 damaged, 2 good
        int m_Backup;
        bool m_Fulfilled;
    } const cases[] = {{0, 0, false}, {2, 0, true}, {1, 2, true}, {0, 2, true}, {1, 1, false}, {0, 1, false}};
    for (const auto& c : cases)
    {
        // Emptied for every row so that a good file from the row before cannot answer for this
        // one.
        files->m_Files.clear();
        // State 0 adds no entry, which is how CSaveFiles reports a missing file; 1 stores false
        // for damaged and 2 stores true for good.
        if (c.m_Main != 0)
            files->m_Files[folder + "SaveCE_03"] = c.m_Main == 2;
        if (c.m_Backup != 0)
            files->m_Files[folder + "SaveCE_03_bak"] = c.m_Backup == 2;
        EXPECT_EQ(save->IsFulfilled(), c.m_Fulfilled) << "main " << c.m_Main << " backup " << c.m_Backup;
    }
    // The standard content's save is another file.
    save->SetContentType(0);
    // The last row left only a damaged "SaveCE_03_bak" in the map, so there is no standard save
    // yet.
    EXPECT_FALSE(save->IsFulfilled());
    files->m_Files[folder + "Save_03"] = true;
    EXPECT_TRUE(save->IsFulfilled());

    // A player without a save index has none, even when the bare folder answers.
    m_Player->SetSaveDataIndex(-1);
    // The bare folder is marked good so that a condition which built a path without a file name
    // would wrongly find a save here.
    files->m_Files[folder] = true;
    EXPECT_FALSE(save->IsFulfilled());
    // The file system is a shared service, so the previous one has to return before other tests
    // use it.
    SceneServices().m_FileSystem = previous;
}

TEST_F(GameStateConditions, ProjectConditionsWithAndWithoutAProject)
{
    auto ce = Make<CIsCECondition>("IsCE", Root());
    auto menu = Make<CIsInMainMenuCondition>("Menu", Root());
    auto fromMenu = Make<CIsOpenedFromMainMenuCondition>("FromMenu", Root());
    auto content = Make<CIsInGameContentCondition>("Content", Root());
    // No project: the main-menu conditions never hold, the others answer false.
    EXPECT_EQ(Both(menu), std::make_pair(false, false));
    EXPECT_EQ(Both(fromMenu), std::make_pair(false, false));
    EXPECT_EQ(Both(ce), std::make_pair(false, true));
    EXPECT_EQ(Both(content), std::make_pair(false, true));

    // The project lives in a hierarchy of its own, which this test must therefore finalize itself.
    std::shared_ptr<CHierarchy> projectHierarchy = CHierarchy::Create(true, false);
    auto project = projectHierarchy->CreateObject<CProject>("demo", nullptr);
    ASSERT_TRUE(project);
    m_Holder->SetProject(project);
    EXPECT_TRUE(ce->IsFulfilled()) << "a project is CE unless its file says otherwise";
    // Outside the main menu (no current node: kind 8), reversed or not.
    EXPECT_EQ(Both(menu), std::make_pair(false, false));
    EXPECT_EQ(Both(fromMenu), std::make_pair(false, false));
    // No current content: the project says 4.
    content->SetContentType(0);
    // Asked for type 0 while the project says 4: an ordinary mismatch, which "Reverse" inverts.
    // Asking for 4 then matches.
    EXPECT_EQ(Both(content), std::make_pair(false, true));
    content->SetContentType(4);
    EXPECT_TRUE(content->IsFulfilled());
    // Detached from the holder before its hierarchy is finalized, so the holder is not left
    // pointing at a project that has been shut down.
    m_Holder->SetProject(nullptr);
    projectHierarchy->Finalize();
}
} // namespace
} // namespace Tovra::Test
