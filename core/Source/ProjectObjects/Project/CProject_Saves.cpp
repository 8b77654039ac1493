// The project's side of the game contents: which contents exist, which one the player is in, and saving
// and unloading the current one.

#include "core/Source/Audio/IMusicManager.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/Achievements/CProject_Achievements.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// Keeps the game contents in slots by type, tracks the one in play, and names and writes its
// saves. RegisterGameContents fills the slots with weak references; SetCurrentGameContent makes
// one current, and the saving and unloading work on that one. RequestSaveGame just raises a flag
// that DoSwitchMap answers on entering a location, while SaveProgressNow writes at once.
// UnloadCurrentGame lets go of the current content, so progress has to be saved before it.
const char* const kNilomap = ".nilomap";
const char* const kDeveloperProfile = "developer";
} // namespace

void CProject::RegisterGameContents()
{
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    CollectSubtree(objects);
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
    {
        std::shared_ptr<CProject_GameContent> content = DynamicCast<CProject_GameContent>(object);
        if (!content)
            continue;
        const int32_t type = content->GetContentType();
        static const char* const kContentTypeNames[] = {"Standard", "CE", "Extras"};
        TV_LOG_INFO(3, "Cache maps for contetnt: %s", type >= 0 && type < 3 ? kContentTypeNames[type] : "UNKNOWN");
        // The maps are cached for a type outside 0 to 2 too, but such a content gets no slot. A
        // second content of the same type replaces the first.
        content->CacheMaps();
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        if (type >= 0 && type < 3)
            m_GameContents[type] = content;
    }
}

std::shared_ptr<CProject_GameContent> CProject::GetGameContent(int32_t contentType) const
{
    if (contentType < 0 || contentType >= 3)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_GameContents[contentType].lock();
}

std::shared_ptr<CProject_GameContent> CProject::GetCurrentGameContent() const
{
    return m_CurrentGameContent;
}

void CProject::SetCurrentGameContent(const std::shared_ptr<CProject_GameContent>& content)
{
    // Another content starts its music from the first song of each playlist, and a deterministic run its
    // random draws from the seed.
    if (content != m_CurrentGameContent)
    {
        // Playlists are reset on leaving for no content as well; the seed is replayed only when a
        // content follows.
        if (std::shared_ptr<IMusicManager> music = SceneServices().m_MusicManager)
            music->ResetPlaylists();
        if (content)
            NiloReplayFixedSeed();
    }
    m_CurrentGameContent = content;
}

int32_t CProject::GetCurrentContentType() const
{
    // The 4 stands for no current content. It lies outside the slots 0 to 2, so GetGameContent
    // answers it with null.
    return m_CurrentGameContent ? m_CurrentGameContent->GetContentType() : 4;
}

uint32_t CProject::GetContentPlayTime() const
{
    return m_CurrentGameContent ? m_CurrentGameContent->GetPlayTime() : 0;
}

std::shared_ptr<CProject_GameContent> CProject::FindOwningGameContent(const CHierarchyObject* object)
{
    // The walk starts at the parent, so a content is not its own owner. The class name must match
    // exactly; a derived class is passed over.
    for (const CHierarchyObject* parent = object ? object->GetParentPtr() : nullptr; parent != nullptr;
         parent = parent->GetParentPtr())
    {
        if (parent->GetTypeInfo()->GetName() == "CProject_GameContent")
            return parent->GetSelfAs<CProject_GameContent>();
    }
    return nullptr;
}

std::string CProject::GetSaveName(int32_t contentType, bool backup) const
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    if (!profiles)
        return {};
    // Asking for a save name without an active profile creates the developer profile and makes it
    // active, so a run without a player still has a file to save to.
    if (!profiles->GetActiveProfile())
        profiles->SetActiveProfile(profiles->CreateNewProfile(kDeveloperProfile));
    std::shared_ptr<CProfile> profile = profiles->GetActiveProfile();
    if (!profile)
        return {};
    return backup ? profile->GetBackupSaveFileName(contentType) : profile->GetSaveFileName(contentType);
}

std::string CProject::GetBinaryMapName(const std::string& name)
{
    if (name.find(kNilomap) == std::string::npos)
        return name;
    // Drops the last three letters and adds the new ending: "Level.nilomap" becomes
    // "Level.nilobin". Names without the map ending come back unchanged.
    return name.substr(0, name.size() - 3) + "bin";
}

void CProject::RequestSaveGame()
{
    // Content of type 2 is not saved on request, nor is anything during a fast-forward.
    if (GetCurrentContentType() == 2 || m_FastForward)
        return;
    m_SaveRequested = true;
}

void CProject::SaveProgress(bool deferred)
{
    m_SaveRequested = false;
    m_PlayTimeAtLastSave = GetContentPlayTime();
    if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
        sounds->ForceEndAllSounds();
    // Without a current content the game save is skipped, but profiles and achievements are still
    // written.
    if (m_CurrentGameContent)
        m_CurrentGameContent->SaveGame(deferred);
    if (std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance())
        profiles->SaveProfiles();
    if (m_Achievements && m_Achievements->IsEnabled())
        m_Achievements->SaveAchievements();
}

void CProject::SaveProgressNow()
{
    if (BelongsToGameContent(m_CurrentNode.get()))
    {
        FastForwardBeforeSaveGame(0);
        SaveProgress(false);
    }
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    // Profiles are written even when the node is outside a game, but not once m_Nodes is empty, as
    // Close leaves it.
    if (profiles && !m_Nodes.empty())
        profiles->SaveProfiles();
}

void CProject::UnloadCurrentGame()
{
    if (!m_GameLoaded)
        return;
    // The content must unload before its reference is dropped. The reference is reset directly,
    // not through SetCurrentGameContent, so the playlists keep their place. Clearing m_GameLoaded
    // makes a second call do nothing.
    if (m_CurrentGameContent)
        m_CurrentGameContent->UnloadGame();
    ResetActiveWidgetsFilter();
    m_CurrentGameContent.reset();
    m_GameLoaded = false;
}

void CProject::NotifyGameFinished()
{
    if (m_CurrentGameContent)
        m_CurrentGameContent->GameFinished();
}

void CProject::OnGameContentChanging(const std::shared_ptr<CProject_GameContent>& from,
                                     const std::shared_ptr<CProject_GameContent>& to)
{
    TV_LOG_INFO(0, "Game content changing from %s to %s", from ? from->GetName().c_str() : "",
                to ? to->GetName().c_str() : "");
}
} // namespace Tovra
