#pragma once
// Content plays a ring's opening animation with these: the elements grow from the centre into their places,
// after the pose is held for "Delay Time", over "Move Time". An unresolved target reports false.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CRotor;
class CRotor2;

class CInvokeRotorStartingAnimAction : public CActionLogic
{
    TV_RTTI_CLASS(CInvokeRotorStartingAnimAction, CActionLogic)

public:
    void SetTarget(const std::shared_ptr<CRotor>& rotor);

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CRotor> m_Target;
    float m_MoveTime = 0.5f;
    float m_DelayTime = 0.1f;
};

class CInvokeRotor2StartingAnimAction : public CActionLogic
{
    TV_RTTI_CLASS(CInvokeRotor2StartingAnimAction, CActionLogic)

public:
    void SetTarget(const std::shared_ptr<CRotor2>& carousel);

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CRotor2> m_Target;
    float m_MoveTime = 0.5f;
    float m_DelayTime = 0.1f;
};
} // namespace Tovra
