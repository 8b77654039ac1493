/*
 * Fills one hierarchy with load information, either read from a binary stream or cloned from a
 * build definition, and picks the resource set for a device out of it. Both routes drop the
 * previous hierarchy before creating a new one, then find the load info object and after it the
 * set. The getters answer from those two pointers and fall back to neutral values while they are
 * null. A failed load can leave the hierarchy or the load info in place, so success is judged by
 * the return value or IsLoaded, not by a single pointer.
 */
#include "core/Source/BuildSettings/CBuildSettings.h"
#include "core/Source/BuildSettings/CBuildSettings_ResourcesSet.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/LoadInfo/CLoadInfo.h"

namespace Tovra
{
namespace
{
constexpr const char* kLoadInfoClass = "CBuildSettings_LoadInfo";
constexpr const char* kResSetLoadInfoClass = "CBuildSettings_ResSetLoadInfo";
constexpr const char* kDefaultDevice = "windows";
} // namespace

CLoadInfo::~CLoadInfo()
{
    Release();
}

// Drops the two pointers into the hierarchy before finalizing it, so this object holds none of its
// objects while they are torn down. Calling it with nothing loaded does nothing.
void CLoadInfo::Release()
{
    m_LoadInfo.reset();
    m_ResSetLoadInfo.reset();
    if (m_Hierarchy)
    {
        if (m_Hierarchy->IsInitialized())
            m_Hierarchy->Finalize();
        m_Hierarchy.reset();
    }
}

void CLoadInfo::CreateHierarchy()
{
    m_Hierarchy = CHierarchy::Create(true, true);
}

bool CLoadInfo::Load(const std::shared_ptr<IStreamReader>& stream)
{
    ISceneEnvironment* environment = SceneServices().m_Environment;
    const std::string device = environment ? environment->GetDeviceName() : std::string();
    // Without a device name nothing is read, but the earlier load information is still dropped.
    // LoadForDevice called directly takes an empty name as "windows" instead.
    if (device.empty())
    {
        Release();
        return false;
    }
    return LoadForDevice(stream, device);
}

bool CLoadInfo::LoadForDevice(const std::shared_ptr<IStreamReader>& stream, const std::string& device)
{
    Release();
    if (!stream)
        return false;
    CreateHierarchy();
    m_Hierarchy->LoadBinary(stream, false, nullptr);
    // The load info has to be the root's first child; an empty hierarchy or a first child of
    // another class fails the load.
    CHierarchyObject* root = m_Hierarchy->GetRootPtr();
    if (root != nullptr && root->GetChildCount() > 0)
        m_LoadInfo = DynamicCast<CBuildSettings_LoadInfo>(root->GetChild(0));
    if (!m_LoadInfo)
        return false;
    m_ResSetLoadInfo = m_LoadInfo->FindResSetLoadInfo(device.empty() ? kDefaultDevice : device);
    return m_ResSetLoadInfo != nullptr;
}

bool CLoadInfo::LoadForDevice(const std::shared_ptr<CBuildSettings_Build>& build, const std::string& device,
                              const std::string& language)
{
    // Every language of a build loads the same resource set.
    (void)language;
    // Nothing to build from leaves what was loaded; a build that fails later has dropped it already.
    if (!build)
        return false;
    Release();
    CreateHierarchy();
    const std::shared_ptr<CHierarchyObject> root = m_Hierarchy->GetRoot();
    const auto copy = DynamicCast<CBuildSettings_Build>(m_Hierarchy->CloneObject(build, root));
    if (!copy)
        return false;
    m_LoadInfo = DynamicCast<CBuildSettings_LoadInfo>(m_Hierarchy->ChangeObjectClass(copy, kLoadInfoClass));
    if (!m_LoadInfo)
        return false;

    // The copy's reference still names the group of the build's own document; that group is copied too
    // and the copy points at its copy, so the load information stands on its own.
    const std::shared_ptr<CBuildSettings_ResSetGroup> group = build->GetResourcesSetsGroup();
    if (group)
    {
        const auto groupCopy = DynamicCast<CBuildSettings_ResSetGroup>(m_Hierarchy->CloneObject(group, root));
        if (!groupCopy)
        {
            m_LoadInfo.reset();
            return false;
        }
        m_LoadInfo->SetResourcesSetsGroup(groupCopy);
        // Each child of the copied group must be a resource set before the class change and a
        // resource set load info after it. One that is not fails the whole load, and m_LoadInfo is
        // reset with it.
        for (uint32_t index = 0; index < groupCopy->GetChildCount(); ++index)
        {
            const std::shared_ptr<CHierarchyObject> child = groupCopy->GetChild(index);
            if (!DynamicCast<CBuildSettings_ResourcesSet>(child) ||
                !DynamicCast<CBuildSettings_ResSetLoadInfo>(
                    m_Hierarchy->ChangeObjectClass(child, kResSetLoadInfoClass)))
            {
                m_LoadInfo.reset();
                return false;
            }
        }
    }

    const std::string name = device.empty() ? kDefaultDevice : device;
    const uint32_t count = m_LoadInfo->GetResourcesSetCount();
    std::shared_ptr<CBuildSettings_ResourcesSet> chosen;
    // Stops at the first set that supports the device. If none does, the last one looked at stays
    // chosen; with no sets the choice stays null and the load fails.
    for (uint32_t index = 0; index < count; ++index)
    {
        chosen = m_LoadInfo->GetResourcesSet(index);
        if (chosen && chosen->SupportsDevice(name))
            break;
    }
    m_ResSetLoadInfo = DynamicCast<CBuildSettings_ResSetLoadInfo>(chosen);
    return m_ResSetLoadInfo != nullptr;
}

std::string CLoadInfo::GetFontsDefinitionFile() const
{
    return m_ResSetLoadInfo ? m_ResSetLoadInfo->m_FontsDefinitionsFile : std::string();
}

float CLoadInfo::GetFontScale() const
{
    return m_ResSetLoadInfo ? m_ResSetLoadInfo->m_DefaultGenSizeFactor : 1.0f;
}

int32_t CLoadInfo::GetMovieFormat() const
{
    return m_ResSetLoadInfo ? m_ResSetLoadInfo->m_TargetFormat.m_Container : -1;
}

bool CLoadInfo::IsCrop43FullscreenMovies() const
{
    return m_ResSetLoadInfo && m_ResSetLoadInfo->m_Crop43FSVid;
}

// Leaves factor untouched when no set is chosen, so the caller's own default survives.
bool CLoadInfo::GetMaxZoomFactor(uint32_t sceneType, float& factor) const
{
    if (!m_ResSetLoadInfo)
        return false;
    factor = m_ResSetLoadInfo->GetMaxZoomFactor(sceneType);
    return true;
}

std::vector<std::string> CLoadInfo::GetPackages() const
{
    return m_ResSetLoadInfo ? m_ResSetLoadInfo->m_Packages : std::vector<std::string>();
}

std::vector<std::string> CLoadInfo::GetLocPackages() const
{
    return m_ResSetLoadInfo ? m_ResSetLoadInfo->m_LocPackages : std::vector<std::string>();
}

std::vector<std::string> CLoadInfo::GetTextFiles() const
{
    return m_ResSetLoadInfo ? m_ResSetLoadInfo->GetTextFiles() : std::vector<std::string>();
}

std::map<std::string, std::vector<std::string>> CLoadInfo::GetLanguagePackages() const
{
    std::map<std::string, std::vector<std::string>> packages;
    // Needs only the load info, so the packages can be there even when no resource set was found
    // for the device.
    if (m_LoadInfo)
        m_LoadInfo->FillLanguagePackages(packages);
    return packages;
}
} // namespace Tovra
