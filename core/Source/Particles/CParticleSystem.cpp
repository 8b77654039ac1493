#include "core/Source/Particles/CParticleSystem.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Curves/ICurve.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CParticleSystem, 0)
TV_RTTI_IMPLEMENT_ABSTRACT(CParticleCurveObject, 0)
TV_RTTI_IMPLEMENT(CEmitter2D, 0)
TV_RTTI_IMPLEMENT(CParticle2D, 0)
TV_RTTI_IMPLEMENT(CParticleEffect2D, 0)

bool CParticleSystem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Particle effect mode", &CParticleSystem::m_EffectMode)) |
        FieldDescription("1: the effect file carries the parameter curves after the hierarchy.");
    return true;
}

bool CParticleCurveObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

uint32_t CParticleCurveObject::GetCurveParameterCount() const
{
    return static_cast<uint32_t>(ParameterNames().size());
}

std::string CParticleCurveObject::GetCurveParameterName(uint32_t index) const
{
    const std::vector<std::string>& names = ParameterNames();
    return index < names.size() ? names[index] : std::string();
}

std::vector<std::shared_ptr<ICurve>>
CParticleCurveObject::GetCurves(const std::string& parameter) const
{
    const auto found = m_Curves.find(parameter);
    return found == m_Curves.end() ? std::vector<std::shared_ptr<ICurve>>() : found->second;
}

void CParticleCurveObject::SetCurves(const std::string& parameter,
                                     const std::vector<std::shared_ptr<ICurve>>& curves)
{
    m_Curves[parameter] = curves;
}

const std::vector<std::string>& CEmitter2D::Parameters()
{
    static const std::vector<std::string> names{"Emission Rate", "Emission Angle"};
    return names;
}

bool CEmitter2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("Emission Rate", "Use Curve", &CEmitter2D::m_UseCurveEmissionRate));
    type->AddField(CreateField("Emission Angle", "Use Curve", &CEmitter2D::m_UseCurveEmissionAngle));
    return true;
}

const std::vector<std::string>& CParticle2D::Parameters()
{
    static const std::vector<std::string> names{"Size", "Alpha"};
    return names;
}

bool CParticle2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("Size", "Use Curve", &CParticle2D::m_UseCurveSize));
    type->AddField(CreateField("Alpha", "Use Curve", &CParticle2D::m_UseCurveAlpha));
    return true;
}

bool CParticleEffect2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}
} // namespace Tovra
