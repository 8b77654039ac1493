/*
 * Fires changes at particle effects, physics objects and cloths that the actions hold by
 * reference. Each action exposes its settings through RegisterMembers; when fired, DoFireAction
 * locks the reference, returns false if no object comes back, and otherwise makes its call on the
 * object and returns true. The result therefore tells that the target was there, not what the call
 * achieved. The actions share no state of their own, but random impulses draw from the engine's
 * generator, so their settings decide how many numbers a firing takes from it.
 */
#include "core/Source/GameObjects/Actions/CEffectActions.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/Physics/CCloth2D.h"
#include "core/Source/Physics/CPhysicsObject2D.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CPlayFXAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CStopFXAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CCollapseFXAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CForceImpulseAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CChangeClothParams, kClassActionLogic)

namespace
{
// 2π as a 32-bit float: the random direction covers exactly one turn.
constexpr float kImpulseFullTurn = 6.2831855f;

// A fraction 0 .. 0.9999 in steps of 0.0001 from the engine's generator.
float ImpulseRandomFraction()
{
    // A draw of 12345 leaves 2345 and gives 0.2345. The remainder stops at 9999, so 1.0 is not
    // reached and a range scaled by this fraction leaves out its upper end.
    return static_cast<float>(NiloRand() % 10000) / 10000.0f;
}
} // namespace

bool CPlayFXAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Particle", &CPlayFXAction::m_Particle)) |
        FieldDescription("Target ParticleEffect to be played by this action.");
    return true;
}

bool CPlayFXAction::DoFireAction()
{
    std::shared_ptr<CParticleEffect2D> effect = m_Particle.lock();
    if (!effect)
    {
        TV_LOG_ERROR(1, "Particle not set!");
        return false;
    }
    effect->ResumeEmitters();
    return true;
}

bool CStopFXAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Particle", &CStopFXAction::m_Particle)) |
        FieldDescription("Select a ParticleEffect to be stopped by this action.");
    type->AddField(CreateField("", "Stop only emitters", &CStopFXAction::m_StopOnlyEmitters)) |
        FieldDescription("When selected, only particle emitters will be stopped. Already generated particles will "
                         "remain in the game until they expire.");
    return true;
}

bool CStopFXAction::DoFireAction()
{
    std::shared_ptr<CParticleEffect2D> effect = m_Particle.lock();
    // A missing effect fails the action without a log line, unlike in CPlayFXAction and
    // CCollapseFXAction.
    if (!effect)
        return false;
    if (m_StopOnlyEmitters)
        effect->StopEmitters();
    else
        effect->Stop();
    return true;
}

bool CCollapseFXAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Particle", &CCollapseFXAction::m_Particle)) |
        FieldDescription("Target ParticleEffect to collapse by this action.");
    type->AddField(CreateField("", "Reference Point Object", &CCollapseFXAction::m_ReferencePoint)) |
        FieldDescription("Collapse effect center point (pivot position will be used)");
    type->AddField(CreateField("", "Collapse Effect Duration", &CCollapseFXAction::m_Duration)) |
        FieldDescription("Duration of effect (seconds)");
    type->AddField(CreateField("", "Particle Lifetime To Set", &CCollapseFXAction::m_ParticleLifetime)) |
        FieldDescription("Lifetime of particles to set (seconds)");
    return true;
}

// Needs both references: each is checked before Collapse is called, so an action with only one of
// them set logs which is missing and leaves the effect untouched.
bool CCollapseFXAction::DoFireAction()
{
    std::shared_ptr<CParticleEffect2D> effect = m_Particle.lock();
    if (!effect)
    {
        TV_LOG_ERROR(1, "Particle not set in action %s!", GetPath().c_str());
        return false;
    }
    std::shared_ptr<CHierarchyObject2D> reference = m_ReferencePoint.lock();
    if (!reference)
    {
        TV_LOG_ERROR(1, "Reference Point Object not set in action %s!", GetPath().c_str());
        return false;
    }
    // The centre is read at the moment of firing, so a reference object that has moved since the
    // scene began collapses the effect at its present place. Duration goes before lifetime; both
    // are floats, so swapping them would still compile.
    effect->Collapse(reference->GetPositionAbsolute(), m_Duration, m_ParticleLifetime);
    return true;
}

// The two toggles choose which of the other fields count: with "Randomize value" on, "Value" is
// ignored, and with it off, the two bounds are. "Randomize direction" likewise overrides
// "Direction".
bool CForceImpulseAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CForceImpulseAction::m_Target)) |
        FieldDescription("The force will be applied to target PhysicsObject.");
    type->AddField(CreateField("", "Randomize value", &CForceImpulseAction::m_RandomizeValue)) |
        FieldDescription("Toggles randomization of the impulse force vector value.");
    type->AddField(CreateField("", "Min value", &CForceImpulseAction::m_MinValue)) |
        FieldDescription("Lower bound of the random force value.");
    type->AddField(CreateField("", "Max value", &CForceImpulseAction::m_MaxValue)) |
        FieldDescription("Upper bound of the random force value.");
    type->AddField(CreateField("", "Value", &CForceImpulseAction::m_Value)) |
        FieldDescription("Fixed value of the generated impulse.");
    type->AddField(CreateField("", "Randomize direction", &CForceImpulseAction::m_RandomizeDirection)) |
        FieldDescription("Toggles randomization of the impulse force vector direction.");
    type->AddField(CreateField("", "Direction", &CForceImpulseAction::m_Direction)) |
        FieldDescription("Direction vector of the generated impulse.");
    return true;
}

vec2 CForceImpulseAction::ComputeImpulse() const
{
    // With the default bounds a fraction of 0.5 gives 10000 + 90000 * 0.5 = 55000, and the largest
    // fraction, 0.9999, gives 99991. A fixed value takes no number from the generator.
    const float strength =
        m_RandomizeValue ? m_MinValue + (m_MaxValue - m_MinValue) * ImpulseRandomFraction() : m_Value;
    vec2 direction = m_Direction;
    if (m_RandomizeDirection)
    {
        // A fraction of 0.25 is a quarter turn, which gives a direction of about (0, 1).
        const float angle = ImpulseRandomFraction() * kImpulseFullTurn;
        direction = vec2{std::cos(angle), std::sin(angle)};
    }
    // Squaring very large components, around 1e20, overflows a float to infinity, which the test
    // below also catches. That test is written as a negated "greater than" because every
    // comparison with NaN is false; "length <= 0" would let NaN through to the division.
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // A zero direction stays zero: no push rather than a division by zero. A non-finite length (a "nan"
    // from a file) gives no push either.
    if (!(length > 0.0f) || !std::isfinite(length))
        return vec2{0.0f, 0.0f};
    // Only the direction's angle matters, not its length: (3, 4) with a strength of 100 has length
    // 5 and gives (60, 80).
    return vec2{direction.x / length * strength, direction.y / length * strength};
}

bool CForceImpulseAction::DoFireAction()
{
    std::shared_ptr<CPhysicsObject2D> target = m_Target.lock();
    if (!target)
        return false;
    // Computed after the target check, so a firing without a target takes no random numbers. The
    // result is kept because a second call could draw a different impulse, and the log line would
    // no longer show the one applied.
    const vec2 impulse = ComputeImpulse();
    target->AddForce(impulse);
    TV_LOG_INFO(1, "%s [%f, %f]", "ForceImpulseAction FIRED!", static_cast<double>(impulse.x),
                static_cast<double>(impulse.y));
    return true;
}

bool CChangeClothParams::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CChangeClothParams::m_Target));
    type->AddField(CreateField("", "Points Description Relative", &CChangeClothParams::m_PointsDescriptionRelative));
    return true;
}

bool CChangeClothParams::DoFireAction()
{
    std::shared_ptr<CCloth2D> cloth = m_Target.lock();
    if (!cloth)
        return false;
    // The text is handed over as it stands, an empty one included; nothing here checks its form.
    cloth->SetRelativeDescription(m_PointsDescriptionRelative);
    TV_LOG_INFO(1, "CChangeClothParams::DoFireAction");
    return true;
}
} // namespace Tovra
