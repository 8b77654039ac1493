#pragma once
// The process-wide cache of particle effects by name: each effect file is read once into a shared
// CEffectInstance2D that every effect object playing it, and the editor objects describing it, use. The
// engine root creates the manager at start-up and releases it at shutdown; entries stay until then, but for
// names whose files do not exist: of those only the latest few are kept, so that content naming ever new
// missing effects cannot grow the cache without end.

#include <deque>
#include <map>
#include <memory>
#include <string>

namespace Tovra
{
class CEffectInstance2D;

class CEffectManager
{
public:
    static constexpr const char* kEffectExtension = ".tovraeffect";
    static constexpr const char* kEditorEffectExtension = ".nilo_effect";
    // Far more missing effects than any game names; only content naming ever new ones reaches it.
    static constexpr size_t kMissesKept = 256;

    // Builds the manager once; a second call does nothing.
    static void Create();
    static std::shared_ptr<CEffectManager> GetInstance();
    static void Release();

    // The instance of the file's effect, made on the first request and, with load, read then: from the
    // effect file of the name, else from the file as a hierarchy holding a particle system. Empty for an
    // empty name. An effect that could not be read stays cached without emitters; one whose files do not
    // exist stays while something holds it or it is among the last kMissesKept such names.
    std::shared_ptr<CEffectInstance2D> GetEffect(const std::string& fileName, bool load);
    // The name an effect is held under: the file name up to its last ".", folders kept.
    static std::string LookupName(const std::string& fileName);
    size_t GetEffectCount() const { return m_Effects.size(); }

private:
    // Names that differ only in the case of the letters A to Z are one entry.
    struct SNameLess
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    using EffectMap = std::map<std::string, std::shared_ptr<CEffectInstance2D>, SNameLess>;

    // False when neither the effect file nor a hierarchy file of the name exists.
    bool LoadEffect(CEffectInstance2D& effect, const std::string& fileName);
    void KeepMiss(EffectMap::iterator entry);

    EffectMap m_Effects;
    // The entries of missing files, oldest first.
    std::deque<EffectMap::iterator> m_Misses;
};
} // namespace Tovra
