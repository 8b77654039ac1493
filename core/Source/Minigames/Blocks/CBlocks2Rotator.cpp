/*
 * A turntable that drags and clicks turn by setting m_AngleToRotate, the signed radians still to
 * go, which RotateStep spends frame by frame from Update. A drag's movement is applied as it
 * arrives; after a release or a click the rest runs at a fixed speed to a stop. When that rest
 * reaches zero outside a drag, the side point of the stop is opened and handed to the block found
 * on one of the sides, which has been turned along on the way. A drag or click takes effect only
 * while the owning puzzle reports itself idle.
 */
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Blocks/CBlocks2Minigame.h"
#include "core/Source/Minigames/Core/BlockPieces.h"
#include "core/Source/Minigames/MinigamesPart2/CPathpoint.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CBlocks2Rotator, 0)

namespace
{
constexpr float kRotator2Pi = 3.1415927f;
constexpr float kRotator2FullTurn = 6.2831855f;
constexpr float kRotator2EighthTurn = 0.7853982f;

// An angle brought into [-pi, pi): the turn the short way round.
float Rotator2ShortWay(float angle)
{
    // Shifting by half a turn lets one wrap into [0, 2 pi) do the work, and the shift is taken off
    // at the end. In degrees, 330 becomes 510, wraps to 150 and returns as -30.
    double x = static_cast<double>(angle) + kRotator2Pi;
    if (!std::isfinite(x))
        return 0.0f;
    if (x < 0.0)
        x += std::ceil(-x / kRotator2FullTurn) * kRotator2FullTurn;
    else if (x >= kRotator2FullTurn)
        x -= std::floor(x / kRotator2FullTurn) * kRotator2FullTurn;
    return static_cast<float>(x - kRotator2Pi);
}

// Whole degrees of a rotation, halves rounded up, as an int that a turn past any the puzzle makes cannot
// overflow.
int32_t Rotator2WholeDegrees(float radians)
{
    const float degrees = radians * 180.0f / kRotator2Pi;
    const float rounded = std::floor(degrees + 0.5f);
    // Written as a negated comparison so that NaN, for which every comparison is false, also ends
    // up as 0. The limit lies below the largest int32_t, so the cast is defined.
    if (!(std::fabs(rounded) < 2e9f))
        return 0;
    return static_cast<int32_t>(rounded);
}
} // namespace

bool CBlocks2Rotator::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBlocks2Rotator;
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
    type->AddField(CreateField("", "Rotator Start Angle", &C::m_RotatorStartAngle)) |
        FieldDescription("Rotator start angle in degrees. Note: you should use one of these values: 0, 90, 180, "
                         "270");
    // This field and the next are running state, rewritten by the turning code during play; OnLoad
    // checks both before they are used.
    type->AddField(SetFieldFlags(CreateField("", "Angle to rotate", &C::m_AngleToRotate), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Rotator Angle", &C::m_RotatorAngle), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Over Cursor", &C::m_OverCursor), kFieldPickedFromList));
    return true;
}

reference_ptr<CPathpoint>& CBlocks2Rotator::SideReference(ESide side)
{
    switch (side)
    {
    case kTop:
        return m_Top;
    case kRight:
        return m_Right;
    case kBottom:
        return m_Bottom;
    // Any value outside the four sides lands here too, so SetSidePathpoint must be given a real
    // side; GetSidePathpoint checks the range first.
    default:
        return m_Left;
    }
}

void CBlocks2Rotator::SetSidePathpoint(ESide side, const std::shared_ptr<CPathpoint>& point)
{
    SideReference(side) = reference_ptr<CPathpoint>(point);
}

std::shared_ptr<CPathpoint> CBlocks2Rotator::GetSidePathpoint(ESide side) const
{
    return side >= kTop && side < kSideCount ? SideReference(side).lock() : nullptr;
}

std::shared_ptr<CPathpoint> CBlocks2Rotator::UpdateConnectedPathpoint()
{
    // All sides are closed before one is opened, so the point of the previous stop cannot stay
    // open beside the new one.
    for (const ESide side : {kTop, kRight, kBottom, kLeft})
    {
        if (std::shared_ptr<CPathpoint> point = GetSidePathpoint(side))
            point->SetNoInput(true);
    }
    // A negative angle leaves a negative remainder, which is no stop: nothing opens.
    const int32_t stop = m_RotatorAngle % 360;
    if (stop % 90 != 0 || stop < 0)
        return nullptr;
    // Relies on ESide running clockwise from kTop = 0 in quarter turns: a rotator angle of 450
    // leaves 90, which is side 1, kRight.
    std::shared_ptr<CPathpoint> open = GetSidePathpoint(static_cast<ESide>(stop / 90));
    if (open)
        open->SetNoInput(false);
    return open;
}

// Tries the four stops ahead in turn, the fourth being the starting one again. With only top and
// bottom set, 0 skips the empty 90 and gives 180. An angle that is no multiple of 90 matches no
// stop and gives 360.
int32_t CBlocks2Rotator::GetRotationToNextStop(int32_t degrees) const
{
    int64_t a = static_cast<int64_t>(degrees) + 360;
    for (int32_t steps = 1; steps <= 4; ++steps)
    {
        a += 90;
        const int64_t m = a % 360;
        if ((m == 0 && GetSidePathpoint(kTop)) || (m == 90 && GetSidePathpoint(kRight)) ||
            (m == 180 && GetSidePathpoint(kBottom)) || (m == 270 && GetSidePathpoint(kLeft)))
            return 90 * steps;
    }
    return 360;
}

void CBlocks2Rotator::RotateStep(float frameTime, bool instant)
{
    const float rest = m_AngleToRotate;
    if (rest == 0.0f && !m_Dragging)
        return;
    // A dragged or instant step takes the whole rest at once. Otherwise the speed is half a turn a
    // second, so a quarter turn lasts half a second.
    float step = rest;
    if (!m_Dragging && !instant)
    {
        step = kRotator2Pi * frameTime;
        if (rest < 0.0f)
            step = -step;
        // Cutting the last step to exactly the rest makes the subtraction below give a true zero,
        // which the landing test and IsTurning compare against.
        if ((rest > 0.0f && rest < step) || (rest < 0.0f && rest > step))
            step = rest;
    }
    m_AngleToRotate = rest - step;
    Rotate(step);

    std::shared_ptr<CBlocks2Minigame> owner = m_Owner.lock();
    if (owner && step != 0.0f && owner->GetSoundDuration() <= m_SoundTimer)
    {
        FindSound(owner->GetRotationSound());
        m_SoundTimer = 0.0f;
    }

    std::shared_ptr<CPathpoint> landing;
    // During a drag the rest is also zero after each step, but the rotator has not settled, so the
    // stop and the open point stay as they were.
    if (m_AngleToRotate == 0.0f && !m_Dragging)
    {
        int32_t degrees = Rotator2WholeDegrees(GetRotation());
        // A turn backwards can leave a negative angle, which would open no side: -90 becomes 270,
        // the left stop.
        while (degrees < 0)
            degrees += 360;
        m_RotatorAngle = degrees;
        landing = UpdateConnectedPathpoint();
    }

    // Without an owner there is no block list to find the carried block in: the rotator turns alone.
    if (!owner)
        return;
    for (const ESide side : {kTop, kLeft, kBottom, kRight})
    {
        const std::shared_ptr<CPathpoint> point = GetSidePathpoint(side);
        if (!point)
            continue;
        if (std::shared_ptr<CBlock2> block = owner->FindBlockAtPathpoint(point.get()))
        {
            // The landing point is null until the turn ends, so the block keeps its old point and
            // is found again on the next frame. At most one block is carried per step.
            block->RotateWithRotator(step, GetPosition(), landing);
            break;
        }
    }
}

void CBlocks2Rotator::DragStart(SDragGestureEventInfo& gesture)
{
    gesture.layer = -1;
    std::shared_ptr<CBlocks2Minigame> owner = m_Owner.lock();
    if (!owner || !owner->IsIdle())
        return;
    m_LastDragPoint = WorldToParent(gesture.position, false);
    m_Dragging = true;
    if (owner->IsHighlightOn())
    {
        // Stops a click highlight's countdown, which would otherwise end the drag's highlight
        // early.
        m_HighlightTimer = 0.0f;
        StartHighlight(false);
    }
}

void CBlocks2Rotator::DragUpdate(SDragGestureEventInfo& gesture)
{
    if (!m_Dragging)
        return;
    const vec2 pointer = WorldToParent(gesture.position, false);
    const vec2 centre = WorldToParent(GetPositionAbsolute(), false);
    // With x passed first the angle is measured from the y axis, so it runs opposite to the usual
    // sense; hence the subtraction below. Several events within one frame add up until RotateStep
    // spends them.
    const float before = std::atan2(m_LastDragPoint.x - centre.x, m_LastDragPoint.y - centre.y);
    const float after = std::atan2(pointer.x - centre.x, pointer.y - centre.y);
    const float delta = after - before;
    // Across the line where the angle jumps a whole turn, the frame's movement cannot be read.
    if (std::fabs(delta) <= kRotator2Pi)
        m_AngleToRotate -= delta;
    // Moved on even when the movement was dropped, so the next event is measured from here and not
    // across the jump again.
    m_LastDragPoint = pointer;
}

void CBlocks2Rotator::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    if (!m_Dragging)
        return;
    m_Dragging = false;
    const float a = std::fmod(GetRotation(), kRotator2FullTurn);
    // Taking off 45 degrees picks the stop behind the nearest one, and the search ahead then
    // starts with the nearest. With all sides set, 50 degrees gives 5, stop 0 and target 90; 30
    // gives -15, wrapped to 345, stop 270 and target 360. If the nearest side is empty, the next
    // one ahead that has a point is chosen.
    const float below = std::floor((a - kRotator2EighthTurn) * 180.0f / kRotator2Pi);
    const int32_t b = std::fabs(below) < 1e6f ? static_cast<int32_t>(below) : 0;
    int32_t s = b % 360;
    if (s < 0)
        s += 360;
    const int32_t d = 90 * (s / 90);
    const int32_t target = d + GetRotationToNextStop(d);
    // Target 360 from 30 degrees is a turn of 330, shortened to 30 backwards. Assigning, not
    // adding, drops drag movement not yet applied, as the target is worked out from the actual
    // rotation.
    m_AngleToRotate = Rotator2ShortWay(static_cast<float>(target) * kRotator2FullTurn / 360.0f - a);
    std::shared_ptr<CBlocks2Minigame> owner = m_Owner.lock();
    if (owner && owner->IsHighlightOn())
        EndHighlighter(false);
}

void CBlocks2Rotator::DragCancel(SDragGestureEventInfo& gesture)
{
    if (!m_Dragging)
        return;
    DragEnd(gesture);
    // DragEnd has already cleared m_Dragging, so this step can settle the rotator and land its
    // block at once instead of over later frames.
    RotateStep(0.0f, true);
}

void CBlocks2Rotator::FireClickEvents(int32_t kind, const vec2& position)
{
    CPanel::FireClickEvents(kind, position);
    if (kind != CLICK_LEFT && kind != CLICK_TOUCH)
        return;
    std::shared_ptr<CBlocks2Minigame> owner = m_Owner.lock();
    if (!owner || !owner->IsIdle())
        return;
    // Counts from the last settled angle and always turns forward; with a single side set it goes
    // the full circle back to the same stop.
    m_AngleToRotate = static_cast<float>(GetRotationToNextStop(m_RotatorAngle)) * kRotator2Pi / 180.0f;
    if (owner->IsHighlightOn())
    {
        StartHighlight(false);
        m_HighlightTimer = owner->GetClickHighlightLength();
    }
}

void CBlocks2Rotator::Update(float frameTime)
{
    CPanel::Update(frameTime);
    m_SoundTimer += frameTime;
    RotateStep(frameTime, false);
    if (m_HighlightTimer > 0.0f)
    {
        m_HighlightTimer -= frameTime;
        if (m_HighlightTimer <= 0.0f)
        {
            m_HighlightTimer = 0.0f;
            EndHighlighter(false);
        }
    }
}

bool CBlocks2Rotator::IsAnimating(float& remaining)
{
    if (IsTurning())
        return true;
    return CPanel::IsAnimating(remaining);
}

void CBlocks2Rotator::FastForward()
{
    CPanel::FastForward();
    RotateStep(0.0f, true);
}

void CBlocks2Rotator::Reset()
{
    // Spends the rest first, since any left over would turn the rotator away from its start angle
    // on later frames.
    if (IsTurning())
        RotateStep(0.0f, true);
    m_RotatorAngle = m_RotatorStartAngle;
    SetRotation(static_cast<float>(m_RotatorStartAngle) * kRotator2Pi / 180.0f);
    // Must follow the assignment of m_RotatorAngle, from which the open side is worked out.
    UpdateConnectedPathpoint();
}

void CBlocks2Rotator::OnLoad()
{
    CPanel::OnLoad();
    // A saved rest of a turn that is no number, or more than a turn, would hold every other piece for ever.
    if (!std::isfinite(m_AngleToRotate) || std::fabs(m_AngleToRotate) > kRotator2FullTurn)
        m_AngleToRotate = 0.0f;
    // Only multiples of 90 correspond to a stop. The start angle is cleared as well, so a later
    // Reset also returns to 0.
    if (m_RotatorAngle % 90 != 0)
    {
        m_RotatorAngle = 0;
        m_RotatorStartAngle = 0;
        SetRotation(0.0f);
    }
}

void CBlocks2Rotator::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CPanel::FireMouseEnter(from, position);
    BlockPieces::ShowHoverCursor(m_OverCursor);
}

void CBlocks2Rotator::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CPanel::FireMouseLeave(to, position);
    BlockPieces::ClearHoverCursor();
}

void CBlocks2Rotator::GetExpectedGestures(std::set<int32_t>& gestures)
{
    CPanel::GetExpectedGestures(gestures);
    gestures.insert(GESTURE_DRAG);
}
} // namespace Tovra
