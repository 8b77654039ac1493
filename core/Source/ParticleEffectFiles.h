#pragma once
// Particle effect files: an effect hierarchy saved as XML text, preceded by its length and followed, in mode
// 1, by one curve block per emitter or particle. The engine root creates, writes and reads them for the
// editing tools; the game plays effects through the effect manager.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovra
{
class CHierarchy;
class CHierarchyObject;
class IStreamReader;
class IStreamWriter;

// What an emitter or particle class offers of its curve-driven parameters. A curve entry writes itself after
// its presence flag; an empty entry is written as absent.
class IParticleCurveParameters
{
public:
    virtual ~IParticleCurveParameters() = default;
    virtual uint32_t GetCurveParameterCount() const = 0;
    virtual std::string GetCurveParameterName(uint32_t index) const = 0;
    // The number of entries of the parameter's curve list and whether entry i holds a curve.
    virtual uint32_t GetCurveCount(const std::string& parameter) const = 0;
    virtual bool HasCurve(const std::string& parameter, uint32_t index) const = 0;
    virtual void WriteCurve(const std::string& parameter, uint32_t index, IStreamWriter& writer) const = 0;
};

// Appends, depth first and parents first, every object of the subtree whose class name is not exactly
// "CParticleSystem" and contains "CEmitter" or "CParticle".
void CollectParticleObjects(std::vector<std::shared_ptr<CHierarchyObject>>& list,
                            const std::shared_ptr<CHierarchyObject>& object);

// Writes the effect file of the hierarchy; nothing when either is missing.
void WriteParticleEffect(const std::shared_ptr<CHierarchy>& hierarchy,
                         const std::shared_ptr<IStreamWriter>& writer);

// A new hierarchy built from an effect file; empty when the stream is missing or damaged (an XML length that
// runs past the end of the stream). Curves are not read while no curve manager can read them: the hierarchy
// is then the one the XML builds.
std::shared_ptr<CHierarchy> LoadParticleEffect(const std::shared_ptr<IStreamReader>& reader, bool flag);
} // namespace Tovra
