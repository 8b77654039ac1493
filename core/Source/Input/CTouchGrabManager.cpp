#include "core/Source/Input/CTouchGrabManager.h"

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Threads/Clock.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CTouchDragProxy, 0)

namespace
{
// A grab record for a touch: the tap's position, the touch grab kind.
SGrabGestureEventInfo TouchGrabRecord(const vec2& position)
{
    SGrabGestureEventInfo record;
    record.device = GESTURE_DEVICE_TOUCH;
    record.grabKind = 3;
    record.position = position;
    record.timeMs = GetTickMs();
    return record;
}

void RemoveFromHierarchy(const std::shared_ptr<CHierarchyObject>& object)
{
    // Later, outside the input call that asks for it.
    if (std::shared_ptr<CHierarchy> hierarchy = object ? object->GetHierarchy() : nullptr)
        hierarchy->DestroyObjectLater(object);
}
} // namespace

// ---- Drag proxy --------------------------------------------------------------------------------------------

void CTouchDragProxy::DragStart(SDragGestureEventInfo& gesture)
{
    if (std::shared_ptr<CWidget> target = GetTarget())
        target->DragStart(gesture);
}

void CTouchDragProxy::DragUpdate(SDragGestureEventInfo& gesture)
{
    if (std::shared_ptr<CWidget> target = GetTarget())
        target->DragUpdate(gesture);
}

void CTouchDragProxy::DragEnd(SDragGestureEventInfo& gesture)
{
    // The target is taken before anything changes, and the proxy is hidden before the target's
    // handler runs, so the drop does not meet the proxy lying in between. With the target gone,
    // the proxy is still removed.
    std::shared_ptr<CWidget> target = GetTarget();
    Retire();
    if (target)
        target->DragEnd(gesture);
    m_Target.reset();
    RemoveFromHierarchy(GetSelfAs<CHierarchyObject>());
}

void CTouchDragProxy::DragCancel(SDragGestureEventInfo& gesture)
{
    std::shared_ptr<CWidget> target = GetTarget();
    Retire();
    if (target)
        target->DragCancel(gesture);
    m_Target.reset();
    RemoveFromHierarchy(GetSelfAs<CHierarchyObject>());
}

void CTouchDragProxy::Retire()
{
    SetVisible(false);
    SetNoInput(true);
}

bool CTouchDragProxy::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// ---- Grab manager ------------------------------------------------------------------------------------------

CTouchGrabManager::~CTouchGrabManager()
{
    if (!m_Grabbed.expired())
        TV_LOG_ERROR(1, "GrabManager: Object still grabbed when destoying GrabManager");
}

bool CTouchGrabManager::OfferTap(const std::shared_ptr<CWidget>& tapped, const vec2& position)
{
    if (std::shared_ptr<CWidget> grabbed = m_Grabbed.lock())
    {
        SGrabGestureEventInfo record = TouchGrabRecord(position);
        record.dropTarget = tapped;
        record.source = tapped;
        // The handler answers through record.dropPending, which is read back right after the call.
        grabbed->FireGrabEnd(record);
        // A drop handler that could not take the item yet keeps it held, proxy and all.
        if (!record.dropPending)
        {
            m_Grabbed.reset();
            RemoveProxy();
        }
        return true;
    }
    // With nothing held, only a widget that reports IsTouchGrabDisabled is picked up; false leaves
    // the tap to the caller, which makes it a click.
    if (!tapped || !tapped->IsTouchGrabDisabled())
        return false;
    SGrabGestureEventInfo record = TouchGrabRecord(position);
    record.source = tapped;
    tapped->FireGrabStart(record);
    m_Grabbed = tapped;
    std::shared_ptr<IHeldItemSource> items = m_ItemSource.lock();
    // The grab stands from here on: each early return below only means that it goes without a
    // proxy.
    if (!items || !items->IsItemObject(*tapped))
        return true;
    std::shared_ptr<CHierarchyObject2D> icon = items->GetGrabbedItemIcon();
    std::shared_ptr<CHierarchyObject> iconParent = icon ? icon->GetParent() : nullptr;
    if (!iconParent)
        return true;
    std::shared_ptr<CTouchDragProxy> proxy = m_Proxy.lock();
    if (!proxy)
    {
        proxy = DynamicCast<CTouchDragProxy>(
            iconParent->CreateChildByClassName("CTouchDragProxy", CTouchDragProxy::kObjectName));
        m_Proxy = proxy;
    }
    if (!proxy)
        return true;
    // A proxy used again still carries the last item's hitmap, visibility and target, so all of
    // them are set anew.
    proxy->SetHitmapFile(DynamicCast<CWidget>(icon) ? DynamicCast<CWidget>(icon)->GetHitmapFile() : std::string());
    proxy->SetVisible(true);
    proxy->SetNoInput(false);
    CoverIcon(*proxy, false);
    proxy->SetTarget(tapped);
    return true;
}

void CTouchGrabManager::CoverIcon(CTouchDragProxy& proxy, bool scale)
{
    std::shared_ptr<IHeldItemSource> items = m_ItemSource.lock();
    std::shared_ptr<CHierarchyObject2D> icon = items ? items->GetGrabbedItemIcon() : nullptr;
    if (!icon)
        return;
    proxy.SetWidth(icon->GetWidth());
    proxy.SetHeight(icon->GetHeight());
    // The pick-up copies the pivot, and later calls from OfferGesture copy the scale instead, so a
    // pinch that resizes the icon resizes the proxy too.
    if (scale)
        proxy.SetScale(icon->GetScale());
    else
        proxy.SetPivot(icon->GetPivot());
    proxy.SetPositionAbsolute(icon->GetPositionAbsolute());
    proxy.SetRotationAbsolute(icon->GetRotationAbsolute());
}

bool CTouchGrabManager::OfferGesture(const SGestureEventInfo& gesture, const std::shared_ptr<CWidget>& target)
{
    if (gesture.device != GESTURE_DEVICE_TOUCH || (gesture.type != GESTURE_DRAG && gesture.type != GESTURE_PINCH))
        return false;
    std::shared_ptr<CWidget> grabbed = m_Grabbed.lock();
    std::shared_ptr<CTouchDragProxy> proxy = m_Proxy.lock();
    // Only a drag that some widget takes ends the grab. A pinch, or a drag without a target, falls
    // through and just refits the proxy.
    if (gesture.type == GESTURE_DRAG && target && grabbed)
    {
        // A drag on the proxy moves the held item; anywhere else it gives the item back.
        Release(grabbed.get(), target != proxy);
        return true;
    }
    if (proxy && proxy->IsVisible())
        CoverIcon(*proxy, true);
    return false;
}

void CTouchGrabManager::Release(const CWidget* widget, bool removeProxy)
{
    std::shared_ptr<CWidget> grabbed = m_Grabbed.lock();
    // The pointer is only compared, never followed; null or a widget other than the held one
    // leaves the grab alone.
    if (!grabbed || grabbed.get() != widget)
        return;
    m_Grabbed.reset();
    SGrabGestureEventInfo record;
    record.device = GESTURE_DEVICE_TOUCH;
    grabbed->FireGrabCancel(record);
    if (removeProxy)
        RemoveProxy();
}

void CTouchGrabManager::ReleaseAll()
{
    // A drag on the proxy ends the grab but keeps the proxy, so the proxy is removed below even
    // when nothing is held.
    if (std::shared_ptr<CWidget> grabbed = m_Grabbed.lock())
        Release(grabbed.get(), true);
    m_Grabbed.reset();
    RemoveProxy();
}

void CTouchGrabManager::RemoveProxy()
{
    std::shared_ptr<CTouchDragProxy> proxy = m_Proxy.lock();
    // Emptied at once although the object is destroyed later, so the next pick-up makes a new
    // proxy instead of reusing one on its way out.
    m_Proxy.reset();
    RemoveFromHierarchy(proxy);
}

void CTouchGrabManager::HandOver(const std::shared_ptr<CWidget>& widget)
{
    // Neither widget hears a grab event from this: the reference just moves.
    if (m_Grabbed.expired() || !widget)
        return;
    m_Grabbed = widget;
    if (std::shared_ptr<CTouchDragProxy> proxy = m_Proxy.lock())
        proxy->SetTarget(widget);
}

void CTouchGrabManager::SetDragProxyTarget(const std::shared_ptr<CWidget>& widget)
{
    if (std::shared_ptr<CTouchDragProxy> proxy = m_Proxy.lock())
        proxy->SetTarget(widget);
}
} // namespace Tovra
