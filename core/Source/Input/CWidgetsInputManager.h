#pragma once
// The part of the widgets input manager that scenes and other listeners rely on: objects register for the
// gesture kinds they want to hear, wherever on screen the gesture happens, and receive its start, updates,
// end or cancel. Listeners are held weakly: an object that goes away simply stops hearing.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/Objects/GestureEventInfo.h"

namespace Tovra
{
class CHierarchyObject;

// The stages of one gesture as listeners see them.
enum EGesturePhase : int32_t
{
    GESTURE_PHASE_START = 0,
    GESTURE_PHASE_UPDATE = 1,
    GESTURE_PHASE_END = 2,
    GESTURE_PHASE_CANCEL = 3,
};

// What a gesture listener receives. The target is the object the gesture carries (empty for a gesture on
// the scene itself).
class IGestureListener
{
public:
    virtual ~IGestureListener() = default;
    virtual void OnGestureStart(const std::shared_ptr<CHierarchyObject>& target,
                                const SGestureEventInfo& gesture) = 0;
    virtual void OnGestureUpdate(const std::shared_ptr<CHierarchyObject>& target,
                                 const SGestureEventInfo& gesture) = 0;
    virtual void OnGestureEnd(const std::shared_ptr<CHierarchyObject>& target,
                              const SGestureEventInfo& gesture) = 0;
    virtual void OnGestureCancel(const std::shared_ptr<CHierarchyObject>& target,
                                 const SGestureEventInfo& gesture) = 0;
};

class IGestureRecognizer
{
public:
    // The display name of a gesture kind: "Tap", "Drag", ..., "UserGesture0" to "UserGesture9" for 11 to 20,
    // "SceneDrag" for 23, "Unknown" otherwise.
    static std::string GetGestureName(int32_t kind);
};

class CWidgetsInputManager final : public IWidgetsInputManager
{
public:
    // Registers the object for the kinds, replacing an earlier set of the same object. Objects that do not
    // implement IGestureListener are refused.
    bool AddGestureListener(const std::shared_ptr<CHierarchyObject>& object, const std::set<int32_t>& kinds);
    void RemoveGestureListener(const CHierarchyObject* object);
    bool IsGestureListener(const CHierarchyObject* object) const;
    size_t GetGestureListenerCount() const;

    // Hands the gesture to every live listener of its kind, in registration order. Listeners may register
    // or unregister while it runs; those changes apply from the next gesture on.
    void DispatchGesture(EGesturePhase phase, const std::shared_ptr<CHierarchyObject>& target,
                         const SGestureEventInfo& gesture);

    // Forgets every listener.
    void Reset();

    // IWidgetsInputManager
    void OnObjectDestroyed(CHierarchyObject* object) override;
    std::shared_ptr<IActiveWidgetsFilter> GetActiveWidgetsFilter() override { return {}; }

private:
    struct SListener
    {
        const CHierarchyObject* m_Key = nullptr;
        std::weak_ptr<CHierarchyObject> m_Object;
        IGestureListener* m_Listener = nullptr;
        std::set<int32_t> m_Kinds;
    };
    std::vector<SListener> m_Listeners;
};
} // namespace Tovra
