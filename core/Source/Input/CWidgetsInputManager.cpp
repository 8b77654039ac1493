#include "core/Source/Input/CWidgetsInputManager.h"

#include <algorithm>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/Input/InputKeys.h"
#include "platform/Source/Threads/Clock.h"

namespace Tovra
{
std::shared_ptr<CWidgetsInputManager> CWidgetsInputManager::Create()
{
    std::shared_ptr<CWidgetsInputManager> manager(new CWidgetsInputManager());
    manager->m_Self = manager;
    return manager;
}

// ---- Listeners ---------------------------------------------------------------------------------------------

void CWidgetsInputManager::AddListener(const std::shared_ptr<CHierarchyObject>& listener,
                                       const std::set<int32_t>& types)
{
    if (!listener)
        return;
    for (SListener& entry : m_Listeners)
    {
        if (entry.key == listener.get() && !entry.object.expired())
        {
            entry.types = types;
            return;
        }
    }
    // An entry whose object died may carry the same address as the new one; it goes first.
    RemoveListener(listener.get());
    m_Listeners.push_back(SListener{listener.get(), listener, types});
}

void CWidgetsInputManager::RemoveListener(const CHierarchyObject* listener)
{
    auto matches = [listener](const SListener& entry) { return entry.key == listener; };
    m_Listeners.erase(std::remove_if(m_Listeners.begin(), m_Listeners.end(), matches), m_Listeners.end());
    for (SSequence& sequence : m_Tracked)
    {
        sequence.listeners.erase(std::remove_if(sequence.listeners.begin(), sequence.listeners.end(), matches),
                                 sequence.listeners.end());
    }
}

bool CWidgetsInputManager::IsListener(const CHierarchyObject* listener) const
{
    return std::any_of(m_Listeners.begin(), m_Listeners.end(), [listener](const SListener& entry)
                       { return entry.key == listener && !entry.object.expired(); });
}

size_t CWidgetsInputManager::GetListenerCount() const
{
    return static_cast<size_t>(std::count_if(m_Listeners.begin(), m_Listeners.end(),
                                             [](const SListener& entry) { return !entry.object.expired(); }));
}

void CWidgetsInputManager::OnObjectDestroyed(CHierarchyObject* object)
{
    RemoveListener(object);
}

std::vector<CWidgetsInputManager::SListener> CWidgetsInputManager::ListenersOf(int32_t sequenceId) const
{
    if (sequenceId != kMouseSequenceId)
    {
        for (const SSequence& sequence : m_Tracked)
        {
            if (sequence.id == sequenceId)
                return sequence.listeners;
        }
    }
    return m_Listeners;
}

template <typename Call>
void CWidgetsInputManager::ForEachListener(const std::vector<SListener>& listeners, Call call)
{
    // The list is a copy: a listener that leaves its location during the call unregisters itself, and one
    // removed during the dispatch no longer hears.
    for (const SListener& entry : listeners)
    {
        std::shared_ptr<CHierarchyObject> object = entry.object.lock();
        if (object && IsListener(entry.key))
            call(*object);
    }
}

// ---- Raw input ---------------------------------------------------------------------------------------------

void CWidgetsInputManager::HandleKeyDown(int32_t key, int32_t modifiers)
{
    ForEachListener(m_Listeners, [&](CHierarchyObject& listener) { listener.OnInputKeyDown(key, modifiers, false); });
}

void CWidgetsInputManager::HandleKeyUp(int32_t key, int32_t modifiers)
{
    ForEachListener(m_Listeners, [&](CHierarchyObject& listener) { listener.OnInputKeyUp(key, modifiers, false); });
}

void CWidgetsInputManager::HandleCharacter(int32_t character)
{
    ForEachListener(m_Listeners, [&](CHierarchyObject& listener) { listener.OnInputCharacter(character, false); });
}

void CWidgetsInputManager::HandleMouseButtonDown(const vec2& position, int32_t button, int32_t)
{
    const int32_t key = MouseButtonToKey(button);
    ForEachListener(m_Listeners,
                    [&](CHierarchyObject& listener) { listener.OnInputMouseDown(nullptr, position, key); });
}

void CWidgetsInputManager::HandleMouseButtonUp(const vec2& position, int32_t button, int32_t)
{
    const int32_t key = MouseButtonToKey(button);
    ForEachListener(m_Listeners,
                    [&](CHierarchyObject& listener) { listener.OnInputMouseUp(nullptr, position, key); });
}

void CWidgetsInputManager::HandleMouseMove(const vec2& position, int32_t modifiers)
{
    ForEachListener(m_Listeners,
                    [&](CHierarchyObject& listener) { listener.OnInputMouseMove(nullptr, position, modifiers); });
}

void CWidgetsInputManager::HandleMouseWheel(const vec2&, float delta, int32_t modifiers)
{
    ForEachListener(m_Listeners,
                    [&](CHierarchyObject& listener) { listener.OnInputMouseWheel(nullptr, delta, modifiers); });
}

void CWidgetsInputManager::RefreshHover(uint32_t)
{
}

// ---- Gestures ----------------------------------------------------------------------------------------------

void CWidgetsInputManager::HandleTap(int32_t sequenceId, const vec2& position)
{
    if (sequenceId == kMouseSequenceId)
        return;
    ForEachListener(ListenersOf(sequenceId),
                    [&](CHierarchyObject& listener) { listener.OnInputTap(nullptr, position); });
}

void CWidgetsInputManager::HandleGestureStart(int32_t sequenceId, SGestureEventInfo* gesture)
{
    gesture->timeMs = GetTickMs();
    SendGestureEvent(sequenceId, gesture);
}

void CWidgetsInputManager::HandleGestureUpdate(int32_t sequenceId, SGestureEventInfo* gesture)
{
    SendGestureEvent(sequenceId, gesture);
}

void CWidgetsInputManager::HandleGestureEnd(int32_t sequenceId, SGestureEventInfo* gesture)
{
    SendGestureEvent(sequenceId, gesture);
}

void CWidgetsInputManager::HandleGestureCancel(int32_t sequenceId, SGestureEventInfo* gesture)
{
    SendGestureEvent(sequenceId, gesture);
}

void CWidgetsInputManager::HandleGestureRecognized(int32_t sequenceId, SGestureEventInfo* gesture)
{
    gesture->timeMs = GetTickMs();
    SendGestureEvent(sequenceId, gesture);
}

void CWidgetsInputManager::HandleGestureFailed(int32_t sequenceId, SGestureEventInfo* gesture)
{
    SendGestureEvent(sequenceId, gesture);
}

void CWidgetsInputManager::SendGestureEvent(int32_t sequenceId, SGestureEventInfo* gesture)
{
    gesture->device = sequenceId == kMouseSequenceId ? GESTURE_DEVICE_MOUSE : GESTURE_DEVICE_TOUCH;
    const int32_t type = gesture->type;
    ForEachListener(ListenersOf(sequenceId),
                    [&](CHierarchyObject& listener)
                    {
                        switch (gesture->state)
                        {
                        case GESTURE_STATE_RECOGNIZED:
                            listener.OnInputGestureRecognized(nullptr, gesture);
                            break;
                        case GESTURE_STATE_BEGAN:
                            listener.OnInputGestureStart(nullptr, gesture);
                            break;
                        case GESTURE_STATE_CHANGED:
                            listener.OnInputGestureUpdate(nullptr, gesture);
                            break;
                        case GESTURE_STATE_ENDED:
                            listener.OnInputGestureEnd(nullptr, gesture);
                            break;
                        case GESTURE_STATE_CANCELLED:
                            listener.OnInputGestureCancel(nullptr, gesture);
                            break;
                        default:
                            break;
                        }
                        // A listener may have rewritten the record; the next one reads it as sent.
                        gesture->type = type;
                    });
}

// ---- Sequences and frames ----------------------------------------------------------------------------------

int32_t CWidgetsInputManager::BeginTouchSequence(const vec2&, bool isMouse)
{
    const int32_t id = isMouse ? kMouseSequenceId : kTouchSequenceId;
    if (!IsSequenceTracked(id))
        m_Tracked.push_back(SSequence{id, m_Listeners});
    return id;
}

bool CWidgetsInputManager::MayFireDeferred(int32_t sequenceId, const vec2&)
{
    return IsSequenceTracked(sequenceId);
}

void CWidgetsInputManager::CollectExpectedGestures(int32_t sequenceId, std::set<int32_t>& types)
{
    types.clear();
    for (const SListener& entry : ListenersOf(sequenceId))
    {
        if (!entry.object.expired())
            types.insert(entry.types.begin(), entry.types.end());
    }
    // The mouse grabs by clicking, not by a tap gesture.
    if (sequenceId == kMouseSequenceId)
        types.erase(GESTURE_GRAB);
}

bool CWidgetsInputManager::IsSequenceTracked(int32_t sequenceId) const
{
    return std::any_of(m_Tracked.begin(), m_Tracked.end(),
                       [sequenceId](const SSequence& sequence) { return sequence.id == sequenceId; });
}

void CWidgetsInputManager::EndSequence(int32_t sequenceId)
{
    m_Tracked.erase(std::remove_if(m_Tracked.begin(), m_Tracked.end(), [sequenceId](const SSequence& sequence)
                                   { return sequence.id == sequenceId; }),
                    m_Tracked.end());
}

void CWidgetsInputManager::SetRoot(const std::shared_ptr<IHierarchy>& root)
{
    m_Root = root;
    Reset();
}

void CWidgetsInputManager::EndFrame()
{
    m_InFrame = false;
    if (m_ResetPending)
    {
        Reset();
        m_ResetPending = false;
    }
}

void CWidgetsInputManager::Reset()
{
    if (m_InFrame)
    {
        RequestReset();
        return;
    }
    m_Tracked.clear();
}
} // namespace Tovra
