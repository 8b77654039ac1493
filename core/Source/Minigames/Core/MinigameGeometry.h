#pragma once
// Plane geometry the minigame kinds share: where a point falls on a segment, and the mapping between a
// piece's scene and the view that shows it.

#include <memory>
#include <vector>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class CBaseScene2D;
class CHierarchyObject;
class CHierarchyObject2D;

// The parameter of p's projection on the line through a and b: 0 at a, 1 at b, not clamped. A segment whose
// ends coincide has no direction; every point projects to its one point, parameter 0.
float SegmentParameter(const vec2& p, const vec2& a, const vec2& b);
// The point of segment ab nearest to p; a when the ends coincide.
vec2 ClosestPointOnSegment(const vec2& p, const vec2& a, const vec2& b);

// Orders lists of objects top to bottom by the y of each list's first object (absolute or local); an empty
// list counts as 0, and equal values are not ordered.
struct SCompareListsByFirstY
{
    bool m_Absolute = false;

    bool operator()(const std::vector<std::shared_ptr<CHierarchyObject2D>>& a,
                    const std::vector<std::shared_ptr<CHierarchyObject2D>>& b) const;
    float FirstY(const std::vector<std::shared_ptr<CHierarchyObject2D>>& list) const;
};

// Scene points to view points and back through the scene that shows an object, looked up on first use and
// kept while it lives. Without a scene every point maps to the origin.
struct SSceneViewMapping
{
    vec2 SceneToView(const CHierarchyObject& owner, const vec2& point);
    vec2 ViewToScene(const CHierarchyObject& owner, const vec2& point);
    // A scene length along x as view units.
    float SceneLengthToView(const CHierarchyObject& owner, float length);

private:
    CBaseScene2D* Scene(const CHierarchyObject& owner);

    std::weak_ptr<CBaseScene2D> m_Scene;
    // The scene itself, read only while the reference has not expired: a mapping is asked for many points a
    // frame.
    CBaseScene2D* m_SceneObject = nullptr;
};
} // namespace Tovra
