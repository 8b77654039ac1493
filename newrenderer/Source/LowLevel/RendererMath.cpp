/*
 * Builds projection and view matrices for row vectors, with the translation in elements 12 to 14.
 * The two projection builders fill a local matrix first, so a refused call leaves the caller's
 * matrix as it was.
 */
#include <cmath>

#include "newrenderer/Source/LowLevel/IRenderer.h"

namespace Tovra
{
namespace
{
// A zero vector comes back unchanged, which avoids dividing by zero.
vec3 Normalise(const vec3& value)
{
    const float length = std::sqrt(value.x * value.x + value.y * value.y + value.z * value.z);
    if (length == 0.0f)
        return value;
    return {value.x / length, value.y / length, value.z / length};
}

vec3 Cross(const vec3& a, const vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const vec3& a, const vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
} // namespace

bool MakePerspectiveFov(matrix4& out, float fieldOfView, float aspect, float nearPlane, float farPlane)
{
    const float half = fieldOfView / 2.0f;
    const float sine = std::sin(half);
    // The sine is a divisor below, so angles whose half lies near a multiple of pi are refused, as
    // are equal planes.
    if (std::fabs(sine) < 0.001f || farPlane == nearPlane)
        return false;
    const float yScale = std::cos(half) / sine;
    matrix4 result;
    for (float& element : result.m)
        element = 0.0f;
    result.m[0] = yScale / aspect;
    result.m[5] = yScale;
    result.m[10] = farPlane / (farPlane - nearPlane);
    // Copies view z into w. After the division by w, z = nearPlane gives depth 0 and z = farPlane
    // gives 1.
    result.m[11] = 1.0f;
    result.m[14] = -nearPlane * farPlane / (farPlane - nearPlane);
    out = result;
    return true;
}

bool MakeOrthoProjection(matrix4& out, float width, float height, float nearPlane, float farPlane)
{
    if (width <= 0.0f || height <= 0.0f)
        return false;
    matrix4 result;
    for (float& element : result.m)
        element = 0.0f;
    // With elements 12 and 13 this puts the origin at the top left: for width 800, x = 0 gives -1,
    // 400 gives 0 and 800 gives 1, while y = 0 gives 1 and y = height gives -1.
    result.m[0] = 2.0f / width;
    result.m[5] = -2.0f / height;
    result.m[10] = 1.0f / (nearPlane - farPlane);
    result.m[11] = 0.0f;
    result.m[12] = -1.0f;
    result.m[13] = 1.0f;
    result.m[14] = nearPlane / (nearPlane - farPlane);
    result.m[15] = 1.0f;
    out = result;
    return true;
}

void MakeLookAt(matrix4& out, const vec3& eye, const vec3& at, const vec3& up)
{
    const vec3 z = Normalise(at - eye);
    const vec3 x = Normalise(Cross(up, z));
    const vec3 y = Cross(z, x);
    out.m[0] = x.x;
    out.m[1] = y.x;
    out.m[2] = z.x;
    out.m[3] = 0.0f;
    out.m[4] = x.y;
    out.m[5] = y.y;
    out.m[6] = z.y;
    out.m[7] = 0.0f;
    out.m[8] = x.z;
    out.m[9] = y.z;
    out.m[10] = z.z;
    out.m[11] = 0.0f;
    // Moves the eye to the origin. For eye (0, 0, 4) looking at the origin, z is (0, 0, -1) and
    // element 14 becomes 4.
    out.m[12] = -Dot(x, eye);
    out.m[13] = -Dot(y, eye);
    out.m[14] = -Dot(z, eye);
    out.m[15] = 1.0f;
}
} // namespace Tovra
