// What the project does around the frame: the registry of fader scenarios and the fades around a location
// switch, the in-game menu, the reactions to the dialog stack, and going to the background and back.

#include "core/Source/Audio/IAudioDevice.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Achievements/CEventReporter.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/FeaturePack/IEventTrackingService.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// Length of the level range that GetFader accepts. PlayFader picks 1 for a cut scene, 2 for the
// main menu and 0 for everything else.
constexpr int32_t kFaderLevels = 3;
constexpr float kDefaultFaderDuration = 0.5f;
constexpr int32_t kDialogCursorType = 17;

// Builds the id for the project's own mute from the low 32 bits of its address. EnterBackground
// and EnterForeground must both use it, so that the unmute names the same requester as the mute.
uint32_t ProjectMuteRequester(const CProject* project)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(project));
}

void SetDialogCursor(const std::string& name)
{
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kDialogCursorType, name);
}
} // namespace

// ---- Fader registry -------------------------------------------------------------------------------------

std::shared_ptr<CFaderScenario> CProject::GetFader(int32_t kind, int32_t level) const
{
    // Keeps the level inside the two arrays; other callers rely on a null result for a bad level
    // or kind. The slots are weak, so a destroyed fader also reads as null.
    if (level < 0 || level >= kFaderLevels)
        return nullptr;
    if (kind == 0)
        return m_FadeInFaders[level].lock();
    if (kind == 1)
        return m_FadeOutFaders[level].lock();
    return nullptr;
}

void CProject::RegisterFader(const std::shared_ptr<CFaderScenario>& fader)
{
    if (!fader)
        return;
    const int32_t kind = fader->GetFaderDirection();
    const int32_t level = fader->GetFaderType();
    std::shared_ptr<CFaderScenario> registered = GetFader(kind, level);
    // Registering the same fader twice changes nothing and skips the overwrite warning. A slot
    // whose fader has died counts as free and is refilled without a warning.
    if (registered == fader)
        return;
    if (registered)
    {
        TV_LOG_WARNING(3, "Registering of fader scenario will overwrite previous data");
        TV_LOG_WARNING(4, "  previous: %s", registered->GetPath().c_str());
        TV_LOG_WARNING(4, "  new:      %s", fader->GetPath().c_str());
    }
    if (level >= 0 && level < kFaderLevels)
    {
        if (kind == 0)
            m_FadeInFaders[level] = fader;
        else if (kind == 1)
            m_FadeOutFaders[level] = fader;
    }
    TV_LOG_INFO(2, "Scenario was registered: %s", fader->GetPath().c_str());
}

void CProject::UnregisterFader(const std::shared_ptr<CFaderScenario>& fader)
{
    if (!fader)
        return;
    const int32_t kind = fader->GetFaderDirection();
    const int32_t level = fader->GetFaderType();
    // Protects a newer fader that has since taken the slot. It also turns away a bad kind or
    // level, for which GetFader gives null, so the plain else and the array index below are sound.
    if (GetFader(kind, level) != fader)
    {
        TV_LOG_WARNING(3, "Try to unregister not registered scenario");
        TV_LOG_WARNING(4, "  scenario: %s", fader->GetPath().c_str());
        return;
    }
    if (kind == 0)
        m_FadeInFaders[level].reset();
    else
        m_FadeOutFaders[level].reset();
    TV_LOG_INFO(2, "Scenario was unregistered: %s", fader->GetPath().c_str());
}

// Gives the playback length of the registered fader, or 0.5 when the slot is empty, so callers
// need no null check of their own.
float CProject::GetFaderDuration(int32_t kind, int32_t level) const
{
    std::shared_ptr<CFaderScenario> fader = GetFader(kind, level);
    return fader ? fader->GetPlaybackLength() : kDefaultFaderDuration;
}

// Plays the fade for a switch involving the node. Kind 0 is the fade in; kind 1 is the fade out,
// which must end in NotifyOnFadeOutEnd because that call lets the location switch go on. Other
// kinds play nothing.
void CProject::PlayFader(int32_t kind, const std::shared_ptr<CProject_Hierarchy>& node)
{
    int32_t level = 0;
    // The cut scene test comes first and wins over the name tests. A null node keeps level 0, and
    // the name "MainMenu" matches in any case.
    if (node && node->IsKindOf(CProject_CutScene::GetStaticTypeInfoPtr()))
        level = 1;
    else if (node && (node->GetTypeInfo()->GetName() == "CProject_MainMenu" ||
                      CompareNoCase(node->GetName().c_str(), "mainmenu") == 0))
        level = 2;
    std::shared_ptr<CFaderScenario> fader = GetFader(kind, level);

    // Bring the fader to the front: its parent goes last among its siblings.
    if (fader)
    {
        if (std::shared_ptr<CHierarchyObject> parent = fader->GetParent())
        {
            while (std::shared_ptr<CHierarchyObject> grandParent = parent->GetParent())
            {
                // Stops when the parent is last or a move is refused, which keeps the loop finite.
                // With four children and the parent at index 1, it moves to 2 and then 3, where 3
                // + 1 >= 4 ends it.
                if (grandParent->GetChildIndex(parent.get()) + 1 >=
                        static_cast<int32_t>(grandParent->GetChildCount()) ||
                    !grandParent->MoveChildDown(parent.get()))
                    break;
            }
        }
    }
    // A registered fader may belong to another hierarchy than the active one; such a fader is not
    // played.
    const bool inActive = fader && m_ActiveHierarchy &&
                          fader->GetHierarchy() == std::dynamic_pointer_cast<CHierarchy>(m_ActiveHierarchy);
    if (kind == 0)
    {
        if (!inActive)
            return;
        fader->Play();
        if (m_ShowInGameMenuAgain)
        {
            // The request is used up before the menu opens, so it works for one fade in only. The
            // fader is fast-forwarded and the menu comes up without a fade of its own.
            m_ShowInGameMenuAgain = false;
            fader->FastForward();
            ShowInGameMenuDialog(true);
        }
        return;
    }
    if (kind != 1)
        return;
    // Set before anything plays, since ShowInGameMenuDialog refuses to open while it is set.
    // NotifyOnFadeOutEnd clears it.
    m_FadeInProgress = true;
    if (inActive)
    {
        // Connected before Play, so that an end reported straight away is not missed.
        fader->ConnectUniqueTriggerTo("OnEnd", this, "NotifyOnFadeOutEnd", false);
        if (std::shared_ptr<CVisibleObject> parent = DynamicCast<CVisibleObject>(fader->GetParent()))
            parent->Show();
        fader->Play();
        TV_LOG_INFO(3, "Play FadeOut fader");
        return;
    }
    TV_LOG_WARNING(2, "Call NotifyOnFadeOutEnd");
    // With no fader to send "OnEnd", the handler is called directly with an empty sender;
    // otherwise the flag would stay set and the switch would never be connected.
    NotifyOnFadeOutEnd(SEventCallInfo{});
}

void CProject::NotifyOnFadeOutEnd(const SEventCallInfo& info)
{
    // The sender is null when PlayFader calls this directly, and then there is no connection to
    // undo.
    if (CRttiClass* sender = info.m_Sender.get())
        sender->DisconnectTriggerFrom("OnEnd", this, "NotifyOnFadeOutEnd");
    m_FadeInProgress = false;
    // The map is not switched here: DoSwitchMap runs when the project's "SwitchMap" trigger fires.
    if (ConnectUniqueTriggerTo("SwitchMap", this, "DoSwitchMap", false))
        TV_LOG_INFO(2, "Trigger SwitchMap connected");
    else
        TV_LOG_ERROR(3, "Failed to connect trigger SwitchMap");
}

// ---- In-game menu ---------------------------------------------------------------------------------------

bool CProject::ShowInGameMenuDialog(bool noFade)
{
    if (!m_CurrentGameContent)
        return false;
    std::shared_ptr<CHierarchy> active = std::dynamic_pointer_cast<CHierarchy>(m_ActiveHierarchy);
    if (active && active->GetTopDialog())
        return false;
    if (m_CurrentNode && !m_CurrentNode->IsInGameMenuEnabled())
        return false;
    if (m_FadeInProgress)
        return false;
    // Needed only as an argument for GetActiveSwitcher; what it receives is not read.
    SSwitchRequest scratch;
    if (GetActiveSwitcher(scratch, false, false))
        return false;
    TV_LOG_INFO(1, "ShowInGameMenu");
    TV_LOG_INFO(1, "noFade %d", noFade ? 1 : 0);
    if (m_CurrentNode && m_CurrentNode->IsKindOf(CProject_CutScene::GetStaticTypeInfoPtr()))
        return false;
    std::shared_ptr<CDialog> menu = FindDialog(m_InGameMenuClassName);
    if (!menu)
    {
        TV_LOG_ERROR(1, "InGameMenuDialog not found!");
        return false;
    }
    menu->ShowDialog(active, noFade ? 0.0f : kDialogFade);
    // Dropped again in OnInGameMenuDialogHide, so each showing makes its own connection.
    menu->ConnectUniqueTriggerTo("OnHide", this, "OnInGameMenuDialogHide", false);
    return true;
}

void CProject::OnInGameMenuDialogHide(const SEventCallInfo& info)
{
    if (CRttiClass* sender = info.m_Sender.get())
        sender->DisconnectTriggerFrom("OnHide", this, "OnInGameMenuDialogHide");
}

// ---- Dialog stack ---------------------------------------------------------------------------------------

void CProject::OnDialogShown(bool first)
{
    // The switcher list is rebuilt for every dialog shown, not just the first, and is emptied
    // beforehand so that old entries do not remain.
    m_Switchers.clear();
    CollectSwitchers();
    if (!first)
        return;
    // In game content the first dialog also pauses the sounds and makes the inventory let go of
    // its selected item. Elsewhere only a trigger fires, and a different one: "OnShowDialog"
    // instead of "OnOpenDialog".
    if (BelongsToGameContent(m_CurrentNode.get()))
    {
        SetDialogCursor("Default");
        FireTrigger("OnOpenDialog");
        if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->DropSelectedItem(true, false);
        if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
            sounds->PauseAllSounds(true);
    }
    else
    {
        FireTrigger("OnShowDialog");
    }
}

void CProject::OnDialogHidden(bool noneLeft)
{
    // Sounds resume only when the last dialog has gone, which pairs with the pause made for the
    // first one in OnDialogShown.
    if (!noneLeft)
        return;
    if (BelongsToGameContent(m_CurrentNode.get()))
    {
        SetDialogCursor("");
        if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
            sounds->PauseAllSounds(false);
    }
    FireTrigger("OnHideDialog");
}

// ---- Application focus ----------------------------------------------------------------------------------

void CProject::EnterBackground(bool showMenu)
{
    SetInBackground(true);
    std::shared_ptr<IAudioDevice> audio = SoundServices().m_Device;
    if (audio)
        audio->Mute(ProjectMuteRequester(this), 0.0f);
    m_SavedDialogs.clear();
    std::shared_ptr<CHierarchy> active = std::dynamic_pointer_cast<CHierarchy>(m_ActiveHierarchy);
    if (active)
    {
        std::vector<std::shared_ptr<CDialog>> shown;
        active->CollectDialogsFrom(CDialog::GetStaticTypeInfoPtr(), false, shown);
        // The size of the list stands for "no permanent dialog found", and the search runs
        // backwards to find the last one. For shown dialogs A, P, B with only P permanent, the
        // index is 1, so A and P are remembered and B is not. With no permanent dialog nothing is
        // remembered.
        size_t topPermanent = shown.size();
        for (size_t i = shown.size(); i > 0; --i)
        {
            if (shown[i - 1]->IsPermanent())
            {
                topPermanent = i - 1;
                break;
            }
        }
        if (topPermanent < shown.size())
        {
            for (size_t i = 0; i <= topPermanent; ++i)
                m_SavedDialogs.emplace_back(shown[i]);
        }
        TV_LOG_INFO(1, "Found %d active dialogs, %d permanent", static_cast<int32_t>(shown.size()),
                    static_cast<int32_t>(m_SavedDialogs.size()));
    }
    if (showMenu && m_SavedDialogs.empty())
    {
        // Shown without a fade, then updated and rendered once, so that a frame with the menu is
        // drawn before the project goes on into the background.
        ShowInGameMenuDialog(true);
        UpdateProject(0.0);
        RenderProject();
        ShowInGameMenuDialog(false);
        UpdateProject(0.0);
    }
    SaveGameProgressOnEnterBackground(0);
    TV_LOG_INFO(0, "Commit event tracking Service");
    if (std::shared_ptr<IEventTrackingService> tracking = GetEventTrackingService())
        tracking->Commit();
    if (audio)
        audio->OnEnterBackground();
}

void CProject::EnterForeground(bool showMenu)
{
    if (SceneServices().m_Environment != nullptr)
        if (std::shared_ptr<IAudioDevice> audio = SoundServices().m_Device)
            audio->OnEnterForeground();
    std::shared_ptr<CHierarchy> active = std::dynamic_pointer_cast<CHierarchy>(m_ActiveHierarchy);
    if (active)
    {
        // Resources are loaded before the location is entered. The dialog check has to follow
        // EnterLocation, because entering may itself open a dialog, which then takes precedence
        // over the remembered ones.
        active->LoadResources();
        active->EnterLocation();
        if (active->GetTopDialog())
        {
            TV_LOG_INFO(
                1, "EnterLocation event invoked Dialog! Skipping IngameMenu and other Persistent Dialogs!");
            m_SavedDialogs.clear();
        }
        else if (!m_SavedDialogs.empty())
        {
            TV_LOG_INFO(1, "Restoring %d permanent dialogs", static_cast<int32_t>(m_SavedDialogs.size()));
            for (size_t i = 0; i < m_SavedDialogs.size(); ++i)
            {
                // The list holds weak references, so a dialog may have been destroyed meanwhile.
                // The first missing one ends the restoring, and those already shown stay.
                std::shared_ptr<CDialog> dialog = m_SavedDialogs[i].lock();
                if (!dialog)
                {
                    TV_LOG_ERROR(1, "Failed to restore %d! Aborting", static_cast<int32_t>(i));
                    break;
                }
                dialog->ShowDialog(active, 0.0f);
            }
        }
    }
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
        hud->ReturnToForeground();
    // The list is still filled after a restore, which keeps the menu from opening over the
    // restored dialogs. If EnterLocation opened a dialog the list is empty, but
    // ShowInGameMenuDialog then refuses because of the top dialog.
    if (showMenu && m_SavedDialogs.empty())
        ShowInGameMenuDialog(true);
    m_SavedDialogs.clear();
    if (std::shared_ptr<IAudioDevice> audio = SoundServices().m_Device)
        audio->Unmute(ProjectMuteRequester(this), 0.5f);
    SetInBackground(false);
}

// Saves progress unless a save was made recently, and returns true only if SaveProgress was
// called, whatever its outcome. Outside game content only the profiles are saved.
bool CProject::SaveGameProgressOnEnterBackground(int32_t flags)
{
    bool saved = false;
    const uint32_t playTime = GetContentPlayTime();
    if (BelongsToGameContent(m_CurrentNode.get()))
    {
        // The signed difference keeps a last save time above the current play time from becoming a
        // huge number. With play time 100, last save 90 and a window of 30, 10 <= 30 skips the
        // save; a last save at 120 gives -20 and skips too. A play time of 0 always saves.
        const int32_t sinceLastSave = static_cast<int32_t>(playTime - GetPlayTimeAtLastSave());
        if (playTime != 0 && sinceLastSave <= static_cast<int32_t>(m_RecentSaveWindow))
        {
            FastForwardBeforeSaveGame(flags | 0x10);
            TV_LOG_WARNING(
                0, "Skipping save game progress while entering background because there exists recent "
                   "save");
        }
        else
        {
            TV_LOG_INFO(1, "Save game progress.");
            FastForwardBeforeSaveGame(0);
            SaveProgress(false);
            saved = true;
        }
    }
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    // Runs even when the progress save was skipped, but not while the project has no nodes.
    if (profiles && !m_Nodes.empty())
        profiles->SaveProfiles();
    return saved;
}
} // namespace Tovra
