/*
 * Runs a minigame in place of a hidden-object item search, turning the scene's calls into
 * scenarios, visibility, the inventory's open or closed state, play clocks and achievement events.
 * StartGame and SetPaused(false) open a run, SetPaused(true) and WinGame close it, and one shared
 * flag keeps the reported openings and closings paired. With a win scenario a win takes two steps:
 * WinGame plays it and marks the win pending, and a later Update hands the end to the active
 * inventory. The inventory is fetched afresh in each call and may be absent.
 */
#include "core/Source/Minigames/MinigamesPart1/CHOMinigame.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CHOMinigame, kClassHiddenInList)

bool CHOMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CHOMinigame;
    type->AddField(CreateField("", "Activate scenario", &C::m_ActivateScenario));
    type->AddField(CreateField("", "Deactivate scenario", &C::m_DeactivateScenario));
    type->AddField(CreateField("", "Win game scenario", &C::m_WinScenario));
    type->AddField(CreateField("", "Start game scenario", &C::m_StartScenario));
    // OnLoad tests this flag, so a game restored with it set keeps its restored pause state
    // instead of being paused again.
    type->AddField(CreateField("", "loaded_from_save", &C::m_LoadedFromSave)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Was Paused On Leave", &C::m_WasPausedOnLeave)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "is_paused", &C::m_Paused)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "start_scenario_played", &C::m_StartScenarioPlayed)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Hint screen", &C::m_HintScreen));
    type->AddField(CreateField("", "Show HO visuals", &C::m_ShowHOVisuals));
    type->AddField(CreateField("", "is_mg_active", &C::m_MgActive));
    return true;
}

CHOMinigame::CHOMinigame()
{
    // The scene reports its own start and end; the game played in its place adds no records of its own.
    CBaseMinigame::DisableEventReports();
}

CHOMinigame::~CHOMinigame() = default;

// ---- Scenarios and the hint screen -----------------------------------------------------------------------

void CHOMinigame::SetActivateScenario(const std::shared_ptr<CScenario>& scenario)
{
    m_ActivateScenario = reference_ptr<CScenario>(scenario);
}

void CHOMinigame::SetDeactivateScenario(const std::shared_ptr<CScenario>& scenario)
{
    m_DeactivateScenario = reference_ptr<CScenario>(scenario);
}

void CHOMinigame::SetWinScenario(const std::shared_ptr<CScenario>& scenario)
{
    m_WinScenario = reference_ptr<CScenario>(scenario);
}

void CHOMinigame::SetStartScenario(const std::shared_ptr<CScenario>& scenario)
{
    m_StartScenario = reference_ptr<CScenario>(scenario);
}

void CHOMinigame::SetHintScreen(const std::shared_ptr<CWidget>& widget)
{
    m_HintScreen = reference_ptr<CWidget>(widget);
}

bool CHOMinigame::IsScenarioPlaying(const reference_ptr<CScenario>& scenario)
{
    std::shared_ptr<CScenario> playing = scenario.lock();
    return playing && playing->IsPlaying();
}

// A scenario that is not assigned counts as not playing, so a game without scenarios is suspended
// only by its pause flag. Update holds back the end of a won game on this answer, and
// EnterLocation picks the inventory's state by it.
bool CHOMinigame::IsSuspended() const
{
    return m_Paused || IsScenarioPlaying(m_ActivateScenario) || IsScenarioPlaying(m_DeactivateScenario) ||
           IsScenarioPlaying(m_WinScenario) || IsScenarioPlaying(m_StartScenario);
}

// Narrower than IsSuspended: the pause flag and the win and start scenarios do not count here.
bool CHOMinigame::IsBusy() const
{
    return IsScenarioPlaying(m_ActivateScenario) || IsScenarioPlaying(m_DeactivateScenario);
}

bool CHOMinigame::IsHintScreenShown() const
{
    std::shared_ptr<CWidget> screen = m_HintScreen.lock();
    return screen && screen->IsVisible();
}

// Each call flips the screen, so a second one hides what the first showed. True means that a hint
// screen exists, not that it is now visible; without one nothing changes and the answer is false.
bool CHOMinigame::ShowHint()
{
    std::shared_ptr<CWidget> screen = m_HintScreen.lock();
    if (!screen)
        return false;
    screen->SetVisible(!IsHintScreenShown());
    return true;
}

// ---- Achievement events ----------------------------------------------------------------------------------

void CHOMinigame::ReportOpeningEvents()
{
    // StartGame and SetPaused(false) both come here, possibly one after the other. The flag lets
    // the first through and drops the second until ReportClosingEvents clears it.
    if (AreStartEventsReported())
        return;
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    std::shared_ptr<CHOInstance> scene = inventory ? inventory->GetHoInstance() : nullptr;
    ReportAchievementEvent(GetSelf(), EAchievementEvent::Enter, kAchievementCategory, scene);
    ReportAchievementEvent(GetSelf(), EAchievementEvent::Start, kAchievementCategory, scene);
    SetStartEventsReported(true);
}

void CHOMinigame::ReportClosingEvents(bool cancelled)
{
    // A closing with no opening before it is dropped. WinGame leaves the flag clear, so a pause
    // straight after a win does not add a cancelled finish to the completed one.
    if (!AreStartEventsReported())
        return;
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    std::shared_ptr<CHOInstance> scene = inventory ? inventory->GetHoInstance() : nullptr;
    if (cancelled)
        ReportAchievementEvent(GetSelf(), EAchievementEvent::Finish, EAchievementEventAttribute::Cancel,
                               kAchievementCategory, scene);
    else
        ReportAchievementEvent(GetSelf(), EAchievementEvent::Finish, kAchievementCategory, scene);
    ReportAchievementEvent(GetSelf(), EAchievementEvent::Leave, kAchievementCategory, scene);
    SetStartEventsReported(false);
}

// ---- Life ------------------------------------------------------------------------------------------------

void CHOMinigame::StartGame()
{
    m_MgActive = true;
    // With no start scenario to play, the flag is set at once, which sends the next
    // SetPaused(false) to the activate scenario instead.
    if (!m_StartScenario.lock())
        m_StartScenarioPlayed = true;
    if (std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory())
        inventory->Close();
    if (!IsPlayClockRunning())
        StartPlayTimeClock();
    ReportOpeningEvents();
}

// Switches between the scene's item search (paused) and the minigame (resumed). The pause branch
// returns early; everything after it belongs to resuming. The clock and event calls are guarded,
// so a repeated call with the same value does not start, stop or report them twice.
void CHOMinigame::SetPaused(bool paused)
{
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    if (inventory)
    {
        if (paused)
            inventory->Open();
        else
            inventory->Close();
    }
    // Tested before m_Paused is overwritten, so that only the change into pause counts.
    // PauseOnLeave calls in here even when the game is already paused.
    if (paused && !m_Paused)
        CountReportedPlayTime();
    m_Paused = paused;
    if (paused)
    {
        // The activate and deactivate scenarios work as a pair. With only one of them assigned
        // neither plays, and the game is hidden directly; with both, this function leaves the
        // visibility to the scenario.
        std::shared_ptr<CScenario> deactivate = m_DeactivateScenario.lock();
        if (deactivate && m_ActivateScenario.lock())
            deactivate->Play();
        else
            SetVisible(false);
        // The inventory's setting is touched only by a game that does not show HO visuals: they go
        // on here for the scene and off again on resume.
        if (!m_ShowHOVisuals && inventory)
            inventory->SetShowVisualsOnHoItemFound(true);
        if (IsPlayClockRunning())
            StopPlayTimeClock();
        ReportClosingEvents(true);
        return;
    }
    SetVisible(true);
    if (!m_StartScenarioPlayed)
    {
        if (std::shared_ptr<CScenario> start = m_StartScenario.lock())
            start->Play();
    }
    else if (std::shared_ptr<CScenario> activate = m_ActivateScenario.lock(); activate && m_DeactivateScenario.lock())
    {
        activate->Play();
    }
    if (!m_ShowHOVisuals && inventory)
        inventory->SetShowVisualsOnHoItemFound(false);
    if (!IsPlayClockRunning())
        StartPlayTimeClock();
    ReportOpeningEvents();
    MarkReportedPlayTime();
    m_WasPausedOnLeave = false;
}

void CHOMinigame::WinGame()
{
    // With a win scenario m_FinishAllowed stays as it is, and Update raises it once the scenario
    // has played. Without one it is raised here, which also makes Update skip its own ending.
    if (std::shared_ptr<CScenario> win = m_WinScenario.lock())
        win->Play();
    else
        m_FinishAllowed = true;
    m_WinPending = true;
    if (IsPlayClockRunning())
        StopPlayTimeClock();
    ReportClosingEvents(false);
}

void CHOMinigame::PauseOnLeave()
{
    // Records that leaving caused the pause. A game that was already paused keeps the flag as it
    // was; SetPaused(false) clears it.
    if (!m_Paused)
        m_WasPausedOnLeave = true;
    SetPaused(true);
}

void CHOMinigame::FinishGame()
{
    m_MgActive = false;
    if (std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory())
        inventory->Open();
}

void CHOMinigame::SkipGame()
{
    if (std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory())
        inventory->Open();
}

// ---- Frame and location ----------------------------------------------------------------------------------

void CHOMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    // Without a win scenario the scene ends itself at once (the win allowed it): ending it here as well
    // would end it twice. With one, the minigame ends it on the first frame after the scenario, which
    // includes a scenario that outlasted a pause.
    if (!m_WinPending || m_FinishAllowed || IsSuspended())
        return;
    if (std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory())
        inventory->FinishHoGame(true);
    // With both flags changed, the next frame returns at the test above, so the inventory is asked
    // to finish once per win.
    m_FinishAllowed = true;
    m_WinPending = false;
}

void CHOMinigame::EnterLocation()
{
    CBaseMinigame::EnterLocation();
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    if (!inventory)
        return;
    // The inventory may have been left in either state, so entry sets it from the game: open while
    // the game is suspended, closed while it is being played.
    if (IsSuspended())
        inventory->Open();
    else
        inventory->Close();
}

void CHOMinigame::OnCreate(bool loading)
{
    CBaseMinigame::OnCreate(loading);
    if (!loading)
        SetDontTouchHUD(true);
}

void CHOMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    // A location's first load for play starts the game paused, behind its scene; a saved game comes back
    // as it was saved.
    if ((m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly()) || m_LoadedFromSave)
        return;
    // Set before any later load can come, and registered as a field, so the forced pause happens
    // on the first load only.
    m_LoadedFromSave = true;
    m_Paused = true;
}
} // namespace Tovra
