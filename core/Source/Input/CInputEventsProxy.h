#pragma once
// The widgets input manager's record of one widget that the mouse or a touch sequence is dealing with: the
// widget under the mouse or holding it, the target of a touch sequence, the widget under a dragged one. It
// remembers what is open on the widget (hover, pressed buttons, running gestures), turns gesture records into
// the widget's fire operations with the start-update-end discipline, follows the widget under a dragged
// widget, and closes whatever is still open when the last holder lets it go, so a widget never stays
// hovered, pressed or dragged after input has left it. It keeps its widget weakly.

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Source/Input/GestureEventInfo.h"

namespace Tovra
{
class CWidget;
class CWidgetsInputManager;

class CInputEventsProxy
{
public:
    static constexpr int32_t kGestureSlots = 24;
    static constexpr int32_t kButtons = 3;

    // device: 1 mouse, 8 touch (a touch does not grab widgets that a tap picks up).
    CInputEventsProxy(CWidgetsInputManager& manager, const std::shared_ptr<CWidget>& widget, int32_t device);
    ~CInputEventsProxy();
    CInputEventsProxy(const CInputEventsProxy&) = delete;
    CInputEventsProxy& operator=(const CInputEventsProxy&) = delete;

    // Empty once the widget is gone or finalised; using such a record clears what it held.
    std::shared_ptr<CWidget> GetWidget();
    // The widget's address for comparisons; no reference is taken.
    const CWidget* GetWidgetKey() const { return m_Key; }
    bool IsLive();
    bool IsIdle();
    bool Expects(int32_t type) const { return m_Expected.count(type) != 0; }
    const std::set<int32_t>& GetExpectedGestures() const { return m_Expected; }
    // The same types as bits (~0 when one does not fit).
    uint32_t GetExpectedGestureBits() const { return m_ExpectedBits; }
    bool IsActive(int32_t type) const { return InRange(type) && m_Active[type]; }
    bool HasFailed(int32_t type) const { return InRange(type) && m_Failed[type]; }
    bool IsPressed(int32_t button) const { return button >= 0 && button < kButtons && m_Pressed[button]; }
    bool IsMouseOver() const { return m_MouseOver; }
    int32_t GetOptions() const { return m_Options; }
    const SGrabGestureEventInfo& GetGrab() const { return m_Grab; }
    const SDragGestureEventInfo& GetDrag() const { return m_Drag; }
    // The gesture kinds running on the widget.
    std::set<int32_t> GetActiveGestures() const;

    // Hover and buttons (the manager decides when).
    void MouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position);
    void MouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position);
    void MouseMoveOver(const vec2& position);
    void Press(int32_t button, const vec2& position);
    // Releases without a click.
    void Release(int32_t button, const vec2& position);
    void Click(int32_t kind, const vec2& position);

    void DispatchGesture(SGestureEventInfo& gesture);
    // The widget under the dragged (or grabbed) widget: enter, over, leave, as it changes.
    void UpdateOverTarget(const std::shared_ptr<CWidget>& dragged, SGestureEventInfo& gesture,
                          const std::shared_ptr<CWidget>& under);
    // Closes everything open on the widget; the destructor runs it.
    void Close();
    // No gesture runs on the widget and no button is down on it.
    bool IsAtRest() const;
    // Asks the widget again which gestures it wants (they change while it is hovered: an inventory slot takes
    // drags only once its item has landed).
    void RefreshExpectedGestures();
    // A new press starts with no gesture failed: those of the last press (the drag a click never began) would
    // let the hover, and with it the new drag, go to the first widget the pointer moves onto.
    void ForgetFailedGestures() { m_Failed.fill(false); }
    // Lets the running drag and grab and the pressed buttons go without telling the widget: its layer comes
    // back and the filter stops hiding it, but no end, cancel or release handler runs.
    void Forget();
    // Goes on with the grab another record was running, on this record's widget.
    void ContinueGrab(const CInputEventsProxy& from);
    void AppendDebugLines(int32_t sequenceId, std::vector<std::string>& lines);

private:
    static bool InRange(int32_t type) { return type >= 0 && type < kGestureSlots; }
    void ClearFlags();
    void DispatchDrag(CWidget& widget, SDragGestureEventInfo& gesture);
    void DispatchGrab(CWidget& widget, SGrabGestureEventInfo& gesture);
    void DispatchPinch(CWidget& widget, SDragGestureEventInfo& gesture);
    void DispatchRotation(CWidget& widget, SDragGestureEventInfo& gesture);
    void DispatchSimple(CWidget& widget, SGestureEventInfo& gesture);
    // The record of the widget under a dragged one hears the drop, then is let go without a leave.
    void DropOnOverTarget(const std::shared_ptr<CWidget>& dragged, SGestureEventInfo& gesture);
    void LeaveOverTarget(const std::shared_ptr<CWidget>& dragged, SGestureEventInfo& gesture);

    CWidgetsInputManager& m_Manager;
    std::weak_ptr<CWidget> m_Widget;
    const CWidget* m_Key = nullptr;
    std::array<bool, kGestureSlots> m_Active{};
    std::array<bool, kGestureSlots> m_Started{};
    std::array<bool, kGestureSlots> m_Failed{};
    bool m_MouseOver = false;
    bool m_TargetOver = false;
    int32_t m_OverType = 0;
    std::array<bool, kButtons> m_Pressed{};
    std::array<vec2, kButtons> m_PressPosition{};
    SDragGestureEventInfo m_Drag;
    SGrabGestureEventInfo m_Grab;
    SDragGestureEventInfo m_Zoom;
    SDragGestureEventInfo m_Rotation;
    std::array<SGestureEventInfo, kGestureSlots> m_Simple{};
    int32_t m_DragLayer = 7;
    int32_t m_GrabLayer = 7;
    std::shared_ptr<CInputEventsProxy> m_OverTarget;
    std::set<int32_t> m_Expected;
    uint32_t m_ExpectedBits = 0;
    int32_t m_Options = 0;
    int32_t m_Device = GESTURE_DEVICE_MOUSE;
};
} // namespace Tovra
