#pragma once
// Small actions that each ask one object to do one thing: toggle a button or check box, release a radio
// group, swap an item with the held one, switch a wide scene's background, count a counter down, move an
// object among its siblings, solve a puzzle, allow or forbid glimmering, and a destroy action that content
// keeps only for its target.

#include <cstdint>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CCounter;
class CGameObject;
class CRadioGroup;
class CWideScene2D;
class CWidget;

class CToggleButtonAction : public CActionLogic
{
    TV_RTTI_CLASS(CToggleButtonAction, CActionLogic)

public:
    enum EOperation : int32_t
    {
        kToggle = 0,
        kSwitchOn = 1,
        kSwitchOff = 2,
    };

protected:
    // Answers true whatever the button is, found or not.
    bool DoFireAction() override;

private:
    reference_ptr<CWidget> m_Button;
    int32_t m_Operation = kToggle;
};

class CResetRadioGroupAction : public CActionLogic
{
    TV_RTTI_CLASS(CResetRadioGroupAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CRadioGroup> m_RadioGroup;
};

class CSwapStaticAction : public CActionLogic
{
    TV_RTTI_CLASS(CSwapStaticAction, CActionLogic)

public:
    // Progress whenever the target exists, item or not.
    bool IsGameProgressionAction() override;

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CGameObject> m_Target;
};

class CSwapBackgroundAction : public CActionLogic
{
    TV_RTTI_CLASS(CSwapBackgroundAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CWideScene2D> m_Target;
};

class CDecCounterAction : public CActionLogic
{
    TV_RTTI_CLASS(CDecCounterAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CCounter> m_Target;
};

// Moves the target towards the end of its parent's children (positive count) or the start (negative),
// one swap at a time, stopping at the first that cannot be made.
class CMoveObjectAction : public CActionLogic
{
    TV_RTTI_CLASS(CMoveObjectAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CHierarchyObject> m_Target;
    int32_t m_MovesCount = 1;
};

// Calls the target's reflected "Solve" (no arguments, no result) when its class has one.
class CSolveAction : public CActionLogic
{
    TV_RTTI_CLASS(CSolveAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CHierarchyObject> m_Target;
};

class CToggleGlimmeringAction : public CActionLogic
{
    TV_RTTI_CLASS(CToggleGlimmeringAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    bool m_EnableGlimmering = false;
    reference_ptr<CGameObject> m_TargetObject;
};

// Content stores a target with it; firing does nothing and reports not fired.
class CDestroyNiloObjectAction : public CActionLogic
{
    TV_RTTI_CLASS(CDestroyNiloObjectAction, CActionLogic)

private:
    reference_ptr<CHierarchyObject> m_Target;
};
} // namespace Tovra
