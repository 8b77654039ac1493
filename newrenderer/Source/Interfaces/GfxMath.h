#pragma once
// The small matrix operations the drawables and the frame need, with the row-vector convention of the
// engine's matrix4 (a point is transformed as point × matrix; the fourth row holds the translation), and the
// rings of temporary matrices that math code returns its results in.

#include <cstring>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
namespace GfxMathDetail
{
// Four floats in one register where the target has such registers (SSE2 on x86-64), four scalars elsewhere.
typedef float SMatrixRow __attribute__((vector_size(16)));
} // namespace GfxMathDetail

// The product and the two matrices chained into it most are inline: layouts chain a score of products a
// frame, and a call into the renderer's library for each cost more than the arithmetic.
// out = a × b: with row vectors, a applies first. out may be a or b.
inline void MatrixMultiply(matrix4& out, const matrix4& a, const matrix4& b)
{
    // A row of the product at once: each lane sums from zero in the order k = 0..3, as the product of one
    // element does, so every element rounds alike (zero plus the first term keeps a zero's sign the same).
    // The rows of b are gathered from its elements, not copied as a block: a b just built from scalars
    // (a scale, a translation) then stays in registers, where a block copy of it would read each row back
    // from the stack as one load over several smaller stores, which the processor cannot forward.
    using GfxMathDetail::SMatrixRow;
    const float* right = b.m;
    const SMatrixRow rows[4] = {{right[0], right[1], right[2], right[3]},
                                {right[4], right[5], right[6], right[7]},
                                {right[8], right[9], right[10], right[11]},
                                {right[12], right[13], right[14], right[15]}};
    SMatrixRow result[4];
    for (int row = 0; row < 4; ++row)
    {
        const float* left = a.m + row * 4;
        SMatrixRow sum = {0.0f, 0.0f, 0.0f, 0.0f};
        sum += left[0] * rows[0];
        sum += left[1] * rows[1];
        sum += left[2] * rows[2];
        sum += left[3] * rows[3];
        result[row] = sum;
    }
    std::memcpy(out.m, result, sizeof(result));
}

inline matrix4 MatrixMultiply(const matrix4& a, const matrix4& b)
{
    matrix4 result;
    MatrixMultiply(result, a, b);
    return result;
}

inline matrix4 MatrixScale(float x, float y, float z)
{
    matrix4 result;
    result.m[0] = x;
    result.m[5] = y;
    result.m[10] = z;
    return result;
}

inline matrix4 MatrixTranslation(float x, float y, float z)
{
    matrix4 result;
    result.m[12] = x;
    result.m[13] = y;
    result.m[14] = z;
    return result;
}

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
