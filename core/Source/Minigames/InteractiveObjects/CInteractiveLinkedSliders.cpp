/*
 * Turns a drag or a click into a point on a slider's rail, passes the distance on to its linked
 * sliders, then tests places. A place test fires content's actions when its result changes and, if
 * the container wants it, tests the whole puzzle; a drop tests the puzzle too. The container's
 * free flag lets one slider be held at a time, so whatever ends a hold must set it again.
 * InitializePuzzle has to run before solution tests and hints, because these go through the slider
 * lists it fills. Raw pointers are used here only after a weak reference beside them has shown the
 * object still lives.
 */
#include "core/Source/Minigames/InteractiveObjects/CInteractiveLinkedSliders.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/CDebugShapes.h"
#include "core/Source/Minigames/Core/MinigameGeometry.h"
#include "core/Source/RTTI/CClassField.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CInteractiveLinkedSlider, 0)
TV_RTTI_IMPLEMENT(CInteractiveLinkedSliderCatcher, 0)
TV_RTTI_IMPLEMENT(CInteractiveLinkedSlidersContainer, 0)

namespace
{
// Half the size of the editing aid's crosses, and its rail lines' distance from the rail.
constexpr float kCrossHalf = 5.0f;
// Target progresses this close past an end of the rail count as that end.
constexpr float kProgressSnap = 0.001f;

// The squared distance is enough where two distances from Top are only compared, and it saves the
// square root.
float RailDistanceSquared(const vec2& a, const vec2& b)
{
    const vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

float RailVectorLength(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}
} // namespace

// ---- The slider ------------------------------------------------------------------------------------------

bool CInteractiveLinkedSlider::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CInteractiveLinkedSlider;
    type->AddField(CreateVectorField("", "Linked Sliders", &C::m_LinkedSliders));
    type->AddField(CreateVectorField("", "Reverse Linked Sliders", &C::m_ReverseLinkedSliders));
    type->AddField(CreateField("", "Top Position", &C::m_TopPosition));
    type->AddField(CreateField("", "Bottom Position", &C::m_BottomPosition));
    type->AddField(CreateField("", "Start Progress", &C::m_StartProgress));
    type->AddField(CreateField("", "Correct Progress", &C::m_CorrectProgress));
    type->AddField(CreateField("", "Correct Slide", &C::m_CorrectSlide)) |
        FieldDescription("Required by hint system. How much this slider has to be moved in order to reach solution. "
                         "(Assuming that sliders are in their start positons and all will be moved by 'Correct "
                         "slide' value )");
    type->AddField(CreateField("", "Tolerance in pixels", &C::m_Tolerance));
    type->AddField(CreateField("", "Click Slide", &C::m_ClickSlide)) |
        FieldDescription("Progress aded to slider when it is clicked");
    // Read-only for editing because the moves keep it up to date: it starts as "Correct Slide" and
    // changes with each drag or click on this slider.
    type->AddField(SetFieldFlags(CreateField("", "SolutionProgress", &C::m_SolutionProgress), kFieldReadOnly));
    // These lists have no member behind them. Their names must stay the same as the strings given
    // to FireActions below, or the actions set up in content would not be found.
    for (const char* list : {"OnCorrectPosition", "OnIncorrectPosition", "OnSliderPickedUp", "OnSliderDropped"})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(SetFieldFlags(CreateField("", "Cursor", &C::m_Cursor), kFieldPickedFromList));
    type->AddField(CreateField("", "Top Texture Panel", &C::m_TopTexturePanel));
    type->AddField(CreateField("", "Bottom Texture Panel", &C::m_BottomTexturePanel));
    return true;
}

// Answers from the weak reference while it lives, else walks up the parents and stops at the first
// container. The weak and the raw pointer are set together, so the raw one may be used just while
// the weak one has not expired. Returns null when no container is above, and the walk is then made
// again on the next call.
std::shared_ptr<CInteractiveLinkedSlidersContainer> CInteractiveLinkedSlider::GetContainer()
{
    if (std::shared_ptr<CInteractiveLinkedSlidersContainer> kept = m_Container.lock())
        return kept;
    for (CHierarchyObject* up = GetParentPtr(); up != nullptr; up = up->GetParentPtr())
    {
        if (auto* container = dynamic_cast<CInteractiveLinkedSlidersContainer*>(up))
        {
            std::shared_ptr<CInteractiveLinkedSlidersContainer> found =
                container->GetSelfAs<CInteractiveLinkedSlidersContainer>();
            m_Container = found;
            m_ContainerRaw = container;
            return found;
        }
    }
    return nullptr;
}

// Drags pass true and so go on working in a finished puzzle that is still active; clicks pass
// false and stop once it is finished. A slider with no container is never playable.
bool CInteractiveLinkedSlider::IsPlayable(bool evenFinished)
{
    std::shared_ptr<CInteractiveLinkedSlidersContainer> container = GetContainer();
    return container && container->IsActive() && (evenFinished || !container->IsFinished());
}

float CInteractiveLinkedSlider::GetRailLength() const
{
    return RailVectorLength(m_BottomPosition - m_TopPosition);
}

// Taken from the distance to Top, so it is never negative and is right just for a slider standing
// on its rail. With Top (0, 0), Bottom (0, 200) and the slider at (0, 50) it gives 0.25. A rail of
// no length gives 0 instead of a division by zero.
float CInteractiveLinkedSlider::GetProgress() const
{
    const float length = GetRailLength();
    return length > 0.0f ? RailVectorLength(GetPosition() - m_TopPosition) / length : 0.0f;
}

// Measured in the parent's units, not in progress, and the limit itself counts as in place. With a
// tolerance of 50, a rail 200 long and a correct progress of 1, the slider is in place from 150
// units below Top on.
[[gnu::always_inline]] inline bool CInteractiveLinkedSlider::AtCorrectPoint() const
{
    return RailVectorLength(GetPosition() - PointAt(m_CorrectProgress)) <= m_Tolerance;
}

bool CInteractiveLinkedSlider::IsInCorrectPosition() const
{
    return AtCorrectPoint();
}

// Makes no place test and fires no actions, so m_InPlace keeps its last result until the next
// move. The remaining slide is reset here because "Correct Slide" is counted from the start
// positions.
void CInteractiveLinkedSlider::MoveToStartPosition()
{
    SetPosition(PointAt(m_StartProgress));
    m_SolutionProgress = m_CorrectSlide;
}

void CInteractiveLinkedSlider::MoveToCorrectPosition()
{
    SetPosition(PointAt(m_CorrectProgress));
    CheckPositionAndFireEvents();
}

// A value of which other than "top", "bottom" or "both" changes nothing.
void CInteractiveLinkedSlider::SetTexturePanelsVisible(bool visible, const std::string& which)
{
    ShowTexturePanels(visible, which == "top" || which == "both", which == "bottom" || which == "both");
}

void CInteractiveLinkedSlider::ShowTexturePanels(bool visible, bool top, bool bottom)
{
    if (top)
    {
        if (std::shared_ptr<CPanel> panel = m_TopTexturePanel.lock())
            panel->SetVisible(visible);
    }
    if (bottom)
    {
        if (std::shared_ptr<CPanel> panel = m_BottomTexturePanel.lock())
            panel->SetVisible(visible);
    }
}

void CInteractiveLinkedSlider::SetTexturePanelsHighlight(bool on)
{
    for (const reference_ptr<CPanel>* entry : {&m_TopTexturePanel, &m_BottomTexturePanel})
    {
        std::shared_ptr<CPanel> panel = entry->lock();
        if (!panel)
            continue;
        if (on)
            panel->StartHighlight(false);
        else
            panel->EndHighlighter(false);
    }
}

void CInteractiveLinkedSlider::SetTexturePanels(const std::shared_ptr<CPanel>& top,
                                                const std::shared_ptr<CPanel>& bottom)
{
    m_TopTexturePanel = reference_ptr<CPanel>(top);
    m_BottomTexturePanel = reference_ptr<CPanel>(bottom);
}

// The cache in m_Linked needs no care here: MoveLinkedSliders sees that the count has changed and
// starts it afresh.
void CInteractiveLinkedSlider::AddLinkedSlider(const std::shared_ptr<CInteractiveLinkedSlider>& slider, bool reverse)
{
    (reverse ? m_ReverseLinkedSliders : m_LinkedSliders).emplace_back(slider);
}

// Fires on a change of the result, not on the result itself. As m_InPlace begins false, a slider
// first tested at its correct point fires OnCorrectPosition, while one first tested elsewhere
// fires nothing.
[[gnu::always_inline]] inline void CInteractiveLinkedSlider::CheckPlace()
{
    const bool inPlace = AtCorrectPoint();
    // A linked slider is moved without a reference of its own: while content's actions run (they may take
    // the slider away), one is held until the test is done.
    std::shared_ptr<CHierarchyObject> keep;
    if (m_InPlace && !inPlace)
    {
        keep = GetSelfAs<CHierarchyObject>();
        TV_LOG_INFO(1, "OnIncorrectPosition");
        FireActions("OnIncorrectPosition");
    }
    else if (!m_InPlace && inPlace)
    {
        keep = GetSelfAs<CHierarchyObject>();
        TV_LOG_INFO(1, "OnCorrectPosition");
        FireActions("OnCorrectPosition");
    }
    // Stored after the actions have run, so IsInPlace still gives the old result to whatever they
    // call.
    m_InPlace = inPlace;
    // The container is not looked up here. Until GetContainer has found one for this slider, the
    // weak reference counts as expired and the puzzle's test is left out.
    if (!m_Container.expired() && m_ContainerRaw->GetCheckSolutionEveryFrame())
        m_ContainerRaw->CheckSolution();
}

void CInteractiveLinkedSlider::CheckPositionAndFireEvents()
{
    CheckPlace();
}

// Gives the point of the rail nearest to the given one, and as a side effect sets the indicator
// panels: beyond Top the top panel is hidden, beyond Bottom the bottom one, and between them both
// are shown. With Top (0, 0) and Bottom (0, 200), the point (30, 50) has the parameter 0.25 and
// gives (0, 50).
vec2 CInteractiveLinkedSlider::ProjectOnRail(const vec2& point)
{
    // A rail of no length has no ends to show or hide.
    if (m_BottomPosition.x == m_TopPosition.x && m_BottomPosition.y == m_TopPosition.y)
        return m_TopPosition;
    // The parameter must not be clamped to 0..1 here, since values outside that range tell which
    // end was passed.
    const float t = SegmentParameter(point, m_TopPosition, m_BottomPosition);
    if (t < 0.0f)
        ShowTexturePanels(false, true, false);
    else if (t > 1.0f)
        ShowTexturePanels(false, false, true);
    else
        ShowTexturePanels(true, true, true);
    // ClosestPointOnSegment, from the parameter already found.
    if (t <= 0.0f)
        return m_TopPosition;
    if (t >= 1.0f)
        return m_BottomPosition;
    return m_TopPosition + (m_BottomPosition - m_TopPosition) * t;
}

// Moves this slider alone, wrapping at the ends, and tests its place. On a rail 200 long at
// progress 0.1, a move of 50 towards Top gives 0.1 - 0.25 = -0.15, and adding ceil(0.15) = 1
// brings it to 0.85. Landing exactly on 0 or 1 does not wrap. m_SolutionProgress is left alone, as
// it counts the slide still to be made on this slider itself, not what its links do to it.
[[gnu::always_inline]] inline void CInteractiveLinkedSlider::MoveAlongRail(float distance, bool towardsTop)
{
    const float length = GetRailLength();
    if (length > 0.0f)
    {
        // GetProgress, with the rail's length taken once.
        float progress = RailVectorLength(GetPosition() - m_TopPosition) / length;
        if (towardsTop)
        {
            progress -= distance / length;
            // A move past Top comes back in from Bottom.
            if (progress < 0.0f)
                progress += std::ceil(-progress);
        }
        else
        {
            progress += distance / length;
            if (progress > 1.0f)
                progress -= std::floor(progress);
        }
        SetPosition(PointAt(progress));
    }
    // Outside the length test, so a slider on a rail of no length does not move but still has its
    // place tested.
    CheckPlace();
}

// Both lists share one index: with two linked sliders and one reverse, index 2 is the first
// reverse one. The index is checked against the cache and the lists, as either may have shrunk
// since the loop began. The result is a bare pointer that holds nothing, so use it at once and do
// not keep it.
[[gnu::always_inline]] inline CInteractiveLinkedSlider* CInteractiveLinkedSlider::LinkedSliderAt(size_t index)
{
    const size_t same = m_LinkedSliders.size();
    if (index >= m_Linked.size() || index >= same + m_ReverseLinkedSliders.size())
        return nullptr;
    const reference_ptr<CInteractiveLinkedSlider>& reference =
        index < same ? m_LinkedSliders[index] : m_ReverseLinkedSliders[index - same];
    SLinkedEntry& entry = m_Linked[index];
    // A slider that went away, or lives on destroyed, and a reference given another identifier are looked
    // up again: the reference's own lock then does what it does for them (and logs what it logs).
    if (entry.m_Raw != nullptr && entry.m_Id == reference.GetId() && !entry.m_Slider.expired() &&
        entry.m_Raw->TestFlag1())
        return entry.m_Raw;
    const std::shared_ptr<CInteractiveLinkedSlider> found = reference.lock();
    entry.m_Id = reference.GetId();
    entry.m_Slider = found;
    entry.m_Raw = found.get();
    return entry.m_Raw;
}

// The distance is handed on in units, not in progress, so a slider on a rail twice as long covers
// half the progress. The linked sliders are moved through MoveAlongRail, which does not pass the
// move on; two sliders linked to each other therefore do not set each other off without end.
void CInteractiveLinkedSlider::MoveLinkedSliders(float distance, bool towardsTop)
{
    const size_t count = m_LinkedSliders.size() + m_ReverseLinkedSliders.size();
    if (m_Linked.size() != count)
        m_Linked.assign(count, SLinkedEntry{});
    // By place, each time against the lists as they are: content's actions, run by a slider's place test,
    // may change them meanwhile.
    for (size_t i = 0; i < m_Linked.size(); ++i)
    {
        // The comparison turns the direction round for the reverse list: for a move towards Top,
        // an entry of the first list gives false != true, so Top, and a reverse entry gives true
        // != true, so Bottom.
        if (CInteractiveLinkedSlider* linked = LinkedSliderAt(i))
            linked->MoveAlongRail(distance, (i >= m_LinkedSliders.size()) != towardsTop);
    }
}

// Moves just this slider: its linked sliders stay where they are and the remaining slide is not
// changed.
void CInteractiveLinkedSlider::MoveTowardsTop(float distance)
{
    MoveAlongRail(distance, true);
}

void CInteractiveLinkedSlider::MoveTowardsBottom(float distance)
{
    MoveAlongRail(distance, false);
}

// Refuses the pick-up while another slider of the container is held or the puzzle is not active.
// In that case m_Held stays false, and DragUpdate and DragEnd then ignore the rest of the gesture.
void CInteractiveLinkedSlider::DragStart(SDragGestureEventInfo& gesture)
{
    gesture.layer = kDragRenderGroup;
    std::shared_ptr<CInteractiveLinkedSlidersContainer> container = GetContainer();
    if (!container || !container->IsFree() || !container->IsActive())
        return;
    container->SetFree(false);
    m_Held = true;
    m_AnchorReady = false;
    // Until the first update the anchor holds a position; from then on it holds an offset.
    // m_AnchorReady tells which of the two it is.
    m_Anchor = gesture.position;
    TV_LOG_INFO(1, "OnSliderPickedUp");
    FireActions("OnSliderPickedUp");
    ShowTexturePanels(true, true, true);
    if (container->GetUseWidgetHighlighter())
        SetTexturePanelsHighlight(true);
}

void CInteractiveLinkedSlider::DragUpdate(SDragGestureEventInfo& gesture)
{
    if (!m_Held || !IsPlayable(true))
        return;
    if (!m_AnchorReady)
    {
        // Takes out the way the pointer went before the first update. If the drag starts at 100
        // and the first update comes at 110, the anchor becomes -10: that update aims at 100, and
        // a later one at 130 aims at 120.
        m_Anchor = m_Anchor - gesture.position;
        m_AnchorReady = true;
    }
    // The rail is given in the parent's frame, so the pointer must be brought there before it is
    // projected.
    const vec2 target = WorldToParent(m_Anchor + gesture.position, false);
    const vec2 next = ProjectOnRail(target);
    // Copied before SetPosition, since the distance and the direction below both need the place
    // the slider came from.
    const vec2 old = GetPosition();
    // Measured between points on the rail, so a pointer pulled on past an end gives 0 and the
    // linked sliders stop as well. Unlike them, the held slider does not wrap.
    const float moved = RailVectorLength(next - old);
    float length = GetRailLength();
    // Keeps the division below from meeting a rail of no length.
    if (length < 1.0f)
        length = 1.0f;
    const float step = moved / length;
    // The move goes towards Top when the old place was farther from Top than the new one.
    const bool towardsTop = RailDistanceSquared(m_TopPosition, old) > RailDistanceSquared(m_TopPosition, next);
    SetPosition(next);
    // A positive remaining slide points towards Bottom, so a move that way uses it up and a move
    // towards Top adds to it. With 0.5 left, a drag of 0.2 towards Bottom leaves 0.3.
    m_SolutionProgress += towardsTop ? step : -step;
    MoveLinkedSliders(moved, towardsTop);
    CheckPositionAndFireEvents();
}

// Gives the container back just when this slider held it; otherwise ending a refused drag would
// free a container that another slider still holds. The result tells the caller whether there was
// a hold to end.
bool CInteractiveLinkedSlider::ReleaseHold()
{
    if (!m_Held)
        return false;
    m_Held = false;
    if (std::shared_ptr<CInteractiveLinkedSlidersContainer> container = GetContainer())
        container->SetFree(true);
    return true;
}

void CInteractiveLinkedSlider::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    // A drag that outlives the puzzle's run (a pause while the slider is held) still gives the container back,
    // so that the next run can pick a slider up.
    if (!ReleaseHold() || !IsPlayable(true))
        return;
    // Cannot be null, as IsPlayable has just found it. The reference also keeps the container
    // alive while the actions below run.
    std::shared_ptr<CInteractiveLinkedSlidersContainer> container = GetContainer();
    CheckPositionAndFireEvents();
    // Tested on each drop, so the puzzle can be solved without "Check Solution State Every Frame".
    container->CheckSolution();
    TV_LOG_INFO(1, "OnSliderDropped");
    FireActions("OnSliderDropped");
    ShowTexturePanels(false, true, true);
    if (container->GetUseWidgetHighlighter())
        SetTexturePanelsHighlight(false);
}

// Only the height of the click matters: the target takes the slider's own x and is then projected
// onto the rail. The tests against the ends presume that Top has the smaller y of the two.
void CInteractiveLinkedSlider::ClickAt(const vec2& point)
{
    if (!IsPlayable(false))
        return;
    const vec2 old = GetPosition();
    vec2 target{old.x, point.y};
    const float moved = std::fabs(point.y - old.y);
    float length = GetRailLength();
    if (length < 1.0f)
        length = 1.0f;
    const float step = moved / length;
    if (m_TopPosition.y > point.y)
        target = m_TopPosition;
    else if (point.y > m_BottomPosition.y)
        target = m_BottomPosition;
    SetPosition(ProjectOnRail(target));
    // Has to follow ProjectOnRail, which may just have shown the panels; after a click they are to
    // be hidden.
    ShowTexturePanels(false, true, true);
    const bool towardsTop = RailDistanceSquared(m_TopPosition, old) > RailDistanceSquared(m_TopPosition, target);
    m_SolutionProgress += towardsTop ? step : -step;
    MoveLinkedSliders(moved, towardsTop);
    CheckPositionAndFireEvents();
}

// The base class is told of a click just while the puzzle can be played. ClickAt asks IsPlayable
// again because the catcher calls it directly.
void CInteractiveLinkedSlider::FireClickEvents(int32_t kind, const vec2& position)
{
    if (!IsPlayable(false))
        return;
    CPanel::FireClickEvents(kind, position);
    ClickAt(WorldToParent(position, false));
}

// The goal is the present progress plus the slide still to be made, brought back into 0..1, so the
// hint stays on the rail, where a drag can follow it. At progress 0.8 with 0.5 to go, the goal is
// 1.3, which wraps to 0.3; on a rail from (0, 0) to (0, 200) the hint is then (0, -100).
vec2 CInteractiveLinkedSlider::GetSolutionHint() const
{
    float length = GetRailLength();
    if (length < 1.0f)
        length = 1.0f;
    const float current = GetProgress();
    float goal = m_SolutionProgress + current;
    bool snappedLow = false;
    if (goal < 0.0f)
    {
        // Without the snap, a rounding error would send the slider along nearly the whole rail: a
        // goal of -0.0005 would wrap to 0.9995 instead of counting as 0.
        if (-goal <= kProgressSnap)
        {
            goal = 0.0f;
            snappedLow = true;
        }
        else
        {
            goal += std::ceil(-goal);
        }
    }
    // The same at the other end: 1.0005 counts as 1 and does not wrap to 0.0005.
    if (!snappedLow && goal > 1.0f)
        goal = goal - 1.0f <= kProgressSnap ? 1.0f : goal - std::floor(goal);
    vec2 hint = (m_BottomPosition - m_TopPosition) * (goal - current);
    if (RailVectorLength(hint) < m_Tolerance)
        hint = vec2{0.0f, 0.0f};
    const vec2& position = GetPosition();
    TV_LOG_INFO(0, "Progress; Start: %f, Dest: %f, Slide: %f", m_StartProgress, m_CorrectProgress, m_CorrectSlide);
    TV_LOG_INFO(0, "Positions Top:%f,%f; Bottom:%f,%f; Current:%f,%f", m_TopPosition.x, m_TopPosition.y,
                m_BottomPosition.x, m_BottomPosition.y, position.x, position.y);
    TV_LOG_INFO(0, "s:%f c:%f d:%f", m_SolutionProgress, current, goal);
    TV_LOG_INFO(0, "Interactive sliders hint %f %f", hint.x, hint.y);
    return hint;
}

// A cursor type of 0 means that the slider asks for no hover cursor. The flag is set just when a
// request was made, so that Destroy knows whether there is one to take back.
void CInteractiveLinkedSlider::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CPanel::FireMouseEnter(from, position);
    if (IsNoInput() != 0 || m_Cursor == 0)
        return;
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
    {
        cursor->SetCursor(kHoverCursorLevel, CursorTypeToString(m_Cursor));
        m_HoverCursorShown = true;
    }
}

// Input being off is not asked about here, so a slider that lost its input while under the pointer
// still updates the cursor.
void CInteractiveLinkedSlider::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CPanel::FireMouseLeave(to, position);
    if (m_Cursor == 0)
        return;
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kHoverCursorLevel, std::string());
    m_HoverCursorShown = false;
}

void CInteractiveLinkedSlider::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_TAP);
}

// Draws the editing aid when EditorOutlineRenderer gives a renderer: green lines on both sides of
// the rail, a blue cross at the correct point and a red one at the start. The points are kept in
// the parent's frame and turned to world for each line.
void CInteractiveLinkedSlider::RefreshRenderState()
{
    CPanel::RefreshRenderState();
    IGfxRenderer* renderer = EditorOutlineRenderer(*this);
    if (renderer == nullptr)
        return;
    const color green{0.0f, 1.0f, 0.0f, 1.0f};
    const color blue{0.0f, 0.0f, 1.0f, 1.0f};
    const color red{1.0f, 0.0f, 0.0f, 1.0f};
    const vec2 side = ParentVectorToWorld(vec2{kCrossHalf, 0.0f});
    const vec2 top = ParentToWorld(m_TopPosition, false);
    const vec2 bottom = ParentToWorld(m_BottomPosition, false);
    renderer->AddDebugLine(top + side, bottom + side, green);
    renderer->AddDebugLine(top - side, bottom - side, green);
    const auto cross = [&](const vec2& at, const color& value) {
        renderer->AddDebugLine(ParentToWorld(at + vec2{kCrossHalf, kCrossHalf}, false),
                               ParentToWorld(at - vec2{kCrossHalf, kCrossHalf}, false), value);
        renderer->AddDebugLine(ParentToWorld(at + vec2{kCrossHalf, -kCrossHalf}, false),
                               ParentToWorld(at + vec2{-kCrossHalf, kCrossHalf}, false), value);
    };
    const vec2 correct = PointAt(m_CorrectProgress);
    cross(correct, blue);
    cross(PointAt(m_StartProgress), red);
    const float length = GetRailLength();
    if (length > 0.0f)
    {
        // The tolerance as progress, so that PointAt can place both ends of the blue line: 50 on a
        // rail of 200 is 0.25 each way. The line may run past the rail's ends, as PointAt does not
        // clamp.
        const float spread = m_Tolerance / length;
        renderer->AddDebugLine(ParentToWorld(correct, false),
                               ParentToWorld(PointAt(m_CorrectProgress + spread), false), blue);
        renderer->AddDebugLine(ParentToWorld(correct, false),
                               ParentToWorld(PointAt(m_CorrectProgress - spread), false), blue);
    }
}

void CInteractiveLinkedSlider::Destroy()
{
    if (m_HoverCursorShown)
    {
        if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
            cursor->SetCursor(kHoverCursorLevel, std::string());
        m_HoverCursorShown = false;
    }
    // A slider destroyed in mid-drag must free the container, or DragStart would refuse all the
    // other sliders from then on.
    ReleaseHold();
    CPanel::Destroy();
}

// ---- The catcher -----------------------------------------------------------------------------------------

bool CInteractiveLinkedSliderCatcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Connected slider", &CInteractiveLinkedSliderCatcher::m_ConnectedSlider));
    return true;
}

// The point is converted with the catcher's own parent, while ClickAt reads it in the frame of the
// slider's rail. The two frames therefore have to agree for the slider to go to the clicked
// height.
void CInteractiveLinkedSliderCatcher::FireClickEvents(int32_t kind, const vec2& position)
{
    CWidget::FireClickEvents(kind, position);
    if (std::shared_ptr<CInteractiveLinkedSlider> slider = m_ConnectedSlider.lock())
        slider->ClickAt(WorldToParent(position, false));
}

// ---- The container ---------------------------------------------------------------------------------------

bool CInteractiveLinkedSlidersContainer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CInteractiveLinkedSlidersContainer;
    type->AddField(SetFieldFlags(CreateField("", "loadedfromsave", &C::m_LoadedFromSave), kFieldReadOnly));
    type->AddField(CreateField("", "Use Widget Highlighter", &C::m_UseWidgetHighlighter));
    type->AddField(CreateField("", "Check Solution State Every Frame", &C::m_CheckSolutionEveryFrame));
    return true;
}

// Adds to the list without clearing it, so a caller who wants a fresh list must empty it first.
void CInteractiveLinkedSlidersContainer::CollectSliders(std::vector<std::weak_ptr<CInteractiveLinkedSlider>>& sliders)
{
    for (CHierarchyIterator walk(GetSelfAs<CHierarchyObject>()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
    {
        if (std::shared_ptr<CInteractiveLinkedSlider> slider = DynamicCast<CInteractiveLinkedSlider>(object))
            sliders.push_back(slider);
    }
}

// Fills m_Sliders and m_SliderRaw so that equal indexes mean the same slider; CheckSolution relies
// on that. Sliders added to the subtree later are not known until this runs again.
void CInteractiveLinkedSlidersContainer::InitializePuzzle()
{
    if (IsDataOnlyHierarchy())
        return;
    m_Sliders.clear();
    CollectSliders(m_Sliders);
    m_SliderRaw.clear();
    for (const std::weak_ptr<CInteractiveLinkedSlider>& entry : m_Sliders)
        m_SliderRaw.push_back(entry.lock().get());
    // Once the sliders have been put at their starts, or when the flag was already set on load,
    // they keep their places; otherwise progress would be lost each time this runs.
    if (m_LoadedFromSave)
        return;
    for (const std::weak_ptr<CInteractiveLinkedSlider>& entry : m_Sliders)
    {
        if (std::shared_ptr<CInteractiveLinkedSlider> slider = entry.lock())
            slider->MoveToStartPosition();
    }
    m_LoadedFromSave = true;
}

// With no sliders listed the puzzle does not count as solved. A slider that has gone away is
// passed over, so it cannot hold up the solution.
void CInteractiveLinkedSlidersContainer::CheckSolution()
{
    if (m_Sliders.empty())
        return;
    // Run after every move with "Check Solution State Every Frame": the sliders are asked whether they live,
    // and the test asks nothing that could take one away.
    for (size_t i = 0; i < m_Sliders.size() && i < m_SliderRaw.size(); ++i)
    {
        // The order matters: the raw pointer may be followed just after the weak reference has
        // shown that the slider lives.
        if (!m_Sliders[i].expired() && !m_SliderRaw[i]->IsInCorrectPosition())
            return;
    }
    // Finishing runs content's actions, which may take the puzzle away.
    const std::shared_ptr<CHierarchyObject> keep = GetSelfAs<CHierarchyObject>();
    for (const std::weak_ptr<CInteractiveLinkedSlider>& entry : m_Sliders)
    {
        std::shared_ptr<CInteractiveLinkedSlider> slider = entry.lock();
        if (!slider)
            continue;
        slider->SetTexturePanelsVisible(false, "both");
        if (m_UseWidgetHighlighter)
            slider->SetTexturePanelsHighlight(false);
    }
    Finish();
}

bool CInteractiveLinkedSlidersContainer::IsHintAvailable() const
{
    for (const std::weak_ptr<CInteractiveLinkedSlider>& entry : m_Sliders)
    {
        std::shared_ptr<CInteractiveLinkedSlider> slider = entry.lock();
        if (slider && !slider->IsInCorrectPosition())
            return true;
    }
    return false;
}

// Shows the way for one slider that is out of place, beginning at a random one and going round the
// list once: with three sliders and a first of 2, the order is 2, 0, 1. Returns true even when no
// slider had a way to show.
bool CInteractiveLinkedSlidersContainer::ShowHint()
{
    CBaseInteractiveObject::ShowHint();
    const size_t count = m_Sliders.size();
    if (count == 0)
        return true;
    // Cast before the remainder is taken, so the index cannot come out negative.
    const size_t first = static_cast<size_t>(NiloRand()) % count;
    for (size_t visited = 0; visited < count; ++visited)
    {
        std::shared_ptr<CInteractiveLinkedSlider> slider = m_Sliders[(first + visited) % count].lock();
        if (!slider || slider->IsInCorrectPosition())
            continue;
        const vec2 hint = slider->GetSolutionHint();
        // GetSolutionHint gives zero for a slide shorter than the tolerance, even if the slider is
        // out of place; the next slider is tried then.
        if (RailVectorLength(hint) <= 0.0f)
            continue;
        const vec2 start = slider->GetPositionAbsolute();
        if (std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance())
            hints->ShowHintPath({start, start + slider->LocalVectorToWorld(hint)});
        break;
    }
    return true;
}

// Puts each slider in place on its own. Linked sliders are not moved along, as this would push
// those already placed away again.
void CInteractiveLinkedSlidersContainer::SkipToSolution()
{
    for (const std::weak_ptr<CInteractiveLinkedSlider>& entry : m_Sliders)
    {
        if (std::shared_ptr<CInteractiveLinkedSlider> slider = entry.lock())
            slider->MoveToCorrectPosition();
    }
}

void CInteractiveLinkedSlidersContainer::Destroy()
{
    // Both lists are emptied together to keep them in step; CheckSolution then returns at once.
    m_Sliders.clear();
    m_SliderRaw.clear();
    CBaseInteractiveObject::Destroy();
}
} // namespace Tovra
