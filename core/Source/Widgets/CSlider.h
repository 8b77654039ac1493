#pragma once
// A panel along which a knob (a CSliderElement) moves between a fixed number of states ("Current state").
// The player drags the knob or clicks a zone of the slider; the knob then glides to a state at a fixed
// speed, and on arrival the slider runs "OnSliderValueChanged" and plays its "Set sound". The knob reports
// its drags through events connected by name when the slider loads.

#include <cstdint>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CSliderElement;

class CSlider : public CPanel
{
    TV_RTTI_CLASS(CSlider, CPanel)

public:
    // The knob glides while the distance left is larger than this.
    static constexpr float kGlideEpsilon = 0.0001f;

    virtual void DoDragStart(SDragGestureEventInfo* gesture);
    virtual void DoDragUpdate(SDragGestureEventInfo* gesture);
    virtual void DoDragEnd(SDragGestureEventInfo* gesture);
    virtual void DoDragCancel(SDragGestureEventInfo* gesture);

    int32_t GetCurrentState() const { return m_CurrentState; }
    // Writes "Current state" as an edit does: the knob jumps there in the next frame, without events.
    void SetCurrentState(int32_t state);
    int32_t GetShownState() const { return m_ShownState; }
    int32_t GetStatesCount() const { return m_StatesCount; }
    float GetKnobFraction() const { return m_KnobFraction; }
    float GetRemaining() const { return m_Remaining; }
    bool IsDragging() const { return m_Dragging; }
    bool IsGliding() const;
    // The knob has a step to take in the next frame.
    bool IsMoving() const { return m_Moving; }
    void SetSliderPanel(const std::shared_ptr<CSliderElement>& knob);
    std::shared_ptr<CSliderElement> GetSliderPanel() const;

    // The knob's place in the slider's space for a fraction of the path.
    vec2 PositionForFraction(float fraction) const;
    float FractionForState(int32_t state) const;

    void Update(float frameTime) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void DragStart(SDragGestureEventInfo& gesture) override { DoDragStart(&gesture); }
    void DragUpdate(SDragGestureEventInfo& gesture) override { DoDragUpdate(&gesture); }
    void DragEnd(SDragGestureEventInfo& gesture) override { DoDragEnd(&gesture); }
    void DragCancel(SDragGestureEventInfo& gesture) override { DoDragCancel(&gesture); }
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

    static SFieldHandle s_CurrentStateField;

private:
    void PlaceKnob(float fraction);
    // The point's place along the slider (0 at its top, 1 at its bottom), unclamped; false when the slider
    // has no length to measure along.
    bool LocalFraction(const vec2& point, float& fraction);

    std::string m_Unregistered;
    int32_t m_SliderType = 0;
    int32_t m_StatesCount = 3;
    reference_ptr<CSliderElement> m_SliderPanel;
    float m_Remaining = 0.0f;
    int32_t m_CurrentState = 0;
    int32_t m_ShownState = 0;
    float m_Speed = 1.2f;
    bool m_Dragging = false;
    float m_Radius = 1.0f;
    float m_KnobFraction = 0.0f;
    bool m_Moving = false;
    std::string m_SetSound;
};
} // namespace Tovra
