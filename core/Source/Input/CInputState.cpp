/*
 * Turns one frame's low-level events into pointer, button and key state, listener calls and
 * gesture sequences. ProcessInputChanges clears the last frame's press and release marks, runs the
 * events in arrival order between the manager's BeginFrame and EndFrame, then retires finished
 * sequences. ProcessEvent maps positions and feeds touches, and the left mouse button posing as
 * one, to ProcessTouch, which routes a touch id to its sequence. The manager and listener pointers
 * are set only during ProcessInputChanges, so helpers test them for null. A listener may call
 * Reset in mid-frame, so a running sequence is held by a shared pointer.
 */
#include "core/Source/Input/CInputState.h"

#include <algorithm>
#include <iterator>

#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"
#include "core/Source/Cursor/CCursor.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IHighInputEventsListener.h"
#include "core/Source/Input/IInput.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Threads/Clock.h"

namespace Tovra
{
namespace
{
// Negative, so it cannot meet the ids 0 to 3 that the mouse-to-touch emulation gives its touches.
// ProcessTouch compares with it to tell the manager that a sequence comes from the mouse.
constexpr int32_t kMouseTouchId = -2;

// Null without a scene environment, or when the scene's cursor is absent or of another type. The
// pointer is borrowed from the scene services, so callers use it at once and do not keep it.
CCursor* RootCursor()
{
    ISceneEnvironment* environment = SceneServices().m_Environment;
    return environment ? dynamic_cast<CCursor*>(SceneServices().m_Cursor.get()) : nullptr;
}
} // namespace

// Positions pass through unchanged when there is no input service or it has no transformer.
vec2 CInputState::Transform(const vec2& position) const
{
    IInputPositionsTransformer* transformer = m_Input ? m_Input->GetPositionsTransformer() : nullptr;
    return transformer ? transformer->Transform(position) : position;
}

void CInputState::ProcessInputChanges(const std::vector<SLowLevelInputEvent>& events,
                                      IWidgetsInputManager* manager,
                                      const std::shared_ptr<IHighInputEventsListener>& listener)
{
    m_Manager = manager;
    m_Listener = listener.get();
    // The address of the caller's shared pointer is kept, not a copy, so it must be cleared before
    // this call returns. StartSequence needs the shared pointer itself to hand to the sequences.
    m_ListenerHolder = &listener;
    // Taken before any event runs, so the difference between the two positions is the whole
    // frame's movement, however many moves the batch holds.
    m_PreviousPointerPosition = m_PointerPosition;
    for (int32_t i = 0; i < 3; ++i)
    {
        m_ButtonPressed[i] = false;
        m_ButtonReleased[i] = false;
    }
    // Most frames press and release no key: the slots are cleared only after one that did.
    if (m_KeyEdges)
    {
        for (SKeyState& key : m_Keys)
        {
            key.pressed = false;
            key.released = false;
        }
        m_KeyEdges = false;
    }
    if (m_Manager)
        m_Manager->BeginFrame();
    if (events.empty())
    {
        const uint32_t now = GetTickMs();
        // The loop walks a copy because a listener reached from Update may call Reset and clear
        // m_Sequences. The copy also keeps each sequence alive until its Update has returned.
        m_Updating.assign(m_Sequences.begin(), m_Sequences.end());
        for (const std::shared_ptr<CGestureSequence>& sequence : m_Updating)
            sequence->Update(now);
        // Dropped now, while the storage stays for the next frame: a reference left here would
        // raise the use count that RemoveFinishedSequences tests, and no sequence would be reused.
        m_Updating.clear();
        if (m_PointerInside && m_Listener)
            m_Listener->RefreshHover(now);
    }
    else
    {
        for (const SLowLevelInputEvent& event : events)
            ProcessEvent(event);
    }
    if (m_Manager)
        m_Manager->EndFrame();
    // Must run while m_Manager is still set: without a manager no sequence counts as tracked, and
    // all of them would be dropped.
    RemoveFinishedSequences();
    m_Manager = nullptr;
    m_Listener = nullptr;
    m_ListenerHolder = nullptr;
}

void CInputState::ProcessEvent(const SLowLevelInputEvent& raw)
{
    SLowLevelInputEvent event = raw;
    // A touch record's point is its touch's; the transformer remembers whether the last point it took
    // lay inside, so only that one is taken.
    if (event.kind == INPUT_EVENT_TOUCH)
        event.touch.position = Transform(event.touch.position);
    else
        event.position = Transform(event.position);
    const int32_t modifiers = event.touch.modifiers;
    // Replays a mouse event as a touch. The time comes from the touch part of the mouse record,
    // the position from the mapped mouse position.
    auto actAsMouseTouch = [&](int32_t phase)
    {
        STouchInfo touch = event.touch;
        touch.id = kMouseTouchId;
        touch.phase = phase;
        touch.position = event.position;
        ProcessTouch(touch);
    };
    switch (event.kind)
    {
    case INPUT_EVENT_TOUCH:
        m_LastInputPosition = event.touch.position;
        ProcessTouch(event.touch);
        // Tried once in the life of this object, since Reset leaves the flag alone. The left mouse
        // button goes straight to ProcessTouch and does not count as a first touch.
        if (!m_FirstTouchReported)
        {
            if (SceneServices().m_Environment != nullptr)
            {
                if (std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter)
                    reporter->NotifyFirstInput();
            }
            m_FirstTouchReported = true;
        }
        break;
    case INPUT_EVENT_MOUSE_MOVE:
        m_LastInputPosition = m_PointerPosition = event.position;
        if (m_Listener)
            m_Listener->HandleMouseMove(event.position, modifiers);
        // Moves feed the mouse touch only while the left button is held; plain hovering reaches
        // the listener alone.
        if (m_ButtonDown[0])
            actAsMouseTouch(TOUCH_MOVED);
        break;
    case INPUT_EVENT_MOUSE_DOWN:
    case INPUT_EVENT_MOUSE_UP:
    {
        const bool down = event.kind == INPUT_EVENT_MOUSE_DOWN;
        m_LastInputPosition = m_PointerPosition = event.position;
        if (event.button >= 0 && event.button <= 2)
        {
            // The marks are independent of the held state: a press and release within one batch
            // leave the button up with both its pressed and its released mark set.
            m_ButtonDown[event.button] = down;
            (down ? m_ButtonPressed : m_ButtonReleased)[event.button] = true;
        }
        if (m_Listener)
        {
            // The listener hears the position before the button, so that it can bring its hover up
            // to date for the place of the press or release.
            m_Listener->HandleMouseMove(event.position, modifiers);
            if (down)
                m_Listener->HandleMouseButtonDown(event.position, event.button, modifiers);
            else
                m_Listener->HandleMouseButtonUp(event.position, event.button, modifiers);
        }
        if (event.button == 0)
            actAsMouseTouch(down ? TOUCH_BEGAN : TOUCH_ENDED);
        break;
    }
    case INPUT_EVENT_WHEEL:
        // Wheel records carry no position of their own, so the last known pointer position is
        // used.
        if (m_Listener)
            m_Listener->HandleMouseWheel(m_PointerPosition, event.wheelDelta, modifiers);
        break;
    case INPUT_EVENT_POINTER_ENTER:
        PointerEntered();
        break;
    case INPUT_EVENT_POINTER_LEAVE:
        PointerLeft();
        break;
    case INPUT_EVENT_KEY_DOWN:
        // Modifiers are settled first, so the key's own handler sees them. If the key is itself a
        // modifier whose bit is set, this call already presses it, and the test below prevents a
        // second press. The same test swallows repeated key-downs of a held key.
        SyncModifiers(modifiers);
        if (!IsKeyDown(event.key))
            PressKey(event.key);
        break;
    case INPUT_EVENT_KEY_UP:
        SyncModifiers(modifiers);
        if (IsKeyDown(event.key))
            ReleaseKey(event.key);
        break;
    case INPUT_EVENT_CHARACTER:
        if (m_Listener)
            m_Listener->HandleCharacter(event.character);
        break;
    default:
        break;
    }
}

// Enter and leave are told to the cursor only on a change, so SyncPointer may call either of these
// at any time without repeating a notification.
void CInputState::PointerEntered()
{
    if (m_PointerInside)
        return;
    m_PointerInside = true;
    if (CCursor* cursor = RootCursor())
        cursor->OnPointerEnter();
}

void CInputState::PointerLeft()
{
    if (!m_PointerInside)
        return;
    m_PointerInside = false;
    if (CCursor* cursor = RootCursor())
        cursor->OnPointerLeave();
}

int32_t CInputState::ModifiersFromKeys() const
{
    return (m_Keys[kKeyAltCode].down ? MODIFIER_ALT : 0) | (m_Keys[kKeyShiftCode].down ? MODIFIER_SHIFT : 0) |
           (m_Keys[kKeyControlCode].down ? MODIFIER_CONTROL : 0);
}

// The state changes before the listener is called, so a pressed modifier is already in the bits
// passed with its own key-down. ReleaseKey does the same, and a released modifier is already
// missing from them. Keys without a slot are ignored.
void CInputState::PressKey(int32_t key)
{
    if (!HasKeySlot(key))
        return;
    m_Keys[key].down = true;
    m_Keys[key].pressed = true;
    m_KeyEdges = true;
    if (m_Listener)
        m_Listener->HandleKeyDown(key, ModifiersFromKeys());
}

void CInputState::ReleaseKey(int32_t key)
{
    if (!HasKeySlot(key))
        return;
    m_Keys[key].down = false;
    m_Keys[key].released = true;
    m_KeyEdges = true;
    if (m_Listener)
        m_Listener->HandleKeyUp(key, ModifiersFromKeys());
}

// Presses or releases the modifier keys until they match the bits an event carried, which makes up
// for a modifier change that had no event of its own. Each change is reported with the state
// reached so far: from nothing to control and shift, the control press reports control alone, then
// the shift press reports both.
void CInputState::SyncModifiers(int32_t bits)
{
    const int32_t order[][2] = {
        {MODIFIER_CONTROL, kKeyControlCode}, {MODIFIER_SHIFT, kKeyShiftCode}, {MODIFIER_ALT, kKeyAltCode}};
    for (const auto& modifier : order)
    {
        const bool set = (bits & modifier[0]) != 0;
        if (set && !m_Keys[modifier[1]].down)
            PressKey(modifier[1]);
        else if (!set && m_Keys[modifier[1]].down)
            ReleaseKey(modifier[1]);
    }
}

const STouchInfo* CInputState::FindActiveTouch(int32_t id) const
{
    for (const STouchInfo& touch : m_ActiveTouches)
    {
        if (touch.id == id)
            return &touch;
    }
    return nullptr;
}

// Fills in the previous position and velocity from the last record of the same touch and keeps the
// list of touches that are down. An ending touch still gets its velocity before its entry is
// erased.
void CInputState::TrackTouch(STouchInfo& touch)
{
    // Modifiers held during a mouse drag are not passed on to the gesture sequences.
    touch.modifiers = 0;
    const bool alive = touch.phase == TOUCH_BEGAN || touch.phase == TOUCH_MOVED;
    auto known = std::find_if(m_ActiveTouches.begin(), m_ActiveTouches.end(),
                              [&touch](const STouchInfo& entry) { return entry.id == touch.id; });
    if (known == m_ActiveTouches.end())
    {
        touch.previousPosition = touch.position;
        touch.velocity = vec2{};
        if (alive)
            m_ActiveTouches.push_back(touch);
        return;
    }
    touch.previousPosition = known->position;
    // Milliseconds become seconds, so velocity is in position units per second: 10 units in 20 ms
    // give 500. Two records with the same time give zero instead of a division by zero.
    const float dt = static_cast<float>(touch.timeMs - known->timeMs) / 1000.0f;
    touch.velocity = dt > 0.00001f ? (touch.position - touch.previousPosition) * (1.0f / dt) : vec2{};
    if (alive)
        *known = touch;
    else
        m_ActiveTouches.erase(known);
}

std::shared_ptr<CGestureSequence> CInputState::FindSequence(int32_t id) const
{
    for (const std::shared_ptr<CGestureSequence>& sequence : m_Sequences)
    {
        if (sequence->GetId() == id)
            return sequence;
    }
    return nullptr;
}

// Takes the touch by value because TrackTouch writes into it. A touch with a route goes to its
// sequence; only a beginning opens a route, so the rest of a touch whose route Reset dropped is
// ignored.
void CInputState::ProcessTouch(STouchInfo touch)
{
    TrackTouch(touch);
    auto route = std::find_if(m_TouchSequences.begin(), m_TouchSequences.end(),
                              [&touch](const STouchRoute& entry) { return entry.touchId == touch.id; });
    if (route != m_TouchSequences.end())
    {
        // Held: a listener may reset the state, and drop the sequence, while it runs.
        const std::shared_ptr<CGestureSequence> sequence = FindSequence(route->sequenceId);
        if (!sequence)
            return;
        sequence->ProcessTouch(&touch);
        TryDeferredFire(*sequence);
        return;
    }
    if (touch.phase != TOUCH_BEGAN || !m_Manager)
        return;
    // The manager chooses the sequence. When it returns the id of one already running, the new
    // touch joins that sequence as a further finger.
    const int32_t id = m_Manager->BeginTouchSequence(touch.position, touch.id == kMouseTouchId);
    m_TouchSequences.push_back(STouchRoute{touch.id, id});
    std::shared_ptr<CGestureSequence> sequence = FindSequence(id);
    if (!sequence)
    {
        sequence = StartSequence(id);
        m_Sequences.push_back(sequence);
    }
    sequence->ProcessTouch(&touch);
}

// Called only with m_Manager set. The first spare that accepts Renew for this id and these gesture
// types is taken out of the spare list; otherwise a new sequence is built.
std::shared_ptr<CGestureSequence> CInputState::StartSequence(int32_t id)
{
    static const std::shared_ptr<IHighInputEventsListener> s_NoListener;
    const std::shared_ptr<IHighInputEventsListener>& listener =
        m_ListenerHolder ? *m_ListenerHolder : s_NoListener;
    const uint32_t types = m_Manager->GetExpectedGestureBits(id);
    for (auto spare = m_SpareSequences.begin(); spare != m_SpareSequences.end(); ++spare)
    {
        if ((*spare)->Renew(id, types, listener))
        {
            std::shared_ptr<CGestureSequence> sequence = std::move(*spare);
            m_SpareSequences.erase(spare);
            return sequence;
        }
    }
    return std::make_shared<CGestureSequence>(id, *m_Manager, listener);
}

// Fires a recognizer that is ready but was held back, once the manager agrees for its position. It
// runs after each further touch record of the sequence.
void CInputState::TryDeferredFire(CGestureSequence& sequence)
{
    std::shared_ptr<IGestureRecognizer> deferred = sequence.GetDeferredRecognizer();
    if (!deferred || deferred->GetState() != GESTURE_STATE_READY || !deferred->IsFirePending() || !m_Manager)
        return;
    if (m_Manager->MayFireDeferred(sequence.GetId(), deferred->GetPosition()))
        deferred->Fire();
}

void CInputState::RemoveFinishedSequences()
{
    // Kept for reuse: at most a few, the most sequences that were ever open at once.
    constexpr size_t kMaxSpareSequences = 8;
    // The index advances only past a kept sequence, because erasing moves the next one into the
    // same place.
    for (size_t i = 0; i < m_Sequences.size();)
    {
        const int32_t id = m_Sequences[i]->GetId();
        const bool keep =
            m_Sequences[i]->HasUnfinishedRecognizer() && m_Manager && m_Manager->IsSequenceTracked(id);
        if (keep)
        {
            ++i;
            continue;
        }
        std::shared_ptr<CGestureSequence> finished = std::move(m_Sequences[i]);
        m_Sequences.erase(m_Sequences.begin() + static_cast<std::ptrdiff_t>(i));
        // Nothing is open on a finished sequence any more: the manager forgets it, so the next touch starts
        // afresh with the listeners registered by then.
        if (m_Manager)
            m_Manager->EndSequence(id);
        std::erase_if(m_TouchSequences, [id](const STouchRoute& route) { return route.sequenceId == id; });
        // Another holder (a listener that kept it) would see it change under it: only a sequence nobody else
        // holds is reused.
        if (finished.use_count() == 1 && m_SpareSequences.size() < kMaxSpareSequences)
            m_SpareSequences.push_back(std::move(finished));
    }
}

// m_KeyEdges is left as it is, so press and release marks on the kept modifiers are still cleared
// at the start of the next frame.
void CInputState::Reset(bool keepModifiers)
{
    // The whole table is cleared and the kept modifiers put back: every fast-forward of a switch resets, and
    // a test of each slot for the three was three compares a key.
    const SKeyState alt = m_Keys[kKeyAltCode];
    const SKeyState control = m_Keys[kKeyControlCode];
    const SKeyState shift = m_Keys[kKeyShiftCode];
    std::fill(std::begin(m_Keys), std::end(m_Keys), SKeyState{});
    if (keepModifiers)
    {
        m_Keys[kKeyAltCode] = alt;
        m_Keys[kKeyControlCode] = control;
        m_Keys[kKeyShiftCode] = shift;
    }
    SyncPointer();
    m_ActiveTouches.clear();
    m_Sequences.clear();
    m_TouchSequences.clear();
}

void CInputState::SyncPointer()
{
    // A point far outside the window, kept when there is no input source to ask.
    vec2 position{-1000.0f, -1000.0f};
    bool inside = false;
    if (std::shared_ptr<ILowLevelInputSource> source = m_Input ? m_Input->GetLowLevelSource() : nullptr)
    {
        // In this mode the queue removes the mouse's enter and leave records, so nothing would
        // ever report the pointer as inside. It is taken to be inside, with its position left at
        // the far point.
        if (m_Input->GetEmulationMode() == (EMULATE_TOUCH_FROM_MOUSE | EMULATE_REPLACING))
        {
            inside = true;
        }
        else
        {
            position = Transform(source->GetCursorPosition());
            inside = source->IsCursorInWindow();
        }
    }
    m_PointerPosition = m_PreviousPointerPosition = position;
    for (int32_t i = 0; i < 3; ++i)
    {
        m_ButtonDown[i] = false;
        m_ButtonPressed[i] = false;
        m_ButtonReleased[i] = false;
    }
    if (inside)
        PointerEntered();
    else
        PointerLeft();
}
} // namespace Tovra
