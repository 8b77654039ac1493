#include "tests/support/PlayerProject.h"
#include "tests/support/EngineEnvironment.h"

#include <chrono>
#include <thread>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/Root/nilo.h"

namespace Tovra::Test
{
bool SPlayerProject::Load(const std::string& projectFile)
{
    // A test that starts a second project is done with the first one and its player.
    Close();
    m_Project = EngineRoot()->LoadProject(projectFile, 0, 0);
    if (!m_Project)
        return false;
    m_Project->LoadProject();
    for (int i = 0; i < 5000 && m_Project->IsLoadingAsync(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !m_Project->IsLoadingAsync();
}

bool SPlayerProject::AddPlayer(const std::string& namePrefix, int32_t saveDataIndex, bool onlyPlayer)
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    if (!profiles)
        return false;
    if (onlyPlayer)
    {
        profiles->SetActiveProfile(nullptr);
        while (profiles->GetProfileCount() > 0 && profiles->DeleteProfile(profiles->GetProfile(0)))
        {
        }
    }
    // The running number keeps the players of one program apart, whatever each test deletes.
    static int run = 0;
    m_Player = profiles->CreateNewProfile(namePrefix + std::to_string(++run));
    if (!m_Player)
        return false;
    profiles->SetActiveProfile(m_Player);
    m_Player->SetSaveDataIndex(saveDataIndex);
    return true;
}

std::shared_ptr<CHierarchyRoot> SPlayerProject::DialogsRoot(bool withProject)
{
    if (!m_Dialogs)
    {
        m_Dialogs = CHierarchy::Create(false, false);
        if (withProject)
            m_Dialogs->SetProject(m_Project);
        m_Dialogs->CreateObject<CHierarchyRoot>("Dialogs", nullptr);
        if (m_Project)
            m_Project->AddDialogHierarchy(0, m_Dialogs);
    }
    return m_Dialogs->GetRoot();
}

void SPlayerProject::Close()
{
    // The player goes while the project still runs: the manager writes the profile files only then, and a
    // player deleted later would come back from its file at the next load.
    if (std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance())
    {
        profiles->SetActiveProfile(nullptr);
        if (m_Player)
            profiles->DeleteProfile(m_Player);
    }
    if (m_Project && !m_Project->IsClosed())
        m_Project->Close(true);
    if (m_Dialogs)
        m_Dialogs->Finalize();
    m_Dialogs.reset();
    m_Player.reset();
    m_Project.reset();
}
} // namespace Tovra::Test
