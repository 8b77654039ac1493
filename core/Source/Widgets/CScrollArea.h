#pragma once
// A window that scrolls one content object ("Anchor to move") up and down inside its own rectangle: a touch
// that begins inside it drags the content (whatever widget of the content it began on), a release goes on as
// a fling slowed by 1000 units per second squared, and in snap mode the fling ends on one of evenly spaced
// sections. It can also scroll by itself, follows the mouse wheel and keeps a linked scroll bar and a free
// indicator panel in step. The area hears touches as an input listener of the widgets input manager while
// it is visible, not through the hit-tested widget path.

#include <cstdint>
#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CScrollBar;

class CScrollArea : public CWidget
{
    TV_RTTI_CLASS(CScrollArea, CWidget)

public:
    // Bits of the flag-field word.
    static constexpr uint32_t kAutoScrollBit = 0x80;
    static constexpr uint32_t kAutoScrollLoopBit = 0x100;
    // The fastest fling and its deceleration, in units per second (squared).
    static constexpr float kMaxFlingSpeed = 950.0f;
    static constexpr float kFlingDeceleration = 1000.0f;
    // Releases slower than this settle where the finger left the content.
    static constexpr float kMinFlingSpeed = 5.0f;
    // A click on the bar's arrows or track flings at half the fastest speed.
    static constexpr float kBarClickFlingSpeed = 475.0f;

    CScrollArea();

    // ---- The position model
    // The anchor's height in the area's units; 0 without an anchor.
    float GetContentHeight();
    // How far the content's top lies above the area's top; 0 when the content is not taller than the area.
    float GetScrollPosition();
    // Places the content; false when the request lay outside [0, content - area height] (or nothing
    // can scroll). With notify the bar and the indicator follow.
    bool SetScrollPosition(float position, bool round, bool notify);
    // The bar and the indicator for a ratio of the range in [0, 1].
    void AdjustScrollPosition(float ratio);
    void ResetScroll();

    // ---- Motion
    void StartInertia(float start, float velocity);
    void Fling(float velocity);
    void BeginTouch(const vec2& localPoint);
    void OnDragUpdate(const vec2& localPoint);
    void EndTouch(const vec2& localPoint);
    void CancelTouch();
    using CHierarchyObject::IsAnimating;
    bool IsAnimating() const { return m_Animating; }
    float GetAnimationTarget() const { return m_AnimationTarget; }
    float GetAnimationDuration() const { return m_AnimationDuration; }
    bool IsTracking() const { return m_Tracking; }
    float GetVelocity() const { return m_Velocity; }

    // ---- Listening for touches and the wheel
    // Asks for registration; deferred, it happens at the next update.
    void RegisterGestureListener(bool deferred);
    // Stops tracking and drops the area from the widgets input manager.
    void ReleaseCapture();
    void UnregisterGestureListener() { ReleaseCapture(); }
    bool IsListening() const { return m_Listening; }

    // ---- The linked bar
    void ScrollBarChangedValue();
    void OnScrollBarFadeInFinished(const SEventCallInfo& info);
    void OnScrollBarFadeOutFinished(const SEventCallInfo& info);
    bool IsBarShown() const { return m_BarShown; }
    bool IsBarFading() const { return m_BarFading; }
    bool IsPanelShown() const { return m_PanelShown; }

    void SetAnchor(const std::shared_ptr<CHierarchyObject2D>& anchor);
    void SetScrollBar(const std::shared_ptr<CScrollBar>& bar);

    // ---- Overrides
    void Update(float frameTime) override;
    void OnLoad() override;
    void EnterLocation() override;
    void LeaveLocation() override;
    void Show() override;
    void Hide() override;
    void OnVisibilityChange() override;
    void SetParent(CHierarchyObject* parent) override;
    void OnParentMoved(CHierarchyObject* moved, int32_t depth) override;
    void Destroy() override;
    void OnInputGestureStart(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture) override;
    void OnInputGestureUpdate(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture) override;
    void OnInputGestureEnd(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture) override;
    void OnInputGestureCancel(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture) override;
    void OnInputMouseWheel(const std::shared_ptr<CWidget>& widget, float delta, int32_t modifiers) override;

private:
    // The anchor's top-left and bottom-right corners in the area's space.
    bool AnchorCorners(CHierarchyObject2D& anchor, vec2& top, vec2& bottom);
    void StopAnimation();
    bool IsBarDragged();
    void PlaceInParentAt(CHierarchyObject2D& object, const vec2& areaPoint);

    float m_AutoScrollSpeed = 50.0f;
    float m_AutoScrollRestoreTime = 3.0f;
    bool m_SnapMode = false;
    uint32_t m_SnapTopOffset = 0;
    uint32_t m_SnapBottomOffset = 0;
    uint32_t m_SnapSections = 0;
    reference_ptr<CHierarchyObject2D> m_Anchor;
    reference_ptr<CWidget> m_ScrollbarPanel;
    reference_ptr<CScrollBar> m_Scrollbar;
    bool m_EnableScrollbarFade = false;
    float m_ScrollbarFadeTime = 0.5f;
    float m_ScrollbarVisibleTime = 2.0f;

    bool m_Listening = false;
    bool m_ListeningWanted = false;
    bool m_Tracking = false;
    bool m_Animating = false;
    float m_AnimationStart = 0.0f;
    float m_AnimationTarget = 0.0f;
    float m_AnimationDuration = 0.0f;
    float m_AnimationElapsed = 0.0f;
    vec2 m_TouchStart{0.0f, 0.0f};
    float m_PositionAtTouchStart = 0.0f;
    float m_LastY = 0.0f;
    uint32_t m_LastTimeMs = 0;
    float m_Velocity = 0.0f;
    bool m_PanelShown = false;
    float m_PanelTimer = 0.0f;
    bool m_BarShown = false;
    bool m_BarFading = false;
    float m_BarVisibleTimer = 0.0f;
    bool m_UpdatingBar = false;
    bool m_MovedByBarDrag = false;
    bool m_AtEnd = false;
    bool m_EndEventFired = false;
    float m_RestoreCountdown = 0.0f;
};
} // namespace Tovra
