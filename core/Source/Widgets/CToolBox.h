#pragma once
// A drawer: a panel that slides between a shown and a hidden place along its own vertical axis (turned
// with the box). Its slot objects are stacked from its top edge, hidden slots taking no room, and the box
// takes their height. A handle ("Drag Widget") pulls it along the slide, settles it at the nearer end when
// released and toggles it when clicked; while it is open, a first touch anywhere outside it closes it.
// "ShowRatio" says how far it is open: 0 hidden, 1 shown.

#include <cstdint>
#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CDragWidget;

class CToolBox : public CPanel
{
    TV_RTTI_CLASS(CToolBox, CPanel)

public:
    enum ESlide : uint8_t
    {
        SLIDE_NONE = 0,
        SLIDE_SHOWING = 1,
        SLIDE_HIDING = 2,
    };
    // The slot count before the first layout: loading never counts as slots appearing.
    static constexpr uint8_t kNoSlotsCounted = 255;

    CToolBox();

    // Both answer true. notify repeats the arrival event when the box is already at that end.
    bool ShowToolBox(bool instant, bool notify);
    bool HideToolBox(bool instant, bool notify);
    // Goes to the nearer end (exactly half open counts as hidden), or with toggle to the other one.
    void Settle(bool toggle, bool notify);
    void SettleInstantly(bool toggle);
    // Projects the point (parent space) onto the slide: sets "ShowRatio", moves the box and its handle.
    void SetToolBoxPosition(const vec2& point);
    void ComputeEndPositions();
    void UpdateSlots();
    void RegisterWidgetEvents();
    void RegisterOutsideTouchListener();
    void UnregisterOutsideTouchListener();
    void CloseOnOutsideTouch();

    float GetShowRatio() const { return m_ShowRatio; }
    uint8_t GetSlide() const { return m_Slide; }
    float GetSlideDuration() const { return m_Duration; }
    float GetSpeedFactor() const { return m_SpeedFactor; }
    const vec2& GetShownPosition() const { return m_ShownPosition; }
    const vec2& GetHiddenPosition() const { return m_HiddenPosition; }
    bool IsListening() const { return m_Listening; }

    // Reflected handlers the handle and the slots are connected to.
    void OnWidgetDragStart(SDragGestureEventInfo* gesture);
    void OnWidgetDragUpdate(SDragGestureEventInfo* gesture);
    void OnWidgetDragEnd(SDragGestureEventInfo* gesture);
    void OnWidgetDragCancel(SDragGestureEventInfo* gesture);
    void OnWidgetClick(vec2 position);
    void OnSlotChanged();

    void Update(float frameTime) override;
    void OnLoad() override;
    void FastForward() override;
    bool IsAnimating(float& remaining) override;
    void Destroy() override;
    void OnInputGestureRecognized(const std::shared_ptr<CWidget>& target,
                                  SGestureEventInfo* gesture) override;

private:
    void StartSlide(ESlide slide);
    void JumpTo(bool shown);
    void OnShown();
    void OnHidden();
    vec2 DragPointInParent(const SDragGestureEventInfo& gesture) const;
    vec2 SlideVector();

    reference_ptr<CDragWidget> m_DragWidget;
    reference_ptr<CHierarchyObject2D> m_DragWidgetRoot;
    std::vector<reference_ptr<CHierarchyObject2D>> m_SlotRoots;
    bool m_ShowOnSlotActivated = true;
    float m_ShowAnimTime = 0.5f;
    float m_HideAnimTime = 1.5f;
    float m_ShowRatio = 1.0f;

    vec2 m_ShownPosition{0.0f, 0.0f};
    vec2 m_HiddenPosition{0.0f, 0.0f};
    vec2 m_DragWidgetAnchor{0.0f, 0.0f};
    vec2 m_GrabOffset{0.0f, 0.0f};
    uint8_t m_Slide = SLIDE_NONE;
    float m_Duration = 0.0f;
    float m_Elapsed = 0.0f;
    float m_StartRatio = 0.0f;
    float m_SpeedFactor = 1.0f;
    uint8_t m_VisibleSlots = kNoSlotsCounted;
    bool m_Listening = false;
};
} // namespace Tovra
