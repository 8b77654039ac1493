/*
 * Describes one resources set as a chain of classes, each adding a layer: devices, textures,
 * fonts, texts, sounds and videos. InitDefaults and OnPropertyChange call down this chain;
 * defaults run base first, because later layers and the atlas table depend on the device list and
 * target platform found below. The platform comes from the parent group, so a set must hang below
 * its group before it gets its defaults. Dependent fields are kept in step by change handlers that
 * recognise fields by name and group path, so those texts must match the registered ones. The font
 * layer can also rewrite its script on disk.
 */
#include "core/Source/BuildSettings/CBuildSettings_ResourcesSet.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/FileSystem/CAtomicFileStream.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Porting/IDeviceTypeInfo.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "newrenderer/Source/ResourceManagers/FontScript.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"

namespace Tovra
{
// CBuildSettings_Textures takes kClassFieldsReported for the whole class, and its RegisterMembers
// accordingly does not put kBuildSettingsField on its single fields.
TV_RTTI_IMPLEMENT(CBuildSettings_ResourcesSetBase, 0)
TV_RTTI_IMPLEMENT(CBuildSettings_Textures, kClassFieldsReported)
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

// The position is the index into m_Atlas and the text is the group path of that category's fields.
// InitDefaults relies on the order too: index 3 is "Best Quality" and gets values of its own on
// Android.
constexpr const char* kSetAtlasCategoryNames[CBuildSettings_Textures::kAtlasCategoryCount] = {
    "Compressed", "Optimize For Size", "Optimize For Size (gradients)", "Best Quality",
    "Optimize For Size (alpha)"};
// Parallel to m_SceneZoom: entry i names the scene type whose zoom settings lie at index i.
// "Items" is also spelled out in the registration of "Item Slot Scale" and in the change handler,
// so the three must agree.
constexpr const char* kSetSceneTypeNames[CBuildSettings_Textures::kSceneTypeCount] = {
    "Location", "HO", "Cutscene", "Minigame", "Diary", "Zoom", "Mainmenu", "Dialog", "Unspecified", "HUD",
    "Items"};
// Index for m_Preset and m_Audio and at the same time the group path of the matching fields.
// ApplyAudioPreset goes from index to path and SetSoundTypeFromPath goes back.
constexpr const char* kSetSoundTypeNames[CBuildSettings_Sounds::kSoundTypeCount] = {"Sound", "VoiceOver",
                                                                                  "Music"};
// Values of a group's m_TargetPlatform that get defaults of their own in this code.
constexpr int32_t kSetPlatformIos = 2;
constexpr int32_t kSetPlatformAndroid = 3;
constexpr int32_t kSetPlatformMetro = 4;

// A member inside a table of records the object holds by value: its byte offset from the object's start.
template <class C, class R, size_t N, class T>
std::shared_ptr<CClassField> CreateTableField(std::string_view path, std::string_view name, R (C::*table)[N],
                                              size_t index, T R::*member)
{
    // A real object is needed to measure how far the member lies from the start of its record. It
    // is value-initialised and used for its addresses only.
    const R probe{};
    const size_t inner = static_cast<size_t>(reinterpret_cast<const unsigned char*>(&(probe.*member)) -
                                             reinterpret_cast<const unsigned char*>(&probe));
    // The offset is the start of the table, plus the records before this one, plus the place
    // inside the record. With records of 32 bytes and a member at byte 4, index 2 adds 2 * 32 + 4
    // = 68 to the start of the table.
    const size_t offset = FieldDetail::MemberOffset(table) + index * sizeof(R) + inner;
    // The offset is narrowed to 16 bits, so a table member must start within the first 65536 bytes
    // of the object. T must be the member's exact type, since the field accesses the memory
    // through it.
    return FieldDetail::MakeField<cClassSimpleFieldImpl<T, 0>>(path, name, static_cast<uint16_t>(offset));
}

// Gives the position of the name, so "PVR" is 1 and "PKM" is 2. The match is exact, including
// case, and anything else gives 4. The text must not be null; InitDefaults tests that before
// calling.
int32_t SetTextureContainerFromString(const char* text)
{
    static constexpr const char* kNames[] = {"DDS", "PVR", "PKM"};
    for (int32_t i = 0; i < 3; ++i)
        if (std::string_view(text) == kNames[i])
            return i;
    return 4;
}

// Works like the container lookup: "DXT5" is 0, "ETC1" is 5 and an unknown name gives 7.
// UpdateDownscaleLocks and the Android defaults use these positions as plain numbers, so the order
// of the list must not change.
int32_t SetTextureFormatFromString(const char* text)
{
    static constexpr const char* kNames[] = {"DXT5", "A8R8G8B8", "OGLPVRTC4", "OGL4444", "OGL8888", "ETC1"};
    for (int32_t i = 0; i < 6; ++i)
        if (std::string_view(text) == kNames[i])
            return i;
    return 7;
}

int32_t SetSoundTypeFromPath(std::string_view path)
{
    for (int32_t i = 0; i < static_cast<int32_t>(CBuildSettings_Sounds::kSoundTypeCount); ++i)
        if (path == kSetSoundTypeNames[i])
            return i;
    // Lies beyond the three sound types. Callers must compare the result with kSoundTypeCount
    // before using it as an index, because fields of other layers arrive with paths that are not
    // sound types.
    return 4;
}

// Accepts an optional sign followed by digits only; spaces, an empty text and a lone sign are
// refused. On failure the out value is left as it was, so the caller has to supply the default.
bool ParseSetDecimal(const char* text, int32_t& out)
{
    std::string_view view(text);
    if (view.empty())
        return false;
    size_t i = view[0] == '-' || view[0] == '+' ? 1 : 0;
    if (i == view.size())
        return false;
    // Held in 64 bits so that the step past the 32-bit limit can be seen before it is stored.
    int64_t value = 0;
    for (; i < view.size(); ++i)
    {
        if (view[i] < '0' || view[i] > '9')
            return false;
        value = value * 10 + (view[i] - '0');
        // Tested after each digit, so the sum never grows far beyond the limit: 2147483647 passes
        // and 2147483648 fails. The test is on the value without its sign, so -2147483647 is the
        // lowest number accepted.
        if (value > 0x7FFFFFFF)
            return false;
    }
    out = static_cast<int32_t>(view[0] == '-' ? -value : value);
    return true;
}

bool ParseSetTruth(const char* text)
{
    // Lowered in a copy, so "True" and "TRUE" count as well. Anything other than "true" or "1" is
    // false, "yes" included.
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower == "true" || lower == "1";
}

bool Lists(const std::vector<std::string>& list, const char* name)
{
    // Compares whole names, so "windows" is not found in a list that holds only "windows_900p".
    // IsHighResolutionOnly depends on that.
    return std::find(list.begin(), list.end(), name) != list.end();
}
} // namespace

int32_t CBuildSettings_ResourcesSetBase::GetTargetPlatform() const
{
    // Only the direct parent is asked. Without a parent, or below an object of another class, the
    // platform is 0, and the defaults are then chosen for platform 0.
    const auto group = DynamicCast<CBuildSettings_ResSetGroup>(GetParent());
    return group ? group->m_TargetPlatform : 0;
}

bool CBuildSettings_ResourcesSetBase::GetMultivalueGroups(std::vector<std::string>& out) const
{
    // The list is handed out in either case; the return value says whether the set wants its own
    // groups to be used. A caller must look at the result and not at whether the list is empty.
    out = m_MultivalueGroups;
    return m_UseCustomMultivalueGroups;
}

void CBuildSettings_ResourcesSetBase::InitDefaults()
{
    // Without an environment the device list stays as it is, and the texture defaults then fall
    // back to the "windows" device.
    ISceneEnvironment* environment = SceneServices().m_Environment;
    if (environment == nullptr)
        return;
    // The device names depend on the target platform and are appended in the order given. The
    // first one matters, because the texture layer reads its atlas defaults from that device.
    for (std::string& device : environment->GetDeviceNames(GetTargetPlatform()))
        m_SupportedDevices.push_back(std::move(device));
}

bool CBuildSettings_ResourcesSetBase::SupportsDevice(const std::string& device) const
{
    // An exact, case-sensitive match, which the load information uses to pick the set for a
    // device.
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

void CBuildSettings_Textures::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CBuildSettings_ResourcesSetBase::Initialize(hierarchy);
    // The lock is derived from the alpha category and not registered as a field, so it is worked
    // out again here, after loading and after edits of that category.
    UpdateDownscaleLocks();
}

void CBuildSettings_Textures::OnLoad()
{
    CBuildSettings_ResourcesSetBase::OnLoad();
    UpdateDownscaleLocks();
    // Older files carry no slot scale of their own: they take the "Items" DPI factor once.
    if (m_ItemSlotScaleDefault)
    {
        // Clearing the flag is what makes this happen once: when the object is saved and loaded
        // again, the stored scale is kept even if the "Items" factor has changed since.
        m_ItemSlotScale = m_SceneZoom[kItemsSceneType].m_TexturesDpiFactor;
        m_ItemSlotScaleDefault = false;
    }
}

void CBuildSettings_Textures::UpdateDownscaleLocks()
{
    const SAtlasFormatSettings& alpha = m_Atlas[kAlphaCategory];
    // The downscales are open only for container 2 with format 5, which the name lists above call
    // "PKM" and "ETC1". Any other pair locks them.
    m_DownscalesLocked = !(alpha.m_Container == 2 && alpha.m_TextureFormat == 5);
}

void CBuildSettings_Textures::OnPropertyChange(const CClassField* field)
{
    if (field != nullptr)
    {
        const std::string_view name = field->GetName();
        const std::string_view path = field->GetGroupPath();
        // The path test limits this to the alpha category; the same two field names exist for each
        // of the other categories and have no influence on the lock.
        if (field->GetGroup() == "Atlas Format" && path == kSetAtlasCategoryNames[kAlphaCategory] &&
            (name == "Container Format" || name == "Texture Format"))
            UpdateDownscaleLocks();
        // An edited scale is no longer a default, so the next load must not replace it with the
        // "Items" factor.
        if (name == "Item Slot Scale" && path == "Items")
            m_ItemSlotScaleDefault = false;
    }
    // The base class is called last and for a null field too, so it is told about each change
    // whatever this layer did with it.
    CBuildSettings_ResourcesSetBase::OnPropertyChange(field);
}

void CBuildSettings_Textures::NotifyAllFieldsChanged()
{
    // A copy: a handler may not change the list, but the pointers must outlive every call.
    const std::vector<std::shared_ptr<CClassField>> fields = GetTypeInfo()->GetFields();
    for (const std::shared_ptr<CClassField>& field : fields)
    {
        // Action fields are buttons and carry no value. Telling the handlers that one changed
        // would press it: "Clear redundant gensizes" would rewrite the font script, and the copy
        // button of the videos would start this loop again from within itself.
        if ((field->GetFlags() & kFieldEditorAction) != 0)
            continue;
        NotifyFieldChanged(field.get());
    }
}

// Finds the field by name and path in the object's own type, writes the value and reports the
// change as an edit would. T has to be the exact type of the registered member, since the address
// is untyped and a wider type would write over its neighbours.
template <class T>
void CBuildSettings_Textures::WriteField(const char* path, const char* name, T value)
{
    for (const std::shared_ptr<CClassField>& field : GetTypeInfo()->GetFields())
    {
        // Both texts are needed: "Codec" exists once for each sound type and again for the video
        // formats, and only the path tells them apart.
        if (field->GetName() != name || field->GetGroupPath() != path)
            continue;
        T* member = static_cast<T*>(field->GetMemberAddress(this));
        // An equal value is neither written nor reported. This is what lets the preset and its
        // settings write each other without running in circles.
        if (member == nullptr || *member == value)
            return;
        *member = value;
        // Called after the write, because the handlers read the new value from the member and not
        // from an argument.
        OnPropertyChange(field.get());
        return;
    }
}

void CBuildSettings_Textures::InitDefaults()
{
    // Must come first: it fills m_SupportedDevices, whose first name selects the device
    // description used below.
    CBuildSettings_ResourcesSetBase::InitDefaults();
    if (GetTargetPlatform() == kSetPlatformAndroid)
    {
        for (uint32_t i = 0; i < kAtlasCategoryCount; ++i)
        {
            // On Android the categories share container 2, format 5 and a frame of 4; only index
            // 3, "Best Quality", takes container 1, format 4 and a frame of 1.
            const bool best = i == 3;
            // The whole record is replaced, so members not named here go back to the defaults of
            // the struct.
            m_Atlas[i] = SAtlasFormatSettings{.m_Container = best ? 1 : 2,
                                              .m_TextureFormat = best ? 4 : 5,
                                              .m_MaxSize = 1024,
                                              .m_FrameSize = best ? 1 : 4};
        }
    }
    else
    {
        ISceneEnvironment* environment = SceneServices().m_Environment;
        // A set without devices is treated like one for "windows".
        const std::string device = m_SupportedDevices.empty() ? "windows" : m_SupportedDevices.front();
        for (uint32_t i = 0; i < kAtlasCategoryCount; ++i)
        {
            std::shared_ptr<IDeviceTypeInfo> info =
                environment != nullptr ? environment->FindDeviceByName(device) : nullptr;
            SAtlasFormatSettings& category = m_Atlas[i];
            // With no device description to read, fixed values are used. The downscale members are
            // not among them and keep what they held.
            if (!info)
            {
                category.m_Container = 0;
                category.m_TextureFormat = 0;
                category.m_MaxSize = 1024;
                category.m_FrameSize = 1;
                category.m_Dithering = false;
                category.m_SquareOnly = false;
                continue;
            }
            // The alpha category has no entry of its own in the device description. It copies
            // category 0, which the loop has already filled at this point, so the loop has to run
            // upwards.
            if (i == kAlphaCategory)
            {
                category = m_Atlas[0];
                continue;
            }
            // The keys count from 1 while the table counts from 0: index 0 reads
            // "Atlas.Category.1.Configuration.Type" and the other keys with that prefix.
            const std::string prefix = "Atlas.Category." + std::to_string(i + 1) + ".Configuration.";
            const auto value = [&](const char* key) { return info->GetValue((prefix + key).c_str()); };
            const char* text = value("Type");
            // A missing key gives 0, the first name in the list, whereas a key with an unknown
            // name gives 4. The format below makes the same distinction with 0 and 7.
            category.m_Container = text == nullptr ? 0 : SetTextureContainerFromString(text);
            text = value("Format");
            category.m_TextureFormat = text == nullptr ? 0 : SetTextureFormatFromString(text);
            text = value("MaxSize");
            // A missing key and a text that is not a number end in the same default. The parser
            // writes nothing on failure, so without this assignment the old size would remain.
            if (text == nullptr || !ParseSetDecimal(text, category.m_MaxSize))
                category.m_MaxSize = 1024;
            text = value("FrameSize");
            if (text == nullptr || !ParseSetDecimal(text, category.m_FrameSize))
                category.m_FrameSize = 1;
            text = value("Dithering");
            // A missing key counts as false; the null test has to come first because ParseSetTruth
            // builds a string from the text.
            category.m_Dithering = text != nullptr && ParseSetTruth(text);
            text = value("SquareOnly");
            category.m_SquareOnly = text != nullptr && ParseSetTruth(text);
        }
    }
    const auto group = DynamicCast<CBuildSettings_ResSetGroup>(GetParent());
    // Index 1 is "HO" in the scene type names; the other scene types keep their zoom limits.
    if (group && group->m_TargetPlatform == kSetPlatformIos)
        m_SceneZoom[1].m_MaxZoomFactor = 2.0f;
    // A new set has a scale of its own from the start. With the flag left on, the first load would
    // replace the 1.0 with the "Items" factor.
    m_ItemSlotScaleDefault = false;
    m_ItemSlotScale = 1.0f;
    // The values above were written straight into the members, past the handlers, so the changes
    // are announced together at the end. The defaults of the layers above are not set yet at this
    // point, as they call this method before doing their own work.
    NotifyAllFieldsChanged();
}

bool CBuildSettings_Textures::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBuildSettings_Textures;
    using A = SAtlasFormatSettings;
    using Z = SSceneZoomSettings;
    type->AddField(CreateField("", "Default DPI", &C::m_DefaultDpi)) | FieldGroup("Textures");
    for (uint32_t i = 0; i < kAtlasCategoryCount; ++i)
    {
        // The category name becomes the path of the fields, so the same field names can repeat for
        // each category without clashing. The change handler tells them apart by this path.
        const char* path = kSetAtlasCategoryNames[i];
        type->AddField(CreateTableField(path, "Container Format", &C::m_Atlas, i, &A::m_Container)) |
            FieldGroup("Atlas Format") | FieldFlags(kFieldPickedFromList) |
            FieldDropDownFactory(&EmptyBuildSettingsDropDown) | FieldDescription("Atlas texture container");
        type->AddField(CreateTableField(path, "Texture Format", &C::m_Atlas, i, &A::m_TextureFormat)) |
            FieldGroup("Atlas Format") | FieldFlags(kFieldPickedFromList) |
            FieldDropDownFactory(&EmptyBuildSettingsDropDown) | FieldDescription("Atlas texture format");
        type->AddField(CreateTableField(path, "Max Size", &C::m_Atlas, i, &A::m_MaxSize)) |
            FieldGroup("Atlas Format") | FieldDescription("Maximum size of altas texture");
        type->AddField(CreateTableField(path, "Frame Size", &C::m_Atlas, i, &A::m_FrameSize)) |
            FieldGroup("Atlas Format") |
            FieldDescription("Determines the spacing between textures in the atlas texture");
        type->AddField(CreateTableField(path, "Dithering", &C::m_Atlas, i, &A::m_Dithering)) |
            FieldGroup("Atlas Format") | FieldDescription("Add dithering to atlas texture");
        type->AddField(CreateTableField(path, "Square Only", &C::m_Atlas, i, &A::m_SquareOnly)) |
            FieldGroup("Atlas Format") | FieldDescription("Allow only square size of atlas texture");
    }
    const char* alpha = kSetAtlasCategoryNames[kAlphaCategory];
    // Only the alpha category gets the two downscale fields. The members exist in the other
    // records too, but cannot be reached through a field there.
    type->AddField(CreateTableField(alpha, "Color Downscale", &C::m_Atlas, kAlphaCategory, &A::m_ColorDownscale)) |
        FieldGroup("Atlas Format") | FieldFlags(kFieldPickedFromList) |
        FieldDropDownFactory(&EmptyBuildSettingsDropDown) | FieldDescription("Downscale factor for color atlas");
    type->AddField(CreateTableField(alpha, "Alpha Downscale", &C::m_Atlas, kAlphaCategory, &A::m_AlphaDownscale)) |
        FieldGroup("Atlas Format") | FieldFlags(kFieldPickedFromList) |
        FieldDropDownFactory(&EmptyBuildSettingsDropDown) | FieldDescription("Downscale factor for alpha atlas");
    type->AddField(CreateField("", "Use Tovra Texture Format", &C::m_UseEngineTextureFormat)) |
        FieldGroup("Atlas Format") | FieldDescription("Use Tovra Texture Format for atlas textures");
    for (uint32_t i = 0; i < kSceneTypeCount; ++i)
    {
        const char* path = kSetSceneTypeNames[i];
        // The description is put together at run time from the scene type, so it goes through
        // SetFieldDescription with a std::string and not through the chained form used for fixed
        // texts.
        SetFieldDescription(
            type->AddField(CreateTableField(path, "Textures DPI factor", &C::m_SceneZoom, i, &Z::m_TexturesDpiFactor)) |
                FieldGroup("Scene Zooming") | FieldPrecision(5) | FieldStep(0.1f),
            std::string("Factor used to determine target DPI of textures used on scene of type ") + path);
        type->AddField(CreateTableField(path, "Max Zoom Factor", &C::m_SceneZoom, i, &Z::m_MaxZoomFactor)) |
            FieldGroup("Scene Zooming") | FieldPrecision(5) | FieldStep(0.1f) |
            FieldDescription("Specifies how much the scene can be zoomed by the user");
    }
    // The path is "Items", which places the field beside the zoom settings of that scene type and
    // is the path the change handler tests for.
    type->AddField(CreateField("Items", "Item Slot Scale", &C::m_ItemSlotScale)) | FieldGroup("Scene Zooming") |
        FieldDescription("Scale of item slots in relation to scene");
    // Read-only because the code itself keeps this flag. It is still registered so that it belongs
    // to the object's fields along with the scale it describes.
    type->AddField(CreateField("", "Item Slot Scale Default", &C::m_ItemSlotScaleDefault)) |
        FieldGroup("Scene Zooming") | FieldFlags(kFieldReadOnly);
    return true;
}

void CBuildSettings_Fonts::OnPropertyChange(const CClassField* field)
{
    // The layer below runs first, and then the button is handled.
    CBuildSettings_Textures::OnPropertyChange(field);
    // The name must match the action field registered below. The flag stops a second run while one
    // is under way, and an object outside a hierarchy does not touch the file at all.
    if (field != nullptr && field->GetName() == "Clear redundant gensizes" && !m_ClearingInProgress &&
        GetHierarchy() != nullptr)
        ClearRedundantGensizes();
}

namespace
{
// One hook for the whole process, not one for each set. While it is null the success message goes
// to ShowErrorMessage.
CBuildSettings_Fonts::MessageHook g_FontsMessageHook = nullptr;

// Compares names without regard to ASCII case, so "Font" and "font" are the same element. A node
// without a name counts as having an empty one.
bool IsNamed(IXMLNode& node, std::string_view name)
{
    const char* own = node.GetName();
    const std::string_view text = own != nullptr ? own : "";
    if (text.size() != name.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(text[i]) != lower(name[i]))
            return false;
    }
    return true;
}
} // namespace

void CBuildSettings_Fonts::SetMessageHook(MessageHook hook)
{
    g_FontsMessageHook = hook;
}

// Fills the list with the font nodes and returns the root they belong to, or null when there is no
// file system, no file name, no stream or a different root element. The nodes are shared with the
// tree, so a change made to a listed font is part of what is saved from the root.
std::shared_ptr<IXMLNode> CBuildSettings_Fonts::LoadFontDefinitions(std::vector<std::shared_ptr<IXMLNode>>& fonts) const
{
    const std::shared_ptr<IFileSystem>& files = SceneServices().m_FileSystem;
    if (!files || m_FontsDefinitionsFile.empty())
        return nullptr;
    std::shared_ptr<IStreamReader> reader = files->OpenStreamQuiet(m_FontsDefinitionsFile);
    if (!reader)
        return nullptr;
    std::shared_ptr<CXMLNodeEx> root = CXMLNodeEx::Create();
    root->Load(reader, 0);
    if (!IsNamed(*root, "fontscript"))
        return nullptr;
    for (uint32_t i = 0; i < root->GetChildCount(); ++i)
    {
        std::shared_ptr<IXMLNode> child = root->GetChild(i);
        if (!child)
            continue;
        // Fonts are taken from two places: directly below the root and directly below a "language"
        // element. The result is one flat list in document order, and fonts nested any deeper are
        // not collected.
        if (IsNamed(*child, "font"))
        {
            fonts.push_back(std::move(child));
            continue;
        }
        if (!IsNamed(*child, "language"))
            continue;
        for (uint32_t j = 0; j < child->GetChildCount(); ++j)
        {
            std::shared_ptr<IXMLNode> font = child->GetChild(j);
            if (font && IsNamed(*font, "font"))
                fonts.push_back(std::move(font));
        }
    }
    return root;
}

// Removes the "gensize" attributes that merely repeat the value computed from the font size and
// the default factor, then saves the script. Returns how many were removed, or -1 when the script
// could not be read. The count describes the tree in memory and is returned whether or not saving
// succeeded.
int32_t CBuildSettings_Fonts::ClearRedundantGensizes()
{
    m_ClearingInProgress = true;
    TV_LOG_INFO(0, "Clearing Redundant gensizes!");
    std::vector<std::shared_ptr<IXMLNode>> fonts;
    const std::shared_ptr<IXMLNode> root = LoadFontDefinitions(fonts);
    if (!root)
    {
        TV_LOG_ERROR(0, "Error occured while loading file: %s!", m_FontsDefinitionsFile.c_str());
        // The flag has to be cleared on this way out too, or the button would do nothing from then
        // on.
        m_ClearingInProgress = false;
        return -1;
    }
    int32_t removed = 0;
    for (const std::shared_ptr<IXMLNode>& font : fonts)
    {
        SFontDefinition definition;
        CFontScript::ReadFontNode(font.get(), m_DefaultGenSizeFactor, definition);
        // An absent attribute cannot be redundant, and counting it would make the reported number
        // too high.
        if (!definition.m_GenSizeGiven)
            continue;
        // A font without a usable size is reckoned as size 12.
        const int32_t size = definition.m_Size > 0 ? definition.m_Size : 12;
        // Adding 0.5 before the cut rounds positive values to the nearest whole number. Size 15
        // with a factor of 1.5 gives 22.5 + 0.5 = 23, so a gensize of 23 is removed and one of 22
        // is kept as deliberate.
        const auto computed =
            static_cast<int32_t>(static_cast<double>(size) * static_cast<double>(m_DefaultGenSizeFactor) + 0.5);
        if (definition.m_GenSize != computed)
            continue;
        font->RemoveAttribute("gensize");
        ++removed;
    }
    // Success is shown only when the script was really written; the failure is in the log.
    if (SaveFontScript(root))
    {
        TV_LOG_INFO(0, "Clearing Redundant gensizes: DONE!");
        const std::string text = "Removed " + std::to_string(removed) + " redundant gensizes!";
        if (g_FontsMessageHook != nullptr)
            g_FontsMessageHook(text, "Success!");
        else
            ShowErrorMessage(text, "Success!");
    }
    m_ClearingInProgress = false;
    return removed;
}

bool CBuildSettings_Fonts::SaveFontScript(const std::shared_ptr<IXMLNode>& root) const
{
    const std::shared_ptr<IFileSystem>& files = SceneServices().m_FileSystem;
    // A missing file system gives an empty path as well, so the test below covers both cases and
    // "files" can be used without another check after it.
    const std::string path = files ? files->GetFullPath(m_FontsDefinitionsFile) : std::string();
    if (path.empty())
    {
        TV_LOG_ERROR(0, "File not found: %s!", m_FontsDefinitionsFile.c_str());
        return false;
    }
    // The tree is first written to memory. That gives the exact size to compare with, and the
    // target then receives the whole script in one write.
    std::shared_ptr<IStream> memory = MemoryStream::Create(m_FontsDefinitionsFile.c_str());
    root->SaveToStream(StreamWriter::Create(memory, false));
    // A script read from a package has no file of its own to rewrite, and the file system's writer would
    // drop the packaged entry before it failed. A loose one is rewritten the file system's way: into a
    // temporary file that replaces the script once it is whole, so a failed write leaves the old script.
    const std::string folder = files->GetSearchDirOf(m_FontsDefinitionsFile);
    const std::shared_ptr<IStreamWriter> writer =
        folder.empty() ? nullptr : files->WriteStream(m_FontsDefinitionsFile, folder, 0);
    const std::shared_ptr<IStream> target = writer ? writer->GetStream() : nullptr;
    // The target is tested first: it is null when the script has no folder, when no writer could
    // be opened or when the writer has no stream, and then nothing is written. A short write
    // counts as a failure.
    bool written = target && writer->Write(memory->GetData(), memory->GetSize()) == memory->GetSize();
    // An atomic stream must be told how the write ended: Close puts the new script in place,
    // Abandon gives it up and keeps the old one. Closing after a short write would replace a good
    // script with a cut one.
    if (const auto atomic = std::dynamic_pointer_cast<CAtomicFileStream>(target))
    {
        if (written)
            atomic->Close();
        else
            atomic->Abandon();
        // Asked after Close, because putting the file in place can fail even when all bytes were
        // accepted.
        written = written && !atomic->HasFailed();
    }
    else if (writer)
        writer->Close();
    if (!written)
    {
        TV_LOG_ERROR(0, "Error occured while saving to %s!", m_FontsDefinitionsFile.c_str());
        return false;
    }
    return true;
}

void CBuildSettings_Fonts::InitDefaults()
{
    // The layers below come first, as they announce all fields as changed; the file name is set
    // afterwards without an announcement.
    CBuildSettings_Textures::InitDefaults();
    m_FontsDefinitionsFile = "fonts.nilofont";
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
    // The spelling of the name is the one the field is registered under, so code looking it up by
    // name has to use it as it stands.
    type->AddField(CreateField("", "Dafault GenSize Factor", &C::m_DefaultGenSizeFactor)) |
        FieldGroup("Fonts") | FieldFlags(kBuildSettingsField) | FieldPrecision(5) |
        FieldDescription("Default scale of fonts for this resources set. This can be overwritten by gensize "
                         "setting for specific font");
    type->AddField(
        CreateField("Font Atlas Format", "Use Tovra Texture Format", &C::m_UseEngineFontTextureFormat)) |
        FieldGroup("Fonts") | FieldFlags(kBuildSettingsField) |
        FieldDescription("Use Tovra Texture Format instead of pvr or dds");
    // An action field has no member behind it, hence the CreateField without a pointer. Its flag
    // makes NotifyAllFieldsChanged pass over it, and OnPropertyChange treats a change of it as a
    // press of the button.
    type->AddField(SetFieldFlags(CreateField("", "Clear redundant gensizes"), kFieldEditorAction | kBuildSettingsField)) |
        FieldGroup("Fonts");
    return true;
}

void CBuildSettings_Texts::InitDefaults()
{
    CBuildSettings_Fonts::InitDefaults();
    // Emptied first, so repeated calls give the same list. On iOS the result is "text.xml"
    // followed by "text_ios.xml", elsewhere just the first.
    m_TextFiles.clear();
    m_TextFiles.emplace_back("text.xml");
    if (GetTargetPlatform() == kSetPlatformIos)
        m_TextFiles.emplace_back("text_ios.xml");
}

bool CBuildSettings_Texts::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Text Files", &CBuildSettings_Texts::m_TextFiles)) | FieldGroup("Texts") |
        FieldFlags(kFieldFileName | kBuildSettingsField) | FieldFileFilter("Localization texts file (*.xml)") |
        FieldDescription("List of localized texts dictionaries used in this resources set");
    return true;
}

namespace
{
// Set while the sound handler applies a preset, so its own writes do not turn the preset to -1.
bool g_ApplyingAudioPreset = false;
} // namespace

CBuildSettings_Sounds::CBuildSettings_Sounds()
{
    // Has the shared table built by the time the first object exists; the result is not needed
    // here.
    BuildAudioPresets();
}

// Returns the one table, built on the first call and shared by all sets. A preset's number is its
// position here and that number is what m_Preset holds, so inserting or moving an entry changes
// the meaning of the numbers after it. "Android Music - Medium Quality", for example, is 8.
const std::vector<CBuildSettings_Sounds::SAudioPreset>& CBuildSettings_Sounds::BuildAudioPresets()
{
    // Container, codec, sample rate, mono, bit rate.
    static const std::vector<SAudioPreset> presets = {
        {"PC Sound - High Quality", {0, 0, 5, false, 0}},
        {"PC Music - High Quality", {1, 1, 5, false, 5}},
        {"iOS Sound - High Quality", {2, 3, 5, false, 0}},
        {"iOS Music - High Quality", {2, 2, 5, false, 5}},
        {"Metro Sound - wav", {0, 0, 5, false, 0}},
        {"Metro Sound - ima", {2, 3, 5, false, 0}},
        {"Metro Music - High Quality", {1, 1, 5, false, 5}},
        {"Android Sound - Medium Quality", {2, 3, 5, true, 0}},
        {"Android Music - Medium Quality", {1, 1, 5, true, 3}},
    };
    return presets;
}

// The name must match exactly. An unknown one gives -1, the same value that marks settings chosen
// by hand.
int32_t CBuildSettings_Sounds::FindAudioPreset(const std::string& name)
{
    const std::vector<SAudioPreset>& presets = BuildAudioPresets();
    for (size_t i = 0; i < presets.size(); ++i)
        if (name == presets[i].m_Name)
            return static_cast<int32_t>(i);
    return -1;
}

CBuildSettings_Sounds::SAudioSettings CBuildSettings_Sounds::GetAudioPresetSettings(int32_t index)
{
    const std::vector<SAudioPreset>& presets = BuildAudioPresets();
    // Covers the -1 of an unknown name: the caller gets default settings and nothing is read
    // outside the table.
    if (index < 0 || static_cast<size_t>(index) >= presets.size())
        return SAudioSettings{};
    return presets[static_cast<size_t>(index)].m_Settings;
}

void CBuildSettings_Sounds::ApplyAudioPreset(int32_t soundType, int32_t preset)
{
    if (soundType < 0 || soundType >= static_cast<int32_t>(kSoundTypeCount))
        return;
    const char* path = kSetSoundTypeNames[soundType];
    // When the number changes, this write alone already does the work: OnPropertyChange sees the
    // new preset and applies it with the guard set. The writes below then find equal values and
    // return without reporting anything.
    WriteField(path, "Preset", preset);
    const SAudioSettings settings = GetAudioPresetSettings(preset);
    // Each setting is written through its field and not straight into m_Audio, so handlers hear
    // about each one that really changes.
    WriteField(path, "Container Type", settings.m_Container);
    WriteField(path, "Codec", settings.m_Codec);
    WriteField(path, "Sample rate", settings.m_SampleRate);
    WriteField(path, "Mono", settings.m_Mono);
    WriteField(path, "Bit rate", settings.m_BitRate);
}

void CBuildSettings_Sounds::ApplyAudioPresetByName(int32_t soundType, const std::string& name)
{
    ApplyAudioPreset(soundType, FindAudioPreset(name));
}

void CBuildSettings_Sounds::OnPropertyChange(const CClassField* field)
{
    // While a preset is being applied, the field changes it causes skip this part and only travel
    // down to the layers below.
    if (field != nullptr && !g_ApplyingAudioPreset)
    {
        const int32_t soundType = SetSoundTypeFromPath(field->GetGroupPath());
        if (field->GetName() == "Preset")
        {
            // The range test must stand first, as the index would otherwise reach outside
            // m_Preset. A preset of -1 has no settings to apply, so the existing ones stay.
            if (soundType < static_cast<int32_t>(kSoundTypeCount) && m_Preset[soundType] != -1)
            {
                // Without the guard, the first setting written would look like an edit by hand and
                // turn the preset just chosen back to -1.
                g_ApplyingAudioPreset = true;
                ApplyAudioPreset(soundType, m_Preset[soundType]);
                g_ApplyingAudioPreset = false;
            }
        }
        else if (field->GetClassTypeInfoPtr() == GetStaticTypeInfoPtr() &&
                 soundType < static_cast<int32_t>(kSoundTypeCount))
        {
            // A setting changed by hand no longer matches the preset. This write comes back here
            // as a change of "Preset", finds -1 and ends there, so it needs no guard.
            WriteField(kSetSoundTypeNames[soundType], "Preset", -1);
        }
    }
    CBuildSettings_Fonts::OnPropertyChange(field);
}

void CBuildSettings_Sounds::InitDefaults()
{
    // The texture defaults below announce all fields, so the presets are chosen after that call.
    CBuildSettings_Texts::InitDefaults();
    BuildAudioPresets();
    const char* sound = "PC Sound - High Quality";
    const char* music = "PC Music - High Quality";
    switch (GetTargetPlatform())
    {
    case kSetPlatformIos:
        sound = "iOS Sound - High Quality";
        music = "iOS Music - High Quality";
        break;
    case kSetPlatformAndroid:
        sound = "Android Sound - Medium Quality";
        music = "Android Music - Medium Quality";
        break;
    case kSetPlatformMetro:
        sound = "Metro Sound - wav";
        music = "Metro Music - High Quality";
        break;
    // Platforms without a case keep the PC presets chosen above.
    default:
        break;
    }
    // Types 0 and 1, "Sound" and "VoiceOver", share one preset and only type 2, "Music", takes the
    // other. On Android this means preset 7 for the first two and 8 for the last.
    ApplyAudioPresetByName(0, sound);
    ApplyAudioPresetByName(1, sound);
    ApplyAudioPresetByName(2, music);
}

bool CBuildSettings_Sounds::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBuildSettings_Sounds;
    using S = SAudioSettings;
    constexpr uint32_t kList = kBuildSettingsListField;
    for (uint32_t i = 0; i < kSoundTypeCount; ++i)
    {
        const char* path = kSetSoundTypeNames[i];
        // m_Preset is an array of plain integers and not of records, so CreateTableField does not
        // fit and the offset is computed here: type 2 lies 2 * 4 = 8 bytes after the start.
        const size_t presetOffset = FieldDetail::MemberOffset(&C::m_Preset) + i * sizeof(int32_t);
        type->AddField(FieldDetail::MakeField<cClassSimpleFieldImpl<int32_t, 0>>(
            path, "Preset", static_cast<uint16_t>(presetOffset))) |
            FieldGroup("Audio") | FieldFlags(kList) | FieldDropDownFactory(&EmptyBuildSettingsDropDown) |
            FieldDescription("Predefined audio settings");
        type->AddField(CreateTableField(path, "Container Type", &C::m_Audio, i, &S::m_Container)) |
            FieldGroup("Audio") | FieldFlags(kList) | FieldDropDownFactory(&EmptyBuildSettingsDropDown) |
            FieldDescription("Target audio file container format");
        type->AddField(CreateTableField(path, "Codec", &C::m_Audio, i, &S::m_Codec)) | FieldGroup("Audio") |
            FieldFlags(kList) | FieldDropDownFactory(&EmptyBuildSettingsDropDown) |
            FieldDescription("Audio codec which will be used for encoding a sound");
        type->AddField(CreateTableField(path, "Sample rate", &C::m_Audio, i, &S::m_SampleRate)) |
            FieldGroup("Audio") | FieldFlags(kList) | FieldDropDownFactory(&EmptyBuildSettingsDropDown) |
            FieldDescription("Sample rate of target audio file in Hz");
        type->AddField(CreateTableField(path, "Mono", &C::m_Audio, i, &S::m_Mono)) | FieldGroup("Audio") |
            FieldFlags(kBuildSettingsField) |
            FieldDescription("If checked multichannel sound will be converted to mono");
        type->AddField(CreateTableField(path, "Bit rate", &C::m_Audio, i, &S::m_BitRate)) | FieldGroup("Audio") |
            FieldFlags(kList) | FieldDropDownFactory(&EmptyBuildSettingsDropDown) |
            FieldDescription("Bitrate of audio file in formats which support bitrate");
    }
    return true;
}

void CBuildSettings_Videos::OnPropertyChange(const CClassField* field)
{
    // Pressing the button replaces the fullscreen format as a whole. The members are copied
    // directly, so the fields are announced afterwards for the handlers to learn of it.
    if (field != nullptr && field->GetName() == "Copy settings from Target format")
    {
        m_FullscreenTargetFormat = m_TargetFormat;
        NotifyAllFieldsChanged();
    }
    CBuildSettings_Sounds::OnPropertyChange(field);
}

void CBuildSettings_Videos::InitDefaults()
{
    CBuildSettings_Sounds::InitDefaults();
    m_TargetFormat.m_Container = 1;
    m_TargetFormat.m_Codec = 1;
    m_TargetFormat.m_ReferenceBitrate = 4000;
    m_TargetFormat.m_MinBitrate = 1000;
    const int32_t platform = GetTargetPlatform();
    // Platforms 0 and 1 scale videos to 0.67, platforms 2 to 4 to 0.375 and any other to 0.5. At
    // 0.375, a width of 1920 becomes 720.
    m_TargetFormat.m_Scale = platform == 0 || platform == 1 ? 0.67f : platform >= 2 && platform <= 4 ? 0.375f : 0.5f;
    // Copied last, so that the fullscreen format starts with the bitrates and the scale set above.
    m_FullscreenTargetFormat = m_TargetFormat;
}

namespace
{
// Registers the fields of one video format. It runs once for each of the two formats, with the
// path keeping equal names apart. The source switch is registered with an empty path, which is why
// it needs a separate name for each format.
void RegisterVideoTargetFormat(const std::shared_ptr<CClassTypeInfo>& type, const char* path,
                               const char* sourceName,
                               CBuildSettings_Videos::SVideoTargetFormat CBuildSettings_Videos::*format)
{
    using F = CBuildSettings_Videos::SVideoTargetFormat;
    const size_t base = FieldDetail::MemberOffset(format);
    // Takes a member of the format and adds its place inside the record to the place of the record
    // inside the object. The field type is deduced from the member, so one helper serves booleans,
    // integers and the scale alike.
    const auto make = [&](const char* p, const char* name, auto member)
    {
        using T = std::remove_reference_t<decltype(std::declval<F&>().*member)>;
        const F probe{};
        const size_t offset = base + static_cast<size_t>(reinterpret_cast<const unsigned char*>(&(probe.*member)) -
                                                         reinterpret_cast<const unsigned char*>(&probe));
        return FieldDetail::MakeField<cClassSimpleFieldImpl<T, 0>>(p, name, static_cast<uint16_t>(offset));
    };
    constexpr uint32_t kList = kBuildSettingsListField;
    constexpr uint32_t kPlain = kBuildSettingsField;
    // Adds the list factory to a field before it is registered, as the list flag and the factory
    // belong together.
    const auto list = [](const std::shared_ptr<CClassField>& field)
    { return SetFieldDropDownFactory(field, &EmptyBuildSettingsDropDown); };
    type->AddField(make("", sourceName, &F::m_SourceFormat)) | FieldGroup("Videos") | FieldFlags(kPlain) |
        FieldDescription("If checked no conversion is performed and repository files will be copied to package");
    type->AddField(list(make(path, "Container", &F::m_Container))) | FieldGroup("Videos") | FieldFlags(kList) |
        FieldDescription("Target video file format");
    type->AddField(list(make(path, "Codec", &F::m_Codec))) | FieldGroup("Videos") | FieldFlags(kList) |
        FieldDescription("Codec which will be used for encoding a movie");
    type->AddField(list(make(path, "Codec profile", &F::m_CodecProfile))) | FieldGroup("Videos") |
        FieldFlags(kList) |
        FieldDescription("Choose best profile your target devices support. Applies only to certain codecs");
    type->AddField(make(path, "Codec level", &F::m_CodecLevel)) | FieldGroup("Videos") | FieldFlags(kPlain) |
        FieldDescription("Set of constraints that indicate a degree of required decoder performance. Applies "
                         "only to certain codecs");
    type->AddField(make(path, "Reference frames", &F::m_ReferenceFrames)) | FieldGroup("Videos") |
        FieldFlags(kPlain) | FieldDescription("Applies only to certain codecs");
    type->AddField(make(path, "Reference bitrate", &F::m_ReferenceBitrate)) | FieldGroup("Videos") |
        FieldFlags(kPlain) | FieldDescription("Bitrate which would be used for movie with 1 megapixel area");
    type->AddField(make(path, "Min bitrate", &F::m_MinBitrate)) | FieldGroup("Videos") | FieldFlags(kPlain) |
        FieldDescription("Minimal bitrate for movie");
    type->AddField(make(path, "Max bitrate", &F::m_MaxBitrate)) | FieldGroup("Videos") | FieldFlags(kPlain) |
        FieldDescription("Max bitrate tolerance");
    type->AddField(make(path, "Max buffer size", &F::m_MaxBufferSize)) | FieldGroup("Videos") |
        FieldFlags(kPlain) | FieldDescription("Ratecontrol buffer size");
    type->AddField(make(path, "Scale from original", &F::m_Scale)) | FieldGroup("Videos") | FieldFlags(kPlain) |
        FieldPrecision(4) | FieldDescription("Scale of a target movies in reference to its originals");
    type->AddField(make(path, "Outside packages", &F::m_OutsidePackages)) | FieldGroup("Videos") |
        FieldFlags(kPlain) | FieldDescription("Place files outside packages");
}
} // namespace

bool CBuildSettings_Videos::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    RegisterVideoTargetFormat(type, "Target format", "Source fromat", &CBuildSettings_Videos::m_TargetFormat);
    RegisterVideoTargetFormat(type, "Fullscreen Video Target format", "Fullscreen Video Source fromat",
                              &CBuildSettings_Videos::m_FullscreenTargetFormat);
    // The action belongs to the fullscreen path, as that is the format it overwrites. The name is
    // the one OnPropertyChange tests for.
    type->AddField(SetFieldFlags(CreateField("Fullscreen Video Target format", "Copy settings from Target format"),
                                 kFieldEditorAction)) |
        FieldGroup("Videos");
    return true;
}

bool CBuildSettings_ResourcesSet::IsHighResolutionOnly() const
{
    // Windows and macOS are judged separately and one of them is enough. Devices "windows_900p"
    // and "macosx" give true, because a large Windows size is listed without plain "windows";
    // adding "windows" makes it false.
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
    // All three are read-only: they are part of the load information and not settings to be
    // edited.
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
    // A null start is allowed and adds nothing, so callers need not test for it.
    if (!object)
        return;
    // Parents before children, in child order: the order the device choice walks.
    std::vector<std::shared_ptr<CHierarchyObject>> subtree;
    object->CollectSubtree(subtree);
    for (const std::shared_ptr<CHierarchyObject>& each : subtree)
    {
        // Objects of other classes in the subtree are passed over, but the sets below them are
        // still found. Results are appended, so the caller decides whether the list starts empty.
        if (auto set = DynamicCast<CBuildSettings_ResSetLoadInfo>(each))
            out.push_back(std::move(set));
    }
}

bool CBuildSettings_ResSetGroup::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The sets below the group read this value through GetTargetPlatform whenever they need it and
    // keep no copy. Changing it does not by itself renew defaults they have already taken.
    type->AddField(CreateField("", "Target platform", &CBuildSettings_ResSetGroup::m_TargetPlatform)) |
        FieldFlags(kBuildSettingsListField) | FieldDropDownFactory(&EmptyBuildSettingsDropDown) |
        FieldDescription("Platform on which this resources settings should be applied");
    return true;
}

void CBuildSettings_ResSetDefinitions::GetChildClasses(std::vector<std::pair<std::string, std::string>>& out)
{
    // Together with the group's own list this gives the tree its shape: definitions hold groups,
    // and groups hold resources sets.
    out.emplace_back("CBuildSettings_ResSetGroup", "Resources Sets Group");
}

bool CBuildSettings_ResSetDefinitions::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CBuildSettings_ResourcesLocation::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Registered without flags or a group, unlike most fields of the other classes here.
    type->AddField(CreateField("", "Path", &CBuildSettings_ResourcesLocation::m_Path));
    return true;
}
} // namespace Tovra
