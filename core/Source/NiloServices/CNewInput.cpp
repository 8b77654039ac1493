/*
 * Turns raw mouse and touch reports into gestures for the widgets. A low-level source reports to
 * CInputEventQueue, which stores pointer events under a lock and merely counts the other kinds.
 * Once per Update, CNewInput polls the source, takes the whole queue and replays it in order into
 * the gesture recognizer, whose callback dispatches to the widgets manager. The source is held
 * weakly and has to be detached from the queue when it is replaced or the input goes away.
 */
#include "core/Source/NiloServices/IInput.h"

#include <vector>

#include "core/Source/Input/CGestureRecognizer.h"
#include "core/Source/Input/CWidgetsInputManager.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "platform/Source/Threads/CriticalSection.h"

namespace Tovra
{
namespace
{
enum class EPointerEvent
{
    Down,
    Move,
    Up,
    Cancel,
    // Carries no useful pointer id or position; Update answers it by resetting the whole
    // recognizer.
    ResetAll,
};

struct SPointerEvent
{
    EPointerEvent m_Type = EPointerEvent::Move;
    int32_t m_Pointer = 0;
    vec2 m_Position{0.0f, 0.0f};
};

// The listener a source reports to. Sources call it from the thread that pumps window events, the frame
// takes the queue on the main thread: one lock keeps both sides whole.
class CInputEventQueue final : public ILowLevelInput
{
public:
    // The queue is only taken while a location runs; until then moves beyond this many are dropped (the
    // latest pointer position is kept all the same), and beyond twice as many every event is.
    static constexpr size_t kMaxPointerEvents = 4096;

    void DevicesChanged() override { Count(); }
    void KeyDown(int32_t, int32_t) override { Count(); }
    void KeyUp(int32_t, int32_t) override { Count(); }
    void Character(int32_t) override { Count(); }
    void MouseButtonDown(const vec2& position, int32_t button, int32_t) override
    {
        // Button 0 alone presses; another button is passed on as a move, so it updates the
        // position without starting a gesture. MouseButtonUp mirrors this, so releasing a second
        // button does not end a press of button 0.
        Move(position, button == 0 ? EPointerEvent::Down : EPointerEvent::Move,
             CGestureRecognizer::kMousePointer);
    }
    void MouseButtonUp(const vec2& position, int32_t button, int32_t) override
    {
        Move(position, button == 0 ? EPointerEvent::Up : EPointerEvent::Move,
             CGestureRecognizer::kMousePointer);
    }
    void MouseMove(const vec2& position, int32_t) override
    {
        Move(position, EPointerEvent::Move, CGestureRecognizer::kMousePointer);
    }
    void MouseWheel(float, int32_t) override { Count(); }
    void PointerEnter() override { Count(); }
    void PointerLeave() override { Count(); }
    void TouchBegin(int32_t id, const vec2& position, bool) override
    {
        Move(position, EPointerEvent::Down, TouchPointer(id));
    }
    void TouchEnd(int32_t id, const vec2& position, bool) override
    {
        Move(position, EPointerEvent::Up, TouchPointer(id));
    }
    void TouchMove(int32_t id, const vec2& position, bool) override
    {
        Move(position, EPointerEvent::Move, TouchPointer(id));
    }
    void TouchCancel(int32_t id, const vec2& position, bool) override
    {
        Move(position, EPointerEvent::Cancel, TouchPointer(id));
    }
    void ApplicationActivated() override { Count(); }
    // Whatever the player held when the game lost focus will never see its release.
    void ApplicationDeactivated() override { Move(GetPointer(), EPointerEvent::ResetAll, 0); }
    bool IsCheatModeEnabled() override { return false; }

    // The latest reported position, which may be ahead of the gestures, since it changes on
    // arrival and not when the queue is replayed.
    vec2 GetPointer() const
    {
        ScopedLock lock(m_Lock);
        return m_Pointer;
    }
    // Empties the queue in one step and returns the number of reports since the last call. That
    // number includes keys, wheel and dropped events, so it can exceed the size of the list.
    uint32_t Take(std::vector<SPointerEvent>& events)
    {
        ScopedLock lock(m_Lock);
        const uint32_t count = m_Queued;
        m_Queued = 0;
        // Swapping keeps the lock short; the clear afterwards removes whatever the caller's vector
        // held before.
        events.swap(m_Events);
        m_Events.clear();
        return count;
    }

private:
    // Touch ids are the platform's; the mouse keeps the one negative id.
    static int32_t TouchPointer(int32_t id) { return id < 0 ? id - 1 : id; }
    void Count()
    {
        ScopedLock lock(m_Lock);
        ++m_Queued;
    }
    void Move(const vec2& position, EPointerEvent type, int32_t pointer)
    {
        ScopedLock lock(m_Lock);
        // A reset carries a position read under an earlier lock, so storing it could overwrite a
        // newer one.
        if (type != EPointerEvent::ResetAll)
            m_Pointer = position;
        ++m_Queued;
        // Moves give way first: with 4096 events waiting a new move is dropped, but a Down, Up or
        // Cancel is still queued until 8192. This keeps presses paired with their releases for
        // longer under a flood of moves.
        const size_t limit = type == EPointerEvent::Move ? kMaxPointerEvents : 2 * kMaxPointerEvents;
        if (m_Events.size() < limit)
            m_Events.push_back(SPointerEvent{type, pointer, position});
    }

    mutable CriticalSection m_Lock;
    vec2 m_Pointer;
    uint32_t m_Queued = 0;
    std::vector<SPointerEvent> m_Events;
};

class CNewInput final : public IInput
{
public:
    CNewInput()
        : m_Queue(std::make_shared<CInputEventQueue>()), m_Widgets(std::make_shared<CWidgetsInputManager>()),
          m_Recognizer([this](EGesturePhase phase, const SGestureEventInfo& gesture)
                       { m_Widgets->DispatchGesture(phase, nullptr, gesture); })
    {
    }
    ~CNewInput() override
    {
        // The queue is shared and could outlive this object, so the source is told to stop
        // reporting to it.
        if (std::shared_ptr<ILowLevelInputSource> source = m_Source.lock())
            source->SetListener(nullptr);
    }

    void SetLowLevelSource(const std::shared_ptr<ILowLevelInputSource>& source) override
    {
        // The old source is detached before the new one is attached; in the reverse order, setting
        // the same source again would leave it without a listener.
        if (std::shared_ptr<ILowLevelInputSource> old = m_Source.lock())
            old->SetListener(nullptr);
        m_Source = source;
        if (source)
            source->SetListener(m_Queue);
    }
    std::shared_ptr<ILowLevelInputSource> GetLowLevelSource() const override { return m_Source.lock(); }
    vec2 GetPointerPosition() const override { return m_Queue->GetPointer(); }
    uint32_t Update() override
    {
        // Polling comes first, so whatever the source reports from inside Poll is handled in this
        // same call.
        if (std::shared_ptr<ILowLevelInputSource> source = m_Source.lock())
            source->Poll();
        std::vector<SPointerEvent> events;
        const uint32_t count = m_Queue->Take(events);
        // The replay works on a local list with the queue's lock released, so gesture handlers do
        // not hold up the thread that reports events.
        for (const SPointerEvent& event : events)
        {
            switch (event.m_Type)
            {
            case EPointerEvent::Down:
                m_Recognizer.PointerDown(event.m_Pointer, event.m_Position);
                break;
            case EPointerEvent::Move:
                m_Recognizer.PointerMove(event.m_Pointer, event.m_Position);
                break;
            case EPointerEvent::Up:
                m_Recognizer.PointerUp(event.m_Pointer, event.m_Position);
                break;
            case EPointerEvent::Cancel:
                m_Recognizer.PointerCancel(event.m_Pointer);
                break;
            case EPointerEvent::ResetAll:
                m_Recognizer.Reset();
                break;
            }
        }
        return count;
    }
    std::shared_ptr<CWidgetsInputManager> GetWidgetsInputManager() const override { return m_Widgets; }

private:
    std::shared_ptr<CInputEventQueue> m_Queue;
    // Declared before the recognizer, whose callback uses it: members are destroyed in reverse
    // order, so the manager is still there while the recognizer goes away.
    std::shared_ptr<CWidgetsInputManager> m_Widgets;
    CGestureRecognizer m_Recognizer;
    std::weak_ptr<ILowLevelInputSource> m_Source;
};
} // namespace

std::shared_ptr<IInput> IInput::Create()
{
    return std::make_shared<CNewInput>();
}
} // namespace Tovra
