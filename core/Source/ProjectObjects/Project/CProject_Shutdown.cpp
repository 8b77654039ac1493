// Closing a project: every background load and save ends first, then the player's progress is saved where
// it is not already safe, the game unloads, the profiles are written and every hierarchy is finalised.

#include <chrono>
#include <thread>

#include "core/Source/Base/NiloEnums.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/IOManager/IIOManager.h"
#include "core/Source/JSON/IJSONManager.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_CutSceneWorkingThread.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CRttiCmdLine.h"
#include "core/Source/RTTI/CTrigger.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{

void OpenJsonAddress(const char* key)
{
    std::shared_ptr<IJSONManager> json = SceneServices().m_JSONManager;
    if (!json)
        return;
    const std::string address = json->GetValue(key);
    if (!address.empty())
        CProject::OpenGameUrl(address);
}

void WaitForSaverThread()
{
    if (std::shared_ptr<IIOManager> io = SceneServices().m_IOManager)
        io->WaitUntilIdle();
}

// The console keeps the project its last line ran for as a weak reference, which holds the project's memory
// (made with its control block) until the next line: a closed project gives that slot up.
void LeaveConsole(const CProject* project)
{
    if (GetConsoleProject().get() == project)
        SetConsoleProject(nullptr);
}
} // namespace

void CProject::Close(bool suppressSurvey)
{
    while (m_LoadTaskRunning.load(std::memory_order_acquire))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int32_t type = 0; type < 3; ++type)
    {
        if (std::shared_ptr<CProject_GameContent> content = GetGameContent(type))
            content->WaitForAsyncTask();
    }

    if (m_Survey && !suppressSurvey)
        OpenJsonAddress("url_survey");
    OpenJsonAddress("url_redirect");

    const std::shared_ptr<CProject_Hierarchy> node = m_CurrentNode;
    const bool inContent = BelongsToGameContent(node.get());
    if (inContent)
        ReportAchievementEvent(GetSelf(), EAchievementEvent::Leave, EAchievementCategory::Level, node, -1.0f);
    const auto stopPolling = [this]()
    {
        if (std::shared_ptr<CTrigger> trigger = FindTrigger(kUpdateWorkingThread))
            trigger->Clear();
        WaitForSaverThread();
    };
    // The player's settings decide whether a closing game writes a save at all: with saving off, leaving
    // from a shared map or from outside the game unloads without touching the save files.
    if (inContent && !m_SavingDisabled)
    {
        if (!m_InBackground)
        {
            FastForwardBeforeSaveGame(0);
            SaveProgress(false);
        }
        if (m_CurrentGameContent)
            m_CurrentGameContent->UnloadGame();
    }
    else if (node && node->CanEnterFromGame() && m_GameLoaded)
    {
        TV_LOG_WARNING(1, "Close Project from Shared map");
        stopPolling();
        if (!m_SavingDisabled)
        {
            FastForwardBeforeSaveGame(0);
            SaveProgress(false);
        }
        UnloadCurrentGame();
    }
    else if (!inContent && m_GameLoaded)
    {
        stopPolling();
        if (!m_InBackground && !m_SavingDisabled)
            SaveProgress(false);
        UnloadCurrentGame();
    }
    else if (m_SavingDisabled && m_GameLoaded)
    {
        UnloadCurrentGame();
    }
    m_CurrentNode.reset();

    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    if (!profiles)
        TV_LOG_ERROR(1, "Failed to save profiles - lack of profile manager!");
    else if (!m_InBackground && !m_Nodes.empty())
        profiles->SaveProfiles();
    if (m_ActiveHierarchy)
        m_ActiveHierarchy->UnloadResources();
    for (auto& [registered, record] : m_Nodes)
    {
        if (!record.m_Hierarchy)
            continue;
        TV_LOG_INFO(1, "Finalization of map %s", registered->GetPath().c_str());
        record.m_Hierarchy->Finalize();
    }
    m_Nodes.clear();
    m_NodeOwners.clear();
    // The active hierarchy is usually finalised already: the main menu is one of the project's maps above,
    // a location one of the game's maps its unloading finalised. Only one of neither is finalised here.
    if (m_ActiveHierarchy)
    {
        if (m_ActiveHierarchy->IsInitialized())
            m_ActiveHierarchy->Finalize();
        m_ActiveHierarchy.reset();
    }
    m_Closed = true;
    LeaveConsole(this);
    if (std::shared_ptr<CHierarchy> hierarchy = GetHierarchy())
        hierarchy->Finalize();
}

void CProject::Discard()
{
    while (m_LoadTaskRunning.load(std::memory_order_acquire))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_CurrentNode.reset();
    m_Closed = true;
    LeaveConsole(this);
    if (std::shared_ptr<CHierarchy> hierarchy = GetHierarchy())
        hierarchy->Finalize();
}
} // namespace Tovra
