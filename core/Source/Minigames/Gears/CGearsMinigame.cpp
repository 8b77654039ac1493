/*
 * Drives a ball along straight segments between path points, drawn towards the pointer, and turns
 * gears that can close a path point while they move. Starting the game builds the segments from
 * the points' connections and sets the ball on the start point. Each frame then moves the ball on
 * its current segment, tests for an end point and, if the ball ran past an end, chooses the next
 * segment. Positions on a segment are fractions from 0 at m_A to 1 at m_B, and the sign of
 * m_Velocity follows that direction. Gears affect the ball through the blocked state of its path
 * points.
 */
#include "core/Source/Minigames/Gears/CGearsMinigame.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Minigames/Core/HierarchyPieces.h"
#include "core/Source/Minigames/MinigamesPart2/CPathpoint.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGearsMinigame, 0)
TV_RTTI_IMPLEMENT(CGear, 0)

namespace
{
float TrackDot(const vec2& a, const vec2& b)
{
    return a.x * b.x + a.y * b.y;
}

float TrackLength(const vec2& v)
{
    return std::sqrt(TrackDot(v, v));
}

// The string is built on the first call and kept, so firing the event needs no new string each
// time.
const std::string& SolvedEventName()
{
    static const std::string name = CGear::kSolvedEvent;
    return name;
}

const std::string& NotSolvedEventName()
{
    static const std::string name = CGear::kNotSolvedEvent;
    return name;
}
} // namespace

// ---- The ball track -----------------------------------------------------------------------------------

bool CGearsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CGearsMinigame;
    type->AddField(CreateField("", "Ball", &C::m_Ball));
    return true;
}

void CGearsMinigame::SetBall(const std::shared_ptr<CWidget>& ball)
{
    m_Ball = reference_ptr<CWidget>(ball);
}

// Without an input service this gives a default point, so callers need no check of their own.
vec2 CGearsMinigame::PointerPosition() const
{
    const std::shared_ptr<IInput> input = SceneServices().m_Input;
    return input ? input->GetLastInputPosition() : vec2{};
}

void CGearsMinigame::CollectPathpoints()
{
    std::vector<std::shared_ptr<CPathpoint>> found;
    CollectHierarchyPieces(*this, found);
    m_Pathpoints.clear();
    // A later flagged point replaces an earlier one; without any the previous start and end stay.
    for (const std::shared_ptr<CPathpoint>& point : found)
    {
        m_Pathpoints.push_back(point);
        if (point->IsStart())
            m_Start = point;
        if (point->IsEnd())
            m_End = point;
    }
}

void CGearsMinigame::GenerateSegments()
{
    m_Segments.clear();
    for (const std::weak_ptr<CPathpoint>& entry : m_Pathpoints)
    {
        const std::shared_ptr<CPathpoint> point = entry.lock();
        if (!point)
            continue;
        for (int32_t j = 0; j < point->GetConnectionCount(); ++j)
        {
            // A connection to a point that has gone makes no track.
            const std::shared_ptr<CPathpoint> next = point->GetConnection(j);
            // FindSegment accepts the ends in either order, so two points that list each other
            // share one segment. Its m_A is whichever point came first in m_Pathpoints, and that
            // fixes which way its fractions run.
            if (next && !FindSegment(point.get(), next.get()))
                m_Segments.push_back(std::make_shared<SSegment>(SSegment{point, next}));
        }
    }
}

std::shared_ptr<CGearsMinigame::SSegment> CGearsMinigame::FindSegmentWithPathpoint(const CPathpoint* point) const
{
    // Needed because an end that has expired also locks to null, and would otherwise match a null
    // point.
    if (point == nullptr)
        return nullptr;
    for (const std::shared_ptr<SSegment>& segment : m_Segments)
    {
        if (segment->m_A.lock().get() == point || segment->m_B.lock().get() == point)
            return segment;
    }
    return nullptr;
}

std::shared_ptr<CGearsMinigame::SSegment> CGearsMinigame::FindSegment(const CPathpoint* p, const CPathpoint* q) const
{
    if (p == nullptr || q == nullptr)
        return nullptr;
    for (const std::shared_ptr<SSegment>& segment : m_Segments)
    {
        const CPathpoint* a = segment->m_A.lock().get();
        const CPathpoint* b = segment->m_B.lock().get();
        if ((a == p && b == q) || (a == q && b == p))
            return segment;
    }
    return nullptr;
}

// Gives the position along the segment as a fraction, not limited to 0..1. With m_A at (0,0) and
// m_B at (100,0), the point (150,30) gives 1.5; callers use values outside the range to tell that
// an end was passed.
float CGearsMinigame::ProjectOnSegment(const vec2& point, const SSegment& segment)
{
    const std::shared_ptr<CPathpoint> a = segment.m_A.lock();
    const std::shared_ptr<CPathpoint> b = segment.m_B.lock();
    if (!a || !b)
        return 0.0f;
    const vec2 start = a->GetPositionAbsolute();
    const vec2 along = b->GetPositionAbsolute() - start;
    const float lengthSquared = TrackDot(along, along);
    // Coinciding ends give no direction to project on: the point is at the start.
    if (!(lengthSquared > 0.0f))
        return 0.0f;
    return TrackDot(point - start, along) / lengthSquared;
}

// The fraction is used as it comes, so callers pass one already within 0..1 to keep the ball on
// the track.
void CGearsMinigame::PlaceBallOnSegment(const SSegment& segment, float t)
{
    const std::shared_ptr<CWidget> ball = m_Ball.lock();
    const std::shared_ptr<CPathpoint> a = segment.m_A.lock();
    const std::shared_ptr<CPathpoint> b = segment.m_B.lock();
    if (!ball || !a || !b)
        return;
    const vec2 start = a->GetPositionAbsolute();
    ball->SetPositionAbsolute(start + (b->GetPositionAbsolute() - start) * t);
}

// Speeds the ball up towards the pointer's projection, moves it, and returns the part of dt left
// over once an end is passed. Zero means the ball is still on the segment, so Update looks for
// another one only on a positive result.
float CGearsMinigame::MoveBall(const SSegment& segment, float dt)
{
    const std::shared_ptr<CWidget> ball = m_Ball.lock();
    const std::shared_ptr<CPathpoint> a = segment.m_A.lock();
    const std::shared_ptr<CPathpoint> b = segment.m_B.lock();
    if (!ball || !a || !b)
        return 0.0f;
    const vec2 ballPosition = ball->GetPositionAbsolute();
    const vec2 pointer = PointerPosition();
    const float tb = ProjectOnSegment(ballPosition, segment);
    const float tp = ProjectOnSegment(pointer, segment);
    const float length = TrackLength(b->GetPositionAbsolute() - a->GetPositionAbsolute());

    float acceleration = kAcceleration * dt;
    if (tp < tb)
        acceleration = -acceleration;
    m_Velocity += acceleration;
    float distance = TrackLength(pointer - ballPosition);
    distance = std::isnan(distance) ? 0.0f : std::clamp(distance, 0.0f, kFullSpeedDistance);
    // The speed limit shrinks with the pointer's distance: at half of kFullSpeedDistance it is
    // half of kTopSpeed, and with the pointer on the ball it is 0, which stops the ball.
    const float limit = kTopSpeed * distance / kFullSpeedDistance;
    m_Velocity = std::max(std::min(m_Velocity, limit), -limit);
    if (std::isnan(m_Velocity))
        m_Velocity = 0.0f;

    // A segment of no length is left at once, from its start, with the whole frame unspent.
    if (!(length > 0.0f))
    {
        PlaceBallOnSegment(segment, 0.0f);
        return dt;
    }
    const float dp = m_Velocity * dt / length;
    const float nt = tb + dp;
    if (nt >= 0.0f && nt <= 1.0f)
    {
        PlaceBallOnSegment(segment, nt);
        return 0.0f;
    }
    // From 0.9 with a step of 0.2 the ball would reach 1.1; the excess of 0.1 is half the step, so
    // half of dt is unspent. A step of 0 has no such share, and the whole dt is returned.
    const float over = nt > 1.0f ? nt - 1.0f : nt;
    const float unspent = dp != 0.0f ? dt * std::fabs(over / dp) : dt;
    PlaceBallOnSegment(segment, std::clamp(nt, 0.0f, 1.0f));
    return unspent;
}

// Expects the ball to stand at an end of the current segment, as MoveBall leaves it when it
// returns unspent time; t only tells which end that is.
void CGearsMinigame::SwitchToBestSegment(float t)
{
    const std::shared_ptr<SSegment> current = m_Current.lock();
    if (!current)
        return;
    std::shared_ptr<CPathpoint> reached = (t < 0.01f ? current->m_A : current->m_B).lock();
    if (const std::shared_ptr<CPathpoint> b = current->m_B.lock(); reached && b && b != reached &&
                                                                   b->GetPositionAbsolute() == reached->GetPositionAbsolute())
    {
        // On a segment of no length t is always 0: the ball goes on from the end that leads further.
        if (b->GetConnectionCount() >= reached->GetConnectionCount())
            reached = b;
    }
    // At a blocked point the current segment stays, so the ball is held at this end and the choice
    // is tried again on a later frame that pushes it past.
    if (!reached || reached->IsBlocked())
        return;

    std::shared_ptr<SSegment> chosen = current;
    // Starts below any real score, so a track leading away from the pointer can still be chosen
    // when nothing better exists.
    float best = std::numeric_limits<float>::lowest();
    const vec2 at = reached->GetPositionAbsolute();
    if (reached->GetConnectionCount() >= 2)
    {
        const vec2 toPointer = PointerPosition() - at;
        for (int32_t h = 0; h < reached->GetConnectionCount(); ++h)
        {
            const CPathpoint* next = reached->PeekConnection(h);
            std::shared_ptr<SSegment> candidate = FindSegment(reached.get(), next);
            if (!candidate)
                continue;
            const std::shared_ptr<CPathpoint> other =
                (candidate->m_A.lock() == reached ? candidate->m_B : candidate->m_A).lock();
            if (!other)
                continue;
            // The score grows with both direction and length. With the pointer 10 to the right, a
            // neighbour 50 to the right scores 500 and one 80 straight above scores 0.
            const float score = TrackDot(other->GetPositionAbsolute() - at, toPointer);
            if (score > best)
            {
                chosen = std::move(candidate);
                best = score;
            }
        }
    }

    const std::shared_ptr<CPathpoint> otherEnd = (chosen->m_B.lock() == reached ? chosen->m_A : chosen->m_B).lock();
    if (otherEnd)
        reached->FirePassed(*otherEnd);
    // At a dead end, or when the way back scores best, the ball starts again from rest.
    if (chosen == current)
        m_Velocity = 0.0f;
    // Segments sharing the same end letter run in opposite directions through the reached point.
    // Leaving A-B at B with velocity 200 onto C-B means going from 1 towards 0, so the velocity
    // becomes -200; going on to B-C keeps the sign.
    if (chosen->m_B.lock() == current->m_B.lock() || chosen->m_A.lock() == current->m_A.lock())
        m_Velocity = -m_Velocity;
    m_Current = chosen;
}

// The order matters: segments need the collected points, and the current segment needs both.
// Without a start point there is no current segment, and Update leaves the ball alone.
void CGearsMinigame::Prepare()
{
    CollectPathpoints();
    GenerateSegments();
    const std::shared_ptr<CPathpoint> start = m_Start.lock();
    m_Current = FindSegmentWithPathpoint(start.get());
    const std::shared_ptr<CWidget> ball = m_Ball.lock();
    if (ball && start)
        ball->SetPositionAbsolute(start->GetPositionAbsolute());
    m_Prepared = true;
}

void CGearsMinigame::StartGame()
{
    CBaseMinigame::StartGame();
    Prepare();
}

void CGearsMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (IsFinished())
        return;
    // Covers a game that is already running without StartGame having prepared this object.
    if (IsRunning() && !m_Prepared)
        Prepare();
    const std::shared_ptr<SSegment> current = m_Current.lock();
    if (!current || !m_Ball.lock())
        return;
    const float rest = MoveBall(*current, frameTime);
    const std::shared_ptr<CWidget> ball = m_Ball.lock();
    const float t = ProjectOnSegment(ball->GetPositionAbsolute(), *current);
    const std::shared_ptr<CPathpoint> a = current->m_A.lock();
    const std::shared_ptr<CPathpoint> b = current->m_B.lock();
    // The margin is a fraction of the segment, so its distance grows with the segment's length.
    // Testing before the switch lets the ball finish at an end point even if that point is
    // blocked.
    if ((t < kFinishMargin && a && a->IsEnd()) || (t > 1.0f - kFinishMargin && b && b->IsEnd()))
    {
        FinishGame();
        return;
    }
    if (rest > 0.0f)
        SwitchToBestSegment(t);
}

// The gears are solved first, so their solved events fire before the game finishes.
void CGearsMinigame::SkipGame()
{
    std::vector<std::shared_ptr<CGear>> gears;
    CollectDescendants<CGear>(this, gears);
    for (const std::shared_ptr<CGear>& gear : gears)
        gear->Solve();
    const std::shared_ptr<CWidget> ball = m_Ball.lock();
    const std::shared_ptr<CPathpoint> end = m_End.lock();
    if (ball && end)
        ball->SetPositionAbsolute(end->GetPositionAbsolute());
    FinishGame();
}

// ---- The gear -----------------------------------------------------------------------------------------

bool CGear::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CGear;
    type->AddField(CreateField("", "Solution 1", &C::m_Solution1));
    type->AddField(CreateField("", "Solution 2", &C::m_Solution2));
    type->AddField(CreateField("", "Pathpoint to block", &C::m_PathpointToBlock));
    type->AddField(CreateField("", "gear_current_setting", &C::m_Setting));
    type->AddFunction(CreateFunction("RotateLeft45", &C::RotateLeft45));
    type->AddFunction(CreateFunction("RotateLeft90", &C::RotateLeft90));
    type->AddFunction(CreateFunction("RotateRight90", &C::RotateRight90));
    type->AddFunction(CreateFunction("RotateRight45", &C::RotateRight45));
    for (const char* list : {kSolvedEvent, kNotSolvedEvent})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CGear::SetPathpointToBlock(const std::shared_ptr<CPathpoint>& point)
{
    m_PathpointToBlock = reference_ptr<CPathpoint>(point);
}

void CGear::RotateLeft90()
{
    StartTurn(90, -1.5707964f);
}

void CGear::RotateLeft45()
{
    StartTurn(45, -0.7853982f);
}

void CGear::RotateRight90()
{
    StartTurn(-90, 1.5707964f);
}

void CGear::RotateRight45()
{
    StartTurn(-45, 0.7853982f);
}

// m_Setting takes its new value at once, while the rotation follows over kTurnDuration. A setting
// within 0..359 stays there: 315 + 45 becomes 0, and 0 - 90 becomes 270. Requests during a turn
// are dropped, so m_StartAngle is not taken from a half-turned gear.
void CGear::StartTurn(int32_t settingStep, float angle)
{
    if (m_Turning)
        return;
    // A setting typed near the ends of the number range stays a number.
    m_Setting = SaturatedInt32(static_cast<int64_t>(m_Setting) + settingStep);
    // One correction only: a setting typed far outside the circle comes back by 360 a turn.
    if (settingStep > 0 && m_Setting >= 360)
        m_Setting -= 360;
    else if (settingStep < 0 && m_Setting < 0)
        m_Setting += 360;
    m_TurnAngle = angle;
    m_Elapsed = 0.0f;
    m_Turning = true;
    m_StartAngle = GetRotation();
    FireActions(NotSolvedEventName());
    // The point stays closed until the turn lands; each way of ending a turn has to unblock it.
    if (const std::shared_ptr<CPathpoint> point = m_PathpointToBlock.lock())
        point->Block();
}

void CGear::UnblockPathpoint()
{
    if (const std::shared_ptr<CPathpoint> point = m_PathpointToBlock.lock())
        point->Unblock();
}

void CGear::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (!m_Turning)
        return;
    m_Elapsed += frameTime;
    if (m_Elapsed > kTurnDuration)
    {
        // Cutting the time to the full duration makes the last SetRotation land exactly on the
        // target, however long the frame was.
        m_Elapsed = kTurnDuration;
        m_Turning = false;
        UnblockPathpoint();
        CheckSolution();
    }
    SetRotation(m_StartAngle + m_TurnAngle * m_Elapsed / kTurnDuration);
}

// Lands the turn without testing the solution; Solve uses it because it fires the solved event
// itself.
void CGear::EndTurn()
{
    m_Elapsed = 0.0f;
    m_Turning = false;
    SetRotation(m_StartAngle + m_TurnAngle);
    UnblockPathpoint();
}

// Unlike EndTurn, this also reports whether the setting reached is a solution, as a turn that ran
// its full time would.
void CGear::FastForward()
{
    CPanel::FastForward();
    if (!m_Turning)
        return;
    m_Elapsed = 0.0f;
    m_Turning = false;
    CheckSolution();
    SetRotation(m_StartAngle + m_TurnAngle);
    UnblockPathpoint();
}

bool CGear::IsAnimating(float& remaining)
{
    if (m_Turning)
    {
        // Only ever raises the value, so a longer time already passed in is kept.
        remaining = std::max(remaining, kTurnDuration - m_Elapsed);
        return true;
    }
    return CPanel::IsAnimating(remaining);
}

// Settings are compared as plain numbers, so a solution entered as 360 is not met by a gear
// standing at 0.
void CGear::CheckSolution()
{
    FireActions(m_Setting == m_Solution1 || m_Setting == m_Solution2 ? SolvedEventName() : NotSolvedEventName());
}

void CGear::Solve()
{
    // A turning gear's m_Setting is already ahead of its rotation; landing it first makes the two
    // agree before the difference is taken.
    if (m_Turning)
        EndTurn();
    // Widened to 64 bits because the difference of two extreme 32-bit settings would overflow.
    const int64_t degrees = static_cast<int64_t>(m_Solution1) - m_Setting;
    SetRotation(GetRotation() + static_cast<float>(static_cast<double>(degrees) * (3.1415927f / 180.0)));
    m_Setting = m_Solution1;
    FireActions(SolvedEventName());
}
} // namespace Tovra
