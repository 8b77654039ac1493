#pragma once
// Carries the content of a point-and-click scene wider than the screen. The player drags anywhere to look
// around: the scroller follows the pointer, scaled by its multiplier and held inside the scene's zooming
// rectangle, and on release glides back home, or to where its target sits in the middle of the screen.
// Content centres it on any widget with the action below, whose follow-up actions run when the glide ends.

#include <memory>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
struct SEventCallInfo;

class CSceneScroller : public CWidget
{
    TV_RTTI_CLASS(CSceneScroller, CWidget)

public:
    // The multiplier at or below this size switches dragging off.
    static constexpr float kNoDragMultiplier = 0.001f;

    virtual void AutocenterScreen() { StartAutocenter(false); }
    // A glide home, aimed at the target when there is one; fireFinished arms "OnScrollFinished".
    virtual void StartAutocenter(bool fireFinished);
    // A glide that brings an absolute point to the middle of the screen.
    virtual void CenterOnPoint(bool fireFinished, const vec2& point);
    virtual void DisableInput();
    virtual void EnableInput() { RegisterForDrag(false); }
    virtual void DisableConstant() { m_ConstantAutocenter = false; }
    virtual void EnableConstant() { m_ConstantAutocenter = true; }
    virtual void DragTo(const vec2& point, const vec2& multiplier);
    // Moves by the step held inside the rectangle; true when that moved less than a unit.
    virtual bool ScrollBy(const vec2& step, const rect& area);
    virtual vec2 GetScreenSize();
    void RegisterForDrag(bool suppress);

    bool IsRegistered() const { return m_Registered; }
    bool IsDragging() const { return m_Dragging; }
    const vec2& GetHomePosition() const { return m_HomePosition; }

    void Update(float frameTime) override;
    void EnterLocation() override;
    void LeaveLocation() override;
    void OnInputGestureStart(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture) override;
    void OnInputGestureUpdate(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture) override;
    void OnInputGestureEnd(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture) override;
    void OnInputGestureCancel(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture) override;

private:
    bool IsForReport() const;
    // The zooming rectangle of the scroller's scene; false outside a 2-D scene.
    bool GetArea(rect& area) const;
    void Finished();

    reference_ptr<CHierarchyObject2D> m_AutocenterTarget;
    bool m_Registered = false;
    bool m_Homing = false;
    bool m_Dragging = false;
    bool m_ConstantAutocenter = false;
    bool m_EnableScrolling = true;
    bool m_FinishArmed = true;
    float m_Countdown = 0.0f;
    float m_Duration = 1.0f;
    float m_ScrollRangeMultiplier = 2.0f;
    vec2 m_HomePosition{0.0f, 0.0f};
    vec2 m_LastDragPoint{0.0f, 0.0f};
};

class CSetSceneScrollerAction : public CActionLogic
{
    TV_RTTI_CLASS(CSetSceneScrollerAction, CActionLogic)

public:
    // "AutoScrolling": leave "Constant Autocenter" as it is, switch it on or off.
    enum EAutoScrolling : int32_t
    {
        kKeepConstant = 0,
        kConstantOn = 1,
        kConstantOff = 2,
    };

    void OnActionEnded(const SEventCallInfo& info);

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CSceneScroller> m_TargetScroller;
    reference_ptr<CWidget> m_TargetWidget;
    bool m_DisableScrolling = false;
    int32_t m_AutoScrolling = kKeepConstant;
};
} // namespace Tovra
