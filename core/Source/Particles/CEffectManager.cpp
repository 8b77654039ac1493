#include "core/Source/Particles/CEffectManager.h"

#include <algorithm>

#include "core/Source/Base/NiloString.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Particles/CEffectInstance2D.h"
#include "core/Source/Particles/ParticleEffectFiles.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
char FoldEffectNameCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EffectNameEndsWith(const std::string& text, std::string_view ending)
{
    if (text.size() < ending.size())
        return false;
    return std::equal(ending.begin(), ending.end(), text.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char a, char b) { return FoldEffectNameCase(a) == FoldEffectNameCase(b); });
}
// The file system finds content files by their bare names: a name with folders is found as it is or, when
// the file system does not know it so, by its bare name. The folders stay part of the effect's name.
std::string FindEffectFile(IFileSystem& files, const std::string& name)
{
    if (files.FileExists(name))
        return name;
    const std::string bare = ExtractFileName(name);
    return bare != name && files.FileExists(bare) ? bare : std::string();
}
} // namespace

bool CEffectManager::SNameLess::operator()(const std::string& a, const std::string& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return FoldEffectNameCase(x) < FoldEffectNameCase(y); });
}

void CEffectManager::Create()
{
    if (!SceneServices().m_EffectManager)
        SceneServices().m_EffectManager = std::make_shared<CEffectManager>();
}

std::shared_ptr<CEffectManager> CEffectManager::GetInstance()
{
    return SceneServices().m_EffectManager;
}

void CEffectManager::Release()
{
    SceneServices().m_EffectManager.reset();
}

std::string CEffectManager::LookupName(const std::string& fileName)
{
    const size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

std::shared_ptr<CEffectInstance2D> CEffectManager::GetEffect(const std::string& fileName, bool load)
{
    const std::string name = LookupName(fileName);
    if (name.empty())
        return {};
    if (const auto found = m_Effects.find(name); found != m_Effects.end())
        return found->second;
    auto effect = std::make_shared<CEffectInstance2D>();
    effect->m_Name = name;
    // Entered before anything is read: a particle system loaded below binds to this very instance.
    const auto entry = m_Effects.emplace(name, effect).first;
    if (load && !LoadEffect(*effect, fileName))
        KeepMiss(entry);
    return effect;
}

void CEffectManager::KeepMiss(EffectMap::iterator entry)
{
    m_Misses.push_back(entry);
    if (m_Misses.size() <= kMissesKept)
        return;
    // The oldest miss nothing else holds goes: a playing object keeps sharing its instance, and a name
    // asked for again is looked for again. Held misses are bounded by the objects holding them.
    for (auto miss = m_Misses.begin(); miss != m_Misses.end(); ++miss)
    {
        if ((*miss)->second.use_count() == 1)
        {
            m_Effects.erase(*miss);
            m_Misses.erase(miss);
            return;
        }
    }
}

bool CEffectManager::LoadEffect(CEffectInstance2D& effect, const std::string& fileName)
{
    std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    if (!files)
        return true;
    const std::string effectFile = effect.m_Name + kEffectExtension;
    if (const std::string found = FindEffectFile(*files, effectFile); !found.empty())
    {
        if (!effect.Read(files->OpenStreamQuiet(found)))
            TV_LOG_ERROR(1, "Failed to read effect file %s", effectFile.c_str());
        return true;
    }
    const std::string hierarchyFile = FindEffectFile(*files, fileName);
    if (hierarchyFile.empty())
    {
        TV_LOG_WARNING(1, "Particle effect %s not found", fileName.c_str());
        return false;
    }
    // The hierarchy is named after the effect, not the file's title, so that its particle system binds to
    // this instance whatever folder the file lies in; once loaded it is not needed any more.
    std::shared_ptr<CHierarchy> hierarchy;
    if (EffectNameEndsWith(hierarchyFile, kEditorEffectExtension))
    {
        hierarchy = LoadParticleEffect(files->OpenStreamQuiet(hierarchyFile), 0, false, effect.m_Name);
    }
    else
    {
        hierarchy = CHierarchy::Create(false, false);
        hierarchy->SetName(effect.m_Name);
        hierarchy->LoadXmlFile(hierarchyFile, false, nullptr);
    }
    if (hierarchy && hierarchy->IsInitialized())
        hierarchy->Finalize();
    return true;
}

} // namespace Tovra
