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
class IXMLNode;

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

// Per-medium settings. The game reads only the zoom limits, the item slot scale, the font script, the text
// files and the movie container; every other field is stored for the package tool and the editor.
class CBuildSettings_Textures : public CBuildSettings_ResourcesSetBase
{
    TV_RTTI_CLASS(CBuildSettings_Textures, CBuildSettings_ResourcesSetBase)

public:
    // Atlas categories 0 "Compressed" .. 4 "Optimize For Size (alpha)".
    static constexpr uint32_t kAtlasCategoryCount = 5;
    static constexpr uint32_t kAlphaCategory = 4;
    // Containers 0 DDS, 1 PVR, 2 PKM (4: unknown text); formats 0 DXT5 .. 5 ETC1 (7: unknown text).
    struct SAtlasFormatSettings
    {
        int32_t m_Container = 0;
        int32_t m_TextureFormat = 0;
        int32_t m_MaxSize = 1024;
        int32_t m_FrameSize = 1;
        int32_t m_ColorDownscale = 1;
        int32_t m_AlphaDownscale = 2;
        bool m_Dithering = false;
        bool m_SquareOnly = false;

        bool operator==(const SAtlasFormatSettings&) const = default;
    };
    // Zoom settings of one scene type (0..10).
    struct SSceneZoomSettings
    {
        float m_TexturesDpiFactor = 1.0f;
        float m_MaxZoomFactor = 1.0f;
    };
    static constexpr uint32_t kSceneTypeCount = 11;
    static constexpr uint32_t kItemsSceneType = 10;

    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void InitDefaults() override;
    // The downscales of the alpha category matter only for a PKM/ETC1 atlas; the editor locks them
    // otherwise.
    void UpdateDownscaleLocks();
    bool AreDownscalesLocked() const { return m_DownscalesLocked; }

    // How far the player may zoom a scene of the type; 1.0 for a type above 10 (negative types compare as
    // large unsigned values).
    float GetMaxZoomFactor(uint32_t sceneType) const
    {
        return sceneType < kSceneTypeCount ? m_SceneZoom[sceneType].m_MaxZoomFactor : 1.0f;
    }
    float GetItemSlotScale() const { return m_ItemSlotScale; }

    float m_DefaultDpi = 100.0f;
    bool m_UseEngineTextureFormat = false;
    SAtlasFormatSettings m_Atlas[kAtlasCategoryCount];
    SSceneZoomSettings m_SceneZoom[kSceneTypeCount];
    float m_ItemSlotScale = 1.0f;
    bool m_ItemSlotScaleDefault = true;

protected:
    // Tells the object that every reflected field of its class changed, base classes' fields first.
    void NotifyAllFieldsChanged();
    // A write as the editor makes it: stored and announced only when the value differs.
    template <class T>
    void WriteField(const char* path, const char* name, T value);

private:
    bool m_DownscalesLocked = true;
};

class CBuildSettings_Fonts : public CBuildSettings_Textures
{
    TV_RTTI_CLASS(CBuildSettings_Fonts, CBuildSettings_Textures)

public:
    // Shows the clean-up's result to the user; tests put a recorder in place (null restores the box).
    using MessageHook = void (*)(const std::string& text, const std::string& caption);
    static void SetMessageHook(MessageHook hook);

    void OnPropertyChange(const CClassField* field) override;
    void InitDefaults() override;

    // The font script's root element with its font elements (also those of "language" elements), or null
    // when the script cannot be read or is no font script.
    std::shared_ptr<IXMLNode> LoadFontDefinitions(std::vector<std::shared_ptr<IXMLNode>>& fonts) const;
    // Removes every "gensize" equal to the one the font's size and the set's factor give, writes the script
    // back and reports the count; returns how many were removed (-1 when the script could not be read).
    int32_t ClearRedundantGensizes();
    // Writes a temporary file beside the script and renames it over the script, so a failed write leaves
    // the old script as it was.
    bool SaveFontScript(const std::shared_ptr<IXMLNode>& root) const;

    const std::string& GetFontsDefinitionsFile() const { return m_FontsDefinitionsFile; }
    float GetDefaultGensizeFactor() const { return m_DefaultGenSizeFactor; }

    std::string m_FontsDefinitionsFile;
    float m_DefaultGenSizeFactor = 1.0f;
    bool m_UseEngineFontTextureFormat = true;

private:
    bool m_ClearingInProgress = false;
};

class CBuildSettings_Texts : public CBuildSettings_Fonts
{
    TV_RTTI_CLASS(CBuildSettings_Texts, CBuildSettings_Fonts)

public:
    void InitDefaults() override;
    const std::vector<std::string>& GetTextFiles() const { return m_TextFiles; }

    std::vector<std::string> m_TextFiles;
};

class CBuildSettings_Sounds : public CBuildSettings_Texts
{
    TV_RTTI_CLASS(CBuildSettings_Sounds, CBuildSettings_Texts)

public:
    // Sound types 0 "Sound", 1 "VoiceOver", 2 "Music".
    static constexpr uint32_t kSoundTypeCount = 3;
    // Containers 0 WAV, 1 OGG, 2 CAF, 3 M4A; codecs 0 PCM, 1 Vorbis, 2 AAC, 3 IMA4, 4 ALAC; sample rates
    // 0 8000 .. 5 44100, 6 48000; bit rates 0 Irrelevant, 1 64k .. 3 96k .. 5 160k .. 9 320k.
    struct SAudioSettings
    {
        int32_t m_Container = 0;
        int32_t m_Codec = 0;
        int32_t m_SampleRate = 5;
        bool m_Mono = false;
        int32_t m_BitRate = 0;

        bool operator==(const SAudioSettings&) const = default;
    };
    struct SAudioPreset
    {
        const char* m_Name;
        SAudioSettings m_Settings;
    };

    CBuildSettings_Sounds();

    void OnPropertyChange(const CClassField* field) override;
    void InitDefaults() override;

    static const std::vector<SAudioPreset>& BuildAudioPresets();
    static int32_t FindAudioPreset(const std::string& name);
    static SAudioSettings GetAudioPresetSettings(int32_t index);
    void ApplyAudioPreset(int32_t soundType, int32_t preset);
    void ApplyAudioPresetByName(int32_t soundType, const std::string& name);

    int32_t m_Preset[kSoundTypeCount] = {0, 0, 0};
    SAudioSettings m_Audio[kSoundTypeCount];
};

class CBuildSettings_Videos : public CBuildSettings_Sounds
{
    TV_RTTI_CLASS(CBuildSettings_Videos, CBuildSettings_Sounds)

public:
    // Containers 0 OGG, 1 WEBM, 2 MP4, 3 BINK; codecs 0 Theora, 1 VP8, 2 H264, 3 Bink; profiles 0 Baseline,
    // 1 Main, 2 High.
    struct SVideoTargetFormat
    {
        bool m_SourceFormat = false;
        int32_t m_Container = 0;
        int32_t m_Codec = 0;
        int32_t m_CodecProfile = 2;
        int32_t m_CodecLevel = 30;
        int32_t m_ReferenceFrames = 1;
        int32_t m_ReferenceBitrate = 4000;
        int32_t m_MinBitrate = 1000;
        int32_t m_MaxBitrate = 10000;
        int32_t m_MaxBufferSize = 10000;
        float m_Scale = 1.0f;
        bool m_OutsidePackages = false;

        bool operator==(const SVideoTargetFormat&) const = default;
    };

    void OnPropertyChange(const CClassField* field) override;
    void InitDefaults() override;

    SVideoTargetFormat m_TargetFormat;
    SVideoTargetFormat m_FullscreenTargetFormat;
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
