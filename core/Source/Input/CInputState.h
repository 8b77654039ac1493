#pragma once
// The part of the input service that turns one frame's batch of low-level events into state and calls: the
// pointer position, mouse-button and key states with flags for what went down or up this frame, the active
// touches with their velocities, calls on the widgets input manager, and the gesture sequences that the
// touches (and the left mouse button, as touch -2) feed.

#include <memory>
#include <vector>

#include "core/Source/Input/CLowLevelInput.h"
#include "core/Source/Input/IGestureRecognizer.h"
#include "core/Source/Input/InputKeys.h"

namespace Tovra
{
class IInput;
class IHighInputEventsListener;
class IWidgetsInputManager;

class CInputState
{
public:
    explicit CInputState(IInput* input = nullptr) : m_Input(input) {}

    // One frame's batch, in arrival order. The manager tracks the touch sequences; the listener (the same
    // object in the engine: the widgets input manager) hears the events, taps and gestures. A steady run of
    // frames allocates nothing: touches, sequences and their recognizers live in storage kept between them.
    void ProcessInputChanges(const std::vector<SLowLevelInputEvent>& events, IWidgetsInputManager* manager,
                             const std::shared_ptr<IHighInputEventsListener>& listener);
    // Clears every key slot (but those of keys 12 to 14 when keepModifiers), reads the pointer again and drops
    // every touch and gesture sequence.
    void Reset(bool keepModifiers);
    void SyncPointer();

    bool IsKeyDown(int32_t key) const { return HasKeySlot(key) && m_Keys[key].down; }
    bool WasKeyPressed(int32_t key) const { return HasKeySlot(key) && m_Keys[key].pressed; }
    bool WasKeyReleased(int32_t key) const { return HasKeySlot(key) && m_Keys[key].released; }
    bool IsButtonDown(int32_t button) const { return button >= 0 && button < 3 && m_ButtonDown[button]; }
    bool WasButtonPressed(int32_t button) const { return button >= 0 && button < 3 && m_ButtonPressed[button]; }
    bool WasButtonReleased(int32_t button) const { return button >= 0 && button < 3 && m_ButtonReleased[button]; }
    const vec2& GetPointerPosition() const { return m_PointerPosition; }
    const vec2& GetPreviousPointerPosition() const { return m_PreviousPointerPosition; }
    const vec2& GetLastInputPosition() const { return m_LastInputPosition; }
    bool IsPointerInside() const { return m_PointerInside; }
    bool HasActiveTouches() const { return !m_ActiveTouches.empty(); }
    // The touch of that id while it is down; null otherwise.
    const STouchInfo* FindActiveTouch(int32_t id) const;
    const std::vector<std::shared_ptr<CGestureSequence>>& GetSequences() const { return m_Sequences; }

private:
    struct SKeyState
    {
        bool down = false;
        bool pressed = false;
        bool released = false;
    };

    void ProcessEvent(const SLowLevelInputEvent& event);
    void ProcessTouch(STouchInfo touch);
    void TrackTouch(STouchInfo& touch);
    void TryDeferredFire(CGestureSequence& sequence);
    void RemoveFinishedSequences();
    // A sequence for the id: a finished one of the same gesture types renewed, or a new one.
    std::shared_ptr<CGestureSequence> StartSequence(int32_t id);
    std::shared_ptr<CGestureSequence> FindSequence(int32_t id) const;
    void PressKey(int32_t key);
    void ReleaseKey(int32_t key);
    void SyncModifiers(int32_t bits);
    int32_t ModifiersFromKeys() const;
    void PointerEntered();
    void PointerLeft();
    vec2 Transform(const vec2& position) const;

    IInput* m_Input = nullptr;
    vec2 m_PointerPosition;
    vec2 m_PreviousPointerPosition;
    bool m_ButtonDown[3] = {false, false, false};
    bool m_ButtonPressed[3] = {false, false, false};
    bool m_ButtonReleased[3] = {false, false, false};
    bool m_PointerInside = false;
    // Flat lists whose storage is kept from frame to frame: a few touches and sequences at a time.
    std::vector<STouchInfo> m_ActiveTouches;
    SKeyState m_Keys[kKeySlotCount];
    // A key was pressed or released since the slots' pressed and released marks were last cleared.
    bool m_KeyEdges = false;
    struct STouchRoute
    {
        int32_t touchId = 0;
        int32_t sequenceId = 0;
    };
    std::vector<STouchRoute> m_TouchSequences;
    std::vector<std::shared_ptr<CGestureSequence>> m_Sequences;
    // Finished sequences kept for reuse, and the list an event-free frame updates (a listener may reset the
    // state, and with it the sequences, while one updates).
    std::vector<std::shared_ptr<CGestureSequence>> m_SpareSequences;
    std::vector<std::shared_ptr<CGestureSequence>> m_Updating;
    // Whom the frame being processed drives.
    IWidgetsInputManager* m_Manager = nullptr;
    IHighInputEventsListener* m_Listener = nullptr;
    const std::shared_ptr<IHighInputEventsListener>* m_ListenerHolder = nullptr;
    vec2 m_LastInputPosition;
    bool m_FirstTouchReported = false;
};
} // namespace Tovra
