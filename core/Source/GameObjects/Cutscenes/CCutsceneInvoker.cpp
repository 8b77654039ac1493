#include "core/Source/GameObjects/Cutscenes/CCutsceneInvoker.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/FeaturePack/Analytics.h"
#include "core/Source/GameObjects/Actions/CInvokeCutsceneAction.h"
#include "core/Source/GameObjects/HUD/CComment.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/HUD/CHintSystem.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CZoomingRectangle.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CPanel.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Threads/Clock.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCutsceneInvoker, 0)
TV_RTTI_IMPLEMENT(CCutsceneInvokerLooped, 0)

namespace
{
constexpr const char* kScenariosField = "Scenarios";
constexpr const char* kScenarioFinished = "ScenarioFinished";
constexpr const char* kSkipFunction = "SkipCutscene";
constexpr const char* kEventLists[] = {"OnStepForward", "OnSkip",        "OnFinished",
                                       "OnScenarioPlay", "OnScenarioEnd", "OnCutscenePlay"};

IActiveWidgetsFilter* InputFilter()
{
    std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr;
    return manager ? manager->GetActiveWidgetsFilter() : nullptr;
}

bool IsStepClick(int32_t kind)
{
    return kind == CLICK_LEFT || kind == CLICK_TOUCH;
}
} // namespace

// ---- CCutsceneElement ----------------------------------------------------------------------------------

CCutsceneElement::CCutsceneElement(std::shared_ptr<CPanel> panel, std::shared_ptr<CScenario> scenario,
                                   bool fullScreen)
    : m_Panel(std::move(panel)), m_Scenario(std::move(scenario)), m_FullScreen(fullScreen)
{
}

std::unique_ptr<CCutsceneElement> CCutsceneElement::FromAction(const CInvokeCutsceneAction& action)
{
    std::shared_ptr<CPanel> panel = action.GetMoviePanel();
    std::shared_ptr<CScenario> scenario = action.GetTargetScenario();
    if (!panel && !scenario)
        return nullptr;
    return std::make_unique<CCutsceneElement>(panel, scenario, action.IsTreatedAsFullScreenElement());
}

void CCutsceneElement::Play()
{
    if (m_Panel)
        m_Panel->Play();
    if (m_Scenario)
        m_Scenario->Play();
}

void CCutsceneElement::ConnectOnEnd(CRttiClass* target, const std::string& function)
{
    if (m_Panel)
        m_Panel->ConnectUniqueTriggerTo("OnEnd", target, function);
    else if (m_Scenario)
        m_Scenario->ConnectUniqueTriggerTo("OnEnd", target, function);
}

void CCutsceneElement::DisconnectOnEnd(CRttiClass* target, const std::string& function)
{
    if (m_Panel)
        m_Panel->DisconnectTriggerFrom("OnEnd", target, function);
    if (m_Scenario)
        m_Scenario->DisconnectTriggerFrom("OnEnd", target, function);
}

bool CCutsceneElement::IsPlaying() const
{
    if (m_Panel && m_Panel->IsPlaying())
        return true;
    return m_Scenario && m_Scenario->IsPlaying();
}

void CCutsceneElement::FastForward()
{
    if (m_Panel)
        m_Panel->FastForward();
    if (m_Scenario)
        m_Scenario->FastForward();
}

void CCutsceneElement::SetLoop(bool loop)
{
    if (m_Panel)
        m_Panel->SetLoop(loop);
    if (m_Scenario)
        m_Scenario->SetLoop(loop);
}

bool CCutsceneElement::IsLooped() const
{
    return (m_Panel && m_Panel->IsLooped()) || (m_Scenario && m_Scenario->IsLooped());
}

bool CCutsceneElement::GetOcclusionDepth(int32_t& layer, int32_t& order) const
{
    if (!m_FullScreen || !m_Panel || !m_Panel->IsVisible() || m_Panel->GetColor().a < 0.99f)
        return false;
    layer = m_Panel->GetLayer();
    order = m_Panel->GetRenderOrder();
    return true;
}

// ---- CCutsceneInvoker: registration and life ----------------------------------------------------------

CCutsceneInvoker::CCutsceneInvoker() = default;

CCutsceneInvoker::~CCutsceneInvoker() = default;

bool CCutsceneInvoker::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", kScenariosField), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(
        CreateField("", "Step Forward On Scenario End", &CCutsceneInvoker::m_StepForwardOnScenarioEnd));
    type->AddField(CreateField("", "Step Forward On Click", &CCutsceneInvoker::m_StepForwardOnClick));
    type->AddField(CreateField("", "Show blackbars", &CCutsceneInvoker::m_ShowBlackbars));
    type->AddField(CreateField("", "Hide blackbars", &CCutsceneInvoker::m_HideBlackbars)) | FieldFlags(0x40);
    type->AddField(CreateField("", "Delayed Start", &CCutsceneInvoker::m_DelayedStart)) |
        FieldDescription("Cutscene will be started after end of 'Show Blackbars' scenario");
    type->AddField(CreateField("", "Show skip", &CCutsceneInvoker::m_ShowSkip));
    type->AddField(CreateField("", "Custom skip button", &CCutsceneInvoker::m_CustomSkipButton));
    type->AddField(CreateField("", "Skip Auto Save", &CCutsceneInvoker::m_SkipAutoSave));
    type->AddField(CreateField("", "Perform Unzoom", &CCutsceneInvoker::m_PerformUnzoom)) |
        FieldDescription("If set to true, any zoom (e.g. pinch) will be reseted before start of cutscene, this "
                         "zoom is not restored after end. Zooming will be blocked during cutscene");
    type->AddField(CreateField("", "Cutscene zoom rectangle", &CCutsceneInvoker::m_ZoomRectangle));
    type->AddField(CreateField("", "Steps count", &CCutsceneInvoker::m_StepsCount)) | FieldFlags(1);
    type->AddField(CreateField("", "Original Parent", &CCutsceneInvoker::m_OriginalParent)) | FieldFlags(1);
    type->AddField(CreateField("", "Already played", &CCutsceneInvoker::m_AlreadyPlayed)) | FieldFlags(1);
    for (const char* list : kEventLists)
    {
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    }
    type->AddFunction(CreateFunction(kScenarioFinished, &CCutsceneInvoker::ScenarioFinished));
    type->AddFunction(CreateFunction(kSkipFunction, &CCutsceneInvoker::SkipCutscene));
    type->AddFunction(CreateFunction("DoStop", &CCutsceneInvoker::DoStop));
    type->AddFunction(CreateFunction("DoStart", &CCutsceneInvoker::DoStart));
    return true;
}

bool CCutsceneInvokerLooped::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

void CCutsceneInvoker::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    if (!loading)
        Prepare();
}

void CCutsceneInvoker::OnLoad()
{
    CWidget::OnLoad();
    CapStepsCount();
    Prepare();
}

void CCutsceneInvoker::CapStepsCount()
{
    // A skip walks every counted step, so a damaged count would hold the game for hours.
    if (m_StepsCount <= kMaxStepsCount)
        return;
    TV_LOG_WARNING(1, "%s: Steps count %u is more than %u, %u used", GetPath().c_str(), m_StepsCount,
                   kMaxStepsCount, kMaxStepsCount);
    m_StepsCount = kMaxStepsCount;
}

void CCutsceneInvoker::Prepare()
{
    if (IsInEditor())
        return;
    const SScreenSize native = CProject::GetNativeResolution();
    SetWidth(static_cast<float>(native.m_Width));
    SetHeight(static_cast<float>(native.m_Height));
    vec2 corner{0.0f, 0.0f};
    if (std::shared_ptr<CBaseScene2D> scene = GetInvokerScene())
        corner = scene->ViewToScene(corner);
    SetPivot(vec2{0.0f, 0.0f});
    SetPositionAbsolute(corner);
    // A reload runs this again: the list is rebuilt, not doubled.
    m_Steps.clear();
    std::shared_ptr<CClassField> field = GetTypeInfo()->FindFieldInGroup("", kScenariosField);
    std::shared_ptr<CHierarchyObjectCollection> entries = CollectListFieldObjects(this, field.get());
    for (uint32_t i = 0; entries && i < entries->GetCount(); ++i)
    {
        if (std::shared_ptr<CInvokeCutsceneAction> step = DynamicCast<CInvokeCutsceneAction>(entries->GetAt(i)))
            m_Steps.push_back(step);
    }
}

void CCutsceneInvoker::Destroy()
{
    // A cut-scene removed while it runs must not leave the screen's input closed behind it.
    if (m_Running)
    {
        SetExclusiveInput(false);
        if (std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance())
            hints->AddOrRemoveTrackedObject(true, GetSelfAs<CHierarchyObject>());
        CComment::SetVoicesAllowed(true);
        m_Running = false;
    }
    CoverInventoryBar(false);
    if (m_Scope)
    {
        if (IHost* host = SceneServices().m_Host)
            host->EndNamedScope(m_Scope);
        m_Scope.reset();
    }
    CWidget::Destroy();
}

std::shared_ptr<CBaseScene2D> CCutsceneInvoker::GetInvokerScene() const
{
    return DynamicCast<CBaseScene2D>(GetScene());
}

// ---- Launching ----------------------------------------------------------------------------------------

void CCutsceneInvoker::Start()
{
    std::shared_ptr<CBaseScene2D> scene = GetInvokerScene();
    if (!m_Running && m_Steps.empty() && m_StepsCount == 0)
    {
        // Nothing to play: covering the screen would wait for a click on nothing. It counts as played and
        // ends at once as every cut-scene ends, without ever taking the bars, the input or the zoom; the
        // zoom flag it restores is the one it finds.
        if (m_PerformUnzoom && scene)
            m_WasZoomBlocked = scene->IsZoomingBlocked();
        m_AlreadyPlayed = true;
        FireActions("OnCutscenePlay");
        Finish();
        return;
    }
    const bool restart = m_Running;
    ++m_LaunchCount;
    if (restart)
    {
        // The step that was playing would otherwise end the new run's first step.
        DisconnectCurrentStep();
    }
    else if (m_PerformUnzoom && scene)
    {
        // A restart keeps what the first launch found: by now the scene's flag is the invoker's own.
        m_WasZoomBlocked = scene->IsZoomingBlocked();
    }
    if (m_PerformUnzoom && scene)
    {
        scene->ZoomToAnchor(0.0f);
        scene->SetZoomingBlocked(true);
    }
    if (std::shared_ptr<CZoomingRectangle> rectangle = m_ZoomRectangle.lock(); rectangle && scene)
        scene->SetExternalZoomingRectangle(m_ZoomRectangle, 1.0f);
    m_Running = true;
    m_Skipped = false;
    m_Started = false;
    m_CurrentStep = 0;
    if (m_Steps.size() > m_StepsCount)
        m_StepsCount = static_cast<uint32_t>(m_Steps.size());

    if (std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance())
    {
        hints->AddOrRemoveTrackedObject(false, GetSelfAs<CHierarchyObject>());
        if (m_ShowBlackbars)
            hints->StopHintEffects();
    }
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    if (std::shared_ptr<CHierarchyObject> cutsceneParent = hud ? hud->GetCutsceneParent() : nullptr)
    {
        // A restart is already under the cut-scene parent: the parent to return to is the first one.
        if (!restart || !m_OriginalParent.lock())
            m_OriginalParent = reference_ptr<CHierarchyObject>(GetParent());
        std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
        if (hierarchy && cutsceneParent->GetHierarchy() == hierarchy && cutsceneParent.get() != GetParent().get())
            hierarchy->MoveObject(GetSelfAs<CHierarchyObject>(), cutsceneParent, false);
        SetPosition(vec2{0.0f, 0.0f});
    }
    m_StartTime = GetTickMs();
    if (std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter)
        reporter->ReportStartCutscene(GetPath().c_str());
    SetNoInput(false);
    Show();
    bool delayed = false;
    if (m_ShowBlackbars && hud)
    {
        if (m_DelayedStart)
            delayed = hud->ShowBlackbars(GetSelf(), "DoStart");
        else
            hud->ShowBlackbars();
        CoverInventoryBar(true);
    }
    SetSkipButtonActive(true);
    SetExclusiveInput(true);
    if (!delayed)
        DoStart();
    m_AlreadyPlayed = true;
    FireActions("OnCutscenePlay");
    if (IHost* host = SceneServices().m_Host)
    {
        if (m_Scope)
            host->EndNamedScope(m_Scope);
        m_Scope = host->BeginNamedScope("Cutscene: " + GetName());
    }
    if (m_StepForwardOnClick && hud)
    {
        if (std::shared_ptr<CWidget> button = hud->GetCutsceneButtonRef())
            button->Show();
    }
    std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject());
    if (!m_AchievementsReported && project && project->GetCurrentContentType() != EGameContentType::None)
    {
        ReportAchievementEvent(GetSelf(), EAchievementEvent::Enter, EAchievementCategory::Cutscene);
        ReportAchievementEvent(GetSelf(), EAchievementEvent::Start, EAchievementCategory::Cutscene);
        m_AchievementsReported = true;
    }
    if (!m_ServicesTold)
    {
        TrackCutsceneStarted(GetName().c_str());
        m_ServicesTold = true;
    }
}

void CCutsceneInvoker::DoStart()
{
    if (m_Skipped || m_Started)
        return;
    m_Started = true;
    PlayCurrentStep();
}

std::unique_ptr<CCutsceneElement> CCutsceneInvoker::GetStepElement(uint32_t index) const
{
    if (index >= m_Steps.size() || !m_Steps[index])
        return nullptr;
    return CCutsceneElement::FromAction(*m_Steps[index]);
}

void CCutsceneInvoker::PlayCurrentStep()
{
    FireActions("OnScenarioPlay");
    if (std::unique_ptr<CCutsceneElement> element = GetCurrentStepElement())
    {
        element->Play();
        element->ConnectOnEnd(this, kScenarioFinished);
    }
}

void CCutsceneInvoker::DisconnectCurrentStep()
{
    if (std::unique_ptr<CCutsceneElement> element = GetCurrentStepElement())
        element->DisconnectOnEnd(this, kScenarioFinished);
}

void CCutsceneInvoker::ScenarioFinished(const SEventCallInfo& /*info*/)
{
    if (m_StepForwardOnScenarioEnd)
        StepForward();
    FireActions("OnScenarioEnd");
    ClearZoomRectangle();
}

void CCutsceneInvoker::ClearZoomRectangle()
{
    std::shared_ptr<CBaseScene2D> scene = GetInvokerScene();
    if (m_ZoomRectangle.lock() && scene)
        scene->SetExternalZoomingRectangle(base_reference_ptr(), 1.0f);
}

void CCutsceneInvoker::StepForward()
{
    std::unique_ptr<CCutsceneElement> element = GetCurrentStepElement();
    if (element)
    {
        element->DisconnectOnEnd(this, kScenarioFinished);
        if (element->IsPlaying())
        {
            element->FastForward();
            CComment::StopVoice(false, false);
        }
    }
    ++m_CurrentStep;
    if (m_CurrentStep < m_StepsCount)
    {
        FireActions("OnStepForward");
        PlayCurrentStep();
        return;
    }
    CComment::SetVoicesAllowed(true);
    Finish();
}

void CCutsceneInvoker::UpdateGfx(bool unused)
{
    std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
    if (renderer && m_Running)
    {
        int32_t layer = 7;
        int32_t order = 0;
        std::unique_ptr<CCutsceneElement> element = GetCurrentStepElement();
        if (element && element->GetOcclusionDepth(layer, order))
            renderer->RaiseQueueMinimum(static_cast<uint32_t>(layer), static_cast<uint32_t>(order));
    }
    CWidget::UpdateGfx(unused);
}

void CCutsceneInvoker::FireClickEvents(int32_t kind, const vec2& position)
{
    CWidget::FireClickEvents(kind, position);
    if (!m_Running || !IsStepClick(kind) || !m_StepForwardOnClick)
        return;
    if (!m_Started)
        DoStart();
    StepForward();
}

// ---- Finishing and skipping ---------------------------------------------------------------------------

void CCutsceneInvoker::Finish()
{
    m_Running = false;
    m_CurrentStep = 0;
    CoverInventoryBar(false);
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    if (hud)
    {
        if (m_HideBlackbars == 0)
            hud->HideBlackbars();
        else if (m_HideBlackbars == 1)
            hud->RequestHideBlackbarsOnEnter();
    }
    SetSkipButtonActive(false);
    DoStop();
    if (m_AchievementsReported)
    {
        ReportAchievementEvent(GetSelf(), EAchievementEvent::Finish, EAchievementCategory::Cutscene);
        ReportAchievementEvent(GetSelf(), EAchievementEvent::Leave, EAchievementCategory::Cutscene);
        m_AchievementsReported = false;
    }
    if (m_ServicesTold)
    {
        TrackCutsceneFinished(GetName().c_str());
        m_ServicesTold = false;
    }
    if (m_Scope)
    {
        if (IHost* host = SceneServices().m_Host)
            host->EndNamedScope(m_Scope);
        m_Scope.reset();
    }
}

void CCutsceneInvoker::DoStop()
{
    if (std::shared_ptr<CHierarchyObject> parent = m_OriginalParent.lock())
    {
        std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
        if (hierarchy && parent.get() != GetParent().get())
            hierarchy->MoveObject(GetSelfAs<CHierarchyObject>(), parent, false);
        m_OriginalParent = reference_ptr<CHierarchyObject>();
    }
    SetNoInput(true);
    Hide();
    if (std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance())
        hints->AddOrRemoveTrackedObject(true, GetSelfAs<CHierarchyObject>());
    SetExclusiveInput(false);
    if (!m_SkipAutoSave)
    {
        if (std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject()))
            project->RequestSaveGame();
    }
    ClearZoomRectangle();
    std::shared_ptr<CBaseScene2D> scene = GetInvokerScene();
    if (m_PerformUnzoom && scene)
        scene->SetZoomingBlocked(m_WasZoomBlocked);
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
    {
        if (std::shared_ptr<CWidget> button = hud->GetCutsceneButtonRef())
            button->Hide();
    }
    FireActions("OnFinished");
}

void CCutsceneInvoker::SkipCutscene()
{
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter;
        reporter && hierarchy && !hierarchy->IsFastForwarding())
    {
        reporter->ReportSkipCutscene(GetPath().c_str(), static_cast<int32_t>(GetTickMs() - m_StartTime));
    }
    if (m_AchievementsReported)
    {
        ReportAchievementEvent(GetSelf(), EAchievementEvent::Finish, EAchievementEventAttribute::Skip,
                               EAchievementCategory::Cutscene, nullptr);
        ReportAchievementEvent(GetSelf(), EAchievementEvent::Leave, EAchievementCategory::Cutscene);
        m_AchievementsReported = false;
    }
    if (m_ServicesTold)
    {
        TrackCutsceneStopped(GetName().c_str());
        m_ServicesTold = false;
    }
    if (!m_Started)
        DoStart();
    CComment::SetVoicesAllowed(false);
    // Content may launch the cut-scene again from its "OnFinished": that is a new run, not this skip's.
    const uint32_t launch = m_LaunchCount;
    while (IsRunning() && launch == m_LaunchCount)
        StepForward();
    m_Skipped = true;
    CComment::SetVoicesAllowed(true);
    ClearZoomRectangle();
    FireActions("OnSkip");
}

// ---- Queries and the skip button ----------------------------------------------------------------------

bool CCutsceneInvoker::IsAnimating(float& remaining)
{
    if (m_Running)
        return true;
    return CWidget::IsAnimating(remaining);
}

void CCutsceneInvoker::FastForward()
{
    CWidget::FastForward();
    if (m_Running)
        SkipCutscene();
}

bool CCutsceneInvoker::IsCustomSkipButtonVisible() const
{
    std::shared_ptr<CWidget> button = m_CustomSkipButton.lock();
    return button && button->IsVisible();
}

std::shared_ptr<CWidget> CCutsceneInvoker::GetSkipButton() const
{
    if (std::shared_ptr<CWidget> custom = m_CustomSkipButton.lock())
        return custom;
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    return hud ? hud->GetCutsceneSkipButton() : nullptr;
}

void CCutsceneInvoker::SetSkipButtonActive(bool active)
{
    std::shared_ptr<CWidget> button = GetSkipButton();
    if (!button)
        return;
    if (active && m_ShowSkip)
    {
        button->ConnectUniqueTriggerTo("OnClick", this, kSkipFunction);
        button->Show();
        return;
    }
    if (std::shared_ptr<CTrigger> click = button->FindTrigger("OnClick"))
        click->Clear();
    button->Hide();
}

void CCutsceneInvoker::CoverInventoryBar(bool cover)
{
    if (cover == m_InventoryBarCovered)
        return;
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory)
        return;
    m_InventoryBarCovered = cover;
    // A bar left raised (the item just used came from it) would stand over the lower black bar for the whole
    // cut-scene, and one raised by the pointer meanwhile too: it is locked down as the diary locks it.
    if (cover)
    {
        inventory->LockInventory(GetSelf());
        inventory->Close();
    }
    else
    {
        inventory->UnlockInventory(GetSelf());
    }
}

void CCutsceneInvoker::SetExclusiveInput(bool enable)
{
    IActiveWidgetsFilter* filter = InputFilter();
    if (!filter)
        return;
    filter->ClearFilter(kInputLayer);
    if (!enable)
        return;
    filter->AddBlockedClass("CWidget", kInputLayer);
    filter->AddAllowedObject(*this, kInputLayer);
    if (std::shared_ptr<CWidget> button = GetSkipButton())
        filter->AddAllowedObject(*button, kInputLayer);
}

// ---- CCutsceneInvokerLooped ---------------------------------------------------------------------------

void CCutsceneInvokerLooped::FireClickEvents(int32_t kind, const vec2& position)
{
    CWidget::FireClickEvents(kind, position);
    if (!IsRunning() || !IsStepClick(kind))
        return;
    std::unique_ptr<CCutsceneElement> element = GetCurrentStepElement();
    const bool looped = element && element->IsLooped();
    if (looped)
        element->SetLoop(false);
    if (!IsStepClickEnabled())
        return;
    if (!IsStarted())
        DoStart();
    StepForward();
    if (!IsRunning() || looped)
        return;
    // A click during a normal step also passes over the looping step that follows it.
    if (std::unique_ptr<CCutsceneElement> next = GetCurrentStepElement(); next && next->IsLooped())
    {
        next->SetLoop(false);
        StepForward();
    }
}

void CCutsceneInvokerLooped::SkipCutscene()
{
    CComment::SetVoicesAllowed(false);
    for (uint32_t i = 0; i < GetStepListSize(); ++i)
    {
        if (std::unique_ptr<CCutsceneElement> element = GetStepElement(i))
            element->SetLoop(false);
    }
    if (!IsStarted())
        DoStart();
    const uint32_t launch = GetLaunchCount();
    while (IsRunning() && launch == GetLaunchCount())
        StepForward();
    MarkSkipped();
    CComment::SetVoicesAllowed(true);
    FireActions("OnSkip");
}
} // namespace Tovra
