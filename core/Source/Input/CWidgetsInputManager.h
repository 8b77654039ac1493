#pragma once
// Turns input into listener and widget events. It receives raw keys, characters and mouse events from the
// input state and gesture reports from the recognizers, names each pointing device by a sequence id (999 the
// mouse, 123 all touches), and tells the registered input listeners (scene objects that watch all input,
// such as the scenes that pan and zoom) about everything it delivers, through the scene objects' input hooks.
// Listeners are held weakly: an object that goes away simply stops hearing. Routing to the widget under the
// pointer (hit testing, hover, clicks, drags of widgets) is not done here yet: a gesture has no target.

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Input/IHighInputEventsListener.h"

namespace Tovra
{
class CHierarchyObject;

class CWidgetsInputManager : public IWidgetsInputManager, public IHighInputEventsListener
{
public:
    // The manager hands itself to the recognizers as their listener.
    static std::shared_ptr<CWidgetsInputManager> Create();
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
    void OnObjectDestroyed(CHierarchyObject* object) override;
    std::shared_ptr<IActiveWidgetsFilter> GetActiveWidgetsFilter() override { return {}; }
    void SetRoot(const std::shared_ptr<IHierarchy>& root) override;
    std::shared_ptr<IHierarchy> GetRoot() const override { return m_Root.lock(); }
    void AddListener(const std::shared_ptr<CHierarchyObject>& listener, const std::set<int32_t>& types) override;
    void RemoveListener(const CHierarchyObject* listener) override;
    bool IsListener(const CHierarchyObject* listener) const override;
    void RequestReset() override { m_ResetPending = true; }
    void BeginFrame() override { m_InFrame = true; }
    void EndFrame() override;
    void Reset() override;
    int32_t BeginTouchSequence(const vec2& position, bool isMouse) override;
    bool MayFireDeferred(int32_t sequenceId, const vec2& position) override;
    void CollectExpectedGestures(int32_t sequenceId, std::set<int32_t>& types) override;
    bool IsSequenceTracked(int32_t sequenceId) const override;
    void EndSequence(int32_t sequenceId) override;

    size_t GetListenerCount() const;

protected:
    CWidgetsInputManager() = default;

private:
    struct SListener
    {
        const CHierarchyObject* key = nullptr;
        std::weak_ptr<CHierarchyObject> object;
        std::set<int32_t> types;
    };
    struct SSequence
    {
        int32_t id = 0;
        std::vector<SListener> listeners;
    };

    // The listeners of the sequence: the registry for the mouse, the copy taken when a touch sequence began.
    std::vector<SListener> ListenersOf(int32_t sequenceId) const;
    void SendGestureEvent(int32_t sequenceId, SGestureEventInfo* gesture);
    template <typename Call>
    void ForEachListener(const std::vector<SListener>& listeners, Call call);

    std::weak_ptr<CWidgetsInputManager> m_Self;
    std::vector<SListener> m_Listeners;
    std::vector<SSequence> m_Tracked;
    std::weak_ptr<IHierarchy> m_Root;
    bool m_ResetPending = false;
    bool m_InFrame = false;
};
} // namespace Tovra
