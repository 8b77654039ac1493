/*
 * Runs a token's move on two pieces of state, m_IsMoving and m_TargetSlot. DragStart sets only the
 * target; DragEnd or a click raises m_IsMoving and moves the claim from slot to slot at departure;
 * Update or FastForward then brings the token in through Arrive. During a travel the slot that
 * claims the token and m_CurrentSlot therefore differ, and Arrive makes them agree again. The
 * slots decide what is free, and the minigame gives the speed and the depth order.
 */
#include "core/Source/Minigames/MoveTokens/CMoveTokensMGToken.h"

#include <cmath>
#include <utility>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MoveTokens/CMoveTokensMinigame.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMoveTokensMGToken, 0)

SFieldHandle CMoveTokensMGToken::s_CurrentSlotField;

namespace
{
constexpr const char* kMoveTokenImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; NILO image "
                                              "(*.niloimage);;All image formats (*.dds *.jpg *.jpeg *.png)";

float TokenPathLength(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}
} // namespace

bool CMoveTokensMGToken::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMoveTokensMGToken;
    // The current slot is a registered field; the target, the moving flag and the speed are not. A
    // loaded token is thus at rest, and the minigame's SettleTokens puts it on the slot that
    // claims it.
    s_CurrentSlotField.Set(
        type->AddField(SetFieldFlags(CreateField("", "Current Slot", &C::m_CurrentSlot), kFieldReadOnly)));
    type->AddField(CreateField("", "Drag Texture", &C::m_DragTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kMoveTokenImageFilter);
    type->AddField(CreateVectorField("", "Attributes", &C::m_Attributes)) |
        FieldDescription("List of attributes used to find matching slots");
    type->AddField(SetFieldFlags(CreateField("", "Over cursor", &C::m_OverCursor), kFieldPickedFromList));
    return true;
}

void CMoveTokensMGToken::SetCurrentSlot(const std::shared_ptr<CMoveTokensMGSlot>& slot)
{
    m_CurrentSlot = reference_ptr<CMoveTokensMGSlot>(slot);
}

std::shared_ptr<CMoveTokensMGSlot> CMoveTokensMGToken::GetCurrentSlot() const
{
    return m_CurrentSlot.lock();
}

std::shared_ptr<CMoveTokensMGSlot> CMoveTokensMGToken::GetTargetSlot() const
{
    return m_TargetSlot.lock();
}

bool CMoveTokensMGToken::CanBeMoved() const
{
    if (m_IsMoving)
        return false;
    std::shared_ptr<CMoveTokensMGSlot> slot = m_CurrentSlot.lock();
    return slot && slot->CountFreeLinkedSlots() != 0;
}

// Ends the motion only: the position, the current slot and the slots' claims stay as they are, for
// the caller to set.
void CMoveTokensMGToken::StopTravel()
{
    m_IsMoving = false;
    m_TargetSlot.reset();
}

bool CMoveTokensMGToken::IsAnimating(float& remaining)
{
    if (m_IsMoving)
        remaining = 0.0f;
    return m_IsMoving;
}

void CMoveTokensMGToken::GetExpectedGestures(std::set<int32_t>& gestures)
{
    if (!CanBeMoved())
        return;
    std::shared_ptr<CMoveTokensMGSlot> slot = m_CurrentSlot.lock();
    std::shared_ptr<CMoveTokensMinigame> minigame = slot ? slot->GetMinigame() : nullptr;
    if (!minigame || minigame->IsFinished())
        return;
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_TAP);
}

// The highlighter takes precedence over the drag texture. A token that never had a drag texture
// saves nothing, so EndMoveLook finds m_SavedTexture empty and changes nothing.
void CMoveTokensMGToken::StartMoveLook()
{
    std::shared_ptr<CMoveTokensMinigame> minigame = m_Owner.lock();
    if (minigame && minigame->UsesWidgetHighlighter())
    {
        StartHighlight(false);
        return;
    }
    if (m_DragTexture.empty())
        return;
    m_SavedTexture = GetTextureName();
    SetTexture(m_DragTexture);
}

void CMoveTokensMGToken::EndMoveLook(bool atOnce)
{
    std::shared_ptr<CMoveTokensMinigame> minigame = m_Owner.lock();
    if (minigame && minigame->UsesWidgetHighlighter())
    {
        EndHighlighter(atOnce);
        return;
    }
    if (!m_SavedTexture.empty())
        SetTexture(m_SavedTexture);
}

// The speed is read once per move, so a new setting does not touch a travel under way. Without a
// minigame the last speed stays, at first kDefaultSpeed.
void CMoveTokensMGToken::TakeSpeedFrom(const std::shared_ptr<CMoveTokensMGSlot>& slot)
{
    if (std::shared_ptr<CMoveTokensMinigame> minigame = slot ? slot->GetMinigame() : nullptr)
        m_MoveSpeed = minigame->GetTokenSpeed();
}

void CMoveTokensMGToken::DragStart(SDragGestureEventInfo& gesture)
{
    std::shared_ptr<CMoveTokensMGSlot> current = m_CurrentSlot.lock();
    if (m_IsMoving || !current)
        return;
    std::shared_ptr<CMoveTokensMGSlot> target = current->GetFirstFreeLinkedSlot();
    if (!target)
        return;
    std::shared_ptr<CMoveTokensMinigame> owner = m_Owner.lock();
    if (owner && !owner->ChangesRenderGroupOnDrag())
        gesture.layer = -1;
    TakeSpeedFrom(current);
    gesture.offset = vec2{0.0f, 0.0f};
    m_TargetSlot = target;
    // Must come while the slot still claims the token, or the slot's moved actions do not fire.
    // The claim itself stays until DragEnd.
    current->NotifyTokenMoved();
    StartMoveLook();
}

void CMoveTokensMGToken::DragUpdate(SDragGestureEventInfo& gesture)
{
    // A travelling token follows its own way, not the pointer.
    if (m_IsMoving)
        return;
    std::shared_ptr<CMoveTokensMGSlot> current = m_CurrentSlot.lock();
    std::shared_ptr<CMoveTokensMGSlot> target = m_TargetSlot.lock();
    if (!current || !target)
        return;
    const vec2 from = current->GetPositionAbsolute();
    const vec2 line = target->GetPositionAbsolute() - from;
    const float length = TokenPathLength(line);
    vec2 unit{0.0f, 0.0f};
    vec2::GetNormalized(unit, line);
    const vec2 pointer = gesture.position - from;
    // Projects the pointer on the line between the slots and keeps the result from 0 to the
    // length. With slots at (0, 0) and (100, 0), a pointer at (130, 40) gives 130, cut to 100: the
    // token sits on the target. A pointer at (-20, 10) leaves it on its slot.
    float along = pointer.x * unit.x + pointer.y * unit.y;
    along = along > length ? length : along;
    along = along < 0.0f ? 0.0f : along;
    const vec2 onLine = from + unit * along;
    gesture.position = onLine;
    SetPositionAbsolute(onLine);
    if (std::shared_ptr<CMoveTokensMinigame> owner = m_Owner.lock())
        owner->UpdateTokenDepth(GetSelfAs<CMoveTokensMGToken>());
}

void CMoveTokensMGToken::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    std::shared_ptr<CMoveTokensMGSlot> target = m_TargetSlot.lock();
    if (m_IsMoving || !target)
        return;
    m_IsMoving = true;
    std::shared_ptr<CMoveTokensMGSlot> current = m_CurrentSlot.lock();
    if (current)
    {
        const float way = TokenPathLength(target->GetPositionAbsolute() - current->GetPositionAbsolute());
        const float rest = TokenPathLength(target->GetPositionAbsolute() - GetPositionAbsolute());
        // Compares the way left with the whole way. With slots 100 apart, a token let go at 40 has
        // 60 left, 0.6 > 0.5, and goes back; at 50 the ratio is exactly 0.5 and it goes on. A zero
        // way skips the division.
        if (way != 0.0f && rest / way > 0.5f)
        {
            // Not half way: the token goes back, and its slot is its target again.
            m_CurrentSlot = reference_ptr<CMoveTokensMGSlot>(target);
            m_TargetSlot = current;
            std::swap(current, target);
        }
        // After the swap, current is the far slot and target the old one, so the same two calls
        // clear the one and renew the other's claim.
        current->SetCurrentToken(nullptr);
    }
    target->SetCurrentToken(GetSelfAs<CMoveTokensMGToken>());
}

// The token still travels to the slot DragEnd chose; only its look ends now, before the arrival.
void CMoveTokensMGToken::DragCancel(SDragGestureEventInfo& gesture)
{
    DragEnd(gesture);
    EndMoveLook(true);
}

void CMoveTokensMGToken::FireClickEvents(int32_t kind, const vec2& /*position*/)
{
    if (m_IsMoving || (kind != CLICK_LEFT && kind != CLICK_TOUCH))
        return;
    std::shared_ptr<CMoveTokensMGSlot> current = m_CurrentSlot.lock();
    // With several free links the click would be ambiguous and is ignored. Exactly one also means
    // that GetFirstFreeLinkedSlot below finds a slot.
    if (!current || current->CountFreeLinkedSlots() != 1)
        return;
    std::shared_ptr<CMoveTokensMGSlot> target = current->GetFirstFreeLinkedSlot();
    m_TargetSlot = target;
    m_IsMoving = true;
    TakeSpeedFrom(current);
    current->NotifyTokenMoved();
    current->SetCurrentToken(nullptr);
    target->SetCurrentToken(GetSelfAs<CMoveTokensMGToken>());
    StartMoveLook();
}

// The target has claimed the token since departure, so NotifyTokenPlaced judges this token.
// Position and current slot are set before it because actions and the solution check run inside
// that call. With stopFirst they find the token at rest; FastForward lowers m_IsMoving only
// afterwards.
void CMoveTokensMGToken::Arrive(const std::shared_ptr<CMoveTokensMGSlot>& target, bool stopFirst)
{
    SetPositionAbsolute(target->GetPositionAbsolute());
    SetCurrentSlot(target);
    m_TargetSlot.reset();
    if (stopFirst)
        m_IsMoving = false;
    target->NotifyTokenPlaced();
    EndMoveLook(false);
}

void CMoveTokensMGToken::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (!m_IsMoving)
        return;
    std::shared_ptr<CMoveTokensMGSlot> target = m_TargetSlot.lock();
    if (!target)
    {
        // The slot it went to has gone: the token stops where it is rather than travel for ever.
        m_IsMoving = false;
        return;
    }
    const vec2 rest = target->GetPositionAbsolute() - GetPositionAbsolute();
    const float length = TokenPathLength(rest);
    const float step = frameTime * m_MoveSpeed;
    // At speed 400 and a frame of 0.05 s the step is 20: with 15 left the token arrives, with 50
    // left it covers 20/50 of the rest. The zero test ends a travel with no way left even when the
    // step is 0.
    if (length < step || length == 0.0f)
    {
        Arrive(target, true);
        return;
    }
    // Written this way round so that a NaN step stops here too, besides zero and negative ones.
    if (!(step > 0.0f))
        return;
    SetPositionAbsolute(GetPositionAbsolute() + rest * (step / length));
    if (std::shared_ptr<CMoveTokensMinigame> owner = m_Owner.lock())
        owner->UpdateTokenDepth(GetSelfAs<CMoveTokensMGToken>());
}

void CMoveTokensMGToken::FastForward()
{
    CPanel::FastForward();
    if (!m_IsMoving)
        return;
    if (std::shared_ptr<CMoveTokensMGSlot> target = m_TargetSlot.lock())
        Arrive(target, false);
    m_IsMoving = false;
}

void CMoveTokensMGToken::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CPanel::FireMouseEnter(from, position);
    if (m_OverCursor == 0)
        return;
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kCursorPriority, CursorTypeToString(m_OverCursor));
}

void CMoveTokensMGToken::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CPanel::FireMouseLeave(to, position);
    if (m_OverCursor == 0)
        return;
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kCursorPriority, std::string());
}

// Only a newly made token has its pivot centred here; slots do the same, and tokens are placed at
// their slot's absolute position.
void CMoveTokensMGToken::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    if (!loading)
        SetPivotInCenter(true);
}
} // namespace Tovra
