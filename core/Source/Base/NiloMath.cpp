/*
 * Computes curve points, unit vectors, angles, overlaps, projections, range-limited conversions
 * and bit positions for the math value types. Nothing is kept between calls: a result is returned,
 * or written into an object the caller passes. The Catmull-Rom functions all take their four
 * weights from one helper, so scalars, vectors and colours follow the same curve. Degenerate input
 * is tested before the divisions by a length, a sine or a depth range, and each function has its
 * own answer for it.
 */
#include "core/Source/Base/NiloMath.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace Tovra
{
void matrix3::SetIdentity()
{
    *this = matrix3();
}

matrix3 matrix3::Identity()
{
    return matrix3();
}

// Exact comparison without a tolerance: 0 and -0 count as equal, while a NaN element makes a
// matrix unequal even to itself.
bool matrix3::operator==(const matrix3& other) const
{
    for (int i = 0; i < 9; ++i)
    {
        if (m[i] != other.m[i])
            return false;
    }
    return true;
}

void matrix4::SetIdentity()
{
    // In a 4x4 layout the diagonal elements lie five apart, so the multiples of 5 get the ones.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

matrix4 matrix4::Identity()
{
    return matrix4();
}

bool matrix4::operator==(const matrix4& other) const
{
    for (int i = 0; i < 16; ++i)
    {
        if (m[i] != other.m[i])
            return false;
    }
    return true;
}

namespace
{
// The four uniform Catmull-Rom weights at t, each rounded to float.
struct SCatmullRomWeights
{
    float w0, w1, w2, w3;
};

// The weights are worked out in double and rounded once at the end. They sum to 1: at t = 0.5 they
// are -0.0625, 0.5625, 0.5625 and -0.0625; at t = 0 only w1 is 1, at t = 1 only w2.
SCatmullRomWeights CatmullRomWeightsAt(float t)
{
    const double d = t;
    return {static_cast<float>(d * (d * (2.0 - d) - 1.0) * 0.5),
            static_cast<float>((d * (d * (3.0 * d - 5.0)) + 2.0) * 0.5),
            static_cast<float>(d * (d * (4.0 - 3.0 * d) + 1.0) * 0.5),
            static_cast<float>(d * (d * (d - 1.0)) * 0.5)};
}

// ((p0 w0 + p1 w1) + p2 w2) + p3 w3 with every product and sum rounded to float.
float CatmullRomComponent(const SCatmullRomWeights& w, float p0, float p1, float p2, float p3)
{
    const float a = p0 * w.w0;
    const float b = p1 * w.w1;
    const float c = p2 * w.w2;
    const float d = p3 * w.w3;
    const float ab = a + b;
    const float abc = ab + c;
    return abc + d;
}
} // namespace

float CatmullRomInterpolate(float p0, float p1, float p2, float p3, float t)
{
    const SCatmullRomWeights w = CatmullRomWeightsAt(t);
    // The sum runs in double here, unlike CatmullRomComponent, so the last bits may differ from a
    // vector component blended from the same numbers.
    return static_cast<float>(static_cast<double>(p0) * w.w0 + static_cast<double>(p1) * w.w1 +
                              static_cast<double>(p2) * w.w2 + static_cast<double>(p3) * w.w3);
}

vec2& vec2::CatmullRom(vec2& receiver, const vec2& p0, const vec2& p1, const vec2& p2, const vec2& p3, float t)
{
    const SCatmullRomWeights w = CatmullRomWeightsAt(t);
    // Both components are computed before the assignment, so the receiver may be one of the four
    // control points.
    receiver = {CatmullRomComponent(w, p0.x, p1.x, p2.x, p3.x), CatmullRomComponent(w, p0.y, p1.y, p2.y, p3.y)};
    return receiver;
}

vec3 vec3::CatmullRom(const vec3& p0, const vec3& p1, const vec3& p2, const vec3& p3, float t)
{
    const SCatmullRomWeights w = CatmullRomWeightsAt(t);
    return {CatmullRomComponent(w, p0.x, p1.x, p2.x, p3.x), CatmullRomComponent(w, p0.y, p1.y, p2.y, p3.y),
            CatmullRomComponent(w, p0.z, p1.z, p2.z, p3.z)};
}

color color::CatmullRom(const color& p0, const color& p1, const color& p2, const color& p3, float t)
{
    const SCatmullRomWeights w = CatmullRomWeightsAt(t);
    return {CatmullRomComponent(w, p0.r, p1.r, p2.r, p3.r), CatmullRomComponent(w, p0.g, p1.g, p2.g, p3.g),
            CatmullRomComponent(w, p0.b, p1.b, p2.b, p3.b), CatmullRomComponent(w, p0.a, p1.a, p2.a, p3.a)};
}

vec2& vec2::GetNormalized(vec2& receiver, const vec2& source)
{
    const float xx = source.x * source.x;
    const float yy = source.y * source.y;
    const float squared = xx + yy;
    // The test is on the float square, so a vector tiny enough for its squares to underflow to 0
    // also leaves the receiver unchanged.
    if (squared == 0.0f)
        return receiver;
    const float k = static_cast<float>(1.0 / std::sqrt(static_cast<double>(squared)));
    receiver = {source.x * k, source.y * k};
    return receiver;
}

float vec2::GetAngleTo(const vec2& a, const vec2& b)
{
    const float lengths = std::sqrt(a.x * a.x + a.y * a.y) * std::sqrt(b.x * b.x + b.y * b.y);
    // An overflowed or NaN length product would make the cosine meaningless, so it gives 0 as a
    // zero length does.
    if (lengths == 0.0f || !std::isfinite(lengths))
        return 0.0f;
    // Rounding can carry the cosine of (nearly) parallel vectors past 1, where acos has no value.
    float cosine = (a.x * b.x + a.y * b.y) / lengths;
    cosine = cosine > 1.0f ? 1.0f : (cosine < -1.0f ? -1.0f : cosine);
    const float angle = std::acos(cosine);
    // acos yields only 0 to pi; the sign of the cross product supplies the side. From (1, 0) to
    // (0, 1) the cross is 1 and the angle +pi/2; swapped, it is -pi/2. Opposite vectors with a
    // cross of 0 give +pi.
    const float cross = a.x * b.y - a.y * b.x;
    return cross < 0.0f ? -angle : angle;
}

vec2& vec2::NormalizeInPlace()
{
    return GetNormalized(*this, *this);
}

void vec3::FastNormalize(const vec3& source, vec3& destination)
{
    const float s = source.x * source.x + source.y * source.y + source.z * source.z;
    if (s == 0.0f)
    {
        destination = source;
        return;
    }
    int32_t bits = 0;
    std::memcpy(&bits, &s, sizeof(bits));
    // Halving the bit pattern halves the exponent, and subtracting it negates that, which gives
    // the first estimate of 1/sqrt(s). It relies on 32-bit IEEE floats; memcpy reads the bits
    // without breaking the aliasing rules.
    bits = 0x5f3759df - (bits >> 1);
    float y = 0.0f;
    std::memcpy(&y, &bits, sizeof(y));
    y = y * (1.5f - (0.5f * s) * y * y);
    const float x = source.x;
    destination = {x * y, source.y * y, source.z * y};
}

rect& rect::Intersect(const rect& a, rect& out, const rect& b)
{
    // out is cleared before a and b are read, so it must be a different object from both.
    out = {};
    if (a.right - a.left == 0.0f || a.bottom - a.top == 0.0f || b.right - b.left == 0.0f ||
        b.bottom - b.top == 0.0f)
        return out;
    out = {std::fmax(a.left, b.left), std::fmax(a.top, b.top), std::fmin(a.right, b.right),
           std::fmin(a.bottom, b.bottom)};
    // Strictly greater, so touching edges survive: (0, 0, 10, 10) and (10, 0, 20, 10) give (10, 0,
    // 10, 10).
    if (out.left > out.right || out.top > out.bottom)
        out = {};
    return out;
}

matrix4& matrix4::Copy(matrix4& destination, const matrix4& source)
{
    for (int i = 0; i < 16; ++i)
        destination.m[i] = source.m[i];
    return destination;
}

bool matrix4::PerspectiveLH(matrix4& destination, float fieldOfView, float aspect, float nearPlane,
                            float farPlane)
{
    const float half = fieldOfView / 2.0f;
    const float s = std::sin(half);
    if (std::fabs(s) < 0.001f)
        return false;
    if (farPlane - nearPlane == 0.0f)
        return false;
    const float c = std::cos(half) / s;
    // Maps depth to 0 at the near plane and 1 at the far one after the divide by w, which element
    // 11 sets to the view depth. With planes 1 and 101, q is 1.01: depth 1 gives 1.01 - 1.01 = 0,
    // and depth 101 gives 101 / 101 = 1.
    const float q = farPlane / (farPlane - nearPlane);
    matrix4 built;
    for (float& element : built.m)
        element = 0.0f;
    built.m[0] = c / aspect;
    built.m[5] = c;
    built.m[10] = q;
    built.m[11] = 1.0f;
    built.m[14] = -nearPlane * q;
    Copy(destination, built);
    return true;
}

int32_t SaturatedInt32(double value)
{
    // Written as a negated comparison so that NaN, which fails every ordering test, enters this
    // branch and is sorted out there.
    if (!(value > -2147483648.0))
        return std::isnan(value) ? 0 : std::numeric_limits<int32_t>::min();
    if (!(value < 2147483647.0))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

uint32_t SaturatedUInt32(double value)
{
    // NaN fails the comparison too and joins zero and the negatives at 0.
    if (!(value > 0.0))
        return 0;
    if (!(value < 4294967295.0))
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(value);
}

// A NaN value passes both tests unchanged and reports false. If low exceeds high, a value below
// low becomes low and is not tested against high.
bool ClampInPlace(float& value, float low, float high)
{
    if (low > value)
    {
        value = low;
        return true;
    }
    if (high < value)
    {
        value = high;
        return true;
    }
    return false;
}

int32_t GetVectorDirection(const vec2& vector)
{
    const float x = vector.x;
    const float y = vector.y;
    if (x == 0.0f && y == 0.0f)
        return 4;
    // The strict comparisons let an axis win only when it is longer than the other: (3, -5) gives
    // 2, while (4, -4) falls through to 4.
    if (y > 0.0f && y > std::fabs(x))
        return 3;
    if (y < 0.0f && -y > std::fabs(x))
        return 2;
    if (x > 0.0f && x > std::fabs(y))
        return 1;
    if (x < 0.0f && -x > std::fabs(y))
        return 0;
    return 4;
}

uint32_t CountBits(uint32_t value)
{
    return static_cast<uint32_t>(std::popcount(value));
}

uint32_t FindNthSetBit(uint32_t value, uint32_t n)
{
    // Once this check has passed, the wanted bit is known to exist, so the search below needs no
    // failure case.
    if (n == 0 || n > CountBits(value))
        return 32;
    // Halve the window at each step: when the upper half holds fewer than the remaining count of set bits,
    // the bit lies in the lower half, further from the most significant end.
    uint32_t window = value;
    // For value 5 and n = 2, the halves 16, 8 and 4 find nothing above and move position to 28.
    // Half 2 finds one bit, leaving remaining 1 and position 30; half 1 finds none, so the answer
    // is 31, the least significant bit.
    uint32_t remaining = n;
    uint32_t position = 0;
    static constexpr uint32_t kHalves[] = {16u, 8u, 4u, 2u, 1u};
    for (const uint32_t half : kHalves)
    {
        const uint32_t upperCount = CountBits(window >> half);
        if (remaining > upperCount)
        {
            remaining -= upperCount;
            position += half;
            window &= (1u << half) - 1u;
        }
        else
        {
            window >>= half;
        }
    }
    return position;
}

uint8_t ReverseByteBits(uint8_t value)
{
    uint32_t v = value;
    // Swaps the nibbles, then the pairs, then single neighbours: 0x12 becomes 0x21, 0x84 and
    // finally 0x48.
    v = ((v & 0xF0u) >> 4) | ((v & 0x0Fu) << 4);
    v = ((v & 0xCCu) >> 2) | ((v & 0x33u) << 2);
    v = ((v & 0xAAu) >> 1) | ((v & 0x55u) << 1);
    return static_cast<uint8_t>(v);
}
} // namespace Tovra
