/*
 * Reads build settings from a binary hierarchy and picks the resource set that fits the device.
 * Load finds the device name and passes it to LoadForDevice, which fills the hierarchy, takes its
 * first object as the load info and asks that for the matching set. The getters then read through
 * these two records and fall back to defaults when one is absent. Both records come out of the
 * owned hierarchy, so Release lets go of them before finalizing it.
 */
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/NiloServices/ILoadInfo.h"
#include "core/Source/Porting/IDeviceTypeInfo.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/nilo.h"

namespace Tovra
{
namespace
{
constexpr const char* kLoadInfoClass = "CBuildSettings_LoadInfo";
constexpr const char* kResSetLoadInfoClass = "CBuildSettings_ResSetLoadInfo";
constexpr const char* kDefaultDevice = "windows";

bool IsOfClass(const std::shared_ptr<CHierarchyObject>& object, const char* className)
{
    // The type is looked up by name on each call; a null object or an unknown class name gives
    // false.
    std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(className);
    return object && type && object->IsKindOf(type);
}

const IResourceSetRecord* AsResourceSet(const std::shared_ptr<CHierarchyObject>& object)
{
    return dynamic_cast<const IResourceSetRecord*>(object.get());
}
} // namespace

CLoadInfo::~CLoadInfo()
{
    Release();
}

void CLoadInfo::Release()
{
    m_LoadInfo.reset();
    m_ResSetLoadInfo.reset();
    if (m_Hierarchy)
    {
        // A hierarchy that never reached the initialized state is dropped without Finalize.
        if (m_Hierarchy->IsInitialized())
            m_Hierarchy->Finalize();
        m_Hierarchy.reset();
    }
}

bool CLoadInfo::Load(const std::shared_ptr<IStreamReader>& stream)
{
    CNilo* root = CNilo::Peek();
    std::shared_ptr<IDeviceTypeInfo> device = root != nullptr ? root->GetDevice() : nullptr;
    if (!device)
    {
        // Clears the result of an earlier load, so a failure here does not leave old settings
        // readable.
        Release();
        return false;
    }
    // A null device name becomes an empty string, which LoadForDevice treats as the default
    // device.
    return LoadForDevice(stream, device->GetName() != nullptr ? device->GetName() : "");
}

bool CLoadInfo::LoadForDevice(const std::shared_ptr<IStreamReader>& stream, const std::string& device)
{
    // Comes before the stream check, so even a call with a null stream discards the previous
    // settings.
    Release();
    if (!stream)
        return false;
    CNilo* engine = CNilo::Peek();
    m_Hierarchy = engine != nullptr ? engine->CreateHierarchy(true, true) : CHierarchy::Create(true, true);
    m_Hierarchy->LoadBinary(stream, false, nullptr);
    CHierarchyObject* root = m_Hierarchy->GetRootPtr();
    if (root != nullptr && root->GetChildCount() > 0)
    {
        // Just the first child of the root is considered; a load info object placed later is not
        // found.
        std::shared_ptr<CHierarchyObject> first = root->GetChild(0);
        if (IsOfClass(first, kLoadInfoClass))
            m_LoadInfo = first;
    }
    // The cast of a null pointer yields null, so this one test covers both a missing object and
    // one without the record interface.
    auto* record = dynamic_cast<ILoadInfoRecord*>(m_LoadInfo.get());
    if (record == nullptr)
        return false;
    std::shared_ptr<CHierarchyObject> chosen =
        record->FindResourceSetForDevice(device.empty() ? kDefaultDevice : device);
    // When no set fits, the method returns false but m_LoadInfo stays: the movie format and
    // language packages remain readable, while fonts and packages give their defaults.
    if (IsOfClass(chosen, kResSetLoadInfoClass))
        m_ResSetLoadInfo = chosen;
    return m_ResSetLoadInfo != nullptr;
}

std::string CLoadInfo::GetFontsDefinitionFile() const
{
    const IResourceSetRecord* set = AsResourceSet(m_ResSetLoadInfo);
    return set != nullptr ? set->GetFontsDefinitionFile() : std::string();
}

float CLoadInfo::GetFontScale() const
{
    const IResourceSetRecord* set = AsResourceSet(m_ResSetLoadInfo);
    return set != nullptr ? set->GetFontScale() : 1.0f;
}

int32_t CLoadInfo::GetMovieFormat() const
{
    const auto* record = dynamic_cast<const ILoadInfoRecord*>(m_LoadInfo.get());
    // -1 stands for no load info, since 0 could be a real format.
    return record != nullptr ? record->GetMovieFormat() : -1;
}

std::vector<std::string> CLoadInfo::GetPackages() const
{
    const IResourceSetRecord* set = AsResourceSet(m_ResSetLoadInfo);
    return set != nullptr ? set->GetPackages() : std::vector<std::string>();
}

std::vector<std::string> CLoadInfo::GetLocPackages() const
{
    const IResourceSetRecord* set = AsResourceSet(m_ResSetLoadInfo);
    return set != nullptr ? set->GetLocPackages() : std::vector<std::string>();
}

std::map<std::string, std::vector<std::string>> CLoadInfo::GetLanguagePackages() const
{
    std::map<std::string, std::vector<std::string>> packages;
    // FillLanguagePackages needs a non-const record, which a const method can still reach because
    // the shared pointer does not pass its constness on.
    if (auto* record = dynamic_cast<ILoadInfoRecord*>(m_LoadInfo.get()))
        record->FillLanguagePackages(packages);
    return packages;
}
} // namespace Tovra
