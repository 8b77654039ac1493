#pragma once
// The resource manager of fonts. Creating a font looks its definition up in the font script, finds or
// builds the instance shared by every font of the same file and generation size (static from prepared
// files when allowed and present, else rasterised with FreeType), and wraps it in a new font.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "newrenderer/Source/ResourceManagers/CGfxFont.h"
#include "newrenderer/Source/ResourceManagers/CResourceManager.h"

namespace Tovra
{
class CGfxFontManager : public CResourceManager<CGfxFont>
{
public:
    CGfxFontManager();
    ~CGfxFontManager() override;

    // Raised whenever a font name may find another answer than before: font definitions read, added,
    // changed or removed, or a font manager made. A caller that found no font of a name need not ask again
    // until it moves on.
    static uint32_t GetRegistryGeneration() { return s_RegistryGeneration.load(std::memory_order_relaxed); }
    static void RaiseRegistryGeneration() { s_RegistryGeneration.fetch_add(1, std::memory_order_relaxed); }

    std::shared_ptr<CGfxFont> Create(const std::string& name) override;
    // Unregisters one use of the instance; the last use forgets it.
    virtual void ReleaseInstance(const std::string& instanceName);

    std::shared_ptr<CGfxFontInstance> FindInstance(const std::string& instanceName);
    size_t GetInstanceCount();

private:
    static inline std::atomic<uint32_t> s_RegistryGeneration{0};

    std::map<std::string, std::shared_ptr<CGfxFontInstance>> m_Instances;
};
} // namespace Tovra
