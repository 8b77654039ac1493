/*
 * Keeps the pressed pointers in the order they went down and turns their moves into drag and pinch
 * records for the sink. One pointer past the threshold runs a drag; a second cancels it and starts
 * a pinch between the first two entries. Once a pinch ends or a pointer is cancelled, the pointers
 * still down are spent and start nothing until none is left. The records are temporaries, so a
 * sink that needs one later must copy it.
 */
#include "core/Source/Input/CGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace Tovra
{
namespace
{
float Distance(const vec2& a, const vec2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}
} // namespace

CGestureRecognizer::SPointer* CGestureRecognizer::Find(int32_t pointer)
{
    for (SPointer& entry : m_Pointers)
    {
        if (entry.m_Id == pointer)
            return &entry;
    }
    return nullptr;
}

SDragGestureEventInfo CGestureRecognizer::MakeDrag(const vec2& position) const
{
    SDragGestureEventInfo drag;
    drag.m_Kind = GESTURE_DRAG;
    drag.m_Position = position;
    drag.m_StartPoint = m_DragStart;
    drag.m_Translation = position - m_DragStart;
    drag.m_Movement = m_LastMovement;
    return drag;
}

// Needs at least two entries in m_Pointers. Fingers 100 apart at the start and 150 apart now give
// a scale of 1.5.
SGestureEventInfo CGestureRecognizer::MakePinch() const
{
    SGestureEventInfo pinch;
    pinch.m_Kind = GESTURE_PINCH;
    const vec2 a = m_Pointers[0].m_Position;
    const vec2 b = m_Pointers[1].m_Position;
    pinch.m_Center = vec2{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    pinch.m_Position = pinch.m_Center;
    // Two fingers on one spot have no scale to compare with; the pinch stays at 1 then.
    pinch.m_Scale = m_PinchStartDistance > 0.0f ? Distance(a, b) / m_PinchStartDistance : 1.0f;
    return pinch;
}

void CGestureRecognizer::PointerDown(int32_t pointer, const vec2& position)
{
    if (SPointer* known = Find(pointer))
    {
        // A repeated press of a pointer already down only moves its entry; a second entry would
        // count as another finger and start a pinch.
        known->m_Position = position;
        return;
    }
    m_Pointers.push_back(SPointer{pointer, position});
    if (m_Pointers.size() == 1)
    {
        m_Spent = false;
        m_DragStart = position;
        m_LastPosition = position;
        m_LastMovement = vec2{0.0f, 0.0f};
        return;
    }
    if (m_Pointers.size() == 2 && !m_Pinching && !m_Spent)
    {
        // The second finger turns a drag into a pinch.
        if (m_Dragging)
        {
            // Cleared before the sink runs, so IsDragging is already false when the cancel
            // arrives.
            m_Dragging = false;
            m_Sink(GESTURE_PHASE_CANCEL, MakeDrag(m_LastPosition));
        }
        m_Pinching = true;
        m_PinchStartDistance = Distance(m_Pointers[0].m_Position, m_Pointers[1].m_Position);
        m_Sink(GESTURE_PHASE_START, MakePinch());
    }
}

void CGestureRecognizer::PointerMove(int32_t pointer, const vec2& position)
{
    SPointer* entry = Find(pointer);
    if (entry == nullptr)
        return;
    entry->m_Position = position;
    if (m_Pinching)
    {
        // A third finger's moves update its entry but send nothing, since the pinch is measured
        // between the first two.
        if (m_Pointers.size() >= 2 && (m_Pointers[0].m_Id == pointer || m_Pointers[1].m_Id == pointer))
            m_Sink(GESTURE_PHASE_UPDATE, MakePinch());
        return;
    }
    if (m_Spent || m_Pointers.size() != 1)
        return;
    m_LastMovement = position - m_LastPosition;
    m_LastPosition = position;
    if (!m_Dragging)
    {
        // From a press at (0, 0), a move to (8, 0) is still a tap, while one to (9, 0) starts the
        // drag with a movement of (9, 0).
        if (Distance(position, m_DragStart) <= kDragThreshold)
            return;
        m_Dragging = true;
        // The first record carries the whole way from the press, so nothing of the threshold is lost.
        m_LastMovement = position - m_DragStart;
        m_Sink(GESTURE_PHASE_START, MakeDrag(position));
    }
    m_Sink(GESTURE_PHASE_UPDATE, MakeDrag(position));
}

void CGestureRecognizer::PointerUp(int32_t pointer, const vec2& position)
{
    SPointer* entry = Find(pointer);
    if (entry == nullptr)
        return;
    entry->m_Position = position;
    if (m_Pinching)
    {
        m_Pinching = false;
        // Sent before the erase below, because MakePinch reads both entries. The release of a
        // third finger ends the pinch too.
        m_Sink(GESTURE_PHASE_END, MakePinch());
        m_Spent = true;
    }
    else if (m_Dragging)
    {
        m_LastMovement = position - m_LastPosition;
        m_LastPosition = position;
        m_Dragging = false;
        m_Sink(GESTURE_PHASE_END, MakeDrag(position));
    }
    m_Pointers.erase(std::remove_if(m_Pointers.begin(), m_Pointers.end(),
                                    [pointer](const SPointer& p) { return p.m_Id == pointer; }),
                     m_Pointers.end());
    if (m_Pointers.empty())
        m_Spent = false;
}

void CGestureRecognizer::EndGestures(EGesturePhase phase)
{
    if (m_Pinching && m_Pointers.size() >= 2)
        m_Sink(phase, MakePinch());
    else if (m_Dragging)
        m_Sink(phase, MakeDrag(m_LastPosition));
    m_Pinching = false;
    m_Dragging = false;
}

void CGestureRecognizer::PointerCancel(int32_t pointer)
{
    if (Find(pointer) == nullptr)
        return;
    // The pointer must still be listed here, as a pinch record needs both entries.
    EndGestures(GESTURE_PHASE_CANCEL);
    m_Pointers.erase(std::remove_if(m_Pointers.begin(), m_Pointers.end(),
                                    [pointer](const SPointer& p) { return p.m_Id == pointer; }),
                     m_Pointers.end());
    m_Spent = !m_Pointers.empty();
}

void CGestureRecognizer::Reset()
{
    EndGestures(GESTURE_PHASE_CANCEL);
    m_Pointers.clear();
    m_Spent = false;
}
} // namespace Tovra
