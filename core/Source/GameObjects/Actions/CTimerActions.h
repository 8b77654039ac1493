/*
 * Declares actions that each refer to one timer, resolved only when the action fires, so the
 * action does not need the timer to exist before then.
 */
#pragma once
// The three actions content starts, stops and pauses timers with.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/Objects/CTimer.h"

namespace Tovra
{
class CStartTimerAction : public CActionLogic
{
    TV_RTTI_CLASS(CStartTimerAction, CActionLogic)

protected:
    bool DoFireAction() override;

    reference_ptr<CTimer> m_TargetTimer;
    // Handed to the timer's Start at each fire; true unless content sets it otherwise.
    bool m_ForceReset = true;
};

class CStopTimerAction : public CActionLogic
{
    TV_RTTI_CLASS(CStopTimerAction, CActionLogic)

protected:
    bool DoFireAction() override;

    reference_ptr<CTimer> m_TargetTimer;
};

class CPauseTimerAction : public CActionLogic
{
    TV_RTTI_CLASS(CPauseTimerAction, CActionLogic)

protected:
    bool DoFireAction() override;

    reference_ptr<CTimer> m_TargetTimer;
};
} // namespace Tovra
