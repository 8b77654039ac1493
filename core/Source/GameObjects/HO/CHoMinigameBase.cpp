/*
 * Runs a minigame laid over a hidden-object scene, from setting it up to cancelling it.
 * PrepareHoMinigame clones a template background, redirects references to the copies and attaches
 * the minigame, which starts out hidden. After that the two classes drive each other: the
 * background pauses the minigame when a hide begins and resumes it when a show ends, while the
 * minigame asks its background to show or hide. Transitions play a scenario and finish through its
 * end trigger, or finish at once when there is none. Play time and active time are kept by
 * separate clocks, which pausing and leaving the scene have to close.
 */
#include "core/Source/GameObjects/HO/CHoMinigameBase.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/HierarchyFiles.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CGuidReplacer.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// Points the object's reference fields through the table; how many changed.
int32_t RemapReferenceFields(CRttiClass& object, const CGuidReplacer& replacer)
{
    int32_t changed = 0;
    const std::shared_ptr<CClassTypeInfo>& type = object.GetTypeInfo();
    // An empty table cannot change a field, so the comparison of texts below is skipped
    // altogether.
    if (!type || replacer.IsEmpty())
        return 0;
    // Lists of references count too: actions name their targets in lists.
    for (CClassField* field : type->GetSerializedFields())
    {
        // Masking out the list bit lets a single object reference and a list of them pass the same
        // test.
        if ((field->GetEditorKind() & ~kEditorKindList) != kEditorKindObject)
            continue;
        std::string before;
        std::string after;
        // The field's text before and after the remapping shows whether it changed. A list counts
        // once, however many of its entries were replaced.
        field->ToString(&object, before);
        field->RemapReferences(&object, replacer);
        field->ToString(&object, after);
        if (before != after)
            ++changed;
    }
    return changed;
}

// Walks the tree depth first and goes on below actions as well. The root itself is not tested, so
// a caller that wants it has to add it.
void CollectActions(const CHierarchyObject& root, std::vector<std::shared_ptr<CActionLogic>>& actions)
{
    for (uint32_t i = 0; i < root.GetChildCount(); ++i)
    {
        std::shared_ptr<CHierarchyObject> child = root.GetChild(i);
        if (!child)
            continue;
        if (std::shared_ptr<CActionLogic> action = DynamicCast<CActionLogic>(child))
            actions.push_back(action);
        CollectActions(*child, actions);
    }
}

// The scenario stands at its end at once, as if it had played.
void JumpToEnd(CScenario& scenario)
{
    // The duration is brought up to date before it is read, since the jump goes to exactly that
    // time.
    scenario.UpdateDuration();
    const float duration = scenario.GetDuration();
    // Setting the time is followed by applying it to the tracks, so the animated objects take
    // their final state without the scenario being played.
    scenario.SetTime(duration);
    scenario.ApplyTimeToTracks(duration);
}
} // namespace

TV_RTTI_IMPLEMENT(CHoMinigameConfig, kClassHiddenInList)
TV_RTTI_IMPLEMENT(CHoMinigameBase, kClassHiddenInList)
TV_RTTI_IMPLEMENT(CHoMinigameBackground, 0)

bool CHoMinigameConfig::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

// ---- CHoMinigameBase -----------------------------------------------------------------------------------

bool CHoMinigameBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The read-only fields hold the minigame's progress, the others are its set-up. The clock's
    // start, the active stamp and the flag for a running clock are not registered here.
    type->AddField(SetFieldFlags(CreateField("", "Minigame Active", &CHoMinigameBase::m_MinigameActive), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Minigame Paused", &CHoMinigameBase::m_MinigamePaused), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "First Enter", &CHoMinigameBase::m_FirstEnter), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "Was Paused On Leave", &CHoMinigameBase::m_WasPausedOnLeave), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Finished", &CHoMinigameBase::m_Finished), kFieldReadOnly));
    type->AddField(CreateField("", "Background Object", &CHoMinigameBase::m_BackgroundObject));
    type->AddField(CreateField("", "Config Object", &CHoMinigameBase::m_ConfigObject));
    type->AddField(SetFieldFlags(CreateField("", "HO Instance", &CHoMinigameBase::m_HoInstance), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "PlayTime", &CHoMinigameBase::m_PlayTime), kFieldReadOnly));
    type->AddTrigger(CreateTrigger<>("OnWin"));
    type->AddTrigger(CreateTrigger<>("OnCancel"));
    return true;
}

int32_t CHoMinigameBase::GetGameTime() const
{
    // The cast drops fractions, so the clocks below count in whole units of the content's play
    // time. Without a project the time stands at 0 and the periods measured are empty.
    std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject());
    return project ? static_cast<int32_t>(project->GetContentPlayTime()) : 0;
}

std::shared_ptr<CHoMinigameBackground> CHoMinigameBase::GetBackground() const
{
    return m_BackgroundObject.lock();
}

std::shared_ptr<CHoMinigameConfig> CHoMinigameBase::GetConfig() const
{
    return m_ConfigObject.lock();
}

std::shared_ptr<CHOInstance> CHoMinigameBase::GetHoInstance() const
{
    return m_HoInstance.lock();
}

void CHoMinigameBase::SetHoInstance(const std::shared_ptr<CHOInstance>& instance)
{
    m_HoInstance = reference_ptr<CHOInstance>(instance);
}

// Fails without having changed this object's references when the parent, the background or its
// clone is missing. A config that cannot be cloned is just logged, and the set-up goes on with the
// reference as it stands.
bool CHoMinigameBase::PrepareHoMinigame(const std::shared_ptr<CHOInstance>& instance)
{
    std::shared_ptr<CHierarchyObject> parent = GetParent();
    if (!parent)
        return false;
    std::shared_ptr<CHoMinigameBackground> source = m_BackgroundObject.lock();
    // Taken before the references are remapped below, so this is still the template's config and
    // can be compared with the template's background.
    std::shared_ptr<CHoMinigameConfig> config = m_ConfigObject.lock();
    if (!source)
    {
        TV_LOG_ERROR(0, "%s", "Minigame background is not specified !");
        return false;
    }
    TV_LOG_INFO(0, "%s", "HO MG BKG Colning ...");
    SHierarchyLoadParams params;
    // Asks the cloning to keep its table of old and new identifiers, which is needed after the
    // call to redirect references.
    params.m_KeepReplacer = true;
    std::shared_ptr<CHierarchy> sourceHierarchy = source->GetHierarchy();
    std::shared_ptr<CHoMinigameBackground> background =
        sourceHierarchy ? DynamicCast<CHoMinigameBackground>(sourceHierarchy->CloneObject(source, parent, &params))
                        : nullptr;
    if (!background)
    {
        TV_LOG_ERROR(0, "%s", "Can't clone HoMinigame background object !");
        return false;
    }
    TV_LOG_INFO(0, "%s", "HO MG BKG Cloned");
    // Identifiers of the template's objects to those of their copies.
    static const CGuidReplacer kNoCopies;
    // If no table came back, the empty one stands in and the remappings below change nothing.
    const CGuidReplacer& copies = params.m_Replacer ? *params.m_Replacer : kNoCopies;
    TV_LOG_INFO(0, "HO MG %d References updated", RemapReferenceFields(*this, copies));

    // A config below the background was cloned along with it, and the remapping above deals with
    // the reference to it. One that lives elsewhere needs a clone of its own, placed under the new
    // background.
    if (config && !config->IsDescendantOf(source.get()))
    {
        SHierarchyLoadParams configParams;
        std::shared_ptr<CHierarchy> configHierarchy = config->GetHierarchy();
        std::shared_ptr<CHoMinigameConfig> copy =
            configHierarchy ? DynamicCast<CHoMinigameConfig>(configHierarchy->CloneObject(config, background, &configParams))
                            : nullptr;
        if (copy)
        {
            m_ConfigObject = reference_ptr<CHoMinigameConfig>(copy);
            // The copied config may still point at objects of the template background; this turns
            // those references to their copies.
            TV_LOG_INFO(0, "HO MG %d Config references updated", RemapReferenceFields(*copy, copies));
        }
        else
        {
            TV_LOG_ERROR(0, "Couldn't clone config for '%s' minigame class", std::string(GetClassName()).c_str());
        }
    }

    // Content writes the background's actions against the attach node (or the background itself), which
    // stands for the minigame not yet placed there.
    std::shared_ptr<CHierarchyObject> placeholder = background->GetAttachNode();
    if (!placeholder)
        placeholder = background;
    // A table with a single entry: whatever an action aimed at the placeholder is aimed at this
    // minigame instead.
    CGuidReplacer toMinigame;
    toMinigame.Add(placeholder->GetGuid(), GetGuid());
    int32_t actionReferences = 0;
    std::vector<std::shared_ptr<CActionLogic>> actions;
    // The background can be an action itself, and CollectActions leaves out the root it is given.
    if (std::shared_ptr<CActionLogic> own = DynamicCast<CActionLogic>(background))
        actions.push_back(own);
    CollectActions(*background, actions);
    for (const std::shared_ptr<CActionLogic>& action : actions)
        actionReferences += RemapReferenceFields(*action, toMinigame);
    TV_LOG_INFO(0, "HO MG %d Action references updated", actionReferences);

    // From here the member names the copy and no longer the template, so showing and hiding act on
    // this minigame's own background.
    m_BackgroundObject = reference_ptr<CHoMinigameBackground>(background);
    // The scene has to be set before attaching, because attaching hides the minigame and that
    // transition asks it for its HO scene to block and release.
    SetHoInstance(instance);
    background->AttachMinigame(GetSelfAs<CHoMinigameBase>());
    if (instance && background->BlocksHoZooming())
    {
        if (std::shared_ptr<CBaseScene2D> view = DynamicCast<CBaseScene2D>(instance->GetScene()))
            view->SetZoomingBlocked(true);
    }
    return true;
}

void CHoMinigameBase::ShowMinigame()
{
    if (std::shared_ptr<CHoMinigameBackground> background = m_BackgroundObject.lock())
        background->ShowMinigame();
    // Cleared even when there is no background to show.
    m_WasPausedOnLeave = false;
}

void CHoMinigameBase::HideMinigame()
{
    if (std::shared_ptr<CHoMinigameBackground> background = m_BackgroundObject.lock())
        background->HideMinigameAnimated();
}

bool CHoMinigameBase::IsMinigameShown() const
{
    if (std::shared_ptr<CHoMinigameBackground> background = m_BackgroundObject.lock())
        return background->IsMinigameShown();
    // Without a background there is no transition state to ask, so the widget's own visibility
    // answers.
    return IsVisible();
}

void CHoMinigameBase::ShowHintEffect()
{
    TV_LOG_ERROR(1, "%s", "ShowHintEffect not implemented in CHoMinigameBase");
}

bool CHoMinigameBase::DoStartMinigame()
{
    TV_LOG_WARNING(0, "DoStartMinigame not implemented in '%s' minigame class !", std::string(GetClassName()).c_str());
    // StartMinigame takes false as a refusal and stays inactive, so a derived class has to
    // override this and return true to be startable.
    return false;
}

bool CHoMinigameBase::DoSkipMinigame()
{
    TV_LOG_WARNING(0, "DoSkipMinigame not implemented in '%s' minigame class !", std::string(GetClassName()).c_str());
    return false;
}

void CHoMinigameBase::StartPlayClock()
{
    // A negative start marks a stopped clock. One that is still running is closed first, so its
    // time is added and not lost.
    if (m_PlayClockStart >= 0)
        StopPlayClock();
    m_PlayClockStart = GetGameTime();
}

void CHoMinigameBase::StopPlayClock()
{
    if (m_PlayClockStart < 0)
        return;
    // Started at 100 and stopped at 130, the clock adds 30. Resetting the start to -1 makes a
    // second stop harmless.
    m_PlayTime += GetGameTime() - m_PlayClockStart;
    m_PlayClockStart = -1;
}

int32_t CHoMinigameBase::GetPlayTime() const
{
    // Adds the running stretch without closing it: with 30 stored, a start at 140 and a time of
    // 145 the result is 35.
    return m_PlayClockStart < 0 ? m_PlayTime : m_PlayTime + GetGameTime() - m_PlayClockStart;
}

void CHoMinigameBase::TakeActiveStamp()
{
    m_ActiveStamp = GetGameTime();
}

void CHoMinigameBase::AddActivePeriod()
{
    // A stamp of 0 stands for none taken; stamping now makes the period below empty instead of
    // counting from time 0.
    if (m_ActiveStamp == 0)
        TakeActiveStamp();
    m_ActiveTime += GetGameTime() - m_ActiveStamp;
    // Stamping again makes the periods join without overlap: a stamp at 50 with calls at 80 and 95
    // adds 30 and then 15.
    TakeActiveStamp();
}

int32_t CHoMinigameBase::GetActiveTime()
{
    // Asking also stores the running period, which is why this method is not const. While paused
    // or inactive, the stored sum is returned as it is.
    if (m_MinigameActive && !m_MinigamePaused)
        AddActivePeriod();
    return m_ActiveTime;
}

void CHoMinigameBase::ReportStart()
{
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    // The scene reported is that of the active inventory, not m_HoInstance, and it is null when no
    // inventory is active.
    std::shared_ptr<CHOInstance> scene = inventory ? inventory->GetHoInstance() : nullptr;
    ReportAchievementEvent(GetSelf(), 1, kAchievementKind, scene, -1.0f);
    ReportAchievementEvent(GetSelf(), 3, kAchievementKind, scene, -1.0f);
}

void CHoMinigameBase::ReportStop()
{
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    std::shared_ptr<CHOInstance> scene = inventory ? inventory->GetHoInstance() : nullptr;
    ReportAchievementEvent(GetSelf(), 4, 768, kAchievementKind, scene, -1.0f);
    ReportAchievementEvent(GetSelf(), 2, kAchievementKind, scene, -1.0f);
}

void CHoMinigameBase::ShowHoScene()
{
    std::shared_ptr<CHoMinigameBackground> background = m_BackgroundObject.lock();
    std::shared_ptr<CHOInstance> scene = m_HoInstance.lock();
    // Does something only for a background that hides the HO scene during play. HideHoScene tests
    // the same conditions, so the two undo each other.
    if (!background || !background->HidesHoWhenGameShown() || !scene)
        return;
    scene->SetVisible(true);
    // The scene's root is a separate object and is switched together with the instance.
    if (std::shared_ptr<CWidget> root = DynamicCast<CWidget>(scene->GetHoSceneRoot()))
        root->SetVisible(true);
}

void CHoMinigameBase::HideHoScene()
{
    std::shared_ptr<CHoMinigameBackground> background = m_BackgroundObject.lock();
    std::shared_ptr<CHOInstance> scene = m_HoInstance.lock();
    if (!background || !background->HidesHoWhenGameShown() || !scene)
        return;
    scene->SetVisible(false);
    if (std::shared_ptr<CWidget> root = DynamicCast<CWidget>(scene->GetHoSceneRoot()))
        root->SetVisible(false);
}

void CHoMinigameBase::StartMinigame()
{
    // A finished minigame cannot be started again.
    if (IsMinigameActive() || IsMinigameFinished())
        return;
    // Asked before any state changes, so a refusal leaves the scene, the clocks and the reports
    // untouched.
    if (!DoStartMinigame())
        return;
    HideHoScene();
    StartPlayClock();
    ReportStart();
    // Marks that a start was reported and not yet a stop. Pausing, leaving and entering test it to
    // keep the two in pairs.
    m_ClockRunning = true;
    TakeActiveStamp();
    m_MinigameActive = true;
    TV_LOG_WARNING(0, "HO Minigame '%s' activated !", std::string(GetClassName()).c_str());
}

void CHoMinigameBase::PauseMinigame()
{
    if (m_MinigamePaused || !m_MinigameActive)
        return;
    // A derived class can refuse the pause, and the minigame then counts on as before.
    if (!DoPauseMinigame())
        return;
    AddActivePeriod();
    // Leaving the scene may have stopped the clock already; the test keeps the stop from being
    // reported twice.
    if (m_ClockRunning)
    {
        StopPlayClock();
        ReportStop();
        m_ClockRunning = false;
    }
    ShowHoScene();
    m_MinigamePaused = true;
}

void CHoMinigameBase::ResumeMinigame()
{
    if (!m_MinigamePaused || !m_MinigameActive)
        return;
    if (!DoResumeMinigame())
        return;
    // A fresh stamp leaves the pause out of the active time: paused at 80 and resumed at 200, the
    // 120 in between are not added.
    TakeActiveStamp();
    if (!m_ClockRunning)
    {
        StartPlayClock();
        ReportStart();
        m_ClockRunning = true;
    }
    HideHoScene();
    m_MinigamePaused = false;
}

void CHoMinigameBase::CancelMinigame()
{
    if (!IsMinigameActive() || IsMinigameFinished())
        return;
    // Resuming first starts a paused minigame's clock and reports again, so the stop below has a
    // start to match.
    if (m_MinigamePaused)
        ResumeMinigame();
    DoCancelMinigame();
    // DoCancelMinigame must leave the finishing to this method. If it ended the minigame itself,
    // the steps below would stop the clock and report a second time.
    if (m_Finished || !m_MinigameActive)
    {
        TV_LOG_ERROR(0, "%s", "Ho Minigame finished during cancel !!");
        return;
    }
    StopPlayClock();
    ReportStop();
    m_ClockRunning = false;
    m_MinigameActive = false;
    m_Finished = true;
    // The state is final before the trigger fires, so whoever handles it already finds the
    // minigame finished.
    FireTrigger("OnCancel");
    ShowHoScene();
    // Hiding comes after m_Finished is set, because HideMinigameEnd reads that state to decide
    // whether the background is destroyed. The pause within the hide does nothing by now, as the
    // minigame is inactive.
    HideMinigame();
}

void CHoMinigameBase::OnHoSceneLeave()
{
    if (IsMinigameActive() && m_ClockRunning)
    {
        StopPlayClock();
        ReportStop();
        m_ClockRunning = false;
    }
    // A minigame paused beforehand is left as it is. Otherwise it is hidden, and the flag records
    // that leaving did it until ShowMinigame clears it.
    if (!m_MinigamePaused)
    {
        HideMinigame();
        m_WasPausedOnLeave = true;
    }
    // Hiding normally pauses the minigame, which stores the active period. This covers the case
    // where it is still unpaused, for example without a background or after a refused pause.
    if (IsMinigameActive() && !m_MinigamePaused)
        AddActivePeriod();
}

void CHoMinigameBase::EnterLocation()
{
    CWidget::EnterLocation();
    std::shared_ptr<CHOInstance> scene = m_HoInstance.lock();
    std::shared_ptr<CHoMinigameBackground> background = m_BackgroundObject.lock();
    if (scene && background && background->BlocksHoZooming())
    {
        if (std::shared_ptr<CBaseScene2D> view = DynamicCast<CBaseScene2D>(scene->GetScene()))
            view->SetZoomingBlocked(true);
    }
    // Restamped so that the time spent away does not count as active.
    TakeActiveStamp();
    // Takes up the clock that OnHoSceneLeave stopped. A paused minigame waits for ResumeMinigame
    // to do so.
    if (IsMinigameActive() && !m_MinigamePaused && !m_ClockRunning)
    {
        StartPlayClock();
        ReportStart();
        m_ClockRunning = true;
    }
}

// ---- CHoMinigameBackground -----------------------------------------------------------------------------

bool CHoMinigameBackground::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Minigame Attach Node", &CHoMinigameBackground::m_MinigameAttachNode));
    type->AddField(CreateField("", "Show Scenario", &CHoMinigameBackground::m_ShowScenario));
    type->AddField(CreateField("", "Hide Scenario", &CHoMinigameBackground::m_HideScenario));
    // The blank at the end is part of the field's registered name.
    type->AddField(CreateField("", "Hide HO When Game Shown ", &CHoMinigameBackground::m_HideHOWhenGameShown));
    type->AddField(CreateField("", "Block HO Zooming", &CHoMinigameBackground::m_BlockHOZooming)) |
        FieldDescription("Zooming will be blocked in all HO scenes connected with this mingame.");
    type->AddField(SetFieldFlags(CreateField("", "Minigame", &CHoMinigameBackground::m_Minigame), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "Minigame Hidden", &CHoMinigameBackground::m_MinigameHidden), kFieldReadOnly));
    // The two end functions are registered because PlayTransition connects a scenario's end to
    // them by name.
    type->AddFunction(CreateFunction("ShowMinigameEnd", &CHoMinigameBackground::ShowMinigameEnd));
    type->AddFunction(CreateFunction("HideMinigameEnd", &CHoMinigameBackground::HideMinigameEnd));
    return true;
}

std::shared_ptr<CHoMinigameBase> CHoMinigameBackground::GetMinigame() const
{
    return m_Minigame.lock();
}

std::shared_ptr<CWidget> CHoMinigameBackground::GetAttachNode() const
{
    return m_MinigameAttachNode.lock();
}

bool CHoMinigameBackground::AttachMinigame(const std::shared_ptr<CHoMinigameBase>& minigame)
{
    // One background serves one minigame: while the first is alive, a second is refused.
    if (!minigame || m_Minigame.lock())
        return false;
    m_Minigame = reference_ptr<CHoMinigameBase>(minigame);
    std::shared_ptr<CHierarchyObject> node = m_MinigameAttachNode.lock();
    // Without an attach node the minigame is placed directly under the background.
    if (!node)
        node = GetSelfAs<CHierarchyObject>();
    if (std::shared_ptr<CHierarchy> hierarchy = GetHierarchy())
        hierarchy->MoveObject(minigame, node, false);
    // Set after the move, so that the position belongs to the new parent.
    minigame->SetPosition(vec2{0.0f, 0.0f});
    // Hidden without animation, so the minigame is not seen before it is first shown. If the
    // background already counts as hidden, this call does nothing.
    HideMinigame(true);
    return true;
}

void CHoMinigameBackground::ShowMinigame()
{
    if (!m_MinigameHidden)
        return;
    // A hide still under way is brought to its end first, so that the two scenarios do not play
    // against each other.
    FinishPlaying(m_HideScenario.lock());
    StartTransition(m_Minigame.lock(), false);
    PlayTransition(m_ShowScenario.lock(), "ShowMinigameEnd", &CHoMinigameBackground::ShowMinigameEnd);
}

void CHoMinigameBackground::ShowMinigameEnd()
{
    // Resumed at the end and not at the start, so the minigame does not run while it is still
    // appearing.
    if (std::shared_ptr<CHoMinigameBase> minigame = EndTransition())
        minigame->ResumeMinigame();
}

void CHoMinigameBackground::HideMinigame(bool immediately)
{
    if (m_MinigameHidden)
        return;
    FinishPlaying(m_ShowScenario.lock());
    std::shared_ptr<CHoMinigameBase> minigame = m_Minigame.lock();
    // Paused before the transition begins, so the clocks do not count the time of disappearing.
    if (minigame)
        minigame->PauseMinigame();
    StartTransition(minigame, true);
    std::shared_ptr<CScenario> hide = m_HideScenario.lock();
    if (immediately)
    {
        if (hide)
            JumpToEnd(*hide);
        // The scenario was moved to its end and not played, so the end step is called directly.
        HideMinigameEnd();
        return;
    }
    PlayTransition(hide, "HideMinigameEnd", &CHoMinigameBackground::HideMinigameEnd);
}

void CHoMinigameBackground::HideMinigameEnd()
{
    // The transition is closed first, so the HO scene is released even when the background is
    // destroyed next.
    std::shared_ptr<CHoMinigameBase> minigame = EndTransition();
    if (minigame && minigame->IsMinigameFinished())
    {
        if (std::shared_ptr<CHierarchy> hierarchy = GetHierarchy())
            hierarchy->DestroyObject(GetSelfAs<CHierarchyObject>());
    }
}

void CHoMinigameBackground::FinishPlaying(const std::shared_ptr<CScenario>& other)
{
    if (other && other->IsPlaying())
        other->FastForward();
}

void CHoMinigameBackground::StartTransition(const std::shared_ptr<CHoMinigameBase>& minigame, bool hidden)
{
    // Each transition blocks the HO scene here and releases it in EndTransition; a path that
    // skipped the end would leave the scene blocked.
    if (std::shared_ptr<CHOInstance> scene = minigame ? minigame->GetHoInstance() : nullptr)
        scene->SetBlockedByMinigame();
    // Changes at the start of the transition, not at its end: a second call in the same direction
    // is then ignored, while the opposite one can cut in.
    m_MinigameHidden = hidden;
    // The background stays disabled until EndTransition enables it again.
    SetEnabled(false);
}

// The name and the member pointer have to mean the same function: the name serves the scenario's
// trigger, the pointer the direct call.
void CHoMinigameBackground::PlayTransition(const std::shared_ptr<CScenario>& scenario, const char* endFunction,
                                           void (CHoMinigameBackground::*end)())
{
    // With no scenario the transition ends within this call, so the caller returns with the end
    // step already done.
    if (!scenario)
    {
        (this->*end)();
        return;
    }
    // Connected before playing, so that even an end reached at once is not missed.
    scenario->ConnectUniqueTriggerTo("OnEnd", this, endFunction);
    scenario->Play();
}

std::shared_ptr<CHoMinigameBase> CHoMinigameBackground::EndTransition()
{
    SetEnabled(true);
    // The minigame may be gone by the end of the scenario; both callers test the result for null.
    std::shared_ptr<CHoMinigameBase> minigame = m_Minigame.lock();
    if (std::shared_ptr<CHOInstance> scene = minigame ? minigame->GetHoInstance() : nullptr)
        scene->ClearBlockedByMinigame();
    return minigame;
}
} // namespace Tovra
