/*
 * Moves sliders along straight tracks, where dragging one also shifts the sliders linked to it by
 * the same distance, in the same or the opposite direction. A place on a track is a fraction, 0 at
 * the top point and 1 at the bottom, turned into a position in the parent's space. The minigame
 * keeps one flag for all its sliders, so one drag runs at a time; the slider that took the flag
 * gives it back at the end. Every move reports entering or leaving the correct place, but the
 * puzzle as a whole is judged when a slider is dropped.
 */
#include "core/Source/Minigames/LinkedSliders/LinkedSliders.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Minigames/Core/CachedAncestor.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/MinigameGeometry.h"
#include "core/Source/RTTI/CClassField.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CLinkedSlider, 0)
TV_RTTI_IMPLEMENT(CLinkedSlidersMinigame, 0)

namespace
{
const char* const kSliderCorrectEvent = "OnCorrectPosition";
const char* const kSliderIncorrectEvent = "OnIncorrectPosition";
const char* const kSliderPickedUpEvent = "OnSliderPickedUp";
const char* const kSliderDroppedEvent = "OnSliderDropped";
constexpr int32_t kSliderCursorContext = 8;
constexpr int32_t kSliderDragLayer = 7;
// Reach of a debug cross from its centre along x and y, so a cross fills a square of 10 by 10.
constexpr float kSliderCross = 5.0f;

float SliderDistance(const vec2& a, const vec2& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

float SliderDistanceSquared(const vec2& a, const vec2& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}
} // namespace

// ---- CLinkedSlider ---------------------------------------------------------------------------------------

bool CLinkedSlider::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CLinkedSlider;
    type->AddField(CreateVectorField("", "Linked Sliders", &C::m_LinkedSliders));
    type->AddField(CreateVectorField("", "Reverse Linked Sliders", &C::m_ReverseLinkedSliders));
    type->AddField(CreateField("", "Top Position", &C::m_TopPosition));
    type->AddField(CreateField("", "Bottom Position", &C::m_BottomPosition));
    type->AddField(CreateField("", "Correct Percentage", &C::m_CorrectPercentage));
    type->AddField(CreateField("", "Start Percentage", &C::m_StartPercentage));
    type->AddField(CreateField("", "Tolerance in pixels", &C::m_Tolerance));
    for (const char* event :
         {kSliderCorrectEvent, kSliderIncorrectEvent, kSliderPickedUpEvent, kSliderDroppedEvent})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(CreateField("", "Cursor", &C::m_Cursor)) | FieldFlags(kFieldPickedFromList);
    return true;
}

std::shared_ptr<CLinkedSlidersMinigame> CLinkedSlider::GetMinigame()
{
    return FindCachedAncestor(*this, m_OwnerMinigame);
}

// The link goes one way: the given slider gets no entry back, so dragging it doesn't move this one
// unless it is linked separately.
void CLinkedSlider::AddLinkedSlider(const std::shared_ptr<CLinkedSlider>& slider, bool reverse)
{
    reference_ptr<CLinkedSlider> entry;
    entry.Set(slider);
    (reverse ? m_ReverseLinkedSliders : m_LinkedSliders).push_back(std::move(entry));
}

vec2 CLinkedSlider::PointAt(float fraction) const
{
    return vec2{m_TopPosition.x + fraction * (m_BottomPosition.x - m_TopPosition.x),
                m_TopPosition.y + fraction * (m_BottomPosition.y - m_TopPosition.y)};
}

// Zero when both ends coincide, so callers test it before dividing by it.
float CLinkedSlider::TrackLength() const
{
    return SliderDistance(m_BottomPosition, m_TopPosition);
}

// Measures the straight distance to the correct point, and a slider exactly at the tolerance still
// counts as correct.
bool CLinkedSlider::IsAtCorrectPosition() const
{
    return SliderDistance(GetPosition(), PointAt(m_CorrectPercentage)) <= m_Tolerance;
}

// Fires only when the answer differs from the last check. With a tolerance of 5, going from 8 away
// to 4 fires the correct event, 4 to 3 fires nothing, and 3 to 6 fires the incorrect one. Whatever
// moves a slider must call this afterwards, or the remembered state goes stale.
void CLinkedSlider::CheckPositionAndFireEvents()
{
    const bool now = IsAtCorrectPosition();
    if (m_WasCorrect && !now)
    {
        TV_LOG_INFO(1, "%s", kSliderIncorrectEvent);
        FireActions(kSliderIncorrectEvent);
    }
    else if (!m_WasCorrect && now)
    {
        TV_LOG_INFO(1, "%s", kSliderCorrectEvent);
        FireActions(kSliderCorrectEvent);
    }
    m_WasCorrect = now;
}

void CLinkedSlider::MoveToStart()
{
    SetPosition(PointAt(m_StartPercentage));
    CheckPositionAndFireEvents();
}

void CLinkedSlider::MoveToCorrectPosition()
{
    SetPosition(PointAt(m_CorrectPercentage));
    CheckPositionAndFireEvents();
}

// Moves by a distance, not by a share of the track, so linked sliders with tracks of different
// lengths travel equally far. It doesn't pass the shift on to this slider's own links, so sliders
// linked to each other can't set off an endless chain.
void CLinkedSlider::ShiftBy(float distance, bool towardsBottom)
{
    const float length = TrackLength();
    if (length > 0.0f)
    {
        // The distance from the top carries no sign, so this holds for a slider standing on its
        // track. On a track of 200, a slider at 50 has fraction 0.25; a shift of 30 towards the
        // bottom adds 0.15, and 0.40 puts it at 80.
        const float fraction = SliderDistance(GetPosition(), m_TopPosition) / length;
        float next = towardsBottom ? fraction + distance / length : fraction - distance / length;
        // Only the end in the direction of travel bounds the shift.
        if (towardsBottom && next > 1.0f)
            next = 1.0f;
        else if (!towardsBottom && next < 0.0f)
            next = 0.0f;
        SetPosition(PointAt(next));
    }
    CheckPositionAndFireEvents();
}

void CLinkedSlider::ShiftTowardsTop(float distance)
{
    ShiftBy(distance, false);
}

void CLinkedSlider::ShiftTowardsBottom(float distance)
{
    ShiftBy(distance, true);
}

void CLinkedSlider::DragStart(SDragGestureEventInfo& gesture)
{
    // The layer is set before the checks, so it applies even to a drag that is refused below.
    gesture.layer = kSliderDragLayer;
    std::shared_ptr<CLinkedSlidersMinigame> minigame = GetMinigame();
    if (!minigame || !minigame->IsSliderDragFree() || !minigame->IsRunning())
        return;
    minigame->SetSliderDragFree(false);
    m_IsDragging = true;
    m_DragOffsetReady = false;
    // Holds the start position for now; the first DragUpdate turns it into an offset.
    m_DragOffset = gesture.position;
    TV_LOG_INFO(1, "%s", kSliderPickedUpEvent);
    FireActions(kSliderPickedUpEvent);
}

void CLinkedSlider::DragUpdate(SDragGestureEventInfo& gesture)
{
    std::shared_ptr<CLinkedSlidersMinigame> minigame = GetMinigame();
    if (!minigame || !minigame->IsRunning() || !m_IsDragging)
        return;
    if (!m_DragOffsetReady)
    {
        // The offset is fixed once, from the first update, so that update aims at the start
        // position itself. Starting at (100, 50) with a first update at (104, 53) gives (-4, -3);
        // a later pointer at (104, 73) then aims at (100, 70).
        m_DragOffset = m_DragOffset - gesture.position;
        m_DragOffsetReady = true;
    }
    const vec2 aim = WorldToParent(m_DragOffset + gesture.position, true);
    // The pointer may wander off the track; the slider takes the nearest point between the two
    // ends.
    const vec2 next = ClosestPointOnSegment(aim, m_TopPosition, m_BottomPosition);
    // Read before SetPosition, because both the distance and the direction below need the old
    // place.
    const vec2 old = GetPosition();
    // This is the way really travelled, not the pointer's. Once the slider stands at its end, the
    // distance is 0 and the linked sliders stop with it.
    const float moved = SliderDistance(next, old);
    SetPosition(next);
    // Comparing squares gives the same order as comparing distances, without the roots. A slider
    // that hasn't moved counts as going towards the bottom, which does no harm because the shift
    // is then 0.
    const bool towardsBottom =
        SliderDistanceSquared(old, m_TopPosition) <= SliderDistanceSquared(next, m_TopPosition);
    for (const reference_ptr<CLinkedSlider>& entry : m_LinkedSliders)
    {
        if (std::shared_ptr<CLinkedSlider> slider = entry.lock())
            slider->ShiftBy(moved, towardsBottom);
    }
    for (const reference_ptr<CLinkedSlider>& entry : m_ReverseLinkedSliders)
    {
        if (std::shared_ptr<CLinkedSlider> slider = entry.lock())
            slider->ShiftBy(moved, !towardsBottom);
    }
    CheckPositionAndFireEvents();
}

// A slider whose start was refused isn't dragging and stops at the first check, so it can't
// release the flag while another slider holds it.
void CLinkedSlider::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    std::shared_ptr<CLinkedSlidersMinigame> minigame = GetMinigame();
    if (!minigame || !m_IsDragging)
        return;
    // The drag state is released whatever the game's state: a drop while paused left every slider dead.
    minigame->SetSliderDragFree(true);
    m_IsDragging = false;
    if (!minigame->IsRunning())
        return;
    // The solution is checked before the drop event, so on the winning drop the game finishes
    // first and the drop actions run after it.
    minigame->CheckSolution();
    TV_LOG_INFO(1, "%s", kSliderDroppedEvent);
    FireActions(kSliderDroppedEvent);
}

void CLinkedSlider::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CPanel::FireMouseEnter(from, position);
    if (IsNoInput() || m_Cursor == 0)
        return;
    if (const std::shared_ptr<ICursor>& cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kSliderCursorContext, m_Cursor);
}

void CLinkedSlider::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CPanel::FireMouseLeave(to, position);
    // Input isn't tested here as it is on entering, so a cursor set before input was switched off
    // is still removed.
    if (m_Cursor == 0)
        return;
    if (const std::shared_ptr<ICursor>& cursor = SceneServices().m_Cursor)
        cursor->RemoveCursor(kSliderCursorContext);
}

void CLinkedSlider::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(GESTURE_DRAG);
}

void CLinkedSlider::RefreshRenderState()
{
    CPanel::RefreshRenderState();
    const CHierarchy* hierarchy = GetHierarchyPtr();
    std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
    // The track is drawn only in a hierarchy that is data only, and needs a renderer.
    if (hierarchy == nullptr || !hierarchy->IsDataOnly() || !renderer)
        return;
    auto line = [&](const vec2& from, const vec2& to, const color& value)
    { renderer->AddDebugLine(ParentToWorld(from, true), ParentToWorld(to, true), value); };
    auto cross = [&](const vec2& at, const color& value)
    {
        line(vec2{at.x + kSliderCross, at.y + kSliderCross}, vec2{at.x - kSliderCross, at.y - kSliderCross},
             value);
        line(vec2{at.x + kSliderCross, at.y - kSliderCross}, vec2{at.x - kSliderCross, at.y + kSliderCross},
             value);
    };
    const color green{0.0f, 1.0f, 0.0f, 1.0f};
    const color blue{0.0f, 0.0f, 1.0f, 1.0f};
    cross(m_TopPosition, green);
    cross(m_BottomPosition, green);
    const vec2 correct = PointAt(m_CorrectPercentage);
    cross(correct, blue);
    cross(PointAt(m_StartPercentage), color{1.0f, 0.0f, 0.0f, 1.0f});
    const float length = TrackLength();
    // The tolerance is a distance, so it is divided by the length to become a fraction. On a track
    // of 200, a tolerance of 10 is 0.05, and a correct place at 0.5 gets lines to 0.45 and 0.55.
    // Near an end a line may run past the track.
    if (length > 0.0f)
    {
        line(correct, PointAt(m_CorrectPercentage + m_Tolerance / length), blue);
        line(correct, PointAt(m_CorrectPercentage - m_Tolerance / length), blue);
    }
}

// ---- CLinkedSlidersMinigame ------------------------------------------------------------------------------

bool CLinkedSlidersMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CLinkedSlidersMinigame;
    type->AddField(CreateField("", "loadedfromsave", &C::m_LoadedFromSave)) | FieldFlags(kFieldReadOnly);
    type->AddFunction(CreateFunction("ResetSliders", &C::ResetSliders));
    return true;
}

void CLinkedSlidersMinigame::CollectSliders()
{
    std::vector<std::shared_ptr<CLinkedSlider>> sliders;
    CollectDescendants<CLinkedSlider>(this, sliders);
    // Replaces the old list, so collecting again doesn't enter a slider twice.
    m_Sliders.assign(sliders.begin(), sliders.end());
}

void CLinkedSlidersMinigame::InitializeGame()
{
    CollectSliders();
    // The flag is also set at the end of the first initialisation, so in practice it means the
    // sliders have been placed. A later call renews the list but leaves them where they stand.
    if (m_LoadedFromSave)
        return;
    for (const std::weak_ptr<CLinkedSlider>& entry : m_Sliders)
    {
        if (std::shared_ptr<CLinkedSlider> slider = entry.lock())
            slider->MoveToStart();
    }
    m_LoadedFromSave = true;
}

void CLinkedSlidersMinigame::CheckSolution()
{
    // Without this, a minigame with no sliders would pass the loop and finish at once.
    if (m_Sliders.empty())
        return;
    for (const std::weak_ptr<CLinkedSlider>& entry : m_Sliders)
    {
        if (std::shared_ptr<CLinkedSlider> slider = entry.lock(); slider && !slider->IsAtCorrectPosition())
            return;
    }
    FinishGame();
}

void CLinkedSlidersMinigame::ResetSliders()
{
    if (!IsRunning())
        return;
    for (const std::weak_ptr<CLinkedSlider>& entry : m_Sliders)
    {
        if (std::shared_ptr<CLinkedSlider> slider = entry.lock())
            slider->MoveToStart();
    }
}

// Each slider is set directly on its own correct point and links play no part, so the order
// doesn't matter. The position events still fire for sliders that weren't correct before.
void CLinkedSlidersMinigame::SkipGame()
{
    for (const std::weak_ptr<CLinkedSlider>& entry : m_Sliders)
    {
        if (std::shared_ptr<CLinkedSlider> slider = entry.lock())
            slider->MoveToCorrectPosition();
    }
    FinishGame();
}

void CLinkedSlidersMinigame::Destroy()
{
    m_Sliders.clear();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
