/*
 * Keeps a 2-D scene node's place, size and colour relative to its nearest 2-D ancestor and derives
 * the absolute matrix, position, rotation and colour from them lazily. A setter stores the value
 * and marks caches dirty through the subtree; a later getter, Update or RefreshRenderState works
 * them out again by asking the parent chain, which ends at the scene's own transformation. Changes
 * of pivot and size take a longer path through OnPropertyChange, which also adjusts the position
 * so that the pixels stay where they were. The node holds a list of drawables too, and passes
 * layer, order, colour, visibility and frame updates on to them. The stored 2-D parent is read
 * without being checked, so UpdateParent2D has to run whenever the tree above changes.
 */
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CObject2DFlight.h"
#include "core/Source/Objects/CTimer.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Profiler/Profiler.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CHierarchyObject2D, 0)

SFieldHandle CHierarchyObject2D::s_PositionField;
SFieldHandle CHierarchyObject2D::s_PivotField;
SFieldHandle CHierarchyObject2D::s_ScaleField;
SFieldHandle CHierarchyObject2D::s_RotationField;
SFieldHandle CHierarchyObject2D::s_WidthField;
SFieldHandle CHierarchyObject2D::s_HeightField;
SFieldHandle CHierarchyObject2D::s_ColorField;
SFieldHandle CHierarchyObject2D::s_ForceColorField;
SFieldHandle CHierarchyObject2D::s_PivotInCenterField;

namespace
{
constexpr float kEpsilon = FLT_EPSILON; // 2^-23

// Relies on a default matrix4 being the identity. Points are row vectors here, so the offset sits
// in elements 12 and 13, where TransformPoint adds it.
matrix4 Translation(const vec2& offset)
{
    matrix4 result;
    result.m[12] = offset.x;
    result.m[13] = offset.y;
    return result;
}

matrix4 Scaling(const vec2& scale)
{
    matrix4 result;
    result.m[0] = scale.x;
    result.m[5] = scale.y;
    return result;
}

// The angle is in radians, as std::cos takes it. With x to the right and y downwards, a quarter
// turn takes (1, 0) to (0, 1), which looks clockwise on the screen.
matrix4 Rotation(float angle)
{
    matrix4 result;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    result.m[0] = c;
    result.m[1] = s;
    result.m[4] = -s;
    result.m[5] = c;
    return result;
}
} // namespace

// Builds the adjugate from the 16 cofactors and divides it by the determinant. A matrix that
// cannot be inverted, such as one with an x scale of 0, gives all zeros and not the identity, so
// any point or vector converted through it becomes (0, 0).
matrix4 InverseMatrix(const matrix4& matrix)
{
    const float* m = matrix.m;
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];

    matrix4 result;
    // Expansion along the first row, reusing the cofactors that already make up the first column
    // of the inverse.
    const float determinant = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (determinant == 0.0f)
    {
        for (float& value : result.m)
            value = 0.0f;
        return result;
    }
    // One division and 16 multiplications. LocalFromWorldOfPoints has to scale in the same way,
    // since dividing each element instead could round differently and break the bit equality
    // promised there.
    const float factor = 1.0f / determinant;
    for (int i = 0; i < 16; ++i)
        result.m[i] = inv[i] * factor;
    return result;
}

namespace
{
// The elements 0, 1, 4, 5, 12 and 13 of InverseMatrix(matrix), those TransformPoint and TransformVector
// read, each computed as InverseMatrix computes it (the determinant's cofactors included), so that a point or
// a vector converts to the same bits as through the full inverse.
void LocalFromWorldOfPoints(const matrix4& matrix, float (&out)[6])
{
    const float* m = matrix.m;
    const float inv0 = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
                       m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    const float inv4 = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
                       m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    const float inv8 = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
                       m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    const float inv12 = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
                        m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    const float inv1 = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
                       m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    const float inv5 = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
                       m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    const float inv13 = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
                        m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    // The same sum in the same order as in InverseMatrix; regrouping it could change the last
    // bits.
    const float determinant = m[0] * inv0 + m[1] * inv4 + m[2] * inv8 + m[3] * inv12;
    if (determinant == 0.0f)
    {
        for (float& value : out)
            value = 0.0f;
        return;
    }
    const float factor = 1.0f / determinant;
    // The six results are packed without gaps: out[0] to out[3] are elements 0, 1, 4 and 5, the
    // linear part, and out[4] and out[5] are 12 and 13, the translation. Readers must use these
    // packed indices and not those of a matrix4.
    out[0] = inv0 * factor;
    out[1] = inv1 * factor;
    out[2] = inv4 * factor;
    out[3] = inv5 * factor;
    out[4] = inv12 * factor;
    out[5] = inv13 * factor;
}

// TransformVector(vector, InverseMatrix(matrix)) with only the elements a vector needs: a flight placing its
// object in absolute terms converts every frame.
vec2 InverseTransformVector(const vec2& vector, const matrix4& matrix)
{
    // Objects straight under an untransformed scene: the cofactors of the identity are its own ones and
    // zeros, with a determinant of 1, and the products below are what the general path computes of them.
    static const matrix4 s_Identity;
    // The comparison is by bytes, so a matrix holding -0.0 in place of 0.0 simply takes the
    // general path. The multiplications by 1 and 0 are kept because they matter for unusual input:
    // an infinite component times 0 gives NaN, as it would through the inverse.
    if (std::memcmp(matrix.m, s_Identity.m, sizeof(matrix.m)) == 0)
        return {vector.x * 1.0f + vector.y * 0.0f, vector.x * 0.0f + vector.y * 1.0f};
    float r[6];
    LocalFromWorldOfPoints(matrix, r);
    // Only the linear part is used: a vector is a difference between two points, so the
    // translation in r[4] and r[5] cancels out.
    return {vector.x * r[0] + vector.y * r[2], vector.x * r[1] + vector.y * r[3]};
}
} // namespace

// Row vector times matrix, with w taken as 1 and no perspective division, so the matrix has to be
// affine for the result to be right.
vec2 TransformPoint(const vec2& point, const matrix4& matrix)
{
    return {point.x * matrix.m[0] + point.y * matrix.m[4] + matrix.m[12],
            point.x * matrix.m[1] + point.y * matrix.m[5] + matrix.m[13]};
}

// As TransformPoint but without the translation, which makes it fit for offsets, drags and
// differences and wrong for places.
vec2 TransformVector(const vec2& vector, const matrix4& matrix)
{
    return {vector.x * matrix.m[0] + vector.y * matrix.m[4], vector.x * matrix.m[1] + vector.y * matrix.m[5]};
}

[[gnu::hot]] CHierarchyObject2D::CHierarchyObject2D()
{
    m_pAs2D = this;
}

[[gnu::hot]] CHierarchyObject2D::~CHierarchyObject2D() = default;

// ---- Setters -------------------------------------------------------------------------------------------

void CHierarchyObject2D::SetPosition(const vec2& position)
{
    if (position == m_Position)
        return;
    m_Position = position;
    FieldChanged(s_PositionField, kCacheTransformation | kCachePosition);
}

// Goes through NotifyFieldChanged and not FieldChanged, because a new pivot needs more than dirty
// caches: OnPropertyChange moves the object to make up for it and, with a centred pivot, puts the
// pivot back in the middle.
void CHierarchyObject2D::SetPivot(const vec2& pivot)
{
    if (pivot == m_Pivot)
        return;
    m_Pivot = pivot;
    NotifyFieldChanged(s_PivotField);
}

void CHierarchyObject2D::SetRotation(float rotation)
{
    if (rotation == m_Rotation)
        return;
    m_Rotation = rotation;
    FieldChanged(s_RotationField, kCacheTransformation | kCacheRotation);
}

void CHierarchyObject2D::SetScale(const vec2& scale)
{
    if (scale == m_Scale)
        return;
    m_Scale = scale;
    FieldChanged(s_ScaleField, kCacheTransformation);
}

// The size does not enter the matrix, so no cache is marked here. The notification is still
// needed, since OnPropertyChange moves a centred pivot to the new middle.
void CHierarchyObject2D::SetWidth(float width)
{
    if (width == m_Width)
        return;
    m_Width = width;
    NotifyFieldChanged(s_WidthField);
}

void CHierarchyObject2D::SetHeight(float height)
{
    if (height == m_Height)
        return;
    m_Height = height;
    NotifyFieldChanged(s_HeightField);
}

void CHierarchyObject2D::SetColor(const color& value)
{
    if (value == m_Color)
        return;
    m_Color = value;
    FieldChanged(s_ColorField, kCacheColor);
}

// Goes through SetColor so that an unchanged alpha is dropped by the comparison there and no cache
// is marked.
void CHierarchyObject2D::SetAlpha(float alpha)
{
    color value = m_Color;
    value.a = alpha;
    SetColor(value);
}

void CHierarchyObject2D::SetForceColor(bool force)
{
    if (force == IsForceColor())
        return;
    m_BoolFields = force ? (m_BoolFields | kForceColorBit) : (m_BoolFields & ~kForceColorBit);
    // The flag leaves this object's own absolute colour alone but changes what GetInheritedColor
    // hands to its descendants, whose caches are marked by the same call.
    FieldChanged(s_ForceColorField, kCacheColor);
}

void CHierarchyObject2D::SetPivotInCenter(bool center)
{
    if (center == IsPivotInCenter())
        return;
    m_BoolFields = center ? (m_BoolFields | kPivotInCenterBit) : (m_BoolFields & ~kPivotInCenterBit);
    // Switching the flag on makes OnPropertyChange centre the pivot at once. Switching it off
    // leaves the pivot where it is.
    NotifyFieldChanged(s_PivotInCenterField);
}

// ---- Absolute values -----------------------------------------------------------------------------------

matrix4 CHierarchyObject2D::GetParentTransformation() const
{
    // Pulls the parent's matrix up to date first, so one read at a leaf refreshes each dirty 2-D
    // ancestor on the way. Without a 2-D parent the space is the scene's transformation, and
    // without a scene it is the identity.
    if (m_pParent2D != nullptr)
        return m_pParent2D->GetTransformation();
    if (std::shared_ptr<CHierarchyObject> scene = GetScene())
        return scene->GetTransformation();
    return matrix4();
}

// Everything it calls is worked out in it, the matrix products above all, where the factors just built from
// scalars stay in registers: an inline function's copy out of line is whichever one the linker kept of the
// library's copies, compiled with its own unit, and which one it keeps changes with unrelated edits (by a
// tenth of the update of a frame's moved objects).
[[gnu::flatten]] void CHierarchyObject2D::CalculateTransformation()
{
    const matrix4 parent = GetParentTransformation();
    // A child's position is measured from its parent's pivot, while the parent's matrix takes
    // points measured from its upper left corner. Adding the parent's pivot below bridges the two.
    const vec2 parentPivot = m_pParent2D != nullptr ? m_pParent2D->GetPivot() : vec2{0.0f, 0.0f};
    // The order is fixed: the pivot goes to the origin, then scale, rotation, placement and the
    // parent's space. With pivot (50, 20), scale 2, no rotation, position (100, 100) and no parent
    // or scene, the corner (0, 0) becomes (-50, -20), then (-100, -40), then (0, 60), while the
    // pivot itself lands on (100, 100).
    matrix4 result = MatrixMultiply(Translation(vec2{-m_Pivot.x, -m_Pivot.y}), Scaling(m_Scale));
    result = MatrixMultiply(result, Rotation(m_Rotation));
    result = MatrixMultiply(result, Translation(m_Position + parentPivot));
    m_Transformation = MatrixMultiply(result, parent);
    // Cleared before the hook below runs, so that a hook which reads GetTransformation gets the
    // finished matrix and does not start the calculation again.
    m_TransformationDirty = false;
    m_LocalFromWorldValid = false;
    // The scene's own hook does nothing: asked through the table it would cost a frame's walk a line of each
    // moved object. Traits are known only of an object some hierarchy has taken in, never one still being
    // made, whose table is not yet its class's.
    if (m_pHierarchy == nullptr || (GetWalkTraits() & kWalkKeepsTransformationHook) == 0)
        OnTransformationChanged();
}

// The reference is to the member, so its contents change with the next recalculation. Copy the
// matrix if it has to outlive a move of this object or of one above it.
const matrix4& CHierarchyObject2D::GetTransformation()
{
    if (m_TransformationDirty)
        CalculateTransformation();
    return m_Transformation;
}

// The same product as CalculateTransformation, but starting from the identity above the topmost
// 2-D object, so the scene's own transformation is left out. It neither reads nor writes the
// cached matrices and works out the whole chain at each call, which makes it dearer than
// GetTransformation.
matrix4 CHierarchyObject2D::CalculateSceneTransformation() const
{
    const matrix4 parent = m_pParent2D != nullptr ? m_pParent2D->CalculateSceneTransformation() : matrix4();
    const vec2 parentPivot = m_pParent2D != nullptr ? m_pParent2D->GetPivot() : vec2{0.0f, 0.0f};
    matrix4 result = MatrixMultiply(Translation(vec2{-m_Pivot.x, -m_Pivot.y}), Scaling(m_Scale));
    result = MatrixMultiply(result, Rotation(m_Rotation));
    result = MatrixMultiply(result, Translation(m_Position + parentPivot));
    return MatrixMultiply(result, parent);
}

// Climbs to the topmost 2-D object and returns the transformation of the scene above it; no
// object's own matrix enters. Apart from rounding, multiplying CalculateSceneTransformation by
// this gives what GetTransformation returns.
matrix4 CHierarchyObject2D::GetSceneTransformation() const
{
    if (m_pParent2D != nullptr)
        return m_pParent2D->GetSceneTransformation();
    if (std::shared_ptr<CHierarchyObject> scene = GetScene())
        return scene->GetTransformation();
    return matrix4();
}

// The absolute position is where a pivot lies in the world. For an object straight under the
// scene, the scene's translation takes the place of the parent's pivot.
vec2 CHierarchyObject2D::GetParentPositionAbsolute() const
{
    if (m_pParent2D != nullptr)
        return m_pParent2D->GetPositionAbsolute();
    if (std::shared_ptr<CHierarchyObject> scene = GetScene())
    {
        const matrix4& transformation = scene->GetTransformation();
        return {transformation.m[12], transformation.m[13]};
    }
    return {0.0f, 0.0f};
}

// The position is an offset from the parent's pivot, so only the parent's scale and rotation apply
// to it, and the pivot's world place is added afterwards. With a parent at (100, 0) and scale 2, a
// position of (10, 0) gives 100 + 10 * 2 = 120.
void CHierarchyObject2D::RefreshPositionAbsolute()
{
    const matrix4 parent = GetParentTransformation();
    const vec2 offset = TransformVector(m_Position, parent);
    m_PositionAbsolute = GetParentPositionAbsolute() + offset;
    m_PositionDirty = false;
}

float CHierarchyObject2D::GetParentRotationAbsolute() const
{
    return m_pParent2D != nullptr ? m_pParent2D->GetRotationAbsolute() : 0.0f;
}

// A plain sum of the rotations along the 2-D parents, not wrapped to one turn: it can exceed 2 pi.
// A rotation in the scene's own transformation is not counted.
float CHierarchyObject2D::GetRotationAbsolute()
{
    if (m_RotationDirty)
    {
        m_RotationAbsolute = GetParentRotationAbsolute() + m_Rotation;
        m_RotationDirty = false;
    }
    return m_RotationAbsolute;
}

vec2 CHierarchyObject2D::GetParentPosition() const
{
    return m_pParent2D != nullptr ? m_pParent2D->GetPosition() : vec2{0.0f, 0.0f};
}

float CHierarchyObject2D::GetParentRotation() const
{
    return m_pParent2D != nullptr ? m_pParent2D->GetRotation() : 0.0f;
}

vec2 CHierarchyObject2D::GetParentScale() const
{
    return m_pParent2D != nullptr ? m_pParent2D->GetScale() : vec2{1.0f, 1.0f};
}

// What this object passes down to its children, as opposed to how it is coloured itself. Its own
// colour is included only with the force flag: an object with alpha 0.5 under white ancestors
// hands on alpha 1 without the flag and 0.5 with it.
color CHierarchyObject2D::GetInheritedColor() const
{
    const color parent = GetParentColorAbsolute();
    return IsForceColor() ? MultiplyColors(m_Color, parent) : parent;
}

color CHierarchyObject2D::GetParentColorAbsolute() const
{
    return m_pParent2D != nullptr ? m_pParent2D->GetInheritedColor() : color{1.0f, 1.0f, 1.0f, 1.0f};
}

// The object's own colour counts here whatever its force flag says, as the flag only governs what
// children receive. The drawables keep a copy of the colour, so the new one is pushed to them
// straight away.
void CHierarchyObject2D::CalculateColorAbsolute()
{
    m_ColorAbsolute = MultiplyColors(GetParentColorAbsolute(), m_Color);
    m_ColorDirty = false;
    UpdateGfxColor();
}

const color& CHierarchyObject2D::GetColorAbsolute()
{
    if (m_ColorDirty)
        CalculateColorAbsolute();
    return m_ColorAbsolute;
}

// ---- Caches --------------------------------------------------------------------------------------------

namespace
{
// A 2-D object marks its own subtree; only the plain nodes between are walked here.
void MarkSubtree(CHierarchyObject& object, uint32_t mask)
{
    if (CHierarchyObject2D* object2D = object.GetAs2D())
    {
        object2D->MarkCaches(mask);
        return;
    }
    for (CHierarchyObject* child : object.GetChildren())
        MarkSubtree(*child, mask);
}
} // namespace

// Descends through plain nodes as well, since 2-D objects below them depend on this one. It does
// not stop at an object that is already dirty, because the mask may name a cache that is still
// clean further down.
void CHierarchyObject2D::MarkCaches(uint32_t mask)
{
    // Only this object: the subtree walk below calls it for every node.
    struct SMarker
    {
        static void Mark(CHierarchyObject2D& object, uint32_t mask)
        {
            if ((mask & kCacheTransformation) != 0)
            {
                object.m_TransformationDirty = true;
                // Marked here as well as when the transformation is worked out again, so that a conversion
                // that finds the inverse valid need not ask for the transformation.
                object.m_LocalFromWorldValid = false;
                // The absolute rotation and position depend on what is above in the tree, so a
                // transformation mark covers them too. Callers that pass only
                // kCacheTransformation, such as UpdateParent2D after a new parent, rely on this.
                object.m_RotationDirty = true;
                object.m_PositionDirty = true;
            }
            if ((mask & kCachePosition) != 0)
                object.m_PositionDirty = true;
            if ((mask & kCacheRotation) != 0)
                object.m_RotationDirty = true;
            if ((mask & kCacheColor) != 0)
                object.m_ColorDirty = true;
        }
    };
    SMarker::Mark(*this, mask);
    ClearFrameIdle(true);
    for (CHierarchyObject* child : m_Children)
        MarkSubtree(*child, mask);
}

// For changes from outside this object, such as a scene whose own transformation has moved: the
// object's fields are unchanged, but what was derived from the space above is out of date.
void CHierarchyObject2D::InvalidateTransformation()
{
    MarkCaches(kCacheTransformation | kCachePosition | kCacheRotation);
}

// Finds the nearest 2-D ancestor, looking past plain nodes, and keeps it so that matrix, position
// and colour reads need no walk. The pointer carries no ownership, which is why both SetParent and
// OnParentMoved have to refresh it.
[[gnu::hot]] void CHierarchyObject2D::UpdateParent2D()
{
    CHierarchyObject2D* parent2D = nullptr;
    for (CHierarchyObject* ancestor = m_pParent; ancestor != nullptr; ancestor = ancestor->GetParentPtr())
    {
        if ((parent2D = ancestor->GetAs2D()) != nullptr)
            break;
    }
    if (parent2D == m_pParent2D)
    {
        // With no 2-D object above, the space is the scene's view, and a move (of this object or of a plain
        // group above it) may have brought it under another scene. Marked at every such move, whether or
        // not the scene changed: telling would take a walk up to the scene and a member keeping the old
        // one, for a mark that costs one working out again at the next read.
        if (parent2D == nullptr)
            MarkCaches(kCacheTransformation | kCachePosition);
        return;
    }
    m_pParent2D = parent2D;
    // A new 2-D parent brings another space and another inherited colour. The transformation bit
    // takes the absolute position and rotation with it.
    MarkCaches(kCacheTransformation | kCacheColor);
}

// Marks the caches for a field that has already been stored. The value has to be written first,
// because a class's own handler may read it or work out the transformation during the
// notification.
void CHierarchyObject2D::FieldChanged(const SFieldHandle& field, uint32_t mask)
{
    // The scene's own OnPropertyChange would only mark the same caches: marked once, without locking the
    // field for it. Traits are known only of an object some hierarchy has taken in, never one still being
    // made, whose table is not yet its class's.
    if (m_pHierarchy != nullptr && (GetWalkTraits() & kWalkKeepsPropertyChange) != 0)
    {
        MarkCaches(mask);
        return;
    }
    NotifyFieldChanged(field);
    // Again after a class's own OnPropertyChange, which need neither hand the field on nor leave the caches
    // marked.
    MarkCaches(mask);
}

// ---- Movement ------------------------------------------------------------------------------------------

void CHierarchyObject2D::Move(const vec2& offset)
{
    SetPosition(m_Position + offset);
}

void CHierarchyObject2D::Rotate(float angle)
{
    SetRotation(m_Rotation + angle);
}

void CHierarchyObject2D::MovePivot(const vec2& offset)
{
    SetPivot(m_Pivot + offset);
}

// Turns a world offset into the parent's space before adding it, so under a parent with scale 2 a
// move by (10, 0) adds (5, 0) to the position. A parent scaled to 0 has no inverse, the converted
// offset is zero and the object stays where it is.
void CHierarchyObject2D::MoveAbsolute(const vec2& offset)
{
    const vec2 position = m_Position + WorldVectorToParent(offset);
    // An offset too small to alter the floats also ends here, without marking the subtree.
    if (position == m_Position)
        return;
    m_Position = position;
    FieldChanged(s_PositionField, kCacheTransformation | kCachePosition);
}

void CHierarchyObject2D::RotateBy(float angle)
{
    const float rotation = m_Rotation + angle;
    if (rotation == m_Rotation)
        return;
    m_Rotation = rotation;
    FieldChanged(s_RotationField, kCacheTransformation | kCacheRotation);
}

void CHierarchyObject2D::SetPositionAbsolute(const vec2& position)
{
    // GetPositionAbsolute and MoveAbsolute with the parent's space looked up once for both and the scene
    // found without a reference (a flight in absolute terms places its object so every frame, and its
    // caller holds the tree); the arithmetic is theirs, step for step.
    static const matrix4 s_Identity;
    // The scene is looked up only when there is no 2-D parent, and the same pointer is used again
    // below for the origin. With neither of them, the space is the identity and the origin (0, 0).
    CBaseScene2D* scene = nullptr;
    const matrix4* parent = &s_Identity;
    if (m_pParent2D != nullptr)
        parent = &m_pParent2D->GetTransformation();
    else if ((scene = FindSceneSourceForMove()) != nullptr)
        parent = &scene->GetTransformation();
    // The old absolute position has to be current before the difference is taken, or the object
    // would be moved from a place it has already left.
    if (m_PositionDirty)
    {
        const vec2 offset = TransformVector(m_Position, *parent);
        vec2 origin{0.0f, 0.0f};
        if (m_pParent2D != nullptr)
            origin = m_pParent2D->GetPositionAbsolute();
        else if (scene != nullptr)
            origin = vec2{parent->m[12], parent->m[13]};
        m_PositionAbsolute = origin + offset;
        m_PositionDirty = false;
    }
    // Moves by the difference between the wanted and the present place. With the parent's pivot at
    // (100, 0), scale 2 and position (10, 0), the object is at 120; asking for 140 leaves 20,
    // which is 10 in the parent's space, so the position becomes 20.
    const vec2 moved = m_Position + InverseTransformVector(position - m_PositionAbsolute, *parent);
    if (moved == m_Position)
        return;
    m_Position = moved;
    FieldChanged(s_PositionField, kCacheTransformation | kCachePosition);
}

// Turns by what is missing. With the parent at 0.5 and this object at 0.25 the absolute value is
// 0.75; asking for 1.0 adds 0.25, leaving a relative rotation of 0.5.
void CHierarchyObject2D::SetRotationAbsolute(float rotation)
{
    RotateBy(rotation - GetRotationAbsolute());
}

void CHierarchyObject2D::MovePivotAbsolute(const vec2& offset)
{
    // A centred pivot is tied to the middle of the object, so dragging it drags the whole object
    // instead.
    if (IsPivotInCenter())
    {
        MoveAbsolute(offset);
        return;
    }
    SetPivot(m_Pivot + WorldVectorToLocal(offset));
}

namespace
{
// Which axes a handle drags and whether the drag counts negatively along them.
bool HandleAxes(int32_t handle, float& xSign, float& ySign)
{
    // With y downwards, the handles run from 0 at the upper left down the left side, along the
    // bottom to 4 at the lower right, up the right side and back along the top to 7. A 0 means
    // that the handle leaves that axis alone, as 3, the middle of the bottom edge, does with x.
    static const float kSigns[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
    if (handle < 0 || handle > 7)
        return false;
    xSign = kSigns[handle][0];
    ySign = kSigns[handle][1];
    return true;
}
} // namespace

// Stretches the object by changing its scale and leaves width and height as they are. The pivot is
// the fixed point, so the edge opposite the handle moves too unless the pivot lies on it. A handle
// outside 0 to 7 does nothing.
void CHierarchyObject2D::ScaleByHandle(const vec2& dragOffset, int32_t handle)
{
    float xSign = 0.0f;
    float ySign = 0.0f;
    if (!HandleAxes(handle, xSign, ySign))
        return;
    const vec2 local = WorldVectorToLocal(dragOffset);
    vec2 scale = m_Scale;
    // Along an axis of size 0 the factor has no defined value; it is left as it is.
    if (xSign != 0.0f && m_Width != 0.0f)
    {
        // The drag is in local units, before scaling. For width 100, scale 2 and a world drag of
        // 20 on the right edge, the local drag is 10 and the scale becomes 110 * 2 / 100 = 2.2, so
        // the width on the screen grows from 200 to 220.
        scale.x = (m_Width + local.x * xSign) * m_Scale.x / m_Width;
        // Dragging past the opposite edge stops at 0 and does not mirror the object.
        if (scale.x < kEpsilon)
            scale.x = 0.0f;
    }
    if (ySign != 0.0f && m_Height != 0.0f)
    {
        scale.y = (m_Height + local.y * ySign) * m_Scale.y / m_Height;
        if (scale.y < kEpsilon)
            scale.y = 0.0f;
    }
    // One axis at a time: the second call reads the x that the first has just stored. From (1, 1)
    // to (2, 3) the scale passes through (2, 1), and an axis that did not change is dropped by the
    // comparison in SetScale.
    SetScale(vec2{scale.x, m_Scale.y});
    SetScale(vec2{m_Scale.x, scale.y});
}

// Changes width and height and leaves the scale alone, then shifts the object so that the edge
// opposite the dragged one stays in place.
void CHierarchyObject2D::ResizeByHandle(const vec2& dragOffset, int32_t handle)
{
    float xSign = 0.0f;
    float ySign = 0.0f;
    if (!HandleAxes(handle, xSign, ySign))
        return;
    // Converted before any size is set: with a centred pivot, SetWidth and SetHeight already move
    // the object, and all that follows has to work from the same drag.
    const vec2 local = WorldVectorToLocal(dragOffset);
    const float dx = xSign != 0.0f ? local.x * xSign : 0.0f;
    const float dy = ySign != 0.0f ? local.y * ySign : 0.0f;
    if (xSign != 0.0f)
    {
        float width = m_Width + dx;
        SetWidth(width < kEpsilon ? 0.0f : width);
    }
    if (ySign != 0.0f)
    {
        float height = m_Height + dy;
        SetHeight(height < kEpsilon ? 0.0f : height);
    }
    // The size grows from the upper left corner, so only the left and top handles need a shift.
    // Pulling the left edge out by 10 has local.x = -10 and dx = 10: the width goes from 100 to
    // 110 and the object moves by -10, which keeps the right edge still.
    const vec2 keep{xSign < 0.0f ? -dx : 0.0f, ySign < 0.0f ? -dy : 0.0f};
    if (std::fabs(keep.x) > kEpsilon || std::fabs(keep.y) > kEpsilon)
        MoveAbsolute(LocalVectorToWorld(keep));
}

// ---- Point conversions ---------------------------------------------------------------------------------

void CHierarchyObject2D::RefreshLocalFromWorld()
{
    // GetTransformation has to come before the flag is set: if the matrix is dirty,
    // CalculateTransformation clears the flag on its way, and setting it earlier would be undone.
    LocalFromWorldOfPoints(GetTransformation(), m_LocalFromWorld);
    m_LocalFromWorldValid = true;
}

vec2 CHierarchyObject2D::WorldVectorToLocal(const vec2& vector)
{
    return InverseTransformVector(vector, GetTransformation());
}

// With fromCorner the point is measured from the upper left corner, the matrix's own origin;
// without it, from the pivot. For a pivot of (50, 20), the point (0, 0) from the pivot is (50, 20)
// from the corner.
vec2 CHierarchyObject2D::LocalToWorld(const vec2& point, bool fromCorner)
{
    return TransformPoint(fromCorner ? point : point + m_Pivot, GetTransformation());
}

vec2 CHierarchyObject2D::LocalVectorToWorld(const vec2& vector)
{
    return TransformVector(vector, GetTransformation());
}

// Uses the full inverse and caches nothing, unlike the object's own conversions, so it costs a
// complete inversion at each call. Without a 2-D parent the pivot is (0, 0) and fromCorner makes
// no difference.
vec2 CHierarchyObject2D::WorldToParent(const vec2& point, bool fromCorner) const
{
    const vec2 local = TransformPoint(point, InverseMatrix(GetParentTransformation()));
    const vec2 pivot = m_pParent2D != nullptr ? m_pParent2D->GetPivot() : vec2{0.0f, 0.0f};
    return fromCorner ? local : local - pivot;
}

vec2 CHierarchyObject2D::WorldVectorToParent(const vec2& vector) const
{
    return InverseTransformVector(vector, GetParentTransformation());
}

vec2 CHierarchyObject2D::ParentToWorld(const vec2& point, bool fromCorner) const
{
    const vec2 pivot = m_pParent2D != nullptr ? m_pParent2D->GetPivot() : vec2{0.0f, 0.0f};
    return TransformPoint(fromCorner ? point : point + pivot, GetParentTransformation());
}

vec2 CHierarchyObject2D::ParentVectorToWorld(const vec2& vector) const
{
    return TransformVector(vector, GetParentTransformation());
}

// ---- Hit testing and overlap ---------------------------------------------------------------------------

bool CHierarchyObject2D::HitTest(const vec2& point)
{
    // Tested in local space, so rotation and scale need no special treatment. All four borders are
    // excluded: a point exactly on an edge misses, and an object with no width or height is never
    // hit.
    const vec2 local = WorldToLocal(point, true);
    return local.x > 0.0f && local.x < m_Width && local.y > 0.0f && local.y < m_Height;
}

int32_t CHierarchyObject2D::HitTestCode(const vec2& point)
{
    return HitTest(point) ? 10 : 13;
}

std::array<vec2, 4> CHierarchyObject2D::GetLocalCorners() const
{
    const vec2 p = m_Pivot;
    return {vec2{p.x, p.y}, vec2{p.x + m_Width, p.y}, vec2{p.x, p.y + m_Height},
            vec2{p.x + m_Width, p.y + m_Height}};
}

// The corners come row by row, upper left, upper right, lower left, lower right, and not around
// the outline. Joining neighbours by index would draw a diagonal, which is why Intersects has its
// own order table.
std::array<vec2, 4> CHierarchyObject2D::GetWorldQuad()
{
    return {LocalToWorld(vec2{0.0f, 0.0f}, true), LocalToWorld(vec2{m_Width, 0.0f}, true),
            LocalToWorld(vec2{0.0f, m_Height}, true), LocalToWorld(vec2{m_Width, m_Height}, true)};
}

namespace
{
// The margin is in the object's local units, so it grows on the screen with the scale. The near
// edges are included and the far ones are not: width 100 and margin 5 accept x from -5 up to but
// not including 105.
bool InsideWithMargin(CHierarchyObject2D& object, const vec2& world, float margin)
{
    const vec2 local = object.WorldToLocal(world, true);
    return -margin <= local.x && local.x < object.GetWidth() + margin && -margin <= local.y &&
           local.y < object.GetHeight() + margin;
}

// Solves for where the two lines meet as fractions t and u along each segment; both have to lie in
// 0 to 1, ends included. For (0,0)-(2,2) and (0,2)-(2,0), e is -8 and both fractions are 0.5.
// Parallel segments, even overlapping ones, and those of no length have e = 0 and count as not
// crossing.
bool SegmentsCross(const vec2& p1, const vec2& p2, const vec2& p3, const vec2& p4)
{
    const float e = (p4.y - p3.y) * (p2.x - p1.x) - (p4.x - p3.x) * (p2.y - p1.y);
    if (e == 0.0f)
        return false;
    const float t = ((p4.x - p3.x) * (p1.y - p3.y) - (p4.y - p3.y) * (p1.x - p3.x)) / e;
    const float u = ((p2.x - p1.x) * (p1.y - p3.y) - (p2.y - p1.y) * (p1.x - p3.x)) / e;
    return t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f;
}
} // namespace

bool CHierarchyObject2D::Intersects(const std::shared_ptr<CHierarchyObject2D>& other, bool containsOnly,
                                    float margin)
{
    if (!other)
        return false;
    // Taken once in world space, so that two objects with different parents, scales and rotations
    // can be compared.
    const std::array<vec2, 4> theirs = other->GetWorldQuad();
    // In this mode the other object has to lie wholly inside: one corner beyond the margin is
    // enough to refuse.
    if (containsOnly)
    {
        for (const vec2& corner : theirs)
        {
            if (!InsideWithMargin(*this, corner, margin))
                return false;
        }
        return true;
    }
    const std::array<vec2, 4> ours = GetWorldQuad();
    // Perimeter order: upper left, upper right, lower right, lower left.
    static const int kOrder[5] = {0, 1, 3, 2, 0};
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            if (SegmentsCross(ours[kOrder[i]], ours[kOrder[i + 1]], theirs[kOrder[j]], theirs[kOrder[j + 1]]))
                return true;
        }
    }
    // No edges cross when the objects are apart or when one lies inside the other. One corner
    // tested each way tells these cases apart, because without a crossing a single corner inside
    // means the whole outline is. The margin counts only in these tests, not in the crossing of
    // edges.
    return InsideWithMargin(*this, theirs[0], margin) || InsideWithMargin(*other, ours[0], margin);
}

// ---- Drawables -----------------------------------------------------------------------------------------

std::shared_ptr<IGfxObject2D>
CHierarchyObject2D::AttachDrawable(const std::shared_ptr<IGfxObject2D>& drawable, bool checkOwner)
{
    if (!drawable)
        return {};
    // Owner and layer are set before the drawable enters the render scene, so the scene is never
    // given one without them.
    drawable->SetOwner(GetSelfAs<CHierarchyObject>());
    if (checkOwner && drawable->GetOwner() != this)
        TV_LOG_ERROR(1, "Failed to set parent!!! %s", GetClassName().data());
    drawable->SetLayer(m_Layer);
    // Room for a widget's few (a button's caption and state images) at the first: growing one at a time
    // was an allocation for nearly every drawable attached.
    if (m_Drawables.empty())
        m_Drawables.reserve(4);
    m_Drawables.push_back(drawable);
    // Update skips the drawables while the flag is set, so without this the new one would not get
    // its first update.
    m_DrawablesStill = false;
    ClearFrameIdle();
    if (CBaseScene2D* source = FindSceneSource())
    {
        if (std::shared_ptr<IGfxScene2D> renderScene = source->GetRenderScene())
            renderScene->AddObject(drawable);
    }
    // The hierarchy has already loaded its resources by then, so a drawable attached this late has
    // to load its own.
    if (m_pHierarchy != nullptr && m_pHierarchy->AreResourcesLoaded())
        drawable->LoadResources();
    return drawable;
}

std::shared_ptr<IGfxObject2D> CHierarchyObject2D::AddImage2D()
{
    std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer();
    return renderer ? AttachDrawable(renderer->CreateImage2D(), true) : nullptr;
}

std::shared_ptr<IGfxObject2D> CHierarchyObject2D::AddText2D()
{
    std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer();
    return renderer ? AttachDrawable(renderer->CreateText2D(), false) : nullptr;
}

std::shared_ptr<IGfxObject2D> CHierarchyObject2D::AddCustom2D()
{
    std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer();
    return renderer ? AttachDrawable(renderer->CreateCustom2D(), false) : nullptr;
}

std::shared_ptr<IGfxObject2D> CHierarchyObject2D::AddAnimatedCustom2D()
{
    std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer();
    return renderer ? AttachDrawable(renderer->CreateAnimatedCustom2D(), false) : nullptr;
}

std::shared_ptr<IGfxObject2D> CHierarchyObject2D::AddParticleEmitter2D()
{
    std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer();
    return renderer ? AttachDrawable(renderer->CreateParticleEmitter2D(), false) : nullptr;
}

std::shared_ptr<IGfxObject2D> CHierarchyObject2D::AddWideImage2D()
{
    std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer();
    return renderer ? AttachDrawable(renderer->CreateWideImage2D(), false) : nullptr;
}

// Maps the numbers 0 to 3 to the four kinds made here; any other number is left to the base class.
// Each of the four gives null when there is no renderer.
std::shared_ptr<IGfxObject2D> CHierarchyObject2D::AddGfx(int32_t kind)
{
    switch (kind)
    {
    case 0:
        return AddImage2D();
    case 1:
        return AddText2D();
    case 2:
        return AddCustom2D();
    case 3:
        return AddParticleEmitter2D();
    default:
        return CHierarchyObject::AddGfx(kind);
    }
}

void CHierarchyObject2D::RemoveGfx(const std::shared_ptr<IGfxObject2D>& drawable)
{
    // While the hierarchy is finalizing, Destroy clears the whole list itself, so taking out
    // single entries is skipped.
    if (m_pHierarchy != nullptr && m_pHierarchy->IsFinalizing())
        return;
    for (auto it = m_Drawables.begin(); it != m_Drawables.end(); ++it)
    {
        if (*it == drawable)
        {
            m_Drawables.erase(it);
            ClearFrameIdle();
            return;
        }
    }
}

void CHierarchyObject2D::RemoveAllGfx()
{
    // Has to run while the list is still full: SetRenderScene goes through m_Drawables to take
    // each one out of the render scene. Children are not included, as this concerns only the
    // object's own drawables.
    if ((m_pHierarchy == nullptr || !m_pHierarchy->IsFinalizing()) && GetScene())
        SetRenderScene(nullptr, false);
    m_Drawables.clear();
    ClearFrameIdle();
}

void CHierarchyObject2D::SetRenderScene(const std::shared_ptr<IGfxScene2D>& scene, bool recurse)
{
    // The render scene is held weakly, so the object does not keep it alive. If it has been
    // destroyed, lock gives null and there is nothing to remove from.
    std::shared_ptr<IGfxScene2D> current = m_RenderScene.lock();
    if (current == scene)
        return;
    if (current)
    {
        for (const auto& drawable : m_Drawables)
            current->RemoveObject(drawable);
    }
    if (scene)
    {
        for (const auto& drawable : m_Drawables)
            scene->AddObject(drawable);
    }
    // Stored before the base is called, so whatever the base does with the children already finds
    // this object in its new scene.
    m_RenderScene = scene;
    ClearFrameIdle();
    CHierarchyObject::SetRenderScene(scene, recurse);
}

void CHierarchyObject2D::SetLayer(int32_t layer)
{
    m_Layer = layer;
    for (const auto& drawable : m_Drawables)
    {
        if (drawable)
            drawable->SetLayer(layer);
    }
}

namespace
{
// Unlike MarkSubtree, this goes on below a 2-D object, because SetLayer reaches only that object's
// own drawables. Plain nodes have no layer and are merely passed through.
void SetLayerBelow(CHierarchyObject& object, int32_t layer)
{
    for (CHierarchyObject* child : object.GetChildren())
    {
        if (CHierarchyObject2D* child2D = child->GetAs2D())
            child2D->SetLayer(layer);
        SetLayerBelow(*child, layer);
    }
}
} // namespace

void CHierarchyObject2D::SetLayerRecursive(int32_t layer)
{
    SetLayer(layer);
    SetLayerBelow(*this, layer);
}

void CHierarchyObject2D::SetRenderOrder(int32_t order)
{
    if (order == m_RenderOrder)
        return;
    m_RenderOrder = order;
    UpdateGfx();
}

void CHierarchyObject2D::UpdateGfx(bool /*unused*/)
{
    // Numbers given outside the pre-render (a new render order) are not the ones the walk saw.
    ClearFrameIdle();
    NumberDrawables();
}

// Takes a fresh number from the renderer for each drawable, in list order, so those of one object
// are numbered in the order they were attached. Null entries use up no number.
void CHierarchyObject2D::NumberDrawables()
{
    IGfx2DRenderer* renderer = GetGfx2DRendererPtr();
    if (renderer == nullptr)
        return;
    for (const auto& drawable : m_Drawables)
    {
        if (drawable)
            drawable->SetRenderOrder(renderer->NextRenderOrder());
    }
}

void CHierarchyObject2D::UpdateGfxColor()
{
    for (const auto& drawable : m_Drawables)
    {
        if (drawable)
            drawable->SetColor(m_ColorAbsolute);
    }
}

void CHierarchyObject2D::RefreshRenderState()
{
    if (IGfx2DRenderer* renderer = GetGfx2DRendererPtr())
    {
        // The object takes its number before its drawables take theirs. The calls to
        // NextRenderOrder must keep this sequence, since each one depends on those before it.
        const int32_t order = renderer->NextRenderOrder();
        if (order != m_RenderOrder)
            m_RenderOrder = order;
    }
    // The scene's own numbering is the walk's: telling the walks of it would have the next update visit
    // the object and its ancestors again for nothing. A class of its own numbering is told as before; one
    // whose pre-render answers for its idleness keeps the scene's numbering, idle or not.
    if ((GetWalkTraits() & (kWalkKeepsRender | kWalkRenderAnswered)) != 0)
        NumberDrawables();
    else
        UpdateGfx();
    // Brings the matrix and the colour up to date before the base goes on, for objects changed
    // since their last Update.
    if (m_TransformationDirty)
        CalculateTransformation();
    if (m_ColorDirty)
        CalculateColorAbsolute();
    CHierarchyObject::RefreshRenderState();
}

[[gnu::hot]] void CHierarchyObject2D::OnVisibilityChange()
{
    const bool visible = IsVisible();
    for (const auto& drawable : m_Drawables)
    {
        if (drawable)
            drawable->SetVisible(visible);
    }
}

void CHierarchyObject2D::LoadResources()
{
    TV_PROFILE_SCOPE("HierarchyObject2D::LoadResources");
    for (const auto& drawable : m_Drawables)
    {
        if (drawable)
            drawable->LoadResources();
    }
}

void CHierarchyObject2D::UnloadResources()
{
    for (const auto& drawable : m_Drawables)
    {
        if (drawable)
            drawable->UnloadResources();
    }
}

// ---- Flight --------------------------------------------------------------------------------------------

bool CHierarchyObject2D::StartFlight(const vec2& start, const vec2& end, float value, bool absolute,
                                     int32_t type, const std::shared_ptr<CObject2DFlight>& path)
{
    // Replaces any flight the object already had. It is stored before Start, so IsFlying and
    // StopFlight already refer to the new one if they are called from there; when Start fails, the
    // object is left with no flight.
    m_Flight = path ? path : std::make_shared<CObject2DFlight>();
    ClearFrameIdle();
    if (!m_Flight->Start(this, start, end, value, absolute, type))
    {
        m_Flight.reset();
        return false;
    }
    return true;
}

void CHierarchyObject2D::StopFlight()
{
    // Taken out of the member before Finish is called, so IsFlying is already false in whatever
    // Finish triggers, and a new flight started from there is not thrown away afterwards. The
    // local pointer keeps the old flight alive until Finish returns.
    std::shared_ptr<CObject2DFlight> flight = std::move(m_Flight);
    m_Flight.reset();
    if (flight)
        flight->Finish();
}

bool CHierarchyObject2D::IsFlying() const
{
    return m_Flight && m_Flight->IsRunning();
}

// Fires the registered trigger first and then calls the class's own hook, so the hook sees
// whatever the trigger's handlers have changed.
void CHierarchyObject2D::NotifyFlightFinished()
{
    FireEvent("OnFlightFinished");
    OnFlightFinishedHook();
}

// Only tells whether a flight is running; the remaining time is left as the caller passed it.
bool CHierarchyObject2D::IsAnimating(float& /*remaining*/)
{
    return IsFlying();
}

void CHierarchyObject2D::FastForward()
{
    if (IsFlying())
        StopFlight();
}

void CHierarchyObject2D::ScaleTo(const vec2& scale, float seconds)
{
    std::shared_ptr<CModifier> modifier = CreateModifierTimer("scaler", seconds);
    if (!modifier)
        return;
    // The two names must match the field and group given in RegisterMembers, as the modifier finds
    // the property by them. Renaming the field there means renaming it here.
    modifier->SetTargetProperty(GetSelfAs<CHierarchyObject>(), "Scale", "Transformation");
    // The animation starts from the scale at the time of this call. If no timer could be made, the
    // function has already returned and the scale stays as it is.
    modifier->SetStartValue(m_Scale);
    modifier->SetEndValue(scale);
    modifier->StartTimer();
}

// ---- Node overrides ------------------------------------------------------------------------------------

[[gnu::hot]] void CHierarchyObject2D::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CVisibleObject::Initialize(hierarchy);
    // Drawables may have been attached before the object was initialized, so the owner is set on
    // each of them again here.
    for (const auto& drawable : m_Drawables)
    {
        if (drawable)
            drawable->SetOwner(GetSelfAs<CHierarchyObject>());
    }
}

[[gnu::hot]] void CHierarchyObject2D::Destroy()
{
    // When the whole hierarchy is being torn down, the drawables are simply let go. Otherwise
    // RemoveAllGfx takes them out of the render scene first, which has to happen before the base's
    // Destroy, while the object can still find its scene.
    if (m_pHierarchy != nullptr && m_pHierarchy->IsFinalizing())
    {
        m_Drawables.clear();
        ClearFrameIdle();
    }
    else
    {
        RemoveAllGfx();
    }
    CVisibleObject::Destroy();
}

bool CHierarchyObject2D::AreDrawablesStill() const
{
    // Asked only of an object the update visited: one passed by is not read for it again.
    for (const std::shared_ptr<IGfxObject2D>& drawable : m_Drawables)
    {
        if (drawable && drawable->NeedsUpdate())
            return false;
    }
    return true;
}

void CHierarchyObject2D::Update(float frameTime)
{
    if (m_Flight)
    {
        // The flight may end or be replaced during its own update, for example by a handler that
        // calls StopFlight. The local pointer keeps it alive for the call, and the member is
        // cleared below only if it still holds this same flight.
        std::shared_ptr<CObject2DFlight> flight = m_Flight;
        flight->Update(frameTime);
        if (m_Flight == flight && !flight->IsRunning())
            m_Flight.reset();
    }
    // After the flight, so that its move shows in this frame's matrix, and before the drawables
    // are updated.
    if (m_TransformationDirty)
        CalculateTransformation();
    if (m_ColorDirty)
        CalculateColorAbsolute();
    // Not held for the call: a drawable's update only advances its own animation and never reaches back into
    // the scene, and a hold was two locked operations for every drawable of every object each frame. Once
    // each has said it has nothing to advance, none is read again until one tells otherwise (a drawable of
    // an object that updates every frame, such as a glowing widget's, otherwise cost a miss or two each).
    if (!m_DrawablesStill)
    {
        bool still = true;
        for (size_t i = 0; i < m_Drawables.size(); ++i)
        {
            if (IGfxObject2D* drawable = m_Drawables[i].get())
            {
                drawable->Update(frameTime);
                // Asked after the update, so a drawable whose animation ends in this frame already
                // counts as still.
                still = still && !drawable->NeedsUpdate();
            }
        }
        m_DrawablesStill = still;
    }
    CVisibleObject::Update(frameTime);
}

[[gnu::hot]] void CHierarchyObject2D::SetParent(CHierarchyObject* parent)
{
    // The base has to go first: FindSceneSource and UpdateParent2D both start from m_pParent and
    // would otherwise search above the old parent.
    CVisibleObject::SetParent(parent);
    // A parent set without a change to any list (a class's own tree code) still has the scene looked for.
    m_MoveSceneStamp = 0;
    // Moves the drawables of the whole subtree to the new scene's render scene. With no scene
    // above, the render scene is left unchanged.
    if (CBaseScene2D* source = FindSceneSource())
        SetRenderScene(source->GetRenderScene(), true);
    UpdateParent2D();
}

CBaseScene2D* CHierarchyObject2D::FindSceneSource() const
{
    // The scene is found through the parent pointers, as GetScene finds it, without taking a reference to
    // it: the caller holds the tree while it places an object or attaches a drawable, and a load does both
    // for every visible object it makes (a reference taken and dropped is two locked operations on the
    // scene's counts, for each one).
    const CTypeInfo* sceneType = CBaseScene2D::GetStaticTypeInfoPtr();
    // Starts at the parent, so a scene does not find itself. The nearest scene wins if several are
    // nested, and null means the object is not in one.
    for (CHierarchyObject* ancestor = m_pParent; ancestor != nullptr; ancestor = ancestor->GetParentPtr())
    {
        if (ancestor->IsKindOf(sceneType))
            return dynamic_cast<CBaseScene2D*>(ancestor);
    }
    return nullptr;
}

CBaseScene2D* CHierarchyObject2D::FindSceneSourceForMove()
{
    // Every change of a parent's list changes the stamp (an object destroyed leaves its parent's list
    // first), so a scene found under the same stamp is still this object's and still alive.
    const uint32_t stamp = GetChildListStamp();
    if (stamp != m_MoveSceneStamp)
    {
        m_pMoveScene = FindSceneSource();
        m_MoveSceneStamp = stamp;
    }
    return m_pMoveScene;
}

// Called when an ancestor was moved and this object's own parent stayed the same. The scene and
// the nearest 2-D object above may both differ now, so both are looked for again.
void CHierarchyObject2D::OnParentMoved(CHierarchyObject* moved, int32_t depth)
{
    CVisibleObject::OnParentMoved(moved, depth);
    m_MoveSceneStamp = 0;
    UpdateParent2D();
}

void CHierarchyObject2D::OnLoad()
{
    OnVisibilityChange();
    // Sets the starting point for later pivot changes. Without it, the first change after loading
    // would be measured from a stale pivot and would shift the object by too much.
    m_PreviousPivot = m_Pivot;
}

// Reacts to a field that already holds its new value, whether a setter or a direct edit of the
// field stored it. The fields handled here are not passed on to the base class; only the others
// are.
void CHierarchyObject2D::OnPropertyChange(const CClassField* field)
{
    const uint32_t number = SFieldHandle::NumberOf(field);
    if (s_RotationField.IsNumber(number))
    {
        MarkCaches(kCacheTransformation | kCacheRotation);
    }
    else if (s_PositionField.IsNumber(number))
    {
        MarkCaches(kCacheTransformation | kCachePosition);
    }
    else if (s_ScaleField.IsNumber(number))
    {
        MarkCaches(kCacheTransformation);
    }
    else if (s_ColorField.IsNumber(number) || s_ForceColorField.IsNumber(number))
    {
        MarkCaches(kCacheColor);
    }
    else if (s_PivotField.IsNumber(number))
    {
        // The pivot enters the transformation even when the pixels need no move.
        MarkCaches(kCacheTransformation);
        if (!IsPivotInCenter())
        {
            // Makes up for the new pivot so that the pixels stay put. With scale 2 and the pivot
            // going from (0, 0) to (10, 0), the matrix alone would shift the object by -20, and
            // adding (20, 0) in world space cancels that. A vector conversion ignores translation,
            // so it does not matter that the matrix already has the new pivot.
            MoveAbsolute(LocalVectorToWorld(m_Pivot - m_PreviousPivot));
        }
        else
        {
            const vec2 center{m_Width * 0.5f, m_Height * 0.5f};
            // A centred pivot cannot leave the middle, so the requested shift is applied to the
            // object itself and the pivot goes back. Asking for (60, 50) when the centre is (50,
            // 50) moves the object by (10, 0) in local units.
            MoveAbsolute(LocalVectorToWorld(m_Pivot - center));
            m_Pivot = center;
            // Needed a second time: the conversion above has just worked out the matrix with the
            // requested pivot, and the pivot was put back without going through a setter.
            MarkCaches(kCacheTransformation);
        }
        // Updated last, since the shift above is measured against the previous pivot.
        m_PreviousPivot = m_Pivot;
    }
    else if (s_WidthField.IsNumber(number) || s_HeightField.IsNumber(number) ||
             s_PivotInCenterField.IsNumber(number))
    {
        if (IsPivotInCenter())
        {
            // The flag is taken off during SetPivot so that the pivot branch above keeps the upper
            // left corner in place. When the width goes from 100 to 120, the pivot goes from 50 to
            // 60 and the position follows by 10 local units. With the flag on, pivot and centre
            // would already agree and the object would grow around its middle.
            m_BoolFields &= ~kPivotInCenterBit;
            SetPivot(vec2{m_Width * 0.5f, m_Height * 0.5f});
            m_BoolFields |= kPivotInCenterBit;
        }
    }
    else
    {
        CVisibleObject::OnPropertyChange(field);
    }
}

// Registers the fields, triggers and functions under their text names, and fills the static
// handles by which the setters announce a change and OnPropertyChange recognises it. A new field
// that affects a cache therefore needs an entry here and a branch there.
bool CHierarchyObject2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    constexpr uint32_t kEditorShown = 1u << 22;
    s_PositionField.Set(
        type->AddField(CreateField("Transformation", "Position", &CHierarchyObject2D::m_Position)) |
        FieldFlags(kEditorShown) | FieldStep(1.0f) | FieldPrecision(0) |
        FieldDescription("The position of the object relative to its parent."));
    s_PivotField.Set(
        type->AddField(CreateField("Transformation", "Pivot", &CHierarchyObject2D::m_Pivot)) |
        FieldFlags(kEditorShown) | FieldStep(1.0f) | FieldPrecision(0) |
        FieldDescription("The position of the pivot of the object relative to its upper left corner. "
                         "Position, rotation and scale is calculated relative to this point."));
    s_ScaleField.Set(
        type->AddField(CreateField("Transformation", "Scale", &CHierarchyObject2D::m_Scale)) |
        FieldFlags(kEditorShown) | FieldStep(0.05f) | FieldPrecision(0) |
        FieldDescription("The scale of the object. The dimensions of this object and its children are "
                         "multiplied by these values, X and Y for Width and Height respectively."));
    s_RotationField.Set(
        type->AddField(CreateField("Transformation", "Rotation", &CHierarchyObject2D::m_Rotation)) |
        FieldFlags(kFieldAngle) | FieldStep(0.01f) | FieldPrecision(2) |
        FieldDescription("The rotation angle of this object in degrees, relative to the parent."));
    SetDefaultFieldGroup("|General|Graphics");
    s_WidthField.Set(type->AddField(CreateField("|General|Graphics", "Width", &CHierarchyObject2D::m_Width)) |
                     FieldFlags(kEditorShown) | FieldStep(1.0f) | FieldPrecision(0) |
                     FieldDescription("Width of the object in pixels."));
    s_HeightField.Set(
        type->AddField(CreateField("|General|Graphics", "Height", &CHierarchyObject2D::m_Height)) |
        FieldFlags(kEditorShown) | FieldStep(1.0f) | FieldPrecision(0) |
        FieldDescription("Height of the object in pixels."));
    SetDefaultFieldGroup("");
    s_ColorField.Set(
        type->AddField(CreateField("Graphics", "Color", &CHierarchyObject2D::m_Color)) |
        FieldDescription("The color of the object expressed in RGBA. Select the color value from the "
                         "pallete or edit the primaries directly."));
    // Force Color and Pivot In Center are single bits of the same m_BoolFields, so each is
    // registered with its mask, and the setters change one bit without touching the other.
    s_ForceColorField.Set(
        type->AddField(
            CreateFlagField("Graphics", "Force Color", &CHierarchyObject2D::m_BoolFields, kForceColorBit)) |
        FieldDescription(
            "Select this flag to enforce color value of this object and it's children. It must be "
            "enabled to allow fading the visibility on alpha channel."));
    s_PivotInCenterField.Set(
        type->AddField(
            CreateFlagField("", "Pivot In Center", &CHierarchyObject2D::m_BoolFields, kPivotInCenterBit)) |
        FieldDescription("Automatically place and keep the pivot in the center of the object."));
    // The trigger names are looked up as text: NotifyFlightFinished fires OnFlightFinished by
    // exactly this spelling.
    type->AddTrigger(CreateTrigger<>("OnFlightUpdate"));
    type->AddTrigger(CreateTrigger<>("OnFlightFinished"));
    using C = CHierarchyObject2D;
    constexpr uint32_t kText = kFunctionTextCallable;
    type->AddFunction(CreateFunction("SetPosition", &C::SetPosition, kText));
    type->AddFunction(CreateFunction("SetPositionAbsolute", &C::SetPositionAbsolute, kText));
    type->AddFunction(CreateFunction("SetRotation", &C::SetRotation, kText));
    type->AddFunction(CreateFunction("SetRotationAbsolute", &C::SetRotationAbsolute, kText));
    type->AddFunction(CreateFunction("SetColor", &C::SetColor, kText));
    type->AddFunction(CreateFunction("SetAlpha", &C::SetAlpha, kText));
    type->AddFunction(CreateFunction("SetWidth", &C::SetWidth, kText));
    type->AddFunction(CreateFunction("SetHeight", &C::SetHeight, kText));
    type->AddFunction(CreateFunction("SetPivot", &C::SetPivot, kText));
    type->AddFunction(CreateFunction("SetScale", &C::SetScale, kText));
    type->AddFunction(CreateFunction("Move", &C::Move, kText));
    type->AddFunction(CreateFunction("Rotate", &C::Rotate, kText));
    type->AddFunction(CreateFunction("GetPosition", &C::GetPosition, kText));
    type->AddFunction(CreateFunction("GetPositionAbsolute", &C::GetPositionAbsolute, kText));
    type->AddFunction(CreateFunction("GetRotation", &C::GetRotation, kText));
    type->AddFunction(CreateFunction("GetRotationAbsolute", &C::GetRotationAbsolute, kText));
    type->AddFunction(CreateFunction("GetColor", &C::GetColor, kText));
    type->AddFunction(CreateFunction("GetWidth", &C::GetWidth, kText));
    type->AddFunction(CreateFunction("GetHeight", &C::GetHeight, kText));
    type->AddFunction(CreateFunction("GetScale", &C::GetScale, kText));
    type->AddFunction(CreateFunction("GetPivot", &C::GetPivot, kText));
    type->AddFunction(CreateFunction("GetTransformation", &C::GetTransformation, kText));
    return true;
}
} // namespace Tovra
