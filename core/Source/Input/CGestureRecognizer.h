#pragma once
// Turns pointer events into the two gestures scenes follow: one pointer (the left mouse button or a single
// finger) moved past a small threshold is a drag; a second finger turns it into a pinch, whose scale is the
// fingers' distance against their distance when the pinch began. Positions are in the units the events
// carry; the recogniser holds no clock and no hit testing, so gestures carry no target object.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/Source/Input/CWidgetsInputManager.h"
#include "core/Source/NiloMath.h"

namespace Tovra
{
class CGestureRecognizer
{
public:
    // The pointer of the mouse's left button; touches use their own non-negative ids.
    static constexpr int32_t kMousePointer = -1;
    // Movement (in event units) before a pressed pointer counts as a drag rather than a tap.
    static constexpr float kDragThreshold = 8.0f;

    using Sink = std::function<void(EGesturePhase, const SGestureEventInfo&)>;
    explicit CGestureRecognizer(Sink sink) : m_Sink(std::move(sink)) {}

    void PointerDown(int32_t pointer, const vec2& position);
    void PointerMove(int32_t pointer, const vec2& position);
    void PointerUp(int32_t pointer, const vec2& position);
    // The pointer's gesture ends as cancelled.
    void PointerCancel(int32_t pointer);
    // Cancels what runs and forgets every pointer (focus lost, input reset).
    void Reset();

    bool IsDragging() const { return m_Dragging; }
    bool IsPinching() const { return m_Pinching; }

private:
    struct SPointer
    {
        int32_t m_Id = 0;
        vec2 m_Position{0.0f, 0.0f};
    };
    SPointer* Find(int32_t pointer);
    void EndGestures(EGesturePhase phase);
    SDragGestureEventInfo MakeDrag(const vec2& position) const;
    SGestureEventInfo MakePinch() const;

    Sink m_Sink;
    std::vector<SPointer> m_Pointers;
    bool m_Dragging = false;
    bool m_Pinching = false;
    // Set once a pinch ended while a finger stays down: that finger does not start a drag.
    bool m_Spent = false;
    vec2 m_DragStart{0.0f, 0.0f};
    vec2 m_LastPosition{0.0f, 0.0f};
    vec2 m_LastMovement{0.0f, 0.0f};
    float m_PinchStartDistance = 0.0f;
};
} // namespace Tovra
