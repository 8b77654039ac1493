// The location switch: leaving the current map, loading or saving the game when the game content changes,
// making the target current, moving the HUD into it and entering it; with the zoom scene, template, dialog
// and back-hierarchy lookups the switch relies on.

#include <cstring>

#include "core/Source/Base/NiloEnums.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/Console/IInGameConsole.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/GameObjects/Switchers/CHierarchySwitcher.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "platform/Source/Profiler/Profiler.h"

namespace Tovra
{
namespace
{
// Takes the player from one location to the next. UpdateSwitchRequests gathers a target into
// m_SwitchRequest and starts the fade; DoSwitchMap consumes that request. The old map is left and
// unloaded while it is still m_ActiveHierarchy, then the game content is saved or loaded, then the
// active hierarchy, the switcher list and the current node are replaced, and the new map gets its
// HUD, resources and switchers before it is entered. The zoom and HUD helpers read those same
// members, so what they act on depends on the phase in which they are called.
const char* const kHUDSceneName = "HUDScene";
const char* const kTopSceneName = "TopScene2D";
const char* const kZoomSceneClass = "CZoomScene";
// Fast-forward flags of the hierarchy: before leaving, and after the leave events ran. The flags travel as
// the context's value, as the project's other fast-forwards pass theirs.
constexpr intptr_t kFastForwardBeforeLeave = 2;
constexpr intptr_t kFastForwardAfterLeave = 4;

// Compares the exact class name, so an object of a derived class does not match; null gives false.
bool HasClassName(const CHierarchyObject* object, const char* className)
{
    return object != nullptr && object->GetTypeInfo()->GetName() == className;
}

// The first object of the class that is a dialog, the object itself before its children and each child's
// subtree before the next child. The dialog hierarchies hold every dialog of a game: a search that stops at
// the first and takes a reference only for what it returns costs that instead of a list of all of them.
std::shared_ptr<CDialog> FirstDialogOfType(const CHierarchyObject& object, const CTypeInfo* type)
{
    if (object.IsKindOf(type))
    {
        // The type comes from a class name and need not be a dialog class. When the cast fails the
        // search goes on into the children.
        if (std::shared_ptr<CDialog> dialog = DynamicCast<CDialog>(object.GetSelfAs<CHierarchyObject>()))
            return dialog;
    }
    for (CHierarchyObject* child : object.GetChildren())
    {
        if (std::shared_ptr<CDialog> dialog = FirstDialogOfType(*child, type))
            return dialog;
    }
    return nullptr;
}

// Answers false for a missing node, so DoSwitchMap can ask about a null target or previous node.
bool CanEnterFromGame(const std::shared_ptr<CProject_Hierarchy>& node)
{
    return node && node->CanEnterFromGame();
}

std::shared_ptr<CHierarchyObject> FindFirstOfClass(const std::shared_ptr<CHierarchyObject>& object,
                                                   const char* className)
{
    if (!object)
        return nullptr;
    std::vector<std::shared_ptr<CHierarchyObject>> subtree;
    object->CollectSubtree(subtree);
    for (const std::shared_ptr<CHierarchyObject>& candidate : subtree)
    {
        if (IsKindOfClass(candidate.get(), className))
            return candidate;
    }
    return nullptr;
}

bool IsOnDialog(const CHierarchyObject* object)
{
    // A switcher on a dialog belongs to the dialog's hierarchy and not to the active one;
    // DoSwitchMap uses this answer to let such a switcher through.
    for (const CHierarchyObject* parent = object ? object->GetParentPtr() : nullptr; parent != nullptr;
         parent = parent->GetParentPtr())
    {
        if (parent->IsKindOf(CDialog::GetStaticTypeInfoPtr()))
            return true;
    }
    return false;
}

bool IsForceNoBack(const CProject_Hierarchy& node)
{
    // The flag is read by its registered field name. A node class without the field, or any text
    // other than "1", counts as not set, so going back stays possible by default.
    std::shared_ptr<CClassField> field = node.GetTypeInfo()->FindField("Force No Back");
    std::string text;
    return field && field->ToString(&node, text) && text == "1";
}

// Only a map that shows zooms has a zoom scene; asking for one elsewhere would only log that none is found.
bool HasZoomScene(const std::shared_ptr<IHierarchy>& active, const std::shared_ptr<CProject_Hierarchy>& node,
                  bool commonZoomScene)
{
    if (!node)
        return false;
    return (active && active->FindObjectByPath(kHUDSceneName)) || node->GetCustomZoomScene().lock() ||
           commonZoomScene;
}

std::string HierarchyName(const std::shared_ptr<IHierarchy>& hierarchy)
{
    std::shared_ptr<CHierarchy> concrete = std::dynamic_pointer_cast<CHierarchy>(hierarchy);
    return concrete ? concrete->GetName() : std::string();
}
} // namespace

// ---- Switch request -------------------------------------------------------------------------------------

bool CProject::GetActiveSwitcher(SSwitchRequest& request, bool checkContent, bool consumeActive)
{
    // Asked every frame: the event by its definition, found once, not by its name.
    FindFrameTriggers();
    if (std::shared_ptr<CTrigger> working = FindTrigger(m_UpdateWorkingThreadTrigger.get()))
    {
        // While the trigger holds entries no switcher is reported. An active switcher is not
        // touched here, so it stays active and is found on a later call.
        if (working->GetCount() > 0)
            return false;
    }
    for (const std::weak_ptr<CHierarchySwitcher>& entry : m_Switchers)
    {
        std::shared_ptr<CHierarchySwitcher> switcher = entry.lock();
        if (!switcher || !switcher->IsActive())
            continue;
        request.m_SwitchActionMark = switcher->HasSwitchActionMark();
        // Lowering the switcher keeps it from starting the same switch again on the next frame.
        // DoSwitchMap passes false when it only wants to look.
        if (consumeActive)
            switcher->SetActive(false);
        request.m_Switcher = switcher;
        request.m_Target = switcher->GetTargetHierarchy();
        if (request.m_Target)
        {
            // With checkContent set, only targets inside a game content count; any other is wiped
            // from the request and the search goes on with the next switcher.
            if (!checkContent || BelongsToGameContent(request.m_Target.get()))
                return true;
            request.m_Target.reset();
            request.m_Switcher.reset();
            continue;
        }
        // An exit switcher is a valid answer without a target, so a caller must not take a true
        // result to mean that m_Target is set.
        if (switcher->IsExitGame())
            return true;
        request.m_Switcher.reset();
    }
    return false;
}

void CProject::UpdateSwitchRequests()
{
    // Nothing is read or cleared while a load task runs; pending jumps and flags wait for a later
    // call.
    if (m_LoadTaskRunning.load(std::memory_order_acquire))
        return;
    bool requested = false;
    // The sources are tried by priority: a pending jump, the main menu, a content start, and last
    // an active switcher. The first three clear the whole request, so a switcher left from an
    // earlier one is not paired with the new target.
    if (std::shared_ptr<CProject_Hierarchy> jump = m_PendingJumpTarget.lock())
    {
        m_SwitchRequest = {};
        m_SwitchRequest.m_Target = jump;
        m_PendingJumpTarget.Reset();
        requested = true;
    }
    else if (m_MainMenuRequest)
    {
        m_SwitchRequest = {};
        m_SwitchRequest.m_Target = m_MainMenuNode.lock();
        m_PendingJumpTarget.Reset();
        requested = m_SwitchRequest.m_Target != nullptr;
        // With a target found the flag stays raised until DoSwitchMap takes it, because that
        // method reads it to decide about saving. Without a main menu node it is dropped here;
        // otherwise it would keep the branches below from ever being reached.
        if (!requested)
            m_MainMenuRequest = false;
    }
    else if (m_ContentStartRequest)
    {
        m_SwitchRequest = {};
        m_SwitchRequest.m_Target = m_ContentStartNode.lock();
        m_PendingJumpTarget.Reset();
        // Cleared even when the start node is gone, so a dead request is not tried again.
        m_ContentStartRequest = false;
        requested = m_SwitchRequest.m_Target != nullptr;
    }
    else if (m_ActiveHierarchy && !m_SwitchRequest.m_Switcher.lock())
    {
        TV_PROFILE_SCOPE("GetActiveSwitcher");
        // Reached only while the request holds no living switcher, so a switch still waiting for
        // its fade is not overwritten by another switcher.
        requested = GetActiveSwitcher(m_SwitchRequest, false, true);
    }
    if (m_CurrentNode && requested &&
        HasZoomScene(m_ActiveHierarchy, m_CurrentNode, m_CommonZoomScene.lock() != nullptr))
    {
        const bool ownZoom =
            m_SwitchRequest.m_Target && m_SwitchRequest.m_Target->GetCustomZoomScene().lock();
        // Pop-ups are told to close as soon as a switch is requested, before the fade; CloseAll
        // also learns whether the target brings its own zoom scene.
        if (std::shared_ptr<CHierarchyObject> zoomScene = GetZoomScene(m_CurrentNode))
            CPopUpContent::CloseAll(zoomScene, ownZoom);
    }
    // During a fade the request is kept, but no second fader is started.
    if (!requested || m_FadeInProgress)
        return;
    std::shared_ptr<CHierarchySwitcher> switcher = m_SwitchRequest.m_Switcher.lock();
    // A request without a switcher, such as a jump or the main menu, fades like a normal one.
    // Without a fade the end-of-fade handler is called directly, so both ways continue at the same
    // point.
    const bool fade = !switcher || !switcher->IsNoFade();
    if (!m_FadersDisabled && fade)
        PlayFader(1, m_CurrentNode);
    else
        NotifyOnFadeOutEnd(SEventCallInfo{});
}

// ---- Switching ------------------------------------------------------------------------------------------

bool CProject::RequestReload(const std::shared_ptr<CProject_Hierarchy>& node)
{
    auto record = node ? m_Nodes.find(node.get()) : m_Nodes.end();
    if (record == m_Nodes.end() || node->GetFileName().empty())
        return false;
    // The mark alone changes nothing; DoSwitchMap builds the map anew the next time it is the
    // target. Only a registered node with a file name can be marked, as there is nothing to read
    // again otherwise.
    record->second.m_Reload = true;
    // The map in use cannot be replaced under the frame that runs it; the switch replaces it between two.
    if (node == m_CurrentNode)
        m_PendingJumpTarget = reference_ptr<CProject_Hierarchy>(node);
    return true;
}

bool CProject::ReleaseLeftLocation(const std::shared_ptr<CProject_Hierarchy>& node)
{
    auto record = node ? m_Nodes.find(node.get()) : m_Nodes.end();
    if (record == m_Nodes.end() || node->GetFileName().empty() || node == m_CurrentNode)
        return false;
    SHierarchyRecord& entry = record->second;
    // The hierarchy is compared as well as the node, since the active one must not be finalised
    // even if m_CurrentNode already points elsewhere.
    if (entry.m_Hierarchy && entry.m_Hierarchy == m_ActiveHierarchy)
        return false;
    if (entry.m_Hierarchy)
    {
        // As the switch lets a map go that it reads again.
        entry.m_Hierarchy->UnloadResources();
        entry.m_Hierarchy->Finalize();
        entry.m_Hierarchy.reset();
    }
    // The record now has no hierarchy, and it is this mark that makes DoSwitchMap create and load
    // one on the next visit.
    entry.m_Reload = true;
    return true;
}

void CProject::DoSwitchMap()
{
    std::shared_ptr<CHierarchySwitcher> switcher = m_SwitchRequest.m_Switcher.lock();
    if (switcher && switcher->IsExitGame())
    {
        m_SwitchRequest = {};
        CloseHostWindow();
        return;
    }
    if (switcher)
    {
        std::shared_ptr<IHierarchy> switcherHierarchy = switcher->GetHierarchy();
        // A switcher must belong to the location being left, or sit on a dialog. One from another
        // hierarchy would act for a map the player is not in.
        if (switcherHierarchy != m_ActiveHierarchy && !IsOnDialog(switcher.get()))
        {
            // The refused request has to be emptied: while its switcher is alive in
            // m_SwitchRequest, UpdateSwitchRequests does not look for another active switcher.
            m_SwitchRequest = {};
            TV_LOG_WARNING(0,
                           "Trying to switch map using switcher from different hierarchy (Switch ignored) . "
                           "Current location: %s",
                           HierarchyName(m_ActiveHierarchy).c_str());
            TV_LOG_WARNING(0, "Switcher data. Name: %s ; Hierarchy: %s", switcher->GetPath().c_str(),
                           HierarchyName(switcherHierarchy).c_str());
            return;
        }
    }
    TV_LOG_INFO(2, "Starting switch map");
    {
        TV_PROFILE_SCOPE("DoSwitchMap");
        std::shared_ptr<CProject_Hierarchy> target = m_SwitchRequest.m_Target;
        // Holds the old node through the switch. It is still needed for the back links and the
        // achievement event, and m_CurrentNode is replaced further down.
        const std::shared_ptr<CProject_Hierarchy> previous = m_CurrentNode;
        const bool previousInContent = BelongsToGameContent(previous.get());
        const auto closePopUps = [this, &previous](bool targetHasOwnZoomScene)
        {
            // Relies on the active hierarchy and the current node still being the old ones, so it
            // can be used only before both are replaced.
            if (!HasZoomScene(m_ActiveHierarchy, m_CurrentNode, m_CommonZoomScene.lock() != nullptr))
                return;
            if (std::shared_ptr<CHierarchyObject> zoomScene = GetZoomScene(previous))
                CPopUpContent::CloseAll(zoomScene, targetHasOwnZoomScene);
        };
        if (previousInContent)
            closePopUps(m_SwitchRequest.m_Target && m_SwitchRequest.m_Target->GetCustomZoomScene().lock());

        // Take the request.
        m_SwitchRequest = {};
        m_InMainMenu = target && target->IsMainMenu();
        m_OpenedFromMainMenu = previous && previous->IsMainMenu();
        // Remembered before the flag may be cleared on the next lines, because the saving decision
        // further down depends on it.
        const bool mainMenuRequested = m_MainMenuRequest;
        if (target && target == m_MainMenuNode.lock())
            m_MainMenuRequest = false;
        m_ContentStartRequest = false;
        m_ShowInGameMenuAgain = false;
        const bool forceNewGame = switcher && switcher->IsForceNewGame();

        // Leave the current map.
        if (m_ActiveHierarchy)
        {
            {
                TV_PROFILE_SCOPE("Call FastForward");
                // The leaving order is fixed: fast-forward with 2, run the leave events,
                // fast-forward with 4 to finish what those events started, and only then unload
                // the resources.
                m_ActiveHierarchy->FastForward(reinterpret_cast<void*>(kFastForwardBeforeLeave));
            }
            // A second pass, for pop-ups that the fast-forwarded events may have opened since the
            // first.
            if (previousInContent)
                closePopUps(false);
            {
                TV_PROFILE_SCOPE("Call LeaveLocation");
                m_ActiveHierarchy->LeaveLocation();
            }
            {
                TV_PROFILE_SCOPE("Call FastForward");
                m_ActiveHierarchy->FastForward(reinterpret_cast<void*>(kFastForwardAfterLeave));
            }
            m_ActiveHierarchy->UnloadResources();
        }
        if (SceneServices().m_Environment != nullptr)
        {
            // Comes after the unloading above, so what the old map has just let go can be freed.
            if (std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer)
                renderer->FreeUnusedResources(false);
        }
        {
            TV_PROFILE_SCOPE("Remove zooms");
            // Decides whether the zoom contents go home or the zoom scene is just hidden. From one
            // game location to another without its own zoom scene it is true. From a game to the
            // main menu it is false, and so it is for a CProject_CutScene that cannot be entered
            // from the game. Coming from outside a game it is true.
            bool removeAll = true;
            if (previousInContent)
            {
                if (!BelongsToGameContent(target.get()) || (target && target->GetCustomZoomScene().lock()))
                    removeAll = false;
                else
                    removeAll = !HasClassName(target.get(), "CProject_CutScene") || CanEnterFromGame(target);
            }
            // Needs the old map as the active one, so it has to run before m_ActiveHierarchy is
            // reset.
            DoRemoveZooms(removeAll);
        }
        if (SceneServices().m_Environment != nullptr)
        {
            // The cursor gives up its object first, so it does not refer to one that is destroyed
            // just below.
            if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
                cursor->SetCursorObject(std::weak_ptr<CCursorObject>());
        }
        if (std::shared_ptr<CHierarchyObject> cursorObject = m_CursorObject.lock())
        {
            if (m_ActiveHierarchy)
                m_ActiveHierarchy->DestroyObject(cursorObject->GetGuid());
            m_CursorObject.reset();
        }
        if (previousInContent)
            ReportAchievementEvent(GetSelf(), EAchievementEvent::Leave, EAchievementCategory::Level, previous,
                                   -1.0f);

        // Game content change.
        std::shared_ptr<CProject_GameContent> targetContent = FindOwningGameContent(target.get());
        // A map that can be entered from the game never counts as a change of content, so opening
        // one in mid-game neither saves nor unloads the game. Menu to game takes the first branch
        // below, game to menu the second.
        const bool contentChange = targetContent != m_CurrentGameContent && !CanEnterFromGame(target);
        if (contentChange && targetContent)
        {
            m_BackHierarchy.reset();
            std::shared_ptr<CProject_GameContent> from = m_CurrentGameContent;
            // The new content is made current before it loads; the old one was copied first
            // because the change is reported with both.
            SetCurrentGameContent(targetContent);
            OnGameContentChanging(from, targetContent);
            if (forceNewGame || m_SavingDisabled)
            {
                targetContent->LoadGame(false);
            }
            else
            {
                TV_LOG_INFO(1, "Load saves");
                // The save can name another location than the one asked for, and the rest of the
                // switch then enters that one. With no saved location the original target stands.
                if (std::shared_ptr<CProject_Hierarchy> saved = targetContent->LoadGame(true))
                    target = saved;
            }
            SetGameLoaded(true);
        }
        else if (contentChange)
        {
            if (target && target->GetTypeInfo()->GetName() == "CProject_CutSceneWorkingThread" &&
                !m_SavingDisabled && !mainMenuRequested)
            {
                // For a CProject_CutSceneWorkingThread target the save is deferred and the game
                // stays loaded; the other branch saves at once and unloads.
                FastForwardBeforeSaveGame(0);
                SaveProgress(true);
            }
            else
            {
                TV_LOG_INFO(1, "Save saves");
                // A switch asked for through m_MainMenuRequest, or with saving disabled, unloads
                // the game without writing a save here.
                if (!m_SavingDisabled && !mainMenuRequested)
                {
                    FastForwardBeforeSaveGame(0);
                    SaveProgress(false);
                }
                UnloadCurrentGame();
            }
            m_BackHierarchy.reset();
        }
        else if (!targetContent && !CanEnterFromGame(target))
        {
            m_BackHierarchy.reset();
        }
        else
        {
            // Only a game location becomes the place to go back to. Returning from a map outside
            // the content leaves the older value in place, and so does a node with Force No Back.
            if (previous && !IsForceNoBack(*previous) && previousInContent)
                m_BackHierarchy = previous;
            if (CanEnterFromGame(target) || CanEnterFromGame(previous))
                m_BackReturnNodes[0] = previous;
            SSwitchRequest active;
            // Looks without consuming, while m_Switchers still lists the old map's switchers, for
            // one already heading to another game location.
            const bool found = CanEnterFromGame(target) && !CanEnterFromGame(previous) &&
                               GetActiveSwitcher(active, true, false);
            if (CanEnterFromGame(target) && !CanEnterFromGame(previous))
            {
                // Say the player leaves A for a shared map. If a switcher was active towards B,
                // slots 0 and 1 hold B, so back leads on to B. If none was, slot 0 keeps A and
                // slot 1 is emptied. Slot 2 holds A in both cases.
                if (found)
                    m_BackReturnNodes[0] = m_BackReturnNodes[1] = active.m_Target;
                else
                    m_BackReturnNodes[1].reset();
                m_BackReturnNodes[2] = previous;
            }
            // Stored on the way into a shared map and read on the way back to the game, where it
            // decides whether the in-game menu is to show again. A return from the strategy guide
            // leaves that off.
            if (previousInContent && CanEnterFromGame(target) && switcher)
                m_RememberedSwitcherAnswer = switcher->IsAvailable();
            if (targetContent && CanEnterFromGame(previous) &&
                !previous->IsKindOf(CProject_StrategyGuide::GetStaticTypeInfoPtr()))
                m_ShowInGameMenuAgain = m_RememberedSwitcherAnswer;
        }

        // Make the target current.
        m_ActiveHierarchy.reset();
        // CollectSwitchers only appends, so the old map's switchers must go before it runs for the
        // new one.
        m_Switchers.clear();
        m_CurrentNode = target;
        if (target)
        {
            auto record = m_Nodes.find(target.get());
            if (record != m_Nodes.end() && record->second.m_Reload)
            {
                SHierarchyRecord& entry = record->second;
                if (entry.m_Hierarchy)
                {
                    // The stale hierarchy can be finalised now because m_ActiveHierarchy has
                    // already let go of it, even when the map is being reloaded in place.
                    entry.m_Hierarchy->UnloadResources();
                    entry.m_Hierarchy->Finalize();
                }
                entry.m_Hierarchy = CHierarchy::Create(false, false);
                // Project, node and instance tag are set before Load, so they are in place while
                // the objects are read. A node without a file name keeps an empty hierarchy.
                entry.m_Hierarchy->SetProject(GetSelfAs<CProject>());
                entry.m_Hierarchy->SetProjectNode(target);
                entry.m_Hierarchy->SetInstanceTag(m_HierarchyInstance);
                if (!target->GetFileName().empty())
                    entry.m_Hierarchy->Load(target->GetFileName(), true);
                entry.m_Reload = false;
            }
            // The project's own maps are tried first, then those of the target's game content.
            m_ActiveHierarchy = FindProjectNodeFor(target.get());
            if (!m_ActiveHierarchy && targetContent)
                m_ActiveHierarchy = targetContent->GetHierarchyOfNode(target.get());
        }

        if (!m_ActiveHierarchy)
        {
            TV_LOG_ERROR(1, "Next map not found");
            // Without a map the player would face an empty screen with no way on; the main menu is always
            // there to go back to.
            std::shared_ptr<CProject_Hierarchy> mainMenu = m_MainMenuNode.lock();
            // The comparison with the target stops a loop: if the main menu itself were the map
            // not found, asking for it again would fail again on each try.
            if (mainMenu && mainMenu != target && FindProjectNodeFor(mainMenu.get()))
            {
                TV_LOG_WARNING(1, "Returning to the main menu");
                m_MainMenuRequest = true;
            }
        }
        else
        {
            const std::string_view className = target->GetTypeInfo()->GetName();
            // Plain CProject_Hierarchy maps and cutscenes go without the HUD, and so does anything
            // outside a game content.
            if (className != "CProject_Hierarchy" && className != "CProject_CutScene" && targetContent)
            {
                TV_PROFILE_SCOPE("Move HUD and InGameMenu");
                MoveHUDToLocation(true, true);
            }
            // The location's own cursor object, as the start-up location gets one.
            CreateCursorObject();
            if (!(m_FastForward && !m_FastForwardWithResources))
            {
                TV_PROFILE_SCOPE("Call LoadRes");
                // Follows the HUD move, so the HUD's resources load together with the map's. A
                // fast-forward that does not ask for resources skips the loading.
                m_ActiveHierarchy->LoadResources();
            }
            {
                TV_PROFILE_SCOPE("FindSwitchers");
                // The HUD is in the map by now, so its switchers are collected too.
                // AimBackSwitchers works on the list and has to come second.
                CollectSwitchers();
                AimBackSwitchers();
            }
            // A switcher that is no longer part of a hierarchy, as can happen when its map was
            // replaced, has no place left to fire its trigger.
            if (switcher && switcher->GetHierarchyPtr() != nullptr)
                switcher->FireTrigger("AfterEnterTarget");
            if (!m_SavingDisabled && m_SaveRequested && !m_FastForward && targetContent &&
                !CanEnterFromGame(target) && !target->IsKindOf(CProject_CutScene::GetStaticTypeInfoPtr()))
            {
                TV_LOG_INFO(2, "Auto save");
                // The pending request is written before OnEnter and EnterLocation, so the saved
                // state does not yet contain what the enter events change.
                SaveProgress(false);
                ClearSaveRequest();
            }
            if (targetContent)
                ReportAchievementEvent(GetSelf(), EAchievementEvent::Enter, EAchievementCategory::Level,
                                       target, -1.0f);
            target->OnEnter(m_CurrentGameContent);
            if (className == "CProject_CutSceneWorkingThread")
            {
                auto record = m_Nodes.find(target.get());
                // Marked again after each entry, so such a map is built anew on every visit
                // instead of resuming a played one.
                if (record != m_Nodes.end())
                    record->second.m_Reload = true;
            }
            TV_LOG_INFO(2, "Entering map %s", target->GetPath().c_str());
            {
                TV_PROFILE_SCOPE("Call EnterLocation");
                m_ActiveHierarchy->EnterLocation();
            }
            // Keys held while the old location went away must not act in the new one.
            RequestInputReset();
            if (!m_NoFaderSwitch && !(switcher && switcher->IsNoFade()))
                PlayFader(0, target);
            IInGameConsole::GetInstance()->SetHierarchy(m_ActiveHierarchy);
        }
        m_RenderToBitmapCountdown = 2.0f;
    }
    TV_LOG_INFO(2, "Switch done!");
}

// ---- Back hierarchy -------------------------------------------------------------------------------------

void CProject::DoFindBackHierarchy()
{
    // Takes the first living back switcher and stops there, even if that switcher has no target,
    // in which case m_BackHierarchy ends up null.
    for (const std::weak_ptr<CHierarchySwitcher>& entry : m_Switchers)
    {
        std::shared_ptr<CHierarchySwitcher> switcher = entry.lock();
        if (!switcher || !switcher->IsBack())
            continue;
        m_BackHierarchy = switcher->GetTargetHierarchy();
        TV_LOG_INFO(1, "BackHierarchy: %s", m_BackHierarchy ? m_BackHierarchy->GetName().c_str() : "");
        return;
    }
}

void CProject::AimBackSwitchers()
{
    // The target designed into the map is used only when the player's path has given no back
    // location.
    if (!m_BackHierarchy)
        DoFindBackHierarchy();
    if (!m_BackHierarchy)
        return;
    std::shared_ptr<CProject_Hierarchy> back = m_BackHierarchy;
    // On a shared map the remembered slot 0 outranks m_BackHierarchy, so its back switcher returns
    // to where the player came from or was heading.
    if (CanEnterFromGame(m_CurrentNode) && m_BackReturnNodes[0])
        back = m_BackReturnNodes[0];
    // A back switcher that would lead to the map it stands in keeps its own target.
    if (back == m_CurrentNode)
        return;
    for (const std::weak_ptr<CHierarchySwitcher>& entry : m_Switchers)
    {
        std::shared_ptr<CHierarchySwitcher> switcher = entry.lock();
        if (switcher && switcher->IsBack())
            switcher->SetTarget(back);
    }
}

// ---- Zooms and the HUD ----------------------------------------------------------------------------------

std::shared_ptr<CHierarchyObject> CProject::GetZoomScene(const std::shared_ptr<CProject_Hierarchy>& node)
{
    // The zoom scene is looked for in a fixed order: the node's own, the common one for game
    // locations, one inside the active HUD, and for a node outside the game without a HUD one in
    // the node's own map. The common scene answers directly only when no node is given.
    std::shared_ptr<CHierarchyObject> common = DynamicCast<CHierarchyObject>(m_CommonZoomScene.lock());
    if (!node)
        return common;
    if (std::shared_ptr<CHierarchyObject> custom =
            DynamicCast<CHierarchyObject>(node->GetCustomZoomScene().lock()))
    {
        TV_LOG_INFO(1, "Map has its own zoom scene");
        return custom;
    }
    const bool inContent = BelongsToGameContent(node.get());
    if (inContent)
    {
        if (common)
            return common;
        TV_LOG_WARNING(1, "Main zooms scene isn't set, search for zooms scene will occur");
        TV_LOG_WARNING(1, "You should set zooms scene in project properties");
    }
    std::shared_ptr<CHierarchyObject> hud =
        m_ActiveHierarchy ? m_ActiveHierarchy->FindObjectByPath(kHUDSceneName) : nullptr;
    if (hud)
    {
        if (std::shared_ptr<CHierarchyObject> found = FindFirstOfClass(hud, kZoomSceneClass))
            return found;
    }
    else if (!inContent)
    {
        std::shared_ptr<CHierarchy> own = FindProjectNodeFor(node.get());
        if (std::shared_ptr<CHierarchyRoot> root = own ? own->GetRoot() : nullptr)
        {
            if (std::shared_ptr<CHierarchyObject> found = FindFirstOfClass(root, kZoomSceneClass))
                return found;
        }
    }
    TV_LOG_ERROR(1, "Zooms scene not found");
    return nullptr;
}

std::shared_ptr<CHierarchyObject> CProject::DoRemoveZooms(bool removeAll)
{
    // The HUD scene found here is the result in all cases, even when no zoom is hidden; it is null
    // if the active map has none.
    std::shared_ptr<CHierarchyObject> hud =
        m_ActiveHierarchy ? m_ActiveHierarchy->FindObjectByPath(kHUDSceneName) : nullptr;
    if (!m_CurrentNode)
        return hud;
    // Only a map that shows zooms has a zoom scene to hide; asking for one elsewhere would only log.
    if (!HasZoomScene(m_ActiveHierarchy, m_CurrentNode, m_CommonZoomScene.lock() != nullptr))
        return hud;
    if (std::shared_ptr<CHierarchyObject> zoomScene = GetZoomScene(m_CurrentNode))
    {
        if (std::shared_ptr<CVisibleObject> visible = DynamicCast<CVisibleObject>(zoomScene))
            visible->SetVisible(false);
        // Hiding happens either way, but the contents are sent home only when removeAll is set and
        // the HUD is in this map.
        if (removeAll && hud)
        {
            TV_LOG_INFO(3, "Remove Zooms from scene: %s", zoomScene->GetName().c_str());
            if (std::shared_ptr<CZoomScene> scene = DynamicCast<CZoomScene>(zoomScene))
                scene->ReturnContentsHome();
        }
    }
    return hud;
}

void CProject::DoMoveZoomsOnHUD()
{
    std::shared_ptr<CProject_GameContent> content = FindOwningGameContent(m_CurrentNode.get());
    if (!content || content != m_CurrentGameContent)
    {
        TV_LOG_WARNING(2, "Try to move zooms to map out of current game");
        return;
    }
    TV_PROFILE_SCOPE("MoveZoomsOnHUD");
    TV_LOG_WARNING(3, "Add zooms to ZoomScene (Move)");
    std::shared_ptr<CHierarchy> map = content->GetHierarchyOfNode(m_CurrentNode.get());
    // A zoom group lies in whichever hierarchy last received it, so each linked group is looked up
    // and moved into the current map. One missing group is logged and does not stop the others.
    if (const CProject_GameContent::SMapEntry* entry = content->FindMap(m_CurrentNode.get()))
    {
        for (const std::string& link : entry->m_ZoomLinks)
        {
            std::shared_ptr<CHierarchyObject> group = content->FindZoomGroup(link);
            if (!group)
            {
                TV_LOG_ERROR(1, "Can't find zoom group for zoom file '%s'!", link.c_str());
                continue;
            }
            std::shared_ptr<CHierarchy> owner = group->GetHierarchy();
            if (!map || owner == map || !owner)
                continue;
            if (owner->MoveObject(group, map->GetRoot(), false))
                TV_LOG_WARNING(1, "  Zoom moved from prev location: %s", link.c_str());
            else
                TV_LOG_ERROR(1, "  Fail to move zoom from prev location: %s", link.c_str());
        }
    }
    TV_LOG_WARNING(3, "Add zooms to ZoomScene (Set Content)");
    // With no custom scene, no common scene and no HUD there is nothing to fill, and leaving here
    // avoids the error GetZoomScene would log.
    if (!m_CurrentNode->GetCustomZoomScene().lock() && !m_CommonZoomScene.lock() &&
        !(m_ActiveHierarchy && m_ActiveHierarchy->FindObjectByPath(kHUDSceneName)))
        return;
    if (std::shared_ptr<CHierarchyObject> zoomScene = GetZoomScene(m_CurrentNode))
    {
        TV_LOG_WARNING(1, "Add Content to scene: %s", zoomScene->GetName().c_str());
        if (std::shared_ptr<CZoomScene> scene = DynamicCast<CZoomScene>(zoomScene))
        {
            // Contents from the previous location go home before the scene collects those of the
            // current one, so the two sets do not mix.
            scene->ReturnContentsHome();
            scene->CollectContents();
        }
    }
}

void CProject::MoveHUDToLocation(bool loadHUD, bool moveZooms)
{
    std::shared_ptr<CProject_GameContent> content = m_CurrentGameContent;
    if (!content || !m_ActiveHierarchy)
        return;
    std::shared_ptr<CHierarchyObject> hud = content->GetRestoredHUDScene();
    if (hud)
    {
        std::shared_ptr<CHierarchy> hudHierarchy = hud->GetHierarchy();
        if (hudHierarchy && hudHierarchy != m_ActiveHierarchy)
        {
            hudHierarchy->MoveObject(hud, m_ActiveHierarchy->GetRoot(), false);
            if (std::shared_ptr<CHierarchyObject> top = m_ActiveHierarchy->FindObjectByPath(kTopSceneName))
            {
                if (std::shared_ptr<CHierarchyObject> parent = top->GetParent())
                {
                    // Moves the top scene to the last place among its siblings, behind the HUD
                    // that has just arrived. With five children and the scene at index 2 it steps
                    // to 3 and then 4, where 4 + 1 < 5 fails. The break prevents an endless loop
                    // if a step is refused.
                    while (parent->GetChildIndex(top.get()) + 1 <
                           static_cast<int32_t>(parent->GetChildCount()))
                    {
                        if (!parent->MoveChildDown(top.get()))
                            break;
                    }
                }
            }
            // Released only after the HUD has been moved out, since the HUD would otherwise still
            // be inside the hierarchy being given up.
            content->ReleaseHUDHierarchy();
        }
        // Zooms follow the HUD, because the zoom scene that takes them may be found inside it.
        if (moveZooms)
            DoMoveZoomsOnHUD();
        return;
    }
    if (loadHUD)
    {
        content->DoLoadHUD();
        // Loading once more would find the same empty HUD; the second pass only moves.
        if (content->GetRestoredHUDScene())
            MoveHUDToLocation(false, moveZooms);
    }
}

// ---- Templates, dialogs and file names ------------------------------------------------------------------

std::shared_ptr<CHierarchyObject> CProject::FindTemplate(const std::string& name, int32_t contentType)
{
    if (!m_TemplatesHierarchy)
    {
        TV_LOG_ERROR(1, "No templates hierarchy registered!");
        return nullptr;
    }
    static const char* const kSuffixes[] = {"_Extras", "_CE", "_SE", ""};
    // Each content type tries its own suffix first, then the suffixes of the editions below it.
    size_t first = 3;
    if (contentType == 0)
        first = 2;
    else if (contentType == 1)
        first = 1;
    else if (contentType == 2)
        first = 0;
    // For type 1 a name X is tried as X_CE, X_SE and X, and the first hit wins. Type 2 also tries
    // X_Extras before these, type 0 starts at X_SE, and any other type, such as 4 for no content,
    // tries just X.
    for (size_t i = first; i < 4; ++i)
    {
        if (std::shared_ptr<CHierarchyObject> found =
                m_TemplatesHierarchy->FindObjectByPath(name + kSuffixes[i]))
            return found;
    }
    return nullptr;
}

std::shared_ptr<CHierarchyObject> CProject::FindTemplate(const std::string& name)
{
    return FindTemplate(name, GetCurrentContentType());
}

void CProject::AddDialogHierarchy(int32_t level, const std::shared_ptr<CHierarchy>& hierarchy)
{
    if (!hierarchy)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // The first hierarchy registered for a level stays; a later one is refused, not swapped in.
    if (m_DialogHierarchies.count(level) != 0)
    {
        TV_LOG_ERROR(1, "Dialogs hierarchy for this game content(%d) already exists!", level);
        return;
    }
    m_DialogHierarchies[level] = hierarchy;
}

std::shared_ptr<CDialog> CProject::FindDialog(const std::string& className) const
{
    std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(className);
    if (!type)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // The search runs from the current content's level down to 0, so type 2 looks in 2, 1 and 0
    // and a more specific dialog hides a general one of the same class. Without a content only
    // level 0 is searched.
    const int32_t current = m_CurrentGameContent ? GetCurrentContentType() : 0;
    for (int32_t level = current; level >= 0; --level)
    {
        auto found = m_DialogHierarchies.find(level);
        if (found == m_DialogHierarchies.end() || !found->second)
            continue;
        std::shared_ptr<CHierarchyRoot> root = found->second->GetRoot();
        if (!root)
            continue;
        if (std::shared_ptr<CDialog> dialog = FirstDialogOfType(*root, type.get()))
            return dialog;
    }
    return nullptr;
}

std::string CProject::GetHierarchyFileName(const std::shared_ptr<IHierarchy>& hierarchy) const
{
    // The project's own maps are checked before those of the three contents. If neither knows the
    // hierarchy, a fixed placeholder name is returned rather than an empty one.
    for (const auto& [node, record] : m_Nodes)
    {
        if (record.m_Hierarchy && record.m_Hierarchy == hierarchy)
            return record.m_FileName;
    }
    for (int32_t type = 0; type < 3; ++type)
    {
        std::shared_ptr<CProject_GameContent> content = GetGameContent(type);
        if (!content)
            continue;
        for (const CProject_GameContent::SMapEntry& entry : content->GetMaps())
        {
            if (entry.m_Hierarchy && entry.m_Hierarchy == hierarchy && !entry.m_Name.empty())
                return entry.m_Name;
        }
    }
    TV_LOG_INFO(1, "Instance not found!");
    return "Unknown HO";
}

bool CProject::OpenGameUrl(const std::string& url)
{
    // The address comes from a file beside the game; only a web page may be opened from it.
    const bool web = (url.size() > 7 && strncasecmp(url.c_str(), "http://", 7) == 0) ||
                     (url.size() > 8 && strncasecmp(url.c_str(), "https://", 8) == 0);
    // The prefix is compared without regard to case, and the length tests demand at least one
    // character after it, so a bare prefix is refused. An empty address is refused without a
    // warning.
    if (!web)
    {
        if (!url.empty())
            TV_LOG_WARNING(1, "Refusing to open \"%s\": not a web address", url.c_str());
        return false;
    }
    return OpenUrl(url);
}
} // namespace Tovra
