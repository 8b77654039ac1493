#pragma once
// A panel moved by a point-mass physics body placed under it, and the body. The integration of forces and
// springs comes with the physics subsystem; until then a body gathers the forces handed to it, to be spent
// by its next step, so that pushes from content already reach it.

#include <memory>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CPhysicsBody2D : public CHierarchyObject
{
    TV_RTTI_CLASS(CPhysicsBody2D, CHierarchyObject)

public:
    // A force for the next step only.
    void AddForce(const vec2& force) { m_PendingForces.push_back(force); }
    const std::vector<vec2>& GetPendingForces() const { return m_PendingForces; }

private:
    std::vector<vec2> m_PendingForces;
};

class CPhysicsObject2D : public CPanel
{
    TV_RTTI_CLASS(CPhysicsObject2D, CPanel)

public:
    // The body among the object's children; empty when it has none.
    std::shared_ptr<CPhysicsBody2D> GetBody();
    // A one-step push: the body takes it as a force; an object without a body ignores it.
    virtual void ApplyImpulse(const vec2& impulse);

private:
    std::weak_ptr<CPhysicsBody2D> m_Body;
};
} // namespace Tovra
