#pragma once
// Actions that start, stop and position timelines: an animation, a scenario or a panel's texture
// animation. Only the play action has a dry run of its own: it raises the target's play and end events so
// that the hint search sees what they would do.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CPanel;
class CScenario;

class CPlayAnimationAction : public CActionLogic
{
    TV_RTTI_CLASS(CPlayAnimationAction, CActionLogic)

public:
    static constexpr uint32_t kSetDirectionBit = 0x1000;
    static constexpr uint32_t kBackwardBit = 0x2000;
    static constexpr uint32_t kSetTimeBit = 0x4000;

    // "Fill Time" copies the target scenario's length into "Time".
    void OnPropertyChange(const CClassField* field) override;
    bool DoFakeFireAction() override;

    float GetTime() const { return m_Time; }

protected:
    bool DoFireAction() override;

private:
    // Direction and duration, on an animation or a scenario (a panel takes neither).
    template <class T>
    void ApplySettings(T& target);

    reference_ptr<CHierarchyObject> m_Target;
    float m_Time = 0.0f;
};

class CStopAnimAction : public CActionLogic
{
    TV_RTTI_CLASS(CStopAnimAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CHierarchyObject> m_Scenario;
    bool m_JumpToEnd = false;
};

class CJumpToAnimationTimeAction : public CActionLogic
{
    TV_RTTI_CLASS(CJumpToAnimationTimeAction, CActionLogic)

protected:
    // True whatever the panel answers: a time past the last frame only shows nothing new.
    bool DoFireAction() override;

private:
    reference_ptr<CPanel> m_Target;
    float m_TimeToSet = 0.0f;
};

class CSetScenarioTimeAction : public CActionLogic
{
    TV_RTTI_CLASS(CSetScenarioTimeAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CScenario> m_Target;
    float m_Time = 0.0f;
};
} // namespace Tovra
