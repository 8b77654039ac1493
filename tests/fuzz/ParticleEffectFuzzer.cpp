// Particle effect files, both kinds, chosen by the input's first byte. Even: the game's binary effect file
// (".tovraeffect", every version) opened by name through the effect manager, fast-forwarded to its start
// offset, then played for 1 to 50 steps (bits 1 to 3 of the first byte) with its curves, shapes and GenMap,
// and its particles collapsed toward a point; where that could make and move more than 25,000 particles, the
// play is shorter (down to one step), then starts without the fast-forward and ends without the collapse.
// Between the load and the play, the "Max Particles" of every emitter that could hold more is lowered to
// 2,000, or to its equal share of 8,000 for the whole effect where that is less, in the record the loader
// filled (SEmitterDescriptor::m_MaxParticles), which is the one the simulation reads its cap from: a burst at
// the engine's own cap of 100,000 took a tenth of a second, and spawning stopped at the cap and the burst are
// the same code at a few thousand. The engine's cap of a whole effect no longer fills here; its own tests
// hold it. A damaged file leaves an effect without emitters, never a huge allocation or a hang. Odd: the
// editor's effect file, any bytes read as the XML length, the effect hierarchy and the curve blocks of its
// emitters and particles; a damaged file is refused or loads what it holds, and what loads is a consistent
// tree that can be written again.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Curves/CCatmulRomSpline.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Particles/CEffectInstance2D.h"
#include "core/Source/Particles/CEffectManager.h"
#include "core/Source/Particles/CEmitter2D.h"
#include "core/Source/Particles/CParticle2D.h"
#include "core/Source/Particles/CParticleSystem.h"
#include "core/Source/Particles/ParticleEffectFiles.h"
#include "core/Source/Particles/ParticleSimulation.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Root/nilo.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/support/EffectFileBytes.h"

using namespace Tovra;

namespace
{
constexpr const char* kEffectFile = "fuzz.tovraeffect";
constexpr const char* kGenMapFile = "genmap.bmp";

// One emitter of each shape, curves on every parameter, one of them a type the reader skips.
CEffectInstance2D SeedEffect()
{
    CEffectInstance2D effect;
    effect.m_OffsetStartTime = 0.1f;
    effect.m_GenMap = kGenMapFile;
    effect.m_GenMapSize = vec2{64.0f, 32.0f};
    for (uint32_t shape = 0; shape <= 5; ++shape)
    {
        SEmitterDescriptor emitter;
        emitter.m_Shape = shape;
        emitter.m_InitialDirectionType = shape % 4;
        emitter.m_WorldSpace = shape % 2 == 0;
        emitter.m_ExplodeOnStart = shape == 3;
        emitter.m_Duration = shape == 4 ? -1.0f : 1.0f;
        emitter.m_ParticleFrequency = 40.0f;
        emitter.m_InertiaPercent = SEffectParamFloat::Of(50.0f);
        auto curve = std::make_shared<CCatmulRomSpline>("fade", "");
        curve->AddKnot(vec2{0.0f, 1.0f});
        curve->AddKnot(vec2{1.0f, 0.0f});
        emitter.m_Color.m_UseCurve = true;
        emitter.m_Color.m_Curves = {curve, curve, curve, curve};
        emitter.m_Size.m_UseCurve = true;
        emitter.m_Size.m_Curves[0] = curve;
        emitter.m_DumpForce = SEffectParamCurveVec2::Of(vec2{5.0f, 5.0f});
        emitter.m_PerAxis = shape % 2 == 1;
        effect.m_Emitters.push_back(emitter);
    }
    return effect;
}

// Steps of 0.05 s an input plays, by bits 1 to 3 of its first byte. The simulation sub-steps at that rate,
// so an effect at the particle cap costs the same whatever the frames, and only less game time is cheaper:
// most inputs play a few steps, which reach spawning, ageing and death, and the longest outlast an
// emitter's duration and start offset as before.
constexpr int kPlaySteps[] = {1, 2, 3, 5, 8, 12, 20, 50};

int PlayStepsOf(uint8_t first)
{
    return kPlaySteps[(first >> 1) & 7];
}

// The particle work of an input's run, counted in particles made and particles moved by a sub-step (each
// moved particle reads up to eleven curves). An emitter makes no more in a sub-step than its rate gives
// (and one more from the part carried over), nor more than its cap; an exploding one makes its whole cap
// once. It holds no more than its cap, nor more than it made over the sub-steps its longest-lived particle
// lasts.
class CParticleWork
{
public:
    explicit CParticleWork(const CEffectInstance2D& effect)
    {
        for (const SEmitterDescriptor& emitter : effect.m_Emitters)
        {
            const double cap = CapOf(emitter);
            const double life = LongestLifeInSubSteps(emitter);
            if (emitter.m_ExplodeOnStart)
                m_Emitters.push_back({cap, cap, life, true});
            else
                m_Emitters.push_back({std::min(cap, RateOf(emitter)), MostHeld(emitter), life, false});
        }
    }

    // The most particles the emitter holds at once in any run.
    static double MostHeld(const SEmitterDescriptor& emitter)
    {
        const double cap = CapOf(emitter);
        if (emitter.m_ExplodeOnStart)
            return cap;
        return std::min(cap, RateOf(emitter) * LongestLifeInSubSteps(emitter));
    }

    // Over the first n sub-steps of a run.
    double Over(double n) const
    {
        double work = 0.0;
        for (const SEmitter& emitter : m_Emitters)
        {
            if (emitter.m_Explodes)
            {
                work += emitter.m_Made + emitter.m_MostHeld * std::min(n, emitter.m_Life);
                continue;
            }
            // What it holds grows by what a sub-step makes until it reaches the most it can hold.
            const double rising = std::min(n, std::floor(emitter.m_MostHeld / emitter.m_Made));
            work += emitter.m_Made * n + emitter.m_Made * rising * (rising + 1.0) / 2.0 +
                    emitter.m_MostHeld * (n - rising);
        }
        return work;
    }

private:
    struct SEmitter
    {
        double m_Made;
        double m_MostHeld;
        double m_Life;
        bool m_Explodes;
    };

    static double CapOf(const SEmitterDescriptor& emitter)
    {
        // A cap below one still lets the first sub-step of an emission make its one particle.
        return std::max(1, std::clamp(emitter.m_MaxParticles, 0, CParticleSimulation::kMaxParticles));
    }

    static double RateOf(const SEmitterDescriptor& emitter)
    {
        return std::fabs(static_cast<double>(emitter.m_ParticleFrequency)) *
                   static_cast<double>(CParticleSimulation::kSubStep) +
               1.0;
    }

    static double LongestLifeInSubSteps(const SEmitterDescriptor& emitter)
    {
        const SEffectParamFloat& life = emitter.m_LifeTime;
        const double longest = life.m_UseRandom ? std::max(std::fabs(static_cast<double>(life.m_Min)),
                                                           std::fabs(static_cast<double>(life.m_Max)))
                                                : static_cast<double>(life.m_Value);
        // A life that is no number, or one of more sub-steps than any run has, bounds nothing.
        if (!(longest < 1e4))
            return 1e6;
        return std::max(1.0, std::ceil(longest / static_cast<double>(CParticleSimulation::kSubStep)) + 1.0);
    }

    std::vector<SEmitter> m_Emitters;
};

// The particle work an input's run does at most, past the one step it always plays. One step already makes,
// moves and kills up to an emitter's whole cap, and an effect at its cap repeats the same in each further
// sub-step: the 50 steps of a long play, or the hundreds of sub-steps a start offset of seconds runs at
// once, took seconds.
constexpr double kMostWork = 25000.0;
constexpr int kFewestSteps = 1;

// The most particles an emitter of an input holds, and all its emitters together. The first step is played
// whatever the work bound says, and at the engine's cap its burst alone was a hundred times the work of a
// light input; a file of many emitters bursts them all in that step.
constexpr int32_t kMostParticles = 2000;
constexpr int32_t kMostEffectParticles = 8000;

// Only the cap of an emitter that could hold more is lowered: one whose rate and life keep it below the
// bound keeps its own cap, so that a cap above the engine's 100,000 still reaches the engine's clamp, at no
// cost.
void LowerParticleCaps(CEffectInstance2D& effect)
{
    if (effect.m_Emitters.empty())
        return;
    const int32_t share = kMostEffectParticles / static_cast<int32_t>(effect.m_Emitters.size());
    const int32_t most = std::min(kMostParticles, share);
    for (SEmitterDescriptor& emitter : effect.m_Emitters)
    {
        if (CParticleWork::MostHeld(emitter) > static_cast<double>(most))
            emitter.m_MaxParticles = most;
    }
}

// Sub-steps the run's fast-forward to the effect's start offset takes (a frame runs at most this many).
double FastForwardSubSteps(const CEffectInstance2D& effect)
{
    const double offset = static_cast<double>(effect.m_OffsetStartTime);
    if (!(offset > 0.0))
        return 0.0;
    return std::min(static_cast<double>(CParticleSimulation::kMaxSubSteps),
                    std::ceil(offset / static_cast<double>(CParticleSimulation::kSubStep)));
}

void PlayBinaryEffect(const uint8_t* data, size_t size, int steps)
{
    std::shared_ptr<IFileSystem> files = Fuzz::MemoryFileSystem();
    Fuzz::PutFile(files, kEffectFile, data, size);
    const CSceneServiceScope<std::shared_ptr<IFileSystem>> scope(SceneServices().m_FileSystem, files);
    // A manager of its own: the engine's keeps every effect it ever read.
    auto manager = std::make_shared<CEffectManager>();
    std::shared_ptr<CEffectInstance2D> effect = manager->GetEffect(kEffectFile, true);
    TV_FUZZ_CHECK(effect, "an effect file's name always gives an effect");
    TV_FUZZ_CHECK(effect->GetEmitterCount() <= CEffectFileReader::kMaxEmitters, "at most 1,024 emitters");
    LowerParticleCaps(*effect);
    const CParticleWork work(*effect);
    // An effect object plays its effect from the start offset only when it is set to ("Offset Start"); an
    // effect whose fast-forward alone would pass the bound plays as one that is not.
    double forward = FastForwardSubSteps(*effect);
    const bool fastForward = work.Over(forward + kFewestSteps) <= kMostWork;
    if (!fastForward)
        forward = 0.0;
    while (steps > kFewestSteps && work.Over(forward + steps) > kMostWork)
        steps = std::max(kFewestSteps, steps / 2);
    SEffectRunState state;
    matrix4 transform;
    CParticleSimulation::RestartRunState(*effect, state, transform);
    if (fastForward)
        CParticleSimulation::FastForwardToOffset(*effect, state, transform);
    for (int step = 0; step < steps; ++step)
    {
        transform.m[12] += 3.0f;
        CParticleSimulation::StepEffect(*effect, state, transform, 0.05f);
        TV_FUZZ_CHECK(state.m_Emitters.size() == effect->m_Emitters.size(), "a state for every emitter");
        for (size_t i = 0; i < state.m_Emitters.size(); ++i)
        {
            const SEmitterState& emitter = state.m_Emitters[i];
            TV_FUZZ_CHECK(emitter.m_Render.size() == emitter.m_Sim.size(), "records stay parallel");
            // The cap holds beyond the particle an emission starts with even without room, which two
            // sub-steps can both start when one ends exactly at the emitter's start offset.
            const int32_t cap =
                std::clamp(effect->m_Emitters[i].m_MaxParticles, 0, CParticleSimulation::kMaxParticles);
            TV_FUZZ_CHECK(emitter.m_Sim.size() <= static_cast<size_t>(cap) + 2,
                          "an emitter's particles stay within its cap");
        }
    }
    // A collapse moves every particle once more; past the bound the effect ends as one that is never
    // collapsed.
    if (work.Over(forward + steps + 1) <= kMostWork)
        CParticleSimulation::CollapseParticles(*effect, state, vec2{}, vec2{}, 0.0f, 0.5f);
}

void LoadEditorEffect(const uint8_t* data, size_t size)
{
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return;
    std::shared_ptr<CHierarchy> loaded = LoadParticleEffect(Fuzz::ReaderOn(data, size), 0, false);
    if (!loaded)
        return;
    if (CHierarchyObject* top = loaded->GetRootPtr())
        Fuzz::CheckTree(*top, *loaded, 0);
    std::shared_ptr<IStream> again = MemoryStream::Create("again.tovraeffect");
    WriteParticleEffect(loaded, StreamWriter::Create(again, false));
    if (loaded->IsInitialized())
        loaded->Finalize();
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    std::vector<std::string> seeds;
    const CEffectInstance2D effect = SeedEffect();
    for (uint32_t version = 0; version <= 3; ++version)
    {
        // The longest play, and the shortest for the first version.
        const char first = version == 0 ? '\0' : '\x0e';
        seeds.push_back(std::string(1, first) + Test::CEffectFileBytes::Write(effect, version));
    }
    CEngineRootScope root;
    if (!root.IsStarted())
        return seeds;
    for (const int32_t mode : {0, 1})
    {
        std::shared_ptr<CHierarchy> hierarchy = CNilo::Nilo()->CreateHierarchy(true, false);
        hierarchy->SetName("fx");
        auto system = hierarchy->CreateObject<CParticleSystem>("fx", nullptr);
        if (auto property = system->FindProperty(CParticleSystem::kEffectModeField, ""))
            property->SetValue(mode);
        auto emitter = hierarchy->CreateObject<CEmitter2D>("jet", system);
        hierarchy->CreateObject<CParticle2D>("spark", emitter);
        hierarchy->CreateObject<CEmitter2D>("second", system);
        std::shared_ptr<IStream> stream = MemoryStream::Create("fx.tovraeffect");
        WriteParticleEffect(hierarchy, StreamWriter::Create(stream, false));
        seeds.push_back(std::string(1, '\1') + BytesOf(*stream));
        hierarchy->Finalize();
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > Fuzz::kMaxInputSize)
        return 0;
    if ((data[0] & 1) == 0)
        PlayBinaryEffect(data + 1, size - 1, PlayStepsOf(data[0]));
    else
        LoadEditorEffect(data + 1, size - 1);
    return 0;
}
