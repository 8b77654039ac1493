/*
 * Routes keys, mouse events and recognized gestures to the widget concerned and then to the
 * registered listeners. The mouse has one record, m_MouseTarget, that follows the hover; a touch
 * has a sequence, opened by BeginTouchSequence and closed by EndSequence, which keeps its target
 * record and the listener list it began with. Gestures of both kinds meet in SendGestureEvent,
 * where the touch grab manager comes before the widget. Handlers run content that may call back
 * in, so records are held in local copies and members are emptied before a record closes. Resets
 * asked for during a frame, and simulated grabs, wait for EndFrame.
 */
#include "core/Source/Input/CWidgetsInputManager.h"

#include <algorithm>
#include <cmath>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/IHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Input/InputKeys.h"
#include "core/Source/Widgets/CWidget.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Threads/Clock.h"

namespace Tovra
{
namespace
{
// Debug flags 1 and 4: the input's lines on the debug overlay.
constexpr uint32_t kDebugInputFlags = 5;

// The grab kind a toggling click gives: its button, a touch for -1.
int32_t GrabKindOf(int32_t kind)
{
    // Any value other than -1, 1 and 2 gives 0, so button 0 and an unexpected button 4 share a
    // kind.
    if (kind == 1 || kind == 2)
        return kind;
    return kind == -1 ? 3 : 0;
}
} // namespace

std::shared_ptr<CWidgetsInputManager> CWidgetsInputManager::Create()
{
    std::shared_ptr<CWidgetsInputManager> manager(new CWidgetsInputManager());
    // Filled here and not in the constructor, because a shared owner of the object exists only
    // once construction is over.
    manager->m_Self = manager;
    return manager;
}

CWidgetsInputManager::CWidgetsInputManager() : m_TouchGrabManager(std::make_unique<CTouchGrabManager>())
{
}

CWidgetsInputManager::~CWidgetsInputManager()
{
    // The records close what is open on their widgets while the filter still exists.
    m_MouseTarget.reset();
    m_Sequences.clear();
}

std::shared_ptr<CInputEventsProxy> CWidgetsInputManager::MakeRecord(const std::shared_ptr<CWidget>& widget,
                                                                    int32_t device)
{
    return std::make_shared<CInputEventsProxy>(*this, widget, device);
}

std::shared_ptr<CWidget> CWidgetsInputManager::WidgetAt(const vec2& position)
{
    std::shared_ptr<IHierarchy> root = m_Root.lock();
    // Without a root there is nothing under any point, and callers go on with a null widget.
    return root ? root->FindWidgetAt(position, false) : nullptr;
}

void CWidgetsInputManager::DropMouseTarget()
{
    // Moved out first: closing the record runs content, which may come back here.
    std::shared_ptr<CInputEventsProxy> record = std::move(m_MouseTarget);
    // The record closes at the end of this scope, or later when a caller such as HandleMouseMove
    // still holds a copy; by then the member is empty either way.
    m_MouseTarget.reset();
}

// ---- Listeners
// ---------------------------------------------------------------------------------------------

void CWidgetsInputManager::AddListener(const std::shared_ptr<CHierarchyObject>& listener,
                                       const std::set<int32_t>& types)
{
    if (!listener)
        return;
    const uint32_t typeBits = GestureTypeBits(types);
    const SListenerList& current = *m_Listeners;
    for (size_t i = 0; i < current.size(); ++i)
    {
        // Adding a live listener again replaces its types and keeps its place in the order, so it
        // is never called twice for one event.
        if (current[i].key == listener.get() && !current[i].object.expired())
        {
            // Reached by index, since EditListeners may put a copy in place of the list that
            // current refers to.
            SListener& entry = EditListeners()[i];
            entry.types = types;
            entry.typeBits = typeBits;
            return;
        }
    }
    // An entry whose object died may carry the same address as the new one; it goes first. So do the entries
    // of every listener that died without leaving (the project, a scroll area): an entry's weak reference
    // holds its object's whole block, which the location it belonged to would otherwise leave behind.
    RemoveListener(listener.get());
    const auto died = [](const SListener& entry) { return entry.object.expired(); };
    if (std::any_of(m_Listeners->begin(), m_Listeners->end(), died))
    {
        SListenerList& listeners = EditListeners();
        listeners.erase(std::remove_if(listeners.begin(), listeners.end(), died), listeners.end());
        // Several keys can share a bit, so the bit of a removed key cannot just be cleared; the
        // mask is built again from the entries that remain.
        m_ListenerKeyBits = 0;
        for (const SListener& entry : listeners)
            m_ListenerKeyBits |= ListenerKeyBit(entry.key);
    }
    // New listeners go to the end, and events are handed out in that order.
    EditListeners().push_back(SListener{listener.get(), listener, types, typeBits});
    m_ListenerKeyBits |= ListenerKeyBit(listener.get());
}

// Gives a key one of 64 bits for the mask m_ListenerKeyBits. A clear bit proves that the key is
// not registered; a set bit only means that it may be, and the list must be searched. For address
// 0x10 the shift leaves 1, the product is the constant itself, and its top six bits are 39, so bit
// 39 is set; address 0x20 gives bit 15. Adding and removing must use this same function, or
// ForgetWidget would skip a listener that is registered.
uint64_t CWidgetsInputManager::ListenerKeyBit(const CHierarchyObject* key)
{
    // Objects lie at least 16 bytes apart; the multiply spreads the address's bits over the top six.
    const uint64_t address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)) >> 4;
    return uint64_t{1} << ((address * 0x9E3779B97F4A7C15ull) >> 58);
}

void CWidgetsInputManager::RemoveListener(const CHierarchyObject* listener)
{
    // Compared by address alone, so an object already being destroyed, whose weak reference has
    // expired, is still found.
    auto matches = [listener](const SListener& entry) { return entry.key == listener; };
    if (std::any_of(m_Listeners->begin(), m_Listeners->end(), matches))
    {
        SListenerList& listeners = EditListeners();
        listeners.erase(std::remove_if(listeners.begin(), listeners.end(), matches), listeners.end());
        m_ListenerKeyBits = 0;
        for (const SListener& entry : listeners)
            m_ListenerKeyBits |= ListenerKeyBit(entry.key);
    }
    // A sequence may hold an older list than the registry, so each one is searched as well, even
    // if the registry had no match.
    for (SSequence& sequence : m_Sequences)
    {
        if (!sequence.listeners ||
            std::none_of(sequence.listeners->begin(), sequence.listeners->end(), matches))
            continue;
        // The filtered list is a new one, because the old one may be shared with another sequence
        // or with a dispatch that is walking it.
        auto kept = std::make_shared<SListenerList>();
        std::remove_copy_if(sequence.listeners->begin(), sequence.listeners->end(), std::back_inserter(*kept),
                            matches);
        sequence.listeners = std::move(kept);
    }
}

// Gives the registry for writing. A count above one means that a sequence or a running dispatch
// shares the list, so the change goes to a fresh copy: with three listeners and a touch in
// progress, adding a fourth leaves the touch with its three. Every change to m_Listeners has to
// come through here. The returned reference should be used at once, since the next call may
// replace the list.
CWidgetsInputManager::SListenerList& CWidgetsInputManager::EditListeners()
{
    if (m_Listeners.use_count() > 1)
        m_Listeners = std::make_shared<SListenerList>(*m_Listeners);
    return *m_Listeners;
}

bool CWidgetsInputManager::IsListener(const CHierarchyObject* listener) const
{
    // Asks the current registry and not a sequence's list, which is how a walk over an older list
    // notices removals.
    return std::any_of(m_Listeners->begin(), m_Listeners->end(),
                       [listener](const SListener& entry)
                       { return entry.key == listener && !entry.object.expired(); });
}

size_t CWidgetsInputManager::GetListenerCount() const
{
    // Entries of dead objects stay until the next new listener is added, so the list's size can be
    // larger than this count.
    return static_cast<size_t>(std::count_if(m_Listeners->begin(), m_Listeners->end(),
                                             [](const SListener& entry) { return !entry.object.expired(); }));
}

// The result points into the vector, so beginning or ending a sequence makes it invalid; callers
// do not keep it across calls that run content.
CWidgetsInputManager::SSequence* CWidgetsInputManager::FindSequence(int32_t sequenceId)
{
    for (SSequence& sequence : m_Sequences)
    {
        if (sequence.id == sequenceId)
            return &sequence;
    }
    return nullptr;
}

// Calls each live listener once. Keys and mouse events use the registry as it is now, while a
// touch uses the list its sequence began with, so a listener added in the middle of a touch hears
// nothing of that touch.
template <typename Call>
void CWidgetsInputManager::NotifyListeners(int32_t sequenceId, Call call)
{
    // The list is held for the dispatch: a registry shared is copied before it changes, so a listener that
    // leaves its location during its call (and unregisters), or registers another, changes a copy, and the
    // walk sees the listeners as the event found them. One removed meanwhile no longer hears.
    std::shared_ptr<const SListenerList> held;
    if (sequenceId != kMouseSequenceId)
    {
        if (const SSequence* sequence = FindSequence(sequenceId); sequence && sequence->listeners)
            held = sequence->listeners;
    }
    // A touch whose sequence has already ended falls back to the registry.
    if (!held)
    {
        if (m_Listeners->empty())
            return;
        held = m_Listeners;
    }
    for (const SListener& entry : *held)
    {
        // The locked pointer keeps the listener alive through its own call, even if the call
        // destroys the last other reference.
        std::shared_ptr<CHierarchyObject> object = entry.object.lock();
        if (object && IsListener(entry.key))
            call(*object);
    }
}

// ---- Keys
// --------------------------------------------------------------------------------------------------

void CWidgetsInputManager::HandleKeyDown(int32_t key, int32_t modifiers)
{
    std::shared_ptr<IHierarchy> root = m_Root.lock();
    // The hierarchy gets the key first. Its answer does not stop the listeners: they all hear the
    // key and are told whether it was taken, which is false when there is no root.
    const bool handled = root && root->BroadcastKey(key, true);
    NotifyListeners(kMouseSequenceId,
                    [&](CHierarchyObject& listener) { listener.OnInputKeyDown(key, modifiers, handled); });
}

void CWidgetsInputManager::HandleKeyUp(int32_t key, int32_t modifiers)
{
    std::shared_ptr<IHierarchy> root = m_Root.lock();
    const bool handled = root && root->BroadcastKey(key, false);
    NotifyListeners(kMouseSequenceId,
                    [&](CHierarchyObject& listener) { listener.OnInputKeyUp(key, modifiers, handled); });
}

void CWidgetsInputManager::HandleCharacter(int32_t character)
{
    std::shared_ptr<IHierarchy> root = m_Root.lock();
    const bool handled = root && root->BroadcastChar(character);
    NotifyListeners(kMouseSequenceId,
                    [&](CHierarchyObject& listener) { listener.OnInputCharacter(character, handled); });
}

// ---- Mouse
// -------------------------------------------------------------------------------------------------

void CWidgetsInputManager::HandleMouseMove(const vec2& position, int32_t modifiers)
{
    m_PointerPosition = position;
    m_Modifiers = modifiers;
    // From the first real move on, RefreshHover may act; before that m_PointerPosition says
    // nothing about the screen.
    m_PointerSeen = true;
    std::shared_ptr<CWidget> hit = WidgetAt(position);
    // A local copy, because the calls below run content that may drop or replace m_MouseTarget
    // while the record is still in use.
    std::shared_ptr<CInputEventsProxy> record = m_MouseTarget;
    // The widget was destroyed since the last event; its record is dropped and the move goes on as
    // if nothing had been hovered.
    if (record && !record->IsLive())
    {
        DropMouseTarget();
        record.reset();
    }
    if (record && record->IsActive(GESTURE_DRAG))
        return; // the drag moves the widget through the gesture path
    // While a grab is on, a move becomes an update of that grab. Hover does not change, and
    // listeners hear the gesture update in place of OnInputMouseMove.
    if (record && record->IsActive(GESTURE_GRAB))
    {
        m_MouseGrab.state = GESTURE_STATE_CHANGED;
        m_MouseGrab.position = position;
        m_MouseGrab.modifiers = modifiers;
        m_MouseGrab.dropPending = false;
        // Tells the receiver whether button 0 is down during the move: BEGAN when it is, POSSIBLE
        // when it is not.
        m_MouseGrab.value = record->IsPressed(0) ? GESTURE_STATE_BEGAN : GESTURE_STATE_POSSIBLE;
        HandleGestureUpdate(kMouseSequenceId, &m_MouseGrab);
        return;
    }
    if (record)
    {
        std::shared_ptr<CWidget> current = record->GetWidget();
        // A widget pressed for a drag keeps the hover until the drag starts or fails.
        const bool stays = current == hit || (record->Expects(GESTURE_DRAG) &&
                                              !record->HasFailed(GESTURE_DRAG) && record->IsPressed(0));
        if (stays)
        {
            if (record->IsMouseOver())
                record->MouseMoveOver(position);
            else
                record->MouseEnter(nullptr, position);
        }
        else
        {
            if (record->IsMouseOver())
                record->MouseLeave(hit, position);
            // The leave handler may have replaced the target, hence the comparison. A record that
            // is not idle survives a move onto empty space, but not a move onto another widget.
            if (m_MouseTarget == record && (record->IsIdle() || hit))
                DropMouseTarget();
            // Skipped when a record is still in place, whether kept above or put there by content
            // during the leave.
            if (hit && !m_MouseTarget)
            {
                m_MouseTarget = MakeRecord(hit, GESTURE_DEVICE_MOUSE);
                // Held for the call, since the enter handler may drop m_MouseTarget and with it
                // the record whose method is running.
                std::shared_ptr<CInputEventsProxy> entered = m_MouseTarget;
                entered->MouseEnter(current, position);
            }
        }
    }
    else if (hit)
    {
        m_MouseTarget = MakeRecord(hit, GESTURE_DEVICE_MOUSE);
        std::shared_ptr<CInputEventsProxy> entered = m_MouseTarget;
        entered->MouseEnter(nullptr, position);
    }
    // Sent with a null widget too, so listeners can follow the pointer over empty space.
    NotifyListeners(kMouseSequenceId,
                    [&](CHierarchyObject& listener) { listener.OnInputMouseMove(hit, position, modifiers); });
}

void CWidgetsInputManager::HandleMouseButtonDown(const vec2& position, int32_t button, int32_t modifiers)
{
    m_PointerPosition = position;
    m_Modifiers = modifiers;
    std::shared_ptr<CWidget> hit = WidgetAt(position);
    // A press can come without a move before it, so the record is matched to the widget under the
    // pointer first. A widget being dragged or grabbed keeps the mouse wherever the pointer is.
    if (m_MouseTarget && m_MouseTarget->GetWidget() != hit && !m_MouseTarget->IsActive(GESTURE_DRAG) &&
        !m_MouseTarget->IsActive(GESTURE_GRAB))
        DropMouseTarget();
    if (!m_MouseTarget && hit)
        m_MouseTarget = MakeRecord(hit, GESTURE_DEVICE_MOUSE);
    std::shared_ptr<CInputEventsProxy> record = m_MouseTarget;
    // A press begins the gestures the widget wants now, not those it wanted when the pointer came over it.
    if (record && record->IsAtRest())
    {
        record->RefreshExpectedGestures();
        record->ForgetFailedGestures();
    }
    // Only buttons 0 to 2 are tracked, and a second down without an up between them does not press
    // again. Listeners below hear the event in either case.
    if (record && button >= 0 && button <= 2 && !record->IsPressed(button))
        record->Press(button, position);
    std::shared_ptr<CWidget> widget = record ? record->GetWidget() : nullptr;
    const int32_t key = MouseButtonToKey(button);
    NotifyListeners(kMouseSequenceId,
                    [&](CHierarchyObject& listener) { listener.OnInputMouseDown(widget, position, key); });
}

void CWidgetsInputManager::HandleMouseButtonUp(const vec2& position, int32_t button, int32_t modifiers)
{
    m_PointerPosition = position;
    m_Modifiers = modifiers;
    // Looked up before the release, whose handlers may move or hide widgets; the click test needs
    // what lay under the pointer when the button came up.
    std::shared_ptr<CWidget> hit = WidgetAt(position);
    std::shared_ptr<CInputEventsProxy> record = m_MouseTarget;
    std::shared_ptr<CWidget> widget = record ? record->GetWidget() : nullptr;
    bool clicked = false;
    // A button that went down elsewhere was not pressed on this record, so its release makes no
    // click here.
    if (record && record->IsPressed(button))
    {
        record->Release(button, position);
        // A left click on a widget that expects drags comes from the tap gesture instead.
        if (!(button == 0 && record->Expects(GESTURE_DRAG)))
        {
            const bool grabbing = record->IsActive(GESTURE_GRAB);
            // A click needs the pointer to be still on the pressed widget. A held widget is
            // exempt, since the place where it is put down is usually not its own.
            if (widget == hit || grabbing)
            {
                // With a grab on, any tracked button puts the widget down. Without one, only
                // button 0 picks it up, so button 1 on the same widget is an ordinary click.
                if (grabbing || (record->Expects(GESTURE_GRAB) && button == 0))
                {
                    ToggleMouseGrab(position, button, modifiers, false);
                }
                else
                {
                    record->Click(button, position);
                    clicked = true;
                }
            }
        }
    }
    // Dropped only if it is still the current record, because the handlers above may have put
    // another in its place.
    if (record && m_MouseTarget == record && record->IsIdle())
        DropMouseTarget();
    const int32_t key = MouseButtonToKey(button);
    NotifyListeners(kMouseSequenceId,
                    [&](CHierarchyObject& listener) { listener.OnInputMouseUp(widget, position, key); });
    // Follows the mouse-up for all listeners. A grab toggle is not reported as a click, and a left
    // click on a drag widget is reported by HandleTap.
    if (clicked)
        NotifyListeners(kMouseSequenceId,
                        [&](CHierarchyObject& listener) { listener.OnInputClick(widget, position, key); });
}

void CWidgetsInputManager::HandleMouseWheel(const vec2& position, float delta, int32_t modifiers)
{
    // The record's widget comes before the one under the pointer, so during a drag the wheel goes
    // to the dragged widget. With no record, or a dead widget in it, the position decides.
    std::shared_ptr<CWidget> widget = m_MouseTarget ? m_MouseTarget->GetWidget() : nullptr;
    if (!widget)
        widget = WidgetAt(position);
    if (widget)
        widget->MouseWheelTurned(delta, modifiers);
    NotifyListeners(kMouseSequenceId, [&](CHierarchyObject& listener)
                    { listener.OnInputMouseWheel(widget, delta, modifiers); });
}

void CWidgetsInputManager::RefreshHover(uint32_t)
{
    // Hover follows widgets that move under a still pointer; a touch screen has no hover.
    if (!m_PointerSeen)
        return;
    std::shared_ptr<CWidget> hit = WidgetAt(m_PointerPosition);
    std::shared_ptr<CWidget> current = m_MouseTarget ? m_MouseTarget->GetWidget() : nullptr;
    // Replays the last position as a move, so enter, leave and the listeners follow the usual
    // path. Nothing is sent while the same widget stays under the pointer.
    if (hit != current)
        HandleMouseMove(m_PointerPosition, m_Modifiers);
}

// Ends the mouse grab if one is on and begins one otherwise. m_MouseGrab is kept between the two
// calls and reused by each move, so the fields set at the start, such as type and fastGrab, are
// still there at the end. The widget is whatever m_MouseTarget holds at the time of the call.
void CWidgetsInputManager::ToggleMouseGrab(const vec2& position, int32_t kind, int32_t modifiers, bool fast)
{
    if (m_MouseTarget && m_MouseTarget->IsActive(GESTURE_GRAB))
    {
        m_MouseGrab.state = GESTURE_STATE_ENDED;
        m_MouseGrab.value = GESTURE_STATE_POSSIBLE;
        m_MouseGrab.grabKind = GrabKindOf(kind);
        m_MouseGrab.position = position;
        m_MouseGrab.modifiers = modifiers;
        HandleGestureEnd(kMouseSequenceId, &m_MouseGrab);
        // Cleared after the widget and the listeners have had the event, so an answer to this drop
        // is not carried into a later one.
        m_MouseGrab.dropPending = false;
        return;
    }
    // Starts from a blank record so that nothing of the previous grab shows in this one.
    m_MouseGrab = SGrabGestureEventInfo{};
    m_MouseGrab.type = GESTURE_GRAB;
    m_MouseGrab.state = GESTURE_STATE_BEGAN;
    m_MouseGrab.grabKind = GrabKindOf(kind);
    m_MouseGrab.modifiers = modifiers;
    m_MouseGrab.position = position;
    m_MouseGrab.fastGrab = fast;
    HandleGestureStart(kMouseSequenceId, &m_MouseGrab);
}

// ---- Gestures
// ----------------------------------------------------------------------------------------------

void CWidgetsInputManager::HandleTap(int32_t sequenceId, const vec2& position)
{
    if (sequenceId == kMouseSequenceId)
    {
        std::shared_ptr<CInputEventsProxy> record = m_MouseTarget;
        // Other widgets got their click from the button release already; letting them through here
        // would click them twice.
        if (!record || !record->Expects(GESTURE_DRAG))
            return;
        if (record->Expects(GESTURE_GRAB))
        {
            ToggleMouseGrab(position, 0, m_Modifiers, false);
            return;
        }
        record->Click(CLICK_LEFT, position);
        std::shared_ptr<CWidget> widget = record->GetWidget();
        NotifyListeners(kMouseSequenceId, [&](CHierarchyObject& listener)
                        { listener.OnInputClick(widget, position, MOUSE_CODE_LEFT); });
        return;
    }
    SSequence* sequence = FindSequence(sequenceId);
    // Copied out of the sequence, which may be gone or moved in memory once OfferTap has run
    // content.
    std::shared_ptr<CInputEventsProxy> target = sequence ? sequence->target : nullptr;
    std::shared_ptr<CWidget> widget = target ? target->GetWidget() : nullptr;
    // The grab manager comes first. If it uses the tap, the tapped widget gets no click and the
    // listeners get a grab event instead of a tap.
    if (m_TouchGrabManager->OfferTap(widget, position))
    {
        SGrabGestureEventInfo record;
        record.device = GESTURE_DEVICE_TOUCH;
        record.type = GESTURE_GRAB;
        record.grabKind = 3;
        record.position = position;
        record.timeMs = GetTickMs();
        std::shared_ptr<CWidget> held = m_TouchGrabManager->GetGrabbed();
        // Judged by what is held after the tap: a pick-up reports BEGAN and a finished drop ENDED.
        // A drop left pending still holds its widget and so reports BEGAN.
        record.state = held ? GESTURE_STATE_BEGAN : GESTURE_STATE_ENDED;
        NotifyListeners(sequenceId,
                        [&](CHierarchyObject& listener) { listener.OnInputGestureStart(held, &record); });
        return;
    }
    if (target)
        target->Click(CLICK_TOUCH, position);
    NotifyListeners(sequenceId, [&](CHierarchyObject& listener) { listener.OnInputTap(widget, position); });
}

void CWidgetsInputManager::HandleGestureStart(int32_t sequenceId, SGestureEventInfo* gesture)
{
    // The time is stamped at the start and left alone by updates and the end, which lets
    // SendGestureEvent work out how long a drag took.
    gesture->timeMs = GetTickMs();
    SendGestureEvent(sequenceId, gesture);
}

void CWidgetsInputManager::HandleGestureUpdate(int32_t sequenceId, SGestureEventInfo* gesture)
{
    SendGestureEvent(sequenceId, gesture);
}

void CWidgetsInputManager::HandleGestureEnd(int32_t sequenceId, SGestureEventInfo* gesture)
{
    SendGestureEvent(sequenceId, gesture);
}

void CWidgetsInputManager::HandleGestureCancel(int32_t sequenceId, SGestureEventInfo* gesture)
{
    SendGestureEvent(sequenceId, gesture);
}

void CWidgetsInputManager::HandleGestureRecognized(int32_t sequenceId, SGestureEventInfo* gesture)
{
    gesture->timeMs = GetTickMs();
    SendGestureEvent(sequenceId, gesture);
}

void CWidgetsInputManager::HandleGestureFailed(int32_t sequenceId, SGestureEventInfo* gesture)
{
    SendGestureEvent(sequenceId, gesture);
}

// The common path of all gesture events. In order: the touch grab manager may cancel a held grab,
// a mouse grab may swallow the drag, a short drag may turn into a fast grab, the target gets the
// event, the listeners get it, and last the fast grab begins. The record is shared by all of them
// and may be changed on the way.
void CWidgetsInputManager::SendGestureEvent(int32_t sequenceId, SGestureEventInfo* gesture)
{
    const bool mouse = sequenceId == kMouseSequenceId;
    gesture->device = mouse ? GESTURE_DEVICE_MOUSE : GESTURE_DEVICE_TOUCH;
    const int32_t type = gesture->type;
    SSequence* sequence = mouse ? nullptr : FindSequence(sequenceId);
    std::shared_ptr<CInputEventsProxy> target =
        mouse ? m_MouseTarget : (sequence ? sequence->target : nullptr);

    if (!mouse && (type == GESTURE_DRAG || type == GESTURE_PINCH))
    {
        // A widget that neither expects nor is performing this gesture is passed as null, and a
        // drag with a null widget does not cancel the held grab.
        std::shared_ptr<CWidget> widget =
            target && (target->Expects(type) || target->IsActive(type)) ? target->GetWidget() : nullptr;
        // True means that a grab was cancelled. Listeners are told of that with a record of its
        // own, and the drag or pinch then still goes on to its target below.
        if (m_TouchGrabManager->OfferGesture(*gesture, widget))
        {
            SGrabGestureEventInfo record;
            record.device = GESTURE_DEVICE_TOUCH;
            record.type = GESTURE_GRAB;
            record.state = GESTURE_STATE_CANCELLED;
            record.grabKind = 3;
            std::shared_ptr<CWidget> held = m_TouchGrabManager->GetGrabbed();
            if (held)
                record.position = held->GetPositionAbsolute();
            NotifyListeners(sequenceId,
                            [&](CHierarchyObject& listener) { listener.OnInputGestureStart(held, &record); });
        }
    }
    // While the mouse holds a grab, a drag only serves to put it down.
    if (mouse && type == GESTURE_DRAG && target && target->IsActive(GESTURE_GRAB))
    {
        // The other states of the drag are swallowed here, so neither the widget nor a listener
        // sees them.
        if (gesture->state == GESTURE_STATE_ENDED)
            ToggleMouseGrab(gesture->position, 0, m_Modifiers, false);
        return;
    }
    bool fastGrab = false;
    // A quick, short drag on a widget that also expects grabs is taken as a pick-up. The widget's
    // options can rule this out, and the drag must really have begun on it.
    if (mouse && type == GESTURE_DRAG && gesture->state == GESTURE_STATE_ENDED && target &&
        target->IsLive() && (target->GetOptions() & CWidget::kNoFastGrabOption) == 0 &&
        target->IsActive(GESTURE_DRAG) && target->Expects(GESTURE_GRAB))
    {
        const auto& drag = static_cast<const SDragGestureEventInfo&>(*gesture);
        const vec2 moved = drag.position - drag.startPosition;
        // Straight-line distance: a move of (3, 4) counts as 5. Distance and time must both be
        // below their limits; a value equal to the limit leaves a normal drag.
        const float distance = std::sqrt(moved.x * moved.x + moved.y * moved.y);
        if (distance < kFastGrabDistance && GetTickMs() - drag.timeMs < kFastGrabMs)
        {
            // Changed before the dispatch, so the widget and the listeners hear the drag cancelled
            // and not dropped.
            gesture->state = GESTURE_STATE_CANCELLED;
            fastGrab = true;
        }
    }
    // An active gesture is let through even if the widget no longer expects it, so that what began
    // can also end.
    if (target && (target->Expects(type) || target->IsActive(type)))
        target->DispatchGesture(*gesture);
    // A listener hears five states; for the others (a failure, which every touch brings to most
    // recognizers) no listener is called, so none can rewrite the record for the next one either.
    const int32_t state = gesture->state;
    const bool heard = state == GESTURE_STATE_RECOGNIZED || state == GESTURE_STATE_BEGAN ||
                       state == GESTURE_STATE_CHANGED || state == GESTURE_STATE_ENDED ||
                       state == GESTURE_STATE_CANCELLED;
    std::shared_ptr<CWidget> widget = target && heard ? target->GetWidget() : nullptr;
    if (heard)
        NotifyListeners(sequenceId,
                        [&](CHierarchyObject& listener)
                        {
                            switch (gesture->state)
                            {
                            case GESTURE_STATE_RECOGNIZED:
                                listener.OnInputGestureRecognized(widget, gesture);
                                break;
                            case GESTURE_STATE_BEGAN:
                                listener.OnInputGestureStart(widget, gesture);
                                break;
                            case GESTURE_STATE_CHANGED:
                                listener.OnInputGestureUpdate(widget, gesture);
                                break;
                            case GESTURE_STATE_ENDED:
                                listener.OnInputGestureEnd(widget, gesture);
                                break;
                            case GESTURE_STATE_CANCELLED:
                                listener.OnInputGestureCancel(widget, gesture);
                                break;
                            default:
                                break;
                            }
                            // A listener may have rewritten the record; the next one reads it as sent.
                            gesture->type = type;
                        });
    // Only now, with the drag closed for everyone: the new grab goes through this same function
    // and would otherwise overlap the drag.
    if (fastGrab)
    {
        ToggleMouseGrab(gesture->position, 0, m_Modifiers, true);
        TV_LOG_INFO(1, "FAST GRAB");
    }
}

// ---- Sequences and frames
// ----------------------------------------------------------------------------------

int32_t CWidgetsInputManager::BeginTouchSequence(const vec2& position, bool isMouse)
{
    // There are just two ids, one for the mouse and one for touch, so a second finger joins the
    // touch sequence in progress and does not get a target of its own.
    const int32_t id = isMouse ? kMouseSequenceId : kTouchSequenceId;
    if (!IsSequenceTracked(id))
    {
        // Shares the registry's list rather than copying it; EditListeners makes the copy if the
        // registry changes while the sequence lives.
        SSequence sequence{id, m_Listeners, nullptr};
        // Over empty space the sequence is tracked without a target, and its gestures still reach
        // the listeners.
        if (std::shared_ptr<CWidget> widget = WidgetAt(position))
            sequence.target = MakeRecord(widget, GESTURE_DEVICE_TOUCH);
        m_Sequences.push_back(std::move(sequence));
    }
    return id;
}

// Like BeginTouchSequence but with the widget given and no look-up by position. If the id is
// already tracked, the widget is ignored, so a caller that needs this target must end the old
// sequence first, as EndFrame does.
int32_t CWidgetsInputManager::BeginSequenceOnWidget(const std::shared_ptr<CWidget>& widget, bool isMouse)
{
    const int32_t id = isMouse ? kMouseSequenceId : kTouchSequenceId;
    if (!IsSequenceTracked(id))
        m_Sequences.push_back(
            SSequence{id, m_Listeners, widget ? MakeRecord(widget, GESTURE_DEVICE_TOUCH) : nullptr});
    return id;
}

bool CWidgetsInputManager::MayFireDeferred(int32_t sequenceId, const vec2& position)
{
    SSequence* sequence = FindSequence(sequenceId);
    // False tells the caller that the sequence is over and its deferred gesture has nowhere to go.
    if (!sequence)
        return false;
    std::shared_ptr<CWidget> widget = WidgetAt(position);
    // The widget under the second finger's point becomes the target of the deferred gesture.
    sequence = FindSequence(sequenceId);
    // The look-up by position calls into the hierarchy, so the sequence is found again and may
    // have ended meanwhile.
    if (!sequence)
        return false;
    // The same widget keeps its record and the state in it; only another widget gets a new record,
    // and empty space leaves the sequence without a target.
    if (!widget)
        sequence->target.reset();
    else if (!sequence->target || sequence->target->GetWidgetKey() != widget.get())
        sequence->target = MakeRecord(widget, GESTURE_DEVICE_MOUSE);
    return true;
}

// Fills types with all that the target or a live listener wants from this sequence, then lets the
// filter change the result. An unknown sequence has no target and uses the registry's listeners.
// GetExpectedGestureBits must give the same answer, so a change to one belongs in both.
void CWidgetsInputManager::CollectExpectedGestures(int32_t sequenceId, std::set<int32_t>& types)
{
    types.clear();
    SSequence* sequence = FindSequence(sequenceId);
    std::shared_ptr<CInputEventsProxy> target = sequence ? sequence->target : nullptr;
    if (target)
        types = target->GetExpectedGestures();
    const SListenerList& listeners = sequence && sequence->listeners ? *sequence->listeners : *m_Listeners;
    for (const SListener& entry : listeners)
    {
        if (!entry.object.expired())
            types.insert(entry.types.begin(), entry.types.end());
    }
    // The mouse grabs by clicking, not by a grab gesture: the click is the tap.
    if (sequenceId == kMouseSequenceId && types.erase(GESTURE_GRAB) != 0)
        types.insert(GESTURE_TAP);
    if (std::shared_ptr<CWidget> widget = target ? target->GetWidget() : nullptr)
        m_Filter.FilterExpectedGestures(*widget, types);
}

uint32_t CWidgetsInputManager::GetExpectedGestureBits(int32_t sequenceId)
{
    // The same answer as CollectExpectedGestures, from the masks kept beside the sets: asked for every
    // finger put down, it builds no set. A type beyond the mask takes the set path.
    SSequence* sequence = FindSequence(sequenceId);
    // A pointer to the member, not a copy, which spares a reference count on this often-used path.
    const std::shared_ptr<CInputEventsProxy>* target = sequence ? &sequence->target : nullptr;
    uint32_t bits = target && *target ? (*target)->GetExpectedGestureBits() : 0u;
    const SListenerList& listeners = sequence && sequence->listeners ? *sequence->listeners : *m_Listeners;
    for (const SListener& entry : listeners)
    {
        if (!entry.object.expired())
            bits |= entry.typeBits;
    }
    // All bits set marks a type that the mask cannot hold. The mark survives the OR with other
    // masks, so one such entry is enough to send the whole question to the set path.
    if (bits == ~0u)
        return IWidgetsInputManager::GetExpectedGestureBits(sequenceId);
    if (sequenceId == kMouseSequenceId && (bits & (1u << GESTURE_GRAB)) != 0)
        bits = (bits & ~(1u << GESTURE_GRAB)) | (1u << GESTURE_TAP);
    if (target && *target)
    {
        if (std::shared_ptr<CWidget> widget = (*target)->GetWidget())
            bits = m_Filter.FilterExpectedGestureBits(*widget, bits);
    }
    return bits;
}

bool CWidgetsInputManager::IsSequenceTracked(int32_t sequenceId) const
{
    return std::any_of(m_Sequences.begin(), m_Sequences.end(),
                       [sequenceId](const SSequence& sequence) { return sequence.id == sequenceId; });
}

void CWidgetsInputManager::EndSequence(int32_t sequenceId)
{
    // Taken out before the record closes: closing runs content, which may come back here. A sequence
    // begins only when its id is not tracked, so there is at most one.
    auto it = std::find_if(m_Sequences.begin(), m_Sequences.end(),
                           [sequenceId](const SSequence& sequence) { return sequence.id == sequenceId; });
    if (it == m_Sequences.end())
        return;
    // The record closes when this local goes out of scope, after the erase, so content that begins
    // a new sequence finds the id free.
    SSequence ended = std::move(*it);
    m_Sequences.erase(it);
}

void CWidgetsInputManager::SetRoot(const std::shared_ptr<IHierarchy>& root)
{
    m_Root = root;
    m_RootKey = root.get();
    // Runs with the new root in place, so content called by closing records already looks up
    // widgets there. During a frame the reset waits for EndFrame, though the root has changed.
    Reset();
}

bool CWidgetsInputManager::SimulateGrab(const std::shared_ptr<CWidget>& widget, bool byTouch)
{
    std::set<int32_t> expected;
    if (widget)
        widget->GetExpectedGestures(expected);
    // False for a null widget too, whose set stays empty.
    if (expected.count(GESTURE_GRAB) == 0)
        return false;
    // Only noted here and carried out by EndFrame, so true means accepted, not grabbed. A second
    // request before then replaces the first.
    m_SimulatedTarget = widget;
    m_SimulateByTouch = byTouch;
    return true;
}

// The touch grab is released at once; mouse and touch records stay until EndFrame. A simulated
// grab asked for earlier is dropped, while one asked for afterwards survives the reset.
void CWidgetsInputManager::RequestReset()
{
    m_ResetPending = true;
    m_SimulatedTarget.reset();
    m_TouchGrabManager->ReleaseAll();
}

void CWidgetsInputManager::ForgetWidget(CHierarchyObject* object)
{
    // Called for every destroyed object, of which nearly none is known here. A sequence's copy of the
    // registry holds no listener the registry lacks (a removal takes it out of both), so the registry's
    // bits answer for the copies too.
    if ((m_ListenerKeyBits & ListenerKeyBit(object)) != 0)
        RemoveListener(object);
    // Records of a widget destroyed meanwhile clear themselves on their next use.
    if (m_InFrame || object == nullptr)
        return;
    // The cheap test comes first and spares nearly every object the type check. That check must
    // come before the cast, as the object can be of any hierarchy class.
    if (m_TouchGrabManager->HoldsAGrab() && object->IsKindOf(CWidget::GetStaticTypeInfoPtr()))
        m_TouchGrabManager->Release(static_cast<const CWidget*>(object), true);
    // Compares addresses through the record's key, which needs no live widget behind it.
    auto belongs = [object](const std::shared_ptr<CInputEventsProxy>& record)
    { return record && static_cast<const CHierarchyObject*>(record->GetWidgetKey()) == object; };
    if (belongs(m_MouseTarget))
        DropMouseTarget();
    for (const SSequence& sequence : m_Sequences)
    {
        if (belongs(sequence.target))
        {
            EndSequence(sequence.id);
            // EndSequence erased an element of the vector being walked, so the loop must not go
            // on.
            break;
        }
    }
}

void CWidgetsInputManager::EndFrame()
{
    DrawDebugInfo();
    // Cleared before the reset, which would otherwise see a running frame and only ask for itself
    // again.
    m_InFrame = false;
    if (m_ResetPending)
    {
        Reset();
        m_ResetPending = false;
    }
    std::shared_ptr<CWidget> simulated = m_SimulatedTarget.lock();
    // Emptied before the grab runs, so a request made by content during it is kept for the next
    // frame.
    m_SimulatedTarget.reset();
    if (!simulated)
        return;
    // Counts as part of a frame again: a Reset called from the grab's handlers is put off to the
    // next EndFrame and does not pull the records away here.
    m_InFrame = true;
    const vec2 position = simulated->GetPositionAbsolute();
    if (!m_SimulateByTouch)
    {
        DropMouseTarget();
        m_MouseTarget = MakeRecord(simulated, GESTURE_DEVICE_MOUSE);
        std::shared_ptr<CInputEventsProxy> record = m_MouseTarget;
        // The enter comes before the grab, as it would with a real pointer, though
        // m_PointerPosition stays where it was.
        record->MouseEnter(nullptr, position);
        ToggleMouseGrab(position, 0, m_Modifiers, false);
    }
    else
    {
        // A fresh touch sequence on the widget, and the tap a touch begin and end at its position make. The
        // touches in progress end first; resetting the whole input state here would also release the grab
        // this is to make, since its reset reaches the touch grab manager.
        EndSequence(kTouchSequenceId);
        const int32_t sequence = BeginSequenceOnWidget(simulated, false);
        HandleTap(sequence, position);
        // Ending the sequence does not end the grab, which the touch grab manager holds on its
        // own.
        EndSequence(sequence);
    }
    m_InFrame = false;
}

void CWidgetsInputManager::Reset()
{
    // A handler may be using the records that a reset closes, so within a frame this becomes a
    // request.
    if (m_InFrame)
    {
        RequestReset();
        return;
    }
    DropMouseTarget();
    // Moved out so that m_Sequences is already empty when the clear below closes the records and
    // runs content.
    std::vector<SSequence> ended = std::move(m_Sequences);
    m_Sequences.clear();
    ended.clear();
    m_TouchGrabManager->ReleaseAll();
}

// Appends to the vector without clearing it: touch targets first, the mouse last. Idle records are
// left out.
void CWidgetsInputManager::GetActiveGestures(std::vector<std::shared_ptr<SActiveGesturesInfo>>& gestures)
{
    auto add = [&gestures](const std::shared_ptr<CInputEventsProxy>& record)
    {
        if (!record || record->IsIdle())
            return;
        auto info = std::make_shared<SActiveGesturesInfo>();
        info->widget = record->GetWidget();
        info->types = record->GetActiveGestures();
        gestures.push_back(info);
    };
    for (const SSequence& sequence : m_Sequences)
        add(sequence.target);
    add(m_MouseTarget);
}

void CWidgetsInputManager::EndCurrentPress()
{
    // The records let their widgets go without the end handlers; dropping the sequences stops the
    // recognition of the press, and the next one starts afresh.
    if (m_MouseTarget)
        m_MouseTarget->Forget();
    DropMouseTarget();
    m_MouseGrab = SGrabGestureEventInfo{};
    for (const SSequence& sequence : m_Sequences)
    {
        if (sequence.target)
            sequence.target->Forget();
    }
    std::vector<SSequence> ended = std::move(m_Sequences);
    m_Sequences.clear();
    ended.clear();
}

// Lets a grab go on with another widget without an end or a start in between. The touch grab
// manager is served first, then at most one record: the mouse's if it has a grab, else the first
// such sequence.
void CWidgetsInputManager::HandOverGrab(const std::shared_ptr<CWidget>& widget)
{
    if (!widget)
        return;
    m_TouchGrabManager->HandOver(widget);
    auto handOver = [this, &widget](std::shared_ptr<CInputEventsProxy>& record, int32_t device)
    {
        if (!record || !record->IsActive(GESTURE_GRAB) || record->GetWidgetKey() == widget.get())
            return false;
        std::shared_ptr<CInputEventsProxy> next = MakeRecord(widget, device);
        // The new record reads the grab from the old one, so this has to happen before the old one
        // forgets it.
        next->ContinueGrab(*record);
        record->Forget();
        // Swapped before the old record closes: closing runs content, which may come back here.
        std::shared_ptr<CInputEventsProxy> previous = std::move(record);
        record = std::move(next);
        return true;
    };
    if (handOver(m_MouseTarget, GESTURE_DEVICE_MOUSE))
        return;
    for (SSequence& sequence : m_Sequences)
    {
        // Returns straight after a swap, since closing the old record may have changed the vector
        // being walked.
        if (handOver(sequence.target, GESTURE_DEVICE_TOUCH))
            return;
    }
}

void CWidgetsInputManager::SetDragProxyTarget(const std::shared_ptr<CWidget>& widget)
{
    m_TouchGrabManager->SetDragProxyTarget(widget);
}

void CWidgetsInputManager::SetHeldItemSource(const std::weak_ptr<IHeldItemSource>& source)
{
    m_TouchGrabManager->SetHeldItemSource(source);
}

void CWidgetsInputManager::DrawDebugInfo()
{
    ISceneEnvironment* environment = SceneServices().m_Environment;
    if (environment == nullptr || !environment->IsDebugFlagSet(kDebugInputFlags))
        return;
    const color white{1.0f, 1.0f, 1.0f, 1.0f};
    std::string underInput;
    const std::shared_ptr<IInput> input = std::dynamic_pointer_cast<IInput>(GetHierarchyInput());
    const std::shared_ptr<IHierarchy> root = m_Root.lock();
    if (input && root)
    {
        // Uses the input object's position, because m_PointerPosition is set by the mouse handlers
        // alone and knows nothing of touches.
        if (const std::shared_ptr<CWidget> widget = root->FindWidgetAt(input->GetLastInputPosition(), false))
            underInput = "Last input pos widget: " + widget->GetPath();
    }
    environment->DrawDebugText(underInput, white, 1.0f);
    environment->DrawDebugText("", white, 1.0f);
    std::vector<std::string> lines;
    CollectDebugLines(lines);
    // The widgets the filter hides while they are dragged stand out in grey under its description.
    const color usedWidget{0.2f, 0.2f, 0.2f, 1.0f};
    // Searching backwards from index 0 can match only at the start, so this tests for the prefix
    // without scanning the line.
    for (const std::string& line : lines)
        environment->DrawDebugText(line, line.rfind(kFilterUsedWidgetLine, 0) == 0 ? usedWidget : white, 1.0f);
}

void CWidgetsInputManager::CollectDebugLines(std::vector<std::string>& lines)
{
    m_Filter.CollectDebugLines(lines);
    if (m_MouseTarget)
        m_MouseTarget->AppendDebugLines(kMouseSequenceId, lines);
    // Pointers are sorted in place of the sequences, so the lines come out by id while m_Sequences
    // keeps its order.
    std::vector<const SSequence*> ordered;
    for (const SSequence& sequence : m_Sequences)
        ordered.push_back(&sequence);
    std::sort(ordered.begin(), ordered.end(),
              [](const SSequence* a, const SSequence* b) { return a->id < b->id; });
    for (const SSequence* sequence : ordered)
    {
        if (sequence->target)
            sequence->target->AppendDebugLines(sequence->id, lines);
    }
}
} // namespace Tovra
