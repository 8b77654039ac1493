#include "core/Source/Input/CWidgetsInputManager.h"

#include <algorithm>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
std::string IGestureRecognizer::GetGestureName(int32_t kind)
{
    static const char* const kNames[] = {"Tap",      "Drag",        "Grab",   "Pinch",
                                         "Rotation", "FirstTouch",  "Flick",  "LongPress",
                                         "Press",    "SimpleTouch", "FourTap"};
    if (kind >= 0 && kind <= GESTURE_FOUR_TAP)
        return kNames[kind];
    if (kind >= 11 && kind <= 20)
        return "UserGesture" + std::to_string(kind - 11);
    switch (kind)
    {
    case GESTURE_SECOND_DRAG:
        return "SecondDrag";
    case GESTURE_ONE_TWO_THREE:
        return "OneTwoThree";
    case GESTURE_SCENE_DRAG:
        return "SceneDrag";
    default:
        return "Unknown";
    }
}

bool CWidgetsInputManager::AddGestureListener(const std::shared_ptr<CHierarchyObject>& object,
                                              const std::set<int32_t>& kinds)
{
    auto* listener = dynamic_cast<IGestureListener*>(object.get());
    if (listener == nullptr)
        return false;
    for (SListener& entry : m_Listeners)
    {
        if (entry.m_Key == object.get() && !entry.m_Object.expired())
        {
            entry.m_Kinds = kinds;
            return true;
        }
    }
    // An entry whose object died may carry the same address as the new one; it goes first.
    RemoveGestureListener(object.get());
    m_Listeners.push_back(SListener{object.get(), object, listener, kinds});
    return true;
}

void CWidgetsInputManager::RemoveGestureListener(const CHierarchyObject* object)
{
    m_Listeners.erase(std::remove_if(m_Listeners.begin(), m_Listeners.end(),
                                     [object](const SListener& entry) { return entry.m_Key == object; }),
                      m_Listeners.end());
}

bool CWidgetsInputManager::IsGestureListener(const CHierarchyObject* object) const
{
    return std::any_of(m_Listeners.begin(), m_Listeners.end(),
                       [object](const SListener& entry)
                       { return entry.m_Key == object && !entry.m_Object.expired(); });
}

size_t CWidgetsInputManager::GetGestureListenerCount() const
{
    return static_cast<size_t>(std::count_if(m_Listeners.begin(), m_Listeners.end(),
                                             [](const SListener& entry)
                                             { return !entry.m_Object.expired(); }));
}

void CWidgetsInputManager::DispatchGesture(EGesturePhase phase,
                                           const std::shared_ptr<CHierarchyObject>& target,
                                           const SGestureEventInfo& gesture)
{
    // A copy: a listener that leaves its location during the call unregisters itself.
    const std::vector<SListener> listeners = m_Listeners;
    for (const SListener& entry : listeners)
    {
        if (entry.m_Kinds.count(gesture.m_Kind) == 0)
            continue;
        std::shared_ptr<CHierarchyObject> object = entry.m_Object.lock();
        // Removed during this dispatch: it no longer hears.
        if (!object || !IsGestureListener(entry.m_Key))
            continue;
        switch (phase)
        {
        case GESTURE_PHASE_START:
            entry.m_Listener->OnGestureStart(target, gesture);
            break;
        case GESTURE_PHASE_UPDATE:
            entry.m_Listener->OnGestureUpdate(target, gesture);
            break;
        case GESTURE_PHASE_END:
            entry.m_Listener->OnGestureEnd(target, gesture);
            break;
        case GESTURE_PHASE_CANCEL:
            entry.m_Listener->OnGestureCancel(target, gesture);
            break;
        }
    }
    m_Listeners.erase(std::remove_if(m_Listeners.begin(), m_Listeners.end(),
                                     [](const SListener& entry) { return entry.m_Object.expired(); }),
                      m_Listeners.end());
}

void CWidgetsInputManager::Reset()
{
    m_Listeners.clear();
}

void CWidgetsInputManager::OnObjectDestroyed(CHierarchyObject* object)
{
    RemoveGestureListener(object);
}
} // namespace Tovra
