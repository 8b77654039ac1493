#pragma once
// A value bar: a float "Value" between "Min Value" and "Max Value", set by dragging the slider along the
// track, by clicking the arrows (one "Step") or the track, and read and set by scroll areas and option
// screens. It draws a background, a filling bar, two arrows with hover images, the slider and a foreground.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CScrollBar : public CWidget
{
    TV_RTTI_CLASS(CScrollBar, CWidget)

public:
    enum EScrollImage : int32_t
    {
        SCROLL_BACKGROUND = 0,
        SCROLL_BAR,
        SCROLL_TOP_ARROW,
        SCROLL_BOTTOM_ARROW,
        SCROLL_TOP_ARROW_OVER,
        SCROLL_BOTTOM_ARROW_OVER,
        SCROLL_SLIDER,
        SCROLL_FOREGROUND,
        SCROLL_IMAGE_COUNT,
    };

    virtual void SetValueFromPoint(float x, float y);
    // Write through the fields' properties, so the bar hears the change as an edit.
    void SetValueProperty(float value);
    void SetStepProperty(float step);
    // The minimum first: a range that moves up past the old maximum is never seen inverted by the bar.
    void SetRangeProperties(float minimum, float maximum);

    float GetValue() const { return m_Value; }
    float GetMinValue() const { return m_MinValue; }
    float GetMaxValue() const { return m_MaxValue; }
    float GetStep() const { return m_Step; }
    bool IsDragging() const { return m_Dragging; }
    bool IsTopArrowHovered() const { return m_TopArrowHovered; }
    bool IsBottomArrowHovered() const { return m_BottomArrowHovered; }
    bool IsLayoutPending() const { return m_LayoutPending; }
    const std::shared_ptr<IGfxObject2D>& GetImage(EScrollImage slot) const { return m_Images[slot]; }
    // Length along the axis, track length and the slider's start, as the layout uses them.
    float AxisLength() const;
    float TrackLength() const;
    float SliderStart() const;
    float ValueFraction() const;
    void Layout();
    void ApplyTextures();
    void UpdateArrowOverImages();
    void UpdateOptionalImages();
    void UpdateArrowHover(const vec2& localPoint);

    void Update(float frameTime) override;
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnVisibilityChange() override;
    void UpdateGfx(bool unused = false) override;
    void UpdateGfxColor() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void SimpleTouchStart(SGestureEventInfo& gesture) override;
    void SimpleTouchUpdate(SGestureEventInfo& gesture) override;
    void SimpleTouchEnd(SGestureEventInfo& gesture) override;
    void SimpleTouchCancel(SGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireMouseMoveOver(const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    void Destroy() override;

    static SFieldHandle s_ValueField;
    static SFieldHandle s_StepField;
    static SFieldHandle s_MinValueField;
    static SFieldHandle s_MaxValueField;

private:
    float Coordinate(const vec2& localPoint) const;
    const std::string& SourceOf(EScrollImage slot) const;
    void Settle();
    void ClearArrowHover();

    float m_MaxValue = 1.0f;
    float m_MinValue = 0.0f;
    float m_Value = 0.0f;
    float m_Step = 0.1f;
    float m_TopArrowHeight = 17.0f;
    float m_BottomArrowHeight = 17.0f;
    float m_SliderHeight = 17.0f;
    bool m_FlipBottomArrow = true;
    bool m_SliderOverForeground = false;
    std::string m_TopArrowSource = "scroll_arrow.png";
    std::string m_TopArrowOverSource;
    std::string m_BottomArrowSource = "scroll_arrow.png";
    std::string m_BottomArrowOverSource;
    std::string m_SliderSource = "scroll_slider.png";
    std::string m_BackgroundSource = "scroll_background.png";
    std::string m_ForegroundSource;
    std::string m_BarSource;
    uint32_t m_ArrowOverBlendMode = 1;
    bool m_Horizontal = false;
    bool m_WrapBarUv = false;
    bool m_LayoutPending = true;
    std::shared_ptr<IGfxObject2D> m_Images[SCROLL_IMAGE_COUNT];
    bool m_TopArrowHovered = false;
    bool m_BottomArrowHovered = false;
    bool m_Dragging = false;
    std::string m_DragEndSound;
    bool m_IgnoreSliderOnDrag = false;
};
} // namespace Tovra
