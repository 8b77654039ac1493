// The inventory's hand: how the held item shows (drag icon, cursor icon, the glowing follower on its slot),
// the input filter while an item is held, the automatic use of static items, and the use of the held item on
// a scene object with its dry run and reports.
#include <algorithm>

#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/GameObjects/Inventory/CGrabbedItemIcon.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CInventorySlot.h"
#include "core/Source/GameObjects/Inventory/CItemLogicSettings.h"
#include "core/Source/GameObjects/Inventory/InventorySupport.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Objects/CObject2DFlight.h"

namespace Tovra
{
namespace
{
// The classes that still take input while an item is held: whatever an item can be used on.
constexpr const char* kItemTargetClasses[] = {"CItem",           "CActiveElement",  "CInventorySlot",
                                              "CInventory",      "CPassiveElement", "CItemBox",
                                              "CMinigameObject", "CZoomSwitcher",   "CFullscreenZoomSwitcher",
                                              "CHighLight",      "CHighLightEx",    "CEvidence",
                                              "CZoomContent",    "CZoomBackground", "CZoomCloseButton",
                                              "CZoomScene"};

// Each link in the chain may be missing, and the result is then null. The shared pointers that led
// to the filter are released on return, so callers use the raw pointer at once and do not store
// it.
IActiveWidgetsFilter* WidgetsFilter()
{
    std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr;
    return manager ? manager->GetActiveWidgetsFilter() : nullptr;
}
} // namespace

// ---- Input filter -------------------------------------------------------------------------------------

void CInventory::ApplyItemInputFilter()
{
    IActiveWidgetsFilter* filter = WidgetsFilter();
    if (filter == nullptr)
        return;
    // Clearing the level first makes repeated calls give the same filter instead of piling up
    // entries. The base class is then blocked, and the listed target classes are let through as
    // exceptions.
    filter->ClearFilter(kInputFilterLevel);
    filter->AddBlockedClass("CWidget", kInputFilterLevel);
    for (const char* name : kItemTargetClasses)
        filter->AddAllowedClass(name, kInputFilterLevel);
}

void CInventory::RemoveItemInputFilter()
{
    // Clears the same level that ApplyItemInputFilter fills, so filters set at other levels are
    // not touched.
    if (IActiveWidgetsFilter* filter = WidgetsFilter())
        filter->ClearFilter(kInputFilterLevel);
}

// ---- Drag icon ----------------------------------------------------------------------------------------

std::shared_ptr<CPanel> CInventory::CreateDragIcon()
{
    // The icon is created once and then reused. Without a hierarchy the result is whatever already
    // exists, possibly null, so callers have to test it.
    if (m_DragIcon || m_pHierarchy == nullptr)
        return m_DragIcon;
    std::shared_ptr<CHierarchyObject> parent;
    // The icon becomes a sibling of the grabbed-item icon if there is one, otherwise a sibling of
    // the inventory. An inventory without a parent takes the icon as its own child.
    if (std::shared_ptr<CGrabbedItemIcon> icon = CGrabbedItemIcon::GetInstance())
        parent = icon->GetParent();
    else
        parent = GetParent();
    if (!parent)
        parent = GetSelfAs<CHierarchyObject>();
    m_DragIcon =
        DynamicCast<CPanel>(m_pHierarchy->CreateObject(kDragIconName, CPanel::GetStaticTypeInfo(), parent));
    if (!m_DragIcon)
        return nullptr;
    // The icon travels with the pointer, so it must not take input itself, or it could stand
    // between the pointer and the target below.
    m_DragIcon->SetNoInput(true);
    m_DragIcon->Hide();
    m_DragIcon->SetBlendMode(1);
    m_DragIcon->SetLayerRecursive(kDragIconLayer);
    return m_DragIcon;
}

void CInventory::ShowDragIcon(const std::shared_ptr<CItem>& item, bool followSlot)
{
    std::shared_ptr<CPanel> icon = CreateDragIcon();
    if (!icon || !item)
        return;
    // The texture comes first because the size is taken from it, and scaling must come before the
    // pivot, which uses the final size. An 80 by 60 picture with a content scale of 1.5 becomes
    // 120 by 90; with hotspot offset (5, 0) the pivot is (65, 45).
    icon->SetTexture(item->GetIcon());
    icon->SetSizeFromTexture();
    if (item->IsCollectable())
    {
        const float scale = ContentScaleFactor();
        icon->SetWidth(icon->GetWidth() * scale);
        icon->SetHeight(icon->GetHeight() * scale);
    }
    const vec2 half{icon->GetWidth() * 0.5f, icon->GetHeight() * 0.5f};
    icon->SetPivot(item->GetHotspotOffset() + half);
    icon->Show();
    // Collectable items were already enlarged through their width and height, so their scale is 1.
    // Static items keep the texture size and take the scale that matches their look on the map.
    icon->SetScale(item->IsCollectable() ? vec2{1.0f, 1.0f} : GetMapScale(item, *icon));
    if (followSlot)
    {
        // An item that stays put instead of following the pointer uses the drop-and-select offset,
        // which replaces the hotspot pivot set above. The icon is then remembered as the follower,
        // whose position GetHeldItemPosition reports.
        icon->SetPivot(item->GetDropAndSelectOffset() + half);
        icon->StartHighlight(true);
        m_Follower = icon;
        return;
    }
    // The panel is reused, so a glow left from an earlier showing has to be ended here.
    if (icon->HasHighlighter())
        icon->EndHighlighter(true);
}

void CInventory::ClearHand()
{
    // The follower is often the drag icon itself, but it is held weakly and by a more general
    // type, so it is locked and cast before its glow is ended.
    if (std::shared_ptr<CHierarchyObject2D> follower = m_Follower.lock())
    {
        if (CWidget* widget = dynamic_cast<CWidget*>(follower.get()))
            widget->EndHighlighter(false);
    }
    m_Follower.reset();
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
    {
        cursor->SetCursorVisible(kCursorLayer, true);
        cursor->SetCursor(kCursorLayer, std::string(), vec2{1.0f, 1.0f}, vec2{0.0f, 0.0f}, 0.0f);
    }
    if (m_DragIcon)
    {
        m_DragIcon->EndHighlighter(true);
        m_DragIcon->Hide();
        // The child picture belongs to the item-cursor way of showing. If it stayed, it would
        // reappear with the old item's texture the next time the icon is shown.
        if (std::shared_ptr<CHierarchyObject> cursorIcon = m_DragIcon->FindChild(kCursorIconName);
            cursorIcon && m_pHierarchy != nullptr)
            m_pHierarchy->DestroyObject(cursorIcon);
    }
}

void CInventory::UpdateHeldItemVisuals()
{
    // Brings cursor and icon in line with m_Selected and m_HoldMode, so it has to be called after
    // either of them changes. An empty hand ends in ClearHand.
    std::shared_ptr<CItem> item = GetSelectedItem();
    if (!item)
    {
        ClearHand();
        return;
    }
    std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor;
    switch (m_HoldMode)
    {
    case kHoldGrabOther:
        // The inventory is opened for a collectable item when there is no follower yet, so
        // refreshing an item already shown this way does not open it again.
        if (m_Follower.expired() && item->IsCollectable())
            Open();
        if (cursor)
            cursor->SetCursorVisible(kCursorLayer, false);
        ShowDragIcon(item, true);
        return;
    case kHoldGrab:
        // With item cursors enabled, the break leads to the code after the switch. Otherwise the
        // case falls through, hides the cursor like a mouse drag and shows the plain icon. Modes
        // caught by the default show the icon without touching the cursor.
        if (m_ItemCursorsEnabled)
            break;
        [[fallthrough]];
    case kHoldDrag:
        if (cursor)
            cursor->SetCursorVisible(kCursorLayer, false);
        [[fallthrough]];
    default:
        ShowDragIcon(item, false);
        return;
    }
    // A grab by the primary pointer with the item cursors: the item rides the cursor as its icon.
    if (cursor)
        cursor->SetCursor(kCursorLayer, item->IsCollectable() ? kCursorInvItem : kCursorStaticItem);
    std::shared_ptr<CPanel> icon = CreateDragIcon();
    if (!icon || m_pHierarchy == nullptr)
        return;
    // The icon panel is stripped to an empty, zero-sized carrier with its pivot at the corner, so
    // that its position is exactly the pointer's. The picture goes on a child, which can fly and
    // scale on its own while the carrier follows the pointer.
    icon->SetTexture(std::string());
    icon->SetWidth(0.0f);
    icon->SetHeight(0.0f);
    icon->SetPivot(vec2{0.0f, 0.0f});
    icon->Show();
    // The carrier is placed before the child gets its absolute position below. Moving it
    // afterwards would carry the child along and spoil the start of the flight.
    if (std::shared_ptr<IInput> input = SceneServices().m_Input)
        icon->SetPositionAbsolute(input->GetLastInputPosition());
    std::shared_ptr<CPanel> cursorIcon = DynamicCast<CPanel>(icon->FindChild(kCursorIconName));
    if (!cursorIcon)
        cursorIcon = DynamicCast<CPanel>(
            m_pHierarchy->CreateObject(kCursorIconName, CPanel::GetStaticTypeInfo(), icon));
    if (!cursorIcon)
        return;
    cursorIcon->SetTexture(item->GetIcon());
    cursorIcon->SetSizeFromTexture();
    cursorIcon->SetBlendMode(1);
    const float width = cursorIcon->GetWidth();
    const float height = cursorIcon->GetHeight();
    cursorIcon->SetPivot(vec2{width * 0.5f, height * 0.5f});
    // The picture starts where the item's owner is, so that it appears to travel from there to the
    // cursor.
    if (std::shared_ptr<CHierarchyObject2D> owner = item->GetOwner())
        cursorIcon->SetPositionAbsolute(owner->GetPositionAbsolute());
    // The longer side is fitted to the icon size and the other follows in proportion. A 200 by 100
    // picture with m_IconSize.x of 50 gets fit 0.25 and a half size of (25, 12.5), to which
    // m_IconOffset is added. A picture of zero size keeps fit 1, which avoids a division by zero.
    float fit = 1.0f;
    if (width > height)
        fit = width != 0.0f ? m_IconSize.x / width : 1.0f;
    else
        fit = height != 0.0f ? m_IconSize.y / height : 1.0f;
    m_CursorIconOffset = vec2{width * fit * 0.5f, height * fit * 0.5f} + m_IconOffset;
    // The flight runs in the carrier's local coordinates, so it stays right while the pointer
    // moves. Flight and scaling share m_GrabTime and finish together.
    cursorIcon->StartFlight(cursorIcon->GetPosition(), m_CursorIconOffset, m_GrabTime, false,
                            CObject2DFlight::kTypeDuration);
    cursorIcon->ScaleTo(vec2{fit, fit}, m_GrabTime);
}

void CInventory::SetDraggedItemShown(bool show)
{
    std::shared_ptr<CItem> item = GetSelectedItem();
    // Showing refreshes the texture and pivot for the current item, and in kHoldGrabOther mode the
    // glow and follower too. A request to show with an empty hand does nothing.
    if (show && item)
    {
        std::shared_ptr<CPanel> icon = CreateDragIcon();
        if (!icon)
            return;
        icon->SetTexture(item->GetIcon());
        const vec2 half{icon->GetWidth() * 0.5f, icon->GetHeight() * 0.5f};
        icon->SetPivot(item->GetHotspotOffset() + half);
        if (m_HoldMode == kHoldGrabOther)
        {
            icon->SetPivot(item->GetDropAndSelectOffset() + half);
            icon->StartHighlight(true);
            m_Follower = icon;
        }
        return;
    }
    if (!show)
    {
        // Hiding ends the glow on the icon and on the follower, but leaves the item in the hand
        // and m_Follower set.
        if (m_DragIcon)
            m_DragIcon->EndHighlighter(false);
        if (std::shared_ptr<CHierarchyObject2D> follower = m_Follower.lock())
        {
            if (CWidget* widget = dynamic_cast<CWidget*>(follower.get()))
                widget->EndHighlighter(false);
        }
    }
}

vec2 CInventory::GetHeldItemPosition() const
{
    std::shared_ptr<CItem> item = GetSelectedItem();
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    const vec2 pointer = input ? input->GetPointerPosition() : vec2{0.0f, 0.0f};
    // Each hold mode keeps the item's position in a different place: the pointer, the icon or the
    // follower. With item cursors it is the pointer plus the offset computed in
    // UpdateHeldItemVisuals.
    switch (m_HoldMode)
    {
    case kHoldGrab:
        if (m_ItemCursorsEnabled)
            return pointer + m_CursorIconOffset;
        [[fallthrough]];
    case kHoldDrag:
        // The hotspot is subtracted, so a pointer at (300, 200) with hotspot offset (10, -5) gives
        // (290, 205).
        return item ? pointer - item->GetHotspotOffset() : pointer;
    case kHoldDragOther:
        return m_DragIcon ? m_DragIcon->GetPositionAbsolute() : vec2{0.0f, 0.0f};
    case kHoldGrabOther:
    {
        std::shared_ptr<CHierarchyObject2D> follower = m_Follower.lock();
        return follower ? follower->GetPositionAbsolute() : vec2{0.0f, 0.0f};
    }
    default:
        return vec2{0.0f, 0.0f};
    }
}

// ---- Automatic use ------------------------------------------------------------------------------------

void CInventory::PrepareAutoUse(const std::shared_ptr<CItem>& /*item*/)
{
    // Works from the hand, not from the argument, so callers may pass a value read before the hand
    // changed. Collectable items and items without an owner do not arm automatic use.
    std::shared_ptr<CItem> held = GetSelectedItem();
    if (!held || held->IsCollectable() || !held->GetOwner())
        return;
    std::vector<std::shared_ptr<CActiveElement>> targets;
    held->GetAutoUseTargets(targets);
    m_AutoUseTargets.assign(targets.begin(), targets.end());
    m_AutoUseDelay = kAutoUsePeriod;
    m_AutoUseElapsed = 0.0f;
    // Without a live target nothing is armed, and TrackHoveredObject then returns at once.
    m_AutoUseActive = !m_AutoUseTargets.empty();
}

void CInventory::ResetAutoUse()
{
    // The target list is kept; with m_AutoUseActive false it is not consulted, and PrepareAutoUse
    // replaces it when arming again.
    m_AutoUseElapsed = 0.0f;
    m_AutoUseDelay = 0.0f;
    m_AutoUseActive = false;
    m_AutoUseHovering = false;
    m_AutoUseTarget.reset();
}

void CInventory::TrackHoveredObject(const std::shared_ptr<CWidget>& widget)
{
    if (!GetSelectedItem() || !m_AutoUseActive)
        return;
    std::shared_ptr<CGameObject> object = DynamicCast<CGameObject>(widget);
    // While the pointer stays on the same target the elapsed time is left to run on. Any other
    // widget falls through to the reset below, so coming back to the target starts the wait from
    // zero.
    if (object && object == m_AutoUseTarget)
    {
        m_AutoUseHovering = true;
        return;
    }
    m_AutoUseHovering = false;
    m_AutoUseElapsed = 0.0f;
    // Leaving for an object outside the list clears the hovering flag but keeps m_AutoUseTarget,
    // which is why returning to it is caught by the first test.
    if (object &&
        std::find(m_AutoUseTargets.begin(), m_AutoUseTargets.end(), object) != m_AutoUseTargets.end())
    {
        m_AutoUseTarget = object;
        m_AutoUseHovering = true;
    }
}

bool CInventory::AutoUseItem()
{
    // The time is reset before anything can return, so whatever the outcome, the next automatic
    // use has to wait again. No target gives true, and a target without a usable "UseOnObject"
    // gives false.
    m_AutoUseElapsed = 0.0f;
    std::shared_ptr<CGameObject> target = m_AutoUseTarget;
    if (!target)
        return true;
    Function<void(std::shared_ptr<CItem>)> use;
    if (!target->BindFunction("UseOnObject", use) || !use.IsValid())
        return false;
    std::shared_ptr<CItem> held = GetSelectedItem();
    const bool good = ReportItemUse(target, held);
    use.Call(SEventCallInfo{}, held);
    FireOnClick(*target);
    return good;
}

// ---- Use on an object ---------------------------------------------------------------------------------

void CInventory::UseItemOnObject(const std::shared_ptr<CItem>& item,
                                 const std::shared_ptr<CHierarchyObject>& target)
{
    if (!item || !target)
        return;
    // An item not yet in the hand is picked up first: a collectable one by selecting it, a static
    // one by clicking its owner. Either may fail, so the state is tested again before the use.
    if (item->GetObjectState() != CItem::kInHand)
    {
        if (item->IsCollectable())
        {
            SelectItem(item);
        }
        else if (std::shared_ptr<CGameObject> owner = DynamicCast<CGameObject>(item->GetOwner()))
        {
            // For an item object this is the click that picks the item up.
            owner->FireClickEvents(CLICK_LEFT, vec2{0.0f, 0.0f});
        }
    }
    if (item->GetObjectState() != CItem::kInHand)
        return;
    Function<void(std::shared_ptr<CItem>)> use;
    if (!target->BindFunction("UseOnObject", use) || !use.IsValid())
        return;
    // The verdict is taken before the real use, which may consume the item. The call then passes
    // what the hand holds at that moment, so a "UseOnObject" handler gets the selected item.
    const bool good = ReportItemUse(DynamicCast<CGameObject>(target), item);
    use.Call(SEventCallInfo{}, GetSelectedItem());
    if (!good && CItemLogicSettings::IsDropItemOnWrongMove())
        DropSelectedItem(false, false);
}

// Decides whether the held item does any good on the target, without really using it, and reports
// the verdict. The dry run concerns the selected item, while the item argument goes into the
// reports, so callers should have that item in the hand.
bool CInventory::ReportItemUse(const std::shared_ptr<CGameObject>& target, const std::shared_ptr<CItem>& item)
{
    if (!target)
        return false;
    // Wrong is the starting assumption; either of the two tests below can raise it to good.
    int32_t attribute = EAchievementEventAttribute::Wrong;
    // The hint system may already run its dry run: its mode must outlive this judgement.
    const bool wasFakeFire = CActionLogic::IsFakeFireMode();
    CActionLogic::SetFakeFireMode(true);
    // The direct question comes first. The dry run is needed just when it says no, and looks for a
    // game-progressing action among those the use would fire.
    if (target->IsSelectedItemWanted())
    {
        attribute = EAchievementEventAttribute::Good;
    }
    else
    {
        // The flag may still be set from an earlier dry run, so it is cleared right before this
        // one; otherwise a wrong use could count as good.
        CActionLogic::ResetFakeFireState();
        target->UseSelectedItemSilently();
        if (CActionLogic::WasGameProgressionActionFired())
            attribute = EAchievementEventAttribute::Good;
    }
    // The earlier mode is put back before any report goes out and before the caller makes the real
    // use, which would otherwise run as a dry run too.
    CActionLogic::SetFakeFireMode(wasFakeFire);
    ReportAchievementEvent(GetSelf(), EAchievementEvent::Use, attribute, EAchievementCategory::Item, item);
    const bool good = attribute == EAchievementEventAttribute::Good;
    // The achievement event above goes out for good and wrong uses alike, while the event reporter
    // hears of good ones. Its arguments are raw character pointers into the two local strings,
    // which live until the call returns.
    if (good)
    {
        if (std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter)
        {
            const std::string itemPath = item ? item->GetPath() : std::string();
            const std::string hierarchy = m_pHierarchy != nullptr ? m_pHierarchy->GetName() : std::string();
            reporter->ReportItemGoodUse(itemPath.c_str(), hierarchy.c_str(), m_HoldMode);
        }
    }
    return good;
}
} // namespace Tovra
