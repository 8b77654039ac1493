#pragma once
// A handle on the inventory bar: a click toggles the bar, and a drag on it is passed to the bar's remote
// drag, so that the bar follows the pointer. It reaches its "Inventory" through reflected functions by
// name, so any object that offers them works.

#include <memory>
#include <set>

#include "Include/RTTI/Function.h"
#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CInventoryGrabWidget : public CWidget
{
    TV_RTTI_CLASS(CInventoryGrabWidget, CWidget)

public:
    void OnLoad() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    // Closes a bar at least half open, opens any other; the widget's own click events do not fire.
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    using RemoteDrag = Function<void(SDragGestureEventInfo*, std::shared_ptr<CWidget>)>;

    void CallDrag(RemoteDrag& function, SDragGestureEventInfo& gesture);

    reference_ptr<CHierarchyObject> m_Inventory;
    Function<void()> m_TimedOpen;
    Function<void()> m_Close;
    Function<float()> m_GetOpenProgress;
    RemoteDrag m_RemoteDragStart;
    RemoteDrag m_RemoteDragUpdate;
    RemoteDrag m_RemoteDragEnd;
};
} // namespace Tovra
