#pragma once
// The resources side of the build settings: a resources set (how content is converted for the devices that
// load it), the groups of sets of one platform, their container and the repository location, and the
// load-information form of a set. The chain from the set base to the complete set is linear, one class a
// medium, so a complete set carries every medium's fields.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/BuildSettings/CBuildSettings.h"

namespace Tovra
{
class CBuildSettings_ResourcesSetBase : public CBuildSettings
{
    TV_RTTI_CLASS(CBuildSettings_ResourcesSetBase, CBuildSettings)

public:
    // The parent group's "Target platform"; 0 when the parent is no group.
    int32_t GetTargetPlatform() const;
    // Copies "Multivalue Groups"; returns "Use custom multivalue groups".
    bool GetMultivalueGroups(std::vector<std::string>& out) const;
    // Lists every device configuration of the set's platform as supported.
    void InitDefaults() override;
    bool SupportsDevice(const std::string& device) const;

    std::vector<std::string> m_SupportedDevices;
    bool m_UseCustomMultivalueGroups = false;
    std::vector<std::string> m_MultivalueGroups;
};

// Per-medium settings. Only the fields the game reads at run time are reflected here; the conversion
// settings the package tool alone uses are not part of the game.
class CBuildSettings_Textures : public CBuildSettings_ResourcesSetBase
{
    TV_RTTI_CLASS(CBuildSettings_Textures, CBuildSettings_ResourcesSetBase)

public:
    // Zoom settings of one scene type (0..10).
    struct SSceneZoomSettings
    {
        float m_TexturesDpiFactor = 1.0f;
        float m_MaxZoomFactor = 1.0f;
    };
    static constexpr uint32_t kSceneTypeCount = 11;

    // How far the player may zoom a scene of the type; 1.0 for a type above 10 (negative types compare as
    // large unsigned values).
    float GetMaxZoomFactor(uint32_t sceneType) const
    {
        return sceneType < kSceneTypeCount ? m_SceneZoom[sceneType].m_MaxZoomFactor : 1.0f;
    }

    // Not reflected yet: the per-scene-type fields need the reflection's field paths.
    SSceneZoomSettings m_SceneZoom[kSceneTypeCount];
};

class CBuildSettings_Fonts : public CBuildSettings_Textures
{
    TV_RTTI_CLASS(CBuildSettings_Fonts, CBuildSettings_Textures)

public:
    std::string m_FontsDefinitionsFile;
    float m_DefaultGenSizeFactor = 1.0f;
    bool m_UseEngineTextureFormat = true;
};

class CBuildSettings_Texts : public CBuildSettings_Fonts
{
    TV_RTTI_CLASS(CBuildSettings_Texts, CBuildSettings_Fonts)

public:
    const std::vector<std::string>& GetTextFiles() const { return m_TextFiles; }

    std::vector<std::string> m_TextFiles;
};

class CBuildSettings_Sounds : public CBuildSettings_Texts
{
    TV_RTTI_CLASS(CBuildSettings_Sounds, CBuildSettings_Texts)
};

class CBuildSettings_Videos : public CBuildSettings_Sounds
{
    TV_RTTI_CLASS(CBuildSettings_Videos, CBuildSettings_Sounds)

public:
    // "Container" of "Target format": 0 OGG, 1 WEBM, 2 MP4, 3 BINK.
    int32_t m_TargetContainer = 0;
};

class CBuildSettings_ResourcesSet : public CBuildSettings_Videos
{
    TV_RTTI_CLASS(CBuildSettings_ResourcesSet, CBuildSettings_Videos)

public:
    bool EditorQueryA() override { return true; }
    bool EditorQueryB() override { return true; }
    // Listed for a desktop's larger screens only, without its base configuration.
    bool IsHighResolutionOnly() const;
};

class CBuildSettings_ResSetLoadInfo : public CBuildSettings_ResourcesSet
{
    TV_RTTI_CLASS(CBuildSettings_ResSetLoadInfo, CBuildSettings_ResourcesSet)

public:
    std::vector<std::string> m_Packages;
    std::vector<std::string> m_LocPackages;
    bool m_Crop43FSVid = false;
};

class CBuildSettings_ResSetGroup : public CBuildSettings
{
    TV_RTTI_CLASS(CBuildSettings_ResSetGroup, CBuildSettings)

public:
    void GetChildClasses(std::vector<std::pair<std::string, std::string>>& out) override;
    bool EditorQueryA() override { return true; }
    bool EditorQueryB() override { return true; }
    bool EditorQueryC() override { return true; }

    // The object itself when it is a load-information set, then its children's, depth first.
    static void CollectResSetLoadInfos(const std::shared_ptr<CHierarchyObject>& object,
                                       std::vector<std::shared_ptr<CBuildSettings_ResSetLoadInfo>>& out);

    int32_t m_TargetPlatform = 0;
};

class CBuildSettings_ResSetDefinitions : public CBuildSettings
{
    TV_RTTI_CLASS(CBuildSettings_ResSetDefinitions, CBuildSettings)

public:
    void GetChildClasses(std::vector<std::pair<std::string, std::string>>& out) override;
};

class CBuildSettings_ResourcesLocation : public CBuildSettings
{
    TV_RTTI_CLASS(CBuildSettings_ResourcesLocation, CBuildSettings)

public:
    std::string m_Path;
};
} // namespace Tovra
