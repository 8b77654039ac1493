#pragma once
// The 3-D math of the model objects, on 32-bit floats with row vectors (a point becomes p x M, so in A x B
// the transformation A applies first) and the translation in the fourth row; angles in radians.

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
// The vector divided by its length; a zero vector stays zero.
vec3 Vec3Normalize(const vec3& v);
vec3 Vec3Cross(const vec3& a, const vec3& b);
float Vec3Dot(const vec3& a, const vec3& b);
// The vector times the rotation matrix of the quaternion.
vec3 Vec3Rotate(const vec3& v, const quaternion& q);

// (axis x s, cos(angle / 2)) with s = sin(angle / 2) / |axis|, or sin(angle / 2) for a zero axis.
quaternion QuaternionRotationAxis(const vec3& axis, float angle);
// This rotation followed by the other.
quaternion QuaternionMultiply(const quaternion& first, const quaternion& then);
quaternion QuaternionInverse(const quaternion& q);
// Angles about X, Y and Z in degrees, turned about Z, then Y, then X.
quaternion QuaternionFromDegrees(const vec3& degrees);

matrix4 MatrixRotationQuaternion(const quaternion& q);
// Scaling about its centre and turned by its rotation, then rotation about its centre, then translation.
matrix4 MatrixTransformation(const vec3& scalingCentre, const quaternion& scalingRotation, const vec3& scaling,
                             const vec3& rotationCentre, const quaternion& rotation, const vec3& translation);
matrix4 MatrixLookAtRH(const vec3& eye, const vec3& target, const vec3& up);
// Vertical field of view in radians.
matrix4 MatrixPerspectiveFovRH(float fieldOfView, float aspect, float nearPlane, float farPlane);
} // namespace Tovra
