#pragma once
// One emitter of an editable particle effect (see CParticleSystem.h): where and how often particles start,
// in which shape and direction. Its record is the one at its place among the system's children; its
// particle template, its only child, bears the same name.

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
class CEmitter2D : public CHierarchyObject, public IParticleCurveParameters
{
    TV_RTTI_CLASS(CEmitter2D, CHierarchyObject)

public:
    // After the base rename, the particle template takes the same name.
    bool Rename(const std::string& name) override;
    void OnLoad() override;
    void SetParent(CHierarchyObject* parent) override;
    void OnPropertyChange(const CClassField* field) override;

    // An emitter has no curve-bearing parameters of its own.
    uint32_t GetCurveParamCount() const override { return 0; }
    std::string GetCurveParamName(uint32_t /*index*/) const override { return {}; }
    std::vector<std::shared_ptr<ICurve>> GetCurves(const std::string& /*parameter*/) override { return {}; }
    void SetCurves(const std::string& /*parameter*/,
                   const std::vector<std::shared_ptr<ICurve>>& /*curves*/) override
    {
    }
    void CreateMissingCurves() override {}

    SBoundDescriptor GetDescriptor() const;
    std::shared_ptr<CEffectInstance2D> GetEffectInstance() const;
    const SEmitterParameters& GetParameters() const { return m_Parameters; }
    const CParticlePropertyVisibility& GetPropertyVisibility() const { return m_Visibility; }
    void UpdatePropertyVisibility();

private:
    SEmitterParameters m_Parameters;
    CParticlePropertyVisibility m_Visibility;
};
} // namespace Tovra
