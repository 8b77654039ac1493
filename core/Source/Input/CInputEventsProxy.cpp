/*
 * Tracks what one widget is going through on one input device: hover, pressed buttons, running
 * gestures and the widget beneath it while it is dragged. Events resolve the weak widget pointer
 * through GetWidget, then update the flags and call the widget's handlers. Gestures enter at
 * DispatchGesture, which routes them by state and type; an update, end or cancel counts only while
 * the active flag set by the gesture's start still holds. Drags and grabs also keep a second
 * record in m_OverTarget for the widget below. Close sends the closing events that are still owed.
 */
#include "core/Source/Input/CInputEventsProxy.h"

#include "core/Source/Base/NiloEnums.h"
#include "core/Source/Input/CWidgetsInputManager.h"
#include "core/Source/Input/InputKeys.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
namespace
{
// Where a drag or grab puts its widget unless its start handler says otherwise: above the scene's layers.
constexpr int32_t kDraggedLayer = 13;
} // namespace

CInputEventsProxy::CInputEventsProxy(CWidgetsInputManager& manager, const std::shared_ptr<CWidget>& widget,
                                     int32_t device)
    : m_Manager(manager), m_Widget(widget), m_Key(widget.get())
{
    m_Simple.fill(SGestureEventInfo{});
    for (SGestureEventInfo& record : m_Simple)
        record.type = -1;
    // Must be set before RefreshExpectedGestures, which reads it to decide whether a grab is
    // expected.
    m_Device = device;
    RefreshExpectedGestures();
}

void CInputEventsProxy::RefreshExpectedGestures()
{
    std::shared_ptr<CWidget> widget = m_Widget.lock();
    // With the widget gone, the earlier set, bits and options stay as they were.
    if (!widget)
        return;
    m_Expected.clear();
    widget->GetExpectedGestures(m_Expected);
    if (m_Device == GESTURE_DEVICE_TOUCH && widget->IsTouchGrabDisabled())
        m_Expected.erase(GESTURE_GRAB);
    // Built after the erase, so that the set and the bits agree about grabs.
    m_ExpectedBits = GestureTypeBits(m_Expected);
    m_Options = widget->GetGestureOptions();
}

// Destroying a record sends whatever Close still owes, so letting go of the last pointer to one
// can run widget handlers.
CInputEventsProxy::~CInputEventsProxy()
{
    Close();
}

// More than a getter: when the widget is gone or its TestFlag1 fails, all running state is wiped,
// so old gestures do not resume if the flag comes back. Methods that read the flags should call
// this first.
std::shared_ptr<CWidget> CInputEventsProxy::GetWidget()
{
    std::shared_ptr<CWidget> widget = m_Widget.lock();
    if (widget && widget->TestFlag1())
        return widget;
    ClearFlags();
    return {};
}

bool CInputEventsProxy::IsLive()
{
    return GetWidget() != nullptr;
}

bool CInputEventsProxy::IsIdle()
{
    // Checked first because it may clear the flags read below. A record without a usable widget
    // counts as idle.
    if (!IsLive())
        return true;
    return IsAtRest() && !m_MouseOver && !m_TargetOver;
}

// Hover is left out here; IsIdle adds it. A widget can be at rest with the mouse over it.
bool CInputEventsProxy::IsAtRest() const
{
    for (bool active : m_Active)
    {
        if (active)
            return false;
    }
    for (bool pressed : m_Pressed)
    {
        if (pressed)
            return false;
    }
    return true;
}

// Reads the flags without resolving the widget, so gestures of a widget that has gone are still
// listed until some call to GetWidget clears them.
std::set<int32_t> CInputEventsProxy::GetActiveGestures() const
{
    std::set<int32_t> types;
    for (int32_t type = 0; type < kGestureSlots; ++type)
    {
        if (m_Active[type])
            types.insert(type);
    }
    return types;
}

void CInputEventsProxy::ClearFlags()
{
    m_Active.fill(false);
    m_Started.fill(false);
    m_Pressed.fill(false);
    m_MouseOver = false;
    m_TargetOver = false;
    // If this was the last reference, the other record closes and tells its widget of the leave,
    // with a null dragged widget.
    m_OverTarget.reset();
}

// ---- Hover and buttons -------------------------------------------------------------------------------------

void CInputEventsProxy::MouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    std::shared_ptr<CWidget> widget = GetWidget();
    if (!widget)
        return;
    // Set before the handler runs, so a Close made during it sends the matching leave.
    m_MouseOver = true;
    widget->FireMouseEnter(from, position);
}

void CInputEventsProxy::MouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    std::shared_ptr<CWidget> widget = GetWidget();
    if (!widget)
        return;
    m_MouseOver = false;
    widget->FireMouseLeave(to, position);
}

void CInputEventsProxy::MouseMoveOver(const vec2& position)
{
    if (std::shared_ptr<CWidget> widget = GetWidget())
        widget->FireMouseMoveOver(position);
}

void CInputEventsProxy::Press(int32_t button, const vec2& position)
{
    std::shared_ptr<CWidget> widget = GetWidget();
    // The range check keeps the button inside the two arrays written below.
    if (!widget || button < 0 || button >= kButtons)
        return;
    m_Pressed[button] = true;
    m_PressPosition[button] = position;
    widget->FireMouseButtonDown(MouseButtonToKey(button), position);
}

void CInputEventsProxy::Release(int32_t button, const vec2& position)
{
    std::shared_ptr<CWidget> widget = GetWidget();
    // A release whose press was not recorded, or was wiped since, sends nothing: the widget gets
    // no button up without a button down.
    if (!widget || !IsPressed(button))
        return;
    m_Pressed[button] = false;
    widget->FireMouseButtonUp(MouseButtonToKey(button), position);
}

void CInputEventsProxy::Click(int32_t kind, const vec2& position)
{
    if (std::shared_ptr<CWidget> widget = GetWidget())
        widget->FireClickEvents(kind, position);
}

// ---- Gestures ----------------------------------------------------------------------------------------------

void CInputEventsProxy::DispatchGesture(SGestureEventInfo& gesture)
{
    std::shared_ptr<CWidget> widget = GetWidget();
    if (!widget)
        return;
    if (gesture.state == GESTURE_STATE_FAILED)
    {
        // A failure leaves only this mark; the widget is not told.
        if (InRange(gesture.type))
            m_Failed[gesture.type] = true;
        return;
    }
    if (gesture.state == GESTURE_STATE_RECOGNIZED)
    {
        widget->FireFirstTouch(gesture);
        return;
    }
    // The type alone picks the cast, so the caller must pass a record of the matching class. Pinch
    // and rotation travel in SDragGestureEventInfo, as drags do.
    switch (gesture.type)
    {
    case GESTURE_DRAG:
        DispatchDrag(*widget, static_cast<SDragGestureEventInfo&>(gesture));
        break;
    case GESTURE_GRAB:
        DispatchGrab(*widget, static_cast<SGrabGestureEventInfo&>(gesture));
        break;
    case GESTURE_PINCH:
        DispatchPinch(*widget, static_cast<SDragGestureEventInfo&>(gesture));
        break;
    case GESTURE_ROTATION:
        DispatchRotation(*widget, static_cast<SDragGestureEventInfo&>(gesture));
        break;
    default:
        DispatchSimple(*widget, gesture);
        break;
    }
}

// The offset, the layer and the handlers' changes live in the caller's record, and later states
// read them from there, so the caller must carry them from one event to the next. m_Drag is the
// copy that Close and Forget work from.
void CInputEventsProxy::DispatchDrag(CWidget& widget, SDragGestureEventInfo& gesture)
{
    const std::shared_ptr<CWidget> self = widget.GetSelfAs<CWidget>();
    m_Drag = gesture;
    gesture.localPosition = widget.WorldToLocal(gesture.position, true);
    switch (gesture.state)
    {
    case GESTURE_STATE_BEGAN:
        // The offset leads from the pointer to the widget's position. A widget at (100, 100) taken
        // at (120, 110) gives (-20, -10).
        gesture.offset = widget.GetPositionAbsolute() - gesture.position;
        // Read before SetLayer below, since this is the layer the end or cancel puts back.
        m_DragLayer = widget.GetLayer();
        m_Manager.GetFilter().AddDraggedWidget(self);
        gesture.layer = kDraggedLayer;
        m_Active[GESTURE_DRAG] = m_Started[GESTURE_DRAG] = true;
        widget.FireDragStart(gesture);
        // A start handler that writes a negative layer keeps the widget where it is, and the same
        // test later skips the restore.
        if (gesture.layer >= 0)
            widget.SetLayer(gesture.layer);
        break;
    case GESTURE_STATE_CHANGED:
    {
        if (!m_Active[GESTURE_DRAG])
            return;
        // Looks under the widget's position, not under the pointer. With an offset of (-20, -10),
        // a pointer at (220, 210) probes (200, 200).
        std::shared_ptr<CWidget> under = m_Manager.WidgetAt(gesture.position + gesture.offset);
        gesture.source = under;
        UpdateOverTarget(self, gesture, under);
        widget.FireDragUpdate(gesture);
        break;
    }
    case GESTURE_STATE_ENDED:
    {
        if (!m_Active[GESTURE_DRAG])
            return;
        std::shared_ptr<CWidget> under = m_Manager.WidgetAt(gesture.position + gesture.offset);
        gesture.dropTarget = under;
        gesture.source = under;
        // In the ended state a target already entered gets no further over call. If the widget
        // below changed since the last update, the old one gets its leave and the new one its
        // enter before the drop.
        UpdateOverTarget(self, gesture, under);
        widget.FireDragEnd(gesture);
        if (gesture.layer >= 0)
            widget.SetLayer(m_DragLayer);
        m_Manager.GetFilter().RemoveDraggedWidget(&widget);
        m_Active[GESTURE_DRAG] = false;
        // Comes last, so the target's drop handler finds the drag inactive and, unless the layer
        // is negative, the widget back on its own layer.
        DropOnOverTarget(self, gesture);
        break;
    }
    case GESTURE_STATE_CANCELLED:
        if (!m_Active[GESTURE_DRAG])
            return;
        // Cleared before the handlers run, so a Close from one of them does not cancel the drag
        // twice.
        m_Active[GESTURE_DRAG] = false;
        LeaveOverTarget(self, gesture);
        gesture.dropTarget.reset();
        widget.FireDragCancel(gesture);
        if (gesture.layer >= 0)
            widget.SetLayer(m_DragLayer);
        m_Manager.GetFilter().RemoveDraggedWidget(&widget);
        break;
    default:
        break;
    }
    // Copied again to keep what the handlers wrote, above all the layer that Forget tests.
    m_Drag = gesture;
}

// Takes the steps of DispatchDrag with the grab's own record, saved layer and handlers; only the
// end differs.
void CInputEventsProxy::DispatchGrab(CWidget& widget, SGrabGestureEventInfo& gesture)
{
    const std::shared_ptr<CWidget> self = widget.GetSelfAs<CWidget>();
    m_Grab = gesture;
    gesture.localPosition = widget.WorldToLocal(gesture.position, true);
    switch (gesture.state)
    {
    case GESTURE_STATE_BEGAN:
        gesture.offset = widget.GetPositionAbsolute() - gesture.position;
        m_GrabLayer = widget.GetLayer();
        m_Manager.GetFilter().AddDraggedWidget(self);
        gesture.layer = kDraggedLayer;
        m_Active[GESTURE_GRAB] = m_Started[GESTURE_GRAB] = true;
        widget.FireGrabStart(gesture);
        if (gesture.layer >= 0)
            widget.SetLayer(gesture.layer);
        break;
    case GESTURE_STATE_CHANGED:
    {
        if (!m_Active[GESTURE_GRAB])
            return;
        std::shared_ptr<CWidget> under = m_Manager.WidgetAt(gesture.position + gesture.offset);
        gesture.source = under;
        UpdateOverTarget(self, gesture, under);
        widget.FireGrabUpdate(gesture);
        break;
    }
    case GESTURE_STATE_ENDED:
    {
        if (!m_Active[GESTURE_GRAB])
            return;
        std::shared_ptr<CWidget> under = m_Manager.WidgetAt(gesture.position + gesture.offset);
        gesture.dropTarget = under;
        gesture.source = under;
        UpdateOverTarget(self, gesture, under);
        widget.FireGrabEnd(gesture);
        // A release handler that keeps the grab (the item stays in the hand) leaves it running.
        if (gesture.dropPending && m_Active[GESTURE_GRAB])
            break;
        // A kept grab does not get here: it holds its raised layer, its place in the filter and
        // its target, and goes on taking updates.
        if (gesture.layer >= 0)
            widget.SetLayer(m_GrabLayer);
        m_Manager.GetFilter().RemoveDraggedWidget(&widget);
        m_Active[GESTURE_GRAB] = false;
        DropOnOverTarget(self, gesture);
        break;
    }
    case GESTURE_STATE_CANCELLED:
        if (!m_Active[GESTURE_GRAB])
            return;
        m_Active[GESTURE_GRAB] = false;
        LeaveOverTarget(self, gesture);
        // The target has had its leave by now, so the cancel handler sees no drop target.
        gesture.dropTarget.reset();
        widget.FireGrabCancel(gesture);
        if (gesture.layer >= 0)
            widget.SetLayer(m_GrabLayer);
        m_Manager.GetFilter().RemoveDraggedWidget(&widget);
        break;
    default:
        break;
    }
    // This copy is also what ContinueGrab hands to another record, so it has to include the
    // handlers' changes.
    m_Grab = gesture;
}

void CInputEventsProxy::DispatchPinch(CWidget& widget, SDragGestureEventInfo& gesture)
{
    if (gesture.state == GESTURE_STATE_BEGAN)
    {
        // For a pinch this field carries the widget's scale at the start, not a position. Later
        // states do not refill it, so handlers get whatever the caller's record brings back.
        gesture.localPosition = widget.GetScale();
        m_Active[GESTURE_PINCH] = m_Started[GESTURE_PINCH] = true;
        m_Zoom = gesture;
        widget.FireZoomStart(gesture);
        return;
    }
    if (!m_Active[GESTURE_PINCH])
        return;
    m_Zoom = gesture;
    if (gesture.state == GESTURE_STATE_CHANGED)
    {
        widget.FireZoomUpdate(gesture);
    }
    else if (gesture.state == GESTURE_STATE_ENDED)
    {
        // Cleared before the handler, so a Close made there does not add a cancel to the end.
        m_Active[GESTURE_PINCH] = false;
        widget.FireZoomEnd(gesture);
    }
    else if (gesture.state == GESTURE_STATE_CANCELLED)
    {
        m_Active[GESTURE_PINCH] = false;
        widget.FireZoomCancel(gesture);
    }
}

void CInputEventsProxy::DispatchRotation(CWidget& widget, SDragGestureEventInfo& gesture)
{
    if (gesture.state == GESTURE_STATE_BEGAN)
    {
        // Here x carries the widget's angle at the start; y keeps what the caller put in.
        gesture.localPosition.x = widget.GetRotationAbsolute();
        m_Active[GESTURE_ROTATION] = m_Started[GESTURE_ROTATION] = true;
        m_Rotation = gesture;
        widget.FireRotateStart(gesture);
        return;
    }
    if (!m_Active[GESTURE_ROTATION])
        return;
    m_Rotation = gesture;
    if (gesture.state == GESTURE_STATE_CHANGED)
    {
        widget.FireRotateUpdate(gesture);
    }
    else if (gesture.state == GESTURE_STATE_ENDED)
    {
        m_Active[GESTURE_ROTATION] = false;
        widget.FireRotateEnd(gesture);
    }
    else if (gesture.state == GESTURE_STATE_CANCELLED)
    {
        m_Active[GESTURE_ROTATION] = false;
        widget.FireRotateCancel(gesture);
    }
}

void CInputEventsProxy::DispatchSimple(CWidget& widget, SGestureEventInfo& gesture)
{
    const int32_t type = gesture.type;
    if (!InRange(type))
        return;
    // The slot holds the base class, so fields of a derived record are not kept.
    m_Simple[type] = gesture;
    if (gesture.state == GESTURE_STATE_BEGAN)
    {
        m_Active[type] = m_Started[type] = true;
        widget.FireSimpleTouchStart(gesture);
        return;
    }
    // Stops updates and ends that arrive without a start, or after Close or ClearFlags has taken
    // the gesture away.
    if (!m_Active[type])
        return;
    if (gesture.state == GESTURE_STATE_CHANGED)
    {
        widget.FireSimpleTouchUpdate(gesture);
    }
    else if (gesture.state == GESTURE_STATE_ENDED)
    {
        m_Active[type] = false;
        widget.FireSimpleTouchEnd(gesture);
    }
    else if (gesture.state == GESTURE_STATE_CANCELLED)
    {
        m_Active[type] = false;
        widget.FireSimpleTouchCancel(gesture);
    }
}

// ---- The widget under a dragged one ------------------------------------------------------------------------

namespace
{
// Picks the grab or drag callbacks by the gesture's type, then casts to match, so the type must be
// true to the record's class. Everything that is not a grab goes out as a drag.
void TellOver(CWidget& under, const std::shared_ptr<CWidget>& dragged, SGestureEventInfo& gesture, int32_t what)
{
    // what: 0 enter, 1 over, 2 leave, 3 drop.
    if (gesture.type == GESTURE_GRAB)
    {
        auto& grab = static_cast<SGrabGestureEventInfo&>(gesture);
        switch (what)
        {
        case 0:
            under.GrabbedObjectEnter(dragged, grab);
            break;
        case 1:
            under.GrabbedObjectOver(dragged, grab);
            break;
        case 2:
            under.GrabbedObjectLeave(dragged, grab);
            break;
        default:
            under.GrabbedObjectDrop(dragged, grab);
            break;
        }
        return;
    }
    auto& drag = static_cast<SDragGestureEventInfo&>(gesture);
    switch (what)
    {
    case 0:
        under.DraggedObjectEnter(dragged, drag);
        break;
    case 1:
        under.DraggedObjectOver(dragged, drag);
        break;
    case 2:
        under.DraggedObjectLeave(dragged, drag);
        break;
    default:
        under.DraggedObjectDrop(dragged, drag);
        break;
    }
}
} // namespace

// Brings m_OverTarget in line with the widget now below. Moving over A, A again, B and then
// nothing gives: enter A; over A; leave A and enter B; leave B. The event that enters a widget
// sends it no over call.
void CInputEventsProxy::UpdateOverTarget(const std::shared_ptr<CWidget>& dragged, SGestureEventInfo& gesture,
                                         const std::shared_ptr<CWidget>& under)
{
    // Held: the calls below run content, which may let the record go.
    std::shared_ptr<CInputEventsProxy> over = m_OverTarget;
    // A target whose widget is no longer usable is dropped without a leave, and the widget below
    // is then treated as new.
    if (over && !over->IsLive())
    {
        m_OverTarget.reset();
        over.reset();
    }
    if (over)
    {
        std::shared_ptr<CWidget> overWidget = over->GetWidget();
        if (overWidget == under)
        {
            if (gesture.state == GESTURE_STATE_CHANGED)
                TellOver(*overWidget, dragged, gesture, 1);
            return;
        }
        // Cleared before the record is let go; otherwise its destructor would run Close and send a
        // second leave.
        over->m_TargetOver = false;
        if (overWidget)
            TellOver(*overWidget, dragged, gesture, 2);
        // The leave handler may have replaced the target, in which case the new one must not be
        // thrown away.
        if (m_OverTarget == over)
            m_OverTarget.reset();
    }
    // Nothing below means no target. A target set during the leave handler is kept rather than
    // overwritten.
    if (!under || m_OverTarget)
        return;
    auto record = std::make_shared<CInputEventsProxy>(m_Manager, under, GESTURE_DEVICE_MOUSE);
    record->m_TargetOver = true;
    // Lets Close choose between the grab and the drag form of the leave.
    record->m_OverType = gesture.type;
    // Stored before the enter call, so a handler that comes back here finds the target in place.
    m_OverTarget = record;
    TellOver(*under, dragged, gesture, 0);
}

void CInputEventsProxy::DropOnOverTarget(const std::shared_ptr<CWidget>& dragged, SGestureEventInfo& gesture)
{
    // Moving the pointer out empties the member before the handler runs, so one gesture cannot
    // drop twice on the same target.
    std::shared_ptr<CInputEventsProxy> over = std::move(m_OverTarget);
    if (!over)
        return;
    over->m_TargetOver = false;
    if (std::shared_ptr<CWidget> overWidget = over->GetWidget())
        TellOver(*overWidget, dragged, gesture, 3);
}

// The counterpart of DropOnOverTarget for gestures that end without a drop. The pointer is taken
// out first here as well, so a nested call finds no target and sends no second leave.
void CInputEventsProxy::LeaveOverTarget(const std::shared_ptr<CWidget>& dragged, SGestureEventInfo& gesture)
{
    std::shared_ptr<CInputEventsProxy> over = std::move(m_OverTarget);
    if (!over)
        return;
    over->m_TargetOver = false;
    if (std::shared_ptr<CWidget> overWidget = over->GetWidget())
        TellOver(*overWidget, dragged, gesture, 2);
}

// ---- Closing -----------------------------------------------------------------------------------------------

void CInputEventsProxy::Close()
{
    // A second Close finds the flags cleared and sends nothing, so the destructor may follow an
    // explicit call. Without a usable widget no events go to it at all.
    std::shared_ptr<CWidget> widget = GetWidget();
    if (!widget)
        return;
    if (m_MouseOver)
    {
        m_MouseOver = false;
        widget->FireMouseLeave(nullptr, vec2{});
    }
    for (int32_t button = 0; button < kButtons; ++button)
    {
        if (!m_Pressed[button])
            continue;
        // Cleared before the event, so a handler that closes the record again does not get the
        // same button up twice.
        m_Pressed[button] = false;
        widget->FireMouseButtonUp(MouseButtonToKey(button), vec2{});
    }
    if (m_Active[GESTURE_DRAG])
    {
        // A copy is passed because DispatchDrag writes m_Drag itself while the handlers work on
        // the record.
        SDragGestureEventInfo drag = m_Drag;
        drag.state = GESTURE_STATE_CANCELLED;
        DispatchDrag(*widget, drag);
    }
    if (m_Active[GESTURE_GRAB])
    {
        SGrabGestureEventInfo grab = m_Grab;
        grab.state = GESTURE_STATE_CANCELLED;
        // A grab kept in the hand may still have this set; the cancel handler must not see a drop
        // as pending.
        grab.dropPending = false;
        DispatchGrab(*widget, grab);
    }
    if (m_Active[GESTURE_PINCH])
    {
        SDragGestureEventInfo zoom = m_Zoom;
        zoom.state = GESTURE_STATE_CANCELLED;
        DispatchPinch(*widget, zoom);
    }
    if (m_Active[GESTURE_ROTATION])
    {
        SDragGestureEventInfo rotation = m_Rotation;
        rotation.state = GESTURE_STATE_CANCELLED;
        DispatchRotation(*widget, rotation);
    }
    // Drag, grab, pinch and rotation have cleared their slots above, so what is still active here
    // is cancelled as a simple gesture.
    for (int32_t type = 0; type < kGestureSlots; ++type)
    {
        if (!m_Active[type])
            continue;
        SGestureEventInfo simple = m_Simple[type];
        simple.type = type;
        simple.state = GESTURE_STATE_CANCELLED;
        DispatchSimple(*widget, simple);
    }
    // This part applies when the record stands for the widget below a dragged one. The dragged
    // widget is not known here, so the leave carries null.
    if (m_TargetOver)
    {
        m_TargetOver = false;
        if (m_OverType == GESTURE_GRAB)
        {
            SGrabGestureEventInfo grab;
            widget->GrabbedObjectLeave(nullptr, grab);
        }
        else
        {
            SDragGestureEventInfo drag;
            // Set by hand because the same class also serves pinch and rotation.
            drag.type = GESTURE_DRAG;
            widget->DraggedObjectLeave(nullptr, drag);
        }
    }
    // The cancels above normally empty this already; a target still left gets its leave through
    // its own Close.
    if (std::shared_ptr<CInputEventsProxy> over = std::move(m_OverTarget))
        over->Close();
}

// Drops a drag or grab without telling this widget: the layer and the filter are put back, but no
// end or cancel is fired. Hover, pinch, rotation and simple gestures are untouched. A later Close
// then owes nothing for the drag, the grab or the buttons.
void CInputEventsProxy::Forget()
{
    std::shared_ptr<CWidget> widget = GetWidget();
    m_Pressed.fill(false);
    if (!widget)
        return;
    if (m_Active[GESTURE_DRAG])
    {
        m_Active[GESTURE_DRAG] = false;
        if (m_Drag.layer >= 0)
            widget->SetLayer(m_DragLayer);
        m_Manager.GetFilter().RemoveDraggedWidget(widget.get());
        // The widget below did get an enter, so it is still told of the leave.
        LeaveOverTarget(widget, m_Drag);
    }
    if (m_Active[GESTURE_GRAB])
    {
        m_Active[GESTURE_GRAB] = false;
        if (m_Grab.layer >= 0)
            widget->SetLayer(m_GrabLayer);
        m_Manager.GetFilter().RemoveDraggedWidget(widget.get());
        // m_Grab itself stays filled, which lets ContinueGrab read it from this record afterwards.
        LeaveOverTarget(widget, m_Grab);
    }
}

// Takes over a running grab without firing a start. The target below is not carried over, so the
// next update enters it anew.
void CInputEventsProxy::ContinueGrab(const CInputEventsProxy& from)
{
    std::shared_ptr<CWidget> widget = GetWidget();
    if (!widget)
        return;
    m_Grab = from.m_Grab;
    // If both records are on the same widget, the other must have run Forget first. Otherwise this
    // reads the raised layer, 13 by default, and the end of the grab would restore that instead of
    // the widget's own.
    m_GrabLayer = widget->GetLayer();
    m_Manager.GetFilter().AddDraggedWidget(widget);
    if (m_Grab.layer >= 0)
        widget->SetLayer(m_Grab.layer);
    // Without the active flag, DispatchGrab would ignore the updates and the release that follow.
    m_Active[GESTURE_GRAB] = m_Started[GESTURE_GRAB] = true;
}

void CInputEventsProxy::AppendDebugLines(int32_t sequenceId, std::vector<std::string>& lines)
{
    std::shared_ptr<CWidget> widget = GetWidget();
    if (!widget)
        return;
    const std::string path = widget->GetPath();
    if (m_MouseOver)
        lines.push_back("Mouse over: " + path);
    // The line names the widget below, not this one, and takes the gesture's name from the type
    // stored with the target.
    if (m_OverTarget)
    {
        if (std::shared_ptr<CWidget> over = m_OverTarget->GetWidget())
            lines.push_back(GestureTypeToString(static_cast<uint32_t>(m_OverTarget->m_OverType)) + " over: " + over->GetPath());
    }
    // Indexed by button number. If kButtons grows, add a name here: a missing entry is null, and a
    // std::string cannot be built from that.
    static const char* const kButtonNames[kButtons] = {"Left", "Right", "Middle"};
    for (int32_t button = 0; button < kButtons; ++button)
    {
        if (m_Pressed[button])
            lines.push_back(std::string(kButtonNames[button]) + " down: " + path);
    }
    for (int32_t type = 0; type < kGestureSlots; ++type)
    {
        if (!m_Active[type])
            continue;
        std::string name = GestureTypeToString(static_cast<uint32_t>(type));
        // A fast grab with sequence 7 reads as the type's name followed by "-fast (sequence: 7)
        // gesture on: " and the path.
        if (type == GESTURE_GRAB && m_Grab.fastGrab)
            name += "-fast";
        lines.push_back(name + " (sequence: " + std::to_string(sequenceId) + ") gesture on: " + path);
    }
}
} // namespace Tovra
