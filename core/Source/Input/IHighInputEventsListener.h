#pragma once
// What the input state and the gesture recognizers report to: raw keys, characters and mouse events, then
// the gestures of each pointing sequence (999 the mouse, 123 all touches). The widgets input manager
// implements it.

#include <cstdint>

#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
constexpr int32_t kMouseSequenceId = 999;
constexpr int32_t kTouchSequenceId = 123;

class IHighInputEventsListener
{
public:
    virtual ~IHighInputEventsListener() = default;
    virtual void HandleKeyDown(int32_t key, int32_t modifiers) = 0;
    virtual void HandleKeyUp(int32_t key, int32_t modifiers) = 0;
    virtual void HandleCharacter(int32_t character) = 0;
    virtual void HandleMouseButtonDown(const vec2& position, int32_t button, int32_t modifiers) = 0;
    virtual void HandleMouseButtonUp(const vec2& position, int32_t button, int32_t modifiers) = 0;
    virtual void HandleMouseMove(const vec2& position, int32_t modifiers) = 0;
    virtual void HandleMouseWheel(const vec2& position, float delta, int32_t modifiers) = 0;
    virtual void HandleTap(int32_t sequenceId, const vec2& position) = 0;
    // Stamps the record's time first.
    virtual void HandleGestureStart(int32_t sequenceId, SGestureEventInfo* gesture) = 0;
    virtual void HandleGestureUpdate(int32_t sequenceId, SGestureEventInfo* gesture) = 0;
    virtual void HandleGestureEnd(int32_t sequenceId, SGestureEventInfo* gesture) = 0;
    virtual void HandleGestureCancel(int32_t sequenceId, SGestureEventInfo* gesture) = 0;
    // Stamps the record's time first.
    virtual void HandleGestureRecognized(int32_t sequenceId, SGestureEventInfo* gesture) = 0;
    virtual void HandleGestureFailed(int32_t sequenceId, SGestureEventInfo* gesture) = 0;
    virtual void RefreshHover(uint32_t nowMs) = 0;
};
} // namespace Tovra
