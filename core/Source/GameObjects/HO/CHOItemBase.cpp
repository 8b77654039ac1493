/*
 * Makes a panel findable in a hidden-object scene and carries it from click to inventory list.
 * FireClickEvents passes a left click or touch on an active item to PickItem, which sets the found
 * bit, fires the item's events and hands it to the active inventory;
 * PerformOnFinishedFlightToInventory later hides it and sets the in-inventory bit. The three
 * states are bits of one word, m_BoolFields, which SetStateBit changes with a field notification
 * and a few methods write directly. Input stays off from loading until PrepareForScene opens it
 * for active items. CHOItem adds a localised name, resolved on load, and a weak link to the label
 * in the list.
 */
#include "core/Source/GameObjects/HO/CHOItemBase.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HO/CHOSurvey.h"
#include "core/Source/GameObjects/Zoom/CZoomContent.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "core/Source/ProjectObjects/CProject_Settings.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/CLabel.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CHOItemBase, kClassHiddenInList)
TV_RTTI_IMPLEMENT(CHOItem, 0)

namespace
{
// The state field names serve both registration and the later lookup by name when a change is
// notified, so both places must go on using the same constants.
constexpr const char* kItemBaseActiveField = "Item active";
constexpr const char* kItemBaseFoundField = "Item found";
constexpr const char* kItemBaseInInventoryField = "Item in inventory";
constexpr const char* kItemBaseSceneStartedList = "OnHoSceneStarted";
// Names both the trigger and the action list of a find; PickItem fires the two one after the
// other.
constexpr const char* kItemBaseFoundEvent = "On HO Item Found";
constexpr const char* kItemNameField = "HO Item name";
constexpr const char* kItemListFontPrefix = "HOItemList";
// The minimum touch size without tap settings, in centimetres.
constexpr float kItemDefaultMinimalSize = 1.0f;

// Registers an action list by name alone, with no member behind it. FireActions must be given
// exactly the same name.
void AddItemEventList(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) | FieldDropDownFactory(&ActionClassDropDown);
}
} // namespace

// ---- CHOItemBase ---------------------------------------------------------------------------------------

CHOItemBase::CHOItemBase()
{
    m_BoolFields |= kItemActiveBit;
    // The hit area grows to the minimal tap size.
    m_OwnPointTest = true;
}

bool CHOItemBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The three flag fields share one word and differ only in their bit. Found and in-inventory
    // are read-only as fields, since the find itself sets them.
    type->AddField(CreateFlagField("", kItemBaseActiveField, &CHOItemBase::m_BoolFields, kItemActiveBit)) |
        FieldDescription("Item active");
    type->AddField(SetFieldFlags(CreateFlagField("", kItemBaseFoundField, &CHOItemBase::m_BoolFields, kItemFoundBit),
                                 kFieldReadOnly));
    type->AddField(SetFieldFlags(
        CreateFlagField("", kItemBaseInInventoryField, &CHOItemBase::m_BoolFields, kItemInInventoryBit), kFieldReadOnly));
    type->AddField(CreateField("", "Item difficulty", &CHOItemBase::m_Difficulty)) |
        FieldDescription("Difficulty of the HO item");
    type->AddField(CreateField("", "Hint image", &CHOItemBase::m_HintImage)) | FieldFlags(kFieldFileName) |
        FieldDescription("Hint image") | FieldFileFilter(kImageFileFilter);
    type->AddField(SetFieldFlags(CreateField("", "InstanceOwner", &CHOItemBase::m_InstanceOwner), kFieldReadOnly));
    type->AddField(CreateField("", "Item priority", &CHOItemBase::m_Priority)) |
        FieldDescription("Set item priority for sorting (only when sorting by priority enabled).");
    AddItemEventList(type, kItemBaseSceneStartedList);
    AddItemEventList(type, kItemBaseFoundEvent);
    type->AddFunction(CreateFunction("PerformOnFinishedFlightToInventory",
                                     &CHOItemBase::PerformOnFinishedFlightToInventory));
    type->AddFunction(CreateFunction("PickItem", &CHOItemBase::PickItem));
    type->AddTrigger(CreateTrigger<>(kItemBaseFoundEvent));
    type->AddTrigger(CreateTrigger<>("On HO Item Finished Flight To Inventory"));
    return true;
}

// Pass exactly one of the three state bits: any value other than the active or found bit is
// reported as the in-inventory field. With the word at 0x40000000, setting the found bit
// 0x20000000 gives 0x60000000 and one notification; setting it again changes nothing and notifies
// nobody.
void CHOItemBase::SetStateBit(uint32_t bit, bool on)
{
    const uint32_t word = on ? (m_BoolFields | bit) : (m_BoolFields & ~bit);
    if (word == m_BoolFields)
        return;
    m_BoolFields = word;
    const char* name = bit == kItemActiveBit  ? kItemBaseActiveField
                       : bit == kItemFoundBit ? kItemBaseFoundField
                                              : kItemBaseInInventoryField;
    NotifyFieldChanged(GetTypeInfo()->FindFieldInGroup("", name).get());
}

std::shared_ptr<CHOInstance> CHOItemBase::GetInstanceOwner() const
{
    return m_InstanceOwner.lock();
}

void CHOItemBase::SetInstanceOwner(const std::shared_ptr<CHOInstance>& instance)
{
    if (instance)
        m_InstanceOwner.Set(instance);
    else
        m_InstanceOwner.Reset();
}

// Compares ids instead of resolving the reference. A null scene and an empty reference both give
// false, so an ownerless item belongs to no scene.
bool CHOItemBase::IsOwnedBy(const CHOInstance* instance) const
{
    return instance != nullptr && !m_InstanceOwner.IsEmpty() && m_InstanceOwner.GetId() == instance->GetGuid();
}

const std::string& CHOItemBase::GetHoItemName() const
{
    return GetName();
}

vec2 CHOItemBase::GetPositionInInventory()
{
    return GetPositionAbsolute();
}

// Refuses an item already found, one whose owner is missing, not running or blocked by a minigame,
// and one the active inventory does not take. The active bit is not part of this test;
// FireClickEvents checks it for clicks, so a direct PickItem call does not depend on it.
bool CHOItemBase::CanBePicked() const
{
    if (IsFound())
        return false;
    std::shared_ptr<CHOInstance> owner = GetInstanceOwner();
    if (!owner || !owner->IsRunning() || owner->IsBlockedByMinigame())
        return false;
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    // A find the inventory would ignore (another scene's item, one during a punishment) is refused here, so
    // that no item is saved as found without ever being booked.
    return inventory && inventory->TakesFoundItem(*this);
}

void CHOItemBase::PickItem()
{
    if (!CanBePicked())
    {
        TV_LOG_ERROR(1, "%s", kCannotPickLine);
        return;
    }
    // Holds the item for the rest of the method, since the triggers and actions below may drop
    // other references to it.
    std::shared_ptr<CHOItemBase> self = GetSelfAs<CHOItemBase>();
    // The bit is set before any event goes out, so an action that calls PickItem again is refused
    // by CanBePicked instead of booking the item twice.
    SetStateBit(kItemFoundBit, true);
    FireTrigger(kItemBaseFoundEvent);
    FireActions(kItemBaseFoundEvent);
    OnPicked();
    // Asked for again here rather than kept from the check, because the events fired above may
    // have changed the active inventory.
    if (std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory())
        inventory->OnItemFound(self);
}

// Ends the find once the flight is over. Without an active inventory nothing happens at all: the
// item is neither hidden nor marked.
void CHOItemBase::PerformOnFinishedFlightToInventory()
{
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    if (!inventory)
        return;
    std::shared_ptr<CHOItemBase> self = GetSelfAs<CHOItemBase>();
    Hide();
    // Written past SetStateBit, so the in-inventory notification goes out even when the bit was
    // already set, and none goes out for the found field.
    m_BoolFields |= kItemFoundBit | kItemInInventoryBit;
    NotifyFieldChanged(GetTypeInfo()->FindFieldInGroup("", kItemBaseInInventoryField).get());
    inventory->OnItemFlightFinished(self);
    FireTrigger("On HO Item Finished Flight To Inventory");
}

// The active bit changes for an unfound item of any scene. Input and label follow at once only
// when the item belongs to the active inventory's scene; for other items PrepareForScene reads the
// bit later.
void CHOItemBase::Activate()
{
    if (IsActive() || IsFound())
        return;
    SetStateBit(kItemActiveBit, true);
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    if (!inventory || !IsOwnedBy(inventory->GetHoInstance().get()))
        return;
    SetNoInput(false);
    inventory->RefreshItemLabel(GetSelfAs<CHOItemBase>());
}

// Mirror of Activate. A found item is left alone, so its state and label stay as the find left
// them.
void CHOItemBase::Deactivate()
{
    if (!IsActive() || IsFound())
        return;
    SetStateBit(kItemActiveBit, false);
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    if (!inventory || !IsOwnedBy(inventory->GetHoInstance().get()))
        return;
    inventory->RefreshItemLabel(GetSelfAs<CHOItemBase>());
    SetNoInput(true);
}

// Sets the state without a trigger, an action or a call to the inventory, so the flying copy is
// not booked as a second find.
void CHOItemBase::MarkCollected()
{
    SetStateBit(kItemFoundBit, true);
    SetStateBit(kItemInInventoryBit, true);
}

void CHOItemBase::ResetState()
{
    Show();
    SetNoInput(true);
    // Clears both bits in one write and without notifications; an active item at 0x70000000 goes
    // back to 0x40000000.
    m_BoolFields &= ~(kItemFoundBit | kItemInInventoryBit);
    m_InstanceOwner.Reset();
}

// Opens input according to the active bit, ending the deaf state left by OnLoad or ResetState.
// Without fireEvents only the input changes.
void CHOItemBase::PrepareForScene(bool fireEvents)
{
    SetNoInput(!IsActive());
    if (fireEvents)
        FireActions(kItemBaseSceneStartedList);
}

bool CHOItemBase::IsMiniItem() const
{
    std::shared_ptr<CZoomContent> zoom = DynamicCast<CZoomContent>(GetEnclosingZoomContent());
    return zoom && !zoom->IsHOZoomMode();
}

// Input is switched off after the base load, so that whatever the base load set does not leave the
// item clickable before its scene starts.
void CHOItemBase::OnLoad()
{
    CPanel::OnLoad();
    SetNoInput(true);
}

// Widens the active area by a margin worked out from the minimal size in centimetres, 1.0 if the
// project has no tap settings. The margin is added to the item's own offset on each axis: an
// offset of 2, 3 with a margin of 5, 4 tests with 7, 7.
bool CHOItemBase::IsPointInside(float x, float y)
{
    float size = kItemDefaultMinimalSize;
    if (std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject()))
    {
        if (std::shared_ptr<CProject_TapSettings> settings = project->GetTapSettings())
            size = settings->m_MinimalHOItemSizeInCm;
    }
    const vec2 margin = GetHitAreaMargin(size);
    const vec2& own = GetActiveAreaOffset();
    return HitTestActiveArea(vec2{x, y}, vec2{own.x + margin.x, own.y + margin.y}, true);
}

void CHOItemBase::FireClickEvents(int32_t kind, const vec2& position)
{
    // Keeps the item alive through the base call, whose click handlers may release it.
    std::shared_ptr<CHOItemBase> self = GetSelfAs<CHOItemBase>();
    CPanel::FireClickEvents(kind, position);
    if (kind != CLICK_LEFT && kind != CLICK_TOUCH)
        return;
    // Read after the base events, so a click handler that deactivates the item also stops this
    // click from picking it.
    if (!IsActive())
        return;
    std::shared_ptr<CHOSurvey> survey = CHOSurvey::GetActiveSurvey();
    if (survey && survey->IsCapturingClicks())
        return;
    PickItem();
}

// ---- CHOItem -------------------------------------------------------------------------------------------

bool CHOItem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", kItemNameField, &CHOItem::m_NameKey)) | FieldFlags(kFieldLocalized) |
        FieldDescription("HO item name");
    type->AddField(CreateField("", "Hint Offset", &CHOItem::m_HintOffset));
    return true;
}

void CHOItem::OnLoad()
{
    CHOItemBase::OnLoad();
    // Emptied first, so a reload without a locale system leaves no name from the earlier load.
    m_DisplayName.clear();
    if (std::shared_ptr<ILocaleSystem> locale = SceneServices().m_LocaleSystem)
        locale->GetText(m_NameKey.c_str(), m_DisplayName);
}

std::shared_ptr<CWidget> CHOItem::GetInventoryLabel() const
{
    return m_Label.lock();
}

void CHOItem::SetInventoryLabel(const std::shared_ptr<CLabel>& label)
{
    m_Label = label;
}

// The label's corner plus half its size, turned into world space so that the label's transform
// counts. An unscaled 80 by 20 label at 100, 50 gives 140, 60.
vec2 CHOItem::GetPositionInInventory()
{
    std::shared_ptr<CLabel> label = m_Label.lock();
    if (!label)
    {
        TV_LOG_ERROR(1, "Missing label in HoItem: %s", m_DisplayName.c_str());
        return GetPositionAbsolute();
    }
    const vec2 corner = label->GetPositionAbsolute();
    const vec2 half = label->LocalVectorToWorld(vec2{label->GetWidth() / 2.0f, label->GetHeight() / 2.0f});
    return vec2{corner.x + half.x, corner.y + half.y};
}

void CHOItem::GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                              const std::string& extra)
{
    if (textName != kItemNameField)
    {
        CHOItemBase::GetTextFontName(textName, contentKind, fonts, extra);
        return;
    }
    fonts.push_back(kItemListFontPrefix + GetContentTypeSuffix(contentKind));
}

// Collects the name key, not the translated text, with the font of the inventory that would list
// the item. Without such an inventory only the base class's texts are collected.
void CHOItem::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CHOItemBase::GatherFontTexts(collector);
    std::shared_ptr<CHOInventory> inventory = CHOInventory::FindInventory(IsMiniItem(), IsFrogItem(), GetHierarchyPtr());
    if (!inventory)
    {
        TV_LOG_ERROR(1, "[GatherFontTexts] Unable to get Inventory in %s!", GetPath().c_str());
        return;
    }
    collector.emplace_back(inventory->GetFontName(), m_NameKey);
}
} // namespace Tovra
