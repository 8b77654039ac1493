/*
 * Reads the "UseAtlas" switch, off without a config, and lets the loaded flag mirror it.
 */
#include "core/Source/NiloServices/INiloAtlasManager.h"

#include "core/Source/Config/IConfig.h"

namespace Tovra
{
void CNiloAtlasManager::Initialize(IConfig* config)
{
    m_UseAtlas = false;
    if (config)
        config->GetBool("UseAtlas", m_UseAtlas);
    m_Loaded = m_UseAtlas;
}
} // namespace Tovra
