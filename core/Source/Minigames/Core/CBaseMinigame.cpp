/*
 * Drives a minigame from launch to solve or skip and keeps the HUD, the reports and two separate
 * play-time counts in step with it. LaunchGame starts at once or leaves a request that
 * EnterLocation meets. Coming into view and leaving it attach and detach the HUD, run and stop the
 * clock, and pair the start and stop reports. SkipMinigame decides whether a skip is allowed,
 * InvokeSkip marks it in m_Skipping, and FinishGame reads that mark to report a skip or a solve.
 * The held piece, its cursor image and the input filters are released together by DropHoldObject.
 */
#include "core/Source/Minigames/Core/CBaseMinigame.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Console/IInGameConsole.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/FeaturePack/Analytics.h"
#include "core/Source/GameObjects/HUD/CComment.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Zoom/CZoomContent.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/CLowLevelInput.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/Core/MinigameEventNames.h"
#include "core/Source/Minigames/Core/MinigameInputFilter.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CZoomingRectangle.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CClassField.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CBaseMinigame, 0)

namespace
{

const char* const kLogicGroup = "Logic";
// Serves both as the registered field name and as the name GetTextFontName compares with, so the
// two cannot drift apart.
const char* const kHelpTextField = "Help Text";
const char* const kResetMissingText = "Reset function not implemented in this minigame";
// The comment that tells the player a reset does nothing stays this long.
constexpr float kResetCommentSeconds = 2.0f;

// The methods below pass these same strings to FireActions; a name changed here alone would part
// the registered list from the one that is run.
const char* const kEventLists[] = {"OnStart", "OnPaused", "OnSkipped", "OnFinished", "OnShowHint"};

// Turns a double into an int32_t without leaving its range: the fraction is cut toward zero, then
// the value is clamped. So 3,000,000,000 gives 2,147,483,647 and -1.7 gives -1.
int32_t SaturatedInt(double value)
{
    // NaN would pass through the clamp, and casting it to an integer is undefined, so it is
    // answered first.
    if (std::isnan(value))
        return 0;
    // A double holds both int32_t limits exactly, so the clamped value fits the cast.
    const double low = static_cast<double>(std::numeric_limits<int32_t>::min());
    const double high = static_cast<double>(std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(std::clamp(std::trunc(value), low, high));
}
} // namespace

bool CBaseMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBaseMinigame;
    type->AddField(SetFieldFlags(CreateField(kLogicGroup, "Active", &C::m_Active), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField(kLogicGroup, "FirstTimeInitialized", &C::m_FirstTimeInitialized), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField(kLogicGroup, "FirstTimeStarted", &C::m_FirstTimeStarted), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField(kLogicGroup, "Finished", &C::m_Finished), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField(kLogicGroup, "Dont touch HUD", &C::m_DontTouchHUD), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField(kLogicGroup, "StartOnEnter", &C::m_StartOnEnter), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField(kLogicGroup, "PlayTime", &C::m_PlayTime), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField(kLogicGroup, "SkipSavedTime", &C::m_SkipSavedTime), kFieldReadOnly));
    // The three times are in seconds: FinishGame multiplies the chosen one by 1000 to set it
    // against play time in milliseconds. GetMinigameTime picks one of them by difficulty.
    type->AddField(CreateField(kLogicGroup, "Minigame Time", &C::m_MinigameTime));
    type->AddField(CreateField(kLogicGroup, "Minigame Advanced Time", &C::m_AdvancedTime));
    type->AddField(CreateField(kLogicGroup, "Minigame Expert Time", &C::m_ExpertTime));
    type->AddField(CreateField(kLogicGroup, kHelpTextField, &C::m_HelpText)) | FieldFlags(kFieldLocalized);
    type->AddField(CreateField(kLogicGroup, "Guidelines popup", &C::m_GuidelinesPopup));
    type->AddField(CreateField(kLogicGroup, "ZoomingRectangle for game", &C::m_ZoomingRectangle));
    type->AddField(CreateField(kLogicGroup, "Plays mechanics sounds", &C::m_PlaysMechanicsSounds));
    type->AddField(CreateField(kLogicGroup, "Hide Zooms/Popups on Skip", &C::m_HideZoomsOnSkip)) |
        FieldDescription("If set to true all opened zooms / popups will be automaticalluy closed when this minigame "
                         "is skipped");
    for (const char* list : kEventLists)
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    // OnShownInScene connects the project's dialog trigger to this function by name, so both have
    // to use the same constant.
    type->AddFunction(CreateFunction(MinigameNames::kOpenDialogEvent, &C::OnOpenDialogCalled));
    for (const char* trigger : {MinigameNames::kStartedTrigger, MinigameNames::kStoppedTrigger, MinigameNames::kFinishedTrigger, MinigameNames::kSkippedTrigger})
        type->AddTrigger(CreateTriggerDef(trigger));
    return true;
}

CBaseMinigame::CBaseMinigame() = default;
CBaseMinigame::~CBaseMinigame() = default;

// ---- Services --------------------------------------------------------------------------------------------

namespace
{
std::shared_ptr<CProject> ProjectOf(const CHierarchyObject& object)
{
    return std::dynamic_pointer_cast<CProject>(object.GetProject());
}

// The current game content's play-time counter (milliseconds); 0 without a project or a content.
int64_t GameTimeOf(const CHierarchyObject& object)
{
    std::shared_ptr<CProject> project = ProjectOf(object);
    // Without a project both ends of a measurement read 0, so the differences taken from this
    // counter are 0 as well.
    return project ? static_cast<int64_t>(project->GetContentPlayTime()) : 0;
}
} // namespace

std::shared_ptr<CHUD> CBaseMinigame::GetHUD() const
{
    // Null covers both a missing HUD and a minigame that must leave it alone, so callers need a
    // single null test before any HUD work.
    return m_DontTouchHUD ? nullptr : CHUD::GetInstance();
}

std::shared_ptr<CInventory> CBaseMinigame::GetInventory() const
{
    return m_DontTouchHUD ? nullptr : CInventory::GetInstance();
}

bool CBaseMinigame::IsHUDOwner() const
{
    // Asks CHUD directly rather than through GetHUD, so the answer does not depend on
    // m_DontTouchHUD. The pointer comparison lets Update ignore keys while another minigame is the
    // HUD's current one.
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    return hud && hud->GetCurrentMinigame().get() == this;
}

// ---- Launch ----------------------------------------------------------------------------------------------

void CBaseMinigame::LaunchGame()
{
    if (m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly())
        return;
    std::shared_ptr<CProject> project = ProjectOf(*this);
    // While another hierarchy is active the launch is kept as a request, which EnterLocation
    // carries out. Without a project there is nothing to wait for and the launch goes ahead.
    if (project && project->GetActiveHierarchy() != std::static_pointer_cast<IHierarchy>(GetHierarchy()))
    {
        m_StartOnEnter = true;
        return;
    }
    DoLaunchGame();
}

void CBaseMinigame::DoLaunchGame()
{
    if (m_Active || m_Finished)
        return;
    // The request that waited for the location is met by this launch.
    m_StartOnEnter = false;
    if (!m_Initialized)
    {
        InitializeGame();
        // Cleared after InitializeGame, so that call can still tell a first preparation from a
        // later one.
        m_FirstTimeInitialized = false;
        m_Initialized = true;
    }
    // Set before StartGame, the trigger and the actions, so whatever they run finds an active
    // minigame, and a launch asked for from there returns at the guard.
    m_Active = true;
    m_SkipResult = false;
    TV_LOG_INFO(0, "Starting '%s' minigame on hierarchy '%s'", GetClassName().data(),
                m_pHierarchy != nullptr ? m_pHierarchy->GetName().c_str() : "");
    if (!m_PlayClockRunning)
        StartPlayTimeClock();
    // m_StartReported pairs the reports: it is set with a start and cleared with the matching stop
    // or finish, so one start is never sent twice in a row.
    if (!m_StartReported && !SuppressesMinigameReports())
    {
        ReportStartEvents();
        m_StartReported = true;
    }
    StartGame();
    FireTrigger(MinigameNames::kStartedTrigger);
    FireActions("OnStart");
    SetZoomedIn(true);
    AttachToHUD();
    // Cleared after StartGame and the "OnStart" actions, which can thus still see that this is the
    // first start.
    m_FirstTimeStarted = false;
    // Reported time counts from this mark, so the time before the launch is left out.
    if (ProjectOf(*this))
        m_ReportedPlayTimeMark = GameTimeOf(*this);
    if (m_ReportsEnabled)
    {
        if (std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter)
            reporter->ReportStartMinigame(GetPath().c_str());
    }
    TrackMinigameStarted(GetPath().c_str());
}

void CBaseMinigame::EnterLocation()
{
    CGameObject::EnterLocation();
    // The waiting launch goes first because DoLaunchGame prepares the minigame itself. The next
    // test is then left for a minigame that is entered without being launched.
    if (!m_Active && m_StartOnEnter)
    {
        m_StartOnEnter = false;
        DoLaunchGame();
    }
    if (!m_Finished && !m_Initialized)
    {
        InitializeGame();
        m_FirstTimeInitialized = false;
        m_Initialized = true;
    }
    // For a minigame inside a zoom, entering the location does not yet mean that it is in view.
    if (!GetZoomContent())
        OnShownInScene();
}

void CBaseMinigame::LeaveLocation()
{
    CGameObject::LeaveLocation();
    OnHiddenFromScene();
}

void CBaseMinigame::OnShownInScene()
{
    // A minigame that kept running while out of view gets its HUD mode back here, with the skip
    // progress that DetachFromHUD stored.
    if (m_Active)
        AttachToHUD();
    std::shared_ptr<CProject> project = ProjectOf(*this);
    // Time spent out of view does not count.
    if (project)
        m_ReportedPlayTimeMark = GameTimeOf(*this);
    // OnHiddenFromScene stops the clock and closes the start report of a running minigame, so both
    // are taken up again here. After a launch in the same entry both tests fail and nothing is
    // doubled.
    if (m_Active && !m_Finished && !m_PlayClockRunning)
        StartPlayTimeClock();
    if (m_Active && !m_Finished && !m_StartReported && !SuppressesMinigameReports())
    {
        ReportStartEvents();
        m_StartReported = true;
    }
    if (project)
        project->ConnectUniqueTriggerTo(MinigameNames::kOpenDialogEvent, this, MinigameNames::kOpenDialogEvent, false);
}

void CBaseMinigame::OnHiddenFromScene()
{
    DetachFromHUD(true);
    DropHoldObject();
    const int64_t now = GameTimeOf(*this);
    // With the mark at 10,000 and the counter at 14,500 this adds 4,500 ms. The mark then moves to
    // the present, so the next count does not take the same stretch again.
    m_ReportedPlayTime += now - m_ReportedPlayTimeMark;
    m_ReportedPlayTimeMark = now;
    if (std::shared_ptr<CProject> project = ProjectOf(*this))
        project->DisconnectTriggerFrom(MinigameNames::kOpenDialogEvent, this, MinigameNames::kOpenDialogEvent);
    // m_Active stays set: leaving the view is no pause, and OnShownInScene goes on without another
    // launch.
    if (m_Active && !m_Finished && m_PlayClockRunning)
        StopPlayTimeClock();
    if (m_Active && !m_Finished && m_StartReported && !SuppressesMinigameReports())
    {
        ReportStopEvents(EAchievementEventAttribute::Cancel);
        m_StartReported = false;
    }
}

// ---- Pause, finish, skip, reset --------------------------------------------------------------------------

void CBaseMinigame::PauseGame()
{
    if (!m_Active || m_Finished)
        return;
    // Still running, so the HUD leaves its minigame mode and keeps the skip progress for the next launch.
    DetachFromHUD(false);
    m_Active = false;
    DropHoldObject();
    FireTrigger(MinigameNames::kStoppedTrigger);
    FireActions("OnPaused");
    if (m_PlayClockRunning)
        StopPlayTimeClock();
    // A minigame already out of view has had its stop reported and finds the flag cleared, so
    // pausing it there sends no second stop. Clearing the flag also lets the next launch report a
    // new start.
    if (m_StartReported && !SuppressesMinigameReports())
    {
        ReportStopEvents(EAchievementEventAttribute::Cancel);
        m_StartReported = false;
    }
}

void CBaseMinigame::FinishGame()
{
    if (!m_Active || m_Finished)
        return;
    DetachFromHUD(false);
    // Copied before m_Skipping is cleared: the reports below still need to know how the run ended,
    // while handlers fired further down find no skip under way.
    const bool skipped = m_Skipping;
    m_SkipResult = skipped;
    // The flags change before the trigger and the actions, so a finish, pause or launch called
    // from them returns at its guard.
    m_Active = false;
    m_Finished = true;
    m_Skipping = false;
    DropHoldObject();
    if (m_PlayClockRunning)
        StopPlayTimeClock();
    if (m_StartReported && !SuppressesMinigameReports())
    {
        // A skip and a solve send the same Finish event, told apart by the Skip attribute. The
        // Leave event after the branches closes the visit in both cases.
        if (skipped)
        {
            ReportAchievementEvent(GetSelf(), EAchievementEvent::Finish, EAchievementEventAttribute::Skip,
                                   kAchievementCategory, nullptr);
            ReportAnalyticsEvent("ce_minigamecomplete", "skip");
            // Spaces in the hierarchy name become underscores: "Old Mill" is sent as "Old_Mill".
            // Without a hierarchy the name is empty.
            std::string where = m_pHierarchy != nullptr ? m_pHierarchy->GetName() : std::string();
            std::replace(where.begin(), where.end(), ' ', '_');
            ReportAnalyticsEvent("ce_minigameskip", where.c_str());
        }
        else
        {
            ReportAchievementEvent(GetSelf(), EAchievementEvent::Finish, kAchievementCategory);
            ReportAnalyticsEvent("ce_minigamecomplete", "solve");
        }
        ReportAchievementEvent(GetSelf(), EAchievementEvent::Leave, kAchievementCategory);
        m_StartReported = false;
    }
    FireTrigger(MinigameNames::kFinishedTrigger);
    FireActions("OnFinished");
    SetZoomedIn(false);
    if (m_PlaysMechanicsSounds)
        PlayGameSound(MinigameNames::kFinishingSound);
    const int64_t now = GameTimeOf(*this);
    // While busy or suspended, the stretch since the mark is not counted. The mark moves all the
    // same, so that stretch stays out of the total.
    if (!IsBusy() && !IsSuspended())
        m_ReportedPlayTime += now - m_ReportedPlayTimeMark;
    m_ReportedPlayTimeMark = now;
    if (m_ReportsEnabled)
    {
        if (std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter)
        {
            // A skip reports the play time less the minigame time. With 95,000 ms played and a
            // time of 60 seconds it sends 35,000; with 40,000 ms played it sends -20,000. A solve
            // reports the whole play time.
            if (skipped)
                reporter->ReportSkipMinigame(GetPath().c_str(), SaturatedInt(static_cast<double>(m_ReportedPlayTime) -
                                                                     GetMinigameTime() * 1000.0));
            else
                reporter->ReportFinishMinigame(GetPath().c_str(), SaturatedInt(static_cast<double>(m_ReportedPlayTime)));
        }
    }
    if (skipped)
        TrackMinigameSkipped(GetPath().c_str());
    else
        TrackMinigameFinished(GetPath().c_str());
    // Requested last, when the flags and times are settled and the "OnFinished" actions have been
    // fired.
    if (std::shared_ptr<CProject> project = ProjectOf(*this))
        project->RequestSaveGame();
}

void CBaseMinigame::SkipMinigame()
{
    if (!IsInteractive() || m_Finished)
        return;
    std::shared_ptr<CHUD> hud = GetHUD();
    // A HUD of another hierarchy refuses the skip. With m_DontTouchHUD set GetHUD gives null, and
    // this test is passed over.
    if (hud && hud->GetHierarchyPtr() != m_pHierarchy)
        return;
    // The player's hands have to be free: a carried cursor image stops the skip here, and a
    // selected inventory item stops it just below.
    if (m_ControlsBlocked)
        return;
    std::shared_ptr<CInventory> inventory = GetInventory();
    if (inventory && inventory->GetSelectedItem())
        return;
    InvokeSkip();
}

void CBaseMinigame::InvokeSkip()
{
    // A skip already under way (content that skips again from "OnSkipped", a stage list that names the
    // minigame itself or leads back to it) is not started over.
    if (m_Skipping)
        return;
    // Set before the trigger and the actions, so a FinishGame reached from any of the steps below
    // counts as a skip.
    m_Skipping = true;
    TV_LOG_INFO(1, "Skipping MG %s", GetName().c_str());
    FireTrigger(MinigameNames::kSkippedTrigger);
    FireActions("OnSkipped");
    if (m_PlaysMechanicsSounds)
        PlayGameSound(MinigameNames::kSkippingSound);
    if (std::shared_ptr<CHUD> hud = GetHUD())
        hud->DisableSkipMinigameButton();
    // The open zoom scene is handed to CloseAll; with no zoom scene open nothing is closed here.
    if (m_HideZoomsOnSkip)
    {
        if (std::shared_ptr<CZoomScene> zoom = CZoomScene::GetOpenZoomScene())
            CPopUpContent::CloseAll(zoom, false);
    }
    SkipGame();
    // A skip that finished nothing (the minigame did not run, or waits for its location) must not make a
    // later solve count as skipped, unless the kind's skip is still on its way to the solution.
    if (!m_SkipKeptUntilFinish || !m_Active || m_Finished)
        m_Skipping = false;
    // The permission to keep the mark lasts for a single skip, so a later one has to set it again.
    m_SkipKeptUntilFinish = false;
}

void CBaseMinigame::ResetGame()
{
    TV_LOG_WARNING(1, "%s", kResetMissingText);
    CComment::InvokeMinorComment(kResetMissingText, kResetCommentSeconds, GetHierarchy(), true, true);
}

void CBaseMinigame::SimulateClick(const std::shared_ptr<CWidget>& /*item*/)
{
    // Takes the guarded way rather than InvokeSkip, so a simulated click is refused in the same
    // cases as any other skip. The clicked item plays no part.
    SkipMinigame();
}

// ---- Reports and clocks ----------------------------------------------------------------------------------

void CBaseMinigame::ReportStartEvents()
{
    // Enter and Start open a visit in this order; ReportStopEvents closes it in reverse with
    // Finish and Leave.
    ReportAchievementEvent(GetSelf(), EAchievementEvent::Enter, kAchievementCategory);
    ReportAchievementEvent(GetSelf(), EAchievementEvent::Start, kAchievementCategory);
}

void CBaseMinigame::ReportStopEvents(int32_t attribute)
{
    ReportAchievementEvent(GetSelf(), EAchievementEvent::Finish, attribute, kAchievementCategory, nullptr);
    ReportAchievementEvent(GetSelf(), EAchievementEvent::Leave, kAchievementCategory);
}

void CBaseMinigame::StartPlayTimeClock()
{
    // A mark of 0 or more is an open measurement and -1 means none. An open one is booked first,
    // so restarting the clock loses no time.
    if (m_PlayClockMark >= 0)
        StopPlayTimeClock();
    m_PlayClockMark = GameTimeOf(*this);
    m_PlayClockRunning = true;
}

void CBaseMinigame::StopPlayTimeClock()
{
    m_PlayClockRunning = false;
    if (m_PlayClockMark < 0)
        return;
    // With 60,000 ms stored, the mark at 5,000 and the counter at 8,000 the result is 63,000.
    // Adding in double keeps the sum from overflowing before SaturatedInt limits it.
    m_PlayTime = SaturatedInt(static_cast<double>(m_PlayTime) +
                              static_cast<double>(GameTimeOf(*this) - m_PlayClockMark));
    m_PlayClockMark = -1;
}

int32_t CBaseMinigame::GetPlayTime() const
{
    // An open stretch is added to the answer without closing it, so asking for the time does not
    // disturb the clock.
    if (m_PlayClockMark < 0)
        return m_PlayTime;
    return SaturatedInt(static_cast<double>(m_PlayTime) + static_cast<double>(GameTimeOf(*this) - m_PlayClockMark));
}

int32_t CBaseMinigame::UpdateReportedPlayTime()
{
    // While busy or suspended neither the total nor the mark moves, and the last total is
    // returned.
    if (!IsBusy() && !IsSuspended())
        CountReportedPlayTime();
    return SaturatedInt(static_cast<double>(m_ReportedPlayTime));
}

void CBaseMinigame::CountReportedPlayTime()
{
    const int64_t now = GameTimeOf(*this);
    m_ReportedPlayTime += now - m_ReportedPlayTimeMark;
    m_ReportedPlayTimeMark = now;
}

void CBaseMinigame::MarkReportedPlayTime()
{
    // Moves the mark without adding to the total, so the time up to now is left out of the
    // reported count.
    m_ReportedPlayTimeMark = GameTimeOf(*this);
}

float CBaseMinigame::GetMinigameTime() const
{
    std::shared_ptr<CProfileManager> profiles = SceneServices().m_ProfileManager;
    std::shared_ptr<IProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr;
    if (!profile)
        return m_MinigameTime;
    // Difficulty 1 takes the advanced time, and 2 and 3 share the expert time. Any other value
    // gives the same time as a missing profile.
    switch (profile->GetDifficulty())
    {
    case 1:
        return m_AdvancedTime;
    case 2:
    case 3:
        return m_ExpertTime;
    default:
        return m_MinigameTime;
    }
}

// ---- HUD, hints and guidelines ---------------------------------------------------------------------------

void CBaseMinigame::AttachToHUD()
{
    std::shared_ptr<CHUD> hud = GetHUD();
    if (!hud || hud->GetHierarchyPtr() != m_pHierarchy)
        return;
    // A minigame inside a zoom that is not visible must not switch the HUD to its minigame mode;
    // OnShownInScene makes another attempt.
    if (std::shared_ptr<CHierarchyObject> zoom = GetZoomContent())
    {
        CVisibleObject* visible = zoom->GetAsVisible();
        if (visible == nullptr || !visible->IsVisible())
            return;
    }
    hud->EnterMinigameMode(GetMinigameTime(), GetSelfAs<CBaseMinigame>(), m_SkipSavedTime);
    hud->SetHelpText(m_HelpText);
}

void CBaseMinigame::DetachFromHUD(bool flag)
{
    // Callers that end the run have to detach before they clear m_Active, or this test could turn
    // them away and leave the HUD in its minigame mode.
    if (!IsInteractive())
        return;
    std::shared_ptr<CHUD> hud = GetHUD();
    if (!hud || hud->GetHierarchyPtr() != m_pHierarchy)
        return;
    // The progress is stored here and handed back by AttachToHUD, so an interrupted minigame does
    // not start its skip button from nothing.
    m_SkipSavedTime = hud->GetSkipProgressTime();
    hud->LeaveMinigameMode(flag);
    ShowGuidelines(false, nullptr);
}

bool CBaseMinigame::IsMinigameHintAvailable() const
{
    // A launch that still waits for its location counts as well, so a hint can be offered before
    // the minigame runs.
    if ((!m_Active && !m_StartOnEnter) || m_Finished || m_DontTouchHUD)
        return false;
    std::shared_ptr<CZoomContent> zoom = DynamicCast<CZoomContent>(GetZoomContent());
    return !zoom || zoom->IsInteractive();
}

bool CBaseMinigame::ShowHint()
{
    FireActions("OnShowHint");
    return true;
}

void CBaseMinigame::ShowGuidelines(bool show, const std::shared_ptr<CHierarchyObject>& opener)
{
    std::shared_ptr<CPopUpContent> popup = m_GuidelinesPopup.lock();
    if (!popup)
        return;
    // Hiding goes through at any time, while showing is ignored during a skip, so the guidelines
    // do not open over a minigame that is being solved.
    if (!show)
        popup->Hide();
    else if (!m_Skipping)
        popup->ShowFrom(opener);
}

void CBaseMinigame::ToggleGuidelines(const std::shared_ptr<CHierarchyObject>& opener)
{
    std::shared_ptr<CPopUpContent> popup = m_GuidelinesPopup.lock();
    // Without a popup this asks for hiding, which ShowGuidelines turns away at its own null test.
    ShowGuidelines(popup && !popup->IsVisible(), opener);
}

void CBaseMinigame::SetZoomedIn(bool zoomedIn)
{
    // A minigame without a rectangle leaves the scene's zoom alone, both at launch and at finish.
    if (!m_ZoomingRectangle.lock())
        return;
    std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene());
    if (!scene)
        return;
    // The launch passes the rectangle, and the finish passes an empty reference in its place.
    scene->SetExternalZoomingRectangle(zoomedIn ? base_reference_ptr(m_ZoomingRectangle) : base_reference_ptr(),
                                       1.0f);
}

// ---- The held piece and the carried image ----------------------------------------------------------------

void CBaseMinigame::SetHeldPiece(const std::shared_ptr<CMinigameObject>& piece, bool followsPointer)
{
    // Records the piece and how it is shown. An earlier piece is not dropped, and the cursor image
    // and the input restriction are set separately.
    m_HeldPiece = piece;
    m_HeldPieceFollowsPointer = followsPointer;
}

void CBaseMinigame::DropHoldObject()
{
    if (!m_HeldPiece)
        return;
    // The two ways of holding are undone differently. A piece that follows the pointer needs just
    // its cursor level removed; one shown as the cursor needs the image taken away, which also
    // unblocks navigation, and its texture restored.
    if (m_HeldPieceFollowsPointer)
    {
        if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
            cursor->RemoveCursor(kCarriedCursorLevel);
    }
    else
    {
        SetCarriedCursorImage(std::string());
        m_HeldPiece->RestoreTexture();
    }
    // Kept until here because RestoreTexture is called through it. Afterwards a further drop
    // returns at the first test, so it may be called at any time.
    m_HeldPiece.reset();
    RestrictInputToPieces(false);
}

void CBaseMinigame::SetCarriedCursorImage(const std::string& name, const vec2& offset)
{
    // Navigation is switched when an image appears or goes, not when one replaces another: "" to
    // "gear" blocks, "gear" to "lever" does nothing more, "lever" to "" unblocks. The flag also
    // makes SkipMinigame refuse.
    const bool wasBlocked = m_ControlsBlocked;
    m_ControlsBlocked = !name.empty();
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kCarriedCursorLevel, name, vec2{1.0f, 1.0f}, offset, 0.0f);
    if (m_ControlsBlocked != wasBlocked)
        BlockNavigationWidgets(m_ControlsBlocked);
}

void CBaseMinigame::RestrictInputToPieces(bool restrict)
{
    MinigameInput::RestrictToPieces(restrict, "CBaseMinigame");
}

void CBaseMinigame::BlockNavigationWidgets(bool block)
{
    MinigameInput::BlockNavigation(block);
}

void CBaseMinigame::OnOpenDialog()
{
    TV_LOG_INFO(4, "%s", MinigameNames::kOpenDialogEvent);
    DropHoldObject();
}

// ---- Animators -------------------------------------------------------------------------------------------

std::shared_ptr<CRotator> CBaseMinigame::AddRotator(const std::shared_ptr<CHierarchyObject2D>& target, float angle,
                                                    float duration, float delay)
{
    return m_Forwarders.AddRotator(target, angle, duration, delay);
}

void CBaseMinigame::RotateObjectBy(const std::shared_ptr<CHierarchyObject2D>& object, float angle, float duration)
{
    if (!object)
        return;
    // A duration of zero or less turns the object at once, without an animator.
    if (duration > 0.0f)
        AddRotator(object, angle, duration);
    else
        object->Rotate(angle);
}

std::shared_ptr<CSimpleFader> CBaseMinigame::AddFader(const std::shared_ptr<CHierarchyObject2D>& target,
                                                      bool fadeIn, float duration, float delay)
{
    return m_Forwarders.AddFader(target, fadeIn, duration, delay);
}

std::shared_ptr<CPathWalker> CBaseMinigame::AddPathWalker(const std::shared_ptr<CHierarchyObject2D>& target,
                                                          const CLinePath& path, float delay)
{
    return m_Forwarders.AddPathWalker(target, path, delay);
}

std::shared_ptr<CPathWalker> CBaseMinigame::MoveWidgetTo(const std::shared_ptr<CHierarchyObject2D>& widget,
                                                         const vec2& point, float duration)
{
    if (!widget)
        return nullptr;
    // Written as a negation so that NaN, too, takes the immediate way. Null tells the caller that
    // there is no walk to wait for.
    if (!(duration > 0.0f))
    {
        widget->SetPositionAbsolute(point);
        return nullptr;
    }
    // The walker moves the widget in its parent's frame, so the way there is measured in that frame.
    const vec2 offset = widget->WorldVectorToParent(point - widget->GetPositionAbsolute());
    return AddPathWalker(widget, CLinePath(duration, offset));
}

std::shared_ptr<CPathWalker> CBaseMinigame::MoveObjectTo(const std::shared_ptr<CHierarchyObject2D>& object,
                                                         const vec2& point, float duration)
{
    if (!object)
        return nullptr;
    if (!(duration > 0.0f))
    {
        object->SetPosition(point);
        return nullptr;
    }
    // The path is an offset in the object's own position frame, not the absolute one that
    // MoveWidgetTo takes: from (10, 20) to (40, 60) it is (30, 40).
    return AddPathWalker(object, CLinePath(duration, point - object->GetPosition()));
}

// ---- Pieces ----------------------------------------------------------------------------------------------

void CBaseMinigame::CollectMinigameObjects(std::vector<std::shared_ptr<CMinigameObject>>& pieces,
                                           const std::shared_ptr<CHierarchyObject>& root,
                                           const std::shared_ptr<CRttiClass>& target, const std::string& functionName)
{
    if (!root)
        return;
    std::shared_ptr<CHierarchyObjectCollection> found =
        root->CollectDescendantsOfType(CMinigameObject::GetStaticTypeInfoPtr());
    if (!found)
        return;
    for (const std::shared_ptr<CHierarchyObject>& object : found->GetObjects())
    {
        // The static cast relies on the collection having been gathered by the CMinigameObject
        // type.
        auto piece = std::static_pointer_cast<CMinigameObject>(object);
        // Pieces are appended and the vector is not cleared, so several roots can be collected
        // into one list, and collecting a root twice lists its pieces twice.
        pieces.push_back(piece);
        // The connection is optional: without a target or a function name the pieces are just
        // gathered.
        if (target && !functionName.empty())
            piece->ConnectUniqueTriggerTo("OnMouseLeftButtonDown", target.get(), functionName);
    }
}

void CBaseMinigame::SetObjectsState(const std::vector<std::shared_ptr<CMinigameObject>>& pieces, bool on)
{
    for (const std::shared_ptr<CMinigameObject>& piece : pieces)
    {
        // Null entries are skipped, so a list with gaps may be passed. Switching off sets the
        // no-cursor value and does not bring back an earlier cursor.
        if (piece)
            piece->SetOverCursor(on ? CMinigameObject::kHandCursor : CMinigameObject::kNoCursor);
    }
}

void CBaseMinigame::SetObjectsUseCursor(const std::vector<std::shared_ptr<CMinigameObject>>& pieces, bool on)
{
    for (const std::shared_ptr<CMinigameObject>& piece : pieces)
    {
        if (piece)
            piece->SetOverCursor(on ? CMinigameObject::kUseCursor : CMinigameObject::kNoCursor);
    }
}

void CBaseMinigame::SetObjectsInputEnabled(const std::vector<std::shared_ptr<CMinigameObject>>& pieces, bool on)
{
    for (const std::shared_ptr<CMinigameObject>& piece : pieces)
    {
        if (!piece)
            continue;
        if (on)
            piece->EnableInput();
        else
            piece->DisableInput();
    }
}

// ---- Frame -----------------------------------------------------------------------------------------------

void CBaseMinigame::Update(float frameTime)
{
    CGameObject::Update(frameTime);
    // Advanced ahead of every test below, so animations go on while the minigame is paused,
    // finished or not the HUD's current one.
    m_Forwarders.Update(frameTime);
    // Looked at in place: most frames of most minigames end at the test below, and a held copy was a count
    // taken and given back every frame.
    const std::shared_ptr<IInput>& service = SceneServices().m_Input;
    // Done before the early return, so a held piece keeps following the pointer even when another
    // minigame owns the HUD.
    if (m_HeldPiece && m_HeldPieceFollowsPointer && service)
        m_HeldPiece->SetPosition(service->GetPointerPosition());
    if ((m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly()) || !m_Active || m_Finished || !IsHUDOwner() ||
        !service)
        return;
    // Held from here: the drop and the skip below may change the services.
    const std::shared_ptr<IInput> input = service;
    // Dropping comes before the skip key: it clears a carried image and with it m_ControlsBlocked,
    // which would otherwise make SkipMinigame refuse in the same frame.
    if (input->IsKeyDown(kDropButton))
        DropHoldObject();
    std::shared_ptr<CHUD> hud = GetHUD();
    IInGameConsole* console = IInGameConsole::GetInstance();
    // The keys below work in cheat mode alone, and an active console keeps them from acting while
    // text is typed into it.
    if (!hud || !IsCheatModeEnabled() || (console != nullptr && console->IsActive()))
        return;
    if (input->IsKeyDown(kSkipKey))
    {
        if (IsCheatModeEnabled() && !m_DontTouchHUD)
            SkipMinigame();
    }
    else if (input->IsKeyDown(kFillSkipKeyH) || input->IsKeyDown(kFillSkipKeyS))
    {
        hud->FillSkipProgress();
    }
}

bool CBaseMinigame::IsAnimating(float& remaining)
{
    if (!m_Forwarders.IsEmpty())
    {
        // The remaining time is given as 0 whenever an animator is in the list; it is no estimate
        // of how long the animation still runs.
        remaining = 0.0f;
        return true;
    }
    return CGameObject::IsAnimating(remaining);
}

void CBaseMinigame::FastForward()
{
    CGameObject::FastForward();
    // Completed after the base class has been fast-forwarded, so IsAnimating does not go on
    // answering true for animators left in the middle of their run.
    m_Forwarders.CompleteAll();
}

// ---- Fonts -----------------------------------------------------------------------------------------------

void CBaseMinigame::GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                                    const std::string& extra)
{
    // The base class answers for every text but the help text, whose font name is built here from
    // a fixed stem and the suffix of the content kind.
    if (textName != kHelpTextField)
    {
        CGameObject::GetTextFontName(textName, contentKind, fonts, extra);
        return;
    }
    fonts.push_back("HelpText_MG" + GetContentTypeSuffix(contentKind));
}

void CBaseMinigame::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CGameObject::GatherFontTexts(collector);
    // Taken from CHUD directly, so the help text is gathered even for a minigame that does not
    // touch the HUD.
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    if (!hud)
        return;
    std::string font;
    // The help text is listed once for each of two HUD fonts. A missing first font is logged as an
    // error, while a missing dialog font below just leaves its entry out.
    if (hud->GetMgHelpFont(font))
        collector.emplace_back(font, m_HelpText);
    else
        TV_LOG_ERROR(1, "[GatherFontTexts] Unable to get font name for MiniGameHelp from HUD in %s!",
                     GetPath().c_str());
    std::string dialogFont;
    if (hud->GetMGHelpDialogFontName(dialogFont))
        collector.emplace_back(dialogFont, m_HelpText);
}

// ---- Life cycle ------------------------------------------------------------------------------------------

void CBaseMinigame::OnCreate(bool loading)
{
    CGameObject::OnCreate(loading);
    // Resource reports read data-only hierarchies: they learn of the sounds a minigame plays this way.
    if (m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly())
    {
        RegisterMechanicsSound(MinigameNames::kFinishingSound);
        RegisterMechanicsSound(MinigameNames::kSkippingSound);
    }
}

void CBaseMinigame::OnLoad()
{
    CGameObject::OnLoad();
}

void CBaseMinigame::SetDefaultNoInput()
{
    SetNoInput(true);
}

void CBaseMinigame::Destroy()
{
    // The cursor and the input filters outlive this object, so what it has set is taken back here.
    // This is done directly rather than through DropHoldObject, which would touch the piece's
    // texture.
    if (m_ControlsBlocked || m_HeldPiece)
    {
        if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
            cursor->RemoveCursor(kCarriedCursorLevel);
        MinigameInput::Clear();
    }
    m_ControlsBlocked = false;
    m_HeldPiece.reset();
    // Animators refer to scene objects, so they are let go before the base class destroys this
    // one.
    m_Forwarders.Clear();
    CGameObject::Destroy();
}
} // namespace Tovra
