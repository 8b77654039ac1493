#pragma once
// The pointer events both input fuzz targets play: op 1 a move, 2 and 3 a button down and up, 4 the wheel,
// 5 to 8 a touch begin, move, end and cancel of one of the first `fingers` fingers. Each target reads its
// positions its own way (its reader's Coordinate), over the ranges its scene cares about.

#include <cstdint>

#include "core/Source/Base/NiloMath.h"
#include "platform/Source/Host/LowLevelInput.h"

namespace Tovra::Fuzz
{
template <class Reader>
void PlayPointerEvent(Reader& in, ILowLevelInput& events, uint8_t op, int32_t modifiers, uint8_t fingers)
{
    switch (op)
    {
    case 1:
        events.MouseMove(vec2{in.Coordinate(), in.Coordinate()}, modifiers);
        break;
    case 2:
        events.MouseButtonDown(vec2{in.Coordinate(), in.Coordinate()}, in.Byte() % 4, modifiers);
        break;
    case 3:
        events.MouseButtonUp(vec2{in.Coordinate(), in.Coordinate()}, in.Byte() % 4, modifiers);
        break;
    case 4:
        events.MouseWheel(in.Coordinate(), modifiers);
        break;
    case 5:
        events.TouchBegin(in.Byte() % fingers, vec2{in.Coordinate(), in.Coordinate()}, true);
        break;
    case 6:
        events.TouchMove(in.Byte() % fingers, vec2{in.Coordinate(), in.Coordinate()}, true);
        break;
    case 7:
        events.TouchEnd(in.Byte() % fingers, vec2{in.Coordinate(), in.Coordinate()}, true);
        break;
    case 8:
        events.TouchCancel(in.Byte() % fingers, vec2{in.Coordinate(), in.Coordinate()}, true);
        break;
    default:
        break;
    }
}
} // namespace Tovra::Fuzz
