/*
 * Passes start, stop and pause requests from fired actions on to a timer. Each action looks its
 * timer up at the moment it fires, makes one call and returns the timer's own answer; no timing is
 * kept here.
 */
#include "core/Source/GameObjects/Actions/CTimerActions.h"

#include "Include/RTTI/ClassFieldImpl.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CStartTimerAction, 0)
TV_RTTI_IMPLEMENT(CStopTimerAction, 0)
TV_RTTI_IMPLEMENT(CPauseTimerAction, 0)

bool CStartTimerAction::DoFireAction()
{
    std::shared_ptr<CTimer> timer = m_TargetTimer.lock();
    // The result is false both when the timer cannot be found and when Start itself answers false.
    // The reset flag is handed on as it is, so its effect is decided in CTimer.
    return timer && timer->Start(m_ForceReset);
}

bool CStopTimerAction::DoFireAction()
{
    std::shared_ptr<CTimer> timer = m_TargetTimer.lock();
    return timer && timer->Stop();
}

bool CPauseTimerAction::DoFireAction()
{
    std::shared_ptr<CTimer> timer = m_TargetTimer.lock();
    return timer && timer->PauseTimer();
}

bool CStartTimerAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target Timer", &CStartTimerAction::m_TargetTimer));
    type->AddField(CreateField("", "Force Reset Timer", &CStartTimerAction::m_ForceReset));
    return true;
}

bool CStopTimerAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target Timer", &CStopTimerAction::m_TargetTimer));
    return true;
}

bool CPauseTimerAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target Timer", &CPauseTimerAction::m_TargetTimer));
    return true;
}
} // namespace Tovra
