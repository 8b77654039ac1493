/*
 * Hands out item instances, appearances, sounds and inventories on behalf of an item definition,
 * and finds the project's item settings. Instances are counted against a maximum as they are made.
 * Appearances are looked up by state and built from textures on first need, then remembered in the
 * definition or in the preset that described them. Two values are shared by the whole file: a
 * counter that silences the sounds of all definitions while it is above zero, and a weak reference
 * to the settings object found last.
 */
#include "core/Source/GameObjects/Items/CItemV2Def.h"

#include <cstdio>
#include <limits>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/GameObjects/Items/CItemV2Appearance.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CItemV2Def, 0)
TV_RTTI_IMPLEMENT(CToolItemDef, 0)
TV_RTTI_IMPLEMENT(CItemsSettings, kClassSchemaRecord)

namespace
{
// Used both to register the list and to walk it in GetAppearance, so the two always agree on the
// name.
constexpr const char* kAppearancesField = "Appearances";
constexpr const char* kBuiltAppearanceName = "__DefAppearance";

// A counter rather than a flag, so that suppressions can nest: after two SuppressSounds calls, one
// ResumeSounds leaves it at 1 and sounds stay off.
int32_t g_SoundSuppression = 0;
// Weak, so the cache does not keep the settings object alive; once the object is gone,
// FindSettings searches again.
std::weak_ptr<CItemsSettings> g_SettingsCache;

// A simple appearance made under the parent from a texture, a hitmap and the two offsets, set up as the
// item widgets expect to find it: its hint target, centred pivot, no input, hidden until a widget shows it.
std::shared_ptr<CItemV2Appearance> BuildSimpleAppearance(CHierarchy& hierarchy,
                                                         const std::shared_ptr<CHierarchyObject>& parent,
                                                         const std::string& texture,
                                                         const std::string& hitmap, const vec2& hintOffset,
                                                         const vec2& hotspotOffset)
{
    // The new object becomes a child of the given parent: the definition itself for the default
    // appearance, the preset for one that belongs to a state.
    std::shared_ptr<CItemV2SimpleAppearance> appearance = DynamicCast<CItemV2SimpleAppearance>(
        hierarchy.CreateObject(kBuiltAppearanceName, CItemV2SimpleAppearance::GetStaticTypeInfo(), parent));
    if (!appearance)
        return nullptr;
    // The hint offset must be set before EnsureHintTarget, which places the target from it at
    // creation and does not move it later.
    appearance->SetHintOffset(hintOffset);
    appearance->SetHotspotOffset(hotspotOffset);
    appearance->EnsureHintTarget();
    // The texture has to be named before the fit, because FitSizeToTexture asks the image for the
    // size of its current texture.
    appearance->SetTextureName(texture);
    appearance->FitSizeToTexture();
    appearance->SetPivotInCenter(true);
    appearance->SetNoInput(true);
    appearance->SetVisible(false);
    appearance->SetHitmapFile(hitmap);
    return appearance;
}
} // namespace

// Packs the eight bytes and two short words after Data1 into three 32-bit numbers, high part
// first. Data2 0x1234 with Data3 0x5678 gives 12345678. The digits are not padded, so 0x0001 with
// 0x0002 prints as 10002.
std::string ItemV2NameAfterGuid(const char* prefix, const NILO_GUID& guid)
{
    const uint32_t second = (static_cast<uint32_t>(guid.Data2) << 16) | guid.Data3;
    const uint32_t third = (static_cast<uint32_t>(guid.Data4[0]) << 24) |
                           (static_cast<uint32_t>(guid.Data4[1]) << 16) |
                           (static_cast<uint32_t>(guid.Data4[2]) << 8) | guid.Data4[3];
    const uint32_t fourth = (static_cast<uint32_t>(guid.Data4[4]) << 24) |
                            (static_cast<uint32_t>(guid.Data4[5]) << 16) |
                            (static_cast<uint32_t>(guid.Data4[6]) << 8) | guid.Data4[7];
    // Four words take at most 36 characters with their underscores, which leaves 59 for the prefix
    // and one for the terminator; snprintf cuts off anything longer.
    char text[96];
    std::snprintf(text, sizeof(text), "%s_%X_%X_%X_%X", prefix, guid.Data1, second, third, fourth);
    return text;
}

// ---- Definition ---------------------------------------------------------------------------------------

bool CItemV2Def::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Item Name", &CItemV2Def::m_ItemName)) | FieldFlags(kFieldLocalized);
    type->AddField(CreateField("Pick Sound", "Source", &CItemV2Def::m_PickSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("Pick Sound", "Is Mechanic", &CItemV2Def::m_PickSoundIsMechanic));
    type->AddField(CreateField("Insert Sound", "Source", &CItemV2Def::m_InsertSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("Insert Sound", "Is Mechanic", &CItemV2Def::m_InsertSoundIsMechanic));
    type->AddField(CreateField("", "Max Instances", &CItemV2Def::m_MaxInstances));
    type->AddField(CreateField("", "Default Texture Name", &CItemV2Def::m_DefaultTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Default Hitmap Name", &CItemV2Def::m_DefaultHitmap)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Default Hint Offset", &CItemV2Def::m_DefaultHintOffset));
    type->AddField(CreateField("", "Default Hotspot Offset", &CItemV2Def::m_DefaultHotspotOffset));
    type->AddField(CreateField("", "No Drop Animation", &CItemV2Def::m_NoDropAnimation));
    type->AddField(CreateField("", "No Insert Animation", &CItemV2Def::m_NoInsertAnimation));
    type->AddField(CreateField("", "Default Appearance", &CItemV2Def::m_DefaultAppearance));
    type->AddField(CreateField("", "Fixed Aspect Ratio", &CItemV2Def::m_FixedAspectRatio));
    type->AddField(CreateField("Override Owner Size", "Enable", &CItemV2Def::m_OverrideOwnerSize));
    type->AddField(CreateField("Override Owner Size", "Width", &CItemV2Def::m_OwnerWidth));
    type->AddField(CreateField("Override Owner Size", "Height", &CItemV2Def::m_OwnerHeight));
    // Registered without a member pointer: the presets are reached as a group of objects under
    // this name, not through a field of the class.
    type->AddField(SetFieldFlags(CreateField("", kAppearancesField), kFieldCustom));
    // The count is a registered field like the others, but read-only, since CreateInstance is what
    // advances it.
    type->AddField(
        SetFieldFlags(CreateField("", "Created Instances", &CItemV2Def::m_CreatedInstances), kFieldReadOnly));
    return true;
}

bool CItemV2Def::PlaySound(const std::string& source, bool mechanic)
{
    // Suppression and an empty name are checked before any sound is looked up, so both give false
    // with no further effect.
    if (g_SoundSuppression > 0 || source.empty())
        return false;
    if (mechanic)
        return PlayGameSound(source);
    return FindSound(source) != nullptr;
}

bool CItemV2Def::PlayPickSound()
{
    return PlaySound(m_PickSound, m_PickSoundIsMechanic);
}

bool CItemV2Def::PlayInsertSound()
{
    return PlaySound(m_InsertSound, m_InsertSoundIsMechanic);
}

// The hook that decides which class an instance has. An override can pass another type to
// MakeInstanceObject and keep the counting and initialisation in CreateInstance.
std::shared_ptr<CItemV2Instance> CItemV2Def::CreateInstanceObject()
{
    return MakeInstanceObject(CItemV2Instance::GetStaticTypeInfo());
}

// The GUID is generated first because it serves twice, as the object's identifier and as the
// source of its name. The object gets no parent here. The result is empty without a hierarchy, or
// when the created object is not a CItemV2Instance.
std::shared_ptr<CItemV2Instance> CItemV2Def::MakeInstanceObject(const std::shared_ptr<CClassTypeInfo>& type)
{
    CHierarchy* hierarchy = GetHierarchyPtr();
    if (hierarchy == nullptr)
        return nullptr;
    NILO_GUID guid;
    NILO_GUID::Generate(guid);
    return DynamicCast<CItemV2Instance>(
        hierarchy->DoCreateObject(guid, ItemV2NameAfterGuid("__ItemV2Instance", guid), type, nullptr, false));
}

std::shared_ptr<CItemV2Instance> CItemV2Def::CreateInstance()
{
    // Zero means no limit. With a maximum of 3, the calls made at counts 0, 1 and 2 pass and the
    // one at count 3 is refused.
    if (m_MaxInstances != 0 && m_CreatedInstances >= m_MaxInstances)
    {
        TV_LOG_INFO(0, "Max instances number (%d) has been reached for definition '%s'", m_MaxInstances,
                    GetName().c_str());
        return nullptr;
    }
    std::shared_ptr<CItemV2Instance> instance = CreateInstanceObject();
    if (!instance)
        return nullptr;
    // An instance that fails to initialise is taken out of the hierarchy again, since
    // CreateInstanceObject has already put it there. The count has not moved yet, so a failed
    // attempt does not use up one of the allowed instances.
    if (!instance->Initialize(GetSelfAs<CItemV2Def>()))
    {
        if (CHierarchy* hierarchy = instance->GetHierarchyPtr())
            hierarchy->DestroyObject(instance);
        return nullptr;
    }
    // A count that content left at the top of its range stays there.
    if (m_CreatedInstances < std::numeric_limits<int32_t>::max())
        ++m_CreatedInstances;
    return instance;
}

// An appearance that is already referenced, whether set in content or built earlier, is returned
// as it is, and the default texture fields are then ignored. A failed build stores nothing, so the
// next call tries again.
std::shared_ptr<CItemV2Appearance> CItemV2Def::GetDefaultAppearance()
{
    if (std::shared_ptr<CItemV2Appearance> appearance = m_DefaultAppearance.lock())
        return appearance;
    CHierarchy* hierarchy = GetHierarchyPtr();
    if (hierarchy == nullptr)
        return nullptr;
    std::shared_ptr<CItemV2Appearance> built =
        BuildSimpleAppearance(*hierarchy, GetSelfAs<CHierarchyObject>(), m_DefaultTexture, m_DefaultHitmap,
                              m_DefaultHintOffset, m_DefaultHotspotOffset);
    if (built)
        m_DefaultAppearance.Set(built);
    return built;
}

// A matching preset settles the answer: if it has no appearance and one cannot be built, the
// result is empty even when a fallback was asked for. The default appearance is used only when no
// preset has the state.
std::shared_ptr<CItemV2Appearance> CItemV2Def::GetAppearance(int32_t state, bool fallBackToDefault)
{
    // Asked at every gesture and every move of an item: the list is walked in place, without looking its
    // field up by name or collecting it.
    struct SPresetSearch
    {
        int32_t m_State;
        CItemAppearancePreset* m_Found;
    } search{state, nullptr};
    if (const CClassTypeInfo* presetType = CItemAppearancePreset::GetStaticTypeInfoPtr())
    {
        // The callback carries no captures, so the search state travels through the context
        // pointer. The walk goes on after a match, and the null test on m_Found is what makes the
        // first preset win when two share a state. The static cast relies on the visit being
        // limited to presetType.
        VisitObjectGroup(
            *this, kAppearancesField, presetType,
            [](CHierarchyObject& member, void* context)
            {
                auto& search = *static_cast<SPresetSearch*>(context);
                auto& candidate = static_cast<CItemAppearancePreset&>(member);
                if (search.m_Found == nullptr && candidate.GetAppearanceState() == search.m_State)
                    search.m_Found = &candidate;
            },
            &search);
    }
    // Turns the raw pointer from the walk into an owning one, which keeps the preset alive while
    // an appearance is built beneath it.
    std::shared_ptr<CItemAppearancePreset> preset =
        search.m_Found != nullptr ? search.m_Found->GetSelfAs<CItemAppearancePreset>() : nullptr;
    if (!preset)
        return fallBackToDefault ? GetDefaultAppearance() : nullptr;
    if (std::shared_ptr<CItemV2Appearance> appearance = preset->GetAppearance())
        return appearance;
    CHierarchy* hierarchy = GetHierarchyPtr();
    if (hierarchy == nullptr)
        return nullptr;
    std::shared_ptr<CItemV2Appearance> built =
        BuildSimpleAppearance(*hierarchy, preset, preset->GetTextureName(), preset->GetHitmapName(),
                              preset->GetHintOffset(), preset->GetHotspotOffset());
    // Remembering the result in the preset makes later calls for this state return the same object
    // instead of building another.
    if (built)
        preset->SetAppearance(built);
    return built;
}

std::shared_ptr<CItemV2Inventory> CItemV2Def::GetInventory()
{
    return CItemV2Inventory::GetInventory(0);
}

// Not virtual, unlike GetInventory: called on a tool definition, it still gives the inventory of
// kind 0.
std::shared_ptr<CItemV2Inventory> CItemV2Def::GetDefaultInventory()
{
    return CItemV2Inventory::GetInventory(0);
}

// Falls back to a zero offset while no scene environment is set.
vec2 CItemV2Def::GetDragOffset() const
{
    ISceneEnvironment* environment = SceneServices().m_Environment;
    return environment ? environment->GetDragOffset() : vec2{0.0f, 0.0f};
}

// Pairs the HUD's cursor context font with the "Item Name" field, the localized text registered
// above. Without a HUD nothing is added and nothing is logged; a HUD that cannot name the font is
// logged as an error.
void CItemV2Def::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CHierarchyObject::GatherFontTexts(collector);
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    if (!hud)
        return;
    std::string font;
    if (!hud->GetCursorContextFont(font))
    {
        TV_LOG_ERROR(1, "[GatherFontTexts] Unable to get font name for CursorContext from HUD in %s!",
                     GetPath().c_str());
        return;
    }
    collector.emplace_back(font, "Item Name");
}

void CItemV2Def::SuppressSounds()
{
    ++g_SoundSuppression;
}

// The test keeps an unmatched call from taking the counter below zero, where a later
// SuppressSounds would only bring it back to 0 and silence nothing.
void CItemV2Def::ResumeSounds()
{
    if (g_SoundSuppression > 0)
        --g_SoundSuppression;
}

int32_t CItemV2Def::GetSoundSuppression()
{
    return g_SoundSuppression;
}

// ---- Tool item ----------------------------------------------------------------------------------------

bool CToolItemDef::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// The class is checked by name as well as the kind, so an inventory registered as kind 2 but of
// another class counts as none. Callers must be ready for an empty result.
std::shared_ptr<CItemV2Inventory> CToolItemDef::GetInventory()
{
    std::shared_ptr<CItemV2Inventory> inventory = CItemV2Inventory::GetInventory(2);
    return inventory && IsKindOfClass(inventory.get(), "CToolInventory") ? inventory : nullptr;
}

// ---- Settings -----------------------------------------------------------------------------------------

bool CItemsSettings::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(
        CreateField("", "Dragged item highlight over AE", &CItemsSettings::m_DraggedItemHighlight));
    return true;
}

// While the remembered object lives it is returned before the argument is looked at, so even a
// null object gets an answer. Otherwise the project is searched from the top and the first
// settings object found is kept. A search that finds nothing is not remembered and runs again on
// the next call.
std::shared_ptr<CItemsSettings> CItemsSettings::FindSettings(const CHierarchyObject* object)
{
    if (std::shared_ptr<CItemsSettings> cached = g_SettingsCache.lock())
        return cached;
    if (object == nullptr)
        return nullptr;
    std::shared_ptr<CHierarchyObject> project =
        std::dynamic_pointer_cast<CHierarchyObject>(object->GetProject());
    if (!project)
        return nullptr;
    std::shared_ptr<CHierarchyObjectCollection> found =
        project->CollectDescendantsOfType(CItemsSettings::GetStaticTypeInfoPtr());
    if (!found || found->GetCount() == 0)
        return nullptr;
    std::shared_ptr<CItemsSettings> settings = DynamicCast<CItemsSettings>(found->GetAt(0));
    g_SettingsCache = settings;
    return settings;
}
} // namespace Tovra
