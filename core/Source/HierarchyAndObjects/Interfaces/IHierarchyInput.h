#pragma once
// What hierarchies and scene objects need of the input service, its widgets input manager and the cursor.
// The input service and the cursor service implement these; without them nothing is reset, no widget state
// is dropped and nothing stops hit testing.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class CHierarchyObject;
class CHierarchyObject2D;
class CRttiClass;
class CWidget;
class IHierarchy;

// Limits what the player can touch now: one entry per game situation, keyed by a filter id, the entry with
// the highest id in force. The scene's hit test asks IsWidgetAllowed of every widget it meets.
class IActiveWidgetsFilter
{
public:
    virtual ~IActiveWidgetsFilter() = default;
    virtual void ClearAllowedObjects(int32_t id) = 0;
    virtual void AddAllowedObject(const CRttiClass& object, int32_t id) = 0;
    virtual void ClearBlockedClasses(int32_t id) = 0;
    virtual void AddBlockedClass(const std::string& className, int32_t id) = 0;
    virtual void ClearAllowedClasses(int32_t id) = 0;
    virtual void ClearFilter(int32_t id) = 0;
    virtual void AddAllowedClass(const std::string& className, int32_t id) = 0;
    virtual void ClearGestures(int32_t id) = 0;
    virtual void SetGestures(const std::set<int32_t>& gestures, int32_t id) = 0;
    virtual void ClearGestureExemptObjects(int32_t id) = 0;
    virtual void AddGestureExemptObject(const CRttiClass& object, int32_t id) = 0;
    virtual bool IsWidgetAllowed(const CWidget* widget) = 0;
    virtual void ClearAll() = 0;
    virtual std::string GetDescription() = 0;
    virtual void SetForceNoFilter(bool force) = 0;
    virtual void AddDraggedWidget(const std::shared_ptr<CWidget>& widget) = 0;
    virtual void RemoveDraggedWidget(const CWidget* widget) = 0;
    virtual void FilterExpectedGestures(const CWidget& widget, std::set<int32_t>& gestures) = 0;
    // Entries below this id are out of force until it is set back to 0. A dialog's hit test sets its own id:
    // what a cut-scene, a tutorial or the hidden-object penalty holds is the scene the dialog stands over,
    // which the dialog's modal search never reaches, and the dialog's own buttons must still take clicks.
    virtual void SetLowestIdInForce(int32_t id) = 0;
};

// What the touch grab manager needs of the inventory: whether a widget is an inventory item, and the icon
// that follows the pointer while an item is held.
class IHeldItemSource
{
public:
    virtual ~IHeldItemSource() = default;
    virtual bool IsItemObject(const CWidget& widget) const = 0;
    virtual std::shared_ptr<CHierarchyObject2D> GetGrabbedItemIcon() const = 0;
};

// A widget and the gesture kinds running on it.
struct SActiveGesturesInfo
{
    std::weak_ptr<CWidget> widget;
    std::set<int32_t> types;
};

// Gesture types as bits, type t as bit t; ~0 when a type does not fit in 32 bits.
inline uint32_t GestureTypeBits(const std::set<int32_t>& types)
{
    uint32_t bits = 0;
    for (int32_t type : types)
    {
        if (type < 0 || type >= 32)
            return ~0u;
        bits |= 1u << static_cast<uint32_t>(type);
    }
    return bits;
}

class IWidgetsInputManager
{
public:
    virtual ~IWidgetsInputManager() = default;
    // The filter the manager embeds; never null.
    virtual IActiveWidgetsFilter* GetActiveWidgetsFilter() = 0;
    // The hierarchy that receives input; kept weakly, and a change resets the manager.
    virtual void SetRoot(const std::shared_ptr<IHierarchy>& root) = 0;
    virtual std::shared_ptr<IHierarchy> GetRoot() const = 0;
    // An input listener hears everything the manager delivers (through the scene object's input hooks) and
    // has its gesture types recognised wherever the gesture happens.
    virtual void AddListener(const std::shared_ptr<CHierarchyObject>& listener, const std::set<int32_t>& types) = 0;
    virtual void RemoveListener(const CHierarchyObject* listener) = 0;
    virtual bool IsListener(const CHierarchyObject* listener) const = 0;
    // At the end of the frame the widget is grabbed as by a click (or a tap); false when it takes no grab.
    virtual bool SimulateGrab(const std::shared_ptr<CWidget>& widget, bool byTouch) = 0;
    virtual void RequestReset() = 0;
    // Drops any press, grab, hover or gesture held on the object, and its listener entry.
    virtual void ForgetWidget(CHierarchyObject* object) = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    // Inside a frame only requests the reset for its end.
    virtual void Reset() = 0;
    virtual int32_t BeginTouchSequence(const vec2& position, bool isMouse) = 0;
    virtual int32_t BeginSequenceOnWidget(const std::shared_ptr<CWidget>& widget, bool isMouse) = 0;
    virtual bool MayFireDeferred(int32_t sequenceId, const vec2& position) = 0;
    virtual void CollectExpectedGestures(int32_t sequenceId, std::set<int32_t>& types) = 0;
    // The same types as bits (type t is bit t; ~0 when one does not fit), for the input state to match a
    // kept gesture sequence against. A manager that can answer without building a set should.
    virtual uint32_t GetExpectedGestureBits(int32_t sequenceId)
    {
        std::set<int32_t> types;
        CollectExpectedGestures(sequenceId, types);
        return GestureTypeBits(types);
    }
    virtual bool IsSequenceTracked(int32_t sequenceId) const = 0;
    virtual void EndSequence(int32_t sequenceId) = 0;
    virtual void DrawDebugInfo() = 0;
    virtual void GetActiveGestures(std::vector<std::shared_ptr<SActiveGesturesInfo>>& gestures) = 0;
    // Cancels the gestures in progress: each dragged or grabbed widget receives the cancel (inside a frame,
    // at its end).
    virtual void CancelGestures() { Reset(); }
    virtual void SetDragProxyTarget(const std::shared_ptr<CWidget>& widget) = 0;
    // Forgets the widget that holds the current press and resets gesture recognition: a running drag or grab
    // ends without its end handler.
    virtual void EndCurrentPress() {}
    // The running grab goes on, on that widget.
    virtual void HandOverGrab(const std::shared_ptr<CWidget>& /*widget*/) {}
    virtual void SetHeldItemSource(const std::weak_ptr<IHeldItemSource>& source) = 0;
};

class IHierarchyInput
{
public:
    virtual ~IHierarchyInput() = default;
    // Clears the key states (but those of keys 12 to 14 when keepModifiers is true), the touches and gesture
    // sequences, and the widgets input manager's state.
    virtual void ResetState(bool keepModifiers) = 0;
    virtual std::shared_ptr<IWidgetsInputManager> GetWidgetsInputManager() const = 0;
    // The same manager without a reference taken: the input keeps one manager for its whole life, and every
    // destroyed object is told to it, most of them one at a time.
    virtual IWidgetsInputManager* GetWidgetsInputManagerPtr() const = 0;
    // Whether the last position the positions transformer mapped lay inside its inside area (the game area).
    virtual bool WasLastInside() const = 0;
    // Whether the key (an engine key code) went down since the last input update.
    virtual bool WasKeyPressed(int32_t key) const = 0;
};

class IHierarchyCursor
{
public:
    virtual ~IHierarchyCursor() = default;
    // True unless the current cursor is drawn by the cursor object.
    virtual bool IsPlatformCursorShown() const = 0;
};

// The input service and cursor in these forms (the scene services' entries); empty when none is installed.
std::shared_ptr<IHierarchyInput> GetHierarchyInput();
// The same input without a reference taken; valid while the service stays installed.
IHierarchyInput* GetHierarchyInputPtr();
std::shared_ptr<IHierarchyCursor> GetHierarchyCursor();
} // namespace Tovra
