/*
 * Logs the player in to or out of one service at a click and shows which of the two is on offer.
 * Child widgets, found by name, supply the pictures: one set for logged out, one for logged in.
 * Input handlers and the login reply only change the hover, press and wait flags; UpdateLook turns
 * these and the service's current answer into visible children and fires the events for what
 * changed since its last run. It also runs on a timer, so a login made elsewhere is noticed. Mouse
 * and touch take separate paths that meet in ToggleConnection.
 */
#include "core/Source/FeaturePack/Objects/Widgets/CFPConnectButton.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/FeaturePack/ICredentialsService.h"
#include "core/Source/FeaturePack/IFeaturePack.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CGroup.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFPConnectButton, 0)

SFieldHandle CFPConnectButton::s_GenerateLayoutField;

namespace
{
// The order matters: index 0 is used while logged out and index 1 while logged in. The state names
// below are likewise indexed by EState, and both serve to create the children and to find them
// again.
constexpr const char* kConnectLookNames[2] = {"Connect", "Disconnect"};
constexpr const char* kConnectStateNames[CFPConnectButton::STATE_COUNT] = {"Normal", "Over", "Push",
                                                                           "Spin (overlay)"};
constexpr const char* kConnectOnConnect = "OnConnect";
constexpr const char* kConnectOnDisconnect = "OnDisconnect";
constexpr const char* kConnectOnWaitStart = "OnWaitStart";
constexpr const char* kConnectOnWaitEnd = "OnWaitEnd";

void SetStateShown(const std::shared_ptr<CWidget>& widget, bool shown)
{
    // An empty pointer is accepted, so callers can pass an expired state widget straight in.
    if (!widget || widget->IsVisibleLocal() == shown)
        return;
    if (shown)
        widget->Show();
    else
        widget->Hide();
}
} // namespace

bool CFPConnectButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CFPConnectButton;
    type->AddField(CreateField("", "Service", &C::m_Service)) |
        FieldDescription("Kind of the credentials to use for Login Action.");
    s_GenerateLayoutField.Set(type->AddField(CreateField("Support", "Generate Layout")) |
                              FieldFlags(kFieldEditorAction) |
                              FieldDescription("When clicked add missing objects."));
    type->AddField(CreateField("Logic", "Plays mechanics sounds", &C::m_PlaysMechanicsSounds));
    type->AddField(SetFieldFlags(CreateField("Events", kConnectOnConnect), kFieldCustom)) |
        FieldDescription("Invoked when game is connected to service.") |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(SetFieldFlags(CreateField("Events", kConnectOnDisconnect), kFieldCustom)) |
        FieldDescription("Invoked when game is disconnected from service.") |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(SetFieldFlags(CreateField("Events", kConnectOnWaitStart), kFieldCustom)) |
        FieldDescription("Invoked when wait operation starts.") | FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(SetFieldFlags(CreateField("Events", kConnectOnWaitEnd), kFieldCustom)) |
        FieldDescription("Invoked when wait operation ends.") | FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

std::shared_ptr<ICredentialsService> CFPConnectButton::GetCredentials() const
{
    const std::shared_ptr<IFeaturePack> pack = SceneServices().m_FeaturePack;
    return pack ? pack->GetCredentialsService(static_cast<Credentials::Type>(m_Service)) : nullptr;
}

bool CFPConnectButton::IsLoggedIn() const
{
    // Asked on every poll: the pack is not taken, only its credentials.
    IFeaturePack* pack = SceneServices().m_FeaturePack.get();
    // No pack counts as logged out, as does a pack without the chosen service.
    if (pack == nullptr)
        return false;
    const std::shared_ptr<ICredentialsService> credentials =
        pack->GetCredentialsService(static_cast<Credentials::Type>(m_Service));
    return credentials && credentials->IsLoggedIn();
}

void CFPConnectButton::SetPlaysButtonSounds(bool plays)
{
    if (plays)
        m_BoolFields |= kPlaysButtonSoundsBit;
    else
        m_BoolFields &= ~kPlaysButtonSoundsBit;
}

std::shared_ptr<CWidget> CFPConnectButton::GetStateWidget(bool disconnectLook, EState state) const
{
    return m_States[disconnectLook ? 1 : 0][state].lock();
}

// Adds what is missing and leaves existing children alone, so it can be run again on a layout
// already edited. A look that can't be created is skipped and the other is still tried.
void CFPConnectButton::GenerateLayout()
{
    if (m_pHierarchy == nullptr)
        return;
    // By class record, not by name: the classes are then registered whatever this program loaded before.
    const std::shared_ptr<CHierarchyObject> self = GetSelfAs<CHierarchyObject>();
    for (const char* lookName : kConnectLookNames)
    {
        std::shared_ptr<CHierarchyObject> look = FindChild(lookName);
        if (!look)
            look = m_pHierarchy->CreateObject(lookName, CGroup::GetStaticTypeInfo(), self);
        if (!look)
            continue;
        for (const char* stateName : kConnectStateNames)
        {
            if (!look->FindChild(stateName))
                m_pHierarchy->CreateObject(stateName, CPanel::GetStaticTypeInfo(), look);
        }
    }
}

// Finds the state widgets again by name after a load, a creation or a layout change. Each is kept
// twice: weakly, to be taken when it must change, and as a bare address for cheap comparison. The
// two tables must be filled together.
void CFPConnectButton::BindStateObjects()
{
    for (int look = 0; look < 2; ++look)
    {
        // Cleared before the group is looked up, so a look whose group has gone doesn't keep its
        // old widgets.
        for (int state = 0; state < STATE_COUNT; ++state)
        {
            m_States[look][state].reset();
            m_StatePointers[look][state] = nullptr;
        }
        const std::shared_ptr<CHierarchyObject> group = FindChild(kConnectLookNames[look]);
        if (!group)
            continue;
        for (int state = 0; state < STATE_COUNT; ++state)
        {
            const std::shared_ptr<CWidget> widget =
                DynamicCast<CWidget>(group->FindChild(kConnectStateNames[state]));
            m_States[look][state] = widget;
            m_StatePointers[look][state] = widget.get();
        }
        // Groups and state widgets take no input, so that the pointer meets the button and not the
        // pictures on top of it.
        if (const std::shared_ptr<CWidget> groupWidget = DynamicCast<CWidget>(group))
            groupWidget->SetNoInput(true);
    }
    for (auto& look : m_States)
    {
        for (const std::weak_ptr<CWidget>& state : look)
        {
            if (const std::shared_ptr<CWidget> widget = state.lock())
                widget->SetNoInput(true);
        }
    }
    // Resetting the remembered stamp makes the next call check the new entries instead of trusting
    // the previous check.
    m_LiveStamp = 0;
    ForgetEndedStates();
}

// Clears the bare address of each state widget that has ended. It must run before those addresses
// are followed, as only the weak pointers know of an ending.
void CFPConnectButton::ForgetEndedStates()
{
    // An object ends by leaving its parent's list, which changes the stamp: while it stays, the widgets
    // last seen live still are.
    const uint32_t stamp = GetChildListStamp();
    if (stamp == m_LiveStamp)
        return;
    for (int look = 0; look < 2; ++look)
    {
        for (int state = 0; state < STATE_COUNT; ++state)
        {
            if (m_States[look][state].expired())
                m_StatePointers[look][state] = nullptr;
        }
    }
    m_LiveStamp = stamp;
}

// The one place where flags become pictures and events. Logged out, waiting, with neither hover
// nor press, it shows "Normal" and "Spin (overlay)" of the "Connect" group and hides the other
// state widgets of both groups.
void CFPConnectButton::UpdateLook()
{
    const bool logged = IsLoggedIn();
    const int look = logged ? 1 : 0;
    ForgetEndedStates();
    // The state widgets that live, by address: only compared here, never followed.
    const CWidget* const* live = m_StatePointers[look];
    // Later tests override earlier ones, and each applies only if that child exists: a layout with
    // just "Normal" shows it throughout.
    const CWidget* shown = live[STATE_NORMAL];
    if (m_Pressed && live[STATE_PUSH] != nullptr)
        shown = live[STATE_PUSH];
    if (m_Hover && live[STATE_OVER] != nullptr)
        shown = live[STATE_OVER];
    const CWidget* spin = m_Waiting ? live[STATE_SPIN] : nullptr;
    // Hiding everything and showing the one would touch every drawable on each poll; only changes are made.
    // Each widget is taken only to be changed; a change may end others, which are then passed over.
    for (int lookIndex = 0; lookIndex < 2; ++lookIndex)
    {
        for (int state = 0; state < STATE_COUNT; ++state)
        {
            // Checked again for each widget, because showing or hiding the one before may have
            // ended this one.
            ForgetEndedStates();
            const CWidget* widget = m_StatePointers[lookIndex][state];
            if (widget == nullptr)
                continue;
            const bool wanted = widget == shown || widget == spin;
            if (widget->IsVisibleLocal() != wanted)
                SetStateShown(m_States[lookIndex][state].lock(), wanted);
        }
    }
    const bool wasLoggedIn = m_LastLoggedIn;
    const bool wasWaiting = m_LastWaiting;
    // The new state is stored before any action fires: an action that leads back into this method
    // then finds no change and doesn't fire the same event again.
    m_LastLoggedIn = logged;
    m_LastWaiting = m_Waiting;
    if (logged && !wasLoggedIn)
        FireActions(kConnectOnConnect);
    else if (!logged && wasLoggedIn)
        FireActions(kConnectOnDisconnect);
    if (m_Waiting && !wasWaiting)
        FireActions(kConnectOnWaitStart);
    else if (!m_Waiting && wasWaiting)
        FireActions(kConnectOnWaitEnd);
}

void CFPConnectButton::UpdateHover(const vec2& local)
{
    // Left and top edges count as inside, right and bottom don't: at a width of 100, x = 0 hovers
    // and x = 100 doesn't.
    const bool hover = local.x >= 0.0f && local.y >= 0.0f && local.x < GetWidth() && local.y < GetHeight();
    if (hover == m_Hover)
        return;
    // Set before the look is updated, which reads it. The early return above means the over sound
    // plays once per entry, not on each move.
    m_Hover = hover;
    if (hover)
        EnterOver();
    else
        UpdateLook();
}

void CFPConnectButton::EnterOver()
{
    UpdateLook();
    if ((m_BoolFields & kPlaysButtonSoundsBit) != 0)
        PlayGameSound(kOverSound);
}

// A point that never counts as hovering. A 120 by 40 button gives (-120, -120); a button of no
// size gives zero, which fails the test against its width.
vec2 CFPConnectButton::Outside() const
{
    const float m = std::max(GetWidth(), GetHeight());
    return vec2{-m, -m};
}

void CFPConnectButton::ShowConnectSpinner(bool shown)
{
    // Index 0 is the logged-out look, the one on display while a login is pending.
    SetStateShown(m_States[0][STATE_SPIN].lock(), shown);
}

void CFPConnectButton::ToggleConnection()
{
    if ((m_BoolFields & kPlaysButtonSoundsBit) != 0)
        PlayGameSound(kClickSound);
    const std::shared_ptr<ICredentialsService> credentials = GetCredentials();
    if (!credentials)
        return;
    // The service is asked at the click instead of relying on the last poll, which may be out of
    // date.
    if (credentials->IsLoggedIn())
    {
        credentials->Logout();
        UpdateLook();
        return;
    }
    // The wait lasts until the service answers; a service that answers at once has ended it already.
    m_Waiting = true;
    // The service may keep the callable past the scene: it holds the button alive, not a dangling pointer.
    const std::shared_ptr<CFPConnectButton> self = GetSelfAs<CFPConnectButton>();
    // The flag is raised before this call because the reply may come from within it; set
    // afterwards, it would stay up with no reply left to clear it. In that immediate case no look
    // update has seen the wait, so neither wait event fires.
    credentials->Login(
        [self](bool success, const std::string& message)
        {
            if (self)
                self->OnLoginResult(success, message);
        });
    if (m_Waiting)
        ShowConnectSpinner(true);
}

// The result and message are not used: UpdateLook asks the service itself whether the player is
// logged in. After a login that was waited for, it fires "OnConnect" first and "OnWaitEnd" second.
void CFPConnectButton::OnLoginResult(bool, const std::string&)
{
    m_Waiting = false;
    ShowConnectSpinner(false);
    UpdateLook();
}

void CFPConnectButton::Update(float frameTime)
{
    CWidget::Update(frameTime);
    // A hidden button doesn't poll and its timer stands still, so a change made meanwhile is
    // picked up at a later update of the look.
    if (!IsVisible())
        return;
    m_RefreshTimer -= frameTime;
    if (m_RefreshTimer <= 0.0f)
    {
        UpdateLook();
        // Set to the full period, not added to: a long frame causes one refresh, not several in a
        // row.
        m_RefreshTimer = kRefreshSeconds;
    }
}

void CFPConnectButton::EnterLocation()
{
    UpdateLook();
}

void CFPConnectButton::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    if (!loading)
    {
        // The current state is taken as already known, so the first update of the look fires no
        // event for it. When loading, OnLoad does this.
        m_LastLoggedIn = IsLoggedIn();
        m_LastWaiting = m_Waiting;
        BindStateObjects();
    }
    if (IsInEditor())
    {
        RegisterMechanicsSound(kClickSound);
        RegisterMechanicsSound(kOverSound);
    }
}

void CFPConnectButton::OnLoad()
{
    CWidget::OnLoad();
    // A player already logged in when the scene loads is no news.
    m_LastLoggedIn = IsLoggedIn();
    m_LastWaiting = m_Waiting;
    BindStateObjects();
}

void CFPConnectButton::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (s_GenerateLayoutField.IsNumber(SFieldHandle::NumberOf(field)))
    {
        // The order is needed: the new children must exist before they can be bound, and be bound
        // before the look can show or hide them.
        GenerateLayout();
        BindStateObjects();
        UpdateLook();
    }
}

bool CFPConnectButton::IsMouseGesture(const SGestureEventInfo& gesture)
{
    // The pointer's presses reach the button through the mouse handlers; the same press as a gesture would
    // click, and toggle the log-in, a second time.
    return gesture.device == GESTURE_DEVICE_MOUSE;
}

void CFPConnectButton::SimpleTouchStart(SGestureEventInfo& gesture)
{
    if (IsMouseGesture(gesture))
        return;
    // Forgets a routed click that never arrived after the previous release; otherwise a later
    // genuine one could be swallowed.
    m_RoutedClickToSkip = -1;
    UpdateHover(WorldToLocal(gesture.position, true));
    // A press counts only if it starts on the button. Sliding off and back before lifting still
    // clicks, as the end tests press and hover together.
    m_Pressed = m_Hover;
    UpdateLook();
}

void CFPConnectButton::SimpleTouchUpdate(SGestureEventInfo& gesture)
{
    if (IsMouseGesture(gesture))
        return;
    UpdateHover(WorldToLocal(gesture.position, true));
    UpdateLook();
}

void CFPConnectButton::SimpleTouchEnd(SGestureEventInfo& gesture)
{
    if (IsMouseGesture(gesture))
        return;
    UpdateHover(WorldToLocal(gesture.position, true));
    // Tested before the hover and press flags are cleared below. The order inside matters too: the
    // click is reported, then marked for skipping, and then the connection is toggled.
    if (m_Pressed && m_Hover)
    {
        FireClickEvents(CLICK_TOUCH, gesture.position);
        m_RoutedClickToSkip = CLICK_TOUCH;
        ToggleConnection();
    }
    // A finger that lifted is over nothing.
    UpdateHover(Outside());
    m_Pressed = false;
    UpdateLook();
}

void CFPConnectButton::SimpleTouchCancel(SGestureEventInfo& gesture)
{
    if (IsMouseGesture(gesture))
        return;
    // The press stays until the next one starts or ends: only the hover goes.
    UpdateHover(Outside());
    UpdateLook();
}

void CFPConnectButton::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CWidget::FireMouseEnter(from, position);
    UpdateHover(WorldToLocal(position, true));
    UpdateLook();
}

void CFPConnectButton::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CWidget::FireMouseLeave(to, position);
    // The pointer may leave for a widget drawn over the button while still inside its box: it is gone all
    // the same.
    UpdateHover(Outside());
    UpdateLook();
}

void CFPConnectButton::FireMouseMoveOver(const vec2& position)
{
    CWidget::FireMouseMoveOver(position);
    UpdateHover(WorldToLocal(position, true));
    UpdateLook();
}

void CFPConnectButton::FireMouseButtonDown(int32_t button, const vec2& position)
{
    CWidget::FireMouseButtonDown(button, position);
    UpdateHover(WorldToLocal(position, true));
    // Only the left button clicks: a right press must not end in a left click that logs the player out.
    if (button == MOUSE_CODE_LEFT)
    {
        m_Pressed = m_Hover;
        m_RoutedClickToSkip = -1;
    }
    // UpdateHover refreshes the look only when the hover changes, so a press made while already
    // hovering needs this call.
    UpdateLook();
}

void CFPConnectButton::FireMouseButtonUp(int32_t button, const vec2& position)
{
    CWidget::FireMouseButtonUp(button, position);
    UpdateHover(WorldToLocal(position, true));
    if (button == MOUSE_CODE_LEFT)
    {
        // The press flag is the left button's alone: releasing another button neither clicks nor
        // ends a left press under way.
        if (m_Pressed && m_Hover)
        {
            FireClickEvents(CLICK_LEFT, position);
            m_RoutedClickToSkip = CLICK_LEFT;
            ToggleConnection();
        }
        m_Pressed = false;
    }
    UpdateLook();
}

// Lets one click through per release. Example: on a left release the button calls this with
// CLICK_LEFT while the mark is -1, so the click is reported; the mark then becomes CLICK_LEFT, and
// the routed report of the same click only resets it to -1.
void CFPConnectButton::FireClickEvents(int32_t kind, const vec2& position)
{
    // The input routing reports the click of a release the button has already clicked for itself.
    if (kind == m_RoutedClickToSkip)
    {
        m_RoutedClickToSkip = -1;
        return;
    }
    CWidget::FireClickEvents(kind, position);
    if (m_PlaysMechanicsSounds && (kind == CLICK_LEFT || kind == CLICK_TOUCH))
        PlayGameSound(kClickSound);
}

void CFPConnectButton::GetExpectedGestures(std::set<int32_t>& gestures)
{
    // Asks for the simple touch gesture, which the SimpleTouch handlers above deal with.
    gestures.insert(GESTURE_SIMPLE_TOUCH);
}
} // namespace Tovra
