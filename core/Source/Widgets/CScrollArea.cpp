/*
 * Scrolls a content object, the anchor, vertically within the area by moving it, and keeps an
 * optional bar and indicator panel in step. The position is not stored: it is read back from where
 * the anchor stands, and changes go through SetScrollPosition, which limits them to the scroll
 * range. Touches, the wheel, the linked bar and auto scroll lead there, either directly or through
 * an animation that StartInertia sets up and Update plays. Showing the area only asks for gesture
 * listening; the next Update outside the editor carries it out.
 */
#include "core/Source/Widgets/CScrollArea.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/Widgets/CScrollBar.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Threads/Clock.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CScrollArea, 0)

namespace
{
// The indicator panel fades in quickly on the first move and out half a second after the last.
constexpr float kScrollPanelFadeIn = 0.125f;
constexpr float kScrollPanelHoldTime = 0.5f;
constexpr float kScrollPanelFadeOut = 0.5f;

// The half added before the conversion rounds to a whole unit: 12.6 goes in as 13.1 and comes out
// as 13.
float RoundScrollUnits(float value)
{
    return static_cast<float>(SaturatedInt32(value + 0.5f));
}

// Looked up at each call instead of being kept. The result is null when there is no hierarchy
// input, so callers test it before use.
std::shared_ptr<IWidgetsInputManager> ScrollInputManager()
{
    const std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    return input ? input->GetWidgetsInputManager() : nullptr;
}
} // namespace

CScrollArea::CScrollArea()
{
    // Looping is on from the start, but it has no effect until the separate auto scroll bit is set
    // too. Or-ing the bit in leaves the rest of the field as it was.
    m_BoolFields |= kAutoScrollLoopBit;
}

void CScrollArea::SetAnchor(const std::shared_ptr<CHierarchyObject2D>& anchor)
{
    m_Anchor = reference_ptr<CHierarchyObject2D>(anchor);
}

void CScrollArea::SetScrollBar(const std::shared_ptr<CScrollBar>& bar)
{
    m_Scrollbar = reference_ptr<CScrollBar>(bar);
    // The bar calls back by name, so this string must match the function name given in
    // RegisterMembers.
    if (bar)
        bar->ConnectUniqueTriggerTo("On change value", this, "ScrollBarChangedValue");
}

// ---- The position model ----------------------------------------------------------------------------------

bool CScrollArea::AnchorCorners(CHierarchyObject2D& anchor, vec2& top, vec2& bottom)
{
    // Both corners pass through world space, so the results are in the area's own units whatever
    // parent or scale the anchor has.
    top = WorldToLocal(anchor.LocalToWorld(vec2{0.0f, 0.0f}, true), true);
    bottom = WorldToLocal(anchor.LocalToWorld(vec2{anchor.GetWidth(), anchor.GetHeight()}, true), true);
    return true;
}

// Measured between the transformed corners, so scale counts: content 300 units high, drawn at
// twice the area's scale, gives 600. Without an anchor the height is 0.
float CScrollArea::GetContentHeight()
{
    const std::shared_ptr<CHierarchyObject2D> anchor = m_Anchor.lock();
    if (!anchor)
        return 0.0f;
    vec2 top;
    vec2 bottom;
    AnchorCorners(*anchor, top, bottom);
    return bottom.y - top.y;
}

// The position is how far the content's top lies above the area's top: a top.y of -120 reads as
// 120. Content no taller than the area cannot scroll and reads as 0 wherever the anchor stands.
float CScrollArea::GetScrollPosition()
{
    const std::shared_ptr<CHierarchyObject2D> anchor = m_Anchor.lock();
    if (!anchor)
        return 0.0f;
    vec2 top;
    vec2 bottom;
    AnchorCorners(*anchor, top, bottom);
    if (bottom.y - top.y - m_Height > 0.0f)
        return -top.y;
    return 0.0f;
}

// Only the difference between two world points is applied, so the object does not have to be a
// child of the area, and its size and pivot need no separate handling.
void CScrollArea::PlaceInParentAt(CHierarchyObject2D& object, const vec2& areaPoint)
{
    // The object's top-left corner goes to the point; its pivot moves by as much.
    const vec2 corner = object.LocalToWorld(vec2{0.0f, 0.0f}, true);
    const vec2 target = LocalToWorld(areaPoint, true);
    const vec2 position = object.GetPositionAbsolute();
    object.SetPositionAbsolute(vec2{position.x + target.x - corner.x, position.y + target.y - corner.y});
}

// Returns true only if the request lay within the range. With an area 200 high and content 500
// high the range is 300: a position of 120 puts the content's top at y = -120 and returns true,
// while 350 stops at 300 and returns false. Without an anchor, or when the content fits, nothing
// moves and the result is also false. Update relies on this to end an animation that runs into a
// limit. Pass notify as false when the bar itself is the source of the move.
bool CScrollArea::SetScrollPosition(float position, bool round, bool notify)
{
    const std::shared_ptr<CHierarchyObject2D> anchor = m_Anchor.lock();
    if (!anchor)
        return false;
    // Restarted before the range test, so even a request that moves nothing postpones the bar's
    // fade-out.
    m_BarVisibleTimer = 0.0f;
    vec2 top;
    vec2 bottom;
    AnchorCorners(*anchor, top, bottom);
    const float range = bottom.y - top.y - m_Height;
    // Written as a negation so that a range that is not a number is rejected too. Past this point
    // the range is positive, which the division for the bar's ratio needs.
    if (!(range > 0.0f))
        return false;
    if (round)
        position = RoundScrollUnits(position);
    bool inside = true;
    bool atEnd = false;
    if (!(position >= 0.0f))
    {
        // Below the top, and anything that is not a number, stops at the top.
        position = 0.0f;
        inside = false;
    }
    else if (position > range)
    {
        position = range;
        inside = false;
        atEnd = true;
    }
    // Passing top.x back keeps the content's horizontal place; only the vertical one changes.
    PlaceInParentAt(*anchor, vec2{top.x, -position});
    if (notify)
        AdjustScrollPosition(position / range);
    // Each arrival at the end is reported once by the next update.
    if (atEnd && !m_AtEnd)
        m_EndEventFired = false;
    // Stored after the comparison above, which needs the value from the previous move. Further
    // pushes against the end therefore do not arm the event again.
    m_AtEnd = atEnd;
    return inside;
}

bool CScrollArea::IsBarDragged()
{
    const std::shared_ptr<CScrollBar> bar = m_Scrollbar.lock();
    return bar && bar->IsDragging();
}

// Takes the position as a share of the range, 0 at the top and 1 at the end. The panel and the bar
// are independent: either may be absent.
void CScrollArea::AdjustScrollPosition(float ratio)
{
    if (const std::shared_ptr<CWidget> panel = m_ScrollbarPanel.lock())
    {
        const vec2 size =
            WorldVectorToLocal(panel->LocalVectorToWorld(vec2{panel->GetWidth(), panel->GetHeight()}));
        // The panel travels over the height it does not fill itself. In an area 200 high, a panel
        // 40 high has 160 free, so a ratio of 0.5 puts its top at 80. A panel as tall as the area
        // is neither moved nor shown.
        const float free = m_Height - size.y;
        if (free > 0.0f)
        {
            PlaceInParentAt(*panel, vec2{RoundScrollUnits(m_Width - size.x), RoundScrollUnits(free * ratio)});
            if (!m_PanelShown)
            {
                panel->FadeIn(kScrollPanelFadeIn);
                m_BarVisibleTimer = 0.0f;
                m_PanelShown = true;
            }
            // Restarted at each move, so the hold time in Update counts from the last one.
            m_PanelTimer = 0.0f;
        }
    }
    const std::shared_ptr<CScrollBar> bar = m_Scrollbar.lock();
    if (!bar)
        return;
    if (bar->IsDragging())
    {
        // The bar leads while its slider is held: writing its value back would fight the player's hand.
        TV_LOG_INFO(0, "DraggingScrollBar");
        return;
    }
    // Setting the value can raise the bar's change trigger, which leads back to
    // ScrollBarChangedValue. The flag makes that call return at once; without it the area's own
    // update would be taken for a click on the bar and start a fling.
    m_UpdatingBar = true;
    bar->SetValueProperty(bar->GetMinValue() + ratio * (bar->GetMaxValue() - bar->GetMinValue()));
    // m_BarFading covers both directions, so no fade starts while another is running. The alpha is
    // zeroed first to let the bar come in from invisible.
    if (!m_BarShown && m_EnableScrollbarFade && !m_BarFading)
    {
        m_BarFading = true;
        bar->ConnectUniqueTriggerTo("OnFadeInFinished", this, "OnScrollBarFadeInFinished");
        bar->SetAlpha(0.0f);
        bar->FadeIn(m_ScrollbarFadeTime);
    }
    m_UpdatingBar = false;
}

void CScrollArea::OnScrollBarFadeInFinished(const SEventCallInfo& info)
{
    // The visible time starts when the bar is fully in, so the fade itself does not use any of it
    // up.
    m_BarVisibleTimer = 0.0f;
    m_BarFading = false;
    m_BarShown = true;
    CRttiClass* sender = info.m_Sender ? info.m_Sender.get() : m_Scrollbar.lock().get();
    if (sender != nullptr)
        sender->DisconnectTriggerFrom("OnFadeInFinished", this, "OnScrollBarFadeInFinished");
}

// Clearing both flags is what allows the next AdjustScrollPosition to fade the bar in again. The
// trigger is dropped because each fade-out connects it anew.
void CScrollArea::OnScrollBarFadeOutFinished(const SEventCallInfo& info)
{
    m_BarShown = false;
    m_BarFading = false;
    CRttiClass* sender = info.m_Sender ? info.m_Sender.get() : m_Scrollbar.lock().get();
    if (sender != nullptr)
        sender->DisconnectTriggerFrom("OnFadeOutFinished", this, "OnScrollBarFadeOutFinished");
}

void CScrollArea::ResetScroll()
{
    SetScrollPosition(0.0f, true, false);
    StopAnimation();
    m_PositionAtTouchStart = 0.0f;
    m_TouchStart = vec2{0.0f, 0.0f};
    m_RestoreCountdown = 0.0f;
    // Called directly because SetScrollPosition returns early when there is nothing to scroll, and
    // the bar must go back to its start then too. This call may fade the panel in, so hiding the
    // panel has to come after it.
    AdjustScrollPosition(0.0f);
    if (const std::shared_ptr<CWidget> panel = m_ScrollbarPanel.lock())
        panel->Hide();
}

// ---- Motion ----------------------------------------------------------------------------------------------

void CScrollArea::StopAnimation()
{
    m_Animating = false;
    m_AnimationStart = 0.0f;
    m_AnimationTarget = 0.0f;
    m_AnimationDuration = 0.0f;
    m_AnimationElapsed = 0.0f;
}

// Plans a move that slows evenly to a stop and leaves the playing to Update. A velocity of zero
// gives no distance and no duration, so the next Update simply applies the target; callers use
// that to settle the content, on a snap point in snap mode.
void CScrollArea::StartInertia(float start, float velocity)
{
    const float speed = std::min(std::fabs(velocity), kMaxFlingSpeed);
    const float sign = velocity > 0.0f ? 1.0f : velocity < 0.0f ? -1.0f : 0.0f;
    const float seconds = speed / kFlingDeceleration;
    // This equals speed squared over twice the deceleration. For example, a speed of 1000 against
    // a deceleration of 2000 would last 0.5 seconds and cover 500 - 250 = 250 units.
    const float distance = speed * seconds - kFlingDeceleration * seconds * seconds / 2.0f;
    float target = start + sign * distance;
    float duration = seconds;
    const float height = GetContentHeight();
    // The test also guarantees a positive height, and std::clamp below needs its lower limit not
    // to exceed the upper one. Targets at or beyond the ends skip snapping and are limited later
    // by SetScrollPosition.
    if (m_SnapMode && target > 0.0f && target < height)
    {
        // The snap points: both ends, the two bounds and the section marks between them. The upper bound
        // is the content's end lowered by "Snap Bottom Offset", so the offset has an effect.
        const float lower = std::clamp(static_cast<float>(m_SnapTopOffset), 0.0f, height);
        const float upper = std::clamp(height - static_cast<float>(m_SnapBottomOffset), lower, height);
        // These two close in on the target from both sides. Throughout, below <= target < above
        // holds, so the division that yields the share never has a zero divisor.
        float below = 0.0f;
        float above = height;
        const auto consider = [&](float point)
        {
            if (point > target && point < above)
                above = point;
            if (point <= target && point > below)
                below = point;
        };
        consider(lower);
        consider(upper);
        // Zero or one section adds no marks. With bounds 20 and 420 and four sections, the marks
        // are 120, 220 and 320.
        const uint32_t sections = m_SnapSections;
        for (uint32_t i = 1; sections > 1 && i < sections; ++i)
            consider(lower + static_cast<float>(i) * (upper - lower) / static_cast<float>(sections));
        const float share = (target - below) / (above - below);
        // The nearer point wins, and an exact middle goes to the lower one. A target of 190
        // between 120 and 220 has a share of 0.7, so it snaps to 220 in 0.7 seconds. Either branch
        // gives a duration from half a second to one second, replacing the one computed from the
        // speed.
        if (share > 0.5f)
        {
            target = above;
            duration = share;
        }
        else
        {
            target = below;
            duration = 1.0f - share;
        }
    }
    m_AnimationStart = start;
    m_AnimationTarget = target;
    m_AnimationDuration = duration;
    m_AnimationElapsed = 0.0f;
    m_Animating = true;
}

void CScrollArea::Fling(float velocity)
{
    StartInertia(GetScrollPosition(), velocity);
}

void CScrollArea::BeginTouch(const vec2& localPoint)
{
    // Read from the anchor's actual place, so a touch during an animation holds the content where
    // it is at that moment.
    m_PositionAtTouchStart = GetScrollPosition();
    m_TouchStart = localPoint;
    m_LastY = localPoint.y;
    m_Velocity = 0.0f;
    m_LastTimeMs = GetTickMs();
    StopAnimation();
}

void CScrollArea::OnDragUpdate(const vec2& localPoint)
{
    const uint32_t now = GetTickMs();
    // Unsigned subtraction gives the right gap even if the 32-bit tick value wraps past zero
    // between two samples.
    const uint32_t elapsed = now - m_LastTimeMs;
    // Two samples in one millisecond say nothing of the speed: the last velocity stays.
    if (elapsed > 0)
        m_Velocity = (localPoint.y - m_LastY) * 1000.0f / static_cast<float>(elapsed);
    TV_LOG_DEBUG(1, "VELOCITY: %f", static_cast<double>(m_Velocity));
    m_LastY = localPoint.y;
    m_LastTimeMs = now;
    // Measured from the start of the touch, not from the last sample, so clamping and rounding do
    // not add up. From position 100, a finger going from y = 50 to y = 80 gives 70. A finger that
    // overshoots a limit must come back by the same amount before the content moves again.
    SetScrollPosition(m_PositionAtTouchStart - (localPoint.y - m_TouchStart.y), false, true);
}

void CScrollArea::EndTouch(const vec2& localPoint)
{
    // The position falls while the finger moves down: the fling goes the other way of the finger.
    const float velocity = -m_Velocity;
    // A fast release flings from the current position. A slow one stays where the drag led, and
    // zero velocity leaves only the snapping to act.
    if (std::fabs(velocity) >= kMinFlingSpeed)
        StartInertia(GetScrollPosition(), velocity);
    else
        StartInertia(m_PositionAtTouchStart - (localPoint.y - m_TouchStart.y), 0.0f);
    m_PositionAtTouchStart = 0.0f;
    m_TouchStart = vec2{0.0f, 0.0f};
}

void CScrollArea::CancelTouch()
{
    // The finger's speed is ignored here: a cancelled touch settles from where the content stands.
    StartInertia(GetScrollPosition(), 0.0f);
    m_PositionAtTouchStart = 0.0f;
    m_TouchStart = vec2{0.0f, 0.0f};
}

// ---- Listening -------------------------------------------------------------------------------------------

void CScrollArea::RegisterGestureListener(bool deferred)
{
    // The wish is recorded before any early return, so Update can try again each frame until an
    // input manager is available.
    m_ListeningWanted = true;
    if (deferred || m_Listening || IsInEditor())
        return;
    const std::shared_ptr<IWidgetsInputManager> manager = ScrollInputManager();
    const std::shared_ptr<CHierarchyObject> self = DynamicCast<CHierarchyObject>(GetSelf());
    if (!manager || !self)
        return;
    // Several gesture types are requested, but the gesture handlers below act only on
    // GESTURE_SIMPLE_TOUCH.
    manager->AddListener(self, {GESTURE_DRAG, GESTURE_PRESS, GESTURE_FIRST_TOUCH, GESTURE_SIMPLE_TOUCH});
    m_Listening = true;
}

void CScrollArea::ReleaseCapture()
{
    m_Tracking = false;
    // Withdrawing the wish matters as much as leaving the manager: otherwise the next Update would
    // register the area again.
    m_ListeningWanted = false;
    if (!m_Listening)
        return;
    // Forgetting also drops whatever gesture the manager still holds for the area.
    if (const std::shared_ptr<IWidgetsInputManager> manager = ScrollInputManager())
        manager->ForgetWidget(this);
    m_Listening = false;
}

void CScrollArea::OnInputGestureStart(const std::shared_ptr<CWidget>& /*target*/, SGestureEventInfo* gesture)
{
    if (gesture == nullptr || gesture->type != GESTURE_SIMPLE_TOUCH || !m_Listening)
        return;
    // A touch that is moving the bar must not drag the content as well, since the two would pull
    // the position in different directions.
    if (!IsInputEnabled() || !HitTest(gesture->position) || IsBarDragged())
        return;
    BeginTouch(WorldToLocal(gesture->position, true));
    m_Tracking = true;
}

void CScrollArea::OnInputGestureUpdate(const std::shared_ptr<CWidget>& /*target*/, SGestureEventInfo* gesture)
{
    if (gesture == nullptr || gesture->type != GESTURE_SIMPLE_TOUCH || !m_Tracking)
        return;
    if (IsBarDragged())
    {
        // Once the bar takes over, the touch is given up without settling. With tracking off, the
        // later end or cancel of this gesture is ignored.
        m_Tracking = false;
        return;
    }
    OnDragUpdate(WorldToLocal(gesture->position, true));
    m_BarVisibleTimer = 0.0f;
}

void CScrollArea::OnInputGestureEnd(const std::shared_ptr<CWidget>& /*target*/, SGestureEventInfo* gesture)
{
    if (gesture == nullptr || gesture->type != GESTURE_SIMPLE_TOUCH || !m_Tracking)
        return;
    EndTouch(WorldToLocal(gesture->position, true));
    m_Tracking = false;
}

void CScrollArea::OnInputGestureCancel(const std::shared_ptr<CWidget>& /*target*/, SGestureEventInfo* gesture)
{
    if (gesture == nullptr || gesture->type != GESTURE_SIMPLE_TOUCH || !m_Tracking)
        return;
    CancelTouch();
    m_Tracking = false;
}

void CScrollArea::OnInputMouseWheel(const std::shared_ptr<CWidget>& /*widget*/, float delta,
                                    int32_t /*modifiers*/)
{
    if (!m_Listening)
        return;
    // A running animation would overwrite the wheel's position at the next Update, so it is
    // stopped first. A positive delta scrolls toward the top.
    StopAnimation();
    SetScrollPosition(GetScrollPosition() - delta, false, true);
}

// ---- The linked bar --------------------------------------------------------------------------------------

void CScrollArea::ScrollBarChangedValue()
{
    // Changes made by AdjustScrollPosition, and those that arrive while a finger drags the
    // content, are not the player's use of the bar.
    if (m_UpdatingBar || m_Tracking)
        return;
    const std::shared_ptr<CScrollBar> bar = m_Scrollbar.lock();
    const std::shared_ptr<CHierarchyObject2D> anchor = m_Anchor.lock();
    if (!bar || !anchor)
        return;
    const float span = bar->GetMaxValue() - bar->GetMinValue();
    // A bar without a range stands at its start.
    const float ratio = span != 0.0f ? (bar->GetValue() - bar->GetMinValue()) / span : 0.0f;
    const float range = GetContentHeight() - m_Height;
    if (bar->IsDragging())
    {
        // The bar already shows this value, so notify is off. The flag set next tells Update to
        // settle the content when the bar is let go.
        SetScrollPosition(ratio * range, true, false);
        m_MovedByBarDrag = true;
        m_BarVisibleTimer = 0.0f;
        return;
    }
    // A change without dragging only picks the direction of a fling at fixed speed. With a range
    // of 300, a ratio of 0.5 asks for 150; content at 200 is past it and is flung back toward the
    // top.
    const float difference = GetScrollPosition() - ratio * range;
    Fling(difference > 0.0f ? -kBarClickFlingSpeed : kBarClickFlingSpeed);
}

// ---- Update and life cycle -------------------------------------------------------------------------------

void CScrollArea::Update(float frameTime)
{
    CWidget::Update(frameTime);
    if (IsInEditor())
        return;
    if (m_ListeningWanted && !m_Listening)
        RegisterGestureListener(false);
    // The event waits until the finger is lifted, so it does not fire in the middle of a drag held
    // against the end.
    if (m_AtEnd && !m_EndEventFired && !m_Tracking)
    {
        m_EndEventFired = true;
        FireActions("OnScrollEnd");
    }
    const std::shared_ptr<CScrollBar> bar = m_Scrollbar.lock();
    if (bar && !bar->IsDragging() && m_MovedByBarDrag)
    {
        // After a drag of the bar the content settles (on a snap point in snap mode).
        StartInertia(GetScrollPosition(), 0.0f);
        m_MovedByBarDrag = false;
    }
    // Motion keeps the panel from timing out and reloads the auto scroll delay, which therefore
    // counts from the last frame of a touch or animation.
    if (m_Animating || m_Tracking)
    {
        m_PanelTimer = 0.0f;
        m_RestoreCountdown = m_AutoScrollRestoreTime;
    }
    if (m_Animating)
    {
        m_AnimationElapsed += frameTime;
        // A duration of zero counts as finished, which avoids the division and applies the target
        // in this same frame.
        const float progress = m_AnimationDuration > 0.0f ? m_AnimationElapsed / m_AnimationDuration : 1.0f;
        if (progress >= 1.0f)
        {
            // The last step uses the target itself, so the end does not depend on frame length.
            // Before that, the square root makes the motion start fast and slow down: a quarter of
            // the time covers half the distance.
            SetScrollPosition(m_AnimationTarget, false, true);
            StopAnimation();
        }
        else if (!SetScrollPosition(m_AnimationStart +
                                        (m_AnimationTarget - m_AnimationStart) * std::sqrt(progress),
                                    false, true))
            StopAnimation();
    }
    else if (!m_Tracking && (m_BoolFields & kAutoScrollBit) != 0)
    {
        if (m_RestoreCountdown > 0.0f)
            m_RestoreCountdown = std::max(0.0f, m_RestoreCountdown - frameTime);
        else
        {
            const float before = GetScrollPosition();
            // With notify off, auto scroll brings up neither the bar nor the panel.
            const bool moved = SetScrollPosition(before + m_AutoScrollSpeed * frameTime, false, false);
            const float after = GetScrollPosition();
            // A step cut short means the end was reached. From 298 with a range of 300, a step of
            // 5 stops at 300: the position still grew, so OnAutoScrollEnd fires. The next step
            // begins and ends at 300 and stays silent.
            if (!moved)
            {
                if ((m_BoolFields & kAutoScrollLoopBit) != 0)
                {
                    FireActions("OnAutoScrollLoop");
                    SetScrollPosition(0.0f, true, false);
                }
                else if (after > before)
                    FireActions("OnAutoScrollEnd");
            }
        }
    }
    if (m_PanelShown)
    {
        m_PanelTimer += frameTime;
        if (m_PanelTimer >= kScrollPanelHoldTime)
        {
            if (const std::shared_ptr<CWidget> panel = m_ScrollbarPanel.lock())
                panel->FadeOut(kScrollPanelFadeOut);
            m_PanelTimer = 0.0f;
            m_PanelShown = false;
        }
    }
    // Moves reset the timer through SetScrollPosition, so the fade-out begins only after a full
    // visible time without any. m_BarShown stays set until the fade-out has finished.
    if (m_EnableScrollbarFade && m_BarShown && !m_BarFading)
    {
        m_BarVisibleTimer += frameTime;
        if (m_BarVisibleTimer >= m_ScrollbarVisibleTime && bar)
        {
            bar->FadeOut(m_ScrollbarFadeTime);
            m_BarFading = true;
            bar->ConnectUniqueTriggerTo("OnFadeOutFinished", this, "OnScrollBarFadeOutFinished");
        }
    }
}

void CScrollArea::OnLoad()
{
    CWidget::OnLoad();
    // Covers a bar that came in through the "Scrollbar" field and so never passed through
    // SetScrollBar.
    if (const std::shared_ptr<CScrollBar> bar = m_Scrollbar.lock())
        bar->ConnectUniqueTriggerTo("On change value", this, "ScrollBarChangedValue");
    if (!IsInEditor())
        ResetScroll();
}

void CScrollArea::EnterLocation()
{
    CWidget::EnterLocation();
    if (IsVisible())
        RegisterGestureListener(true);
    ResetScroll();
}

void CScrollArea::LeaveLocation()
{
    CWidget::LeaveLocation();
    ReleaseCapture();
}

void CScrollArea::Show()
{
    CWidget::Show();
    RegisterGestureListener(true);
}

void CScrollArea::Hide()
{
    CWidget::Hide();
    ReleaseCapture();
}

void CScrollArea::OnVisibilityChange()
{
    CWidget::OnVisibilityChange();
    if (IsVisible())
        RegisterGestureListener(true);
    else
        ReleaseCapture();
}

void CScrollArea::SetParent(CHierarchyObject* parent)
{
    CWidget::SetParent(parent);
    ResetScroll();
}

void CScrollArea::OnParentMoved(CHierarchyObject* moved, int32_t depth)
{
    CWidget::OnParentMoved(moved, depth);
    ResetScroll();
}

void CScrollArea::Destroy()
{
    // The input manager is told to forget the area while it is still whole, before its links are
    // dropped and the base class is torn down.
    ReleaseCapture();
    m_Anchor = reference_ptr<CHierarchyObject2D>();
    m_ScrollbarPanel = reference_ptr<CWidget>();
    m_Scrollbar = reference_ptr<CScrollBar>();
    CWidget::Destroy();
}

// ---- Reflection ------------------------------------------------------------------------------------------

bool CScrollArea::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // This flag and the next share m_BoolFields, each through its own bit.
    type->AddField(CreateFlagField("", "Auto Scroll", &CScrollArea::m_BoolFields, kAutoScrollBit));
    type->AddField(CreateFlagField("", "Auto Scroll Loop", &CScrollArea::m_BoolFields, kAutoScrollLoopBit));
    type->AddField(CreateField("", "Auto Scroll Speed", &CScrollArea::m_AutoScrollSpeed));
    type->AddField(CreateField("", "Auto Scroll Restore Time", &CScrollArea::m_AutoScrollRestoreTime));
    type->AddField(CreateField("", "Snap Mode", &CScrollArea::m_SnapMode));
    type->AddField(CreateField("", "Snap Top Offset", &CScrollArea::m_SnapTopOffset));
    type->AddField(CreateField("", "Snap Bottom Offset", &CScrollArea::m_SnapBottomOffset));
    type->AddField(CreateField("", "Snap Sections", &CScrollArea::m_SnapSections));
    type->AddField(CreateField("", "Anchor to move", &CScrollArea::m_Anchor));
    type->AddField(CreateField("", "Scrollbar panel", &CScrollArea::m_ScrollbarPanel));
    type->AddField(CreateField("", "Scrollbar", &CScrollArea::m_Scrollbar));
    type->AddField(CreateField("", "Enable Scrollbar Fade", &CScrollArea::m_EnableScrollbarFade));
    type->AddField(CreateField("", "Scrollbar FadeIn/Out Time", &CScrollArea::m_ScrollbarFadeTime)) |
        FieldDescription("Scroll bar fadein/out time.");
    type->AddField(CreateField("", "Scrollbar Visible Time", &CScrollArea::m_ScrollbarVisibleTime)) |
        FieldDescription("Time after scrollbar will be hiden when scroll ends.");
    // The triggers find these three functions by name, so renaming one means changing the matching
    // ConnectUniqueTriggerTo and DisconnectTriggerFrom strings as well.
    type->AddFunction(CreateFunction("ScrollBarChangedValue", &CScrollArea::ScrollBarChangedValue));
    type->AddFunction(CreateFunction("OnScrollBarFadeInFinished", &CScrollArea::OnScrollBarFadeInFinished));
    type->AddFunction(CreateFunction("OnScrollBarFadeOutFinished", &CScrollArea::OnScrollBarFadeOutFinished));
    // These names must equal the strings Update passes to FireActions.
    for (const char* name : {"OnAutoScrollLoop", "OnAutoScrollEnd", "OnScrollEnd"})
    {
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    }
    return true;
}
} // namespace Tovra
