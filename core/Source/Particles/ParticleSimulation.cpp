/*
 * Moves the particles of a 2D effect forward in time, reading the effect and changing only its
 * SEffectRunState. RestartRunState makes a state ready; StepEffect then cuts a frame into
 * sub-steps, and RunEffectStep works out for each emitter how many particles are due, has
 * SpawnParticles append them and UpdateParticles age, move and remove them. A particle is a pair
 * of records at the same index of m_Sim and m_Render, so both arrays must grow, shrink and be
 * reordered together. CollapseParticles ends the emission and draws what is left to a point.
 */
#include "core/Source/Particles/ParticleSimulation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Curves/CCurve.h"
#include "core/Source/Curves/ICurve.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CHitmapImage.h"
#include "core/Source/Particles/CEffectInstance2D.h"
#include "core/Source/Particles/EmitterDescriptor.h"

namespace Tovra
{
namespace
{
constexpr float kParticleTwoPi = 6.2831855f;

float ParticleSign(float value)
{
    // Zero gives 0, and so does a value that is no number, as both comparisons fail for it.
    return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
}

float ParticleLength(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

// One curve slot of an emitter as its particle loop reads it: the slot's sample table is taken once per
// update, so no particle calls through the curve's interface, and a slot without a table costs one test.
class CParticleCurveSlot
{
public:
    // Settles once where the values come from: a table, another curve or a constant. The slot only
    // borrows the curve, which the emitter's shared pointer must keep alive for as long as the
    // slot is used.
    explicit CParticleCurveSlot(const std::shared_ptr<ICurve>& curve)
    {
        // An empty slot (a file whose mask lacks the bit) is a constant 1.
        if (!curve)
            return;
        if (const auto* table = dynamic_cast<const CCurve*>(curve.get()))
        {
            m_Table = table->GetTableView();
            // What a lookup in an empty table answers.
            if (m_Table.m_Count == 0)
            {
                // Without the pointer, At falls through to the constant, now 0 instead of 1.
                m_Table.m_Table = nullptr;
                m_Constant = 0.0f;
            }
        }
        else
        {
            m_Other = curve.get();
        }
    }

    float At(float t) const
    {
        if (m_Table.m_Table != nullptr)
            return m_Table.Sample(t);
        return m_Other != nullptr ? m_Other->SampleTable(t) : m_Constant;
    }

private:
    CCurve::STableView m_Table;
    // A curve of another kind, looked up through its interface.
    const ICurve* m_Other = nullptr;
    // The curves multiply a particle's start values, so 1 leaves them as they were drawn.
    float m_Constant = 1.0f;
};

// The displacement of the origin expressed in the transform's own axes: the row vector times the inverse of
// the upper 3 x 3 part. A singular transform has no axes to express it in.
vec2 ParticleIntoAxes(const vec3& v, const matrix4& m)
{
    const float a = m.m[0], b = m.m[1], c = m.m[2];
    const float d = m.m[4], e = m.m[5], f = m.m[6];
    const float g = m.m[8], h = m.m[9], i = m.m[10];
    // Cofactors for the first two columns of the inverse; the third would give a z that nobody
    // asks for. With a transform that only doubles x, c00 is 1 and det is 2, so a move of 10
    // becomes 5 in the transform's own axes.
    const float c00 = e * i - f * h, c01 = c * h - b * i;
    const float c10 = f * g - d * i, c11 = a * i - c * g;
    const float c20 = d * h - e * g, c21 = b * g - a * h;
    const float det = a * c00 + b * c10 + c * c20;
    if (det == 0.0f || !std::isfinite(det))
        return {0.0f, 0.0f};
    return {(v.x * c00 + v.y * c10 + v.z * c20) / det, (v.x * c01 + v.y * c11 + v.z * c21) / det};
}

vec2 ParticleUnit(float x, float y)
{
    const float length = ParticleLength(x, y);
    // The zero vector stays zero instead of being divided by its length. Callers build on this: a
    // particle at the exact centre gets no outward speed.
    return length > 0.0f ? vec2{x / length, y / length} : vec2{0.0f, 0.0f};
}

const CHitmapImage* FindParticleGenMap(SEffectRunState& state, const std::string& name)
{
    // A failed search is remembered as well, so a missing map does not cost a file check in every
    // sub-step. The returned pointer is borrowed from the state and holds until another name is
    // looked up.
    if (state.m_GenMapLooked && state.m_GenMapLookedName == name)
        return state.m_GenMapHitmap.get();
    state.m_GenMapLooked = true;
    state.m_GenMapLookedName = name;
    state.m_GenMapHitmap.reset();
    const std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    if (!name.empty() && files && files->FileExists(name))
        state.m_GenMapHitmap = GetHitmapCache().GetHitmap(name);
    return state.m_GenMapHitmap.get();
}

vec2 ParticleShapeOffset(const SEmitterDescriptor& emitter, const SGenMapContext& genMap)
{
    // The offset is measured from the emitter's centre, before its rotation and position are
    // applied. The shapes use different amounts of random numbers, so another shape also changes
    // what the later draws of the same particle give.
    const float w = emitter.m_FieldSize.x;
    const float h = emitter.m_FieldSize.y;
    switch (static_cast<EEmitterShape>(emitter.m_Shape))
    {
    case EEmitterShape::Line:
    {
        // Runs from -1 to 0.9998: a raw 7500 gives 0.5. Both coordinates share it, so the line is
        // the diagonal of the field; at 0.5 a field of 20 x 10 gives (5, 2.5).
        const float t = static_cast<float>(NiloRand() % 10000) / 5000.0f - 1.0f;
        return {t * w / 2.0f, t * h / 2.0f};
    }
    case EEmitterShape::Circle:
    {
        const float angle = ParticleRandom() * kParticleTwoPi;
        // Half the diagonal, so the circle passes through the corners of the field: 20 x 20 gives
        // about 14.14, not 10.
        const float radius = std::sqrt(w * w + h * h) / 2.0f;
        // The root spreads the particles evenly over the disc, whose area grows with the square of
        // the radius. Without it they would crowd at the centre.
        const float s = emitter.m_EmitOnEdge ? 1.0f : std::sqrt(ParticleRandom());
        return {s * radius * std::cos(angle), s * radius * std::sin(angle)};
    }
    case EEmitterShape::Ellipse:
    {
        const float angle = ParticleRandom() * kParticleTwoPi;
        const float s = emitter.m_EmitOnEdge ? 1.0f : std::sqrt(ParticleRandom());
        return {s * w / 2.0f * std::cos(angle), s * h / 2.0f * std::sin(angle)};
    }
    case EEmitterShape::Rectangle:
    {
        if (!emitter.m_EmitOnEdge)
        {
            const float u1 = ParticleRandom();
            const float u2 = ParticleRandom();
            return {(u1 - 0.5f) * w, (u2 - 0.5f) * h};
        }
        // Along the perimeter with uniform density: the first 2w of the run are the top and bottom sides.
        const float p = -2.0f * w + ParticleRandom() * (2.0f * h + 2.0f * w);
        const float side = ParticleSign(2.0f * ParticleRandom() - 1.0f);
        // With w = 20 and h = 10, p runs from -40 up to 20. A p of -30 lies on a horizontal side
        // at x = (-30 + 20) / 2 = -5; a p of 5 lies on a vertical one at y = (5 - 10) / 2 = -2.5.
        return p < 0.0f ? vec2{(p + w) / 2.0f, side * h / 2.0f} : vec2{side * w / 2.0f, (p - h) / 2.0f};
    }
    case EEmitterShape::GenMap:
    {
        const vec2 size = genMap.m_Size;
        // Without a hitmap the whole rectangle of the map's size emits, whatever the field size
        // says.
        if (genMap.m_Hitmap == nullptr)
        {
            const float u1 = ParticleRandom();
            const float u2 = ParticleRandom();
            return {(u1 - 0.5f) * size.x, (u2 - 0.5f) * size.y};
        }
        const CHitmapImage& hitmap = *genMap.m_Hitmap;
        const auto count = static_cast<float>(hitmap.GetSetPixelCount());
        // Each set pixel is about equally likely. The fraction stays below 1, so the index stays
        // below the count: 0.25 of 500 pixels picks number 125.
        const auto k = static_cast<uint32_t>(ParticleRandom() * count);
        int32_t column = 0;
        int32_t row = 0;
        if (!hitmap.GetNthSetPixel(k, column, row))
            return {0.0f, 0.0f};
        // Pixels are mapped to the map's size around its centre: column 32 of 128 on a width of
        // 200 gives (0.25 - 0.5) * 200 = -50.
        return {(static_cast<float>(column) / static_cast<float>(hitmap.GetWidth()) - 0.5f) * size.x,
                (static_cast<float>(row) / static_cast<float>(hitmap.GetHeight()) - 0.5f) * size.y};
    }
    default:
        // A point emitter ends up here, as does a shape number that is not known.
        return {0.0f, 0.0f};
    }
}

vec2 ParticleStartVelocity(const SEmitterDescriptor& emitter, const vec2& offset, float speed)
{
    auto type = static_cast<EInitialDirectionType>(emitter.m_InitialDirectionType);
    // A point gives every particle the offset (0, 0), from which no outward, inward or tangential
    // direction could be taken.
    if (static_cast<EEmitterShape>(emitter.m_Shape) == EEmitterShape::Point)
        type = EInitialDirectionType::Fixed;
    switch (type)
    {
    case EInitialDirectionType::Fixed:
    {
        // The angle is in radians and turns away from the positive y axis: 0 gives (0, speed), a
        // quarter turn gives (-speed, 0).
        const float angle = emitter.m_InitialDirection.Draw();
        return {-speed * std::sin(angle), speed * std::cos(angle)};
    }
    case EInitialDirectionType::Outward:
        return ParticleUnit(offset.x, offset.y) * speed;
    case EInitialDirectionType::Inward:
        return ParticleUnit(offset.x, offset.y) * -speed;
    case EInitialDirectionType::Tangential:
    {
        // The speed grows from 0 at the centre to the full speed at the distance of the field's size; a
        // field without size has no distance to grow to.
        const float field = ParticleLength(emitter.m_FieldSize.x, emitter.m_FieldSize.y);
        // Written as a negation so that a field size that is no number is caught too.
        if (!(field > 0.0f))
            return {0.0f, 0.0f};
        // Offset (y, -x) stands at right angles to (x, y). At offset (10, 0) in a 20 x 20 field, a
        // speed of 100 gives 100 * 10 / 28.28, about 35.4, along negative y.
        return ParticleUnit(offset.y, -offset.x) * (speed * ParticleLength(offset.x, offset.y) / field);
    }
    default:
        // A direction type that is not known sends the particle along positive y at full speed.
        return {0.0f, speed};
    }
}

// The vector through the 2 x 2 part of the transform (row vectors).
vec2 ParticleTurn(const vec2& v, const matrix4& m)
{
    // The translation is left out, as velocities and forces have a direction but no place.
    return {v.x * m.m[0] + v.y * m.m[4], v.x * m.m[1] + v.y * m.m[5]};
}
} // namespace

// Empties the state and sets its time back to 0, but leaves m_Alive and m_EmittersStopped alone.
// After this call only, an effect that had ended stays ended; RestartRunState is the one that
// revives it.
void CParticleSimulation::ResetRunState(const CEffectInstance2D& effect, SEffectRunState& state,
                                        const matrix4& transform)
{
    for (SEmitterState& emitter : state.m_Emitters)
    {
        // Clearing keeps the memory the vectors hold, so a restarted effect need not allocate it
        // again.
        emitter.m_Render.clear();
        emitter.m_Sim.clear();
        emitter.m_Accumulator = 0.0f;
    }
    state.m_Emitters.resize(effect.GetEmitterCount());
    // Any revision other than 0 now counts as a change, so the next StepEffect reports a rebuild.
    state.m_RevisionStamp = 0;
    state.m_RunTime = 0.0f;
    // Taking the present origin makes the first step see no movement; an old one would smear the
    // first particles across the distance in between.
    state.m_PreviousOrigin = vec2{transform.m[12], transform.m[13]};
}

void CParticleSimulation::RestartRunState(const CEffectInstance2D& effect, SEffectRunState& state,
                                          const matrix4& transform)
{
    ResetRunState(effect, state, transform);
    state.m_EmittersStopped = false;
    state.m_Alive = true;
}

void CParticleSimulation::FastForwardToOffset(const CEffectInstance2D& effect, SEffectRunState& state,
                                              const matrix4& transform)
{
    // With an offset of 2 s and 0.5 s already run, 1.5 s are made up in one call. A state that has
    // reached the offset is left as it is. StepEffect's limit on sub-steps holds here too, so a
    // long offset may be reached only in part.
    const float remaining = effect.m_OffsetStartTime - state.m_RunTime;
    if (remaining > 0.0f)
        StepEffect(effect, state, transform, remaining);
}

// The result tells whether the effect's revision had changed since the last step, not whether the
// effect is still alive.
bool CParticleSimulation::StepEffect(const CEffectInstance2D& effect, SEffectRunState& state,
                                     const matrix4& transform, float time)
{
    bool rebuilt = false;
    if (effect.m_Revision != state.m_RevisionStamp)
    {
        // Emitter states that remain keep their particles, matched by index alone.
        state.m_Emitters.resize(effect.GetEmitterCount());
        state.m_RevisionStamp = effect.m_Revision;
        rebuilt = true;
    }
    // Nothing to run for no time: a sub-step of 0 s would count as the first of an emission on every frame
    // and add a particle that never ages.
    if (!(time > 0.0f) || !std::isfinite(time))
        return rebuilt;
    const vec2 origin{transform.m[12], transform.m[13]};
    const vec3 moved{origin.x - state.m_PreviousOrigin.x, origin.y - state.m_PreviousOrigin.y, transform.m[14]};
    const vec2 displacement = ParticleIntoAxes(moved, transform);
    // Stored before the sub-steps run, so the movement is used for this frame only, even if the
    // limit below cuts the frame short.
    state.m_PreviousOrigin = origin;
    float left = time;
    uint32_t steps = 0;
    // A time of 2.5 sub-steps runs two whole ones here and the half below. A time of exactly one
    // sub-step skips the loop, so the call below never gets 0.
    while (left > kSubStep)
    {
        // Time beyond the limit is dropped, not carried over: after a long pause the effect lags
        // behind instead of stalling the frame.
        if (steps == kMaxSubSteps)
            return rebuilt;
        // The whole frame's time goes along with the sub-step, because the displacement covers the
        // whole frame and the inertia divides one by the other.
        RunEffectStep(effect, state, kSubStep, time, displacement, transform);
        left -= kSubStep;
        ++steps;
    }
    if (steps < kMaxSubSteps)
        RunEffectStep(effect, state, left, time, displacement, transform);
    return rebuilt;
}

void CParticleSimulation::RunEffectStep(const CEffectInstance2D& effect, SEffectRunState& state, float dt,
                                        float frameTime, const vec2& displacement, const matrix4& transform)
{
    // Once the state is dead its time stands still as well.
    if (!state.m_Alive)
        return;
    const float t0 = state.m_RunTime;
    const float t1 = t0 + dt;
    // An overriding map brings its own size with it; name and size are never mixed from the two
    // sources.
    const bool overridden = !state.m_GenMapOverride.empty();
    SGenMapContext genMap{overridden ? &state.m_GenMapOverride : &effect.m_GenMap,
                          overridden ? state.m_GenMapSizeOverride : effect.m_GenMapSize, nullptr};
    // The map is looked up by the first emitter that needs it, at most once in a sub-step, and
    // shared by the others.
    bool hitmapLooked = false;
    bool stillAlive = false;
    // The smaller count keeps the indices valid in both lists if the effect's emitters and the
    // state's differ in number.
    const size_t count = std::min(state.m_Emitters.size(), effect.m_Emitters.size());
    int64_t effectLive = 0;
    // Live particles of all emitters, checked against the limit of the whole effect. Emitters
    // early in the list therefore get the room first.
    for (size_t i = 0; i < count; ++i)
        effectLive += static_cast<int64_t>(state.m_Emitters[i].m_Sim.size());
    for (size_t i = 0; i < count; ++i)
    {
        const SEmitterDescriptor& emitter = effect.m_Emitters[i];
        SEmitterState& emitterState = state.m_Emitters[i];
        const float start = emitter.m_StartOffset;
        // An explosion's window closes the moment it opens, and an emitter that is not finite gets
        // an end that is not reached.
        const float end = emitter.IsFinite() ? start + (emitter.m_ExplodeOnStart ? 0.0f : emitter.m_Duration) : FLT_MAX;
        // The start itself does not count as active before, so a sub-step from 0 of an emitter
        // with no offset is its first.
        const bool wasActive = start < t0 && t0 <= end;
        bool emitting = start <= t1 && t1 <= end;
        const bool notExpired = t1 < end;
        const int32_t maxParticles = std::min(emitter.m_MaxParticles, kMaxParticles);
        float amount = emitter.m_ParticleFrequency * dt;
        if (emitter.m_ExplodeOnStart)
        {
            // An explosion asks for its whole allowance at once; the frequency plays no part.
            amount = static_cast<float>(maxParticles);
            emitting = t0 <= start && start <= t1;
        }
        if (static_cast<EEmitterShape>(emitter.m_Shape) == EEmitterShape::GenMap)
        {
            if (!hitmapLooked)
            {
                genMap.m_Hitmap = FindParticleGenMap(state, *genMap.m_Name);
                hitmapLooked = true;
            }
            if (genMap.m_Hitmap != nullptr)
            {
                // A map of another size than the effect's keeps the density: 200 x 100 in place of
                // 100 x 100 doubles the amount. Without an override the factor is 1.
                const float effectArea = effect.m_GenMapSize.x * effect.m_GenMapSize.y;
                if (effectArea > 0.0f)
                    amount *= genMap.m_Size.x * genMap.m_Size.y / effectArea;
                const float pixels = static_cast<float>(genMap.m_Hitmap->GetWidth()) *
                                     static_cast<float>(genMap.m_Hitmap->GetHeight());
                // Only the set part of the map emits: 500 of 2000 pixels leave a quarter of the
                // amount. This also thins out an explosion.
                if (pixels != 0.0f)
                    amount *= static_cast<float>(genMap.m_Hitmap->GetSetPixelCount()) / pixels;
            }
        }
        if (emitting)
            emitterState.m_Accumulator += amount;
        // The fraction waits for the next sub-step: 0.75 + 0.5 gives one particle and keeps 0.25,
        // so low rates come out right over time. Whole particles are taken off even if there is no
        // room, and are not made up later.
        const float whole = std::trunc(emitterState.m_Accumulator);
        emitterState.m_Accumulator -= whole;
        const int64_t live = static_cast<int64_t>(emitterState.m_Sim.size());
        // With a maximum of 100 and 95 alive, 5 may follow, or fewer if the whole effect has less
        // left. The 0 catches a count that is already above a limit.
        const int64_t room = std::max<int64_t>(
            0, std::min(static_cast<int64_t>(maxParticles) - live, kMaxEffectParticles - effectLive));
        // Only a number of particles the room holds is ever asked for; a damaged rate gives none.
        int64_t n = whole > 0.0f ? std::min<int64_t>(room, whole < 1e9f ? static_cast<int64_t>(whole) : room) : 0;
        // The first sub-step of an emission shows a particle at once: at 10 per second and 0.02 s
        // the accumulator holds only 0.2, and without this the first would come 0.1 s late.
        if (emitting && !wasActive)
            n = std::max<int64_t>(n, 1);
        if (!state.m_EmittersStopped && n > 0)
            SpawnParticles(emitter, emitterState, static_cast<uint32_t>(n), genMap, displacement, frameTime,
                           transform);
        // New particles are updated in the sub-step of their birth, so they already have age dt
        // after it, and one that lives no longer than that is gone again. This runs for stopped
        // emitters too, so that their particles live out their time.
        UpdateParticles(emitter, emitterState, dt);
        // The live count was taken before the spawning, so the difference covers births and
        // deaths: 3 born and 2 dead add 1.
        effectLive += static_cast<int64_t>(emitterState.m_Sim.size()) - live;
        // An emitter whose start is still to come keeps the effect alive, as its end has not
        // passed either.
        if (!emitterState.m_Sim.empty() || (notExpired && !state.m_EmittersStopped))
            stillAlive = true;
    }
    state.m_RunTime = t1;
    state.m_Alive = stillAlive;
}

void CParticleSimulation::UpdateParticles(const SEmitterDescriptor& emitter, SEmitterState& state, float dt)
{
    const size_t count = state.m_Sim.size();
    if (count == 0)
        return;
    const bool colorCurve = emitter.m_Color.m_UseCurve;
    const bool sizeCurve = emitter.m_Size.m_UseCurve;
    const bool rotationCurve = emitter.m_RotationSpeed.m_UseCurve;
    const bool gravityCurve = emitter.m_Gravity.m_UseCurve;
    const bool dampingCurve = emitter.m_DumpForce.m_UseCurve;
    const bool perAxis = emitter.m_PerAxis;
    const auto& colors = emitter.m_Color.m_Curves;
    // The slots last for this one call, so a curve replaced between updates is picked up at the
    // next.
    const CParticleCurveSlot red(colors[0]), green(colors[1]), blue(colors[2]), alpha(colors[3]);
    const CParticleCurveSlot width(emitter.m_Size.m_Curves[0]), height(emitter.m_Size.m_Curves[1]);
    const CParticleCurveSlot rotation(emitter.m_RotationSpeed.m_Curves[0]);
    const CParticleCurveSlot gravityX(emitter.m_Gravity.m_Curves[0]), gravityY(emitter.m_Gravity.m_Curves[1]);
    const CParticleCurveSlot dampingX(emitter.m_DumpForce.m_Curves[0]);
    const CParticleCurveSlot dampingY(emitter.m_DumpForce.m_Curves[1]);
    // Raw pointers are good here because the loop neither adds to the vectors nor resizes them
    // until it is done.
    SParticleSimRecord* sims = state.m_Sim.data();
    SGfxParticle* renders = state.m_Render.data();
    // Each particle is worked on as a copy and stored at its new place: a dead one is simply not stored.
    size_t kept = 0;
    // Survivors close the gaps and keep their order: if the second of four dies, the third and
    // fourth move to places 1 and 2.
    for (size_t r = 0; r < count; ++r)
    {
        SParticleSimRecord sim = sims[r];
        sim.m_Age += dt;
        // Dies in the sub-step its age reaches its life; a life that is no number dies at once too.
        if (!(sim.m_Age < sim.m_Life))
            continue;
        SGfxParticle render = renders[r];
        // The share of its life the particle has used, which the curves take as their position;
        // with a positive life it is below 1 thanks to the test above.
        const float t = sim.m_Age / sim.m_Life;
        if (colorCurve)
        {
            // Computed from the start colour each time, so the curve's factors do not pile up from
            // step to step. Without a curve the colour given at spawning stays.
            render.r = std::clamp(sim.m_StartColor.r * red.At(t), 0.0f, 1.0f);
            render.g = std::clamp(sim.m_StartColor.g * green.At(t), 0.0f, 1.0f);
            render.b = std::clamp(sim.m_StartColor.b * blue.At(t), 0.0f, 1.0f);
            render.a = std::clamp(sim.m_StartColor.a * alpha.At(t), 0.0f, 1.0f);
        }
        if (sizeCurve)
        {
            render.width = width.At(t) * sim.m_StartSize.x;
            render.height = height.At(t) * sim.m_StartSize.y;
        }
        float rotationSpeed = sim.m_StartRotationSpeed;
        if (rotationCurve)
            rotationSpeed *= rotation.At(t);
        vec2 gravity = sim.m_Gravity;
        if (gravityCurve)
        {
            gravity.x *= gravityX.At(t);
            gravity.y *= gravityY.At(t);
        }
        vec2 damping = sim.m_DumpForce;
        if (dampingCurve)
        {
            damping.x *= dampingX.At(t);
            damping.y *= dampingY.At(t);
        }
        vec3& velocity = sim.m_Velocity;
        // The velocity is changed before the position, so the movement of this step already uses
        // the new speed. Results depend on the length of the step, which is why StepEffect limits
        // it.
        velocity.x += gravity.x * dt;
        velocity.y += gravity.y * dt;
        // Damping takes speed away and never more than there is: a component stops at 0, never reverses.
        const vec2 reduce{std::max(damping.x * dt, 0.0f), std::max(damping.y * dt, 0.0f)};
        const float speedX = std::fabs(velocity.x);
        const float speedY = std::fabs(velocity.y);
        vec2 cut = reduce;
        if (!perAxis)
        {
            // The damping's length is spent along the direction of flight, which so stays the
            // same. With speed (3, 4) and a reduction of (0, 1), the cut is (0.6, 0.8) and leaves
            // (2.4, 3.2); per axis it would leave (3, 3).
            const vec2 along = ParticleUnit(speedX, speedY);
            const float amount = ParticleLength(reduce.x, reduce.y);
            cut = vec2{along.x * amount, along.y * amount};
        }
        cut.x = std::min(cut.x, speedX);
        cut.y = std::min(cut.y, speedY);
        velocity.x -= ParticleSign(velocity.x) * cut.x;
        velocity.y -= ParticleSign(velocity.y) * cut.y;
        render.angle += rotationSpeed * dt;
        render.x += velocity.x * dt;
        render.y += velocity.y * dt;
        // The z speed starts at 0 in SpawnParticles, and neither gravity nor damping changes it
        // here.
        render.unused += velocity.z * dt;
        // The place written never lies beyond the one just read, so no record is overwritten
        // before its turn.
        sims[kept] = sim;
        renders[kept] = render;
        ++kept;
    }
    state.m_Sim.resize(kept);
    state.m_Render.resize(kept);
}

void CParticleSimulation::CollapseParticles(const CEffectInstance2D& effect, SEffectRunState& state,
                                            const vec2& sceneTarget, const vec2& localTarget, float time, float age)
{
    // Stays set until RestartRunState; the particles already in flight go on being updated by
    // RunEffectStep.
    state.m_EmittersStopped = true;
    const size_t count = std::min(state.m_Emitters.size(), effect.m_Emitters.size());
    for (size_t i = 0; i < count; ++i)
    {
        const SEmitterDescriptor& emitter = effect.m_Emitters[i];
        SEmitterState& emitterState = state.m_Emitters[i];
        // Particles of a world-space emitter are stored in scene coordinates and the others in
        // local ones, so each needs the target in its own.
        const vec2 target = emitter.m_WorldSpace ? sceneTarget : localTarget;
        for (size_t p = 0; p < emitterState.m_Sim.size(); ++p)
        {
            SParticleSimRecord& sim = emitterState.m_Sim[p];
            SGfxParticle& render = emitterState.m_Render[p];
            // Setting the age fixes the time that is left: a particle with a life of 3 and an age
            // of 2 has 1 s to go.
            sim.m_Age = age;
            if (time > 0.0f)
            {
                // The constant acceleration that carries a particle at rest to the target in that time.
                const float scale = 2.0f / (time * time);
                // Follows from distance = acceleration * time² / 2: 50 units in 0.5 s need a
                // factor of 8 and an acceleration of 400. It replaces the gravity the particle was
                // born with.
                sim.m_Gravity = vec2{(target.x - render.x) * scale, (target.y - render.y) * scale};
            }
            else
            {
                // No time to fly: the particle is there at once, and stays.
                render.x = target.x;
                render.y = target.y;
                render.unused = 0.0f;
                // Without speed and gravity later updates leave the particle where it was put.
                sim.m_Velocity = vec3{0.0f, 0.0f, 0.0f};
                sim.m_Gravity = vec2{0.0f, 0.0f};
            }
        }
        // An update of no time moves nothing, but it removes at once the particles whose life the
        // new age has reached and brings curve-driven colours and sizes to that age.
        UpdateParticles(emitter, emitterState, 0.0f);
    }
}

void CParticleSimulation::SpawnParticles(const SEmitterDescriptor& emitter, SEmitterState& state, uint32_t count,
                                         const SGenMapContext& genMap, const vec2& displacement, float frameTime,
                                         const matrix4& transform)
{
    const float rotation = emitter.m_Rotation;
    const float cosR = std::cos(rotation);
    const float sinR = std::sin(rotation);
    // One growth for the batch rather than the doublings its appends would make one by one (each a copy of
    // every record so far), still geometric so that a run of small batches does not grow by each.
    const size_t needed = state.m_Sim.size() + count;
    if (needed > state.m_Sim.capacity())
    {
        // With room for 100 and 105 needed, both arrays grow to 200. One capacity is enough to
        // ask, as the two are reserved and filled in step.
        const size_t grown = std::max(needed, 2 * state.m_Sim.capacity());
        state.m_Sim.reserve(grown);
        state.m_Render.reserve(grown);
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        // The offset comes first because the start velocity depends on it. The order of the draws
        // from here down decides which random number each value gets, so swapping two changes the
        // look of a given random sequence.
        vec2 offset = ParticleShapeOffset(emitter, genMap);
        const float speed = emitter.m_InitialSpeed.Draw();
        vec2 velocity = ParticleStartVelocity(emitter, offset, speed);
        const float inertia = emitter.m_InertiaPercent.Draw();
        // Inertia is a percentage of the origin's own speed: 10 units in a frame of 0.02 s at 50
        // percent add 250 units per second.
        if (frameTime > 0.0f)
            velocity = velocity + displacement * (inertia * 0.01f / frameTime);
        // One batch lies along the path the origin took during the frame, the first at the current origin.
        const float share = static_cast<float>(i) / static_cast<float>(count);
        // Four particles are set back by 0, 0.25, 0.5 and 0.75 of the movement, which closes the
        // gaps a fast emitter would leave.
        offset = offset - displacement * share;
        // World-space particles get the emitter's rotation and position now and no longer follow
        // it. The others are stored without either, in the emitter's own axes.
        if (emitter.m_WorldSpace)
        {
            offset = vec2{offset.x * cosR - offset.y * sinR + emitter.m_Position.x,
                          offset.x * sinR + offset.y * cosR + emitter.m_Position.y};
            velocity = vec2{velocity.x * cosR - velocity.y * sinR, velocity.x * sinR + velocity.y * cosR};
        }
        const color startColor = emitter.m_Color.Draw();
        vec2 size = emitter.m_Size.Draw();
        const float rotationSpeed = emitter.m_RotationSpeed.Draw();
        vec2 gravity = emitter.m_Gravity.Draw();
        vec2 dumpForce = emitter.m_DumpForce.Draw();
        const float life = emitter.m_LifeTime.Draw();
        float angle = 0.0f;
        vec2 position = offset;
        if (emitter.m_WorldSpace)
        {
            const matrix4& w = transform;
            // The particle's two edges, each scaled by its size and taken through the transform as
            // row vectors.
            const float l00 = size.x * w.m[0];
            const float l01 = size.x * w.m[1];
            const float l10 = size.y * w.m[4];
            const float l11 = size.y * w.m[5];
            position = vec2{offset.x * w.m[0] + offset.y * w.m[4] + w.m[12],
                            offset.x * w.m[1] + offset.y * w.m[5] + w.m[13]};
            // The edge lengths carry the transform's scale: a size of 10 under a scale of 2
            // becomes 20.
            size = vec2{ParticleLength(l00, l01), ParticleLength(l10, l11)};
            // For a plain rotation this gives back the angle of the transform: the second row is
            // then (-sin, cos), and the two minus signs cancel.
            angle = -std::atan2(l10, l11);
            velocity = ParticleTurn(velocity, w);
            gravity = ParticleTurn(gravity, w);
            dumpForce = ParticleTurn(dumpForce, w);
        }
        // Both records are appended in the same pass, which keeps a particle at one index in the
        // two arrays.
        state.m_Render.push_back(SGfxParticle{position.x, position.y, 0.0f, angle, size.x, size.y, startColor.r,
                                              startColor.g, startColor.b, startColor.a, 0.0f, 0.0f, 1.0f, 1.0f});
        SParticleSimRecord sim;
        sim.m_Life = life;
        // The size after the transform, so a size curve later scales what is really shown.
        sim.m_StartSize = size;
        sim.m_StartColor = startColor;
        sim.m_StartRotationSpeed = rotationSpeed;
        sim.m_Gravity = gravity;
        sim.m_DumpForce = dumpForce;
        sim.m_Age = 0.0f;
        sim.m_Velocity = vec3{velocity.x, velocity.y, 0.0f};
        state.m_Sim.push_back(sim);
    }
}

bool CParticleSimulation::EndsByItself(const CEffectInstance2D& effect)
{
    // An effect without emitters also answers true. One emitter with a duration of -1 that does
    // not explode is enough for false.
    return std::none_of(effect.m_Emitters.begin(), effect.m_Emitters.end(),
                        [](const SEmitterDescriptor& emitter)
                        { return emitter.m_Duration < 0.0f && !emitter.m_ExplodeOnStart; });
}
} // namespace Tovra
