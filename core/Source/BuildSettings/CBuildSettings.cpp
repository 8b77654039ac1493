/*
 * Registers the fields of the build-settings classes for the reflection system and answers
 * questions about one build: its landing page, its resources sets group and the sets below it. The
 * references to other objects are kept in reference_ptr members and locked anew on each request,
 * so a caller must test the result for null. Most accessors go through GetResourcesSetsGroup, and
 * a build without a live group yields zero, null or false. CBuildSettings_LoadInfo adds the
 * lookups by device name and language code on top of the same group.
 */
#include "core/Source/BuildSettings/CBuildSettings.h"

#include <cstdio>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/Base/NiloEnums.h"
#include "core/Source/BuildSettings/CBuildSettings_ResourcesSet.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEditorModeListner.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CBuildSettings, 0)
TV_RTTI_IMPLEMENT(CBuildSettings_Root, 0)
TV_RTTI_IMPLEMENT(CBuildSettings_BuildDefinitions, 0)
TV_RTTI_IMPLEMENT(CBuildSettings_Parameters, 0)
TV_RTTI_IMPLEMENT(CBuildSettings_Build, 0)
TV_RTTI_IMPLEMENT(CBuildSettings_Deployment, 0)
TV_RTTI_IMPLEMENT(CBuildSettings_LoadInfo, 0)

namespace
{
// Used both to register the field and to recognise it in CBuildSettings_Build::OnPropertyChange.
// With two separate literals, changing one of them would silently stop the platform check.
const char kResourcesSetsGroupField[] = "Resources Sets Group";
} // namespace

std::shared_ptr<IDropDownList> EmptyBuildSettingsDropDown()
{
    // The fields flagged as picked from a list register this one function as their factory, here
    // and in the resources set classes, so they share the same answer.
    return nullptr;
}

bool CBuildSettings::Rename(const std::string& name)
{
    // Each pass deletes one underscore of the first pair and searches again from the start, so a
    // run shrinks until no pair is left: "a___b" becomes "a__b" and then "a_b". The work is done
    // on a copy because the parameter is const.
    std::string single = name;
    for (size_t at = single.find("__"); at != std::string::npos; at = single.find("__"))
        single.erase(at, 1);
    // The base class sees only the collapsed name, so its own checks and the stored name agree on
    // the same text.
    return CHierarchyObject::Rename(single);
}

bool CBuildSettings::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    // The class has no fields of its own to add.
    return true;
}

bool CBuildSettings_Root::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

void CBuildSettings_BuildDefinitions::GetChildClasses(std::vector<std::pair<std::string, std::string>>& out)
{
    // The first text is the class name, the second the name to display. The pair is appended, so
    // entries already in the list stay.
    out.emplace_back("CBuildSettings_Build", "Build");
}

bool CBuildSettings_BuildDefinitions::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBuildSettings_BuildDefinitions;
    // AddField hands back the field it was given, and each "|" sets one more attribute on it. The
    // member pointer ties the field to the storage, while the text is the name other code finds it
    // by.
    type->AddField(CreateField("", "Multivalue Groups", &C::m_MultivalueGroups)) | FieldFlags(kBuildSettingsField) |
        FieldDescription("Definition of all possible multivalue groups in this project");
    return true;
}

bool CBuildSettings_Parameters::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBuildSettings_Parameters;
    // The group name is shared by the fields below, so they stay together under one heading; the
    // tracking fields further down use a second one.
    constexpr const char* parameters = "Parameters";
    type->AddField(CreateField("", "CE", &C::m_CE)) | FieldGroup(parameters) | FieldFlags(kBuildSettingsField) |
        FieldDescription("Include CE maps and resources. Command line param: -CE 1");
    type->AddField(CreateField("", "Survey", &C::m_Survey)) | FieldGroup(parameters) | FieldFlags(kBuildSettingsField) |
        FieldDescription("Enable survey mode. Command line param: -SURVEY 1");
    type->AddField(CreateField("", "Final quality", &C::m_FinalQuality)) | FieldGroup(parameters) |
        FieldFlags(kBuildSettingsField) |
        FieldDescription("Use best quality for compressed resources. If disabled preparing packages will be "
                         "faster. Command line param: -FINAL_QUALITY 1 (-FINAL_PACKAGE 1)");
    type->AddField(CreateField("", "Languages", &C::m_Languages)) | FieldGroup(parameters) |
        FieldFlags(kBuildSettingsField) |
        FieldDescription("Languages prepared in this build. Set 'all' to prepare all avaliable languages");
    type->AddField(CreateField("", "Publisher", &C::m_Publisher)) | FieldGroup(parameters) |
        FieldFlags(kBuildSettingsField);
    type->AddField(CreateField("", "Packages save path", &C::m_PackagesSavePath)) | FieldGroup(parameters) |
        FieldFlags(kBuildSettingsField) | FieldDescription("Location where prapared packages should be stored");
    type->AddField(CreateField("", "Enable build cache", &C::m_EnableBuildCache)) | FieldGroup(parameters) |
        FieldFlags(kBuildSettingsField);
    type->AddField(CreateField("", "Resources unpacked", &C::m_ResourcesUnpacked)) | FieldGroup(parameters) |
        FieldFlags(kBuildSettingsField);
    type->AddField(CreateField("", "Strategy guide", &C::m_StrategyGuide)) | FieldGroup(parameters) |
        FieldFlags(kBuildSettingsField) |
        FieldDescription("Include strategy guide in CE build. Command line param: -STRATEGY_GUIDE 1");
    type->AddField(CreateField("", "Landing page", &C::m_LandingPage)) | FieldGroup(parameters) |
        FieldFlags(kBuildSettingsField) |
        FieldDescription("Reference to object in project (with type CProject_LandingPage) which should be shown "
                         "at app start");
    // The value is a plain integer although the field is flagged as picked from a list, so the
    // factory has to be set along with the flag.
    type->AddField(CreateField("", "Rate My App Mode", &C::m_RateMyAppMode)) | FieldGroup(parameters) |
        FieldFlags(kBuildSettingsListField) | FieldDropDownFactory(&EmptyBuildSettingsDropDown) |
        FieldDescription("Command line param: -RATE_MY_APP_MODE");
    constexpr const char* tracking = "Tracking";
    type->AddField(CreateField("", "Enable Tracking", &C::m_EnableTracking)) | FieldGroup(tracking) |
        FieldFlags(kBuildSettingsField) |
        FieldDescription("Flag says whether tracking service is enabled or not. Command line param: "
                         "-ENABLE_REPORTING 1");
    type->AddField(CreateField("", "Tracking App ID", &C::m_TrackingAppId)) | FieldGroup(tracking) |
        FieldFlags(kBuildSettingsField) |
        FieldDescription("Game ID recognized by connected database. Command line param: -REPORTING_APP_ID "
                         "string");
    type->AddField(CreateField("", "Tracking Percentage", &C::m_TrackingPercentage)) | FieldGroup(tracking) |
        FieldFlags(kBuildSettingsField) |
        FieldDescription("Percentage of tracked users. Command line param: -REPORTING_PERCENTAGE 0-100");
    type->AddField(CreateField("", "Tracking Period", &C::m_TrackingPeriod)) | FieldGroup(tracking) |
        FieldFlags(kBuildSettingsField) |
        FieldDescription("Period counted in days when event tracking is enabled (max value 28). Command line "
                         "param: -REPORTING_PERIOD 0-28");
    return true;
}

std::shared_ptr<CProject_LandingPage> CBuildSettings_Parameters::GetLandingPage() const
{
    // The result is an owning pointer, so the page stays alive for as long as the caller holds it,
    // even if the project drops it meanwhile.
    return m_LandingPage.lock();
}

void CBuildSettings_Parameters::SetLandingPage(const std::shared_ptr<CProject_LandingPage>& page)
{
    // Passing null stores an empty reference, after which GetLandingPage gives null.
    m_LandingPage = reference_ptr<CProject_LandingPage>(page);
}

std::shared_ptr<CBuildSettings_ResSetGroup> CBuildSettings_Build::GetResourcesSetsGroup() const
{
    return m_ResourcesSetsGroup.lock();
}

void CBuildSettings_Build::SetResourcesSetsGroup(const std::shared_ptr<CBuildSettings_ResSetGroup>& group)
{
    // Only the reference is stored. The platform comparison is made in OnPropertyChange, so a
    // direct call here does not by itself warn about a mismatch.
    m_ResourcesSetsGroup = reference_ptr<CBuildSettings_ResSetGroup>(group);
}

uint32_t CBuildSettings_Build::GetResourcesSetCount() const
{
    // Locked once and held in a local, so the group cannot vanish while its subtree is being
    // collected.
    const std::shared_ptr<CBuildSettings_ResSetGroup> group = GetResourcesSetsGroup();
    if (!group)
        return 0;
    std::vector<std::shared_ptr<CHierarchyObject>> subtree;
    group->CollectSubtree(subtree);
    uint32_t count = 0;
    for (const std::shared_ptr<CHierarchyObject>& object : subtree)
        count += DynamicCast<CBuildSettings_ResourcesSet>(object) ? 1 : 0;
    return count;
}

std::shared_ptr<CBuildSettings_ResourcesSet> CBuildSettings_Build::GetResourcesSet(uint32_t index) const
{
    const std::shared_ptr<CBuildSettings_ResSetGroup> group = GetResourcesSetsGroup();
    // The index is a position among the direct children of the group, whatever their class. A
    // position past the end gives null, and so does a child that is not a resources set, because
    // the cast below fails for it.
    if (!group || index >= group->GetChildCount())
        return nullptr;
    return DynamicCast<CBuildSettings_ResourcesSet>(group->GetChild(index));
}

bool CBuildSettings_Build::HasHighResolutionOnlySet() const
{
    const uint32_t count = GetResourcesSetCount();
    for (uint32_t index = 0; index < count; ++index)
    {
        const std::shared_ptr<CBuildSettings_ResourcesSet> set = GetResourcesSet(index);
        if (set && set->IsHighResolutionOnly())
            return true;
    }
    return false;
}

void CBuildSettings_Build::OnPropertyChange(const CClassField* field)
{
    // The base class is told first, for every field, before the early returns below can end the
    // method.
    CBuildSettings_Parameters::OnPropertyChange(field);
    // Only a change of the group reference is examined; a later change of "Platform" passes
    // through here without a comparison. A null field names nothing to compare and also ends here.
    if (field == nullptr || field->GetName() != kResourcesSetsGroupField)
        return;
    const std::shared_ptr<CBuildSettings_ResSetGroup> group = GetResourcesSetsGroup();
    // Clearing the reference is a valid edit, and with no group there is no platform to compare.
    if (!group || group->m_TargetPlatform == m_Platform)
        return;
    ISceneEnvironment* environment = SceneServices().m_Environment;
    // Both the environment and its dispatcher may be absent, for instance when no editor is
    // attached, and then the mismatch goes unreported.
    IEditorModeListner* editor = environment ? environment->GetEditorModeDispatcher() : nullptr;
    if (editor == nullptr)
        return;
    char text[256];
    // snprintf cuts the text to fit the buffer and always ends it with a zero, so long platform
    // names shorten the message but cannot overrun it. The temporary strings behind c_str() live
    // until the call has returned.
    std::snprintf(text, sizeof text,
                  "Resources Sets Group added to build defines different platform (%s) than build (%s)",
                  GetPlatformName(group->m_TargetPlatform).c_str(), GetPlatformName(m_Platform).c_str());
    editor->OnEditorMessage(1, "Wrong Resources Sets Group", text);
}

bool CBuildSettings_Build::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBuildSettings_Build;
    type->AddField(CreateField("", "Platform", &C::m_Platform)) | FieldFlags(kBuildSettingsListField) |
        FieldDropDownFactory(&EmptyBuildSettingsDropDown) |
        FieldDescription("Platform on which build will be launched");
    type->AddField(CreateField("", "Multivalue Groups", &C::m_MultivalueGroups)) | FieldFlags(kBuildSettingsListField) |
        FieldDropDownFactory(&EmptyBuildSettingsDropDown) |
        FieldDescription("Multivalue properties groups used, in order of priority");
    // The name must be the shared constant, since OnPropertyChange compares against it.
    type->AddField(CreateField("", kResourcesSetsGroupField, &C::m_ResourcesSetsGroup)) |
        FieldFlags(kBuildSettingsField) |
        FieldDescription("Reference to resources sets group object. That object must have same target "
                         "platform as this build");
    return true;
}

bool CBuildSettings_Deployment::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBuildSettings_Deployment;
    // These three fields are only registered and stored here; no handler in this class reacts to
    // them.
    type->AddField(CreateField("", "Files to copy", &C::m_FilesToCopy)) | FieldFlags(kBuildSettingsField);
    type->AddField(CreateField("", "Nant file", &C::m_NantFile)) | FieldFlags(kBuildSettingsField);
    type->AddField(CreateField("", "Nant targets", &C::m_NantTargets)) | FieldFlags(kBuildSettingsField);
    return true;
}

std::shared_ptr<CBuildSettings_ResSetLoadInfo>
CBuildSettings_LoadInfo::FindResSetLoadInfo(const std::string& device) const
{
    const std::shared_ptr<CBuildSettings_ResSetGroup> group = GetResourcesSetsGroup();
    if (!group)
        return nullptr;
    std::vector<std::shared_ptr<CBuildSettings_ResSetLoadInfo>> sets;
    // The sets arrive in tree order with parents before children, which decides both which match
    // wins and which set is the fallback.
    CBuildSettings_ResSetGroup::CollectResSetLoadInfos(group, sets);
    for (const std::shared_ptr<CBuildSettings_ResSetLoadInfo>& set : sets)
    {
        // The first match ends the search, so when two sets list the same device the earlier one
        // in the tree is used.
        if (set->SupportsDevice(device))
            return set;
    }
    // An unknown device still gets a set. With sets A, B and C and no match the answer is C, so
    // reordering the sets in the tree changes what unlisted devices load.
    return sets.empty() ? nullptr : sets.back();
}

void CBuildSettings_LoadInfo::FillLanguagePackages(std::map<std::string, std::vector<std::string>>& out) const
{
    // The map is rebuilt from nothing, so languages left over from an earlier call do not survive.
    out.clear();
    for (const std::string& entry : m_LangPackages)
    {
        std::vector<std::string> parts;
        SplitString(entry, parts, ";", true, false);
        // An entry needs a code and at least one package. "en" alone is skipped and leaves no
        // empty list behind.
        if (parts.size() < 2)
            continue;
        // The first part is the key and the rest are the packages: "en;base;voice" gives "en" the
        // list "base", "voice". A second entry with the same code replaces the first list and does
        // not extend it.
        out[parts[0]].assign(parts.begin() + 1, parts.end());
    }
}

bool CBuildSettings_LoadInfo::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Read-only, as the list is part of the load information and not something to edit.
    type->AddField(CreateField("", "Lang Packages", &CBuildSettings_LoadInfo::m_LangPackages)) |
        FieldFlags(kFieldReadOnly);
    return true;
}
} // namespace Tovra
