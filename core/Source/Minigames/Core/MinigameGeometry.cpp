/*
 * Projects points onto segments, orders lists by the y of their first object, and maps points
 * between a scene and its view. ClosestPointOnSegment clamps what SegmentParameter leaves
 * unclamped. The mapping calls go through Scene, which ignores its owner argument while the scene
 * found earlier lives, so one mapping should serve objects of one scene only.
 */
#include "core/Source/Minigames/Core/MinigameGeometry.h"

#include <cmath>

#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/Objects/CBaseScene2D.h"

namespace Tovra
{
float SegmentParameter(const vec2& p, const vec2& a, const vec2& b)
{
    const vec2 ab = b - a;
    const float squared = ab.x * ab.x + ab.y * ab.y;
    // The negated test also catches a NaN length, which a plain "<= 0" would let through to the
    // division.
    if (!(squared > 0.0f))
        return 0.0f;
    const vec2 ap = p - a;
    const float t = (ap.x * ab.x + ap.y * ab.y) / squared;
    // Ends so close that the square of their distance is no longer a normal number divide as badly as 0.
    return std::isfinite(t) ? t : 0.0f;
}

float SCompareListsByFirstY::FirstY(const std::vector<std::shared_ptr<CHierarchyObject2D>>& list) const
{
    if (list.empty() || !list.front())
        return 0.0f;
    return m_Absolute ? list.front()->GetPositionAbsolute().y : list.front()->GetPosition().y;
}

bool SCompareListsByFirstY::operator()(const std::vector<std::shared_ptr<CHierarchyObject2D>>& a,
                                       const std::vector<std::shared_ptr<CHierarchyObject2D>>& b) const
{
    return FirstY(a) < FirstY(b);
}

vec2 ClosestPointOnSegment(const vec2& p, const vec2& a, const vec2& b)
{
    // With a (0,0), b (10,0) and p (15,4), t is 150 / 100 = 1.5, so b itself is returned.
    const float t = SegmentParameter(p, a, b);
    if (t <= 0.0f)
        return a;
    if (t >= 1.0f)
        return b;
    return a + (b - a) * t;
}
} // namespace Tovra

namespace Tovra
{
CBaseScene2D* SSceneViewMapping::Scene(const CHierarchyObject& owner)
{
    // A reference never set counts as expired too, so an owner without a scene is looked up again
    // at each call.
    if (!m_Scene.expired())
        return m_SceneObject;
    const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(owner.GetScene());
    m_Scene = scene;
    m_SceneObject = scene.get();
    return m_SceneObject;
}

vec2 SSceneViewMapping::SceneToView(const CHierarchyObject& owner, const vec2& point)
{
    CBaseScene2D* scene = Scene(owner);
    return scene != nullptr ? scene->SceneToView(point) : vec2{};
}

vec2 SSceneViewMapping::ViewToScene(const CHierarchyObject& owner, const vec2& point)
{
    CBaseScene2D* scene = Scene(owner);
    return scene != nullptr ? scene->ViewToScene(point) : vec2{};
}

float SSceneViewMapping::SceneLengthToView(const CHierarchyObject& owner, float length)
{
    return SceneToView(owner, vec2{length, 0.0f}).x;
}
} // namespace Tovra
