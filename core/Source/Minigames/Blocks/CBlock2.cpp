/*
 * Slides a puzzle block along the links between pathpoints, turns it with rotators and judges
 * whether it stands solved. Drag gestures only record a world point and switch states; Update then
 * calls MoveBlock, which asks the owning minigame for the next pathpoint and position and steps
 * toward them. Dragging and moving exclude each other: a drag begins only while the minigame is
 * idle, and its end starts the slide that settles the block. Placing the block directly, or
 * landing it from a turn, also makes the owner forget the path cached for it.
 */
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Blocks/CBlocks2Minigame.h"
#include "core/Source/Minigames/Core/BlockPieces.h"
#include "core/Source/Minigames/Core/PathpointLinks.h"
#include "core/Source/Minigames/MinigamesPart2/CPathpoint.h"
#include "core/Source/RTTI/CClassField.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CBlock2, 0)

namespace
{
constexpr float kBlock2Pi = 3.1415927f;
// Two directions further apart than this (about 18 degrees) are different segments.
constexpr float kBlock2SameDirection = 0.1f;

// Exact, without a tolerance: MoveBlock decides by it that a block has arrived.
bool Block2SamePoint(const vec2& a, const vec2& b)
{
    return a.x == b.x && a.y == b.y;
}

float Block2LengthSquared(const vec2& v)
{
    return v.x * v.x + v.y * v.y;
}

vec2 Block2Unit(vec2 v)
{
    v.NormalizeInPlace();
    return v;
}
} // namespace

bool CBlock2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBlock2;
    type->AddField(CreateField("", "Start pathpoint", &C::m_StartPathpoint)) |
        FieldDescription("Connected Pathpoint that should be used as a start point for this Block.");
    type->AddField(CreateField("", "Correct pathpoint", &C::m_CorrectPathpoint)) |
        FieldDescription("Pathpoint to which player must move the block to finish the game.");
    type->AddField(CreateField("", "Correct rotation", &C::m_CorrectRotation)) |
        FieldDescription("Rotation angle in degrees that must be set for this block to finish the game. Note: you "
                         "should use one of these values: 0, 90, 180, 270");
    type->AddField(SetFieldFlags(CreateField("", "Next pathpoint", &C::m_NextPathpoint), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Angle to rotate", &C::m_AngleToRotate), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Current pathpoint", &C::m_CurrentPathpoint), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Start rotation", &C::m_StartRotation), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Over Cursor", &C::m_OverCursor), kFieldPickedFromList));
    for (const char* event : {kCorrectSetEvent, kCorrectLeftEvent})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CBlock2::SetCurrentPathpoint(const std::shared_ptr<CPathpoint>& point)
{
    m_CurrentPathpoint = reference_ptr<CPathpoint>(point);
}

void CBlock2::SetStartPathpoint(const std::shared_ptr<CPathpoint>& point)
{
    m_StartPathpoint = reference_ptr<CPathpoint>(point);
}

void CBlock2::SetCorrectPathpoint(const std::shared_ptr<CPathpoint>& point)
{
    m_CorrectPathpoint = reference_ptr<CPathpoint>(point);
}

// Rounds to a whole degree and folds into 0 to 359, so that small float errors of a turn do not
// spoil the comparison with the correct rotation. For -pi/2 the remainder is -90, and adding 360
// gives 270. A NaN fails the range test and gives 0.
int32_t CBlock2::NormalizedDegrees(float radians)
{
    const float degrees = radians * 180.0f / kBlock2Pi;
    const float rounded = std::floor(degrees + 0.5f);
    // A turn past any the puzzle makes is no angle it can use.
    if (!(std::fabs(rounded) < 1e9f))
        return 0;
    int32_t whole = static_cast<int32_t>(rounded) % 360;
    if (whole < 0)
        whole += 360;
    return whole;
}

// Two missing points compare equal, so a block with neither a current nor a correct point is
// judged by its angle alone. The angle lies in 0 to 359, so a correct rotation of 360 would never
// match.
bool CBlock2::IsCorrect() const
{
    return !m_Dragging && m_CurrentPathpoint.lock() == m_CorrectPathpoint.lock() &&
           GetNormalizedAngle() == m_CorrectRotation;
}

// Only the current point and its enabled direct neighbours compete. A neighbour must be strictly
// nearer, so a tie keeps the current point.
std::shared_ptr<CPathpoint> CBlock2::FindSnapPathpoint(const vec2& point) const
{
    std::shared_ptr<CPathpoint> best = m_CurrentPathpoint.lock();
    if (!best)
        return nullptr;
    const CPathpoint& current = *best;
    float bestDistance = Block2LengthSquared(point - current.GetPosition());
    for (int32_t i = 0; i < current.GetConnectionCount(); ++i)
    {
        const CPathpoint* next = current.PeekConnection(i);
        if (next == nullptr || next->IsNoInput() != 0)
            continue;
        const float distance = Block2LengthSquared(point - next->GetPosition());
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = current.GetConnection(i);
        }
    }
    return best;
}

// Fires only when the block comes onto or leaves the correct point at the correct angle; a turn
// while it stays there fires nothing. Leaving is judged by the angle passed in, because PlaceOn
// has already set the new one.
void CBlock2::NotifyPathpointChange(const std::shared_ptr<CPathpoint>& previous, int32_t previousDegrees)
{
    const std::shared_ptr<CPathpoint> correct = m_CorrectPathpoint.lock();
    const std::shared_ptr<CPathpoint> current = m_CurrentPathpoint.lock();
    if (previous == correct && current != correct)
    {
        if (previousDegrees == m_CorrectRotation)
            FireActions(kCorrectLeftEvent);
    }
    else if (previous != correct && current == correct)
    {
        if (GetNormalizedAngle() == m_CorrectRotation)
            FireActions(kCorrectSetEvent);
    }
}

void CBlock2::RotateWithRotator(float angle, const vec2& rotatorPosition, const std::shared_ptr<CPathpoint>& landing)
{
    SetPivotInCenter(false);
    // The offset to the rotator is turned by -theta into the block's own axes before it moves the
    // pivot. With theta at 90 degrees and an offset of (10, 0), c is 0 and s is 1, so the pivot
    // moves by (0, -10).
    const vec2 off = rotatorPosition - GetPosition();
    const float theta = GetRotation();
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    SetPivot(GetPivot() + vec2{c * off.x + s * off.y, -s * off.x + c * off.y});
    Rotate(angle);
    if (landing)
    {
        // A landing takes the position from the point itself, so errors summed over the turning
        // steps do not stay. The cached path began at the old point and has to go.
        SetCurrentPathpoint(landing);
        SetPivotInCenter(true);
        SetPosition(landing->GetPosition());
        if (std::shared_ptr<CBlocks2Minigame> owner = m_Owner.lock())
            owner->ForgetPathOf(*this);
    }
}

// The point must not be null. The old angle and point are read before being overwritten, since the
// notification needs both sides of the change.
void CBlock2::PlaceOn(const std::shared_ptr<CPathpoint>& point, int32_t degrees)
{
    m_Dragging = false;
    m_Moving = false;
    const int32_t before = GetNormalizedAngle();
    const std::shared_ptr<CPathpoint> previous = m_CurrentPathpoint.lock();
    SetCurrentPathpoint(point);
    SetPosition(point->GetPosition());
    SetRotation(static_cast<float>(static_cast<double>(degrees) * kBlock2Pi / 180.0));
    if (std::shared_ptr<CBlocks2Minigame> owner = m_Owner.lock())
        owner->ForgetPathOf(*this);
    NotifyPathpointChange(previous, before);
}

void CBlock2::PlaceOnSolution()
{
    if (std::shared_ptr<CPathpoint> correct = m_CorrectPathpoint.lock())
        PlaceOn(correct, m_CorrectRotation);
}

void CBlock2::ResetToStart()
{
    if (std::shared_ptr<CPathpoint> start = m_StartPathpoint.lock())
        PlaceOn(start, m_StartRotation);
}

// The idle test covers this block too: while it still slides to its point, a new drag is refused.
void CBlock2::DragStart(SDragGestureEventInfo& gesture)
{
    gesture.layer = -1;
    std::shared_ptr<CBlocks2Minigame> owner = m_Owner.lock();
    // A block standing on no point has nowhere to slide from.
    if (!owner || !owner->IsIdle() || !m_CurrentPathpoint.lock())
        return;
    m_Dragging = true;
    m_DragPoint = gesture.position;
    if (owner->IsHighlightOn())
        StartHighlight(false);
}

void CBlock2::DragUpdate(SDragGestureEventInfo& gesture)
{
    if (m_Dragging && m_CurrentPathpoint.lock() && HasOwner())
        m_DragPoint = gesture.position;
}

void CBlock2::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    if (!m_Dragging || !m_CurrentPathpoint.lock())
        return;
    std::shared_ptr<CBlocks2Minigame> owner = m_Owner.lock();
    if (owner && owner->IsHighlightOn())
        EndHighlighter(false);
    // Must come before the check, since IsCorrect refuses a dragged block. IsCorrect does not look
    // at m_Moving, so a block whose current point is already the correct one can pass before its
    // slide ends.
    m_Dragging = false;
    m_Moving = true;
    if (owner)
        owner->CheckSolution();
}

void CBlock2::Update(float frameTime)
{
    CPanel::Update(frameTime);
    m_SoundTimer += frameTime;
    if (m_Dragging || m_Moving)
        MoveBlock(frameTime);
}

void CBlock2::MoveBlock(float frameTime)
{
    std::shared_ptr<CBlocks2Minigame> owner = m_Owner.lock();
    if (!owner || (!m_Dragging && !m_Moving))
        return;
    std::shared_ptr<CPathpoint> current = m_CurrentPathpoint.lock();
    if (!current)
    {
        // Its point gone, a block has nothing to slide along: it lets go where it stands.
        m_Moving = false;
        return;
    }
    vec2 goal;
    if (m_Dragging)
        goal = WorldToParent(m_DragPoint, false);
    else
    {
        // When the current point is itself the nearest, the lookup finds this very block there,
        // and the fallback is the same point again.
        std::shared_ptr<CPathpoint> snap = FindSnapPathpoint(GetPosition());
        if (!snap || owner->FindBlockAtPathpoint(snap.get()))
            snap = current;
        goal = WorldToParent(snap->GetPositionAbsolute(), false);
    }

    const std::shared_ptr<CPathpoint> next = owner->GetNextPathpoint(goal, *this);
    vec2 target = owner->GetNextPosition(goal, *this);
    const vec2 position = GetPosition();
    // No solution check is needed here: the block's point has not changed since DragEnd made one.
    if (m_Moving && (!next || next->IsNoInput() != 0) && Block2SamePoint(position, target))
    {
        m_Moving = false;
        return;
    }

    // Off its point on one segment, a block first goes back to the point before it takes another segment.
    const vec2 home = current->GetPosition();
    // The unit directions are compared by their squared difference. With home (0, 0), the block at
    // (30, 0) and a target of (0, 50), they are (1, 0) and (0, 1); the difference is 2, above 0.1,
    // so the block returns home instead of cutting the corner.
    const vec2 away = Block2Unit(position - home);
    const vec2 wanted = Block2Unit(target - home);
    if (Block2LengthSquared(away - wanted) > kBlock2SameDirection && !(away.x == 0.0f && away.y == 0.0f))
        target = home;

    const vec2 way = target - position;
    const float distance = std::sqrt(Block2LengthSquared(way));
    vec2 step = way;
    if (!m_Dragging || owner->UsesBlockSpeedDuringDrag())
    {
        // A speed of 200 and a frame of 0.02 allow 4 units, so a way of 10 is scaled by 0.4. A
        // limit at or above the distance leaves the whole way, so the block does not overshoot.
        const float most = owner->GetBlockSpeed() * frameTime;
        if (most < distance)
            step = way * (most / distance);
    }
    // The move is made first, tested in place and taken back on an overlap; m_Moving stays set, so
    // a slide tries again at the next frame.
    SetPosition(position + step);
    if (owner->IsBlockOverlapping(*this))
        SetPosition(position);
    else if (distance > 0.0f && owner->GetSoundDuration() <= m_SoundTimer)
    {
        FindSound(owner->GetMoveSound());
        m_SoundTimer = 0.0f;
    }

    if (next && Block2SamePoint(GetPosition(), target))
    {
        const std::shared_ptr<CPathpoint> previous = current;
        // The path starts with the point after the block's own, so on the frame of arrival its
        // head is next, not previous, and stays. If the drag goes on, the following frame finds
        // that head equal to the current point and drops it.
        owner->DropPathHead(previous.get(), *this);
        SetCurrentPathpoint(next);
        NotifyPathpointChange(previous, GetNormalizedAngle());
        if (!m_Dragging && m_Moving)
        {
            m_Moving = false;
            owner->CheckSolution();
        }
    }
}

bool CBlock2::IsAnimating(float& remaining)
{
    if (m_Moving)
        return true;
    return CPanel::IsAnimating(remaining);
}

// Ends the slide by jumping to the current point; no event is fired and no solution check is made
// here.
void CBlock2::FastForward()
{
    CPanel::FastForward();
    m_Dragging = false;
    m_Moving = false;
    if (std::shared_ptr<CPathpoint> current = m_CurrentPathpoint.lock())
        SetPosition(current->GetPosition());
}

void CBlock2::OnLoad()
{
    CPanel::OnLoad();
    // A block with an angle still to turn keeps its loaded position instead of being put on its
    // point.
    std::shared_ptr<CPathpoint> current = m_CurrentPathpoint.lock();
    if (current && !(m_AngleToRotate > 0.0f))
        SetPosition(current->GetPosition());
}

void CBlock2::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CPanel::FireMouseEnter(from, position);
    BlockPieces::ShowHoverCursor(m_OverCursor);
}

void CBlock2::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CPanel::FireMouseLeave(to, position);
    BlockPieces::ClearHoverCursor();
}

void CBlock2::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(GESTURE_DRAG);
}
} // namespace Tovra
