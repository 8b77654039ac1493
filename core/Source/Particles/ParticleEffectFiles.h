#pragma once
// Particle effect files: an effect hierarchy saved as XML text, preceded by its length and followed, in mode
// 1, by one curve block per emitter or particle. The editing tools create, write and read them (through the
// engine root's calls); the game plays effects through the effect manager. Files are reached through the
// scene services' file system, and curves are read into the scene services' curve manager.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovra
{
class ICurve;
class CHierarchy;
class CHierarchyObject;
class IStreamReader;
class IStreamWriter;

// What an emitter or particle class offers of its curve-driven parameters: their names in order and the
// curve list of each (an entry may be empty), which the editor edits and completes.
class IParticleCurveParameters
{
public:
    virtual ~IParticleCurveParameters() = default;
    virtual uint32_t GetCurveParamCount() const = 0;
    virtual std::string GetCurveParamName(uint32_t index) const = 0;
    virtual std::vector<std::shared_ptr<ICurve>> GetCurves(const std::string& parameter) = 0;
    virtual void SetCurves(const std::string& parameter, const std::vector<std::shared_ptr<ICurve>>& curves) = 0;
    // Fills every empty curve entry with a constant curve.
    virtual void CreateMissingCurves() = 0;
};

// Appends, depth first and parents first, every object of the subtree whose class name is not exactly
// "CParticleSystem" and contains "CEmitter" or "CParticle".
void CollectParticleObjects(std::vector<std::shared_ptr<CHierarchyObject>>& list,
                            const std::shared_ptr<CHierarchyObject>& object);

// Writes the effect file of the hierarchy; nothing when either is missing.
void WriteParticleEffect(const std::shared_ptr<CHierarchy>& hierarchy,
                         const std::shared_ptr<IStreamWriter>& writer);

// A new hierarchy built from an effect file, given the load tag; empty when the stream is missing or damaged
// (an XML length that runs past the end of the stream). Without a curve manager the hierarchy is the one the
// XML builds. Curve blocks that run past the stream end the reading of curves; what was read stays. The
// hierarchy is named after the stream's file title unless a name is given (its particle system binds to
// the effect of that name while it loads).
std::shared_ptr<CHierarchy> LoadParticleEffect(const std::shared_ptr<IStreamReader>& reader, int32_t loadTag,
                                               bool flag, const std::string& name = {});

// A new effect hierarchy; with a folder, its root system is named after the file name up to its last "."
// and given the mode, and the effect is saved there. Empty when no hierarchy can be made.
std::shared_ptr<CHierarchy> CreateParticleEffect(const std::string& folder, const std::string& fileName,
                                                 int32_t mode);

// The effect file of that name read through the file system; empty without a name or a file system.
std::shared_ptr<CHierarchy> LoadParticleEffectFile(const std::string& fileName, int32_t loadTag, bool flag);

// Writes the effect as the file of that name in the folder; nothing without an effect or a file system.
void SaveParticleEffectFile(const std::shared_ptr<CHierarchy>& effect, const std::string& folder,
                            const std::string& fileName);
} // namespace Tovra
