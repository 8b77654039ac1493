/*
 * Ties an item to its picture in the scene through a file-wide list of weak references, by which
 * FindItemObject gets from an item to its object. Clicks and item use end in PickUp, which links
 * the item back to this object, hands it the flight details and then disables and fades the
 * picture. ItemFlightEnd reverses that and shows the picture again. Drags and grabs take another
 * way: their phases are relayed to the inventory. An object joins the list when created or loaded
 * and has to leave it in Destroy.
 */
#include "core/Source/GameObjects/Inventory/CItemObject.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/HUD/CComment.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CItemObject, 0)

namespace
{
// These two names are both the registered field names and the keys GetTextFontName compares with,
// so a change here keeps the two in step.
constexpr const char* kPickUpHintField = "Pick Up Hint";
constexpr const char* kObjectSwitcherHintField = "Hint text on switcher";

// The live item objects in the order their hierarchies loaded them.
std::vector<std::weak_ptr<CItemObject>>& ItemObjects()
{
    // Built on the first call, so the list exists whatever the order in which the program's
    // statics are initialised.
    static std::vector<std::weak_ptr<CItemObject>> s_Objects;
    return s_Objects;
}
} // namespace

bool CItemObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("Events", "OnPickup"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(CreateField("", "Item reference", &CItemObject::m_Item));
    type->AddField(CreateField("", "Flight item texture", &CItemObject::m_FlightTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Start rotation", &CItemObject::m_StartRotation)) | FieldPrecision(2) |
        FieldStep(0.01f);
    type->AddField(CreateField("", kPickUpHintField, &CItemObject::m_PickUpHint)) | FieldFlags(kFieldLocalized) |
        FieldDescription("Text to show, when this item is highlighted by HintSystem.");
    type->AddField(CreateField("", kObjectSwitcherHintField, &CItemObject::m_SwitcherHint)) | FieldFlags(kFieldLocalized);
    type->AddField(CreateField("", "Resize On Flight End", &CItemObject::m_ResizeOnFlightEnd));
    type->AddFunction(CreateFunction("ItemFlightEnd", &CItemObject::ItemFlightEnd));
    type->AddFunction(CreateFunction("InsertItem", &CItemObject::InsertItem));
    // The cast picks the overload that takes a CItem; the widget override has the same name, so
    // the bare address would be ambiguous.
    type->AddFunction(CreateFunction(
        "UseOnObject",
        static_cast<void (CItemObject::*)(std::shared_ptr<CItem>)>(&CItemObject::UseOnObject)));
    type->AddFunction(CreateFunction("UseObject", &CItemObject::UseObject));
    type->AddFunction(CreateFunction("ShowDraggedItem", &CItemObject::ShowDraggedItem));
    type->AddFunction(CreateFunction("HideDraggedItem", &CItemObject::HideDraggedItem));
    return true;
}

std::shared_ptr<CItemObject> CItemObject::FindItemObject(const std::shared_ptr<CItem>& item)
{
    if (!item)
        return nullptr;
    for (const std::weak_ptr<CItemObject>& entry : ItemObjects())
    {
        // An expired entry locks to null and is passed over; such entries are swept when the next
        // object joins the list.
        std::shared_ptr<CItemObject> object = entry.lock();
        if (object && object->GetItem() == item)
            return object;
    }
    return nullptr;
}

std::shared_ptr<CItem> CItemObject::GetItem() const
{
    return m_Item.lock();
}

void CItemObject::SetItem(const std::shared_ptr<CItem>& item)
{
    if (item)
        m_Item.Set(item);
    else
        m_Item.Reset();
}

std::string CItemObject::GetItemName() const
{
    std::shared_ptr<CItem> item = GetItem();
    return item ? item->GetDisplayName() : std::string(kNoItemName);
}

// Without an item the answer is false, so an empty object expects a tap just as one with a
// collectable item does.
bool CItemObject::HoldsStaticItem() const
{
    std::shared_ptr<CItem> item = GetItem();
    return item && !item->IsCollectable();
}

// ---- Picking up ---------------------------------------------------------------------------------------

void CItemObject::PickUp(bool direct)
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    std::shared_ptr<CItem> item = GetItem();
    if (inventory)
    {
        // A held item ends the call whichever item it is. It is not null here, so an object
        // without an item cannot match it and just returns.
        if (std::shared_ptr<CItem> held = inventory->GetSelectedItem())
        {
            if (held == item)
                inventory->DropSelectedItem(true, false);
            return;
        }
    }
    if (!item)
        return;
    const std::shared_ptr<CItemObject> self = GetSelfAs<CItemObject>();
    // Several objects may name the same item, and OnLoad links it to the last one loaded; this
    // points it at the object really being picked up, before the pick-up runs.
    item->SetItemObject(self);
    SItemPickInfo info;
    // The flags add up: a direct pick-up of an object with a flight texture carries both.
    if (!m_FlightTexture.empty())
        info.flags |= SItemPickInfo::kCustomTexture;
    if (direct)
        info.flags |= SItemPickInfo::kInstant;
    info.source = self;
    info.texture = m_FlightTexture;
    if (direct)
    {
        item->PickUp(info);
    }
    else
    {
        // The pick-up reads the object's placement while it has its start rotation.
        const float rotation = GetRotationAbsolute();
        SetRotationAbsolute(m_StartRotation);
        item->PickUp(info);
        // Put back before the actions and the fade, so both work on the object as placed. An
        // object at 0.5 with a start rotation of 0 stands at 0 only during the call.
        SetRotationAbsolute(rotation);
    }
    FireActions("OnPickup");
    // Input goes off at once, not at the end of the fade, so the fading picture takes no second
    // click. ItemFlightEnd reverses both switches; a change to one place needs the same in the
    // other.
    SetInputEnabled(false);
    SetNoInput(true);
    FadeOut(GetDefaultFadeTime());
    EnableGlimmering(false);
}

// Registered as a function, so it can be called by name as well as directly. It works whether the
// fade-out of PickUp has ended or is still under way.
void CItemObject::ItemFlightEnd()
{
    SetInputEnabled(true);
    SetNoInput(false);
    SetEnabled(true);
    color shown = GetColor();
    // A fade stopped halfway would leave the picture partly transparent, so the alpha it had
    // reached is replaced: a colour read with alpha 0.3 is set again with alpha 1, its other
    // channels unchanged.
    shown.a = 1.0f;
    StopFade();
    Show();
    SetColor(shown);
    std::shared_ptr<CItem> item = GetItem();
    // Only a picture that shows the item's box icon, as InsertItem sets it, is resized; one with a
    // texture of its own keeps the size it has in the scene.
    if (m_ResizeOnFlightEnd && item && GetTextureName() == item->GetItemBoxIcon())
        SetSizeFromTexture();
}

bool CItemObject::InsertItem(std::shared_ptr<CItem> item)
{
    // An object that gets its own item back keeps its scene texture instead of changing to the box
    // icon. An empty item is also answered with true and changes nothing.
    if (!item || item == GetItem())
        return true;
    SetItem(item);
    SetTexture(item->GetItemBoxIcon());
    return true;
}

void CItemObject::UseObject(bool /*fromGesture*/)
{
    // Comments are hidden before the pick-up, so one that the "OnPickup" actions bring up is not
    // wiped by this call.
    CComment::HideAllComments();
    PickUp(false);
}

void CItemObject::UseOnObject(std::shared_ptr<CItem> item)
{
    // Another item used on this object is ignored without a message. With the object's own item in
    // the hand, PickUp puts it back.
    if (!item || item != GetItem())
        return;
    CComment::HideAllComments();
    PickUp(false);
}

void CItemObject::ShowDraggedItem()
{
    if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->SetDraggedItemShown(true);
}

void CItemObject::HideDraggedItem()
{
    if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->SetDraggedItemShown(false);
}

// ---- Input --------------------------------------------------------------------------------------------

void CItemObject::FireClickEvents(int32_t kind, const vec2& position)
{
    // The base class deals with the click while the item is still in place; only then does a left
    // click or a touch pick it up. Other kinds of click end with the base class.
    CGameObject::FireClickEvents(kind, position);
    if (kind == CLICK_LEFT || kind == CLICK_TOUCH)
        UseObject(false);
}

void CItemObject::GetExpectedGestures(std::set<int32_t>& gestures)
{
    // A box item on a device with touch expects both a drag and a grab, without touch only a grab.
    // Every other object, an empty one included, expects a tap.
    const bool boxItem = HoldsStaticItem();
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    if (boxItem && input && input->IsTouchAvailable())
        gestures.insert(GESTURE_DRAG);
    gestures.insert(boxItem ? GESTURE_GRAB : GESTURE_TAP);
}

bool CItemObject::IsTouchGrabDisabled() const
{
    return HoldsStaticItem();
}

void CItemObject::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CGameObject::FireMouseEnter(from, position);
    if (!IsInteractive())
        return;
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kCursorLayer, CursorTypeToString(8));
}

void CItemObject::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CGameObject::FireMouseLeave(to, position);
    // Unlike on entering, there is no test for being interactive: that may have changed while the
    // pointer was over the object, and the cursor set on entering must still be replaced.
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kCursorLayer, std::string());
}

void CItemObject::DragStart(SDragGestureEventInfo& gesture)
{
    // Only the start of a drag or grab names the item; the later phases pass null and rely on the
    // inventory to know what is under way. Both gestures use the same four phases, so the
    // inventory need not treat them as different paths.
    CInventory::RelayItemGesture(CInventory::EGesturePhase::Start, gesture, *this, GetItem());
}

void CItemObject::DragUpdate(SDragGestureEventInfo& gesture)
{
    CInventory::RelayItemGesture(CInventory::EGesturePhase::Update, gesture, *this, nullptr);
}

void CItemObject::DragEnd(SDragGestureEventInfo& gesture)
{
    CInventory::RelayItemGesture(CInventory::EGesturePhase::End, gesture, *this, nullptr);
}

void CItemObject::DragCancel(SDragGestureEventInfo& gesture)
{
    CInventory::RelayItemGesture(CInventory::EGesturePhase::Cancel, gesture, *this, nullptr);
}

void CItemObject::GrabStart(SGrabGestureEventInfo& gesture)
{
    CInventory::RelayItemGesture(CInventory::EGesturePhase::Start, gesture, *this, GetItem());
}

void CItemObject::GrabUpdate(SGrabGestureEventInfo& gesture)
{
    CInventory::RelayItemGesture(CInventory::EGesturePhase::Update, gesture, *this, nullptr);
}

void CItemObject::GrabEnd(SGrabGestureEventInfo& gesture)
{
    CInventory::RelayItemGesture(CInventory::EGesturePhase::End, gesture, *this, nullptr);
}

void CItemObject::GrabCancel(SGrabGestureEventInfo& gesture)
{
    CInventory::RelayItemGesture(CInventory::EGesturePhase::Cancel, gesture, *this, nullptr);
}

// ---- Hints, fonts and life cycle ----------------------------------------------------------------------

void CItemObject::CollectHeldItems(std::vector<std::shared_ptr<CItem>>& items)
{
    // Appends and clears nothing, so one list can be passed through several holders.
    if (std::shared_ptr<CItem> item = GetItem())
        items.push_back(item);
}

bool CItemObject::CanBeCollected() const
{
    std::shared_ptr<CItem> item = GetItem();
    return item && item->IsCollectable() && IsInteractive();
}

void CItemObject::SetDefaultNoInput()
{
    // Compares the exact type, so a derived class does not get its pivot centred here.
    if (GetTypeInfo().get() == GetStaticTypeInfoPtr())
        SetPivotInCenter(true);
}

void CItemObject::GetTextFontName(const std::string& textName, int32_t contentKind,
                                  std::vector<std::string>& fonts, const std::string& extra)
{
    // The two hints get this one font and return before the base class can add its own choice; any
    // other text is left to the base class.
    if (textName == kPickUpHintField || textName == kObjectSwitcherHintField)
    {
        fonts.push_back("BlackBar" + GetContentTypeSuffix(contentKind));
        return;
    }
    CGameObject::GetTextFontName(textName, contentKind, fonts, extra);
}

void CItemObject::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CHierarchyObject::GatherFontTexts(collector);
    std::string font;
    // Without a comment font neither hint is added, while whatever the base class has gathered
    // stays in the collector.
    if (!CComment::GetCommentFont("Minor", "Default", font))
    {
        TV_LOG_ERROR(1, "[GatherFontTexts] Unable to get font name for ItemObjectHint from CComment in %s!",
                     GetPath().c_str());
        return;
    }
    collector.emplace_back(font, m_PickUpHint);
    collector.emplace_back(font, m_SwitcherHint);
}

void CItemObject::JoinRegistry()
{
    // Both OnCreate and OnLoad call this, so the object is added only if it is not listed yet.
    // Sweeping expired entries first keeps the list from growing as locations come and go.
    std::vector<std::weak_ptr<CItemObject>>& objects = ItemObjects();
    std::erase_if(objects, [](const std::weak_ptr<CItemObject>& entry) { return entry.expired(); });
    if (std::none_of(objects.begin(), objects.end(),
                     [this](const std::weak_ptr<CItemObject>& entry) { return entry.lock().get() == this; }))
        objects.push_back(GetSelfAs<CItemObject>());
}

void CItemObject::OnCreate(bool loading)
{
    CGameObject::OnCreate(loading);
    // An object made at run time is found as well as one loaded with its location.
    JoinRegistry();
}

void CItemObject::OnLoad()
{
    CGameObject::OnLoad();
    JoinRegistry();
    if (std::shared_ptr<CItem> item = GetItem())
        item->SetItemObject(GetSelfAs<CItemObject>());
}

void CItemObject::Destroy()
{
    // The entry is removed explicitly because its weak reference still locks for as long as
    // someone holds the object, and FindItemObject would then hand out a destroyed one. The match
    // by address also needs the object to be still owned at this point.
    std::vector<std::weak_ptr<CItemObject>>& objects = ItemObjects();
    auto found =
        std::find_if(objects.begin(), objects.end(),
                     [this](const std::weak_ptr<CItemObject>& entry) { return entry.lock().get() == this; });
    if (found != objects.end())
        objects.erase(found);
    CGameObject::Destroy();
}

bool CItemObject::UseOnObject(const std::shared_ptr<CWidget>& item)
{
    std::shared_ptr<CItem> used = DynamicCast<CItem>(item);
    if (!used)
        return false;
    // The argument's type selects the CItem overload; passing the widget pointer on would call
    // this function again without end. The answer is true for any item, also for one the overload
    // ignores.
    UseOnObject(used);
    return true;
}
} // namespace Tovra
