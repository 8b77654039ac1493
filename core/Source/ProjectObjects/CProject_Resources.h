#pragma once
// The resource tree of the developer report tools: a resources root with groups of resource entries, one
// entry per texture, sound, video, font or localized text, each with the problems the reports found for it
// and the packing and re-encoding options the build reads. Only the report tools build and read it.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"

namespace Tovra
{
// The key of one report message: three texts joined with "-".
struct ResourceMessageId
{
    std::string m_First;
    std::string m_Second;
    std::string m_Third;

    std::string Join() const { return m_First + "-" + m_Second + "-" + m_Third; }
};

class CProject_ResourcesRoot : public CHierarchyRoot
{
    TV_RTTI_CLASS(CProject_ResourcesRoot, CHierarchyRoot)

public:
    std::vector<std::string>& GetGatheredContexts() { return m_GatheredContexts; }

private:
    std::vector<std::string> m_GatheredContexts;
};

class CProject_Resources : public CHierarchyObject
{
    TV_RTTI_CLASS(CProject_Resources, CHierarchyObject)
};

class CProject_TextureResources : public CProject_Resources
{
    TV_RTTI_CLASS(CProject_TextureResources, CProject_Resources)
};

class CProject_TextureResourcesUsed : public CProject_Resources
{
    TV_RTTI_CLASS(CProject_TextureResourcesUsed, CProject_Resources)
};

class CProject_TextureResourcesUnused : public CProject_Resources
{
    TV_RTTI_CLASS(CProject_TextureResourcesUnused, CProject_Resources)
};

class CProject_Resource : public CHierarchyObject
{
    TV_RTTI_CLASS(CProject_Resource, CHierarchyObject)

public:
    // "Resource type" while no kind was stored.
    static constexpr int32_t kTypeUnset = 12;

    virtual void ClearMessages();
    virtual bool HasMessage(const ResourceMessageId& id) const;
    virtual std::string GetMessage(const ResourceMessageId& id) const;
    // Stores or replaces the message of the identifier; an empty message removes it.
    virtual void SetMessage(const std::string& message, const ResourceMessageId& id);
    virtual int32_t GetResourceType() const { return m_ResourceType; }
    virtual void SetResourceType(int32_t type) { m_ResourceType = type; }

    const std::vector<std::string>& GetMessageKeys() const { return m_MessageKeys; }
    const std::vector<std::string>& GetErrorMessages() const { return m_ErrorMessages; }

protected:
    // Sets a reflected field of the empty group from its text form and tells OnPropertyChange.
    void SetProperty(const char* name, const char* text);

    std::vector<std::string> m_ErrorMessages;
    std::vector<std::string> m_MessageKeys;
    int32_t m_ResourceType = kTypeUnset;
};

class CProject_FontResource : public CProject_Resource
{
    TV_RTTI_CLASS(CProject_FontResource, CProject_Resource)
};

class CProject_SoundResource : public CProject_Resource
{
    TV_RTTI_CLASS(CProject_SoundResource, CProject_Resource)

public:
    int32_t GetSoundCategory() const { return m_SoundCategory; }

private:
    int32_t m_SoundCategory = 0;
};

class CProject_VideoResource : public CProject_Resource
{
    TV_RTTI_CLASS(CProject_VideoResource, CProject_Resource)

public:
    int32_t GetResourceType() const override;
    void SetResourceType(int32_t type) override;
    void OnPropertyChange(const CClassField* field) override;

    bool IsFullscreenVideo() const { return m_FullscreenVideo; }
    bool IsSourceFormatForced() const { return m_ForceSourceFormat; }
    float GetSizeScale() const { return m_SizeScale; }
    float GetBitrateScale() const { return m_BitrateScale; }

private:
    bool m_FullscreenVideo = false;
    bool m_ForceSourceFormat = false;
    float m_SizeScale = 1.0f;
    float m_BitrateScale = 1.0f;
};

class CProject_TextureResource : public CProject_Resource
{
    TV_RTTI_CLASS(CProject_TextureResource, CProject_Resource)

public:
    int32_t GetResourceType() const override;
    void SetResourceType(int32_t type) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

    bool IsExcludedFromAtlas() const { return m_ExcludeFromAtlas; }
    bool IsForcedToCommonGroup() const { return m_ForceCommonGroup; }
    // The factor of the "Atlas downscale factor" code; 1.0 for a code outside the table.
    float GetAtlasDownscaleFactor() const;
    int32_t GetAtlasCategoryNumber() const { return m_AtlasCategory + 1; }
    bool IsSharpenIfScaled() const { return m_SharpenIfScaled; }
    bool IsWrapped() const { return m_IsWrapped; }
    // A text the reports keep with the entry.
    const std::string& GetReportText() const { return m_ReportText; }
    void SetReportText(const std::string& text) { m_ReportText = text; }

private:
    void ApplySharpenRule();

    bool m_ExcludeFromAtlas = false;
    bool m_ForceCommonGroup = false;
    int32_t m_AtlasDownscaleFactor = 0;
    bool m_SharpenIfScaled = true;
    bool m_IsWrapped = false;
    int32_t m_AtlasCategory = 0;
    std::string m_ReportText;
};

class CProject_LocalizedTextResource : public CProject_Resource
{
    TV_RTTI_CLASS(CProject_LocalizedTextResource, CProject_Resource)
};
} // namespace Tovra
