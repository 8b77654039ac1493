#pragma once
// The build settings: a document of reflected objects next to the project that says which builds exist,
// with which parameters each is prepared, for which platform and with which resources sets. The editor and
// the package tool work on the whole document; the game meets it only through the load information, whose
// `CBuildSettings_LoadInfo` is a reduced copy of one build.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"

namespace Tovra
{
class CBuildSettings_ResSetGroup;
class CProject_LandingPage;
class CBuildSettings_ResourcesSet;
class CBuildSettings_ResSetLoadInfo;
class IDropDownList;

// Field flags of the build-settings classes: a reported field, and one picked from a list.
inline constexpr uint32_t kBuildSettingsField = kFieldReported;
inline constexpr uint32_t kBuildSettingsListField = kFieldPickedFromList | kFieldReported;

// The list routine of every field the editor fills from a list of its own (flag 0x40): the game offers none.
std::shared_ptr<IDropDownList> EmptyBuildSettingsDropDown();

// Common base of every build-settings object. The hooks are asked by the editor only.
class CBuildSettings : public CHierarchyObject
{
    TV_RTTI_CLASS(CBuildSettings, CHierarchyObject)

public:
    // (class name, display name) of the objects the editor may create below this one.
    virtual void GetChildClasses(std::vector<std::pair<std::string, std::string>>& out) { (void)out; }
    virtual bool EditorQueryA() { return false; }
    virtual bool EditorQueryB() { return false; }
    virtual bool EditorQueryC() { return false; }
    virtual void InitDefaults() {}

    // A run of underscores in the name becomes one; the usual sibling rule then applies.
    bool Rename(const std::string& name) override;
};

class CBuildSettings_Root : public CHierarchyRoot
{
    TV_RTTI_CLASS(CBuildSettings_Root, CHierarchyRoot)
};

class CBuildSettings_BuildDefinitions : public CBuildSettings
{
    TV_RTTI_CLASS(CBuildSettings_BuildDefinitions, CBuildSettings)

public:
    void GetChildClasses(std::vector<std::pair<std::string, std::string>>& out) override;

    std::vector<std::string> m_MultivalueGroups = {"Tablet", "Smallscreen"};
};

class CBuildSettings_Parameters : public CBuildSettings
{
    TV_RTTI_CLASS(CBuildSettings_Parameters, CBuildSettings)

public:
    // The project node shown at start instead of the starting hierarchy when "game.json" asks for it;
    // empty when the reference names nothing alive.
    std::shared_ptr<CProject_LandingPage> GetLandingPage() const;
    void SetLandingPage(const std::shared_ptr<CProject_LandingPage>& page);

    bool m_CE = true;
    bool m_Survey = false;
    bool m_FinalQuality = true;
    std::string m_Languages = "all";
    std::string m_Publisher = "HV";
    std::string m_PackagesSavePath = "tovrabuild/packs/";
    bool m_EnableBuildCache = false;
    bool m_ResourcesUnpacked = false;
    bool m_StrategyGuide = true;
    reference_ptr<CProject_LandingPage> m_LandingPage;
    int32_t m_RateMyAppMode = 0;
    bool m_EnableTracking = false;
    std::string m_TrackingAppId;
    int32_t m_TrackingPercentage = 0;
    int32_t m_TrackingPeriod = 0;
};

class CBuildSettings_Build : public CBuildSettings_Parameters
{
    TV_RTTI_CLASS(CBuildSettings_Build, CBuildSettings_Parameters)

public:
    bool EditorQueryA() override { return true; }
    bool EditorQueryB() override { return true; }
    // Warns the editor when the referenced group targets another platform; the reference stays.
    void OnPropertyChange(const CClassField* field) override;

    std::shared_ptr<CBuildSettings_ResSetGroup> GetResourcesSetsGroup() const;
    void SetResourcesSetsGroup(const std::shared_ptr<CBuildSettings_ResSetGroup>& group);
    // The resources sets anywhere below the group; 0 without a group.
    uint32_t GetResourcesSetCount() const;
    // The group's child at the index when it is a resources set.
    std::shared_ptr<CBuildSettings_ResourcesSet> GetResourcesSet(uint32_t index) const;
    bool HasHighResolutionOnlySet() const;

    int32_t m_Platform = 0;
    std::vector<std::string> m_MultivalueGroups;
    reference_ptr<CBuildSettings_ResSetGroup> m_ResourcesSetsGroup;
};

class CBuildSettings_Deployment : public CBuildSettings
{
    TV_RTTI_CLASS(CBuildSettings_Deployment, CBuildSettings)

public:
    std::vector<std::string> m_FilesToCopy;
    std::string m_NantFile;
    std::vector<std::string> m_NantTargets;
};

// The reduced copy of one build that "loadinfo.nilobin" carries.
class CBuildSettings_LoadInfo : public CBuildSettings_Build
{
    TV_RTTI_CLASS(CBuildSettings_LoadInfo, CBuildSettings_Build)

public:
    // The first set of the group (depth first) whose "Supported devices" holds the name exactly, else the
    // last set; empty without a group or sets.
    std::shared_ptr<CBuildSettings_ResSetLoadInfo> FindResSetLoadInfo(const std::string& device) const;
    // Language code to its packages, from the "Lang Packages" entries "code;package;package...".
    void FillLanguagePackages(std::map<std::string, std::vector<std::string>>& out) const;

    std::vector<std::string> m_LangPackages;
};
} // namespace Tovra
