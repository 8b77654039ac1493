/*
 * Closes the open zoom on a click, on the use of an item, or when an item rests on the close
 * button. Both widgets work through the ZoomClosing helpers, which look up the scene from the
 * widget at each call, so no scene is stored here. On the button, drag and grab gestures share one
 * path: entering notes the rest position and starts a timer, moving too far starts it again,
 * leaving or dropping ends both, and the timer's event closes the zoom.
 */
#include "core/Source/GameObjects/Zoom/CZoomBackground.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/RTTI/CTrigger.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CZoomBackground, 0)
TV_RTTI_IMPLEMENT(CZoomCloseButton, 0)

namespace
{
// The timer is given its event by name, so registration and StartDragWait must use the same
// string.
constexpr const char* kCloseButtonDragEvent = "DraggedOverEvent";

// Null both without an inventory and with nothing selected; the click handlers treat the two
// alike.
std::shared_ptr<CHierarchyObject> HeldItem()
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    return inventory ? inventory->GetSelectedItem() : nullptr;
}
} // namespace

// ---- Shared --------------------------------------------------------------------------------------------

void ZoomClosing::CloseOwningZoom(const CHierarchyObject& widget)
{
    if (std::shared_ptr<CZoomScene> scene =
            DynamicCast<CZoomScene>(widget.FindAncestorOfType(CZoomScene::GetStaticTypeInfoPtr())))
        scene->Hide();
}

bool ZoomClosing::IsItemOfZoomContent(const CHierarchyObject& widget, const std::shared_ptr<CHierarchyObject>& item)
{
    if (!item)
        return false;
    std::shared_ptr<CZoomScene> scene =
        DynamicCast<CZoomScene>(widget.FindAncestorOfType(CZoomScene::GetStaticTypeInfoPtr()));
    if (!scene)
        return false;
    // An item belongs to the zoom content it was placed in; one placed outside every zoom has no owner.
    std::shared_ptr<CHierarchyObject> owner = item->GetEnclosingZoomContent();
    // The owner is tested for null first: if the scene had no current content either, two nulls
    // would compare equal and an item from outside would pass as the zoom's own.
    return owner && owner == scene->GetCurrentContent();
}

void ZoomClosing::TakeOverInput(CWidget& widget)
{
    for (uint32_t i = 0; i < widget.GetTriggerCount(); ++i)
    {
        if (std::shared_ptr<CTrigger> trigger = widget.GetTriggerAt(i))
            trigger->Clear();
    }
    std::shared_ptr<CClassField> field = widget.GetTypeInfo()->FindFieldInGroup("Events", "OnClick");
    CHierarchy* hierarchy = widget.GetHierarchyPtr();
    if (field && hierarchy != nullptr)
    {
        // Collected first and destroyed from that collection, so the loop does not walk the
        // widget's own list while its actions are being destroyed.
        std::shared_ptr<CHierarchyObjectCollection> actions = CollectListFieldObjects(&widget, field.get());
        for (uint32_t i = 0; actions && i < actions->GetCount(); ++i)
        {
            if (std::shared_ptr<CHierarchyObject> action = actions->GetAt(i))
                hierarchy->DestroyObject(action);
        }
    }
    widget.SetNoInput(false);
}

// ---- CZoomBackground -----------------------------------------------------------------------------------

bool CZoomBackground::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunction("UseOnObject", &CZoomBackground::UseOnObjectReflected));
    return true;
}

void CZoomBackground::OnLoad()
{
    CPanel::OnLoad();
    ZoomClosing::TakeOverInput(*this);
}

void CZoomBackground::FireClickEvents(int32_t kind, const vec2& position)
{
    CWidget::FireClickEvents(kind, position);
    // With an item selected the click leaves the zoom open; the item handlers below decide about
    // closing then.
    if (!HeldItem())
        ZoomClosing::CloseOwningZoom(*this);
}

void CZoomBackground::UseOnObject(const std::shared_ptr<CItem>& /*item*/)
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    const int32_t state = inventory ? inventory->GetState() : -1;
    // States 0, 2 and 3 keep the zoom open. Another state, such as 1, closes it, and so does a
    // missing inventory.
    if (!inventory || (state != 0 && state != 2 && state != 3))
        ZoomClosing::CloseOwningZoom(*this);
}

bool CZoomBackground::UseOnObject(const std::shared_ptr<CWidget>& item)
{
    // The overload does not read the item, so a widget that is no CItem and casts to null has the
    // same effect.
    UseOnObject(DynamicCast<CItem>(item));
    return false;
}

// UseOnObject is overloaded, so registration binds this single signature under that name; the call
// then goes on to the virtual overload.
void CZoomBackground::UseOnObjectReflected(std::shared_ptr<CItem> item)
{
    UseOnObject(item);
}

bool CZoomBackground::UseItemV2(const std::shared_ptr<CItemV2Instance>& instance)
{
    std::shared_ptr<CItemV2Widget> widget = instance ? instance->GetWidget(false) : nullptr;
    // A missing instance or widget counts as one that does not keep the zoom open.
    if (!widget || !widget->KeepsZoomOpen())
        ZoomClosing::CloseOwningZoom(*this);
    return false;
}

// ---- CZoomCloseButton ----------------------------------------------------------------------------------

bool CZoomCloseButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunction("UseOnObject", &CZoomCloseButton::UseOnObjectReflected));
    type->AddFunction(CreateFunction(kCloseButtonDragEvent, &CZoomCloseButton::DraggedOverEvent));
    return true;
}

void CZoomCloseButton::OnLoad()
{
    CImageButton::OnLoad();
    ZoomClosing::TakeOverInput(*this);
}

void CZoomCloseButton::FireClickEvents(int32_t kind, const vec2& position)
{
    CImageButton::FireClickEvents(kind, position);
    if (!HeldItem())
        ZoomClosing::CloseOwningZoom(*this);
}

// Unlike the background, the button closes the zoom whatever state the inventory is in.
void CZoomCloseButton::UseOnObject(const std::shared_ptr<CItem>& /*item*/)
{
    ZoomClosing::CloseOwningZoom(*this);
}

bool CZoomCloseButton::UseOnObject(const std::shared_ptr<CWidget>& /*item*/)
{
    ZoomClosing::CloseOwningZoom(*this);
    return false;
}

void CZoomCloseButton::UseOnObjectReflected(std::shared_ptr<CItem> item)
{
    UseOnObject(item);
}

bool CZoomCloseButton::UseItemV2(const std::shared_ptr<CItemV2Instance>& /*instance*/)
{
    ZoomClosing::CloseOwningZoom(*this);
    return false;
}

void CZoomCloseButton::DraggedOverEvent()
{
    // The timer's end does not pass through EndDragWait, so the highlight has to be put out here.
    SetHoverHighlight(false);
    ZoomClosing::CloseOwningZoom(*this);
}

void CZoomCloseButton::SetHoverHighlight(bool on)
{
    ShowImage(on ? "Over" : "Out");
}

// The dragged widget only has to be of an item kind. Which zoom it belongs to is asked of the
// inventory's selected item, so with nothing selected no drag is accepted.
bool CZoomCloseButton::AcceptsDraggedItem(const std::shared_ptr<CWidget>& dragged) const
{
    if (!dragged || !CZoomSwitcher::IsDraggedItem(*dragged))
        return false;
    std::shared_ptr<CHierarchyObject> held = HeldItem();
    return held && !ZoomClosing::IsItemOfZoomContent(*this, held);
}

void CZoomCloseButton::StartDragWait()
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    // The delay falls back to 1.0 without an inventory. ItemMove comes here again under the same
    // timer name to begin the wait anew.
    StartTimer(kItemDragTimer, kCloseButtonDragEvent, inventory ? inventory->GetHoverDelay() : 1.0f, true);
}

// Leave and drop come here even when ItemEnter refused the object, so this must also work with no
// wait started.
void CZoomCloseButton::EndDragWait()
{
    StopTimer(kItemDragTimer);
    m_Rest.End();
    SetHoverHighlight(false);
}

void CZoomCloseButton::DraggedOverWithoutTimer(const std::shared_ptr<CWidget>& dragged)
{
    if (AcceptsDraggedItem(dragged))
        SetHoverHighlight(true);
}

void CZoomCloseButton::ItemEnter(const std::shared_ptr<CWidget>& dragged, const SGestureEventInfo& gesture)
{
    // A refused object leaves m_Rest not tracking, which keeps ItemMove from starting a timer for
    // it later.
    if (!AcceptsDraggedItem(dragged))
        return;
    m_Rest.Begin(gesture.position);
    StartDragWait();
    SetHoverHighlight(true);
}

void CZoomCloseButton::ItemMove(const SGestureEventInfo& gesture)
{
    // A trembling pointer does not disturb the wait. With a threshold of 20 pixels, a move of 15
    // from the start changes nothing, while one of 25 starts the wait over from the new spot.
    if (m_Rest.MovedAway(gesture.position))
        StartDragWait();
}

void CZoomCloseButton::DraggedObjectEnter(const std::shared_ptr<CWidget>& dragged, SDragGestureEventInfo& gesture)
{
    ItemEnter(dragged, gesture);
}

void CZoomCloseButton::DraggedObjectOver(const std::shared_ptr<CWidget>& /*dragged*/, SDragGestureEventInfo& gesture)
{
    ItemMove(gesture);
}

void CZoomCloseButton::DraggedObjectLeave(const std::shared_ptr<CWidget>& /*dragged*/, SDragGestureEventInfo& /*gesture*/)
{
    EndDragWait();
}

void CZoomCloseButton::DraggedObjectDrop(const std::shared_ptr<CWidget>& /*dragged*/, SDragGestureEventInfo& /*gesture*/)
{
    EndDragWait();
}

void CZoomCloseButton::GrabbedObjectEnter(const std::shared_ptr<CWidget>& grabbed, SGrabGestureEventInfo& gesture)
{
    ItemEnter(grabbed, gesture);
}

void CZoomCloseButton::GrabbedObjectOver(const std::shared_ptr<CWidget>& /*grabbed*/, SGrabGestureEventInfo& gesture)
{
    ItemMove(gesture);
}

void CZoomCloseButton::GrabbedObjectLeave(const std::shared_ptr<CWidget>& /*grabbed*/, SGrabGestureEventInfo& /*gesture*/)
{
    EndDragWait();
}

void CZoomCloseButton::GrabbedObjectDrop(const std::shared_ptr<CWidget>& /*grabbed*/, SGrabGestureEventInfo& /*gesture*/)
{
    EndDragWait();
}

void CZoomCloseButton::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CImageButton::FireMouseLeave(to, position);
    // Only the highlight goes out here; a running wait is ended by the item's own leave or drop.
    SetHoverHighlight(false);
}
} // namespace Tovra
