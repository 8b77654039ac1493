#pragma once
// The process-wide cache of particle effects by name: each effect file is read once into a shared
// CEffectInstance2D that every effect object playing it, and the editor objects describing it, use. The
// engine root creates the manager at start-up and releases it at shutdown; entries stay until then.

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

    // Builds the manager once; a second call does nothing.
    static void Create();
    static std::shared_ptr<CEffectManager> GetInstance();
    static void Release();

    // The instance of the file's effect, made on the first request and, with load, read then: from the
    // effect file of the name, else from the file as a hierarchy holding a particle system. Empty for an
    // empty name. An effect that could not be read stays cached without emitters.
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

    void LoadEffect(CEffectInstance2D& effect, const std::string& fileName);

    std::map<std::string, std::shared_ptr<CEffectInstance2D>, SNameLess> m_Effects;
};
} // namespace Tovra
