// The recognizers that follow a moving touch: drag, second drag, scene drag, grab and flick.
#include <cmath>

#include "core/Source/Input/GestureRecognizers.h"

namespace Tovra
{
namespace
{
float DragDistance(const vec2& a, const vec2& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// In these states the listener has been told of a start, so the gesture must finish with an end or
// a cancel.
bool IsRunning(int32_t state)
{
    return state == GESTURE_STATE_BEGAN || state == GESTURE_STATE_CHANGED;
}

// Here no start has been reported yet, so the gesture is given up through Fail, not Cancel.
bool IsEarly(int32_t state)
{
    return state == GESTURE_STATE_POSSIBLE || state == GESTURE_STATE_READY;
}
} // namespace

// ---- Drag --------------------------------------------------------------------------------------------------

CDragGestureRecognizer::CDragGestureRecognizer()
    : m_StartThreshold(0.1f * GetPixelsPerCentimetre()), m_SecondTolerance(0.5f * GetPixelsPerCentimetre())
{
    m_Info.state = GESTURE_STATE_CANCELLED;
    m_Info.layer = 7;
    // Called from a constructor, this runs the drag's own Reset even when a derived recognizer is
    // being built; the derived constructors therefore set their own type afterwards.
    Reset();
}

const IGestureRecognizer::TypeSet& CDragGestureRecognizer::GetRequiredFailures() const
{
    static const TypeSet s_Types{GESTURE_TAP, GESTURE_LONG_PRESS, GESTURE_PRESS};
    return s_Types;
}

void CDragGestureRecognizer::Reset()
{
    Restart(GESTURE_DRAG, false);
    m_Info.type = GESTURE_DRAG;
    m_Info.state = GESTURE_STATE_CANCELLED;
    m_TouchId = -1;
    m_SecondTouchId = -1;
}

// The handler receives a pointer to m_Info itself, so the fields must be filled in before the
// call. Without a listener the state still changes, silently.
void CDragGestureRecognizer::Report(void (IHighInputEventsListener::*handler)(int32_t, SGestureEventInfo*))
{
    if (m_Listener)
        (m_Listener.get()->*handler)(m_SequenceId, &m_Info);
}

void CDragGestureRecognizer::Follow(const STouchInfo* touch, int32_t state)
{
    m_Info.state = state;
    m_State = state;
    // The delta has to be taken before the position is overwritten. Going from x 100 to 104 and
    // then 109 reports 4 and 5, so the deltas add up to the whole movement.
    m_Info.delta = touch->position - m_Info.position;
    m_Info.position = touch->position;
    m_Info.velocity = touch->velocity;
    Report(state == GESTURE_STATE_ENDED ? &IHighInputEventsListener::HandleGestureEnd
                                        : &IHighInputEventsListener::HandleGestureUpdate);
}

void CDragGestureRecognizer::ProcessTouch(const STouchInfo* touch)
{
    // A finished drag ignores further touches until Reset.
    if (m_State == GESTURE_STATE_ENDED || m_State == GESTURE_STATE_CANCELLED || m_State == GESTURE_STATE_FAILED)
        return;
    if (m_TouchId == -1)
        m_TouchId = touch->id;
    if (touch->id != m_TouchId)
    {
        // A second finger ends an attempt that has not started, but a running drag only remembers
        // where it came down. With 40 pixels per centimetre the tolerance is 20 pixels: the second
        // finger may stray 15 from that point, while 25 cancels the drag. A third finger cancels
        // it at once.
        if (m_SecondTouchId == -1)
        {
            m_SecondTouchId = touch->id;
            m_SecondStart = touch->position;
            if (IsEarly(m_State))
                Fail();
        }
        else if (touch->id == m_SecondTouchId && DragDistance(m_SecondStart, touch->position) <= m_SecondTolerance)
        {
            // A resting second finger does not disturb the drag.
        }
        else if (IsEarly(m_State))
            Fail();
        else
            Cancel();
        return;
    }
    switch (touch->phase)
    {
    case TOUCH_CANCELLED:
        // Fail returns a value and Cancel does not; the cast gives both branches the type void, as
        // the conditional operator needs.
        IsEarly(m_State) ? (void)Fail() : Cancel();
        break;
    case TOUCH_BEGAN:
        m_Info.state = GESTURE_STATE_POSSIBLE;
        m_State = GESTURE_STATE_POSSIBLE;
        m_Info.position = touch->position;
        m_Info.startPosition = touch->position;
        m_StartPoint = touch->position;
        m_Info.velocity = vec2{};
        m_DownTimeMs = touch->timeMs;
        break;
    case TOUCH_MOVED:
        if (m_State == GESTURE_STATE_POSSIBLE)
        {
            m_Info.position = touch->position;
            m_Info.velocity = touch->velocity;
            // The finger has one second from touch-down to leave the threshold. Time is tested
            // before distance, so a first long move after 1001 ms fails however far it goes.
            if (touch->timeMs - m_DownTimeMs > 1000)
            {
                Fail();
                return;
            }
            if (DragDistance(m_StartPoint, m_Info.position) > m_StartThreshold)
                m_State = GESTURE_STATE_READY;
        }
        else if (m_State == GESTURE_STATE_READY)
        {
            // The threshold is passed but Fire has not been called, so the latest position is
            // stored without a report. m_StartPoint stays put because Fire needs both.
            m_Info.position = touch->position;
            m_Info.velocity = touch->velocity;
        }
        else if (IsRunning(m_State))
        {
            Follow(touch, GESTURE_STATE_CHANGED);
        }
        break;
    case TOUCH_ENDED:
        // A finger lifted before Fire makes the drag fail, even when the threshold had been
        // passed.
        if (IsEarly(m_State))
            Fail();
        else if (IsRunning(m_State))
        {
            Follow(touch, GESTURE_STATE_ENDED);
        }
        break;
    default:
        Cancel();
        break;
    }
}

void CDragGestureRecognizer::Update(uint32_t nowMs)
{
    // Catches a finger that rests without sending moves, which ProcessTouch would not notice.
    // Reset leaves m_Info.state at CANCELLED and TOUCH_BEGAN sets it to POSSIBLE, so testing it
    // too keeps the time of an earlier touch from failing a drag that has not begun.
    if (m_State == GESTURE_STATE_POSSIBLE && m_Info.state == GESTURE_STATE_POSSIBLE && nowMs - m_DownTimeMs > 1000)
        Fail();
}

void CDragGestureRecognizer::Fire()
{
    if (m_State != GESTURE_STATE_READY)
        return;
    // The same m_Info carries two reports, so the current values are saved before it is set back
    // to the touch-down point. Down at x 100 and now at 130, the listener gets a start at 100 with
    // no delta, then an update at 130 with delta 30, and loses none of the way covered before the
    // drag was recognized.
    const vec2 position = m_Info.position;
    const vec2 velocity = m_Info.velocity;
    m_State = GESTURE_STATE_BEGAN;
    m_Info.state = GESTURE_STATE_BEGAN;
    m_Info.position = m_StartPoint;
    m_Info.delta = vec2{};
    m_Info.velocity = vec2{};
    Report(&IHighInputEventsListener::HandleGestureStart);
    // The listener may have ended or cancelled the drag while handling the start; then no update
    // may follow.
    if (m_State == GESTURE_STATE_BEGAN && position != m_StartPoint)
    {
        m_State = GESTURE_STATE_CHANGED;
        m_Info.state = GESTURE_STATE_CHANGED;
        m_Info.position = position;
        m_Info.delta = position - m_StartPoint;
        m_Info.velocity = velocity;
        Report(&IHighInputEventsListener::HandleGestureUpdate);
    }
}

int32_t CDragGestureRecognizer::Fail()
{
    const int32_t previous = m_State;
    // Does nothing once the drag has started or finished, so callers need not check first. The
    // return value is the state before the call in either case.
    if (!IsEarly(m_State))
        return previous;
    m_Info.state = GESTURE_STATE_FAILED;
    m_State = GESTURE_STATE_FAILED;
    Report(&IHighInputEventsListener::HandleGestureFailed);
    return previous;
}

void CDragGestureRecognizer::Cancel()
{
    if (!IsRunning(m_State))
        return;
    // Movement left over from the last update must not reach the listener with the cancellation.
    m_Info.delta = vec2{};
    m_Info.velocity = vec2{};
    ReportCancelled(m_Info);
}

// ---- Second drag -------------------------------------------------------------------------------------------

CSecondDragGestureRecognizer::CSecondDragGestureRecognizer()
{
    Restart(GESTURE_SECOND_DRAG, false);
    m_DeferredFire = true;
    // The listener sees an ordinary drag in the event info, while the recognizer itself is
    // registered as GESTURE_SECOND_DRAG.
    m_Info.type = GESTURE_DRAG;
    m_Info.state = GESTURE_STATE_CANCELLED;
    m_TouchId = -1;
    m_SecondTouchId = -1;
}

bool CSecondDragGestureRecognizer::IsFinished() const
{
    // A second drag that is still POSSIBLE counts as finished, so one that has not left the
    // threshold is not treated as a gesture in progress.
    return m_State == GESTURE_STATE_POSSIBLE || IGestureRecognizer::IsFinished();
}

const IGestureRecognizer::TypeSet& CSecondDragGestureRecognizer::GetRequiredFailures() const
{
    static const TypeSet s_Types{GESTURE_TAP, GESTURE_DRAG, GESTURE_GRAB, GESTURE_LONG_PRESS, GESTURE_PRESS};
    return s_Types;
}

void CSecondDragGestureRecognizer::Reset()
{
    CDragGestureRecognizer::Reset();
    // The inherited Reset restarts the recognizer as GESTURE_DRAG, so its own type has to be put
    // back after that call, not before.
    m_Type = GESTURE_SECOND_DRAG;
    m_DeferredFire = true;
    m_FirePending = false;
}

void CSecondDragGestureRecognizer::ProcessTouch(const STouchInfo* touch)
{
    if (!m_Waiting)
        CDragGestureRecognizer::ProcessTouch(touch);
    // The inherited handling runs first, so the end of a running drag is reported before Reset
    // clears its state. The lift of a touch other than the noted second one makes the recognizer
    // ready to follow a new finger; the lift of the second one leaves the drag as it is.
    if (touch->id != m_SecondTouchId && (touch->phase == TOUCH_ENDED || touch->phase == TOUCH_CANCELLED))
    {
        m_Waiting = false;
        Reset();
    }
}

// ---- Scene drag --------------------------------------------------------------------------------------------

CSceneDragGestureRecognizer::CSceneDragGestureRecognizer()
{
    m_Info.type = GESTURE_SCENE_DRAG;
    Reset();
}

const IGestureRecognizer::TypeSet& CSceneDragGestureRecognizer::GetRequiredFailures() const
{
    static const TypeSet s_Types{GESTURE_DRAG};
    return s_Types;
}

// Leaves the touch table, m_MaxTouches and m_Anchor alone. ProcessTouch calls this while two or
// more fingers are down, and the drag that follows depends on what they left behind.
void CSceneDragGestureRecognizer::Reset()
{
    Restart(GESTURE_SCENE_DRAG, false);
    m_Info.type = GESTURE_SCENE_DRAG;
    m_Info.state = GESTURE_STATE_CANCELLED;
}

// Finds the record of a touch or makes one: first from the unused places, then, when the table is
// full, over the first lifted touch. Returns null when all places belong to fingers still down,
// and such a touch is not counted. A new record starts as not down; only TOUCH_BEGAN sets that.
CSceneDragGestureRecognizer::SFollowedTouch* CSceneDragGestureRecognizer::FollowedTouch(int32_t id)
{
    SFollowedTouch* lifted = nullptr;
    for (size_t i = 0; i < m_TouchCount; ++i)
    {
        if (m_Touches[i].id == id)
            return &m_Touches[i];
        if (!m_Touches[i].down && lifted == nullptr)
            lifted = &m_Touches[i];
    }
    SFollowedTouch* entry = m_TouchCount < kMaxFollowedTouches ? &m_Touches[m_TouchCount++] : lifted;
    if (entry != nullptr)
        *entry = SFollowedTouch{id, vec2{}, false};
    return entry;
}

size_t CSceneDragGestureRecognizer::CountDown() const
{
    size_t down = 0;
    for (size_t i = 0; i < m_TouchCount; ++i)
        down += m_Touches[i].down ? 1 : 0;
    return down;
}

// Recognizes one finger that moves on after at least two were down. Fingers A and B come down, so
// m_MaxTouches is 2; B lifts and m_Anchor becomes A's last position; A then moves past the
// threshold from there and the drag is READY. With a single finger from the start m_MaxTouches is
// 1 and this is not reached.
void CSceneDragGestureRecognizer::ProcessTouch(const STouchInfo* touch)
{
    if (m_State == GESTURE_STATE_ENDED || m_State == GESTURE_STATE_CANCELLED || m_State == GESTURE_STATE_FAILED)
        return;
    SFollowedTouch* followed = FollowedTouch(touch->id);
    // Kept up to date in every phase, so the anchor is where the remaining finger is when the
    // other lifts, not where it came down.
    if (followed != nullptr)
        followed->lastPosition = touch->position;
    if (touch->phase == TOUCH_CANCELLED || touch->phase == TOUCH_ENDED)
    {
        if (followed != nullptr)
            followed->down = false;
        if (CountDown() == 1)
        {
            for (size_t i = 0; i < m_TouchCount; ++i)
            {
                if (m_Touches[i].down)
                    m_Anchor = m_Touches[i].lastPosition;
            }
        }
    }
    else if (touch->phase == TOUCH_BEGAN && followed != nullptr)
    {
        followed->down = true;
    }
    const size_t down = CountDown();
    m_MaxTouches = std::max(m_MaxTouches, static_cast<int32_t>(down));
    if (down != 1)
    {
        // A running scene drag ends both when its finger lifts and when another joins it.
        if (IsRunning(m_State))
        {
            m_Info.state = GESTURE_STATE_ENDED;
            m_State = GESTURE_STATE_ENDED;
            m_Info.delta = vec2{};
            m_Info.velocity = vec2{};
            Report(&IHighInputEventsListener::HandleGestureEnd);
        }
        // After the last finger lifts, a drag just ended keeps its ENDED state, because Fail acts
        // on early states only. With two or more fingers down, Reset prepares for the next time a
        // single one remains.
        if (down == 0)
            Fail();
        else
            Reset();
        return;
    }
    // A phase outside the range from TOUCH_CANCELLED to TOUCH_ENDED is unknown and stops a running
    // drag.
    if (touch->phase > TOUCH_ENDED || touch->phase < TOUCH_CANCELLED)
    {
        Cancel();
        return;
    }
    if (touch->phase != TOUCH_MOVED)
        return;
    if (m_State == GESTURE_STATE_POSSIBLE)
    {
        m_Info.position = touch->position;
        m_Info.velocity = touch->velocity;
        if (m_MaxTouches >= 2 && DragDistance(m_Info.position, m_Anchor) > m_StartThreshold)
            m_State = GESTURE_STATE_READY;
    }
    else if (m_State == GESTURE_STATE_READY)
    {
        m_Info.position = touch->position;
        m_Info.velocity = touch->velocity;
    }
    else if (IsRunning(m_State))
    {
        Follow(touch, GESTURE_STATE_CHANGED);
    }
}

void CSceneDragGestureRecognizer::Fire()
{
    if (m_State != GESTURE_STATE_READY)
        return;
    // Unlike the plain drag, this starts where the finger is now and sends no catch-up update.
    // Anchor at x 100 and finger at 130 give a start at 130, and a move to 134 reports 4, so the
    // scene does not jump by the first 30.
    m_State = GESTURE_STATE_BEGAN;
    m_Info.state = GESTURE_STATE_BEGAN;
    m_Info.delta = vec2{};
    m_Info.velocity = vec2{};
    Report(&IHighInputEventsListener::HandleGestureStart);
}

// ---- Grab --------------------------------------------------------------------------------------------------

CGrabGestureRecognizer::CGrabGestureRecognizer()
{
    Reset();
}

const IGestureRecognizer::TypeSet& CGrabGestureRecognizer::GetBlockedGestures() const
{
    static const TypeSet s_Types{GESTURE_TAP};
    return s_Types;
}

void CGrabGestureRecognizer::Reset()
{
    Restart(GESTURE_GRAB, false);
    m_Info = SGrabGestureEventInfo{};
    m_Info.value2 = 0;
    m_TouchId = -1;
}

// A completed tap starts the grab, and a later tap ends it; no finger needs to stay down in
// between. m_InnerTap judges both taps, and m_InnerDrag tells a drag from the closing tap.
void CGrabGestureRecognizer::ProcessTouch(const STouchInfo* touch)
{
    if (m_State == GESTURE_STATE_ENDED || m_State == GESTURE_STATE_CANCELLED || m_State == GESTURE_STATE_FAILED)
        return;
    if (m_TouchId == -1)
        m_TouchId = touch->id;
    if (touch->id != m_TouchId)
    {
        IsEarly(m_State) ? (void)Fail() : Cancel();
        return;
    }
    if (m_State == GESTURE_STATE_POSSIBLE)
    {
        m_InnerTap.ProcessTouch(touch);
        const int32_t tap = m_InnerTap.GetState();
        if (tap == GESTURE_STATE_READY)
        {
            m_Info.delta = vec2{};
            m_Info.position = touch->position;
            m_Info.startPosition = m_InnerTap.GetPosition();
            m_State = GESTURE_STATE_READY;
            // The same inner recognizer has to judge the closing tap, so its READY state is
            // cleared here.
            m_InnerTap.Reset();
        }
        else if (tap == GESTURE_STATE_FAILED || tap == GESTURE_STATE_CANCELLED)
        {
            Fail();
        }
    }
    else if (IsRunning(m_State))
    {
        // Each touch during the grab is judged afresh, without the outcome of the previous one.
        if (touch->phase == TOUCH_BEGAN)
        {
            m_InnerTap.Reset();
            m_InnerDrag.Reset();
        }
        m_InnerTap.ProcessTouch(touch);
        m_InnerDrag.ProcessTouch(touch);
        // Passing the drag threshold alone is not enough to cancel; the inner tap must have failed
        // as well, so a slightly shaky tap can still end the grab.
        if (m_InnerDrag.GetState() == GESTURE_STATE_READY && m_InnerTap.GetState() == GESTURE_STATE_FAILED)
        {
            Cancel();
        }
        else if (m_InnerTap.GetState() == GESTURE_STATE_READY)
        {
            m_Info.delta = vec2{};
            m_Info.position = touch->position;
            m_Info.state = GESTURE_STATE_ENDED;
            m_State = GESTURE_STATE_ENDED;
            // Cleared before the report because the listener can set it through the pointer it
            // receives. If it is set on return, the end is not accepted: the state goes back to
            // CHANGED, the grab lives on and the next tap tries again.
            m_Info.dropPending = false;
            m_Info.value2 = 0;
            if (m_Listener)
                m_Listener->HandleGestureEnd(m_SequenceId, &m_Info);
            m_InnerTap.Reset();
            if (m_Info.dropPending)
            {
                m_Info.state = GESTURE_STATE_CHANGED;
                m_State = GESTURE_STATE_CHANGED;
                m_Info.dropPending = false;
            }
        }
    }
    // Frees the id when the finger lifts, so the closing tap may arrive under another touch id.
    // While an id is held, a touch with a different one fails or cancels the grab.
    if (touch->phase == TOUCH_ENDED || touch->phase == TOUCH_CANCELLED)
        m_TouchId = -1;
}

void CGrabGestureRecognizer::Update(uint32_t nowMs)
{
    // Only lets the inner tap run out of time; the grab itself reacts to that in ProcessTouch.
    m_InnerTap.Update(nowMs);
}

void CGrabGestureRecognizer::Fire()
{
    if (m_State != GESTURE_STATE_READY)
        return;
    m_Info.state = GESTURE_STATE_BEGAN;
    m_State = GESTURE_STATE_BEGAN;
    if (m_Listener)
        m_Listener->HandleGestureStart(m_SequenceId, &m_Info);
}

void CGrabGestureRecognizer::Cancel()
{
    if (!IsRunning(m_State))
        return;
    m_Info.dropPending = false;
    ReportCancelled(m_Info);
}

// ---- Flick -------------------------------------------------------------------------------------------------

CFlickGestureRecognizer::CFlickGestureRecognizer() : m_StartThreshold(0.2f * GetPixelsPerCentimetre())
{
    Reset();
}

const IGestureRecognizer::TypeSet& CFlickGestureRecognizer::GetRequiredFailures() const
{
    static const TypeSet s_Types{GESTURE_TAP};
    return s_Types;
}

void CFlickGestureRecognizer::Reset()
{
    Restart(GESTURE_FLICK, true);
    m_TouchId = -1;
    m_DownTimeMs = 0;
    m_StartTimeMs = 0;
    m_DownPosition = vec2{};
    m_StartPosition = vec2{};
    m_Moving = false;
    m_Angle = 0.0f;
    m_Velocity = vec2{};
}

namespace
{
// The direction of a stroke: atan2 with the x component first, of the normalised vector.
float StrokeAngle(const vec2& vector)
{
    const float length = std::sqrt(vector.x * vector.x + vector.y * vector.y);
    // A zero vector has no direction and would divide by zero. Otherwise the angle is 0 along
    // positive y, about 1.571 along positive x, and jumps between pi and -pi along negative y.
    if (!(length > 0.0f))
        return 0.0f;
    return std::atan2(vector.x / length, vector.y / length);
}
} // namespace

void CFlickGestureRecognizer::ProcessTouch(const STouchInfo* touch)
{
    if (m_State == GESTURE_STATE_READY || m_State == GESTURE_STATE_RECOGNIZED || m_State == GESTURE_STATE_FAILED)
        return;
    if (m_TouchId == -1)
        m_TouchId = touch->id;
    // A flick belongs to one finger, so another touch id ends the attempt.
    if (touch->id != m_TouchId)
    {
        Fail();
        return;
    }
    switch (touch->phase)
    {
    case TOUCH_CANCELLED:
        m_State = GESTURE_STATE_FAILED;
        break;
    case TOUCH_BEGAN:
        m_DownPosition = touch->position;
        m_DownTimeMs = touch->timeMs;
        break;
    case TOUCH_MOVED:
        if (m_State != GESTURE_STATE_POSSIBLE)
            break;
        if (touch->timeMs - m_DownTimeMs > 1000)
        {
            Fail();
            break;
        }
        if (!m_Moving)
        {
            if (DragDistance(touch->position, m_DownPosition) > m_StartThreshold)
            {
                // Direction and timing are fixed where the stroke leaves the threshold, not at
                // touch-down, so a finger that rests before it flicks does not lower the speed.
                m_Moving = true;
                m_StartPosition = touch->position;
                m_StartTimeMs = touch->timeMs;
                m_Angle = StrokeAngle(m_StartPosition - m_DownPosition);
            }
        }
        // Compared the short way round: a straight stroke along the angle's seam (upwards) stays straight.
        else if (AngleDistance(StrokeAngle(touch->position - m_DownPosition), m_Angle) > 0.5236f)
        {
            // The limit of 0.5236 radians is 30 degrees, measured over the whole stroke from
            // touch-down. If it set out along (10, 0), the angle is 1.571; at (10, 5) it is 1.107
            // and the stroke goes on, at (10, 6) it is 1.030, 0.541 away, and the flick fails.
            Fail();
        }
        break;
    case TOUCH_ENDED:
        if (m_State != GESTURE_STATE_POSSIBLE)
            break;
        if (touch->timeMs - m_DownTimeMs <= 1000 && m_Moving)
        {
            const float dt = static_cast<float>(touch->timeMs - m_StartTimeMs) / 1000.0f;
            // Average speed from the threshold point to the lift, in units per second: 50 pixels
            // in 200 ms give 250. When less than a millisecond lies between them, the speed is
            // zero, which avoids dividing by zero.
            m_Velocity = std::fabs(dt) < 0.001f ? vec2{} : (touch->position - m_StartPosition) * (1.0f / dt);
            m_State = GESTURE_STATE_READY;
        }
        else
        {
            Fail();
        }
        break;
    default:
        Fail();
        break;
    }
}

void CFlickGestureRecognizer::Update(uint32_t nowMs)
{
    // Reset sets m_DownTimeMs to 0, so without the touch id test an idle recognizer would run out
    // of time before a finger came down.
    if (m_TouchId != -1 && m_State == GESTURE_STATE_POSSIBLE && nowMs - m_DownTimeMs > 1000)
        Fail();
}

void CFlickGestureRecognizer::Fire()
{
    if (m_State != GESTURE_STATE_READY)
        return;
    m_State = GESTURE_STATE_RECOGNIZED;
    // A flick is reported once, as recognized, with no start or end. The position is the
    // touch-down point, not the lift. The info is a local, so the listener may use the pointer
    // only during the call.
    SFlickGestureEventInfo info;
    info.type = GESTURE_FLICK;
    info.state = GESTURE_STATE_RECOGNIZED;
    info.position = m_DownPosition;
    info.velocity = m_Velocity;
    if (m_Listener)
        m_Listener->HandleGestureRecognized(m_SequenceId, &info);
}
} // namespace Tovra
