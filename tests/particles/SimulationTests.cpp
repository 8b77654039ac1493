// The particle simulation: sub-steps of a frame, the emission rate with its carried fraction and its first
// particle, the emission window, ageing and the curves, damping, the collapse, and the start state of a
// particle by shape, direction, inertia and frame (seeded where it draws).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Source/Base/NiloRandom.h"
#include "tests/particles/ParticleTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Without speed the particles stay where they were born, and with a life of 10 s they outlast most
// runs here, so a count or a position shows the emission alone.
SEmitterDescriptor Still(float life = 10.0f)
{
    SEmitterDescriptor emitter;
    emitter.m_InitialSpeed = SEffectParamFloat::Of(0.0f);
    emitter.m_LifeTime = SEffectParamFloat::Of(life);
    return emitter;
}

// In the order of the records, which the first test expects to be oldest first.
std::vector<float> Ages(const SEmitterState& state)
{
    std::vector<float> ages;
    for (const SParticleSimRecord& particle : state.m_Sim)
        ages.push_back(particle.m_Age);
    return ages;
}
} // namespace

TEST(ParticleSimulation, AFrameRunsSubStepsOfAtMostAFiftiethOfASecondAndOneForTheRest)
{
    // One particle per 0.05 s: the ages show when each sub-step started.
    SEmitterDescriptor emitter = Still();
    emitter.m_ParticleFrequency = 20.0f;
    SRun run(HeldEffect("sim/substeps", {emitter}));
    // Runs as 0.05, 0.05 and 0.02 s. At 20 a second the first two are due exactly one particle
    // each, and the last adds 0.02 * 20 = 0.4 to the carried fraction.
    run.Step(0.12f);
    const std::vector<float> ages = Ages(run.Emitter());
    ASSERT_EQ(ages.size(), 2u) << "0.05 and 0.05 emit one each, 0.02 carries 0.4";
    // A particle ages in the sub-step of its birth too: the first has lived through all three, the
    // second through 0.05 + 0.02.
    EXPECT_NEAR(ages[0], 0.12f, 1e-6f);
    EXPECT_NEAR(ages[1], 0.07f, 1e-6f);
    EXPECT_NEAR(run.m_State.m_RunTime, 0.12f, 1e-6f);
    EXPECT_NEAR(run.Emitter().m_Accumulator, 0.4f, 1e-5f);
}

TEST(ParticleSimulation, TenParticlesASecondEmitInSubStepsOneTwoFourAndSix)
{
    SEmitterDescriptor emitter = Still();
    // A negative duration keeps the emission window from closing during the run.
    emitter.m_Duration = -1.0f;
    SRun run(HeldEffect("sim/frequency", {emitter}));
    std::vector<int> emitted;
    // Each step is worth half a particle. The first emits one regardless and still carries its
    // half, so the second step reaches a whole one, and from there every other step does. The
    // seventh is left with a half again.
    for (int step = 1; step <= 7; ++step)
    {
        // No particle reaches its life of 10 s in this run, so a larger count means an emission.
        const size_t before = run.Count();
        run.Step(0.05f);
        if (run.Count() > before)
            emitted.push_back(step);
    }
    EXPECT_EQ(emitted, (std::vector<int>{1, 2, 4, 6}));
}

TEST(ParticleSimulation, TheFirstSubStepOfAnEmissionEmitsOneEvenWithoutRoom)
{
    SEmitterDescriptor none = Still();
    none.m_MaxParticles = 0;
    // Asks for 50 particles per step, so it is the lack of room that holds the count at one.
    none.m_ParticleFrequency = 1000.0f;
    SEmitterDescriptor late = Still();
    late.m_StartOffset = 0.17f;
    // Earns 0.05 of a particle per step, far from a whole one, so the one counted at the end can
    // come from the first-step rule alone.
    late.m_ParticleFrequency = 1.0f;
    SRun run(HeldEffect("sim/first", {none, late}));
    run.Step(0.05f);
    EXPECT_EQ(run.Count(0), 1u) << "Max Particles 0 still emits one";
    EXPECT_EQ(run.Count(1), 0u) << "not started";
    // Takes the run time to 0.25 s. The start at 0.17 s falls into the fourth step, which runs
    // from 0.15 to 0.20.
    for (int i = 0; i < 4; ++i)
        run.Step(0.05f);
    EXPECT_EQ(run.Count(0), 1u) << "and no more";
    EXPECT_EQ(run.Count(1), 1u) << "the sub-step the start time falls in emits one";
}

TEST(ParticleSimulation, AnExplosionEmitsOnceAndTheEffectDiesWithItsParticles)
{
    SEmitterDescriptor burst = Still(0.1f);
    burst.m_ExplodeOnStart = true;
    // For an explosion this is the number emitted at once.
    burst.m_MaxParticles = 25;
    SRun run(HeldEffect("sim/burst", {burst}));
    run.Step(0.05f);
    EXPECT_EQ(run.Count(), 25u);
    // The age goes from 0.05 to 0.1, equal to the life and not beyond it, so a comparison that
    // waits for a greater age would keep all 25.
    run.Step(0.05f);
    EXPECT_EQ(run.Count(), 0u) << "a particle dies in the sub-step its age reaches its life";
    EXPECT_FALSE(run.m_State.m_Alive);
    run.Step(0.05f);
    EXPECT_EQ(run.Count(), 0u) << "a dead effect runs nothing until restarted";
}

TEST(ParticleSimulation, AnExplosionOfBillionsIsCappedAtAHundredThousand)
{
    SEmitterDescriptor burst = Still();
    burst.m_ExplodeOnStart = true;
    // The largest count a file can hold must not turn into a request for that much memory.
    burst.m_MaxParticles = std::numeric_limits<int32_t>::max();
    SRun run(HeldEffect("sim/huge", {burst}));
    run.Step(0.05f);
    EXPECT_EQ(run.Count(), static_cast<size_t>(CParticleSimulation::kMaxParticles));
}

TEST(ParticleSimulation, AWholeEffectHoldsAHundredThousandAndEachEmissionStillStartsWithOne)
{
    SEmitterDescriptor shortBurst = Still(0.1f);
    shortBurst.m_ExplodeOnStart = true;
    shortBurst.m_MaxParticles = 60000;
    // Copied before the life is changed, so both explode with 60000 and differ only in how long
    // they last.
    SEmitterDescriptor burst = shortBurst;
    burst.m_LifeTime = SEffectParamFloat::Of(10.0f);
    SEmitterDescriptor stream = Still();
    // Asks for 500000 particles per step, so only the limits decide how many it gets.
    stream.m_ParticleFrequency = 1e7f;
    stream.m_MaxParticles = 60000;
    SRun run(HeldEffect("sim/crowd", {shortBurst, burst, stream}));
    // Emitters take room in list order: 60000, then the 40000 that are left, then nothing but the
    // guaranteed first one, which takes the total to 100001.
    run.Step(0.05f);
    EXPECT_EQ(run.Count(0), 60000u);
    EXPECT_EQ(run.Count(1), 40000u);
    EXPECT_EQ(run.Count(2), 1u) << "the first sub-step of an emission makes one without room";
    // The short burst dies in the second sub-step, and an emitter after it takes the room in that sub-step.
    run.Step(0.05f);
    EXPECT_EQ(run.Count(0), 0u);
    // An explosion does not fire again to fill up the room that became free.
    EXPECT_EQ(run.Count(1), 40000u);
    // The room is 100000 - 40000 - 1 = 59999, and with the one it already had the stream reaches
    // 60000, which is also its own maximum.
    EXPECT_EQ(run.Count(2), 60000u);
}

TEST(ParticleSimulation, AnEndlessEmitterKeepsTheEffectAliveUntilItsEmittersStop)
{
    for (const float duration : {0.0f, -1.0f})
    {
        SEmitterDescriptor endless = Still(0.2f);
        endless.m_Duration = duration;
        // The duration in the name gives each pass an effect of its own, as the manager returns
        // the same one for the same name.
        SRun run(HeldEffect("sim/endless" + std::to_string(duration), {endless}));
        // Five seconds, 25 times the life of a particle, so the effect cannot still be alive
        // because of its first particles.
        for (int i = 0; i < 100; ++i)
            run.Step(0.05f);
        EXPECT_TRUE(run.m_State.m_Alive) << duration;
        run.m_State.m_EmittersStopped = true;
        run.Step(0.05f);
        EXPECT_TRUE(run.m_State.m_Alive) << "while particles remain";
        // Two sub-steps. Even a particle born in the hundredth step, 0.05 s old at its end, was
        // 0.1 after the stop and now reaches its life of 0.2.
        run.Step(0.1f);
        EXPECT_FALSE(run.m_State.m_Alive) << duration;
        // Both durations run on until stopped, but only zero is reported as ending by itself.
        EXPECT_EQ(CParticleSimulation::EndsByItself(*run.m_Effect), duration == 0.0f);
    }
}

TEST(ParticleSimulation, TimesThatAreNotAPositiveNumberRunNothingAndAHugeOneEnds)
{
    SEmitterDescriptor emitter = Still();
    SRun run(HeldEffect("sim/times", {emitter}));
    // The same run takes all four, so each must leave the state untouched. NaN fails every
    // comparison, so a check for a time at or below zero would let it through, and infinity has no
    // finite number of sub-steps.
    for (const float time : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity()})
    {
        run.Step(time);
        EXPECT_EQ(run.Count(), 0u) << time;
        EXPECT_EQ(run.m_State.m_RunTime, 0.0f) << time;
    }
    // A frame never runs more than 200 sub-steps.
    run.Step(1.0e30f);
    // 10 s in all; the tolerance covers the rounding of 200 additions.
    EXPECT_NEAR(run.m_State.m_RunTime, 200 * 0.05f, 1e-3f);

    // A damaged file's offset starts nothing either.
    std::shared_ptr<CEffectInstance2D> offset = HeldEffect("sim/offset", {emitter});
    offset->m_OffsetStartTime = std::numeric_limits<float>::quiet_NaN();
    SRun ahead(offset);
    // Must return with the run time still at zero, since the same state is used again for the
    // valid offset below.
    CParticleSimulation::FastForwardToOffset(*offset, ahead.m_State, ahead.m_Transform);
    EXPECT_EQ(ahead.m_State.m_RunTime, 0.0f);
    // The run shares the effect, so it sees the new offset without being built again.
    offset->m_OffsetStartTime = 0.3f;
    CParticleSimulation::FastForwardToOffset(*offset, ahead.m_State, ahead.m_Transform);
    EXPECT_NEAR(ahead.m_State.m_RunTime, 0.3f, 1e-6f);
}

TEST(ParticleSimulation, DampingStopsASpeedButNeverReversesIt)
{
    for (const bool perAxis : {true, false})
    {
        SEmitterDescriptor emitter = Still();
        emitter.m_InitialSpeed = SEffectParamFloat::Of(10.0f);
        // An angle in radians off both axes, giving about (-5.6, 8.3), so that each component has
        // something to lose.
        emitter.m_InitialDirection = SEffectParamFloat::Of(0.6f);
        emitter.m_PerAxis = perAxis;
        // Over one sub-step this takes away 1000 * 0.05 = 50 per axis, well above the speed of 10.
        // Subtracted without a limit it would turn the particle round.
        emitter.m_DumpForce = SEffectParamCurveVec2::Of(vec2{1000.0f, 1000.0f});
        SRun run(HeldEffect(std::string("sim/damping") + (perAxis ? "axis" : "along"), {emitter}));
        run.Step(0.05f);
        ASSERT_EQ(run.Count(), 1u);
        const vec3& velocity = run.Emitter().m_Sim[0].m_Velocity;
        // Compared exactly: the speed is set to zero, not left at a small remainder.
        EXPECT_EQ(velocity.x, 0.0f) << perAxis;
        EXPECT_EQ(velocity.y, 0.0f) << perAxis;
    }
    // Along the velocity, a small damping slows both components in proportion.
    SEmitterDescriptor gentle = Still();
    gentle.m_InitialSpeed = SEffectParamFloat::Of(10.0f);
    gentle.m_InitialDirection = SEffectParamFloat::Of(-1.0f);
    gentle.m_PerAxis = false;
    // Off the axes the two values act through their length, sqrt(30 * 30 + 40 * 40) = 50, so one
    // sub-step takes off 2.5 and leaves 7.5.
    gentle.m_DumpForce = SEffectParamCurveVec2::Of(vec2{30.0f, 40.0f});
    SRun run(HeldEffect("sim/gentle", {gentle}));
    run.Step(0.05f);
    const vec3& velocity = run.Emitter().m_Sim[0].m_Velocity;
    EXPECT_NEAR(std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y), 10.0f - 50.0f * 0.05f, 1e-4f);
    // Angle 0 points along +y and the velocity is (-sin, cos) of the angle; an unchanged ratio
    // means an unchanged direction.
    EXPECT_NEAR(velocity.x / velocity.y, -std::sin(-1.0f) / std::cos(-1.0f), 1e-4f);
}

TEST(ParticleSimulation, CurvesScaleTheStartValuesByTheNormalisedAge)
{
    SEmitterDescriptor emitter = Still(1.0f);
    emitter.m_Color = SEffectParamCurveColor::Of(color{0.8f, 0.8f, 0.8f, 0.8f});
    emitter.m_Color.m_UseCurve = true;
    const std::shared_ptr<ICurve> fade = Spline({{0.0f, 1.0f}, {1.0f, 0.0f}});
    const std::shared_ptr<ICurve> boost = Spline({{0.0f, 2.0f}});
    // A table asked for with fewer than two samples is empty, and a lookup in it reads 0.
    const std::shared_ptr<ICurve> emptied = Spline({{0.0f, 1.0f}, {1.0f, 1.0f}});
    // Replaces the table with one of a single sample, which comes out empty although the knots are
    // still there.
    emptied->BuildSampleTable(1);
    // An empty slot (a file whose mask lacks its bit) is a factor of 1.
    emitter.m_Color.m_Curves = {boost, nullptr, fade, emptied};
    emitter.m_Size.m_UseCurve = true;
    emitter.m_Size.m_Curves = {fade, nullptr};
    SRun run(HeldEffect("sim/curves", {emitter}));
    run.Step(0.05f);
    // Nine more steps bring the first particle to an age of 0.5, which is half of its life of 1.
    for (int i = 0; i < 9; ++i)
        run.Step(0.05f);
    // Index 0 is the particle born in the first sub-step; those emitted later are younger and
    // would read the curves elsewhere.
    const SGfxParticle& drawn = run.Emitter().m_Render.at(0);
    const float t = 0.5f;
    // 0.8 * 2 = 1.6 is cut to 1.
    EXPECT_FLOAT_EQ(drawn.r, 1.0f) << "clamped";
    EXPECT_FLOAT_EQ(drawn.g, 0.8f);
    // Read from the curve's own table, so the expectation does not depend on how the spline bends
    // between its knots.
    EXPECT_NEAR(drawn.b, 0.8f * fade->SampleTable(t), 1e-5f);
    // The lookup in the empty table gives 0, so alpha vanishes, unlike the empty slot of green,
    // which leaves 0.8.
    EXPECT_EQ(drawn.a, 0.0f);
    EXPECT_NEAR(drawn.width, 10.0f * fade->SampleTable(t), 1e-4f);
    // The default size is 10 by 10, and the empty slot keeps the height at it.
    EXPECT_FLOAT_EQ(drawn.height, 10.0f);
}

TEST(ParticleSimulation, ACollapseArrivesInItsTimeAndATimeOfZeroJumpsThere)
{
    SEmitterDescriptor emitter = Still(10.0f);
    emitter.m_Duration = -1.0f;
    emitter.m_ParticleFrequency = 20.0f;
    SRun run(HeldEffect("sim/collapse", {emitter}));
    // Two sub-steps at 20 a second give two particles, both resting at the origin.
    run.Step(0.1f);
    ASSERT_EQ(run.Count(), 2u);
    CParticleSimulation::CollapseParticles(*run.m_Effect, run.m_State, vec2{}, vec2{40.0f, -20.0f}, 1.0f, 2.0f);
    EXPECT_TRUE(run.m_State.m_EmittersStopped);
    // 20 * 0.05 s is the collapse time of 1 s.
    for (int i = 0; i < 20; ++i)
        run.Step(0.05f);
    // Covering 40 in 1 s from rest takes an acceleration of 80, and steps of 0.05 s are then off
    // by half of 80 * 0.05, which is 2 pixels.
    for (const SGfxParticle& particle : run.Emitter().m_Render)
    {
        // Within the few pixels the 0.05 s steps add to the exact parabola.
        EXPECT_NEAR(particle.x, 40.0f, 2.5f);
        // Half the distance of x, hence half its tolerance.
        EXPECT_NEAR(particle.y, -20.0f, 1.25f);
    }
    // At this rate the 20 steps would have added 20 particles had the emitter gone on.
    EXPECT_EQ(run.Count(), 2u) << "no particle was born after the collapse";
    // No step follows: the call itself has to move the drawn positions, and it must not divide by
    // the time of zero.
    CParticleSimulation::CollapseParticles(*run.m_Effect, run.m_State, vec2{}, vec2{-5.0f, 7.0f}, 0.0f, 3.0f);
    for (const SGfxParticle& particle : run.Emitter().m_Render)
    {
        EXPECT_EQ(particle.x, -5.0f);
        EXPECT_EQ(particle.y, 7.0f);
        EXPECT_FALSE(std::isnan(particle.x));
    }
    // The last argument equals the life of 10 set above, where the earlier calls passed 2 and 3
    // and kept their particles.
    CParticleSimulation::CollapseParticles(*run.m_Effect, run.m_State, vec2{}, vec2{}, 1.0f, 10.0f);
    EXPECT_EQ(run.Count(), 0u) << "an age at the life removes the particle at once";
}

// ---- The start state of a particle

TEST(ParticleShapes, ALineSpansTheFieldFromMinusHalfToJustBelowHalf)
{
    // A fixed seed makes the draws the same on every run, so the bounds below cannot fail by
    // chance.
    NiloSrand(1234);
    SEmitterDescriptor line = Still();
    line.m_Shape = static_cast<uint32_t>(EEmitterShape::Line);
    line.m_FieldSize = vec2{100.0f, 0.0f};
    line.m_ExplodeOnStart = true;
    // The generator has 10000 fractions, 0 to 0.9999, each about ten times as likely to turn up
    // here as needed once, so both ends are met.
    line.m_MaxParticles = 100000;
    SRun run(HeldEffect("shape/line", {line}));
    // An explosion does not depend on the length of the step, and a short one changes next to
    // nothing else.
    run.Step(0.001f);
    float low = 1e9f;
    float high = -1e9f;
    for (const SGfxParticle& particle : run.Emitter().m_Render)
    {
        low = std::min(low, particle.x);
        high = std::max(high, particle.x);
        EXPECT_EQ(particle.y, 0.0f);
    }
    // Fraction 0 gives (0 - 0.5) * 100 = -50, and the largest gives (0.9999 - 0.5) * 100 = 49.99,
    // so the upper end itself is never reached.
    EXPECT_FLOAT_EQ(low, -50.0f);
    EXPECT_NEAR(high, 49.99f, 1e-4f);
}

TEST(ParticleShapes, AnEdgeRectangleSharesItsParticlesBetweenTheSidesByLength)
{
    NiloSrand(99);
    SEmitterDescriptor box = Still();
    box.m_Shape = static_cast<uint32_t>(EEmitterShape::Rectangle);
    box.m_FieldSize = vec2{300.0f, 100.0f};
    box.m_ExplodeOnStart = true;
    box.m_MaxParticles = 20000;
    SRun run(HeldEffect("shape/rectangle", {box}));
    run.Step(0.001f);
    int topOrBottom = 0;
    for (const SGfxParticle& particle : run.Emitter().m_Render)
    {
        // The sides lie at half the field size from the centre: y at 50, x at 150. A corner meets
        // both conditions and is counted with the horizontal sides.
        const bool horizontal = std::fabs(std::fabs(particle.y) - 50.0f) < 1e-3f;
        const bool vertical = std::fabs(std::fabs(particle.x) - 150.0f) < 1e-3f;
        // A side draw of exactly one half puts a particle on a middle line instead.
        EXPECT_TRUE(horizontal || vertical || particle.x == 0.0f || particle.y == 0.0f)
            << particle.x << ", " << particle.y;
        topOrBottom += horizontal ? 1 : 0;
    }
    // The share of the draws below w / (w + h): the generator's fractions are not quite uniform, the low
    // ones a little more likely.
    int below = 0;
    // Goes through every value the generator can return. 800 is the perimeter and 600 the two long
    // sides, so remainders below 7500 count. Those up to 2767 occur four times and the others
    // three times, which gives 2768 * 4 + 4732 * 3 = 25268 of 32768, or 0.771.
    for (int value = 0; value <= NILO_RAND_MAX; ++value)
        below += static_cast<float>(value % 10000) / 10000.0f * 800.0f < 600.0f ? 1 : 0;
    // Three quarters, the plain ratio of the lengths, would miss by 0.02 and fail. The spread of
    // 20000 draws is about 0.003, well inside the tolerance.
    EXPECT_NEAR(topOrBottom / 20000.0, below / 32768.0, 0.01);
}

TEST(ParticleShapes, CirclesAndEllipsesPutEdgeParticlesOnTheirOutline)
{
    NiloSrand(5);
    SEmitterDescriptor circle = Still();
    circle.m_Shape = static_cast<uint32_t>(EEmitterShape::Circle);
    circle.m_FieldSize = vec2{30.0f, 40.0f};
    circle.m_ExplodeOnStart = true;
    SEmitterDescriptor ellipse = circle;
    // Both copies are taken from the finished circle, so they share its field and its explosion;
    // by default particles go on the edge, which only the disc turns off.
    ellipse.m_Shape = static_cast<uint32_t>(EEmitterShape::Ellipse);
    SEmitterDescriptor disc = circle;
    disc.m_EmitOnEdge = false;
    SRun run(HeldEffect("shape/round", {circle, ellipse, disc}));
    run.Step(0.001f);
    for (const SGfxParticle& particle : run.Emitter(0).m_Render)
        EXPECT_NEAR(std::hypot(particle.x, particle.y), 25.0f, 1e-3f);
    for (const SGfxParticle& particle : run.Emitter(1).m_Render)
        EXPECT_NEAR(particle.x * particle.x / 225.0f + particle.y * particle.y / 400.0f, 1.0f, 1e-4f);
    for (const SGfxParticle& particle : run.Emitter(2).m_Render)
        EXPECT_LE(std::hypot(particle.x, particle.y), 25.0f + 1e-3f);
}

TEST(ParticleShapes, TheDirectionTypeAimsTheStartVelocity)
{
    const float speed = 10.0f;
    // The factors are for a particle right of the centre; the loop multiplies them by the sign of
    // x and by the speed.
    const struct
    {
        EInitialDirectionType type;
        EEmitterShape shape;
        vec2 fieldSize;
        // The velocity of a particle started at (x, y) on a line along x: (vx, vy) as a function of x.
        float vx;
        float vy;
    } rows[] = {
        {EInitialDirectionType::Outward, EEmitterShape::Line, {100, 0}, 1.0f, 0.0f},
        {EInitialDirectionType::Inward, EEmitterShape::Line, {100, 0}, -1.0f, 0.0f},
        // Tangential: perpendicular, growing with the distance up to the field's length.
        {EInitialDirectionType::Tangential, EEmitterShape::Line, {100, 0}, 0.0f, -1.0f},
        // A point emitter uses the fixed direction whatever the type says: (0, s) turned by 0.
        {EInitialDirectionType::Outward, EEmitterShape::Point, {100, 0}, 0.0f, 1.0f},
        // Tangential without a field: no speed rather than a division by zero.
        {EInitialDirectionType::Tangential, EEmitterShape::Line, {0, 0}, 0.0f, 0.0f},
    };
    int index = 0;
    for (const auto& row : rows)
    {
        NiloSrand(7);
        SEmitterDescriptor emitter = Still();
        emitter.m_InitialSpeed = SEffectParamFloat::Of(speed);
        emitter.m_InitialDirectionType = static_cast<uint32_t>(row.type);
        emitter.m_Shape = static_cast<uint32_t>(row.shape);
        emitter.m_FieldSize = row.fieldSize;
        emitter.m_ExplodeOnStart = true;
        emitter.m_MaxParticles = 50;
        SEmitterState emitterState;
        // Called directly, without a run: 50 particles, no GenMap, an origin at rest, no frame
        // time and the identity transform, so the velocity comes from the direction type alone.
        CParticleSimulation::SpawnParticles(emitter, emitterState, 50, SGenMapContext{}, vec2{}, 0.0f, matrix4());
        for (size_t i = 0; i < emitterState.m_Sim.size(); ++i)
        {
            const float x = emitterState.m_Render[i].x;
            const vec3& v = emitterState.m_Sim[i].m_Velocity;
            // Zero at the centre, where there is no side to point to and no speed is expected.
            // With the field of size zero this holds for all particles.
            const float sign = x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f);
            // The tangential speed grows with the distance: at x = 50 it is 10 * 50 / 100 = 5,
            // downwards in sign, and at x = -50 it is 5 the other way.
            const float scale = row.type == EInitialDirectionType::Tangential && row.fieldSize.x > 0.0f
                                    ? std::fabs(x) / 100.0f
                                    : 1.0f;
            // A point emitter has no sides, so its row is taken without the sign.
            const float expectedX = row.shape == EEmitterShape::Point ? row.vx * speed : row.vx * sign * speed;
            const float expectedY = row.shape == EEmitterShape::Point ? row.vy * speed
                                                                      : row.vy * sign * speed * scale;
            EXPECT_NEAR(v.x, expectedX, 1e-4f) << index << " at " << x;
            EXPECT_NEAR(v.y, expectedY, 1e-4f) << index << " at " << x;
            EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y)) << index;
        }
        ++index;
    }
}

TEST(ParticleShapes, ABatchIsSpreadBackAlongThePathTheOriginMovedAndInheritsItsSpeed)
{
    SEmitterDescriptor emitter = Still();
    emitter.m_InertiaPercent = SEffectParamFloat::Of(50.0f);
    SEmitterState state;
    const vec2 moved{20.0f, -10.0f};
    // Five particles for a frame of 0.1 s in which the origin moved by (20, -10).
    CParticleSimulation::SpawnParticles(emitter, state, 5, SGenMapContext{}, moved, 0.1f, matrix4());
    ASSERT_EQ(state.m_Render.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
    {
        // The first is born at the new origin and the others trail behind by fifths of the way:
        // (-4, 2), (-8, 4) and on to (-16, 8), so a fast emitter leaves no gaps between frames.
        EXPECT_NEAR(state.m_Render[i].x, -moved.x * static_cast<float>(i) / 5.0f, 1e-5f) << i;
        EXPECT_NEAR(state.m_Render[i].y, -moved.y * static_cast<float>(i) / 5.0f, 1e-5f) << i;
        // Half of the origin's velocity over the frame.
        EXPECT_NEAR(state.m_Sim[i].m_Velocity.x, 0.5f * moved.x / 0.1f, 1e-4f);
        // Half of 20 / 0.1 is 100 along x, and half of -10 / 0.1 is -50 along y.
        EXPECT_NEAR(state.m_Sim[i].m_Velocity.y, 0.5f * moved.y / 0.1f, 1e-4f);
    }
    // Without a frame time no inertia is added.
    SEmitterState still;
    // The origin still moved, but a speed over no time cannot be formed, so the inertia has to be
    // left out rather than divided by zero.
    CParticleSimulation::SpawnParticles(emitter, still, 1, SGenMapContext{}, moved, 0.0f, matrix4());
    EXPECT_EQ(still.m_Sim[0].m_Velocity.x, 0.0f);
}

TEST(ParticleShapes, AWorldSpaceParticleIsBakedIntoTheSceneFrameAtItsBirth)
{
    SEmitterDescriptor emitter = Still();
    emitter.m_WorldSpace = true;
    emitter.m_Position = vec2{10.0f, 0.0f};
    emitter.m_Size = SEffectParamCurveVec2::Of(vec2{4.0f, 6.0f});
    emitter.m_Gravity = SEffectParamCurveVec2::Of(vec2{0.0f, 9.0f});
    // The effect turned a quarter to the right, scaled 2 and placed at (100, 50).
    matrix4 world;
    // Elements 0 and 1 are the image of the x axis, 4 and 5 that of the y axis, 12 and 13 the
    // translation; the rest stays as the default matrix has it.
    world.m[0] = 0.0f;
    world.m[1] = 2.0f;
    world.m[4] = -2.0f;
    world.m[5] = 0.0f;
    world.m[12] = 100.0f;
    world.m[13] = 50.0f;
    SEmitterState state;
    CParticleSimulation::SpawnParticles(emitter, state, 1, SGenMapContext{}, vec2{}, 0.0f, world);
    const SGfxParticle& particle = state.m_Render[0];
    EXPECT_NEAR(particle.x, 100.0f, 1e-4f);
    // The position (10, 0) becomes x = 10 * 0 + 100 = 100 and y = 10 * 2 + 50 = 70.
    EXPECT_NEAR(particle.y, 70.0f, 1e-4f);
    // The size takes on the scale of 2 and is not swapped by the quarter turn, which the angle
    // carries.
    EXPECT_NEAR(particle.width, 8.0f, 1e-4f);
    EXPECT_NEAR(particle.height, 12.0f, 1e-4f);
    EXPECT_NEAR(particle.angle, 1.5707964f, 1e-5f);
    // Gravity is a direction: it is turned and scaled but not translated, so (0, 9) becomes (9 *
    // -2, 0).
    EXPECT_NEAR(state.m_Sim[0].m_Gravity.x, -18.0f, 1e-4f);
    EXPECT_NEAR(state.m_Sim[0].m_Gravity.y, 0.0f, 1e-4f);
}

TEST(ParticleShapes, AGenMapPlacesParticlesOnItsSetPixelsAndWithoutOneOverItsSize)
{
    NiloSrand(11);
    SEmitterDescriptor emitter = Still();
    emitter.m_Shape = static_cast<uint32_t>(EEmitterShape::GenMap);
    emitter.m_ExplodeOnStart = true;
    // The share of set pixels applies to an explosion as well: 200 * 2 / 8 = 50.
    emitter.m_MaxParticles = 200;
    std::shared_ptr<CEffectInstance2D> effect = HeldEffect("shape/genmap", {emitter});
    effect->m_GenMap = "flame.bmp";
    effect->m_GenMapSize = vec2{40.0f, 20.0f};
    SRun run(effect);
    run.Step(0.01f);
    ASSERT_EQ(run.Count(), 50u) << "two of the map's eight pixels are set";
    for (const SGfxParticle& particle : run.Emitter().m_Render)
    {
        // Pixel (1, 0) of the 4 x 2 map, or pixel (3, 1).
        const bool first = particle.x == (1.0f / 4.0f - 0.5f) * 40.0f && particle.y == -0.5f * 20.0f;
        const bool second = particle.x == (3.0f / 4.0f - 0.5f) * 40.0f && particle.y == 0.0f;
        EXPECT_TRUE(first || second) << particle.x << ", " << particle.y;
    }
    // An object's own GenMap that does not exist: uniform over the size it gives.
    SRun elsewhere(effect);
    // Set in the run state and not in the effect, so the first run of the same effect keeps its
    // map.
    elsewhere.m_State.m_GenMapOverride = "fx/missing.bmp";
    elsewhere.m_State.m_GenMapSizeOverride = vec2{10.0f, 10.0f};
    elsewhere.Step(0.01f);
    for (const SGfxParticle& particle : elsewhere.Emitter().m_Render)
    {
        // Half of the overriding size of 10. The effect's own 40 by 20 would reach out to 20 and
        // 10.
        EXPECT_LE(std::fabs(particle.x), 5.0f);
        EXPECT_LE(std::fabs(particle.y), 5.0f);
    }
}

TEST(ParticleShapes, AGenMapScalesTheRateByItsShareOfSetPixels)
{
    SEmitterDescriptor emitter = Still();
    emitter.m_Shape = static_cast<uint32_t>(EEmitterShape::GenMap);
    emitter.m_ParticleFrequency = 400.0f;
    // High enough that the rate decides the count and not the limit.
    emitter.m_MaxParticles = 1000;
    std::shared_ptr<CEffectInstance2D> effect = HeldEffect("shape/genmaprate", {emitter});
    effect->m_GenMap = "flame.bmp";
    effect->m_GenMapSize = vec2{40.0f, 20.0f};
    SRun run(effect);
    run.Step(0.05f);
    // 400 a second for 0.05 s is 20, and two of the map's eight pixels are set.
    EXPECT_EQ(run.Count(), 5u);
}
} // namespace Tovra::Test
