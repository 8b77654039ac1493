#pragma once
// The template of the particles one emitter emits (see CParticleSystem.h): their colour, size, rotation,
// gravity, damping and life, each with a random range and, but for the life, curves over the particle's
// life. It is the emitter's only child, bears its name and writes into the emitter's record.

#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/Particles/CParticlePropertyVisibility.h"
#include "core/Source/Particles/CParticleSystem.h"
#include "core/Source/Particles/EmitterDescriptor.h"
#include "core/Source/Particles/ParticleEffectFiles.h"

namespace Tovra
{
class CParticle2D : public CHierarchyObject, public IParticleCurveParameters
{
    TV_RTTI_CLASS(CParticle2D, CHierarchyObject)

public:
    CParticle2D();

    // The curve-bearing parameters, in their fixed order.
    static const std::vector<std::string>& CurveParameterNames();

    void OnCreate(bool loading) override;
    void OnLoad() override;
    void SetParent(CHierarchyObject* parent) override;
    void OnPropertyChange(const CClassField* field) override;

    uint32_t GetCurveParamCount() const override;
    std::string GetCurveParamName(uint32_t index) const override;
    // The record's curves of the parameter, one per component; empty for another name.
    std::vector<std::shared_ptr<ICurve>> GetCurves(const std::string& parameter) override;
    // Component i takes entry i; a shorter list leaves the later components' curves as they are.
    void SetCurves(const std::string& parameter, const std::vector<std::shared_ptr<ICurve>>& curves) override;
    // Every empty curve slot gets a new curve of the single knot (0, 1), a factor of 1.
    void CreateMissingCurves() override;

    SBoundDescriptor GetDescriptor() const;
    std::shared_ptr<CEffectInstance2D> GetEffectInstance() const;
    const SParticleParameters& GetParameters() const { return m_Parameters; }
    const CParticlePropertyVisibility& GetPropertyVisibility() const { return m_Visibility; }
    void UpdatePropertyVisibility();

private:
    void TakeNameOfEmitter();
    void ApplyUseRandomRule(std::string_view group);

    SParticleParameters m_Parameters;
    CParticlePropertyVisibility m_Visibility;
};
} // namespace Tovra
