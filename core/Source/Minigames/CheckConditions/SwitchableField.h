#pragma once
// A field showing one of an ordered list of symbol objects at a time. A click or a flick switches to the
// next symbol; the symbol left flies to a store widget and the new one flies from there into the field.
// Content reads "IsSolved" or hears "OnSolved" for whether the shown symbol is one of the valid ones.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/CLogicObject.h"

namespace Tovra
{
class CSwitchableField : public CGameObject
{
    TV_RTTI_CLASS(CSwitchableField, CGameObject)

public:
    // A flick at least this fast (units per second, in the field's frame) coasts instead of snapping back.
    static constexpr float kFlickSpeed = 15.0f;
    static constexpr float kMaxInertiaSpeed = 750.0f;
    static constexpr float kInertiaDeceleration = 1000.0f;
    static constexpr float kInertiaStopSpeed = 5.0f;
    static constexpr float kEndlessSwitch = std::numeric_limits<float>::infinity();

    virtual void Solve();
    virtual bool IsSolved();
    virtual void SwitchToNext();
    virtual void SwitchToPrev();
    // Puts the previous symbol at the store and the current one on the field, at once or by flights.
    virtual void PlaceObjects(bool instant);
    virtual void AnimateObjects();
    // Starts a switch to the position wrapped into the list; none while one runs or with no symbols.
    virtual void SwitchTo(int32_t position, bool silent);
    virtual void SwitchTo(int32_t position) { SwitchTo(position, false); }

    float GetScrollOffset();
    // Places the shown symbol at the offset brought into range; false when the offset was out of range or
    // nothing could scroll.
    bool ScrollCurrentObject(float offset);
    void StartInertia(float speed);
    void StopInertia();
    void FinishDrag(const vec2& localPoint, const vec2& velocity);

    void AddObject(const std::shared_ptr<CHierarchyObject2D>& object);
    void SetStore(const std::shared_ptr<CHierarchyObject2D>& store);
    void SetValidObjects(std::vector<int32_t> valid) { m_ValidObjects = std::move(valid); }
    void SetSwitchDuration(float seconds) { m_SwitchDuration = seconds; }
    int32_t GetInitialObject() const { return m_InitialObject; }
    int32_t GetCurrentPosition() const { return m_CurrentPosition; }
    int32_t GetPreviousPosition() const { return m_PreviousPosition; }
    bool IsStarted() const { return m_Started; }
    bool IsSwitching() const { return m_Switching; }
    bool IsMoving() const { return m_Moving; }
    bool IsDragging() const { return m_Dragging; }
    bool IsCoasting() const { return m_InertiaActive; }
    float GetSwitchTimer() const { return m_SwitchTimer; }

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void SimpleTouchStart(SGestureEventInfo& gesture) override;
    void SimpleTouchEnd(SGestureEventInfo& gesture) override;
    void SimpleTouchCancel(SGestureEventInfo& gesture) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    // A duration that is no positive finite number (0, negative, NaN, infinite) switches at once.
    bool HasSwitchDuration() const { return m_SwitchDuration > 0.0f && m_SwitchDuration < kEndlessSwitch; }
    // The placement is over: the field takes switches again and tells content.
    void CompleteSwitch();
    // After an animated placement that started no timer (no duration, or nothing to fly), the switch ends
    // at once rather than holding the field for ever.
    void CompleteSwitchUnlessTimed();
    void ClearInertia();
    std::shared_ptr<CHierarchyObject2D> CurrentObject() const;
    // The shown symbol's left, top and height in the field's frame measured from its upper left corner.
    bool MeasureCurrent(float& left, float& top, float& height);
    void LogNoValidPositions() const;

    int32_t m_CursorUp = 12;
    int32_t m_CursorDown = 16;
    std::vector<reference_ptr<CHierarchyObject2D>> m_Objects;
    int32_t m_InitialObject = 0;
    reference_ptr<CHierarchyObject2D> m_WidgetStore;
    bool m_StartCollapsed = false;
    float m_SwitchDuration = 1.0f;
    int32_t m_CurrentPosition = 0;
    bool m_Started = false;
    std::vector<int32_t> m_ValidObjects{0};

    int32_t m_PreviousPosition = 0;
    bool m_Moving = false;
    float m_SwitchTimer = 0.0f;
    bool m_Switching = false;
    bool m_Dragging = false;
    vec2 m_DragStartPoint;
    vec2 m_DragVelocity;
    float m_DragStartOffset = 0.0f;
    bool m_InertiaActive = false;
    float m_InertiaStartOffset = 0.0f;
    float m_InertiaSpeed = 0.0f;
    float m_InertiaTime = 0.0f;
    float m_InertiaDirection = 1.0f;
};
} // namespace Tovra
