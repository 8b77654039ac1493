#include "core/Source/BuildSettings/CBuildSettings_ResourcesSet.h"

#include <algorithm>
#include <utility>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CBuildSettings_ResourcesSetBase, 0)
TV_RTTI_IMPLEMENT(CBuildSettings_Textures, 0)
TV_RTTI_IMPLEMENT(CBuildSettings_Fonts, 0)
TV_RTTI_IMPLEMENT(CBuildSettings_Texts, 0)
TV_RTTI_IMPLEMENT(CBuildSettings_Sounds, 0)
TV_RTTI_IMPLEMENT(CBuildSettings_Videos, 0)
TV_RTTI_IMPLEMENT(CBuildSettings_ResourcesSet, 0)
TV_RTTI_IMPLEMENT(CBuildSettings_ResSetLoadInfo, 0)
TV_RTTI_IMPLEMENT(CBuildSettings_ResSetGroup, 0)
TV_RTTI_IMPLEMENT(CBuildSettings_ResSetDefinitions, 0)
TV_RTTI_IMPLEMENT(CBuildSettings_ResourcesLocation, 0)

namespace
{

bool Lists(const std::vector<std::string>& list, const char* name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}
} // namespace

int32_t CBuildSettings_ResourcesSetBase::GetTargetPlatform() const
{
    const auto group = DynamicCast<CBuildSettings_ResSetGroup>(GetParent());
    return group ? group->m_TargetPlatform : 0;
}

bool CBuildSettings_ResourcesSetBase::GetMultivalueGroups(std::vector<std::string>& out) const
{
    out = m_MultivalueGroups;
    return m_UseCustomMultivalueGroups;
}

void CBuildSettings_ResourcesSetBase::InitDefaults()
{
    ISceneEnvironment* environment = SceneServices().m_Environment;
    if (environment == nullptr)
        return;
    for (std::string& device : environment->GetDeviceNames(GetTargetPlatform()))
        m_SupportedDevices.push_back(std::move(device));
}

bool CBuildSettings_ResourcesSetBase::SupportsDevice(const std::string& device) const
{
    return std::find(m_SupportedDevices.begin(), m_SupportedDevices.end(), device) !=
           m_SupportedDevices.end();
}

bool CBuildSettings_ResourcesSetBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBuildSettings_ResourcesSetBase;
    type->AddField(CreateField("", "Supported devices", &C::m_SupportedDevices)) | FieldFlags(kBuildSettingsListField) |
        FieldDropDownFactory(&EmptyBuildSettingsDropDown) |
        FieldDescription("Devices on which this resources set will be loaded");
    type->AddField(CreateField("", "Use custom multivalue groups", &C::m_UseCustomMultivalueGroups)) |
        FieldGroup("Maps") | FieldFlags(kBuildSettingsField) |
        FieldDescription("If checked, resources set uses own maps with properties values set for specified "
                         "groups");
    type->AddField(CreateField("", "Multivalue Groups", &C::m_MultivalueGroups)) | FieldGroup("Maps") |
        FieldFlags(kBuildSettingsListField) | FieldDropDownFactory(&EmptyBuildSettingsDropDown) |
        FieldDescription("Multivalue properties groups used, in order of priority");
    return true;
}

bool CBuildSettings_Textures::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CBuildSettings_Fonts::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBuildSettings_Fonts;
    type->AddField(CreateField("", "Fonts Definitions File", &C::m_FontsDefinitionsFile)) |
        FieldGroup("Fonts") | FieldFlags(kFieldFileName | kBuildSettingsField) |
        FieldFileFilter("Fonts definitions file (*.nilofont)") |
        FieldDescription(
            "Font definitions filename (*.nilofont). File should contain font definition for all "
            "languages");
    type->AddField(CreateField("", "Dafault GenSize Factor", &C::m_DefaultGenSizeFactor)) |
        FieldGroup("Fonts") | FieldFlags(kBuildSettingsField) | FieldPrecision(5) |
        FieldDescription("Default scale of fonts for this resources set. This can be overwritten by gensize "
                         "setting for specific font");
    type->AddField(
        CreateField("Font Atlas Format", "Use Tovra Texture Format", &C::m_UseEngineTextureFormat)) |
        FieldGroup("Fonts") | FieldFlags(kBuildSettingsField) |
        FieldDescription("Use Tovra Texture Format instead of pvr or dds");
    return true;
}

bool CBuildSettings_Texts::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Text Files", &CBuildSettings_Texts::m_TextFiles)) | FieldGroup("Texts") |
        FieldFlags(kFieldFileName | kBuildSettingsField) | FieldFileFilter("Localization texts file (*.xml)") |
        FieldDescription("List of localized texts dictionaries used in this resources set");
    return true;
}

bool CBuildSettings_Sounds::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CBuildSettings_Videos::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("Target format", "Container", &CBuildSettings_Videos::m_TargetContainer)) |
        FieldGroup("Target format") | FieldFlags(kBuildSettingsListField) |
        FieldDropDownFactory(&EmptyBuildSettingsDropDown) | FieldDescription("Target video file format");
    return true;
}

bool CBuildSettings_ResourcesSet::IsHighResolutionOnly() const
{
    if ((Lists(m_SupportedDevices, "windows_900p") || Lists(m_SupportedDevices, "windows_1080p")) &&
        !Lists(m_SupportedDevices, "windows"))
        return true;
    return (Lists(m_SupportedDevices, "macosx_900p") || Lists(m_SupportedDevices, "macosx_1080p")) &&
           !Lists(m_SupportedDevices, "macosx");
}

bool CBuildSettings_ResourcesSet::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CBuildSettings_ResSetLoadInfo::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBuildSettings_ResSetLoadInfo;
    type->AddField(CreateField("", "Packages", &C::m_Packages)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "LocPackages", &C::m_LocPackages)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Crop43FSVid", &C::m_Crop43FSVid)) | FieldFlags(kFieldReadOnly);
    return true;
}

void CBuildSettings_ResSetGroup::GetChildClasses(std::vector<std::pair<std::string, std::string>>& out)
{
    out.emplace_back("CBuildSettings_ResourcesSet", "Resources Set");
}

void CBuildSettings_ResSetGroup::CollectResSetLoadInfos(
    const std::shared_ptr<CHierarchyObject>& object,
    std::vector<std::shared_ptr<CBuildSettings_ResSetLoadInfo>>& out)
{
    if (!object)
        return;
    // Parents before children, in child order: the order the device choice walks.
    std::vector<std::shared_ptr<CHierarchyObject>> subtree;
    object->CollectSubtree(subtree);
    for (const std::shared_ptr<CHierarchyObject>& each : subtree)
    {
        if (auto set = DynamicCast<CBuildSettings_ResSetLoadInfo>(each))
            out.push_back(std::move(set));
    }
}

bool CBuildSettings_ResSetGroup::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target platform", &CBuildSettings_ResSetGroup::m_TargetPlatform)) |
        FieldFlags(kBuildSettingsListField) | FieldDropDownFactory(&EmptyBuildSettingsDropDown) |
        FieldDescription("Platform on which this resources settings should be applied");
    return true;
}

void CBuildSettings_ResSetDefinitions::GetChildClasses(std::vector<std::pair<std::string, std::string>>& out)
{
    out.emplace_back("CBuildSettings_ResSetGroup", "Resources Sets Group");
}

bool CBuildSettings_ResSetDefinitions::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CBuildSettings_ResourcesLocation::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Path", &CBuildSettings_ResourcesLocation::m_Path));
    return true;
}
} // namespace Tovra
