#include "newrenderer/Source/Interfaces/GfxMath.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace Tovra
{
namespace
{
// Four floats in one register where the target has such registers (SSE2 on x86-64), four scalars elsewhere.
typedef float SMatrixRow __attribute__((vector_size(16)));
} // namespace

void MatrixMultiply(matrix4& out, const matrix4& a, const matrix4& b)
{
    // A row of the product at once: each lane sums from zero in the order k = 0..3, as the product of one
    // element does, so every element rounds alike (zero plus the first term keeps a zero's sign the same).
    SMatrixRow rows[4];
    std::memcpy(rows, b.m, sizeof(rows));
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

matrix4 MatrixMultiply(const matrix4& a, const matrix4& b)
{
    matrix4 result;
    MatrixMultiply(result, a, b);
    return result;
}

matrix4 MatrixScale(float x, float y, float z)
{
    matrix4 result;
    result.m[0] = x;
    result.m[5] = y;
    result.m[10] = z;
    return result;
}

matrix4 MatrixTranslation(float x, float y, float z)
{
    matrix4 result;
    result.m[12] = x;
    result.m[13] = y;
    result.m[14] = z;
    return result;
}

vec3 TransformVec3(const vec3& vector, const matrix4& matrix)
{
    const float* m = matrix.m;
    return {vector.x * m[0] + vector.y * m[4] + vector.z * m[8],
            vector.x * m[1] + vector.y * m[5] + vector.z * m[9],
            vector.x * m[2] + vector.y * m[6] + vector.z * m[10]};
}

rect RectIntersect(const rect& a, const rect& b)
{
    if (a.right - a.left == 0.0f || a.bottom - a.top == 0.0f || b.right - b.left == 0.0f ||
        b.bottom - b.top == 0.0f)
        return {};
    const rect result{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom)};
    if (result.left >= result.right || result.top >= result.bottom)
        return {};
    return result;
}

namespace
{
constexpr int kRingSize = 8;

struct SMatrixRing
{
    // matrix4 starts as the identity; matrix3's ring starts zeroed like static storage would.
    matrix4 matrices[kRingSize];
    int index = 0;
};

struct SMatrix3Ring
{
    SMatrix3Ring()
    {
        for (matrix3& matrix : matrices)
            std::fill(std::begin(matrix.m), std::end(matrix.m), 0.0f);
    }
    matrix3 matrices[kRingSize];
    int index = 0;
};

thread_local SMatrixRing t_Ring4;
thread_local SMatrix3Ring t_Ring3;
} // namespace

matrix4& GetTempMatrix()
{
    t_Ring4.index = (t_Ring4.index + 1) % kRingSize;
    return t_Ring4.matrices[t_Ring4.index];
}

matrix4& matrix4::TranslationFromVec3(const vec3& translation)
{
    matrix4& result = GetTempMatrix();
    result.SetIdentity();
    result.m[12] = translation.x;
    result.m[13] = translation.y;
    result.m[14] = translation.z;
    return result;
}

matrix3& GetTempMatrix3()
{
    t_Ring3.index = (t_Ring3.index + 1) % kRingSize;
    return t_Ring3.matrices[t_Ring3.index];
}
} // namespace Tovra
