#pragma once
// The open behaviours of the inventory bar: each turns the bar's open progress (0 closed, 1 open) into
// something the player sees or feels: a colour fade, a movement between two positions, the posing of a
// scenario, or the blocking of the bar's items while it is not open enough. The bar collects the active ones
// as its children and hands them all the same progress; the move behaviour also turns a dragged position of
// the bar back into a progress.

#include <memory>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CScenario;
class CWidget;

class CInvOpenBehavior : public CHierarchyObject
{
    TV_RTTI_CLASS(CInvOpenBehavior, CHierarchyObject)

public:
    // Seconds a full open takes with this behaviour.
    virtual float GetDuration() const { return 1.0f; }
    // The progress may lie slightly outside 0..1; every behaviour clamps it.
    virtual void Apply(float /*progress*/, const std::shared_ptr<CWidget>& /*bar*/) {}

    bool IsActive() const { return m_Active; }

protected:
    static float Clamp01(float progress);

private:
    bool m_Active = true;
};

class CInvOpenBehaviorColor : public CInvOpenBehavior
{
    TV_RTTI_CLASS(CInvOpenBehaviorColor, CInvOpenBehavior)

public:
    float GetDuration() const override { return m_Time; }
    void Apply(float progress, const std::shared_ptr<CWidget>& bar) override;

private:
    float m_Time = 1.0f;
    color m_Start{1.0f, 1.0f, 1.0f, 1.0f};
    color m_End{1.0f, 1.0f, 1.0f, 1.0f};
};

class CInvOpenBehaviorMove : public CInvOpenBehavior
{
    TV_RTTI_CLASS(CInvOpenBehaviorMove, CInvOpenBehavior)

public:
    float GetDuration() const override { return m_Time; }
    void Apply(float progress, const std::shared_ptr<CWidget>& bar) override;
    // The progress at which the bar stands nearest to the absolute position on its path.
    virtual float GetProgressForPosition(const vec2& position, const std::shared_ptr<CWidget>& bar) const;

private:
    float m_Time = 1.0f;
    vec2 m_Start{1.0f, 1.0f};
    vec2 m_End{1.0f, 1.0f};
    bool m_Linear = false;
};

class CInvOpenBehaviorItemsBlock : public CInvOpenBehavior
{
    TV_RTTI_CLASS(CInvOpenBehaviorItemsBlock, CInvOpenBehavior)

public:
    float GetDuration() const override { return m_Time; }
    void Apply(float progress, const std::shared_ptr<CWidget>& bar) override;

private:
    float m_Time = 1.0f;
    float m_BlockThreshold = 0.01f;
};

class CInvOpenBehaviorScenario : public CInvOpenBehavior
{
    TV_RTTI_CLASS(CInvOpenBehaviorScenario, CInvOpenBehavior)

public:
    float GetDuration() const override;
    void Apply(float progress, const std::shared_ptr<CWidget>& bar) override;

private:
    reference_ptr<CScenario> m_Scenario;
};
} // namespace Tovra
