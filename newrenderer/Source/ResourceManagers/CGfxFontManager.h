#pragma once
// The resource manager of fonts. Creating a font looks its definition up in the font script, finds or
// builds the instance shared by every font of the same file and generation size (static from prepared
// files when allowed and present, else rasterised with FreeType), and wraps it in a new font.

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
    ~CGfxFontManager() override;

    std::shared_ptr<CGfxFont> Create(const std::string& name) override;
    // Unregisters one use of the instance; the last use forgets it.
    virtual void ReleaseInstance(const std::string& instanceName);

    std::shared_ptr<CGfxFontInstance> FindInstance(const std::string& instanceName);
    size_t GetInstanceCount();

private:
    std::map<std::string, std::shared_ptr<CGfxFontInstance>> m_Instances;
};
} // namespace Tovra
