// The recognizers that watch touches without following a movement: tap, four-finger tap, first touch, long
// press, press, simple touch and the one-two-three sequence.
#include <cmath>

#include "core/Source/Input/GestureRecognizers.h"

namespace Tovra
{
namespace
{
float TapDistance(const vec2& a, const vec2& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

template <typename Handler>
void ReportTo(const std::shared_ptr<IHighInputEventsListener>& listener, Handler handler, int32_t sequenceId,
              SGestureEventInfo* info)
{
    // Without a listener the state changes still happen and only the report is skipped. The
    // one-shot recognizers pass a record that lives on their own stack, so the pointer is good
    // only during the call.
    if (listener)
        (listener.get()->*handler)(sequenceId, info);
}

SGestureEventInfo RecognizedRecord(int32_t type, const vec2& position)
{
    SGestureEventInfo info;
    info.type = type;
    info.state = GESTURE_STATE_RECOGNIZED;
    info.position = position;
    return info;
}
} // namespace

// ---- Tap ---------------------------------------------------------------------------------------------------

CTapGestureRecognizer::CTapGestureRecognizer() : m_Tolerance(0.4f * GetPixelsPerCentimetre())
{
    Reset();
}

void CTapGestureRecognizer::Reset()
{
    Restart(GESTURE_TAP, true);
    m_TouchId = -1;
    m_StartTimeMs = 0;
    m_Position = vec2{};
}

// Follows the first finger it sees; a touch with another id fails the tap. The tap becomes READY
// only when that finger lifts, close enough to where it landed and soon enough.
void CTapGestureRecognizer::ProcessTouch(const STouchInfo* touch)
{
    if (m_State == GESTURE_STATE_RECOGNIZED || m_State == GESTURE_STATE_CANCELLED ||
        m_State == GESTURE_STATE_FAILED)
        return;
    if (m_TouchId == -1)
        m_TouchId = touch->id;
    if (touch->id != m_TouchId)
    {
        Fail();
        return;
    }
    // Means something only for moves and lifts, as TOUCH_BEGAN is what sets the start time.
    const uint32_t elapsed = touch->timeMs - m_StartTimeMs;
    switch (touch->phase)
    {
    case TOUCH_CANCELLED:
        m_State = GESTURE_STATE_FAILED;
        break;
    case TOUCH_BEGAN:
        m_Position = touch->position;
        m_StartTimeMs = touch->timeMs;
        break;
    case TOUCH_MOVED:
        // Checked on each move, so a finger that strays beyond the tolerance and comes back before
        // lifting has already failed.
        if (m_State == GESTURE_STATE_POSSIBLE &&
            (TapDistance(m_Position, touch->position) > m_Tolerance || elapsed > m_MaxDurationMs))
            Fail();
        break;
    case TOUCH_ENDED:
        if (m_State == GESTURE_STATE_POSSIBLE)
        {
            // Both limits are inclusive: a lift at exactly the maximum duration still counts.
            if (TapDistance(m_Position, touch->position) <= m_Tolerance && elapsed <= m_MaxDurationMs)
                m_State = GESTURE_STATE_READY;
            else
                Fail();
        }
        break;
    default:
        Fail();
        break;
    }
}

void CTapGestureRecognizer::Update(uint32_t nowMs)
{
    if (m_State == GESTURE_STATE_POSSIBLE && nowMs - m_StartTimeMs > m_MaxDurationMs)
        Fail();
}

void CTapGestureRecognizer::Fire()
{
    if (m_State != GESTURE_STATE_READY)
        return;
    // Set before the listener is called, so a second Fire from inside the handler does nothing.
    // The position reported is where the finger landed, not where it lifted.
    m_State = GESTURE_STATE_RECOGNIZED;
    if (m_Listener)
        m_Listener->HandleTap(m_SequenceId, m_Position);
}

// ---- Four-finger tap ---------------------------------------------------------------------------------------

CTapFourGestureRecognizer::CTapFourGestureRecognizer() : m_Tolerance(0.4f * GetPixelsPerCentimetre())
{
    Reset();
}

void CTapFourGestureRecognizer::Reset()
{
    // Clearing the ids here is the only way a slot becomes free again; lifting a finger does not
    // release it.
    Restart(GESTURE_FOUR_TAP, true);
    for (int32_t i = 0; i < 4; ++i)
    {
        m_TouchIds[i] = -1;
        m_StartTimesMs[i] = 0;
        m_StartPositions[i] = vec2{};
    }
}

void CTapFourGestureRecognizer::ProcessTouch(const STouchInfo* touch)
{
    if (m_State == GESTURE_STATE_RECOGNIZED || m_State == GESTURE_STATE_FAILED)
        return;
    int32_t slot = -1;
    // Finds the finger's slot or takes the first free one. Slots fill in order and are not
    // released, so a known id can never sit behind a free slot.
    for (int32_t i = 0; i < 4 && slot < 0; ++i)
    {
        if (m_TouchIds[i] == touch->id)
            slot = i;
        else if (m_TouchIds[i] == -1)
        {
            m_TouchIds[i] = touch->id;
            slot = i;
        }
    }
    if (slot < 0)
    {
        // All four slots belong to other fingers, so this is a fifth one.
        Fail();
        return;
    }
    const uint32_t elapsed = touch->timeMs - m_StartTimesMs[slot];
    switch (touch->phase)
    {
    case TOUCH_CANCELLED:
        m_State = GESTURE_STATE_FAILED;
        break;
    case TOUCH_BEGAN:
        m_StartPositions[slot] = touch->position;
        m_StartTimesMs[slot] = touch->timeMs;
        break;
    case TOUCH_MOVED:
        if (m_State == GESTURE_STATE_POSSIBLE &&
            (TapDistance(m_StartPositions[slot], touch->position) > m_Tolerance || elapsed > m_MaxDurationMs))
            Fail();
        break;
    case TOUCH_ENDED:
        if (m_State != GESTURE_STATE_POSSIBLE)
            break;
        // Because slots fill in order, an empty last slot means fewer than four fingers have
        // touched. With all four taken, the first lift within the limits decides the tap; later
        // lifts find the state no longer POSSIBLE and are ignored.
        if (m_TouchIds[3] == -1)
            Fail();
        else if (TapDistance(m_StartPositions[slot], touch->position) <= m_Tolerance && elapsed <= m_MaxDurationMs)
            m_State = GESTURE_STATE_READY;
        else
            Fail();
        break;
    default:
        Fail();
        break;
    }
}

void CTapFourGestureRecognizer::Update(uint32_t nowMs)
{
    if (m_State != GESTURE_STATE_POSSIBLE)
        return;
    // Only the slots a finger took have a start time: an idle slot's zero would fail a four-finger tap across
    // any frame without events.
    for (int32_t i = 0; i < 4; ++i)
    {
        // Each finger is timed from its own landing, so the earliest one reaches the limit first.
        if (m_TouchIds[i] != -1 && nowMs - m_StartTimesMs[i] > m_MaxDurationMs)
        {
            Fail();
            return;
        }
    }
}

void CTapFourGestureRecognizer::Fire()
{
    if (m_State != GESTURE_STATE_READY)
        return;
    m_State = GESTURE_STATE_RECOGNIZED;
    // Reports where the first finger landed, not the centre of the four.
    SGestureEventInfo info = RecognizedRecord(GESTURE_FOUR_TAP, m_StartPositions[0]);
    ReportTo(m_Listener, &IHighInputEventsListener::HandleGestureRecognized, m_SequenceId, &info);
}

// ---- First touch -------------------------------------------------------------------------------------------

CFirstTouchGestureRecognizer::CFirstTouchGestureRecognizer()
{
    Reset();
}

void CFirstTouchGestureRecognizer::Reset()
{
    Restart(GESTURE_FIRST_TOUCH, true);
    m_Position = vec2{};
}

void CFirstTouchGestureRecognizer::ProcessTouch(const STouchInfo* touch)
{
    // Only a finger coming down matters. Once one has, later touches cannot move the stored
    // position or fail the gesture, so it stays READY until Fire or Reset.
    if (m_State == GESTURE_STATE_READY || m_State == GESTURE_STATE_RECOGNIZED ||
        m_State == GESTURE_STATE_FAILED || touch->phase != TOUCH_BEGAN)
        return;
    m_Position = touch->position;
    m_State = GESTURE_STATE_READY;
}

void CFirstTouchGestureRecognizer::Fire()
{
    if (m_State != GESTURE_STATE_READY)
        return;
    m_State = GESTURE_STATE_RECOGNIZED;
    SGestureEventInfo info = RecognizedRecord(GESTURE_FIRST_TOUCH, m_Position);
    ReportTo(m_Listener, &IHighInputEventsListener::HandleGestureRecognized, m_SequenceId, &info);
}

// ---- Long press and press ----------------------------------------------------------------------------------

void CPressGestureBase::Fire()
{
    if (m_State != GESTURE_STATE_READY)
        return;
    // The record handed to the listener carries its own copy of the state, so the two are changed
    // together before every report.
    m_Info.state = GESTURE_STATE_BEGAN;
    m_State = GESTURE_STATE_BEGAN;
    ReportTo(m_Listener, &IHighInputEventsListener::HandleGestureStart, m_SequenceId, &m_Info);
}

void CPressGestureBase::Cancel()
{
    // A press that has not begun was never announced, so there is nothing to take back and the
    // call leaves the state alone.
    if (m_State != GESTURE_STATE_BEGAN)
        return;
    ReportCancelled(m_Info);
}

// The down time is not cleared here; the long press reads it in Update only while m_TouchId names
// a finger.
void CPressGestureBase::ResetPress(int32_t type)
{
    Restart(type, false);
    m_Info = SGestureEventInfo{};
    m_Info.type = type;
    m_TouchId = -1;
}

// Answers whether the touch belongs to the finger being followed, adopting the first one it meets.
// A different finger ends the press as a side effect: Fail before it has begun, Cancel afterwards.
// Callers must stop on false, since the state may have just changed.
bool CPressGestureBase::TakesTouch(const STouchInfo* touch)
{
    if (m_State == GESTURE_STATE_ENDED || m_State == GESTURE_STATE_CANCELLED || m_State == GESTURE_STATE_FAILED)
        return false;
    if (m_TouchId == -1)
        m_TouchId = touch->id;
    if (touch->id == m_TouchId)
        return true;
    if (m_State == GESTURE_STATE_POSSIBLE || m_State == GESTURE_STATE_READY)
        Fail();
    else
        Cancel();
    return false;
}

// Finishes a press that has begun: lifting too far from the landing point counts as a cancel, not
// an end.
void CPressGestureBase::EndBegunPress(bool far)
{
    if (far)
    {
        Cancel();
        return;
    }
    m_Info.state = GESTURE_STATE_ENDED;
    m_State = GESTURE_STATE_ENDED;
    ReportTo(m_Listener, &IHighInputEventsListener::HandleGestureEnd, m_SequenceId, &m_Info);
}

CLongPressGestureRecognizer::CLongPressGestureRecognizer()
{
    m_Tolerance = 0.5f * GetPixelsPerCentimetre();
    Reset();
}

const IGestureRecognizer::TypeSet& CLongPressGestureRecognizer::GetRequiredFailures() const
{
    static const TypeSet s_Types{GESTURE_TAP};
    return s_Types;
}

void CLongPressGestureRecognizer::Reset()
{
    ResetPress(GESTURE_LONG_PRESS);
}

void CLongPressGestureRecognizer::ProcessTouch(const STouchInfo* touch)
{
    const bool early = m_State == GESTURE_STATE_POSSIBLE || m_State == GESTURE_STATE_READY;
    if (!TakesTouch(touch))
        return;
    // Measured from the landing point, so it has no meaning for TOUCH_BEGAN, which is only now
    // setting that point.
    const bool far = TapDistance(m_Info.position, touch->position) > m_Tolerance;
    switch (touch->phase)
    {
    case TOUCH_CANCELLED:
        early ? (void)Fail() : Cancel();
        break;
    case TOUCH_BEGAN:
        m_Info.state = GESTURE_STATE_POSSIBLE;
        m_State = GESTURE_STATE_POSSIBLE;
        m_Info.position = touch->position;
        m_DownTimeMs = touch->timeMs;
        break;
    case TOUCH_MOVED:
        // The press needs more than 300 ms: with a landing at 1000, a move at 1300 leaves it
        // POSSIBLE and one at 1301 makes it READY. The distance is tested afterwards, so a late
        // move that is also too far still fails in the same call.
        if (m_State == GESTURE_STATE_POSSIBLE && touch->timeMs - m_DownTimeMs > 300)
            m_State = GESTURE_STATE_READY;
        if (far)
        {
            if (m_State == GESTURE_STATE_POSSIBLE || m_State == GESTURE_STATE_READY)
                Fail();
            else
                Cancel();
        }
        break;
    case TOUCH_ENDED:
        // Lifting before Fire fails the press even when it is already READY, because no start was
        // reported that an end could close.
        if (early)
            Fail();
        else
            EndBegunPress(far);
        break;
    default:
        Cancel();
        break;
    }
}

void CLongPressGestureRecognizer::Update(uint32_t nowMs)
{
    // Makes a motionless finger READY, as it sends no moves to do so. Without the id check, an
    // idle recognizer would become READY from an old down time with no finger on the screen.
    if (m_State == GESTURE_STATE_POSSIBLE && m_TouchId != -1 && nowMs - m_DownTimeMs > 300)
        m_State = GESTURE_STATE_READY;
}

CPressGestureRecognizer::CPressGestureRecognizer()
{
    m_Tolerance = 0.5f * GetPixelsPerCentimetre();
    Reset();
}

void CPressGestureRecognizer::Reset()
{
    ResetPress(GESTURE_PRESS);
}

// Differs from the long press in having no waiting time: the landing itself makes it READY, and
// Fire may begin it at once. Moving too far or lifting before Fire fails it silently; after Fire,
// the same events cancel or end it with a report.
void CPressGestureRecognizer::ProcessTouch(const STouchInfo* touch)
{
    if (!TakesTouch(touch))
        return;
    const bool far = TapDistance(m_Info.position, touch->position) > m_Tolerance;
    switch (touch->phase)
    {
    case TOUCH_CANCELLED:
        if (m_State == GESTURE_STATE_READY)
            Fail();
        else
            Cancel();
        break;
    case TOUCH_BEGAN:
        m_Info.state = GESTURE_STATE_READY;
        m_State = GESTURE_STATE_READY;
        m_Info.position = touch->position;
        break;
    case TOUCH_MOVED:
        if (far)
        {
            if (m_State == GESTURE_STATE_READY)
                Fail();
            else
                Cancel();
        }
        break;
    case TOUCH_ENDED:
        if (m_State == GESTURE_STATE_READY)
            Fail();
        else if (m_State == GESTURE_STATE_BEGAN)
            EndBegunPress(far);
        break;
    default:
        Cancel();
        break;
    }
}

// ---- Simple touch ------------------------------------------------------------------------------------------

CSimpleTouchGestureRecognizer::CSimpleTouchGestureRecognizer()
{
    Reset();
}

const IGestureRecognizer::TypeSet& CSimpleTouchGestureRecognizer::GetSimultaneousGestures() const
{
    static const TypeSet s_Types{GESTURE_TAP,   GESTURE_DRAG,       GESTURE_GRAB, GESTURE_FIRST_TOUCH,
                                 GESTURE_FLICK, GESTURE_LONG_PRESS, GESTURE_PRESS};
    return s_Types;
}

void CSimpleTouchGestureRecognizer::Reset()
{
    Restart(GESTURE_SIMPLE_TOUCH, false);
    m_Info = SGestureEventInfo{};
    m_Info.type = GESTURE_SIMPLE_TOUCH;
    m_TouchId = -1;
}

// Follows a single finger with no limit on distance or time. Until Fire, moves are only
// remembered; afterwards each one is reported as an update.
void CSimpleTouchGestureRecognizer::ProcessTouch(const STouchInfo* touch)
{
    if (m_State == GESTURE_STATE_ENDED || m_State == GESTURE_STATE_CANCELLED || m_State == GESTURE_STATE_FAILED)
        return;
    const bool running = m_State == GESTURE_STATE_BEGAN || m_State == GESTURE_STATE_CHANGED;
    if (m_TouchId == -1)
        m_TouchId = touch->id;
    if (touch->id != m_TouchId)
    {
        // A second finger cancels a touch the listener already knows of, and quietly fails one it
        // does not.
        running ? Cancel() : (void)Fail();
        return;
    }
    switch (touch->phase)
    {
    case TOUCH_CANCELLED:
        if (m_State == GESTURE_STATE_READY)
            m_State = GESTURE_STATE_FAILED;
        else if (running)
            Cancel();
        break;
    case TOUCH_BEGAN:
        m_Info.state = GESTURE_STATE_READY;
        m_State = GESTURE_STATE_READY;
        m_Info.position = touch->position;
        // Kept separately because moves made before Fire overwrite m_Info.position, while Fire
        // needs both places.
        m_DownPosition = touch->position;
        break;
    case TOUCH_MOVED:
        if (m_State == GESTURE_STATE_READY)
            m_Info.position = touch->position;
        else if (running)
        {
            m_Info.state = GESTURE_STATE_CHANGED;
            m_State = GESTURE_STATE_CHANGED;
            m_Info.position = touch->position;
            ReportTo(m_Listener, &IHighInputEventsListener::HandleGestureUpdate, m_SequenceId, &m_Info);
        }
        break;
    case TOUCH_ENDED:
        if (m_State == GESTURE_STATE_READY)
            m_State = GESTURE_STATE_FAILED;
        else if (running)
        {
            m_Info.state = GESTURE_STATE_ENDED;
            m_State = GESTURE_STATE_ENDED;
            m_Info.position = touch->position;
            ReportTo(m_Listener, &IHighInputEventsListener::HandleGestureEnd, m_SequenceId, &m_Info);
        }
        break;
    default:
        Cancel();
        break;
    }
}

// Starts the touch where the finger landed and then catches up with where it is now. After landing
// at (10, 10) and moving to (14, 10) before Fire, the listener gets a start at (10, 10) followed
// by an update at (14, 10).
void CSimpleTouchGestureRecognizer::Fire()
{
    if (m_State != GESTURE_STATE_READY)
        return;
    // Copied first, because the start report overwrites the position in the record.
    const vec2 current = m_Info.position;
    m_Info.state = GESTURE_STATE_BEGAN;
    m_State = GESTURE_STATE_BEGAN;
    m_Info.position = m_DownPosition;
    ReportTo(m_Listener, &IHighInputEventsListener::HandleGestureStart, m_SequenceId, &m_Info);
    // The state is checked again because the handler may have cancelled or reset this recognizer
    // during the start report; the update would then belong to no running touch.
    if (m_State == GESTURE_STATE_BEGAN && current != m_DownPosition)
    {
        m_Info.state = GESTURE_STATE_CHANGED;
        m_State = GESTURE_STATE_CHANGED;
        m_Info.position = current;
        ReportTo(m_Listener, &IHighInputEventsListener::HandleGestureUpdate, m_SequenceId, &m_Info);
    }
}

void CSimpleTouchGestureRecognizer::Cancel()
{
    if (m_State != GESTURE_STATE_BEGAN && m_State != GESTURE_STATE_CHANGED)
        return;
    ReportCancelled(m_Info);
}

// ---- One, two, three ---------------------------------------------------------------------------------------

COneTwoThreeGestureRecognizer::COneTwoThreeGestureRecognizer()
{
    Reset();
}

// The stored ids need no clearing, since only the first m_TouchCount entries are searched.
void COneTwoThreeGestureRecognizer::Reset()
{
    Restart(GESTURE_ONE_TWO_THREE, true);
    for (bool& down : m_Down)
        down = false;
    m_Step = 0;
    m_TouchCount = 0;
}

// Recognizes three fingers landing one after another and then lifting in the same order. Each
// landing or lift is turned into a four-bit pattern of fingers down, which must walk through a
// fixed list of steps.
void COneTwoThreeGestureRecognizer::ProcessTouch(const STouchInfo* touch)
{
    if (m_State == GESTURE_STATE_READY || m_State == GESTURE_STATE_RECOGNIZED || m_State == GESTURE_STATE_FAILED)
        return;
    size_t index = 0;
    // If the id is unknown, the search stops at m_TouchCount, which is also the slot the new
    // finger gets. Slots thus follow the order of arrival, and a lifted finger keeps its own until
    // Reset.
    while (index < m_TouchCount && m_TouchIds[index] != touch->id)
        ++index;
    if (index == m_TouchCount)
    {
        if (m_TouchCount >= 4)
        {
            Fail();
            return;
        }
        m_TouchIds[m_TouchCount++] = touch->id;
    }
    if (index > 3)
    {
        Fail();
        return;
    }
    // Moves change no finger's up or down state, so they leave before the pattern is looked at.
    if (touch->phase == TOUCH_CANCELLED || touch->phase == TOUCH_ENDED)
        m_Down[index] = false;
    else if (touch->phase == TOUCH_BEGAN)
        m_Down[index] = true;
    else
        return;
    // The first finger to arrive is the highest bit: with the first two down the pattern is 8 + 4,
    // or 1100.
    const int32_t pattern = (m_Down[0] ? 8 : 0) | (m_Down[1] ? 4 : 0) | (m_Down[2] ? 2 : 0) | (m_Down[3] ? 1 : 0);
    // Each step's pattern, and the pattern that advances it: 1000, 1100, 1110, 0110, 0010, 0000.
    static const int32_t kAdvance[] = {0b1000, 0b1100, 0b1110, 0b0110, 0b0010, 0b0000};
    // Holds the pattern that led into each step, so an event that leaves the pattern unchanged is
    // tolerated. Step 0 has none, and -1 matches no pattern.
    static const int32_t kKeep[] = {-1, 0b1000, 0b1100, 0b1110, 0b0110, 0b0010};
    if (m_Step < 6)
    {
        // From step 3, reached with 1110, lifting the first finger gives 0110 and moves on to step
        // 4. Lifting the second one instead gives 1010, which neither advances nor keeps the step,
        // so the gesture fails; so does a fourth finger, with 1111. At step 0 a pattern that does
        // not match is simply ignored.
        if (pattern == kAdvance[m_Step])
            ++m_Step;
        else if (m_Step > 0 && pattern != kKeep[m_Step])
        {
            Fail();
            return;
        }
    }
    // All six patterns have been seen, the last being every finger up. Step 7 lies past the end of
    // both tables, and the check on m_Step above keeps it from being used as an index.
    if (m_Step == 6)
    {
        m_State = GESTURE_STATE_READY;
        m_Step = 7;
    }
}

void COneTwoThreeGestureRecognizer::Fire()
{
    if (m_State != GESTURE_STATE_READY)
        return;
    m_State = GESTURE_STATE_RECOGNIZED;
    // The sequence has no single place, so the record carries a zero position that listeners
    // should not read as a point on the screen.
    SGestureEventInfo info = RecognizedRecord(GESTURE_ONE_TWO_THREE, vec2{});
    ReportTo(m_Listener, &IHighInputEventsListener::HandleGestureRecognized, m_SequenceId, &info);
}
} // namespace Tovra
