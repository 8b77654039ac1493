#pragma once
// A small point-mass physics for 2-D scene objects: a physics object is a panel moved by the one body placed
// under it (in its "PhysicsBody" list), a point body integrates a velocity from forces and springs, and a
// spring joint ties two 2-D objects. Each update with a positive frame time makes one step of 1/60 s, so the
// simulation follows the frame rate.

#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CPhysicsBody2D;
class CSpringJoint2D;

// One coordinate of a position moved by its old velocity, then the velocity by the acceleration.
void IntegrateEulerAxis(float acceleration, float dt, float& position, float& velocity);

class CPhysicsObject2D : public CPanel
{
    TV_RTTI_CLASS(CPhysicsObject2D, CPanel)

public:
    // The fixed step of one update.
    static constexpr float kStep = 1.0f / 60.0f;

    void Update(float frameTime) override;
    void OnLoad() override;
    // The drag's last position stands; the body wakes with the velocity it had.
    void DragEnd(SDragGestureEventInfo& gesture) override;

    virtual void SetBody(const std::shared_ptr<CPhysicsBody2D>& body);
    virtual void AddJoint(const std::shared_ptr<CSpringJoint2D>& joint);
    // A force for the next step only (a push).
    virtual void AddForce(const vec2& force);
    // A force for every step from now on.
    virtual void AddConstantForce(const vec2& force);

    std::shared_ptr<CPhysicsBody2D> GetBody() const { return m_Body.lock(); }

private:
    std::weak_ptr<CPhysicsBody2D> m_Body;
};

class CPhysicsBody2D : public CHierarchyObject
{
    TV_RTTI_CLASS(CPhysicsBody2D, CHierarchyObject)

public:
    void OnLoad() override;

    // One integration step of h seconds; a plain body does not move.
    virtual void Step(float /*h*/) {}
    virtual void AddJoint(const std::shared_ptr<CSpringJoint2D>& joint);
    virtual void Wake() { m_Awake = true; }
    virtual void AddForce(const vec2& force);
    virtual void AddConstantForce(const vec2& force);

    bool IsAwake() const { return m_Awake; }
    std::shared_ptr<CHierarchyObject2D> GetOwner() const { return m_Owner.lock(); }
    const std::vector<vec2>& GetPendingForces() const { return m_PendingForces; }
    const std::vector<vec2>& GetConstantForces() const { return m_ConstantForces; }
    size_t GetJointCount() const { return m_Joints.size(); }

protected:
    std::weak_ptr<CHierarchyObject2D> m_Owner;
    std::vector<std::weak_ptr<CSpringJoint2D>> m_Joints;
    bool m_Awake = false;
    std::vector<vec2> m_PendingForces;
    std::vector<vec2> m_ConstantForces;
};

class CPhysicsBodyPoint2D : public CPhysicsBody2D
{
    TV_RTTI_CLASS(CPhysicsBodyPoint2D, CPhysicsBody2D)

public:
    // Below this squared speed at the end of a step the body falls asleep.
    static constexpr float kSleepSpeedSquared = 0.000001f;

    void OnPropertyChange(const CClassField* field) override;
    void Step(float h) override;

    const vec2& GetVelocity() const { return m_Velocity; }
    void SetVelocity(const vec2& velocity) { m_Velocity = velocity; }
    float GetMass() const { return m_Mass; }
    float GetInverseMass() const { return m_InverseMass; }

private:
    vec2 m_Velocity{0.0f, 0.0f};
    float m_Mass = 1.0f;
    // A mass read from a file leaves it at 1 until the mass is edited: tuned content relies on that.
    float m_InverseMass = 1.0f;
};

class CSpringJoint2D : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CSpringJoint2D, CHierarchyObject2D)

public:
    void OnLoad() override;

    // From the "Node A" end to the "Node B" end; an end that does not resolve is the joint's own position.
    vec2 GetDelta();
    // The acceleration of one end towards the other: the stretch pulls by k times the inverse mass, and the
    // end's own speed towards the other end is damped by b.
    float GetAcceleration(float inverseMass, float speedTowardsOther);
    std::shared_ptr<CHierarchyObject2D> GetNodeA() const { return m_NodeA.lock(); }
    std::shared_ptr<CHierarchyObject2D> GetNodeB() const { return m_NodeB.lock(); }
    float GetRestLength() const { return m_RestLength; }
    bool IsInitialized() const { return m_Initialized; }

private:
    vec2 EndPosition(const reference_ptr<CHierarchyObject2D>& end);

    float m_K = 2.0f;
    float m_B = 1.0f;
    float m_RestLength = 0.0f;
    bool m_InitRestFromPosition = true;
    bool m_Initialized = false;
    reference_ptr<CHierarchyObject2D> m_NodeA;
    reference_ptr<CHierarchyObject2D> m_NodeB;
};
} // namespace Tovra
