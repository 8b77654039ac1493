#pragma once
// The classes of a particle effect hierarchy as the effect files see them: the root system with its effect
// mode, and emitters and particle templates with their curve-driven parameters. Each parameter has a "Use
// Curve" switch in the property group named after it and a list of curves (an entry may be empty). The
// simulation and drawing of effects come with the particle subsystem; these classes carry only what the
// files read and write.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/Particles/ParticleEffectFiles.h"

namespace Tovra
{
// The root of an effect hierarchy.
class CParticleSystem : public CHierarchyRoot
{
    TV_RTTI_CLASS(CParticleSystem, CHierarchyRoot)

public:
    int32_t GetEffectMode() const { return m_EffectMode; }

private:
    int32_t m_EffectMode = 1;
};

// An object whose parameters may follow curves; the derived class names the parameters.
class CParticleCurveObject : public CHierarchyObject, public IParticleCurveParameters
{
    TV_RTTI_CLASS(CParticleCurveObject, CHierarchyObject)

public:
    uint32_t GetCurveParameterCount() const override;
    std::string GetCurveParameterName(uint32_t index) const override;
    std::vector<std::shared_ptr<ICurve>> GetCurves(const std::string& parameter) const override;
    void SetCurves(const std::string& parameter,
                   const std::vector<std::shared_ptr<ICurve>>& curves) override;

protected:
    virtual const std::vector<std::string>& ParameterNames() const = 0;

private:
    std::map<std::string, std::vector<std::shared_ptr<ICurve>>> m_Curves;
};

class CEmitter2D : public CParticleCurveObject
{
    TV_RTTI_CLASS(CEmitter2D, CParticleCurveObject)

public:
    static const std::vector<std::string>& Parameters();

protected:
    const std::vector<std::string>& ParameterNames() const override { return Parameters(); }

private:
    bool m_UseCurveEmissionRate = false;
    bool m_UseCurveEmissionAngle = false;
};

class CParticle2D : public CParticleCurveObject
{
    TV_RTTI_CLASS(CParticle2D, CParticleCurveObject)

public:
    static const std::vector<std::string>& Parameters();

protected:
    const std::vector<std::string>& ParameterNames() const override { return Parameters(); }

private:
    bool m_UseCurveSize = false;
    bool m_UseCurveAlpha = false;
};

// A particle effect placed in a scene. Its simulation comes with the particle subsystem; until then it keeps
// only what its users rely on: playing, emitting, and alive while it plays.
class CParticleEffect2D : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CParticleEffect2D, CHierarchyObject2D)

public:
    // Starts emitting unless already playing.
    virtual void Play()
    {
        if (m_Playing)
            return;
        m_Playing = true;
        m_Emitting = true;
    }
    virtual void Stop()
    {
        m_Playing = false;
        m_Emitting = false;
    }
    // Existing particles live on; no new ones are born.
    virtual void StopEmitting() { m_Emitting = false; }
    virtual void ResumeEmitting()
    {
        m_Emitting = true;
        Play();
    }
    // The emitters stop; live particles run out.
    virtual void StopEmitters() { StopEmitting(); }
    // Withdraws a stop of the emitters, then plays.
    virtual void ResumeAndPlay() { ResumeEmitting(); }
    // Draws the live particles onto a scene point within `duration` seconds, each left `lifetime` seconds to
    // live; the emitters stop. The particles themselves come with the particle subsystem: until then the
    // effect keeps the last collapse, the point in its own space.
    struct SCollapse
    {
        vec2 m_Point{0.0f, 0.0f};
        float m_Duration = 0.0f;
        float m_Lifetime = 0.0f;
        int32_t m_Count = 0;
    };
    virtual void Collapse(const vec2& scenePoint, float duration, float lifetime)
    {
        StopEmitting();
        m_Collapse.m_Point = WorldToLocal(scenePoint, false);
        m_Collapse.m_Duration = duration;
        m_Collapse.m_Lifetime = lifetime;
        ++m_Collapse.m_Count;
    }
    const SCollapse& GetLastCollapse() const { return m_Collapse; }
    // True while particles are still shown: here, while it plays.
    virtual bool IsAlive() const { return m_Playing; }
    virtual bool IsPlaying() const { return m_Playing; }
    bool IsEmitting() const { return m_Emitting; }

private:
    bool m_Playing = false;
    bool m_Emitting = false;
    SCollapse m_Collapse;
};
} // namespace Tovra
