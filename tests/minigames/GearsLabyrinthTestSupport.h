#pragma once
// What the two gears labyrinths' tests share: a handle dragged as the router drives it, asked first which
// gestures it takes (only drags), then pressed, moved and let go at scene points.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "core/Source/Base/NiloMath.h"
#include "core/Source/Input/GestureEventInfo.h"

namespace Tovra::Test
{
template <class THandle>
void PressHandle(THandle& handle, const vec2& at)
{
    std::set<int32_t> gestures;
    handle.GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, std::set<int32_t>{GESTURE_DRAG});
    SDragGestureEventInfo drag;
    drag.position = at;
    handle.DragStart(drag);
}

template <class THandle>
void MoveHandle(THandle& handle, const vec2& to)
{
    SDragGestureEventInfo drag;
    drag.position = to;
    handle.DragUpdate(drag);
}

template <class THandle>
void ReleaseHandle(THandle& handle, const vec2& at)
{
    SDragGestureEventInfo drag;
    drag.position = at;
    handle.DragEnd(drag);
}
} // namespace Tovra::Test
