/*
 * Holds one inventory item's state and counts and moves it between its place on the map, the
 * inventory, the hand and being used up. A pick-up goes through PickUp to the inventory or its
 * item panel; flights then report back through OnFlightStart and OnFlightEnd, where an instance in
 * flight becomes a collected one. The owner reference, a slot or an item object, decides who is
 * told of these changes and where the item is shown. Counts and type together choose the icon, the
 * name and the counter text, so they must be updated before the slot is refreshed.
 */
#include "core/Source/GameObjects/Inventory/CItem.h"

#include <string_view>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/Function.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/HUD/CNewObjectPanel.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CInventorySlot.h"
#include "core/Source/GameObjects/Inventory/CItemBox.h"
#include "core/Source/GameObjects/Inventory/CItemObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/IContentErrorReporter.h"
#include "core/Source/RTTI/IProperty.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CItem, 0)

namespace
{
// These names serve twice, for registering the fields and for recognising them in GetTextFontName,
// so both uses must share the same constants.
constexpr const char* kNameField = "Item name";
constexpr const char* kMultipleNameField = "Item name (multiple instances)";
constexpr const char* kCursorContextFont = "CursorContext";
constexpr const char* kFindingSound = "Item_Finding";
constexpr const char* kStaticFindingSound = "Item_Static_Finding";

void AddItemEvent(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
}

void AddImageField(const std::shared_ptr<CClassTypeInfo>& type, const char* name, std::string CItem::*member)
{
    type->AddField(CreateField("Graphics", name, member)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
}

// An empty text counts as blank too, because the search then finds no character at all.
bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}
} // namespace

bool CItem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Collectable", &CItem::m_Collectable)) |
        FieldDescription("Flag that indicates whether object can be in the inventory.");
    type->AddField(CreateField("", kNameField, &CItem::m_ItemName)) | FieldFlags(kFieldLocalized);
    type->AddField(CreateField("", kMultipleNameField, &CItem::m_MultipleName)) | FieldFlags(kFieldLocalized);
    AddImageField(type, "Icon Image", &CItem::m_IconImage);
    AddImageField(type, "Group Icon Image", &CItem::m_GroupIconImage);
    AddImageField(type, "Completed Icon Image", &CItem::m_CompletedIconImage);
    AddImageField(type, "Item Box Icon Image", &CItem::m_ItemBoxIconImage);
    type->AddField(CreateField("", "Hotspot Offset", &CItem::m_HotspotOffset));
    type->AddField(CreateField("", "Drop and select offset", &CItem::m_DropAndSelectOffset));
    type->AddField(CreateField("", "Parts Needed", &CItem::m_PartsNeeded));
    type->AddField(CreateField("", "Group Icon Count", &CItem::m_GroupIconCount));
    type->AddField(CreateField("", "instances left", &CItem::m_InstancesLeft));
    type->AddField(CreateField("", "Skip fly animation", &CItem::m_SkipFlyAnimation));
    type->AddField(SetFieldFlags(CreateField("", "Type", &CItem::m_Type), kFieldPickedFromList));
    type->AddField(CreateField("", "Tag", &CItem::m_Tag)) | FieldDescription("Tag");
    type->AddField(CreateField("", "Keep on screen", &CItem::m_KeepOnScreen)) |
        FieldDescription(
            "In general all items are always kept on screen i.e. their position is changed so that "
            "they are fully visible. <br />If, for some reason, part of item must be outside of "
            "screen this flag should be set to false.<br />NOTE: This flag exists for compatibility "
            "purposes only. Before using it check if other solution is available.");
    type->AddField(CreateField("Automatic Use", "Targets", &CItem::m_Targets)) |
        FieldDescription("List of Active Elements which can be used when this item hovers over them.");
    type->AddField(SetFieldFlags(CreateField("", "Object state", &CItem::m_ObjectState), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Dock Particle Spawned", &CItem::m_DockParticleSpawned),
                                 kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "instances Collected", &CItem::m_InstancesCollected), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Item Counter", &CItem::m_ItemCounter), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Owner Slot", &CItem::m_OwnerSlot), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Item Object", &CItem::m_ItemObject), kFieldReadOnly));
    // Each event name becomes a field whose actions FireActions runs by the same string, so a name
    // changed here has to change at the calls as well.
    for (const char* event : {"OnPickedFromLocation", "OnReturnedToMap", "OnFlightStart", "OnFlightEnd",
                              "OnItemCounterChange", "OnItemCounterFinished", "OnItemDrop"})
        AddItemEvent(type, event);
    // The name "OnReturnedToMap" is both an event field and a callable function. Calling the
    // function runs ReturnToMap, which in turn fires the event's actions.
    type->AddFunction(CreateFunction("OnReturnedToMap", &CItem::ReturnToMap));
    type->AddFunction(CreateFunction("OnFlightEnd", &CItem::OnFlightEnd));
    type->AddFunction(CreateFunction("OnFlightStart", &CItem::OnFlightStart));
    type->AddTrigger(CreateTrigger<>("OnPickedFromLocation"));
    type->AddTrigger(CreateTrigger<>("OnDroppedToInventory"));
    return true;
}

std::shared_ptr<CNewObjectPanel> CItem::GetNewObjectPanel()
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    return inventory ? inventory->GetItemPanel() : nullptr;
}

// ---- Pick-up ------------------------------------------------------------------------------------------

void CItem::PickUp(const SItemPickInfo& info)
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    // A used-up item cannot be picked up again. An item of the instances type that still has some
    // left is put back to kInLocation by ConsumeInstance, so it passes.
    if (!inventory || m_ObjectState == kUsedUp)
        return;
    const std::shared_ptr<CItem> self = GetSelfAs<CItem>();
    bool collected = false;
    std::shared_ptr<CNewObjectPanel> panel = inventory->GetItemPanel();
    // Presenting wins over the other ways and needs a collectable item and a panel; if either is
    // missing the normal collecting below takes over. The panel gets the item directly, and the
    // finding sound is left out.
    if ((info.flags & SItemPickInfo::kPresent) != 0 && m_Collectable && panel)
    {
        panel->PresentItem(self, info);
        PickedFromLocation(false);
        collected = true;
    }
    else if (inventory->CollectItem(self))
    {
        // The pointer is tested before the instant bit: with both, the item flies from the pointer.
        if ((info.flags & SItemPickInfo::kFromPointer) != 0 && m_Collectable)
        {
            inventory->PlayDropFlight(self, info);
        }
        else if ((info.flags & SItemPickInfo::kInstant) != 0 && m_Collectable)
        {
            // An instant pick-up runs both ends of a flight back to back, so the counts, events
            // and slot update happen just as they would after a real flight.
            OnFlightStart();
            OnFlightEnd();
        }
        else
        {
            // A static item's source is hidden before the flight starts, so that the item is not
            // seen in two places at once.
            if (!m_Collectable && info.source && info.source->GetAsVisible() != nullptr)
                info.source->GetAsVisible()->Hide();
            inventory->FlyItemToInventory(self, info.source);
        }
        PickedFromLocation(true);
        collected = true;
    }
    if (collected)
    {
        if (std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter)
        {
            // The location is the name of the active hierarchy and stays empty when there is no
            // project or no active hierarchy. The pick-up is reported even then.
            std::string location;
            if (std::shared_ptr<CProject> project = CProject::GetInstance())
            {
                if (std::shared_ptr<IHierarchy> active = project->GetActiveHierarchy())
                    location = active->GetName();
            }
            reporter->ReportItemCollect(GetPath().c_str(), location.c_str());
        }
    }
    if (m_Collectable)
        ReportAchievementEvent(self, EAchievementEvent::Collect, EAchievementCategory::Item);
}

void CItem::PickedFromLocation(bool playSound)
{
    // The trigger fires before the event's actions, and the sound comes last. The sound depends on
    // whether the item can go into the inventory.
    FireTrigger("OnPickedFromLocation");
    FireActions("OnPickedFromLocation");
    if (playSound)
        PlayGameSound(m_Collectable ? kFindingSound : kStaticFindingSound);
}

void CItem::CollectByCheat()
{
    if (!CProfileManager::IsCheatProfileActive() || !m_Collectable)
        return;
    // The comparison relies on the order of the states: from kInInventory on, the item counts as
    // already taken. The exception is a type with several instances that still has some left to
    // find.
    if (m_ObjectState >= kInInventory && !(m_Type != kSingle && m_InstancesLeft > 0))
        return;
    if (m_Type == kParts && IsCompleted())
        return;
    // Parts are brought to one short of the total, leaving the last one to the pick-up below. With
    // 5 needed and 1 collected, 4 are missing, so the count is set to 4 and none are left to find.
    if (m_Type == kParts && m_PartsNeeded - m_InstancesCollected > 1)
    {
        m_InstancesCollected = m_PartsNeeded - 1;
        m_InstancesLeft = 0;
    }
    SItemPickInfo info;
    info.flags = SItemPickInfo::kInstant;
    PickUp(info);
}

// ---- Flights ------------------------------------------------------------------------------------------

void CItem::OnFlightStart()
{
    // The count allows overlapping flights, and OnFlightEnd takes it down again.
    ++m_FlightsInProgress;
    FireActions("OnFlightStart");
}

void CItem::OnFlightEnd()
{
    // The end of a flight moves one instance from in flight to collected; a flight that carried
    // none, such as a return, leaves these counts alone. With 2 collected, 3 left and 1 in flight
    // the result is 3, 2 and 0.
    if (m_InstancesInFlight > 0)
    {
        ++m_InstancesCollected;
        --m_InstancesLeft;
        --m_InstancesInFlight;
    }
    if (m_ObjectState > kInLocation)
        SpawnDockParticle();
    // The refresh comes after the instance counts change, so that the slot reads the new numbers.
    RefreshSlotDisplay();
    // Only a flight that was started ends: an end without its start (a scripted call) leaves the count.
    if (m_FlightsInProgress > 0)
        --m_FlightsInProgress;
    FireActions("OnFlightEnd");
    // The owner is told last, when the counts are settled and the event's actions have run.
    CallOwner(m_OwnerSlot.lock(), "ItemFlightEnd");
}

void CItem::ReturnToMap()
{
    // The event's actions need a home on the map, that is, an item object with a parent. The owner
    // is notified whether or not there is one, first of the flight's end and then of the return.
    if (GetMapHome() != -1)
        FireActions("OnReturnedToMap");
    if (std::shared_ptr<CHierarchyObject2D> owner = GetOwner())
    {
        CallOwner(owner, "ItemFlightEnd");
        CallOwner(owner, "ItemReturnedToMap");
    }
}

int32_t CItem::GetMapHome() const
{
    // Gives the item object's index among its parent's children, or -1 when the item object or its
    // parent is gone.
    std::shared_ptr<CItemObject> home = m_ItemObject.lock();
    std::shared_ptr<CHierarchyObject> parent = home ? home->GetParent() : nullptr;
    return parent ? parent->GetChildIndex(home.get()) : -1;
}

void CItem::AttachToOwnerSlot()
{
    if (m_AttachedToOwnerSlot)
        return;
    std::shared_ptr<CInventorySlot> slot = GetOwnerInventorySlot();
    if (!slot)
        return;
    // The flag is set before the slot is called, so that a call back into this method returns at
    // once. An owner that is not an inventory slot leaves it unset, and a later call can still
    // attach the item.
    m_AttachedToOwnerSlot = true;
    slot->PutItem(GetSelfAs<CItem>());
}

void CItem::CallOwner(const std::shared_ptr<CHierarchyObject2D>& owner, const char* function)
{
    if (!owner)
        return;
    // Owners take the item ("ItemFlightEnd" of a slot) or nothing (that of an item box or item object).
    Function<void(std::shared_ptr<CItem>)> withItem;
    if (owner->BindFunction(function, withItem))
    {
        withItem.Call(SEventCallInfo{}, GetSelfAs<CItem>());
        return;
    }
    // The form without arguments is tried second. An owner that has neither form is passed over
    // silently.
    Function<void()> plain;
    if (owner->BindFunction(function, plain))
        plain.Call(SEventCallInfo{});
}

void CItem::SpawnDockParticle()
{
    // The particle appears once per item. The flag is set after a slot is found, so an item
    // without a slot does not lose its chance.
    if (m_DockParticleSpawned)
        return;
    if (std::shared_ptr<CInventorySlot> slot = GetOwnerInventorySlot())
    {
        m_DockParticleSpawned = true;
        slot->SpawnDockParticle();
    }
}

void CItem::RefreshSlotDisplay()
{
    if (std::shared_ptr<CInventorySlot> slot = GetOwnerInventorySlot())
        slot->RefreshItem();
}

// ---- Owners -------------------------------------------------------------------------------------------

void CItem::SetOwnerSlot(const std::shared_ptr<CHierarchyObject2D>& owner)
{
    if (owner)
        m_OwnerSlot.Set(owner);
    else
        m_OwnerSlot.Reset();
}

void CItem::SetItemObject(const std::shared_ptr<CItemObject>& object)
{
    if (object)
        m_ItemObject.Set(object);
    else
        m_ItemObject.Reset();
    // Until a slot takes over, the item object also serves as owner, except in the editor. An
    // existing owner is not replaced, and clearing the item object leaves the owner as it is.
    if (m_OwnerSlot.IsEmpty() && object && !IsInEditor())
        m_OwnerSlot.Set(object);
}

std::shared_ptr<CItemObject> CItem::GetItemObject() const
{
    return m_ItemObject.lock();
}

std::shared_ptr<CInventorySlot> CItem::GetOwnerInventorySlot() const
{
    // Gives null when the owner is something else, such as an item object, so the callers that
    // refresh the slot or spawn the particle then do nothing.
    return m_OwnerSlot.LockAs<CInventorySlot>();
}

std::shared_ptr<CHierarchyObject2D> CItem::GetOwner() const
{
    // An owner reference that is empty or whose object is gone falls back to the item object, so a
    // static item still has an owner on the map.
    if (std::shared_ptr<CHierarchyObject2D> owner = m_OwnerSlot.lock())
        return owner;
    return m_ItemObject.lock();
}

std::shared_ptr<CWidget> CItem::GetTargetProxy() const
{
    return m_OwnerSlot.LockAs<CWidget>();
}

void CItem::GetAutoUseTargets(std::vector<std::shared_ptr<CActiveElement>>& targets) const
{
    // Targets that no longer exist are skipped, so the list may come out shorter than the field or
    // empty. Results are appended to what the caller passed in.
    for (const reference_ptr<CActiveElement>& target : m_Targets)
    {
        if (std::shared_ptr<CActiveElement> element = target.lock())
            targets.push_back(element);
    }
}

// ---- Counts and states --------------------------------------------------------------------------------

bool CItem::IsCompleted() const
{
    // Parts need the full number: 2 of 3 is not complete, 3 of 3 is. For the other types a single
    // collected instance is enough.
    if (m_Type == kParts)
        return m_InstancesCollected >= m_PartsNeeded;
    return m_InstancesCollected > 0;
}

std::string CItem::GetCounterText() const
{
    if (m_Type == kParts)
        return std::to_string(m_InstancesCollected) + "/" + std::to_string(m_PartsNeeded);
    return std::to_string(m_InstancesCollected);
}

const std::string& CItem::GetDisplayName() const
{
    // The plural name needs more than one collected instance and a text to show; otherwise the
    // single name is used.
    if (m_InstancesCollected > 1 && !m_MultipleName.empty())
        return m_MultipleName;
    return m_ItemName;
}

bool CItem::IsShownInInventory() const
{
    const bool flying = IsFlying();
    // With an item in the hand, its slot stays filled just for a stack: of 3 collected instances
    // one is held and the slot goes on showing the item, while a lone one leaves it empty.
    if (m_ObjectState == kInHand)
        return m_Type == kInstances && m_InstancesCollected > 1;
    switch (m_Type)
    {
    case kSingle:
        return !flying;
    case kParts:
        // Collected parts stay visible while another part flies in, which m_InstancesInFlight
        // reveals. A flight that carries no new instance moves the item itself, so the slot then
        // hides it.
        return m_InstancesCollected > 0 && (!flying || m_InstancesInFlight > 0);
    case kInstances:
        if (m_InstancesCollected > 1)
            return true;
        return m_InstancesCollected == 1 && (!flying || m_InstancesInFlight > 0);
    default:
        return false;
    }
}

bool CItem::ShowsCounter() const
{
    if (!IsShownInInventory())
        return false;
    return m_Type == kParts || (m_Type == kInstances && m_InstancesCollected > 1);
}

int32_t CItem::ConsumeInstance()
{
    // Types other than kInstances are spent as a whole, whatever their count, and lose their
    // owner.
    if (m_Type != kInstances)
    {
        m_OwnerSlot.Reset();
        m_ObjectState = kUsedUp;
        m_InstancesCollected = 0;
        return 0;
    }
    // A use of an instance that never arrived must not leave a negative count behind.
    if (m_InstancesCollected > 0)
        --m_InstancesCollected;
    // The item leaves the inventory when none are collected and none are on the way. With 1
    // collected, 2 left and 0 in flight, a use gives 0 and puts it back to kInLocation; with none
    // left it is used up. With 1 still in flight it keeps its slot and stays kInInventory.
    if (m_InstancesCollected < 1 && m_InstancesInFlight == 0)
    {
        m_OwnerSlot.Reset();
        m_ObjectState = m_InstancesLeft >= 1 ? kInLocation : kUsedUp;
    }
    else
    {
        m_ObjectState = kInInventory;
    }
    // This matters for an item that stays in the inventory; after the owner was reset above there
    // is no slot to refresh.
    RefreshSlotDisplay();
    return m_InstancesCollected;
}

void CItem::DecrementItemCounter()
{
    // From 2 the counter goes to 1 and fires the change event, then to 0 and fires the finished
    // event. Below zero nothing fires, so the finish is not repeated by further calls.
    --m_ItemCounter;
    if (m_ItemCounter > 0)
        FireActions("OnItemCounterChange");
    else if (m_ItemCounter == 0)
        FireActions("OnItemCounterFinished");
}

// ---- Icons --------------------------------------------------------------------------------------------

const std::string& CItem::ChooseIcon(bool groupForInstances, const std::string& lastResort) const
{
    // Returns a reference, which may be to lastResort itself, so callers must pass a string that
    // outlives the result and not a temporary.
    const bool completed = m_Type == kParts && IsCompleted();
    if (completed && !m_CompletedIconImage.empty())
        return m_CompletedIconImage;
    if (completed && !m_GroupIconImage.empty())
        return m_GroupIconImage;
    // The group icon replaces the normal one once enough are collected. With a group icon count of
    // 2, one collected part shows the normal icon and two show the group icon. Instances follow
    // this rule just when the caller asks for it.
    const bool counts = m_Type == kParts || (groupForInstances && m_Type == kInstances);
    if (counts && m_InstancesCollected >= m_GroupIconCount && !m_GroupIconImage.empty())
        return m_GroupIconImage;
    if (!m_IconImage.empty())
        return m_IconImage;
    return lastResort;
}

const std::string& CItem::GetInventoryIcon() const
{
    // The fallback is static because a reference to it may be returned.
    static const std::string noTexture = kNoTexture;
    return ChooseIcon(true, noTexture);
}

const std::string& CItem::GetItemBoxIcon() const
{
    static const std::string noTexture = kNoTexture;
    // A box icon set in the content overrides the choice by count and completion.
    if (!m_ItemBoxIconImage.empty())
        return m_ItemBoxIconImage;
    return ChooseIcon(false, noTexture);
}

const std::string& CItem::GetIcon() const
{
    // The last resort is the item's own panel texture, so an item without any icon image still
    // shows in the hand as it looks in its scene.
    return ChooseIcon(false, GetTextureName());
}

// ---- Life cycle ---------------------------------------------------------------------------------------

void CItem::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    if (IsInEditor())
    {
        RegisterMechanicsSound(kFindingSound);
        RegisterMechanicsSound(kStaticFindingSound);
    }
}

void CItem::OnLoad()
{
    CLogicObject::OnLoad();
    if (IsInEditor())
    {
        // In the editor the links to slot and item object are cleared on load, since they describe
        // a running game and not the content.
        m_OwnerSlot.Reset();
        m_ItemObject.Reset();
        return;
    }
    const std::shared_ptr<CItem> self = GetSelfAs<CItem>();
    std::shared_ptr<CItemObject> shown = CItemObject::FindItemObject(self);
    // Links that are already set are kept; just the empty ones are filled from the item object
    // found for this item. An item already lying in a slot thus keeps that slot as its owner.
    if (m_OwnerSlot.IsEmpty() && shown)
        m_OwnerSlot.Set(shown);
    if (m_ItemObject.IsEmpty() && shown)
        m_ItemObject.Set(shown);
    // A group icon count of -1 is turned into 1. Left at -1, the comparison in ChooseIcon would
    // hold even with nothing collected.
    if (m_GroupIconCount == -1)
        m_GroupIconCount = 1;
}

bool CItem::IsInteractive() const
{
    // In the inventory or hand the item is interactive, and used up it is not. In its location, a
    // resting item in an interactive box qualifies; otherwise the general object rule decides.
    switch (m_ObjectState)
    {
    case kInInventory:
    case kInHand:
        return true;
    case kUsedUp:
        return false;
    default:
        break;
    }
    if (!IsFlying() && IsItemInInteractiveBox(GetSelfAs<CItem>()))
        return true;
    return CGameObject::IsInteractive();
}

void CItem::SetDefaultNoInput()
{
    // Compares the exact type, so classes derived from the item keep their own pivot and input
    // defaults.
    if (GetTypeInfo().get() != GetStaticTypeInfoPtr())
        return;
    SetPivotInCenter(true);
    SetNoInput(true);
}

bool CItem::CheckContent(IContentErrorReporter& reporter)
{
    // Parts and instances can be held in numbers above one, so they need the plural name; a name
    // of mere spaces counts as missing. The single name is not checked here.
    if ((m_Type == kParts || m_Type == kInstances) && IsBlank(m_MultipleName))
    {
        reporter.Report("Not specified name for item multiple instances", GetPath(), 0, this);
        return false;
    }
    return true;
}

void CItem::GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                            const std::string& extra)
{
    // Both names are drawn as the HUD's cursor text, so they are tied to that font here; other
    // texts go to the base class.
    if (textName == kNameField || textName == kMultipleNameField)
    {
        fonts.emplace_back(kCursorContextFont);
        return;
    }
    CGameObject::GetTextFontName(textName, contentKind, fonts, extra);
}

void CItem::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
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
    // Both names go in under the HUD's cursor font, even when one is empty, so that their
    // characters are available whichever name GetDisplayName picks. Without a HUD or its font they
    // are left out.
    collector.emplace_back(font, m_ItemName);
    collector.emplace_back(font, m_MultipleName);
}
} // namespace Tovra
