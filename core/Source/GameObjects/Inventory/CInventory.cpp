/*
 * Keeps collected items in slots, tracks the one item in the player's hand, and starts the flights
 * that carry items between map, slot and hand. m_Selected is the held item and m_SourceSlot the
 * slot it was picked from; a collectable item stays listed in its slot while held, whereas one
 * grabbed from the map is held without a slot and returns there when dropped. Collecting fills a
 * slot, selecting or grabbing fills the hand, and dropping, releasing or removing empties it. The
 * flight methods check the item's state or its slot, so callers must set these in the right order.
 */
#include "core/Source/GameObjects/Inventory/CInventory.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/Actions/CInventoryActions.h"
#include "core/Source/GameObjects/Conditions/ItemPickedCondition.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/HUD/CNewObjectPanel.h"
#include "core/Source/GameObjects/Inventory/CInventorySlot.h"
#include "core/Source/GameObjects/Inventory/CItemFlight.h"
#include "core/Source/GameObjects/Inventory/CItemObject.h"
#include "core/Source/GameObjects/Inventory/InventorySupport.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/Profile/CProfileManager.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CInventory, 0)

std::weak_ptr<CInventory> CInventory::s_Instance;

namespace
{
constexpr const char* kPickFromInventorySound = "Item_Pick_from_Inventory";
constexpr const char* kPuttingInInventorySound = "Item_Putting_in_Inventory";
constexpr const char* kHintSound = "Hint_New_Evidence_Available";
// Used both to register the field and to recognise it in GetTextFontName; sharing one constant
// keeps the two spellings equal, without which the count text would not be matched to the label
// font.
constexpr const char* kCountCharsetField = "Item Count Charset";
// The glyphs the count labels draw.
constexpr const char* kCountGlyphs = "01234567890/- ";
constexpr float kCompactSpeed = 100.0f;
// Used for the pause position and the panel start position when the referenced object is unset or
// gone.
const vec2 kScreenCentre{512.0f, 384.0f};

// Adds one event to the "Events" group, with its choices supplied by the action class drop-down.
// The methods below fire these events through FireActions with the same strings, so a rename has
// to be made in both places.
void AddInventoryEvent(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
}
} // namespace

CInventory::CInventory() = default;

// The auto-use state goes first, then the other references; nothing is fired or logged.
CInventory::~CInventory()
{
    m_AutoUseTarget.reset();
    m_AutoUseTargets.clear();
}

bool CInventory::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Item panel", &CInventory::m_ItemPanel));
    type->AddField(CreateField("Item Flight", "Averange Speed", &CInventory::m_AverageSpeed));
    type->AddField(CreateField("Item Flight", "Speed sin multipler", &CInventory::m_SpeedSineMultiplier));
    type->AddField(CreateField("Item Flight", "Pause time", &CInventory::m_PauseTime));
    type->AddField(CreateField("Item Flight", "Min flight time", &CInventory::m_MinFlightTime));
    type->AddField(CreateField("Item Flight", "Start Scale", &CInventory::m_StartScale));
    type->AddField(CreateField("Item Flight", "Pause position", &CInventory::m_PausePosition));
    type->AddField(CreateField("Item Flight", "Panel start position", &CInventory::m_PanelStartPosition));
    type->AddField(CreateField("Item Flight", "Particle", &CInventory::m_FlightParticle));
    type->AddField(CreateField("Item Flight", "Flight end Particle", &CInventory::m_FlightEndParticle));
    type->AddField(CreateField("Item Label", "Font", &CInventory::m_LabelFont));
    type->AddField(CreateField("Item Label", "Color", &CInventory::m_LabelColor));
    type->AddField(CreateField("Item Label", "Completed Color", &CInventory::m_CompletedLabelColor));
    type->AddField(CreateField("Item Label", "Background Texture", &CInventory::m_LabelBackground)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("Item Label", "Margin", &CInventory::m_LabelMargin)) |
        FieldDescription("Distance between text and background.");
    type->AddField(CreateField("Item Label", "Offset", &CInventory::m_LabelOffset)) |
        FieldDescription("Distance between background and slot.");
    type->AddField(CreateField("Item Label", kCountCharsetField, &CInventory::m_ItemCountCharset));
    type->AddField(CreateField("", "Show on object collect", &CInventory::m_ShowOnObjectCollect));
    type->AddField(CreateField("", "Inv Up Time After Hint", &CInventory::m_InvUpTimeAfterHint));
    type->AddField(CreateField("", "Item drag time over ZS to open", &CInventory::m_ItemDragTimeOverZS));
    type->AddField(
        CreateField("", "Bad item drag time over ZS to open", &CInventory::m_BadItemDragTimeOverZS));
    type->AddField(CreateField("", "Dragged item highlight over AE", &CInventory::m_DraggedItemHighlight));
    type->AddField(CreateField("Item cursors", "Enabled", &CInventory::m_ItemCursorsEnabled));
    type->AddField(CreateField("Item cursors", "Grab time", &CInventory::m_GrabTime));
    type->AddField(CreateField("Item cursors", "Icon size", &CInventory::m_IconSize));
    type->AddField(CreateField("Item cursors", "Icon offset", &CInventory::m_IconOffset));
    type->AddField(SetFieldFlags(
        CreateField("", "Property Player Can Drop Item", &CInventory::m_PlayerCanDropItem), kFieldReadOnly));
    for (const char* event : {"OnItemPickFromInv", "OnItemDropToInv", "OnHint"})
        AddInventoryEvent(type, event);
    type->AddFunction(CreateFunction("DropSelected", &CInventory::DropSelectedReflected));
    // PlayDropFlight connects a flight's "OnFinished" to this function by its registered name, so
    // the string must stay the same in both places.
    type->AddFunction(CreateFunction("OnDropAnimEnded", &CInventory::OnDropAnimEnded));
    // The same name is also an action event above; SelectItem fires the two one after the other.
    type->AddTrigger(CreateTrigger<>("OnItemPickFromInv"));
    type->AddTrigger(CreateTrigger<>("OnItemDrop"));
    return true;
}

// ---- Registration and life cycle ----------------------------------------------------------------------

void CInventory::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CInventoryBase::Initialize(hierarchy);
    // The first live inventory keeps the registration and a second one is only logged. The
    // reference is weak, so once the registered inventory is gone a new one can take its place.
    if (!s_Instance.expired())
    {
        TV_LOG_ERROR(4, "Attempt to register second singleton of CInventory");
        return;
    }
    s_Instance = GetSelfAs<CInventory>();
}

void CInventory::OnCreate(bool loading)
{
    CInventoryBase::OnCreate(loading);
    // The sound names are registered in the editor alone; in play this override adds nothing to
    // the base call.
    if (IsInEditor())
    {
        RegisterMechanicsSound(kPickFromInventorySound);
        RegisterMechanicsSound(kPuttingInInventorySound);
        RegisterMechanicsSound(kHintSound);
    }
}

void CInventory::Destroy()
{
    // The cursor layer is touched only if an item is held, so this test has to come before
    // m_Selected is reset below.
    if (GetSelectedItem())
    {
        if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
            cursor->SetCursor(kCursorLayer, std::string());
    }
    // An inventory that Initialize turned away must not remove the registration of the live one.
    if (s_Instance.lock().get() == this)
        s_Instance.reset();
    m_Selected.reset();
    m_SourceSlot.reset();
    m_DragIcon.reset();
    CInventoryBase::Destroy();
}

// Rebuilds the hand from the states of the items in the slots. Both references are cleared first,
// so the hand is empty if no slot holds an item marked kInHand; if several did, the first in slot
// order would win.
void CInventory::EnterLocation()
{
    CInventoryBase::EnterLocation();
    if (IsInEditor())
        return;
    m_Selected.reset();
    m_SourceSlot.reset();
    // An item held when the game was saved is in the hand again.
    for (const std::shared_ptr<CSlotBase>& base : GetSlots())
    {
        std::shared_ptr<CInventorySlot> slot = DynamicCast<CInventorySlot>(base);
        std::shared_ptr<CItem> item = slot ? slot->GetItem() : nullptr;
        if (item && item->GetObjectState() == CItem::kInHand)
        {
            m_SourceSlot = slot;
            m_Selected = item;
            break;
        }
    }
}

void CInventory::Update(float frameTime)
{
    CInventoryBase::Update(frameTime);
    if (IsInEditor())
        return;
    if (CProfileManager::IsCheatProfileActive())
    {
        std::shared_ptr<IInput> input = SceneServices().m_Input;
        if (input && input->IsKeyDown(kCollectItemsKey))
            DebugCollectItems();
    }
    // The follower sits on the slot that owns the held item. With nothing held, or an item without
    // an owner slot, it keeps its last position.
    if (std::shared_ptr<CHierarchyObject2D> follower = m_Follower.lock())
    {
        std::shared_ptr<CItem> held = GetSelectedItem();
        if (std::shared_ptr<CHierarchyObject2D> slot = held ? held->GetOwnerSlot() : nullptr)
            follower->SetPositionAbsolute(slot->GetPositionAbsolute());
    }
    // Cleared each frame before the auto-use below, so a value set while AutoUseItem runs lasts
    // until the next Update.
    m_KeepItemAfterUse = false;
    if (m_AutoUseActive && m_AutoUseHovering)
    {
        // Time counts only while the auto-use is active and hovering. With a delay of 0.5 and
        // frames of 0.2 seconds the sums are 0.2, 0.4 and 0.6, so the item is used on the third
        // frame.
        m_AutoUseElapsed += frameTime;
        if (m_AutoUseElapsed > m_AutoUseDelay)
            AutoUseItem();
    }
}

// A held item counts as a running animation, but "remaining" is not written in that case, so a
// caller cannot take a time from it.
bool CInventory::IsAnimating(float& remaining)
{
    if (GetSelectedItem())
        return true;
    return CInventoryBase::IsAnimating(remaining);
}

// Empties the hand after the base call, so that a held item no longer makes IsAnimating answer
// true. Neither flag is set: the item may still fly to its place, and a running grab may be ended.
void CInventory::FastForward()
{
    CInventoryBase::FastForward();
    if (GetSelectedItem())
        DropSelectedItem(false, false);
}

// The bar may close by itself only when nothing needs it: no pointer over it, no slot sliding or
// awaiting a flying item, no freeze, and no keep-open time left. A live m_SourceSlot means an item
// picked from the bar is still in the hand and will need its slot.
bool CInventory::CanAutoHide()
{
    if (IsMouseOver() || IsAnySlotSliding() || IsFrozen() || !CanBeClosed())
        return false;
    if (!m_SourceSlot.expired() || IsAnySlotBusy())
        return false;
    return m_KeepOpenTime <= 0.0f;
}

bool CInventory::IsAnySlotBusy() const
{
    for (const std::shared_ptr<CSlotBase>& base : GetSlots())
    {
        // The kind test is what makes the static_cast valid; slots of other kinds are passed over.
        if (base->IsKindOf(CInventorySlot::GetStaticTypeInfoPtr()) &&
            static_cast<const CInventorySlot&>(*base).IsItemFlying())
            return true;
    }
    return false;
}

// ---- Settings -----------------------------------------------------------------------------------------

std::shared_ptr<CNewObjectPanel> CInventory::GetItemPanel() const
{
    return m_ItemPanel.LockAs<CNewObjectPanel>();
}

std::shared_ptr<CParticleEffect2D> CInventory::GetFlightParticle() const
{
    return m_FlightParticle.LockAs<CParticleEffect2D>();
}

vec2 CInventory::GetPausePosition() const
{
    std::shared_ptr<CHierarchyObject2D> point = m_PausePosition.lock();
    return point ? point->GetPositionAbsolute() : kScreenCentre;
}

vec2 CInventory::GetPanelStartPosition() const
{
    std::shared_ptr<CHierarchyObject2D> point = m_PanelStartPosition.lock();
    return point ? point->GetPositionAbsolute() : kScreenCentre;
}

void CInventory::GetTextFontName(const std::string& textName, int32_t contentKind,
                                 std::vector<std::string>& fonts, const std::string& extra)
{
    // The count text is not a field with a font of its own; it is drawn with the label font, so
    // that font is reported for it. Other names go to the general lookup.
    if (textName == kCountCharsetField)
    {
        fonts.push_back(m_LabelFont);
        return;
    }
    CHierarchyObject::GetTextFontName(textName, contentKind, fonts, extra);
}

void CInventory::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CHierarchyObject::GatherFontTexts(collector);
    collector.emplace_back(m_LabelFont, kCountGlyphs);
}

// Runs when the flight started by PlayDropFlight finishes, so the sound marks the arrival in the
// slot and not the moment the item is let go. An instant drop makes no such flight and so does not
// come through here.
void CInventory::OnDropAnimEnded()
{
    PlayGameSound(kPuttingInInventorySound);
}

// ---- Collecting ---------------------------------------------------------------------------------------

bool CInventory::CollectItem(const std::shared_ptr<CItem>& item)
{
    // Answers false when there is no item, no slot can be found or made, the slot refuses the
    // item, or GrabItemToHand turns down a non-collectable one. "OnCollected" is fired before any
    // of the later outcomes is known.
    if (!item)
        return false;
    FireActions("OnCollected");
    // An item already owned takes no second slot; another instance is counted as in flight and its
    // existing slot is brought into view. The test relies on the numeric order of the states:
    // kInInventory and those above it count as owned.
    if (item->GetObjectState() >= CItem::kInInventory)
    {
        item->AddInstanceInFlight();
        BringItemSlotIntoView(item);
        return true;
    }
    if (!item->IsCollectable())
        return GrabItemToHand(item);
    TimedOpen();
    // Sorting comes before the search because "index" and the distance below are positions in the
    // slot list and have to follow the order of the bar.
    SortSlots();
    std::shared_ptr<CInventorySlot> slot;
    size_t index = 0;
    const std::vector<std::shared_ptr<CSlotBase>>& slots = GetSlots();
    for (size_t i = 0; i < slots.size(); ++i)
    {
        std::shared_ptr<CInventorySlot> candidate = DynamicCast<CInventorySlot>(slots[i]);
        if (candidate && !candidate->GetItem())
        {
            slot = candidate;
            index = i;
            break;
        }
    }
    // With no empty slot to be found the bar gets a new one; if that fails too, the item is not
    // collected.
    if (!slot)
    {
        slot = DynamicCast<CInventorySlot>(CreateSlot());
        index = 0;
        if (!slot)
            return false;
    }
    size_t distance = 0;
    if (!IsSlotVisible(slot, true))
    {
        // Looks backwards for the nearest visible slot. If the free slot is at index 6 and the one
        // at 4 is the first visible one found, the distance is 2. Testing j before lowering it
        // ends the loop at 0 without the unsigned index wrapping round.
        for (size_t j = index; j-- > 0;)
        {
            if (IsSlotVisible(GetSlots()[j], true))
            {
                distance = index - j;
                break;
            }
        }
    }
    if (!slot->PutItem(item))
        return false;
    if (m_ShowOnObjectCollect)
        TimedOpen();
    // Counted only after the slot has accepted the item, so a refused collect leaves no instance
    // in flight behind.
    item->AddInstanceInFlight();
    // Visibility is asked again because opening the bar or filling the slot may have changed it. A
    // distance of 0 means that no visible slot was found to measure from, so there is nothing to
    // shift by.
    if (IsSlotVisible(slot, true) || distance == 0)
        return true;
    const size_t count = GetSlots().size();
    // The range runs from the first to the last slot. The test for an empty list keeps count - 1
    // from wrapping to a huge index.
    ShiftSlotsForward(0, count == 0 ? 0u : static_cast<uint32_t>(count - 1), static_cast<uint32_t>(distance));
    return true;
}

void CInventory::BringItemSlotIntoView(const std::shared_ptr<CItem>& item)
{
    if (!item)
        return;
    // An item without an inventory slot, such as one grabbed straight from the map, is skipped.
    if (std::shared_ptr<CInventorySlot> slot = item->GetOwnerInventorySlot())
        BringSlotIntoView(slot, m_InvUpTimeAfterHint);
}

void CInventory::ShowItemHint(const std::shared_ptr<CItem>& item)
{
    if (!item)
        return;
    // For an item without a slot this step does nothing, yet the bar still opens and "OnHint"
    // still fires.
    BringItemSlotIntoView(item);
    TimedOpen();
    FireActions("OnHint");
}

// Appends to the list without clearing it, so the caller decides what it starts with.
void CInventory::GetItems(std::vector<std::shared_ptr<CItem>>& items)
{
    for (const std::shared_ptr<CSlotBase>& base : GetSlots())
    {
        std::shared_ptr<CInventorySlot> slot = DynamicCast<CInventorySlot>(base);
        if (std::shared_ptr<CItem> item = slot ? slot->GetItem() : nullptr)
            items.push_back(item);
    }
    std::shared_ptr<CItem> held = GetSelectedItem();
    // A collectable held item was already added through its slot. Only a non-collectable one is
    // missing so far, and adding both kinds here would list the former twice.
    if (held && !held->IsCollectable())
        items.push_back(held);
}

// ---- The hand -----------------------------------------------------------------------------------------

void CInventory::SelectItem(const std::shared_ptr<CItem>& item)
{
    std::shared_ptr<CItem> held = GetSelectedItem();
    // Refuses while the bar is hidden and when the item is already held. A held non-collectable
    // item has no slot to trade, so it must leave the hand by another way first.
    if (!item || item == held || IsHidden() || (held && !held->IsCollectable()))
        return;
    ApplyItemInputFilter();
    if (std::shared_ptr<CInventorySlot> owner = item->GetOwnerInventorySlot())
    {
        owner->FireTrigger("OnSelectItem");
        std::shared_ptr<CInventorySlot> source = m_SourceSlot.lock();
        if (held && source)
        {
            // The two items trade slots while m_SourceSlot stays as it is. If A is held from slot
            // 1 and B is picked in slot 3, slot 1 then has B and slot 3 has A; A goes back to
            // kInInventory, and B, read from the source slot, becomes the held item.
            owner->SwapItems(source);
            held->SetObjectState(CItem::kInInventory);
            m_Selected = source->GetItem();
            if (std::shared_ptr<CItem> now = source->GetItem())
                now->SetObjectState(CItem::kInHand);
        }
        else
        {
            // The item is not taken out of its slot; the two references and the state kInHand are
            // what mark it as held. EnterLocation depends on this to find it again.
            m_Selected = item;
            m_SourceSlot = owner;
            item->SetObjectState(CItem::kInHand);
        }
    }
    if (std::shared_ptr<CInventorySlot> source = m_SourceSlot.lock())
    {
        // Repeats until MoveDown answers false; the slots are then marked dirty because their
        // order may have changed.
        while (source->MoveDown())
        {
        }
        MarkSlotsDirty();
    }
    UpdateHeldItemVisuals();
    FireActions("OnItemPickFromInv");
    FireTrigger("OnItemPickFromInv");
    // A silent pick leaves out just the sound; the actions and the trigger above have fired all
    // the same.
    if (!m_SilentPick)
        PlayGameSound(kPickFromInventorySound);
}

// The way into the hand for non-collectable items, and only when the hand is empty. No source slot
// is recorded, so DropSelectedItem later sends the item to the map and not to the bar.
bool CInventory::GrabItemToHand(const std::shared_ptr<CItem>& item)
{
    if (GetSelectedItem() || !item || item->IsCollectable())
        return false;
    m_Selected = item;
    TV_LOG_INFO(1, "Grabbing item %s", item->GetName().c_str());
    item->SetObjectState(CItem::kInHand);
    UpdateHeldItemVisuals();
    ApplyItemInputFilter();
    return true;
}

// Puts an item on the map without a flight. The flight hooks are still called, one on each side of
// the state change, so the item passes through the same start and end steps.
void CInventory::PutBackAtOnce(const std::shared_ptr<CItem>& item)
{
    item->OnFlightStart();
    item->SetObjectState(CItem::kInLocation);
    item->OnFlightEnd();
    item->ReturnToMap();
}

// Empties the hand: a collectable item goes back to its slot, another one back to the map.
// "instant" leaves out the flight, and "keepGrab" leaves the running press alone. With nothing in
// the hand nothing happens and no event fires.
void CInventory::DropSelectedItem(bool instant, bool keepGrab)
{
    std::shared_ptr<CItem> item = GetSelectedItem();
    if (!item)
        return;
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    if (input && input->IsMouseAvailable())
    {
        if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
        {
            hud->HideCursorContextText(false);
            hud->SetCursorContextOwner(nullptr);
        }
    }
    RemoveItemInputFilter();
    // The hand is emptied before the events fire, so actions started by the drop do not meet the
    // item as still selected. The local pointer keeps the item alive until the end.
    m_Selected.reset();
    // Only the two grab modes have a press to end, and during an auto-use it is left running.
    if (!keepGrab && !m_AutoUseActive && (m_HoldMode == kHoldGrab || m_HoldMode == kHoldGrabOther))
        EndRunningGrab();
    item->FireActions("OnItemDrop");
    if (item->IsCollectable())
    {
        FireActions("OnItemDropToInv");
        SortSlots();
        if (std::shared_ptr<CInventorySlot> slot = item->GetOwnerInventorySlot())
        {
            slot->PutItem(item);
            m_SourceSlot.reset();
            if (m_ShowOnObjectCollect)
                Open();
            else
                Close();
            // The state is set before the flight because PlayDropFlight turns away items whose
            // state is below kInInventory.
            item->SetObjectState(CItem::kInInventory);
            if (!instant)
                PlayDropFlight(item, SItemPickInfo{});
        }
    }
    else
    {
        if (std::shared_ptr<CHierarchyObject2D> owner = item->GetOwner())
            InsertIntoHolder(owner, GetSelf(), item);
        if (instant || item->IsSkipFlyAnimation())
        {
            PutBackAtOnce(item);
        }
        else
        {
            // Here the flight comes before the state change: ReturnItemToMap also turns away
            // states below kInInventory, so the item has to be still marked as held when it is
            // called.
            ReturnItemToMap(item);
            item->SetObjectState(CItem::kInLocation);
        }
        m_SourceSlot.reset();
    }
    UpdateHeldItemVisuals();
}

// Exchanges one held non-collectable item for another without leaving the hand empty in between.
// Asking for the item already held succeeds and changes nothing; a collectable item on either side
// is refused.
bool CInventory::SwapHeldItem(const std::shared_ptr<CItem>& item)
{
    std::shared_ptr<CItem> held = GetSelectedItem();
    if (!item || !held || item->IsCollectable() || held->IsCollectable())
        return false;
    if (item == held)
        return true;
    if (std::shared_ptr<CHierarchyObject2D> owner = held->GetOwner())
        InsertIntoHolder(owner, GetSelf(), held);
    // The old item goes back without a flight, so it is on the map before the new one becomes the
    // selected item.
    PutBackAtOnce(held);
    m_Selected = item;
    item->SetObjectState(CItem::kInInventory);
    // In this mode a press is still running, and it is passed on to the new item's object so that
    // the same press goes on with it. If the owner is not a CItemObject or there is no manager,
    // the swap still goes through without this step.
    if (m_HoldMode == kHoldGrabOther)
    {
        std::shared_ptr<CItemObject> object = DynamicCast<CItemObject>(item->GetOwner());
        std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
        std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr;
        if (object && manager)
            manager->HandOverGrab(object);
    }
    // The reset comes first, so hover time gathered with the old item does not count for the new
    // one.
    ResetAutoUse();
    PrepareAutoUse(item);
    UpdateHeldItemVisuals();
    return true;
}

// Takes a non-collectable item out of the hand and returns it, with no flight and no drop events;
// where it goes next is up to the caller. For an empty hand or a collectable item it returns null
// and changes nothing.
std::shared_ptr<CItem> CInventory::ReleaseHeldStaticItem()
{
    std::shared_ptr<CItem> held = GetSelectedItem();
    if (!held || held->IsCollectable())
        return nullptr;
    RemoveItemInputFilter();
    held->SetObjectState(CItem::kInLocation);
    m_Selected.reset();
    UpdateHeldItemVisuals();
    return held;
}

// Works only for the very item that is held, so a caller with an outdated item cannot empty the
// hand of another one. A null item gives false.
bool CInventory::ReleaseItemFromHand(const std::shared_ptr<CItem>& item)
{
    std::shared_ptr<CItem> held = GetSelectedItem();
    if (!held || held != item || held->IsCollectable())
        return false;
    return ReleaseHeldStaticItem() != nullptr;
}

void CInventory::EndRunningGrab()
{
    std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    if (std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr)
        manager->EndCurrentPress();
}

// Uses up one instance of an item. If it is in the hand, the hand, the cursor text and the running
// press are cleared first, without the drop events that DropSelectedItem would fire.
void CInventory::RemoveItem(const std::shared_ptr<CItem>& item)
{
    if (!item)
        return;
    if (item == GetSelectedItem())
    {
        m_Selected.reset();
        m_SourceSlot.reset();
        if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
        {
            hud->HideCursorContextText(false);
            hud->SetCursorContextOwner(nullptr);
        }
        EndRunningGrab();
    }
    // The slot is looked up before the instance is consumed, so it is known whatever that call
    // changes. The state is read afterwards: only an item now used up or back in its location
    // leaves the slot, and one with a different state stays there.
    std::shared_ptr<CInventorySlot> slot = item->GetOwnerInventorySlot();
    item->ConsumeInstance();
    if (slot && (item->GetObjectState() == CItem::kUsedUp || item->GetObjectState() == CItem::kInLocation))
        slot->TakeItem(true);
    RemoveItemInputFilter();
    CompactSlots();
    UpdateHeldItemVisuals();
}

// Makes an item non-collectable. If it is held, it also leaves its slot but stays in the hand, so
// that a later drop takes the map branch of DropSelectedItem.
bool CInventory::DetachItemFromInventory(const std::shared_ptr<CItem>& item)
{
    if (!item)
        return false;
    if (item->IsCollectable())
    {
        if (item == GetSelectedItem())
        {
            if (std::shared_ptr<CInventorySlot> slot = item->GetOwnerInventorySlot())
                slot->TakeItem(true);
            // Set after the item is taken from its slot, so that it is marked as held whatever
            // state TakeItem left behind.
            item->SetObjectState(CItem::kInHand);
            Close();
        }
    }
    item->SetCollectable(false);
    return true;
}

// Closes the gaps in the bar: the filled slots slide to the first places, keeping their order, and
// the empty ones get the places after them. With the slots A, empty, B, empty, the places 0 and 1
// go to A and B, and 2 and 3 to the empty slots.
void CInventory::CompactSlots()
{
    SortSlots();
    std::vector<vec2> places;
    std::vector<std::shared_ptr<CInventorySlot>> filled;
    std::vector<std::shared_ptr<CInventorySlot>> empty;
    for (const std::shared_ptr<CSlotBase>& base : GetSlots())
    {
        std::shared_ptr<CInventorySlot> slot = DynamicCast<CInventorySlot>(base);
        if (!slot)
            continue;
        // The final position is where a sliding slot will end, so a slot already on its way is
        // judged by its goal.
        places.push_back(slot->GetFinalPosition());
        (slot->GetItem() ? filled : empty).push_back(slot);
    }
    if (filled.empty())
        return;
    bool moved = false;
    for (size_t k = 0; k < filled.size(); ++k)
    {
        const vec2 current = filled[k]->GetFinalPosition();
        if (current.x != places[k].x || current.y != places[k].y)
        {
            filled[k]->MoveTo(places[k], kCompactSpeed, false);
            moved = true;
        }
    }
    // If the filled slots are already at the front, the empty ones are left where they are as
    // well.
    if (!moved)
        return;
    MarkSlotsDirty();
    const vec2 last = filled.back()->GetPosition();
    const vec2 offset = GetSlotsOffset();
    for (size_t i = 0; i < empty.size(); ++i)
    {
        // Empty slots are first set down in a row beyond the last filled slot and then slide in
        // from there. With that slot at x 300 and an offset of 80 they start at 380, 460 and so
        // on.
        empty[i]->SetPosition(vec2{last.x + offset.x + static_cast<float>(i) * offset.x, last.y + offset.y});
        // Each slot in the list gave one place, so the filled and empty counts add up to the
        // number of places and this index stays in range.
        empty[i]->MoveTo(places[filled.size() + i], kCompactSpeed, false);
    }
}

// ---- Flights ------------------------------------------------------------------------------------------

std::shared_ptr<CItemFlight> CInventory::PrepareFlight(const std::shared_ptr<CItem>& item)
{
    // Makes a flight with the shared speed settings only; start, item and targets are left to the
    // caller, who also has to start it. Null means that no flight could be made.
    std::shared_ptr<CItemFlight> flight = CreateItemFlight(item);
    if (!flight)
        return nullptr;
    flight->SetSpeedSineMultiplier(m_SpeedSineMultiplier);
    flight->SetMinDuration(m_MinFlightTime);
    flight->SetSpeed(m_AverageSpeed);
    return flight;
}

// Flies a newly collected item from where it was found to a stop at the pause position, and from
// there to its slot. The item must already have its slot, as CollectItem arranges; without one
// there is no flight.
void CInventory::FlyItemToInventory(const std::shared_ptr<CItem>& item,
                                    const std::shared_ptr<CHierarchyObject>& source)
{
    std::shared_ptr<CInventorySlot> slot = item ? item->GetOwnerInventorySlot() : nullptr;
    if (!slot)
        return;
    std::shared_ptr<CItemFlight> flight = CreateItemFlight(item);
    if (!flight)
        return;
    flight->SetStartScale(m_StartScale, m_StartScale);
    flight->SetSpeedSineMultiplier(m_SpeedSineMultiplier);
    flight->SetMinDuration(m_MinFlightTime);
    flight->SetSpeed(m_AverageSpeed);
    CHierarchyObject2D* placed = source ? source->GetAs2D() : nullptr;
    // A source without a place in 2D, or no source at all, makes the flight start unrotated at (0,
    // 768).
    const vec2 start = placed ? placed->GetPositionAbsolute() : vec2{0.0f, 768.0f};
    flight->SetStartPosition(start.x, start.y);
    flight->SetStartRotation(placed ? placed->GetRotationAbsolute() : 0.0f);
    flight->SetItem(item, false);
    flight->SetParticleEnabled(true);
    flight->SetParticleTemplate(GetFlightParticle());
    flight->AddTargetPoint(GetPausePosition(), 1.0f, 1.0f, m_PauseTime);
    // The last leg ends at the scale at which the item fits its slot, so the picture arrives at
    // the size it will have there.
    const vec2 fit = slot->GetFitScale(item);
    flight->AddTarget(slot, fit.x, fit.y, 0.0f);
    flight->Start();
}

// Like FlyItemToInventory, but the flight starts at the panel's start position at full scale and
// goes straight to the slot without a pause.
void CInventory::FlyItemFromPanel(const std::shared_ptr<CItem>& item, const SItemPickInfo& info)
{
    std::shared_ptr<CInventorySlot> slot = item ? item->GetOwnerInventorySlot() : nullptr;
    if (!slot)
        return;
    std::shared_ptr<CItemFlight> flight = CreateItemFlight(item);
    if (!flight)
        return;
    flight->SetStartScale(1.0f, 1.0f);
    flight->SetSpeedSineMultiplier(m_SpeedSineMultiplier);
    flight->SetMinDuration(m_MinFlightTime);
    flight->SetSpeed(m_AverageSpeed);
    const vec2 start = GetPanelStartPosition();
    flight->SetStartPosition(start.x, start.y);
    flight->SetItem(item, false);
    flight->SetParticleEnabled(true);
    flight->SetParticleTemplate(GetFlightParticle());
    const vec2 fit = slot->GetFitScale(item);
    flight->AddTarget(slot, fit.x, fit.y, 0.0f);
    flight->Start();
    flight->Rename(flight->GetName() + item->GetName());
    // Lifts the flight one level up in the hierarchy; if its parent has no parent of its own, it
    // stays where it is.
    if (std::shared_ptr<CHierarchyObject> parent = flight->GetParent())
    {
        if (std::shared_ptr<CHierarchyObject> grandparent = parent->GetParent())
            flight->MoveTo(grandparent, false);
    }
    // The texture in the pick info counts only when its flag is set. It is applied after SetItem,
    // so it is the later of the two settings.
    if ((info.flags & SItemPickInfo::kCustomTexture) != 0)
        flight->SetTexture(info.texture);
}

// Flies a dropped item back to its slot. Start and target use the same content scale, so the
// picture keeps its size on the way.
void CInventory::PlayDropFlight(const std::shared_ptr<CItem>& item, const SItemPickInfo& info)
{
    if (!item || item->GetObjectState() < CItem::kInInventory)
        return;
    std::shared_ptr<CInventorySlot> slot = item->GetOwnerInventorySlot();
    if (!slot)
        return;
    std::shared_ptr<CItemFlight> flight = CreateItemFlight(item);
    if (!flight)
        return;
    const float scale = ContentScaleFactor();
    flight->SetItem(item, true);
    flight->SetStartScale(scale, scale);
    flight->SetSpeedSineMultiplier(m_SpeedSineMultiplier);
    flight->SetMinDuration(m_MinFlightTime);
    flight->SetSpeed(m_AverageSpeed);
    vec2 start = GetHeldItemPosition();
    // With this flag the flight starts at the last input position; without the flag, or without an
    // input, it starts where the held item is.
    if ((info.flags & SItemPickInfo::kFromPointer) != 0)
    {
        if (std::shared_ptr<IInput> input = SceneServices().m_Input)
            start = input->GetLastInputPosition();
    }
    flight->SetStartPosition(start.x, start.y);
    flight->SetParticleTemplate(GetFlightParticle());
    flight->AddTarget(slot, scale, scale, 0.0f);
    flight->Start();
    flight->ConnectTriggerTo("OnFinished", this, "OnDropAnimEnded", false);
    if ((info.flags & SItemPickInfo::kCustomTexture) != 0)
        flight->SetTexture(info.texture);
}

// Works out the scale at which a flight placed like "measured" looks as large as the item does on
// the map. It takes the scale from the item's scene, converts it to the inventory's scene, and
// divides out what the flight's own parents will apply. The item must not be null.
vec2 CInventory::GetMapScale(const std::shared_ptr<CItem>& item, const CHierarchyObject2D& measured) const
{
    vec2 scale{1.0f, 1.0f};
    std::shared_ptr<CHierarchyObject2D> owner = item->GetOwner();
    std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(owner ? owner->GetScene() : nullptr);
    if (!scene)
        scene = DynamicCast<CBaseScene2D>(item->GetScene());
    if (scene)
    {
        const vec2 view = scene->GetViewSize();
        const vec2 reference = scene->GetNativeResolution();
        // A native width of 1024 shown through a view of 2048 gives 0.5, and a parent of the owner
        // scaled by 2 brings that back to 1. A view size of 0 counts as factor 1.
        scale =
            vec2{view.x != 0.0f ? reference.x / view.x : 1.0f, view.y != 0.0f ? reference.y / view.y : 1.0f};
        // Starts at the owner's parent, so the owner's own scale is not part of the result.
        for (CHierarchyObject2D* walk = owner ? owner->GetParent2D() : nullptr; walk;
             walk = walk->GetParent2D())
            scale = vec2{scale.x * walk->GetScale().x, scale.y * walk->GetScale().y};
    }
    if (std::shared_ptr<CBaseScene2D> own = DynamicCast<CBaseScene2D>(GetScene()))
    {
        const vec2 view = own->GetViewSize();
        const vec2 reference = own->GetNativeResolution();
        if (reference.x != 0.0f && reference.y != 0.0f)
            scale = vec2{scale.x * view.x / reference.x, scale.y * view.y / reference.y};
    }
    // The flight inherits the scales of its parents, so they are divided out: parents at 0.5 turn
    // a wanted 1 into 2. If either product is 0, the division is left out.
    vec2 ancestors{1.0f, 1.0f};
    for (CHierarchyObject2D* walk = measured.GetParent2D(); walk; walk = walk->GetParent2D())
        ancestors = vec2{ancestors.x * walk->GetScale().x, ancestors.y * walk->GetScale().y};
    if (ancestors.x != 0.0f && ancestors.y != 0.0f)
        scale = vec2{scale.x / ancestors.x, scale.y / ancestors.y};
    return scale;
}

// Flies a non-collectable item from the hand to its owner's place on the map. The item must still
// be in a state of kInInventory or above, so callers change the state afterwards.
void CInventory::ReturnItemToMap(const std::shared_ptr<CItem>& item)
{
    if (!item || item->GetObjectState() < CItem::kInInventory)
        return;
    std::shared_ptr<CItemFlight> flight = CreateItemFlight(item);
    if (!flight)
        return;
    // The flight has to exist before this, since its place in the hierarchy is part of the
    // calculation.
    const vec2 scale = GetMapScale(item, *flight);
    flight->SetItem(item, true);
    flight->SetStartScale(scale.x, scale.y);
    flight->SetSpeedSineMultiplier(m_SpeedSineMultiplier);
    flight->SetMinDuration(m_MinFlightTime);
    flight->SetSpeed(m_AverageSpeed);
    const vec2 start = GetHeldItemPosition();
    flight->SetStartPosition(start.x, start.y);
    flight->SetParticleTemplate(GetFlightParticle());
    std::shared_ptr<CHierarchyObject2D> owner = item->GetOwner();
    const vec2 home = owner ? owner->GetPositionAbsolute() : vec2{0.0f, 0.0f};
    // The item's offset is local and is turned into a world vector before it is subtracted: home
    // (500, 300) and a world offset of (10, -20) give the target (490, 320).
    const vec2 offset = flight->LocalVectorToWorld(item->GetDropAndSelectOffset());
    flight->AddTargetPoint(home - offset, scale.x, scale.y, 0.0f);
    flight->Start();
    // The end is reported to the item and not to the inventory, so the sound of OnDropAnimEnded
    // does not play for this flight.
    flight->ConnectTriggerTo("OnFinished", item.get(), "OnReturnedToMap", false);
}

// ---- The developer shortcut ---------------------------------------------------------------------------

void CInventory::DebugCollectItems()
{
    // Checks the profile again although Update has done so, which keeps the method without effect
    // for other callers too.
    if (!CProfileManager::IsCheatProfileActive() || m_pHierarchy == nullptr)
        return;
    std::shared_ptr<CHierarchyObjectCollection> conditions =
        m_pHierarchy->FindObjectsOfType(CItemPickedCondition::GetStaticTypeInfo());
    for (const std::shared_ptr<CHierarchyObject>& object : conditions->GetObjects())
    {
        std::shared_ptr<CItemPickedCondition> condition = DynamicCast<CItemPickedCondition>(object);
        // Conditions for bad items are left out, so this pass collects what the good conditions
        // ask for; the second pass adds the items that use actions need. An item named by several
        // objects reaches CollectByCheat once for each of them.
        if (!condition || condition->IsBadItemCondition())
            continue;
        if (std::shared_ptr<CItem> item = condition->GetItem())
            item->CollectByCheat();
    }
    std::shared_ptr<CHierarchyObjectCollection> uses =
        m_pHierarchy->FindObjectsOfType(CUseItemAction::GetStaticTypeInfo());
    for (const std::shared_ptr<CHierarchyObject>& object : uses->GetObjects())
    {
        std::shared_ptr<CUseItemAction> use = DynamicCast<CUseItemAction>(object);
        if (std::shared_ptr<CItem> item = use ? use->GetItem() : nullptr)
            item->CollectByCheat();
    }
}

// ---- Hooks --------------------------------------------------------------------------------------------

bool CInventory::InterceptGrabEnd(SGrabGestureEventInfo& /*gesture*/,
                                  const std::shared_ptr<CWidget>& /*source*/)
{
    // This hook and the three after it ignore their arguments and answer false, so this class by
    // itself intercepts no gesture.
    return false;
}

bool CInventory::InterceptDragEnd(SDragGestureEventInfo& /*gesture*/)
{
    return false;
}

bool CInventory::InterceptGrabStart(SGrabGestureEventInfo& /*gesture*/,
                                    const std::shared_ptr<CWidget>& /*source*/,
                                    const std::shared_ptr<CItem>& /*item*/)
{
    return false;
}

bool CInventory::InterceptDragStart(SDragGestureEventInfo& /*gesture*/,
                                    const std::shared_ptr<CWidget>& /*source*/,
                                    const std::shared_ptr<CItem>& /*item*/)
{
    return false;
}

// ---- The touch grab manager's view --------------------------------------------------------------------

std::shared_ptr<IHeldItemSource> CInventoryHeldItems::Shared()
{
    // Made on the first call and then shared by all callers. It stores no inventory;
    // GetGrabbedItemIcon looks up the current one each time, so the object stays usable when one
    // inventory is replaced by another.
    static const std::shared_ptr<IHeldItemSource> s_Shared = std::make_shared<CInventoryHeldItems>();
    return s_Shared;
}

bool CInventoryHeldItems::IsItemObject(const CWidget& widget) const
{
    return widget.IsKindOf(CItemObject::GetStaticTypeInfoPtr());
}

std::shared_ptr<CHierarchyObject2D> CInventoryHeldItems::GetGrabbedItemIcon() const
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    // Without a registered inventory there is no icon, and the answer is null.
    return inventory ? inventory->GetGrabbedItemIcon() : nullptr;
}
} // namespace Tovra
