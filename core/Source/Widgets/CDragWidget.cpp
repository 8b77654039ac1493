/*
 * Input handlers only record hover, press and drag in three flags. Once a frame, Update joins the
 * flags and fires an action list when the joined state flips. A press that turns into a drag
 * between two updates therefore fires nothing.
 */
#include "core/Source/Widgets/CDragWidget.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CDragWidget, 0)

void CDragWidget::Update(float frameTime)
{
    CWidget::Update(frameTime);
    const bool held = m_Hovered || m_Dragging || m_Pressed;
    // m_Lit holds the last state announced, so each list fires once per change, not once per
    // frame.
    if (held && !m_Lit)
    {
        m_Lit = true;
        FireActions("OnLightUp");
    }
    else if (!held && m_Lit)
    {
        m_Lit = false;
        FireActions("OnTurnOff");
    }
}

void CDragWidget::DragStart(SDragGestureEventInfo& /*gesture*/)
{
    m_Dragging = true;
}

void CDragWidget::DragEnd(SDragGestureEventInfo& gesture)
{
    // The base handler runs before the flag drops, so IsDragging() is still true during it.
    CWidget::DragEnd(gesture);
    m_Dragging = false;
}

void CDragWidget::DragCancel(SDragGestureEventInfo& /*gesture*/)
{
    m_Dragging = false;
}

void CDragWidget::SimpleTouchStart(SGestureEventInfo& gesture)
{
    // Taps are requested too, but only a press holds the widget lit.
    if (gesture.type == GESTURE_PRESS)
        m_Pressed = true;
}

void CDragWidget::SimpleTouchEnd(SGestureEventInfo& gesture)
{
    if (gesture.type == GESTURE_PRESS)
        m_Pressed = false;
}

void CDragWidget::SimpleTouchCancel(SGestureEventInfo& gesture)
{
    if (gesture.type == GESTURE_PRESS)
        m_Pressed = false;
}

void CDragWidget::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CWidget::FireMouseEnter(from, position);
    m_Hovered = true;
}

void CDragWidget::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CWidget::FireMouseLeave(to, position);
    m_Hovered = false;
}

void CDragWidget::GetExpectedGestures(std::set<int32_t>& gestures)
{
    // The set is extended, not replaced, so gestures the base class asked for stay in it.
    CWidget::GetExpectedGestures(gestures);
    gestures.insert(GESTURE_TAP);
    gestures.insert(GESTURE_PRESS);
    gestures.insert(GESTURE_DRAG);
}

bool CDragWidget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    for (const char* name : {"OnLightUp", "OnTurnOff"})
    {
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    }
    return true;
}
} // namespace Tovra
