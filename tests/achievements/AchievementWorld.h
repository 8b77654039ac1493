#pragma once
// A project with its achievements node and a game content whose type a test chooses, and an achievements
// hierarchy of that project with a container at its root: the achievements that a test makes below the
// container register there, and the events they report queue in the node.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Source/GameObjects/Achievements/CAchievementContainer.h"
#include "core/Source/GameObjects/Achievements/CBasicAchievement.h"
#include "core/Source/GameObjects/Achievements/CProject_Achievements.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra::Test
{
struct SAchievementWorld
{
    SAchievementWorld()
    {
        m_ProjectHierarchy = CHierarchy::Create(true, false);
        m_Project = m_ProjectHierarchy->CreateObject<CProject>("demo", nullptr);
        m_Node = m_ProjectHierarchy->CreateObject<CProject_Achievements>("Achievements", m_Project);
        m_Content = m_ProjectHierarchy->CreateObject<CProject_GameContent>("Game", m_Project);
        m_Project->SetAchievements(m_Node);
        // A manager of the world's own, without players until a test makes one. The node is not given the
        // hierarchy: it would replace it with the state files of the player.
        CProfileManager::ReleaseInstance();
        CProfileManager::CreateInstance();
        m_Profiles = CProfileManager::GetInstance();
        m_Profiles->SetProject(m_Project);
        m_Profiles->SetGameFolder("AchievementWorld/CE");
        m_Profiles->SetCompanyFolder("Halvane");
        m_Hierarchy = CHierarchy::Create(false, false);
        m_Hierarchy->SetProject(m_Project);
        m_Root = m_Hierarchy->CreateObject<CHierarchyRoot>("achievements", nullptr);
        m_Container = m_Hierarchy->CreateObject<CAchievementContainer>("Container", m_Root);
        SetContent(EGameContentType::MainGame);
    }
    ~SAchievementWorld()
    {
        m_Project->SetCurrentGameContent(nullptr);
        m_Project->SetAchievements(nullptr);
        m_Hierarchy->Finalize();
        m_ProjectHierarchy->Finalize();
        m_Profiles->SetProject(nullptr);
    }
    SAchievementWorld(const SAchievementWorld&) = delete;
    SAchievementWorld& operator=(const SAchievementWorld&) = delete;

    // EGameContentType::None leaves the project without a current game content.
    void SetContent(int32_t type)
    {
        m_Content->SetContentType(type);
        m_Project->SetCurrentGameContent(type == EGameContentType::None ? nullptr : m_Content);
    }
    template <class T>
    std::shared_ptr<T> Make(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        return m_Hierarchy->CreateObject<T>(name, parent ? parent : m_Container);
    }
    // A basic achievement that completes after "count" events of the type and category.
    std::shared_ptr<CBasicAchievement> Basic(const std::string& name, int32_t type, int32_t category,
                                             int32_t count = 1)
    {
        auto achievement = Make<CBasicAchievement>(name);
        EditFieldText(*achievement, "Event.Type", std::to_string(type));
        EditFieldText(*achievement, "Context.Category", std::to_string(category));
        EditFieldText(*achievement, "Repetition.Count", std::to_string(count));
        return achievement;
    }
    int32_t Deliver(int32_t event, int32_t category, const std::shared_ptr<CRttiClass>& subject = nullptr,
                    int32_t attribute = EAchievementEventAttribute::None, float time = 0.0f)
    {
        SAchievementEvent record(m_Project, event, attribute, category, subject);
        record.Time = time;
        record.HasTime = true;
        return m_Container->NotifyAchievements(record);
    }
    // Hands every queued event (the completions the container reported among them) to the container.
    void Drain()
    {
        // A change of player makes the node drop its container along with the old player's state.
        m_Node->SyncWithActiveProfile();
        m_Node->SetContainer(m_Container);
        for (int guard = 0; guard < 100 && !m_Node->GetQueue().empty(); ++guard)
            m_Node->ProcessQueue();
    }
    std::shared_ptr<CProfile> UsePlayer(const std::string& name, int32_t difficulty)
    {
        std::shared_ptr<CProfile> profile = m_Profiles->FindProfile(name);
        if (!profile)
            profile = m_Profiles->CreateNewProfile(name);
        EXPECT_TRUE(profile);
        if (!profile)
            return nullptr;
        m_Profiles->SetActiveProfile(profile);
        profile->SetDifficulty(difficulty);
        return profile;
    }

    std::shared_ptr<CHierarchy> m_ProjectHierarchy;
    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CProject_Achievements> m_Node;
    std::shared_ptr<CProfileManager> m_Profiles;
    std::shared_ptr<CProject_GameContent> m_Content;
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CHierarchyRoot> m_Root;
    std::shared_ptr<CAchievementContainer> m_Container;
};
} // namespace Tovra::Test
