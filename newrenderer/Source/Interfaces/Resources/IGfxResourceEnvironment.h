#pragma once
// What images and fonts need of the renderer facade and, through it, of the engine root: the atlases, the
// default texture, the font script and its recorded characters, the static-font switches, the font manager
// and the drawable registry. The facade registers itself as the process-wide environment while it lives;
// without one every answer is empty.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/Base/CCharacterSet.h"

namespace Tovra
{
class cTexture;
class CGfxFontManager;
class CGfxImage;
class CGfxImageManager;
class INiloAtlasManager;
struct SFontDefinition;

// The renderer option that keeps fonts from loading prepared static data.
constexpr uint32_t kRendererOptionNoStaticFonts = 0x8000;

class IGfxResourceEnvironment
{
public:
    virtual ~IGfxResourceEnvironment() = default;

    virtual std::shared_ptr<INiloAtlasManager> GetAtlasManager() { return nullptr; }
    // What an image or font page without texture draws with.
    virtual std::shared_ptr<cTexture> GetDefaultTexture() { return nullptr; }
    virtual bool FindFontDefinition(const std::string& name, SFontDefinition& definition)
    {
        (void)name;
        (void)definition;
        return false;
    }
    virtual bool GetRecordedFontCharacters(const SFontDefinition& definition, int32_t genSize,
                                           CCharacterSet& characters)
    {
        (void)definition;
        (void)genSize;
        (void)characters;
        return false;
    }
    virtual bool IgnoreStaticFonts() { return false; }
    virtual uint32_t GetRendererOptions() { return 0; }
    virtual CGfxFontManager* GetFontManager() { return nullptr; }
    virtual CGfxImageManager* GetImageManager() { return nullptr; }
    // Tells every registered drawable that the image got a new texture.
    virtual void NotifyImageReloaded(const std::shared_ptr<CGfxImage>& image) { (void)image; }
};

// Kept weakly: the facade owns its environment.
void SetGfxResourceEnvironment(const std::shared_ptr<IGfxResourceEnvironment>& environment);
std::shared_ptr<IGfxResourceEnvironment> GetGfxResourceEnvironment();
} // namespace Tovra
