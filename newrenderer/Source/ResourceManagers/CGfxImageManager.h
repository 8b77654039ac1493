#pragma once
// The resource manager of images: creates them by name, creates placeholders, and binds and unbinds
// textures on placeholders so that content can name a render texture like any picture.

#include <memory>
#include <string>

#include "newrenderer/Source/ResourceManagers/CGfxImage.h"
#include "newrenderer/Source/ResourceManagers/CResourceManager.h"

namespace Tovra
{
class CGfxImageManager : public CResourceManager<CGfxImage>
{
public:
    std::shared_ptr<CGfxImage> Create(const std::string& name) override;
    std::shared_ptr<CGfxImage> CreateEmpty() override;
    // The exact name: images are stored under the names the renderer already lower-cased.
    std::shared_ptr<CGfxImage> Find(const std::string& name) override;

    // Binds the source's texture to the unbound placeholder of that name (made when there is none).
    std::shared_ptr<CGfxImage> BindImage(const std::string& name, const std::shared_ptr<CGfxImage>& source);
    // Binds a render texture to the placeholder named like it (made when there is none) and tells the
    // drawables.
    bool BindRenderTexture(const std::string& name, uint32_t width, uint32_t height,
                           const std::shared_ptr<cTexture>& targetTexture);
    bool UnbindImage(const std::string& name);

private:
    // The image stored under the lower-cased name, else a new placeholder stored there: a bound name is never
    // looked up as a picture file. Takes the lock.
    std::shared_ptr<CGfxImage> FindOrMakePlaceholder(const std::string& name);
};
} // namespace Tovra
