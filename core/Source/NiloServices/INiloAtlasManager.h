#pragma once
// Texture atlases: which image lives where inside which atlas. Created and initialised at start-up, unloaded
// at shutdown; until atlases exist, `CNiloAtlasManager` reads the "UseAtlas" switch and loads no atlas.

#include <memory>

namespace Tovra
{
class IConfig;

class INiloAtlasManager
{
public:
    virtual ~INiloAtlasManager() = default;

    // Clears the atlas tables and loads the atlases again for the current language.
    virtual void ReloadAtlases() = 0;
};

class CNiloAtlasManager : public INiloAtlasManager
{
public:
    void Initialize(IConfig* config);
    void Unload() { m_Loaded = false; }
    void ReloadAtlases() override { m_Loaded = m_UseAtlas; }
    bool IsUsingAtlases() const { return m_UseAtlas; }

private:
    bool m_UseAtlas = false;
    bool m_Loaded = false;
};
} // namespace Tovra
