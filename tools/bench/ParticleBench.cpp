// One frame of a particle effect of 4 emitters keeping about 2,000 particles each alive, every curve of the
// particles on ("ParticleEffect4x2000/engine": the effect object's update, which emits, ages, moves and kills
// the particles and hands each drawable its records, then each null-renderer drawable's vertex build) beside a
// bare loop doing the same to plain records ("ParticleEffect4x2000/bare": the same emission, the same curve
// samples, gravity and damping, the copy a drawable takes and the same four corners a particle). 3,000 frames
// each. Before timing, the bare side checks that it holds the particles the effect holds after the same
// frames, so neither side can drift into doing less work than the other.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Source/Base/NiloConvert.h"
#include "core/Source/Curves/CCatmulRomSpline.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Particles/CEffectInstance2D.h"
#include "core/Source/Particles/CEffectManager.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/RTTI/IProperty.h"
#include "newrenderer/Source/Interfaces/CGfxParticleEmitter2D.h"
#include "tools/bench/BenchNullRenderer.h"

namespace Tovra::Bench
{
namespace
{
// Feeds the same emitter descriptors to the engine's effect object and to CParticleBareFrame, a
// simulation written out by hand. CParticleBenchScene steps the effect and has its drawables build
// vertices, while the bare class keeps its own arrays per emitter. Both sides are warmed up before
// timing. ParticleEffectBare first steps the two side by side and gives up with an error if their
// particles part, so a change in how the effect emits or moves particles has to be followed in the
// bare class.
constexpr int kParticleEmitters = 4;
constexpr int32_t kParticlesEach = 2000;
constexpr float kParticleFrame = 1.0f / 60.0f;
constexpr int kParticleFrames = 3000;
// Frames run before timing: a second fills every emitter up to its 2,000.
constexpr int kParticleWarmUp = 90;

struct SParticleBenchCurves
{
    std::shared_ptr<ICurve> fade;
    std::shared_ptr<ICurve> grow;
};

// The knots' x is the particle's age as a fraction of its life and y is a factor on the base
// value: fade falls from 1 to 0, grow rises from 0.5 to 2.
SParticleBenchCurves MakeParticleBenchCurves()
{
    SParticleBenchCurves curves{std::make_shared<CCatmulRomSpline>("fade", ""),
                                std::make_shared<CCatmulRomSpline>("grow", "")};
    curves.fade->AddKnot(vec2{0.0f, 1.0f});
    curves.fade->AddKnot(vec2{0.7f, 0.8f});
    curves.fade->AddKnot(vec2{1.0f, 0.0f});
    curves.grow->AddKnot(vec2{0.0f, 0.5f});
    curves.grow->AddKnot(vec2{1.0f, 2.0f});
    return curves;
}

SEmitterDescriptor ParticleBenchEmitter(const SParticleBenchCurves& curves, int index)
{
    SEmitterDescriptor emitter;
    emitter.m_Duration = -1.0f;
    // 2,000 a second with a life of one second settles at about 2,000 alive, just at the cap.
    emitter.m_ParticleFrequency = 2000.0f;
    emitter.m_MaxParticles = kParticlesEach;
    // Index 0 to 3 gives speeds of 60, 70, 80 and 90 and, below, directions of 0, 0.5, 1 and 1.5
    // radians, so the emitters do not repeat one another.
    emitter.m_InitialSpeed = SEffectParamFloat::Of(60.0f + 10.0f * static_cast<float>(index));
    emitter.m_InitialDirection = SEffectParamFloat::Of(0.5f * static_cast<float>(index));
    emitter.m_LifeTime = SEffectParamFloat::Of(1.0f);
    emitter.m_Color.m_UseCurve = true;
    // One curve each for red, green, blue and alpha. Green follows grow, which passes 1, so with a
    // base of 1 it meets the clamp in Update.
    emitter.m_Color.m_Curves = {curves.fade, curves.grow, curves.fade, curves.fade};
    emitter.m_Size.m_UseCurve = true;
    emitter.m_Size.m_Curves = {curves.grow, curves.grow};
    // Of replaces the whole parameter, so the curve flag and the curves have to be set after it,
    // here and for the two forces below.
    emitter.m_RotationSpeed = SEffectParamCurveFloat::Of(2.0f);
    emitter.m_RotationSpeed.m_UseCurve = true;
    emitter.m_RotationSpeed.m_Curves = {curves.fade};
    emitter.m_Gravity = SEffectParamCurveVec2::Of(vec2{0.0f, 50.0f});
    emitter.m_Gravity.m_UseCurve = true;
    emitter.m_Gravity.m_Curves = {curves.grow, curves.grow};
    emitter.m_DumpForce = SEffectParamCurveVec2::Of(vec2{5.0f, 5.0f});
    emitter.m_DumpForce.m_UseCurve = true;
    emitter.m_DumpForce.m_Curves = {curves.fade, curves.fade};
    return emitter;
}

// The bare frame: the same emission, the same particle update, the records copied as a drawable takes them
// and a quad's four corners built from each.
class CParticleBareFrame
{
public:
    // Copies the descriptors, which keeps their curves alive. The arrays are reserved for the cap,
    // four vertices a particle, so frames do not pay for allocation.
    explicit CParticleBareFrame(const std::vector<SEmitterDescriptor>& emitters) : m_Emitters(emitters)
    {
        m_States.resize(emitters.size());
        for (SState& state : m_States)
        {
            state.render.reserve(kParticlesEach);
            state.sim.reserve(kParticlesEach);
            state.drawn.reserve(kParticlesEach);
            state.vertices.reserve(static_cast<size_t>(kParticlesEach) * 4);
        }
    }

    // Advances all emitters by one frame: emit, update, copy, build corners. New particles are
    // updated in the frame that emits them.
    void Run(float dt)
    {
        for (size_t e = 0; e < m_Emitters.size(); ++e)
        {
            const SEmitterDescriptor& emitter = m_Emitters[e];
            SState& state = m_States[e];
            // Carries the fraction from frame to frame: 2,000 / 60 is 33.33, so 33 are emitted and
            // the third waits in the accumulator. Without the carry the rate would fall to 1,980 a
            // second.
            state.accumulator += emitter.m_ParticleFrequency * dt;
            const float whole = std::trunc(state.accumulator);
            state.accumulator -= whole;
            // Limited to the room under the cap: with 1,990 alive at most 10 are added. The
            // particles cut here are not made up later, as their whole part has already left the
            // accumulator.
            int64_t n = std::min<int64_t>(static_cast<int64_t>(whole),
                                          emitter.m_MaxParticles - static_cast<int64_t>(state.sim.size()));
            // True only in the first frame, since m_Time grows after the loop; it gives even an
            // emitter slower than one a frame a particle at once.
            if (m_Time == 0.0f)
                n = std::max<int64_t>(n, 1);
            const float speed = emitter.m_InitialSpeed.m_Value;
            const float angle = emitter.m_InitialDirection.m_Value;
            for (int64_t i = 0; i < n; ++i)
            {
                // Size and colour are replaced by Update in this same frame; position and angle
                // are what it adds to, so their start values matter.
                state.render.push_back(SGfxParticle{0.0f, 0.0f, 0.0f, 0.0f, 10.0f, 10.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                                    0.0f, 0.0f, 1.0f, 1.0f});
                // The life of 1 repeats the descriptor's m_LifeTime and must change with it.
                // Direction 0 points along +y: emitter 0 starts at a velocity of (0, 60).
                state.sim.push_back(SSim{1.0f, 0.0f, -speed * std::sin(angle), speed * std::cos(angle)});
            }
            Update(emitter, state, dt);
            // Assigning into the reserved vector reuses its memory, so this costs the copy alone.
            state.drawn = state.render;
            Corners(state);
        }
        m_Time += dt;
    }

    size_t Count(size_t emitter) const { return m_States[emitter].sim.size(); }
    const SGfxParticle& Particle(size_t emitter, size_t index) const { return m_States[emitter].render[index]; }
    const std::vector<SGfxVertex2D>& Vertices(size_t emitter) const { return m_States[emitter].vertices; }

private:
    struct SSim
    {
        float life;
        float age;
        float vx;
        float vy;
    };
    // render[i] and sim[i] describe the same particle, so both arrays must be added to, compacted
    // and cut together.
    struct SState
    {
        float accumulator = 0.0f;
        std::vector<SGfxParticle> render;
        std::vector<SSim> sim;
        std::vector<SGfxParticle> drawn;
        std::vector<SGfxVertex2D> vertices;
    };

    // Takes cut off the speed's magnitude without letting it cross zero: -3 with a cut of 0.8
    // becomes -2.2, while 0.5 with the same cut becomes 0.
    static float Move(float speed, float cut)
    {
        const float magnitude = std::fabs(speed);
        const float sign = speed > 0.0f ? 1.0f : (speed < 0.0f ? -1.0f : 0.0f);
        return speed - sign * std::min(cut, magnitude);
    }

    // Ages and moves the particles and drops the dead in one pass. Survivors are written back at
    // kept, which never gets ahead of r, so no unread record is overwritten. They keep their
    // order, which the comparison by index in ParticleEffectBare depends on.
    static void Update(const SEmitterDescriptor& e, SState& state, float dt)
    {
        size_t kept = 0;
        for (size_t r = 0; r < state.sim.size(); ++r)
        {
            SSim sim = state.sim[r];
            SGfxParticle render = state.render[r];
            sim.age += dt;
            // Dropped before the division: a life of 0 never reaches it, and t below stays under
            // 1.
            if (!(sim.age < sim.life))
                continue;
            const float t = sim.age / sim.life;
            render.r = std::clamp(e.m_Color.m_Value.r * e.m_Color.m_Curves[0]->SampleTable(t), 0.0f, 1.0f);
            render.g = std::clamp(e.m_Color.m_Value.g * e.m_Color.m_Curves[1]->SampleTable(t), 0.0f, 1.0f);
            render.b = std::clamp(e.m_Color.m_Value.b * e.m_Color.m_Curves[2]->SampleTable(t), 0.0f, 1.0f);
            render.a = std::clamp(e.m_Color.m_Value.a * e.m_Color.m_Curves[3]->SampleTable(t), 0.0f, 1.0f);
            render.width = e.m_Size.m_Curves[0]->SampleTable(t) * e.m_Size.m_Value.x;
            render.height = e.m_Size.m_Curves[1]->SampleTable(t) * e.m_Size.m_Value.y;
            const float rotation = e.m_RotationSpeed.m_Value * e.m_RotationSpeed.m_Curves[0]->SampleTable(t);
            const float gx = e.m_Gravity.m_Value.x * e.m_Gravity.m_Curves[0]->SampleTable(t);
            const float gy = e.m_Gravity.m_Value.y * e.m_Gravity.m_Curves[1]->SampleTable(t);
            const float dx = e.m_DumpForce.m_Value.x * e.m_DumpForce.m_Curves[0]->SampleTable(t);
            const float dy = e.m_DumpForce.m_Value.y * e.m_DumpForce.m_Curves[1]->SampleTable(t);
            // The order is gravity, damping, then position from the new velocity; another order
            // would shift the positions the check compares. For a new particle with vy at 60,
            // gravity adds 50 * 0.5 / 60, about 0.42, and damping takes 5 * 1 / 60, about 0.08,
            // leaving about 60.33.
            sim.vx += gx * dt;
            sim.vy += gy * dt;
            // A negative cut would make Move speed the particle up, so it is held at 0 or more.
            sim.vx = Move(sim.vx, std::max(dx * dt, 0.0f));
            sim.vy = Move(sim.vy, std::max(dy * dt, 0.0f));
            render.angle += rotation * dt;
            render.x += sim.vx * dt;
            render.y += sim.vy * dt;
            state.sim[kept] = sim;
            state.render[kept] = render;
            ++kept;
        }
        // Cuts off the slots left behind by the dead; shrinking keeps the capacity for the next
        // emission.
        state.sim.resize(kept);
        state.render.resize(kept);
    }

    // Turns each particle's half extents by its angle about its centre. At angle 0 a 10 by 10
    // particle at the origin gives (-5, -5), (5, -5), (-5, 5) and (5, 5).
    static void Corners(SState& state)
    {
        state.vertices.clear();
        for (const SGfxParticle& p : state.drawn)
        {
            const float s = std::sin(p.angle);
            const float k = std::cos(p.angle);
            const float hw = p.width / 2.0f;
            const float hh = p.height / 2.0f;
            const uint32_t packed = ColorToARGB(color{p.r, p.g, p.b, p.a});
            const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
            // Goes by the same index as the corners, so the two tables must keep one order.
            const float uvs[4][2] = {{p.u0, p.v0}, {p.u1, p.v0}, {p.u0, p.v1}, {p.u1, p.v1}};
            for (int c = 0; c < 4; ++c)
                state.vertices.push_back({p.x + corners[c][0] * k - corners[c][1] * s,
                                          p.y + corners[c][0] * s + corners[c][1] * k, 0.0f, packed, uvs[c][0],
                                          uvs[c][1]});
        }
    }

    std::vector<SEmitterDescriptor> m_Emitters;
    std::vector<SState> m_States;
    float m_Time = 0.0f;
};

// The effect object playing the effect in a hierarchy whose resources are loaded, so its drawables hold
// buffers of the null renderer; the effect manager of the scope holds the effect.
class CParticleBenchScene
{
public:
    // The manager has to be in the scene services before GetEffect is asked of it, and the effect
    // gets its emitters before the object is pointed at it and played.
    explicit CParticleBenchScene(const std::vector<SEmitterDescriptor>& emitters)
    {
        m_ManagerScope.emplace(SceneServices().m_EffectManager, std::make_shared<CEffectManager>());
        SceneServices().m_EffectManager->GetEffect("bench", false)->m_Emitters = emitters;
        m_Hierarchy = CHierarchy::Create(false, false);
        m_Hierarchy->LoadResources();
        m_Effect = m_Hierarchy->CreateObject<CParticleEffect2D>("Effect", nullptr);
        if (std::shared_ptr<IProperty> file = m_Effect->FindProperty("Effect File", ""))
            file->SetValue(std::string("bench.tovraeffect"));
        m_Effect->Play();
    }
    // The effect goes first, and the hierarchy is finalized while the manager is still in the
    // scene services; only then is the manager's scope ended.
    ~CParticleBenchScene()
    {
        m_Effect.reset();
        m_Hierarchy->Finalize();
        m_ManagerScope.reset();
    }

    bool IsReady() const { return m_Renderer.IsStarted() && m_Effect && m_Effect->GetEffect(); }
    void Frame()
    {
        m_Effect->Update(kParticleFrame);
        for (const std::shared_ptr<IGfxParticleEmitter2D>& drawable : m_Effect->GetEmitterGfx())
        {
            // The list holds interfaces, while PreRender is called on the concrete class; a
            // drawable of another class is passed over.
            if (auto* emitter = dynamic_cast<CGfxParticleEmitter2D*>(drawable.get()))
                emitter->PreRender(nullptr);
        }
    }
    const CParticleEffect2D& Effect() const { return *m_Effect; }

private:
    // Declared first, so it is started before the constructor's body runs and destroyed after the
    // other members.
    CBenchNullRenderer m_Renderer;
    std::optional<CSceneServiceScope<std::shared_ptr<CEffectManager>>> m_ManagerScope;
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CParticleEffect2D> m_Effect;
};

std::vector<SEmitterDescriptor> ParticleBenchEmitters(const SParticleBenchCurves& curves)
{
    std::vector<SEmitterDescriptor> emitters;
    for (int i = 0; i < kParticleEmitters; ++i)
        emitters.push_back(ParticleBenchEmitter(curves, i));
    return emitters;
}

void ParticleEffectEngine(benchmark::State& state)
{
    const SParticleBenchCurves curves = MakeParticleBenchCurves();
    CParticleBenchScene scene(ParticleBenchEmitters(curves));
    if (!scene.IsReady())
    {
        state.SkipWithError("no renderer or effect");
        return;
    }
    for (int i = 0; i < kParticleWarmUp; ++i)
        scene.Frame();
    for (auto _ : state)
    {
        scene.Frame();
        benchmark::DoNotOptimize(scene.Effect().GetRunState().m_Emitters.data());
    }
    // Counts the nominal 4 * 2,000 particles a frame, not those alive; the bare side uses the same
    // figure, so the rates compare.
    state.SetItemsProcessed(state.iterations() * kParticleEmitters * kParticlesEach);
}

void ParticleEffectBare(benchmark::State& state)
{
    const SParticleBenchCurves curves = MakeParticleBenchCurves();
    const std::vector<SEmitterDescriptor> emitters = ParticleBenchEmitters(curves);
    {
        // The effect's particles after the warm-up against the bare loop's: the same records, or the
        // comparison is void.
        CParticleBenchScene scene(emitters);
        // An instance for the check alone; the one that is timed starts afresh once the scene is
        // gone.
        CParticleBareFrame check(emitters);
        for (int i = 0; i < kParticleWarmUp; ++i)
        {
            scene.Frame();
            check.Run(kParticleFrame);
        }
        for (size_t e = 0; e < emitters.size(); ++e)
        {
            const SEmitterState& held = scene.Effect().GetRunState().m_Emitters.at(e);
            // Asks for more than 1,800 particles as well as equal counts, so two empty emitters do
            // not pass as a match.
            bool same = held.m_Render.size() == check.Count(e) && check.Count(e) > kParticlesEach * 9 / 10;
            // Compares every 97th particle, 21 of 2,000, and stops at the first difference.
            // Positions gather rounding over many frames and so get a wider tolerance than alpha,
            // which is worked out afresh from the age.
            for (size_t i = 0; same && i < held.m_Render.size(); i += 97)
                same = std::fabs(held.m_Render[i].x - check.Particle(e, i).x) < 1e-3f &&
                       std::fabs(held.m_Render[i].y - check.Particle(e, i).y) < 1e-3f &&
                       std::fabs(held.m_Render[i].a - check.Particle(e, i).a) < 1e-5f;
            if (!same)
            {
                const std::string why = "the bare loop's particles differ from the effect's: " +
                                        std::to_string(held.m_Render.size()) + " against " +
                                        std::to_string(check.Count(e)) + " in emitter " + std::to_string(e) +
                                        (held.m_Render.empty() ? std::string()
                                                               : ", the first at " + std::to_string(held.m_Render[0].x) +
                                                                     " against " + std::to_string(check.Particle(e, 0).x));
                state.SkipWithError(why.c_str());
                return;
            }
        }
    }
    CParticleBareFrame bare(emitters);
    for (int i = 0; i < kParticleWarmUp; ++i)
        bare.Run(kParticleFrame);
    for (auto _ : state)
    {
        bare.Run(kParticleFrame);
        // Lets the vertex buffer's address escape, so that ClobberMemory makes the writes to it
        // count as used.
        benchmark::DoNotOptimize(bare.Vertices(0).data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kParticleEmitters * kParticlesEach);
}
} // namespace

// A fixed count keeps the library from choosing its own, so both sides run through the same
// stretch of the simulation.
BENCHMARK(ParticleEffectEngine)
    ->Name("ParticleEffect4x2000/engine")
    ->Iterations(kParticleFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(ParticleEffectBare)
    ->Name("ParticleEffect4x2000/bare")
    ->Iterations(kParticleFrames)
    ->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench
