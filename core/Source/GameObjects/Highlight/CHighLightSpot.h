#pragma once
// A hole of the extended highlight: a square of "Radius" round a target widget's position plus an offset.

#include <memory>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CWidget;

class CHighLightSpot : public CHierarchyObject
{
    TV_RTTI_CLASS(CHighLightSpot, CHierarchyObject)

public:
    // The target's absolute position plus "Offset"; (512, 384) without a live target.
    vec2 GetCenter() const;
    float GetRadius() const { return m_Radius; }
    // A plain store: the next geometry rebuild takes it, without a change notification.
    void SetRadius(float radius) { m_Radius = radius; }
    std::shared_ptr<CWidget> GetTarget() const { return m_Target.lock(); }
    void SetTarget(const std::shared_ptr<CWidget>& target);
    void SetOffset(const vec2& offset) { m_Offset = offset; }
    // Ascending by left edge (centre x minus radius).
    static bool IsLeftOf(const CHighLightSpot& a, const CHighLightSpot& b);

private:
    reference_ptr<CWidget> m_Target;
    vec2 m_Offset{0.0f, 0.0f};
    float m_Radius = 100.0f;
};
} // namespace Tovra
