/*
 * Builds fonts on top of instances shared through one map, keyed by the resource name derived from
 * the definition. Create resolves the definition, reuses or builds the instance under that key and
 * wraps it in a new font. ReleaseInstance counts uses down and drops the entry at zero. Map and
 * use counts are touched under the manager's lock.
 */
#include "newrenderer/Source/ResourceManagers/CGfxFontManager.h"


#include "core/Source/Base/CCharacterSet.h"
#include "newrenderer/Source/ResourceManagers/FontScript.h"
#include "newrenderer/Source/Interfaces/Resources/IGfxResourceEnvironment.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"

namespace Tovra
{
CGfxFontManager::CGfxFontManager()
{
    // Callers that remember a failed lookup compare this number, so a new manager makes them ask
    // again.
    RaiseRegistryGeneration();
}

CGfxFontManager::~CGfxFontManager()
{
    ScopedLock guard(m_Lock);
    m_Instances.clear();
}

std::shared_ptr<CGfxFont> CGfxFontManager::Create(const std::string& name)
{
    ScopedLock guard(m_Lock);
    const std::shared_ptr<IGfxResourceEnvironment> environment = GetGfxResourceEnvironment();
    SFontDefinition definition;
    if (!environment || !environment->FindFontDefinition(name, definition))
        return nullptr;

    // Two font names whose definitions yield the same resource name end up sharing one instance.
    const std::string instanceName = CFontScript::GetFontResourceName(definition);
    std::shared_ptr<CGfxFontInstance> instance;
    if (const auto known = m_Instances.find(instanceName); known != m_Instances.end())
        instance = known->second;
    if (!instance)
    {
        instance = std::make_shared<CGfxFontInstance>();
        bool built = false;
        if (!environment->IgnoreStaticFonts() &&
            (environment->GetRendererOptions() & kRendererOptionNoStaticFonts) == 0)
        {
            // A dynamic font without prepared data falls through to burning. Any other font counts
            // as built here, so it is not rasterised instead. With static fonts switched off, both
            // kinds are burned.
            if (instance->LoadFixedData(instanceName, definition))
                built = true;
            else if (!definition.m_Dynamic)
            {
                TV_RENDERER_LOG_ERROR("Failed to load fixed data for static font %s.", instanceName.c_str());
                built = true;
            }
        }
        if (!built)
        {
            // Only glyphs burnt at run time need the characters the fonts recorded (a set of hundreds).
            CCharacterSet characters;
            environment->GetRecordedFontCharacters(definition, definition.m_GenSize, characters);
            if (!instance->BurnCharacters(definition.m_Source, definition.m_GenSize, characters, false))
                TV_RENDERER_LOG_ERROR("Failed to load data for font %s (%s).", name.c_str(),
                                      instanceName.c_str());
        }
        instance->SetUseCount(instance->GetUseCount() + 1);
        // An instance that failed to load is stored too, so a later request finds it and returns
        // null below without reading the files again.
        m_Instances[instanceName] = instance;
        instance->SetInstanceName(instanceName);
    }
    if (!instance->IsLoaded())
        return nullptr;
    return CGfxFont::Create(name, definition, instance);
}

void CGfxFontManager::ReleaseInstance(const std::string& instanceName)
{
    ScopedLock guard(m_Lock);
    const auto entry = m_Instances.find(instanceName);
    if (entry == m_Instances.end() || entry->second->GetUseCount() <= 0)
        return;
    // With two uses the first release leaves 1 and keeps the entry, the second reaches 0 and
    // erases it. Erasing drops just the map's reference, so other holders keep the instance alive.
    entry->second->SetUseCount(entry->second->GetUseCount() - 1);
    if (entry->second->GetUseCount() == 0)
        m_Instances.erase(entry);
}

std::shared_ptr<CGfxFontInstance> CGfxFontManager::FindInstance(const std::string& instanceName)
{
    ScopedLock guard(m_Lock);
    const auto entry = m_Instances.find(instanceName);
    return entry != m_Instances.end() ? entry->second : nullptr;
}

size_t CGfxFontManager::GetInstanceCount()
{
    ScopedLock guard(m_Lock);
    return m_Instances.size();
}
} // namespace Tovra
