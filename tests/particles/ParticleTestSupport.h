#pragma once
// What the particle tests share: the effect files of the program's content folder, effects made in memory
// and held by the effect manager under a name of the test's own (the manager keeps every effect it made for
// the whole program), and an effect object in a hierarchy of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Curves/CCatmulRomSpline.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Particles/CEffectInstance2D.h"
#include "core/Source/Particles/CEffectManager.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/Particles/EmitterDescriptor.h"
#include "core/Source/Particles/ParticleSimulation.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra::Test
{
// Writes the effect files the tests read into the program's content folder (before the file system starts).
void PrepareParticleContent(const std::filesystem::path& content);

// A default emitter with the changes the test asks for.
inline SEmitterDescriptor Emitter()
{
    return SEmitterDescriptor{};
}

// An effect of these emitters held by the manager under the name (which must be the test's own).
inline std::shared_ptr<CEffectInstance2D> HeldEffect(const std::string& name,
                                                     const std::vector<SEmitterDescriptor>& emitters)
{
    std::shared_ptr<CEffectInstance2D> effect = CEffectManager::GetInstance()->GetEffect(name, false);
    effect->m_Emitters = emitters;
    effect->RaiseRevision();
    return effect;
}

// A curve through the knots, of the engine's default table size.
inline std::shared_ptr<ICurve> Spline(std::initializer_list<vec2> knots)
{
    auto curve = std::make_shared<CCatmulRomSpline>("test", "");
    for (const vec2& knot : knots)
        curve->AddKnot(knot);
    return curve;
}

// A run state of the effect restarted at the identity transform, and steps of it.
struct SRun
{
    explicit SRun(std::shared_ptr<CEffectInstance2D> effect) : m_Effect(std::move(effect))
    {
        CParticleSimulation::RestartRunState(*m_Effect, m_State, m_Transform);
    }
    void Step(float seconds) { CParticleSimulation::StepEffect(*m_Effect, m_State, m_Transform, seconds); }
    SEmitterState& Emitter(size_t index = 0) { return m_State.m_Emitters.at(index); }
    size_t Count(size_t index = 0) { return Emitter(index).m_Sim.size(); }

    std::shared_ptr<CEffectInstance2D> m_Effect;
    SEffectRunState m_State;
    matrix4 m_Transform;
};

// An effect object made new in a hierarchy of its own, playing the effect of that file.
struct SEffectObject
{
    explicit SEffectObject(const std::string& effectFile = {})
    {
        m_Effect = m_Holder->CreateObject<CParticleEffect2D>("Effect", nullptr);
        if (!effectFile.empty())
            EditFieldText(*m_Effect, "Effect File", effectFile);
    }
    CParticleEffect2D* operator->() const { return m_Effect.get(); }

    SHierarchyHolder m_Holder;
    std::shared_ptr<CParticleEffect2D> m_Effect;
};
} // namespace Tovra::Test
