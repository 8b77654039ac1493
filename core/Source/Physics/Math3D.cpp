/*
 * Builds rotations as quaternions and as row-vector matrices, together with the camera and
 * projection matrices. The matrix builders rest on the small vector and quaternion helpers: the
 * full transformation chains translations, a scaling and quaternion rotations by repeated
 * multiplication, and the camera matrix is put together from normalised cross products. No
 * function keeps state, but the rotation matrix expects a quaternion of unit length.
 */
#include "core/Source/Physics/Math3D.h"

#include <cmath>

#include "newrenderer/Source/Interfaces/GfxMath.h"

namespace Tovra
{
vec3 Vec3Normalize(const vec3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // The comparison avoids a division by zero, and a NaN length fails it too, so v comes back as
    // it was. {3, 0, 4} has length 5 and gives {0.6, 0, 0.8}.
    return length > 0.0f ? vec3{v.x / length, v.y / length, v.z / length} : v;
}

vec3 Vec3Cross(const vec3& a, const vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vec3Dot(const vec3& a, const vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

vec3 Vec3Rotate(const vec3& v, const quaternion& q)
{
    return TransformVec3(v, MatrixRotationQuaternion(q));
}

quaternion QuaternionRotationAxis(const vec3& axis, float angle)
{
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    const float half = std::sin(angle / 2.0f);
    // Dividing by the length here lets callers pass an axis that is not normalised.
    const float s = length > 0.0f ? half / length : half;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle / 2.0f)};
}

// This is the Hamilton product then x first, the reverse of the argument order, so that its matrix
// equals the matrix of first times the matrix of then.
quaternion QuaternionMultiply(const quaternion& first, const quaternion& then)
{
    const float x1 = first.x, y1 = first.y, z1 = first.z, w1 = first.w;
    const float x2 = then.x, y2 = then.y, z2 = then.z, w2 = then.w;
    return {x2 * w1 + x1 * w2 + y2 * z1 - z2 * y1, y1 * w2 + y2 * w1 + z2 * x1 - z1 * x2,
            z2 * w1 + z1 * w2 + y1 * x2 - y2 * x1, w2 * w1 - x2 * x1 - y1 * y2 - z2 * z1};
}

quaternion QuaternionInverse(const quaternion& q)
{
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // Written as a negation so that a NaN sum also ends in the identity rotation.
    if (!(n > 0.0f))
        return {0.0f, 0.0f, 0.0f, 1.0f};
    const float root = std::sqrt(n);
    // Dividing by the root gives a conjugate of length one, which is the inverse when q itself has
    // length one.
    return {-q.x / root, -q.y / root, -q.z / root, q.w / root};
}

quaternion QuaternionFromDegrees(const vec3& degrees)
{
    constexpr float kDegreesPerRadian = 57.29578f;
    const float a = degrees.x / kDegreesPerRadian;
    const float b = degrees.y / kDegreesPerRadian;
    const float c = degrees.z / kDegreesPerRadian;
    const quaternion qx{std::sin(a / 2.0f), 0.0f, 0.0f, std::cos(a / 2.0f)};
    const quaternion qy{0.0f, std::sin(b / 2.0f), 0.0f, std::cos(b / 2.0f)};
    const quaternion qz{0.0f, 0.0f, std::sin(c / 2.0f), std::cos(c / 2.0f)};
    return QuaternionMultiply(QuaternionMultiply(qz, qy), qx);
}

matrix4 MatrixRotationQuaternion(const quaternion& q)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    matrix4 m;
    // A quarter turn about Z, (0, 0, 0.7071, 0.7071), makes the first row (0, 1, 0), so the X axis
    // turns onto Y.
    m.m[0] = 1.0f - 2.0f * y * y - 2.0f * z * z;
    m.m[1] = 2.0f * x * y + 2.0f * z * w;
    m.m[2] = 2.0f * x * z - 2.0f * y * w;
    m.m[4] = 2.0f * x * y - 2.0f * z * w;
    m.m[5] = 1.0f - 2.0f * x * x - 2.0f * z * z;
    m.m[6] = 2.0f * y * z + 2.0f * x * w;
    m.m[8] = 2.0f * x * z + 2.0f * y * w;
    m.m[9] = 2.0f * y * z - 2.0f * x * w;
    m.m[10] = 1.0f - 2.0f * x * x - 2.0f * y * y;
    return m;
}

matrix4 MatrixTransformation(const vec3& scalingCentre, const quaternion& scalingRotation, const vec3& scaling,
                             const vec3& rotationCentre, const quaternion& rotation, const vec3& translation)
{
    // Each product appends on the right, so the steps run in the order a point meets them.
    matrix4 m = MatrixTranslation(-scalingCentre.x, -scalingCentre.y, -scalingCentre.z);
    m = MatrixMultiply(m, MatrixRotationQuaternion(QuaternionInverse(scalingRotation)));
    m = MatrixMultiply(m, MatrixScale(scaling.x, scaling.y, scaling.z));
    m = MatrixMultiply(m, MatrixRotationQuaternion(scalingRotation));
    m = MatrixMultiply(m, MatrixTranslation(scalingCentre.x, scalingCentre.y, scalingCentre.z));
    m = MatrixMultiply(m, MatrixTranslation(-rotationCentre.x, -rotationCentre.y, -rotationCentre.z));
    m = MatrixMultiply(m, MatrixRotationQuaternion(rotation));
    m = MatrixMultiply(m, MatrixTranslation(rotationCentre.x, rotationCentre.y, rotationCentre.z));
    return MatrixMultiply(m, MatrixTranslation(translation.x, translation.y, translation.z));
}

matrix4 MatrixLookAtRH(const vec3& eye, const vec3& target, const vec3& up)
{
    const vec3 z = Vec3Normalize(eye - target);
    const vec3 x = Vec3Normalize(Vec3Cross(up, z));
    // Needs no normalising, as z and x are already perpendicular unit vectors; up must not be
    // parallel to the view direction.
    const vec3 y = Vec3Cross(z, x);
    matrix4 m;
    m.m[0] = x.x;
    m.m[1] = y.x;
    m.m[2] = z.x;
    m.m[4] = x.y;
    m.m[5] = y.y;
    m.m[6] = z.y;
    m.m[8] = x.z;
    m.m[9] = y.z;
    m.m[10] = z.z;
    m.m[12] = -Vec3Dot(x, eye);
    m.m[13] = -Vec3Dot(y, eye);
    m.m[14] = -Vec3Dot(z, eye);
    return m;
}

matrix4 MatrixPerspectiveFovRH(float fieldOfView, float aspect, float nearPlane, float farPlane)
{
    const float y = 1.0f / std::tan(fieldOfView / 2.0f);
    matrix4 m;
    for (float& element : m.m)
        element = 0.0f;
    m.m[0] = y / aspect;
    m.m[5] = y;
    m.m[10] = farPlane / (nearPlane - farPlane);
    // Puts -z into w. With planes 1 and 101, z = -1 ends at depth 0 and z = -101 at 101 / 101 = 1.
    m.m[11] = -1.0f;
    m.m[14] = nearPlane * farPlane / (nearPlane - farPlane);
    return m;
}
} // namespace Tovra
