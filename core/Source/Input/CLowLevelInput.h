#pragma once
// The input service's listener on the platform source: every call becomes one fixed-size event record in a
// queue under one lock, which the input service takes whole once a frame. A source that delivers a run of
// events at once brackets them with BeginEvents/EndEvents: the lock is then taken and the clock read once
// for the run instead of once an event. At queue time the touch-from-mouse
// emulation rewrites mouse and key records into touches, and consecutive moves merge, so a slow frame never
// works through a long run of stale moves. The queue is bounded: a frame that does not take it (a location
// loading) cannot make it grow without end.

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "core/Source/Base/NiloMath.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "platform/Source/Threads/CriticalSection.h"

namespace Tovra
{
// One touch as the recognizers see it.
struct STouchInfo
{
    int32_t id = 0;
    vec2 position;
    vec2 previousPosition;
    vec2 velocity;
    // 0 cancelled, 1 began, 2 moved, 3 ended.
    int32_t phase = 0;
    uint32_t timeMs = 0;
    int32_t modifiers = 0;
};

enum ETouchPhase : int32_t
{
    TOUCH_CANCELLED = 0,
    TOUCH_BEGAN = 1,
    TOUCH_MOVED = 2,
    TOUCH_ENDED = 3,
};

enum ELowLevelEventKind : int32_t
{
    INPUT_EVENT_TOUCH = 0,
    INPUT_EVENT_MOUSE_MOVE = 1,
    INPUT_EVENT_MOUSE_DOWN = 2,
    INPUT_EVENT_MOUSE_UP = 3,
    INPUT_EVENT_WHEEL = 4,
    INPUT_EVENT_POINTER_ENTER = 5,
    INPUT_EVENT_POINTER_LEAVE = 6,
    INPUT_EVENT_KEY_DOWN = 7,
    INPUT_EVENT_KEY_UP = 8,
    INPUT_EVENT_CHARACTER = 9,
};

struct SLowLevelInputEvent
{
    int32_t kind = 0;
    // Window pixels for mouse events.
    vec2 position;
    int32_t key = 136;
    int32_t button = 0;
    int32_t character = 0;
    float wheelDelta = 0.0f;
    // Also carries the time and modifiers of every kind.
    STouchInfo touch;
};

// Emulation mode bits of the input service.
enum EInputEmulation : int32_t
{
    EMULATE_MOUSE_FROM_TOUCH = 0x01,
    EMULATE_TOUCH_FROM_MOUSE = 0x02,
    EMULATE_EXCLUSIVE = 0x10,
    EMULATE_REPLACING = 0x20,
    EMULATE_ADDITIVE = 0x40,
};

// What the queue asks of the input service that owns it.
class ILowLevelInputOwner
{
public:
    virtual ~ILowLevelInputOwner() = default;
    virtual int32_t GetEmulationMode() const = 0;
    // The attached source's client size (the emulation mirrors touches about its centre).
    virtual vec2 GetSourceWindowSize() const = 0;
    // The source's devices changed: read them again and register the listener again.
    virtual void AttachSource() = 0;
};

// The process-wide cheat-mode flag that the profile code sets when a profile loads.
bool IsCheatModeEnabled();
void SetCheatModeEnabled(bool enabled);

class CLowLevelInput final : public ILowLevelInput
{
public:
    // Records beyond this many wait for no frame: they are dropped, with one warning per overflow.
    static constexpr size_t kMaxQueuedEvents = 8192;

    explicit CLowLevelInput(std::weak_ptr<ILowLevelInputOwner> owner = {});

    // ILowLevelInput
    void DevicesChanged() override;
    void KeyDown(int32_t key, int32_t modifiers) override;
    void KeyUp(int32_t key, int32_t modifiers) override;
    void Character(int32_t character) override;
    void MouseButtonDown(const vec2& position, int32_t button, int32_t modifiers) override;
    void MouseButtonUp(const vec2& position, int32_t button, int32_t modifiers) override;
    void MouseMove(const vec2& position, int32_t modifiers) override;
    void MouseWheel(float delta, int32_t modifiers) override;
    void PointerEnter() override;
    void PointerLeave() override;
    void TouchBegin(int32_t id, const vec2& position, bool primary) override;
    void TouchEnd(int32_t id, const vec2& position, bool primary) override;
    void TouchMove(int32_t id, const vec2& position, bool primary) override;
    void TouchCancel(int32_t id, const vec2& position, bool primary) override;
    void ApplicationActivated() override;
    void ApplicationDeactivated() override;
    bool IsCheatModeEnabled() override;
    void BeginEvents() override;
    void EndEvents() override;

    void PushEvent(const SLowLevelInputEvent& event);
    // Hands every queued record to the caller in arrival order (the caller's list is emptied first; its
    // storage comes back to the queue, so steady frames allocate nothing).
    void TakeEvents(std::vector<SLowLevelInputEvent>& events);
    size_t GetQueuedCount() const;

    bool IsEnabled() const { return m_Enabled.load(); }
    void SetEnabled(bool enabled) { m_Enabled.store(enabled); }
    bool IsActivationPending() const { return m_ActivationPending.load(); }
    void SetActivationPending(bool pending) { m_ActivationPending.store(pending); }

private:
    // True on the thread that holds the queue through BeginEvents.
    bool IsInRun() const { return m_RunThread.load(std::memory_order_relaxed) == std::this_thread::get_id(); }
    // The time stamp of an event now: the run's, inside one.
    uint32_t EventTime() const;
    void PushLocked(const SLowLevelInputEvent& event);
    // Appends under the lock; false when the queue is full.
    bool Append(const SLowLevelInputEvent& event);
    // Rewrites the newest record for the touch-from-mouse emulation; answers whether it was handled.
    bool ConvertMouseToTouch(size_t index, const vec2& windowSize);
    void MergeNewest();

    std::weak_ptr<ILowLevelInputOwner> m_Owner;
    mutable CriticalSection m_Lock;
    std::vector<SLowLevelInputEvent> m_Queue;
    bool m_OverflowReported = false;
    std::atomic<bool> m_Enabled{true};
    std::atomic<bool> m_ActivationPending{false};
    // The open run of events: the thread holding the lock for it, how deep the calls nest and its time.
    std::atomic<std::thread::id> m_RunThread{};
    int32_t m_RunDepth = 0;
    uint32_t m_RunTimeMs = 0;
    // The emulation's state between calls.
    bool m_EmulatedTouchDown = false;
    bool m_Mirror = false;
    bool m_OffsetMode = false;
    vec2 m_Offset;
};
} // namespace Tovra
