#pragma once
// A widget the player drags around that is lit while the pointer is over it, a press holds it or it is
// dragged. Content hangs its highlight on "OnLightUp" and "OnTurnOff", so hover, touch and drag give one
// continuous lit state, changing at most once a frame.

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CDragWidget : public CWidget
{
    TV_RTTI_CLASS(CDragWidget, CWidget)

public:
    bool IsLit() const { return m_Lit; }
    bool IsDragging() const { return m_Dragging; }
    bool IsPressedDown() const { return m_Pressed; }
    bool IsHovered() const { return m_Hovered; }

    void Update(float frameTime) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void SimpleTouchStart(SGestureEventInfo& gesture) override;
    void SimpleTouchEnd(SGestureEventInfo& gesture) override;
    void SimpleTouchCancel(SGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    bool m_Lit = false;
    bool m_Dragging = false;
    bool m_Pressed = false;
    bool m_Hovered = false;
};
} // namespace Tovra
