#pragma once
// The knob of a slider: a panel the player drags. It does not move itself; it reports each drag through its
// events, which the slider connects to its own functions, and can light itself up while dragged.

#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CSliderElement : public CPanel
{
    TV_RTTI_CLASS(CSliderElement, CPanel)

public:
    bool UsesWidgetHighlighter() const { return m_UseWidgetHighlighter; }
    void StartHighlightOnDrag();
    void EndHighlightOnDrag();

    void OnLoad() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    bool m_UseWidgetHighlighter = false;
};
} // namespace Tovra
