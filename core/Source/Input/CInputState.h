#pragma once
// The part of the input service that turns one frame's batch of low-level events into state and calls: the
// pointer position, mouse-button and key states with flags for what went down or up this frame, the active
// touches with their velocities, calls on the widgets input manager, and the gesture sequences that the
// touches (and the left mouse button, as touch -2) feed.

#include <map>
#include <memory>
#include <vector>

#include "core/Source/Input/CLowLevelInput.h"
#include "core/Source/Input/IGestureRecognizer.h"
#include "core/Source/Input/InputKeys.h"

namespace Tovra
{
class IInput;
class CWidgetsInputManager;

class CInputState
{
public:
    explicit CInputState(IInput* input = nullptr) : m_Input(input) {}

    // One frame's batch, in arrival order.
    void ProcessInputChanges(const std::vector<SLowLevelInputEvent>& events,
                             const std::shared_ptr<CWidgetsInputManager>& manager);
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
    const std::map<int32_t, STouchInfo>& GetActiveTouches() const { return m_ActiveTouches; }
    const std::map<int32_t, std::shared_ptr<CGestureSequence>>& GetSequences() const { return m_Sequences; }

private:
    struct SKeyState
    {
        bool down = false;
        bool pressed = false;
        bool released = false;
    };

    void ProcessEvent(const SLowLevelInputEvent& event, CWidgetsInputManager* manager);
    void ProcessTouch(STouchInfo touch, CWidgetsInputManager* manager);
    void TrackTouch(STouchInfo& touch);
    void TryDeferredFire(CGestureSequence& sequence, CWidgetsInputManager* manager);
    void RemoveFinishedSequences(CWidgetsInputManager* manager);
    void PressKey(int32_t key, CWidgetsInputManager* manager);
    void ReleaseKey(int32_t key, CWidgetsInputManager* manager);
    void SyncModifiers(int32_t bits, CWidgetsInputManager* manager);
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
    std::map<int32_t, STouchInfo> m_ActiveTouches;
    SKeyState m_Keys[kKeySlotCount];
    std::map<int32_t, int32_t> m_TouchSequences;
    std::map<int32_t, std::shared_ptr<CGestureSequence>> m_Sequences;
    vec2 m_LastInputPosition;
    bool m_FirstTouchReported = false;
};
} // namespace Tovra
