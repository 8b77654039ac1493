/*
 * Moves the token of the visit-once graph from slot to linked slot. Drags and MoveToSlot only
 * choose a target and set flags; Update then carries the token there frame by frame, makes the
 * target current on arrival and reports when the token leaves or settles on a slot. While
 * m_IsMoving is set, no new move is taken. A move towards a blocked slot is marked by
 * m_IsReturning and turns back after a short way. The board is reached through the current slot,
 * so the token needs SetCurrentSlot before it can move at all.
 */
#include "core/Source/Minigames/VisitOnce/CVisitOnceMGToken.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/VisitOnce/CVisitOnceMGSlot.h"
#include "core/Source/Minigames/VisitOnce/CVisitOnceMinigame.h"
#include "core/Source/RTTI/CClassField.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CVisitOnceMGToken, 0)

namespace
{
float VisitDot(const vec2& a, const vec2& b)
{
    return a.x * b.x + a.y * b.y;
}

float VisitSquared(const vec2& v)
{
    return VisitDot(v, v);
}

float VisitLength(const vec2& v)
{
    return std::sqrt(VisitSquared(v));
}

vec2 VisitUnit(const vec2& v)
{
    vec2 unit{0.0f, 0.0f};
    return vec2::GetNormalized(unit, v);
}

// The token leaves its slot beyond this squared distance and settles on it again within the second.
constexpr float kLeaveSquared = 5.0f;
// The gap between the limits prevents flicker: leaving takes about 2.24 units and settling less
// than 1, so a token trembling 1.5 units off the slot raises no events.
constexpr float kSettleSquared = 1.0f;
} // namespace

bool CVisitOnceMGToken::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CVisitOnceMGToken;
    type->AddField(SetFieldFlags(CreateField("", "Current Slot", &C::m_CurrentSlot), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Over cursor", &C::m_OverCursor), kFieldPickedFromList));
    type->AddField(SetFieldFlags(CreateField("", "In Slot", &C::m_InSlot), kFieldReadOnly));
    return true;
}

std::shared_ptr<CVisitOnceMGSlot> CVisitOnceMGToken::GetCurrentSlot() const
{
    return m_CurrentSlot.lock();
}

std::shared_ptr<CVisitOnceMGSlot> CVisitOnceMGToken::GetTargetSlot() const
{
    return m_TargetSlot.lock();
}

std::shared_ptr<CVisitOnceMinigame> CVisitOnceMGToken::GetMinigame() const
{
    // A token without a current slot has no board, and CanMove is then false.
    std::shared_ptr<CVisitOnceMGSlot> slot = m_CurrentSlot.lock();
    return slot ? slot->GetOwner() : nullptr;
}

bool CVisitOnceMGToken::UsesHighlighter() const
{
    std::shared_ptr<CVisitOnceMinigame> minigame = GetMinigame();
    return minigame && minigame->UsesWidgetHighlighter();
}

void CVisitOnceMGToken::SetMoveSpeed(float speed)
{
    // Zero, negative, infinite and NaN speeds fall back to the default. With a speed of zero the
    // step in Update would be zero too, and a move would never arrive.
    m_MoveSpeed = std::isfinite(speed) && speed > 0.0f ? speed : kDefaultSpeed;
}

bool CVisitOnceMGToken::CanMove() const
{
    if (m_IsMoving)
        return false;
    // A board that does not run (not launched yet, paused) takes no moves.
    std::shared_ptr<CVisitOnceMinigame> minigame = GetMinigame();
    return minigame && minigame->IsRunning() && !minigame->IsFinished();
}

bool CVisitOnceMGToken::TakesPlayerInput() const
{
    std::shared_ptr<CVisitOnceMinigame> minigame = GetMinigame();
    // CanMove must be tested first: it is true only when there is a minigame, which makes the call
    // after it valid. A busy board stops the player only; MoveToSlot asks CanMove alone and still
    // works.
    return CanMove() && !minigame->IsBusy();
}

void CVisitOnceMGToken::GetExpectedGestures(std::set<int32_t>& gestures)
{
    if (!TakesPlayerInput())
        return;
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_TAP);
}

void CVisitOnceMGToken::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CPanel::FireMouseEnter(from, position);
    if (m_OverCursor == 0)
        return;
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursorType(kCursorPriority, m_OverCursor);
}

void CVisitOnceMGToken::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CPanel::FireMouseLeave(to, position);
    if (m_OverCursor == 0)
        return;
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kCursorPriority, std::string());
}

// Picks the link whose direction from the current slot is closest to the pointer's, by the dot
// product of unit vectors; distance plays no part. With the pointer straight to the right, a link
// at (0, 10) scores 0 and one at (10, 10) about 0.71, so the second wins. On a tie the earlier
// link stays. Blocked slots can be chosen too; DragUpdate deals with them.
std::shared_ptr<CVisitOnceMGSlot> CVisitOnceMGToken::ChooseTargetSlot(const vec2& pointer)
{
    std::shared_ptr<CVisitOnceMGSlot> current = m_CurrentSlot.lock();
    if (!current || current->Links().empty())
        return nullptr;
    if (std::shared_ptr<CVisitOnceMinigame> minigame = current->GetOwner())
        SetMoveSpeed(minigame->GetTokenSpeed());
    const std::vector<reference_ptr<CVisitOnceMGSlot>>& links = current->Links();
    std::shared_ptr<CVisitOnceMGSlot> best = links.front().lock();
    if (!best)
        return nullptr;
    const vec2 from = current->GetPositionAbsolute();
    const vec2 direction = VisitUnit(pointer - from);
    // Starting from the first link's score rather than from zero lets a link win even when all of
    // them point away from the pointer.
    float bestScore = VisitDot(VisitUnit(best->GetPositionAbsolute() - from), direction);
    for (size_t index = 1; index < links.size(); ++index)
    {
        std::shared_ptr<CVisitOnceMGSlot> link = links[index].lock();
        if (!link)
            continue;
        const float score = VisitDot(VisitUnit(link->GetPositionAbsolute() - from), direction);
        if (score > bestScore)
        {
            best = link;
            bestScore = score;
        }
    }
    return best;
}

void CVisitOnceMGToken::DragStart(SDragGestureEventInfo& /*gesture*/)
{
    // A drag refused here leaves m_IsDragging false, so its later updates do nothing either.
    if (!TakesPlayerInput())
        return;
    m_DragVector = vec2{0.0f, 0.0f};
    m_IsDragging = true;
    if (UsesHighlighter())
        StartHighlight(false);
}

void CVisitOnceMGToken::DragUpdate(SDragGestureEventInfo& gesture)
{
    if (!m_IsDragging || m_IsMoving || !TakesPlayerInput())
        return;
    std::shared_ptr<CVisitOnceMGSlot> current = m_CurrentSlot.lock();
    if (!current)
        return;
    // Stored ahead of the dead-zone test, because DragEnd reads the latest motion to recognise a
    // throw.
    m_DragVector = gesture.delta;
    const vec2 pointer = gesture.position;
    const vec2 from = current->GetPositionAbsolute();
    // So close to the slot the pointer gives no dependable direction, so the earlier target and
    // glide stay as they are.
    if (VisitLength(pointer - from) < kDeadZone)
        return;
    std::shared_ptr<CVisitOnceMGSlot> chosen = ChooseTargetSlot(pointer);
    const vec2 away = GetPositionAbsolute() - from;
    if (m_TargetSlot.lock() != chosen || !chosen)
    {
        // Another direction: the token first glides home, then takes the new line.
        if (VisitSquared(away) > kSettleSquared)
        {
            // Only the glide point is set. The target stays unchanged until a later update finds
            // the token within one unit of the slot, so it never cuts across between two links.
            m_GlideTarget = from;
            m_Gliding = true;
            return;
        }
        m_TargetSlot = chosen;
    }
    if (!chosen || chosen == current || m_IsMoving)
        return;
    const vec2 line = chosen->GetPositionAbsolute() - from;
    const float length = VisitLength(line);
    const vec2 unit = VisitUnit(line);
    // Projects the pointer onto the link and clamps it to the link's ends. From (0, 0) to a slot
    // at (100, 0), a pointer at (60, 30) gives 60 and the token heads for (60, 0); a pointer at
    // (130, 0) gives 100, and one behind the start gives 0.
    float along = VisitDot(unit, pointer - from);
    along = along > length ? length : along;
    along = along < 0.0f ? 0.0f : along;
    if (!chosen->IsOpen())
    {
        // A blocked slot answers with a nudge only if the board has that animation turned on. The
        // running pause keeps a pointer held in this direction from firing the actions again at
        // once.
        std::shared_ptr<CVisitOnceMinigame> minigame = current->GetOwner();
        if (!minigame || !minigame->HasBackwardsAnimation() || m_ShakeTime > 0.0f)
            return;
        if (chosen->IsVisited())
            minigame->FireActions("OnTokenMovedToVisitedSlot");
        if (chosen->IsInactive())
            minigame->FireActions("OnTokenMovedToInactiveSlot");
        // Update moves the token towards the blocked slot and turns it round once it is past
        // kShakeReach.
        m_IsMoving = true;
        m_IsReturning = true;
        m_TargetSlot = chosen;
        m_ShakeTime = kShakePause;
        return;
    }
    const vec2 onLine = from + unit * along;
    // The gesture is handed in by reference, so the caller gets the point on the link back in
    // place of the raw pointer position.
    gesture.position = onLine;
    m_GlideTarget = onLine;
    m_Gliding = true;
    // Past this share of the link the move completes by itself, and m_IsMoving makes further drag
    // updates return early. The length test avoids a division by zero when both slots share a
    // position.
    if (length > 0.0f && along / length > kCommitShare)
    {
        m_TargetSlot = chosen;
        m_IsMoving = true;
    }
}

void CVisitOnceMGToken::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    // A drag that never began (the token could not move) or that a reset took away leaves nothing to settle.
    if (!m_IsDragging)
        return;
    std::shared_ptr<CVisitOnceMGSlot> current = m_CurrentSlot.lock();
    std::shared_ptr<CVisitOnceMGSlot> target = m_TargetSlot.lock();
    // Released before a direction was chosen: the token settles back on its own slot.
    if (!target)
    {
        target = current;
        m_TargetSlot = current;
    }
    // From here the token is moved by m_IsMoving, no longer by the glide.
    m_Gliding = false;
    m_GlideTarget = vec2{0.0f, 0.0f};
    const bool highlighter = UsesHighlighter();
    if (m_IsMoving && target == current)
    {
        // Already on its way home: the drag is over all the same, and so is its highlight.
        m_IsDragging = false;
        m_DragVector = vec2{0.0f, 0.0f};
        if (highlighter)
            EndHighlighter(false);
        return;
    }
    m_IsDragging = false;
    if (!current || !target)
    {
        m_DragVector = vec2{0.0f, 0.0f};
        if (highlighter)
            EndHighlighter(false);
        return;
    }
    m_IsMoving = true;
    const vec2 way = target->GetPositionAbsolute() - current->GetPositionAbsolute();
    vec2 covered = current->GetPositionAbsolute() - GetPositionAbsolute();
    // A fast throw counts as the whole way, provided the token has left the slot's exact position.
    if (VisitLength(covered) > 0.0f && VisitLength(m_DragVector) > kThrowMotion)
        covered = way;
    const float wayLength = VisitLength(way);
    // Less than half the way sends the token home: on a link of 100 units, 30 covered gives 0.3
    // and it returns, while 60 gives 0.6 and it goes on. A target that is no longer open also
    // sends it home, and slots at the same position skip the division.
    if ((wayLength != 0.0f && VisitLength(covered) / wayLength < 0.5f) || !target->IsOpen())
        m_TargetSlot = current;
    m_DragVector = vec2{0.0f, 0.0f};
    if (highlighter)
        EndHighlighter(false);
}

void CVisitOnceMGToken::DragCancel(SDragGestureEventInfo& gesture)
{
    // Remembered first, because DragEnd clears the flag.
    const bool wasDragging = m_IsDragging;
    DragEnd(gesture);
    m_DragVector = vec2{0.0f, 0.0f};
    if (wasDragging && UsesHighlighter())
        EndHighlighter(true);
}

// True means a real move has begun. A linked but blocked slot starts the nudge and still returns
// false, while a null or unlinked slot, or a token that cannot move, changes nothing.
bool CVisitOnceMGToken::MoveToSlot(const std::shared_ptr<CVisitOnceMGSlot>& slot)
{
    std::shared_ptr<CVisitOnceMGSlot> current = m_CurrentSlot.lock();
    if (!current || !slot || !CanMove() || !current->IsLinkedTo(slot.get()))
        return false;
    if (slot->IsOpen())
    {
        m_IsMoving = true;
        m_IsReturning = false;
        m_TargetSlot = slot;
        if (UsesHighlighter())
            StartHighlight(false);
        return true;
    }
    m_IsMoving = true;
    m_IsReturning = true;
    m_TargetSlot = slot;
    // One action at most is fired here, visited taking precedence; a drag onto a slot that is both
    // visited and inactive fires both.
    if (std::shared_ptr<CVisitOnceMinigame> minigame = slot->GetOwner())
        minigame->FireActions(slot->IsVisited() ? "OnTokenMovedToVisitedSlot" : "OnTokenMovedToInactiveSlot");
    return false;
}

// The order matters. The old slot clears its marks while it is still current, then the new one
// takes over and is marked visited, and only then are its neighbours marked. Setting the same slot
// again does nothing, and null leaves the token without a slot.
void CVisitOnceMGToken::SetCurrentSlot(const std::shared_ptr<CVisitOnceMGSlot>& slot)
{
    std::shared_ptr<CVisitOnceMGSlot> old = m_CurrentSlot.lock();
    if (old == slot)
        return;
    if (old)
        old->OnTokenExited();
    m_CurrentSlot = reference_ptr<CVisitOnceMGSlot>(slot);
    if (!slot)
        return;
    slot->SetVisited(true);
    slot->OnTokenEntered();
}

// Puts the token on its target at once and ends the motion. The current slot is not changed and
// the board is not told of an arrival here.
void CVisitOnceMGToken::FinishMove()
{
    if (!m_IsMoving)
        return;
    m_IsMoving = false;
    if (std::shared_ptr<CVisitOnceMGSlot> target = m_TargetSlot.lock())
        SetPositionAbsolute(target->GetPositionAbsolute());
}

void CVisitOnceMGToken::ClearDragState()
{
    // Taken before the flag is cleared, so that only a drag really under way ends its highlight. A
    // later DragEnd finds no drag and returns. A move already running is not stopped here.
    const bool wasDragging = m_IsDragging;
    m_IsDragging = false;
    m_DragVector = vec2{0.0f, 0.0f};
    m_Gliding = false;
    m_GlideTarget = vec2{0.0f, 0.0f};
    if (wasDragging && UsesHighlighter())
        EndHighlighter(true);
}

void CVisitOnceMGToken::Update(float frameTime)
{
    CPanel::Update(frameTime);
    // Kept for the comparison at the end, which needs the distance both before and after this
    // frame's motion.
    const vec2 before = GetPositionAbsolute();
    if (m_ShakeTime > 0.0f)
    {
        m_ShakeTime -= frameTime;
        if (m_ShakeTime < 0.0f)
            m_ShakeTime = 0.0f;
    }
    // A step that reaches the point exactly arrives in that frame, so the in-slot test below sees the token
    // come in and settle.
    const float step = m_MoveSpeed * frameTime;
    // At a speed of 200 and a frame of 0.05 s the step is 10: with 40 units left the token covers
    // a quarter of them, with 8 left it lands exactly. The division is reached only when the
    // length exceeds a positive step, so it is never by zero.
    if (m_Gliding && !m_IsMoving)
    {
        const vec2 rest = m_GlideTarget - GetPositionAbsolute();
        const float length = VisitLength(rest);
        if (length <= step)
        {
            SetPositionAbsolute(m_GlideTarget);
            m_Gliding = false;
            m_GlideTarget = vec2{0.0f, 0.0f};
        }
        else if (step > 0.0f)
        {
            SetPositionAbsolute(GetPositionAbsolute() + rest * (step / length));
        }
    }
    if (m_IsMoving)
    {
        std::shared_ptr<CVisitOnceMGSlot> current = m_CurrentSlot.lock();
        if (m_IsReturning && current && m_TargetSlot.lock() &&
            VisitLength(GetPositionAbsolute() - current->GetPositionAbsolute()) > kShakeReach)
        {
            // Far enough into the nudge: home becomes the target, and the way back ends in the
            // ordinary arrival below.
            m_TargetSlot = current;
            m_IsReturning = false;
        }
        if (std::shared_ptr<CVisitOnceMGSlot> target = m_TargetSlot.lock())
        {
            const vec2 rest = target->GetPositionAbsolute() - GetPositionAbsolute();
            const float length = VisitLength(rest);
            if (length <= step)
            {
                if (current)
                {
                    // The board hears of the arrival before the current slot changes, so it gets
                    // both ends of the move. After a nudge that turned back, both are the same
                    // slot.
                    if (std::shared_ptr<CVisitOnceMinigame> minigame = current->GetOwner())
                        minigame->OnTokenArrived(current, target);
                }
                // Placed before SetCurrentSlot, whose visit may solve the board, so the token
                // already stands on the slot by then.
                SetPositionAbsolute(target->GetPositionAbsolute());
                SetCurrentSlot(target);
                m_TargetSlot.reset();
                m_Gliding = false;
                m_GlideTarget = vec2{0.0f, 0.0f};
                m_IsMoving = false;
                // A blocked slot nearer than the shake's reach is reached like any other; the next move is
                // a plain one again.
                m_IsReturning = false;
                // SetCurrentSlot returns early when the token came back to its own slot, so the
                // mark is set here for that case; otherwise this repeat has no effect.
                target->SetVisited(true);
                // While the player still holds the drag, the highlight stays until DragEnd.
                if (!m_IsDragging && UsesHighlighter())
                    EndHighlighter(false);
            }
            else if (step > 0.0f)
            {
                SetPositionAbsolute(GetPositionAbsolute() + rest * (step / length));
            }
        }
    }
    // Read again because an arrival may have changed it: both distances are measured to the slot
    // that is current now.
    std::shared_ptr<CVisitOnceMGSlot> slot = m_CurrentSlot.lock();
    if (!slot)
        return;
    const vec2 at = slot->GetPositionAbsolute();
    const float beforeSquared = VisitSquared(at - before);
    const float nowSquared = VisitSquared(at - GetPositionAbsolute());
    if (m_InSlot)
    {
        // Only the frame that crosses the limit counts: going from 2 units away to 3 takes the
        // square from 4 to 9, past 5, and the slot is left once.
        if (beforeSquared < kLeaveSquared && nowSquared >= kLeaveSquared)
        {
            slot->HandleTokenLeft();
            m_InSlot = false;
        }
    }
    else if (beforeSquared != 0.0f && nowSquared < kSettleSquared)
    {
        // Reached only if the token was not exactly on the slot when the frame's motion began, so
        // one already standing there does not count as coming in.
        slot->HandleTokenPlaced();
        m_InSlot = true;
    }
}

void CVisitOnceMGToken::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    if (!loading)
        SetPivotInCenter(true);
}
} // namespace Tovra
