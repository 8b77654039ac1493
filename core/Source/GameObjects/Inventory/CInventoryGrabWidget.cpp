/*
 * Passes clicks and drags on this widget to an inventory object through functions looked up by
 * name when the widget loads. Drags go through CallDrag, while a click reads the open progress and
 * then picks one of two calls. OnLoad has to run first, because until then no function is bound
 * and input does nothing.
 */
#include "core/Source/GameObjects/Inventory/CInventoryGrabWidget.h"

#include "Include/RTTI/ClassFieldImpl.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CInventoryGrabWidget, 0)

bool CInventoryGrabWidget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Inventory", &CInventoryGrabWidget::m_Inventory));
    return true;
}

void CInventoryGrabWidget::OnLoad()
{
    CWidget::OnLoad();
    std::shared_ptr<CHierarchyObject> inventory = m_Inventory.lock();
    // Without an inventory the functions stay unbound, and the IsValid checks before the calls
    // turn input into a no-op.
    if (!inventory)
        return;
    inventory->BindFunction("TimedOpen", m_TimedOpen);
    inventory->BindFunction("Close", m_Close);
    inventory->BindFunction("RemoteDragStart", m_RemoteDragStart);
    inventory->BindFunction("RemoteDragUpdate", m_RemoteDragUpdate);
    inventory->BindFunction("RemoteDragEnd", m_RemoteDragEnd);
    inventory->BindFunction("GetOpenProgress", m_GetOpenProgress);
}

void CInventoryGrabWidget::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(GESTURE_TAP);
    gestures.insert(GESTURE_DRAG);
}

void CInventoryGrabWidget::CallDrag(RemoteDrag& function, SDragGestureEventInfo& gesture)
{
    if (function.IsValid())
        function.Call(SEventCallInfo{}, &gesture, GetSelfAs<CWidget>());
}

void CInventoryGrabWidget::DragStart(SDragGestureEventInfo& gesture)
{
    CallDrag(m_RemoteDragStart, gesture);
}

void CInventoryGrabWidget::DragUpdate(SDragGestureEventInfo& gesture)
{
    CallDrag(m_RemoteDragUpdate, gesture);
}

void CInventoryGrabWidget::DragEnd(SDragGestureEventInfo& gesture)
{
    CallDrag(m_RemoteDragEnd, gesture);
}

void CInventoryGrabWidget::DragCancel(SDragGestureEventInfo& gesture)
{
    // A cancelled drag is reported as an ended one, so the inventory gets an end for it too.
    CallDrag(m_RemoteDragEnd, gesture);
}

void CInventoryGrabWidget::FireClickEvents(int32_t /*kind*/, const vec2& /*position*/)
{
    // A progress of 0.5 closes and 0.49 opens; with no progress function bound, a click opens.
    if (m_GetOpenProgress.IsValid() && m_GetOpenProgress.Call(SEventCallInfo{}) >= 0.5f)
    {
        if (m_Close.IsValid())
            m_Close.Call(SEventCallInfo{});
        return;
    }
    if (m_TimedOpen.IsValid())
        m_TimedOpen.Call(SEventCallInfo{});
}
} // namespace Tovra
