/*
 * Drives pages through their open and closed states around one number, the overlay handle: nonzero
 * means open, and asking for the state a page is already in does nothing. Layout, run on creation
 * or load, fits the page to the scene, makes the listener and joins the host's frame skippers.
 * Platform events come in by name through that listener; an exit event leaves a request for the
 * next update, while the close action, leaving the location and destruction close at once. The
 * pages share a count of pending requests, so a page's flag and that count must change together.
 */
#include "core/Source/FeaturePack/Objects/Widgets/CFPHVUI.h"

#include <cstdint>
#include <utility>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Audio/IAudioDevice.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/FeaturePack/IFeaturePack.h"
#include "core/Source/FeaturePack/IMoreGamesService.h"
#include "core/Source/FeaturePack/Objects/Widgets/CFPK7UI.h"
#include "core/Source/FeaturePack/Objects/Widgets/FeaturePackWidgetsShared.h"
#include "core/Source/FeaturePack/Utilities/Common/FeaturePackPlatform.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Threads/DispatchQueue.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFPHVUI, 4)
TV_RTTI_IMPLEMENT(CFPHVDashboard, 0)
TV_RTTI_IMPLEMENT(CFPHVMoreGames, 0)
TV_RTTI_IMPLEMENT(CFPHVIsUIOpenCondition, 0)
TV_RTTI_IMPLEMENT(CFPHVOpenUIAction, 0)
TV_RTTI_IMPLEMENT(CFPHVCloseUIAction, 0)
TV_RTTI_IMPLEMENT(CFPShowMoreGamesAction, 0)

namespace
{
// These names both declare the event lists and pick the list to fire, so the two uses must stay
// the same string.
constexpr const char* kHVOnOpen = "OnOpen";
constexpr const char* kHVOnClose = "OnClose";
constexpr const char* kHVOnSkip = "OnSkip";
constexpr const char* kHVOnPlay = "OnPlay";
constexpr const char* kHVDoShowDialogNotify = "DoShowDialogNotify";

void AddHVEventList(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
}

// The audio device tells mute requesters apart by a number: the widget's address is unique while it lives.
uint32_t MuteRequester(const CFPHVUI* ui)
{
    // Mute and unmute must pass the same number to pair up, so it is made from the address alone
    // and from nothing that changes while the page is open.
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(ui));
}
} // namespace

// ---- CFPHVUI
// ------------------------------------------------------------------------------------------------

void CFPHVUI::EventListener::OnEvent(const char* name)
{
    // After Detach the owner is null, so an event from an overlay that still holds the listener is
    // dropped here.
    if (m_Owner != nullptr && name != nullptr)
        m_Owner->OnPlatformUIEvent(std::string(name));
}

CFPHVUI::CFPHVUI() = default;

CFPHVUI::~CFPHVUI()
{
    // A page that dies with a request pending would otherwise leave the shared count one too high,
    // and the other pages would lose their quick way through Update.
    ClearCloseRequest();
    if (m_Listener)
        m_Listener->Detach();
    // Destroy unregisters; a widget that never went through it must not leave the host a dangling skipper.
    if (m_RegisteredHost != nullptr && m_RegisteredHost == SceneServices().m_Host)
        m_RegisteredHost->RemoveFrameSkipper(this);
}

bool CFPHVUI::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Scaled Container", &CFPHVUI::m_ScaledContainer)) |
        FieldDescription(
            "Scale of this container will be adjusted to match height of the tallest drawn element.");
    type->AddField(CreateField("", "Open UI On Enter Location", &CFPHVUI::m_OpenOnEnter)) |
        FieldDescription("Open UI on enter location.");
    type->AddField(CreateField("", "Close UI On Leave Location", &CFPHVUI::m_CloseOnLeave)) |
        FieldDescription("Close UI on leave location.");
    AddHVEventList(type, kHVOnOpen);
    AddHVEventList(type, kHVOnClose);
    AddHVEventList(type, kHVOnSkip);
    return true;
}

int32_t CFPHVUI::ShowPlatformUI(PlatformOverlay overlay)
{
    // The overlay comes by value, so this drops the call's own reference and leaves the caller's
    // untouched. The 0 returned tells Open that the page was refused.
    overlay.reset();
    return 0;
}

void CFPHVUI::OnPlatformUIEvent(const std::string& name)
{
    if (name == kExitEvent)
        RequestClose();
}

void CFPHVUI::Layout()
{
    // With no covered rectangle the layout stops before it changes anything: size, listener and
    // host registration stay as they were.
    rect covered;
    if (!FindCoveredSceneRect(*this, covered))
        return;
    // For example, a covered rectangle from -100 to 1124 across gives a width of 1224 with the
    // page placed at x = -100.
    const float width = covered.right - covered.left;
    const float height = covered.bottom - covered.top;
    m_SceneWidth = static_cast<int32_t>(width);
    m_SceneHeight = static_cast<int32_t>(height);
    SetPosition(vec2{covered.left, covered.top});
    SetRotation(0.0f);
    SetWidth(width);
    SetHeight(height);
    SetNoInput(false);
    SetScale(vec2{1.0f, 1.0f});
    // Layout can run again, and an overlay may still share the old listener; cutting its link
    // first leaves one listener that reaches this page.
    if (m_Listener)
        m_Listener->Detach();
    m_Listener = std::make_shared<EventListener>(this);
    // The remembered host keeps a repeated layout from registering twice. If there was no host
    // yet, it stays null and the next layout tries again.
    if (m_RegisteredHost == nullptr)
    {
        m_RegisteredHost = SceneServices().m_Host;
        if (m_RegisteredHost != nullptr)
            m_RegisteredHost->AddFrameSkipper(this);
    }
}

void CFPHVUI::RequestClose()
{
    // Repeated exit events count once, so a page adds at most 1 to the shared count.
    if (m_CloseRequested)
        return;
    m_CloseRequested = true;
    ++s_CloseRequests;
}

void CFPHVUI::ClearCloseRequest()
{
    // The count is unsigned: lowering it without a pending request could wrap it from 0 to a huge
    // value.
    if (!m_CloseRequested)
        return;
    m_CloseRequested = false;
    --s_CloseRequests;
}

void CFPHVUI::Unregister()
{
    // Removal goes to the host that was joined, not to whichever is current now. Clearing the
    // pointer afterwards keeps the destructor from removing the page again.
    if (m_RegisteredHost != nullptr)
        m_RegisteredHost->RemoveFrameSkipper(this);
    m_RegisteredHost = nullptr;
    m_FramesToSkip = 0;
}

void CFPHVUI::Open()
{
    if (m_OpenHandle != 0)
        return;
    // A request made while the page was closed stays pending, and without this it would close the
    // new page at its first update.
    ClearCloseRequest();
    m_FramesToSkip = 0;
    m_OpenHandle = ShowPlatformUI(m_Overlay);
    // A refusal leaves the sound alone and fires the skip list in place of the open list, so a
    // later close finds handle 0 and does nothing.
    if (m_OpenHandle == 0)
    {
        FireActions(kHVOnSkip);
        return;
    }
    if (MutesAudioWhileOpen())
    {
        if (const std::shared_ptr<IAudioDevice> audio = SoundServices().m_Device)
            audio->Mute(MuteRequester(this), kMuteFadeSeconds);
    }
    FireActions(kHVOnOpen);
}

void CFPHVUI::CloseSequence()
{
    // This lets several ways of closing overlap: one open gives one unmute and one "OnClose".
    if (m_OpenHandle == 0)
        return;
    ClearCloseRequest();
    // Asks the same question as Open did, so an override must not change its answer while the page
    // is open, or the mute is left without its unmute.
    if (MutesAudioWhileOpen())
    {
        if (const std::shared_ptr<IAudioDevice> audio = SoundServices().m_Device)
            audio->Unmute(MuteRequester(this), kMuteFadeSeconds);
    }
    m_FramesToSkip = 0;
    // Cleared before the actions fire, so they see the page as closed and one of them can open it
    // again.
    m_OpenHandle = 0;
    FireActions(kHVOnClose);
}

void CFPHVUI::Close()
{
    CloseSequence();
}

void CFPHVUI::Update(float frameTime)
{
    // As a publisher page's: without a close request the widget's update is the whole of it, as a tail call.
    if (s_CloseRequests == 0 || !m_CloseRequested)
        return CWidget::Update(frameTime);
    CWidget::Update(frameTime);
    // The flag is tested again because the widget's update comes between and the request may be
    // gone by then.
    if (m_CloseRequested && IsOpen())
        CloseSequence();
}

void CFPHVUI::EnterLocation()
{
    if (m_OpenOnEnter)
        Open();
}

void CFPHVUI::LeaveLocation()
{
    if (m_CloseOnLeave)
        CloseSequence();
}

void CFPHVUI::Destroy()
{
    // The close runs while the widget is still whole, so its "OnClose" actions fire and the mute
    // ends before the overlay, the listener and the children go.
    Unregister();
    CloseSequence();
    m_Overlay.reset();
    if (m_Listener)
        m_Listener->Detach();
    // The widget's own destroy step comes after: its children and links go with it.
    CWidget::Destroy();
}

void CFPHVUI::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    // A loading object is laid out in OnLoad instead, after the widget's own load step.
    if (!loading)
        Layout();
}

void CFPHVUI::OnLoad()
{
    CWidget::OnLoad();
    Layout();
}

void CFPHVUI::RefreshRenderState()
{
    int width = 0;
    int first = 0;
    GetWindowClientSize(width, first);
    int second = 0;
    GetWindowClientSize(width, second);
    m_DisplayRatio = second != 0 ? static_cast<float>(first) / static_cast<float>(second) : 1.0f;
    CWidget::RefreshRenderState();
}

bool CFPHVUI::IsPointInside(float, float)
{
    return false;
}

void CFPHVUI::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(GESTURE_SIMPLE_TOUCH);
}

// ---- The two pages
// ------------------------------------------------------------------------------------------

bool CFPHVDashboard::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    AddHVEventList(type, kHVOnPlay);
    type->AddFunction(CreateFunction(kHVDoShowDialogNotify, &CFPHVDashboard::DoShowDialogNotify));
    return true;
}

void CFPHVDashboard::OnPlatformUIEvent(const std::string& name)
{
    if (name == kExitEvent)
        RequestClose();
    else if (name == kTileEvent)
    {
        // The dashboard may be gone when the queue runs: the call holds it only weakly.
        std::weak_ptr<CRttiClass> self = GetWeakSelf();
        // The actions run from the queue and not inside the overlay's callback. Unlike an exit, a
        // tile event leaves the page open.
        DispatchAfter(
            [self = std::move(self)]
            {
                if (const std::shared_ptr<CFPHVDashboard> dashboard =
                        std::dynamic_pointer_cast<CFPHVDashboard>(self.lock()))
                    dashboard->FireActions(kHVOnPlay);
            },
            0);
    }
}

bool CFPHVMoreGames::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunction(kHVDoShowDialogNotify, &CFPHVMoreGames::DoShowDialogNotify));
    return true;
}

// ---- Condition and actions
// ----------------------------------------------------------------------------------

bool CFPHVIsUIOpenCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CFPHVIsUIOpenCondition::m_Target)) |
        FieldDescription("UI to be checked.");
    return true;
}

bool CFPHVIsUIOpenCondition::CheckCondition()
{
    // The lock keeps the page alive during the test; a page that is gone counts as not open.
    const std::shared_ptr<CFPHVUI> target = m_Target.lock();
    return target && target->IsOpen();
}

bool CFPHVOpenUIAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CFPHVOpenUIAction::m_Target)) |
        FieldDescription("UI to be open.");
    return true;
}

bool CFPHVOpenUIAction::DoFireAction()
{
    // False means the target is gone or already open. True means that an open was tried: a refused
    // one also returns true, after firing "OnSkip".
    const std::shared_ptr<CFPHVUI> target = m_Target.lock();
    if (!target || target->IsOpen())
        return false;
    target->Open();
    return true;
}

bool CFPHVCloseUIAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CFPHVCloseUIAction::m_Target)) |
        FieldDescription("UI to be closed.");
    return true;
}

bool CFPHVCloseUIAction::DoFireAction()
{
    // Closes within this call, without the wait for an update that an exit event has; a page
    // already closed gives false and no second "OnClose".
    const std::shared_ptr<CFPHVUI> target = m_Target.lock();
    if (!target || !target->IsOpen())
        return false;
    target->Close();
    return true;
}

bool CFPShowMoreGamesAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(
        SetFieldFlags(CreateField("", "Action", &CFPShowMoreGamesAction::m_Action), kFieldPickedFromList)) |
        FieldDescription("!K7 More Games only! Decides if More Games should be shown or hidden.");
    type->AddField(CreateField("References", "K7 More Games", &CFPShowMoreGamesAction::m_MoreGames)) |
        FieldDescription("Dedicated K7 More Games object.");
    return true;
}

bool CFPShowMoreGamesAction::DoFireAction()
{
    // An empty reference, or an object of another class, falls through to the pack's service
    // below.
    if (const std::shared_ptr<CFPK7MoreGames> page = DynamicCast<CFPK7MoreGames>(m_MoreGames.lock()))
    {
        // Action 0 passes true and shows the page; 1, or any other value, passes false and hides
        // it.
        page->SetShown(m_Action == 0);
        return true;
    }
    // This way ignores the action value: the service is asked to show even when the action is 1.
    // Without a pack or its service the result is false.
    const std::shared_ptr<IFeaturePack> pack = SceneServices().m_FeaturePack;
    const std::shared_ptr<IMoreGamesService> moreGames = pack ? pack->GetMoreGamesService() : nullptr;
    if (!moreGames)
        return false;
    moreGames->ShowMoreGames();
    return true;
}
} // namespace Tovra
