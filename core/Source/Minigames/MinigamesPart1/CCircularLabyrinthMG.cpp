/*
 * Simulates balls rolling along concentric rings under a steady pull while the player turns a
 * board of blockades, links and end points. Each frame Update copies the marks into plain records
 * and then runs steps of fixed length: the board turns towards its drag target, and each ball in
 * turn gets the marks that concern it, sorted by angle, and rolls, bounces or passes through a
 * link. Ball and mark angles are relative to the board, whose own turn is added when gravity is
 * applied or a ball is placed. The game finishes once no living ball is off its end point.
 */
#include "core/Source/Minigames/MinigamesPart1/CCircularLabyrinthMG.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MinigamesPart1/CCircularLabyrinthObject.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/SchemaAndProperty/CDropDownList.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCircularLabyrinthBall, 0)
TV_RTTI_IMPLEMENT(CCircularLabyrinthBoard, 0)
TV_RTTI_IMPLEMENT(CCircularLabyrinthObject, kClassHiddenInList | kClassOwnedElement)
TV_RTTI_IMPLEMENT(CCircularLabyrinthBlockade, kClassOwnedElement)
TV_RTTI_IMPLEMENT(CCircularLabyrinthLink, kClassOwnedElement)
TV_RTTI_IMPLEMENT(CCircularLabyrinthEndPoint, kClassOwnedElement)
TV_RTTI_IMPLEMENT(CCircularLabyrinthMG, 0)

namespace
{
constexpr float kCircularTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kCircularPi = std::numbers::pi_v<float>;
// A frame of no time (a paused clock's, or a first frame's) still moves the balls as a frame at 30 a second.
constexpr float kLabyrinthIdleFrame = 1.0f / 30.0f;
// The board turns at most one full turn a second.
constexpr float kBoardTurnPerSecond = kCircularTwoPi;
// A ball bounces at most this often in one step; a pair of blockades closer than a ball could catch it.
constexpr int32_t kMostBouncePasses = 100;
// Hits sound only above this speed, and at most once in this much of the hierarchy's time.
constexpr float kLoudHitSpeed = 70.0f;
constexpr float kHitSoundGap = 0.25f;
// The cursor context of hovering, whose default an empty name restores.
constexpr int32_t kLabyrinthCursorContext = 6;
// A ring farther out than any board could draw: ring numbers of a document are kept below it.
constexpr int32_t kMostRing = 1000;
// Without a cap an infinite reach would go into sums such as a + s and make the ball's angle
// infinite too.
constexpr float kMostMarkReach = 1000.0f;

// RegisterMembers registers the list under this name and RefreshMarks finds its members by it, so
// both must use the same constant.
constexpr const char* kBlockadesList = "Blockades";
constexpr const char* kEndReachedEvent = "OnEndReached";
// The drop-down's first entry, the one that chooses no class.
const char* const kLabyrinthNoMarkClass = "...";
const char* const kLabyrinthMarkClasses[] = {"CCircularLabyrinthBlockade", "CCircularLabyrinthLink",
                                             "CCircularLabyrinthEndPoint"};

// RegisterMembers fills these handles, and OnPropertyChange compares against them to pick out the
// settings that need SanitizeSettings.
SFieldHandle s_FirstRingDistanceField;
SFieldHandle s_RingsCountField;
SFieldHandle s_RingWidthField;
SFieldHandle s_ThresholdSpeedField;
SFieldHandle s_HitDampingField;

std::shared_ptr<IDropDownList> LabyrinthMarkDropDown()
{
    std::shared_ptr<IDropDownList> list = CreateDropDownList(kPropertyTypeString);
    if (!list)
        return list;
    list->AddStringItem(kLabyrinthNoMarkClass, kLabyrinthNoMarkClass);
    for (const char* name : kLabyrinthMarkClasses)
        list->AddStringItem(name, name);
    return list;
}

// Into [0, 2pi).
float WrapTurn(float angle)
{
    // The inner fmod keeps the sign of its input, so a turn is added and the outer one folds the
    // sum again: -0.5 becomes 5.78, while 7.0 becomes 0.72, then 7.0, then 0.72.
    return std::fmod(std::fmod(angle, kCircularTwoPi) + kCircularTwoPi, kCircularTwoPi);
}

// Into [-pi, pi].
float WrapHalfTurn(float angle)
{
    // After fmod the value is less than a full turn either way, so one correction is enough: 4.0
    // becomes -2.28.
    float d = std::fmod(angle, kCircularTwoPi);
    if (d > kCircularPi)
        d -= kCircularTwoPi;
    else if (d < -kCircularPi)
        d += kCircularTwoPi;
    return d;
}

// Gives the signed way from a to b. From 6.1 to 0.2 the plain difference is -5.9, which becomes
// 0.38, so the board crosses the seam at zero instead of turning nearly all the way back.
float ShortestAngleDifference(float a, float b)
{
    const float from = WrapTurn(a);
    const float to = WrapTurn(b);
    const float d = to - from;
    if (d > kCircularPi)
        return d - kCircularTwoPi;
    if (d < -kCircularPi)
        return d + kCircularTwoPi;
    return d;
}

// A mark's reach beyond its centre, kept to what a ring can hold (a width that is no number reaches nothing).
float MarkReach(float reach)
{
    if (!(reach > 0.0f))
        return 0.0f;
    return std::min(reach, kMostMarkReach);
}

// Tests the whole path swept from lo to hi, widened by reach at both ends, so that a fast ball
// cannot jump over a thin mark between two steps. With a path of 1.0 to 1.3 and a reach of 0.1, a
// mark at 1.35 is met.
bool Within(float angle, float lo, float hi, float reach)
{
    return lo - reach <= angle && angle <= hi + reach;
}

float Dot(const vec2& a, const vec2& b)
{
    return a.x * b.x + a.y * b.y;
}

// Whether gravity pulls a ball on fromRing through the link at angle alpha towards toRing.
bool GravityThroughLink(const SLabyrinthStep& step, const SLabyrinthMark& link)
{
    // The outward direction at an angle is (sin, -cos), the same convention Place uses, and it is
    // reversed for a link to a lower ring. A pull exactly along the ring gives zero and still
    // counts as pulling through.
    const float at = link.m_Angle + step.m_Beta;
    vec2 radial{std::sin(at), -std::cos(at)};
    if (link.m_ToRing < step.m_Ring)
        radial = vec2{-radial.x, -radial.y};
    return Dot(step.m_Gravity, radial) >= 0.0f;
}

float FiniteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

void ClampInt(int32_t& value, int32_t low, int32_t high)
{
    value = std::clamp(value, low, high);
}

// A document's number out of the editor's range, or no number at all, comes into it.
void ClampFloat(float& value, float low, float high)
{
    if (std::isnan(value))
        value = low;
    ClampInPlace(value, low, high);
}
} // namespace

// ---- Marks -----------------------------------------------------------------------------------------------

bool CCircularLabyrinthObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCircularLabyrinthObject;
    // Both values are used as radians: BallsStep folds the angle by two pi, and half the width is
    // added to or compared with the ball's angular half size.
    type->AddField(CreateField("", "Angle", &C::m_Angle));
    type->AddField(CreateField("", "Width", &C::m_Width));
    return true;
}

bool CCircularLabyrinthBlockade::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Ring Number", &CCircularLabyrinthBlockade::m_RingNumber));
    return true;
}

bool CCircularLabyrinthLink::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCircularLabyrinthLink;
    // A and B have no fixed direction. BallsStep swaps them in its own record when the ball stands
    // on the B side.
    type->AddField(CreateField("", "Ring Number A", &C::m_RingA));
    type->AddField(CreateField("", "Ring Number B", &C::m_RingB));
    return true;
}

bool CCircularLabyrinthEndPoint::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCircularLabyrinthEndPoint;
    type->AddField(CreateField("", "Ring Number", &C::m_RingNumber));
    type->AddField(CreateField("", "Ball", &C::m_Ball));
    return true;
}

// ---- Board -----------------------------------------------------------------------------------------------

bool CCircularLabyrinthBoard::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCircularLabyrinthBoard;
    type->AddField(SetFieldFlags(CreateField("", "Allow Drag", &C::m_AllowDrag), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Over Cursor", &C::m_OverCursor), kFieldPickedFromList));
    return true;
}

void CCircularLabyrinthBoard::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    // Only a newly made board gets its pivot centred; a loaded one keeps what it was loaded with.
    if (!loading)
        SetPivotInCenter(true);
}

void CCircularLabyrinthBoard::OnLoad()
{
    CPanel::OnLoad();
    // Current and target angle start out equal, so RotationStep finds nothing to turn until a drag
    // moves the target.
    m_CurrentAngle = m_TargetAngle = FiniteOr(GetRotationAbsolute(), 0.0f);
}

vec2 CCircularLabyrinthBoard::Centre()
{
    // The local origin serves as the centre that drags turn around.
    return LocalToWorld(vec2{0.0f, 0.0f}, false);
}

float CCircularLabyrinthBoard::PointerAngle(const SDragGestureEventInfo& gesture)
{
    const vec2 centre = Centre();
    return std::atan2(gesture.position.y - centre.y, gesture.position.x - centre.x);
}

void CCircularLabyrinthBoard::GetExpectedGestures(std::set<int32_t>& gestures)
{
    if (m_AllowDrag)
        gestures.insert(GESTURE_DRAG);
}

void CCircularLabyrinthBoard::DragStart(SDragGestureEventInfo& gesture)
{
    gesture.layer = -1;
    if (!m_AllowDrag)
        return;
    // The pointer's angle and the board's rotation are kept together, so that the board later
    // turns by the pointer's change of angle and does not jump to the pointer.
    m_DragStartAngle = PointerAngle(gesture);
    m_DragStartRotation = GetRotationAbsolute();
}

void CCircularLabyrinthBoard::DragUpdate(SDragGestureEventInfo& gesture)
{
    if (!m_AllowDrag)
        return;
    // A drag begun at pointer angle 0.5 with the board at 1.0 gives a target of 1.3 once the
    // pointer is at 0.8. When atan2 jumps from pi to -pi the target jumps by a full turn, which
    // does no harm because RotationStep takes the shortest way. A result that is not finite keeps
    // the previous target.
    m_TargetAngle = FiniteOr(PointerAngle(gesture) + m_DragStartRotation - m_DragStartAngle, m_TargetAngle);
    // Marks the board as turning even if the target did not change, which keeps the rotate sound
    // alive while drag updates come in. RotationStep clears it again.
    m_Rotating = true;
}

void CCircularLabyrinthBoard::DragEnd(SDragGestureEventInfo& gesture)
{
    if (m_AllowDrag)
        m_TargetAngle = FiniteOr(PointerAngle(gesture) + m_DragStartRotation - m_DragStartAngle, m_TargetAngle);
}

void CCircularLabyrinthBoard::DragCancel(SDragGestureEventInfo& gesture)
{
    DragEnd(gesture);
}

// Moves the board one step towards its target and looks after the rotate sound. Update calls it
// before BallsStep, so the balls see this step's turn as their change of angle.
void CCircularLabyrinthBoard::RotationStep(float dt)
{
    if (m_pHierarchy == nullptr || IsInEditor())
        return;
    if (m_RotateSoundTimer >= 0.0f)
        m_RotateSoundTimer -= dt;
    if (m_TargetAngle != m_CurrentAngle)
    {
        m_Rotating = true;
        const float e = ShortestAngleDifference(m_CurrentAngle, m_TargetAngle);
        // When the rest of the way fits into this step the target is copied exactly. This ends the
        // turning, since the test above compares for equality, and it also absorbs a target that
        // differs by whole turns, for which the remaining way is about zero.
        if (kBoardTurnPerSecond * dt >= std::fabs(e))
            m_CurrentAngle = m_TargetAngle;
        else
            m_CurrentAngle += e > 0.0f ? kBoardTurnPerSecond * dt : -kBoardTurnPerSecond * dt;
        SetRotationAbsolute(m_CurrentAngle);
    }
    std::shared_ptr<CCircularLabyrinthMG> minigame = m_Minigame.lock();
    if (m_Rotating && minigame)
    {
        // The timer is refilled in each turning step, so the sound ends only after the delay has
        // passed without turning. With a delay of 0.2 a short pause in the drag does not cut it
        // off.
        m_RotateSoundTimer = minigame->GetRotateSoundDelay();
        // The board holds the sound weakly, and a new one starts only when the previous one no
        // longer exists, so copies do not pile up while the board turns.
        if (m_RotateSound.expired() && !minigame->GetRotateSound().empty())
        {
            if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
                m_RotateSound = sounds->Play(minigame->GetRotateSound(), false);
        }
    }
    else if (!m_Rotating && m_RotateSoundTimer < 0.0f)
    {
        StopRotateSound();
    }
    // Cleared last, so the flag covers what happened since the previous step, whether set by a
    // drag or by the turning above.
    m_Rotating = false;
}

void CCircularLabyrinthBoard::StopRotateSound()
{
    if (std::shared_ptr<CSoundInstance> sound = m_RotateSound.lock())
        sound->Stop();
    m_RotateSound.reset();
}

void CCircularLabyrinthBoard::SetAllowDrag(bool allow)
{
    m_AllowDrag = allow;
    SetNoInput(!allow);
    // Once the game is finished Update returns before stepping the board, so the timer could no
    // longer run out and end the sound. It has to be stopped here.
    if (!allow)
        StopRotateSound();
}

void CCircularLabyrinthBoard::FireMouseEnter(const std::shared_ptr<CWidget>& /*from*/, const vec2& /*position*/)
{
    if (m_OverCursor == 0)
        return;
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kLabyrinthCursorContext, m_OverCursor);
}

void CCircularLabyrinthBoard::FireMouseLeave(const std::shared_ptr<CWidget>& /*to*/, const vec2& /*position*/)
{
    // The same test as on entering, so the cursor is restored only for a board that has an over
    // cursor of its own.
    if (m_OverCursor == 0)
        return;
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kLabyrinthCursorContext, std::string());
}

void CCircularLabyrinthBoard::Destroy()
{
    StopRotateSound();
    CPanel::Destroy();
}

// ---- Ball ------------------------------------------------------------------------------------------------

bool CCircularLabyrinthBall::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCircularLabyrinthBall;
    // The rest of the ball's motion is registered as well, but read-only. Values that come in
    // through these fields can be anything, which is why Sanitize goes over them on load.
    type->AddField(CreateField("", "Current Ring Number", &C::m_CurrentRing));
    type->AddField(SetFieldFlags(CreateField("", "Target Ring Number", &C::m_TargetRing), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Ball Angle", &C::m_BallAngle), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Saved Radius", &C::m_SavedRadius), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Cur Radius", &C::m_CurRadius), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Cur Speed", &C::m_CurSpeed), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Target Radius", &C::m_TargetRadius), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "In Transition", &C::m_InTransition), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Saved Ring", &C::m_SavedRing), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Saved Angle", &C::m_SavedAngle), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Final Pos", &C::m_FinalPos), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("Events", kEndReachedEvent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

// Brings loaded state into a form Step can work with. The order matters: ring numbers are bounded
// first, then the radii are derived from them, and last the current radius is fitted between
// those. The minigame's own settings must already be in range, since RingRadius reads them.
void CCircularLabyrinthBall::Sanitize(const CCircularLabyrinthMG& minigame)
{
    ClampInt(m_CurrentRing, 0, kMostRing);
    ClampInt(m_TargetRing, 0, kMostRing);
    ClampInt(m_SavedRing, 0, kMostRing);
    m_BallAngle = FiniteOr(m_BallAngle, 0.0f);
    m_SavedAngle = FiniteOr(m_SavedAngle, 0.0f);
    m_CurSpeed = FiniteOr(m_CurSpeed, 0.0f);
    if (!m_InTransition)
        m_TargetRing = m_CurrentRing;
    // The radii a ball keeps are its rings': a saved one of any other value is read from its ring, and a
    // ball between two rings stays between them.
    m_SavedRadius = minigame.RingRadius(m_CurrentRing);
    m_TargetRadius = minigame.RingRadius(m_TargetRing);
    // The target ring may be the inner one, and std::clamp needs its lower bound first, so the two
    // radii are ordered.
    const float lower = std::min(m_SavedRadius, m_TargetRadius);
    const float upper = std::max(m_SavedRadius, m_TargetRadius);
    // NaN is tested separately because std::clamp would hand it back unchanged.
    m_CurRadius = std::isnan(m_CurRadius) ? m_SavedRadius : std::clamp(m_CurRadius, lower, upper);
}

// Half the ball's width as an angle on its present radius: a width of 20 at radius 100 gives 0.1.
// The same ball covers a larger angle on an inner ring, so the value must be taken anew whenever
// the radius changes.
float CCircularLabyrinthBall::HalfSize() const
{
    const float h = (GetWidth() / 2.0f) / m_CurRadius;
    return MarkReach(h);
}

bool CCircularLabyrinthBall::UsesMark(const SLabyrinthMark& mark) const
{
    const bool onCurrent = mark.m_FromRing == m_CurrentRing || mark.m_ToRing == m_CurrentRing;
    if (!m_InTransition)
        return onCurrent;
    const bool onTarget = mark.m_FromRing == m_TargetRing || mark.m_ToRing == m_TargetRing;
    // Between two rings only blockades matter, because TransitionStep looks at nothing else. Those
    // of both rings are needed, as the ball may arrive at either end.
    return mark.m_Kind == CCircularLabyrinthObject::KIND_BLOCKADE && (onCurrent || onTarget);
}

float CCircularLabyrinthBall::GravityComponent(const SLabyrinthStep& step) const
{
    const float at = m_BallAngle + step.m_Beta;
    // (cos, sin) is the tangent in the direction of growing angle, so a positive result speeds the
    // ball up that way.
    return Dot(step.m_Gravity, vec2{std::cos(at), std::sin(at)});
}

// Angle zero lies straight along negative y. The board's turn is added only here for the position,
// so m_BallAngle itself stays relative to the board.
void CCircularLabyrinthBall::Place(float beta)
{
    SetRotation(0.0f);
    const float at = m_BallAngle + beta;
    SetPosition(vec2{std::sin(at) * m_CurRadius, -std::cos(at) * m_CurRadius});
}

// From here on m_CurSpeed is a speed along the radius, positive outwards, and no longer one along
// the ring. m_CurrentRing stays the ring of departure until TransitionStep lets the ball arrive.
void CCircularLabyrinthBall::StartTransition(int32_t toRing, const CCircularLabyrinthMG& minigame)
{
    m_TargetRing = toRing;
    m_SavedRadius = m_CurRadius;
    m_TargetRadius = minigame.RingRadius(toRing);
    m_InTransition = true;
}

void CCircularLabyrinthBall::Step(const SLabyrinthStep& step)
{
    const CCircularLabyrinthMG& minigame = *step.m_Minigame;
    const float dt = step.m_Dt;
    // A ball locked on its end point is only placed again, so it travels with the turning board
    // and takes no further part in the motion.
    if (m_FinalPos && minigame.LocksBallOnFinalPos())
    {
        Place(step.m_Beta);
        return;
    }
    m_FinalPos = false;
    if (m_InTransition)
    {
        TransitionStep(step);
        return;
    }
    const float h = HalfSize();
    // The factor 0.98 is applied once per step and is not scaled by dt, so how quickly a ball
    // slows depends on the step length. That is one reason Update feeds in steps of equal length.
    float v = (GravityComponent(step) * dt * 100.0f + m_CurSpeed) * 0.98f;
    float theta = m_BallAngle;
    const SLabyrinthMark* marks = step.m_Marks;
    const size_t count = step.m_MarkCount;

    if (step.m_DeltaBeta != 0.0f)
    {
        // The ball keeps its place on the screen while the ring slides under it.
        float turned = theta - step.m_DeltaBeta;
        // When the board turns by 0.1, a ball at 1.0 is at 0.9 relative to it. The marks are then
        // walked in the direction of this relative movement, so the first one met is the one that
        // counts.
        const bool up = turned > theta;
        const float lo = std::min(theta, turned);
        const float hi = std::max(theta, turned);
        for (size_t n = 0; n < count; ++n)
        {
            const SLabyrinthMark& mark = marks[up ? n : count - 1 - n];
            if (mark.m_Kind == CCircularLabyrinthObject::KIND_BLOCKADE)
            {
                const float s = MarkReach(mark.m_Width / 2.0f + h);
                if (!Within(mark.m_Angle, lo, hi, s))
                    continue;
                // The blockade takes the ball along, held just short of its edge. With a mark at
                // 2.0, a reach of 0.2 and the ball moving up, it ends at 1.795.
                turned = up ? mark.m_Angle - 0.005f - s : mark.m_Angle + 0.005f + s;
                break;
            }
            if (mark.m_Kind == CCircularLabyrinthObject::KIND_LINK)
            {
                // An opening that slides under the ball takes it in at any speed, unlike one the
                // ball rolls over, provided gravity pulls that way. The reach is zero, so the
                // link's centre itself must pass the ball.
                if (!Within(mark.m_Angle, lo, hi, 0.0f) || !GravityThroughLink(step, mark))
                    continue;
                turned = mark.m_Angle;
                v = 0.0f;
                StartTransition(mark.m_ToRing, minigame);
                break;
            }
            if (mark.m_Kind != CCircularLabyrinthObject::KIND_END_POINT)
                break;
        }
        // The moving board drags the ball along a little. A turn of 0.02 at radius 100 in a step
        // of 0.01 s is a speed of 200, and a resting ball takes on a hundredth of it, 2.
        const float boardSpeed = dt != 0.0f ? step.m_DeltaBeta * m_CurRadius / dt : 0.0f;
        v += dt * (boardSpeed - v);
        theta = turned;
    }

    float endAngle = theta;
    if (!m_InTransition)
    {
        float from = theta;
        theta += v * dt / m_CurRadius;
        // Read again in each rolling step, so a change to the ring settings moves the balls
        // without a reload.
        m_CurRadius = minigame.RingRadius(m_CurrentRing);
        for (int32_t pass = 0; pass < kMostBouncePasses; ++pass)
        {
            // An end point passed before a bounce does not count by itself: it must also lie on
            // the path that the ball takes after the last bounce.
            m_FinalPos = false;
            bool bounced = false;
            bool entered = false;
            const bool up = theta > from;
            const float lo = std::min(theta, from);
            const float hi = std::max(theta, from);
            for (size_t n = 0; n < count && !bounced && !entered; ++n)
            {
                // The records are sorted by angle and walked from the side the ball comes from, so
                // the nearest mark on the path is handled first and a blockade hides what lies
                // behind it.
                const SLabyrinthMark& mark = marks[up ? n : count - 1 - n];
                const float a = mark.m_Angle;
                switch (mark.m_Kind)
                {
                case CCircularLabyrinthObject::KIND_LINK:
                {
                    // The ball must fit through, so its half size is taken off. For a link
                    // narrower than the ball the reach becomes zero, and the ball enters only when
                    // its path crosses the link's centre.
                    const float s = MarkReach(mark.m_Width / 2.0f - h);
                    // A ball at or above the threshold speed rolls over the opening.
                    if (!Within(a, lo, hi, s) || !(std::fabs(v) < minigame.GetThresholdSpeed()) ||
                        !GravityThroughLink(step, mark))
                        break;
                    // The path may have carried the ball past the opening. It is then put back to
                    // the centre, so it does not travel between the rings beside the link.
                    if (theta < a - mark.m_Width / 2.0f || theta > a + mark.m_Width / 2.0f)
                        theta = a;
                    // A quarter of the speed turns into radial speed, with its sign taken from the
                    // direction of travel: 8 or -8 along the ring becomes -2 towards an inner
                    // ring.
                    v = mark.m_ToRing < m_CurrentRing ? -0.25f * std::fabs(v) : 0.25f * std::fabs(v);
                    StartTransition(mark.m_ToRing, minigame);
                    entered = true;
                    break;
                }
                case CCircularLabyrinthObject::KIND_BLOCKADE:
                {
                    const float s = MarkReach(mark.m_Width / 2.0f + h);
                    if (!Within(a, lo, hi, s))
                        break;
                    const float damping = minigame.GetHitDamping();
                    // The direction of the speed decides on which side the ball is put back. With
                    // a at 1.0, s at 0.2, damping 0.5 and a ball that reached 1.1 moving down, the
                    // depth of 0.1 is halved and theta becomes 1.255. The next pass starts from
                    // 1.22, already clear of the edge, so it does not hit the same blockade again.
                    if (v <= 0.0f)
                    {
                        theta = a + s + 0.005f + (a + s - theta) * damping;
                        from = a + s + 0.02f;
                    }
                    else
                    {
                        theta = a - s - 0.005f - (theta - a + s) * damping;
                        from = a - s - 0.02f;
                    }
                    // A fifth of the speed is lost, and the loudness test comes after that, so the
                    // ball must strike faster than 87.5 to be heard.
                    v = -0.8f * v;
                    if (std::fabs(v) > kLoudHitSpeed)
                        step.m_Minigame->PlayHitSound();
                    bounced = true;
                    break;
                }
                case CCircularLabyrinthObject::KIND_END_POINT:
                    if (Within(a, lo, hi, MarkReach(mark.m_Width / 2.0f)))
                    {
                        endAngle = a;
                        m_FinalPos = true;
                    }
                    break;
                default:
                    break;
                }
            }
            if (!bounced)
                break;
        }
    }
    m_CurSpeed = v;
    m_BallAngle = theta;
    // Stopping exactly on the end point and firing the event happen only with locking on and the
    // game running. As later steps return early for a locked ball, the event is not repeated for
    // it.
    if (m_FinalPos && minigame.LocksBallOnFinalPos() && minigame.IsRunning())
    {
        m_BallAngle = endAngle;
        FireActions(kEndReachedEvent);
    }
    // Kept within one turn because BallsStep offers copies of the marks for only a few turns
    // around it.
    m_BallAngle = WrapTurn(m_BallAngle);
    // A turn or speed that overflowed (a board spun by a damaged angle) leaves the ball where it was.
    if (!std::isfinite(m_BallAngle) || !std::isfinite(m_CurSpeed))
    {
        m_BallAngle = FiniteOr(m_BallAngle, 0.0f);
        m_CurSpeed = 0.0f;
    }
    Place(step.m_Beta);
}

void CCircularLabyrinthBall::TransitionStep(const SLabyrinthStep& step)
{
    const float dt = step.m_Dt;
    const float at = m_BallAngle + step.m_Beta;
    // Here gravity is taken along the outward radius instead of the tangent. The sign of the speed
    // says whether the ball moves out or in.
    m_CurSpeed = (Dot(step.m_Gravity, vec2{std::sin(at), -std::cos(at)}) * dt * 100.0f + m_CurSpeed) * 0.98f;
    const bool savedLower = m_SavedRadius <= m_TargetRadius;
    const float lower = savedLower ? m_SavedRadius : m_TargetRadius;
    const float upper = savedLower ? m_TargetRadius : m_SavedRadius;
    const int32_t lowerRing = savedLower ? m_CurrentRing : m_TargetRing;
    const int32_t upperRing = savedLower ? m_TargetRing : m_CurrentRing;
    const float next = m_CurRadius + dt * m_CurSpeed;
    // The ball may also fall back to where it came from. Between radii 50 and 80, a next value of
    // 82 lands on the outer ring and 49 on the inner one, whichever of them it had left. A value
    // that is no number fails both tests and goes to the outer end.
    if (lower <= next && next <= upper)
    {
        m_CurRadius = next;
    }
    else
    {
        // Below the corridor, or above it, or no number: the ball arrives at the nearer end.
        const bool atLower = next < lower;
        m_CurrentRing = m_TargetRing = atLower ? lowerRing : upperRing;
        m_CurRadius = atLower ? lower : upper;
        m_InTransition = false;
        m_CurSpeed = 0.0f;
        // Measured only after m_CurRadius has been set, since the angular size depends on the ring
        // reached.
        const float h = HalfSize();
        for (size_t n = 0; n < step.m_MarkCount; ++n)
        {
            const SLabyrinthMark& mark = step.m_Marks[n];
            if (mark.m_Kind != CCircularLabyrinthObject::KIND_BLOCKADE || mark.m_FromRing != m_CurrentRing)
                continue;
            const float s = MarkReach(mark.m_Width / 2.0f + h);
            if (!Within(m_BallAngle, mark.m_Angle, mark.m_Angle, s))
                continue;
            // A ball that arrives inside a blockade is moved out on the side where it already is,
            // with a tenth of its half size to spare. With a mark at 1.0, s at 0.2 and h at 0.1, a
            // ball at 0.95 goes to 0.79.
            m_BallAngle = m_BallAngle <= mark.m_Angle ? mark.m_Angle - s - 0.1f * h : mark.m_Angle + s + 0.1f * h;
            break;
        }
    }
    if (!std::isfinite(m_BallAngle) || !std::isfinite(m_CurSpeed))
    {
        m_BallAngle = FiniteOr(m_BallAngle, 0.0f);
        m_CurSpeed = 0.0f;
    }
    Place(step.m_Beta);
}

void CCircularLabyrinthBall::Reset(const CCircularLabyrinthMG& minigame)
{
    // The ring is restored before the radius is read from it. m_SavedRadius can stay as it is,
    // because StartTransition writes it before the next passage uses it.
    m_CurrentRing = m_TargetRing = m_SavedRing;
    m_BallAngle = m_SavedAngle;
    m_InTransition = false;
    m_FinalPos = false;
    m_CurRadius = m_TargetRadius = minigame.RingRadius(m_CurrentRing);
    m_CurSpeed = 0.0f;
    SetPosition(vec2{std::sin(m_BallAngle) * m_CurRadius, -std::cos(m_BallAngle) * m_CurRadius});
}

// ---- Minigame --------------------------------------------------------------------------------------------

bool CCircularLabyrinthMG::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCircularLabyrinthMG;
    s_FirstRingDistanceField.Set(type->AddField(CreateField("", "First Ring Distandce", &C::m_FirstRingDistance)));
    s_RingsCountField.Set(type->AddField(CreateField("", "Rings Count", &C::m_RingsCount)));
    s_RingWidthField.Set(type->AddField(CreateField("", "Ring Width", &C::m_RingWidth)));
    type->AddField(CreateField("", "Lock Ball On Final Pos", &C::m_LockBallOnFinalPos));
    type->AddField(CreateField("", "Gravity Direction Widget", &C::m_GravityWidget));
    s_HitDampingField.Set(type->AddField(CreateField("", "Hit Damping Factor", &C::m_HitDamping)));
    s_ThresholdSpeedField.Set(type->AddField(CreateField("", "Threshold Speed", &C::m_ThresholdSpeed)));
    type->AddField(CreateField("", "Board", &C::m_Board));
    type->AddField(CreateField("", "Sound on rotate", &C::m_RotateSoundName)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", "Sound on rotate delay", &C::m_RotateSoundDelay)) |
        FieldDescription("Delay of rotate sound");
    type->AddField(CreateField("", "Hit Sound", &C::m_HitSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(SetFieldFlags(CreateField("", "Initialized2", &C::m_Initialized2), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Last Board Angle", &C::m_LastBoardAngle), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Cumulative DT", &C::m_CumulativeDt), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", kBlockadesList), kFieldCustom)) |
        FieldDropDownFactory(&LabyrinthMarkDropDown);
    return true;
}

float CCircularLabyrinthMG::RingRadius(int32_t ring) const
{
    // Ring 0 lies at the first distance and each further ring one width out: with 60 and 30, ring
    // 2 has radius 120. The ring is bounded here too, because StartTransition passes on a mark's
    // ring number directly.
    return static_cast<float>(m_FirstRingDistance) +
           static_cast<float>(std::clamp(ring, 0, kMostRing)) * static_cast<float>(m_RingWidth);
}

void CCircularLabyrinthMG::SetBoard(const std::shared_ptr<CCircularLabyrinthBoard>& board)
{
    m_Board.Set(board);
    // The board needs the way back to the minigame for the rotate sound and its delay. OnLoad sets
    // the same link for a board that came from a document.
    if (board)
        board->SetMinigame(GetSelfAs<CCircularLabyrinthMG>());
}

void CCircularLabyrinthMG::SetGravityWidget(const std::shared_ptr<CWidget>& widget)
{
    m_GravityWidget.Set(widget);
}

void CCircularLabyrinthMG::SanitizeSettings()
{
    // The lower limit keeps ring radii above zero, which matters because the balls' steps divide
    // by the radius.
    ClampInt(m_FirstRingDistance, 10, 500);
    ClampInt(m_RingsCount, 1, 10);
    ClampInt(m_RingWidth, 5, 200);
    ClampFloat(m_ThresholdSpeed, 20.0f, 10000.0f);
    ClampFloat(m_HitDamping, 0.05f, 0.95f);
    // A backlog that is no number, or less than none, starts from none; a huge one is cut by the frame.
    if (!(m_CumulativeDt >= 0.0f))
        m_CumulativeDt = 0.0f;
    m_LastBoardAngle = FiniteOr(m_LastBoardAngle, 0.0f);
    m_RotateSoundDelay = FiniteOr(m_RotateSoundDelay, 0.0f);
}

void CCircularLabyrinthMG::OnCreate(bool loading)
{
    CBaseMinigame::OnCreate(loading);
    if (!loading)
        SetPivotInCenter(true);
}

void CCircularLabyrinthMG::RebuildBalls()
{
    // The balls are held weakly, so one that is deleted later simply drops out: each loop over the
    // list locks its entry and passes over those that are gone.
    m_Balls.clear();
    std::vector<std::shared_ptr<CCircularLabyrinthBall>> found;
    for (uint32_t i = 0; i < GetChildCount(); ++i)
        CollectDescendants<CCircularLabyrinthBall>(GetChildPtr(i), found);
    for (const std::shared_ptr<CCircularLabyrinthBall>& ball : found)
    {
        ball->Sanitize(*this);
        m_Balls.push_back(ball);
    }
}

void CCircularLabyrinthMG::OnLoad()
{
    CBaseMinigame::OnLoad();
    // Must come before RebuildBalls, whose Sanitize calls derive the balls' radii from these
    // settings.
    SanitizeSettings();
    if (std::shared_ptr<CCircularLabyrinthBoard> board = m_Board.lock())
        board->SetMinigame(GetSelfAs<CCircularLabyrinthMG>());
    RebuildBalls();
    // The starting places are recorded once. The flag is a registered field like the saved ring
    // and angle, so a load that brings it in already set keeps the recorded start and does not
    // replace it with where the balls have rolled to.
    if (m_pHierarchy != nullptr && !IsInEditor() && !m_Initialized2)
    {
        for (const std::weak_ptr<CCircularLabyrinthBall>& entry : m_Balls)
        {
            if (std::shared_ptr<CCircularLabyrinthBall> ball = entry.lock())
                ball->SaveStart();
        }
        m_Initialized2 = true;
    }
}

void CCircularLabyrinthMG::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    const uint32_t number = SFieldHandle::NumberOf(field);
    if (s_FirstRingDistanceField.IsNumber(number) || s_RingsCountField.IsNumber(number) ||
        s_RingWidthField.IsNumber(number) || s_ThresholdSpeedField.IsNumber(number) ||
        s_HitDampingField.IsNumber(number))
        SanitizeSettings();
}

void CCircularLabyrinthMG::EnterLocation()
{
    CBaseMinigame::EnterLocation();
}

void CCircularLabyrinthMG::RefreshMarks()
{
    // The marks are read afresh each frame, so moving or adding one takes effect in the next
    // frame. Within a frame all steps share this copy.
    m_MarkData.clear();
    VisitObjectGroup(
        *this, kBlockadesList, CCircularLabyrinthObject::GetStaticTypeInfoPtr(),
        [](CHierarchyObject& member, void* context)
        {
            // The cast relies on the visit handing over only members of the type passed with it.
            const auto& mark = static_cast<const CCircularLabyrinthObject&>(member);
            SLabyrinthMark record;
            record.m_Angle = mark.GetAngle();
            record.m_Width = mark.GetWidth();
            record.m_Kind = mark.GetKind();
            mark.GetRings(record.m_FromRing, record.m_ToRing);
            static_cast<std::vector<SLabyrinthMark>*>(context)->push_back(record);
        },
        &m_MarkData);
    // A ball sees each mark five times at most: its records then never grow in a step.
    m_Records.reserve(m_MarkData.size() * 5);
}

vec2 CCircularLabyrinthMG::GetGravity()
{
    std::shared_ptr<CWidget> widget = m_GravityWidget.lock();
    vec2 g{0.0f, 10.0f};
    // The pull of 10 runs along the widget's own y axis, so turning that widget turns gravity.
    // Without a widget the minigame's own y axis gives the direction.
    if (widget)
        g = WorldVectorToLocal(widget->LocalVectorToWorld(vec2{0.0f, 10.0f}));
    return LocalVectorToWorld(g);
}

void CCircularLabyrinthMG::PlayHitSound()
{
    if (m_HitSound.empty() || m_pHierarchy == nullptr)
        return;
    const float now = m_pHierarchy->GetTotalTime();
    // The first hit sounds whenever it comes; later ones keep their distance.
    if (m_HitSoundPlayed && !(now - m_LastHitSoundTime > kHitSoundGap))
        return;
    if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
        sounds->Play(m_HitSound, false);
    m_HitSoundPlayed = true;
    m_LastHitSoundTime = now;
}

void CCircularLabyrinthMG::BallsStep(float dt)
{
    SLabyrinthStep step;
    step.m_Dt = dt;
    step.m_Gravity = GetGravity();
    step.m_Minigame = this;
    std::shared_ptr<CCircularLabyrinthBoard> board = m_Board.lock();
    // The board's turn relative to the minigame, so turning the whole minigame does not count as
    // turning the board.
    const float beta = board ? board->GetRotationAbsolute() - GetRotationAbsolute() : 0.0f;
    step.m_Beta = FiniteOr(beta, 0.0f);
    // Wrapped so that a crossing of the seam stays small: from 3.1 to -3.1 the plain difference is
    // -6.2, but the board has turned by just 0.08.
    step.m_DeltaBeta = FiniteOr(WrapHalfTurn(step.m_Beta - m_LastBoardAngle), 0.0f);
    for (const std::weak_ptr<CCircularLabyrinthBall>& entry : m_Balls)
    {
        std::shared_ptr<CCircularLabyrinthBall> ball = entry.lock();
        if (!ball)
            continue;
        m_Records.clear();
        int32_t order = 0;
        // Taken before the step, which may change the ball's ring. The links below are directed
        // from this ring, and GravityThroughLink compares against it.
        const int32_t ring = ball->GetCurrentRing();
        for (const SLabyrinthMark& mark : m_MarkData)
        {
            if (!ball->UsesMark(mark))
                continue;
            SLabyrinthMark record = mark;
            // A link leads from the ball's side to the other ring.
            if (mark.m_Kind == CCircularLabyrinthObject::KIND_LINK && mark.m_FromRing != ring)
                std::swap(record.m_FromRing, record.m_ToRing);
            // Each mark is offered at five angles a full turn apart, so a path across the seam
            // needs no special case. A ball rolling from 6.2 to 6.4 meets a mark at 0.1 through
            // its copy at 6.38.
            const float centre = std::fmod(mark.m_Angle, kCircularTwoPi);
            for (int32_t turn = -2; turn <= 2; ++turn)
            {
                record.m_Angle = centre + static_cast<float>(turn) * kCircularTwoPi;
                record.m_Order = order++;
                m_Records.push_back(record);
            }
        }
        // std::sort does not keep equal elements in order, so marks at the same angle are ordered
        // by when they were added. This makes the outcome of a step repeatable.
        std::sort(m_Records.begin(), m_Records.end(), [](const SLabyrinthMark& a, const SLabyrinthMark& b)
                  { return a.m_Angle < b.m_Angle || (!(b.m_Angle < a.m_Angle) && a.m_Order < b.m_Order); });
        step.m_Ring = ring;
        step.m_Marks = m_Records.data();
        step.m_MarkCount = m_Records.size();
        ball->Step(step);
    }
    // Stored only after the loop, so that all balls see the same turn in this step.
    m_LastBoardAngle = step.m_Beta;
}

bool CCircularLabyrinthMG::AllBallsOnFinalPos() const
{
    for (const std::weak_ptr<CCircularLabyrinthBall>& entry : m_Balls)
    {
        std::shared_ptr<CCircularLabyrinthBall> ball = entry.lock();
        // Balls that no longer exist do not hold up the finish.
        if (ball && !ball->IsOnFinalPos())
            return false;
    }
    return true;
}

void CCircularLabyrinthMG::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    // While hidden the minigame gathers no time, so the balls do not rush to catch up when it is
    // shown again. Whether the game is running is not asked here: balls can roll before StartGame,
    // which only lets the player turn the board.
    if (!IsVisible() || IsFinished())
        return;
    // A frame time that is no positive number moves the balls as an idle frame does.
    const float dt = frameTime > 0.0f ? frameTime : kLabyrinthIdleFrame;
    m_CumulativeDt = std::isnan(m_CumulativeDt) ? dt : m_CumulativeDt + dt;
    RefreshMarks();
    std::shared_ptr<CCircularLabyrinthBoard> board = m_Board.lock();
    int32_t steps = 0;
    // Time left over that is shorter than a step stays in m_CumulativeDt for the next frame, so
    // the motion does not depend on the frame rate.
    while (m_CumulativeDt >= kStepSeconds)
    {
        // Limits the work after a long frame. If the limit were 3, three steps would run and the
        // fourth round would drop the rest, which also ends the loop for an infinite frame time.
        if (steps++ == kMostStepsAFrame)
        {
            // Time the frame could not use is let go: the balls go on from here next frame.
            m_CumulativeDt = 0.0f;
            break;
        }
        if (board)
            board->RotationStep(kStepSeconds);
        BallsStep(kStepSeconds);
        m_CumulativeDt -= kStepSeconds;
        if (AllBallsOnFinalPos())
            FinishGame();
    }
}

void CCircularLabyrinthMG::StartGame()
{
    // A finished game must not unlock its board again.
    if (IsFinished())
        return;
    if (std::shared_ptr<CCircularLabyrinthBoard> board = m_Board.lock())
        board->SetAllowDrag(true);
}

void CCircularLabyrinthMG::FinishGame()
{
    // Locking the board also silences its rotate sound.
    if (std::shared_ptr<CCircularLabyrinthBoard> board = m_Board.lock())
        board->SetAllowDrag(false);
    CBaseMinigame::FinishGame();
}

void CCircularLabyrinthMG::SkipGame()
{
    if (IsFinished())
        return;
    // A skip takes the normal finish and leaves the balls where they are.
    if (IsRunning())
        FinishGame();
}

void CCircularLabyrinthMG::ResetGame()
{
    if (IsFinished() || !IsRunning())
        return;
    // Only the balls go back to their start; the board keeps the angle the player gave it.
    for (const std::weak_ptr<CCircularLabyrinthBall>& entry : m_Balls)
    {
        if (std::shared_ptr<CCircularLabyrinthBall> ball = entry.lock())
            ball->Reset(*this);
    }
}
} // namespace Tovra
