#pragma once
// What a caller keeps of the last font name the renderer had no font for. A text whose font is missing is
// refreshed, measured or drawn every frame, and each look-up of the name lower-cases it, searches the font
// manager and asks the font script again; nothing can answer otherwise until the fonts change (the font
// manager's registry generation), so the name is asked again only then, or for another renderer or name.

#include <cstdint>
#include <string>

#include "newrenderer/Source/ResourceManagers/CGfxFontManager.h"

namespace Tovra
{
class CMissingFontName
{
public:
    // True when this renderer had no font of this name and the fonts have not changed since.
    bool IsKnownMissing(const void* renderer, const std::string& name) const
    {
        return renderer != nullptr && m_Renderer == renderer &&
               m_Generation == CGfxFontManager::GetRegistryGeneration() && m_Name == name;
    }
    void Remember(const void* renderer, const std::string& name)
    {
        m_Renderer = renderer;
        m_Generation = CGfxFontManager::GetRegistryGeneration();
        m_Name = name;
    }
    // The renderer's font of this name, asked for only when it is not known missing; none without a renderer.
    template <class TRenderer>
    auto Find(TRenderer* renderer, const std::string& name) -> decltype(renderer->GetFont(name))
    {
        if (renderer == nullptr || IsKnownMissing(renderer, name))
            return nullptr;
        auto font = renderer->GetFont(name);
        if (!font)
            Remember(renderer, name);
        return font;
    }

private:
    const void* m_Renderer = nullptr;
    uint32_t m_Generation = 0;
    std::string m_Name;
};
} // namespace Tovra
