#pragma once
// The gesture records the recognizers fill and widgets, triggers and input listeners receive. The drag and
// grab records begin with the common fields, so a receiver may read a record as the common one; it reads no
// field beyond what the gesture's type carries (a pinch or rotation fills a drag record up to its
// localPosition, a flick carries its velocity where a drag has its offset).

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class CWidget;

// Gesture types.
enum EGestureType : int32_t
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

// Recognizer and gesture states; 2, 5, 6 and 7 are final.
enum EGestureState : int32_t
{
    GESTURE_STATE_POSSIBLE = 0,
    GESTURE_STATE_READY = 1,
    GESTURE_STATE_RECOGNIZED = 2,
    GESTURE_STATE_BEGAN = 3,
    GESTURE_STATE_CHANGED = 4,
    GESTURE_STATE_ENDED = 5,
    GESTURE_STATE_CANCELLED = 6,
    GESTURE_STATE_FAILED = 7,
};

// Pointing devices as gesture records name them.
enum EGestureDevice : int32_t
{
    GESTURE_DEVICE_MOUSE = 1,
    GESTURE_DEVICE_TOUCH = 8,
};

struct SGestureEventInfo
{
    int32_t device = 0;
    int32_t type = 0;
    int32_t state = 0;
    vec2 position;
    int32_t value = 0;
    uint32_t timeMs = 0;
};

struct SDragGestureEventInfo : SGestureEventInfo
{
    // Drags: the dragged widget's position minus the pointer at the start. Pinch: (scale, scale change);
    // rotation: (angle, angle change), radians.
    vec2 offset;
    // The pointer in the target widget's coordinates; pinch: the widget's scale at the start; rotation: x
    // holds the widget's rotation at the start.
    vec2 localPosition;
    vec2 delta;
    vec2 startPosition;
    vec2 velocity;
    // Render layer of the dragged widget while dragging; negative leaves the layer alone.
    int32_t layer = 7;
    std::shared_ptr<CWidget> dropTarget;
    std::shared_ptr<CWidget> source;
};

// A grab's value word is the pointer's press while the grab runs: GESTURE_STATE_BEGAN in an update while a
// mouse button is held down, GESTURE_STATE_ENDED in a release of the very press that began the grab (none
// comes from the routing today: its grabs begin at a release), GESTURE_STATE_POSSIBLE otherwise.
// dropPending, set by a release handler, keeps the grab running.
struct SGrabGestureEventInfo : SGestureEventInfo
{
    SGrabGestureEventInfo() { type = GESTURE_GRAB; }
    int32_t grabKind = 3;
    int32_t modifiers = 0;
    vec2 offset;
    vec2 localPosition;
    // Always zero when the grab recognizer reports.
    vec2 delta;
    // Where the picking tap went down.
    vec2 startPosition;
    int32_t layer = 7;
    bool dropPending = false;
    std::shared_ptr<CWidget> dropTarget;
    std::shared_ptr<CWidget> source;
    int32_t value2 = 0;
    bool fastGrab = false;
};

// The flick's report: the common fields, then its velocity in pixels per second.
struct SFlickGestureEventInfo : SGestureEventInfo
{
    vec2 velocity;
};
} // namespace Tovra
