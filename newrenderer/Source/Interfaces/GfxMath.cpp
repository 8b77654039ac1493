/*
 * Transforms directions, intersects rectangles and lends out temporary matrices from per-thread
 * rings. Slots are reused without being cleared, so code taking one must write every element it
 * relies on.
 */
#include "newrenderer/Source/Interfaces/GfxMath.h"

#include <algorithm>
#include <iterator>

namespace Tovra
{
vec3 TransformVec3(const vec3& vector, const matrix4& matrix)
{
    const float* m = matrix.m;
    return {vector.x * m[0] + vector.y * m[4] + vector.z * m[8],
            vector.x * m[1] + vector.y * m[5] + vector.z * m[9],
            vector.x * m[2] + vector.y * m[6] + vector.z * m[10]};
}

// For example, {0, 0, 10, 10} and {5, 5, 20, 20} give {5, 5, 10, 10}. Rectangles that only touch,
// with one's right at 10 and the other's left at 10, give the empty result.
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
    // Advances before handing out, so a thread's first call gets slot 1 and its eighth wraps to
    // slot 0.
    t_Ring4.index = (t_Ring4.index + 1) % kRingSize;
    return t_Ring4.matrices[t_Ring4.index];
}

matrix4& matrix4::TranslationFromVec3(const vec3& translation)
{
    matrix4& result = GetTempMatrix();
    // The slot still holds its last user's matrix, and only three elements are set below.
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
