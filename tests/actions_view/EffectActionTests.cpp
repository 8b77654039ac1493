// Playing, stopping and collapsing particle effects, pushing physics objects and changing a cloth.

#include <cmath>

#include <gtest/gtest.h>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/Actions/CEffectActions.h"
#include "core/Source/Particles/CEffectInstance2D.h"
#include "core/Source/Particles/CEffectManager.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/Physics/CCloth2D.h"
#include "core/Source/Physics/CPhysicsObject2D.h"
#include "tests/actions/ActionsTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
// The player's files go to the test's own folder, as in every program of the action tests.
const auto* const g_ViewActionsEnvironment = AddGameEnvironment({.m_ScratchUserData = true});
} // namespace

namespace
{
// An effect of one world-space emitter that sends motionless particles of a long life from the effect's
// origin, held by the effect manager under the name; the effect object plays it by its file name.
std::string MakeStillEffect(const std::string& name)
{
    // The emitter list is filled in memory on the instance the manager hands back. The effect
    // object finds it by name, so the emitters must be in place before its "Effect File" is set;
    // callers get that by passing this function's result as the field's text.
    std::shared_ptr<CEffectInstance2D> instance = CEffectManager::GetInstance()->GetEffect(name, false);
    SEmitterDescriptor emitter;
    emitter.m_WorldSpace = true;
    // With no speed a particle stays where it was sent out, so the collapse test can work out the
    // expected pull from the object positions alone.
    emitter.m_InitialSpeed = SEffectParamFloat::Of(0.0f);
    emitter.m_LifeTime = SEffectParamFloat::Of(10.0f);
    // Assigning replaces whatever list the instance had, which leaves exactly one emitter at index
    // 0.
    instance->m_Emitters.assign(1, emitter);
    return name + ".tovraeffect";
}
} // namespace

// The phases build on each other: both actions without a particle, then play, a stop of the
// emitters, play again and a full stop. Moving one changes the state the next one starts from.
TEST(EffectActions, PlayWithdrawsAnEarlierStopOfTheEmitters)
{
    SActionsHierarchy h;
    auto effect = h.Make<CParticleEffect2D>("Smoke");
    EditFieldText(*effect, "Effect File", MakeStillEffect("actions/smoke"));
    auto play = h.Make<CPlayFXAction>("Play");
    auto stop = h.Make<CStopFXAction>("Stop");
    {
        CCapturedLog log;
        EXPECT_FALSE(play->FireAction());
        EXPECT_EQ(log.CountLine("Particle not set!"), 1);
        EXPECT_FALSE(stop->FireAction());
        // The single error line counted here is the one from play; an error from stop would make
        // it two.
        EXPECT_EQ(log.CountLetter('e'), 1) << "stopping nothing is silent";
    }
    EditFieldText(*play, "Particle", GuidText(*effect));
    EditFieldText(*stop, "Particle", GuidText(*effect));
    ASSERT_TRUE(play->FireAction());
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_TRUE(effect->IsEmitting());

    EditFieldText(*stop, "Stop only emitters", "1");
    ASSERT_TRUE(stop->FireAction());
    EXPECT_TRUE(effect->IsPlaying()) << "live particles run out";
    EXPECT_FALSE(effect->IsEmitting());
    // The effect still counts as playing at this point, so a play action that did nothing for a
    // playing effect would leave the emitters stopped and fail here.
    ASSERT_TRUE(play->FireAction());
    EXPECT_TRUE(effect->IsEmitting());

    EditFieldText(*stop, "Stop only emitters", "0");
    ASSERT_TRUE(stop->FireAction());
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_FALSE(effect->IsEmitting());
}

// The references are filled in one at a time, so each firing meets a different missing object:
// first the particle, then the reference point. Only the third firing has both.
TEST(EffectActions, CollapseNeedsBothObjectsAndHandsOverThePointAndTheTimesInOrder)
{
    SActionsHierarchy h;
    auto effect = h.Make<CParticleEffect2D>("Sparks");
    EditFieldText(*effect, "Effect File", MakeStillEffect("actions/sparks"));
    // The offsets to the centre are 130 - 100 = 30 and 90 - 50 = 40. They differ, so swapped axes
    // would show in the result.
    effect->SetPosition(vec2{100.0f, 50.0f});
    auto centre = h.Make<CHierarchyObject2D>("Centre");
    centre->SetPosition(vec2{130.0f, 90.0f});
    auto collapse = h.Make<CCollapseFXAction>("Collapse");
    {
        CCapturedLog log;
        EXPECT_FALSE(collapse->FireAction());
        EXPECT_EQ(log.CountLine("Particle not set in action " + collapse->GetPath() + "!"), 1);
    }
    EditFieldText(*collapse, "Particle", GuidText(*effect));
    effect->Play();
    // Playing alone is not enough: the update is what sends out a particle for the collapse to act
    // on.
    effect->Update(0.05f);
    {
        CCapturedLog log;
        EXPECT_FALSE(collapse->FireAction());
        EXPECT_EQ(log.CountLine("Reference Point Object not set in action " + collapse->GetPath() + "!"), 1);
        EXPECT_TRUE(effect->IsEmitting()) << "the effect is left untouched";
    }
    EditFieldText(*collapse, "Reference Point Object", GuidText(*centre));
    // The two times differ on purpose. If they were handed over in the wrong order, the age would
    // be 2 and the horizontal pull 2 * 30 / 9, about 6.67, instead of 15.
    EditFieldText(*collapse, "Collapse Effect Duration", "2");
    EditFieldText(*collapse, "Particle Lifetime To Set", "3");
    ASSERT_TRUE(collapse->FireAction());
    EXPECT_FALSE(effect->IsEmitting());
    // The one particle at the effect's origin is pulled 30, 40 pixels in 2 seconds and is 3 seconds old.
    const SEmitterState& emitter = effect->GetRunState().m_Emitters.at(0);
    // This has to be an ASSERT, because the checks after it index the first particle.
    ASSERT_EQ(emitter.m_Sim.size(), 1u);
    EXPECT_FLOAT_EQ(emitter.m_Sim[0].m_Age, 3.0f);
    // From rest, a constant acceleration a covers a * t * t / 2, so reaching distance d in time t
    // takes 2 * d / (t * t). For 2 seconds that is 15 across and 20 down.
    EXPECT_NEAR(emitter.m_Sim[0].m_Gravity.x, 2.0f * 30.0f / 4.0f, 1e-3f);
    EXPECT_NEAR(emitter.m_Sim[0].m_Gravity.y, 2.0f * 40.0f / 4.0f, 1e-3f);
}

namespace
{
// A crate with one body and an action aimed at the crate. Pushes are read from the body's pending
// forces, so no physics step is needed.
struct SPushed
{
    SPushed()
    {
        object = h.Make<CPhysicsObject2D>("Crate");
        body = h.Make<CPhysicsBody2D>("PhysicsBody_Point", object);
        // A loaded body binds itself to the physics object above it.
        body->OnLoad();
        action = h.Make<CForceImpulseAction>("Push");
        EditFieldText(*action, "Target", GuidText(*object));
    }
    // Fires the action and returns the last pending force. The list must not be empty, so this
    // suits only firings that queue a push, a zero one included. EXPECT is used because a gtest
    // ASSERT cannot stand in a function that returns a value.
    vec2 Fire()
    {
        EXPECT_TRUE(action->FireAction());
        return body->GetPendingForces().back();
    }

    // Declared first, so it is destroyed last, after the pointers to its objects have been
    // released.
    SActionsHierarchy h;
    std::shared_ptr<CPhysicsObject2D> object;
    std::shared_ptr<CPhysicsBody2D> body;
    std::shared_ptr<CForceImpulseAction> action;
};
} // namespace

TEST(ForceImpulseAction, FixedValueAlongTheNormalisedDirection)
{
    SPushed p;
    CCapturedLog log;
    // Defaults: no direction, no push, and still a success.
    vec2 impulse = p.Fire();
    EXPECT_EQ(impulse.x, 0.0f);
    EXPECT_EQ(impulse.y, 0.0f);
    EXPECT_EQ(log.CountLine("ForceImpulseAction FIRED! [0.000000, 0.000000]"), 1);

    // The direction has length 5 and normalises to (0.6, 0.8); times the value 10 that gives (6,
    // 8).
    p.action->m_Direction = vec2{3.0f, 4.0f};
    EditFieldText(*p.action, "Value", "10");
    impulse = p.Fire();
    EXPECT_NEAR(impulse.x, 6.0f, 1e-5f);
    EXPECT_NEAR(impulse.y, 8.0f, 1e-5f);

    // A direction read as "nan" pushes nothing rather than poisoning the body.
    p.action->m_Direction = vec2{std::nanf(""), 1.0f};
    // The value is still 10, so the zeros come from the direction. One bad component is enough to
    // drop the whole push.
    impulse = p.Fire();
    EXPECT_EQ(impulse.x, 0.0f);
    EXPECT_EQ(impulse.y, 0.0f);

    auto loose = p.h.Make<CForceImpulseAction>("Loose");
    EXPECT_FALSE(loose->FireAction());
    // An object without a body takes the push without effect.
    auto bare = p.h.Make<CPhysicsObject2D>("Bare");
    // Success means that the target was found, not that a body received anything. The pending
    // forces are not read here, as there is no body to hold them.
    EditFieldText(*loose, "Target", GuidText(*bare));
    EXPECT_TRUE(loose->FireAction());
}

TEST(ForceImpulseAction, RandomStrengthIsDrawnBeforeTheRandomDirection)
{
    SPushed p;
    // The action's own direction stays at its default of none, so a push that is not zero must
    // come from the random direction.
    EditFieldText(*p.action, "Randomize value", "1");
    EditFieldText(*p.action, "Randomize direction", "1");
    EditFieldText(*p.action, "Min value", "100");
    EditFieldText(*p.action, "Max value", "200");
    for (uint32_t seed : {1u, 77u, 4242u})
    {
        SCOPED_TRACE(seed);
        // The expected draws are taken first, then the same seed is set again so that the action
        // sees the same sequence.
        NiloSrand(seed);
        const int32_t first = NiloRand();
        const int32_t second = NiloRand();
        const int32_t third = NiloRand();
        NiloSrand(seed);
        const vec2 impulse = p.Fire();
        // The remainder runs up to 9999, so the upper bound itself is never reached. A remainder
        // of 2500 gives 100 + 100 * 0.25 = 125.
        const float strength = 100.0f + 100.0f * static_cast<float>(first % 10000) / 10000.0f;
        // The second draw becomes a part of a full turn: a remainder of 2500 is a quarter turn,
        // which sends the whole strength along y.
        const float angle = static_cast<float>(second % 10000) / 10000.0f * 6.2831855f;
        EXPECT_NEAR(impulse.x, std::cos(angle) * strength, 1e-3f);
        EXPECT_NEAR(impulse.y, std::sin(angle) * strength, 1e-3f);
        // One draw more or fewer in the action would shift the sequence, and this value would no
        // longer be the third.
        EXPECT_EQ(NiloRand(), third) << "exactly two draws a firing";
    }
}

TEST(ForceImpulseAction, EqualBoundsGiveThatStrengthEveryTime)
{
    SPushed p;
    // Normalised this is (0, -1), so the length of 2 must not double the push. No seed is set,
    // because with a range of zero width any draw gives 50.
    p.action->m_Direction = vec2{0.0f, -2.0f};
    EditFieldText(*p.action, "Randomize value", "1");
    EditFieldText(*p.action, "Min value", "50");
    EditFieldText(*p.action, "Max value", "50");
    for (int i = 0; i < 3; ++i)
    {
        const vec2 impulse = p.Fire();
        EXPECT_EQ(impulse.x, 0.0f);
        EXPECT_EQ(impulse.y, -50.0f);
    }
}

TEST(ClothAction, HandsTheTextToTheClothEvenWhenEmpty)
{
    SActionsHierarchy h;
    auto cloth = h.Make<CCloth2D>("Flag");
    auto action = h.Make<CChangeClothParams>("Wave");
    // Without a target the action fails, and the cloth in the same hierarchy keeps its state.
    EXPECT_FALSE(action->FireAction());
    EXPECT_FALSE(cloth->IsIncremental());
    // The default relative description makes two points; the text replaces it.
    EXPECT_EQ(cloth->GetControlPoints().size(), 2u);
    EditFieldText(*action, "Target", GuidText(*cloth));
    // One group of three numbers describes one control point, so the count drops from two to one.
    EditFieldText(*action, "Points Description Relative", "0.5, 0.5, 4");
    CCapturedLog log;
    ASSERT_TRUE(action->FireAction());
    EXPECT_EQ(cloth->GetRelativeDescription(), "0.5, 0.5, 4");
    EXPECT_EQ(log.CountLine("CChangeClothParams::DoFireAction"), 1);
    EXPECT_EQ(cloth->GetControlPoints().size(), 1u);
    EXPECT_TRUE(cloth->IsIncremental()) << "the cloth moves on from where it is";
    // Empty text is not taken as "nothing set": it is handed over like any other and leaves the
    // cloth without control points.
    EditFieldText(*action, "Points Description Relative", "");
    ASSERT_TRUE(action->FireAction());
    EXPECT_EQ(cloth->GetRelativeDescription(), "");
    EXPECT_TRUE(cloth->GetControlPoints().empty());
}
} // namespace Tovra::Test
