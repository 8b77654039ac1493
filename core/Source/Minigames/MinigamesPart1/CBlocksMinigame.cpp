/*
 * Runs a puzzle of blocks dragged along the connections between path points, with rotators that
 * swing the blocks standing at their sides onto other points. InitializeGame gathers the points,
 * blocks and rotators and hands the latter two a way back to the minigame, which they need before
 * a drag or a turn can start. A block being dragged asks the minigame whether its new place is
 * taken, and the end of the drag asks it to check the solution. A click on a rotator attaches the
 * blocks at its sides, after which rotator and blocks each play out the same angle in their own
 * updates. The input flag of a path point is the gate between the two kinds of move: a rotator
 * closes the points at its sides except the one it points at, and drags pass over closed points.
 */
#include "core/Source/Minigames/MinigamesPart1/CBlocksMinigame.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/BlockPieces.h"
#include "core/Source/Minigames/MinigamesPart2/CPathpoint.h"
#include "core/Source/RTTI/CClassField.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CBlock, 0)
TV_RTTI_IMPLEMENT(CBlocksRotator, 0)
TV_RTTI_IMPLEMENT(CBlocksMinigame, 0)

namespace
{
constexpr float kBlocksPi = 3.1415927f;
constexpr float kBlocksFullTurn = 2.0f * kBlocksPi;
constexpr const char* kBlocksSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";

// Whole degrees of a rotation, rounded half up. Far past any real turn a rotation is no angle the puzzle can
// use: it reads as 0 rather than overflow the conversion.
int64_t BlocksWholeDegrees(float radians)
{
    // Adding a half and taking the floor rounds halves upward on both sides of zero: 89.5 becomes
    // 90 and -90.5 becomes -90.
    const double degrees = std::floor(static_cast<double>(radians) * 180.0 / 3.14159265358979323846 + 0.5);
    if (!std::isfinite(degrees) || std::fabs(degrees) > 1e9)
        return 0;
    return static_cast<int64_t>(degrees);
}

float BlocksLength(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float BlocksDistanceSquared(const vec2& a, const vec2& b)
{
    // Callers only compare distances, so the square root is spared.
    const vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

// The point of the segment from a to b nearest to p.
vec2 BlocksNearestOnSegment(const vec2& a, const vec2& b, const vec2& p)
{
    const vec2 ab = b - a;
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    // Two points at the same place would make the division below a division by zero.
    if (lengthSquared == 0.0f)
        return a;
    // The share of the way from a to b at which p projects. With a at (0, 0), b at (10, 0) and p
    // at (4, 3) it is 40 / 100 = 0.4, giving (4, 0); with p at (15, 3) it is 1.5, which the clamp
    // turns into the end b.
    float t = ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared;
    t = std::clamp(t, 0.0f, 1.0f);
    return a + ab * t;
}

bool IsOpen(const CPathpoint& point)
{
    return point.IsInputEnabled();
}

// A saved rest of a turn is at most a full turn; anything else would hold every drag for ever.
float SaneTurnRest(float angle)
{
    // Written as a negated comparison so that a NaN also ends up as 0.
    if (!(angle > 0.0f))
        return 0.0f;
    return std::min(angle, kBlocksFullTurn);
}

} // namespace

// The result lies in 0 to 359. The remainder keeps the sign of its left side, so -450 degrees
// leaves -90, and adding 360 makes it 270.
int32_t CBlock::GetNormalizedAngle(float radians)
{
    int64_t degrees = BlocksWholeDegrees(radians) % 360;
    if (degrees < 0)
        degrees += 360;
    return static_cast<int32_t>(degrees);
}

// ---- The block ---------------------------------------------------------------------------------------------

bool CBlock::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBlock;
    type->AddField(CreateField("", "Start pathpoint", &C::m_StartPathpoint)) |
        FieldDescription("Connected Pathpoint that should be used as a start point for this Block.");
    type->AddField(CreateField("", "Correct pathpoint", &C::m_CorrectPathpoint)) |
        FieldDescription("Pathpoint to which player must move the block to finish the game.");
    type->AddField(CreateField("", "Correct rotation", &C::m_CorrectRotation)) |
        FieldDescription("Rotation angle in degrees that must be set for this block to finish the game. Note: you "
                         "should use one of these values: 0, 90, 180, 270");
    // Together these describe a turn under way and where the block began, so OnLoad has to reckon
    // with a block that is halfway through a swing.
    type->AddField(SetFieldFlags(CreateField("", "Next pathpoint", &C::m_NextPathpoint), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Angle to rotate", &C::m_AngleToRotate), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Current pathpoint", &C::m_CurrentPathpoint), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Start rotation", &C::m_StartRotation), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Cursor", &C::m_Cursor), kFieldPickedFromList));
    for (const char* event : {kCorrectSetEvent, kCorrectLeftEvent})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CBlock::SetCurrentPathpoint(const std::shared_ptr<CPathpoint>& point)
{
    m_CurrentPathpoint = reference_ptr<CPathpoint>(point);
}

void CBlock::SetStartPathpoint(const std::shared_ptr<CPathpoint>& point)
{
    m_StartPathpoint = reference_ptr<CPathpoint>(point);
}

void CBlock::SetCorrectPathpoint(const std::shared_ptr<CPathpoint>& point)
{
    m_CorrectPathpoint = reference_ptr<CPathpoint>(point);
}

// A null point matches a block that has no current point, so a caller whose point may be null must
// test it first, as StartTurn does.
bool CBlock::IsOnPathpoint(const std::shared_ptr<CPathpoint>& point) const
{
    return m_CurrentPathpoint.lock() == point;
}

// A block still held by the player never counts as placed. The rotation only has to round to the
// right degree, so 89.6 passes for 90, but the correct rotation is compared as stored and must
// itself lie in 0 to 359.
bool CBlock::IsOnCorrectPlace() const
{
    return !m_Dragging && m_CurrentPathpoint.lock() == m_CorrectPathpoint.lock() &&
           GetNormalizedAngle(GetRotation()) == m_CorrectRotation;
}

// Must be called after the current point has been replaced, with the old point passed in. Both
// events hang on a change of point: a block that turns while staying on its correct point fires
// neither.
void CBlock::NotifyPathpointChange(const std::shared_ptr<CPathpoint>& previous, int32_t previousRotation)
{
    const std::shared_ptr<CPathpoint> correct = m_CorrectPathpoint.lock();
    const std::shared_ptr<CPathpoint> current = m_CurrentPathpoint.lock();
    if (previous == correct && current != correct && previousRotation == m_CorrectRotation)
        FireActions(kCorrectLeftEvent);
    else if (previous != correct && current == correct && GetNormalizedAngle(GetRotation()) == m_CorrectRotation)
        FireActions(kCorrectSetEvent);
}

// Looks no further than the current point and its direct, open connections, so one call moves a
// block along by at most one connection. On a tie the current point wins, then the earlier
// connection, because only a strictly smaller distance replaces the best.
std::shared_ptr<CPathpoint> CBlock::FindNearestPathpoint(const vec2& point) const
{
    std::shared_ptr<CPathpoint> nearest = m_CurrentPathpoint.lock();
    if (!nearest)
        return nullptr;
    const CPathpoint& current = *nearest;
    float best = BlocksDistanceSquared(current.GetPosition(), point);
    for (int32_t i = 0; i < current.GetConnectionCount(); ++i)
    {
        CPathpoint* neighbour = current.PeekConnection(i);
        if (neighbour == nullptr || !IsOpen(*neighbour))
            continue;
        const float distance = BlocksDistanceSquared(neighbour->GetPosition(), point);
        if (distance < best)
        {
            best = distance;
            nearest = current.GetConnection(i);
        }
    }
    return nearest;
}

// Gives the place nearest to the pointer on the open segments that leave the current point. With
// home at (0, 0), an open neighbour at (100, 0) and a closed one at (0, 100), a pointer at (30,
// 40) gives (30, 0).
vec2 CBlock::ProjectOntoPaths(const vec2& point) const
{
    std::shared_ptr<CPathpoint> current = m_CurrentPathpoint.lock();
    if (!current)
        return GetPosition();
    const vec2 home = current->GetPosition();
    // Starting from home keeps a block with no open connection on its point, wherever the pointer
    // goes.
    vec2 best = home;
    float bestDistance = BlocksDistanceSquared(home, point);
    for (int32_t i = 0; i < current->GetConnectionCount(); ++i)
    {
        CPathpoint* neighbour = current->PeekConnection(i);
        if (neighbour == nullptr || !IsOpen(*neighbour))
            continue;
        const vec2 onSegment = BlocksNearestOnSegment(neighbour->GetPosition(), home, point);
        const float distance = BlocksDistanceSquared(onSegment, point);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = onSegment;
        }
    }
    return best;
}

void CBlock::DragStart(SDragGestureEventInfo& /*gesture*/)
{
    std::shared_ptr<CBlocksMinigame> minigame = m_Minigame.lock();
    // A turn has already chosen which blocks it carries and where they land, so no drag may begin
    // until it ends. The flag then stays false, and the later updates and the end of this gesture
    // do nothing.
    if (!minigame || minigame->IsAnyRotatorTurning())
        return;
    m_Dragging = true;
}

void CBlock::DragUpdate(SDragGestureEventInfo& gesture)
{
    std::shared_ptr<CBlocksMinigame> minigame = m_Minigame.lock();
    if (!m_Dragging || !minigame || !m_CurrentPathpoint.lock())
        return;
    // The result is compared directly with the positions of the block and of the path points, so
    // all of them have to share one parent space.
    const vec2 pointer = WorldToParent(gesture.position, false);
    const std::shared_ptr<CPathpoint> nearest = FindNearestPathpoint(pointer);
    const vec2 onPaths = ProjectOntoPaths(pointer);
    // Two jumps are refused: a pointer too far from the paths and a step too far from where the
    // block is now. The negated comparisons refuse NaN positions as well.
    if (!(BlocksLength(onPaths - pointer) < kMostDragJump) || !(BlocksLength(onPaths - GetPosition()) < kMostDragJump))
        return;
    const vec2 old = GetPosition();
    // The block is moved before the test because the overlap check reads its corners where it
    // stands; a refused move is then undone.
    SetPosition(onPaths);
    // Overlap alone is not enough: another block may be booked on the nearest point without its
    // corners touching this one, and two blocks must not share a point.
    const std::shared_ptr<CBlock> standing = minigame->FindBlockOnPathpoint(nearest);
    if (minigame->IsBlockOverlapping(*this) || (standing && standing.get() != this))
    {
        SetPosition(old);
        return;
    }
    // A sound needs a step of more than one unit and at least the sound's duration since the last
    // one, so small or rapid updates do not stack sounds.
    if (BlocksLength(onPaths - old) > 1.0f && m_MoveSoundTimer >= minigame->GetSoundDuration())
    {
        if (minigame->HasMoveSound())
            minigame->PlayMoveSound();
        m_MoveSoundTimer = 0.0f;
    }
    const std::shared_ptr<CPathpoint> previous = m_CurrentPathpoint.lock();
    // The point changes in mid-drag, as soon as a neighbour is nearer to the pointer. Between
    // points at 0 and 100 a pointer at 60 books the block on the one at 100 while it is drawn at
    // 60, and the next update projects onto the paths leaving that point.
    SetCurrentPathpoint(nearest);
    NotifyPathpointChange(previous, GetNormalizedAngle(GetRotation()));
}

void CBlock::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    if (!m_Dragging)
        return;
    // A block that has lost its point still lets go: kept dragging, it would never count as in place and the
    // game could not finish.
    m_Dragging = false;
    // Starting at 1 instead of 0 lets the first step of the next drag sound at once when the
    // duration is 1 or less.
    m_MoveSoundTimer = 1.0f;
    // The block snaps to the point it is booked on: let go at 60 between points at 0 and 100, it
    // lands on 100.
    if (std::shared_ptr<CPathpoint> current = m_CurrentPathpoint.lock())
        SetPosition(current->GetPosition());
    // The check has to follow the clearing of the drag flag, since a dragged block is not on its
    // correct place.
    if (std::shared_ptr<CBlocksMinigame> minigame = m_Minigame.lock())
        minigame->CheckSolution();
}

// Moves the block's pivot to the rotator's centre, so that the plain Rotate calls in Update swing
// the block round that centre. Its current point stays the old one until EndTurn.
void CBlock::AttachToRotator(float angle, const vec2& centre, const std::shared_ptr<CPathpoint>& next,
                             bool counterClockwise)
{
    m_AngleToRotate = SaneTurnRest(angle);
    SetPivotInCenter(false);
    const vec2 d = centre - GetPosition();
    const float r = -GetRotation();
    // The offset to the centre is turned back by the block's own rotation, because the pivot is
    // set in the block's unrotated space. A block at 90 degrees with the centre 10 to its right, d
    // = (10, 0), gets (0, -10).
    const vec2 turned{std::cos(r) * d.x - std::sin(r) * d.y, std::sin(r) * d.x + std::cos(r) * d.y};
    SetPivot(GetPivot() + turned);
    m_NextPathpoint = reference_ptr<CPathpoint>(next);
    m_CounterClockwise = counterClockwise;
}

// Restores the centred pivot that AttachToRotator switched off and books the block on its landing
// point. The whole angle must have been applied by now, as the rotation is read for the events.
void CBlock::EndTurn()
{
    SetPivotInCenter(true);
    const std::shared_ptr<CPathpoint> previous = m_CurrentPathpoint.lock();
    m_CurrentPathpoint = m_NextPathpoint;
    NotifyPathpointChange(previous, GetNormalizedAngle(GetRotation()));
}

// Applies what is left of the turn in one step, ending in the same state as letting Update run it
// out.
void CBlock::FinishTurn()
{
    if (!IsTurning())
        return;
    Rotate(m_CounterClockwise ? -m_AngleToRotate : m_AngleToRotate);
    m_AngleToRotate = 0.0f;
    EndTurn();
}

// The point must not be null, and both callers test theirs. The block jumps there without
// animation, but the events for leaving or reaching the correct point still fire.
void CBlock::MoveTo(const std::shared_ptr<CPathpoint>& point, int32_t degrees)
{
    // Read before FinishTurn, which may change the rotation.
    const int32_t before = GetNormalizedAngle(GetRotation());
    // A turn left running would go on rotating the block in later updates and then book it on the
    // old landing point; finishing it also restores the centred pivot before the position is set.
    FinishTurn();
    const std::shared_ptr<CPathpoint> previous = m_CurrentPathpoint.lock();
    SetCurrentPathpoint(point);
    SetPosition(point->GetPosition());
    SetRotation(static_cast<float>(degrees) * kBlocksPi / 180.0f);
    NotifyPathpointChange(previous, before);
}

void CBlock::MoveToCorrectPlace()
{
    if (std::shared_ptr<CPathpoint> correct = m_CorrectPathpoint.lock())
        MoveTo(correct, m_CorrectRotation);
}

void CBlock::MoveToStart()
{
    // The start rotation is the one InitializeGame recorded, in whole degrees. A block without a
    // start point stays where it is.
    if (std::shared_ptr<CPathpoint> start = m_StartPathpoint.lock())
        MoveTo(start, m_StartRotation);
}

void CBlock::Update(float frameTime)
{
    // The widget's fades run; the panel's animation events are not the block's.
    CWidget::Update(frameTime);
    // The timer runs only during a drag, so it measures dragging time since the last sound.
    if (m_Dragging && frameTime > 0.0f)
        m_MoveSoundTimer += frameTime;
    if (!IsTurning() || !(frameTime > 0.0f))
        return;
    // Half a turn a second, so a quarter takes 0.5 s. The minimum trims the last step: with 0.1
    // left and a frame of 0.05 s, 0.157 is cut to 0.1 and the rest becomes exactly 0.
    // CBlocksRotator::Update uses the same step, and the two must stay equal or the blocks drift
    // from their rotator.
    const float step = std::min(kBlocksPi * frameTime, m_AngleToRotate);
    m_AngleToRotate -= step;
    Rotate(m_CounterClockwise ? -step : step);
    if (m_AngleToRotate <= 0.0f)
    {
        m_AngleToRotate = 0.0f;
        EndTurn();
    }
}

void CBlock::SanitizeTurn()
{
    m_AngleToRotate = SaneTurnRest(m_AngleToRotate);
}

void CBlock::OnLoad()
{
    CPanel::OnLoad();
    SanitizeTurn();
    std::shared_ptr<CPathpoint> current = m_CurrentPathpoint.lock();
    // A block that was between two points goes back onto its booked one. One in mid-swing is left
    // alone, since its place belongs to the turn that Update will carry on; that is why the rest
    // of the turn is cleaned up first.
    if (current && !IsTurning())
        SetPosition(current->GetPosition());
}

void CBlock::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    SanitizeTurn();
}

void CBlock::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CPanel::FireMouseEnter(from, position);
    BlockPieces::ShowHoverCursor(m_Cursor);
}

void CBlock::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CPanel::FireMouseLeave(to, position);
    BlockPieces::ClearHoverCursor();
}

void CBlock::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(GESTURE_DRAG);
}

// ---- The rotator -------------------------------------------------------------------------------------------

bool CBlocksRotator::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBlocksRotator;
    type->AddField(CreateField("", "Top Connected Pathpoint", &C::m_Top)) |
        FieldDescription("Connected Pathpoint lying in the upper part of the Rotator. Note: leave this field empty "
                         "if you don't want the rotator to stop in this position.");
    type->AddField(CreateField("", "Bottom Connected Pathpoint", &C::m_Bottom)) |
        FieldDescription("Connected Pathpoint lying in the lower part of the Rotator. Note: leave this field empty "
                         "if you don't want the rotator to stop in this position.");
    type->AddField(CreateField("", "Left Connected Pathpoint", &C::m_Left)) |
        FieldDescription("Connected Pathpoint lying on the left side of the Rotator. Note: leave this field empty "
                         "if you don't want the rotator to stop in this position.");
    type->AddField(CreateField("", "Right Connected Pathpoint", &C::m_Right)) |
        FieldDescription("Connected Pathpoint lying on the right side of the Rotator. Note: leave this field empty "
                         "if you don't want the rotator to stop in this position.");
    type->AddField(CreateField("", "Counterclockwise Rotation", &C::m_CounterClockwise)) |
        FieldDescription("Select this option if object should rotate counterclockwise. Default is clockwise.");
    type->AddField(CreateField("", "Steps To Change Rotation", &C::m_StepsToChangeRotation)) |
        FieldDescription("Number of rotations after which the direction of rotation is changed. Note: if default 0 "
                         "value is set then the direction of rotation will not be changed.");
    type->AddField(CreateField("", "Rotator Start Angle", &C::m_RotatorStartAngle)) |
        FieldDescription("Rotator start angle in degrees. Note: you should use one of these values: 0, 90, 180, "
                         "270");
    // The step counter is not among the registered fields, which is why StartTurn has to be ready
    // to start it anew.
    type->AddField(SetFieldFlags(CreateField("", "Angle to rotate", &C::m_AngleToRotate), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Rotator Angle", &C::m_RotatorAngle), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Cursor", &C::m_Cursor), kFieldPickedFromList));
    return true;
}

reference_ptr<CPathpoint>& CBlocksRotator::SideReference(ESide side)
{
    switch (side)
    {
    case kTop:
        return m_Top;
    case kRight:
        return m_Right;
    case kBottom:
        return m_Bottom;
    default:
        return m_Left;
    }
}

void CBlocksRotator::SetSidePathpoint(ESide side, const std::shared_ptr<CPathpoint>& point)
{
    SideReference(side) = reference_ptr<CPathpoint>(point);
}

std::shared_ptr<CPathpoint> CBlocksRotator::GetSidePathpoint(ESide side) const
{
    // SideOf answers kSideCount for an angle between the quarters; without this test SideReference
    // would take it for the left side.
    return side < kSideCount ? SideReference(side).lock() : nullptr;
}

// Turns an angle into a side by counting quarters, so the values of ESide have to follow the
// quarters from 0. -90 wraps to 270 and gives side 3, 450 gives side 1, and 45 gives kSideCount,
// meaning no side.
CBlocksRotator::ESide CBlocksRotator::SideOf(int64_t degrees)
{
    int64_t wrapped = degrees % 360;
    if (wrapped < 0)
        wrapped += 360;
    return wrapped % 90 == 0 ? static_cast<ESide>(wrapped / 90) : kSideCount;
}

// Steps round by quarters in the turning direction until a side has a point. Clockwise from 0 with
// a point only two quarters on, the answer is 180. The fourth step is the starting side itself, so
// a lone point there, or no point at all, gives a full turn.
int32_t CBlocksRotator::GetNextStopAngle(int32_t angle) const
{
    // Adding 360 does not change the side, and the 64-bit type keeps the largest angle from
    // overflowing.
    int64_t n = static_cast<int64_t>(angle) + 360;
    for (int32_t steps = 1; steps <= 4; ++steps)
    {
        n += m_CounterClockwise ? -90 : 90;
        if (GetSidePathpoint(SideOf(n)))
            return 90 * steps;
    }
    return 360;
}

// Walks exactly as GetNextStopAngle does, so the point belongs to that angle; a change to one walk
// has to be made in both. Null means that no side has a point.
std::shared_ptr<CPathpoint> CBlocksRotator::GetNextStopPathpoint(int32_t angle) const
{
    int64_t n = static_cast<int64_t>(angle) + 360;
    for (int32_t steps = 1; steps <= 4; ++steps)
    {
        n += m_CounterClockwise ? -90 : 90;
        if (std::shared_ptr<CPathpoint> point = GetSidePathpoint(SideOf(n)))
            return point;
    }
    return nullptr;
}

void CBlocksRotator::UpdateConnections()
{
    // All sides are closed before one is opened, so a point used for two sides ends up open if the
    // rotator points at it. At an angle between the quarters all of them stay closed.
    for (int32_t side = kTop; side < kSideCount; ++side)
    {
        if (std::shared_ptr<CPathpoint> point = GetSidePathpoint(static_cast<ESide>(side)))
            point->SetNoInput(true);
    }
    if (std::shared_ptr<CPathpoint> pointed = GetSidePathpoint(SideOf(m_RotatorAngle)))
        pointed->SetNoInput(false);
}

void CBlocksRotator::StartTurn()
{
    std::shared_ptr<CBlocksMinigame> minigame = m_Minigame.lock();
    // A click during a turn is ignored, as a second start would replace the angle still to go.
    if (!minigame || IsTurning())
        return;
    const int32_t degrees = GetNextStopAngle(m_RotatorAngle);
    m_AngleToRotate = static_cast<float>(degrees) * kBlocksPi / 180.0f;
    const std::shared_ptr<CPathpoint> stop = GetNextStopPathpoint(m_RotatorAngle);
    // A counter a load left at 0, or one a skip ran below, starts the next count of turns.
    if (m_StepCounter <= 0)
        ReloadStepCounter();
    // Signed quarters, negative when turning counterclockwise. Side 0 with one quarter
    // counterclockwise becomes -90 degrees, which SideOf wraps to side 3; side 3 with one quarter
    // clockwise becomes 360, which is side 0.
    const int32_t quarters = (degrees / 90) * (m_CounterClockwise ? -1 : 1);
    for (int32_t side = kTop; side < kSideCount; ++side)
    {
        const std::shared_ptr<CPathpoint> point = GetSidePathpoint(static_cast<ESide>(side));
        // The null test matters because a null point would match a block that has no current
        // point.
        const std::shared_ptr<CBlock> block = point ? minigame->FindBlockOnPathpoint(point) : nullptr;
        if (!block)
            continue;
        // Each block lands on the point of the side its own side turns onto; only where that side has none
        // does it go to the stop, so two carried blocks never end on one point.
        std::shared_ptr<CPathpoint> landing = GetSidePathpoint(SideOf(static_cast<int64_t>(side + quarters) * 90));
        block->AttachToRotator(m_AngleToRotate, GetPosition(), landing ? landing : stop, m_CounterClockwise);
    }
}

void CBlocksRotator::EndTurn()
{
    int64_t degrees = BlocksWholeDegrees(GetRotation());
    // Lifts a negative angle by as many full turns as it needs: for -450, (450 + 359) / 360 is 2,
    // and adding 720 gives 270. Angles above 360 are left as they are, since SideOf wraps them.
    if (degrees < 0)
        degrees += 360 * ((-degrees + 359) / 360);
    m_RotatorAngle = static_cast<int32_t>(std::min<int64_t>(degrees, 2147483647));
    if (m_StepsToChangeRotation != 0)
    {
        // At zero the direction flips for the next turn. With a count of 2, two turns go one way
        // and the following two the other, as StartTurn loads the counter again. The flip comes
        // after the last rotation, so it cannot affect the turn just made.
        --m_StepCounter;
        if (m_StepCounter == 0)
            m_CounterClockwise = !m_CounterClockwise;
    }
    // Has to follow the new angle, which decides the side to open.
    UpdateConnections();
}

void CBlocksRotator::FinishTurn()
{
    if (!IsTurning())
        return;
    // Ends the rotator's own turn only; each block it carries holds its own rest and is finished
    // through CBlock::FinishTurn.
    Rotate(m_CounterClockwise ? -m_AngleToRotate : m_AngleToRotate);
    m_AngleToRotate = 0.0f;
    EndTurn();
}

void CBlocksRotator::ResetToStart()
{
    // The running turn is ended first, so that Update has nothing left to add to the start
    // rotation. Ending it also counts a step, which is why the counter is reloaded last.
    FinishTurn();
    m_RotatorAngle = m_RotatorStartAngle;
    SetRotation(static_cast<float>(m_RotatorStartAngle) * kBlocksPi / 180.0f);
    UpdateConnections();
    ReloadStepCounter();
}

void CBlocksRotator::Update(float frameTime)
{
    CWidget::Update(frameTime);
    if (!IsTurning() || !(frameTime > 0.0f))
        return;
    // The same speed and trimming as in CBlock::Update, which keeps the carried blocks in step
    // with the rotator.
    const float step = std::min(kBlocksPi * frameTime, m_AngleToRotate);
    m_AngleToRotate -= step;
    Rotate(m_CounterClockwise ? -step : step);
    if (m_AngleToRotate <= 0.0f)
    {
        m_AngleToRotate = 0.0f;
        EndTurn();
    }
}

void CBlocksRotator::SanitizeAngles()
{
    m_AngleToRotate = SaneTurnRest(m_AngleToRotate);
}

void CBlocksRotator::OnLoad()
{
    CPanel::OnLoad();
    SanitizeAngles();
    // Off the quarters SideOf finds no side, so every side point would be closed; the rotator
    // falls back to 0 instead.
    if (m_RotatorAngle % 90 != 0)
    {
        m_RotatorAngle = 0;
        m_RotatorStartAngle = 0;
        SetRotation(0.0f);
    }
}

void CBlocksRotator::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    SanitizeAngles();
}

void CBlocksRotator::FireClickEvents(int32_t kind, const vec2& position)
{
    CPanel::FireClickEvents(kind, position);
    // Any kind of click starts a turn; StartTurn itself turns away clicks that come during one.
    StartTurn();
}

void CBlocksRotator::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CPanel::FireMouseEnter(from, position);
    BlockPieces::ShowHoverCursor(m_Cursor);
}

void CBlocksRotator::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CPanel::FireMouseLeave(to, position);
    BlockPieces::ClearHoverCursor();
}

// ---- The minigame ------------------------------------------------------------------------------------------

bool CBlocksMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBlocksMinigame;
    type->AddField(CreateField("", "Sound on block move", &C::m_MoveSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kBlocksSoundFilter);
    type->AddField(CreateField("", "Duration of sound", &C::m_SoundDuration));
    return true;
}

void CBlocksMinigame::InitializeGame()
{
    const std::shared_ptr<CBlocksMinigame> self = GetSelfAs<CBlocksMinigame>();
    std::vector<std::shared_ptr<CPathpoint>> points;
    CollectDescendants<CPathpoint>(this, points);
    // The lists hold weak references, so they do not keep a piece alive and each use has to lock
    // its entry.
    m_Pathpoints.assign(points.begin(), points.end());
    // Every point is opened before the rotators close theirs below; the other way round their
    // closing would be undone.
    for (const std::shared_ptr<CPathpoint>& point : points)
        point->SetNoInput(false);

    std::vector<std::shared_ptr<CBlock>> blocks;
    CollectDescendants<CBlock>(this, blocks);
    m_Blocks.assign(blocks.begin(), blocks.end());
    for (const std::shared_ptr<CBlock>& block : blocks)
    {
        block->SetMinigame(self);
        // Later initializations keep the current point and start rotation the block already has,
        // so progress is not sent back to the start.
        if (!IsFirstTimeInitialized())
            continue;
        if (std::shared_ptr<CPathpoint> start = block->GetStartPathpoint())
            block->SetCurrentPathpoint(start);
        // Stored as whole degrees from 0 to 359, the form that MoveToStart converts back to
        // radians.
        block->m_StartRotation = CBlock::GetNormalizedAngle(block->GetRotation());
    }

    std::vector<std::shared_ptr<CBlocksRotator>> rotators;
    CollectDescendants<CBlocksRotator>(this, rotators);
    m_Rotators.assign(rotators.begin(), rotators.end());
    for (const std::shared_ptr<CBlocksRotator>& rotator : rotators)
    {
        rotator->SetMinigame(self);
        rotator->UpdateConnections();
        if (!IsFirstTimeInitialized())
            continue;
        rotator->ReloadStepCounter();
        rotator->m_RotatorAngle = rotator->m_RotatorStartAngle;
    }
}

// Returns the first match in collection order. A block counts by its booked point, so one that is
// being dragged or swung may be drawn elsewhere.
std::shared_ptr<CBlock> CBlocksMinigame::FindBlockOnPathpoint(const std::shared_ptr<CPathpoint>& point) const
{
    for (const std::weak_ptr<CBlock>& entry : m_Blocks)
    {
        std::shared_ptr<CBlock> block = entry.lock();
        if (block && block->IsOnPathpoint(point))
            return block;
    }
    return nullptr;
}

// Tests the place where the block is now, so DragUpdate moves it first. The block itself is
// skipped, as it would overlap itself.
bool CBlocksMinigame::IsBlockOverlapping(const CBlock& block) const
{
    const BlockPieces::SCornerBox box = BlockPieces::CornerBoxOf(const_cast<CBlock&>(block));
    for (const std::weak_ptr<CBlock>& entry : m_Blocks)
    {
        std::shared_ptr<CBlock> other = entry.lock();
        if (other && other.get() != &block && BlockPieces::CornerBoxesOverlap(box, BlockPieces::CornerBoxOf(*other)))
            return true;
    }
    return false;
}

bool CBlocksMinigame::IsAnyRotatorTurning() const
{
    for (const std::weak_ptr<CBlocksRotator>& entry : m_Rotators)
    {
        std::shared_ptr<CBlocksRotator> rotator = entry.lock();
        if (rotator && rotator->IsTurning())
            return true;
    }
    return false;
}

void CBlocksMinigame::CheckSolution()
{
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    // Without blocks nothing could be out of place and the game would finish at once, hence the
    // test for an empty list.
    if ((hierarchy && hierarchy->IsDataOnly()) || !IsActive() || m_Blocks.empty())
        return;
    for (const std::weak_ptr<CBlock>& entry : m_Blocks)
    {
        std::shared_ptr<CBlock> block = entry.lock();
        if (block && !block->IsOnCorrectPlace())
            return;
    }
    FinishGame();
}

void CBlocksMinigame::FinishGame()
{
    // Blocks and rotators stop taking input before the base finishes the game, so the solved board
    // cannot be moved afterwards.
    for (const std::weak_ptr<CBlock>& entry : m_Blocks)
    {
        if (std::shared_ptr<CBlock> block = entry.lock())
            block->SetNoInput(true);
    }
    for (const std::weak_ptr<CBlocksRotator>& entry : m_Rotators)
    {
        if (std::shared_ptr<CBlocksRotator> rotator = entry.lock())
            rotator->SetNoInput(true);
    }
    CBaseMinigame::FinishGame();
}

void CBlocksMinigame::SkipGame()
{
    // Rotators are brought to rest first, then each block ends its own swing inside MoveTo before
    // it jumps to its correct place.
    for (const std::weak_ptr<CBlocksRotator>& entry : m_Rotators)
    {
        if (std::shared_ptr<CBlocksRotator> rotator = entry.lock())
            rotator->FinishTurn();
    }
    for (const std::weak_ptr<CBlock>& entry : m_Blocks)
    {
        if (std::shared_ptr<CBlock> block = entry.lock())
            block->MoveToCorrectPlace();
    }
    // Called directly and not through CheckSolution, so a skip finishes the game even if a block
    // has no correct point to go to.
    FinishGame();
}

void CBlocksMinigame::ResetGame()
{
    for (const std::weak_ptr<CBlocksRotator>& entry : m_Rotators)
    {
        if (std::shared_ptr<CBlocksRotator> rotator = entry.lock())
            rotator->ResetToStart();
    }
    for (const std::weak_ptr<CBlock>& entry : m_Blocks)
    {
        // A block leaving its correct point this way still fires its event, as MoveTo reports the
        // change.
        if (std::shared_ptr<CBlock> block = entry.lock())
            block->MoveToStart();
    }
}

void CBlocksMinigame::Destroy()
{
    // Only weak references are dropped here; the pieces are not destroyed by clearing the lists.
    m_Pathpoints.clear();
    m_Blocks.clear();
    m_Rotators.clear();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
