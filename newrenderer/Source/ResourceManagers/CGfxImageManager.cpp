/*
 * Makes images from files and keeps named placeholders that get a texture bound later. A
 * placeholder moves between unbound (not ready) and bound (ready): both bind calls demand the
 * first state, UnbindImage the second. Methods call each other while holding the manager's lock,
 * so that lock has to be re-entrant.
 */
#include "newrenderer/Source/ResourceManagers/CGfxImageManager.h"

#include "newrenderer/Source/Interfaces/Resources/IGfxResourceEnvironment.h"

namespace Tovra
{
std::shared_ptr<CGfxImage> CGfxImageManager::Create(const std::string& name)
{
    ScopedLock guard(m_Lock);
    std::shared_ptr<CGfxImage> image = CGfxResource::Make<CGfxImage>();
    // An image whose file can't be measured is dropped here, and the caller gets null.
    return image->Init(name) ? image : nullptr;
}

std::shared_ptr<CGfxImage> CGfxImageManager::CreateEmpty()
{
    ScopedLock guard(m_Lock);
    std::shared_ptr<CGfxImage> image = CGfxResource::Make<CGfxImage>();
    image->SetPlaceholder(true);
    image->SetReady(false);
    return image;
}

std::shared_ptr<CGfxImage> CGfxImageManager::Find(const std::string& name)
{
    ScopedLock guard(m_Lock);
    return FindExact(name);
}

std::shared_ptr<CGfxImage> CGfxImageManager::FindOrMakePlaceholder(const std::string& name)
{
    // The placeholder is looked up and stored under the lowered name, so "Door" and "door" give
    // the same image.
    std::string lowered = name;
    ToLowerAscii(lowered);
    ScopedLock guard(m_Lock);
    std::shared_ptr<CGfxImage> image = FindExact(lowered);
    if (!image)
    {
        image = CreateEmpty();
        Store(lowered, image);
    }
    return image;
}

std::shared_ptr<CGfxImage> CGfxImageManager::BindImage(const std::string& name,
                                                       const std::shared_ptr<CGfxImage>& source)
{
    if (!source || name.empty())
        return nullptr;
    ScopedLock guard(m_Lock);
    std::shared_ptr<CGfxImage> image = FindOrMakePlaceholder(name);
    // A second bind is refused until UnbindImage, because BindTexture marks the image ready. A
    // source without a texture of its own lends the default texture, as GetTexture falls back to
    // it. The placeholder stays registered even when the bind fails.
    if (image->IsPlaceholder() && !image->IsReady() &&
        image->BindTexture(source->GetTexture(), source->GetWidth(), source->GetHeight()))
        return image;
    return nullptr;
}

bool CGfxImageManager::BindRenderTexture(const std::string& name, uint32_t width, uint32_t height,
                                         const std::shared_ptr<cTexture>& targetTexture)
{
    if (name.empty())
        return false;
    std::shared_ptr<CGfxImage> image;
    {
        ScopedLock guard(m_Lock);
        image = FindOrMakePlaceholder(name);
        if (!image->IsPlaceholder() || image->IsReady() || !image->BindRenderTexture(width, height, targetTexture))
            return false;
    }
    // The drawables are told outside this manager's lock: they look images up through it while the drawable
    // registry is locked, so the registry's lock always comes first.
    if (const std::shared_ptr<IGfxResourceEnvironment> environment = GetGfxResourceEnvironment())
        environment->NotifyImageReloaded(image);
    return true;
}

bool CGfxImageManager::UnbindImage(const std::string& name)
{
    ScopedLock guard(m_Lock);
    const std::shared_ptr<CGfxImage> image = Get(name);
    if (!image || !image->IsPlaceholder() || !image->IsReady())
        return false;
    // Unbinding clears the ready mark but keeps the image object, so its holders see the next bind
    // under this name.
    return image->Unbind();
}
} // namespace Tovra
