#pragma once
// How item widgets of the second system move: an animation drives its widget by a progress from 0 to 1; a
// flight starts from the widget towards a point or an object; the curve flight goes along a bowed
// Catmull-Rom path that keeps inside the screen, easing the widget's scale, rotation and size on the way.

#include <memory>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CHierarchyObject2D;
class CItemV2Widget;

class CItemV2Animation : public CHierarchyObject
{
    TV_RTTI_CLASS(CItemV2Animation, CHierarchyObject)

public:
    virtual void ApplyProgress(float /*progress*/) {}
    virtual bool IsFinished() const { return m_Finished; }
    virtual void SetSpeed(float speed) { m_ProgressSpeed = speed; }
    // Ends at once: the progress jumps to 1.
    virtual void Finish();
    float GetProgress() const { return m_Progress; }
    float GetSpeed() const { return m_ProgressSpeed; }
    std::shared_ptr<CItemV2Widget> GetWidget() const { return m_Widget.lock(); }

    void Update(float frameTime) override;

protected:
    void SetWidget(const std::shared_ptr<CItemV2Widget>& widget);

private:
    reference_ptr<CItemV2Widget> m_Widget;
    float m_Progress = 0.0f;
    float m_ProgressSpeed = 1.0f;
    bool m_Finished = false;
};

// The flight interface: here a flight that does nothing.
class CItemV2Flight : public CItemV2Animation
{
    TV_RTTI_CLASS(CItemV2Flight, CItemV2Animation)

public:
    virtual bool StartToTarget(const std::shared_ptr<CItemV2Widget>& widget, float destRotation,
                               const vec2& destScale, float destWidth, float destHeight,
                               const std::shared_ptr<CHierarchyObject2D>& target);
    virtual bool Start(const std::shared_ptr<CItemV2Widget>& widget, float destRotation,
                       const vec2& destScale, float destWidth, float destHeight, const vec2& destPosition);
    virtual float GetDistance() const { return 1.0f; }
};

class CItemV2CurveFlight : public CItemV2Flight
{
    TV_RTTI_CLASS(CItemV2CurveFlight, CItemV2Flight)

public:
    bool StartToTarget(const std::shared_ptr<CItemV2Widget>& widget, float destRotation,
                       const vec2& destScale, float destWidth, float destHeight,
                       const std::shared_ptr<CHierarchyObject2D>& target) override;
    bool Start(const std::shared_ptr<CItemV2Widget>& widget, float destRotation, const vec2& destScale,
               float destWidth, float destHeight, const vec2& destPosition) override;
    float GetDistance() const override { return m_Distance; }
    void ApplyProgress(float progress) override;

    // The path point for a parameter from 0 (the start) to 1 (the end).
    vec2 PathPoint(float t) const;
    // The outer control points, before the start and after the end.
    const vec2& GetOuterBefore() const { return m_Before; }
    const vec2& GetOuterAfter() const { return m_After; }

private:
    vec2 m_StartScale{0.0f, 0.0f};
    vec2 m_DestScale{0.0f, 0.0f};
    float m_StartRotation = 0.0f;
    float m_DestRotation = 0.0f;
    float m_Distance = 0.0f;
    float m_SinusMultiplier = 1.0f;
    vec2 m_StartPosition{0.0f, 0.0f};
    vec2 m_DestPosition{0.0f, 0.0f};
    reference_ptr<CHierarchyObject2D> m_DestTarget;
    vec2 m_Before{0.0f, 0.0f};
    vec2 m_Start{0.0f, 0.0f};
    vec2 m_End{0.0f, 0.0f};
    vec2 m_After{0.0f, 0.0f};
    float m_StartWidth = 0.0f;
    float m_StartHeight = 0.0f;
    float m_DestWidth = 0.0f;
    float m_DestHeight = 0.0f;
};
} // namespace Tovra
