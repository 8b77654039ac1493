// The two-finger recognizers: pinch (how far two fingers spread or close) and rotation (how far the line
// between them turns). They name each other as simultaneous, so neither cancels the other.
#include <cmath>

#include "core/Source/Input/GestureRecognizers.h"

namespace Tovra
{
namespace
{
// Ten degrees in radians, about 0.175.
constexpr float kRotationThreshold = 3.14159265359f * 10.0f / 180.0f;

float FingerDistance(const vec2& a, const vec2& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The direction of a vector on the screen (y down), counter-clockwise, in [0, 2 pi).
float ScreenAngle(const vec2& v)
{
    // The y is negated because screen y grows downwards: a vector pointing up, (0, -5), gives
    // pi/2. One pointing down gives -pi/2 from atan2, which the next step lifts to 3 pi/2.
    float angle = std::atan2(-v.y, v.x);
    if (angle < 0.0f)
        angle += 6.28318530718f;
    return angle;
}
} // namespace

CTwoFingerGestureBase::CTwoFingerGestureBase(int32_t type)
{
    m_Type = type;
    m_Info.type = type;
    m_Info.state = GESTURE_STATE_CANCELLED;
}

// An id of -1 marks a free slot. Positions and down times are left as they are because TOUCH_BEGAN
// writes them for its slot, and Fire resets the measured offset.
void CTwoFingerGestureBase::Reset()
{
    Restart(m_Type, false);
    m_Info.type = m_Type;
    m_Info.state = GESTURE_STATE_CANCELLED;
    m_TouchIds[0] = -1;
    m_TouchIds[1] = -1;
}

vec2 CTwoFingerGestureBase::Midpoint() const
{
    return m_CurrentPositions[0] + (m_CurrentPositions[1] - m_CurrentPositions[0]) * 0.5f;
}

// Gives the first two distinct touch ids a slot each and drives the state by phase. Moves can
// bring the gesture only as far as READY; Fire alone turns READY into BEGAN, and from then on each
// move is measured and reported to the listener.
void CTwoFingerGestureBase::ProcessTouch(const STouchInfo* touch)
{
    if (m_State == GESTURE_STATE_ENDED || m_State == GESTURE_STATE_CANCELLED || m_State == GESTURE_STATE_FAILED)
        return;
    const bool early = m_State == GESTURE_STATE_POSSIBLE || m_State == GESTURE_STATE_READY;
    const bool running = m_State == GESTURE_STATE_BEGAN || m_State == GESTURE_STATE_CHANGED;
    if (m_TouchIds[0] == -1)
        m_TouchIds[0] = touch->id;
    else if (m_TouchIds[0] != touch->id && m_TouchIds[1] == -1)
        m_TouchIds[1] = touch->id;
    int32_t slot = -1;
    if (m_TouchIds[0] == touch->id)
        slot = 0;
    else if (m_TouchIds[1] == touch->id)
        slot = 1;
    if (slot < 0)
    {
        // A third finger ends the attempt: quietly before the start, with a cancel report after
        // it. The cast gives both arms of the conditional the type void.
        early ? (void)Fail() : Cancel();
        return;
    }
    const bool bothFilled = m_TouchIds[1] != -1;
    switch (touch->phase)
    {
    case TOUCH_CANCELLED:
        early ? (void)(m_State = GESTURE_STATE_FAILED) : Cancel();
        break;
    case TOUCH_BEGAN:
        m_CurrentPositions[slot] = touch->position;
        m_StartPositions[slot] = touch->position;
        // The time in slot 1, when the second finger came down, starts the one-second limit
        // checked below and in Update.
        m_DownTimesMs[slot] = touch->timeMs;
        m_State = GESTURE_STATE_POSSIBLE;
        break;
    case TOUCH_MOVED:
        if (m_State == GESTURE_STATE_POSSIBLE)
        {
            if (!bothFilled && slot == 0)
            {
                // A lone finger carries its start along: only the second finger's arrival counts.
                m_StartPositions[0] = touch->position;
                m_CurrentPositions[0] = touch->position;
            }
            else
            {
                m_CurrentPositions[slot] = touch->position;
            }
            if (bothFilled)
            {
                // Fingers less than a pixel apart give neither a usable ratio nor a direction, so
                // the gesture fails before either is computed.
                if (FingerDistance(m_StartPositions[0], m_StartPositions[1]) < 1.0f ||
                    FingerDistance(m_CurrentPositions[0], m_CurrentPositions[1]) < 1.0f)
                {
                    Fail();
                    return;
                }
                // The change is tested before the time, so a move that crosses the threshold still
                // succeeds even if it arrives late, provided Update has not failed the gesture
                // already.
                if (HasChangedEnough())
                    m_State = GESTURE_STATE_READY;
                else if (touch->timeMs - m_DownTimesMs[1] > 1000)
                    m_State = GESTURE_STATE_FAILED;
            }
        }
        else if (m_State == GESTURE_STATE_READY)
        {
            // Positions keep being followed while waiting for Fire, which takes the latest ones as
            // its starting point.
            m_CurrentPositions[slot] = touch->position;
        }
        else if (running)
        {
            m_CurrentPositions[slot] = touch->position;
            m_Info.state = GESTURE_STATE_CHANGED;
            m_State = GESTURE_STATE_CHANGED;
            m_Info.position = Midpoint();
            if (!Measure())
            {
                Cancel();
                return;
            }
            if (m_Listener)
                m_Listener->HandleGestureUpdate(m_SequenceId, &m_Info);
        }
        break;
    case TOUCH_ENDED:
        if (early)
        {
            m_State = GESTURE_STATE_FAILED;
        }
        else if (running)
        {
            m_CurrentPositions[slot] = touch->position;
            m_Info.state = GESTURE_STATE_ENDED;
            m_State = GESTURE_STATE_ENDED;
            m_Info.position = Midpoint();
            if (!Measure())
            {
                // The cancel is reported directly because m_State is already ENDED here, and
                // Cancel does nothing outside BEGAN and CHANGED.
                m_Info.state = GESTURE_STATE_CANCELLED;
                m_State = GESTURE_STATE_CANCELLED;
                if (m_Listener)
                    m_Listener->HandleGestureCancel(m_SequenceId, &m_Info);
                return;
            }
            if (m_Listener)
                m_Listener->HandleGestureEnd(m_SequenceId, &m_Info);
            // Comes after the listener has been told, since a recognizer may use it to return to
            // POSSIBLE, as the pinch does.
            AfterEnd(slot);
        }
        break;
    default:
        Cancel();
        break;
    }
}

void CTwoFingerGestureBase::Update(uint32_t nowMs)
{
    // Catches two fingers that rest without moving and so send no events to check the limit.
    // Exactly 1000 ms still passes; 1001 fails. A lone finger has no limit, because slot 1 is
    // free.
    if (m_TouchIds[1] != -1 && m_State == GESTURE_STATE_POSSIBLE && nowMs - m_DownTimesMs[1] > 1000)
        m_State = GESTURE_STATE_FAILED;
}

void CTwoFingerGestureBase::Fire()
{
    if (m_State != GESTURE_STATE_READY)
        return;
    m_Info.state = GESTURE_STATE_BEGAN;
    m_State = GESTURE_STATE_BEGAN;
    // Measuring restarts from where the fingers are now, so the gesture does not open with a jump.
    // Fingers that landed 100 apart and are at 120 here report a scale of 1.5 at 180, not 1.8.
    m_StartPositions[0] = m_CurrentPositions[0];
    m_StartPositions[1] = m_CurrentPositions[1];
    ResetMeasure();
    m_Info.position = m_StartPositions[0] + (m_StartPositions[1] - m_StartPositions[0]) * 0.5f;
    if (m_Listener)
        m_Listener->HandleGestureStart(m_SequenceId, &m_Info);
}

void CTwoFingerGestureBase::Cancel()
{
    // Silent unless a start has been reported, so the listener never gets a cancel for a gesture
    // it has not heard of.
    if (m_State != GESTURE_STATE_BEGAN && m_State != GESTURE_STATE_CHANGED)
        return;
    ReportCancelled(m_Info);
}

// ---- Pinch -------------------------------------------------------------------------------------------------

CPinchGestureRecognizer::CPinchGestureRecognizer()
    : CTwoFingerGestureBase(GESTURE_PINCH), m_StartThreshold(0.1f * GetPixelsPerCentimetre())
{
    // One is the neutral scale, and Measure divides by offset.x, so it must never be zero.
    m_Info.offset = vec2{1.0f, 1.0f};
    m_Info.localPosition = vec2{1.0f, 1.0f};
    Reset();
}

const IGestureRecognizer::TypeSet& CPinchGestureRecognizer::GetRequiredFailures() const
{
    // Built on the first call and shared by all instances, so the returned reference stays valid.
    static const TypeSet s_Types{GESTURE_DRAG};
    return s_Types;
}

const IGestureRecognizer::TypeSet& CPinchGestureRecognizer::GetSimultaneousGestures() const
{
    static const TypeSet s_Types{GESTURE_ROTATION};
    return s_Types;
}

bool CPinchGestureRecognizer::HasChangedEnough() const
{
    const float start = FingerDistance(m_StartPositions[0], m_StartPositions[1]);
    const float current = FingerDistance(m_CurrentPositions[0], m_CurrentPositions[1]);
    // Spreading and closing count alike. The threshold is a tenth of a centimetre: at 40 pixels
    // per centimetre, a change of more than 4 pixels.
    return std::fabs(current - start) > m_StartThreshold;
}

bool CPinchGestureRecognizer::Measure()
{
    const float current = FingerDistance(m_CurrentPositions[0], m_CurrentPositions[1]);
    const float start = FingerDistance(m_StartPositions[0], m_StartPositions[1]);
    // Fingers on one spot have no scale: the pinch is cancelled rather than divided by zero.
    if (current < 1.0f || start < 1.0f)
        return false;
    const float scale = current / start;
    // The x holds the whole scale since the start and y the factor since the last measurement, so
    // y must be computed before x is overwritten. From a start distance of 100, moving to 150
    // gives x 1.5 and y 1.5; moving on to 180 gives x 1.8 and y 1.2.
    m_Info.offset.y = scale / m_Info.offset.x;
    m_Info.offset.x = scale;
    return true;
}

void CPinchGestureRecognizer::ResetMeasure()
{
    m_Info.offset = vec2{1.0f, 1.0f};
}

// Lets one finger stay down and pinch again with another, without a Reset in between. The lifted
// slot is freed and the state returns to POSSIBLE.
void CPinchGestureRecognizer::AfterEnd(int32_t liftedSlot)
{
    m_TouchIds[liftedSlot] = -1;
    m_State = GESTURE_STATE_POSSIBLE;
    m_StartPositions[0] = m_CurrentPositions[0];
    m_StartPositions[1] = m_CurrentPositions[1];
    if (liftedSlot == 0)
    {
        // The finger left down becomes the first finger of the next pinch.
        m_TouchIds[0] = m_TouchIds[1];
        m_TouchIds[1] = -1;
        // The positions must follow the id into slot 0, or the remaining finger would be measured
        // from the lifted one's place.
        std::swap(m_StartPositions[0], m_StartPositions[1]);
        std::swap(m_CurrentPositions[0], m_CurrentPositions[1]);
    }
}

// ---- Rotation ----------------------------------------------------------------------------------------------

CRotationGestureRecognizer::CRotationGestureRecognizer() : CTwoFingerGestureBase(GESTURE_ROTATION)
{
    Reset();
}

const IGestureRecognizer::TypeSet& CRotationGestureRecognizer::GetSimultaneousGestures() const
{
    static const TypeSet s_Types{GESTURE_PINCH};
    return s_Types;
}

bool CRotationGestureRecognizer::HasChangedEnough() const
{
    // The short way round: a line turning from 359 to 1 degrees has turned 2 degrees.
    return AngleDistance(ScreenAngle(m_CurrentPositions[1] - m_CurrentPositions[0]),
                         ScreenAngle(m_StartPositions[1] - m_StartPositions[0])) > kRotationThreshold;
}

bool CRotationGestureRecognizer::Measure()
{
    // Start minus current, so a clockwise turn on the screen is positive. In degrees: from a start
    // of 10, a line at 355 has a total of 15. At 350 the raw value is -340, its difference from 15
    // is -355, which wraps to 5, and the total becomes 20.
    const float turned = ScreenAngle(m_StartPositions[1] - m_StartPositions[0]) -
                         ScreenAngle(m_CurrentPositions[1] - m_CurrentPositions[0]);
    // Followed continuously, so crossing the 0/2 pi seam is a small step, not a jump of a whole turn.
    const float change = WrapAngleDifference(turned - m_Info.offset.x);
    // The total in x is not wrapped and can pass a full turn; y holds only the last step.
    m_Info.offset.x += change;
    m_Info.offset.y = change;
    // There is always an angle to report, so a rotation is never cancelled for want of a
    // measurement.
    return true;
}

void CRotationGestureRecognizer::ResetMeasure()
{
    // No turn yet: unlike the pinch's factors these are sums, so the neutral value is zero.
    m_Info.offset = vec2{};
}
} // namespace Tovra
