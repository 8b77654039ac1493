/*
 * Two parallel actions, one for CRotor and one for CRotor2, lock their target when fired and hand
 * it the two configured times. They share no code, so a change to one has to be repeated in the
 * other by hand.
 */
#include "core/Source/GameObjects/Actions/CRotorActions.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Widgets/CRotor.h"
#include "core/Source/Widgets/CRotor2.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CInvokeRotorStartingAnimAction, 0)
TV_RTTI_IMPLEMENT(CInvokeRotor2StartingAnimAction, 0)

void CInvokeRotorStartingAnimAction::SetTarget(const std::shared_ptr<CRotor>& rotor)
{
    // Only a reference is kept; it is resolved anew at each firing, so a target that can't be
    // found then makes the action answer false.
    m_Target = reference_ptr<CRotor>(rotor);
}

bool CInvokeRotorStartingAnimAction::DoFireAction()
{
    const std::shared_ptr<CRotor> rotor = m_Target.lock();
    if (!rotor)
        return false;
    // The move time is passed first although the delay runs first. Both are floats, so swapping
    // them would compile without complaint.
    rotor->StartStartingAnimation(m_MoveTime, m_DelayTime);
    return true;
}

bool CInvokeRotorStartingAnimAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The times are read as they stand when the action fires; a new action starts with 0.5 to move
    // and 0.1 to delay.
    type->AddField(CreateField("", "Target Rotor", &CInvokeRotorStartingAnimAction::m_Target));
    type->AddField(CreateField("", "Move Time", &CInvokeRotorStartingAnimAction::m_MoveTime));
    type->AddField(CreateField("", "Delay Time", &CInvokeRotorStartingAnimAction::m_DelayTime));
    return true;
}

void CInvokeRotor2StartingAnimAction::SetTarget(const std::shared_ptr<CRotor2>& carousel)
{
    m_Target = reference_ptr<CRotor2>(carousel);
}

bool CInvokeRotor2StartingAnimAction::DoFireAction()
{
    const std::shared_ptr<CRotor2> carousel = m_Target.lock();
    if (!carousel)
        return false;
    // True means the animation was started, not that it has finished.
    carousel->StartStartingAnimation(m_MoveTime, m_DelayTime);
    return true;
}

bool CInvokeRotor2StartingAnimAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target Rotor", &CInvokeRotor2StartingAnimAction::m_Target));
    type->AddField(CreateField("", "Move Time", &CInvokeRotor2StartingAnimAction::m_MoveTime));
    type->AddField(CreateField("", "Delay Time", &CInvokeRotor2StartingAnimAction::m_DelayTime));
    return true;
}
} // namespace Tovra
