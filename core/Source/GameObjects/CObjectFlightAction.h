#pragma once
// Moves one 2-D object in a straight line at a constant speed to a point or onto another (possibly moving)
// object, after an optional delay, and reports "OnFinished" when it arrives. The inventory keeps one for
// the flights of its slots.

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CHierarchyObject2D;

class CObjectFlightAction : public CHierarchyObject
{
    TV_RTTI_CLASS(CObjectFlightAction, CHierarchyObject)

public:
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;

    // Stops where the target stands, without an event.
    virtual void Stop();
    virtual void KillSelf();
    // With true: reads where the target stands and starts counting the delay; nothing without a target.
    virtual void Start(bool start);
    virtual void Start() { Start(true); }
    virtual void StartFlight() { Start(true); }
    // Stores the object when it is a 2-D object, else clears the target.
    virtual void SetTargetObject(const std::shared_ptr<CHierarchyObject>& object);
    virtual void SetDestinationObject(const std::shared_ptr<CHierarchyObject2D>& object);
    virtual void SetDestinationPos(const vec2& position) { m_DestinationPos = position; }
    virtual void SetDestroyOnFinish(bool destroy) { m_DestroyOnFinish = destroy; }
    virtual void SetDestinationShift(const vec2& shift) { m_DestinationShift = shift; }
    virtual void SetFlightSpeed(float speed) { m_FlightSpeed = speed; }
    virtual void SetAbsoluteMode(bool absolute) { m_AbsoluteMode = absolute; }

    // Puts the target exactly on the destination, then "OnFinished"; nothing unless flying.
    void Finish();
    bool IsFlying() const { return m_Flying; }
    void SetDelay(float seconds) { m_Delay = seconds; }

private:
    vec2 ReadPosition(CHierarchyObject2D& object) const;
    void Place(CHierarchyObject2D& object, const vec2& position) const;
    void RefreshDestination();

    float m_FlightSpeed = 100.0f;
    float m_Delay = 0.0f;
    float m_RemainingDelay = 0.0f;
    vec2 m_DestinationShift{0.0f, 0.0f};
    bool m_Flying = false;
    bool m_DestroyOnFinish = false;
    bool m_AbsoluteMode = true;
    vec2 m_SavedPos{0.0f, 0.0f};
    vec2 m_DestinationPos{0.0f, 0.0f};
    reference_ptr<CHierarchyObject2D> m_TargetObject;
    reference_ptr<CHierarchyObject2D> m_DestinationObject;
};
} // namespace Tovra
