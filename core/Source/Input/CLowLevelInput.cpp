/*
 * Collects platform input into one locked queue, which TakeEvents hands over as a batch. The entry
 * points build a record and give it to PushEvent, which drops it while input is disabled and
 * otherwise passes it to PushLocked under the lock. There the record is appended, converted to
 * touches if the owner asks for emulation, and merged with the one before it when both are moves.
 * BeginEvents and EndEvents group pushes on one thread under a single hold of the lock and a
 * single time stamp.
 */
#include "core/Source/Input/CLowLevelInput.h"

#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/InputKeys.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Threads/Clock.h"

namespace Tovra
{
namespace
{
// Shared by the whole process and atomic, so it can be read and set from any thread without the
// queue's lock.
std::atomic<bool> g_CheatModeEnabled{false};

SLowLevelInputEvent MakeTouchRecord(int32_t id, int32_t phase, const vec2& position, uint32_t now)
{
    SLowLevelInputEvent record;
    record.kind = INPUT_EVENT_TOUCH;
    record.touch.id = id;
    record.touch.phase = phase;
    record.touch.position = position;
    record.touch.timeMs = now;
    return record;
}

// Time and modifiers go into the touch part of the record, where CInputState reads them when it
// replays the left button as a touch.
SLowLevelInputEvent MakeMouseRecord(int32_t kind, const vec2& position, int32_t button, int32_t modifiers,
                                    uint32_t now)
{
    SLowLevelInputEvent record;
    record.kind = kind;
    record.position = position;
    record.button = button;
    record.touch.timeMs = now;
    record.touch.modifiers = modifiers;
    return record;
}

} // namespace

bool IsCheatModeEnabled()
{
    return g_CheatModeEnabled.load();
}

void SetCheatModeEnabled(bool enabled)
{
    g_CheatModeEnabled.store(enabled);
}

// The owner is held weakly, so the queue does not keep it alive; each use locks the pointer and
// copes with an owner that is gone.
CLowLevelInput::CLowLevelInput(std::weak_ptr<ILowLevelInputOwner> owner) : m_Owner(std::move(owner))
{
    m_Queue.reserve(256);
}

void CLowLevelInput::DevicesChanged()
{
    if (std::shared_ptr<ILowLevelInputOwner> owner = m_Owner.lock())
        owner->AttachSource();
}

void CLowLevelInput::KeyDown(int32_t key, int32_t modifiers)
{
    SLowLevelInputEvent record;
    record.kind = INPUT_EVENT_KEY_DOWN;
    record.key = key;
    record.touch.modifiers = modifiers;
    PushEvent(record);
}

void CLowLevelInput::KeyUp(int32_t key, int32_t modifiers)
{
    SLowLevelInputEvent record;
    record.kind = INPUT_EVENT_KEY_UP;
    record.key = key;
    record.touch.modifiers = modifiers;
    PushEvent(record);
}

void CLowLevelInput::Character(int32_t character)
{
    SLowLevelInputEvent record;
    record.kind = INPUT_EVENT_CHARACTER;
    record.character = character;
    PushEvent(record);
}

// A move to the same point is queued first, so the pointer is in place before the button changes,
// even if the platform sent no move. MouseButtonUp does the same.
void CLowLevelInput::MouseButtonDown(const vec2& position, int32_t button, int32_t modifiers)
{
    MouseMove(position, modifiers);
    PushEvent(MakeMouseRecord(INPUT_EVENT_MOUSE_DOWN, position, button, modifiers, EventTime()));
}

void CLowLevelInput::MouseButtonUp(const vec2& position, int32_t button, int32_t modifiers)
{
    MouseMove(position, modifiers);
    PushEvent(MakeMouseRecord(INPUT_EVENT_MOUSE_UP, position, button, modifiers, EventTime()));
}

void CLowLevelInput::MouseMove(const vec2& position, int32_t modifiers)
{
    PushEvent(MakeMouseRecord(INPUT_EVENT_MOUSE_MOVE, position, 0, modifiers, EventTime()));
}

void CLowLevelInput::MouseWheel(float delta, int32_t modifiers)
{
    SLowLevelInputEvent record;
    record.kind = INPUT_EVENT_WHEEL;
    record.wheelDelta = delta;
    record.touch.modifiers = modifiers;
    PushEvent(record);
}

void CLowLevelInput::PointerEnter()
{
    SLowLevelInputEvent record;
    record.kind = INPUT_EVENT_POINTER_ENTER;
    PushEvent(record);
}

void CLowLevelInput::PointerLeave()
{
    SLowLevelInputEvent record;
    record.kind = INPUT_EVENT_POINTER_LEAVE;
    PushEvent(record);
}

void CLowLevelInput::TouchBegin(int32_t id, const vec2& position, bool)
{
    PushEvent(MakeTouchRecord(id, TOUCH_BEGAN, position, EventTime()));
}

void CLowLevelInput::TouchEnd(int32_t id, const vec2& position, bool)
{
    PushEvent(MakeTouchRecord(id, TOUCH_ENDED, position, EventTime()));
}

void CLowLevelInput::TouchMove(int32_t id, const vec2& position, bool)
{
    PushEvent(MakeTouchRecord(id, TOUCH_MOVED, position, EventTime()));
}

void CLowLevelInput::TouchCancel(int32_t id, const vec2& position, bool)
{
    PushEvent(MakeTouchRecord(id, TOUCH_CANCELLED, position, EventTime()));
}

// Leaves only a pending mark; m_Enabled is not switched back on in this method.
void CLowLevelInput::ApplicationActivated()
{
    if (ISceneEnvironment* environment = SceneServices().m_Environment)
        environment->SetApplicationActive(true);
    m_ActivationPending.store(true);
}

void CLowLevelInput::ApplicationDeactivated()
{
    if (ISceneEnvironment* environment = SceneServices().m_Environment)
        environment->SetApplicationActive(false);
    // From here on PushEvent drops what arrives, while events already queued stay until they are
    // taken. Clearing the pending mark cancels an activation that has not been acted on.
    m_Enabled.store(false);
    m_ActivationPending.store(false);
}

bool CLowLevelInput::IsCheatModeEnabled()
{
    // The qualifier is needed: the plain name would find this member and call it without end.
    return Tovra::IsCheatModeEnabled();
}

// Holds the lock until the matching EndEvents, so no other thread's events land inside the group.
// Groups may nest on one thread; only the outermost sets the time and the owning thread. The depth
// is changed only with the lock held.
void CLowLevelInput::BeginEvents()
{
    m_Lock.Lock();
    if (m_RunDepth++ == 0)
    {
        m_RunTimeMs = GetTickMs();
        m_RunThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }
}

void CLowLevelInput::EndEvents()
{
    // An EndEvents without its BeginEvents on this thread would release a lock another thread holds.
    if (!IsInRun())
        return;
    // The thread id is cleared before the lock is let go, so it cannot overwrite the id of a
    // thread that takes the lock next.
    if (--m_RunDepth == 0)
        m_RunThread.store(std::thread::id(), std::memory_order_relaxed);
    m_Lock.Unlock();
}

// All timed records of a group share the time of its BeginEvents; outside a group the clock is
// read for each record.
uint32_t CLowLevelInput::EventTime() const
{
    return IsInRun() ? m_RunTimeMs : GetTickMs();
}

// When the queue is full the new event is dropped and the queued ones keep their order. The
// warning appears once until TakeEvents empties the queue. A false result tells PushLocked that no
// record was added to convert or merge.
bool CLowLevelInput::Append(const SLowLevelInputEvent& event)
{
    if (m_Queue.size() >= kMaxQueuedEvents)
    {
        if (!m_OverflowReported)
        {
            m_OverflowReported = true;
            TV_LOG_WARNING(1, "Input queue holds %d events: further events are dropped until it is taken",
                           static_cast<int>(kMaxQueuedEvents));
        }
        return false;
    }
    m_Queue.push_back(event);
    return true;
}

void CLowLevelInput::PushEvent(const SLowLevelInputEvent& event)
{
    if (!m_Enabled.load())
        return;
    // This thread already holds the lock through BeginEvents, so the record goes in directly.
    if (IsInRun())
    {
        PushLocked(event);
        return;
    }
    ScopedLock lock(m_Lock);
    PushLocked(event);
}

// Needs the lock held. The owner is called under it, so those calls must not wait for another
// thread that is pushing events.
void CLowLevelInput::PushLocked(const SLowLevelInputEvent& event)
{
    if (!Append(event))
        return;
    const std::shared_ptr<ILowLevelInputOwner> owner = m_Owner.lock();
    const int32_t mode = owner ? owner->GetEmulationMode() : 0;
    if (mode != 0)
    {
        // The low four bits choose the direction of the emulation, the next four what becomes of
        // the original event.
        const int32_t device = mode & 0x0F;
        if (device != EMULATE_MOUSE_FROM_TOUCH && device != EMULATE_TOUCH_FROM_MOUSE)
            return;
        const size_t index = m_Queue.size() - 1;
        bool handled = false;
        if (device == EMULATE_TOUCH_FROM_MOUSE)
            handled = ConvertMouseToTouch(index, owner->GetSourceWindowSize());
        const int32_t policy = mode & 0xF0;
        // Exclusive drops an event that had no conversion, such as a typed character. Additive
        // puts the original back behind the touches made from it. Under any other policy converted
        // events are replaced and the rest stay as they are.
        if (policy == EMULATE_EXCLUSIVE && !handled && index < m_Queue.size())
            m_Queue.erase(m_Queue.begin() + static_cast<std::ptrdiff_t>(index));
        else if (policy == EMULATE_ADDITIVE && handled)
            Append(event);
    }
    MergeNewest();
}

// Rewrites the record at the index as touches, or removes it, and returns true if it dealt with
// it. A removed record counts as handled, so the additive policy still restores the original.
// Position and modifiers are copied out before the record is overwritten, and the reference is not
// used after an Append or a removal, since either may move the elements.
bool CLowLevelInput::ConvertMouseToTouch(size_t index, const vec2& windowSize)
{
    SLowLevelInputEvent& record = m_Queue[index];
    const vec2 centre = windowSize * 0.5f;
    const uint32_t now = EventTime();
    auto removeRecord = [this, index]() { m_Queue.erase(m_Queue.begin() + static_cast<std::ptrdiff_t>(index)); };
    switch (record.kind)
    {
    case INPUT_EVENT_MOUSE_DOWN:
    case INPUT_EVENT_MOUSE_UP:
    {
        if (record.button != 0)
        {
            removeRecord();
            return true;
        }
        const bool down = record.kind == INPUT_EVENT_MOUSE_DOWN;
        const vec2 position = record.position;
        const int32_t modifiers = record.touch.modifiers;
        record = MakeTouchRecord(0, down ? TOUCH_BEGAN : TOUCH_ENDED, position, now);
        m_EmulatedTouchDown = down;
        const vec2 mirrorPoint = centre * 2.0f - position;
        // Control mirrors a second touch through the window's centre; shift keeps it at a fixed
        // distance. In an 800 by 600 window a press at (100, 200) puts it at (700, 400). After a
        // move to (150, 200) the mirrored touch is at (650, 400), the shifted one at (750, 400).
        // The comparison is exact, so control and shift together give a single touch.
        if (down && (modifiers == MODIFIER_CONTROL || modifiers == MODIFIER_SHIFT))
        {
            m_Offset = mirrorPoint - position;
            m_Mirror = modifiers == MODIFIER_CONTROL;
            m_OffsetMode = modifiers == MODIFIER_SHIFT;
            // The mode chosen at the press lasts until the release, whatever happens to the
            // modifier key meanwhile, so touch 1 ends whenever it was begun.
            Append(MakeTouchRecord(1, TOUCH_BEGAN, mirrorPoint, now));
        }
        else if (!down && (m_Mirror || m_OffsetMode))
        {
            Append(MakeTouchRecord(1, TOUCH_ENDED, m_Mirror ? mirrorPoint : position + m_Offset, now));
            m_Mirror = false;
            m_OffsetMode = false;
        }
        return true;
    }
    case INPUT_EVENT_MOUSE_MOVE:
    {
        // A finger that is not down has no position, so hovering leaves no record.
        if (!m_EmulatedTouchDown)
        {
            removeRecord();
            return true;
        }
        const vec2 position = record.position;
        record = MakeTouchRecord(0, TOUCH_MOVED, position, now);
        if (m_Mirror || m_OffsetMode)
            Append(MakeTouchRecord(1, TOUCH_MOVED, m_Mirror ? centre * 2.0f - position : position + m_Offset, now));
        return true;
    }
    case INPUT_EVENT_WHEEL:
    case INPUT_EVENT_POINTER_ENTER:
    case INPUT_EVENT_POINTER_LEAVE:
        removeRecord();
        return true;
    case INPUT_EVENT_KEY_DOWN:
    case INPUT_EVENT_KEY_UP:
    {
        const int32_t key = record.key;
        // This digit makes a complete tap of touch 2 at a fixed point.
        if (record.kind == INPUT_EVENT_KEY_DOWN && key == kKeyDigit0)
        {
            removeRecord();
            const vec2 point{100.0f, 100.0f};
            Append(MakeTouchRecord(2, TOUCH_BEGAN, point, now));
            Append(MakeTouchRecord(2, TOUCH_ENDED, point, now));
            return true;
        }
        if (record.kind == INPUT_EVENT_KEY_DOWN && key == kKeyDigit9)
        {
            removeRecord();
            // Every touch begins before the first one ends, so the four are down together, at 100,
            // 110, 120 and 130 on both axes.
            for (int32_t phase : {TOUCH_BEGAN, TOUCH_ENDED})
            {
                for (int32_t id = 0; id < 4; ++id)
                {
                    const float at = 100.0f + 10.0f * static_cast<float>(id);
                    Append(MakeTouchRecord(id, phase, vec2{at, at}, now));
                }
            }
            return true;
        }
        const int32_t deviceKeys[][2] = {{kKeyHome, kKeyDevice1},
                                         {kKeyPageUp, kKeyDevice1 + 1},
                                         {kKeyPageDown, kKeyDevice1 + 2},
                                         {kKeyEnd, kKeyDevice1 + 3}};
        // Applies to key-down and key-up alike, so a remapped key is released under the same code
        // it was pressed with.
        for (const auto& pair : deviceKeys)
        {
            if (key == pair[0])
            {
                record.key = pair[1];
                return true;
            }
        }
        return false;
    }
    default:
        return false;
    }
}

// Folds the newest record into the one before it when both are moves of the mouse or of the same
// touch, so a burst of moves takes one place. Only neighbours merge, which keeps moves on their
// own side of a press or release. With two emulated touches the moves alternate between ids 0 and
// 1 and stay separate.
void CLowLevelInput::MergeNewest()
{
    const size_t count = m_Queue.size();
    if (count < 2)
        return;
    SLowLevelInputEvent& previous = m_Queue[count - 2];
    const SLowLevelInputEvent& last = m_Queue[count - 1];
    if (previous.kind == INPUT_EVENT_TOUCH && last.kind == INPUT_EVENT_TOUCH && previous.touch.phase == TOUCH_MOVED &&
        last.touch.phase == TOUCH_MOVED && previous.touch.id == last.touch.id)
    {
        previous.touch.position = last.touch.position;
        // The time moves along with the position, so the velocity computed later covers the whole
        // distance and the whole time.
        previous.touch.timeMs = last.touch.timeMs;
        m_Queue.pop_back();
    }
    else if (previous.kind == INPUT_EVENT_MOUSE_MOVE && last.kind == INPUT_EVENT_MOUSE_MOVE)
    {
        previous.position = last.position;
        previous.touch.modifiers = last.touch.modifiers;
        m_Queue.pop_back();
    }
}

// Whatever the caller's vector held is discarded. The swap keeps the lock short and gives the
// queue the caller's emptied storage, so a caller that passes the same vector each frame lets two
// buffers take turns without new allocations.
void CLowLevelInput::TakeEvents(std::vector<SLowLevelInputEvent>& events)
{
    events.clear();
    ScopedLock lock(m_Lock);
    events.swap(m_Queue);
    m_OverflowReported = false;
}

size_t CLowLevelInput::GetQueuedCount() const
{
    ScopedLock lock(m_Lock);
    return m_Queue.size();
}
} // namespace Tovra
