#pragma once
// The actions that drive a location's particle effects and physics objects: playing an effect, stopping it
// or only its emitters, collapsing its live particles onto a point, pushing a physics object with a fixed or
// random impulse, and handing a cloth a new relative point layout.

#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CCloth2D;
class CHierarchyObject2D;
class CParticleEffect2D;
class CPhysicsObject2D;

class CPlayFXAction : public CActionLogic
{
    TV_RTTI_CLASS(CPlayFXAction, CActionLogic)

public:
    reference_ptr<CParticleEffect2D> m_Particle;

protected:
    // Withdraws an earlier stop of the emitters, then plays.
    bool DoFireAction() override;
};

class CStopFXAction : public CActionLogic
{
    TV_RTTI_CLASS(CStopFXAction, CActionLogic)

public:
    bool m_StopOnlyEmitters = false;
    reference_ptr<CParticleEffect2D> m_Particle;

protected:
    bool DoFireAction() override;
};

// Draws the effect's live particles onto the pivot of a reference object.
class CCollapseFXAction : public CActionLogic
{
    TV_RTTI_CLASS(CCollapseFXAction, CActionLogic)

public:
    reference_ptr<CParticleEffect2D> m_Particle;
    reference_ptr<CHierarchyObject2D> m_ReferencePoint;
    float m_ParticleLifetime = 1.0f;
    float m_Duration = 1.0f;

protected:
    bool DoFireAction() override;
};

// Pushes a physics object once. Random strength and direction come from the engine's generator, the
// strength's draw first.
class CForceImpulseAction : public CActionLogic
{
    TV_RTTI_CLASS(CForceImpulseAction, CActionLogic)

public:
    // The impulse one firing gives, drawing from the generator as the settings ask.
    vec2 ComputeImpulse() const;

    reference_ptr<CPhysicsObject2D> m_Target;
    bool m_RandomizeValue = false;
    float m_MinValue = 10000.0f;
    float m_MaxValue = 100000.0f;
    float m_Value = 100000.0f;
    bool m_RandomizeDirection = false;
    vec2 m_Direction{0.0f, 0.0f};

protected:
    bool DoFireAction() override;
};

class CChangeClothParams : public CActionLogic
{
    TV_RTTI_CLASS(CChangeClothParams, CActionLogic)

public:
    std::string m_PointsDescriptionRelative;
    reference_ptr<CCloth2D> m_Target;

protected:
    bool DoFireAction() override;
};
} // namespace Tovra
