#pragma once
// Actions that drive the puzzles: launch, reset or finish a minigame, start a stage minigame's next stage,
// start or finish an interactive hidden-object sequence, and reset the hidden-object scenes of the
// action's own location.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CBaseMinigame;
class CIHOSInstance;
class CStageMinigame;

class CStartMGAction : public CActionLogic
{
    TV_RTTI_CLASS(CStartMGAction, CActionLogic)

public:
    // Marks the dry run when the launch would start a minigame that is neither running nor finished.
    bool DoFakeFireAction() override;

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CBaseMinigame> m_Minigame;
};

// Without a minigame named, resets the minigame it belongs to.
class CResetMGAction : public CActionLogic
{
    TV_RTTI_CLASS(CResetMGAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CBaseMinigame> m_Minigame;
};

// An unset or dangling target is no failure: the action reports done.
class CFinishMinigameAction : public CActionLogic
{
    TV_RTTI_CLASS(CFinishMinigameAction, CActionLogic)

public:
    bool IsGameProgressionAction() override;

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CBaseMinigame> m_Target;
};

class CStartNextMgStageAction : public CActionLogic
{
    TV_RTTI_CLASS(CStartNextMgStageAction, CActionLogic)

public:
    // Progress whenever the stage minigame exists, whether or not a stage can start.
    bool IsGameProgressionAction() override;

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CStageMinigame> m_StageMinigame;
};

class CStartIHOSInstanceAction : public CActionLogic
{
    TV_RTTI_CLASS(CStartIHOSInstanceAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CIHOSInstance> m_Instance;
};

// Finishes an instance, or the instance an IHOS inventory shows.
class CFinishIHOSInstanceAction : public CActionLogic
{
    TV_RTTI_CLASS(CFinishIHOSInstanceAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CHierarchyObject> m_Instance;
};

class CResetHoInstancesAction : public CActionLogic
{
    TV_RTTI_CLASS(CResetHoInstancesAction, CActionLogic)

protected:
    // False when the action's hierarchy holds no hidden-object scene.
    bool DoFireAction() override;
};
} // namespace Tovra
