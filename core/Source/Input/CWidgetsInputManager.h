#pragma once
// Turns input into widget events. It receives raw keys, characters and mouse events from the input state and
// gesture reports from the recognizers, finds the widget concerned with the input hierarchy's hit test, keeps
// a record of what is open on each widget it deals with (hover, pressed buttons, drags, grabs, pinches and
// rotations), calls the widgets' fire operations, and tells the registered input listeners (scene objects
// that watch all input, such as the scenes that pan and zoom and the project) about everything it delivers.
// Pointing devices are named by sequence ids: 999 the mouse, its left button acting as a touch, and 123 all
// touches together. It owns the active widgets filter and the touch grab manager.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/Input/CActiveWidgetsFilter.h"
#include "core/Source/Input/CInputEventsProxy.h"
#include "core/Source/Input/CTouchGrabManager.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Input/IHighInputEventsListener.h"

namespace Tovra
{
class CHierarchyObject;

class CWidgetsInputManager : public IWidgetsInputManager, public IHighInputEventsListener
{
public:
    // A quick short mouse drag of a widget that may also be grabbed becomes a grab: under this distance...
    static constexpr float kFastGrabDistance = 300.0f;
    // ...and within this many milliseconds of the drag's start.
    static constexpr uint32_t kFastGrabMs = 120;

    // The manager hands itself to the recognizers as their listener.
    static std::shared_ptr<CWidgetsInputManager> Create();
    ~CWidgetsInputManager() override;
    std::shared_ptr<CWidgetsInputManager> GetSelf() const { return m_Self.lock(); }

    // IHighInputEventsListener
    void HandleKeyDown(int32_t key, int32_t modifiers) override;
    void HandleKeyUp(int32_t key, int32_t modifiers) override;
    void HandleCharacter(int32_t character) override;
    void HandleMouseButtonDown(const vec2& position, int32_t button, int32_t modifiers) override;
    void HandleMouseButtonUp(const vec2& position, int32_t button, int32_t modifiers) override;
    void HandleMouseMove(const vec2& position, int32_t modifiers) override;
    void HandleMouseWheel(const vec2& position, float delta, int32_t modifiers) override;
    void HandleTap(int32_t sequenceId, const vec2& position) override;
    void HandleGestureStart(int32_t sequenceId, SGestureEventInfo* gesture) override;
    void HandleGestureUpdate(int32_t sequenceId, SGestureEventInfo* gesture) override;
    void HandleGestureEnd(int32_t sequenceId, SGestureEventInfo* gesture) override;
    void HandleGestureCancel(int32_t sequenceId, SGestureEventInfo* gesture) override;
    void HandleGestureRecognized(int32_t sequenceId, SGestureEventInfo* gesture) override;
    void HandleGestureFailed(int32_t sequenceId, SGestureEventInfo* gesture) override;
    void RefreshHover(uint32_t nowMs) override;

    // IWidgetsInputManager
    IActiveWidgetsFilter* GetActiveWidgetsFilter() override { return &m_Filter; }
    void SetRoot(const std::shared_ptr<IHierarchy>& root) override;
    std::shared_ptr<IHierarchy> GetRoot() const override { return m_Root.lock(); }
    // Whether GetRoot would answer this root, asked without taking a reference (once a frame).
    bool HasRoot(const std::shared_ptr<IHierarchy>& root) const
    {
        if (m_Root.expired())
            return root == nullptr;
        return !m_Root.owner_before(root) && !root.owner_before(m_Root) && m_RootKey == root.get();
    }
    void AddListener(const std::shared_ptr<CHierarchyObject>& listener, const std::set<int32_t>& types) override;
    void RemoveListener(const CHierarchyObject* listener) override;
    bool IsListener(const CHierarchyObject* listener) const override;
    bool SimulateGrab(const std::shared_ptr<CWidget>& widget, bool byTouch) override;
    void RequestReset() override;
    void ForgetWidget(CHierarchyObject* object) override;
    void BeginFrame() override { m_InFrame = true; }
    void EndFrame() override;
    void Reset() override;
    int32_t BeginTouchSequence(const vec2& position, bool isMouse) override;
    int32_t BeginSequenceOnWidget(const std::shared_ptr<CWidget>& widget, bool isMouse) override;
    bool MayFireDeferred(int32_t sequenceId, const vec2& position) override;
    void CollectExpectedGestures(int32_t sequenceId, std::set<int32_t>& types) override;
    uint32_t GetExpectedGestureBits(int32_t sequenceId) override;
    bool IsSequenceTracked(int32_t sequenceId) const override;
    void EndSequence(int32_t sequenceId) override;
    // With debug flags 1 and 4 set: the widget under the last input position, the filter's lines and the
    // records' lines on the renderer's debug text overlay. Run at the end of every frame.
    void DrawDebugInfo() override;
    void GetActiveGestures(std::vector<std::shared_ptr<SActiveGesturesInfo>>& gestures) override;
    void EndCurrentPress() override;
    void HandOverGrab(const std::shared_ptr<CWidget>& widget) override;
    void SetDragProxyTarget(const std::shared_ptr<CWidget>& widget) override;
    void SetHeldItemSource(const std::weak_ptr<IHeldItemSource>& source) override;

    // The topmost widget under the point that takes input; none without an input hierarchy.
    std::shared_ptr<CWidget> WidgetAt(const vec2& position);
    CActiveWidgetsFilter& GetFilter() { return m_Filter; }
    CTouchGrabManager& GetTouchGrabManager() { return *m_TouchGrabManager; }
    // The record of the widget the mouse is over or holds; empty when none.
    const std::shared_ptr<CInputEventsProxy>& GetMouseTarget() const { return m_MouseTarget; }
    size_t GetListenerCount() const;
    // The lines DrawDebugInfo shows: the filter's, then the mouse record's and the sequences'.
    void CollectDebugLines(std::vector<std::string>& lines);

protected:
    CWidgetsInputManager();

private:
    struct SListener
    {
        const CHierarchyObject* key = nullptr;
        std::weak_ptr<CHierarchyObject> object;
        std::set<int32_t> types;
        uint32_t typeBits = 0;
    };
    using SListenerList = std::vector<SListener>;
    struct SSequence
    {
        int32_t id = 0;
        // The registry as it stood when the sequence began, shared with it until either changes: a touch
        // sequence begins for every finger put down and must not copy the listeners each time.
        std::shared_ptr<const SListenerList> listeners;
        std::shared_ptr<CInputEventsProxy> target;
    };

    // The bit of m_ListenerKeyBits that a listener at this address sets.
    static uint64_t ListenerKeyBit(const CHierarchyObject* key);
    SSequence* FindSequence(int32_t sequenceId);
    // The registry to change: copied first while a sequence still shares it.
    SListenerList& EditListeners();
    // Calls every live listener of the sequence (the registry for the mouse and for keys, the copy taken
    // when a touch sequence began) that is still registered when its turn comes.
    template <typename Call>
    void NotifyListeners(int32_t sequenceId, Call call);
    void SendGestureEvent(int32_t sequenceId, SGestureEventInfo* gesture);
    // A click picks a grab up and the next one puts it down.
    void ToggleMouseGrab(const vec2& position, int32_t kind, int32_t modifiers, bool fast);
    std::shared_ptr<CInputEventsProxy> MakeRecord(const std::shared_ptr<CWidget>& widget, int32_t device);
    void DropMouseTarget();

    std::weak_ptr<CWidgetsInputManager> m_Self;
    // Declared first, so it outlives the records that tell it of their drags when they close.
    CActiveWidgetsFilter m_Filter;
    std::shared_ptr<SListenerList> m_Listeners = std::make_shared<SListenerList>();
    // One bit (by address) for each entry of the registry: a teardown tells this of every object it
    // destroys, and an object whose bit is clear is no listener without the registry being searched.
    uint64_t m_ListenerKeyBits = 0;
    std::vector<SSequence> m_Sequences;
    std::weak_ptr<IHierarchy> m_Root;
    // The address m_Root points at.
    const IHierarchy* m_RootKey = nullptr;
    std::shared_ptr<CInputEventsProxy> m_MouseTarget;
    SGrabGestureEventInfo m_MouseGrab;
    bool m_ResetPending = false;
    std::weak_ptr<CWidget> m_SimulatedTarget;
    bool m_SimulateByTouch = false;
    bool m_InFrame = false;
    std::unique_ptr<CTouchGrabManager> m_TouchGrabManager;
    // The pointer as the last mouse event left it, for hover refreshes and clicks that come from gestures.
    vec2 m_PointerPosition{0.0f, 0.0f};
    int32_t m_Modifiers = 0;
    bool m_PointerSeen = false;
};
} // namespace Tovra
