#pragma once
// Small numeric functions over the engine's value types that widgets, game objects and minigames share:
// clamping and rounding, easing and interpolation, vector length, a few 4 x 4 matrix builders and products,
// rectangle tests and a coarse random number. All arithmetic is single precision, each intermediate result
// rounded to a float, so results match from one build to the next.

#include <cstdint>

#include "core/Source/Base/NiloMath.h"
#include "core/Source/Base/NiloRandom.h"

namespace Tovra
{
// min(value, upper), then max(that, lower): when lower > upper the lower bound wins.
float Clamp(float value, float lower, float upper);
// -1, 1, or 0 for zero (of either sign) and NaN.
float Sign(float x);
float CeilFloat(float x);
int32_t CeilToInt(float x);
// (3 - 2t) t t, t not clamped.
float SmoothStep(float t);
// 0, 0.0001, ..., 0.9999 from one of the engine generator's streams, which the start-up seed reaches.
float RandomFloat01(ERandomStream stream);

float Vec2Length(const vec2& v);
// t is not clamped: beyond 1 it extrapolates past b.
vec2 Lerp(const vec2& a, const vec2& b, float t);
vec2 BezierCubic(const vec2& p0, const vec2& p1, const vec2& p2, const vec2& p3, float t);

// Row-vector matrices (the translation in elements 12, 13, 14); the scale and the products are those of
// the renderer's matrix helpers (MatrixScale, MatrixMultiply).
matrix4 MatrixRotationZ(float radians);
matrix4 MatrixSetTranslation(const vec3& v);
// a = a x b, the full product.
void MatrixMultiplyInPlace(matrix4& a, const matrix4& b);

rect RectFromCorners(float x1, float y1, float x2, float y2);
bool RectIsEmpty(const rect& r);
// Edges included; an empty rectangle contains nothing.
bool RectContains(const rect& r, const vec2& point);
} // namespace Tovra
