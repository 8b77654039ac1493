/*
 * Keeps a slot and its item pointing at each other and derives the icon, the counter and their
 * visibility from that item. PutItem and TakeItem change both sides of the link, and SwapItems is
 * built from them. RefreshLabel writes the counter and then lays it out, while Update polls the
 * item each frame for what should be visible. Drags and grabs are relayed to the inventory, and
 * the hover and use methods first check whether an item is already in the hand. The label and
 * plate do not exist before EnterLocation, so code that touches them has to allow for null.
 */
#include "core/Source/GameObjects/Inventory/CInventorySlot.h"

#include <algorithm>
#include <charconv>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/GameObjects/Inventory/InventorySupport.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxText2D.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CInventorySlot, 0)

namespace
{
constexpr const char* kLegacyCounterMargin = "Counter margin";
const color kUntinted{1.0f, 1.0f, 1.0f, 1.0f};
// Numbers the arrival particles of the whole run, so that two quick arrivals in one slot play two.
uint32_t s_DockParticleCount = 0;

color LabelTint(const color& a, const color& b)
{
    return color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Sets only the two offset elements; the rest must already be the identity, as a default matrix4
// is expected to be.
matrix4 Translation(const vec2& offset)
{
    matrix4 transform;
    transform[12] = offset.x;
    transform[13] = offset.y;
    return transform;
}
} // namespace

bool CInventorySlot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(
        SetFieldFlags(CreateField("", "m_ContentFlight", &CInventorySlot::m_ContentFlight), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Item", &CInventorySlot::m_Item), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "Counter Offset", &CInventorySlot::m_CounterOffset), kFieldReadOnly));
    type->AddTrigger(CreateTrigger<>("OnSelectItem"));
    // The cast picks one of the two UseOnObject overloads; without it the member pointer would be
    // ambiguous.
    type->AddFunction(CreateFunction(
        "UseOnObject",
        static_cast<void (CInventorySlot::*)(std::shared_ptr<CItem>)>(&CInventorySlot::UseOnObject)));
    type->AddFunction(CreateFunction("UseObject", &CInventorySlot::UseObject));
    return true;
}

bool CInventorySlot::LoadMissingField(const std::string& name, const std::string& groupPath,
                                      const std::string& text)
{
    // Older content kept only a horizontal distance of the counter, as a whole number.
    if (name == kLegacyCounterMargin)
    {
        const char* first = text.data();
        const char* last = first + text.size();
        // std::from_chars accepts neither leading blanks nor a plus sign, so both are skipped by
        // hand: " +12" gives an offset of {12, 0}.
        while (first != last && (*first == ' ' || *first == '\t'))
            ++first;
        if (first != last && *first == '+')
            ++first;
        int32_t margin = 0;
        // Text without a number, or a number too large for 32 bits, counts as 0; characters after
        // the digits are ignored, so "12px" gives 12.
        if (std::from_chars(first, last, margin).ec != std::errc{})
            margin = 0;
        m_CounterOffset = vec2{static_cast<float>(margin), 0.0f};
        return true;
    }
    return CSlotBase::LoadMissingField(name, groupPath, text);
}

// ---- The item -----------------------------------------------------------------------------------------

std::shared_ptr<CItem> CInventorySlot::GetItem() const
{
    return m_Item.lock();
}

bool CInventorySlot::HasItem() const
{
    return m_Item.lock() != nullptr;
}

std::shared_ptr<CInventory> CInventorySlot::GetInventory() const
{
    return DynamicCast<CInventory>(GetOwnerInventory());
}

bool CInventorySlot::IsItemFlying() const
{
    std::shared_ptr<CItem> item = GetItem();
    return item && item->IsFlying();
}

// Never replaces an item: a filled slot has to be emptied by TakeItem first. Null does not clear
// the slot either; it returns false on a filled slot and true on an empty one, which SwapItems
// relies on when one side has nothing.
bool CInventorySlot::PutItem(const std::shared_ptr<CItem>& item)
{
    std::shared_ptr<CItem> current = GetItem();
    if (current)
        return current == item;
    if (item)
        m_Item.Set(item);
    else
        m_Item.Reset();
    if (!item)
        return true;
    // From here on m_Item is already set, which RefreshLabel at the end needs because it reads the
    // item back from the slot.
    SetDisplayImage(item->GetInventoryIcon());
    item->SetOwnerSlot(GetSelfAs<CHierarchyObject2D>());
    item->SetObjectState(CItem::kInInventory);
    if (std::shared_ptr<CInventory> inventory = GetInventory())
        inventory->UpdateHeldItemVisuals();
    if (std::shared_ptr<CPanel> panel = GetDisplayPanel())
        panel->SetColor(item->GetColor());
    RefreshLabel();
    return true;
}

// Undoes the link made by PutItem and returns the item, or null if the slot was empty. The item's
// object state is left as it is, so the caller has to set a new one where needed.
std::shared_ptr<CItem> CInventorySlot::TakeItem(bool relayout)
{
    std::shared_ptr<CItem> item = GetItem();
    if (!item)
        return nullptr;
    item->SetOwnerSlot(nullptr);
    std::shared_ptr<CInventory> inventory = GetInventory();
    if (inventory)
        inventory->UpdateHeldItemVisuals();
    // Hidden at once instead of at the next update, and the colour goes back to the plain one in
    // case the item had the completed tint.
    if (m_CounterLabel)
    {
        m_CounterLabel->SetVisible(false);
        m_CounterLabel->SetColor(inventory ? inventory->GetLabelColor() : kUntinted);
    }
    if (m_CounterPlate)
        m_CounterPlate->SetVisible(false);
    SetDisplayImage(std::string());
    m_Item.Reset();
    // Compacting comes last, when this slot no longer refers to the item and counts as empty.
    if (relayout && inventory)
        inventory->CompactSlots();
    return item;
}

bool CInventorySlot::SwapItems(const std::shared_ptr<CInventorySlot>& other)
{
    if (!other)
        return false;
    // Swapping with itself or between two empty slots is a success with nothing to do.
    if (other.get() == this || (!HasItem() && !other->HasItem()))
        return true;
    // Both items are taken out before either is put back, since PutItem refuses a filled slot.
    // Relayout is off because compacting halfway could move items between slots. With one side
    // empty this becomes a plain move.
    std::shared_ptr<CItem> mine = TakeItem(false);
    std::shared_ptr<CItem> theirs = other->TakeItem(false);
    PutItem(theirs);
    other->PutItem(mine);
    return true;
}

// Applies the item's icon and colour again, for example after they changed, and also starts the
// panel's looped playback, which PutItem does not do.
void CInventorySlot::RefreshItem()
{
    std::shared_ptr<CItem> item = GetItem();
    if (!item)
        return;
    SetDisplayImage(item->GetInventoryIcon());
    if (std::shared_ptr<CPanel> panel = GetDisplayPanel())
    {
        panel->SetColor(item->GetColor());
        panel->SetLoop(true);
        panel->Play();
    }
    RefreshLabel();
}

// ---- Counter label ------------------------------------------------------------------------------------

std::shared_ptr<IGfxText2D> CInventorySlot::GetCounterLabel() const
{
    // The member is held by its base type; the cast gives null both before the label exists and if
    // the object is no text.
    return std::dynamic_pointer_cast<IGfxText2D>(m_CounterLabel);
}

std::shared_ptr<IGfxImage2D> CInventorySlot::GetCounterPlate() const
{
    return std::dynamic_pointer_cast<IGfxImage2D>(m_CounterPlate);
}

vec2 CInventorySlot::GetLabelMargin() const
{
    std::shared_ptr<CInventory> inventory = GetInventory();
    return inventory ? inventory->GetLabelMargin() : vec2{0.0f, 0.0f};
}

vec2 CInventorySlot::GetLabelOffset() const
{
    std::shared_ptr<CInventory> inventory = GetInventory();
    if (inventory)
    {
        const vec2 offset = inventory->GetLabelOffset();
        // The inventory's offset replaces the slot's as a whole once either part is non-zero: {0,
        // 4} over a slot's {10, 0} gives {0, 4}, not {10, 4}.
        if (offset.x != 0.0f || offset.y != 0.0f)
            return offset;
    }
    return m_CounterOffset;
}

void CInventorySlot::RefreshLabel()
{
    std::shared_ptr<IGfxText2D> label = GetCounterLabel();
    std::shared_ptr<CInventory> inventory = GetInventory();
    std::shared_ptr<CItem> item = GetItem();
    if (!label || !inventory || !item)
        return;
    // Font and text must be set before the layout below, which measures the label. With no item
    // the method has already returned, so the old text stays and only visibility hides it.
    label->SetFont(inventory->GetLabelFont());
    label->SetText(item->GetCounterText());
    const color& tint =
        item->IsCompleted() ? inventory->GetCompletedLabelColor() : inventory->GetLabelColor();
    label->SetColor(LabelTint(GetColorAbsolute(), tint));
    LayoutCounterLabel();
}

// Anchors text and plate to the lower right corner, with the text inset in the plate by the
// margin. In a 100 by 100 slot with text 30 by 10, margin {4, 2} and offset {5, 0}, the text goes
// to {61, 88} and the plate, 38 by 14, to {57, 86}. It has to run again whenever the text or font
// changes.
void CInventorySlot::LayoutCounterLabel()
{
    std::shared_ptr<IGfxText2D> label = GetCounterLabel();
    if (!label || !GetInventory())
        return;
    const vec2 margin = GetLabelMargin();
    const vec2 offset = GetLabelOffset();
    const float textWidth = label->GetWidth();
    const float textHeight = label->GetHeight();
    const float width = GetWidth();
    const float height = GetHeight();
    const vec2 plateSize{textWidth + 2.0f * margin.x, textHeight + 2.0f * margin.y};
    label->SetTransform(Translation(
        vec2{width - textWidth - margin.x - offset.x, height - textHeight - margin.y - offset.y}));
    if (std::shared_ptr<IGfxImage2D> plate = GetCounterPlate())
    {
        plate->SetTransform(
            Translation(vec2{width - plateSize.x - offset.x, height - plateSize.y - offset.y}));
        plate->SetSize(plateSize.x, plateSize.y);
    }
}

void CInventorySlot::RefreshLabelVisibility()
{
    RefreshLabelVisibility(GetItem().get());
}

void CInventorySlot::RefreshLabelVisibility(const CItem* item)
{
    // The slot's own visibility counts too, so a hidden slot does not leave its counter on the
    // screen.
    const bool shown = IsVisible() && item && item->ShowsCounter();
    if (m_CounterLabel)
        m_CounterLabel->SetVisible(shown);
    if (m_CounterPlate)
        m_CounterPlate->SetVisible(shown);
}

void CInventorySlot::SpawnDockParticle()
{
    std::shared_ptr<CInventory> inventory = GetInventory();
    std::shared_ptr<CHierarchyObject> particle = inventory ? inventory->GetFlightEndParticle() : nullptr;
    if (!particle || m_pHierarchy == nullptr)
        return;
    // The inventory's particle is a template: it is cloned as a child of this slot and itself left
    // alone.
    std::shared_ptr<CHierarchyObject> copy =
        m_pHierarchy->CloneObject(particle, GetSelfAs<CHierarchyObject>());
    if (!copy)
        return;
    copy->Rename(kDockParticlePrefix + std::to_string(s_DockParticleCount++));
    if (CHierarchyObject2D* placed = copy->GetAs2D())
        placed->SetPosition(vec2{0.0f, 0.0f});
    if (std::shared_ptr<CParticleEffect2D> effect = DynamicCast<CParticleEffect2D>(copy))
    {
        // No pointer to the copy is kept here, so its removal is left to the effect.
        effect->SetAutoDelete(true);
        effect->ResumeEmitters();
    }
}

// Gives one factor for both axes so the item keeps its proportions. With a content scale of 1, a
// 64 by 64 icon and an item of 128 by 256 give 0.5 and 0.25, and the smaller, 0.25, is used.
vec2 CInventorySlot::GetFitScale(const std::shared_ptr<CItem>& item)
{
    if (!item)
        return vec2{1.0f, 1.0f};
    const std::string& icon = item->GetInventoryIcon();
    float textureWidth = 0.0f;
    float textureHeight = 0.0f;
    int32_t width = 0;
    int32_t height = 0;
    if (std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
        renderer && renderer->GetImageSize(icon, width, height))
    {
        textureWidth = static_cast<float>(width);
        textureHeight = static_cast<float>(height);
    }
    // If the renderer cannot tell the size, a temporary image is given the icon just to be
    // measured and is removed again before returning.
    if (textureWidth == 0.0f || textureHeight == 0.0f)
    {
        std::shared_ptr<IGfxObject2D> drawable = AddImage2D();
        if (std::shared_ptr<IGfxImage2D> image = std::dynamic_pointer_cast<IGfxImage2D>(drawable))
        {
            image->SetTexture(icon);
            textureWidth = image->GetTextureWidth();
            textureHeight = image->GetTextureHeight();
        }
        if (drawable)
            RemoveGfx(drawable);
    }
    const float scale = ContentScaleFactor();
    textureWidth *= scale;
    textureHeight *= scale;
    // An item without a size would divide by zero: that side leaves the flight at its own size.
    const float horizontal = item->GetWidth() != 0.0f ? textureWidth / item->GetWidth() : 1.0f;
    const float vertical = item->GetHeight() != 0.0f ? textureHeight / item->GetHeight() : 1.0f;
    const float fit = std::min(horizontal, vertical);
    return vec2{fit, fit};
}

// ---- Life cycle ---------------------------------------------------------------------------------------

void CInventorySlot::EnterLocation()
{
    CSlotBase::EnterLocation();
    std::shared_ptr<CInventory> inventory = GetInventory();
    std::shared_ptr<CItem> item = GetItem();
    // Created only once, so entering a location again reuses the label.
    if (!m_CounterLabel)
        m_CounterLabel = AddText2D();
    if (m_CounterLabel)
    {
        m_CounterLabel->SetColor(
            LabelTint(inventory ? inventory->GetLabelColor() : kUntinted, GetColorAbsolute()));
        m_CounterLabel->SetLayer(static_cast<uint32_t>(GetLayer()));
        m_CounterLabel->SetVisible(item != nullptr);
        // Gives the layout below something to measure when the slot is empty; with an item,
        // RefreshLabel replaces it.
        if (std::shared_ptr<IGfxText2D> label = GetCounterLabel())
            label->SetText("1/1");
        const std::string plateTexture = inventory ? inventory->GetLabelBackground() : std::string();
        // The plate is optional: without a background texture none is created, and the other
        // methods check for that.
        if (!plateTexture.empty())
        {
            if (!m_CounterPlate)
                m_CounterPlate = AddImage2D();
            if (std::shared_ptr<IGfxImage2D> plate = GetCounterPlate())
            {
                plate->SetColor(GetColorAbsolute());
                plate->SetLayer(static_cast<uint32_t>(GetLayer()));
                plate->SetVisible(item != nullptr);
                plate->SetTexture(plateTexture);
            }
        }
        LayoutCounterLabel();
        RefreshLabel();
    }
    // The item must point back to its slot; if that link is missing on entry it is logged and
    // restored.
    if (item && !item->GetOwnerInventorySlot())
    {
        TV_LOG_ERROR(0, "Item '%s' does not know its slot", item->GetPath().c_str());
        item->SetOwnerSlot(GetSelfAs<CHierarchyObject2D>());
    }
    RefreshItem();
}

void CInventorySlot::Update(float frameTime)
{
    CPanel::Update(frameTime);
    const bool moving = IsMoving();
    // Equal values mean a mismatch, since a slot is to be disabled exactly while it moves;
    // SetEnabled is thus called only on a change.
    if (IsEnabled() == moving)
        SetEnabled(!moving);
    std::shared_ptr<CItem> item = GetItem();
    if (std::shared_ptr<CPanel> panel = GetDisplayPanel())
    {
        // Polled each frame, so a change in what the item reports takes effect without the slot
        // being told.
        const bool shown = IsVisible() && item && item->IsShownInInventory();
        if (panel->IsVisibleLocal() != shown)
            panel->SetVisible(shown);
    }
    RefreshLabelVisibility(item.get());
    // The flag starts out true and is only cleared here, so this refresh happens once, in the
    // first update.
    if (m_LabelDirty)
    {
        RefreshLabel();
        m_LabelDirty = false;
    }
}

void CInventorySlot::OnVisibilityChange()
{
    CSlotBase::OnVisibilityChange();
    RefreshLabelVisibility();
}

void CInventorySlot::UpdateGfxColor()
{
    CSlotBase::UpdateGfxColor();
    // The label's colour has the slot's absolute colour multiplied in, so it must be computed
    // again when that changes.
    RefreshLabel();
}

void CInventorySlot::RefreshRenderState()
{
    CSlotBase::RefreshRenderState();
    // The plate is only ever created along with a label, so without a label there is nothing to
    // order.
    if (!m_CounterLabel)
        return;
    IGfx2DRenderer* renderer = GetGfx2DRendererPtr();
    if (renderer == nullptr)
        return;
    // The plate above the slot, the text above the plate.
    if (m_CounterPlate)
        m_CounterPlate->SetRenderOrder(static_cast<uint32_t>(renderer->NextRenderOrder()));
    m_CounterLabel->SetRenderOrder(static_cast<uint32_t>(renderer->NextRenderOrder()));
}

// ---- The player ---------------------------------------------------------------------------------------

std::shared_ptr<CInventory> CInventorySlot::GetUsableInventory() const
{
    std::shared_ptr<CInventory> inventory = GetInventory();
    if (!inventory || !inventory->AreItemsUnblocked() || inventory->IsHidden())
        return nullptr;
    return inventory;
}

bool CInventorySlot::CanDragItem() const
{
    std::shared_ptr<CItem> item = GetItem();
    return item && !item->IsFlying() && !IsMoving();
}

void CInventorySlot::GetExpectedGestures(std::set<int32_t>& gestures)
{
    // Adding nothing leaves the slot without gestures of its own while the inventory cannot be
    // used.
    if (!GetUsableInventory())
        return;
    // A resting item offers drag and grab but no tap; an empty slot, or one with its item or
    // itself in motion, offers only the tap.
    if (CanDragItem())
    {
        gestures.insert(GESTURE_DRAG);
        gestures.insert(GESTURE_GRAB);
    }
    else
    {
        gestures.insert(GESTURE_TAP);
    }
}

void CInventorySlot::UseObject(bool /*fromGesture*/)
{
    std::shared_ptr<CItem> item = GetItem();
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    // An item already in the hand blocks this path; exchanging it is the job of UseOnObject.
    if (!item || !item->IsShownInInventory() || !inventory || inventory->GetSelectedItem())
        return;
    inventory->SelectItem(item);
    // Clears the item's name that FireMouseEnter put up, as the pointer may still be over the
    // slot.
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
        hud->HideCursorContextText(false);
}

void CInventorySlot::UseOnObject(std::shared_ptr<CItem> held)
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!held || !inventory)
        return;
    std::shared_ptr<CItem> mine = GetItem();
    const bool same = mine == held;
    // Another item that is not shown blocks the slot, but the held item may come back to its own
    // slot even while not shown there.
    if (mine && !mine->IsShownInInventory() && !same)
        return;
    // An empty slot, or the held item's own, takes a collectable item back through the inventory.
    if ((!mine || same) && held->IsCollectable())
    {
        inventory->DropSelectedItem(inventory->GetHoldMode() == CInventory::kHoldGrabOther, false);
        return;
    }
    // Reached with another item in the slot, or with a held item that is not collectable. Only in
    // this hold mode is the slot's item selected; in other modes, or with an empty slot, nothing
    // happens.
    if (inventory->GetHoldMode() == CInventory::kHoldGrab && mine)
        inventory->SelectItem(mine);
}

void CInventorySlot::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CSlotBase::FireMouseEnter(from, position);
    std::shared_ptr<CInventory> inventory = GetUsableInventory();
    std::shared_ptr<CItem> item = GetItem();
    if (!inventory || !item || !item->IsShownInInventory() || inventory->GetSelectedItem())
        return;
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kCursorLayer, CursorTypeToString(2));
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
        hud->ShowCursorContextText(item->GetDisplayName(), false, kUntinted, std::string());
}

void CInventorySlot::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CSlotBase::FireMouseLeave(to, position);
    // Done without repeating the checks of FireMouseEnter, because the item may have been taken or
    // selected while the pointer was over the slot.
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kCursorLayer, std::string());
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
        hud->HideCursorContextText(false);
}

// ---- Gestures: the inventory decides what they mean -----------------------------------------------------

void CInventorySlot::DragStart(SDragGestureEventInfo& gesture)
{
    // Only the start phase hands over the item; update, end and cancel pass null, so the inventory
    // cannot expect to learn the item from them.
    CInventory::RelayItemGesture(CInventory::EGesturePhase::Start, gesture, *this, GetItem());
}

void CInventorySlot::DragUpdate(SDragGestureEventInfo& gesture)
{
    CInventory::RelayItemGesture(CInventory::EGesturePhase::Update, gesture, *this, nullptr);
}

void CInventorySlot::DragEnd(SDragGestureEventInfo& gesture)
{
    CInventory::RelayItemGesture(CInventory::EGesturePhase::End, gesture, *this, nullptr);
}

void CInventorySlot::DragCancel(SDragGestureEventInfo& gesture)
{
    CInventory::RelayItemGesture(CInventory::EGesturePhase::Cancel, gesture, *this, nullptr);
}

void CInventorySlot::GrabStart(SGrabGestureEventInfo& gesture)
{
    // Grabs go through the same relay and phases as drags, again with the item only at the start.
    CInventory::RelayItemGesture(CInventory::EGesturePhase::Start, gesture, *this, GetItem());
}

void CInventorySlot::GrabUpdate(SGrabGestureEventInfo& gesture)
{
    CInventory::RelayItemGesture(CInventory::EGesturePhase::Update, gesture, *this, nullptr);
}

void CInventorySlot::GrabEnd(SGrabGestureEventInfo& gesture)
{
    CInventory::RelayItemGesture(CInventory::EGesturePhase::End, gesture, *this, nullptr);
}

void CInventorySlot::GrabCancel(SGrabGestureEventInfo& gesture)
{
    CInventory::RelayItemGesture(CInventory::EGesturePhase::Cancel, gesture, *this, nullptr);
}

bool CInventorySlot::UseOnObject(const std::shared_ptr<CWidget>& item)
{
    std::shared_ptr<CItem> used = DynamicCast<CItem>(item);
    if (!used)
        return false;
    // The argument is a CItem pointer, so the overload taking one is an exact match and this does
    // not call itself. True means only that the object was an item, even if that overload then did
    // nothing.
    UseOnObject(used);
    return true;
}
} // namespace Tovra
