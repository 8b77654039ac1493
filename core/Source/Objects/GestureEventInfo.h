#pragma once
// The gesture records the input manager hands to gesture listeners: the kind and position of every gesture,
// the start point, translation and last movement of a drag, the centre and scale of a pinch, and the points
// and state of a grab.

#include <cstdint>
#include <memory>

#include "core/Source/NiloMath.h"

namespace Tovra
{
class CHierarchyObject;

// Gesture kinds of the recogniser.
enum EGestureKind : int32_t
{
    GESTURE_TAP = 0,
    GESTURE_DRAG = 1,
    GESTURE_GRAB = 2,
    GESTURE_PINCH = 3,
    GESTURE_ROTATION = 4,
    GESTURE_FIRST_TOUCH = 5,
    GESTURE_FLICK = 6,
    GESTURE_LONG_PRESS = 7,
    GESTURE_PRESS = 8,
    GESTURE_SIMPLE_TOUCH = 9,
    GESTURE_FOUR_TAP = 10,
    GESTURE_SECOND_DRAG = 21,
    GESTURE_ONE_TWO_THREE = 22,
    GESTURE_SCENE_DRAG = 23,
};

// States of a grab gesture.
enum EGrabState : int32_t
{
    GRAB_STARTED = 3,
    GRAB_UPDATED = 4,
    GRAB_ENDED = 5,
    GRAB_CANCELLED = 6,
};

struct SGestureEventInfo
{
    virtual ~SGestureEventInfo() = default;
    int32_t m_Kind = GESTURE_TAP;
    vec2 m_Position{0.0f, 0.0f};
    // Pinch: the centre point and the current scale factor.
    vec2 m_Center{0.0f, 0.0f};
    float m_Scale = 1.0f;
};

struct SDragGestureEventInfo : SGestureEventInfo
{
    vec2 m_StartPoint{0.0f, 0.0f};
    vec2 m_Translation{0.0f, 0.0f};
    vec2 m_Movement{0.0f, 0.0f};
    vec2 m_Velocity{0.0f, 0.0f};
    int32_t m_State = 0;
    std::weak_ptr<CHierarchyObject> m_Object;
    std::weak_ptr<CHierarchyObject> m_Target;
};

struct SGrabGestureEventInfo : SGestureEventInfo
{
    vec2 m_StartPoint{0.0f, 0.0f};
    vec2 m_Translation{0.0f, 0.0f};
    vec2 m_Movement{0.0f, 0.0f};
    vec2 m_Velocity{0.0f, 0.0f};
    int32_t m_State = 0;
    std::weak_ptr<CHierarchyObject> m_Object;
    std::weak_ptr<CHierarchyObject> m_Target;
};
} // namespace Tovra
