/*
 * Computes where the elements of a ring stand, how they look there and how the ring's position
 * moves over time. A ring position and an index give a signed offset, which can be ranked for
 * drawing order and used to blend between two neighbouring keys. The blended key then becomes a
 * pose matrix, a quad matrix and finally four corners that a point can be tested against. The
 * motion methods supply the position: a start method sets the course, advancing yields a progress,
 * and that progress is turned into a position.
 */
#include "core/Source/Widgets/RotorRing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "newrenderer/Source/Interfaces/GfxMath.h"

namespace Tovra::Ring
{
namespace
{
constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

float RingCross(const vec2& a, const vec2& b)
{
    return a.x * b.y - a.y * b.x;
}

vec2 RingMinus(const vec2& a, const vec2& b)
{
    return vec2{a.x - b.x, a.y - b.y};
}

// The point is on the same side of all three edges (on an edge counts as inside), whichever way the
// triangle winds.
bool RingTriangleContains(const vec2& a, const vec2& b, const vec2& c, const vec2& p)
{
    const float d1 = RingCross(RingMinus(b, a), RingMinus(p, a));
    const float d2 = RingCross(RingMinus(c, b), RingMinus(p, b));
    const float d3 = RingCross(RingMinus(a, c), RingMinus(p, c));
    const bool negative = d1 < 0.0f || d2 < 0.0f || d3 < 0.0f;
    const bool positive = d1 > 0.0f || d2 > 0.0f || d3 > 0.0f;
    // Mixed signs mean the point is outside some edge; a zero counts for neither side, which is
    // what lets edges in.
    return !(negative && positive);
}

// The left-handed perspective with a vertical field of a quarter turn, aspect 1, near 0 and far 2: x and y
// stay, w takes the depth.
matrix4 RingPerspective()
{
    matrix4 p;
    // Clearing everything matters for m[15]: it has to be 0 so that w is the depth alone.
    for (float& value : p.m)
        value = 0.0f;
    const float near = 0.0f;
    const float far = 2.0f;
    const float y = 1.0f / std::tan(kHalfPi / 2.0f);
    p.m[0] = y;
    p.m[5] = y;
    p.m[10] = far / (far - near);
    p.m[11] = 1.0f;
    p.m[14] = near * far / (near - far);
    return p;
}

// Sets four entries and relies on a default matrix4 being the identity for the rest. With a
// positive angle a point on the right (x > 0) gets a smaller depth, so that edge comes nearer.
matrix4 RingRotationY(float angle)
{
    matrix4 r;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    r.m[0] = c;
    r.m[2] = -s;
    r.m[8] = s;
    r.m[10] = c;
    return r;
}
} // namespace

uint32_t CappedRows(uint32_t rows)
{
    return std::min(rows, kMaxRows);
}

uint32_t SlotCount(uint32_t elements, uint32_t rows)
{
    if (elements == 0)
        return 0;
    const uint64_t wanted = 2ull * CappedRows(rows) + 2ull;
    // Strictly above the wanted number: 3 elements with 2 rows want 6 and get 9. The sum is 64-bit
    // so a huge element count cannot wrap it.
    return static_cast<uint32_t>((wanted + elements) / elements * elements);
}

// Tries the direct distance and one turn either way, so index and position should lie within the
// same turn. With 10 slots, index 9 seen from position 1 is 8 directly and -2 the short way, so -2
// wins. The strict comparisons keep the direct distance on a tie.
float CircularOffset(float index, float position, uint32_t count)
{
    const float n = static_cast<float>(count);
    const float d = index - position;
    float result = d;
    if (std::fabs(d - n) < std::fabs(result))
        result = d - n;
    if (std::fabs(d + n) < std::fabs(result))
        result = d + n;
    return result;
}

int32_t DepthRank(float offset, uint32_t count)
{
    const int32_t steps = static_cast<int32_t>(std::floor(std::fabs(offset) + 0.5f));
    // Two ranks a step leave room for left and right: with 10 slots, offsets 0, 1, -1 and 2 rank
    // 10, 8, 7 and 6.
    return static_cast<int32_t>(count) - 2 * steps - (offset < 0.0f ? 1 : 0);
}

bool WrapPosition(float& position, uint32_t count)
{
    if (!std::isfinite(position))
        return false;
    if (count == 0)
    {
        position = 0.0f;
        return true;
    }
    // fmod instead of adding the count in a loop: a far position (a drag on a widget of width 0 gives
    // huge ones) wraps at once.
    const float n = static_cast<float>(count);
    float wrapped = std::fmod(position, n);
    // fmod keeps the sign of the position: -1 in a ring of 10 stays -1 and becomes 9 here.
    if (wrapped < 0.0f)
        wrapped += n;
    // Adding the count to a tiny negative remainder can round up to the count itself, which is
    // outside the range.
    if (!(wrapped < n))
        wrapped = 0.0f;
    position = wrapped;
    return true;
}

void BuildKeys(const SRingGeometry& geometry, uint32_t rows, std::vector<SRingKey>& keys, SRingKey& intro)
{
    rows = CappedRows(rows);
    keys.resize(rows + 2);
    // The vector may be reused, and resizing keeps old keys, so the front one is reset explicitly.
    keys[0] = SRingKey{};
    for (uint32_t i = 1; i <= rows + 1; ++i)
    {
        // Runs from just above 0 to 1 at the last key, which is fully transparent so elements fade
        // out there. With 2 rows, radius 100, no centre offset and a far size of 30, x is 50, 86.6
        // and 100 while size is about 0.77, 0.53 and 0.3.
        const float l = static_cast<float>(i) / static_cast<float>(rows + 1);
        SRingKey& key = keys[i];
        key.x = std::sin(l * kHalfPi) * geometry.radius + geometry.offsetFromCenter;
        key.y = 0.0f;
        key.alpha = i == rows + 1 ? 0.0f : 1.0f;
        key.angle = geometry.deviationDegrees * std::numbers::pi_v<float> / 180.0f;
        key.size = l * (geometry.farSizePercent * 0.01f - 1.0f) + 1.0f;
        // Without inner rows the single side key is the nearest one: no darkening (not 0 / 0).
        key.shadow = rows == 0 ? 0.0f
                               : static_cast<float>(i - 1) / static_cast<float>(rows) *
                                     geometry.farShadowPercent * 0.01f;
        key.over = l * (geometry.farOverPercent * 0.01f - 1.0f) + 1.0f;
        key.glow = 0.0f;
    }
    intro = SRingKey{};
    intro.size = 0.4f;
    intro.shadow = 0.5f;
    intro.glow = 0.0f;
}

SRingKey LerpKey(const SRingKey& a, const SRingKey& b, float weight)
{
    const auto mix = [weight](float from, float to) { return from + weight * (to - from); };
    // The values are positional and must follow the field order of SRingKey. The weight is not
    // clamped.
    return SRingKey{mix(a.x, b.x),       mix(a.y, b.y),           mix(a.alpha, b.alpha), mix(a.angle, b.angle),
                    mix(a.size, b.size), mix(a.shadow, b.shadow), mix(a.over, b.over),   mix(a.glow, b.glow)};
}

float EaseOut(float t)
{
    return std::sin(t * kHalfPi);
}

float SideOf(float offset)
{
    return offset > 0.0f ? 1.0f : (offset < 0.0f ? -1.0f : 0.0f);
}

matrix4 PoseMatrix(const SRingKey& key, float side)
{
    // Centring the unit quad first makes it turn about its own middle. The push to depth 1 has to
    // come before the perspective, which divides by depth; the scale leaves that depth alone.
    matrix4 m = MatrixTranslation(-0.5f, -0.5f, 0.0f);
    MatrixMultiply(m, m, RingRotationY(side * key.angle));
    MatrixMultiply(m, m, MatrixTranslation(0.0f, 0.0f, 1.0f));
    MatrixMultiply(m, m, MatrixScale(key.size, key.size, 1.0f));
    MatrixMultiply(m, m, RingPerspective());
    return m;
}

matrix4 QuadMatrix(const matrix4& pose, const vec2& quadSize, const SRingKey& key, float side,
                   const vec2& widgetSize)
{
    matrix4 m = MatrixMultiply(pose, MatrixScale(quadSize.x, quadSize.y, 0.0f));
    // Applied after the perspective, the shift is multiplied by w and so survives the later
    // division as plain widget units. On a 200 x 100 widget, x 50 on the left side puts the centre
    // at (50, 50).
    MatrixMultiply(m, m,
                   MatrixTranslation(side * key.x + widgetSize.x / 2.0f, key.y + widgetSize.y / 2.0f, 0.0f));
    return m;
}

std::array<vec2, 4> QuadCorners(const matrix4& matrix)
{
    static constexpr vec2 kUnit[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    std::array<vec2, 4> corners{};
    for (int i = 0; i < 4; ++i)
    {
        const float x = kUnit[i].x;
        const float y = kUnit[i].y;
        const float* m = matrix.m;
        const float tx = x * m[0] + y * m[4] + m[12];
        const float ty = x * m[1] + y * m[5] + m[13];
        const float tw = x * m[3] + y * m[7] + m[15];
        corners[i] = tw != 0.0f ? vec2{tx / tw, ty / tw} : vec2{tx, ty};
    }
    return corners;
}

bool QuadContains(const std::array<vec2, 4>& corners, const vec2& point)
{
    // The two triangles share the diagonal between corners 1 and 2, so this depends on the corner
    // order QuadCorners produces.
    return RingTriangleContains(corners[0], corners[1], corners[2], point) ||
           RingTriangleContains(corners[2], corners[1], corners[3], point);
}
} // namespace Tovra::Ring

namespace Tovra
{
bool SRingMotion::Start(uint8_t newKind, float newDuration, float newDelay, float newFrom, float newTo)
{
    const bool wasActive = active;
    active = true;
    kind = newKind;
    duration = newDuration;
    delay = newDelay;
    elapsed = 0.0f;
    from = newFrom;
    to = newTo;
    return wasActive;
}

bool SRingMotion::StartSnap(float position, float offset, float switchTime)
{
    // The target is position plus offset, not the slot index, so the move takes the short way and
    // may leave the ring's range: from 9.5 with offset 0.5 it runs to 10, which wraps to 0 in a
    // ring of 10.
    return Start(SNAP, std::fabs(offset) * switchTime, 0.0f, position, std::floor(offset + position + 0.5f));
}

bool SRingMotion::StartFling(float position, int32_t count, float switchTime)
{
    // The fraction is dropped towards zero before counting: from 2.7, a fling of 2 ends at 4.
    return Start(FLING, static_cast<float>(std::abs(count)) * switchTime, 0.0f, position,
                 std::trunc(position) + static_cast<float>(count));
}

bool SRingMotion::StartOpening(float position, float moveTime, float delayTime)
{
    // Start and target are equal, so the ring stays put while the progress runs.
    return Start(OPENING, moveTime, delayTime, position, position);
}

float SRingMotion::Progress() const
{
    // During the delay the quotient is negative and is held at 0. A duration of 0, as for a snap
    // with offset 0, gives 1 at once whatever the delay.
    return std::max(duration > 0.0f ? (elapsed - delay) / duration : 1.0f, 0.0f);
}

float SRingMotion::Advance(float frameTime)
{
    elapsed += frameTime;
    const float progress = Progress();
    // Only the flag changes, so PositionAt still has its start and target for the final frame.
    if (progress >= 1.0f)
        active = false;
    return progress;
}

// The progress must be capped at 1 by the caller, since both curves turn back beyond it: at 1.5 a
// snap would be back at its start.
float SRingMotion::PositionAt(float progress) const
{
    const float span = to - from;
    if (kind == FLING)
        return from + span * Ring::EaseOut(progress);
    return from + span * progress * progress * (3.0f - 2.0f * progress);
}
} // namespace Tovra
