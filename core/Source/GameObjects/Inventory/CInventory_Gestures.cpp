// The drags and grabs that slots, item boxes and item objects hand to the inventory: whether an item enters
// the hand, how it is held, keeping the drag icon, the HUD's text and the highlight in step with the pointer,
// using the held item on the object under it, and whether the item goes back or stays in the hand.
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CItemLogicSettings.h"
#include "core/Source/GameObjects/Inventory/InventorySupport.h"
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"
#include "core/Source/GameObjects/Zoom/CZoomBackground.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/CTouchGrabManager.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/ProjectObjects/CProject_Settings.h"
#include "core/Source/ProjectObjects/Project/CProject.h"

namespace Tovra
{
namespace
{
// The pointer's own state as the routing reports it in a grab record's value word (not the gesture's
// state): a grabbed item dragged on, and a release that belongs to the press that picked the item up.
constexpr int32_t kPointerDragging = GESTURE_STATE_BEGAN;
constexpr int32_t kPointerPickRelease = GESTURE_STATE_ENDED;

// A missing input service counts as no mouse. The callers use the answer to decide whether the
// HUD's cursor text is shown or made to follow the drag icon, so they then leave that text alone.
bool IsCursorInput()
{
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    return input && input->IsMouseAvailable();
}

template <class T>
bool IsOfClass(const CWidget* widget)
{
    return widget != nullptr && widget->IsKindOf(T::GetStaticTypeInfoPtr());
}

// A zoom switcher that opens a close-up, not a pop-up.
bool IsZoomKindSwitcher(const CWidget* widget)
{
    return widget != nullptr && widget->IsKindOf(CZoomSwitcher::GetStaticTypeInfoPtr()) &&
           !IsOfClass<CPopupSwitcher>(widget);
}

// The close button or the background of a zoom: the item is let go at once when it is a static item of
// that same zoom.
bool IsSameZoomItem(const CWidget* target, const CItem& item)
{
    // A collectable item is ruled out first, whichever zoom it came from; the rest of the test
    // concerns static items and where their owner sits.
    if (item.IsCollectable())
        return false;
    std::shared_ptr<CHierarchyObject2D> owner = item.GetOwner();
    if (!owner || target == nullptr)
        return false;
    // The zoom is found by walking up from the target, and the item's owner must lie somewhere
    // below it. A target outside any zoom, or an owner in a different zoom, gives false, and the
    // ordinary drop rules then apply.
    std::shared_ptr<CHierarchyObject> targetZoom =
        target->FindAncestorOfType(CZoomScene::GetStaticTypeInfoPtr());
    return targetZoom && owner->IsDescendantOf(targetZoom.get());
}

bool TakesItems(const std::shared_ptr<CWidget>& widget)
{
    std::shared_ptr<CGameObject> object = DynamicCast<CGameObject>(widget);
    return object && object->AcceptsItems();
}
} // namespace

// Reads the hand itself instead of taking an item, so it has to be called after the pick-up has
// filled the hand. With an empty hand or no HUD it does nothing.
void CInventory::ShowHeldItemName()
{
    std::shared_ptr<CItem> held = GetSelectedItem();
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    if (held && hud)
        hud->ShowCursorContextText(held->GetDisplayName(), false, kOpaqueWhite, std::string());
}

void CInventory::HighlightOverTargets(const std::shared_ptr<CWidget>& under)
{
    if (!m_DragIcon)
        return;
    if (TakesItems(under))
    {
        // Pointer updates lead here again and again, so the highlight is started just when none is
        // running. Without the test, resting on one target would request a new start with each
        // move.
        if (!m_DragIcon->HasHighlighter())
            m_DragIcon->StartHighlight(true);
    }
    else
    {
        m_DragIcon->EndHighlighter(false);
    }
}

void CInventory::ShowMissTap(const vec2& point)
{
    std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject());
    // A missing project leaves the settings null as well, so the single test below also guards the
    // later use of the project.
    std::shared_ptr<CProject_TapSettings> settings = project ? project->GetTapSettings() : nullptr;
    if (settings && settings->m_MissTapInGame)
        project->ShowTapIndicator("OnMissTap", point);
}

// ---- Relays -------------------------------------------------------------------------------------------

void CInventory::RelayItemGesture(EGesturePhase phase, SDragGestureEventInfo& gesture, CWidget& source,
                                  const std::shared_ptr<CItem>& item)
{
    // Looks up the current inventory for each phase; without one the gesture is dropped. Drag
    // updates and ends pass no source on because they work from the gesture and the held item,
    // while the grab overload needs its source to tell whether the pointer is still over it.
    std::shared_ptr<CInventory> inventory = GetInstance();
    if (!inventory)
        return;
    switch (phase)
    {
    case EGesturePhase::Start:
        inventory->ItemDragStart(gesture, source.GetSelfAs<CWidget>(), item);
        break;
    case EGesturePhase::Update:
        inventory->ItemDragUpdate(gesture);
        break;
    case EGesturePhase::End:
        inventory->ItemDragEnd(gesture);
        break;
    case EGesturePhase::Cancel:
        inventory->ItemDragCancel(gesture);
        break;
    }
}

void CInventory::RelayItemGesture(EGesturePhase phase, SGrabGestureEventInfo& gesture, CWidget& source,
                                  const std::shared_ptr<CItem>& item)
{
    std::shared_ptr<CInventory> inventory = GetInstance();
    if (!inventory)
        return;
    switch (phase)
    {
    case EGesturePhase::Start:
        inventory->ItemGrabStart(gesture, source.GetSelfAs<CWidget>(), item);
        break;
    case EGesturePhase::Update:
        inventory->ItemGrabUpdate(gesture, source.GetSelfAs<CWidget>());
        break;
    case EGesturePhase::End:
        inventory->ItemGrabEnd(gesture, source.GetSelfAs<CWidget>());
        break;
    case EGesturePhase::Cancel:
        inventory->ItemGrabCancel(gesture);
        break;
    }
}

// ---- Drags --------------------------------------------------------------------------------------------

void CInventory::ItemDragStart(SDragGestureEventInfo& gesture, const std::shared_ptr<CWidget>& source,
                               const std::shared_ptr<CItem>& item)
{
    // The hand holds one item at a time, so a drag that starts while something is held changes
    // nothing.
    if (GetSelectedItem() || !source || !item)
        return;
    // The interception comes before any field is written, so a drag taken over here leaves the
    // hold mode and the drag flags as they were.
    if (InterceptDragStart(gesture, source, item))
        return;
    gesture.offset = DeviceDragOffset();
    gesture.layer = -1;
    // The mode must be set before "UseObject" runs, because UpdateHeldItemVisuals and
    // GetHeldItemPosition choose their behaviour by it. A mouse gives kHoldDrag, any other device
    // kHoldDragOther.
    m_HoldMode = gesture.device == GESTURE_DEVICE_MOUSE ? kHoldDrag : kHoldDragOther;
    m_SilentPick = false;
    m_Dragging = true;
    if (!CallReflected(source, "UseObject", nullptr, true))
        return;
    FireOnClick(*source);
    // The hand is read again here, since the reflected call may succeed without an item ending up
    // in it.
    if (GetSelectedItem() && IsCursorInput())
        ShowHeldItemName();
    PrepareAutoUse(GetSelectedItem());
}

void CInventory::ItemDragUpdate(SDragGestureEventInfo& gesture)
{
    std::shared_ptr<CItem> held = GetSelectedItem();
    if (!held)
        return;
    if (m_DragIcon)
    {
        if (IsCursorInput())
        {
            if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
                hud->SetCursorContextOwner(m_DragIcon);
        }
        // The device offset is added here and again for the miss tap in ItemDragEnd, so that the
        // icon and the tap mark agree on the point. Clamping to the screen has to follow, as it
        // corrects the position just set.
        m_DragIcon->SetPositionAbsolute(gesture.position + DeviceDragOffset());
        if (held->IsKeepOnScreen())
            KeepInsideScreen(*m_DragIcon);
        // While an automatic use is armed, the ordinary target highlight is left out.
        if (!m_AutoUseActive && m_DraggedItemHighlight)
            HighlightOverTargets(gesture.source);
    }
    // Hover tracking does not depend on the icon, so it runs even when there is no icon to move.
    TrackHoveredObject(gesture.source);
}

void CInventory::ItemDragEnd(SDragGestureEventInfo& gesture)
{
    // The HUD text and the highlight are cleared before the interception and the empty-hand test,
    // so that they do not linger when either of those returns early.
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
    {
        hud->SetCursorContextOwner(nullptr);
        hud->HideCursorContextText(false);
    }
    if (!m_AutoUseActive && m_DraggedItemHighlight && m_DragIcon && m_DragIcon->HasHighlighter())
        m_DragIcon->EndHighlighter(true);
    if (InterceptDragEnd(gesture))
        return;
    std::shared_ptr<CItem> held = GetSelectedItem();
    if (!held)
        return;
    bool used = false;
    bool sameZoom = false;
    if (std::shared_ptr<CWidget> target = gesture.dropTarget)
    {
        Function<void(std::shared_ptr<CItem>)> use;
        if (target->BindFunction("UseOnObject", use) && use.IsValid())
        {
            // The use is judged before it is carried out. ReportItemUse makes a dry run against
            // the present state, and the real call below may consume the item or change the
            // target, which would spoil the answer.
            used = ReportItemUse(DynamicCast<CGameObject>(target), held);
            use.Call(SEventCallInfo{}, held);
            FireOnClick(*target);
        }
        if (IsOfClass<CZoomCloseButton>(target.get()))
            sameZoom = IsSameZoomItem(target.get(), *held);
    }
    // The miss mark is for drags by something other than the mouse, and appears both when nothing
    // was under the pointer and when the target had no good use for the item.
    if (!used && m_HoldMode == kHoldDragOther)
        ShowMissTap(gesture.position + DeviceDragOffset());
    // The item stays in the hand in one case: a good use with m_KeepItemAfterUse set. A wrong use,
    // or a drop on nothing, lets it go whatever that setting is.
    if (!used || !m_KeepItemAfterUse)
        DropSelectedItem(sameZoom, false);
    ResetAutoUse();
    m_Dragging = false;
}

void CInventory::ItemDragCancel(SDragGestureEventInfo& /*gesture*/)
{
    // The item is dropped first, while the hold mode and automatic use are still in force; the HUD
    // text and the drag state are cleared afterwards.
    DropSelectedItem(true, true);
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
    {
        hud->SetCursorContextOwner(nullptr);
        hud->HideCursorContextText(false);
    }
    ResetAutoUse();
    m_Dragging = false;
}

// ---- Grabs --------------------------------------------------------------------------------------------

void CInventory::ItemGrabStart(SGrabGestureEventInfo& gesture, const std::shared_ptr<CWidget>& source,
                               const std::shared_ptr<CItem>& item)
{
    if (GetSelectedItem() || !source || !item)
        return;
    // With a mouse, grab kind 0 alone may pick an item up. Other devices may start with any kind.
    if (gesture.grabKind != 0 && gesture.device == GESTURE_DEVICE_MOUSE)
        return;
    if (InterceptGrabStart(gesture, source, item))
        return;
    // The point has to be worked out before the offset is cleared on the next line. With position
    // (100, 50) and offset (0, -20) the item is placed at (100, 30), while later updates start
    // from a zero offset.
    const vec2 point = gesture.position + gesture.offset;
    gesture.offset = vec2{0.0f, 0.0f};
    gesture.layer = -1;
    m_SilentPick = gesture.fastGrab;
    m_HoldMode = gesture.device == GESTURE_DEVICE_MOUSE ? kHoldGrab : kHoldGrabOther;
    if (!CallReflected(source, "UseObject", nullptr, true))
        return;
    FireOnClick(*source);
    std::shared_ptr<CItem> held = GetSelectedItem();
    // The follower is held weakly and exists when the item was shown in kHoldGrabOther mode, so it
    // may be absent here.
    if (std::shared_ptr<CHierarchyObject2D> follower = m_Follower.lock())
        follower->SetPositionAbsolute(point);
    if (held && gesture.device == GESTURE_DEVICE_TOUCH)
    {
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        if (hud && !m_Follower.expired())
            hud->SetCursorContextOwner(m_Follower.lock());
        ShowHeldItemName();
    }
    // This must come before the test of m_DragIcon, because it is the call that creates the icon
    // when needed. It may also place the icon at the last input position, which the explicit
    // placement below then overrides with the grab's own point.
    UpdateHeldItemVisuals();
    if (m_DragIcon)
    {
        m_DragIcon->SetPositionAbsolute(point);
        if (held && held->IsKeepOnScreen())
            KeepInsideScreen(*m_DragIcon);
    }
    PrepareAutoUse(held);
}

void CInventory::ItemGrabUpdate(SGrabGestureEventInfo& gesture, const std::shared_ptr<CWidget>& source)
{
    std::shared_ptr<CItem> held = GetSelectedItem();
    if (!held)
        return;
    // Two conditions turn a grab into a drag: the pointer reports dragging, and it is still inside
    // the widget the grab began on.
    if (gesture.value == kPointerDragging && source &&
        source->IsPointInside(gesture.position.x, gesture.position.y))
    {
        // The grab turns into a drag: the hand shows empty for a moment, then the item as dragged.
        m_Selected.reset();
        // With m_Selected empty this goes through ClearHand, which ends the glow, forgets the
        // follower and hides the icon. The second call, in kHoldDragOther mode, shows the icon
        // again without a follower. The local pointer keeps the item alive in between.
        UpdateHeldItemVisuals();
        m_Selected = held;
        m_HoldMode = kHoldDragOther;
        m_SilentPick = false;
        UpdateHeldItemVisuals();
    }
    TrackHoveredObject(gesture.source);
    // The mode is read after the block above, so an update that turns the grab into a drag is
    // already handled as a drag.
    switch (m_HoldMode)
    {
    case kHoldDragOther:
        if (m_DragIcon && IsCursorInput())
        {
            if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
                hud->SetCursorContextOwner(m_DragIcon);
        }
        break;
    case kHoldGrab:
        if (!m_DragIcon)
            break;
        if (m_ItemCursorsEnabled)
        {
            // With item cursors the icon is a zero-sized carrier that sits exactly on the pointer;
            // the visible picture is its child, with its own offset. The gesture offset is
            // therefore left out here, unlike in the other branch.
            m_DragIcon->SetPositionAbsolute(gesture.position);
            if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
            {
                const bool active = TakesItems(gesture.source);
                if (held->IsCollectable())
                    cursor->SetCursor(kCursorLayer, active ? kCursorInvItemActive : kCursorInvItem);
                else
                    cursor->SetCursor(kCursorLayer, active ? kCursorStaticItemActive : kCursorStaticItem);
            }
        }
        else
        {
            m_DragIcon->SetPositionAbsolute(gesture.position + gesture.offset);
            if (held->IsKeepOnScreen())
                KeepInsideScreen(*m_DragIcon);
            if (IsDraggedItemHighlightOn())
                HighlightOverTargets(gesture.source);
        }
        break;
    default:
        break;
    }
}

void CInventory::ItemGrabEnd(SGrabGestureEventInfo& gesture, const std::shared_ptr<CWidget>& source)
{
    std::shared_ptr<CWidget> target = gesture.dropTarget;
    if (target && target->IsKindOf(CTouchDragProxy::GetStaticTypeInfoPtr()))
    {
        // The proxy lies under the pointer and hides the real target. Its input is turned off
        // before the lookup, so that a search for widgets that take input can reach what is
        // beneath it.
        target->SetNoInput(true);
        std::shared_ptr<CHierarchy> hierarchy = source ? source->GetHierarchy() : nullptr;
        target = hierarchy ? hierarchy->FindWidgetAt(gesture.position + gesture.offset, false) : nullptr;
    }
    // The release of the press that picked the item up is no attempt to use it. The item stays in
    // the hand with the drop left pending, unless the grab has meanwhile become a drag, whose
    // release does count.
    if (gesture.value == kPointerPickRelease && m_HoldMode != kHoldDragOther)
    {
        gesture.dropPending = true;
        return;
    }
    if (InterceptGrabEnd(gesture, source))
        return;
    if (!GetSelectedItem())
        return;
    const bool insideSource = source && source->IsPointInside(gesture.position.x, gesture.position.y);
    // If nothing was found under the pointer but it is still within the source, the source itself
    // becomes the target.
    if (!target && insideSource)
        target = source;
    // Automatic use is disarmed before the use is tried, and armed again at the end of the method
    // if the item stays in the hand.
    ResetAutoUse();
    bool used = false;
    bool zoomKeep = false;
    bool sameZoom = false;
    const int32_t kind = gesture.grabKind;
    // Kinds 0 and 3 use the item on the target; kinds 1 and 2 skip this block and go straight to
    // the drop rules.
    if ((kind == 0 || kind == 3) && target)
    {
        Function<void(std::shared_ptr<CItem>)> use;
        if (target->BindFunction("UseOnObject", use) && use.IsValid())
        {
            std::shared_ptr<CItem> held = GetSelectedItem();
            const bool closeButton = IsOfClass<CZoomCloseButton>(target.get());
            const bool background = IsOfClass<CZoomBackground>(target.get());
            // Kind 3 in kHoldGrabOther mode over a zoom switcher, a zoom's close button or its
            // background marks the item to be kept, so that it can be carried into or out of a
            // close-up.
            zoomKeep = kind == 3 && m_HoldMode == kHoldGrabOther &&
                       (IsZoomKindSwitcher(target.get()) || closeButton || background);
            // Both answers are taken before the call, since the use may close the zoom, consume
            // the item or change its owner.
            sameZoom = (closeButton || background) && IsSameZoomItem(target.get(), *held);
            used = ReportItemUse(DynamicCast<CGameObject>(target), held);
            use.Call(SEventCallInfo{}, held);
        }
        FireOnClick(*target);
    }
    // The hand is read once more because the use may have emptied it. The order of the tests below
    // matters: a static item released on its own zoom's button goes even after a good use. For
    // kind 0 with dropping allowed, a wrong use drops the item if the settings say so; a good use
    // keeps it pending.
    if (std::shared_ptr<CItem> held = GetSelectedItem())
    {
        const bool dropInstantly = gesture.device == GESTURE_DEVICE_TOUCH && m_HoldMode == kHoldGrabOther;
        if (sameZoom)
            DropSelectedItem(true, false);
        else if (kind == 1 && m_PlayerCanDropItem)
            DropSelectedItem(dropInstantly, false);
        else if (kind == 0 && m_PlayerCanDropItem && !used && CItemLogicSettings::IsDropItemOnWrongMove())
            DropSelectedItem(dropInstantly, false);
        else if (used)
            gesture.dropPending = true;
        else if (kind != 2 && insideSource)
            DropSelectedItem(kind == 3, false);
        else if (kind == 3 && !zoomKeep)
            DropSelectedItem(true, false);
        else
            gesture.dropPending = true;
    }
    else if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
    {
        hud->HideCursorContextText(false);
    }
    if (!used && gesture.device == GESTURE_DEVICE_TOUCH)
        ShowMissTap(gesture.position);
    // An item that remains in the hand gets fresh automatic-use targets, replacing what
    // ResetAutoUse cleared above.
    if (gesture.dropPending)
        PrepareAutoUse(GetSelectedItem());
}

void CInventory::ItemGrabCancel(SGrabGestureEventInfo& /*gesture*/)
{
    // Nothing is reset when the hand is already empty, which makes a late or repeated cancel
    // harmless.
    if (!GetSelectedItem())
        return;
    DropSelectedItem(true, true);
    ResetAutoUse();
}
} // namespace Tovra
