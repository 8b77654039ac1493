#pragma once
// The small matrix operations the drawables and the frame need, with the row-vector convention of the
// engine's matrix4 (a point is transformed as point × matrix; the fourth row holds the translation), and the
// rings of temporary matrices that math code returns its results in.

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
// out = a × b: with row vectors, a applies first. out may be a or b.
void MatrixMultiply(matrix4& out, const matrix4& a, const matrix4& b);
matrix4 MatrixMultiply(const matrix4& a, const matrix4& b);
matrix4 MatrixScale(float x, float y, float z);
matrix4 MatrixTranslation(float x, float y, float z);
// The vector times the upper 3 × 3 part of the matrix (no translation).
vec3 TransformVec3(const vec3& vector, const matrix4& matrix);
// The larger left and top, the smaller right and bottom; all zero when either rectangle has no width or
// height or when they do not overlap.
rect RectIntersect(const rect& a, const rect& b);

// The next of eight temporary matrices; a caller fills it and copies or uses it at once, since the slot is
// handed out again after eight further calls. Each thread has rings of its own, so loader threads never
// overwrite a matrix the main thread is still reading.
matrix4& GetTempMatrix();
matrix3& GetTempMatrix3();
} // namespace Tovra
