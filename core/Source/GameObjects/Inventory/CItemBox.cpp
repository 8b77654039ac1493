/*
 * Implements a scene box that holds at most one item, admits items by name pattern or by an
 * explicit list, and trades items with the inventory's hand. An item used on the box goes through
 * UseOnObject, which refuses it, inserts it or swaps it with the one inside; a click on a filled
 * box goes through TakeItem, and drags and grabs are relayed to CInventory. The boxes share a
 * registry of weak pointers, which the code searches to see whether another box holds an item and
 * to find a home for one pushed out by a swap. Display panel and cursor follow from the inserted
 * item and are refreshed after each change to it.
 */
#include "core/Source/GameObjects/Inventory/CItemBox.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/HUD/CComment.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/GameObjects/Inventory/InventorySupport.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CItemBox, 0)

namespace
{
// The two hint names serve both as field names at registration and as keys in GetTextFontName, so
// the constants keep the two uses in step.
constexpr const char* kHintOnInsertField = "Hint On Insert Item";
constexpr const char* kBoxSwitcherHintField = "Hint text on switcher";
constexpr const char* kInsertableField = "Insertable Items";
// Older content named the fitting items one by one.
constexpr const char* kLegacyInsertablePrefix = "Insertable Item ";
constexpr int32_t kLegacyInsertableCount = 8;

SFieldHandle s_InsertableField;
// Set while a swap runs: the take and the insertion inside it play no sounds of their own.
bool s_Swapping = false;

// The boxes in the order their hierarchies loaded them.
std::vector<std::weak_ptr<CItemBox>>& Registry()
{
    static std::vector<std::weak_ptr<CItemBox>> s_Boxes;
    return s_Boxes;
}

// Registered as a shutdown callback in RegisterMembers, because the registry is a function-local
// static that would otherwise keep its entries until the process ends.
void ClearRegistry()
{
    Registry().clear();
}

void AddBoxEvent(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
}

// Multiplies channel by channel, alpha included: 0.5 by 0.5 gives 0.25, and a factor of 1 leaves
// the other colour as it is.
color TintBy(const color& a, const color& b)
{
    return color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
} // namespace

// Compares over the length of the shorter string, so either one may be a prefix of the other:
// pattern "key" matches "key_gold", and pattern "key_gold" also matches an item named "key". An
// empty pattern or name matches nothing; without that test the shorter length would be 0 and
// everything would match.
bool MatchItemPattern(const std::string& pattern, const std::string& name)
{
    if (pattern.empty() || name.empty())
        return false;
    const size_t shorter = std::min(pattern.size(), name.size());
    return pattern.compare(0, shorter, name, 0, shorter) == 0;
}

// Answers true when some live, interactive box holds the item. A flying item does not count, even
// if a box already refers to it.
bool IsItemInInteractiveBox(const std::shared_ptr<CItem>& item)
{
    if (!item || item->IsFlying())
        return false;
    for (const std::weak_ptr<CItemBox>& entry : Registry())
    {
        std::shared_ptr<CItemBox> box = entry.lock();
        if (box && box->GetItem() == item && box->IsInteractive())
            return true;
    }
    return false;
}

CItemBox::CItemBox() = default;

bool CItemBox::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Item Pattern Name", &CItemBox::m_ItemPattern));
    type->AddField(CreateField("", "Good Item Pattern Name", &CItemBox::m_GoodItemPattern));
    type->AddField(CreateField("", kHintOnInsertField, &CItemBox::m_HintOnInsert)) | FieldFlags(kFieldLocalized);
    type->AddField(CreateField("", kBoxSwitcherHintField, &CItemBox::m_SwitcherHint)) | FieldFlags(kFieldLocalized);
    type->AddField(CreateField("", "Auto Move On Top", &CItemBox::m_AutoMoveOnTop));
    type->AddField(CreateField("", "Default Item", &CItemBox::m_DefaultItem));
    for (const auto& [name, member] :
         {std::pair{"Insert Sound", &CItemBox::m_InsertSound},
          std::pair{"Take Sound", &CItemBox::m_TakeSound}, std::pair{"Swap Sound", &CItemBox::m_SwapSound}})
        type->AddField(CreateField("", name, member)) | FieldFlags(kFieldFileName) |
            FieldFileFilter(kSoundFileFilter);
    // FireActions is called with these same strings, so an event renamed here has to be renamed at
    // its calls too.
    for (const char* event : {"Good Item Inserted", "Good Item Removed", "OnCloseUp", "Item Inserted",
                              "Item Removed", "Unfit Item Clicked"})
        AddBoxEvent(type, event);
    s_InsertableField.Set(type->AddField(CreateField("", kInsertableField, &CItemBox::m_Insertable)));
    type->AddField(CreateField("Cursors", "Default", &CItemBox::m_DefaultCursor)) |
        FieldDescription("Default cursor used by ItemBox");
    type->AddField(CreateField("Cursors", "Item", &CItemBox::m_ItemCursor)) |
        FieldDescription("Cursor used when there is item in ItemBox");
    // Being registered fields, the held item and the panel can be restored by a load; OnLoad
    // therefore looks for an existing panel before it makes one.
    type->AddField(
        SetFieldFlags(CreateField("", "Inserted item", &CItemBox::m_InsertedItem), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "m_DisplayPanel", &CItemBox::m_DisplayPanel), kFieldReadOnly));
    AddBoxEvent(type, "Item Returned");
    type->AddField(CreateField("", "Fix Double Insert", &CItemBox::m_FixDoubleInsert)) |
        FieldDescription("Setting this flag to true will fix double 'InsertItem' issue in item box. ");
    type->AddField(CreateField("", "Force item drop", &CItemBox::m_ForceItemDrop)) |
        FieldDescription("Active item wll alvays be dropped after end of ItemUse (switch) functionality.");
    // These functions are found by name at run time. CItem calls its owner's functions that way,
    // so renaming one here breaks the link without a compile error.
    type->AddFunction(CreateFunction("InsertItem", &CItemBox::InsertItem));
    // The cast picks the overload that takes an item; the name alone would be ambiguous with the
    // widget overload.
    type->AddFunction(CreateFunction(
        "UseOnObject", static_cast<void (CItemBox::*)(std::shared_ptr<CItem>)>(&CItemBox::UseOnObject)));
    type->AddFunction(CreateFunction("UseObject", &CItemBox::UseObject));
    type->AddFunction(CreateFunction("ItemReturnedToMap", &CItemBox::ItemReturnedToMap));
    type->AddFunction(CreateFunction("ItemFlightEnd", &CItemBox::ItemFlightEnd));
    if (ISceneEnvironment* environment = SceneServices().m_Environment)
        environment->RegisterShutdownCallback(&ClearRegistry);
    return true;
}

bool CItemBox::LoadMissingField(const std::string& name, const std::string& groupPath,
                                const std::string& text)
{
    // The name must be longer than the prefix, so at least one character remains for the number.
    if (groupPath.empty() && name.size() > std::char_traits<char>::length(kLegacyInsertablePrefix) &&
        name.starts_with(kLegacyInsertablePrefix))
    {
        const std::string number = name.substr(std::char_traits<char>::length(kLegacyInsertablePrefix));
        // Accepts exactly one digit from 1 to 8: "Insertable Item 3" is taken over, while
        // "Insertable Item 12" or "Insertable Item 9" goes on to the base class.
        if (number.size() == 1 && number[0] >= '1' && number[0] < '1' + kLegacyInsertableCount)
        {
            // Old files keep their meaning: each named item fits the box.
            base_reference_ptr reference(text);
            // An empty reference adds nothing to the list, yet the field still counts as handled.
            if (!reference.IsEmpty())
                m_Insertable.emplace_back(reference);
            return true;
        }
    }
    return CGameObject::LoadMissingField(name, groupPath, text);
}

size_t CItemBox::GetRegisteredBoxCount()
{
    return Registry().size();
}

// ---- Fit tests ----------------------------------------------------------------------------------------

std::shared_ptr<CItem> CItemBox::GetItem() const
{
    return m_InsertedItem.lock();
}

std::shared_ptr<CPanel> CItemBox::GetDisplayPanel() const
{
    return m_DisplayPanel.lock();
}

bool CItemBox::IsGoodItem(const std::shared_ptr<CItem>& item) const
{
    return item && MatchItemPattern(m_GoodItemPattern, item->GetName());
}

// Three ways to fit, any one is enough: the good-item pattern, the general pattern, or being
// listed in "Insertable Items". A good item thus fits even when the general pattern does not match
// it.
bool CItemBox::IsItemFit(const std::shared_ptr<CItem>& item) const
{
    if (!item)
        return false;
    if (IsGoodItem(item) || MatchItemPattern(m_ItemPattern, item->GetName()))
        return true;
    return std::any_of(m_Insertable.begin(), m_Insertable.end(),
                       [&item](const reference_ptr<CItem>& fit) { return fit.lock() == item; });
}

// Tests the kind of item only, not whether the box is free; a swap relies on this when it asks
// about a box that may be filled.
bool CItemBox::CanTakeItem(const std::shared_ptr<CItem>& item) const
{
    return IsItemFit(item) && item->GetType() != CItem::kInstances;
}

// Returns the first match in registry order and skips this box, so inserting an item again into
// the box that holds it is not taken for a conflict.
std::shared_ptr<CItemBox> CItemBox::FindOtherBoxHolding(const std::shared_ptr<CItem>& item) const
{
    if (!item)
        return nullptr;
    for (const std::weak_ptr<CItemBox>& entry : Registry())
    {
        std::shared_ptr<CItemBox> box = entry.lock();
        if (box && box.get() != this && box->GetItem() == item)
            return box;
    }
    return nullptr;
}

// ---- Insertion and removal ----------------------------------------------------------------------------

void CItemBox::PlaySound(const std::string& name) const
{
    if (!name.empty())
        FindSound(name);
}

// Empties the box without events or sound, and leaves the item's own owner slot as it was.
void CItemBox::ForgetItem()
{
    m_InsertedItem.Reset();
    RefreshDisplayPanel();
}

bool CItemBox::InsertItemToBox(const std::shared_ptr<CItem>& item, bool playSound)
{
    if (!CanAcceptItem(item))
    {
        FireActions("Unfit Item Clicked");
        return false;
    }
    // A stack of instances is refused without an event, unlike an unfit item.
    if (item->GetType() == CItem::kInstances)
        return false;
    // An item another box holds stays where it is, untouched: taken from the bar and pointed at this box it
    // would later drop back into the wrong one.
    if (FindOtherBoxHolding(item))
    {
        TV_LOG_ERROR(1, "Failed to insert item - item is already in other box!");
        return false;
    }
    // Read before m_Inserting is set, so it is true just for an insertion started from within
    // another one, for example by an event's actions. With "Fix Double Insert" on, that inner call
    // still places the item but fires no insertion events; with it off, they fire again.
    const bool muted = m_FixDoubleInsert && m_Inserting;
    const bool wasInserting = m_Inserting;
    m_Inserting = true;
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (inventory)
        inventory->DetachItemFromInventory(item);
    // The owner is set before the drop below, so the item already names this box as its owner when
    // it leaves the hand.
    item->SetOwnerSlot(GetSelfAs<CHierarchyObject2D>());
    if (inventory && inventory->GetSelectedItem() == item)
        inventory->DropSelectedItem(true, false);
    if (std::shared_ptr<CPanel> panel = GetDisplayPanel())
    {
        panel->SetTexture(item->GetItemBoxIcon());
        // The size has to come from the new texture before the position is worked out: a 64 by 48
        // icon is placed at (-32, -24), which centres it on the panel's origin.
        panel->SetSizeFromTexture();
        panel->SetPosition(vec2{-panel->GetWidth() * 0.5f, -panel->GetHeight() * 0.5f});
        panel->SetColor(TintBy(GetColor(), item->GetColor()));
    }
    m_InsertedItem.Set(item);
    RefreshDisplayPanel();
    if (!muted)
    {
        if (IsGoodItem(item))
            FireActions("Good Item Inserted");
        FireActions("Item Inserted");
    }
    if (m_AutoMoveOnTop)
    {
        // Repeats until MoveDown reports that no further step was made.
        while (MoveDown())
        {
        }
    }
    if (playSound && !s_Swapping)
        PlaySound(m_InsertSound);
    // Restores the earlier value instead of false, so an inner insertion does not end the outer
    // one's guard. OnItemInserted runs after this, outside the guard of its own insertion.
    m_Inserting = wasInserting;
    OnItemInserted(item);
    return true;
}

bool CItemBox::InsertItem(std::shared_ptr<CItem> item)
{
    return InsertItemToBox(item, true);
}

bool CItemBox::TakeItem()
{
    std::shared_ptr<CItem> item = GetItem();
    if (!item)
        return false;
    if (IsGoodItem(item))
        FireActions("Good Item Removed");
    // Without an inventory there is no hand to take the item into: it stays in the box.
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    // The box lets go of the item only once the hand has it; a refused grab leaves the reference
    // in place.
    if (!inventory || !inventory->GrabItemToHand(item))
        return false;
    m_InsertedItem.Reset();
    RefreshDisplayPanel();
    // Fired after the reference is cleared, so actions that ask the box for its item find it
    // empty.
    FireActions("Item Removed");
    if (!s_Swapping)
        PlaySound(m_TakeSound);
    return true;
}

// A click on a filled box takes the item out; on an empty one it fires "OnCloseUp". The cursor is
// refreshed either way, since its shape depends on whether an item is inside.
void CItemBox::UseObject(bool /*fromGesture*/)
{
    if (GetItem())
        TakeItem();
    else
        FireActions("OnCloseUp");
    RefreshCursor();
}

// Decides what happens when an item is used on the box. The early returns also skip the forced
// drop and the cursor refresh at the end, so a refused item is left where it was.
void CItemBox::UseOnObject(std::shared_ptr<CItem> item)
{
    std::shared_ptr<CItem> current = GetItem();
    if (!item || (current && current->IsFlying()))
        return;
    if (!IsItemFit(item))
    {
        FireActions("Unfit Item Clicked");
        return;
    }
    // A collectable item goes into an empty box only; it is not swapped with the item inside, and
    // an occupied box ignores it without an event.
    if (item->IsCollectable())
    {
        if (current)
            return;
        InsertItemToBox(item, true);
    }
    else if (current && current != item)
    {
        // A swap first needs a home for the item inside. If the used item came from box B and B
        // can take the current item, B becomes its owner; otherwise a box that has the current
        // item as its "Default Item" is sought.
        std::shared_ptr<CItemBox> target = DynamicCast<CItemBox>(item->GetOwner());
        if (!target || !target->CanTakeItem(current))
        {
            target.reset();
            for (const std::weak_ptr<CItemBox>& entry : Registry())
            {
                // The loop does not stop at a match, so the box registered last wins when several
                // qualify.
                std::shared_ptr<CItemBox> box = entry.lock();
                if (box && box->m_DefaultItem.lock() == current && box->CanTakeItem(current))
                    target = box;
            }
        }
        // Nothing has been moved yet, so giving up here leaves both items in place.
        if (!target)
            return;
        // Silences the take and insert sounds while their events still fire. PlaySound itself does
        // not check the flag, which is why the swap sound can be played before it is cleared.
        s_Swapping = true;
        std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
        // The used item must leave the hand first, because TakeItem then puts the current item
        // into that hand.
        if (inventory && inventory->ReleaseItemFromHand(item))
        {
            if (TakeItem())
            {
                // Dropped later, the taken item goes to the box it belongs in.
                current->SetOwnerSlot(target);
                InsertItemToBox(item, true);
                PlaySound(m_SwapSound);
            }
            else
            {
                InsertItemToBox(current, true);
            }
        }
        s_Swapping = false;
    }
    else
    {
        InsertItemToBox(item, true);
    }
    if (m_ForceItemDrop)
    {
        if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->DropSelectedItem(true, false);
    }
    RefreshCursor();
}

void CItemBox::ItemFlightEnd()
{
    RefreshDisplayPanel();
}

void CItemBox::ItemReturnedToMap()
{
    if (GetItem())
        FireActions("Item Returned");
}

// ---- Display ------------------------------------------------------------------------------------------

void CItemBox::RefreshDisplayPanel()
{
    // Runs every frame through Update as well, so the icon follows changes in the item's state
    // that the box is not told about.
    std::shared_ptr<CPanel> panel = GetDisplayPanel();
    if (!panel)
        return;
    std::shared_ptr<CItem> item = GetItem();
    panel->SetVisible(item && item->IsShownInInventory());
}

void CItemBox::RefreshCursor()
{
    std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor;
    if (!cursor)
        return;
    if (m_MouseOver)
        cursor->SetCursor(kCursorLayer, CursorTypeToString(GetItem() ? m_ItemCursor : m_DefaultCursor));
    else
        cursor->SetCursor(kCursorLayer, std::string());
}

// The panel's tint is the product of the box's and the item's colours, so it is worked out again
// whenever the box's colour is updated.
void CItemBox::UpdateGfxColor()
{
    CGameObject::UpdateGfxColor();
    std::shared_ptr<CPanel> panel = GetDisplayPanel();
    std::shared_ptr<CItem> item = GetItem();
    if (panel && item)
        panel->SetColor(TintBy(GetColor(), item->GetColor()));
}

void CItemBox::Update(float frameTime)
{
    CGameObject::Update(frameTime);
    RefreshDisplayPanel();
}

// Called on creation and again on load. A box that rejoins moves to the end: with A, B, C
// registered, a load of B gives A, C, B. This matters where a search takes the first or the last
// match.
void CItemBox::JoinRegistry()
{
    std::vector<std::weak_ptr<CItemBox>>& boxes = Registry();
    // A box joins once, however often its hierarchy loads; boxes that are gone leave.
    std::erase_if(boxes, [this](const std::weak_ptr<CItemBox>& entry)
                  { return entry.expired() || entry.lock().get() == this; });
    boxes.push_back(GetSelfAs<CItemBox>());
}

void CItemBox::OnCreate(bool loading)
{
    CGameObject::OnCreate(loading);
    // A box made at run time takes part as well as one loaded with its location.
    JoinRegistry();
}

void CItemBox::OnLoad()
{
    CGameObject::OnLoad();
    JoinRegistry();
    // A panel that is already there is kept with its position; creating another would leave two
    // panels on the box.
    if (m_DisplayPanel.lock())
        return;
    std::shared_ptr<CPanel> panel = CreateDisplayPanel(*this, kDisplayPanelName);
    if (!panel)
        return;
    m_DisplayPanel.Set(panel);
    panel->SetPosition(vec2{-GetWidth() * 0.5f, -GetHeight() * 0.5f});
}

// ---- Input --------------------------------------------------------------------------------------------

std::shared_ptr<CItem> CItemBox::GetMovableItem() const
{
    std::shared_ptr<CItem> item = GetItem();
    // A flying item cannot be dragged or grabbed; it is reported like an empty box.
    return item && !item->IsFlying() ? item : nullptr;
}

void CItemBox::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CGameObject::FireMouseEnter(from, position);
    m_MouseOver = true;
    RefreshCursor();
}

void CItemBox::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CGameObject::FireMouseLeave(to, position);
    m_MouseOver = false;
    RefreshCursor();
}

void CItemBox::FireClickEvents(int32_t kind, const vec2& position)
{
    CGameObject::FireClickEvents(kind, position);
    if (kind == CLICK_LEFT || kind == CLICK_TOUCH)
        UseObject(false);
}

// A filled box expects a grab, plus a drag where touch is available; an empty one expects a tap.
// Grab and tap are not requested by the box together.
void CItemBox::GetExpectedGestures(std::set<int32_t>& gestures)
{
    const bool holds = GetItem() != nullptr;
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    if (holds && input && input->IsTouchAvailable())
        gestures.insert(GESTURE_DRAG);
    gestures.insert(holds ? GESTURE_GRAB : GESTURE_TAP);
}

// Only the start of a gesture passes an item, and that may be null; the update, end and cancel
// phases pass null. The grab handlers below follow the same pattern.
void CItemBox::DragStart(SDragGestureEventInfo& gesture)
{
    CInventory::RelayItemGesture(CInventory::EGesturePhase::Start, gesture, *this, GetMovableItem());
}

void CItemBox::DragUpdate(SDragGestureEventInfo& gesture)
{
    CInventory::RelayItemGesture(CInventory::EGesturePhase::Update, gesture, *this, nullptr);
}

void CItemBox::DragEnd(SDragGestureEventInfo& gesture)
{
    CInventory::RelayItemGesture(CInventory::EGesturePhase::End, gesture, *this, nullptr);
}

void CItemBox::DragCancel(SDragGestureEventInfo& gesture)
{
    CInventory::RelayItemGesture(CInventory::EGesturePhase::Cancel, gesture, *this, nullptr);
}

void CItemBox::GrabStart(SGrabGestureEventInfo& gesture)
{
    CInventory::RelayItemGesture(CInventory::EGesturePhase::Start, gesture, *this, GetMovableItem());
}

void CItemBox::GrabUpdate(SGrabGestureEventInfo& gesture)
{
    CInventory::RelayItemGesture(CInventory::EGesturePhase::Update, gesture, *this, nullptr);
}

void CItemBox::GrabEnd(SGrabGestureEventInfo& gesture)
{
    CInventory::RelayItemGesture(CInventory::EGesturePhase::End, gesture, *this, nullptr);
}

void CItemBox::GrabCancel(SGrabGestureEventInfo& gesture)
{
    CInventory::RelayItemGesture(CInventory::EGesturePhase::Cancel, gesture, *this, nullptr);
}

// ---- Hints and fonts ----------------------------------------------------------------------------------

bool CItemBox::IsSelectedItemWanted() const
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    // Once the right item is inside, the box wants nothing more from the hand.
    if (!inventory || IsGoodItemInserted())
        return false;
    // An empty hand gives false, since IsGoodItem accepts null.
    return IsGoodItem(inventory->GetSelectedItem());
}

// Appends to the list without clearing it, so one list can gather the items of several holders.
void CItemBox::CollectHeldItems(std::vector<std::shared_ptr<CItem>>& items)
{
    if (std::shared_ptr<CItem> item = GetItem())
        items.push_back(item);
}

void CItemBox::GetTextFontName(const std::string& textName, int32_t contentKind,
                               std::vector<std::string>& fonts, const std::string& extra)
{
    if (textName == kHintOnInsertField || textName == kBoxSwitcherHintField)
    {
        fonts.push_back("BlackBar" + GetContentTypeSuffix(contentKind));
        return;
    }
    CGameObject::GetTextFontName(textName, contentKind, fonts, extra);
}

void CItemBox::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CHierarchyObject::GatherFontTexts(collector);
    std::string font;
    // Both hints share this one font; if it cannot be found, neither text is collected.
    if (!CComment::GetCommentFont("Minor", "Default", font))
    {
        TV_LOG_ERROR(1, "[GatherFontTexts] Unable to get font name for ItemBoxHint from CComment in %s!",
                     GetPath().c_str());
        return;
    }
    collector.emplace_back(font, m_HintOnInsert);
    collector.emplace_back(font, m_SwitcherHint);
}

// The result tells whether the widget was an item at all, not whether the box accepted it: an
// unfit item still gives true. The call inside passes a CItem pointer, so it resolves to the other
// overload and does not recurse.
bool CItemBox::UseOnObject(const std::shared_ptr<CWidget>& item)
{
    std::shared_ptr<CItem> used = DynamicCast<CItem>(item);
    if (!used)
        return false;
    UseOnObject(used);
    return true;
}
} // namespace Tovra
