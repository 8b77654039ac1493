/*
 * Carries a 2-D object along a straight line, one step per update. Start records the target's
 * position and the delay; Update counts the delay down, then advances the recorded position and
 * writes it to the target; Finish puts the target on the destination, raises the event and may
 * destroy the flight. The recorded position drives the motion, so other moves of the target during
 * a flight are overwritten. Mode, target and delay have to be set before Start, which reads them.
 */
#include "core/Source/GameObjects/CObjectFlightAction.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CObjectFlightAction, 8)

bool CObjectFlightAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target Object", &CObjectFlightAction::m_TargetObject));
    type->AddField(CreateField("", "Destination Object", &CObjectFlightAction::m_DestinationObject));
    type->AddField(CreateField("", "Destination Pos", &CObjectFlightAction::m_DestinationPos));
    type->AddField(CreateField("", "Destination Shift", &CObjectFlightAction::m_DestinationShift));
    type->AddField(CreateField("", "Destroy on finish", &CObjectFlightAction::m_DestroyOnFinish));
    type->AddField(CreateField("", "Flight Speed", &CObjectFlightAction::m_FlightSpeed));
    type->AddField(CreateField("", "Delay", &CObjectFlightAction::m_Delay));
    type->AddField(CreateField("", "Absolute mode", &CObjectFlightAction::m_AbsoluteMode));
    type->AddField(CreateField("", "m_Flying", &CObjectFlightAction::m_Flying)) | FieldFlags(0x1);
    type->AddField(CreateField("", "m_SavedPos", &CObjectFlightAction::m_SavedPos)) | FieldFlags(0x1);
    type->AddFunction(CreateFunction("Stop", &CObjectFlightAction::Stop));
    type->AddFunction(CreateFunction("KillSelf", &CObjectFlightAction::KillSelf));
    type->AddFunction(CreateFunction("Finish", &CObjectFlightAction::Finish));
    type->AddTrigger(CreateTrigger<>("OnFinished"));
    return true;
}

vec2 CObjectFlightAction::ReadPosition(CHierarchyObject2D& object) const
{
    return m_AbsoluteMode ? object.GetPositionAbsolute() : object.GetPosition();
}

void CObjectFlightAction::Place(CHierarchyObject2D& object, const vec2& position) const
{
    if (m_AbsoluteMode)
        object.SetPositionAbsolute(position);
    else
        object.SetPosition(position);
}

// Follows a moving destination object by copying its position over m_DestinationPos. When that
// object is gone the last copy stays, and the flight goes on to there.
void CObjectFlightAction::RefreshDestination()
{
    if (const std::shared_ptr<CHierarchyObject2D> destination = m_DestinationObject.lock())
        m_DestinationPos = ReadPosition(*destination);
}

bool CObjectFlightAction::IsAnimating(float& remaining)
{
    return m_Flying || CHierarchyObject::IsAnimating(remaining);
}

void CObjectFlightAction::FastForward()
{
    CHierarchyObject::FastForward();
    if (m_Flying)
        Finish();
}

// Does not destroy the flight, even with m_DestroyOnFinish set; a later Start reads the position
// again and counts the whole delay anew.
void CObjectFlightAction::Stop()
{
    m_Flying = false;
}

void CObjectFlightAction::KillSelf()
{
    if (m_pHierarchy != nullptr)
        m_pHierarchy->DestroyObject(GetGuid());
}

namespace
{
bool IsFinitePoint(const vec2& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}
} // namespace

// False is ignored and does not stop a flight. A call with true during a flight restarts it from
// where the target is now, with the full delay.
void CObjectFlightAction::Start(bool start)
{
    if (!start)
        return;
    const std::shared_ptr<CHierarchyObject2D> target = m_TargetObject.lock();
    if (!target)
        return;
    m_SavedPos = ReadPosition(*target);
    // An infinite delay would hold the flight for ever, a NaN one compares false with everything.
    m_RemainingDelay = std::isfinite(m_Delay) ? m_Delay : 0.0f;
    m_Flying = true;
}

void CObjectFlightAction::SetTargetObject(const std::shared_ptr<CHierarchyObject>& object)
{
    if (object && object->IsKindOf(CHierarchyObject2D::GetStaticTypeInfoPtr()))
        m_TargetObject.Set(object);
    else
        m_TargetObject.Reset();
}

void CObjectFlightAction::SetDestinationObject(const std::shared_ptr<CHierarchyObject2D>& object)
{
    if (object)
        m_DestinationObject.Set(object);
    else
        m_DestinationObject.Reset();
}

void CObjectFlightAction::Update(float frameTime)
{
    CHierarchyObject::Update(frameTime);
    if (!m_Flying)
        return;
    // The update that brings the delay to 0 or below already moves by its whole frame time: with a
    // delay of 0.25 and frames of 0.1, the third one moves.
    m_RemainingDelay -= frameTime;
    if (m_RemainingDelay > 0.0f)
        return;
    // A negative speed would carry the target away from its destination for ever, and one that is not a
    // number never arrives: such a flight ends where it was going. A speed of 0 waits for a Finish.
    if (m_FlightSpeed < 0.0f || !std::isfinite(m_FlightSpeed))
    {
        Finish();
        return;
    }
    const float step = frameTime * m_FlightSpeed;
    const std::shared_ptr<CHierarchyObject2D> target = m_TargetObject.lock();
    // A target lost in flight still ends in "OnFinished", so listeners are not left waiting.
    if (!target)
    {
        Finish();
        return;
    }
    RefreshDestination();
    const vec2 difference = m_DestinationPos + m_DestinationShift - m_SavedPos;
    const float distance = std::sqrt(difference.x * difference.x + difference.y * difference.y);
    // A destination that is no point ends the flight here rather than leaving one that never arrives.
    if (step > distance || !std::isfinite(distance))
    {
        Finish();
        return;
    }
    // Speed 100 and a frame of 0.1 give a step of 10; from (0, 0) to (30, 40) the distance is 50,
    // so a fifth of the difference is added: (6, 8). The test prevents a division by zero when the
    // target is already there and the step is 0.
    if (distance > 0.0f)
        m_SavedPos = m_SavedPos + difference * (step / distance);
    Place(*target, m_SavedPos);
}

void CObjectFlightAction::Finish()
{
    if (!m_Flying)
        return;
    // "OnFinished" listeners and the destruction below may drop the last other owner.
    const std::shared_ptr<CHierarchyObject> keep = GetSelfAs<CHierarchyObject>();
    if (const std::shared_ptr<CHierarchyObject2D> target = m_TargetObject.lock())
    {
        RefreshDestination();
        // A destination that is not finite leaves the target where it is, but the event still
        // fires.
        if (const vec2 destination = m_DestinationPos + m_DestinationShift; IsFinitePoint(destination))
            Place(*target, destination);
    }
    // Cleared before the event, so a listener that calls Finish again returns at once and the
    // event is not raised twice.
    m_Flying = false;
    FireTrigger("OnFinished");
    if (m_DestroyOnFinish)
        KillSelf();
}
} // namespace Tovra
