/*
 * Keeps the per-resource records of a project: messages by key, type codes and the settings for
 * videos and textures. Messages sit in two lists paired by index, which the message methods keep
 * in step. Where settings exclude each other, OnPropertyChange corrects the opposing one through
 * SetProperty, which writes the field and then notifies of the change. The conditions in front of
 * those writes no longer hold once the writes are done, so a notification that leads back here
 * comes to rest.
 */
#include "core/Source/ProjectObjects/CProject_Resources.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CProject_ResourcesRoot, 26)
TV_RTTI_IMPLEMENT(CProject_Resources, 10)
TV_RTTI_IMPLEMENT(CProject_TextureResources, 10)
TV_RTTI_IMPLEMENT(CProject_TextureResourcesUsed, 10)
TV_RTTI_IMPLEMENT(CProject_TextureResourcesUnused, 10)
TV_RTTI_IMPLEMENT(CProject_Resource, 10)
TV_RTTI_IMPLEMENT(CProject_FontResource, 10)
TV_RTTI_IMPLEMENT(CProject_SoundResource, 10)
TV_RTTI_IMPLEMENT(CProject_VideoResource, 10)
TV_RTTI_IMPLEMENT(CProject_TextureResource, 10)
TV_RTTI_IMPLEMENT(CProject_LocalizedTextResource, 10)

namespace
{
constexpr int32_t kTypeTexture = 0;
constexpr int32_t kTypeVideo = 2;
// Indexed by the stored code, 0 to 6: code 1 gives 2.0 and code 4 gives 0.5. ShrinksTexture relies
// on this order, with the factors above 1 at codes 1 to 3.
constexpr float kDownscaleFactors[] = {1.0f, 2.0f, 4.0f, 8.0f, 0.5f, 0.25f, 0.125f};

bool IsField(const CClassField* field, const char* name)
{
    return field != nullptr && field->GetName() == name;
}

// Codes 1 to 3 ("2", "4", "8") shrink the texture.
bool ShrinksTexture(int32_t code)
{
    return code >= 1 && code <= 3;
}
} // namespace

bool CProject_ResourcesRoot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "GatheredContexts", &CProject_ResourcesRoot::m_GatheredContexts) |
                   FieldFlags(0x01));
    return true;
}

bool CProject_Resources::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CProject_TextureResources::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CProject_TextureResourcesUsed::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CProject_TextureResourcesUnused::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CProject_Resource::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Both message lists are registered fields, so they can be filled by other means than
    // SetMessage; the message methods therefore do not take equal lengths for granted.
    type->AddField(CreateField("", "ErrorMessages", &CProject_Resource::m_ErrorMessages) | FieldFlags(0x01));
    type->AddField(CreateField("", "MessageKeys", &CProject_Resource::m_MessageKeys) | FieldFlags(0x01));
    type->AddField(CreateField("", "Resource type", &CProject_Resource::m_ResourceType) | FieldFlags(0x01));
    return true;
}

bool CProject_FontResource::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CProject_SoundResource::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Sound category", &CProject_SoundResource::m_SoundCategory) |
                   FieldFlags(0x40));
    return true;
}

// OnPropertyChange and SetProperty find these fields by the same strings. A name changed here
// alone would turn the rules off without an error, as an unknown name is ignored there.
bool CProject_VideoResource::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Fullscreen video", &CProject_VideoResource::m_FullscreenVideo));
    type->AddField(CreateField("", "Force source format", &CProject_VideoResource::m_ForceSourceFormat));
    type->AddField(CreateField("", "Size scale", &CProject_VideoResource::m_SizeScale) | FieldFlags(0x40));
    type->AddField(CreateField("", "Bitrate scale", &CProject_VideoResource::m_BitrateScale) |
                   FieldFlags(0x40));
    return true;
}

bool CProject_TextureResource::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Exclude from atlas", &CProject_TextureResource::m_ExcludeFromAtlas) |
                   FieldFlags(0x01) |
                   FieldDescription(
                       "When this flag is set, the texture will not be stored in atlases, but added to packs "
                       "as-is."));
    type->AddField(
        CreateField("", "Force common group", &CProject_TextureResource::m_ForceCommonGroup) |
        FieldFlags(0x01) |
        FieldDescription(
            "When this flag is set, the texture will be stored in common group (i.e. HUD), instead "
            "of automatic assignment to per-location atlas."));
    type->AddField(
        CreateField("", "Atlas downscale factor", &CProject_TextureResource::m_AtlasDownscaleFactor) |
        FieldFlags(0x40));
    type->AddField(CreateField("", "Sharpen if scaled", &CProject_TextureResource::m_SharpenIfScaled) |
                   FieldFlags(0x01) |
                   FieldDescription("For now sharpen is always disabled when downsaling texture"));
    type->AddField(CreateField("", "Is wrapped", &CProject_TextureResource::m_IsWrapped) |
                   FieldDescription(
                       "Check this flag when texture is used wrapped or with UV values beyond [0,1] range"));
    type->AddField(CreateField("", "Atlas category", &CProject_TextureResource::m_AtlasCategory) |
                   FieldFlags(0x40));
    return true;
}

bool CProject_LocalizedTextResource::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// ---- Messages --------------------------------------------------------------------------------------------

void CProject_Resource::ClearMessages()
{
    m_MessageKeys.clear();
    m_ErrorMessages.clear();
}

// Looks at the keys alone, so it can be true where GetMessage returns an empty string because the
// message list is shorter.
bool CProject_Resource::HasMessage(const ResourceMessageId& id) const
{
    return std::find(m_MessageKeys.begin(), m_MessageKeys.end(), id.Join()) != m_MessageKeys.end();
}

std::string CProject_Resource::GetMessage(const ResourceMessageId& id) const
{
    auto it = std::find(m_MessageKeys.begin(), m_MessageKeys.end(), id.Join());
    const size_t index = static_cast<size_t>(it - m_MessageKeys.begin());
    // The lists are parallel, but a file may hold fewer messages than keys.
    return it != m_MessageKeys.end() && index < m_ErrorMessages.size() ? m_ErrorMessages[index]
                                                                       : std::string();
}

// Replaces, adds or, with an empty message, removes. With keys {a, b} and messages {x, y}, an
// empty message for a leaves {b} and {y}; an empty message for an absent key changes nothing.
void CProject_Resource::SetMessage(const std::string& message, const ResourceMessageId& id)
{
    const std::string key = id.Join();
    auto it = std::find(m_MessageKeys.begin(), m_MessageKeys.end(), key);
    if (it != m_MessageKeys.end())
    {
        const size_t index = static_cast<size_t>(it - m_MessageKeys.begin());
        // Fills up a message list that is too short: with two keys, one message and the second key
        // found, index is 1 and the list grows to 2 before that slot is written or erased.
        if (m_ErrorMessages.size() <= index)
            m_ErrorMessages.resize(index + 1);
        if (!message.empty())
        {
            m_ErrorMessages[index] = message;
        }
        else
        {
            // The index was taken beforehand because erasing from the keys invalidates the
            // iterator. The same position must go from both lists, or later messages would pair
            // with other keys.
            m_MessageKeys.erase(it);
            m_ErrorMessages.erase(m_ErrorMessages.begin() + static_cast<std::ptrdiff_t>(index));
        }
        return;
    }
    if (message.empty())
        return;
    // Keys without messages (a damaged file) would pair the new message with another key.
    m_ErrorMessages.resize(m_MessageKeys.size());
    m_MessageKeys.push_back(key);
    m_ErrorMessages.push_back(message);
}

void CProject_Resource::SetProperty(const char* name, const char* text)
{
    std::shared_ptr<CClassField> field = GetTypeInfo()->FindFieldInGroup("", name);
    if (!field)
        return;
    // The value is written before the notification, so that whoever hears of the change reads the
    // new one.
    field->SetFromString(this, text, GetPropertyInstanceTag());
    NotifyFieldChanged(field.get());
}

// ---- Videos ----------------------------------------------------------------------------------------------

int32_t CProject_VideoResource::GetResourceType() const
{
    return m_ResourceType == kTypeUnset ? kTypeVideo : m_ResourceType;
}

// The class's own type is not stored while none is set: setting 2 on an unset video leaves
// kTypeUnset, and GetResourceType still answers 2. With another type stored before, 2 is written.
void CProject_VideoResource::SetResourceType(int32_t type)
{
    if (type == kTypeVideo && m_ResourceType == kTypeUnset)
        return;
    m_ResourceType = type;
}

// Keeps the source format flag and scales other than 1 apart, the last change winning. Setting the
// flag puts both scales to 1; setting the size scale to 0.5 clears the flag and leaves the bitrate
// scale as it is. Clearing the flag, or setting a scale to 1, changes nothing else.
void CProject_VideoResource::OnPropertyChange(const CClassField* field)
{
    if (IsField(field, "Force source format"))
    {
        if (m_ForceSourceFormat)
        {
            SetProperty("Size scale", "1");
            SetProperty("Bitrate scale", "1");
        }
    }
    else if ((IsField(field, "Size scale") && m_SizeScale != 1.0f) ||
             (IsField(field, "Bitrate scale") && m_BitrateScale != 1.0f))
    {
        SetProperty("Force source format", "0");
    }
}

// ---- Textures --------------------------------------------------------------------------------------------

int32_t CProject_TextureResource::GetResourceType() const
{
    return m_ResourceType == kTypeUnset ? kTypeTexture : m_ResourceType;
}

void CProject_TextureResource::SetResourceType(int32_t type)
{
    if (type == kTypeTexture && m_ResourceType == kTypeUnset)
        return;
    m_ResourceType = type;
}

float CProject_TextureResource::GetAtlasDownscaleFactor() const
{
    // The count is made signed so that a negative code compares as negative. A code outside the
    // table, such as -1 or 7, gives 1.0; code 3 gives 8.0.
    const int32_t count = static_cast<int32_t>(sizeof kDownscaleFactors / sizeof kDownscaleFactors[0]);
    return m_AtlasDownscaleFactor >= 0 && m_AtlasDownscaleFactor < count
               ? kDownscaleFactors[m_AtlasDownscaleFactor]
               : 1.0f;
}

// Codes 0 and 4 to 6 leave the flag alone. Testing the flag as well avoids a write and its
// notification when there is nothing to clear.
void CProject_TextureResource::ApplySharpenRule()
{
    // A shrunk texture is never sharpened.
    if (ShrinksTexture(m_AtlasDownscaleFactor) && m_SharpenIfScaled)
        SetProperty("Sharpen if scaled", "0");
}

void CProject_TextureResource::OnLoad()
{
    CProject_Resource::OnLoad();
    // Brings a loaded texture into line if it holds both a shrinking code and the sharpen flag.
    ApplySharpenRule();
}

void CProject_TextureResource::OnPropertyChange(const CClassField* field)
{
    // Both fields are watched, since a change to either can break the rule: at code 2, switching
    // sharpening on sets it back to 0.
    if (IsField(field, "Atlas downscale factor") || IsField(field, "Sharpen if scaled"))
        ApplySharpenRule();
}
} // namespace Tovra
