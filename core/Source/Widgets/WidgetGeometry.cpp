/*
 * Stateless calculations that return their result by value, except the in-place product, which
 * overwrites its first argument, and the random number, which draws from a shared generator
 * stream.
 */
#include "core/Source/Widgets/WidgetGeometry.h"

#include <algorithm>
#include <cmath>

#include "newrenderer/Source/Interfaces/GfxMath.h"

namespace Tovra
{
float Clamp(float value, float lower, float upper)
{
    // With crossed bounds, Clamp(5, 10, 0) takes min 0, then max 10. A NaN value passes through
    // both comparisons and comes back as NaN.
    return std::max(std::min(value, upper), lower);
}

float Sign(float x)
{
    if (x < 0.0f)
        return -1.0f;
    return x > 0.0f ? 1.0f : 0.0f;
}

float CeilFloat(float x)
{
    return std::ceil(x);
}

int32_t CeilToInt(float x)
{
    return SaturatedInt32(std::ceil(x));
}

float SmoothStep(float t)
{
    const float square = t * t;
    // For t = 0.25 the factor is 2.5 and the square 0.0625, giving 0.15625.
    const float factor = 3.0f - 2.0f * t;
    return factor * square;
}

float RandomFloat01(ERandomStream stream)
{
    // The largest remainder, 9999, gives 0.9999, so 1 is never returned.
    return static_cast<float>(NiloRand(stream) % 10000) / 10000.0f;
}

float Vec2Length(const vec2& v)
{
    const float xx = v.x * v.x;
    const float yy = v.y * v.y;
    const float sum = xx + yy;
    return std::sqrt(sum);
}

vec2 Lerp(const vec2& a, const vec2& b, float t)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float sx = dx * t;
    const float sy = dy * t;
    return vec2{a.x + sx, a.y + sy};
}

vec2 BezierCubic(const vec2& p0, const vec2& p1, const vec2& p2, const vec2& p3, float t)
{
    // The four weights sum to 1: at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    const float u = 1.0f - t;
    const float w0 = u * u * u;
    const float w1 = 3.0f * t * u * u;
    const float w2 = 3.0f * t * t * u;
    const float w3 = t * t * t;
    return vec2{p0.x * w0 + p1.x * w1 + p2.x * w2 + p3.x * w3, p0.y * w0 + p1.y * w1 + p2.y * w2 + p3.y * w3};
}

matrix4 MatrixRotationZ(float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // Only four elements are written below; the others stay as matrix4's default construction
    // leaves them.
    matrix4 result;
    result.m[0] = c;
    result.m[1] = s;
    result.m[4] = -s;
    result.m[5] = c;
    return result;
}

matrix4 MatrixSetTranslation(const vec3& v)
{
    matrix4 result;
    result.m[12] = v.x;
    result.m[13] = v.y;
    result.m[14] = v.z;
    result.m[15] = 1.0f;
    return result;
}

void MatrixMultiplyInPlace(matrix4& a, const matrix4& b)
{
    // The output is also the left operand, so this relies on MatrixMultiply accepting that
    // overlap.
    MatrixMultiply(a, a, b);
}

rect RectFromCorners(float x1, float y1, float x2, float y2)
{
    return rect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

bool RectIsEmpty(const rect& r)
{
    return r.right - r.left == 0.0f || r.bottom - r.top == 0.0f;
}

bool RectContains(const rect& r, const vec2& point)
{
    // Without this test the inclusive edges below would let a zero-width rectangle contain the
    // points on its line.
    if (RectIsEmpty(r))
        return false;
    return r.left <= point.x && point.x <= r.right && r.top <= point.y && point.y <= r.bottom;
}
} // namespace Tovra
